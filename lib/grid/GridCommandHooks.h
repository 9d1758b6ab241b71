#pragma once

// The windows that the grid's commands open but that live on higher floors (the export dialog, a form's own
// options dialog): their folders install a hook here. Without a hook the export does nothing.

#include <functional>

class TovkDBGrid;
class TovkDBTreeList;

// Opens the export dialog for the grid and its data source, the dialog's format index starting at FormatIndex.
using TovkGridExportDialogHook = std::function<void(TovkDBGrid &Grid, int FormatIndex)>;
// Opens the export dialog for the tree list and its data source.
using TovkTreeExportDialogHook = std::function<void(TovkDBTreeList &Tree)>;
// Opens the options dialog for the grid on the grid's form; true when the user left it with OK.
using TovkGridConfigDialogHook = std::function<bool(TovkDBGrid &Grid)>;

void SetGridExportDialogHook(TovkGridExportDialogHook Hook);
void SetGridConfigDialogHook(TovkGridConfigDialogHook Hook);
void SetTreeExportDialogHook(TovkTreeExportDialogHook Hook);

// The export command: the dialog with the format index 1.
void RunGridExportDialog(TovkDBGrid &Grid);
void RunTreeExportDialog(TovkDBTreeList &Tree);
bool HasGridConfigDialogHook();
// False without a hook.
bool RunGridConfigDialog(TovkDBGrid &Grid);
