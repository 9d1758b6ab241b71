#pragma once

// The base of the filter criteria: one criterion keeps the value that the user entered in its control and renders
// from it an SQL condition, named parameter values and a line of the filter's description. Values stay as entered;
// they become SQL only when they are rendered, through the quoting helpers or the macro splice.

#include "lib/macros/MacroSplice.h"

#include <QList>
#include <QString>
#include <QStringList>

// One named parameter value. Data values (what the user entered) fill a placeholder as SQL data: a number or a
// quoted literal, inside a literal with their quotes doubled. SQL values (dates, operators, values and SQL of the
// definition) go in as they are.
struct TFilterParam {
    QString name;
    QString value;
    MacroValueKind kind = MacroValueKind::Data;
};
using TFilterParams = QList<TFilterParam>;

// Which of the four forms of a parameter are written: plain, group-qualified, and both with "#" in front.
enum class ParamForms {
    Usual, // plain and qualified; the "#" forms when the value is not empty
    All, // all four
    HashOnly, // the "#" forms only
    Plain, // plain and qualified only
};

// Appends the forms of NamePart + Suffix with Value; the qualified forms need a group name.
void appendParam(TFilterParams &Params, const QString &NamePart, const QString &Suffix, const QString &Value,
    const QString &GroupName, MacroValueKind Kind, ParamForms Forms = ParamForms::Usual);
// The part after the last "." (the whole name when it has none).
QString lastNamePart(const QString &Name);
// Every "::name::" and "<:name:>" placeholder of Sql filled from the parameters, in their order; a name of more
// than two dotted parts also fills the placeholder named by its part after the first ".".
QString fillFilterParams(const QString &Sql, const TFilterParams &Params);
// The parameters as lines "name=value".
QStringList filterParamLines(const TFilterParams &Params);

class TFilterCriteria {
public:
    // Raises EovkException when the column or the table is given but is no SQL identifier.
    TFilterCriteria(const QString &fltName, const QString &fltField, const QString &fltTable);
    virtual ~TFilterCriteria() = default;
    TFilterCriteria(const TFilterCriteria &) = delete;
    TFilterCriteria &operator=(const TFilterCriteria &) = delete;

    // The condition, empty when the criterion does not restrict.
    virtual QString getSqlText() const = 0;
    // Appends the parameter lines; nothing without a list.
    virtual void getSqlParams(QStringList *Params) const;
    // The description line, empty when the criterion is not described.
    virtual QString getDescription() const = 0;
    // The parameters with their kinds, as getSqlParams writes them.
    virtual void appendSqlParams(TFilterParams &Params) const = 0;

    QString FFilterField;
    QString FFilterTable;
    QString FFilterName;
    QString FFilterDescription;
    QString FFilterGroupName;
    QString FGroupDescription;
    bool FCaseSensitive = false;
    bool FUseLikeStatement = true;
    bool FDescriptionActive = true;

protected:
    // The column with the table in front when one is given; empty without column.
    QString prefixedColumn() const;
};
