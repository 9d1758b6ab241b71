#pragma once

// The criteria of a filter dialog and the one WHERE text, parameter list and description they give together.

#include "lib/filters/FilterCriteria.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TFilterModel {
public:
    explicit TFilterModel(const QString &filtermodelname);
    ~TFilterModel();
    TFilterModel(const TFilterModel &) = delete;
    TFilterModel &operator=(const TFilterModel &) = delete;

    // Appends and takes ownership; the index, -1 for no criterion.
    int addFilterCriteria(TFilterCriteria *filtercriteria);
    // Null outside the list.
    TFilterCriteria *getFilterCriteria(int filterindex) const;
    // The first criterion whose name and group name both equal the arguments, without regard to case.
    TFilterCriteria *getFilterbyName(const QString &filtername, const QString &filtergroupname) const;
    int GetCount() const;
    void clear();

    // The conditions of all criteria, their placeholders filled from the parameters of all criteria, lines that
    // still hold an optional placeholder ("::#") left out; each condition in brackets, joined with AND (or OR), the
    // whole in brackets. Empty when no criterion restricts.
    QString getCompleteSqltext() const;
    bool getCompleteSqlParams(QStringList *params) const;
    void appendCompleteSqlParams(TFilterParams &params) const;
    // The description lines grouped by their group description; false without a list.
    bool getFilterDescriptions(QStringList *descriptions) const;

    QString FFilterModelName;
    bool FConjunction = true;

private:
    std::vector<std::unique_ptr<TFilterCriteria>> FFilterCriterias;
};
