#pragma once

// The filter dialog as a whole: the wrapper loads the filter definitions of a list, builds them on one form and
// owns model, links and form for the time of one dialog; ShowFilterDialog asks the clerk and returns the WHERE text.

#include "lib/filters/FilterDefinition.h"

#include <QString>
#include <QStringList>

#include <memory>

class TDynamicForm;
class TFilterConnection;
class TFilterModel;
class TovkCustomConnection;

// How the caller merges the result with its current selection.
enum TFilterMergerMode { fmmNone, fmmActive, fmmConjunction, fmmDisjunction };
enum TFavoriteFilteringMode { ffmNone, ffmActive, ffmInclude, ffmExclude };

class TFilterWrapper {
public:
    // Errors of a definition (a group on no page, a column that is no identifier) raise EovkException; nothing of
    // the dialog is left behind then.
    TFilterWrapper(TovkCustomConnection *connection, const QString &definitions);
    ~TFilterWrapper();
    TFilterWrapper(const TFilterWrapper &) = delete;
    TFilterWrapper &operator=(const TFilterWrapper &) = delete;

    TFilterModel *FilterModel() const { return FFilterModel.get(); }
    TDynamicForm *FilterForm() const { return FDynamicForm.get(); }
    TFilterConnection *FilterConnection() const { return FFilterConnection.get(); }

    // Read from and written to the form's switches.
    TFilterMergerMode FilterMergerMode() const;
    void setFilterMergerMode(TFilterMergerMode Value);
    TFavoriteFilteringMode FavoriteFiltering() const;
    void setFavoriteFiltering(TFavoriteFilteringMode Value);

    // The favourites' criterion, when a favourites switch is ticked.
    void EvaluateDefaultFilters();

private:
    void loadDefinitions(const QString &definitions);

    std::unique_ptr<TFilterModel> FFilterModel;
    std::unique_ptr<TFilterConnection> FFilterConnection;
    // Freed first: its controls' handlers reach the links.
    std::unique_ptr<TDynamicForm> FDynamicForm;
    TovkCustomConnection *FConnection;
};

// Shows the dialog modally for the definition list (see FilterDialogHook.h for List and Where); everything it
// built is freed before it returns.
void ShowFilterDialog(
    const QString &definitions, QStringList &list, QStringList *paramlist, QStringList *desclist, QString &where);

// Makes the dialog the one the match edits show before their selections.
void installFilterDialog();
