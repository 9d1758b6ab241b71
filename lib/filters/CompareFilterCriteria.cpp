/*
 * Turns an operator and a number into a SQL condition, a description and macro parameters. The
 * operator decides: unless it is one of the six known ones there is neither a condition nor an
 * operator parameter.
 */
#include "lib/filters/CompareFilterCriteria.h"

#include "platform/core/SqlQuote.h"

bool TCompareFilterCriteria::hasOperator() const
{
    static const QStringList operators = { QStringLiteral("="), QStringLiteral(">"), QStringLiteral(">="),
        QStringLiteral("<"), QStringLiteral("<="), QStringLiteral("<>") };
    // An exact match, so no other text can reach the SQL as an operator.
    return operators.contains(FOperator);
}

QString TCompareFilterCriteria::getSqlText() const
{
    if (!hasOperator())
        return QString();
    // A given statement replaces the comparison but still needs a valid operator.
    if (!FSqlText.isEmpty())
        return FSqlText;
    if (FFilterField.isEmpty() || FValue.trimmed().isEmpty())
        return QString();
    return QStringLiteral("( ") + prefixedColumn() + u' ' + FOperator + u' ' + sqlNumber(FValue) + QStringLiteral(" )");
}

QString TCompareFilterCriteria::getDescription() const
{
    if (!FDescriptionActive || FOperator.isEmpty() || FFilterDescription.isEmpty())
        return QString();
    return FGroupDescription + u';' + FFilterDescription + u';' + FOperator + u' ' + FValue;
}

void TCompareFilterCriteria::appendSqlParams(TFilterParams &Params) const
{
    const QString name = lastNamePart(FFilterName);
    // The value is passed as data because it is entered text; the operator below may pass as SQL
    // since hasOperator has limited it.
    appendParam(Params, name, QStringLiteral(".VALUE"), FValue, FFilterGroupName, MacroValueKind::Data);
    if (!hasOperator())
        return;
    appendParam(
        Params, name, QStringLiteral(".OPERATOR"), FOperator, FFilterGroupName, MacroValueKind::Sql, ParamForms::Plain);
    if (!FValue.isEmpty())
        appendParam(Params, name, QStringLiteral(".OPERATOR"), FOperator, FFilterGroupName, MacroValueKind::Sql,
            ParamForms::HashOnly);
}
