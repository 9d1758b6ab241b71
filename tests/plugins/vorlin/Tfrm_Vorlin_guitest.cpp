// The import wizard's window on the real cluster, offscreen with scripted answers: a walk through its pages for
// each kind of choice ending in the staging rows, the pages the notice does not need passed over both ways,
// cancelling, which asks first and keeps the check boxes, the candidates' detail report, the help document, the
// tool buttons' hints and the check boxes of the 1/0 columns.
#include "plugins/vorlin/Tfrm_Vorlin.h"

#include "lib/controls/ovkBitBtn.h"
#include "lib/foundation/ovkContext.h"
#include "lib/grid/CheckBoxColumn.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/source/ovkDatasource.h"
#include "tests/plugins/vorlin/WizardUserFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

// Drives the import wizard's modal window through its buttons, grids and keys, and compares what
// it showed with what reached the staging tables. Each test hands walk() a lambda; walk() stages a
// notice, runs the lambda inside the window's event loop and returns once the window has closed,
// so checks of stored rows and recorded questions stand after it. Answers to questions are queued
// in the fixture's io before the click or key that asks. The helpers after the class turn cells,
// captions and focus into plain values the tests can compare.
class WizardWindow : public WizardUserFixture {
protected:
    // Stages the notice, shows the window and lets Act work on it once it is up; true when it ended with OK.
    bool walk(const QString &Id, const QString &AfterSql, const std::function<void(Tfrm_Vorlin &)> &Act)
    {
        stage(notice(Id), QStringLiteral("GEW-") + Id);
        if (!AfterSql.isEmpty())
            db->exec(AfterSql);
        // The timer is set before the wizard is shown because showVorlinWizard returns only when
        // the window has ended; the timer then fires from the event loop that call runs. The form
        // is looked up among the top-level widgets, as the call hands out no pointer to it. Locals
        // that a test's lambda captures by reference stay alive, since walk() is still on the
        // stack.
        QTimer::singleShot(0, [this, Act] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *form = qobject_cast<Tfrm_Vorlin *>(w); form && form->isVisible()) {
                    // A failing ASSERT_ in Act leaves only that lambda, not the test, so control
                    // comes back here and the clean-up below still runs.
                    Act(*form);
                    // A step that failed may have left the modal window open: it is cancelled, whatever answers
                    // are still waiting.
                    for (int attempt = 0; attempt < 3 && form->isVisible(); ++attempt) {
                        // The answer is queued first because the question is asked inside the
                        // click. An answer left over from Act may be taken instead and keep the
                        // window open, hence up to three rounds; the limit keeps a window that
                        // refuses to close from looping here.
                        io.answer(ovkIO_AnswerOkYes);
                        form->btnCancel->click();
                    }
                }
        });
        return showVorlinWizard(conn.get(), Id);
    }
    // Goes forward and records where the window is.
    static void forward(Tfrm_Vorlin &Form, QList<WizardPage> &Visited)
    {
        Form.btnAhead1->click();
        // The page is noted after the click, so the page a walk starts on must be recorded by the
        // test itself, and a step that was refused shows up as the same page twice.
        Visited << Form.currentPage();
    }
    QString departments(const QString &Id)
    {
        // The result reads like "D:-1,H:-1", department and district, sorted by code so that the
        // comparison does not depend on row order. With no staged departments the aggregate gives
        // one row holding NULL, which the cancel test reads as an empty text. A row with a NULL
        // district also drops out, because the concatenation becomes NULL and string_agg skips it.
        return value("SELECT string_agg(code || ':' || a0150_sid, ',' ORDER BY code) v FROM ein_d_fachbereiche "
                     "WHERE d_bts_id = :ID",
            { Id });
    }
};

// The notice of Id with the operator BTR-2 as duplicate candidate: BTR-2 and its establishments BTS-2 and BTS-3.
QString candidatesOf(const QString &Id)
{
    // The text ends without a semicolon, so a test that appends further statements starts them
    // with one. Id is put between the quotes as it stands and must not contain a quote itself.
    return QStringLiteral("UPDATE vis_d0101 SET zb = '01055' WHERE id IN ('BTS-2', 'BTS-3');"
                          "INSERT INTO ein_d_usecase (d_bts_id, usecase, deleted, d0101_id) VALUES ('")
        + Id + QStringLiteral("', 'DUBLETTE_BTR', -1, 'BTR-2')");
}

