#include "lib/grid/GridCommandHooks.h"

namespace {

TovkGridExportDialogHook &exportHook()
{
    static TovkGridExportDialogHook hook;
    return hook;
}

TovkGridConfigDialogHook &configHook()
{
    static TovkGridConfigDialogHook hook;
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

bool HasGridConfigDialogHook()
{
    return bool(configHook());
}

bool RunGridConfigDialog(TovkDBGrid &Grid)
{
    return configHook() && configHook()(Grid);
}
