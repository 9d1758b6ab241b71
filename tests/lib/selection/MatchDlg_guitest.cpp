// The selection dialog on the cluster, walked through by a script while it is shown: single and multiple choice,
// the commands of the multiple choice (also in an order by the choice column), the unselectable row, widths,
// title, version text, the description and the drop-down grid.
#include "lib/selection/MatchDlg.h"

#include "lib/controls/ovkPanel.h"
#include "lib/controls/ovkPlainControls.h"
#include "lib/forms/StatusSections.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/macros/MacroHooks.h"
#include "lib/plugin/DialogHooks.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/DataSetTreeModel.h"
#include "platform/dataset/Field.h"
#include "platform/win/winSystem.h"
#include "tests/lib/selection/MatchFixture.h"
#include "tests/lib/source/LendingLookupCache.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/WindowKeys.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <functional>

namespace {

// Opens the real dialog through control.Match and lets a queued script act on it: move the focus,
// press keys, tick rows, press a button. What counts is the return value of Match, 0 for a choice
// and -1 for a cancel, together with control.ResultValues and the messages in io. The tables are
// created once for the suite, so a test that changes rows has to put them back, while SetUp gives
// each test a freshly set control. Since the dialog is modal, the script has to be queued before
// Match is called.
class MatchDlgWalk : public MatchFixture {
protected:
    static void SetUpTestSuite()
    {
        // The rows carry the cases: in t_kat Gamma has auswahl 0 and cannot be chosen, in t_akt
        // the row X is inactive with deleted -1, in t_vip Gamma is no VIP entry. t_baum is a tree
        // by tv_own: Land holds Kreis A and Kreis B, and Kreis A holds Gemeinde X. The rows of
        // t_name stand in another order than the sorted one, with the umlauts written as escapes
        // for the E'' strings.
        createDatabase("CREATE TABLE t_kat (sid integer, code varchar(20), bez varchar(60), auswahl integer,"
                       " sel integer DEFAULT 0, beschreibung text, deleted integer);"
                       "INSERT INTO t_kat VALUES (1, 'A', 'Alpha', 1, 0, NULL, 0), (2, 'B', 'Beta', 1, 0, NULL, 0),"
                       " (3, 'G', 'Gamma', 0, 0, NULL, 0), (4, 'D', 'Delta', 1, 0, NULL, 0);"
                       "INSERT INTO vis_s0104 (sid, code, upd_date, coden, deleted) VALUES"
                       " (71, 'MIT', '2026-03-01', 'K7', 0), (72, 'OHNE', '2026-04-02', '', 0);"
                       "CREATE TABLE t_baum (sid integer, bez varchar(60), tv_own integer, tv_pos integer,"
                       " tv_img integer, auswahl integer, sel integer DEFAULT 0, deleted integer);"
                       "INSERT INTO t_baum VALUES (1, 'Land', -1, 1, 0, 1, 0, 0), (2, 'Kreis A', 1, 1, 0, 1, 0, 0),"
                       " (3, 'Gemeinde X', 2, 1, 0, 1, 0, 0), (4, 'Kreis B', 1, 2, 0, 1, 0, 0);"
                       "CREATE TABLE t_akt (sid integer, code varchar(20), bez varchar(60), sel integer DEFAULT 0,"
                       " deleted integer);"
                       "INSERT INTO t_akt VALUES (1, 'A', 'Alpha', 0, 0), (2, 'X', 'Alt', 0, -1),"
                       " (3, 'B', 'Beta', 0, 0);"
                       "CREATE TABLE t_vip (sid integer, code varchar(20), bez varchar(60), vip integer,"
                       " sel integer DEFAULT 0, deleted integer);"
                       "INSERT INTO t_vip VALUES (1, 'A', 'Alpha', 1, 0, 0), (2, 'B', 'Beta', 1, 0, 0),"
                       " (3, 'C', 'Gamma', 0, 0, 0);"
                       "CREATE TABLE t_name (sid integer, bez varchar(60), deleted integer);"
                       "INSERT INTO t_name VALUES (1, E'M\\u00FCller Zeta', 0), (2, 'Maier', 0),"
                       " (3, E'M\\u00DCLLER Alpha', 0), (4, 'Mueller', 0);");
    }
    void SetUp() override
    {
        MatchFixture::SetUp();
        installMatchDialog();
        // Reset comes before the settings below, so that these are what the test starts from.
        control.Reset(false, true);
        control.setConnection(conn.get());
        control.RefKeyField = QStringLiteral("SID");
        control.SearchField = QStringLiteral("BEZ");
        control.SetFilterFB = false;
        control.VIPSearch = false;
        control.RefTableName = QStringLiteral("t_kat");
        control.FieldList = QStringLiteral("CODE;BEZ;AUSWAHL");
        control.ResultFields = QStringLiteral("SID");
        control.ForceDialog = true;
    }
    // Matches with the script run while the dialog is shown; the script ends by pressing OK or Cancel.
    int matchWith(std::function<void(TfrmMatchDlg &)> script, const QString &SearchText = QString())
    {
        // Match does not return before the dialog is closed, so the script is queued first and
        // runs from the event loop of the open dialog. A failed ASSERT inside the script ends only
        // the script, not the test.
        QTimer::singleShot(0, [script] {
            TfrmMatchDlg *dlg = sharedMatchDialog();
            ASSERT_NE(dlg, nullptr);
            script(*dlg);
            // A script that forgets to close the dialog, or that an ASSERT cuts short, would leave
            // Match waiting without end; the dialog is cancelled and the test marked as failed.
            if (dlg->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                dlg->btnCancel->click();
            }
        });
        return control.Match(nullptr, nullptr, SearchText, true);
    }
    // Through the window, as a desktop delivers it: press, release, press and double click.
    static void doubleClick(TfrmMatchDlg &dlg, QAbstractItemView *view, const QModelIndex &index)
    {
        // The events go to the window and not to the list, so the middle of the cell has to be
        // converted from the viewport to the dialog.
        const QPoint at = view->viewport()->mapTo(&dlg, view->visualRect(index).center());
        QTest::mouseDClick(dlg.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }
    static void focusCode(TfrmMatchDlg &dlg, const char *Code)
    {
        // The record is moved in the dataset, and the list follows it; the tests need no row
        // numbers, which change with sorting and grouping.
        dlg.dsMatch->DataSet()->Locate(QStringLiteral("CODE"), QString::fromLatin1(Code), {});
    }
    // Sends the key straight to the widget and returns when it has been handled. Shortcuts and
    // default buttons take no part in this; where they matter the tests use typeWindowKey.
    static void press(QWidget *Target, int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, Key, Modifiers);
        QApplication::sendEvent(Target, &event);
    }
    // The list grouped by name, the record B focused before the clerk goes to a group row.
    static QTableView *groupedWithBFocused(TfrmMatchDlg &dlg)
    {
        activateWindow(&dlg);
        focusCode(dlg, "B");
        // The names in t_kat are all different, so each record gets a group of its own and row 0
        // is a group row. B must be focused before the grouping, because the tests ask whether
        // that older focus is wrongly taken.
        dlg.gMatch->setGroupColumns({ dlg.gMatch->FindColumnByFieldName(QStringLiteral("BEZ"), true) });
        QApplication::processEvents();
        return dlg.gMatch->view();
    }
    // The ticks are kept in the field SEL, which therefore has to be in the field list. The
    // results change from SID to CODE, so a choice reads "A;B" here where the single choice gives
    // "2". A test that uses another table sets its own field list after this call.
    void useMultipleChoice()
    {
        control.setMultiSelable(true);
        control.MultiSelActive = true;
        control.MultiSelFieldName = QStringLiteral("SEL");
        control.FieldList = QStringLiteral("CODE;BEZ;AUSWAHL;SEL");
        control.ResultFields = QStringLiteral("CODE");
    }
};

TEST_F(MatchDlgWalk, singleChoiceReturnsTheFocusedRow)
{
    EXPECT_EQ(matchWith([](TfrmMatchDlg &dlg) {
        focusCode(dlg, "B");
        dlg.btnOK->click();
    }),
        0);
    // The result is the SID of Beta, as SetUp asks for that field.
    EXPECT_EQ(control.ResultValues, QStringLiteral("2"));
}

// OK is the default button and Cancel answers Escape: the keys reach them from the list, which would otherwise take
// Return as a step to the next row. Return on a focused button presses that one.
TEST_F(MatchDlgWalk, returnTakesTheFocusedRowAndEscapeCancels)
{
    // In the first three cases the list has the keyboard, in the last one the cancel button.
    // Return then has to press that button and not the default one, so the result is -1 although B
    // is focused.
    const struct {
        const char *name;
        bool onCancel;
        int key;
        Qt::KeyboardModifiers modifiers;
        int result;
        const char *values;
    } cases[] = {
        { "Return", false, Qt::Key_Return, Qt::NoModifier, 0, "2" },
        { "Enter of the number pad", false, Qt::Key_Enter, Qt::KeypadModifier, 0, "2" },
        { "Escape", false, Qt::Key_Escape, Qt::NoModifier, -1, "" },
        { "Return on Abbrechen", true, Qt::Key_Return, Qt::NoModifier, -1, "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The control is used again in every round; an old value would hide a cancel that wrongly
        // returns something.
        control.ResultValues.clear();
        EXPECT_EQ(matchWith([&](TfrmMatchDlg &dlg) {
            activateWindow(&dlg);
            focusCode(dlg, "B");
            c.onCancel ? dlg.btnCancel->setFocus() : dlg.gMatch->view()->setFocus();
            QApplication::processEvents();
            typeWindowKey(QApplication::focusWidget(), c.key, c.modifiers);
            QApplication::processEvents();
        }),
            c.result);
        EXPECT_EQ(control.ResultValues, QString::fromLatin1(c.values));
    }
}

// The dialog opens on the row of the value the field holds, found as a search finds it: without regard to case, so
// that a code kept in other case than the catalogue's ("b") still opens on its row, not on the first one.
TEST_F(MatchDlgWalk, theDialogOpensOnTheRowOfTheInitialValueInAnyCase)
{
    // A value for the first of two result fields is enough, as "d" shows for CODE;BEZ. A value
    // that no row has, "x", leaves the dialog on the first row, A.
    const struct {
        const char *resultFields;
        const char *initValues;
        const char *focused;
    } cases[] = {
        { "CODE", "B", "B" },
        { "CODE", "b", "B" },
        { "CODE;BEZ", "d", "D" },
        { "CODE;BEZ", "B;Beta", "B" },
        { "CODE", "x", "A" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.resultFields) + " <- " + c.initValues);
        control.ResultFields = QString::fromLatin1(c.resultFields);
        control.InitValues = QString::fromLatin1(c.initValues);
        QString focused;
        EXPECT_EQ(matchWith([&](TfrmMatchDlg &dlg) {
            QApplication::processEvents();
            focused = dlg.dsMatch->asString(QStringLiteral("CODE"));
            const QTableView *list = dlg.gMatch->view();
            const int code = dlg.gMatch->FindColumnByFieldName(QStringLiteral("CODE"), true);
            // The dataset and the list each have a current row; this checks that the marked row
            // shows the same code as the record.
            EXPECT_EQ(list->model()->index(list->currentIndex().row(), code).data().toString(), focused)
                << "the list marks the row it stands on";
            dlg.btnCancel->click();
        }),
            -1);
        EXPECT_EQ(focused, QString::fromLatin1(c.focused));
    }
}

TEST_F(MatchDlgWalk, aDoubleClickTakesTheRowClicked)
{
    EXPECT_EQ(matchWith([](TfrmMatchDlg &dlg) {
        activateWindow(&dlg);
        focusCode(dlg, "D");
        const QModelIndex delta = dlg.gMatch->view()->currentIndex();
        // The position of D is remembered and the focus moved on to B. The result 4 can then come
        // only from the row clicked, not from the row focused before.
        focusCode(dlg, "B");
        doubleClick(dlg, dlg.gMatch->view(), delta);
    }),
        0);
    EXPECT_EQ(control.ResultValues, QStringLiteral("4"));
}

// The list hooked as a form hooks its grids: the dialog's own double click ticks each row once, and the grid's edit
// does not run beside it.
TEST_F(MatchDlgWalk, aDoubleClickTicksItsRowOnceAndEditsNothing)
{
    useMultipleChoice();
    int edits = 0;
    EXPECT_EQ(matchWith([&](TfrmMatchDlg &dlg) {
        activateWindow(&dlg);
        dlg.gMatch->InitAfterLoaded();
        // The counter stands in for the grid's edit: any start of it would raise the number, which
        // has to stay 0.
        dlg.gMatch->OnBeforeEditEntry = [&](QObject *, bool &) { ++edits; };
        for (const char *code : { "A", "B" }) {
            focusCode(dlg, code);
            const QModelIndex row = dlg.gMatch->view()->currentIndex();
            // The focus goes to D before each double click, so the tick has to land on the row
            // under the mouse. A row ticked twice by one double click would be unticked again and
            // missing in "A;B".
            focusCode(dlg, "D");
            doubleClick(dlg, dlg.gMatch->view(), row);
        }
        // The handler refers to a local variable of this test, while the grid belongs to the
        // shared dialog, so it is taken off before the dialog closes.
        dlg.gMatch->OnBeforeEditEntry = nullptr;
        dlg.btnOK->click();
    }),
        0);
    EXPECT_EQ(edits, 0);
    EXPECT_EQ(control.ResultValues, QStringLiteral("A;B"));
}

TEST_F(MatchDlgWalk, theFilterRowAboveTheListFiltersItsRows)
{
    // These values cannot be right by chance: a script that never ran leaves -1 and false behind,
    // and the checks after the match fail.
    int shown = -1;
    QString counter;
    bool rowAbove = false;
    EXPECT_EQ(matchWith([&](TfrmMatchDlg &dlg) {
        ASSERT_TRUE(dlg.gMatchFilterGrid->isFilterGrid());
        rowAbove = dlg.panelMatchFilterGrid->isVisible()
            && dlg.panelMatchFilterGrid->geometry().bottom() <= dlg.gMatch->geometry().top()
            && dlg.panelMatchFilterGrid->height() == dlg.gMatchFilterGrid->height();
        DataSetTableModel *rows = dlg.gMatchFilterGrid->dataModel();
        const int bez = dlg.gMatchFilterGrid->FindColumnByFieldName(QStringLiteral("BEZ"), true);
        // Writing into row 0 of the filter grid's model stands for typing into the filter row. Of
        // the four names only Delta fits "Del".
        ASSERT_TRUE(rows->setData(rows->index(0, bez), QStringLiteral("Del")));
        QApplication::processEvents();
        counter = dlg.statusSections()->text(0);
        shown = dlg.dsMatch->DataSet()->RecordCount();
        dlg.btnOK->click();
    }),
        0);
    EXPECT_TRUE(rowAbove);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(counter, QStringLiteral("1/1 Sätze")) << "the counter follows the filter";
    EXPECT_EQ(control.ResultValues, QStringLiteral("4"));
}

// A filter row that hides every row leaves nothing to take: OK and Return keep the dialog open, so that the match
// does not answer "chosen" with empty values that would empty the field.
TEST_F(MatchDlgWalk, aFilterRowThatHidesEveryRowTakesNothing)
{
    control.FieldList = QStringLiteral("CODE;BEZ"); // every row selectable
    QStringList openAfter;
    EXPECT_EQ(matchWith([&](TfrmMatchDlg &dlg) {
        activateWindow(&dlg);
        DataSetTableModel *rows = dlg.gMatchFilterGrid->dataModel();
        const int bez = dlg.gMatchFilterGrid->FindColumnByFieldName(QStringLiteral("BEZ"), true);
        // No name fits "Omega", so the list is empty and there is no record that OK could take.
        ASSERT_TRUE(rows->setData(rows->index(0, bez), QStringLiteral("Omega")));
        QApplication::processEvents();
        dlg.btnOK->click();
        openAfter << (dlg.isVisible() ? "open" : "closed");
        // If OK has closed the dialog, there is nothing left to send Return to; the missing second
        // entry in openAfter then makes the comparison fail.
        if (!dlg.isVisible())
            return;
        dlg.gMatch->view()->setFocus();
        QApplication::processEvents();
        typeWindowKey(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier);
        QApplication::processEvents();
        openAfter << (dlg.isVisible() ? "open" : "closed");
        dlg.btnCancel->click();
    }),
        -1);
    EXPECT_EQ(openAfter, (QStringList { "open", "open" }));
    EXPECT_EQ(control.ResultValues, QString());
}

// Grouped by the clerk, the list has rows that stand for no record: a double click on one opens or closes its group
// and takes no row, and Space there ticks none, whichever record was focused before.
TEST_F(MatchDlgWalk, aGroupRowOfTheListIsNoChoice)
{
    const struct {
        const char *name;
        bool multiple;
        const char *result;
    } cases[] = { { "single choice", false, "4" }, { "multiple choice", true, "D" } };
    // The single choice has to come first: useMultipleChoice changes the control for the rest of
    // the test and nothing sets it back.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.multiple)
            useMultipleChoice();
        control.ResultValues.clear();
        bool stayedOpen = false;
        int chosen = -1;
        EXPECT_EQ(matchWith([&](TfrmMatchDlg &dlg) {
            QTableView *view = groupedWithBFocused(dlg);
            ASSERT_TRUE(dlg.gMatch->isGroupRow(0));
            // Row 0 is the heading of a group, so the double click must neither close the dialog
            // nor take B, which was focused before the grouping.
            doubleClick(dlg, view, view->model()->index(0, 0));
            stayedOpen = dlg.isVisible();
            if (!stayedOpen)
                return;
            // Space is pressed with the group row as the current one. If it ticked B, OK would
            // later return B and not D.
            view->setCurrentIndex(view->model()->index(0, 0));
            press(view, Qt::Key_Space);
            chosen = dlg.chosenCount();
            // A real record is focused at the end so that OK can close the dialog. The same row
            // gives "4" as SID in the single choice and "D" as CODE in the multiple one.
            focusCode(dlg, "D");
            dlg.btnOK->click();
        }),
            0);
        EXPECT_TRUE(stayedOpen);
        if (c.multiple)
            EXPECT_EQ(chosen, 1) << "only the greyed focused row";
        EXPECT_EQ(control.ResultValues, QString::fromLatin1(c.result));
    }
}

