#pragma once

// A choice between cases: the radio buttons of a question group (each case with its own name) or the states of a
// check box (case 0 cleared, case 1 ticked, none active while unset). Case values and SQL come from the
// definition and are SQL.

#include "lib/filters/FilterCriteria.h"

#include <vector>

struct TCaseInfoItem {
    QString FCIName;
    QString FCIValue;
    QString FCISqlText;
    QString FCIDescription;
};

class TCaseFilterCriteria : public TFilterCriteria {
public:
    TCaseFilterCriteria(const QString &fltName, const QString &fltField, const QString &fltTable, bool acceptemptycases,
        bool multicasefilter);

    // The index of the new case; -1 when value and SQL are both empty and empty cases are not accepted.
    int addCase(
        const QString &ciiName, const QString &ciiValue, const QString &ciiSqltext, const QString &ciiDescription);
    int addCaseItem(const TCaseInfoItem &ciItem);
    // -1 .. count - 1; any other index changes nothing and gives false.
    bool setActiveCase(int ciIndex);
    int caseCount() const { return int(FCases.size()); }

    // The active case's SQL with "::PAR::" and "::VALUE::" as its value; without SQL the column compared with the
    // value (a number as it is, any other value quoted).
    QString getSqlText() const override;
    QString getDescription() const override;
    void appendSqlParams(TFilterParams &Params) const override;

    std::vector<TCaseInfoItem> FCases;
    int FCaseSelection = -1;
    int FDefaultCase = -1;
    QString FValueNoCase;
    bool FAcceptEmptyCase = false;
    bool FMultiCaseFilter = false;

private:
    const TCaseInfoItem *activeCase() const;
};
