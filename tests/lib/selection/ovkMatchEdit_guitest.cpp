// The match edit on the cluster with a scripted dialog: the keys and what each match leaves as value and text, the
// blank value of a key field, the match on leaving after the focus change, the pick-list errors shown at the event
// boundary; and the drop-down over the real dialog's grid with Enter, Escape and a click, and where it opens at the
// screen's edges.
#include "lib/selection/ovkMatchEdit.h"

#include "lib/grid/ovkDBGrid.h"
#include "lib/selection/MatchDlg.h"

#include "lib/controls/AlignLayout.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/forms/StatusSections.h"
#include "lib/forms/ovkStdFormDB.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "tests/lib/selection/MatchFixture.h"
#include "tests/support/WindowKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTableView>
#include <QWindow>

namespace {

// A key pressed and released on the widget, as the keyboard would send it.
void keyClick(QWidget *widget, Qt::Key key, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

void keyClicks(QWidget *widget, const QString &text)
{
    for (QChar c : text)
        keyClick(widget, Qt::Key(c.toUpper().unicode()), QString(c));
}

class MatchEditTest : public MatchFixture {
protected:
    static void SetUpTestSuite()
    {
        createDatabase("CREATE TABLE t_kat (sid integer, code varchar(20), bez varchar(60), deleted integer);"
                       "INSERT INTO t_kat VALUES (1, 'A', 'Alpha', 0), (2, 'B', 'Beta', 0), (3, 'B2', 'Bestand', 0),"
                       " (4, 'Q', 'O''Brien', 0);"
                       "CREATE TABLE t_pos (id varchar(40) PRIMARY KEY, kat_sid integer, deleted integer);");
    }
    void SetUp() override
    {
        MatchFixture::SetUp();
        window.resize(300, 100);
        edit = new TovkMatchEdit(&window);
        other = new QLineEdit(&window);
        other->move(0, 50);
        TMatchControl &mc = *edit->MatchControl();
        selectFromCatalogue(mc);
        mc.OnBeforeMatch = [this](QObject *, TField *, TMatchControl *, int code, bool &) {
            events << QStringLiteral("before %1").arg(code);
        };
        mc.OnAfterMatch = [this](QObject *, TField *, TMatchControl *, int code, bool &) {
            events << QStringLiteral("after %1").arg(code);
        };
        // Focus changes reach a window only once it is active, as on a desktop.
        activateWindow(&window);
        edit->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The popup holds the dialog's grid: it goes with the window before the dialog does.
        FreeMatchDialog();
        MatchFixture::TearDown();
    }
    void type(const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            keyClick(edit, Qt::Key_Delete);
        else
            keyClicks(edit, text);
    }

    QWidget window;
    TovkMatchEdit *edit = nullptr;
    QLineEdit *other = nullptr;
    QStringList events;
};

TEST_F(MatchEditTest, KeysRunTheMatchAndLeaveValueAndText)
{
    struct Case {
        const char *what;
        QString typed;
        Qt::Key key;
        QString value;
        QString text;
        int result;
        int dialogs;
    };
    const QList<Case> cases = {
        { "one row, Enter", QStringLiteral("alp"), Qt::Key_Return, QStringLiteral("1"), QStringLiteral("Alpha"), 0, 0 },
        { "several rows, dialog", QStringLiteral("be"), Qt::Key_Return, QStringLiteral("2"), QStringLiteral("Beta"), 0,
            1 },
        { "nothing found, text back", QStringLiteral("zzz"), Qt::Key_Return, QStringLiteral("4"),
            QStringLiteral("O'Brien"), -9, 0 },
        { "quote in the search text", QStringLiteral("o'b"), Qt::Key_Return, QStringLiteral("4"),
            QStringLiteral("O'Brien"), 0, 0 },
        { "F2 unchanged, dialog for one row", QString(), Qt::Key_F2, QStringLiteral("4"), QStringLiteral("O'Brien"), 0,
            1 },
        { "F4 unchanged, dialog", QString(), Qt::Key_F4, QStringLiteral("4"), QStringLiteral("O'Brien"), 0, 1 },
    };
    // The dialog goes to the preselected row, as the real one does.
    dialog.choose = [this](TovkDatasource &rows) {
        if (!edit->MatchControl()->InitValues.isEmpty())
            rows.LocateField(QStringLiteral("SID"), edit->MatchControl()->InitValues);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edit->SetValue(QStringLiteral("4"));
        ASSERT_EQ(edit->text(), "O'Brien");
        dialog.shown.clear();
        if (!c.typed.isEmpty())
            type(c.typed);
        keyClick(edit, c.key);
        EXPECT_EQ(edit->DoMatchResult(), c.result);
        EXPECT_EQ(edit->Value(), c.value);
        EXPECT_EQ(edit->text(), c.text);
        EXPECT_EQ(dialog.shown.size(), c.dialogs);
    }
    EXPECT_EQ(edit->MatchControl()->InitValues, "4") << "F4 preselects the current value";
}

TEST_F(MatchEditTest, AReadOnlyEditStartsNoMatchAndPassesNoKeyOn)
{
    edit->SetValue(QStringLiteral("1"));
    edit->setReadOnly(true);
    bool formSawKey = false;
    struct KeySpy : QObject {
        bool *seen;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress)
                *seen = true;
            return false;
        }
    } spy;
    spy.seen = &formSawKey;
    window.installEventFilter(&spy);
    keyClick(edit, Qt::Key_F2);
    EXPECT_TRUE(dialog.shown.isEmpty());
    EXPECT_EQ(edit->DoMatchResult(), -1);
    EXPECT_FALSE(formSawKey);
}

