// The clerk's selections in the import wizard and in the district dialog of a run of several notices, through the
// real selection dialog and the match definitions the database ships (vis_s0104: A010108, A0150): the windows are
// shown, the event loop turns between the steps as in a person's session, and the choices are followed into the
// register; a run of several notices takes the district of its dialog into the register. A selection whose
// definition cannot run tells the clerk why.
#include "plugins/vorlin/Tfrm_Vorlin.h"

#include "lib/controls/ovkBitBtn.h"
#include "lib/foundation/ovkContext.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/selection/MatchDialogHook.h"
#include "lib/selection/MatchDlg.h"
#include "lib/source/ovkDatasource.h"
#include "plugins/vorlin/CatalogueMatchDialog.h"
#include "plugins/vorlin/DistrictChoice.h"
#include "plugins/vorlin/Tfrm_vorlin_ueb_bezirk.h"
#include "tests/plugins/vorlin/VorlinModuleFixture.h"
#include "tests/plugins/vorlin/WizardUserFixture.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

using P = WizardPage;

// What a selection dialog offered (the texts of one column, top to bottom) and its title.
struct Offered {
    QString title;
    QStringList rows;
};

// Chooses, in the selection dialog that the next step opens, the row whose Field reads Value, as a clerk does: once
// the dialog is shown the row is clicked and "OK" pressed. What the dialog offered goes to Seen.
void pickInSelection(const QString &Field, const QString &Value, Offered &Seen)
{
    QTimer::singleShot(0, [Field, Value, &Seen] {
        TfrmMatchDlg *dialog = sharedMatchDialog();
        if (!dialog || !dialog->isVisible()) {
            ADD_FAILURE() << "no selection dialog came up";
            return;
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        Seen.title = dialog->windowTitle();
        QAbstractItemView *view = dialog->gMatch->view();
        const int column = dialog->gMatch->FindColumnByFieldName(Field, true);
        int chosen = -1;
        for (int row = 0; column >= 0 && row < view->model()->rowCount(); ++row) {
            Seen.rows << view->model()->index(row, column).data().toString();
            if (Seen.rows.constLast() == Value)
                chosen = row;
        }
        if (chosen >= 0) {
            const QRect cell = view->visualRect(view->model()->index(chosen, column));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
            QApplication::processEvents();
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        }
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the selection dialog was left open: no row " << Value.toStdString();
            dialog->btnCancel->click();
        }
    });
}

void click(QAbstractButton *Button)
{
    ASSERT_NE(Button, nullptr);
    QTest::mouseClick(Button, Qt::LeftButton);
    QApplication::processEvents();
}

TovkBitBtn *toolButton(const QWidget &Form, const QString &Name)
{
    return Form.findChild<TovkBitBtn *>(QStringLiteral("ToolButton_") + Name);
}

class SelectionWalk : public WizardUserFixture {
protected:
    static void SetUpTestSuite()
    {
        WizardUserFixture::SetUpTestSuite();
        // A further business type of D and one of H only; districts of every department, of H only, and one
        // deleted, all of no particular client.
        db->exec(QStringLiteral("INSERT INTO vis_a010108 (sid, skz, code, bez, fb) VALUES"
                                " (1005, 1, '0105', 'Konditorei', 'D'), (1007, 1, '0107', 'Tierhaltung', 'H');"
                                "INSERT INTO vis_a0150 (sid, code, bez, fb, mandant, deleted) VALUES"
                                " (77, 'N', 'Bezirk Nord', '%', -1, 0), (78, 'S', 'Bezirk Süd', 'H', -1, 0),"
                                " (79, 'A', 'Bezirk Alt', '%', -1, 1)"));
    }
    void SetUp() override
    {
        WizardUserFixture::SetUp();
        // The real selection in place of the fixture's scripted one; the clerk's client is none in particular.
        installMatchDialog();
        installCatalogueMatcher(matchCatalogueInDialog);
        GlobalContext->SetGloParam(QStringLiteral("GloMandantSID"), QStringLiteral("-1"));
    }
    // As at the end of a plug-in call: the shared selection dialog goes while the application lives.
    void TearDown() override
    {
        FreeMatchDialog();
        WizardUserFixture::TearDown();
    }