// A left click on the cell, as the mouse gives it: press and release on the view's viewport; a double click follows
// them with a second press, given as a double click, and release.
void clickCell(QAbstractItemView *View, int Row, int Column, bool Double = false)
{
    // visualRect gives viewport coordinates, which is why the events go to the viewport and not to
    // the view. The cell has to be shown and scrolled into sight; otherwise the rectangle is empty
    // or lies outside the visible area.
    const QPoint at = View->visualRect(View->model()->index(Row, Column)).center();
    QList<QEvent::Type> types { QEvent::MouseButtonPress, QEvent::MouseButtonRelease };
    // The double click comes on top of a complete single click, as in a real session, so code that
    // reacts to both would act twice here as well.
    if (Double)
        types << QEvent::MouseButtonDblClick << QEvent::MouseButtonRelease;
    for (const QEvent::Type type : types) {
        // The last but one argument is the state of the buttons after the event: on release the
        // left button is no longer held, while it is still named as the button that caused the
        // event.
        QMouseEvent event(type, at, View->viewport()->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View->viewport(), &event);
    }
}

// The view's row whose cell in Column reads Text; -1 when none.
int rowWith(const QAbstractItemView *View, int Column, const QString &Text)
{
    // Compares the displayed text and looks at the top level only, so in a tree the children are
    // not searched. The first match wins.
    for (int row = 0; row < View->model()->rowCount(); ++row)
        if (View->model()->index(row, Column).data().toString() == Text)
            return row;
    return -1;
}

// The captions of the shown columns, left to right as the user sees them.
QStringList shownCaptions(const QAbstractItemView *View, const QHeaderView *Header)
{
    QStringList captions;
    // place is the position on screen and logicalIndex turns it into the model's column. Captions
    // therefore follow a column that was moved, and hidden columns are left out.
    for (int place = 0; place < Header->count(); ++place)
        if (const int column = Header->logicalIndex(place); !Header->isSectionHidden(column))
            captions << View->model()->headerData(column, Qt::Horizontal).toString();
    return captions;
}

TovkBitBtn *toolButton(const Tfrm_Vorlin &Form, const QString &Name)
{
    // The object name is the prefix, the grid's name and the action, for example
    // "ToolButton_DBTreeBtrDubUser1". The result is null when the form has no such button, so a
    // misspelt name shows up only at the caller.
    return Form.findChild<TovkBitBtn *>(QStringLiteral("ToolButton_") + Name);
}

using P = WizardPage;

// WW-NEW has no duplicate candidates, so the window opens on tsBA instead of tsBtrDub, and there
// is nothing to go back to.
TEST_F(WizardWindow, NoDuplicateTakesTheBusinessTypeAndTheNewDepartmentWithItsDistrict)
{
    QList<WizardPage> visited;
    QString caption;
    const bool ok = walk(QStringLiteral("WW-NEW"), {}, [&](Tfrm_Vorlin &f) {
        visited << f.currentPage();
        caption = f.windowTitle();
        EXPECT_FALSE(f.btnBack->isEnabled());
        forward(f, visited);
        // The district of the new department D through the districts grid's edit action.
        ASSERT_TRUE(f.wizard().dsA0101_06->locate("fb", "D"));
        // The edit action works on the current record, which is why the department D is located
        // first. The district it assigns is the 77 expected in the staging row at the end.
        f.gridUBezirk->EditEntry();
        forward(f, visited);
        EXPECT_EQ(f.btnAhead1->text(), "&Fertigstellen");
        EXPECT_TRUE(f.memoZF->toPlainText().startsWith(
            "Der Betreiber und die Betriebsstätte aus der Gewerbemeldung werden angelegt."));
        // Finishing asks before anything is written; the answer must be waiting when the button is
        // clicked, because the click does not return until the question is settled.
        io.answer(ovkIO_AnswerOkYes);
        f.btnAhead1->click();
    });
    EXPECT_TRUE(caption.startsWith("Gewerbeschnittstelle ")) << caption.toStdString();
    EXPECT_EQ(visited, (QList<WizardPage> { P::tsBA, P::tsUeberwachungsbezirk, P::tsZusammenfassung }));
    EXPECT_EQ(io.questions().at(0).text, "Gewerbemeldung verarbeiten?");
    ASSERT_TRUE(ok);
    EXPECT_EQ(departments("WW-NEW"), "D:77");
    EXPECT_EQ(value("SELECT art || ':' || code v FROM ein_d_betriebsart WHERE d_bts_id = 'WW-NEW'"), "TAVEK:0101");
}

