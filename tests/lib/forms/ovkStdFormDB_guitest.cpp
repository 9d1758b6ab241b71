// The data form on the real cluster: navigation and its enabling, the delayed details after keyboard scrolling,
// the tool bar, saving, deleting, duplicating, the search in the list grid, the status sections, the stand-alone
// rights and the close question.
#include "lib/forms/ovkStdFormDB.h"

#include "lib/controls/AlignLayout.h"
#include "lib/controls/MemoEditHook.h"
#include "lib/controls/ovkDBCurrencyEdit.h"
#include "lib/controls/ovkDBDateEdit.h"
#include "lib/controls/ovkDBDateTimeEdit.h"
#include "lib/controls/ovkDBEdit.h"
#include "lib/controls/ovkDBMemo.h"
#include "lib/controls/ovkDBMemoPopup.h"
#include "lib/controls/ovkDBTimeEdit.h"
#include "lib/controls/ovkPlainControls.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/forms/FormExportHook.h"
#include "lib/forms/StandAloneRights.h"
#include "lib/forms/StatusSections.h"
#include "lib/forms/ovkEditDatasources.h"
#include "lib/foundation/ovkIOService.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/macros/UserParams.h"
#include "lib/source/ApplyUpdates.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/dataset/Field.h"
#include "tests/lib/forms/StdFormDatabase.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PrintDialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedMemoEditor.h"
#include "tests/support/ShownTip.h"
#include "tests/support/WindowKeys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <stdexcept>

namespace {

const QString AllRows = QStringLiteral("select id, bez, deleted from t_daten order by id");
const QString NoRows = QStringLiteral("select id, bez, deleted from t_daten where 1 = 0");

// A data form as descendants make it: optionally a list grid over ds0; counts its details refreshes.
class TfrmDaten : public TfrmovkStdFormDB {
public:
    explicit TfrmDaten(bool WithGrid)
    {
        setObjectName(QStringLiteral("frmDaten"));
        if (WithGrid) {
            gList = new TovkDBGrid(this);
            gList->setObjectName(QStringLiteral("gList"));
            setControlAlign(gList, alClient);
        }
        OnRefreshDetails = [this](QObject *, int &, bool &) { ++refreshes; };
        resize(700, 400);
    }
    int refreshes = 0;
};

// Counts the focus-in events of the widget it watches.
class FocusInCounter : public QObject {
public:
    explicit FocusInCounter(int &Count)
        : m_count(Count)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        m_count += event->type() == QEvent::FocusIn ? 1 : 0;
        return false;
    }

private:
    int &m_count;
};

class StdFormDB : public StdFormDatabase {
protected:
    static void SetUpTestSuite()
    {
        createDatabase("CREATE TABLE t_daten (id varchar(40) PRIMARY KEY, bez varchar(20), deleted integer);"
                       "CREATE TABLE t_termin (id varchar(40) PRIMARY KEY, zeit timestamp(0), deleted integer);"
                       "CREATE TABLE t_betrag (id varchar(40) PRIMARY KEY, betrag numeric(10,2), deleted integer);"
                       "CREATE TABLE t_pos (id varchar(40) PRIMARY KEY, daten_id varchar(40), txt varchar(20),"
                       " deleted integer);");
    }
    void SetUp() override
    {
        StdFormDatabase::SetUp();
        db->exec("TRUNCATE t_daten; INSERT INTO t_daten VALUES ('A1', 'eins', 0), ('A2', 'zwei', 0), "
                 "('A3', 'drei', 0), ('A4', 'vier', 0);"
                 "TRUNCATE t_termin; INSERT INTO t_termin VALUES ('T1', '2026-03-20 10:00', 0);"
                 "TRUNCATE t_betrag; INSERT INTO t_betrag VALUES ('B1', 10, 0);"
                 "TRUNCATE t_pos; INSERT INTO t_pos VALUES ('P1', 'A1', 'pos eins', 0), ('P2', 'A2', 'pos zwei', 0);");
    }

    std::unique_ptr<TfrmDaten> makeForm(bool WithGrid, const QString &SQL = AllRows)
    {
        auto form = std::make_unique<TfrmDaten>(WithGrid);
        form->setConnection(conn.get());
        form->ds0->setConnection(conn.get());
        EXPECT_EQ(data_request_conn(conn.get(), form->ds0, SQL, QString(), true), 0);
        form->setDataSource(form->ds0);
        if (WithGrid)
            form->gList->setDataSource(form->ds0);
        form->ovkStdFormParamsObj()->Localmessage = true;
        return form;
    }
    static QList<bool> navigation(const TfrmDaten &Form)
    {
        return { Form.actFirst->isEnabled(), Form.actPrior->isEnabled(), Form.actNext->isEnabled(),
            Form.actLast->isEnabled() };
    }
    static void setBez(TfrmDaten &Form, const QString &Text)
    {
        Form.cds0->Edit();
        Form.cds0->FieldByName(QStringLiteral("BEZ"))->setAsString(Text);
        Form.cds0->Post();
    }
    // The grid in edit mode, its second column a memo cell with the text editor button, whose editor is opened on
    // the first row; the editor, or none when it did not open with the focus.
    static QLineEdit *openMemoCell(TfrmDaten &Form)
    {
        Form.gList->SetovkGridModus(ovkEditGrid);
        activateWindow(&Form);
        QTableView *view = Form.gList->view();
        view->setItemDelegateForColumn(1, Form.ovkEditRepositoryMemoItem);
        view->setCurrentIndex(view->model()->index(0, 1));
        view->edit(view->currentIndex());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return editor && view->viewport()->isAncestorOf(editor) ? editor : nullptr;
    }
    QString bezOf(const char *Id) const
    {
        return db->scalar(
            QStringLiteral("SELECT coalesce(bez, '') FROM t_daten WHERE id = '%1'").arg(QLatin1String(Id)));
    }
    // Binds Bound, a new edit at the top of the form, to Field, puts a line edit below it to leave it for, shows the
    // form and types Typed over the edit's whole text; the line edit.
    template <class Edit> static QLineEdit *typeInto(TfrmDaten &Form, Edit *Bound, const char *Field, const char *Typed)
    {
        setControlAlign(Bound, alTop);
        Bound->setDataSource(Form.ds0);
        Bound->setDataField(QString::fromLatin1(Field));
        auto *next = new QLineEdit(&Form);
        setControlAlign(next, alBottom);
        activateWindow(&Form);
        Bound->setFocus();
        typeWindowKey(Bound, Qt::Key_A, Qt::ControlModifier);
        for (const QChar ch : QString::fromLatin1(Typed))
            typeWindowKey(Bound, ch.unicode(), Qt::NoModifier, QString(ch));
        return next;
    }
    // Opens the editor of the cell in Column of the first row of the grid, made editable, in its shown window and
    // types Typed over its text, leaving the editor open.
    static void typeIntoCell(TovkDBGrid &Grid, int Column, const char *Typed)
    {
        Grid.SetovkGridModus(ovkEditGrid);
        activateWindow(Grid.window());
        QTableView *view = Grid.view();
        view->setCurrentIndex(view->model()->index(0, Column));
        view->edit(view->currentIndex());
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && view->viewport()->isAncestorOf(editor));
        typeWindowKey(editor, Qt::Key_A, Qt::ControlModifier);
        for (const QChar ch : QString::fromLatin1(Typed))
            typeWindowKey(editor, ch.unicode(), Qt::NoModifier, QString(ch));
    }
    static void pressKey(QWidget *Target, int Key)
    {
        QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier);
        QApplication::sendEvent(Target, &press);
    }
    // A click on the row, as the mouse gives it; a double click follows it with a second press, given as a double
    // click, and release.
    static void clickRow(TovkDBGrid &Grid, int Row, bool Double = false)
    {
        QWidget *viewport = Grid.view()->viewport();
        const QPoint at = Grid.view()->visualRect(Grid.view()->model()->index(Row, 1)).center();
        QList<QEvent::Type> types { QEvent::MouseButtonPress, QEvent::MouseButtonRelease };
        if (Double)
            types << QEvent::MouseButtonDblClick << QEvent::MouseButtonRelease;
        for (const QEvent::Type type : types) {
            QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
    }
};

