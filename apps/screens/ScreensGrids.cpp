/*
 * Fills a data set with sample establishments and shows it in a grid, in the grid's options dialog
 * and in the export dialogs. Each entry builds its own EstablishmentList, whose constructor ties
 * data, source and grid together, so no rows are shared between entries. fillEstablishments stands
 * outside the unnamed namespace because other screens fill their own data sets with it. The pick
 * list entry also swaps the installed match dialog service and puts the earlier one back.
 */
#include "apps/screens/ScreensGrids.h"

#include "apps/screens/ScreenShot.h"
#include "lib/editors/ShowExportDialog.h"
#include "lib/editors/frmExportDs.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/grid/ovkGridOptionsDlg.h"
#include "lib/selection/MatchDialogHook.h"
#include "lib/selection/MatchDlg.h"
#include "lib/selection/ovkMatchEdit.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The rows below are brace-initialised in the order of these members. The texts point to string
// literals, so nothing has to be freed.
struct Establishment {
    const char *id;
    const char *name;
    const char *place;
    QDate checked;
    double fee;
};

} // namespace

// Expects a data set without these fields, because it adds the definitions itself and creates the
// data set from them.
void fillEstablishments(TDataSet &Data)
{
    Data.setName(QStringLiteral("cdsBetriebe"));
    Data.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftWideString, 12);
    Data.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftWideString, 60);
    Data.FieldDefs().Add(QStringLiteral("ORT"), TFieldType::ftWideString, 40);
    Data.FieldDefs().Add(QStringLiteral("PRUEFDATUM"), TFieldType::ftDate);
    Data.FieldDefs().Add(QStringLiteral("GEBUEHR"), TFieldType::ftFloat);
    Data.CreateDataSet();
    const QList<QPair<const char *, QString>> captions
        = { { "ID", QStringLiteral("Nr.") }, { "NAME", QStringLiteral("Betrieb") }, { "ORT", QStringLiteral("Ort") },
              { "PRUEFDATUM", QStringLiteral("Letzte Prüfung") }, { "GEBUEHR", QStringLiteral("Gebühr (€)") } };
    // Captions can be set only now, since FieldByName needs the fields that exist after
    // CreateDataSet.
    for (const auto &[field, caption] : captions)
        Data.FieldByName(QLatin1String(field))->setDisplayLabel(caption);
    const Establishment rows[] = {
        { "D0101-4711", "Bäckerei Müller OHG", "Kiel", QDate(2026, 3, 12), 145.0 },
        { "D0101-4712", "Fleischerei Schröder", "Neumünster", QDate(2026, 5, 4), 210.5 },
        { "D0101-4713", "Gaststätte „Zum Hafen“", "Kiel", QDate(2025, 11, 20), 98.0 },
        { "D0101-4714", "Molkerei Nordfriesland eG", "Husum", QDate(2026, 1, 27), 320.0 },
        { "D0101-4715", "Café Lüttje Deern", "Flensburg", QDate(2026, 6, 2), 75.25 },
        { "D0101-4716", "Getränkehandel Jürgensen GmbH & Co. KG", "Rendsburg", QDate(2025, 9, 15), 180.0 },
    };
    for (const Establishment &row : rows) {
        // Append opens a new row and Post stores it, so all five values must be set between the
        // two.
        Data.Append();
        // The texts hold umlauts and typographic quotes and are therefore read as UTF-8; Latin-1
        // would garble them.
        Data.FieldByName(QStringLiteral("ID"))->setAsString(QString::fromUtf8(row.id));
        Data.FieldByName(QStringLiteral("NAME"))->setAsString(QString::fromUtf8(row.name));
        Data.FieldByName(QStringLiteral("ORT"))->setAsString(QString::fromUtf8(row.place));
        Data.FieldByName(QStringLiteral("PRUEFDATUM"))->setValue(row.checked);
        Data.FieldByName(QStringLiteral("GEBUEHR"))->setAsFloat(row.fee);
        Data.Post();
    }
}