    // Confirms the staged notice as the single path does, the real window in the wizard's place; Walk works on
    // the shown window and ends it.
    Outcome confirm(const Notice &N, const std::function<void(Tfrm_Vorlin &)> &Walk)
    {
        stage(N, QStringLiteral("GEW-") + N.btsId);
        vorlin::setWizardHook([&Walk](TovkCustomConnection *Connection, const QString &BtsId) {
            QTimer::singleShot(0, [&Walk] {
                for (QWidget *widget : QApplication::topLevelWidgets())
                    if (auto *form = qobject_cast<Tfrm_Vorlin *>(widget); form && form->isVisible()) {
                        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
                        Walk(*form);
                    }
            });
            return showVorlinWizard(Connection, BtsId);
        });
        const auto row = openNotice(N.ucId);
        return process(row.get(), false);
    }
    static void forward(Tfrm_Vorlin &Form) { click(Form.btnAhead1); }

    // The register establishment the notice made: departments with their district; active business types.
    QString registered(const QString &BtsId)
    {
        return value("SELECT coalesce((SELECT string_agg(dep.fb || ':' || x.a0150_sid, ',' ORDER BY dep.fb) "
                     "  FROM vis_d010103 x JOIN vis_a0101 dep ON dep.sid = x.a0101_06_sid "
                     " WHERE x.d0101_id = e.id AND x.deleted = 0), '-') || '; ' || "
                     "       coalesce((SELECT string_agg(cat.code, ',' ORDER BY cat.code) FROM vis_d010101 x "
                     "  JOIN vis_a010108 cat ON cat.sid = x.a010108_sid "
                     " WHERE x.d0101_id = e.id AND x.deleted = 0 AND x.aktiv = 1), '-') v "
                     "  FROM vis_d0101 e WHERE e.imp_id = :ID AND e.skz = 1",
            { BtsId });
    }
};

TEST_F(SelectionWalk, ABusinessTypeAndADistrictChosenInTheSelectionDialogsReachTheRegister)
{
    const Notice n = notice(QStringLiteral("SW-NEW"));
    Offered businessTypes, districts;
    QList<WizardPage> visited;
    const Outcome o = confirm(n, [&](Tfrm_Vorlin &f) {
        visited << f.currentPage();
        // The staged bakery of the department D becomes the catalogue's confectionery.
        pickInSelection(QStringLiteral("CODE"), QStringLiteral("0105"), businessTypes);
        click(toolButton(f, QStringLiteral("gridBAEdit")));
        forward(f);
        visited << f.currentPage();
        ASSERT_TRUE(f.wizard().dsA0101_06->locate(QStringLiteral("fb"), QStringLiteral("D")));
        pickInSelection(QStringLiteral("BEZ"), QStringLiteral("Bezirk Nord"), districts);
        click(toolButton(f, QStringLiteral("gridUBezirkEdit")));
        forward(f);
        visited << f.currentPage();
        io.answer(ovkIO_AnswerOkYes);
        forward(f);
    });
    EXPECT_EQ(o.code, 0) << o.text.toStdString();
    EXPECT_EQ(visited, (QList<WizardPage> { P::tsBA, P::tsUeberwachungsbezirk, P::tsZusammenfassung }));
    EXPECT_EQ(businessTypes.title, "Betriebsart auswählen");
    EXPECT_EQ(businessTypes.rows, (QStringList { "0101", "0105", "0103" })) << "the department D's types, by name";
    EXPECT_EQ(districts.title, "Überwachungsbezirk auswählen");
    EXPECT_EQ(districts.rows, QStringList { "Bezirk Nord" }) << "neither H's district nor the deleted one";
    EXPECT_EQ(registered(n.btsId), "D:77; 0105");
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).isEmpty())
        << io.texts(QStringLiteral("Error")).join(u'\n').toStdString();
}

TEST_F(SelectionWalk, CancelByButtonAfterAChoiceLeavesTheNoticeOpenAndTheRegisterUntouched)
{
    const Notice n = notice(QStringLiteral("SW-CANCEL"));
    Offered businessTypes;
    const Outcome o = confirm(n, [&](Tfrm_Vorlin &f) {
        pickInSelection(QStringLiteral("CODE"), QStringLiteral("0105"), businessTypes);
        click(toolButton(f, QStringLiteral("gridBAEdit")));
        io.answer(ovkIO_AnswerOkYes);
        click(f.btnCancel);
    });
    EXPECT_EQ(o.code, -1);
    EXPECT_EQ(o.text, "Die Verarbeitung der Gewerbemeldung wurde abgebrochen.");
    EXPECT_EQ(io.questions().constLast().text, "Verarbeitung der Gewerbemeldung abbrechen?");
    EXPECT_EQ(registered(n.btsId), "<no row>");
    EXPECT_EQ(value("SELECT deleted || ' ' || coalesce(d0101_id, '-') v FROM ein_d_usecase WHERE id = :ID", { n.ucId }),
        "0 -");
    EXPECT_EQ(value("SELECT string_agg(coalesce(art, '-') || ':' || coalesce(code, '-'), ',') v "
                    "FROM ein_d_betriebsart WHERE d_bts_id = :ID",
                  { n.btsId }),
        "TAVEK:0101")
        << "the choice in the window is not written";
}