TEST_F(StdFormDB, withoutAListTheNavigationFollowsTheRecordNumber)
{
    auto form = makeForm(false);
    const struct {
        int recNo;
        QList<bool> enabled;
    } cases[] = {
        { 1, { false, false, true, true } },
        { 2, { true, true, true, true } },
        { 4, { true, true, false, false } },
    };
    for (const auto &c : cases) {
        form->cds0->setRecNo(c.recNo);
        form->checkNavigateButtons(form->DataSource());
        EXPECT_EQ(navigation(*form), c.enabled) << c.recNo;
    }
    form->cds0->Close();
    form->checkNavigateButtons(form->DataSource());
    EXPECT_EQ(navigation(*form), QList<bool>({ false, false, false, false }));
}

TEST_F(StdFormDB, withAListTheNavigationIsOnUnlessBlockedOrEmpty)
{
    auto form = makeForm(true);
    form->cds0->setRecNo(1);
    form->checkNavigateButtons(form->DataSource());
    EXPECT_EQ(navigation(*form), QList<bool>({ true, true, true, true })) << "also on the first record";
    form->bNoRecordchange = true;
    form->checkNavigateButtons(form->DataSource());
    EXPECT_EQ(navigation(*form), QList<bool>({ false, false, false, false })) << "blocked";
    auto empty = makeForm(true, NoRows);
    empty->checkNavigateButtons(empty->DataSource());
    EXPECT_EQ(navigation(*empty), QList<bool>({ false, false, false, false })) << "empty";
}

// A filter changes the rows but not the record: no scroll, yet the counter must not keep the old count.
TEST_F(StdFormDB, theRecordCounterFollowsAFilterThatKeepsTheRecord)
{
    for (const bool withGrid : { false, true }) {
        auto form = makeForm(withGrid);
        form->show();
        QApplication::processEvents();
        EXPECT_EQ(form->statusSections()->text(0), QStringLiteral("1/4 Sätze")) << withGrid;
        form->cds0->setFilter(QStringLiteral("BEZ <> 'zwei'"));
        form->cds0->setFiltered(true);
        QApplication::processEvents();
        EXPECT_EQ(form->cds0->FieldByName(QStringLiteral("ID"))->AsString(), QStringLiteral("A1")) << withGrid;
        EXPECT_EQ(form->statusSections()->text(0), QStringLiteral("1/3 Sätze")) << withGrid;
        form->cds0->setFiltered(false);
        QApplication::processEvents();
        EXPECT_EQ(form->statusSections()->text(0), QStringLiteral("1/4 Sätze")) << withGrid;
    }
}

TEST_F(StdFormDB, theNavigationActionsMoveAndAnInvalidDirectionRaises)
{
    for (const bool withGrid : { false, true }) {
        auto form = makeForm(withGrid);
        form->show();
        form->actLast->trigger();
        EXPECT_EQ(form->cds0->RecNo(), 4) << withGrid;
        EXPECT_FALSE(form->timerScroll->isActive()) << "a navigation refreshes at once";
        form->actPrior->trigger();
        EXPECT_EQ(form->cds0->RecNo(), 3) << withGrid;
        form->actFirst->trigger();
        EXPECT_EQ(form->cds0->RecNo(), 1) << withGrid;
        EXPECT_THROW(form->navigate(static_cast<TNavDirection>(7)), Exception);
    }
}

// A text typed into a cell of a detail grid whose editor is still open goes into the detail's record before the
// navigation moves the master, instead of going with the editor when the detail shows the next master's rows.
TEST_F(StdFormDB, theNavigationKeepsTheTextOfAnOpenDetailCellEditor)
{
    auto form = makeForm(false);
    TovkDatasource detail;
    detail.setConnection(conn.get());
    detail.SetDataMode(dm_Default);
    ASSERT_EQ(data_request_conn(conn.get(), &detail,
                  QStringLiteral("select id, daten_id, txt, deleted from t_pos order by id"), QString(), true),
        0);
    detail.DataSet()->setIndexFieldNames(QStringLiteral("DATEN_ID"));
    detail.DataSet()->setMasterFields(QStringLiteral("ID"));
    detail.DataSet()->setMasterSource(form->ds0);
    auto *positions = new TovkDBGrid(form.get());
    positions->setObjectName(QStringLiteral("gPos"));
    setControlAlign(positions, alClient);
    positions->setDataSource(&detail);
    typeIntoCell(*positions, 2, "neu");
    form->actNext->trigger();
    EXPECT_EQ(form->cds0->FieldByName(QStringLiteral("ID"))->AsString(), QStringLiteral("A2"));
    EXPECT_EQ(apply_updates(conn.get(), &detail, QStringLiteral("J"), 0), 0);
    conn->commit();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(daten_id || '=' || txt, ',' ORDER BY id) FROM t_pos")),
        QStringLiteral("A1=neu,A2=pos zwei"));
}

TEST_F(StdFormDB, arrowKeysDelayTheDetailsAndAMouseClickRefreshesAtOnce)
{
    auto form = makeForm(true);
    form->show();
    QApplication::processEvents();
    form->gList->view()->setFocus();
    form->gList->view()->setCurrentIndex(form->gList->view()->model()->index(0, 1));
    form->timerScroll->stop();
    const int before = form->refreshes;
    pressKey(form->gList->view(), Qt::Key_Down);
    EXPECT_EQ(form->cds0->RecNo(), 2);
    EXPECT_TRUE(form->timerScroll->isActive());
    EXPECT_EQ(form->timerScroll->interval(), 600);
    EXPECT_EQ(form->refreshes, before) << "no refresh while the keys move";

    form->setScrollDelay(0);
    pressKey(form->gList->view(), Qt::Key_Down);
    EXPECT_EQ(form->refreshes, before);
    for (int i = 0; i < 5 && form->timerScroll->isActive(); ++i)
        QApplication::processEvents();
    EXPECT_EQ(form->refreshes, before + 1) << "one refresh once the keys rest";
    EXPECT_EQ(form->ovkStdFormParamsObj()->Localmessage, true);
    EXPECT_EQ(form->statusSections()->text(0), QStringLiteral("3/4 Sätze"));

    form->setScrollDelay(600);
    clickRow(*form->gList, 0);
    EXPECT_EQ(form->cds0->RecNo(), 1);
    EXPECT_FALSE(form->timerScroll->isActive());
    EXPECT_EQ(form->refreshes, before + 2);
}

