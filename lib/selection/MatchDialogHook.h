#pragma once

// The shared selection dialog as the match control sees it. The dialog's unit installs its service; until then a
// service without window stands in: it keeps the rows of a match in a data source of its own and answers every
// request to show them with "cancelled", so that matches that need no choice still run.

#include <QString>

class TMatchControl;
class TovkDatasource;
class QWidget;

class IMatchDialogService {
public:
    virtual ~IMatchDialogService() = default;
    // Creates the dialog when there is none, prepares it for the control and returns its data source (empty).
    virtual TovkDatasource *InitMatchDataSource(TMatchControl &Control) = 0;
    // Binds the dialog's grid, tree and form to its data source.
    virtual void BindMatchDialog(TMatchControl &Control) = 0;
    // Shows the dialog modally; true for OK.
    virtual bool ShowMatchDialog(const QString &SearchText) = 0;
    virtual void ResetMatchDialog() = 0;
    virtual void FreeMatchDialog() = 0;
    // The dialog's data source, nullptr when there is no dialog.
    virtual TovkDatasource *MatchDataSource() const = 0;
    // Prepares the dialog for the control; as a drop-down its grid is shown under Owner, at least MinWidth wide.
    virtual void InitMatchDialog(TMatchControl &, QWidget *, bool, int) { }
    // The dialog's grid, which a drop-down shows in its popup; nullptr when there is none.
    virtual QWidget *MatchGrid() const { return nullptr; }
    // Takes the grid back from a drop-down's popup that closes.
    virtual void ReleaseMatchGrid() { }
};

// Installs the service for the process and returns the one before; nullptr goes back to the one without window.
// The caller keeps ownership.
IMatchDialogService *installMatchDialogService(IMatchDialogService *Service);
IMatchDialogService &matchDialogService();

// The routines of the shared dialog, on the installed service.
TovkDatasource *InitMatchDataSource(TMatchControl &Control);
void BindMatchDialog(TMatchControl &Control);
bool ShowMatchDialog(const QString &SearchText);
void ResetMatchDialog();
void FreeMatchDialog();
void InitMatchDialog(TMatchControl &Control, QWidget *Owner, bool IsDropDown, int MinWidth);
QWidget *GetMatchGrid();
void ReleaseMatchGrid();
// Raises EovkException "GetMatchDataSpource : MatchDialog not assigned" when there is no dialog.
TovkDatasource *GetMatchDataSource();
