/*
 * Builds and continues the digit codes that order tree rows, and the filter text that finds a
 * node's siblings. The rows found by siblingCodeFilter supply the codes that nextSiblingCode
 * takes, and both must be given the same parent code. All functions work on their arguments alone
 * and keep no state.
 */
#include "lib/grid/TreeCodes.h"

#include "lib/foundation/qzvStrings.h"

namespace {

bool allDigits(const QString &text)
{
    // An empty text counts as no digits, which lets nextSiblingCode pass over a code equal to its
    // parent's.
    if (text.isEmpty())
        return false;
    for (const QChar ch : text)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

QString padded(qlonglong value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QChar(u'0'));
}

bool isRootValue(const QVariant &value, const QVariant &rootValue)
{
    return value.isNull() || value.toString().isEmpty()
        || (!rootValue.isNull() && value.toString() == rootValue.toString());
}

// A number as the filter language reads it; empty for anything else.
QString numberLiteral(const QVariant &value)
{
    bool ok = false;
    const qlonglong whole = value.toLongLong(&ok);
    if (ok)
        return QString::number(whole);
    const double real = value.toDouble(&ok);
    // Seventeen significant digits are enough to read back the same double.
    return ok ? QString::number(real, 'g', 17) : QString();
}

// A number held as a number, not as a text that reads as one.
bool isNumberValue(const QVariant &value)
{
    bool ok = false;
    value.toDouble(&ok);
    return ok && value.typeId() != QMetaType::QString;
}

QString quoted(const QString &text)
{
    return u'\'' + strEscapeQuotes(text) + u'\'';
}

} // namespace

QString treePositionCode(int position, int siblingCount)
{
    // Two digits is the least width: position 4 of 7 siblings gives "05".
    const int width = qMax(2, int(QString::number(qMax(siblingCount, 0)).size()));
    return padded(position + 1, width);
}

std::optional<QString> nextSiblingCode(const QString &parentCode, const QStringList &siblingCodes)
{
    bool anyCode = false;
    // Stays -1 until a numeric part is found, since a part of "00" already counts as 0.
    qlonglong largest = -1;
    int width = 0;
    for (const QString &code : siblingCodes) {
        if (code.isEmpty())
            continue;
        anyCode = true;
        const QString part = code.mid(parentCode.size());
        // Below parent "02", the codes "0310" and "02A1" are passed over, but they still set
        // anyCode, so the result is then not the first code "01".
        if (!code.startsWith(parentCode) || !allDigits(code) || !allDigits(part))
            continue;
        const qlonglong value = part.toLongLong();
        // Of equal values the wider part sets the width: "7" and "07" lead to "08".
        if (value > largest || (value == largest && part.size() > width)) {
            largest = value;
            width = int(part.size());
        }
    }
    if (!anyCode)
        return parentCode + QStringLiteral("01");
    if (largest < 0)
        return QString();
    const QString next = QString::number(largest + 1);
    // Below "02", the codes "0209" and "0210" give "0211"; after "0299" the number 100 needs three
    // digits where the width is two.
    if (next.size() > width)
        return std::nullopt;
    return parentCode + padded(largest + 1, width);
}

QString siblingCodeFilter(const QString &parentField, const QVariant &parentValue, bool numericParent,
    const QString &parentCode, const QVariant &rootValue)
{
    if (isRootValue(parentValue, rootValue)) {
        QString filter = parentField + QStringLiteral(" IS NULL ");
        if (rootValue.isNull())
            return filter;
        if (isNumberValue(rootValue))
            return filter + QStringLiteral(" OR ") + parentField + QStringLiteral(" = ") + numberLiteral(rootValue);
        return filter + QStringLiteral(" OR ") + parentField + QStringLiteral(" = ") + quoted(rootValue.toString())
            + u' ';
    }
    QString value = numericParent ? numberLiteral(parentValue) : quoted(parentValue.toString());
    // Quoted text has at least its two quotes, so this is reached just for a numeric parent whose
    // value is no number.
    if (value.isEmpty())
        return QString();
    // For field PARENT, value 7 and parent code "01" this gives PARENT = 7 AND CODE = '01*'.
    return parentField + QStringLiteral(" = ") + value + QStringLiteral(" AND CODE = ") + quoted(parentCode + u'*');
}