// The list of an initialised form edits the row the clerk double-clicks, and its commands are checked again for each
// row the clerk goes to: here the form allows no edit of the row A3.
TEST_F(StdFormDB, aDoubleClickOnAListRowEditsItAndTheListsCommandsFollowTheRow)
{
    auto form = makeForm(true);
    TovkCallParams params;
    InitCallParamsConn(conn.get(), nullptr, params);
    ASSERT_EQ(form->FormInitParams(params), 0);
    const auto id = [&] { return form->cds0->FieldByName(QStringLiteral("ID"))->AsString(); };
    QStringList edited;
    form->gList->OnBeforeEditEntry = [&](QObject *, bool &) { edited << id(); };
    QAction *edit = form->gList->gridAction(QStringLiteral("actovkGridEdit"));
    ASSERT_NE(edit, nullptr);
    form->gList->AfterCheckActions = [&](QObject *, bool &) { edit->setEnabled(edit->isEnabled() && id() != u"A3"); };
    activateWindow(form.get());

    clickRow(*form->gList, 1, true);
    QApplication::processEvents();
    EXPECT_EQ(edited, QStringList { QStringLiteral("A2") });

    const struct {
        int row;
        bool editable;
    } rows[] = { { 2, false }, { 0, true }, { 2, false }, { 3, true } };
    for (const auto &r : rows) {
        clickRow(*form->gList, r.row);
        QApplication::processEvents();
        EXPECT_EQ(edit->isEnabled(), r.editable) << id().toStdString();
    }
}

TEST_F(StdFormDB, theToolBarFollowsRightsRecordAndShowMode)
{
    const struct {
        const char *name;
        const char *params;
        bool empty;
        bool show;
        // new, edit, save, OK, cancel, duplicate, delete, print, export
        QList<bool> enabled;
    } cases[] = {
        { "editable", "", false, false, { true, true, true, true, true, true, true, true, true } },
        { "empty", "", true, false, { true, false, false, false, false, false, false, true, true } },
        { "read-only", "canEdit=0", false, false, { false, false, false, false, false, false, false, true, true } },
        { "no delete", "canDel=0", false, false, { true, true, true, true, true, true, false, true, true } },
        { "no duplicate", "canDuplicate=0", false, false, { true, true, true, true, true, false, true, true, true } },
        { "show mode", "", false, true, { false, false, false, false, false, false, false, true, true } },
    };
    for (const auto &c : cases) {
        auto form = makeForm(false, c.empty ? NoRows : AllRows);
        form->ovkStdFormParamsObj()->Params = QString::fromLatin1(c.params).split(u'\n', Qt::SkipEmptyParts);
        form->setShowMode(c.show);
        form->refreshToolbar();
        const QList<bool> enabled { form->actNew->isEnabled(), form->actEdit->isEnabled(), form->actSave->isEnabled(),
            form->actOK->isEnabled(), form->actCancel->isEnabled(), form->actDuplicate->isEnabled(),
            form->actDel->isEnabled(), form->actPrint->isEnabled(), form->actExport->isEnabled() };
        EXPECT_EQ(enabled, c.enabled) << c.name;
    }
    auto closed = makeForm(false);
    closed->cds0->Close();
    closed->refreshToolbar();
    for (QAction *a : { closed->actNew, closed->actEdit, closed->actDuplicate, closed->actDel, closed->actSave,
             closed->actOK, closed->actCancel, closed->actPrint, closed->actExport })
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(StdFormDB, aSaveSucceedsFailsInApplyOrRaises)
{
    const struct {
        const char *name;
        const char *bez;
        bool raises;
        // The save's mode and the answer to its question ("JN" asks).
        const char *mode;
        qint32 answer;
        // Run by a second session between the edit and the save.
        const char *meanwhile;
        int result;
        const char *status;
        const char *saved;
        int kept;
    } cases[] = {
        { "success", "neu", false, "j", 0, "", 0, "Formulardaten speichern...Ok", "neu", 0 },
        { "refused by the database", "viel zu lang fuer die Spalte", false, "j", 0, "", -1,
            "Formulardaten speichern...Fehler", "eins", 1 },
        { "raising", "neu", true, "j", 0, "", -1, "Formulardaten speichern...Fehler", "eins", 1 },
        { "cancelled by the user", "neu", false, "JN", ovkIO_AnswerCancel, "", 99, "Formulardaten speichern...Abbruch",
            "eins", 1 },
        // The update meets no row: a refusal that carries no database error number.
        { "deleted by another session", "neu", false, "j", 0, "DELETE FROM t_daten WHERE id = 'A1'", -1,
            "Formulardaten speichern...Fehler", "", 1 },
    };
    for (const auto &c : cases) {
        db->exec("DELETE FROM t_daten WHERE id = 'A1'; INSERT INTO t_daten VALUES ('A1', 'eins', 0)");
        auto form = makeForm(false);
        form->show();
        form->cds0->setRecNo(1);
        setBez(*form, QString::fromLatin1(c.bez));
        if (c.raises)
            form->OnSaveData
                = [](QObject *, int &, const QString &, bool &) { throw Exception(QStringLiteral("Speicherfehler")); };
        if (*c.meanwhile)
            db->exec(QString::fromLatin1(c.meanwhile));
        io.clear();
        if (c.answer)
            io.answer(c.answer);
        EXPECT_EQ(form->doSave(QString::fromLatin1(c.mode), false), c.result) << c.name;
        conn->commit();
        EXPECT_EQ(form->statusSections()->text(2), QString::fromLatin1(c.status)) << c.name;
        EXPECT_FALSE(form->cds0->ControlsDisabled()) << c.name;
        EXPECT_FALSE(form->bSaveInProgress) << c.name;
        EXPECT_EQ(bezOf("A1"), QString::fromUtf8(c.saved)) << c.name;
        EXPECT_EQ(form->cds0->ChangeCount(), c.kept) << c.name;
        if (c.raises) {
            EXPECT_TRUE(io.texts(QStringLiteral("Error")).join(u'|').contains(QStringLiteral("from dosave()")));
        }
    }
}

TEST_F(StdFormDB, anExceptionWhileSavingTheDataIsAFailure)
{
    auto form = makeForm(false);
    form->show();
    form->OnCheckChangecount = [](QObject *, int &, bool &) { throw Exception(QStringLiteral("Zählfehler")); };
    EXPECT_EQ(form->doSaveData(QStringLiteral("j")), -1);
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).join(u'|').contains(QStringLiteral("from saveData()")));
}

TEST_F(StdFormDB, saveAndCloseSavesAndLeavesTheFormOpen)
{
    auto form = makeForm(false);
    form->show();
    form->cds0->setRecNo(2);
    setBez(*form, QStringLiteral("geändert"));
    form->actOK->trigger();
    conn->commit();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(bezOf("A2"), QStringLiteral("geändert"));
}

// "Speichern und Schließen" takes Ctrl with either Enter key, the one of the number block too.
TEST_F(StdFormDB, ctrlEnterOfEitherEnterKeySavesAndCloses)
{
    const struct {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        { "Ctrl+Return", Qt::Key_Return, Qt::ControlModifier },
        { "Ctrl+Enter of the number block", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier },
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(k.what);
        auto form = makeForm(false);
        auto *edit = new QLineEdit(form.get());
        setControlAlign(edit, alTop);
        int saves = 0;
        QObject::connect(form->actOK, &QAction::triggered, [&saves] { ++saves; });
        activateWindow(form.get());
        edit->setFocus();
        QApplication::processEvents();
        typeWindowKey(edit, k.key, k.modifiers);
        QApplication::processEvents();
        EXPECT_EQ(saves, 1);
    }
}

TEST_F(StdFormDB, deletingAnEmptyDataSetCallsNoDelEntryButEndsTheModes)
{
    auto form = makeForm(false, NoRows);
    int delEntries = 0;
    form->OnDelEntry = [&delEntries](QObject *, int &, bool &) { ++delEntries; };
    form->setNewMode(true);
    EXPECT_EQ(form->doDelete(), 0);
    EXPECT_EQ(delEntries, 0);
    EXPECT_FALSE(form->isNewMode());
    EXPECT_FALSE(form->isDeleteMode());
}