// The stored departments have two sources: H is set on BTS-2 by the extra statement, while D comes
// with the notice, as in WW-NEW. No district is chosen on the way, so both rows hold -1 where
// WW-NEW ends with 77.
TEST_F(WizardWindow, AnEstablishmentOfAnOperatorIsLinkedWithItsDepartments)
{
    QList<WizardPage> visited;
    const bool ok = walk(QStringLiteral("WW-BTS"),
        candidatesOf("WW-BTS") + QStringLiteral(";UPDATE vis_d0101 SET fb = 'H' WHERE id = 'BTS-2'"),
        [&](Tfrm_Vorlin &f) {
            visited << f.currentPage();
            ASSERT_TRUE(f.wizard().dsBtrDub->locate("ID", "BTS-2"));
            // Taking a candidate as duplicate asks for confirmation, so this walk needs two
            // answers: one here and one for finishing.
            io.answer(ovkIO_AnswerOkYes);
            f.DBTreeBtrDub->EditEntry();
            forward(f, visited);
            forward(f, visited);
            forward(f, visited);
            EXPECT_EQ(f.labelBtsDub->text(), "vorhandene Betriebsstätte");
            io.answer(ovkIO_AnswerOkYes);
            f.btnAhead1->click();
        });
    EXPECT_EQ(visited, (QList<WizardPage> { P::tsBtrDub, P::tsBA, P::tsUeberwachungsbezirk, P::tsZusammenfassung }));
    ASSERT_TRUE(ok);
    EXPECT_EQ(value("SELECT ref_id v FROM ein_d_betriebsstaette WHERE id = 'WW-BTS'"), "BTS-2");
    EXPECT_EQ(departments("WW-BTS"), "D:-1,H:-1");
}

// The notice is tied to BTS-1 before the window opens, and BTS-1 already has the notice's
// department D. No department is new, so the districts page is passed over, unlike in the walk
// with BTS-2, which has only H. Going back from the summary must skip the same page and land on
// tsBA.
TEST_F(WizardWindow, ANoticeTiedToARegisterEstablishmentPassesOverTheDistrictsBothWays)
{
    QList<WizardPage> visited;
    const bool ok = walk(QStringLiteral("WW-TIED"),
        "UPDATE vis_d0101 SET fb = 'D' WHERE id = 'BTS-1';"
        "UPDATE ein_d_usecase SET d0101_id = 'BTS-1' WHERE d_bts_id = 'WW-TIED'",
        [&](Tfrm_Vorlin &f) {
            visited << f.currentPage();
            forward(f, visited);
            f.btnBack->click();
            visited << f.currentPage();
            EXPECT_FALSE(f.btnBack->isEnabled());
            forward(f, visited);
            io.answer(ovkIO_AnswerOkYes);
            f.btnAhead1->click();
        });
    EXPECT_EQ(visited, (QList<WizardPage> { P::tsBA, P::tsZusammenfassung, P::tsBA, P::tsZusammenfassung }));
    ASSERT_TRUE(ok);
    EXPECT_EQ(value("SELECT ref_id v FROM ein_d_betriebsstaette WHERE id = 'WW-TIED'"), "BTS-1");
    EXPECT_EQ(departments("WW-TIED"), "D:-1");
}

// The first cancel is answered with No and must leave the window open; only the second one ends
// it. The check box is remembered although the notice itself is not processed.
TEST_F(WizardWindow, CancelAsksAndKeepsTheCheckBoxes)
{
    const bool ok = walk(QStringLiteral("WW-CANCEL"), {}, [&](Tfrm_Vorlin &f) {
        f.chkWZG_Bez->setChecked(true);
        io.answer(ovkIO_AnswerNo);
        f.btnCancel->click();
        EXPECT_TRUE(f.isVisible());
        io.answer(ovkIO_AnswerOkYes);
        f.btnCancel->click();
    });
    EXPECT_FALSE(ok);
    ASSERT_EQ(io.questions().size(), 2);
    EXPECT_EQ(io.questions().at(1).text, "Verarbeitung der Gewerbemeldung abbrechen?");
    // The default passed here is false, so the check can only succeed when the window really
    // stored the ticked box.
    EXPECT_TRUE(GlobalContext->GetParamBool("Formulare", "OVK_BTR_VORLIN", "WZG_BEZ", false));
    EXPECT_EQ(departments("WW-CANCEL"), "");
}

