// The options dialog of the data grid and the data tree list: the columns into the dialog's rows and back, by the
// rows' running numbers; the columns kept from configuration; default captions; the check boxes; OK and Cancel.
#include "lib/grid/ovkGridOptionsDlg.h"

#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkCheckEdit.h"
#include "lib/controls/ovkPlainControls.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/grid/GridColumnTags.h"
#include "lib/grid/ovkAction.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/Field.h"
#include "tests/lib/grid/GridFixture.h"
#include "tests/lib/grid/TreeListFixture.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/ScopedHost.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTreeView>

namespace {

// The dialog's rows in the data set's order: "lfdnr|FELDNAME|bez|width|visible".
QStringList dialogRows(TfrmGridOptions &dialog)
{
    // Reading walks the data set to its end and leaves the cursor there, so a test that cares
    // about the current record must check RecNo before it calls this.
    QStringList rows;
    TDataSet *cds = dialog.cdsCols;
    for (cds->First(); !cds->Eof(); cds->Next()) {
        QStringList values;
        for (const char *field : { "lfdnr", "FELDNAME", "bez", "width", "visible" })
            values << cds->FieldByName(QLatin1String(field))->AsString();
        rows << values.join(u'|');
    }
    return rows;
}

// Sets a field of the row of that running number.
void setRow(TfrmGridOptions &dialog, int lfdnr, const char *field, const QVariant &value)
{
    TDataSet *cds = dialog.cdsCols;
    // The row is found by the value in lfdnr and not by its place in the data set, so this works
    // in any sort order. A failed assertion leaves only this helper: the field stays unset and the
    // calling test runs on, already marked as failed.
    ASSERT_TRUE(cds->Locate(QStringLiteral("lfdnr"), lfdnr, {})) << lfdnr;
    cds->Edit();
    cds->FieldByName(QLatin1String(field))->setAsVariant(value);
    cds->Post();
}

// Runs the reaction on the options dialog that comes up next, then leaves it with OK or Cancel.
void onOptionsDialog(const std::function<void(TfrmGridOptions &)> &reaction, bool ok)
{
    // The reaction is only stored here and runs while the dialog is open, so this must be called
    // before the call that opens the dialog. The lambda copies its captures because it outlives
    // this function. What a reaction itself captures by reference must live until the dialog has
    // closed.
    onNextDialog([reaction, ok](QDialog *shown) {
        auto *dialog = qobject_cast<TfrmGridOptions *>(shown);
        ASSERT_NE(dialog, nullptr);
        QApplication::setActiveWindow(dialog);
        reaction(*dialog);
        // Leaving by a click on the button runs what is connected to it, as it would for a user.
        if (ok)
            dialog->btnOk->click();
        else
            dialog->btnCancel->click();
    });
}

// A column of a header as "FIELD|caption|width|visible", in the order shown; the width only while shown.
QString columnText(const QHeaderView &header, const TField *field, const QString &caption, int column)
{
    // The column is a logical index here. A hidden section reports size 0, so the text carries a
    // dash instead, as in "BETRAG|BETRAG|-|0". A width remembered behind a hidden column is
    // therefore not compared by this text.
    const bool shown = !header.isSectionHidden(column);
    return field->FieldName() + u'|' + caption + u'|'
        + (shown ? QString::number(header.sectionSize(column)) : QStringLiteral("-")) + u'|' + (shown ? u'1' : u'0');
}

// Grid tests that rely on the bound columns standing as ID, NAME, DELETED, BETRAG, DATUM. Unless a
// test moves a column, running number 2 is thus NAME and 3 is DELETED, and number n is found at
// index n - 1 of gridColumns().
class GridOptionsDialogTest : public GridFixture {
protected:
    void SetUp() override
    {
        host->setGloParam(QStringLiteral("GloUserSID"), QStringLiteral("1"));
        bind(3);
        // Shown as on its form, which owns the dialog.
        grid.resize(700, 300);
        grid.show();
    }

    QHeaderView &header() const { return *grid.view()->horizontalHeader(); }
    // Gives the logical index, which stays the same when the user moves columns. Where a position
    // on screen is needed, it has to go through visualIndex().
    int column(const char *field) const { return grid.FindColumnByFieldName(QLatin1String(field), true); }