TEST_F(StdFormDB, aRaisingDelEntryStillEndsTheModesAndEnablesTheControls)
{
    auto form = makeForm(false);
    form->OnDelEntry = [](QObject *, int &, bool &) { throw Exception(QStringLiteral("Löschfehler")); };
    form->setNewMode(true);
    EXPECT_THROW(form->doDelete(), Exception);
    EXPECT_FALSE(form->isNewMode());
    EXPECT_FALSE(form->isDeleteMode());
    EXPECT_FALSE(form->cds0->ControlsDisabled());
}

TEST_F(StdFormDB, deleteAsksAndMarksTheRecordDeleted)
{
    auto form = makeForm(false);
    form->cds0->setRecNo(3);
    io.answer(ovkIO_AnswerNo);
    form->actDel->trigger();
    EXPECT_EQ(form->cds0->FieldByName(QStringLiteral("DELETED"))->AsInteger(), 0);
    io.answer(ovkIO_AnswerOkYes);
    form->actDel->trigger();
    EXPECT_EQ(io.questions().size(), 2);
    EXPECT_EQ(io.questions().last().text, QStringLiteral("Wollen Sie den aktuellen Eintrag löschen?"));
    // Marked deleted, the record leaves the shown ones; the mark waits to be saved.
    EXPECT_EQ(form->cds0->RecordCount(), 3);
    EXPECT_EQ(form->cds0->ChangeCount(), 1);
}

TEST_F(StdFormDB, duplicateCopiesTheRecordWithANewKey)
{
    auto form = makeForm(false);
    form->cds0->setRecNo(2);
    form->actDuplicate->trigger();
    if (form->cds0->State() != TDataSetState::dsBrowse)
        form->cds0->Post();
    EXPECT_EQ(form->cds0->RecordCount(), 5);
    EXPECT_EQ(form->cds0->FieldByName(QStringLiteral("BEZ"))->AsString(), QStringLiteral("zwei"));
    EXPECT_NE(form->cds0->FieldByName(QStringLiteral("ID"))->AsString(), QStringLiteral("A2"));
    auto closed = makeForm(false);
    closed->cds0->Close();
    EXPECT_EQ(closed->doDuplicate(), -1);
}

// New and duplicate take what is typed into the focused edit or the open editor of a grid cell into the record first:
// the record keeps it and its copy has it, instead of the cell's text going with its editor and the copy being made
// of the record as it was before the typing.
TEST_F(StdFormDB, newAndDuplicateTakeTheTextTypedIntoTheRecordFirst)
{
    const struct {
        bool inCell;
        bool duplicate;
        const char *stored;
    } cases[] = {
        { false, true, "A1=neu,A2=zwei,A3=drei,A4=vier,copy=neu" },
        { true, true, "A1=neu,A2=zwei,A3=drei,A4=vier,copy=neu" },
        { true, false, "A1=neu,A2=zwei,A3=drei,A4=vier,copy=leer" },
    };
    for (const auto &c : cases) {
        db->exec("DELETE FROM t_daten WHERE id NOT LIKE 'A_'; UPDATE t_daten SET bez = 'eins' WHERE id = 'A1'");
        auto form = makeForm(true);
        form->OnNewEntry = [&form](QObject *, int &, bool &) {
            form->ds0->appendOvk(false);
            form->cds0->FieldByName(QStringLiteral("BEZ"))->setAsString(QStringLiteral("leer"));
        };
        if (c.inCell)
            typeIntoCell(*form->gList, 1, "neu");
        else
            typeInto(*form, new TovkDBEdit(form.get()), "BEZ", "neu");
        (c.duplicate ? form->actDuplicate : form->actNew)->trigger();
        form->actSave->trigger();
        conn->commit();
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(CASE WHEN id LIKE 'A_' THEN id ELSE 'copy' END || '=' "
                                            "|| bez, ',' ORDER BY id LIKE 'A_' DESC, id) FROM t_daten")),
            QString::fromLatin1(c.stored))
            << c.inCell << c.duplicate;
    }
}

// A new entry that its handler refuses or that raises leaves new mode off: a later discard of the form's changes
// would otherwise take the record the clerk stands on for the new one and mark it deleted, which the next save sends.
TEST_F(StdFormDB, aNewEntryThatFailsLeavesNoNewModeThatADiscardWouldDeleteTheRecordBy)
{
    for (const bool raises : { false, true }) {
        auto form = makeForm(true);
        form->cds0->setRecNo(1);
        form->OnNewEntry = [raises](QObject *, int &result, bool &done) {
            if (raises)
                throw std::runtime_error("Neuanlage gescheitert");
            result = 1;
            done = true;
        };
        form->actNew->trigger();
        EXPECT_FALSE(form->isNewMode()) << raises;
        setBez(*form, QStringLiteral("neu"));
        form->doCancel();
        EXPECT_EQ(QString(form->cds0->FieldByName(QStringLiteral("ID"))->AsString() + u'/')
                + form->cds0->FieldByName(QStringLiteral("DELETED"))->AsString(),
            QStringLiteral("A1/0"))
            << raises;
    }
}

TEST_F(StdFormDB, theSearchAsksForThePatternAndTellsWhenNothingIsFound)
{
    auto form = makeForm(true);
    form->show();
    QApplication::processEvents();
    form->gList->view()->setCurrentIndex(form->gList->view()->model()->index(0, 1));
    QString seen;
    answerInputDialog(QStringLiteral("drei"), &seen);
    form->actFind->trigger();
    EXPECT_EQ(seen, QStringLiteral("Suche in Spalte 'BEZ'|Suchwort: (#* möglich):|"));
    EXPECT_EQ(form->cds0->FieldByName(QStringLiteral("ID"))->AsString(), QStringLiteral("A3"));
    EXPECT_EQ(form->sFindValue, QStringLiteral("drei"));

    answerInputDialog(QStringLiteral("fünf"));
    form->actFind->trigger();
    EXPECT_EQ(io.texts(QStringLiteral("Info")).value(0), QStringLiteral("fünf wurde nicht gefunden."));
    EXPECT_EQ(form->cds0->FieldByName(QStringLiteral("ID"))->AsString(), QStringLiteral("A3"));
}

TEST_F(StdFormDB, aStatusBarOf600PixelsHasTheFiveSections)
{
    EXPECT_EQ(StatusSections::widthsFor(600), QList<int>({ 100, 100, 120, 200, 80 }));
    auto form = makeForm(false);
    form->show();
    form->resize(600, 300);
    QApplication::processEvents();
    ASSERT_EQ(form->statusbar1->width(), 600);
    EXPECT_EQ(form->statusSections()->widths(), QList<int>({ 100, 100, 120, 200, 80 }));
}

// A section's tip shows its text as the section does: a status message carries names and statements, and a tag
// among them is text, not markup that hides the rest or loads the file an image names.
TEST(StatusSectionTip, showsTheSectionsTextAsItIs)
{
    StatusSections sections;
    sections.resize(600, 20);
    sections.applyWidths(600);
    sections.show();
    QApplication::processEvents();
    const QString text = QStringLiteral("where nr<b and nr>5 <!-- bis hier");
    sections.setText(2, text);
    const QPoint inside(250, 10);
    QHelpEvent help(QEvent::ToolTip, inside, sections.mapToGlobal(inside));
    QApplication::sendEvent(&sections, &help);
    const QString tip = QToolTip::text();
    QToolTip::hideText();
    EXPECT_EQ(shownTip(tip), text) << tip.toStdString();
}

