/*
 * Reduces one column over a set of rows to a single value and turns that value into German text.
 * GridSummaryValue feeds each value read to an accumulator, which gathers what its kind needs, and
 * result() is asked once all values are in. GridSummaryText then writes the value, through
 * FormatGermanFloat when the item has a format and the value is a number. Null stands for a
 * summary without values and becomes an empty text.
 */
#include "lib/grid/GridSummaries.h"

#include "lib/foundation/qzvStrings.h"
#include "lib/grid/GridCellText.h"
#include "lib/grid/GridColumnRead.h"
#include "lib/grid/GridSortKeys.h"

#include <QAbstractItemModel>
#include <QtNumeric>

#include <algorithm>
#include <cmath>

namespace {

// Decides what enters sums and averages and what a number format applies to; other values, such as
// texts, still take part in minimum and maximum.
bool isNumberValue(const QVariant &value)
{
    return GridIsIntegerValue(value) || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float
        || value.typeId() == QMetaType::ULongLong;
}

QString groupThousands(const QString &digits)
{
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A dot goes where a multiple of three digits is left, but never in front: "1234567" gets
        // one at 1 and 4 and becomes "1.234.567".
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
        // Once the suffix has begun, pattern characters are literal, so there is one pattern only:
        // in "0.0 v. H." the later dots stay text.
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

void GridSummaryAccumulator::add(const QVariant &value)
{
    // Counted before the Null check, as a count includes Null rows.
    ++m_rows;
    if (value.isNull())
        return;
    // The first value is taken as it is; of values that compare equal the earliest stays.
    if (m_kind == GridSummaryKind::Min && (m_min.isNull() || GridColumnKeys::compareValues(value, m_min) < 0))
        m_min = value;
    if (m_kind == GridSummaryKind::Max && (m_max.isNull() || GridColumnKeys::compareValues(value, m_max) > 0))
        m_max = value;
    if (!isNumberValue(value))
        return;
    // A sum beyond 64 bits goes on as a decimal rather than turning over into the other sign.
    if (!GridIsIntegerValue(value) || qAddOverflow(m_integerSum, qint64(value.toLongLong()), &m_integerSum))
        m_onlyIntegers = false;
    // Integers are added here too, so that the sum is complete when a later decimal or an overflow
    // makes result() switch to it.
    m_sum += static_cast<long double>(value.toDouble());
    ++m_numbers;
}

QVariant GridSummaryAccumulator::result() const
{
    switch (m_kind) {
    case GridSummaryKind::Count:
        return m_rows;
    case GridSummaryKind::Min:
        return m_min;
    case GridSummaryKind::Max:
        return m_max;
    case GridSummaryKind::Sum:
        if (m_numbers == 0)
            return QVariant();
        return m_onlyIntegers ? QVariant(m_integerSum) : QVariant(double(m_sum));
    case GridSummaryKind::Average:
        // Divides by the numbers, not the rows: 2, Null and 4 average 3.
        return m_numbers == 0 ? QVariant() : QVariant(double(m_sum / m_numbers));
    }
    return QVariant();
}

QVariant GridSummaryValue(const QAbstractItemModel &model, const GridSummaryItem &item, const std::vector<int> &rows)
{
    if (item.kind == GridSummaryKind::Count)
        return int(rows.size());
    GridSummaryAccumulator acc(item.kind);
    GridReadColumn(model, item.column, rows, [&acc](const QVariant &value) { acc.add(value); });
    return acc.result();
}

QString FormatGermanFloat(const QString &format, double value)
{
    QString prefix, pattern, suffix;
    splitFormat(format, prefix, pattern, suffix);
    if (pattern.isEmpty())
        return prefix + suffix;
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString integerPattern = point >= 0 ? pattern.left(point) : pattern;
    const QString fraction = point >= 0 ? pattern.mid(point + 1) : QString();
    const int minDecimals = int(fraction.count(QLatin1Char('0')));
    const int maxDecimals = minDecimals + int(fraction.count(QLatin1Char('#')));
    const int minIntegerDigits = int(integerPattern.count(QLatin1Char('0')));

    QString integerPart, fractionPart;
    roundDecimal(std::fabs(value), maxDecimals, integerPart, fractionPart);
    // Drops only the optional decimals: 1.5 by "0.0##" is rounded to "500" and cut to "5".
    while (fractionPart.size() > minDecimals && fractionPart.endsWith(QLatin1Char('0')))
        fractionPart.chop(1);
    // Without a "0" before the point a lone zero vanishes: 0.5 by "#.00" gives ",50".
    if (integerPart == QLatin1String("0") && minIntegerDigits == 0)
        integerPart.clear();
    while (integerPart.size() < minIntegerDigits)
        integerPart.prepend(QLatin1Char('0'));
    // Grouping comes after padding, so that filled-in zeros are grouped too: 7 by "0,000" gives
    // "0.007".
    if (integerPattern.contains(QLatin1Char(',')))
        integerPart = groupThousands(integerPart);
    QString number = integerPart;
    if (!fractionPart.isEmpty())
        number += QLatin1Char(',') + fractionPart;
    // Tested on the finished digits, so that a value rounded to zero gets no sign: -0.001 by
    // "0.00" gives "0,00".
    const bool negative
        = value < 0 && std::any_of(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit() && c != u'0'; });
    return prefix + (negative ? QStringLiteral("-") : QString()) + number + suffix;
}

QString GridSummaryText(const GridSummaryItem &item, const QVariant &value)
{
    if (value.isNull())
        return QString();
    const bool numeric = isNumberValue(value);
    // A sum or average of decimals carries the binary error of its additions (0.1 + 0.2 is 0.30000000000000004):
    // without a format it shows the 15 significant digits a double holds for certain.
    if (item.format.isEmpty() && (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float))
        return GermanValueText(QString::number(value.toDouble(), 'g', 15).toDouble());
    if (item.format.isEmpty() || !numeric)
        return GermanValueText(value);
    return FormatGermanFloat(item.format, value.toDouble());
}
