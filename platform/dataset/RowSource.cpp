/*
 * Supplies the default behaviour of a row source, built on value() and columnCount(), and reads
 * the values of handed over rows. A source overrides the defaults where it can answer from its own
 * storage.
 */
#include "platform/dataset/RowSource.h"

#include "platform/dataset/FieldValue.h"

QString TRowSource::text(int row, int column, TFieldType type) const
{
    if (column < 0 || column >= columnCount())
        return QString();
    return valueText(value(row, column), type);
}

QString TRowSource::textWithBreakHint(int row, int column, TFieldType type, bool &mayHoldBreak) const
{
    // True is the answer that is right for any text: the reader then looks for line breaks itself.
    mayHoldBreak = true;
    return text(row, column, type);
}

bool TRowSource::isNull(int row, int column) const
{
    return value(row, column).isNull();
}

std::optional<QByteArrayView> TRowSource::utf8Text(int, int) const
{
    return std::nullopt;
}

void TRowSource::utf8Texts(int column, const int *rows, size_t count, std::optional<QByteArrayView> *texts) const
{
    for (size_t i = 0; i < count; ++i)
        texts[i] = utf8Text(rows[i], column);
}

bool TRowSource::holdsUtf8Texts(int, TFieldType) const
{
    return false;
}

void TRowSource::prefetch(int, int) const { }

QVariantList TRowSet::values(int Index) const
{
    const TRowRef &ref = Rows.at(size_t(Index));
    // A negative source marks a row of its own, whose Row counts in Values and not in a source.
    if (ref.Source < 0)
        return ownValues(ref);
    const TRowSource &source = *Sources.at(ref.Source);
    QVariantList list;
    list.reserve(source.columnCount());
    for (int c = 0; c < source.columnCount(); ++c)
        list.append(source.value(ref.Row, c));
    return list;
}