TEST_F(StdFormDB, standAloneGrantsTheAdministratorRightsOnlyAfterALogIn)
{
    for (const bool loggedIn : { false, true }) {
        setGlo("GloStandAlone", QStringLiteral("1"));
        for (const char *right : { "GloIsAdmin", "GloIsSuperAdmin", "GloIsTAVEKAdmin" })
            setGlo(right, QStringLiteral("0"));
        SetStandAloneLoginCheck(loggedIn ? TovkStandAloneLoginCheck([] { return true; }) : nullptr);
        TfrmDaten form(false);
        TovkCallParams params;
        InitCallParamsConn(conn.get(), nullptr, params);
        EXPECT_EQ(form.FormInitParams(params), 0);
        for (const char *right : { "GloIsAdmin", "GloIsSuperAdmin", "GloIsTAVEKAdmin" })
            EXPECT_EQ(glo(right), loggedIn ? "1" : "0") << right << " logged in " << loggedIn;
        EXPECT_TRUE(form.ovkStdFormParamsObj()->Localmessage);
    }
    SetStandAloneLoginCheck(nullptr);
}

// The edit is a posted record or a text still in the open editor of a grid cell: the question counts either, instead
// of the form closing without a question while the cell's text went with its editor.
TEST_F(StdFormDB, theCloseQuestionSavesDiscardsOrKeepsTheFormOpen)
{
    const struct {
        int answer;
        bool closed;
        const char *saved;
    } cases[] = {
        { ovkIO_AnswerOkYes, true, "neu" },
        { ovkIO_AnswerNo, true, "eins" },
        { ovkIO_AnswerCancel, false, "eins" },
    };
    io.BatchStart();
    for (const bool inCellEditor : { false, true }) {
        for (const auto &c : cases) {
            db->exec("UPDATE t_daten SET bez = 'eins' WHERE id = 'A1'");
            auto form = makeForm(inCellEditor);
            activateWindow(form.get());
            form->cds0->setRecNo(1);
            if (inCellEditor)
                typeIntoCell(*form->gList, 1, "neu");
            else
                setBez(*form, QStringLiteral("neu"));
            io.answer(c.answer);
            EXPECT_EQ(form->close(), c.closed) << inCellEditor << c.answer;
            conn->commit();
            EXPECT_EQ(io.pendingAnswers(), 0) << inCellEditor << c.answer << ": not asked";
            EXPECT_EQ(bezOf("A1"), QString::fromLatin1(c.saved)) << inCellEditor << c.answer;
            EXPECT_EQ(form->bCloseQuery, c.closed) << inCellEditor << c.answer;
            if (!c.closed)
                EXPECT_EQ(form->cds0->FieldByName(QStringLiteral("BEZ"))->AsString(), QStringLiteral("neu"));
        }
    }
    io.BatchEnd();
}

TEST_F(StdFormDB, theActionsHaveTheirCaptionsAndHints)
{
    TfrmDaten form(false);
    const struct {
        const char *name, *caption, *hint;
    } cases[] = {
        { "actNew", "&Neu", "Neu" },
        { "actCut", "A&uschneiden", "Auschneiden" },
        { "actFilterEdit", "Filter bearbeiten...", "Filter bearbeiten" },
        { "actPrint", "Liste &drucken", "Aktuelles Dokument auf Standarddrucker drucken" },
        { "actQMDoc", "QM-Dokumente", "QM-Dokumente" },
    };
    for (const auto &c : cases) {
        QAction *a = form.action(QString::fromLatin1(c.name));
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(c.hint));
    }
    EXPECT_EQ(form.actOK->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));
    EXPECT_THROW(TfrmDaten(false).getConnection(), Exception);
}

TEST_F(StdFormDB, theExportTakesTheLastChoiceOfTheFormAndStoresTheNewOne)
{
    // A user with a record keeps the parameters in the host.
    setGlo("GloUserSID", QStringLiteral("5"));
    auto form = makeForm(true);
    form->ovkStdFormParamsObj()->Formname_Label = QStringLiteral("frmDaten_7");
    const auto param = [](const char *Ident) {
        return getUserParam(
            QStringLiteral("Formulare"), QStringLiteral("frmDaten_7"), QString::fromLatin1(Ident), QStringLiteral("-"));
    };
    EXPECT_FALSE(form->doExport(form->gList, form->ds0)) << "nothing shows without the dialog";
    EXPECT_EQ(param("ExportFile"), QStringLiteral("-"));
    QStringList seen;
    SetFormExportDialogHook([&seen](QWidget *, QWidget *Control, TDataSource *Source, int &FormatIndex,
                                const QString &FileName, const QString &FilePath, QString &ChosenFile, bool &bOpen) {
        seen << Control->objectName() + u'|' + Source->objectName() + u'|' + QString::number(FormatIndex) + u'|'
                + FileName + u'|' + FilePath + u'|' + QString::number(bOpen);
        FormatIndex = 1;
        ChosenFile = QStringLiteral("/tmp/export/betriebe.xlsx");
        bOpen = true;
        return true;
    });
    EXPECT_TRUE(form->doExport(form->gList, form->ds0));
    EXPECT_TRUE(form->doExport(form->gList, form->ds0));
    SetFormExportDialogHook(nullptr);
    EXPECT_EQ(seen,
        QStringList({ QStringLiteral("gList|ds0|0|||0"), QStringLiteral("gList|ds0|1|betriebe.xlsx|/tmp/export|1") }));
}

TEST_F(StdFormDB, cutCopyAndPasteWorkOnTheFocusedEditAndAGridCopiesItsCells)
{
    auto form = makeForm(true);
    auto *edit = new QLineEdit(form.get());
    setControlAlign(edit, alTop);
    form->show();
    QApplication::setActiveWindow(form.get());
    edit->setText(QStringLiteral("Kiel"));
    edit->setFocus();
    edit->selectAll();
    form->actCut->trigger();
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Kiel"));
    form->actPaste->trigger();
    form->actPaste->trigger();
    EXPECT_EQ(edit->text(), QStringLiteral("KielKiel"));

    form->gList->view()->setFocus();
    form->gList->view()->setCurrentIndex(form->gList->view()->model()->index(1, 1));
    form->actCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("zwei"));
}

// The form and its list grid both carry Ctrl+Shift+P: the list prints itself while it has the focus, and the form's
// print runs from any other control.
TEST_F(StdFormDB, ctrlShiftPPrintsTheFocusedListOrRunsTheFormsPrint)
{
    auto form = makeForm(true);
    auto *edit = new QLineEdit(form.get());
    setControlAlign(edit, alTop);
    TovkCallParams params;
    InitCallParamsConn(conn.get(), nullptr, params);
    ASSERT_EQ(form->FormInitParams(params), 0);
    activateWindow(form.get());
    int formPrints = 0;
    int listPrints = 0;
    QObject::connect(form->actPrint, &QAction::triggered, [&formPrints] { ++formPrints; });
    QObject::connect(form->gList->gridAction(QStringLiteral("actGrid99Print")), &QAction::triggered,
        [&listPrints] { ++listPrints; });
    const QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));

    form->gList->view()->setFocus();
    QApplication::processEvents();
    printToFileInDialog(pdf);
    typeWindowKey(form->gList->view(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(listPrints, 1);
    EXPECT_EQ(formPrints, 0);
    EXPECT_TRUE(QFile::exists(pdf));

    activateWindow(form.get());
    edit->setFocus();
    QApplication::processEvents();
    typeWindowKey(edit, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(formPrints, 1);
    EXPECT_EQ(listPrints, 1);
}

// A disabled edit is read-only: the form's "Einfügen" and "Ausschneiden" leave it as its keys do.
TEST_F(StdFormDB, theFormsPasteAndCutLeaveADisabledEditAndItsFieldAlone)
{
    for (QAction *TfrmDaten::*command : { &TfrmDaten::actPaste, &TfrmDaten::actCut }) {
        auto form = makeForm(false);
        auto *edBez = new TovkDBEdit(form.get());
        QLineEdit *next = typeInto(*form, edBez, "BEZ", "");
        edBez->enable(false, false);
        QApplication::clipboard()->setText(QStringLiteral("Fremd"));
        edBez->selectAll();
        (form.get()->*command)->trigger();
        EXPECT_EQ(edBez->text(), QStringLiteral("eins")) << (form.get()->*command)->objectName().toStdString();
        next->setFocus();
        QApplication::processEvents();
        form->actSave->trigger();
        conn->commit();
        EXPECT_EQ(bezOf("A1"), QStringLiteral("eins")) << (form.get()->*command)->objectName().toStdString();
    }
}

TEST_F(StdFormDB, ctrlAltKeysDropDownTheMenusOfTheToolButtons)
{
    auto form = makeForm(false);
    form->show();
    QString dropped;
    QTimer::singleShot(0, [&dropped] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            dropped = popup->objectName();
            popup->close();
        }
    });
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    QApplication::sendEvent(form.get(), &press);
    EXPECT_EQ(dropped, QStringLiteral("popReport"));
    EXPECT_TRUE(press.isAccepted());
}