TEST_F(MatchEditTest, ABlankTextThatMayStayBlankClearsTheValueWithoutDialog)
{
    edit->SetValue(QStringLiteral("1"));
    type(QString());
    keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(dialog.shown.isEmpty());
    EXPECT_EQ(events, (QStringList { QStringLiteral("before 0"), QStringLiteral("after 0") }));
    EXPECT_EQ(edit->Value(), "");
    EXPECT_EQ(edit->text(), "");
}

TEST_F(MatchEditTest, ABlankValueOfASidFieldIsWrittenAsMinusOne)
{
    TovkClientDataSet rows;
    rows.AddField(TFieldType::ftInteger, QStringLiteral("kat_sid"), 0);
    rows.CreateDataSet();
    rows.Append();
    rows.FieldByName(QStringLiteral("kat_sid"))->setAsString(QStringLiteral("2"));
    rows.Post();
    TovkDatasource source;
    source.ovkStandardFieldParams()->setEnabled(false);
    source.setDataSet(&rows);
    edit->setDataSource(&source);
    edit->setDataField(QStringLiteral("kat_sid"));
    EXPECT_EQ(edit->text(), "Beta") << "the key is shown as its display text";
    type(QStringLiteral("alp"));
    keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("kat_sid"))->AsString(), "1");
    EXPECT_EQ(edit->text(), "Alpha");
    type(QString());
    keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("kat_sid"))->AsString(), "-1");
    edit->setDataSource(nullptr);
}

TEST_F(MatchEditTest, TheMatchOnLeavingRunsAfterTheFocusChange)
{
    type(QStringLiteral("be"));
    QWidget *focusDuringDialog = nullptr;
    dialog.choose = [&](TovkDatasource &) { focusDuringDialog = QApplication::focusWidget(); };
    other->setFocus();
    EXPECT_TRUE(dialog.shown.isEmpty()) << "not inside the focus-out handler";
    QApplication::processEvents();
    EXPECT_EQ(dialog.shown, QStringList { QStringLiteral("be") });
    EXPECT_EQ(focusDuringDialog, other);
    EXPECT_EQ(edit->Value(), "2");
}

// Another window coming up leaves the focus where it is: a text typed into one edit waits while the "..." of a second
// edit runs that edit's selection, whose window takes the activation, and is matched once the clerk leaves the edit,
// instead of its match starting inside the second selection, which freed the dialog that was up.
TEST_F(MatchEditTest, AnotherWindowComingUpIsNoLeavingOfTheEdit)
{
    auto *second = new TovkMatchEdit(&window);
    second->move(0, 25);
    second->show();
    selectFromCatalogue(*second->MatchControl());
    type(QStringLiteral("be"));
    const auto activate = [](QWidget *target) {
        target->activateWindow();
        for (int i = 0; i < 50 && QApplication::activeWindow() != target; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::processEvents();
    };
    int depth = 0;
    dialog.choose = [&](TovkDatasource &rows) {
        // The real dialog is a window of its own that the desktop activates while its modal loop runs.
        const QScopedValueRollback nested(depth, depth + 1);
        if (depth > 1)
            return;
        QWidget popup;
        popup.show();
        activate(&popup);
        rows.LocateField(QStringLiteral("SID"), QStringLiteral("3"));
        popup.hide();
        activate(&window);
    };
    second->button(0)->trigger();
    EXPECT_EQ(dialog.shown, QStringList { QString() });
    EXPECT_EQ(second->Value(), "3");
    EXPECT_EQ(edit->text(), "be");
    EXPECT_EQ(QApplication::focusWidget(), edit);

    dialog.choose = nullptr;
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dialog.shown, (QStringList { QString(), QStringLiteral("be") }));
    EXPECT_EQ(edit->Value(), "2");
    EXPECT_EQ(edit->text(), "Beta");
}

