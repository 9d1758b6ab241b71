/*
 * Renders an entered date range as an SQL condition, a description line and two named parameters.
 * The range is half-open: it runs from the begin's day up to, but not including, the day after the
 * end. An open side is replaced by a far limit text as soon as the other side is set, so the built
 * condition keeps both comparisons.
 */
#include "lib/filters/DateFilterCriteria.h"

#include "lib/data/SqlConditions.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvStrings.h"

#include <cmath>

namespace {

const QString NoBegin = QStringLiteral("31.12.1920");
const QString NoEnd = QStringLiteral("01.01.9999");

QString dayText(TDateTime date)
{
    return DateStr(nullptr, false, std::floor(date));
}

} // namespace

bool TDateFilterCriteria::beginSet() const
{
    return ValidDateOrZero(FValueDateBegin) != 0;
}

bool TDateFilterCriteria::endSet() const
{
    return ValidDateOrZero(FValueDateEnd) != 0;
}

QString TDateFilterCriteria::beginText() const
{
    return beginSet() ? dayText(FValueDateBegin) : NoBegin;
}

QString TDateFilterCriteria::endText() const
{
    // In single-date mode the begin alone gives both limits: 05.03.2024 10:30 becomes >=
    // '05.03.2024' and < '06.03.2024', because dayText drops the time.
    if (FSingleDate && beginSet())
        return dayText(FValueDateBegin + 1);
    return endSet() ? dayText(FValueDateEnd + 1) : NoEnd;
}

QString TDateFilterCriteria::getSqlText() const
{
    if (!beginSet() && !endSet())
        return QString();
    // An SQL text of its own takes precedence and needs no column.
    if (!FSqlText.isEmpty()) {
        const QString text = strReplace(FSqlText, QStringLiteral("::DATEFROM::"), beginText(), true, true);
        return strReplace(text, QStringLiteral("::DATETO::"), endText(), true, true);
    }
    const QString column = prefixedColumn();
    if (column.isEmpty())
        return QString();
    return QStringLiteral(" ( ") + column + QStringLiteral(" >= '") + beginText() + QStringLiteral("' ) AND ( ")
        + column + QStringLiteral(" < '") + endText() + QStringLiteral("' ) ");
}

QString TDateFilterCriteria::getDescription() const
{
    if (!FDescriptionActive)
        return QString();
    if (!beginSet() && !(endSet() && !FFilterDescription.isEmpty()))
        return QString();
    const QString head = FGroupDescription + u';' + FFilterDescription + u';';
    if (FSingleDate)
        return head + beginText();
    // The description names the end itself, not the day after: "BIS 31.03.2024" where the SQL has
    // < '01.04.2024'.
    return head + QStringLiteral("VON ") + beginText() + QStringLiteral(" BIS ")
        + (endSet() ? dayText(FValueDateEnd) : NoEnd);
}

void TDateFilterCriteria::appendSqlParams(TFilterParams &Params) const
{
    // With neither side set both values are empty instead of the limit texts, so appendParam
    // leaves out their "#" forms.
    const bool anySet = beginSet() || endSet();
    const QString begin = anySet ? beginText() : QString();
    const QString end = anySet ? endText() : QString();
    const QString name = lastNamePart(FFilterName);
    appendParam(Params, name, QStringLiteral("_VON.VALUE"), begin, FFilterGroupName, MacroValueKind::Sql);
    appendParam(Params, name, QStringLiteral("_BIS.VALUE"), end, FFilterGroupName, MacroValueKind::Sql);
}
