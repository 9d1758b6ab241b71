/*
 * Turns the entered texts of one filter into an SQL condition, in one of two ways. If the chosen
 * own SQL is not empty, the values become macro parameters that are spliced into it; otherwise the
 * filter field is compared with the items and the comparisons are joined with OR. The items must
 * be set before either, since both read FValueStrings. Case folding and wildcard translation
 * happen on output, so the stored items keep their case and wildcards.
 */
#include "lib/filters/StringFilterCriteria.h"

#include "lib/data/Sqlparams.h"
#include "lib/foundation/HexText.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTokens.h"
#include "platform/core/SqlQuote.h"
#include "platform/core/SystemCase.h"

namespace {

// "A?1*" becomes "A_1%". A "%" or "_" in the input passes through unchanged here.
QString withSqlWildcards(const QString &Value)
{
    return QString(Value).replace(u'?', u'_').replace(u'#', u'%').replace(u'*', u'%');
}

} // namespace

TStringFilterCriteria::TStringFilterCriteria(const QString &fltName, const QString &fltField, const QString &fltTable)
    : TFilterCriteria(fltName, fltField, fltTable)
    , FAdditionalSFCs(QStringLiteral("subfilter"))
{
    FAdditionalSFCs.FConjunction = false;
}

void TStringFilterCriteria::setValues(const QString &values, const QString &seperator)
{
    FValueStrings.clear();
    if (values.isEmpty())
        return;
    strSplitOutside(&FValueStrings, values, seperator, true);
    if (!FValueStrings.isEmpty())
        FValueStrings.last() = FValueStrings.last().trimmed();
}

void TStringFilterCriteria::addParam(const QString &Value, TFilterParams &Params, const QString &FilterName,
    const QString &Suffix, const QString &GroupName) const
{
    QString value = withSqlWildcards(Value);
    if (!FCaseSensitive)
        value = strUpperSys(value);
    QString suffix = Suffix;
    // The dot separates name and suffix: "value" becomes ".value" under a filter name and stays
    // "value" without one. The "$value" test below reads the undotted Suffix, so it works in both
    // cases.
    if (!Suffix.isEmpty() && !FilterName.isEmpty())
        suffix.prepend(u'.');
    const QString namePart = lastNamePart(FilterName);
    if (Suffix.compare(QLatin1String("$value"), Qt::CaseInsensitive) == 0) {
        // Hex digits only: safe as they are, and never read as a number.
        appendParam(Params, namePart, suffix, strToHex(value), GroupName, MacroValueKind::Sql, ParamForms::Plain);
        return;
    }
    appendParam(Params, namePart, suffix, value, GroupName, MacroValueKind::Data);
}

void TStringFilterCriteria::appendSqlParams(TFilterParams &Params) const
{
    for (const char *suffix : { "", "value", "$value" })
        addParam(FValue, Params, FFilterName, QLatin1String(suffix), FFilterGroupName);
    for (int i = 0; i < FValueStrings.size(); ++i)
        addParam(FValueStrings.at(i), Params, FFilterName, QStringLiteral("par%1").arg(i + 1), FFilterGroupName);
    // A prefix pattern from the first item: "AB" gives "AB%".
    if (!FValueStrings.isEmpty())
        addParam(FValueStrings.first() + u'%', Params, FFilterName, QStringLiteral("par"), FFilterGroupName);
    if (FAdditionalSFCs.GetCount() == 0)
        return;
    const QString multi = strReplaceLineBreaks(FAdditionalSFCs.getCompleteSqltext(), QStringLiteral(" "));
    if (!multi.isEmpty())
        appendParam(Params, lastNamePart(FFilterName), QStringLiteral(".match_multi"), multi, FFilterGroupName,
            MacroValueKind::Sql);
    // This point is reached with sub-criteria present, so SQL that refers to par1 gets a value
    // even though no item exists.
    if (FValueStrings.isEmpty())
        addParam(QStringLiteral("1"), Params, FFilterName, QStringLiteral("par1"), FFilterGroupName);
}

QString TStringFilterCriteria::ownSqlText(const QString &Sql) const
{
    TSqlParams placeholders(Sql, QStringLiteral("::"));
    // FValue alone is not enough: without items or sub-criteria there is no condition.
    if (placeholders.initParams() == 0 || (FValueStrings.isEmpty() && FAdditionalSFCs.GetCount() == 0))
        return QString();
    TFilterParams params;
    appendSqlParams(params);
    // The same values again without the filter name, so the SQL can also use short names such as
    // "par1".
    if (!FValueStrings.isEmpty())
        addParam(FValueStrings.first() + u'%', params, QString(), QStringLiteral("par"), QString());
    addParam(FValue, params, QString(), QStringLiteral("value"), QString());
    for (int i = 0; i < FValueStrings.size(); ++i)
        addParam(FValueStrings.at(i), params, QString(), QStringLiteral("par%1").arg(i + 1), QString());
    return fillFilterParams(Sql, params);
}

QString TStringFilterCriteria::columnTerm(const QString &Item) const
{
    // PostgreSQL compares a number or date column with a text only after an explicit cast.
    const QString column = prefixedColumn();
    const QString asText = QStringLiteral("CAST(") + column + QStringLiteral(" AS text)");
    QString term;
    // Column and value must be folded alike, so the upper-cased column meets an upper-cased item
    // below.
    if (FCaseSensitive)
        term = FUseLikeStatement ? asText : column;
    else
        term = QStringLiteral("<:upper(") + asText + QStringLiteral("):>");
    const QString value = FCaseSensitive ? Item : strUpperSys(Item);
    // The appended "%" makes LIKE a prefix match: "ab" also finds "abc". With equality the
    // wildcards stay ordinary characters.
    if (FUseLikeStatement)
        return term + QStringLiteral(" LIKE ") + sqlLikeQuoted(withSqlWildcards(value) + u'%');
    return term + QStringLiteral(" = ") + sqlQuoted(value);
}

QString TStringFilterCriteria::getSqlText() const
{
    // An empty alternative text leads to the column comparison, not back to FSqlText.
    const QString sql = FUseAltSql ? FAltSqlText : FSqlText;
    if (!sql.isEmpty())
        return ownSqlText(sql);
    if (FFilterField.isEmpty())
        return QString();
    QStringList terms;
    for (const QString &item : FValueStrings) {
        if (!item.trimmed().isEmpty())
            terms << columnTerm(item);
    }
    const QString text = terms.join(QStringLiteral(" OR "));
    // The brackets keep the ORs together when the text is combined with AND. Items are counted,
    // not terms, so one filled and one blank item still give brackets.
    if (FValueStrings.size() > 1 && !terms.isEmpty())
        return QStringLiteral("( ") + text + QStringLiteral(" )");
    return text;
}

QString TStringFilterCriteria::getDescription() const
{
    if (!FDescriptionActive || FDisplayValue.trimmed().isEmpty() || FFilterDescription.isEmpty())
        return QString();
    return FGroupDescription + u';' + FFilterDescription + u';' + FDisplayValue;
}