// A text typed into the match edit of a data form and not yet matched is matched when the form saves or closes, and
// its choice is what is stored, instead of the save reporting "Ok" for the key before the typing, which then came
// back into the edit, and the form closing without a question while the match ran on the closed form.
TEST_F(MatchEditTest, ADataFormMatchesTheTypedTextBeforeItSavesOrCloses)
{
    const struct {
        const char *what;
        bool close;
    } cases[] = { { "save", false }, { "close with save", true } };
    window.hide();
    io.BatchStart();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        db->exec("TRUNCATE t_pos; INSERT INTO t_pos VALUES ('P1', 4, 0)");
        TfrmovkStdFormDB form;
        form.setObjectName(QStringLiteral("frmPositionen"));
        form.setConnection(conn.get());
        form.ds0->setConnection(conn.get());
        ASSERT_EQ(data_request_conn(
                      conn.get(), form.ds0, QStringLiteral("select id, kat_sid, deleted from t_pos"), QString(), true),
            0);
        form.setDataSource(form.ds0);
        form.ovkStdFormParamsObj()->Localmessage = true;
        auto *bound = new TovkMatchEdit(&form);
        selectFromCatalogue(*bound->MatchControl());
        setControlAlign(bound, alTop);
        bound->setDataSource(form.ds0);
        bound->setDataField(QStringLiteral("kat_sid"));
        activateWindow(&form);
        bound->setFocus();
        ASSERT_EQ(bound->text(), "O'Brien");
        bound->selectAll();
        keyClicks(bound, QStringLiteral("alp"));
        if (c.close) {
            io.answer(ovkIO_AnswerOkYes);
            EXPECT_TRUE(form.close());
        } else {
            form.actSave->trigger();
        }
        conn->commit();
        EXPECT_EQ(io.pendingAnswers(), 0) << "not asked";
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT kat_sid::text FROM t_pos")), "1");
        EXPECT_EQ(form.statusSections()->text(2), "Formulardaten speichern...Ok");
        QApplication::processEvents();
        EXPECT_EQ(bound->text(), "Alpha");
    }
    io.BatchEnd();
}

TEST_F(MatchEditTest, PickListErrorsAreShownNotThrownFromTheBindingCallback)
{
    edit->MatchControl()->RefTableName.clear();
    edit->MatchControl()->InitPickList(
        QStringLiteral("1;Eins"), QString(), QStringLiteral("KEY"), QStringLiteral("TEXT"), false, false);
    edit->MatchControl()->DisplayFields = QStringLiteral("NICHTDA");
    edit->setObjectName(QStringLiteral("edKat"));
    EXPECT_EQ(exceptionMessageOfClass<EovkException>([&] { edit->SetValue(QStringLiteral("1")); }),
        "DisplayFields existieren nicht im PickListDataSet: edKat");
}

TEST_F(MatchEditTest, APickListValueNotAmongTheItemsIsNamedSoUnlessAccepted)
{
    edit->MatchControl()->RefTableName.clear();
    edit->MatchControl()->InitPickList(
        QStringLiteral("1;Eins\n2;Zwei"), QString(), QStringLiteral("KEY"), QStringLiteral("TEXT"), false, false);
    edit->SetValue(QStringLiteral("2"));
    EXPECT_EQ(edit->text(), "Zwei");
    edit->SetValue(QStringLiteral("7"));
    EXPECT_EQ(edit->text(), "value not found in PickDataSet");
    edit->MatchControl()->AcceptNoMatch = true;
    edit->SetValue(QStringLiteral("7"));
    EXPECT_EQ(edit->text(), "7");
}

// The view row whose BEZ shows the text, -1 when none.
int rowShowing(const TfrmMatchDlg &dlg, const QString &bez)
{
    const QAbstractItemModel *model = dlg.gMatch->view()->model();
    const int column = dlg.gMatch->FindColumnByFieldName(QStringLiteral("BEZ"), false);
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, column).data().toString() == bez)
            return row;
    return -1;
}

