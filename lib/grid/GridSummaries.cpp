#include "lib/grid/GridSummaries.h"

#include "lib/grid/GridCellText.h"
#include "lib/grid/GridSortKeys.h"

#include <QAbstractItemModel>

#include <algorithm>
#include <cmath>

namespace {

bool isNumberValue(const QVariant &value)
{
    return GridIsIntegerValue(value) || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float
        || value.typeId() == QMetaType::ULongLong;
}

// Sums exactly while all values are integers; doubles in long double so that many cents add up right.
struct Accumulator {
    qint64 integerSum = 0;
    long double sum = 0;
    bool onlyIntegers = true;
    int count = 0;
    QVariant min;
    QVariant max;

    void add(const QVariant &value)
    {
        if (GridIsIntegerValue(value))
            integerSum += value.toLongLong();
        else
            onlyIntegers = false;
        sum += static_cast<long double>(value.toDouble());
        ++count;
    }
    QVariant total() const
    {
        if (count == 0)
            return QVariant();
        return onlyIntegers ? QVariant(integerSum) : QVariant(double(sum));
    }
};

QVariant cellValue(const QAbstractItemModel &model, int row, int column)
{
    return model.data(model.index(row, column), GridValueRole());
}

void keepExtreme(
    QVariant &extreme, const QVariant &value, const GridColumnKeys &keys, int row, int &extremeRow, bool wantMax)
{
    if (extremeRow < 0 || (wantMax ? keys.compare(row, extremeRow) > 0 : keys.compare(row, extremeRow) < 0)) {
        extreme = value;
        extremeRow = row;
    }
}

QVariant extremeValue(const QAbstractItemModel &model, int column, const std::vector<int> &rows, bool wantMax)
{
    const GridColumnKeys keys(model, column);
    QVariant extreme;
    int extremeRow = -1;
    for (const int row : rows) {
        const QVariant value = cellValue(model, row, column);
        if (!value.isNull())
            keepExtreme(extreme, value, keys, row, extremeRow, wantMax);
    }
    return extreme;
}

QString groupThousands(const QString &digits)
{
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char('.');
        grouped += digits.at(i);
    }
    return grouped;
}

bool isPatternChar(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

// Splits the format into literal prefix, number pattern and literal suffix; quotes are removed from literals.
void splitFormat(const QString &format, QString &prefix, QString &pattern, QString &suffix)
{
    QString *part = &prefix;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                *part += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        if (isPatternChar(c) && part != &suffix) {
            part = &pattern;
            pattern += c;
            continue;
        }
        if (part == &pattern)
            part = &suffix;
        *part += c;
    }
}

} // namespace

QVariant GridSummaryValue(const QAbstractItemModel &model, const GridSummaryItem &item, const std::vector<int> &rows)
{
    switch (item.kind) {
    case GridSummaryKind::Count:
        return int(rows.size());
    case GridSummaryKind::Min:
        return extremeValue(model, item.column, rows, false);
    case GridSummaryKind::Max:
        return extremeValue(model, item.column, rows, true);
    case GridSummaryKind::Sum:
    case GridSummaryKind::Average:
        break;
    }
    Accumulator acc;
    for (const int row : rows) {
        const QVariant value = cellValue(model, row, item.column);
        if (isNumberValue(value))
            acc.add(value);
    }
    if (item.kind == GridSummaryKind::Sum)
        return acc.total();
    return acc.count == 0 ? QVariant() : QVariant(double(acc.sum / acc.count));
}

QString FormatGermanFloat(const QString &format, double value)
{
    QString prefix, pattern, suffix;
    splitFormat(format, prefix, pattern, suffix);
    if (pattern.isEmpty())
        return prefix + suffix;
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString fraction = point >= 0 ? pattern.mid(point + 1) : QString();
    const int maxDecimals = int(fraction.count(QLatin1Char('0')) + fraction.count(QLatin1Char('#')));
    const int minDecimals = int(fraction.count(QLatin1Char('0')));
    const bool thousands = pattern.left(point >= 0 ? point : pattern.size()).contains(QLatin1Char(','));
    const QString integerPattern = pattern.left(point >= 0 ? point : pattern.size()).remove(QLatin1Char(','));
    const int minIntegerDigits = int(integerPattern.count(QLatin1Char('0')));

    QString text = QString::number(std::fabs(value), 'f', maxDecimals);
    QString integerPart = text.section(QLatin1Char('.'), 0, 0);
    QString fractionPart = text.section(QLatin1Char('.'), 1);
    while (fractionPart.size() > minDecimals && fractionPart.endsWith(QLatin1Char('0')))
        fractionPart.chop(1);
    if (integerPart == QLatin1String("0") && minIntegerDigits == 0)
        integerPart.clear();
    while (integerPart.size() < minIntegerDigits)
        integerPart.prepend(QLatin1Char('0'));
    if (thousands)
        integerPart = groupThousands(integerPart);
    QString number = integerPart;
    if (!fractionPart.isEmpty())
        number += QLatin1Char(',') + fractionPart;
    const bool negative
        = value < 0 && std::any_of(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit() && c != u'0'; });
    return prefix + (negative ? QStringLiteral("-") : QString()) + number + suffix;
}

QString GridSummaryText(const GridSummaryItem &item, const QVariant &value)
{
    if (value.isNull())
        return QString();
    const bool numeric = isNumberValue(value);
    if (item.format.isEmpty() || !numeric)
        return GermanValueText(value);
    return FormatGermanFloat(item.format, value.toDouble());
}