    // The grid's columns in the order shown.
    QStringList gridColumns() const
    {
        QStringList columns;
        // Counts positions on screen and turns each into the logical index, because the model and
        // the section sizes are addressed by that one.
        for (int position = 0; position < header().count(); ++position) {
            const int logical = header().logicalIndex(position);
            columns << columnText(header(), grid.dataModel()->fieldAt(logical),
                grid.dataModel()->headerData(logical, Qt::Horizontal).toString(), logical);
        }
        return columns;
    }

    // DATUM first, NAME captioned "Betrieb", DELETED hidden at 55 pixels, ID 77 pixels wide.
    void arrangeColumns()
    {
        // moveSection() takes positions on screen, hence the conversion. The order afterwards is
        // DATUM, ID, NAME, DELETED, BETRAG, so running number 2 is now ID and 4 is DELETED.
        header().moveSection(header().visualIndex(column("DATUM")), 0);
        grid.dataModel()->setHeaderData(column("NAME"), Qt::Horizontal, QStringLiteral("Betrieb"));
        grid.view()->setColumnWidth(column("DELETED"), 55);
        // The header remembers the 55 pixels behind the hidden column. The dialog has to show that
        // width, not the 0 that a hidden section reports.
        grid.view()->setColumnHidden(column("DELETED"), true);
        grid.view()->setColumnWidth(column("ID"), 77);
    }