TEST_F(WizardWindow, DetailsOpenTheCandidatesReportOrSayThatNoneIsConfigured)
{
    // Only a report for BEA_BS is configured, none for BEA_BT. The two cases thus differ in the
    // candidate alone: the operator BTR-2 gets the message and the establishment BTS-2 opens its
    // report.
    db->exec("INSERT INTO vis_s1711 (sid, code, bez, suchb) VALUES (9101, 'BS_DETAIL', 'Betriebsstätte', 'BEA_BS') "
             "ON CONFLICT (sid) DO NOTHING");
    // Drops the calls recorded so far, so that the list of ExecDocument calls at the end holds
    // this test's clicks alone.
    host->clearRecords();
    struct Case {
        QString id;
        QString message; // empty: the report opens
    };
    const QList<Case> cases {
        { "BTR-2", "Es wurde kein Bericht für die Anzeige konfiguriert (SUCHB=BEA_BT)." },
        { "BTS-2", "" },
    };
    QList<QStringList> infos;
    QStringList traced, current;
    walk(QStringLiteral("WW-DETAILS"), candidatesOf("WW-DETAILS"), [&](Tfrm_Vorlin &f) {
        TovkBitBtn *details = toolButton(f, "DBTreeBtrDubUser1");
        ASSERT_NE(details, nullptr);
        for (const Case &c : cases) {
            ASSERT_TRUE(f.wizard().dsBtrDub->locate("ID", c.id));
            // The fixture's list of messages keeps growing, so the count before the click marks
            // where this click's messages begin. The first click adds one message at index 0; for
            // the second, before is 1 and mid(1) is empty.
            const qsizetype before = io.texts("Info").size();
            details->click();
            infos << io.texts("Info").mid(before);
            // Both parameters are read after each click, also when no report opened: the
            // candidate's ID is handed over before it matters whether a report exists.
            traced << GlobalContext->GetTraceParam("D0101_ID", {});
            current << GlobalContext->GloParam("GloD0101_ID", {});
        }
        io.answer(ovkIO_AnswerOkYes);
        f.btnCancel->click();
    });
    ASSERT_EQ(infos.size(), 2);
    EXPECT_EQ(infos.at(0), QStringList { cases.at(0).message });
    EXPECT_TRUE(infos.at(1).isEmpty()) << infos.at(1).join('|').toStdString();
    EXPECT_EQ(traced, (QStringList { "BTR-2", "BTS-2" }));
    EXPECT_EQ(current, (QStringList { "BTR-2", "BTS-2" }));
    EXPECT_EQ(host->calls().filter("ExecDocument"), QStringList { "IovkExecDocument.ExecDocument(\"BEA_BS\")" });
}

TEST_F(WizardWindow, HelpOpensTheImportsUserDescription)
{
    // The directory exists but is empty, so the help button has to report a missing file. It must
    // outlive the walk, as its path is used again in the expected message.
    QTemporaryDir help;
    host->setGloParam("GloHelpPath", help.path() + '/');
    walk(QStringLiteral("WW-HELP"), {}, [&](Tfrm_Vorlin &f) {
        f.btnHelp->click();
        io.answer(ovkIO_AnswerOkYes);
        f.btnCancel->click();
    });
    // No such file here: the message names the one it looked for.
    EXPECT_EQ(io.texts("Error"),
        QStringList { "Die Datei " + help.path()
            + "/Anwenderbeschreibung_Import_Vorlinanzeige.pdf wurde nicht "
              "gefunden." });
}

TEST_F(WizardWindow, ToolButtonsCarryTheirHints)
{
    // The names join the grid's name with its action, Edit, Del or User1, and are matched with the
    // hints by position, so shown and expected must be filled in the same order.
    const QList<std::pair<QString, QString>> hints {
        { "gridBAEdit", "TAVEK - Betriebsart zuordnen." },
        { "gridBADel", "Betriebsart nicht übernehmen." },
        { "gridA0101_06Edit", "Fachbereich übernehmen." },
        { "gridA0101_06Del", "Fachbereich nicht übernehmen." },
        { "gridUBezirkEdit", "Überwachungsbezirk zuordnen." },
        { "gridUBezirkDel", "Überwachungsbezirk entfernen." },
        { "DBTreeBtrDubEdit", "Betreiber / Betriebsstätte als Dublette verwenden." },
        { "DBTreeBtrDubDel", "Betreiber und Betriebsstätte anlegen. Es werden keine Dubletten verwendet." },
        { "DBTreeBtrDubUser1", "Details anzeigen" },
    };
    QStringList shown;
    bool noDuplicateEnabled = false;
    walk(QStringLiteral("WW-HINTS"), candidatesOf("WW-HINTS"), [&](Tfrm_Vorlin &f) {
        for (const auto &[name, hint] : hints) {
            const TovkBitBtn *button = toolButton(f, name);
            // A missing button becomes a readable entry in the list instead of a null access, so
            // the comparison names it along with other differences.
            shown << (button ? button->toolTip() : QStringLiteral("(kein Knopf ") + name + ')');
        }
        noDuplicateEnabled = toolButton(f, "DBTreeBtrDubDel")->isEnabled();
        io.answer(ovkIO_AnswerOkYes);
        f.btnCancel->click();
    });
    QStringList expected;
    for (const auto &hint : hints)
        expected << hint.second;
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(noDuplicateEnabled);
}

