/*
 * Carries column settings from a grid or tree into an in-memory data set, lets the user edit them
 * in an embedded grid and carries them back. Call_OptionsDialog sets the order: create, fill, run,
 * and write back only after acceptance. GridOptionColumns hides the difference between the two
 * controls, so columnsToDialog and dialogToColumns serve both. COLUMN_FIELDS describes the data
 * set's fields and the widths of the embedded grid's columns.
 */
#include "lib/grid/ovkGridOptionsDlg.h"

#include "lib/controls/AlignLayout.h"
#include "lib/controls/MenuItemFactories.h"
#include "lib/controls/ovkCheckEdit.h"
#include "lib/controls/ovkPageControl.h"
#include "lib/controls/ovkPanel.h"
#include "lib/controls/ovkPlainControls.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/grid/GridOptionColumns.h"
#include "lib/grid/ovkAction.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/Field.h"

#include <QPointer>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString LFDNR = QStringLiteral("lfdnr");
const QString FELDNAME = QStringLiteral("FELDNAME");
const QString BEZ = QStringLiteral("bez");
const QString SPALTENTYP = QStringLiteral("SPALTENTYP");
const QString WIDTH = QStringLiteral("width");
const QString VISIBLE = QStringLiteral("visible");

struct ColumnField {
    // A reference, so an entry uses the name constant above itself, not a copy.
    const QString &name;
    TFieldType type;
    // Used for the string fields; the integer fields carry 0.
    int size;
    // UTF-8, as createColsDataset converts it with fromUtf8.
    const char *caption;
    int width;
};

// The order matters twice: fields are added in it, and sizeColumnGrid takes an entry's place as
// the view's column number.
const ColumnField COLUMN_FIELDS[] = {
    { LFDNR, TFieldType::ftInteger, 0, "Nr.", 40 },
    { FELDNAME, TFieldType::ftString, 32, "Feldname", 150 },
    { BEZ, TFieldType::ftString, 128, "Bezeichnung", 200 },
    { SPALTENTYP, TFieldType::ftString, 32, "Spaltentyp", 80 },
    { WIDTH, TFieldType::ftInteger, 0, "Breite", 60 },
    { VISIBLE, TFieldType::ftInteger, 0, "sichtbar", 60 },
};

} // namespace

// Members are initialised in the order the header declares them, not in the order written here.
// gSpaltenOptionen needs tsTabellenSpalten, the check boxes need panel_Ausrichten, and
// Spaltentitelanpassen1 needs both actDefaultCaptions and popupGridOptions, so moving a
// declaration in the header can pass on a pointer that is not set yet.
TfrmGridOptions::TfrmGridOptions(QWidget *AOwner)
    : TfrmovkStdDialog(AOwner)
    , cdsCols(new TovkClientDataSet(this))
    , dsCols(new TovkDatasource(this))
    , ovkPageControl1(new TovkPageControl(panelMain))
    , tsTabellenSpalten(new QWidget)
    , gSpaltenOptionen(new TovkDBGrid(tsTabellenSpalten))
    , panel_Ausrichten(new TovkPanel(panelMain))
    , chkAutoWidth_New(new TovkCheckEdit(panel_Ausrichten))
    , chkGroupFullExpand(new TovkCheckEdit(panel_Ausrichten))
    , actDefaultCaptions(new TovkAction(
          this, QStringLiteral("actDefaultCaptions"), QStringLiteral("Spaltentitel anpassen"),
          QStringLiteral("passt die Standard-Spaltentitel an, indem der erste Buchstabe gross und alle weiteren klein "
                         "geschrieben werden"),
          QString(), -1, [this](QObject *Sender) { actDefaultCaptionsExecute(Sender); }, ovkActionList1))
    , popupGridOptions(new TovkPopupMenu(this))
    , Spaltentitelanpassen1(
          NewActionMenuItem(popupGridOptions, QStringLiteral("Spaltentitelanpassen1"), actDefaultCaptions))
{
    setObjectName(QStringLiteral("frmGridOptions"));
    setWindowTitle(QStringLiteral("Eigenschaften"));
    cdsCols->setObjectName(QStringLiteral("cdsCols"));
    dsCols->setObjectName(QStringLiteral("dsCols"));
    // The rows are no table's rows: nothing to stamp and no running-number column to keep.
    dsCols->ovkStandardFieldParams()->setEnabled(false);
    dsCols->setDataSet(cdsCols);
    popupGridOptions->setObjectName(QStringLiteral("popupGridOptions"));
    popupGridOptions->addAction(Spaltentitelanpassen1);
    buildLayout();
    buildColumnGrid();
    resize(620, 440);
}