namespace {

// The data grid of a list form over the establishments.
struct EstablishmentList {
    // The rows are in place before the source and the grid are attached, so the grid starts with
    // the complete data.
    EstablishmentList()
    {
        fillEstablishments(data);
        source.setDataSet(&data);
        window.setObjectName(QStringLiteral("frmBetriebsliste"));
        grid->setObjectName(QStringLiteral("grdBetriebe"));
        grid->setDataSource(&source);
    }

    // The order of the members matters: they are destroyed from the bottom up, so the window takes
    // its child grid with it while source and data still exist.
    TDataSet data;
    TDataSource source;
    QWidget window;
    // Needs the window declared above it as parent. The window deletes the grid, so nobody else
    // may.
    TovkDBGrid *grid = new TovkDBGrid(&window);
};

} // namespace

void screenDataGrid(ScreenShot &Shot)
{
    EstablishmentList list;
    TovkDBGrid *grid = list.grid;
    list.window.setWindowTitle(QStringLiteral("Betriebe"));
    auto *layout = new QVBoxLayout(&list.window);
    grid->SetovkGridModus(ovkShowGrid);
    grid->SetovkGridOptions(grid->ovkGridOptions() | ovkLoadAllRecords | ovkMultiSelect);
    grid->setSortColumns({ { 1, Qt::AscendingOrder } });
    layout->addWidget(grid);
    auto *counter = new QLabel(&list.window);
    layout->addWidget(counter);
    list.window.resize(900, 320);
    // One step to the first row and two further make the third row current; the counter text is
    // read only after that.
    grid->gotoFirst();
    grid->gotoNext();
    grid->gotoNext();
    grid->view()->resizeColumnsToContents();
    counter->setText(grid->strRecnoCount());
    Shot.take(&list.window);
}

void screenGridOptions(ScreenShot &Shot)
{
    EstablishmentList list;
    TovkDBGrid *grid = list.grid;
    // The fee column hidden by the user, as the dialog then shows it.
    grid->view()->setColumnWidth(grid->FindColumnByFieldName(QStringLiteral("GEBUEHR"), true), 90);
    // Hidden after the width is set: Qt keeps the 90 for the hidden column and uses it when the
    // column is shown again.
    grid->view()->setColumnHidden(grid->FindColumnByFieldName(QStringLiteral("GEBUEHR"), true), true);
    grid->bExpandAllGroups = true;
    Shot.takeModal([&list] { GridOptionsDialog(&list.window, list.grid); });
}

void screenExportDialog(ScreenShot &Shot)
{
    EstablishmentList list;
    Shot.takeModal([&list] {
        // These receive whatever the dialog passes back; nothing reads them afterwards.
        int format = 1;
        QString chosen;
        bool open = false;
        ShowExportDialog(
            &list.window, list.grid, &list.source, format, QStringLiteral("betriebe.xlsx"), QString(), chosen, open);
    });
}

void screenExportDetails(ScreenShot &Shot)
{
    EstablishmentList list;
    // Declared after the list, so the form is destroyed before the window given to it as parent.
    TfrmExportDs form(&list.window, &list.source, list.grid);
    form.Prepare(TfrmExportDs::fmtText, QStringLiteral("betriebe.csv"), QString(), false);
    // The button is reached by its object name. Prepare has already set the text format and file
    // name when the details open.
    form.findChild<QPushButton *>(QStringLiteral("btnDetails"))->click();
    Shot.take(&form);
}

void screenExportPickList(ScreenShot &Shot)
{
    EstablishmentList list;
    // The selection dialog as the host installs it.
    IMatchDialogService *before = installMatchDialogService(nullptr);
    // The call above both removes the current service and returns it, so it can be put back at the
    // end.
    installMatchDialog();
    {
        TfrmExportDs form(&list.window, &list.source, list.grid);
        form.Prepare(TfrmExportDs::fmtText, QStringLiteral("betriebe.csv"), QString(), false);
        auto *separator = form.findChild<TovkMatchEdit *>(QStringLiteral("cmbFeld"));
        Shot.takeModal([separator] { separator->DoMatch(true); });
    }
    // The inner block has ended, so the form is gone before the selection dialog is freed; the
    // earlier service comes back last.
    FreeMatchDialog();
    installMatchDialogService(before);
}
