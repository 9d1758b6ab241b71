/*
 * Holds a list of cases and turns the selected one into a SQL condition, a readable description
 * and macro parameters. Cases are added first and then chosen by index with setActiveCase; the
 * three output methods all read the choice through activeCase. FMultiCaseFilter separates the two
 * uses: in a group each case speaks under its own name, in a check box the indexes 0 and 1 carry
 * fixed meanings.
 */
#include "lib/filters/CaseFilterCriteria.h"

#include "lib/foundation/qzvStrings.h"
#include "platform/core/SqlQuote.h"

TCaseFilterCriteria::TCaseFilterCriteria(const QString &fltName, const QString &fltField, const QString &fltTable,
    bool acceptemptycases, bool multicasefilter)
    : TFilterCriteria(fltName, fltField, fltTable)
    , FAcceptEmptyCase(acceptemptycases)
    , FMultiCaseFilter(multicasefilter)
{
}

int TCaseFilterCriteria::addCase(
    const QString &ciiName, const QString &ciiValue, const QString &ciiSqltext, const QString &ciiDescription)
{
    // A refused case takes no index, so the cases added after it move up by one. addCaseItem makes
    // no such check.
    if (ciiValue.isEmpty() && ciiSqltext.isEmpty() && !FAcceptEmptyCase)
        return -1;
    return addCaseItem({ ciiName, ciiValue, ciiSqltext, ciiDescription });
}

int TCaseFilterCriteria::addCaseItem(const TCaseInfoItem &ciItem)
{
    FCases.push_back(ciItem);
    return caseCount() - 1;
}

bool TCaseFilterCriteria::setActiveCase(int ciIndex)
{
    // -1 is valid and clears the choice.
    if (ciIndex < -1 || ciIndex >= caseCount())
        return false;
    FCaseSelection = ciIndex;
    return true;
}

const TCaseInfoItem *TCaseFilterCriteria::activeCase() const
{
    // Checked again because both members are public and can change without setActiveCase. The
    // pointer is good only until FCases changes.
    return FCaseSelection >= 0 && FCaseSelection < caseCount() ? &FCases[size_t(FCaseSelection)] : nullptr;
}

QString TCaseFilterCriteria::getSqlText() const
{
    const TCaseInfoItem *item = activeCase();
    if (!item)
        return QString();
    // The case's own SQL wins over the column: "x = ::PAR::" with the value 5 becomes "x = 5".
    if (!item->FCISqlText.isEmpty()) {
        const QString text = strReplace(item->FCISqlText, QStringLiteral("::PAR::"), item->FCIValue, true, true);
        return strReplace(text, QStringLiteral("::VALUE::"), item->FCIValue, true, true);
    }
    if (FFilterField.isEmpty() || item->FCIValue.isEmpty())
        return QString();
    const QString value = sqlIsNumber(item->FCIValue) ? item->FCIValue.trimmed() : sqlQuoted(item->FCIValue);
    return prefixedColumn() + u'=' + value;
}

QString TCaseFilterCriteria::getDescription() const
{
    const TCaseInfoItem *item = activeCase();
    if (!FDescriptionActive || !item)
        return QString();
    if (FMultiCaseFilter)
        return FGroupDescription + u';' + item->FCIDescription;
    if (FFilterDescription.isEmpty() && item->FCIDescription.isEmpty())
        return QString();
    // A ticked box without a text of its own uses the description of the filter.
    if (FCaseSelection == 1)
        return FGroupDescription + u';' + (item->FCIDescription.isEmpty() ? FFilterDescription : item->FCIDescription);
    // A cleared box is mentioned only when no default case is set. The check above ensures that
    // "NICHT " never stands without a description.
    if (FCaseSelection == 0 && FDefaultCase == -1)
        return FGroupDescription + u';'
            + (item->FCIDescription.isEmpty() ? QString(QStringLiteral("NICHT ") + FFilterDescription)
                                              : item->FCIDescription);
    return QString();
}

void TCaseFilterCriteria::appendSqlParams(TFilterParams &Params) const
{
    const TCaseInfoItem *item = activeCase();
    if (FMultiCaseFilter) {
        // A group adds a parameter only for the chosen case, under that case's name; an empty
        // value becomes "1" so that the choice still shows.
        if (item)
            appendParam(Params, item->FCIName, QStringLiteral(".VALUE"),
                item->FCIValue.isEmpty() ? QStringLiteral("1") : item->FCIValue, FFilterGroupName, MacroValueKind::Sql,
                ParamForms::All);
        return;
    }
    const QString value = item ? item->FCIValue : FValueNoCase;
    appendParam(Params, FFilterName, QStringLiteral(".VALUE"), value, FFilterGroupName, MacroValueKind::Sql);
    if (!item && !FValueNoCase.isEmpty())
        appendParam(Params, FFilterName, QStringLiteral(".VALUE_N"), FValueNoCase, FFilterGroupName,
            MacroValueKind::Sql, ParamForms::HashOnly);
    // Case 1 with the value 7 gives 7 as .VALUE and again as .VALUE_1, so a statement can refer to
    // one particular state.
    if (item && (FCaseSelection == 0 || FCaseSelection == 1) && !item->FCIValue.isEmpty())
        appendParam(Params, FFilterName, QStringLiteral(".VALUE_%1").arg(FCaseSelection), item->FCIValue,
            FFilterGroupName, MacroValueKind::Sql, ParamForms::HashOnly);
}
