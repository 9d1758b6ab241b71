#pragma once

// The links between the controls of a filter dialog and the criteria of its model: every change of a linked
// control copies its state into its criterion, and the criteria's states can be copied back.

#include <memory>
#include <vector>

class TDynamicControl;
class TFilterCriteria;
class TFilterModel;

class TFilterControlLink {
public:
    TFilterControlLink(TFilterCriteria *Criteria, TDynamicControl *Control)
        : FFilterCriteria(Criteria)
        , FDynamicControl(Control)
    {
    }
    TFilterCriteria *fclFilterCriteria() const { return FFilterCriteria; }
    TDynamicControl *fclDynamicCOntrol() const { return FDynamicControl; }

private:
    TFilterCriteria *FFilterCriteria;
    TDynamicControl *FDynamicControl;
};

class TFilterConnection {
public:
    explicit TFilterConnection(TFilterModel *filtermodel);

    // The index of the new link; -1 when either is missing.
    int addFilterControlLink(TFilterCriteria *filtercriteria, TDynamicControl *dynamiccontrol);
    TFilterControlLink *getLinkbyFilterCriteria(const TFilterCriteria *filtercriteria) const;
    TFilterControlLink *getLinkbyDynamicControl(const TDynamicControl *dynamiccontrol) const;
    int count() const { return int(FFilterControlLinks.size()); }
    void clear();

    // The control's state into its criterion; the change handler of every linked control.
    void syncFilterCriterias(TDynamicControl *Sender);
    // Each linked control gets its criterion's state.
    void syncControls();

private:
    std::vector<std::unique_ptr<TFilterControlLink>> FFilterControlLinks;
    TFilterModel *FFilterModel;
};