// OK or Return while a group row of the grouped list is focused takes no row: the dialog stays open, instead of closing
// with the record focused before, which the clerk no longer sees as chosen.
TEST_F(MatchDlgWalk, okOnAGroupRowTakesNoRow)
{
    const struct {
        const char *name;
        bool multiple;
        bool byReturn;
        const char *result;
    } cases[] = {
        { "single choice, OK", false, false, "4" },
        { "single choice, Return", false, true, "4" },
        { "greyed first choice, OK", true, false, "D" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.multiple)
            useMultipleChoice();
        control.ResultValues.clear();
        bool stayedOpen = false;
        EXPECT_EQ(matchWith([&](TfrmMatchDlg &dlg) {
            QTableView *view = groupedWithBFocused(dlg);
            ASSERT_TRUE(dlg.gMatch->isGroupRow(0));
            // The list now stands on a group row while B was the last record focused; taking B
            // here would close the dialog with a row nobody sees as chosen.
            view->setCurrentIndex(view->model()->index(0, 0));
            if (c.byReturn) {
                view->setFocus();
                // Return is sent by way of the window, so that it can reach the default button as
                // it would from a real keyboard.
                typeWindowKey(view, Qt::Key_Return, Qt::NoModifier);
            } else {
                dlg.btnOK->click();
            }
            QApplication::processEvents();
            stayedOpen = dlg.isVisible();
            if (!stayedOpen)
                return;
            // With D focused the second OK is accepted, which shows that the refusal hung on the
            // group row and did not block the dialog.
            focusCode(dlg, "D");
            dlg.btnOK->click();
        }),
            0);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(control.ResultValues, QString::fromLatin1(c.result));
    }
}

