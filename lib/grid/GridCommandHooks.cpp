/*
 * Keeps one hook per dialog for the whole program and calls it when the matching command runs.
 * Setting a hook replaces the one before; an empty function removes it.
 */
#include "lib/grid/GridCommandHooks.h"

namespace {

TovkGridExportDialogHook &exportHook()
{
    // Made at the first call, so a hook can be installed even while other files' static objects
    // are being set up.
    static TovkGridExportDialogHook hook;
    return hook;
}

TovkGridConfigDialogHook &configHook()
{
    static TovkGridConfigDialogHook hook;
    return hook;
}

TovkTreeExportDialogHook &treeExportHook()
{
    static TovkTreeExportDialogHook hook;
    return hook;
}

constexpr int FirstExportFormat = 1;

} // namespace

void SetGridExportDialogHook(TovkGridExportDialogHook Hook)
{
    exportHook() = std::move(Hook);
}

void SetGridConfigDialogHook(TovkGridConfigDialogHook Hook)
{
    configHook() = std::move(Hook);
}

void RunGridExportDialog(TovkDBGrid &Grid)
{
    if (exportHook())
        exportHook()(Grid, FirstExportFormat);
}

void SetTreeExportDialogHook(TovkTreeExportDialogHook Hook)
{
    treeExportHook() = std::move(Hook);
}

void RunTreeExportDialog(TovkDBTreeList &Tree)
{
    if (treeExportHook())
        treeExportHook()(Tree);
}

bool HasGridConfigDialogHook()
{
    return bool(configHook());
}

bool RunGridConfigDialog(TovkDBGrid &Grid)
{
    return configHook() && configHook()(Grid);
}
