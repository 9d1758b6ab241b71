/*
 * Runs the export dialog modally over a data source and puts that same entry behind the export
 * commands of grids, tree lists and forms. The dialog lives on the stack for one call, so its end
 * state has to be copied into the caller's references before it goes. The grid and tree hooks have
 * no use for those results and pass locals that are dropped afterwards.
 */
#include "lib/editors/ShowExportDialog.h"

#include "lib/editors/frmExportDs.h"
#include "lib/forms/FormExportHook.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/GridCommandHooks.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/grid/ovkDBTreeList.h"
#include "platform/dataset/DataSource.h"

bool ShowExportDialog(QWidget *Owner, QWidget *Control, TDataSource *DataSource, int &FormatIndex,
    const QString &FileName, const QString &FilePath, QString &ChosenFile, bool &bOpen)
{
    if (!DataSource) {
        ShowError(QStringLiteral("Datasource ungültig"));
        return false;
    }
    if (!DataSource->DataSet()) {
        ShowError(QStringLiteral("Dataset ungültig"));
        return false;
    }
    TfrmExportDs dialog(Owner, DataSource, Control);
    dialog.Prepare(FormatIndex, FileName, FilePath, bOpen);
    dialog.exec();
    // These are copied after a cancel too, so a caller has to look at the return value before it
    // uses the file name.
    ChosenFile = dialog.fileText();
    bOpen = dialog.openTicked();
    FormatIndex = dialog.formatIndex();
    return dialog.bResult;
}

void InstallExportDialog()
{
    SetGridExportDialogHook([](TovkDBGrid &Grid, int FormatIndex) {
        QString chosen;
        bool open = false;
        ShowExportDialog(Grid.window(), &Grid, Grid.DataSource(), FormatIndex, QString(), QString(), chosen, open);
    });
    SetTreeExportDialogHook([](TovkDBTreeList &Tree) {
        int format = -1;
        QString chosen;
        bool open = false;
        ShowExportDialog(Tree.window(), &Tree, Tree.boundSource(), format, QString(), QString(), chosen, open);
    });
    SetFormExportDialogHook(ShowExportDialog);
}