    ScopedHost host;
};

TEST_F(GridOptionsDialogTest, theRowsShowTheColumnsInTheOrderShownAndGiveThemBackUnchanged)
{
    arrangeColumns();
    const QStringList before = gridColumns();
    // Widths that arrangeColumns() does not set are read from the header, so the expected rows do
    // not depend on the default width of a platform or style.
    const int datumWidth = header().sectionSize(column("DATUM"));
    TfrmGridOptions dialog;
    dialog.GridOptions_to_dialog(&grid);
    // Filling the rows must end on the first record. This is checked before dialogRows(), which
    // moves the cursor.
    EXPECT_EQ(dialog.cdsCols->RecNo(), 1);
    const QStringList expected = { QStringLiteral("1|DATUM|DATUM|%1|1").arg(datumWidth), QStringLiteral("2|ID|ID|77|1"),
        QStringLiteral("3|NAME|Betrieb|%1|1").arg(header().sectionSize(column("NAME"))),
        QStringLiteral("4|DELETED|DELETED|55|0"),
        QStringLiteral("5|BETRAG|BETRAG|%1|1").arg(header().sectionSize(column("BETRAG"))) };
    EXPECT_EQ(dialogRows(dialog), expected);
    // Nothing was edited, so writing back must keep order, captions, widths and the hidden column
    // as they were.
    dialog.dialog_to_GridOptions(&grid);
    EXPECT_EQ(gridColumns(), before);
}

TEST_F(GridOptionsDialogTest, okAppliesCaptionsWidthsAndVisibilityToTheirColumns)
{
    arrangeColumns();
    onOptionsDialog(
        [](TfrmGridOptions &dialog) {
            // After arrangeColumns() the numbers stand for 2 = ID, 4 = DELETED and 5 = BETRAG.
            setRow(dialog, 2, "bez", QStringLiteral("Nummer"));
            setRow(dialog, 2, "width", 120);
            setRow(dialog, 4, "visible", 1);
            setRow(dialog, 4, "bez", QStringLiteral("Gelöscht"));
            setRow(dialog, 5, "visible", 0);
        },
        true);
    // The call returns only once the dialog is closed, which the reaction registered above does by
    // its click on OK.
    EXPECT_TRUE(GridOptionsDialog(&grid, &grid));
    const QStringList columns = gridColumns();
    EXPECT_EQ(columns.at(1), QStringLiteral("ID|Nummer|120|1"));
    // The row's width was not touched, so the column comes back with the 55 pixels it had while
    // hidden.
    EXPECT_EQ(columns.at(3), QStringLiteral("DELETED|Gelöscht|55|1"));
    EXPECT_EQ(columns.at(4), QStringLiteral("BETRAG|BETRAG|-|0"));
}

TEST_F(GridOptionsDialogTest, anyVisibleValueOtherThanOneHidesTheColumn)
{
    // The empty QVariant stands for a field without a value, which hides the column just as 0, 2
    // and -1 do.
    for (const QVariant &value : { QVariant(0), QVariant(2), QVariant(-1), QVariant() }) {
        // Shown again in each round. Otherwise the column hidden by the round before would let the
        // check pass even if nothing was written.
        grid.view()->setColumnHidden(column("NAME"), false);
        TfrmGridOptions dialog;
        dialog.GridOptions_to_dialog(&grid);
        setRow(dialog, 2, "visible", value);
        dialog.dialog_to_GridOptions(&grid);
        EXPECT_TRUE(grid.view()->isColumnHidden(column("NAME"))) << value.toString().toStdString();
    }
}

TEST_F(GridOptionsDialogTest, aColumnKeptFromConfigurationIsAbsentAndUnchangedAfterOk)
{
    setGridColumnTag(&grid, column("DELETED"), GRID_COLUMN_NOT_CONFIGURABLE);
    // Caption and width differ from what the column had before, so a reset to defaults would be
    // noticed as well as an overwrite from the rows.
    grid.dataModel()->setHeaderData(column("DELETED"), Qt::Horizontal, QStringLiteral("gelöscht"));
    grid.view()->setColumnWidth(column("DELETED"), 33);
    const QStringList before = gridColumns();
    QStringList rows;
    onOptionsDialog(
        [&rows](TfrmGridOptions &dialog) {
            rows = dialogRows(dialog);
            // Number 3 is left out because DELETED has no row, and setRow() would fail on it. The
            // other columns keep their numbers, so the rows run 1, 2, 4, 5 with a gap.
            for (int lfdnr : { 1, 2, 4, 5 }) {
                setRow(dialog, lfdnr, "bez", QStringLiteral("X"));
                setRow(dialog, lfdnr, "width", 50);
                setRow(dialog, lfdnr, "visible", 0);
            }
        },
        true);
    EXPECT_TRUE(GridOptionsDialog(&grid, &grid));
    EXPECT_EQ(rows.size(), 4);
    EXPECT_FALSE(rows.join(u' ').contains(QStringLiteral("DELETED")));
    EXPECT_TRUE(rows.at(2).startsWith(QStringLiteral("4|BETRAG|"))) << "the running number is the column's position";
    // The columns on both sides got caption "X" and were hidden. Had the rows been renumbered
    // without the gap, the third one would have hit DELETED at index 2.
    EXPECT_EQ(gridColumns().at(2), before.at(2));
    EXPECT_EQ(gridColumns().at(2), QStringLiteral("DELETED|gelöscht|33|1"));
    EXPECT_EQ(gridColumns().at(0), QStringLiteral("ID|X|-|0"));
    // The gap in the running numbers is a normal case and must not be reported as an invalid
    // column.
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(GridOptionsDialogTest, rowsSortedOtherwiseStillReachTheirOwnColumns)
{
    onOptionsDialog(
        [](TfrmGridOptions &dialog) {
            // The user sorts by "Feldname": the view, and the data set read in that order too.
            dialog.gSpaltenOptionen->setSortColumns({ { 1, Qt::DescendingOrder } });
            // By field name the records run BETRAG, DATUM, DELETED, ID, NAME. NAME, running number
            // 2, is now the fifth record: if records were matched to columns by place, its caption
            // "Betrieb" would land on DATUM, the fifth column.
            dialog.cdsCols->setIndexFieldNames(QStringLiteral("FELDNAME"));
            setRow(dialog, 2, "bez", QStringLiteral("Betrieb"));
            setRow(dialog, 1, "width", 90);
            setRow(dialog, 3, "visible", 0);
        },
        true);
    EXPECT_TRUE(GridOptionsDialog(&grid, &grid));
    const QStringList columns = gridColumns();
    EXPECT_EQ(columns.at(0), QStringLiteral("ID|ID|90|1"));
    EXPECT_TRUE(columns.at(1).startsWith(QStringLiteral("NAME|Betrieb|"))) << columns.at(1).toStdString();
    EXPECT_EQ(columns.at(2), QStringLiteral("DELETED|DELETED|-|0"));
    EXPECT_TRUE(columns.at(3).startsWith(QStringLiteral("BETRAG|BETRAG|")));
    // The sort order in the dialog must not move the grid's columns either, so DATUM is still
    // last.
    EXPECT_TRUE(columns.at(4).startsWith(QStringLiteral("DATUM|DATUM|")));
}

TEST_F(GridOptionsDialogTest, cancelChangesNothing)
{
    arrangeColumns();
    // Set to false first, so that the box checked in the dialog would show up as a change if
    // Cancel let it through.
    grid.bExpandAllGroups = false;
    const QStringList before = gridColumns();
    const TOvkGridOptions options = grid.ovkGridOptions();
    onOptionsDialog(
        [](TfrmGridOptions &dialog) {
            setRow(dialog, 2, "bez", QStringLiteral("Nummer"));
            setRow(dialog, 3, "visible", 0);
            setRow(dialog, 1, "width", 300);
            dialog.chkAutoWidth_New->setChecked(true);
            dialog.chkGroupFullExpand->setChecked(true);
        },
        false);
    EXPECT_FALSE(GridOptionsDialog(&grid, &grid));
    EXPECT_EQ(gridColumns(), before);
    EXPECT_EQ(grid.ovkGridOptions(), options);
    EXPECT_FALSE(grid.bExpandAllGroups);
}

TEST_F(GridOptionsDialogTest, theCheckBoxesShowAndSetFittingAndGroupExpanding)
{
    struct Case {
        bool fit, expand;
    };
    // The mixed case is needed because with two equal values an exchange of the two check boxes
    // would go unnoticed.
    for (const Case c : { Case { true, true }, Case { false, false }, Case { true, false } }) {
        // Both settings start as the opposite of what the dialog will set. One round thus proves
        // that the old value is shown and that the new one is stored.
        grid.SetovkGridOptions(grid.ovkGridOptions().setFlag(ovkFitColumnsInGridActive, !c.fit));
        grid.bExpandAllGroups = !c.expand;
        // Preset to the values the checks below reject, so a reaction that never ran cannot pass
        // as success.
        bool shownFit = c.fit;
        bool shownExpand = c.expand;
        bool groupBoxShown = false;
        onOptionsDialog(
            [&](TfrmGridOptions &dialog) {
                shownFit = dialog.chkAutoWidth_New->isChecked();
                shownExpand = dialog.chkGroupFullExpand->isChecked();
                // Must be read while the dialog is open, as a widget in a closed dialog is not
                // visible.
                groupBoxShown = dialog.chkGroupFullExpand->isVisible();
                dialog.chkAutoWidth_New->setChecked(c.fit);
                dialog.chkGroupFullExpand->setChecked(c.expand);
            },
            true);
        EXPECT_TRUE(GridOptionsDialog(&grid, &grid));
        EXPECT_EQ(shownFit, !c.fit);
        EXPECT_EQ(shownExpand, !c.expand);
        EXPECT_TRUE(groupBoxShown);
        EXPECT_EQ(grid.ovkGridOptions().testFlag(ovkFitColumnsInGridActive), c.fit);
        EXPECT_EQ(grid.bExpandAllGroups, c.expand);
    }
}

TEST_F(GridOptionsDialogTest, fittingSwitchedOffTakesTheWidthsOfTheDialog)
{
    grid.SetovkGridOptions(grid.ovkGridOptions() | ovkFitColumnsInGridActive);
    TfrmGridOptions dialog;
    dialog.GridOptions_to_dialog(&grid);
    dialog.chkAutoWidth_New->setChecked(false);
    // The width is changed in the same pass that switches fitting off. Running number 3 is
    // DELETED, which must end up at exactly 44 pixels and not at a width left from fitting.
    setRow(dialog, 3, "width", 44);
    dialog.dialog_to_GridOptions(&grid);
    EXPECT_EQ(header().sectionSize(column("DELETED")), 44);
}

TEST_F(GridOptionsDialogTest, defaultCaptionsCapitaliseBlankCaptionsAndThoseEqualToTheFieldName)
{
    TfrmGridOptions dialog;
    // The rows are made by hand here, without a grid, so the captions can be chosen freely. Only
    // the three fields the action needs for this case are filled.
    dialog.createColsDataset();
    const QList<std::pair<const char *, const char *>> rows
        = { { "KUNDEN_NR", "" }, { "KUNDE", "Kundennummer" }, { "NAME", "NAME" }, { "ORT", "   " }, { "PLZ", "Plz" } };
    int lfdnr = 0;
    for (const auto &[field, caption] : rows) {
        dialog.cdsCols->Append();
        dialog.cdsCols->FieldByName(QStringLiteral("lfdnr"))->setAsInteger(++lfdnr);
        dialog.cdsCols->FieldByName(QStringLiteral("FELDNAME"))->setAsString(QLatin1String(field));
        dialog.cdsCols->FieldByName(QStringLiteral("bez"))->setAsString(QLatin1String(caption));
        dialog.cdsCols->Post();
    }
    // After the last Post the cursor is on the fifth record. It is put in the middle, so that
    // neither staying at the end nor jumping to the first record would pass.
    dialog.cdsCols->setRecNo(3);
    dialog.Spaltentitelanpassen1->trigger();
    EXPECT_EQ(dialog.cdsCols->RecNo(), 3);
    // If the action disables the controls while it walks the rows, it must enable them again, or
    // the view would stop following the data set.
    EXPECT_FALSE(dialog.cdsCols->ControlsDisabled());
    QStringList captions;
    for (const QString &row : dialogRows(dialog))
        captions << row.section(u'|', 2, 2);
    // An empty caption and one of blanks both count as missing: KUNDEN_NR becomes "Kunden_Nr",
    // with a capital after the underscore too, and ORT becomes "Ort". NAME equals its field name
    // and becomes "Name". "Kundennummer" is a caption of its own and stays.
    EXPECT_EQ(captions,
        QStringList({ QStringLiteral("Kunden_Nr"), QStringLiteral("Kundennummer"), QStringLiteral("Name"),
            QStringLiteral("Ort"), QStringLiteral("Plz") }));
}

TEST_F(GridOptionsDialogTest, theDialogIsBuiltAsDesigned)
{
    TfrmGridOptions dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Eigenschaften"));
    EXPECT_EQ(
        dialog.chkAutoWidth_New->text(), QStringLiteral("Spalten im Fenster ausrichten ........................."));
    EXPECT_EQ(dialog.chkGroupFullExpand->text(), QStringLiteral("Bei Gruppierung alles öffnen ...................."));
    EXPECT_EQ(dialog.gSpaltenOptionen->PopupMenu(), static_cast<QMenu *>(dialog.popupGridOptions));
    // Compares the whole list, so a further menu entry fails here until it is added.
    EXPECT_EQ(dialog.popupGridOptions->actions(), QList<QAction *>({ dialog.Spaltentitelanpassen1 }));
    EXPECT_EQ(dialog.Spaltentitelanpassen1->text(), QStringLiteral("Spaltentitel anpassen"));
    QStringList captions;
    // The order matters as well as the wording: sorting by column 1 in the test above relies on
    // "Feldname" being the second column.
    for (int c = 0; c < dialog.gSpaltenOptionen->view()->model()->columnCount(); ++c)
        captions << dialog.gSpaltenOptionen->view()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions,
        QStringList({ QStringLiteral("Nr."), QStringLiteral("Feldname"), QStringLiteral("Bezeichnung"),
            QStringLiteral("Spaltentyp"), QStringLiteral("Breite"), QStringLiteral("sichtbar") }));
}

TEST_F(GridOptionsDialogTest, exitAsksWhetherToTakeTheSettings)
{
    for (const auto &[answer, result] :
        { std::pair { ovkIO_AnswerOkYes, QDialog::Accepted }, std::pair { ovkIO_AnswerNo, QDialog::Rejected } }) {
        TfrmGridOptions dialog;
        // The answer is laid down beforehand, because the question comes up inside exec(), which
        // does not return until the dialog is closed.
        io.answer(answer);
        // Calls the handler directly on the open dialog. Yes must close it as accepted and No as
        // rejected, so that exec() hands the answer on as its result.
        onNextDialog([&dialog](QDialog *) { dialog.actExitExecute(&dialog); });
        EXPECT_EQ(dialog.exec(), result);
        EXPECT_EQ(io.questions().last().text, QStringLiteral("Wollen sie die Einstellungen übernehmen?"));
    }
}

TEST_F(GridOptionsDialogTest, neitherGridNorTreeGivesTheError)
{
    // No reaction is registered, as the call is expected to report the error and return false
    // instead of opening the dialog.
    EXPECT_FALSE(Call_OptionsDialog(&grid, nullptr, nullptr));
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        QStringList({ QStringLiteral("Ungueltiger Aufruf Call_OptionsDialog : Tree und Grid sind nil") }));
}

