#pragma once

// When each of the grid's commands is enabled and checked, decided from the grid's state alone, so that
// CheckMenuActions only gathers the state and hands the answer to the actions.

#include "lib/grid/ovkGridOptions.h"

#include <QHash>
#include <QString>

struct GridCommandInputs {
    TOvkGridOptions options;
    TovkToolbarOptions toolbarOptions;
    bool debugMode = false;
    bool ctrlEnabled = true;
    bool showContextWhenDisabled = true;
    // The rest counts only while the data source is active.
    bool sourceActive = false;
    bool hasRecord = false;
    // All records are loaded (no grid mode).
    bool allLoaded = false;
    bool sorted = false;
    bool grouped = false;
    bool userFiltered = false;
    bool autoFilterOn = false;
    bool groupPanelShown = false;
    bool groupFootersShown = false;
    bool lfdNrActive = false;
    bool columnAutoWidth = false;
};

struct GridCommandState {
    bool enabled = false;
    bool checked = false;
    // Only the checkable commands carry a check mark.
    bool checkable = false;
    // False: the command keeps its enabled state, only the check mark follows.
    bool setsEnabled = true;
};

// By action name; with the names "popGrid99Sort" (the sort submenu) and "Summen", "Gruppieren",
// "Gruppensummen" (the captions of those submenus). An action missing here keeps its state; while the data
// source is not active every action keeps it.
QHash<QString, GridCommandState> gridCommandStates(const GridCommandInputs &in);
