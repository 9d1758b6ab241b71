/*
 * Shows the match dialog and two login dialogs with sample values. The match dialog gets its rows
 * from fillEstablishments instead of a query.
 */
#include "apps/screens/ScreensSelection.h"

#include "apps/screens/ScreenShot.h"
#include "apps/screens/ScreensGrids.h"
#include "lib/controls/ovkEdit.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/selection/LoginDlg.h"
#include "lib/selection/LoginNewDlg.h"
#include "lib/selection/MatchControl.h"
#include "lib/selection/MatchDlg.h"
#include "lib/source/ovkDatasource.h"

void screenMatchDialog(ScreenShot &Shot)
{
    TMatchControl control;
    control.setConnection(GetDefaultConnection());
    control.Title = QStringLiteral("Betrieb auswählen");
    control.RefKeyField = QStringLiteral("ID");
    control.SearchField = QStringLiteral("NAME");
    // The three lists run in parallel by position: ID has the label Nr. and the width 120. A new
    // field needs an entry in each.
    control.FieldList = QStringLiteral("ID;NAME;ORT");
    control.ColumnLabelList = QStringLiteral("Nr.;Betrieb;Ort");
    control.ColumnWidthList = QStringLiteral("120;300;160");
    control.VIPSearch = false;
    TfrmMatchDlg dialog;
    dialog.prepareFor(control);
    TovkClientDataSet rows;
    fillEstablishments(rows);
    dialog.dsMatch->setDataSet(&rows);
    dialog.InitDialog(QString(), false, nullptr, 0);
    Shot.take(&dialog);
    // Called while the rows still exist; being declared after the dialog, they are destroyed
    // before it.
    dialog.ResetDialog();
}

void screenLoginDialog(ScreenShot &Shot)
{
    TfrmLogin dialog;
    dialog.prepareForClient(GetDefaultConnection(), QStringLiteral("MEIER"), QStringLiteral("SYSTEM"), QString());
    Shot.take(&dialog);
}

void screenLoginNewDialog(ScreenShot &Shot)
{
    TfrmLoginNew dialog;
    dialog.edName->setText(QStringLiteral("MEIER"));
    dialog.setMode(QStringLiteral("C"), QString(), false);
    Shot.take(&dialog);
}