// The hidden edit under the tool bars only takes the focus for a moment on saving: Tab never stops in it.
TEST_F(StdFormDB, tabPassesTheHiddenEditAndASaveStillMovesTheFocusThroughIt)
{
    auto form = makeForm(true);
    auto *bez = new QLineEdit(form.get());
    setControlAlign(bez, alBottom);
    activateWindow(form.get());
    bez->setFocus();
    QStringList reached;
    for (int i = 0; i < 4; ++i) {
        typeWindowKey(QApplication::focusWidget(), Qt::Key_Tab, Qt::NoModifier);
        reached << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    EXPECT_FALSE(reached.contains(QStringLiteral("edDummy"))) << reached.join(u',').toStdString();
    bez->setFocus();
    int passes = 0;
    FocusInCounter counter(passes);
    form->edDummy->installEventFilter(&counter);
    form->doSave(QStringLiteral("j"), false);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(QApplication::focusWidget(), bez);
}

// A memo cell with the text editor button whose editor is opened and left without typing writes nothing: a text
// with a bare LF or a lone CR keeps its line ends, and the row has nothing to save.
TEST_F(StdFormDB, aMemoCellWithTheButtonLeftWithoutTypingKeepsItsText)
{
    db->exec("UPDATE t_daten SET bez = 'a' || chr(10) || 'b' || chr(13) || 'c' WHERE id = 'A1'");
    auto form = makeForm(true);
    ASSERT_TRUE(openMemoCell(*form));
    form->gList->view()->setCurrentIndex(form->gList->view()->model()->index(1, 1));
    QApplication::processEvents();
    form->cds0->CheckBrowseMode();
    EXPECT_EQ(form->cds0->ChangeCount(), 0);
    form->actSave->trigger();
    conn->commit();
    EXPECT_EQ(bezOf("A1"), QStringLiteral("a\nb\rc"));
}

TEST_F(StdFormDB, theMemoButtonEditsTheFocusedCellInTheTextEditor)
{
    auto form = makeForm(true);
    form->show();
    form->gList->view()->setCurrentIndex(form->gList->view()->model()->index(1, 1));
    auto *editor = new QLineEdit(form->gList->view()->viewport());
    QString seen;
    setMemoEditTextHook([&seen](const MemoEditRequest &Request, QString &Result) {
        seen = Request.Text + u'|' + Request.Caption + u'|' + Request.FormName + u'|'
            + QString::number(Request.Editable);
        Result = QStringLiteral("zwei und mehr");
        return true;
    });
    form->memoItemButtonClick(editor, 1);
    EXPECT_TRUE(seen.isEmpty()) << "only the first button opens the editor";
    form->memoItemButtonClick(editor, 0);
    setMemoEditTextHook({});
    EXPECT_EQ(seen, QStringLiteral("zwei|Texteingabe|frmDaten|0"));
    EXPECT_EQ(form->cds0->FieldByName(QStringLiteral("BEZ"))->AsString(), QStringLiteral("zwei und mehr"));
}

// The button of a memo cell whose editor holds typed text opens the text editor on that text, and the text editor's
// result is what is saved, instead of the editor opening on the field's text before the typing, which it then
// replaced.
TEST_F(StdFormDB, theMemoButtonOfAnOpenCellEditorTakesTheTypedText)
{
    auto form = makeForm(true);
    QTableView *view = form->gList->view();
    QLineEdit *editor = openMemoCell(*form);
    ASSERT_TRUE(editor);
    editor->end(false);
    typeWindowKey(editor, Qt::Key_X, Qt::NoModifier, QStringLiteral("X"));
    QString seen;
    setMemoEditTextHook([&seen](const MemoEditRequest &Request, QString &Result) {
        seen = Request.Text;
        Result = Request.Text + QStringLiteral(" und mehr");
        return true;
    });
    editor->actions().constFirst()->trigger();
    setMemoEditTextHook({});
    EXPECT_EQ(seen, QStringLiteral("einsX"));
    view->setCurrentIndex(view->model()->index(1, 1));
    form->actSave->trigger();
    conn->commit();
    EXPECT_EQ(bezOf("A1"), QStringLiteral("einsX und mehr"));
}

// A memo cell's editor with the text editor button takes a text longer than 32767 characters whole: left as it came it
// leaves the text, and a letter typed over writes the whole text with it, instead of the line editor's default
// limit cutting everything after the 32767th character.
TEST_F(StdFormDB, aLongMemoStaysWholeInTheCellEditorWithTheButton)
{
    for (const bool typed : { false, true }) {
        SCOPED_TRACE(typed);
        auto form = makeForm(
            true, QStringLiteral("select id, repeat('x', 40000) || 'Ende' as bez, deleted from t_daten order by id"));
        QTableView *view = form->gList->view();
        QLineEdit *editor = openMemoCell(*form);
        ASSERT_TRUE(editor);
        if (typed) {
            editor->home(false);
            editor->del();
            editor->insert(QStringLiteral("A"));
        }
        view->setCurrentIndex(view->model()->index(1, 1));
        QApplication::processEvents();
        form->cds0->First();
        const QString bez = form->cds0->FieldByName(QStringLiteral("BEZ"))->AsString();
        EXPECT_EQ(bez.size(), 40004);
        EXPECT_TRUE(bez.startsWith(typed ? QStringLiteral("Ax") : QStringLiteral("xx"))
            && bez.endsWith(QStringLiteral("Ende")));
    }
}

// The save reads the rows again while the data controls are off: a detail edit shows the saved record afterwards and
// takes the next input, instead of going blank and refusing it.
TEST_F(StdFormDB, afterASaveTheDetailEditShowsTheSavedTextAndTakesInput)
{
    auto form = makeForm(false);
    auto *edBez = new TovkDBEdit(form.get());
    setControlAlign(edBez, alTop);
    edBez->setDataSource(form->ds0);
    edBez->setDataField(QStringLiteral("BEZ"));
    activateWindow(form.get());
    edBez->setFocus();
    typeWindowKey(edBez, Qt::Key_X, Qt::NoModifier, QStringLiteral("X"));
    form->actSave->trigger();
    conn->commit();
    EXPECT_EQ(bezOf("A1"), QStringLiteral("einsX"));
    EXPECT_EQ(edBez->text(), QStringLiteral("einsX"));
    typeWindowKey(edBez, Qt::Key_Y, Qt::NoModifier, QStringLiteral("Y"));
    form->actSave->trigger();
    conn->commit();
    EXPECT_EQ(bezOf("A1"), QStringLiteral("einsXY"));
}

// A date edit left with a text that is no date keeps the text and the record stays in edit; the save that follows
// fails with the date's error, instead of posting the record without the edits and reporting "Ok" while the typed
// date and time are thrown away.
TEST_F(StdFormDB, aSaveFailsWhileADateEditHoldsATextThatIsNoDate)
{
    const struct {
        const char *name;
        bool withTime;
    } cases[] = { { "date edit", false }, { "date-time edit", true } };
    for (const auto &c : cases) {
        auto form = makeForm(false, QStringLiteral("select id, zeit, deleted from t_termin order by id"));
        QLineEdit *datePart = nullptr;
        QLineEdit *timePart = nullptr;
        if (c.withTime) {
            auto *edit = new TovkDBDateTimeEdit(form.get());
            setControlAlign(edit, alTop);
            edit->setDataSource(form->ds0);
            edit->setDataField(QStringLiteral("ZEIT"));
            edit->setReadOnly(false);
            datePart = edit->DateEdit();
            timePart = edit->TimeEdit();
        } else {
            auto *edit = new TovkDBDateEdit(form.get());
            setControlAlign(edit, alTop);
            edit->setDataSource(form->ds0);
            edit->setDataField(QStringLiteral("ZEIT"));
            datePart = edit;
        }
        auto *next = new QLineEdit(form.get());
        setControlAlign(next, alBottom);
        activateWindow(form.get());
        datePart->setFocus();
        typeWindowKey(datePart, Qt::Key_A, Qt::ControlModifier);
        for (const QChar ch : QStringLiteral("29.02.2026"))
            typeWindowKey(datePart, ch.unicode(), Qt::NoModifier, QString(ch));
        io.clear();
        if (timePart) {
            typeWindowKey(datePart, Qt::Key_Tab, Qt::NoModifier);
            ASSERT_EQ(QApplication::focusWidget(), timePart) << c.name;
            timePart->setCursorPosition(0);
            for (const QChar ch : QStringLiteral("1100"))
                typeWindowKey(timePart, ch.unicode(), Qt::NoModifier, QString(ch));
        }
        next->setFocus();
        ASSERT_EQ(io.texts(QStringLiteral("Error")).size(), 1) << c.name << ": told once when left";
        form->actSave->trigger();
        conn->commit();
        EXPECT_EQ(form->statusSections()->text(2), QStringLiteral("Formulardaten speichern...Fehler")) << c.name;
        EXPECT_EQ(io.texts(QStringLiteral("Error")).size(), 2) << c.name;
        EXPECT_EQ(datePart->text(), QStringLiteral("29.02.2026")) << c.name;
        if (timePart)
            EXPECT_EQ(timePart->text(), QStringLiteral("11:00")) << c.name;
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT to_char(zeit, 'DD.MM.YYYY HH24:MI') FROM t_termin")),
            QStringLiteral("20.03.2026 10:00"))
            << c.name;
    }
}