void TfrmGridOptions::buildLayout()
{
    ovkPageControl1->setObjectName(QStringLiteral("ovkPageControl1"));
    tsTabellenSpalten->setObjectName(QStringLiteral("tsTabellenSpalten"));
    ovkPageControl1->addTab(tsTabellenSpalten, QStringLiteral("Tabellen-Spalten"));
    panel_Ausrichten->setObjectName(QStringLiteral("panel_Ausrichten"));
    chkAutoWidth_New->setObjectName(QStringLiteral("chkAutoWidth_New"));
    chkAutoWidth_New->setText(QStringLiteral("Spalten im Fenster ausrichten ........................."));
    chkGroupFullExpand->setObjectName(QStringLiteral("chkGroupFullExpand"));
    chkGroupFullExpand->setText(QStringLiteral("Bei Gruppierung alles öffnen ...................."));
    auto *boxes = new QVBoxLayout(panel_Ausrichten);
    boxes->addWidget(chkAutoWidth_New);
    boxes->addWidget(chkGroupFullExpand);
    auto *main = new QVBoxLayout(panelMain);
    main->setContentsMargins(4, 4, 4, 0);
    // The stretch of 1 gives spare height to the page control; the panel with the check boxes has
    // none.
    main->addWidget(ovkPageControl1, 1);
    main->addWidget(panel_Ausrichten);
}

void TfrmGridOptions::buildColumnGrid()
{
    gSpaltenOptionen->setObjectName(QStringLiteral("gSpaltenOptionen"));
    gSpaltenOptionen->setDataSource(dsCols);
    // Set before the options are read below, so that the two extra options are added to those in
    // force after the mode change.
    gSpaltenOptionen->SetovkGridModus(ovkEditGrid);
    // The user may sort the rows by clicking a column header.
    gSpaltenOptionen->SetovkGridOptions(gSpaltenOptionen->ovkGridOptions() | ovkSortable | ovkLoadAllRecords);
    setControlAlign(gSpaltenOptionen, alClient);
    gSpaltenOptionen->setPopupMenu(popupGridOptions);
    createColsDataset();
}

void TfrmGridOptions::createColsDataset()
{
    cdsCols->Close();
    // Runs in the constructor and again for each filling, so definitions and fields of the
    // previous round must go first; otherwise AddField would meet the same names again.
    cdsCols->FieldDefs().Clear();
    cdsCols->ClearFields();
    for (const ColumnField &column : COLUMN_FIELDS) {
        TField *field = cdsCols->AddField(column.type, column.name, column.size);
        field->setDisplayLabel(QString::fromUtf8(column.caption));
    }
    cdsCols->CreateDataSet();
    // Comes last, since a width can only be given to a column that exists.
    sizeColumnGrid();
}

void TfrmGridOptions::sizeColumnGrid()
{
    QTableView *view = gSpaltenOptionen->view();
    int column = 0;
    // Counts along with the table, which assumes that the view shows the fields in the table's
    // order.
    for (const ColumnField &field : COLUMN_FIELDS)
        view->setColumnWidth(column++, field.width);
}

// --- Transfer -------------------------------------------------------------------------------------------------------