// The counterpart for the tree list. The tree comes from build() and is shown afterwards, and its
// columns are named by field in the tests, not by a fixed order.
class TreeOptionsDialogTest : public TreeListFixture {
protected:
    void SetUp() override
    {
        host->setGloParam(QStringLiteral("GloUserSID"), QStringLiteral("1"));
        build({ { 1, -1, 0, QStringLiteral("Betriebe") }, { 2, 1, 0, QStringLiteral("Kiel") } });
        t->tree.show();
    }

    QHeaderView &header() const { return *t->tree.view()->header(); }
    int column(const char *field) const { return t->tree.FindColumnByFieldName(QLatin1String(field)); }

    QStringList treeColumns() const
    {
        QStringList columns;
        // Reads in screen order like gridColumns(), so running number n is again at index n - 1.
        for (int position = 0; position < header().count(); ++position) {
            const int logical = header().logicalIndex(position);
            columns << columnText(header(), t->model().fieldAt(logical),
                t->model().headerData(logical, Qt::Horizontal).toString(), logical);
        }
        return columns;
    }
};

TEST_F(TreeOptionsDialogTest, okAppliesTheRowsToTheTreeColumnsWithoutTheGroupBox)
{
    // Puts BEZ in front, so running number 1 means BEZ wherever the model has it.
    header().moveSection(header().visualIndex(column("BEZ")), 0);
    // Starts as true, since the check below expects false and must not pass when the reaction did
    // not run.
    bool groupBoxShown = true;
    QString firstRow;
    onOptionsDialog(
        [&](TfrmGridOptions &dialog) {
            groupBoxShown = dialog.chkGroupFullExpand->isVisible();
            firstRow = dialogRows(dialog).first();
            setRow(dialog, 1, "bez", QStringLiteral("Bezeichnung"));
            setRow(dialog, 1, "width", 140);
            setRow(dialog, 2, "visible", 0);
        },
        true);
    EXPECT_TRUE(TreeOptionsDialog(&t->tree, &t->tree));
    EXPECT_FALSE(groupBoxShown);
    EXPECT_TRUE(firstRow.startsWith(QStringLiteral("1|BEZ|BEZ|"))) << firstRow.toStdString();
    EXPECT_EQ(treeColumns().at(0), QStringLiteral("BEZ|Bezeichnung|140|1"));
    EXPECT_TRUE(treeColumns().at(1).endsWith(QStringLiteral("|-|0")));
}