TEST_F(MatchDlgWalk, anUnselectableRowKeepsTheDialogOpen)
{
    bool stayedOpen = false;
    EXPECT_EQ(matchWith([&](TfrmMatchDlg &dlg) {
        // Gamma has auswahl 0: OK gives the message and keeps the dialog open. The second OK on
        // Alpha then goes through, and the message must have come exactly once.
        focusCode(dlg, "G");
        dlg.btnOK->click();
        stayedOpen = dlg.isVisible();
        focusCode(dlg, "A");
        dlg.btnOK->click();
    }),
        0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList { QStringLiteral("Dieser Eintrag kann nicht ausgewählt werden !") });
    EXPECT_EQ(control.ResultValues, QStringLiteral("1"));
}

// The close button of the window cancels as "Abbrechen" does: the checks of a choice belong to OK only.
TEST_F(MatchDlgWalk, theCloseButtonCancelsWhereOkWouldRefuse)
{
    // Each case prepares a state in which OK would refuse: with the first by a message, with the
    // second because there is no row to take.
    const struct {
        const char *name;
        std::function<void(TfrmMatchDlg &)> prepare;
    } cases[] = {
        { "an unselectable row", [](TfrmMatchDlg &dlg) { focusCode(dlg, "G"); } },
        { "a filter row that hides every row",
            [](TfrmMatchDlg &dlg) {
                DataSetTableModel *rows = dlg.gMatchFilterGrid->dataModel();
                const int bez = dlg.gMatchFilterGrid->FindColumnByFieldName(QStringLiteral("BEZ"), true);
                ASSERT_TRUE(rows->setData(rows->index(0, bez), QStringLiteral("Omega")));
                QApplication::processEvents();
            } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        control.ResultValues.clear();
        io.clear();
        bool closed = false;
        EXPECT_EQ(matchWith([&](TfrmMatchDlg &dlg) {
            activateWindow(&dlg);
            c.prepare(dlg);
            // close() takes the way of the window's close button and returns whether the window
            // did close. No message may appear and no value be returned.
            closed = dlg.close();
            QApplication::processEvents();
        }),
            -1);
        EXPECT_TRUE(closed);
        EXPECT_EQ(io.texts(QStringLiteral("Info")), QStringList());
        EXPECT_EQ(control.ResultValues, QString());
    }
}

TEST_F(MatchDlgWalk, multipleChoiceCommandsAndSelectedOnly)
{
    useMultipleChoice();
    // The expected counts step by step: all gives A, B and D, so 3; none gives 0; Space on B gives
    // 1; the reversal unticks B and ticks A and D, so 2.
    QStringList counts;
    int shownOnly = -1;
    EXPECT_EQ(matchWith([&](TfrmMatchDlg &dlg) {
        activateWindow(&dlg);
        QWidget *view = dlg.gMatch->view();
        typeWindowKey(view, Qt::Key_A, Qt::ControlModifier); // Gamma is not selectable
        counts << QString::number(dlg.chosenCount());
        typeWindowKey(view, Qt::Key_K, Qt::ControlModifier);
        counts << QString::number(dlg.chosenCount());
        focusCode(dlg, "B");
        press(view, Qt::Key_Space);
        counts << QString::number(dlg.chosenCount());
        typeWindowKey(view, Qt::Key_U, Qt::ControlModifier); // A and D, not B, never G
        counts << QString::number(dlg.chosenCount());
        // Only the two ticked rows, A and D, are left in the dataset. Showing all again must not
        // touch the ticks, since OK still returns both.
        dlg.actShowSelectedOnly->trigger();
        shownOnly = dlg.dsMatch->DataSet()->RecordCount();
        dlg.actShowAll->trigger();
        dlg.btnOK->click();
    }),
        0);
    EXPECT_EQ(counts, (QStringList { "3", "0", "1", "2" }));
    EXPECT_EQ(shownOnly, 2);
    EXPECT_EQ(control.ResultValues, QStringLiteral("A;D"));
}

// A list ordered by the choice column: each row moves as the commands tick or untick it, and still every row is
// judged once.
TEST_F(MatchDlgWalk, theMultipleChoiceCommandsInAnOrderByTheChoiceColumn)
{
    useMultipleChoice();
    QStringList counts;
    EXPECT_EQ(matchWith([&](TfrmMatchDlg &dlg) {
        activateWindow(&dlg);
        TDataSet *rows = dlg.dsMatch->DataSet();
        // The order now hangs on the very field the commands write, so a row moves while the list
        // is being worked through. A plain walk from the first row to the last could skip rows or
        // meet one twice.
        rows->setIndexFieldNames(QStringLiteral("SEL"));
        QWidget *view = dlg.gMatch->view();
        // Gives "count of the dialog/rows really ticked". The second number is counted afresh from
        // the field SEL, so a count that drifts away from the data shows up, as "3/2" would.
        const auto ticked = [&] {
            int n = 0;
            for (rows->First(); !rows->Eof(); rows->Next())
                n += rows->FieldByName(QStringLiteral("SEL"))->AsInteger() == 1 ? 1 : 0;
            return QStringLiteral("%1/%2").arg(dlg.chosenCount()).arg(n);
        };
        typeWindowKey(view, Qt::Key_A, Qt::ControlModifier); // Gamma is not selectable
        counts << ticked();
        typeWindowKey(view, Qt::Key_K, Qt::ControlModifier);
        counts << ticked();
        // Nothing is ticked before the reversal, so it ends where "all" did: three rows, without
        // Gamma.
        typeWindowKey(view, Qt::Key_U, Qt::ControlModifier);
        counts << ticked();
        dlg.btnCancel->click();
    }),
        -1);
    EXPECT_EQ(counts, (QStringList { "3/3", "0/0", "3/3" }));
}

// Shown as "nur aktive", an inactive row stays hidden and unchosen through the commands of the multiple choice.
TEST_F(MatchDlgWalk, theMultipleChoiceCommandsKeepTheInactiveRowsHidden)
{
    const struct {
        const char *name;
        std::function<void(TfrmMatchDlg &)> command;
    } cases[] = {
        { "alle auswählen",
            [](TfrmMatchDlg &dlg) { typeWindowKey(dlg.gMatch->view(), Qt::Key_A, Qt::ControlModifier); } },
        { "Auswahl umkehren",
            [](TfrmMatchDlg &dlg) { typeWindowKey(dlg.gMatch->view(), Qt::Key_U, Qt::ControlModifier); } },
        { "keinen auswählen, alle auswählen",
            [](TfrmMatchDlg &dlg) {
                typeWindowKey(dlg.gMatch->view(), Qt::Key_K, Qt::ControlModifier);
                typeWindowKey(dlg.gMatch->view(), Qt::Key_A, Qt::ControlModifier);
            } },
        { "Nur Ausgewählte, Alle anzeigen, alle auswählen",
            [](TfrmMatchDlg &dlg) {
                dlg.actShowSelectedOnly->trigger();
                dlg.actShowAll->trigger();
                typeWindowKey(dlg.gMatch->view(), Qt::Key_A, Qt::ControlModifier);
            } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew in each round, since the table, the field list and the filter for active rows
        // have to go on top of what this call sets.
        useMultipleChoice();
        control.RefTableName = QStringLiteral("t_akt");
        control.FieldList = QStringLiteral("CODE;BEZ;SEL");
        control.InaktivFilterEnabled = true;
        control.ResultValues.clear();
        int shown = -1;
        int before = -1;
        int chosen = -1;
        EXPECT_EQ(matchWith([&](TfrmMatchDlg &dlg) {
            activateWindow(&dlg);
            // Two of the three rows of t_akt are active. The count before the command shows that X
            // was hidden from the start, so the count after it says something.
            before = dlg.dsMatch->DataSet()->RecordCount();
            c.command(dlg);
            shown = dlg.dsMatch->DataSet()->RecordCount();
            chosen = dlg.chosenCount();
            dlg.btnOK->click();
        }),
            0);
        EXPECT_EQ(before, 2);
        EXPECT_EQ(chosen, 2);
        EXPECT_EQ(shown, 2);
        EXPECT_EQ(control.ResultValues, QStringLiteral("A;B"));
    }
}

// Of a pick list searched for "B", the commands of the multiple choice keep to the rows found.
TEST_F(MatchDlgWalk, theMultipleChoiceCommandsKeepToTheRowsOfTheSearch)
{
    // The list comes from text here and not from a table: one entry to a line, the code before the
    // semicolon and the name after it.
    control.InitPickList(QStringLiteral("B1;Beta eins\r\nB2;Beta zwei\r\nC;Gamma"), QStringLiteral("Auswahl"),
        QStringLiteral("CODE"), QStringLiteral("BEZ"), false, false);
    control.setMultiSelable(true);
    control.MultiSelActive = true;
    int shown = -1;
    int chosen = -1;
    EXPECT_EQ(matchWith(
                  [&](TfrmMatchDlg &dlg) {
                      activateWindow(&dlg);
                      typeWindowKey(dlg.gMatch->view(), Qt::Key_A, Qt::ControlModifier);
                      shown = dlg.dsMatch->DataSet()->RecordCount();
                      chosen = dlg.chosenCount();
                      dlg.btnOK->click();
                  },
                  QStringLiteral("B")),
        0);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(control.ResultValues, QStringLiteral("B1;B2"));
}

// Alpha is ticked and then hidden by the filter row: "keinen auswählen" takes its tick too, so that OK gives back
// none, as the count says.
TEST_F(MatchDlgWalk, noneChosenClearsTheRowsTheFilterRowHides)
{
    useMultipleChoice();
    int shown = -1;
    int chosen = -1;
    EXPECT_EQ(matchWith([&](TfrmMatchDlg &dlg) {
        activateWindow(&dlg);
        QWidget *view = dlg.gMatch->view();
        focusCode(dlg, "A");
        // Alpha is ticked while it is still visible. Only then does the filter for "Del" hide it,
        // which leaves Delta as the one row shown.
        press(view, Qt::Key_Space);
        DataSetTableModel *rows = dlg.gMatchFilterGrid->dataModel();
        const int bez = dlg.gMatchFilterGrid->FindColumnByFieldName(QStringLiteral("BEZ"), true);
        ASSERT_TRUE(rows->setData(rows->index(0, bez), QStringLiteral("Del")));
        QApplication::processEvents();
        // The command has to reach rows outside the filter as well, without lifting the filter. If
        // it cleared only the visible row, OK would still return A.
        typeWindowKey(view, Qt::Key_K, Qt::ControlModifier);
        shown = dlg.dsMatch->DataSet()->RecordCount();
        chosen = dlg.chosenCount();
        dlg.btnOK->click();
    }),
        0);
    EXPECT_EQ(shown, 1) << "the filter row still hides Alpha";
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(control.ResultValues, QString());
}

// Ticked among the VIP entries, Alpha stays ticked when the list switches to all entries and back, so that OK gives
// back what the count says.
TEST_F(MatchDlgWalk, theTicksOfAMultipleChoiceOutlastTheVipSwitch)
{
    useMultipleChoice();
    control.RefTableName = QStringLiteral("t_vip");
    control.FieldList = QStringLiteral("CODE;BEZ;SEL");
    control.VIPSearch = true;
    QStringList shown;
    QStringList counts;
    EXPECT_EQ(matchWith([&](TfrmMatchDlg &dlg) {
        activateWindow(&dlg);
        QWidget *view = dlg.gMatch->view();
        // With the VIP search on, the list opens with the two rows that have vip 1.
        shown << QString::number(dlg.dsMatch->DataSet()->RecordCount());
        focusCode(dlg, "A");
        press(view, Qt::Key_Space);
        // The switch to all entries brings Gamma in, three rows in all, and the tick of Alpha has
        // to come through it: the count stays 1.
        dlg.rbAlleEintraege->click();
        shown << QString::number(dlg.dsMatch->DataSet()->RecordCount());
        counts << QString::number(dlg.chosenCount());
        focusCode(dlg, "C");
        press(view, Qt::Key_Space);
        // Back among the VIP entries Gamma is gone, and its tick is counted and returned no more.
        // So the count is 1 again, not 2.
        dlg.rbVIPEintraege->click();
        shown << QString::number(dlg.dsMatch->DataSet()->RecordCount());
        counts << QString::number(dlg.chosenCount());
        dlg.btnOK->click();
    }),
        0);
    EXPECT_EQ(shown, (QStringList { "2", "3", "2" }));
    EXPECT_EQ(counts, (QStringList { "1", "1" })) << "Gamma is no VIP entry: its tick goes with the rows shown";
    EXPECT_EQ(control.ResultValues, QStringLiteral("A"));
}

TEST_F(MatchDlgWalk, theGreyedFirstChoiceReturnsTheFocusedRow)
{
    useMultipleChoice();
    bool firstState = false;
    QColor greyed;
    EXPECT_EQ(matchWith([&](TfrmMatchDlg &dlg) {
        // Nothing has been ticked yet: in this first state the focused row counts as the choice
        // and its box is drawn grey, so that OK returns D without any tick.
        firstState = dlg.firstMultiSelect();
        focusCode(dlg, "D");
        QTableView *view = dlg.gMatch->view();
        const QModelIndex box = view->model()->index(
            view->currentIndex().row(), dlg.gMatch->FindColumnByFieldName(QStringLiteral("SEL"), false));
        const QRect cell = view->visualRect(box);
        // The point lies two pixels inside the right edge of the cell at half its height, so the
        // pixel shows the ground of the cell rather than the box or the border.
        greyed = view->viewport()->grab().toImage().pixelColor(cell.right() - 2, cell.center().y());
        dlg.btnOK->click();
    }),
        0);
    EXPECT_TRUE(firstState);
    EXPECT_EQ(greyed, QColor(0xCF, 0xCF, 0xCF)) << greyed.name().toStdString();
    EXPECT_EQ(control.ResultValues, QStringLiteral("D"));
}

TEST_F(MatchDlgWalk, widthsTitleAndWindowName)
{
    control.FieldList = QStringLiteral("CODE;BEZ");
    // The widths belong to the fields by position: 200 for CODE, and 0 hides BEZ.
    control.ColumnWidthList = QStringLiteral("200;0");
    QString caption, winName;
    bool bezHidden = false;
    int codeWidth = 0;
    matchWith([&](TfrmMatchDlg &dlg) {
        caption = dlg.windowTitle();
        winName = dlg.ovkStdFormParamsObj()->Winname;
        const int code = dlg.gMatch->FindColumnByFieldName(QStringLiteral("CODE"), false);
        codeWidth = dlg.gMatch->view()->columnWidth(code);
        bezHidden = dlg.gMatch->view()->isColumnHidden(dlg.gMatch->FindColumnByFieldName(QStringLiteral("BEZ"), false));
        dlg.btnCancel->click();
    });
    EXPECT_EQ(caption, QStringLiteral("Auswahl"));
    // The window name is made of a fixed beginning and the title, so windows with different titles
    // have different names.
    EXPECT_EQ(winName, QStringLiteral("MatchDlg_Auswahl"));
    EXPECT_EQ(codeWidth, 200);
    EXPECT_TRUE(bezHidden);
}

// A search field that names no column of the list is told when the dialog opens, as the definition is wrong.
TEST_F(MatchDlgWalk, aSearchFieldWithoutColumnIsTold)
{
    // A null pointer says that no warning is expected, as BEZ is a column of the list.
    const std::pair<const char *, const char *> cases[] = {
        { "BEZ", nullptr },
        { "GIBTS", "Keine Spalte fuer das Suchfeld gefunden : GIBTS" },
    };
    for (const auto &[field, want] : cases) {
        io.clear();
        control.SearchField = QString::fromLatin1(field);
        matchWith([](TfrmMatchDlg &dlg) { dlg.btnCancel->click(); });
        // Each warning ends with the path of the component that gives it.
        const QStringList got = warnings();
        if (!want) {
            EXPECT_EQ(got, QStringList()) << field;
            continue;
        }
        ASSERT_EQ(got.size(), 1) << got.join(u'|').toStdString();
        // Only the beginning is compared, up to the blank before the path.
        EXPECT_TRUE(got.first().startsWith(QString::fromLatin1(want) + u' ')) << got.first().toStdString();
    }
}

// The list as the clerk saved it for his choice, the grid or the tree, comes back when the dialog opens for that
// choice again, and "Layout wiederherstellen" returns it to the columns of the definition.
TEST_F(MatchDlgWalk, theSavedListLayoutComesBackWithTheNextChoice)
{
    // The hooks are global, so the ones found here are kept and put back at the end of the test.
    const DataRequestHooks before = installMacroHooks();
    setGlo("GloUserSID", QStringLiteral("5"));
    setGlo("GloS5010_SQL", QStringLiteral("select * from vis_s5010 where deleted = 0"));
    // Layouts left from before would already hide or move columns at the first opening, which has
    // to show the columns of the definition.
    db->exec(QStringLiteral("DELETE FROM vis_s5010"));
    const LendingLookupCache cache(conn.get());
    // The header and the column of the second field of the list.
    const auto inGrid = [](TfrmMatchDlg &dlg) {
        return std::pair { dlg.gMatch->view()->horizontalHeader(),
            dlg.gMatch->FindColumnByFieldName(QStringLiteral("CODE"), false) };
    };
    const auto inTree = [](TfrmMatchDlg &dlg) {
        return std::pair { dlg.tvMatch->view()->header(),
            dlg.tvMatch->FindColumnByFieldName(QStringLiteral("TV_OWN")) };
    };
    const struct {
        const char *label;
        const char *table;
        const char *fields;
        bool tree;
        std::function<std::pair<QHeaderView *, int>(TfrmMatchDlg &)> second;
    } cases[]
        = { { "MD_KAT", "t_kat", "BEZ;CODE", false, inGrid }, { "MD_BAUM", "t_baum", "BEZ;TV_OWN", true, inTree } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        control.RefTableName = QString::fromLatin1(c.table);
        control.FieldList = QString::fromLatin1(c.fields);
        // The four settings of the tree go with the case, so the grid of the first round and the
        // tree of the second use the same control.
        control.TreeListable = c.tree;
        control.TreeListActive = c.tree;
        control.ParentField = c.tree ? QStringLiteral("TV_OWN") : QString();
        control.LayoutLabel = QString::fromLatin1(c.label);
        io.clear();
        bool shown = false;
        matchWith([&](TfrmMatchDlg &dlg) {
            const auto [header, column] = c.second(dlg);
            // The column has to be visible at first; otherwise finding it hidden at the second
            // opening would prove nothing about the saved layout.
            shown = !header->isSectionHidden(column);
            header->hideSection(column);
            // The layout is saved by its own command, so it has to last even though the dialog is
            // then cancelled.
            dlg.actLayoutSave->trigger();
            dlg.btnCancel->click();
        });
        ASSERT_TRUE(shown);
        EXPECT_EQ(io.texts(QStringLiteral("Info")),
            QStringList {
                QStringLiteral("Die Tabellenansicht wurde als Standard für den aktuellen Nutzer gespeichert.") });
        bool hiddenAgain = false;
        bool shownAfterRestore = false;
        matchWith([&](TfrmMatchDlg &dlg) {
            // Nothing hides the column in this second run, so if it is hidden, that came from the
            // saved layout. Restoring then has to show it at once, in the open dialog.
            const auto [header, column] = c.second(dlg);
            hiddenAgain = header->isSectionHidden(column);
            dlg.actLayoutRestore->trigger();
            shownAfterRestore = !header->isSectionHidden(column);
            dlg.btnCancel->click();
        });
        EXPECT_TRUE(hiddenAgain);
        EXPECT_TRUE(shownAfterRestore);
    }
    installDataRequestHooks(before);
}

TEST_F(MatchDlgWalk, versionWithAndWithoutCode)
{
    // MIT has the text K7 in the field coden of vis_s0104, OHNE has an empty one. The bracket may
    // appear only for the first, while both begin with the version.
    const struct {
        const char *code;
        QString expected;
    } cases[] = { { "MIT", QStringLiteral("Version: ") }, { "OHNE", QStringLiteral("Version: ") } };
    for (const auto &c : cases) {
        auto *dlg = new TfrmMatchDlg;
        // This dialog is created by the test itself and never shown by Match, so the test owns it
        // and deletes it at the end of each round.
        std::unique_ptr<TfrmMatchDlg> owner(dlg);
        control.setAAMatchDefDDCode(QString::fromLatin1(c.code));
        // The dialog has to know the control before it is initialised, since the version text
        // depends on the code set there.
        dlg->prepareFor(control);
        dlg->InitDialog(QString(), false, nullptr, 0);
        EXPECT_TRUE(dlg->statusSections()->text(3).startsWith(c.expected))
            << dlg->statusSections()->text(3).toStdString();
        EXPECT_EQ(dlg->statusSections()->text(3).endsWith(QStringLiteral("(K7)")), QByteArray(c.code) == "MIT");
        EXPECT_EQ(dlg->statusSections()->text(3).contains(u'('), QByteArray(c.code) == "MIT");
    }
}

TEST_F(MatchDlgWalk, theDescriptionIsShownLiterally)
{
    // Four backslashes in the source are two in the SQL, and the E'' string stores one: the record
    // holds {\rtf1 \b fett}. It looks like RTF and HTML at once, and neither may be interpreted.
    db->exec("UPDATE t_kat SET beschreibung = E'{\\\\rtf1 \\\\b fett} <b>x</b>' WHERE sid = 1");
    control.setHasBeschreibung(true);
    QString shown;
    matchWith([&](TfrmMatchDlg &dlg) {
        focusCode(dlg, "A");
        dlg.btnBeschreibung->click();
        shown = dlg.edBeschreibung->toPlainText();
        dlg.btnCancel->click();
    });
    EXPECT_TRUE(shown.contains(QStringLiteral("{\\rtf1 \\b fett} <b>x</b>"))) << shown.toStdString();
    EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList());
    // The rows are shared by the tests of the suite, so the description is taken out again.
    db->exec("UPDATE t_kat SET beschreibung = NULL");
}

TEST_F(MatchDlgWalk, aDropDownWithOneVisibleColumnHasNoHeader)
{
    control.FieldList = QStringLiteral("BEZ");
    // The steps of a drop-down are done by hand here, without Match: first the data source, then
    // the query, then the dialog. An open dataset is needed before the dialog is set up.
    auto *source = InitMatchDataSource(control);
    control.Refresh();
    ASSERT_TRUE(source->DataSet()->Active());
    InitMatchDialog(control, nullptr, true, 100);
    TovkDBGrid *grid = sharedMatchDialog()->gMatch;
    EXPECT_EQ(GetMatchGrid(), grid);
    EXPECT_FALSE(grid->view()->horizontalHeader()->isVisible());
    EXPECT_GE(grid->width(), 250);
    // Enter in a drop-down that no match edit opened closes nothing.
    press(grid->view(), Qt::Key_Return);
    ASSERT_EQ(warnings().size(), 1) << warnings().join(u'|').toStdString();
    EXPECT_TRUE(warnings().first().startsWith(QStringLiteral("MatchKeyDown : DropDown Active, MatchEdit nil ")));
}

// The drop-down's search text goes to the first row of the list, in the list's order, that begins with it, not to
// the first in the server's order.
TEST_F(MatchDlgWalk, aDropDownGoesToTheFirstRowOfTheListThatBeginsWithTheSearchText)
{
    control.RefTableName = QStringLiteral("t_name");
    control.FieldList = QStringLiteral("BEZ");
    // The search text is in small letters, so it has to fit "MÜLLER Alpha" and "Müller Zeta"
    // alike. "Mueller" does not begin with it: ü is not taken for ue.
    control.Suchbegriff = QStringLiteral("mül");
    control.IsDropDown = true;
    control.SortModus = mtSort_SearchField;
    auto *source = InitMatchDataSource(control);
    control.Refresh();
    ASSERT_TRUE(source->DataSet()->Active());
    InitMatchDialog(control, nullptr, true, 100);
    const QAbstractItemModel *shown = sharedMatchDialog()->gMatch->view()->model();
    QStringList texts;
    for (int row = 0; row < shown->rowCount(); ++row)
        texts << shown->index(row, 0).data().toString();
    // An ASSERT, because the next check means something only in this order: Alpha stands before
    // Zeta in the list, whereas Zeta was inserted first, with SID 1.
    ASSERT_EQ(texts, QStringList({ "Maier", "Mueller", "MÜLLER Alpha", "Müller Zeta" }));
    EXPECT_EQ(source->DataSet()->FieldByName(QStringLiteral("BEZ"))->AsString(), QStringLiteral("MÜLLER Alpha"));
}

TEST_F(MatchDlgWalk, theViewSwitchesAndTheListViewButton)
{
    bool buttonsHidden = false;
    bool buttonsBack = false;
    QMenu *layouts = nullptr;
    QStringList viewMenu;
    matchWith([&](TfrmMatchDlg &dlg) {
        // The same action hides the buttons and brings them back; btnCancel is needed again at the
        // end of the script.
        dlg.actShowPanelButtons->trigger();
        buttonsHidden = !dlg.panelButtons->isVisible();
        dlg.actShowPanelButtons->trigger();
        buttonsBack = dlg.panelButtons->isVisible();
        layouts = dlg.tbListenansicht->menu();
        EXPECT_EQ(layouts, dlg.popLayout);
        // Goes through the main menu to the view menu and collects its entries without the
        // separators; a missing menu leaves the list empty and every check below fails.
        for (QAction *item : dlg.MainMenu1->actions())
            if (item->text() == QStringLiteral("&Ansicht"))
                for (QAction *entry : item->menu()->actions())
                    if (!entry->isSeparator())
                        viewMenu << entry->text();
        dlg.btnCancel->click();
    });
    EXPECT_TRUE(buttonsHidden);
    EXPECT_TRUE(buttonsBack);
    EXPECT_NE(layouts, nullptr);
    for (const char *entry : { "Nur Ausgewählte anzeigen", "Alle anzeigen", "alle zeigen", "nur aktive", "nur inaktive",
             "Titelzeile anzeigen", "Toolbar anzeigen", "OK- / Abbrechen-Button anzeigen" })
        EXPECT_TRUE(viewMenu.contains(QString::fromUtf8(entry))) << entry;
}

// A click on the button panel tells the selectable column on the debug monitor, in debug mode only.
TEST_F(MatchDlgWalk, aClickOnTheButtonPanelTellsTheSelectableColumnInDebugMode)
{
    for (const bool debugging : { false, true }) {
        SCOPED_TRACE(debugging);
        // The fixture runs as under a debugger; it gets that back afterwards.
        overrideDebuggerPresent(debugging);
        // The guard puts the value back at the end of each round, however the round ends, so that
        // later tests find it as the fixture set it.
        const auto asBefore = qScopeGuard([] { overrideDebuggerPresent(true); });
        DebugLogCapture monitor;
        matchWith([&](TfrmMatchDlg &dlg) {
            activateWindow(&dlg);
            // Two pixels from the left edge at half height, the click meets the panel itself and
            // not one of its buttons.
            QTest::mouseClick(dlg.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                dlg.panelButtons->mapTo(&dlg, QPoint(2, dlg.panelButtons->height() / 2)));
            QApplication::processEvents();
            dlg.btnCancel->click();
        });
        const QStringList lines = monitor.lines().filter(QStringLiteral("SelectableColumn"));
        // AUSWAHL is the third field of CODE;BEZ;AUSWAHL, which is 2 when counted from 0. Without
        // debug mode there must be no such line at all.
        EXPECT_EQ(lines, debugging ? QStringList { QStringLiteral("1#DEBUG SelectableColumn : 2") } : QStringList())
            << monitor.lines().join(u'\n').toStdString();
    }
}

// Shows t_baum as a tree: ParentField names the field that holds the SID of the node above, so
// Land (1) stands at the top with Kreis A (2) and Kreis B (4) below it, and Gemeinde X (3) lies
// under Kreis A. The tests name nodes by SID and turn them into positions with nodeOf, as the
// place of a node depends on the tree.
class MatchDlgTreeWalk : public MatchDlgWalk {
protected:
    void SetUp() override
    {
        MatchDlgWalk::SetUp();
        control.RefTableName = QStringLiteral("t_baum");
        control.FieldList = QStringLiteral("BEZ;TV_OWN");
        control.TreeListable = true;
        control.TreeListActive = true;
        control.ParentField = QStringLiteral("TV_OWN");
    }
    static QModelIndex nodeOf(TfrmMatchDlg &dlg, int Sid) { return dlg.tvMatch->treeModel()->indexOfKey(Sid); }
    static bool expanded(TfrmMatchDlg &dlg, int Sid) { return dlg.tvMatch->view()->isExpanded(nodeOf(dlg, Sid)); }
};

TEST_F(MatchDlgTreeWalk, theTreeGoesToTheInitialValueInsideACollapsedBranch)
{
    // Gemeinde X lies two levels down, so Kreis A has to be opened for it to be seen and focused.
    control.InitValues = QStringLiteral("3");
    bool treeShown = false;
    bool branchOpen = false;
    EXPECT_EQ(matchWith([&](TfrmMatchDlg &dlg) {
        treeShown = dlg.tvMatch->isVisible() && !dlg.gMatch->isVisible();
        branchOpen = expanded(dlg, 2) && dlg.tvMatch->FocusedNode() == nodeOf(dlg, 3);
        dlg.btnOK->click();
    }),
        0);
    EXPECT_TRUE(treeShown);
    EXPECT_TRUE(branchOpen);
    EXPECT_EQ(control.ResultValues, QStringLiteral("3"));
}

TEST_F(MatchDlgTreeWalk, theOpenModesExpandTheTree)
{
    const struct {
        TTreeListOpenMode mode;
        bool landOpen;
        bool kreisOpen;
    } cases[]
        = { { tlom_ExpandFull, true, true }, { tlom_Collapsed, false, false }, { tlom_ExpandLevel1, true, false } };
    // Land is the first level and Kreis A the second: level 1 opens Land and leaves Kreis A
    // closed, the full mode opens both, the collapsed mode none.
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.mode));
        control.TreeListOpenMode = c.mode;
        bool land = false;
        bool kreis = false;
        matchWith([&](TfrmMatchDlg &dlg) {
            land = expanded(dlg, 1);
            kreis = expanded(dlg, 2);
            dlg.btnCancel->click();
        });
        EXPECT_EQ(land, c.landOpen);
        EXPECT_EQ(kreis, c.kreisOpen);
    }
}