TEST_F(MatchEditTest, DropDownShowsTheDialogsGridEnterTakesTheRowEscapeResetsAClickTakesTheCell)
{
    installMatchDialog();
    edit->setMatchStyle(mtstyl_DrownDown);
    edit->SetValue(QStringLiteral("1"));
    type(QStringLiteral("b"));
    ASSERT_TRUE(edit->isDroppedDown());
    TfrmMatchDlg *dlg = sharedMatchDialog();
    ASSERT_NE(dlg, nullptr);
    QTableView *view = dlg->gMatch->view();
    EXPECT_TRUE(view->isVisible());
    EXPECT_NE(dlg->gMatch->window(), dlg) << "the grid is shown in the edit's popup";
    EXPECT_GE(dlg->gMatch->width(), edit->width());
    // All rows, the typed text found by the incremental search.
    EXPECT_EQ(view->model()->rowCount(), 4);
    EXPECT_TRUE(dlg->dsMatch->DataSet()->FieldByName(QStringLiteral("BEZ"))->AsString().startsWith(u'B'));
    view->setCurrentIndex(view->model()->index(rowShowing(*dlg, QStringLiteral("Bestand")), 1));
    keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(edit->isDroppedDown());
    EXPECT_EQ(dlg->gMatch->parent(), dlg) << "the grid is handed back";
    EXPECT_EQ(edit->Value(), "3");
    EXPECT_EQ(edit->text(), "Bestand");

    type(QStringLiteral("b"));
    ASSERT_TRUE(edit->isDroppedDown());
    keyClick(sharedMatchDialog()->gMatch->view(), Qt::Key_Escape);
    EXPECT_FALSE(edit->isDroppedDown());
    EXPECT_EQ(edit->Value(), "3");
    EXPECT_EQ(edit->text(), "Bestand");

    // A click outside closes the popup: as Escape, and the grid goes back all the same.
    type(QStringLiteral("b"));
    ASSERT_TRUE(edit->isDroppedDown());
    sharedMatchDialog()->gMatch->window()->close();
    EXPECT_FALSE(edit->isDroppedDown());
    EXPECT_EQ(sharedMatchDialog()->gMatch->parent(), sharedMatchDialog());
    EXPECT_EQ(edit->text(), "Bestand");

    // The button with the text unchanged opens all rows at the current value; a click takes the clicked row.
    edit->button(0)->trigger();
    ASSERT_TRUE(edit->isDroppedDown());
    dlg = sharedMatchDialog();
    EXPECT_EQ(dlg->dsMatch->DataSet()->FieldByName(QStringLiteral("SID"))->AsString(), "3");
    view = dlg->gMatch->view();
    const QRect cell = view->visualRect(view->model()->index(rowShowing(*dlg, QStringLiteral("Alpha")), 1));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(cell.center()),
        view->viewport()->mapToGlobal(cell.center()), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &release);
    EXPECT_FALSE(edit->isDroppedDown());
    EXPECT_EQ(edit->Value(), "1");
    EXPECT_EQ(edit->text(), "Alpha");
    EXPECT_EQ(warnings(), QStringList());
}

// An edit in the lower right corner of the screen: its drop-down opens above it and shifted left, fully on the
// screen, instead of below and beyond the screen's edges where its rows could not be reached.
TEST_F(MatchEditTest, TheDropDownOpensFullyOnTheScreenAtItsLowerRightCorner)
{
    installMatchDialog();
    edit->setMatchStyle(mtstyl_DrownDown);
    edit->resize(40, edit->height());
    edit->move(window.width() - edit->width(), window.height() - edit->height());
    const QRect area = window.screen()->availableGeometry();
    window.move(
        area.bottomRight() - QPoint(window.frameGeometry().width(), window.frameGeometry().height()) + QPoint(1, 1));
    QApplication::processEvents();
    const QRect control(edit->mapToGlobal(QPoint(0, 0)), edit->size());
    ASSERT_TRUE(area.contains(control));
    type(QStringLiteral("b"));
    ASSERT_TRUE(edit->isDroppedDown());
    QApplication::processEvents();
    const QWidget *popup = sharedMatchDialog()->gMatch->window();
    ASSERT_TRUE(popup->isVisible());
    // The offscreen platform shifts a new window by a frame, which a popup lacks.
    const QMargins frame = popup->windowHandle()->frameMargins();
    const QRect shown = popup->geometry().translated(-frame.left(), -frame.top());
    EXPECT_TRUE(area.contains(shown)) << shown.x() << ',' << shown.y() << ' ' << shown.width() << 'x' << shown.height();
    EXPECT_EQ(shown.bottom() + 1, control.top());
    EXPECT_EQ(shown.right(), area.right());
    keyClick(sharedMatchDialog()->gMatch->view(), Qt::Key_Escape);
    EXPECT_FALSE(edit->isDroppedDown());
    EXPECT_EQ(warnings(), QStringList());
}

} // namespace