// The same for a date edit of a detail data source that the form saves with its edit data sources: the save fails
// with the date's error, instead of posting the detail record without the typed date and reporting "Ok".
TEST_F(StdFormDB, aSaveFailsWhileADateEditOfADetailDataSourceHoldsATextThatIsNoDate)
{
    TovkDatasource detail;
    auto form = makeForm(false);
    detail.setConnection(conn.get());
    detail.SetDataMode(dm_Default);
    ASSERT_EQ(data_request_conn(conn.get(), &detail,
                  QStringLiteral("select id, zeit, deleted from t_termin order by id"), QString(), true),
        0);
    form->EditDataSources()->addDatasource(&detail);
    form->OnSaveData = [&form](QObject *, int &iResult, const QString &, bool &bDone) {
        if (!form->EditDataSources()->ApplyUpdates()) {
            iResult = -1;
            bDone = true;
        }
    };
    auto *edit = new TovkDBDateEdit(form.get());
    setControlAlign(edit, alTop);
    edit->setDataSource(&detail);
    edit->setDataField(QStringLiteral("ZEIT"));
    auto *next = new QLineEdit(form.get());
    setControlAlign(next, alBottom);
    activateWindow(form.get());
    edit->setFocus();
    typeWindowKey(edit, Qt::Key_A, Qt::ControlModifier);
    for (const QChar ch : QStringLiteral("29.02.2026"))
        typeWindowKey(edit, ch.unicode(), Qt::NoModifier, QString(ch));
    io.clear();
    typeWindowKey(edit, Qt::Key_Tab, Qt::NoModifier);
    ASSERT_NE(QApplication::focusWidget(), edit);
    ASSERT_EQ(io.texts(QStringLiteral("Error")).size(), 1) << "told once when left";
    form->actSave->trigger();
    conn->commit();
    EXPECT_EQ(form->statusSections()->text(2), QStringLiteral("Formulardaten speichern...Fehler"));
    EXPECT_EQ(io.texts(QStringLiteral("Error")).size(), 2);
    EXPECT_EQ(edit->text(), QStringLiteral("29.02.2026"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT to_char(zeit, 'DD.MM.YYYY HH24:MI') FROM t_termin")),
        QStringLiteral("20.03.2026 10:00"));
}

// An amount typed with more places than the currency edit shows is rounded half away from zero, as a numeric column
// rounds it, instead of by the double just below it: 2,675 showed as 2,67 and the edit then wrote what it showed.
TEST_F(StdFormDB, theCurrencyEditShowsATypedAmountAsItIsStored)
{
    const struct {
        const char *typed;
        const char *shown;
    } cases[] = {
        { "2,675", "2,68" },
        { "1,005", "1,01" },
        { "-1234,565", "-1234,57" },
    };
    for (const auto &c : cases) {
        auto form = makeForm(false, QStringLiteral("select id, betrag, deleted from t_betrag order by id"));
        auto *amount = new TovkDBCurrencyEdit(form.get());
        QLineEdit *next = typeInto(*form, amount, "BETRAG", c.typed);
        typeWindowKey(amount, Qt::Key_Tab, Qt::NoModifier);
        ASSERT_EQ(QApplication::focusWidget(), next) << c.typed;
        QApplication::processEvents();
        EXPECT_EQ(amount->text(), QString::fromLatin1(c.shown)) << c.typed << ": shown when left";
        form->actSave->trigger();
        conn->commit();
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT replace(betrag::text, '.', ',') FROM t_betrag")),
            QString::fromLatin1(c.shown))
            << c.typed;
        EXPECT_EQ(amount->text(), QString::fromLatin1(c.shown)) << c.typed << ": shown after the save";
    }
}