TEST_F(TreeOptionsDialogTest, theRowsGiveTheTreeBackUnchanged)
{
    header().moveSection(header().visualIndex(column("CODE")), 1);
    // A hidden column takes part in the round trip too: it must get a row and come back hidden.
    header().setSectionHidden(column("TV_POS"), true);
    const QStringList before = treeColumns();
    TfrmGridOptions dialog;
    dialog.TreeOptions_to_dialog(&t->tree);
    // One row for each section of the header, the hidden one included.
    EXPECT_EQ(dialogRows(dialog).size(), header().count());
    dialog.dialog_to_TreeOptions(&t->tree);
    EXPECT_EQ(treeColumns(), before);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(TreeOptionsDialogTest, aRowBeyondTheTreeColumnsWarns)
{
    TfrmGridOptions dialog;
    dialog.TreeOptions_to_dialog(&t->tree);
    const int count = header().count();
    dialog.cdsCols->Append();
    // Running numbers start at 1 and column indexes at 0, so count + 1 is the first number past
    // the end. With 4 columns the added row has number 5, and the warning names index 4, not the
    // running number.
    dialog.cdsCols->FieldByName(QStringLiteral("lfdnr"))->setAsInteger(count + 1);
    dialog.cdsCols->FieldByName(QStringLiteral("visible"))->setAsInteger(1);
    dialog.cdsCols->Post();
    dialog.dialog_to_TreeOptions(&t->tree);
    EXPECT_EQ(warnings(),
        QStringList(
            { QStringLiteral("dialog_to_TreeOptions : ungueltiger Spaltenindex : ") + QString::number(count) }));
}

} // namespace