void TfrmGridOptions::appendRow(const GridOptionColumns &Columns, int Position)
{
    cdsCols->Append();
    // The position among all columns, including those skipped as not configurable. If position 1
    // is skipped, the rows are numbered 1, 3, 4 and the gap must stay, since dialogToColumns
    // computes the position back from the number.
    cdsCols->FieldByName(LFDNR)->setAsInteger(Position + 1);
    cdsCols->FieldByName(FELDNAME)->setAsString(Columns.fieldName(Position));
    cdsCols->FieldByName(BEZ)->setAsString(Columns.caption(Position));
    cdsCols->FieldByName(WIDTH)->setAsInteger(Columns.width(Position));
    // Stored as a number; on the way back only 1 counts as visible.
    cdsCols->FieldByName(VISIBLE)->setAsInteger(Columns.visible(Position) ? 1 : 0);
    cdsCols->Post();
}

void TfrmGridOptions::columnsToDialog(const GridOptionColumns &Columns)
{
    createColsDataset();
    for (int position = 0; position < Columns.count(); ++position)
        if (Columns.configurable(position))
            appendRow(Columns, position);
    // Appending left the data set on the last row; the user starts at the first.
    cdsCols->First();
}

void TfrmGridOptions::dialogToColumns(GridOptionColumns &Columns, const QString &Routine)
{
    // First also posts an entry the user left pending.
    for (cdsCols->First(); !cdsCols->Eof(); cdsCols->Next()) {
        // The row's place does not matter: number 3 means position 2 even when sorting has put the
        // row on top. If two rows carry the same number, the later one overwrites the earlier.
        const int position = cdsCols->FieldByName(LFDNR)->AsInteger() - 1;
        // The number comes from an editable row, so it is checked before use. A 0 gives position
        // -1, which is reported and skipped while the other rows are still applied.
        if (position < 0 || position >= Columns.count() || !Columns.configurable(position)) {
            IntWarning(Routine + QStringLiteral(" : ungueltiger Spaltenindex : ") + QString::number(position));
            continue;
        }
        Columns.setVisible(position, cdsCols->FieldByName(VISIBLE)->AsInteger() == 1);
        Columns.setWidth(position, cdsCols->FieldByName(WIDTH)->AsInteger());
        Columns.setCaption(position, cdsCols->FieldByName(BEZ)->AsString());
    }
}

void TfrmGridOptions::GridOptions_to_dialog(TovkDBGrid *_dbgrid0)
{
    // Without a data source nothing is filled in, and dialog_to_GridOptions has the same test, so
    // such a grid is not changed either.
    if (!_dbgrid0->DataSource())
        return;
    columnsToDialog(GridOptionColumns::ofGrid(*_dbgrid0));
    chkAutoWidth_New->setChecked(_dbgrid0->ovkGridOptions().testFlag(ovkFitColumnsInGridActive));
    chkGroupFullExpand->setChecked(_dbgrid0->bExpandAllGroups);
}

void TfrmGridOptions::dialog_to_GridOptions(TovkDBGrid *_dbgrid0)
{
    if (!_dbgrid0->DataSource())
        return;
    // Fitting first: while the columns fit the window the header takes no widths.
    _dbgrid0->SetovkGridOptions(
        _dbgrid0->ovkGridOptions().setFlag(ovkFitColumnsInGridActive, chkAutoWidth_New->isChecked()));
    // The columns are fetched anew, but the row numbers date from the opening of the dialog; they
    // fit only if the column order has not changed in between.
    GridOptionColumns columns = GridOptionColumns::ofGrid(*_dbgrid0);
    dialogToColumns(columns, QStringLiteral("dialog_to_GridOptions"));
    _dbgrid0->bExpandAllGroups = chkGroupFullExpand->isChecked();
}

void TfrmGridOptions::TreeOptions_to_dialog(TovkDBTreeList *_Tree)
{
    columnsToDialog(GridOptionColumns::ofTree(*_Tree));
}