// A click on the box and a double click on the row each toggle the department once. For the double click the list
// is hooked as a form hooks its grids: the grid's edit, which selects, must not run beside the wizard's double click.
TEST_F(WizardWindow, TheDepartmentsBoxAndADoubleClickGoThroughTheDepartmentRuleOnce)
{
    const struct {
        const char *id;
        const char *column;
        bool doubleClick;
    } cases[] = { { "WW-BOX", "auswahl", false }, { "WW-DBL", "bez", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        QStringList selectedH;
        walk(QString::fromLatin1(c.id), {}, [&](Tfrm_Vorlin &f) {
            // Only the double-click case hooks the grid; the plain click on the box is tested on
            // the list as the window sets it up.
            if (c.doubleClick)
                f.gridA0101_06->InitAfterLoaded();
            QTableView *view = f.gridA0101_06->view();
            const int column = f.gridA0101_06->FindColumnByFieldName(QLatin1String(c.column), false);
            const int row = rowWith(view, f.gridA0101_06->FindColumnByFieldName("fb", false), "H");
            ASSERT_GE(row, 0);
            // Two rounds tell a toggle from a selection. One toggle per round gives "1" and then
            // "0". If the grid's selecting edit ran too, the first round would end in "0" with the
            // edit first, or the second round in "1" with the edit last; either breaks the
            // expected pair.
            for (int click = 0; click < 2; ++click) {
                clickCell(view, row, column, c.doubleClick);
                ASSERT_TRUE(f.wizard().dsA0101_06->locate("fb", "H"));
                selectedH << f.wizard().dsA0101_06->asString("auswahl");
            }
            io.answer(ovkIO_AnswerOkYes);
            f.btnCancel->click();
        });
        EXPECT_EQ(selectedH, (QStringList { "1", "0" }));
        EXPECT_TRUE(io.texts("Info").isEmpty()) << io.texts("Info").join('|').toStdString();
    }
}

// The tie to BTS-1 makes D a department the register already holds. Clicking its box must
// therefore leave "1" in place and tell the clerk so.
TEST_F(WizardWindow, ADepartmentOfTheRegisterEstablishmentRefusesItsBox)
{
    QString selectedD;
    walk(QStringLiteral("WW-LOCKED"),
        "UPDATE vis_d0101 SET fb = 'D' WHERE id = 'BTS-1';"
        "UPDATE ein_d_usecase SET d0101_id = 'BTS-1' WHERE d_bts_id = 'WW-LOCKED'",
        [&](Tfrm_Vorlin &f) {
            QTableView *view = f.gridA0101_06->view();
            const int row = rowWith(view, f.gridA0101_06->FindColumnByFieldName("fb", false), "D");
            ASSERT_GE(row, 0);
            clickCell(view, row, f.gridA0101_06->FindColumnByFieldName("auswahl", false));
            ASSERT_TRUE(f.wizard().dsA0101_06->locate("fb", "D"));
            selectedD = f.wizard().dsA0101_06->asString("auswahl");
            io.answer(ovkIO_AnswerOkYes);
            f.btnCancel->click();
        });
    EXPECT_EQ(selectedD, "1");
    EXPECT_EQ(io.texts("Info"), QStringList { "Der Fachbereich kann nicht abgewählt werden." });
}

// A natural person in the register may have no name of its own beside its first and last name; the candidates name
// it by them, as operator and as the parent an operator is represented by.
TEST_F(WizardWindow, TheCandidatesNameANaturalPersonByItsFirstAndLastName)
{
    // The added person plays both parts at once: it is a candidate of its own and, through
    // d0101_id3, the parent of BTR-2. That gives one entry with the date of birth and one with
    // "vertreten durch" on a second line.
    QStringList operators;
    walk(QStringLiteral("WW-PERSON"),
        candidatesOf("WW-PERSON")
            + QStringLiteral(";INSERT INTO vis_d0101 (id, skz, bez_art, vorname, name, geburtsdatum) VALUES "
                             "('BTR-P', 3, 'N', 'Jutta', 'König', DATE '1984-09-28');"
                             "UPDATE vis_d0101 SET d0101_id3 = 'BTR-P' WHERE id = 'BTR-2';"
                             "INSERT INTO ein_d_usecase (d_bts_id, usecase, deleted, d0101_id) VALUES "
                             "('WW-PERSON', 'DUBLETTE_BTR', -1, 'BTR-P')"),
        [&](Tfrm_Vorlin &f) {
            const QAbstractItemModel *model = f.DBTreeBtrDub->view()->model();
            const int bez = f.DBTreeBtrDub->FindColumnByFieldName("bez");
            ASSERT_GE(bez, 0);
            // rowCount without a parent counts the top level, so the operators are collected and
            // the establishments below them are not.
            for (int row = 0; row < model->rowCount(); ++row)
                operators << model->index(row, bez).data().toString();
            io.answer(ovkIO_AnswerOkYes);
            f.btnCancel->click();
        });
    // Sorted because the order of the candidates in the tree is not what is tested here.
    operators.sort();
    EXPECT_EQ(operators,
        (QStringList { "Jutta König (Geb.-Datum: 28.09.1984)", "Nord Gastro KG\r\nvertreten durch Jutta König" }));
}

TEST_F(WizardWindow, TheDuplicateBoxOnlyShowsTheChoice)
{
    QString dublette;
    walk(QStringLiteral("WW-DUPBOX"), candidatesOf("WW-DUPBOX"), [&](Tfrm_Vorlin &f) {
        QTreeView *view = f.DBTreeBtrDub->view();
        const int box = f.DBTreeBtrDub->FindColumnByFieldName("dublette");
        ASSERT_GE(box, 0);
        ASSERT_GE(view->model()->rowCount(), 1);
        // No answer is queued before this click. A question asked here would raise the count of
        // questions above the single one expected from cancelling.
        clickCell(view, 0, box);
        dublette = view->model()->index(0, box).data().toString();
        io.answer(ovkIO_AnswerOkYes);
        f.btnCancel->click();
    });
    // Clicking the box asks nothing and chooses nothing: only the cancel question was asked.
    EXPECT_EQ(dublette, "0");
    EXPECT_EQ(io.questions().size(), 1);
}

TEST_F(WizardWindow, AChosenEstablishmentsBusinessTypesShowTheirCaptionsAndTheMainOneAsABox)
{
    QStringList captions;
    bool mainTypeBox = false;
    walk(QStringLiteral("WW-TYPES"), candidatesOf("WW-TYPES"), [&](Tfrm_Vorlin &f) {
        ASSERT_TRUE(f.wizard().dsBtrDub->locate("ID", "BTS-2"));
        io.answer(ovkIO_AnswerOkYes);
        // The grid read below shows the business types of the establishment chosen as duplicate,
        // so BTS-2 has to be taken and confirmed before going forward.
        f.DBTreeBtrDub->EditEntry();
        f.btnAhead1->click();
        captions = shownCaptions(f.gridD010101->view(), f.gridD010101->view()->horizontalHeader());
        mainTypeBox = IsCheckBoxColumn(f.gridD010101, f.gridD010101->FindColumnByFieldName("hauptn", false));
        io.answer(ovkIO_AnswerOkYes);
        f.btnCancel->click();
    });
    EXPECT_EQ(captions, (QStringList { "Betriebsartenbezeichnung", "Anmeldung", "Abmeldung", "Haupt-BA" }));
    EXPECT_TRUE(mainTypeBox);
}

TEST_F(WizardWindow, TheListsShowTheirColumnsInTheirOrder)
{
    QStringList tree, businessTypes, departments;
    walk(QStringLiteral("WW-ORDER"), candidatesOf("WW-ORDER"), [&](Tfrm_Vorlin &f) {
        tree = shownCaptions(f.DBTreeBtrDub->view(), f.DBTreeBtrDub->view()->header());
        // The tree belongs to the page that opens first when there are candidates; the two grids
        // are read after one step forward.
        f.btnAhead1->click();
        businessTypes = shownCaptions(f.gridBA->view(), f.gridBA->view()->horizontalHeader());
        departments = shownCaptions(f.gridA0101_06->view(), f.gridA0101_06->view()->horizontalHeader());
        io.answer(ovkIO_AnswerOkYes);
        f.btnCancel->click();
    });
    EXPECT_EQ(tree,
        (QStringList { "Betrieb/Betreiber", "Kennz.-Nr.", "Bezeichnung", "Zusatzbezeichnung", "Adresse", "Dublette",
            "Betriebsarten", "Fachbereiche", "An-/Abmeldung", "von Mandant", "Anzahl BS" }));
    EXPECT_EQ(businessTypes, (QStringList { "WZG", "Bezeichnung", "TAVEK-Bezeichnung", "TAVEK-Code", "Fachbereiche" }));
    EXPECT_EQ(departments, (QStringList { "Kurzbezeichnung", "Bezeichnung", "Fachbereich anmelden" }));
}

TEST_F(WizardWindow, TheSummaryTurnsRedAndCannotFinishWhenNoBusinessTypeCanBeTaken)
{
    struct Case {
        const char *id;
        QString afterSql;
        bool canFinish;
    };
    // The statement of the second case clears art and code of the staged business type, which
    // leaves the notice none that can be taken.
    const QList<Case> cases {
        { "WW-SUMOK", {}, true },
        { "WW-SUMRED", "UPDATE ein_d_betriebsart SET art = NULL, code = NULL WHERE d_bts_id = 'WW-SUMRED'", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        // Starts with the opposite of the expected value, so the test also fails when the lambda
        // never ran or stopped before reading the button.
        bool finishEnabled = !c.canFinish;
        QColor text;
        QString summary;
        walk(QString::fromLatin1(c.id), c.afterSql, [&](Tfrm_Vorlin &f) {
            EXPECT_EQ(f.currentPage(), P::tsBA);
            // Goes on until the summary instead of counting clicks, so the test does not depend on
            // which pages lie between.
            while (f.currentPage() != P::tsZusammenfassung)
                f.btnAhead1->click();
            finishEnabled = f.btnAhead1->isEnabled();
            text = f.memoZF->palette().color(QPalette::Text);
            summary = f.memoZF->toPlainText();
            io.answer(ovkIO_AnswerOkYes);
            f.btnCancel->click();
        });
        EXPECT_EQ(finishEnabled, c.canFinish);
        EXPECT_EQ(text == QColor(Qt::red), !c.canFinish) << text.name().toStdString();
        EXPECT_EQ(summary.startsWith("Achtung: Die Gewerbemeldung kann nicht verarbeitet werden."), !c.canFinish)
            << summary.toStdString();
    }
}

// --- The keyboard, as a clerk without a mouse uses the window ----------------------------------------------------

// Shows the window as a person's session has it: exposed, active, and its events handled.
void shownAndActive(Tfrm_Vorlin &Form)
{
    // Keys need an active window: without one, QApplication::focusWidget() is null and press()
    // fails. A failed ASSERT_ here returns from this helper only, and the caller goes on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    QCoreApplication::processEvents();
}

// A key on the focused control, then the events it caused.
void press(int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    // The key goes to whatever has the focus, not to a control the test picks, so that the
    // window's own handling of focus and keys is what gets tested.
    QWidget *focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, Qt::Key(Key), Modifiers);
    QCoreApplication::processEvents();
}

QString focusedName()
{
    const QWidget *focused = QApplication::focusWidget();
    if (!focused)
        return QStringLiteral("(nichts)");
    // A view has the focus for its grid or tree.
    const QWidget *named = focused;
    // The view inside a grid or tree carries no object name of its own, so the search climbs to
    // the nearest named parent, for example "DBTreeBtrDub".
    while (named && named->objectName().isEmpty())
        named = named->parentWidget();
    return named ? named->objectName() : QStringLiteral("(ohne Namen)");
}

TEST_F(WizardWindow, ReturnGoesForwardAndTheFocusOpensEachPageOnItsFirstInput)
{
    QStringList walked;
    walk(QStringLiteral("WW-KEYS"), candidatesOf("WW-KEYS"), [&](Tfrm_Vorlin &f) {
        shownAndActive(f);
        // The first page opens on its first input too.
        walked << focusedName();
        // Return in the tree, in the check box, in the grid: each control leaves it to the default button.
        while (f.currentPage() != P::tsZusammenfassung && walked.size() < 6) {
            // One entry is expected for each of the four pages. The limit of six in the loop
            // condition ends the walk when Return does not move on, and the surplus names then
            // show where it got stuck.
            press(Qt::Key_Return);
            walked << focusedName();
        }
        EXPECT_EQ(f.btnAhead1->text(), "&Fertigstellen");
        // Answered with No, so the window must still be there afterwards; walk() cancels it in its
        // clean-up.
        io.answer(ovkIO_AnswerNo);
        press(Qt::Key_Return);
        EXPECT_TRUE(f.isVisible()) << "the summary's Return asks before finishing";
    });
    EXPECT_EQ(walked, (QStringList { "DBTreeBtrDub", "chkWZG_Bez", "gridUBezirk", "memoZF" }));
    ASSERT_FALSE(io.questions().isEmpty());
    EXPECT_EQ(io.questions().first().text, "Gewerbemeldung verarbeiten?");
}

TEST_F(WizardWindow, AFocusedButtonTakesReturnItself)
{
    walk(QStringLiteral("WW-KEYBTN"), {}, [&](Tfrm_Vorlin &f) {
        shownAndActive(f);
        f.btnCancel->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        // With No the window stays open, which allows the check that the page did not change: had
        // Return gone to the default button, the wizard would have moved on from tsBA. The second
        // Return is answered with Yes and closes the window.
        io.answer(ovkIO_AnswerNo);
        press(Qt::Key_Return);
        EXPECT_EQ(f.currentPage(), P::tsBA) << "not forward";
        io.answer(ovkIO_AnswerOkYes);
        press(Qt::Key_Return);
        EXPECT_FALSE(f.isVisible());
    });
    ASSERT_GE(io.questions().size(), 2);
    EXPECT_EQ(io.questions().at(0).text, "Verarbeitung der Gewerbemeldung abbrechen?");
}

TEST_F(WizardWindow, TheTreesMenuNamesTheChoiceOfADuplicateWithItsKey)
{
    QString caption, key, chosenByMenu, chosenByKey;
    walk(QStringLiteral("WW-KEYMENU"), candidatesOf("WW-KEYMENU"), [&](Tfrm_Vorlin &f) {
        shownAndActive(f);
        QTreeView *tree = f.DBTreeBtrDub->view();
        tree->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(f.wizard().dsBtrDub->locate("ID", "BTR-2"));
        QCoreApplication::processEvents();
        // The position is taken from the view's current row, which has followed the located record
        // once the events are processed.
        const QPoint at = tree->visualRect(tree->currentIndex()).center();
        QContextMenuEvent open(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree->viewport(), &open);
        QCoreApplication::processEvents();
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction *choose = menu->actions().value(0);
        ASSERT_NE(choose, nullptr);
        caption = choose->text();
        key = choose->shortcut().toString(QKeySequence::PortableText);
        io.answer(ovkIO_AnswerOkYes);
        // The popup is closed before its action is triggered, so that the question the action asks
        // does not come up beneath an open menu.
        menu->hide();
        choose->trigger();
        QCoreApplication::processEvents();
        // Located again before reading, because choosing a duplicate may leave another record
        // current.
        ASSERT_TRUE(f.wizard().dsBtrDub->locate("ID", "BTR-2"));
        chosenByMenu = f.wizard().dsBtrDub->asString("dublette");
        // The key named there works in the tree.
        ASSERT_TRUE(f.wizard().dsBtrDub->locate("ID", "BTS-3"));
        // Lets the tree follow the located record, as the shortcut works on the current one. BTS-3
        // is used so that the mark set on BTR-2 by the menu cannot be mistaken for the key's
        // result.
        QCoreApplication::processEvents();
        io.answer(ovkIO_AnswerOkYes);
        press(Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(f.wizard().dsBtrDub->locate("ID", "BTS-3"));
        chosenByKey = f.wizard().dsBtrDub->asString("dublette");
    });
    EXPECT_EQ(caption, "Betreiber / Betriebsstätte als Dublette verwenden");
    EXPECT_EQ(key, "Ctrl+Shift+F2") << "shown in the desktop's words, \"Strg+Umschalt+F2\" in German";
    EXPECT_EQ(chosenByMenu, "1");
    EXPECT_EQ(chosenByKey, "1");
}

// The tree's filters may leave it without a candidate; it then says so, as long as it is empty.
TEST_F(WizardWindow, ATreeFilteredToNoCandidateSaysThatThereAreNone)
{
    QStringList shown;
    walk(QStringLiteral("WW-NONE"), candidatesOf("WW-NONE"), [&](Tfrm_Vorlin &f) {
        shownAndActive(f);
        // The viewport's texts as the user sees them: what is shown over the rows, and how many rows there are.
        const auto look = [&] {
            QStringList texts;
            for (const QLabel *label : f.DBTreeBtrDub->view()->viewport()->findChildren<QLabel *>())
                if (label->isVisible())
                    texts << label->text();
            // Joins the number of top-level rows and the visible texts: "1:" is one operator and
            // no message, while "0:" is followed by the message over the empty tree.
            shown << QString::number(f.DBTreeBtrDub->view()->model()->rowCount()) + ':' + texts.join('|');
        };
        look();
        const QList<QAction *> filters = f.popupDubletten->actions();
        const auto item = [&](const QString &Caption) {
            for (QAction *a : filters)
                if (a->text() == Caption)
                    return a;
            // The cast gives both returns the same type; a plain nullptr would not match QAction *
            // when the lambda's return type is deduced.
            return static_cast<QAction *>(nullptr);
        };
        ASSERT_NE(item("nur abgemeldete"), nullptr);
        item("nur abgemeldete")->trigger();
        QCoreApplication::processEvents();
        look();
        // Lifting the filter must bring the operator back and take the message away, hence the
        // same "1:" as at the start.
        item("alle")->trigger();
        QCoreApplication::processEvents();
        look();
        io.answer(ovkIO_AnswerOkYes);
        f.btnCancel->click();
    });
    EXPECT_EQ(shown, (QStringList { "1:", "0:Keine Dubletten für den Betreiber vorhanden.", "1:" }));
}

// The candidates' menu filter only narrows what the tree shows: with no candidate left in view, the page is still
// there to come back to.
TEST_F(WizardWindow, ATreeFilteredToNoCandidateCanBeReturnedTo)
{
    QList<WizardPage> visited;
    bool backOffered = false;
    walk(QStringLiteral("WW-BACK"), candidatesOf("WW-BACK"), [&](Tfrm_Vorlin &f) {
        shownAndActive(f);
        ASSERT_EQ(focusedName(), "DBTreeBtrDub");
        // "nur abgemeldete": none of the candidates.
        press(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        // Makes sure the filter really emptied the tree; with a row left, the rest would not test
        // the case.
        ASSERT_EQ(f.DBTreeBtrDub->view()->model()->rowCount(), 0);
        press(Qt::Key_Return);
        visited << f.currentPage();
        // Read on tsBA. In WW-NEW the same button is disabled there, because that notice has no
        // candidates at all; here they exist and are merely filtered out of view.
        backOffered = f.btnBack->isEnabled();
        // Return on "Zurück" (its Alt+Z clicks after a delay).
        f.btnBack->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);
        visited << f.currentPage();
        io.answer(ovkIO_AnswerOkYes);
        f.btnCancel->click();
    });
    EXPECT_TRUE(backOffered);
    EXPECT_EQ(visited, (QList<WizardPage> { P::tsBA, P::tsBtrDub }));
}

} // namespace