// A time edit on a date-time field whose text is no time (a typo such as 25:61, an hour typed half) gives way to the
// field's time, whether it is left or the record is saved while it has the focus, instead of writing Null into the
// field and so wiping its date as well.
TEST_F(StdFormDB, aTimeEditWhoseTextIsNoTimeKeepsTheDateAndTimeOfItsField)
{
    const struct {
        const char *typed;
        bool leftFirst;
    } cases[] = { { "2561", true }, { "1", true }, { "2561", false } };
    for (const auto &c : cases) {
        db->exec("UPDATE t_termin SET zeit = '2026-03-20 10:00'");
        auto form = makeForm(false, QStringLiteral("select id, zeit, deleted from t_termin order by id"));
        auto *edit = new TovkDBTimeEdit(form.get());
        QLineEdit *next = typeInto(*form, edit, "ZEIT", c.typed);
        if (c.leftFirst) {
            typeWindowKey(edit, Qt::Key_Tab, Qt::NoModifier);
            ASSERT_EQ(QApplication::focusWidget(), next) << c.typed;
            QApplication::processEvents();
            EXPECT_EQ(edit->text(), QStringLiteral("10:00")) << c.typed << ": shown when left";
        }
        form->actSave->trigger();
        conn->commit();
        EXPECT_EQ(
            db->scalar(QStringLiteral("SELECT coalesce(to_char(zeit, 'DD.MM.YYYY HH24:MI'), 'NULL') FROM t_termin")),
            QStringLiteral("20.03.2026 10:00"))
            << c.typed << " left first " << c.leftFirst;
    }
}

// A text pasted with the keyboard into a one-line edit goes in up to its first line break, as a copied spreadsheet
// cell ends with one, instead of the line break going into the field: "Müller GmbH" + CR LF matched no name.
TEST_F(StdFormDB, aTextEditTakesAPastedTextUpToItsFirstLineBreak)
{
    const struct {
        const char *clip;
        const char *saved;
    } cases[] = {
        { "Müller GmbH\r\n", "Müller GmbH" },
        { "Hafenstr. 5\nKiel", "Hafenstr. 5" },
        { "Kiel", "Kiel" },
    };
    for (const auto &c : cases) {
        auto form = makeForm(false);
        auto *edBez = new TovkDBEdit(form.get());
        QApplication::clipboard()->setText(QString::fromUtf8(c.clip));
        QLineEdit *next = typeInto(*form, edBez, "BEZ", "");
        typeWindowKey(edBez, Qt::Key_V, Qt::ControlModifier);
        typeWindowKey(edBez, Qt::Key_Tab, Qt::NoModifier);
        ASSERT_EQ(QApplication::focusWidget(), next) << c.saved;
        form->actSave->trigger();
        conn->commit();
        EXPECT_EQ(bezOf("A1"), QString::fromUtf8(c.saved));
    }
}

// A text edit on a column of 20 characters takes 20 characters, typed or pasted, umlauts and emoji counting as one,
// and the save stores them, instead of the edit taking any length, so that the save failed with the server's "value too
// long" for the whole record.
TEST_F(StdFormDB, aTextEditTakesNoMoreCharactersThanItsColumnHolds)
{
    const QString longName = QStringLiteral("Ärztekammer Schleswig-Holstein");
    const QString umlauts = QStringLiteral("ÄÖÜäöüßÄÖÜäöüßÄÖÜäöü");
    // One character beyond the BMP, two UTF-16 units.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct {
        const char *name;
        QString text;
        bool pasted;
        QString saved;
    } cases[] = {
        { "typed", longName, false, longName.left(20) },
        { "pasted", longName, true, longName.left(20) },
        { "twenty umlauts", umlauts, false, umlauts },
        { "an emoji as the twentieth character", QString(19, u'x') + emoji, true, QString(19, u'x') + emoji },
        { "twenty-one emoji", emoji.repeated(21), true, emoji.repeated(20) },
    };
    for (const auto &c : cases) {
        db->exec("UPDATE t_daten SET bez = 'eins' WHERE id = 'A1'");
        auto form = makeForm(false);
        auto *edBez = new TovkDBEdit(form.get());
        QLineEdit *next = typeInto(*form, edBez, "BEZ", "");
        typeWindowKey(edBez, Qt::Key_Delete, Qt::NoModifier);
        if (c.pasted) {
            QApplication::clipboard()->setText(c.text);
            typeWindowKey(edBez, Qt::Key_V, Qt::ControlModifier);
        } else {
            for (const QChar ch : c.text)
                typeWindowKey(edBez, ch.unicode(), Qt::NoModifier, QString(ch));
        }
        typeWindowKey(edBez, Qt::Key_Tab, Qt::NoModifier);
        ASSERT_EQ(QApplication::focusWidget(), next) << c.name;
        form->actSave->trigger();
        conn->commit();
        EXPECT_EQ(form->statusSections()->text(2), QStringLiteral("Formulardaten speichern...Ok")) << c.name;
        EXPECT_EQ(bezOf("A1"), c.saved) << c.name;
    }
}

// Blanks at the end of a text count for nothing, as the server drops those beyond the column: a value padded to the
// column's length (a fixed-length column's) takes typing before its blanks.
TEST_F(StdFormDB, aTextEditTakesTypingBeforeTheBlanksThatFillItsColumn)
{
    db->exec("UPDATE t_daten SET bez = 'ab' || repeat(' ', 18) WHERE id = 'A1'");
    auto form = makeForm(false);
    auto *edBez = new TovkDBEdit(form.get());
    QLineEdit *next = typeInto(*form, edBez, "BEZ", "");
    typeWindowKey(edBez, Qt::Key_Home, Qt::NoModifier);
    typeWindowKey(edBez, Qt::Key_End, Qt::NoModifier);
    edBez->setCursorPosition(2);
    typeWindowKey(edBez, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
    EXPECT_EQ(edBez->text(), QString(QStringLiteral("abc") + QString(18, u' ')));
    typeWindowKey(edBez, Qt::Key_Tab, Qt::NoModifier);
    ASSERT_EQ(QApplication::focusWidget(), next);
    form->actSave->trigger();
    conn->commit();
    EXPECT_EQ(form->statusSections()->text(2), QStringLiteral("Formulardaten speichern...Ok"));
    EXPECT_EQ(bezOf("A1"), QString(QStringLiteral("abc") + QString(17, u' ')));
}

// The text editor of a memo on a column of 20 characters warns of a longer text that not all of it is stored: the save
// stores its first 20 characters, instead of failing with the server's "value too long" for the whole record.
TEST_F(StdFormDB, aMemosTextEditorResultLongerThanItsColumnIsStoredUpToTheColumnsLength)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString confirmed = QStringLiteral("Ärztekammer Schleswig-Holstein");
    const QString withEmoji = QString(19, u'x') + emoji + QStringLiteral("zu viel");
    const struct {
        const char *name;
        bool popup;
        QString text;
        QString saved;
    } cases[] = {
        { "memo", false, confirmed, confirmed.left(20) },
        { "popup memo", true, confirmed, confirmed.left(20) },
        { "memo, an emoji as the twentieth character", false, withEmoji, QString(19, u'x') + emoji },
    };
    for (const auto &c : cases) {
        db->exec("UPDATE t_daten SET bez = 'eins' WHERE id = 'A1'");
        auto form = makeForm(false);
        ScriptedMemoEditor editor;
        editor.confirm(c.text);
        activateWindow(form.get());
        if (c.popup) {
            auto *memo = new TovkDBMemoPopup(form.get());
            memo->setDataSource(form->ds0);
            memo->setDataField(QStringLiteral("BEZ"));
            memo->doCall_memoedit();
        } else {
            auto *memo = new TovkDBMemo(form.get());
            memo->setDataSource(form->ds0);
            memo->setDataField(QStringLiteral("BEZ"));
            memo->CallMemoDialog();
        }
        ASSERT_EQ(editor.requests.size(), 1) << c.name;
        EXPECT_EQ(editor.requests.constFirst().MaxLength, 20) << c.name;
        form->actSave->trigger();
        conn->commit();
        EXPECT_EQ(form->statusSections()->text(2), QStringLiteral("Formulardaten speichern...Ok")) << c.name;
        EXPECT_EQ(bezOf("A1"), c.saved) << c.name;
    }
}

} // namespace