void TfrmGridOptions::dialog_to_TreeOptions(TovkDBTreeList *_Tree)
{
    // As with the grid, the numbers given at opening are applied to the columns as they are now.
    GridOptionColumns columns = GridOptionColumns::ofTree(*_Tree);
    dialogToColumns(columns, QStringLiteral("dialog_to_TreeOptions"));
}

// --- Actions --------------------------------------------------------------------------------------------------------

void TfrmGridOptions::defaultCaptionOfRow()
{
    const QString fieldName = cdsCols->FieldByName(FELDNAME)->AsString();
    const QString caption = cdsCols->FieldByName(BEZ)->AsString();
    // The comparison minds case. For field NAME a blank caption or "NAME" is replaced, while
    // "Name" or "Kunde" counts as chosen and stays.
    if (!caption.trimmed().isEmpty() && caption != fieldName)
        return;
    cdsCols->Edit();
    cdsCols->FieldByName(BEZ)->setAsString(strCapitalize(fieldName));
    cdsCols->Post();
}

void TfrmGridOptions::actDefaultCaptionsExecute(QObject *)
{
    // The loop below moves through all rows, so the user's row is noted to return to it.
    const int recNo = cdsCols->RecNo();
    cdsCols->DisableControls();
    // Returns to the row before the controls are enabled, so that they do not show the loop's last
    // position. As a guard it also runs when a row throws, and the controls do not stay disabled.
    const auto restore = qScopeGuard([this, recNo] {
        cdsCols->setRecNo(recNo);
        cdsCols->EnableControls();
    });
    for (cdsCols->First(); !cdsCols->Eof(); cdsCols->Next())
        defaultCaptionOfRow();
}

void TfrmGridOptions::actExitExecute(QObject *)
{
    // The answer becomes the result of exec, by which Call_OptionsDialog decides whether to write
    // anything back.
    if (AskYesNo(QStringLiteral("Wollen sie die Einstellungen übernehmen?")))
        accept();
    else
        reject();
}

// --- Calls ----------------------------------------------------------------------------------------------------------

bool GridOptionsDialog(QWidget *AOwner, TovkDBGrid *Grid)
{
    return Call_OptionsDialog(AOwner, Grid, nullptr);
}

bool TreeOptionsDialog(QWidget *AOwner, TovkDBTreeList *Tree)
{
    return Call_OptionsDialog(AOwner, nullptr, Tree);
}

bool Call_OptionsDialog(QWidget *AOwner, TovkDBGrid *Grid, TovkDBTreeList *Tree)
{
    if (!Grid && !Tree) {
        ShowError(QStringLiteral("Ungueltiger Aufruf Call_OptionsDialog : Tree und Grid sind nil"));
        return false;
    }
    // Freed however the call ends; the owner may have freed it already.
    const QPointer<TfrmGridOptions> dialog = new TfrmGridOptions(AOwner);
    // A QPointer becomes null when its object is destroyed, and deleting null does nothing, so
    // there is no double deletion.
    const auto free = qScopeGuard([&dialog] { delete dialog.data(); });
    // A tree has no such setting, and the tree transfers do not touch this box.
    dialog->chkGroupFullExpand->setVisible(Grid != nullptr);
    if (Grid)
        dialog->GridOptions_to_dialog(Grid);
    else
        dialog->TreeOptions_to_dialog(Tree);
    const int result = dialog->exec();
    // exec runs an event loop in which the owner can be destroyed together with the dialog, so the
    // pointer is tested before the dialog is used again.
    if (!dialog || result != QDialog::Accepted)
        return false;
    // The closed dialog still holds its rows and check boxes; they are read here, before the guard
    // deletes it.
    if (Grid)
        dialog->dialog_to_GridOptions(Grid);
    else
        dialog->dialog_to_TreeOptions(Tree);
    return true;
}
