/*
 * Keeps parameter values under lower-cased names, so that lookups ignore case, and derives from a
 * list of parameters their default values and whether one of them is a search criterion.
 */
#include "platform/report/ReportParameters.h"

#include <algorithm>

void ReportValues::set(const QString &Name, const QString &Value)
{
    m_values.insert(Name.toLower(), Value);
}

QString ReportValues::value(const QString &Name) const
{
    // An unknown name gives an empty string.
    return m_values.value(Name.toLower());
}

ReportValues reportParameterDefaults(const QList<ReportParameter> &Parameters)
{
    ReportValues values;
    for (const ReportParameter &parameter : Parameters)
        values.set(parameter.name, parameter.defaultValue);
    return values;
}

bool hasSearchCriteria(const QList<ReportParameter> &Parameters)
{
    return std::any_of(
        Parameters.cbegin(), Parameters.cend(), [](const ReportParameter &Parameter) { return Parameter.search; });
}