TEST_F(SelectionWalk, TheRunsDistrictDialogTakesTheDistrictChosenInTheSelectionDialog)
{
    Offered districts;
    QString shown;
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<Tfrm_vorlin_ueb_bezirk *>(w); dialog && dialog->isVisible()) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
                pickInSelection(QStringLiteral("BEZ"), QStringLiteral("Bezirk Süd"), districts);
                click(dialog->MatchA0150Button);
                shown = dialog->MatchA0150->text();
                click(dialog->btnAhead1);
            }
    });
    const DistrictChoice choice = chooseDistrict(conn.get(), 3);
    EXPECT_EQ(districts.rows, (QStringList { "Bezirk Nord", "Bezirk Süd" })) << "the districts of H";
    EXPECT_EQ(shown, "Bezirk Süd");
    EXPECT_TRUE(choice.accepted);
    EXPECT_EQ(choice.a0150_sid, 78);
}

// The district field is a match edit: F4 or F2 in it opens the selection, as the button beside it does, so that the
// dialog is worked by keys alone: the field has the focus on opening and Return confirms with "Weiter".
TEST_F(SelectionWalk, F4OrF2InTheDistrictFieldOpensTheSelectionAndReturnGoesOn)
{
    for (const Qt::Key key : { Qt::Key_F4, Qt::Key_F2 }) {
        SCOPED_TRACE(key);
        Offered districts;
        QString shown;
        QTimer::singleShot(0, [&] {
            Tfrm_vorlin_ueb_bezirk *dialog = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *shownDialog = qobject_cast<Tfrm_vorlin_ueb_bezirk *>(w); shownDialog && w->isVisible())
                    dialog = shownDialog;
            ASSERT_NE(dialog, nullptr);
            // The keys go to the window once it is active, to whatever has the focus there.
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            EXPECT_EQ(QApplication::focusWidget(), dialog->MatchA0150);
            pickInSelection(QStringLiteral("BEZ"), QStringLiteral("Bezirk Süd"), districts);
            QTest::keyClick(dialog->windowHandle(), key);
            QApplication::processEvents();
            shown = dialog->MatchA0150->text();
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
            QApplication::processEvents();
            if (dialog->isVisible()) {
                ADD_FAILURE() << "Return left the dialog open";
                click(dialog->btnCancel);
            }
        });
        const DistrictChoice choice = chooseDistrict(conn.get(), 3);
        EXPECT_EQ(districts.title, "Überwachungsbezirk auswählen");
        EXPECT_EQ(shown, "Bezirk Süd");
        EXPECT_TRUE(choice.accepted);
        EXPECT_EQ(choice.a0150_sid, 78);
    }
}

// A definition without its table: the button does not just do nothing, the clerk is told why.
TEST_F(SelectionWalk, ASelectionThatCannotRunSaysWhy)
{
    const QString shipped = db->scalar(QStringLiteral("SELECT mc_params FROM vis_s0104 WHERE code = 'A0150'"));
    db->exec(QStringLiteral("UPDATE vis_s0104 SET mc_params = 'RefKeyField=SID' WHERE code = 'A0150'"));
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<Tfrm_vorlin_ueb_bezirk *>(w); dialog && dialog->isVisible()) {
                click(dialog->MatchA0150Button);
                click(dialog->btnCancel);
            }
    });
    chooseDistrict(conn.get(), 3);
    db->exec(QStringLiteral("UPDATE vis_s0104 SET mc_params = %1 WHERE code = 'A0150'").arg(sqlQuoted(shipped)));
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        QStringList { "Die Auswahl \"A0150\" kann nicht ausgeführt werden.\r\nDie Auswahldefinition nennt keine "
                      "Tabelle (RefTableName).\r\n\r\nBenachrichtigen Sie bitte Ihren System-Administrator." });
}

