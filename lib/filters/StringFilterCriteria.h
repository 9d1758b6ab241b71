#pragma once

// Text values compared with a column (LIKE with the wildcards "*", "#" and "?", or equality; upper-cased unless
// case-sensitive), or filled into the criterion's own SQL, and the sub-criteria of a multi-select match edit
// joined with OR. The entered texts are data: they reach SQL as quoted literals or through the macro splice.

#include "lib/filters/FilterCriteria.h"
#include "lib/filters/FilterModel.h"

class TStringFilterCriteria : public TFilterCriteria {
public:
    TStringFilterCriteria(const QString &fltName, const QString &fltField, const QString &fltTable);

    // Replaces the items by Values split at each character of Seperator outside brackets and quoted passages;
    // the items keep their blanks except the last, which is trimmed; an empty text gives no items.
    void setValues(const QString &values, const QString &seperator);

    QString getSqlText() const override;
    QString getDescription() const override;
    void appendSqlParams(TFilterParams &Params) const override;

    QString FValue;
    QStringList FValueStrings;
    QString FDisplayValue;
    QString FSqlText;
    QString FAltSqlText;
    bool FUseAltSql = false;
    // The sub-criteria, joined with OR.
    TFilterModel FAdditionalSFCs;

private:
    // One value as parameter: wildcards as SQL's, upper-cased unless case-sensitive; "$value" as hex digits.
    void addParam(const QString &Value, TFilterParams &Params, const QString &FilterName, const QString &Suffix,
        const QString &GroupName) const;
    QString columnTerm(const QString &Item) const;
    QString ownSqlText(const QString &Sql) const;
};
