#pragma once

// A date range (or, in single-date mode, one day): the column from the begin's day on and below the day after the
// end, so that every time of the last day counts. Dates are written "dd.mm.yyyy" and go into SQL as they are.

#include "lib/filters/FilterCriteria.h"

#include "platform/core/DateTimeValue.h"

class TDateFilterCriteria : public TFilterCriteria {
public:
    using TFilterCriteria::TFilterCriteria;

    QString getSqlText() const override;
    QString getDescription() const override;
    void appendSqlParams(TFilterParams &Params) const override;

    // A date counts as set strictly between 31.12.1920 and 01.01.9999.
    TDateTime FValueDateBegin = 0;
    TDateTime FValueDateEnd = 0;
    QString FSqlText;
    bool FSingleDate = false;

private:
    bool beginSet() const;
    bool endSet() const;
    // The begin, or "31.12.1920".
    QString beginText() const;
    // The day after the end (in single-date mode after the begin), or "01.01.9999".
    QString endText() const;
};