// The tree stands where the grid does in the order of the keyboard: Tab leads from it to the buttons and back.
TEST_F(MatchDlgTreeWalk, tabLeadsFromTheTreeToOkAndBack)
{
    QWidget *forth = nullptr;
    bool back = false;
    matchWith([&](TfrmMatchDlg &dlg) {
        activateWindow(&dlg);
        dlg.tvMatch->view()->setFocus();
        QApplication::processEvents();
        typeWindowKey(QApplication::focusWidget(), Qt::Key_Tab, Qt::NoModifier);
        forth = QApplication::focusWidget();
        // Backtab goes to whatever has the keyboard after Tab, so the way back starts at the
        // button that was reached.
        typeWindowKey(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back = QApplication::focusWidget() == dlg.tvMatch->view();
        dlg.btnCancel->click();
    });
    EXPECT_EQ(forth ? forth->objectName() : QString(), QStringLiteral("btnOk"));
    EXPECT_TRUE(back);
}

TEST_F(MatchDlgTreeWalk, aDoubleClickOnANodeTakesIt)
{
    // The initial value opens the branch, which gives the node a visible place in the tree that
    // the mouse can meet.
    control.InitValues = QStringLiteral("3");
    EXPECT_EQ(matchWith([&](TfrmMatchDlg &dlg) {
        activateWindow(&dlg);
        doubleClick(dlg, dlg.tvMatch->view(), nodeOf(dlg, 3));
    }),
        0);
    EXPECT_EQ(control.ResultValues, QStringLiteral("3"));
}

TEST_F(MatchDlgTreeWalk, aMultipleChoiceInTheTree)
{
    useMultipleChoice();
    // Set after useMultipleChoice, whose own field list and result name CODE, a field that t_baum
    // does not have.
    control.FieldList = QStringLiteral("BEZ;TV_OWN;SEL");
    control.ResultFields = QStringLiteral("SID");
    QStringList counts;
    bool allOpen = false;
    EXPECT_EQ(matchWith([&](TfrmMatchDlg &dlg) {
        activateWindow(&dlg);
        QWidget *view = dlg.tvMatch->view();
        typeWindowKey(view, Qt::Key_A, Qt::ControlModifier);
        counts << QString::number(dlg.chosenCount());
        // Choosing all also opens every branch, so that no ticked node stays out of sight.
        allOpen = expanded(dlg, 1) && expanded(dlg, 2);
        typeWindowKey(view, Qt::Key_K, Qt::ControlModifier);
        // After clearing, one node deep in the tree is focused and ticked with Space. The count
        // falls from 4 to 1, and a node below others is returned alone, without Land or Kreis A.
        dlg.tvMatch->setFocusedNode(nodeOf(dlg, 3));
        press(view, Qt::Key_Space);
        counts << QString::number(dlg.chosenCount());
        dlg.btnOK->click();
    }),
        0);
    EXPECT_EQ(counts, (QStringList { "4", "1" }));
    EXPECT_TRUE(allOpen);
    EXPECT_EQ(control.ResultValues, QStringLiteral("3"));
}

// The user's switch puts grid lines into the tree of a multiple choice; a single choice and the default go without.
TEST_F(MatchDlgTreeWalk, theUserSwitchDrawsGridLinesInTheTreeOfAMultipleChoice)
{
    // Only the second case draws lines. The last one has the switch on as well, but without the
    // multiple choice it has no effect.
    const struct {
        bool multiple;
        const char *param; // empty: not set
        bool lines;
    } cases[] = { { true, "", false }, { true, "1", true }, { true, "0", false }, { false, "1", false } };
    useMultipleChoice();
    control.ResultFields = QStringLiteral("SID");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.param) + (c.multiple ? " multiple" : " single"));
        control.setMultiSelable(c.multiple);
        control.MultiSelActive = c.multiple;
        control.FieldList = c.multiple ? QStringLiteral("BEZ;TV_OWN;SEL") : QStringLiteral("BEZ;TV_OWN");
        host->SetParam(QStringLiteral("Main"), QStringLiteral("Controls"),
            QStringLiteral("GitterbeiBaumMehrfachauswahl"), QString::fromLatin1(c.param));
        // Starts with the opposite of what is expected, so a script that did not run cannot pass.
        bool lines = !c.lines;
        matchWith([&](TfrmMatchDlg &dlg) {
            lines = dlg.tvMatch->showGridLines();
            dlg.btnCancel->click();
        });
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(MatchDlgWalk, thePlugInFrameFreesTheDialog)
{
    // Preparing the data source is enough to create the shared dialog, without showing it. After
    // the hook has freed it, the shared pointer has to be null and must not point to the deleted
    // dialog.
    InitMatchDataSource(control);
    ASSERT_NE(sharedMatchDialog(), nullptr);
    callFreeMatchDialog();
    EXPECT_EQ(sharedMatchDialog(), nullptr);
}

} // namespace
