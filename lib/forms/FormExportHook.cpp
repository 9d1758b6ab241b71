/*
 * Keeps one export dialog hook for the whole program and forwards export calls to it.
 */
#include "lib/forms/FormExportHook.h"

namespace {

TovkFormExportDialogHook &exportHook()
{
    // Built on first use, so a hook can be installed even during static initialisation.
    static TovkFormExportDialogHook hook;
    return hook;
}

} // namespace

void SetFormExportDialogHook(TovkFormExportDialogHook Hook)
{
    exportHook() = std::move(Hook);
}

bool RunFormExportDialog(QWidget *Owner, QWidget *Control, TDataSource *DataSource, int &FormatIndex,
    const QString &FileName, const QString &FilePath, QString &ChosenFile, bool &bOpen)
{
    return exportHook() && exportHook()(Owner, Control, DataSource, FormatIndex, FileName, FilePath, ChosenFile, bOpen);
}
