/*
 * Holds what the filter criteria share: writing a parameter under its several names, filling the
 * placeholders of an SQL text from such parameters and naming the column. A criterion appends its
 * parameters through appendParam, and fillFilterParams later replaces them by name according to
 * their kind.
 */
#include "lib/filters/FilterCriteria.h"

#include "platform/core/SqlQuote.h"

void appendParam(TFilterParams &Params, const QString &NamePart, const QString &Suffix, const QString &Value,
    const QString &GroupName, MacroValueKind Kind, ParamForms Forms)
{
    // For "DATUM" with "_VON.VALUE" in group "G" the names are "DATUM_VON.VALUE" and
    // "G.DATUM_VON.VALUE", then both again with "#" in front.
    const QString plain = NamePart + Suffix;
    QStringList names;
    if (Forms != ParamForms::HashOnly) {
        names << plain;
        if (!GroupName.isEmpty())
            names << GroupName + u'.' + plain;
    }
    const bool hashForms
        = Forms == ParamForms::All || Forms == ParamForms::HashOnly || (Forms == ParamForms::Usual && !Value.isEmpty());
    if (hashForms) {
        names << u'#' + plain;
        if (!GroupName.isEmpty())
            names << u'#' + GroupName + u'.' + plain;
    }
    for (const QString &name : names)
        Params.append({ name, Value, Kind });
}

QString lastNamePart(const QString &Name)
{
    // Without a dot lastIndexOf gives -1, so the cut starts at 0 and keeps the whole name.
    return Name.mid(Name.lastIndexOf(u'.') + 1);
}

QString fillFilterParams(const QString &Sql, const TFilterParams &Params)
{
    if (!Sql.contains(QLatin1String("::")) && !Sql.contains(QLatin1String("<:")))
        return Sql;
    QString text = Sql;
    // The list order counts: of two parameters with the same name the first fills the placeholder,
    // and the second finds none left.
    for (const TFilterParam &param : Params) {
        if (param.name.isEmpty())
            continue;
        text = replaceMacroBothForms(text, param.name, param.value, param.kind);
        // "G.DATUM_VON.VALUE" has two dots and therefore also fills "::DATUM_VON.VALUE::".
        if (param.name.count(u'.') >= 2)
            text = replaceMacroBothForms(text, param.name.mid(param.name.indexOf(u'.') + 1), param.value, param.kind);
    }
    return text;
}

QStringList filterParamLines(const TFilterParams &Params)
{
    QStringList lines;
    for (const TFilterParam &param : Params)
        lines << param.name + u'=' + param.value;
    return lines;
}

// Blank names skip the identifier check and stay empty, which prefixedColumn reads as no column or
// no table.
TFilterCriteria::TFilterCriteria(const QString &fltName, const QString &fltField, const QString &fltTable)
    : FFilterField(fltField.trimmed().isEmpty() ? QString() : sqlIdentifier(fltField.trimmed()))
    , FFilterTable(fltTable.trimmed().isEmpty() ? QString() : sqlIdentifier(fltTable.trimmed()))
    , FFilterName(fltName)
{
}

void TFilterCriteria::getSqlParams(QStringList *Params) const
{
    if (!Params)
        return;
    TFilterParams params;
    appendSqlParams(params);
    Params->append(filterParamLines(params));
}

QString TFilterCriteria::prefixedColumn() const
{
    if (FFilterField.isEmpty())
        return QString();
    return FFilterTable.isEmpty() ? FFilterField : FFilterTable + u'.' + FFilterField;
}
