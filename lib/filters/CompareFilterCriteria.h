#pragma once

// A number compared with the column by one of the operators "=", ">", ">=", "<", "<=", "<>". The number is held as
// entered with a decimal point and checked to be a number when it becomes SQL.

#include "lib/filters/FilterCriteria.h"

class TCompareFilterCriteria : public TFilterCriteria {
public:
    using TFilterCriteria::TFilterCriteria;

    // Raises EovkException when the value is no number.
    QString getSqlText() const override;
    QString getDescription() const override;
    void appendSqlParams(TFilterParams &Params) const override;

    QString FValue;
    QString FOperator;
    QString FSqlText;

private:
    bool hasOperator() const;
};
