/*
 * Produces the texts of an export source cell by cell. Rows and captions both walk source.columns,
 * so the two lists match position by position.
 */
#include "lib/grid/GridCellText.h"

#include "platform/dataset/FieldValue.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QLocale>
#include <QVariant>

namespace {

QString germanNumber(double value)
{
    QLocale german(QLocale::German, QLocale::Germany);
    // Without group separators 1234.5 becomes "1234,5"; the shortest form adds no padding zeros,
    // so 3.0 becomes "3".
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    return german.toString(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

QString GermanValueText(const QVariant &value)
{
    // The stored type decides, so text already formatted by the model reaches the default branch
    // and stays as it is. An empty variant gives an empty text.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return germanNumber(value.toDouble());
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    default:
        return value.toString();
    }
}

QString GridCellText(const QAbstractItemModel &model, int row, int column)
{
    return GermanValueText(model.data(model.index(row, column), Qt::DisplayRole));
}

QStringList GridRowTexts(const GridExportSource &source, int row)
{
    QStringList texts;
    // The list's order sets the position and logicalIndex the model column, so moved columns are
    // still read correctly. source.model must be set.
    for (const GridShownColumn &column : source.columns)
        texts << GridCellText(*source.model, row, column.logicalIndex);
    return texts;
}

QStringList GridCaptions(const GridExportSource &source)
{
    QStringList texts;
    for (const GridShownColumn &column : source.columns)
        texts << column.caption;
    return texts;
}
