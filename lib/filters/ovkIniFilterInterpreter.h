#pragma once

// Turns the layout text of one filter definition into the parts of a filter dialog: sheets and group boxes on the
// form, dynamic controls in the groups, criteria in the filter model and the links between them.

#include <QString>

#include <memory>
#include <vector>

class TCaseFilterCriteria;
class TDynamicForm;
class TFilterConnection;
class TFilterModel;
class TFilterValueReader;
class TovkCustomConnection;

struct TCaseFilterListInfo {
    TCaseFilterCriteria *CaseFilter = nullptr;
    int GroupID = 0;
    // Radio buttons created so far for the criterion.
    int Count = 0;
};

// Maps each group to the case criterion that collects its radio buttons.
class TCaseFilterList {
public:
    // Null for no criterion or a negative group number.
    TCaseFilterListInfo *addCaseFilter(TCaseFilterCriteria *casefilter, int groupid);
    // The last entry of the group.
    TCaseFilterListInfo *getInfoItem(int groupid) const;
    TCaseFilterCriteria *getCaseFilter(int groupid) const;

private:
    std::vector<std::unique_ptr<TCaseFilterListInfo>> FItems;
};

class TIniFilterInterpreter {
public:
    // None is owned.
    TIniFilterInterpreter(TFilterModel *filtermodel, TFilterConnection *filterconnection, TDynamicForm *dynamicform,
        TovkCustomConnection *connection);

    // Builds one definition: Append false for the first of a dialog (the form's controls are cleared). True when
    // the layout has a sheet. A group on no page, or a name or column that is no identifier, raises EovkException.
    bool interpretIt(const QString &inistring, const QString &filtergroupname, bool append);
    static QString getFilterDescription(const QString &sectionname, const TFilterValueReader &iniparser);

private:
    class Run;

    TFilterModel *FFilterModel;
    TFilterConnection *FFilterConnection;
    TDynamicForm *FDynamicForm;
    TovkCustomConnection *FConnection;
};
