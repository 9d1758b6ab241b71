// The data grid's remaining operations over an in-memory data set: output into files, the preview and the print
// dialog, ExecForAll, deleting, designer mode, the entering colour, the debug listing and the view settings.
#include "lib/controls/ControlState.h"
#include "lib/controls/FormSettings.h"
#include "lib/controls/ovkDateEdit.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/Field.h"
#include "tests/lib/grid/GridFixture.h"
#include "tests/lib/grid/PdfText.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/Named.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Adds two helpers to the grid fixture. Its numbered records carry the IDs 1, 2, 3 and the names
// A, B, C in that order. SetFocusedRow counts from 1 while the model counts from 0, so
// SetFocusedRow(2) and model row 1 both mean B.
class GridOps : public GridFixture {
protected:
    // Replaces the selection with the given model rows, counted from 0: { 0, 2 } selects A and C.
    // An empty list leaves nothing selected, which the output tests use to reach the focused row.
    void selectRows(const QList<int> &rows)
    {
        grid.setMultiselectOn();
        grid.ClearSelection();
        for (const int row : rows)
            grid.view()->selectionModel()->select(
                grid.view()->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Reads the names by row number in the data set's current order, without walking it with First
    // and Next.
    QStringList names() const
    {
        QStringList values;
        for (int row = 0; row < ds->viewCount(); ++row)
            values << ds->fieldText(row, ds->FindField(QStringLiteral("NAME")));
        return values;
    }
};

// --- Output ---------------------------------------------------------------------------------------------------

TEST_F(GridOps, save2FileWritesAllShownRowsOrTheSelectedOnes)
{
    // The selection is given as model rows counted from 0, the expected output as the names in
    // those rows.
    struct Case {
        const char *name;
        bool all;
        QList<int> selected;
        QStringList written;
    };
    // With all set, the selection of B is ignored. Without it the selected rows are written, and
    // with an empty selection the focused row stands in, here B.
    const QList<Case> cases = {
        { "all", true, { 1 }, { "A", "B", "C", "D" } },
        { "two selected", false, { 0, 2 }, { "A", "C" } },
        { "one selected", false, { 3 }, { "D" } },
        { "none selected: the focused one", false, {}, { "B" } },
    };
    bind(4);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("liste.htm"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The focus is set anew in each round, because the last case depends on it: row 2 counted
        // from 1 is B.
        grid.SetFocusedRow(2);
        selectRows(c.selected);
        ASSERT_EQ(grid.save2File(target, gsm_HTML, c.all), 0);
        const QString html = QString::fromUtf8(readFile(target));
        // Compares in both directions, so a surplus row fails as well as a missing one. The cell
        // tags around the name keep a single letter elsewhere in the page from counting as a row.
        for (const QString &name :
            { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D") })
            EXPECT_EQ(html.contains(QStringLiteral("<td>") + name + QStringLiteral("</td>")), c.written.contains(name))
                << name.toStdString();
    }
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).isEmpty());
}

TEST_F(GridOps, save2FileRefusesAnUnknownTypeAndATargetItCannotReplace)
{
    bind(2);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("liste.xml"));
    // The old content shows that the unknown type is refused before the target is touched: the
    // call returns -2 and the file still reads the same.
    writeFile(target, "alter Inhalt");
    EXPECT_EQ(grid.save2File(target, 3, true), -2);
    EXPECT_EQ(readFile(target), "alter Inhalt");
    // A folder under the target name cannot be deleted as a file, which leads to the other error
    // code, -1.
    const QString folder = dir.filePath(QStringLiteral("ordner"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(grid.save2File(folder, gsm_XML, true), -1);
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        (QStringList { QStringLiteral("TovkDBGrid.save2File - unbekannter Ausgabetyp : 3"),
            QStringLiteral("Die Datei '") + folder + QStringLiteral("' kann nicht gelöscht werden") }));
    // An existing file is no obstacle for a known type. The type argument decides about the
    // output, the ending .xml does not stop an Excel export.
    EXPECT_EQ(grid.save2File(target, gsm_Excel, true), 0);
    EXPECT_NE(readFile(target), "alter Inhalt");
}

TEST_F(GridOps, outputFollowsTheViewOrderAndTakesRecordsOfCollapsedGroups)
{
    PrivateRuntimeDir runtime;
    bind(4);
    grid.setObjectName(QStringLiteral("grdTest"));
    grid.SetovkGridOptions(ovkLoadAllRecords | ovkSortable | ovkGroupable);
    grid.setSortColumns({ { 1, Qt::DescendingOrder } });
    // Column 2 holds the same value in all four records, so they form one group, and collapsed the
    // view has a single row left.
    grid.setGroupColumns({ 2 });
    grid.fullCollapse();
    ASSERT_EQ(grid.view()->model()->rowCount(), 1);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("liste.htm"));
    ASSERT_EQ(grid.save2File(target, gsm_HTML, true), 0);
    const QString html = QString::fromUtf8(readFile(target));
    // The names are looked up in the expected order D, C, B, A, so their offsets in the file must
    // ascend.
    QList<qsizetype> positions;
    for (const QString &name : { QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A") })
        positions << html.indexOf(QStringLiteral("<td>") + name + QStringLiteral("</td>"));
    // indexOf gives -1 for a missing name. With the first offset at 0 or above, a later -1 would
    // break the ascending order, so the two checks together also prove that all four names are
    // there.
    EXPECT_GE(positions.first(), 0);
    EXPECT_TRUE(std::is_sorted(positions.cbegin(), positions.cend())) << html.toStdString();

    DebugLogCapture monitor;
    grid.DebugGrid(QStringLiteral("NAME"));
    // The visible part lists the group row alone, with -1 as it stands for no record. The second
    // part still lists the four records in view order: D is at index 0 and has record index 3, its
    // place in the data set.
    EXPECT_EQ(monitor.lines(),
        (QStringList { "1#DEBUG debug Grid grdTest View:  - QTableView", "1#DEBUG Visible Records",
            "1#DEBUG grid row: 0/-1", "1#DEBUG All Records, RecCount : 4", "1#DEBUG Index: 0 RecIndex: 3 Text: D",
            "1#DEBUG Index: 1 RecIndex: 2 Text: C", "1#DEBUG Index: 2 RecIndex: 1 Text: B",
            "1#DEBUG Index: 3 RecIndex: 0 Text: A" }));
}

TEST_F(GridOps, previewPrintsTheSelectionOnlyWhenMoreThanOneRecordIsSelected)
{
    struct Case {
        const char *name;
        QString title;
        QList<int> selected;
        QString shownTitle;
        QStringList printed;
    };
    // One selected record is no selection worth printing, so A, B and C all appear; with A and C
    // selected, B is left out. An empty title becomes "Tabelle".
    const QList<Case> cases = {
        { "one selected", QString(), { 1 }, QStringLiteral("Tabelle"), { "A", "B", "C" } },
        { "two selected", QStringLiteral("Betriebe"), { 0, 2 }, QStringLiteral("Betriebe"), { "A", "C" } },
    };
    PrivateRuntimeDir runtime;
    DebugLogCapture monitor;
    bind(3);
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each round expects just its own pair of start and end lines.
        monitor.clear();
        grid.ovkReportTitle = c.title;
        selectRows(c.selected);
        const QString pdf = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        // Registered before Preview() is called, since the modal dialog holds that call until the
        // handler rejects it.
        onNextDialog([&pdf](QDialog *dialog) {
            auto *preview = qobject_cast<QPrintPreviewDialog *>(dialog);
            ASSERT_NE(preview, nullptr);
            EXPECT_EQ(preview->printer()->pageLayout().pageSize().id(), QPageSize::A4);
            // Turns the preview's own printer to a PDF file, so that the printed page can be read
            // back as text.
            preview->printer()->setOutputFormat(QPrinter::PdfFormat);
            preview->printer()->setOutputFileName(pdf);
            preview->findChild<QPrintPreviewWidget *>()->print();
            dialog->reject();
        });
        grid.Preview();
        const QStringList lines = pdfPageText(pdf, 1).split(u'\n', Qt::SkipEmptyParts);
        // The title is the first line of text on the page. value() gives an empty string for an
        // empty page, so the comparison fails instead of the access.
        EXPECT_EQ(lines.value(0), c.shownTitle);
        // The list compares whole lines, so the B at the start of "Betriebe" does not pass for the
        // record B.
        for (const QString &name : { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") })
            EXPECT_EQ(lines.contains(name), c.printed.contains(name)) << name.toStdString();
        EXPECT_EQ(monitor.lines(),
            QStringList({ QStringLiteral("1#PRINT_REFRESH_DX Printer Refresh (DevExpress) gestartet"),
                QStringLiteral("1#PRINT_REFRESH_DX Printer Refresh (DevExpress) beendet") }));
    }
}

TEST_F(GridOps, printShowsThePrintDialogOnA4)
{
    bind(2);
    // Shows that the handler ran; without a dialog the checks inside it would be skipped
    // unnoticed.
    bool seen = false;
    onNextDialog([&seen](QDialog *dialog) {
        auto *print = qobject_cast<QPrintDialog *>(dialog);
        ASSERT_NE(print, nullptr);
        EXPECT_EQ(print->printer()->pageLayout().pageSize().id(), QPageSize::A4);
        // No report title is set here, so the print job gets the default name.
        EXPECT_EQ(print->printer()->docName(), QStringLiteral("Tabelle"));
        seen = true;
        dialog->reject();
    });
    grid.Print();
    EXPECT_TRUE(seen);
}

TEST_F(GridOps, prepareForExportHandsTheColumnsToTheFields)
{
    bind(2);
    // Set by hand after binding, so that the "id" found at the end shows that the call writes the
    // labels and not just the visibility.
    ds->FindField(QStringLiteral("ID"))->setDisplayLabel(QStringLiteral("ID"));
    grid.view()->setColumnHidden(1, true);
    grid.PrepareForExport();
    EXPECT_FALSE(ds->FindField(QStringLiteral("NAME"))->Visible());
    EXPECT_TRUE(ds->FindField(QStringLiteral("BETRAG"))->Visible());
    EXPECT_EQ(ds->FindField(QStringLiteral("ID"))->DisplayLabel(), QStringLiteral("id"));
}

// --- Records ---------------------------------------------------------------------------------------------------

TEST_F(GridOps, execForAllWalksTheDataSetUntilAborted)
{
    bind(4);
    QStringList seen;
    // Without the restriction to the selection the walk has no grid row to offer: the node is
    // invalid and the key is null, and the procedure reads the record from the data source.
    grid.ExecForAll(false, [&](TovkDatasource *s, const QModelIndex &node, const QVariant &key, bool &abort) {
        EXPECT_TRUE(s->controlsDisabled());
        EXPECT_FALSE(node.isValid());
        EXPECT_TRUE(key.isNull());
        seen << s->asString(QStringLiteral("NAME"));
        // Set while C is being visited, the flag ends the walk before D.
        abort = seen.size() == 3;
    });
    EXPECT_EQ(seen, (QStringList { "A", "B", "C" }));
    // The controls are enabled again even though the walk was aborted.
    EXPECT_FALSE(source.controlsDisabled());
}

// In an order by the field the procedure writes, each record moves as it is written and is still visited once.
TEST_F(GridOps, execForAllVisitsEveryRecordOnceInAnOrderByTheFieldWritten)
{
    bind(4);
    ds->setIndexFieldNames(QStringLiteral("BETRAG"));
    QStringList seen;
    grid.ExecForAll(false, [&](TovkDatasource *s, const QModelIndex &, const QVariant &, bool &) {
        seen << s->asString(QStringLiteral("NAME"));
        s->edit();
        // The amounts start as 1 to 4. Once A goes from 1 to 11 it stands behind D, and a plain
        // step to the next record would reach the end with B, C and D unvisited.
        s->asFloat(QStringLiteral("BETRAG"), s->asFloat(QStringLiteral("BETRAG")) + 10);
        s->post();
    });
    // The order of the visits is left open; sorted, the list shows a skipped or a repeated record.
    seen.sort();
    EXPECT_EQ(seen, (QStringList { "A", "B", "C", "D" }));
    QStringList sums;
    for (ds->First(); !ds->Eof(); ds->Next())
        sums << ds->FieldByName(QStringLiteral("BETRAG"))->AsString();
    // A record visited twice would have gained 20, and a skipped one would still have its old
    // amount.
    EXPECT_EQ(sums, (QStringList { "11", "12", "13", "14" }));
}

TEST_F(GridOps, execForAllLocatesTheSelectedRecordsByTheirKey)
{
    bind(4);
    // The key leads from a selected row to its record, so it has to be set before the call.
    grid.setKeyField(QStringLiteral("ID"));
    selectRows({ 1, 3 });
    QStringList seen;
    grid.ExecForAll(true, [&](TovkDatasource *s, const QModelIndex &node, const QVariant &key, bool &) {
        EXPECT_TRUE(s->controlsDisabled());
        // Puts the three views of a record side by side: model row 1 has the key 2, and the data
        // source stands on B.
        seen << QStringLiteral("%1:%2=%3").arg(node.row()).arg(key.toInt()).arg(s->asString(QStringLiteral("NAME")));
    });
    EXPECT_EQ(seen, (QStringList { "1:2=B", "3:4=D" }));
    EXPECT_TRUE(warnings().isEmpty());
}

TEST_F(GridOps, execForAllWarnsOfASelectedRecordItCannotLocate)
{
    bind(3);
    grid.setKeyField(QStringLiteral("ID"));
    selectRows({ 0, 2 });
    // The frozen model still shows the deleted last record as selected.
    ds->DisableControls();
    // Selected are A and C, and C is the last record, so its key 3 no longer leads anywhere after
    // the deletion.
    ds->Last();
    ds->Delete();
    QStringList seen;
    grid.ExecForAll(
        true, [&](TovkDatasource *s, const QModelIndex &, const QVariant &, bool &) { seen << s->asString("NAME"); });
    // Comes after ExecForAll on purpose: enabled earlier, the model would follow the data and the
    // lost row would no longer be selected.
    ds->EnableControls();
    // The lost record costs one warning and is passed over; A is still handled.
    EXPECT_EQ(seen, QStringList { "A" });
    const QStringList shown = io.texts(QStringLiteral("IntWarn"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("ExecForAll :  Node nicht gefunden ")))
        << shown.first().toStdString();
}

TEST_F(GridOps, recordIdsAndTheFocusedNode)
{
    // A grid without data answers with an empty value and one warning per call instead of failing.
    EXPECT_EQ(grid.KeyField(), QString());
    EXPECT_FALSE(grid.FocusedNode().isValid());
    EXPECT_EQ(warnings(),
        (QStringList { QStringLiteral("TovkDBGrid.KeyField : grid not ok"),
            QStringLiteral("TovkDBGrid.FocusedNode : grid not ok") }));
    // Drops the two expected warnings, so that the check at the end covers the bound grid alone.
    io.clear();
    bind(3);
    grid.setRow(2);
    grid.setCol(1);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    // Row() counts from 1 and the node from 0, so row 2 is node row 1.
    EXPECT_EQ(grid.FocusedNode().row(), 1);
    // Without a key field a node has no ID, and asking for it is no reason for a warning.
    EXPECT_TRUE(grid.GetNodeID(grid.FocusedNode()).isNull());
    grid.setKeyField(QStringLiteral("ID"));
    EXPECT_EQ(grid.KeyField(), QStringLiteral("ID"));
    EXPECT_EQ(grid.GetNodeID(grid.FocusedNode()), QVariant(2));
    grid.setKeyField(QStringLiteral("ID;NAME"));
    // Several key fields are separated by semicolons; the ID is then a list of their values in the
    // same order, here 2 and "B".
    EXPECT_EQ(grid.GetNodeID(grid.FocusedNode()), QVariant(QVariantList { 2, QStringLiteral("B") }));
    EXPECT_TRUE(warnings().isEmpty());
}

TEST_F(GridOps, dataChangedBusyWhileTheControlsAreDisabled)
{
    bind(2);
    EXPECT_FALSE(grid.getDataChangedBusy());
    ds->DisableControls();
    EXPECT_TRUE(grid.getDataChangedBusy());
    ds->EnableControls();
}

TEST_F(GridOps, doDelEntryDeletesHardOrFlagsTheRecord)
{
    struct Case {
        const char *name;
        bool ovkSource;
        bool hard;
        QStringList names;
        QString deletedOfB;
    };
    // A soft delete writes -2 into DELETED and keeps the record. It takes the framework's data
    // source: with a plain one the record stays and its flag remains 0. A hard delete works with
    // both.
    const QList<Case> cases = {
        { "hard", true, true, { "A", "C" }, QString() },
        { "soft", true, false, { "A", "B", "C" }, QStringLiteral("-2") },
        { "plain source, hard", false, true, { "A", "C" }, QString() },
        { "plain source keeps the record", false, false, { "A", "B", "C" }, QStringLiteral("0") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh data set for each round, since the last one may have lost B. The grid and the
        // sources of that round are already gone when the old data set is released here.
        ds = makeNumbered(3);
        ds->Open();
        TovkDatasource framework;
        TDataSource plain;
        TDataSource &bound = c.ovkSource ? framework : plain;
        bound.setDataSet(ds.get());
        // Declared after both sources, so it is destroyed before the one it is bound to.
        TovkDBGrid deleting;
        deleting.setDataSource(&bound);
        deleting.SetFocusedRow(2);
        deleting.DoDelEntry(c.hard);
        EXPECT_EQ(names(), c.names);
        // An empty expectation marks the hard deletes, after which row 1 is no longer B.
        if (!c.deletedOfB.isEmpty()) {
            EXPECT_EQ(ds->fieldText(1, ds->FindField(QStringLiteral("DELETED"))), c.deletedOfB);
        }
    }
}

TEST_F(GridOps, aNewEntryIsAppendedWithTheStandardFieldsOfTheDataSource)
{
    // Counts the calls of the virtual append and passes them on, which shows that the grid appends
    // through its data source and not directly in the data set.
    struct Stamping : TovkDatasource {
        int stamped = 0;
        bool appendOvk(bool bInsert) override
        {
            ++stamped;
            return TovkDatasource::appendOvk(bInsert);
        }
    } stamping;
    ds = makeNumbered(2);
    ds->Open();
    stamping.setDataSet(ds.get());
    stamping.ovkStandardFieldParams()->setEnabled(false);
    TovkDBGrid appending;
    appending.setDataSource(&stamping);
    appending.NewEntry();
    EXPECT_EQ(stamping.stamped, 1);
    EXPECT_EQ(ds->RecordCount(), 3);
    // The new record is already posted, not left in an open insert.
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
}

// A form with two edits before the grid; deleting hides the second edit.
class DeletingForm : public GridOps {
protected:
    struct HidingGrid : TovkDBGrid {
        using TovkDBGrid::TovkDBGrid;
        QWidget *hide = nullptr;
        // Hides the widget once the record is handled but before DelEntry returns the focus, so
        // DelEntry finds the control it remembered no longer able to take it.
        void DoDelEntry(bool _HardDelete) override
        {
            TovkDBGrid::DoDelEntry(_HardDelete);
            if (hide)
                hide->hide();
        }
    };
    DeletingForm()
    {
        form.setObjectName(QStringLiteral("frmListe"));
        auto *layout = new QVBoxLayout(&form);
        first = named(new QLineEdit(&form), "edtErstes");
        second = named(new QLineEdit(&form), "edtZweites");
        formGrid = named(new HidingGrid(&form), "grdListe");
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(formGrid);
        form.show();
        // QApplication::focusWidget() gives a widget of the active window, so the form has to be
        // active for the focus checks.
        QApplication::setActiveWindow(&form);
        ds = makeNumbered(3);
        ds->Open();
        source.setDataSet(ds.get());
        formGrid->setDataSource(&source);
    }

    // Owns the edits and the grid. As a member of the derived class it is destroyed before the
    // source and the data set of the base, so the grid goes before its data.
    QWidget form;
    QLineEdit *first;
    QLineEdit *second;
    HidingGrid *formGrid;
};

TEST_F(DeletingForm, theFocusReturnsToTheActiveControlOrTheOneBeforeIt)
{
    second->setFocus();
    formGrid->DelEntry();
    EXPECT_EQ(QApplication::focusWidget(), second);
    // DelEntry flags the record instead of removing it, so the names stay complete.
    EXPECT_EQ(names(), (QStringList { "A", "B", "C" }));

    // The edit with the focus now disappears during the deletion, and the focus goes to the edit
    // before it.
    formGrid->hide = second;
    formGrid->DelEntry();
    EXPECT_EQ(QApplication::focusWidget(), first);
}

// --- Designer mode, mouse and entering ---------------------------------------------------------------------------

TEST_F(GridOps, designerModeReportsPressesAndEditsNothing)
{
    QWidget parent;
    // The callbacks get the grid's parent as the sender and the grid as the control, hence
    // "QWidget/TovkDBGrid" below.
    grid.setParent(&parent);
    bind(2);
    grid.InitAfterLoaded();
    QStringList calls;
    int edits = 0;
    grid.OnBeforeEditEntry = [&](QObject *, bool &) { ++edits; };
    // Makes a callback that notes its kind and the classes it was given. The kind is captured by
    // value, since the inner function outlives the call that made it.
    const auto callback = [&](const char *kind) {
        return [&calls, kind](QObject *sender, QWidget *control) {
            calls << QString::fromLatin1(kind) + QLatin1String(sender ? sender->metaObject()->className() : "-") + u'/'
                    + QLatin1String(control ? control->metaObject()->className() : "-");
        };
    };
    // Sent to the viewport, because that is the widget of a Qt item view which receives the mouse
    // events.
    const auto press = [&](QEvent::Type type) {
        QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid.view()->viewport(), &event);
    };
    grid.SetDesignerMode(callback("click "), callback("dbl "));
    EXPECT_TRUE(grid.bDesignerMode());
    press(QEvent::MouseButtonPress);
    press(QEvent::MouseButtonDblClick);
    // The signal that otherwise starts editing is emitted by hand; in designer mode it must not
    // reach OnBeforeEditEntry.
    Q_EMIT grid.view()->doubleClicked(grid.view()->model()->index(0, 0));
    EXPECT_EQ(calls, (QStringList { "click QWidget/TovkDBGrid", "dbl QWidget/TovkDBGrid" }));
    EXPECT_EQ(edits, 0);
    // No release followed the presses, so the mouse still counts as down.
    EXPECT_TRUE(grid.bMouseDown);

    grid.ResetDesignerMode();
    press(QEvent::MouseButtonPress);
    Q_EMIT grid.view()->doubleClicked(grid.view()->model()->index(0, 0));
    // After the reset the press adds no call to the two from before, while the double click
    // reaches the edit event again.
    EXPECT_EQ(calls.size(), 2);
    EXPECT_EQ(edits, 1);
    // The parent is destroyed at the end of the test and would delete its children, but the grid
    // is a member of the fixture.
    grid.setParent(nullptr);
}

TEST_F(GridOps, enteringKeepsTheFirstContentColour)
{
    bind(1);
    // -1 stands for a colour not taken yet; the first entering replaces it with the view's base
    // colour.
    EXPECT_EQ(grid.clStdColor, -1);
    const TColor window = qColorToColor(grid.view()->palette().color(QPalette::Base));
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(grid.view(), &in);
    EXPECT_EQ(grid.clStdColor, window);
    grid.enable(false);
    // Entering again in the disabled state must not overwrite the colour taken first.
    QCoreApplication::sendEvent(grid.view(), &in);
    EXPECT_EQ(grid.clStdColor, window);
}

TEST_F(GridOps, theTabStopFollowsTheRecords)
{
    bind(0);
    grid.enable(true);
    // Qt::ClickFocus takes the grid out of the tab order, while a mouse click can still focus it.
    // With the first record it becomes Qt::StrongFocus, which includes the Tab key.
    EXPECT_EQ(grid.view()->focusPolicy(), Qt::ClickFocus);
    ds->Append();
    ds->Post();
    grid.enable(true);
    EXPECT_EQ(grid.view()->focusPolicy(), Qt::StrongFocus);
    ds->Close();
    grid.enable(false);
    EXPECT_EQ(grid.view()->focusPolicy(), Qt::ClickFocus);
    // Enabled without an active data set the tab stop stays as it was.
    grid.enable(true);
    EXPECT_EQ(grid.view()->focusPolicy(), Qt::ClickFocus);
}

// --- Diagnostics -------------------------------------------------------------------------------------------------

TEST_F(GridOps, debugGridListsTheRecordsOnlyForAnOpenMonitor)
{
    PrivateRuntimeDir runtime;
    bind(2);
    grid.setObjectName(QStringLiteral("grdTest"));
    grid.setKeyField(QStringLiteral("ID"));
    // Called before the capture exists: with no monitor open the call must pass without a warning.
    grid.DebugGrid(QStringLiteral("NAME"));
    EXPECT_TRUE(warnings().isEmpty());

    DebugLogCapture monitor;
    grid.DebugGrid(QStringLiteral("NAME"));
    // A data row line gives the view row, the record index, the key and the text: "1/1 2 B" is row
    // 1, record 1, ID 2, name B.
    EXPECT_EQ(monitor.lines(),
        (QStringList { "1#DEBUG debug Grid grdTest View:  - QTableView", "1#DEBUG Visible Records",
            "1#DEBUG data row: 0/0 1 A", "1#DEBUG data row: 1/1 2 B", "1#DEBUG All Records, RecCount : 2",
            "1#DEBUG Index: 0 RecIndex: 0 Text: A", "1#DEBUG Index: 1 RecIndex: 1 Text: B" }));
}

// --- View settings ------------------------------------------------------------------------------------------------

TEST_F(GridOps, viewSettings)
{
    // Fifty rows cannot fit into the height of 150 pixels, which forces the vertical scroll bar.
    bind(50);
    grid.resize(200, 150);
    grid.show();
    // The scroll ranges are settled only when the pending show and layout events have been
    // handled.
    QCoreApplication::processEvents();
    EXPECT_TRUE(grid.isVScrollBarVisible());
    // Whether the columns fit the width depends on style and font, so the answer is compared with
    // the scroll range instead of a fixed value.
    EXPECT_EQ(grid.isHScrollBarVisible(), grid.view()->horizontalScrollBar()->maximum() > 0);

    grid.setovkFlatMode(true);
    EXPECT_TRUE(grid.ovkFlatMode());
    grid.setovkFlatMode(false);
    EXPECT_FALSE(grid.ovkFlatMode());
    grid.setovkShowListpaper(true);
    EXPECT_TRUE(grid.ovkShowListpaper());

    // Kept as the reference for the checks below: a line limit lowers the maximum row height, and
    // 0 lines must bring back exactly this value.
    const int unlimited = grid.view()->verticalHeader()->maximumSectionSize();
    grid.setovkCellTextMaxLineCount(3);
    EXPECT_LT(grid.view()->verticalHeader()->maximumSectionSize(), unlimited);
    EXPECT_GE(grid.view()->verticalHeader()->maximumSectionSize(), 3 * grid.view()->fontMetrics().lineSpacing());
    // Switching on the automatic height afterwards must not lift the limit of three lines.
    grid.SetovkGridOptions(ovkAutoHeight);
    EXPECT_LT(grid.view()->verticalHeader()->maximumSectionSize(), unlimited);
    grid.setovkCellTextMaxLineCount(0);
    EXPECT_EQ(grid.view()->verticalHeader()->maximumSectionSize(), unlimited);
    EXPECT_EQ(grid.SelfTest(1), 0);
}

TEST_F(GridOps, theFormHelpersSetTheFlatLookAndCopyTheSelectedCells)
{
    QWidget form;
    grid.setParent(&form);
    grid.setObjectName(QStringLiteral("grdListe"));
    bind(3);
    formSetGridsFlat(&form, true);
    EXPECT_TRUE(grid.ovkFlatMode());
    grid.SetFocusedRow(2);
    grid.SetFocusedColumn(1);
    grid.ClearSelection();
    // With no selection the focused cell alone is copied: row 2 counted from 1, column 1 counted
    // from 0, so "B".
    EXPECT_TRUE(ctrlCopyGridCells(&grid));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("B"));
    selectRows({ 0, 2 });
    // Hidden columns are left out of the copy. Three remain, separated by tabs, with a line feed
    // between the records.
    grid.view()->setColumnHidden(3, true);
    grid.view()->setColumnHidden(4, true);
    EXPECT_TRUE(ctrlCopyGridCells(&grid));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1\tA\t0\n3\tC\t0"));
    // Taken back from the local form, whose destructor would otherwise delete the fixture's grid.
    grid.setParent(nullptr);
}

// A cell with a tab, a line break or a double quote goes to the clipboard in double quotes, its quotes doubled, as a
// spreadsheet reads pasted cells; unquoted, the address's second line became a row of its own.
TEST_F(GridOps, copiedCellsWithTabsLineBreaksOrQuotesStayOneCellEach)
{
    const struct {
        const char *name;
        const char *copied;
    } cases[] = {
        { "Hauptstraße 1\r\n53111 Bonn", "\"Hauptstraße 1\r\n53111 Bonn\"" },
        { "Zeile\nzwei", "\"Zeile\nzwei\"" },
        { "Spalte\tzwei", "\"Spalte\tzwei\"" },
        { "Rohr 5\" lang", "\"Rohr 5\"\" lang\"" },
        { "Müller GmbH", "Müller GmbH" },
        { "", "" },
    };
    QList<FixtureRow> rows;
    QStringList expected;
    for (const auto &c : cases) {
        rows.append({ int(rows.size()) + 1, QString::fromUtf8(c.name), 0, 1.5, QVariant() });
        // The size already includes the row just appended, so it equals that row's ID. The amount
        // 1.5 is copied with a decimal comma.
        expected << QString::number(rows.size()) + u'\t' + QString::fromUtf8(c.copied) + QStringLiteral("\t1,5");
    }
    ds = makeDataSet(rows);
    ds->Open();
    source.ovkStandardFieldParams()->setEnabled(false);
    source.setDataSet(ds.get());
    grid.setDataSource(&source);
    // Leaves the ID, the text and the amount, so the quoted cell stands between two others and a
    // wrong break would show on either side.
    grid.view()->setColumnHidden(2, true);
    grid.view()->setColumnHidden(4, true);
    QList<int> all;
    for (int row = 0; row < int(rows.size()); ++row)
        all << row;
    selectRows(all);
    EXPECT_TRUE(ctrlCopyGridCells(&grid));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected.join(u'\n'));
}

TEST_F(GridOps, clearHidesTheColumnsAndRestoresTheDefaults)
{
    bind(2);
    grid.SetovkGridOptions(ovkMultiSelect);
    grid.Clear();
    for (int column = 0; column < grid.view()->model()->columnCount(); ++column)
        EXPECT_TRUE(grid.view()->isColumnHidden(column)) << column;
    // Clear() also takes back the multiple selection set through the options.
    EXPECT_EQ(grid.view()->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(GridOps, memoPropertiesGiveEditorsByTheValueKind)
{
    TDataSet memo;
    memo.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    memo.FieldDefs().Add(QStringLiteral("NOTIZ"), TFieldType::ftMemo);
    memo.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftWideString, 20);
    memo.FieldDefs().Add(QStringLiteral("DATUM"), TFieldType::ftDateTime);
    memo.FieldDefs().Add(QStringLiteral("KUERZEL"), TFieldType::ftString, 5);
    memo.CreateDataSet();
    memo.Append();
    memo.Post();
    source.setDataSet(&memo);
    grid.setDataSource(&source);
    // A delegate set beforehand, here on a text column, must survive the call.
    auto *own = new QStyledItemDelegate(&grid);
    grid.view()->setItemDelegateForColumn(4, own);
    grid.setGridColumnMemoProperties();

    // A number column gets no delegate of its own, so editorIs must not be used on it: it calls
    // through the column's delegate.
    EXPECT_EQ(grid.view()->itemDelegateForColumn(0), nullptr);
    EXPECT_EQ(grid.view()->itemDelegateForColumn(4), own);
    const auto editorIs = [&](int column, const char *className) {
        const QModelIndex index = grid.view()->model()->index(0, column);
        // The editor is deleted right after the check instead of staying a child of the view.
        std::unique_ptr<QWidget> editor(
            grid.view()->itemDelegateForColumn(column)->createEditor(grid.view(), QStyleOptionViewItem(), index));
        return editor->inherits(className);
    };
    EXPECT_TRUE(editorIs(1, "QPlainTextEdit"));
    EXPECT_TRUE(editorIs(2, "QLineEdit"));
    EXPECT_TRUE(editorIs(3, TovkDateEdit::staticMetaObject.className()));
    // The data set is local and ends before the fixture's grid and source, so both are detached
    // from it first.
    grid.setDataSource(nullptr);
    source.setDataSet(nullptr);
}

} // namespace