// A run of several notices through the plug-in frame as the host calls it, the district dialog and its selection
// the real ones.
class BatchDistrictWalk : public VorlinModule {
protected:
    static void SetUpTestSuite()
    {
        VorlinModule::SetUpTestSuite();
        // The run's dialog offers the districts of the department H and those of every department; the package gives
        // a department only a district that serves it.
        db->exec(QStringLiteral("INSERT INTO vis_a0150 (sid, code, bez, fb) VALUES (1502, 'M', 'Bezirk Mitte', '%')"));
    }
    void SetUp() override
    {
        VorlinModule::SetUp();
        installDistrictChooser({});
        installMatchDialog();
        previousMatcher = installCatalogueMatcher(matchCatalogueInDialog);
        host->setGloParam(QStringLiteral("GloMandantSID"), QStringLiteral("-1"));
    }
    void TearDown() override
    {
        installCatalogueMatcher(previousMatcher);
        VorlinModule::TearDown();
    }
    CatalogueMatcher previousMatcher;
};

TEST_F(BatchDistrictWalk, TheDistrictChosenInTheRunsDialogReachesTheRegisterEstablishmentsOfItsNotices)
{
    stageRegistration(QStringLiteral("U21"));
    stageRegistration(QStringLiteral("U22"));
    Offered districts;
    QString question;
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<Tfrm_vorlin_ueb_bezirk *>(w); dialog && dialog->isVisible()) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
                question = dialog->label_titel->text();
                pickInSelection(QStringLiteral("BEZ"), QStringLiteral("Bezirk Mitte"), districts);
                click(dialog->MatchA0150Button);
                click(dialog->btnAhead1);
            }
    });
    EXPECT_TRUE(run(QStringLiteral("vorlin_import_confirm"))) << message().toStdString();
    EXPECT_EQ(question, "Möchten Sie die 2 Gewerbemeldungen bestätigen?");
    EXPECT_EQ(districts.rows, QStringList { "Bezirk Mitte" }) << "not D's district";
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(e.imp_id || ':' || dep.fb || ':' || x.a0150_sid, ',' "
                                        "ORDER BY e.imp_id) FROM vis_d010103 x JOIN vis_d0101 e ON e.id = x.d0101_id "
                                        "JOIN vis_a0101 dep ON dep.sid = x.a0101_06_sid "
                                        "WHERE e.imp_source = 'VORLIN' AND e.skz = 1 AND x.deleted = 0")),
        "B21:D:1502,B22:D:1502");
}

// The server ends the session while the run's district dialog is open: the clerk's selection tells why it cannot
// run, the dialog stays and is answered, and the run confirms nothing.
TEST_F(BatchDistrictWalk, AConnectionLostWhileTheRunsDistrictDialogIsOpenIsToldAtItsSelection)
{
    stageRegistration(QStringLiteral("U23"));
    stageRegistration(QStringLiteral("U24"));
    QString escaped;
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<Tfrm_vorlin_ueb_bezirk *>(w); dialog && dialog->isVisible()) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
                db->exec(QStringLiteral("SELECT pg_terminate_backend(pid, 60000) FROM pg_stat_activity "
                                        "WHERE datname = current_database() AND pid <> pg_backend_pid() "
                                        "AND backend_type = 'client backend'"));
                // Caught here only so that the test reports it: in the clerk's session it leaves the event loop.
                try {
                    click(dialog->MatchA0150Button);
                } catch (const std::exception &e) {
                    escaped = QString::fromUtf8(e.what());
                }
                EXPECT_TRUE(dialog->isVisible());
                click(dialog->btnCancel);
            }
    });
    EXPECT_FALSE(run(QStringLiteral("vorlin_import_confirm")));
    EXPECT_EQ(escaped, QString()) << "the exception left the button's click";
    const QStringList errors = io.texts(QStringLiteral("Error"));
    EXPECT_EQ(errors.size(), 1) << errors.join(u'|').toStdString();
    EXPECT_TRUE(errors.value(0).contains(QStringLiteral("ORA-03113"))) << errors.join(u'|').toStdString();
    EXPECT_EQ(message(), QStringLiteral("Die Meldungen wurden nicht bestätigt."));
    EXPECT_EQ(deletedOf(QStringLiteral("U23")) + deletedOf(QStringLiteral("U24")), QStringLiteral("00"));
    logOn();
}

} // namespace
