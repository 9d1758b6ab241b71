// The commands of the import plug-in's module through the plug-in frame: the dispatch, the run over several notices
// with its statistics, the reject texts, and runs that meet other connections or lose their own.
#include "tests/plugins/vorlin/VorlinModuleFixture.h"

#include "lib/runlog/ovkExceSQLRunner.h"
#include "lib/source/DataRequestHooks.h"
#include "plugins/vorlin/vorlinSeams.h"
#include "tests/support/QtPrinters.h"

#include "platform/core/Exception.h"

#include <functional>
#include <stdexcept>

namespace {

using N = VorlinModule::Notice;

const QString Yes = QStringLiteral("yes");

// --- Dispatch ----------------------------------------------------------------------------------------------------

TEST_F(VorlinModule, EveryCommandMeetsEverySelection)
{
    // The four selections are crossed with the commands: nothing staged, one open notice, one
    // whose deleted is already -1, and two open ones. The third spells out its usecase and source
    // because deleted is the fourth member.
    const QList<N> none;
    const QList<N> open { { QStringLiteral("U1") } };
    const QList<N> confirmed { { QStringLiteral("U1"), QStringLiteral("SONST"), QStringLiteral("VORLIN"), -1 } };
    const QList<N> several { { QStringLiteral("U1") }, { QStringLiteral("U2") } };
    const QString notRead = QStringLiteral("Der Usecase konnte nicht gelesen werden.");
    const QString runOfTwo = QStringLiteral("Meldungen gesamt: 2\r\nMeldungen verarbeitet: 2\r\n"
                                            "bereits bestätigte Meldungen: 0\r\noffene Meldungen: 0");
    // u1Deleted stays a null string where nothing is staged, since there is no row U1 to read.
    // questions defaults to 0, so just the rejections that ask carry a number.
    struct Case {
        const char *command;
        QList<N> notices;
        bool result;
        QString message;
        QString u1Deleted;
        int questions = 0;
    };
    // One open notice gives a short sentence under vorlin_import_confirm but the four totals under
    // vorlin_import_confirm_mark, which treats a single notice as a run. The upper-case command
    // proves that the dispatch ignores case: a command it did not know would leave "alt" standing,
    // as the last row shows.
    const Case cases[] = {
        { "vorlin_import_confirm", none, false, notRead, QString() },
        { "vorlin_import_confirm", open, true, QStringLiteral("Die Meldung wurde bestätigt."), "-1" },
        { "vorlin_import_confirm", confirmed, false, QStringLiteral("Die Meldung ist bereits bestätigt."), "-1" },
        { "vorlin_import_confirm", several, true, runOfTwo, "-1" },
        { "VORLIN_IMPORT_CONFIRM_MARK", none, false, notRead, QString() },
        { "vorlin_import_confirm_mark", open, true,
            QStringLiteral("Meldungen gesamt: 1\r\nMeldungen verarbeitet: 1\r\n"
                           "bereits bestätigte Meldungen: 0\r\noffene Meldungen: 0"),
            "-1" },
        { "vorlin_import_confirm_mark", confirmed, true,
            QStringLiteral("Meldungen gesamt: 1\r\nMeldungen verarbeitet: 0\r\n"
                           "bereits bestätigte Meldungen: 1\r\noffene Meldungen: 0"),
            "-1" },
        { "vorlin_import_confirm_mark", several, true, runOfTwo, "-1" },
        { "vorlin_import_reject", none, false, notRead, QString() },
        { "vorlin_import_reject", open, true, QStringLiteral("Die Gewerbemeldung wurde gelöscht."), "-2", 1 },
        { "vorlin_import_reject", confirmed, true,
            QStringLiteral("Die Gewerbemeldung wurde bereits verarbeitet und kann deshalb nicht gelöscht werden."),
            "-1" },
        { "vorlin_import_reject", several, true, QStringLiteral("Die 2 Gewerbemeldungen wurden gelöscht."), "-2", 1 },
        { "vorlin_import_batch", open, false, QStringLiteral("alt"), "0" },
        { "etwas_anderes", open, false, QStringLiteral("alt"), "0" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + " with " + std::to_string(c.notices.size()) + " notices");
        // The framework has already called SetUp before the body and calls TearDown after it, so
        // the fixture's pair runs nested around these calls. The pair inside the loop gives each
        // case its own staged rows, answers and host parameters.
        SetUp();
        stage(c.notices);
        // "alt" is planted as the result text of an earlier command. A command that is not handled
        // here must return false and leave it alone, which could not be told apart from an empty
        // result without this marker.
        host->setParam(
            QStringLiteral("VORLIN"), QStringLiteral("Result"), QStringLiteral("Message"), QStringLiteral("alt"));
        for (int i = 0; i < c.questions; ++i)
            io.answer(ovkIO_AnswerOkYes);
        // The first argument is the command. Without a second argument the run takes the staged
        // notices as its selection; other tests pass a condition to pick some of them.
        EXPECT_EQ(run(QString::fromUtf8(c.command)), c.result);
        EXPECT_EQ(message(), c.message);
        EXPECT_EQ(deletedOf(QStringLiteral("U1")), c.u1Deleted) << "as committed";
        // The count also catches a question too many. Confirming two notices of the interface asks
        // nothing here, because the yes-no question belongs to runs of other sources; rejecting
        // asks once, whether one or two notices are selected.
        EXPECT_EQ(io.questions().size(), c.questions);
        TearDown();
    }
}

TEST_F(VorlinModule, AClassLibraryExceptionOfACommandBecomesItsResultTextOthersPassOn)
{
    // Two notices are needed: the district chooser is called for a run over several, and it is the
    // place where this test raises its exceptions.
    stage({ { QStringLiteral("U1") }, { QStringLiteral("U2") } });
    installDistrictChooser(
        [](TovkCustomConnection *, int) -> DistrictChoice { throw EovkException(QStringLiteral("Bezirk kaputt")); });
    EXPECT_FALSE(run(QStringLiteral("vorlin_import_confirm")));
    EXPECT_EQ(message(), QStringLiteral("Bezirk kaputt"));
    EXPECT_TRUE(io.messages().isEmpty()) << "the dispatcher shows nothing";

    // The same place raises an exception that is not an EovkException. The dispatcher must not
    // turn it into a result text, so it arrives at the caller of run.
    installDistrictChooser([](TovkCustomConnection *, int) -> DistrictChoice { throw std::runtime_error("anders"); });
    EXPECT_THROW(run(QStringLiteral("vorlin_import_confirm")), std::runtime_error);

    // The condition names a column that does not exist, so reading the selection fails. The
    // throwing chooser is still installed; that nothing is thrown shows the command ends before
    // it. The outcome equals that of an empty selection.
    EXPECT_FALSE(run(QStringLiteral("vorlin_import_confirm"), QStringLiteral("gibt_es_nicht = 1")));
    EXPECT_EQ(message(), QStringLiteral("Der Usecase konnte nicht gelesen werden."))
        << "a failed request raises nothing";
}

// --- Confirm: one notice -----------------------------------------------------------------------------------------

TEST_F(VorlinModule, OneNoticeOfAnotherSourceIsConfirmedAndCountsItsAttempt)
{
    stage({ { QStringLiteral("U1"), QStringLiteral("SONST"), QStringLiteral("GEWAN") } });
    // An error text of an earlier attempt is put on the row so that the check below can show it is
    // removed by a successful confirmation.
    db->exec(QStringLiteral("UPDATE ein_d_usecase SET error_message = 'alt' WHERE id = 'U1'"));
    EXPECT_TRUE(run(QStringLiteral("vorlin_import_confirm")));
    EXPECT_EQ(message(), QStringLiteral("Die Meldung wurde bestätigt."));
    // The four columns are read as one string. In PostgreSQL a null makes the whole concatenation
    // null, hence the coalesce around error_message, where null is the expected value. A missing
    // del_user would make the comparison fail.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT deleted || '/' || bestaetigt || '/' || coalesce(error_message, '-') "
                                        "|| '/' || del_user FROM ein_d_usecase WHERE id = 'U1'")),
        QStringLiteral("-1/1/-/42"))
        << "marked inactive, one attempt, its old message cleared, committed";
    EXPECT_TRUE(io.questions().isEmpty()) << "no progress, no question";
}

TEST_F(VorlinModule, OneNoticeIsReportedConfirmedOnlyWhenItsRowWasSaved)
{
    stage({ { QStringLiteral("U1"), QStringLiteral("SONST"), QStringLiteral("GEWAN") } });
    // The trigger has no WHEN clause, so it refuses an update of any row of ein_d_usecase. The
    // confirmation can do its other work but cannot save the notice's row, and must not report
    // success then.
    db->exec(QStringLiteral("CREATE FUNCTION t_refuse() RETURNS trigger LANGUAGE plpgsql AS "
                            "$$ BEGIN RAISE EXCEPTION 'Zeile gesperrt'; END $$;"
                            "CREATE TRIGGER t_refuse BEFORE UPDATE ON ein_d_usecase FOR EACH ROW "
                            "EXECUTE FUNCTION t_refuse()"));
    // The result is kept and the trigger dropped before the checks, so that it does not outlive
    // this run and refuse the updates of later tests.
    const bool result = run(QStringLiteral("vorlin_import_confirm"));
    db->exec(QStringLiteral("DROP TRIGGER t_refuse ON ein_d_usecase; DROP FUNCTION t_refuse()"));
    EXPECT_FALSE(result);
    EXPECT_TRUE(message().startsWith(QStringLiteral("Fehler traten auf.\r\n"))) << message().toStdString();
    EXPECT_TRUE(message().contains(QStringLiteral("Zeile gesperrt"))) << message().toStdString();
    // Not even the attempt is counted: bestaetigt lies in the row whose update was refused, so it
    // keeps its 0.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT deleted || '/' || bestaetigt FROM ein_d_usecase WHERE id = 'U1'")),
        QStringLiteral("0/0"));
}

// One registration of the trade-register interface by the code of its processing; -3 asks whether to remove it.
// The command answers true only for a notice that was confirmed: the host tells the user's cancel apart.
TEST_F(VorlinModule, OneRegistrationEndsByTheCodeOfItsProcessing)
{
    // prepare damages the staged notice to bring about the wanted code, wizardConfirms is what the
    // wizard hook returns, and confirmed is what the command must return. messageStart is compared
    // as a beginning because further text may follow it.
    struct Case {
        const char *name;
        std::function<void(const QString &Bts)> prepare;
        QList<qint32> answers;
        bool wizardConfirms;
        bool confirmed;
        QString messageStart;
        QString state; // deleted/bestaetigt
        QString establishments;
    };
    const auto none = [](const QString &) {};
    // Without its rows in ein_d_funktion the notice has no operator. The processing goes through
    // but leaves a hint, which leads to the question of the -3 cases.
    const auto noOperator = [](const QString &Bts) {
        db->exec(QStringLiteral("DELETE FROM ein_d_funktion WHERE d_bts_id = '%1'").arg(Bts));
    };
    // Without its protocol row the processing ends in an error: the attempt is counted, giving
    // 0/1, but no establishment comes into the register.
    const auto noProtocol = [](const QString &Bts) {
        db->exec(QStringLiteral("DELETE FROM ein_d_protokoll WHERE d_bts_id = '%1'").arg(Bts));
    };
    // The states tell the outcomes apart. A wizard that is cancelled leaves 0/0, so the attempt is
    // not counted; an error leaves 0/1. Answering No to the hints also leaves 0/1, but there the
    // establishment exists, so establishments is 1.
    const Case cases[] = {
        { "0", none, {}, true, true, QStringLiteral("Die Meldung wurde bestätigt."), "-1/1", "1" },
        { "-1", none, {}, false, false, QStringLiteral("Die Verarbeitung der Gewerbemeldung wurde abgebrochen."), "0/0",
            "0" },
        { "-2", noProtocol, {}, true, false, QStringLiteral("Fehler traten auf.\r\nHinweise: \t\r\n"), "0/1", "0" },
        { "-3 yes", noOperator, { ovkIO_AnswerOkYes }, true, true, QStringLiteral("Die Meldung wurde bestätigt."),
            "-1/1", "1" },
        // The package's work stands; the notice stays open, and a later start updates what it made.
        { "-3 no", noOperator, { ovkIO_AnswerNo }, true, false, QStringLiteral("Die Meldung wurde nicht bestätigt."),
            "0/1", "1" },
    };
    // The number is raised before its use, so the cases work on R11 to R15 with the establishments
    // B11 to B15. With a number of its own, a case does not count the register rows an earlier
    // case brought in.
    int number = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const QString id = QStringLiteral("R%1").arg(++number);
        stageRegistration(id);
        const QString bts = QStringLiteral("B") + id.mid(1);
        c.prepare(bts);
        for (qint32 answer : c.answers)
            io.answer(answer);
        // The hook holds a reference to the loop's case, so it is put back before the case ends.
        // setWizardHook returns the hook that was set before, which is what gets restored.
        const vorlin::WizardHook before
            = vorlin::setWizardHook([&](TovkCustomConnection *, const QString &) { return c.wizardConfirms; });
        EXPECT_EQ(run(QStringLiteral("vorlin_import_confirm"), QStringLiteral("ein_d_usecase.id = '%1'").arg(id)),
            c.confirmed);
        vorlin::setWizardHook(before);
        EXPECT_TRUE(message().startsWith(c.messageStart)) << message().toStdString();
        EXPECT_EQ(db->scalar(
                      QStringLiteral("SELECT deleted || '/' || bestaetigt FROM ein_d_usecase WHERE id = '%1'").arg(id)),
            c.state);
        EXPECT_EQ(establishmentsOf(bts), c.establishments) << "the register work, committed";
        if (!c.answers.isEmpty()) {
            // value(0) gives an empty entry when no question was asked, so a missing question
            // fails the expectations below instead of reading past the end of the list.
            const QString question = io.questions().value(0).text;
            EXPECT_TRUE(question.contains(QStringLiteral("Die Gewerbemeldung nennt keinen Betreiber.")));
            EXPECT_TRUE(question.endsWith(QStringLiteral("\r\n\r\nBei der Verarbeitung sind Hinweise und Fehler "
                                                         "aufgetreten.\r\nMöchten Sie die Meldung aus der Liste "
                                                         "entfernen.")))
                << question.toStdString();
            // The hints were part of the question the user has just answered. The result text must
            // not show them a second time.
            EXPECT_FALSE(message().contains(QStringLiteral("nennt keinen Betreiber"))) << "read in the question";
        }
        TearDown();
    }
}

// Until the wizard is built, its stand-in chooses no duplicate: a notice whose operator and establishment the
// register may hold already stays open instead of bringing them a second time.
TEST_F(VorlinModule, OneNoticeWithDuplicateCandidatesStaysOpenWithoutTheWizard)
{
    // Two notices of one place (their numbers agree modulo 9); the first one comes into the register.
    stageRegistration(QStringLiteral("R27"));
    // Both numbers leave the remainder 0 when divided by 9: 27 = 3 * 9 and 36 = 4 * 9. That gives
    // the second notice the place of the first, and with it a candidate in the register.
    stageRegistration(QStringLiteral("R36"));
    // For the first notice the wizard is made to agree, so that its establishment really reaches
    // the register. The hook found here is kept until the end, as the next call replaces this one
    // by none.
    const vorlin::WizardHook before
        = vorlin::setWizardHook([](TovkCustomConnection *, const QString &) { return true; });
    EXPECT_TRUE(run(QStringLiteral("vorlin_import_confirm"), QStringLiteral("ein_d_usecase.id = 'R27'")));
    vorlin::setWizardHook(nullptr);
    // The rows are counted after the first notice and before the second. The count covers the
    // whole table, operators as well as establishments, so one added row of either kind would
    // show.
    const QString registerRows = db->scalar(QStringLiteral("SELECT count(*) FROM vis_d0101"));

    EXPECT_FALSE(run(QStringLiteral("vorlin_import_confirm"), QStringLiteral("ein_d_usecase.id = 'R36'")));
    vorlin::setWizardHook(before);
    EXPECT_EQ(message(), QStringLiteral("Die Verarbeitung der Gewerbemeldung wurde abgebrochen."));
    EXPECT_EQ(deletedOf(QStringLiteral("R36")), QStringLiteral("0"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM vis_d0101")), registerRows)
        << "neither establishment nor operator a second time";
    // The flag is read over the test's own connection, so it was committed although the processing
    // of the notice was broken off.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT parameter FROM ein_d_protokoll WHERE d_bts_id = 'B36'")),
        "VORLIN_DUBLETTE=1");
}

// The filing reads the notice's establishment from the database: the notice row is saved before.
TEST_F(VorlinModule, TheReportOfAConfirmedNoticeIsFiledForItsEstablishment)
{
    // Filing is switched on by this host parameter. The tests that expect no line about reports in
    // the result text do not set it.
    host->setParam(QStringLiteral("Formulare"), QStringLiteral("OVK_BTR_VORLIN"),
        QStringLiteral("DokuVerw_hinzufuegen"), QStringLiteral("1"));
    QStringList filed;
    // The print hook stands in for the report printer and writes a small file under the name it is
    // given, so that there is a file for the filing step to take over.
    const vorlin::ReportPrintHook beforePrint = vorlin::setReportPrintHook(
        [](TovkCustomConnection *, const QString &, const QString &File) { writeFile(File, "%PDF-1.4\n"); });
    // A QString, not the concatenation's own type: that would refer to temporaries gone by the time it is read.
    const auto fileDocument = [&](const vorlin::NoticeDocument &Document) -> QString {
        filed << Document.UsecaseID + QStringLiteral(":") + Document.D0101_ID;
        return QStringLiteral("DOC") + QString::number(filed.size());
    };
    // The document hook notes what it is handed and answers with a document id, DOC1 for the first
    // report and DOC2 for the second. filed is captured by reference and has to outlive the hook,
    // which is put back further down.
    const vorlin::DocumentHook beforeDocument = vorlin::setDocumentHook(fileDocument);
    // The user takes the notice over whatever the register holds of its place from other tests.
    const vorlin::WizardHook beforeWizard
        = vorlin::setWizardHook([](TovkCustomConnection *, const QString &) { return true; });
    stageRegistration(QStringLiteral("R1"));
    stageRegistration(QStringLiteral("R2"));
    // The two ways to file are both taken: vorlin_import_confirm_mark ends its totals with a line
    // that counts the reports, while vorlin_import_confirm on one notice adds a sentence of its
    // own to the confirmation.
    EXPECT_TRUE(run(QStringLiteral("vorlin_import_confirm_mark"), QStringLiteral("ein_d_usecase.id = 'R1'")));
    EXPECT_TRUE(message().endsWith(QStringLiteral("Berichte in die Dokumentenverwaltung übernommen: 1")))
        << message().toStdString();
    EXPECT_TRUE(run(QStringLiteral("vorlin_import_confirm"), QStringLiteral("ein_d_usecase.id = 'R2'")));
    EXPECT_TRUE(message().startsWith(QStringLiteral("Die Meldung wurde bestätigt.\r\nDer Bericht wurde in die "
                                                    "Dokumentenverwaltung übernommen.")))
        << message().toStdString();
    vorlin::setReportPrintHook(beforePrint);
    vorlin::setDocumentHook(beforeDocument);
    vorlin::setWizardHook(beforeWizard);
    // The expected pairs come from the committed rows. Ordering them by notice id gives R1 before
    // R2, the order in which the two commands filed them.
    const QString establishments
        = db->scalar(QStringLiteral("SELECT string_agg(uc.id || ':' || uc.d0101_id, ',' ORDER BY uc.id) "
                                    "FROM ein_d_usecase uc WHERE uc.id IN ('R1', 'R2')"));
    EXPECT_EQ(filed.join(u','), establishments);
    // Had R1 been saved with an empty establishment id, the list would read "R1:,R2:" at its
    // start, and the comparison above could still succeed if the hook got the same empty id.
    EXPECT_FALSE(establishments.contains(QStringLiteral(":,"))) << establishments.toStdString();
}

// The register's number format of establishments (number kind 0101, SKZ 90) gives a new establishment its code.
TEST_F(VorlinModule, ANewEstablishmentTakesItsCodeFromTheRegistersNumberFormat)
{
    // The counter row starts at 4 and the format has a literal part and a four-digit part. The
    // next number is 5, padded to 0005; the letters after the backslashes are taken as they are,
    // so the code becomes AB-0005.
    db->exec(QStringLiteral(
        "INSERT INTO vis_a010145 (sid, skz, code, a010145_sid0, nummer_fuer_ug_jn) VALUES (4101, 90, '0101', -1, 0);"
        "INSERT INTO vis_a010146 (sid, axx_table, axx_sid, nummernformat, save_mask, mandant, fort_kontext, "
        "fort_mandant, fort_user, pad_segment, rechtsb, zto0_jn) VALUES "
        "(4101, 'VIS_A010145', 4101, '\\A\\B-::ZZZZ::', '1', -1, 0, 0, 0, 0, 0, 1);"
        "INSERT INTO vis_s99 (id, tabellenname, code, next_sid) VALUES ('N4101', 'VIS_A010145', '4101', 4)"));
    const vorlin::WizardHook before
        = vorlin::setWizardHook([](TovkCustomConnection *, const QString &) { return true; });
    stageRegistration(QStringLiteral("R77"));
    EXPECT_TRUE(run(QStringLiteral("vorlin_import_confirm"), QStringLiteral("ein_d_usecase.id = 'R77'")))
        << message().toStdString();
    vorlin::setWizardHook(before);
    const QString code = db->scalar(QStringLiteral(
        "SELECT d.code FROM vis_d0101 d JOIN ein_d_usecase uc ON uc.d0101_id = d.id WHERE uc.id = 'R77'"));
    // The code has been read by now, so the format and its counter can go before the check. Left
    // in place, they would number the establishments of later tests.
    db->exec(QStringLiteral("DELETE FROM vis_s99 WHERE id = 'N4101'; DELETE FROM vis_a010146 WHERE sid = 4101;"
                            "DELETE FROM vis_a010145 WHERE sid = 4101"));
    EXPECT_EQ(code, QStringLiteral("AB-0005"));
}

// The module's connection shares the host's transaction, which the host commits at its log-off: a command that
// raises leaves no work of its notice there, a registration's nor that of a notice of another kind, which is
// confirmed without processing.
TEST_F(VorlinModule, ANoticeWhoseConfirmRaisesLeavesNothingForTheHostsLogOffToCommit)
{
    // registration selects how the notice is staged. bts is the establishment id that belongs to
    // the notice, used to look for leftover register rows.
    struct Case {
        QString id;
        QString bts;
        bool registration;
    };
    const Case cases[] = { { QStringLiteral("R38"), QStringLiteral("B38"), true },
        { QStringLiteral("U39"), QStringLiteral("B39"), false } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        SetUp();
        host->setParam(QStringLiteral("Formulare"), QStringLiteral("OVK_BTR_VORLIN"),
            QStringLiteral("DokuVerw_hinzufuegen"), QStringLiteral("1"));
        // Printing comes late, after the notice's work has been done in the transaction. An
        // exception there is therefore the case in which there is something to leave behind.
        const vorlin::ReportPrintHook beforePrint
            = vorlin::setReportPrintHook([](TovkCustomConnection *, const QString &, const QString &) {
                  throw EovkException(QStringLiteral("Der Bericht konnte nicht gedruckt werden."));
              });
        const vorlin::WizardHook beforeWizard
            = vorlin::setWizardHook([](TovkCustomConnection *, const QString &) { return true; });
        // The registration gets its establishment from its processing. The other notice is not
        // processed, so it has to be tied to one by hand: without an establishment there would be
        // no report to print and nothing would be thrown.
        if (c.registration) {
            stageRegistration(c.id);
        } else {
            // Tied to a register establishment, whose report is filed.
            stage({ { c.id } });
            db->exec(QStringLiteral("UPDATE ein_d_usecase SET d0101_id = 'REG-39' WHERE id = '%1'").arg(c.id));
        }
        EXPECT_FALSE(run(QStringLiteral("vorlin_import_confirm"), QStringLiteral("ein_d_usecase.id = '%1'").arg(c.id)));
        vorlin::setReportPrintHook(beforePrint);
        vorlin::setWizardHook(beforeWizard);
        EXPECT_EQ(message(), QStringLiteral("Der Bericht konnte nicht gedruckt werden."));

        // The host logs off.
        host.reset();
        // Host and connection are both given up before the register is read. The check would prove
        // nothing while the transaction is still open, since db cannot see uncommitted rows of
        // another session.
        hostConnection.reset();
        EXPECT_EQ(establishmentsOf(c.bts), QStringLiteral("0"));
        // The result 0/0 shows that the counted attempt went as well, not just the confirmation.
        // For the notice without processing this is the part of the check that matters, as it
        // brings no register rows in either case.
        EXPECT_EQ(
            db->scalar(
                QStringLiteral("SELECT deleted || '/' || bestaetigt FROM ein_d_usecase WHERE id = '%1'").arg(c.id)),
            QStringLiteral("0/0"));
        // The host and its connection were released above, so the fixture is logged on anew before
        // it is taken down and set up for the next case.
        logOn();
        TearDown();
    }
}

// The start of a notice fails after the wizard linked its operator to a register operator: the notice stays open
// without that link, so that the next attempt, in which the clerk chooses no duplicate, brings the notified operator
// as the summary said, not the one of the first choice.
TEST_F(VorlinModule, AFailedStartDropsTheWizardsChoiceWithTheNoticesWork)
{
    // The WHEN clause limits the refusal to register rows that stem from establishment B51. The
    // register operator OP-51 is inserted before the trigger exists and has no imp_id, which later
    // tells it apart from an operator brought by the notice.
    db->exec(QStringLiteral("INSERT INTO vis_d0101 (id, skz, bezeichnung) VALUES ('OP-51', 3, 'Erste Wahl GmbH');"
                            "CREATE FUNCTION t_refuse() RETURNS trigger LANGUAGE plpgsql AS "
                            "$$ BEGIN RAISE EXCEPTION 'Register gesperrt'; END $$;"
                            "CREATE TRIGGER t_refuse BEFORE INSERT ON vis_d0101 FOR EACH ROW "
                            "WHEN (new.imp_id = 'B51') EXECUTE FUNCTION t_refuse()"));
    stageRegistration(QStringLiteral("R51"));
    // The query gives the register id the notice's operator is linked to. string_agg over null
    // links is null, which coalesce turns into "-", so "no link" can be compared as text.
    const QString operatorLink = QStringLiteral(
        "SELECT coalesce(string_agg(p.ref_id, ','), '-') FROM ein_d_person p JOIN ein_d_funktion f ON f.d_pers_id = "
        "p.id WHERE f.d_bts_id = 'B51' AND f.typ = 'Betreiber'");
    // The clerk chooses the register operator, as the wizard's save links the notice's operator to it.
    const vorlin::WizardHook before = vorlin::setWizardHook([](TovkCustomConnection *Connection, const QString &) {
        // The update runs on the connection handed to the hook, so the link is part of the
        // transaction in which the notice is processed. Written over db, it would be committed on
        // its own and could not be rolled back with the failed start.
        return exec_statements(Connection,
                   QStringLiteral("UPDATE ein_d_person SET ref_id = 'OP-51' WHERE id IN (SELECT fkt.d_pers_id FROM "
                                  "ein_d_funktion fkt WHERE fkt.d_bts_id = 'B51' AND fkt.typ = 'Betreiber')"),
                   false, false, false, false, false, false, true)
            == 0;
    });
    const bool first = run(QStringLiteral("vorlin_import_confirm"), QStringLiteral("ein_d_usecase.id = 'R51'"));
    db->exec(QStringLiteral("DROP TRIGGER t_refuse ON vis_d0101; DROP FUNCTION t_refuse()"));
    EXPECT_FALSE(first);
    EXPECT_TRUE(message().startsWith(QStringLiteral("Fehler traten auf.\r\n"))) << message().toStdString();
    // The notice is open with one attempt counted. The attempt survives while the link is rolled
    // back, so the two must not share the same fate.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT deleted || '/' || bestaetigt FROM ein_d_usecase WHERE id = 'R51'")),
        QStringLiteral("0/1"));
    EXPECT_EQ(db->scalar(operatorLink), QStringLiteral("-")) << "the choice went with the failed work";

    // Now the clerk chooses no duplicate.
    vorlin::setWizardHook([](TovkCustomConnection *, const QString &) { return true; });
    EXPECT_TRUE(run(QStringLiteral("vorlin_import_confirm"), QStringLiteral("ein_d_usecase.id = 'R51'")))
        << message().toStdString();
    vorlin::setWizardHook(before);
    // The query goes from the notice to its establishment and over d0101_id3 to the operator. An
    // imp_id of B51 means the operator was created from this notice; with OP-51 the value would be
    // null.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT o.imp_id FROM ein_d_usecase uc JOIN vis_d0101 e ON e.id = uc.d0101_id "
                                        "JOIN vis_d0101 o ON o.id = e.d0101_id3 WHERE uc.id = 'R51'")),
        QStringLiteral("B51"))
        << "the notified operator, new";
}

// --- Confirm: several notices ------------------------------------------------------------------------------------

TEST_F(VorlinModule, SeveralNoticesOfAnotherSourceAreConfirmedAfterTheQuestion)
{
    const N other { QStringLiteral("U1"), QStringLiteral("SONST"), QStringLiteral("GEWAN") };
    // Both notices are of another source than the interface. That makes the run ask the plain
    // yes-no question instead of opening the district selection.
    stage({ other, { QStringLiteral("U2"), QStringLiteral("SONST"), QStringLiteral("GEWAN") } });
    io.answer(ovkIO_AnswerNo);
    // Declining returns false and leaves the rows open, so the second run below can use the same
    // two notices without staging them again.
    EXPECT_FALSE(run(QStringLiteral("vorlin_import_confirm")));
    EXPECT_EQ(io.questions().value(0).text, QStringLiteral("Möchten Sie die 2 Meldungen bestätigen?"));
    EXPECT_EQ(message(), QStringLiteral("Die Meldungen wurden nicht bestätigt."));
    EXPECT_EQ(deletedOf(QStringLiteral("U1")), QStringLiteral("0"));

    io.answer(ovkIO_AnswerOkYes);
    EXPECT_TRUE(run(QStringLiteral("vorlin_import_confirm")));
    EXPECT_EQ(deletedOf(QStringLiteral("U1")), QStringLiteral("-1"));
    EXPECT_EQ(deletedOf(QStringLiteral("U2")), QStringLiteral("-1"));
}

TEST_F(VorlinModule, TheRunCountsEveryKindOfSkippedNotice)
{
    // Each kind of skipped notice is there once. U1 and U2 are skipped for their usecase, U3 and
    // U4 for the values in their last members, U5 because it is already confirmed. U6 is the one
    // plain notice and has to get through.
    stage({ { QStringLiteral("U1"), QStringLiteral("DUBLETTE") }, { QStringLiteral("U2"), QStringLiteral("btyp_dea") },
        { QStringLiteral("U3"), QStringLiteral("SONST"), QStringLiteral("VORLIN"), 0, QStringLiteral("0301") },
        { QStringLiteral("U4"), QStringLiteral("SONST"), QStringLiteral("VORLIN"), 0, QStringLiteral("01"), 1 },
        { QStringLiteral("U5"), QStringLiteral("SONST"), QStringLiteral("VORLIN"), -1 }, { QStringLiteral("U6") } });
    EXPECT_TRUE(run(QStringLiteral("vorlin_import_confirm")));
    // The totals add up: 1 processed, 1 already confirmed and 4 open make 6. The indented lines
    // split up the 4 open ones, and their order is part of the expectation.
    EXPECT_EQ(message().split(QStringLiteral("\r\n")),
        QStringList({ "Meldungen gesamt: 6", "Meldungen verarbeitet: 1", "bereits bestätigte Meldungen: 1",
            "offene Meldungen: 4", " davon Abmeldungen: 1", " davon Korrekturmeldungen: 1",
            " davon Dublettenmeldungen: 1", " davon Abmeldungen von Betriebsarten (BTYP_DEA): 1" }));
    for (const char *open : { "U1", "U2", "U3", "U4" })
        EXPECT_EQ(deletedOf(QString::fromUtf8(open)), QStringLiteral("0")) << open;
    EXPECT_EQ(deletedOf(QStringLiteral("U6")), QStringLiteral("-1"));
}

// The package ties a notice to the register establishment of its trade number; the run counts it as such, not as
// another error.
TEST_F(VorlinModule, ARunCountsANoticeTiedByItsTradeNumberAsAnEstablishmentInTheRegister)
{
    // The register establishment REG-T1 carries the trade number GEW-T1, and the notice is staged
    // with the same number below. That match is the whole reason for the tie.
    db->exec(QStringLiteral("INSERT INTO vis_d0101 (id, skz, bezeichnung) VALUES ('REG-T1', 1, 'Alte Mühle');"
                            "INSERT INTO vis_d010102 (d0101_id, a010145_sid, nummer) VALUES "
                            "('REG-T1', 550001, 'GEW-T1')"));
    stageRegistration(QStringLiteral("R46"));
    stageTradeNumber(QStringLiteral("B46"), QStringLiteral("GEW-T1"));
    EXPECT_TRUE(run(QStringLiteral("vorlin_import_confirm_mark"), QStringLiteral("ein_d_usecase.id = 'R46'")));
    EXPECT_EQ(message().split(QStringLiteral("\r\n")),
        QStringList({ "Meldungen gesamt: 1", "Meldungen verarbeitet: 0", "bereits bestätigte Meldungen: 0",
            "offene Meldungen: 1", " davon Betriebsstätten bereits im Programm vorhanden: 1" }));
    EXPECT_EQ(deletedOf(QStringLiteral("R46")), QStringLiteral("0"));
    // The notice stays open, yet the tie was saved. A later start of the same notice can thus find
    // its establishment on the row.
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT d0101_id FROM ein_d_usecase WHERE id = 'R46'")), QStringLiteral("REG-T1"))
        << "the notice names the establishment, as committed";
    // NOWAIT makes PostgreSQL raise an error at once when another session holds the row. A lock
    // left over by the run therefore shows as a failed check and does not hang the test.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT id FROM ein_d_usecase WHERE id = 'R46' FOR UPDATE NOWAIT")),
        QStringLiteral("R46"))
        << "the run holds no lock on the notice it left open";
}

// The package's checks flag a notice of a register establishment as a potential duplicate; the run counts it by
// the flag its checks set.
TEST_F(VorlinModule, ARunCountsANoticeFlaggedByItsChecksAsAPotentialDuplicate)
{
    // Two notices of one place (their numbers agree modulo 9); the first one comes into the register.
    stageRegistration(QStringLiteral("R27"));
    stageRegistration(QStringLiteral("R36"));
    // The notices are run one after the other. The first run puts R27 into the register, so that
    // the checks of the second have an establishment to find; the message read below is the second
    // run's.
    EXPECT_TRUE(run(QStringLiteral("vorlin_import_confirm_mark"), QStringLiteral("ein_d_usecase.id = 'R27'")));
    EXPECT_TRUE(run(QStringLiteral("vorlin_import_confirm_mark"), QStringLiteral("ein_d_usecase.id = 'R36'")));
    EXPECT_EQ(message().split(QStringLiteral("\r\n")),
        QStringList({ "Meldungen gesamt: 1", "Meldungen verarbeitet: 0", "bereits bestätigte Meldungen: 0",
            "offene Meldungen: 1", " davon potenzielle Dubletten: 1" }));
    EXPECT_EQ(deletedOf(QStringLiteral("R36")), QStringLiteral("0"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT parameter FROM ein_d_protokoll WHERE d_bts_id = 'B36'")),
        "VORLIN_DUBLETTE=1");
}

// A run that confirms nothing is not a failed run. It returns true, shows the four totals with 0
// processed, and adds a line just for the kind that occurred.
TEST_F(VorlinModule, ARunWhoseNoticesAreAllSkippedStillGivesTheFourTotals)
{
    stage(
        { { QStringLiteral("U1"), QStringLiteral("DUBLETTE") }, { QStringLiteral("U2"), QStringLiteral("DUBLETTE") } });
    EXPECT_TRUE(run(QStringLiteral("vorlin_import_confirm")));
    EXPECT_EQ(message().split(QStringLiteral("\r\n")),
        QStringList({ "Meldungen gesamt: 2", "Meldungen verarbeitet: 0", "bereits bestätigte Meldungen: 0",
            "offene Meldungen: 2", " davon Dublettenmeldungen: 2" }));
}

// A run of notices of the trade-register interface asks the district once; without the dialog the package gets -1.
TEST_F(VorlinModule, TheDistrictChoiceReachesTheDepartmentsOfEveryNoticeOfTheInterface)
{
    // DistrictChoice holds whether the dialog was confirmed and the chosen district. a0150 is null
    // for the cancelled case, which sends the checks into their second branch.
    struct Case {
        DistrictChoice choice;
        bool result;
        const char *a0150;
    };
    // A confirmed dialog with district 0 means no district, and the rows carry -1. In the
    // cancelled case a district is set on purpose: 1501 must be ignored when the first member is
    // false.
    const Case cases[] = {
        { { true, 1501 }, true, "1501" },
        { { true, 0 }, true, "-1" },
        { { false, 1501 }, false, nullptr },
    };
    for (const Case &c : cases) {
        SetUp();
        // A first notice of another source does not hide the later ones of the interface.
        stage({ { QStringLiteral("U1"), QStringLiteral("SONST"), QStringLiteral("GEWAN") }, { QStringLiteral("U2") },
            { QStringLiteral("U3") } });
        QList<int> counts;
        // The chooser writes down the count it is called with. The list must be exactly { 3 }: one
        // call for the run, and a count that includes the notice of the other source.
        installDistrictChooser([&](TovkCustomConnection *, int Count) {
            counts << Count;
            return c.choice;
        });
        EXPECT_EQ(run(QStringLiteral("vorlin_import_confirm")), c.result);
        EXPECT_EQ(counts, QList<int>({ 3 }));
        EXPECT_TRUE(io.questions().isEmpty());
        if (c.a0150) {
            // Expected for the first case is "B2:1501:-1,B3:1501:-1". B1 is missing because its
            // notice is from another source, and the last value is -1 because no duty is set here.
            EXPECT_EQ(
                db->scalar(QStringLiteral("SELECT string_agg(d_bts_id || ':' || a0150_sid || ':' || a0101_01_sid, "
                                          "',' ORDER BY d_bts_id) FROM ein_d_fachbereiche")),
                QStringLiteral("B2:%1:-1,B3:%1:-1").arg(QString::fromUtf8(c.a0150)))
                << "the departments of the interface's notices only";
        } else {
            // The cancelled selection has the same result as a No to the plain question: the same
            // text, and no notice touched.
            EXPECT_EQ(message(), QStringLiteral("Die Meldungen wurden nicht bestätigt."));
            EXPECT_EQ(deletedOf(QStringLiteral("U2")), QStringLiteral("0"));
        }
        TearDown();
    }
}

TEST_F(VorlinModule, TheDepartmentsTakeRiskDutyAndFirstInspectionFromTheSettings)
{
    // The settings are kept per department under its short name, here LM. RisikoArt is taken as a
    // number, while Pflicht is a code that has to be looked up in the catalogue: P1 is found there
    // as 701.
    host->setSetting(QStringLiteral("Fristen"), QStringLiteral("LM"), QStringLiteral("RisikoArt"), QStringLiteral("7"));
    host->setSetting(QStringLiteral("Fristen"), QStringLiteral("LM"), QStringLiteral("Pflicht"), QStringLiteral("P1"));
    host->setSetting(
        QStringLiteral("Termine"), QStringLiteral("LM"), QStringLiteral("Erstkontrolltermin_JN"), QStringLiteral("1"));
    host->setSetting(QStringLiteral("Termine"), QStringLiteral("LM"), QStringLiteral("Erstkontrolltermin_Tage"),
        QStringLiteral("14"));
    stage({ { QStringLiteral("U1") } });
    // The mark command is used because the departments are written by a run. A single notice
    // confirmed with vorlin_import_confirm gets no department rows.
    EXPECT_TRUE(run(QStringLiteral("vorlin_import_confirm_mark")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT a0115_sid || '/' || a0101_01_sid || '/' || erstkontrolle_tage "
                                        "FROM ein_d_fachbereiche WHERE d_bts_id = 'B1'")),
        QStringLiteral("7/701/14"));

    // A risk kind that is no number and a duty that is not in the catalogue count as none.
    host->setSetting(
        QStringLiteral("Fristen"), QStringLiteral("LM"), QStringLiteral("RisikoArt"), QStringLiteral("x'"));
    host->setSetting(QStringLiteral("Fristen"), QStringLiteral("LM"), QStringLiteral("Pflicht"), QStringLiteral("P9'"));
    host->setSetting(
        QStringLiteral("Termine"), QStringLiteral("LM"), QStringLiteral("Erstkontrolltermin_JN"), QStringLiteral("0"));
    // U1 is still staged from the first part, so the run is limited to U2. The earlier notice
    // would otherwise be counted in this run as well.
    stage({ { QStringLiteral("U2") } });
    EXPECT_TRUE(run(QStringLiteral("vorlin_import_confirm_mark"), QStringLiteral("ein_d_usecase.id = 'U2'")));
    // Switched off, the first inspection leaves its days null although 14 is still set. The null
    // needs the coalesce, or the whole string would be null; risk kind and duty fall back to -1.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT a0115_sid || '/' || a0101_01_sid || '/' || "
                                        "coalesce(CAST(erstkontrolle_tage AS text), 'null') FROM ein_d_fachbereiche "
                                        "WHERE d_bts_id = 'B2'")),
        QStringLiteral("-1/-1/null"));

    // Switched on without its days: the batch run plans the first inspection for the day of the import.
    host->setSetting(
        QStringLiteral("Termine"), QStringLiteral("LM"), QStringLiteral("Erstkontrolltermin_JN"), QStringLiteral("1"));
    host->setSetting(
        QStringLiteral("Termine"), QStringLiteral("LM"), QStringLiteral("Erstkontrolltermin_Tage"), QString());
    stage({ { QStringLiteral("U3") } });
    EXPECT_TRUE(run(QStringLiteral("vorlin_import_confirm_mark"), QStringLiteral("ein_d_usecase.id = 'U3'")));
    // Switched on without days gives 0, which is not the same as the null of a switched-off
    // inspection.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT coalesce(CAST(erstkontrolle_tage AS text), 'null') "
                                        "FROM ein_d_fachbereiche WHERE d_bts_id = 'B3'")),
        QStringLiteral("0"));
}

// A business type of two departments: each department row of the notice takes its own settings, the last as the
// first.
TEST_F(VorlinModule, EveryDepartmentOfANoticeTakesItsOwnSettings)
{
    // Business type 1002 has the code 0102 and the departments DH, so one notice of this type
    // needs two rows. Department H gets its catalogue entry VT here and the duty P2 with sid 702.
    db->exec(QStringLiteral(
        "INSERT INTO vis_a0101 (sid, skz, code, bez, kurzb, fb) VALUES "
        " (602, 6, 'VT', 'Veterinär', 'VT', 'H'), (702, 1, 'P2', 'Pflicht zwei', 'P2', NULL);"
        "INSERT INTO vis_a010108 (sid, skz, code, bez, fb) VALUES (1002, 1, '0102', 'Metzgerei', 'DH')"));
    // The two departments differ in every value: LM has risk 7 and duty P1, VT has risk 8, duty P2
    // and a first inspection after 30 days. A value carried over from one row to the other would
    // be visible.
    host->setSetting(QStringLiteral("Fristen"), QStringLiteral("LM"), QStringLiteral("RisikoArt"), QStringLiteral("7"));
    host->setSetting(QStringLiteral("Fristen"), QStringLiteral("LM"), QStringLiteral("Pflicht"), QStringLiteral("P1"));
    host->setSetting(QStringLiteral("Fristen"), QStringLiteral("VT"), QStringLiteral("RisikoArt"), QStringLiteral("8"));
    host->setSetting(QStringLiteral("Fristen"), QStringLiteral("VT"), QStringLiteral("Pflicht"), QStringLiteral("P2"));
    host->setSetting(
        QStringLiteral("Termine"), QStringLiteral("VT"), QStringLiteral("Erstkontrolltermin_JN"), QStringLiteral("1"));
    host->setSetting(QStringLiteral("Termine"), QStringLiteral("VT"), QStringLiteral("Erstkontrolltermin_Tage"),
        QStringLiteral("30"));
    stage({ { QStringLiteral("U1") } });
    // stage gives the notice a business type of one department. Its code is changed to 0102 before
    // the run reads it.
    db->exec(QStringLiteral("UPDATE ein_d_betriebsart SET code = '0102' WHERE d_bts_id = 'B1'"));
    // Result and rows are taken first, then the added catalogue entries are deleted, and the
    // checks come last. The staged rows go before the catalogue rows they refer to.
    const bool ran = run(QStringLiteral("vorlin_import_confirm_mark"));
    const QString departments
        = db->scalar(QStringLiteral("SELECT string_agg(code || ':' || a0115_sid || '/' || a0101_01_sid || '/' || "
                                    "coalesce(CAST(erstkontrolle_tage AS text), 'null'), ',' ORDER BY code) "
                                    "FROM ein_d_fachbereiche WHERE d_bts_id = 'B1'"));
    db->exec(QStringLiteral("DELETE FROM ein_d_fachbereiche; DELETE FROM ein_d_betriebsart;"
                            "DELETE FROM vis_a010108 WHERE sid = 1002; DELETE FROM vis_a0101 WHERE sid IN (602, 702)"));
    EXPECT_TRUE(ran);
    // D takes the settings of LM and has no first inspection, hence null. H takes those of VT,
    // with 702 as the sid of P2.
    EXPECT_EQ(departments, QStringLiteral("D:7/701/null,H:8/702/30"));
}

// The departments of one notice of the interface cannot be written: that notice stays open as an error of the run,
// the others are confirmed.
TEST_F(VorlinModule, ANoticeWhoseDepartmentsCannotBeAssignedStaysOpenAsAnErrorOfTheRun)
{
    stage({ { QStringLiteral("U1") }, { QStringLiteral("U2") }, { QStringLiteral("U3") } });
    // The WHEN clause hits the middle notice. That shows two things at once: the first one stays
    // confirmed, and the run goes on to the third after the error.
    db->exec(QStringLiteral("CREATE FUNCTION t_refuse() RETURNS trigger LANGUAGE plpgsql AS "
                            "$$ BEGIN RAISE EXCEPTION 'Fachbereich gesperrt'; END $$;"
                            "CREATE TRIGGER t_refuse BEFORE INSERT ON ein_d_fachbereiche FOR EACH ROW "
                            "WHEN (new.d_bts_id = 'B2') EXECUTE FUNCTION t_refuse()"));
    const bool result = run(QStringLiteral("vorlin_import_confirm"));
    db->exec(QStringLiteral("DROP TRIGGER t_refuse ON ein_d_fachbereiche; DROP FUNCTION t_refuse()"));
    // An error of one notice does not make the run fail. It returns true and the error appears in
    // the lines as an open notice.
    EXPECT_TRUE(result);
    EXPECT_EQ(message().split(QStringLiteral("\r\n")),
        QStringList({ "Meldungen gesamt: 3", "Meldungen verarbeitet: 2", "bereits bestätigte Meldungen: 0",
            "offene Meldungen: 1", " davon Fehler: 1" }));
    EXPECT_EQ(deletedOf(QStringLiteral("U1")), QStringLiteral("-1"));
    EXPECT_EQ(deletedOf(QStringLiteral("U2")), QStringLiteral("0")) << "not confirmed without its departments";
    EXPECT_EQ(deletedOf(QStringLiteral("U3")), QStringLiteral("-1"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(d_bts_id, ',' ORDER BY d_bts_id) FROM ein_d_fachbereiche")),
        QStringLiteral("B1,B3"));
    // The run takes an advisory lock for its work on the register. None may be left after a notice
    // that failed, or other sessions would find the register busy.
    EXPECT_EQ(advisoryLocksHeld(), QStringLiteral("0"));
}

// An establishment id with a quote reaches the package as one value.
TEST_F(VorlinModule, AStagedIdWithAQuoteReachesThePackageAsOneValue)
{
    // In SQL the doubled quote stands for one, so the id is B'1. If it were put into a script
    // without being doubled again, the literal would end after the B.
    db->exec(QStringLiteral("INSERT INTO ein_d_betriebsstaette (id) VALUES ('B''1');"
                            "INSERT INTO ein_d_betriebsart (d_bts_id, art, code) VALUES ('B''1', 'TAVEK', '0101');"
                            "INSERT INTO ein_d_protokoll (d_bts_id, quelle) VALUES ('B''1', 'VORLIN');"
                            "INSERT INTO ein_d_usecase (id, d_bts_id, usecase) VALUES ('U1', 'B''1', 'SONST')"));
    EXPECT_TRUE(run(QStringLiteral("vorlin_import_confirm_mark")));
    // Exactly one row under the full id proves that the id was written back unchanged.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM ein_d_fachbereiche WHERE d_bts_id = 'B''1'")), "1");
    EXPECT_EQ(deletedOf(QStringLiteral("U1")), QStringLiteral("-1"));
}

// --- Runs that meet other connections ----------------------------------------------------------------------------

// Calls Action the Nth time the statement runner is handed a script that begins with Statement, before it is sent.
class StatementHook {
public:
    // The hook wraps the macro expansion, a step the statement runner takes for a script before
    // sending it. The previous hooks are copied first and just this one entry is replaced, so the
    // rest keeps working while the test watches the scripts.
    StatementHook(const QString &Statement, int N, std::function<void()> Action)
        : m_previous(dataRequestHooks())
    {
        DataRequestHooks hooks = m_previous;
        // The former expansion is captured by value and called at the end, so the scripts are
        // still expanded as before. The lambda also holds this for its counter, so the object has
        // to stay in place while it is installed.
        hooks.expandScriptMacros
            = [this, Statement, N, Action, expand = m_previous.expandScriptMacros](const QString &SQL, bool Strip) {
                  // The order of the conditions matters: the counter rises just for scripts that
                  // match. With N = 2 the first match sets it to 1 and nothing happens, the second
                  // calls Action, and a third no longer equals N.
                  if (SQL.trimmed().startsWith(Statement, Qt::CaseInsensitive) && ++m_count == N)
                      Action();
                  // Where no expansion was installed before, the script goes on unchanged.
                  return expand ? expand(SQL, Strip) : SQL;
              };
        installDataRequestHooks(hooks);
    }
    // The destructor puts the former hooks back, so a hook must be destroyed before one that was
    // installed earlier. The tests put it into a block of its own to end it before their checks.
    ~StatementHook() { installDataRequestHooks(m_previous); }
    // A copy would restore the hooks a second time, and the installed lambda would still count in
    // the original object.
    StatementHook(const StatementHook &) = delete;
    StatementHook &operator=(const StatementHook &) = delete;

private:
    DataRequestHooks m_previous;
    // Counts the matching scripts seen since the hook was installed.
    int m_count = 0;
};

// Calls Action the Nth time the statement runner is handed "commit;", before the commit is sent.
class CommitHook : public StatementHook {
public:
    // The text is compared as a beginning, without leading blanks and regardless of case, so
    // "COMMIT;" counts as well.
    CommitHook(int N, std::function<void()> Action)
        : StatementHook(QStringLiteral("commit;"), N, std::move(Action))
    {
    }
};

TEST_F(VorlinModule, ANoticeConfirmedOrRejectedElsewhereDuringTheRunCountsAsAlreadyConfirmed)
{
    // The other connection settles U2 and U3 while the first notice is being committed. Both were
    // open when the selection was read, so the run must look at their present state before it
    // works on them.
    stage({ { QStringLiteral("U1") }, { QStringLiteral("U2") }, { QStringLiteral("U3") } });
    {
        // The handler is made: the frame's macro hooks are in place before the test's.
        CommitHook hook(1, [] {
            // U2 is confirmed and U3 rejected, to cover both ways in which a notice can be settled
            // elsewhere.
            db->exec(QStringLiteral("UPDATE ein_d_usecase SET deleted = -1 WHERE id = 'U2';"
                                    "UPDATE ein_d_usecase SET deleted = -2 WHERE id = 'U3'"));
        });
        EXPECT_TRUE(run(QStringLiteral("vorlin_import_confirm")));
    }
    // The first four lines are compared. A rejected notice counts among the confirmed ones here: 1
    // processed and 2 settled make the 3.
    EXPECT_EQ(message().split(QStringLiteral("\r\n")).mid(0, 4),
        QStringList({ "Meldungen gesamt: 3", "Meldungen verarbeitet: 1", "bereits bestätigte Meldungen: 2",
            "offene Meldungen: 0" }));
    EXPECT_EQ(deletedOf(QStringLiteral("U3")), QStringLiteral("-2")) << "the other connection's rejection stands";
    EXPECT_EQ(advisoryLocksHeld(), QStringLiteral("0")) << "the register is free after a last notice found gone";
}

TEST_F(VorlinModule, ARunThatLosesItsConnectionKeepsWhatItCommittedAndASecondRunDoesTheRest)
{
    stage({ { QStringLiteral("U1") } });
    // The first notice needs no processing, the other two are registrations that bring register
    // rows. The loss of the connection then hits work that would leave rows behind if it were not
    // rolled back.
    stageRegistration(QStringLiteral("U7"));
    stageRegistration(QStringLiteral("U8"));
    {
        // The second notice's work is done but not committed when its session is terminated.
        CommitHook hook(2, [] {
            // The statement ends the other client sessions of this database and leaves out the
            // test's own. The second argument lets the call wait up to 60000 milliseconds for a
            // session to end, so the commit that follows meets a closed connection.
            db->exec(QStringLiteral("SELECT pg_terminate_backend(pid, 60000) FROM pg_stat_activity "
                                    "WHERE datname = current_database() AND pid <> pg_backend_pid() "
                                    "AND backend_type = 'client backend'"));
        });
        EXPECT_FALSE(run(QStringLiteral("vorlin_import_confirm")));
    }
    const QStringList lines = message().split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("Die Verbindung zur Datenbank ist während der Bestätigung "
                                                         "abgebrochen.")))
        << message().toStdString();
    EXPECT_EQ(lines.mid(1, 4),
        QStringList({ "Meldungen gesamt: 3", "Meldungen verarbeitet: 1", "bereits bestätigte Meldungen: 0",
            "offene Meldungen: 2" }));
    EXPECT_EQ(deletedOf(QStringLiteral("U1")), QStringLiteral("-1"));
    EXPECT_EQ(deletedOf(QStringLiteral("U7")), QStringLiteral("0")) << "its open transaction rolled back";
    EXPECT_EQ(deletedOf(QStringLiteral("U8")), QStringLiteral("0"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM ein_d_fachbereiche")), QStringLiteral("1"))
        << "only the first notice's departments";
    EXPECT_EQ(establishmentsOf(QStringLiteral("B7")), QStringLiteral("0")) << "the lost notice's register rows";

    // The old session is gone, so the module needs a new one for the second run. The staged rows
    // are still there and the same selection is used again.
    logOn();
    EXPECT_TRUE(run(QStringLiteral("vorlin_import_confirm")));
    // The notice committed by the first run is now the one already confirmed, and the two open
    // ones are processed.
    EXPECT_EQ(message().split(QStringLiteral("\r\n")).mid(0, 4),
        QStringList({ "Meldungen gesamt: 3", "Meldungen verarbeitet: 2", "bereits bestätigte Meldungen: 1",
            "offene Meldungen: 0" }));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(d_bts_id, ',' ORDER BY d_bts_id) FROM ein_d_fachbereiche")),
        QStringLiteral("B1,B7,B8"))
        << "no notice's rows twice";
    // The plus joins two strings, it does not add: one establishment for B7 and one for B8 read
    // "11". Two for one and none for the other would read "20" or "02".
    EXPECT_EQ(establishmentsOf(QStringLiteral("B7")) + establishmentsOf(QStringLiteral("B8")), QStringLiteral("11"));
}

// The connection is lost as the one notice's work is committed: the register rows are gone with it, and the user
// is not told that the notice was confirmed.
TEST_F(VorlinModule, OneNoticeWhoseCommitIsLostIsNotReportedConfirmed)
{
    const vorlin::WizardHook beforeWizard
        = vorlin::setWizardHook([](TovkCustomConnection *, const QString &) { return true; });
    stageRegistration(QStringLiteral("R29"));
    // Starts as true so that the expected false can come from nowhere but the command.
    bool result = true;
    {
        CommitHook hook(1, [] {
            // The first commit of the command is the one that would save this notice's work.
            // Ending the session right before it loses the register rows and the confirmation
            // together.
            db->exec(QStringLiteral("SELECT pg_terminate_backend(pid, 60000) FROM pg_stat_activity "
                                    "WHERE datname = current_database() AND pid <> pg_backend_pid() "
                                    "AND backend_type = 'client backend'"));
        });
        result = run(QStringLiteral("vorlin_import_confirm"), QStringLiteral("ein_d_usecase.id = 'R29'"));
    }
    vorlin::setWizardHook(beforeWizard);
    EXPECT_FALSE(result);
    EXPECT_TRUE(message().startsWith(QStringLiteral("Fehler traten auf.\r\n"))) << message().toStdString();
    EXPECT_EQ(deletedOf(QStringLiteral("R29")), QStringLiteral("0"));
    EXPECT_EQ(establishmentsOf(QStringLiteral("B29")), QStringLiteral("0"));
    logOn();
}

// A run whose last notice ends with hints asks whether to confirm that notice after all. Nobody can answer an
// unattended run: the question takes its default, yes, and the run's lines say so with the notice's hints.
TEST_F(VorlinModule, ARunWhoseLastNoticeEndsWithHintsConfirmsItAfterAllOnAYesOrUnattended)
{
    // processed is the second line of the result and lastDeleted the state of the notice with the
    // hints. An unattended case has no answers, which also makes the expected number of questions
    // 0.
    struct Case {
        const char *name;
        bool unattended;
        QList<qint32> answers;
        QString processed;
        QString lastDeleted;
    };
    const Case cases[] = {
        { "yes", false, { ovkIO_AnswerOkYes }, QStringLiteral("Meldungen verarbeitet: 2"), QStringLiteral("-1") },
        { "no", false, { ovkIO_AnswerNo }, QStringLiteral("Meldungen verarbeitet: 1"), QStringLiteral("0") },
        { "unattended", true, {}, QStringLiteral("Meldungen verarbeitet: 2"), QStringLiteral("-1") },
    };
    const QString hint = QStringLiteral("Die Gewerbemeldung nennt keinen Betreiber.");
    const QString question = QStringLiteral("Soll der Usecase trotzdem bestätigt werden?");
    // Each case takes two numbers, R61 and R62 up to R65 and R66, so no case works on the notices
    // of another.
    int number = 60;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The places of the notices are new to the register.
        db->exec(QStringLiteral("UPDATE vis_d0101 SET deleted = 1 WHERE deleted = 0"));
        const QString first = QStringLiteral("R%1").arg(++number);
        const QString last = QStringLiteral("R%1").arg(++number);
        stageRegistration(first);
        stageRegistration(last);
        // The last notice loses its operator, which gives the hint. Its ins_date is moved one
        // minute later so that it is the last of the run: the question is asked about the last
        // notice, and with the order reversed the hint would belong to the first.
        db->exec(QStringLiteral("DELETE FROM ein_d_funktion WHERE d_bts_id = 'B%1';"
                                "UPDATE ein_d_usecase SET ins_date = ins_date + interval '1 minute' WHERE id = '%2'")
                     .arg(last.mid(1), last));
        for (qint32 answer : c.answers)
            io.answer(answer);
        // BatchStart marks the user interaction as unattended, and BatchEnd ends that before the
        // checks and the TearDown of the case.
        if (c.unattended)
            io.BatchStart();
        const bool done = run(QStringLiteral("vorlin_import_confirm"),
            QStringLiteral("ein_d_usecase.id IN ('%1', '%2')").arg(first, last));
        if (c.unattended)
            io.BatchEnd();
        // The run counts as done in the three cases, also after a No: the first notice was
        // confirmed, and the answer just decides about the last.
        EXPECT_TRUE(done) << message().toStdString();
        const QStringList lines = message().split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.value(1), c.processed) << message().toStdString();
        EXPECT_EQ(deletedOf(first), QStringLiteral("-1"));
        EXPECT_EQ(deletedOf(last), c.lastDeleted);
        // Attended, the one question uses up the one answer. Unattended, nothing may be asked, so
        // there must be no entry in the list.
        EXPECT_EQ(io.questions().size(), c.answers.size());
        if (c.unattended) {
            EXPECT_TRUE(message().contains(hint)) << message().toStdString();
            // The default answer is not taken silently. The last line repeats the question with
            // its answer, and the hints are in the text as well because nobody has read them in a
            // question.
            EXPECT_EQ(lines.last(),
                question
                    + QStringLiteral(" Ja (Standardantwort, der Lauf ist unbeaufsichtigt und stellt keine Frage)"));
        } else {
            EXPECT_TRUE(io.questions().value(0).text.contains(hint));
            EXPECT_TRUE(io.questions().value(0).text.endsWith(QStringLiteral("\r\n\r\n") + question));
            // When the user was asked, the result text holds just the totals. Repeating the
            // question would suggest it was still open.
            EXPECT_FALSE(message().contains(question)) << "asked, not told";
        }
        TearDown();
    }
}

// The last notice ends with hints, but the server refuses its commit: its work is gone, so it is an error of the run
// and it is not confirmed after all, neither on a question nor by an unattended run's default, which would mark it
// confirmed without its register rows.
TEST_F(VorlinModule, ARunWhoseLastNoticeWithHintsCannotBeCommittedLeavesItOpenWithoutAsking)
{
    int number = 80;
    // The same course is run with a user present and unattended. The two differ in who would
    // answer, but neither may get as far as the question.
    for (const bool unattended : { false, true }) {
        SCOPED_TRACE(unattended ? "unattended" : "asked");
        SetUp();
        const QString first = QStringLiteral("R%1").arg(++number);
        const QString last = QStringLiteral("R%1").arg(++number);
        const QString lastBts = QStringLiteral("B") + last.mid(1);
        db->exec(QStringLiteral("UPDATE vis_d0101 SET deleted = 1 WHERE deleted = 0"));
        stageRegistration(first);
        stageRegistration(last);
        // A deferred constraint trigger fires at the commit and not at the insert. The processing
        // of the last notice therefore ends normally with its hint, and the refusal comes when its
        // work is to be committed. A plain trigger would turn it into an ordinary processing error
        // earlier.
        db->exec(QStringLiteral("DELETE FROM ein_d_funktion WHERE d_bts_id = '%1';"
                                "UPDATE ein_d_usecase SET ins_date = ins_date + interval '1 minute' WHERE id = '%2';"
                                "CREATE FUNCTION t_refuse() RETURNS trigger LANGUAGE plpgsql AS "
                                "$$ BEGIN RAISE EXCEPTION 'Betriebsstätte abgelehnt'; END $$;"
                                "CREATE CONSTRAINT TRIGGER t_refuse AFTER INSERT ON vis_d0101 "
                                "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.imp_id = '%1') "
                                "EXECUTE FUNCTION t_refuse()")
                     .arg(lastBts, last));
        if (unattended)
            io.BatchStart();
        const bool done = run(QStringLiteral("vorlin_import_confirm"),
            QStringLiteral("ein_d_usecase.id IN ('%1', '%2')").arg(first, last));
        if (unattended)
            io.BatchEnd();
        db->exec(QStringLiteral("DROP TRIGGER t_refuse ON vis_d0101; DROP FUNCTION t_refuse()"));
        EXPECT_TRUE(done) << message().toStdString();
        // The notice appears as an error of the run, not as a notice with hints. The first one was
        // committed on its own before and stays processed.
        EXPECT_EQ(message().split(QStringLiteral("\r\n")),
            QStringList({ "Meldungen gesamt: 2", "Meldungen verarbeitet: 1", "bereits bestätigte Meldungen: 0",
                "offene Meldungen: 1", " davon Fehler: 1" }))
            << message().toStdString();
        EXPECT_TRUE(io.questions().isEmpty()) << io.questions().value(0).text.toStdString();
        EXPECT_EQ(deletedOf(first), QStringLiteral("-1"));
        EXPECT_EQ(deletedOf(last), QStringLiteral("0")) << "open, as its register rows are gone";
        // If the default yes were applied here, the notice would be marked -1 while this count is
        // 0, and the notice would vanish from the list without an establishment.
        EXPECT_EQ(establishmentsOf(lastBts), QStringLiteral("0"));
        TearDown();
    }
}

// The reports of a run, printed and filed without the report runner and the document library: each filing as its
// notice and establishment ("U1:BTS-1").
class FiledReports {
public:
    // The hooks are set while the members are being built. filed is declared before them and so
    // exists already when the document hook, which writes to it through this, is installed.
    FiledReports()
        : m_print(vorlin::setReportPrintHook(
            [](TovkCustomConnection *, const QString &, const QString &File) { writeFile(File, "%PDF-1.4\n"); }))
        , m_document(vorlin::setDocumentHook([this](const vorlin::NoticeDocument &Document) -> QString {
            filed << Document.UsecaseID + u':' + Document.D0101_ID;
            return QStringLiteral("DOC") + QString::number(filed.size());
        }))
    {
    }
    // Both hooks are put back before the members go, so no filing can reach the list after its
    // end.
    ~FiledReports()
    {
        vorlin::setReportPrintHook(m_print);
        vorlin::setDocumentHook(m_document);
    }
    // The document hook points to this object. A copy would not receive the filings, and would put
    // the hooks back a second time.
    FiledReports(const FiledReports &) = delete;
    FiledReports &operator=(const FiledReports &) = delete;

    // Gives the notice ids in the order of filing. The part before the first colon is taken:
    // "U1:BTS-9" gives "U1".
    QStringList usecases() const
    {
        QStringList ids;
        for (const QString &f : filed)
            ids << f.section(u':', 0, 0);
        return ids;
    }

    QStringList filed;

private:
    vorlin::ReportPrintHook m_print;
    vorlin::DocumentHook m_document;
};

// A run files the report of a notice confirmed before or meanwhile, but not of one that a clerk rejected: the report
// of a notice deleted from the list does not belong to the establishment it was tied to.
TEST_F(VorlinModule, ARunFilesNoReportOfANoticeRejectedBeforeOrMeanwhile)
{
    host->setParam(QStringLiteral("Formulare"), QStringLiteral("OVK_BTR_VORLIN"),
        QStringLiteral("DokuVerw_hinzufuegen"), QStringLiteral("1"));
    FiledReports reports;
    // U0 rejected before the selection, U1 open, U2 and U3 open until the first notice's commit.
    stage({ { QStringLiteral("U0"), QStringLiteral("SONST"), QStringLiteral("VORLIN"), -2 }, { QStringLiteral("U1") },
        { QStringLiteral("U2") }, { QStringLiteral("U3") } });
    // The four notices get the same establishment. A report that is missing can then be put down
    // to the rejection and not to a notice without an establishment.
    db->exec(QStringLiteral("UPDATE ein_d_usecase SET d0101_id = 'BTS-9' WHERE id LIKE 'U%'"));
    {
        CommitHook hook(1, [] {
            // At the first commit U2 is rejected and U3 confirmed by the other connection. The run
            // counts both as settled, but for the reports it has to keep -2 and -1 apart.
            db->exec(QStringLiteral("UPDATE ein_d_usecase SET deleted = -2 WHERE id = 'U2';"
                                    "UPDATE ein_d_usecase SET deleted = -1 WHERE id = 'U3'"));
        });
        EXPECT_TRUE(run(QStringLiteral("vorlin_import_confirm")));
    }
    // U3 is filed although this run did not confirm it, since it is a confirmed notice tied to an
    // establishment. U0 and U2 are left out for their -2.
    EXPECT_EQ(reports.usecases(), QStringList({ "U1", "U3" }));
    EXPECT_TRUE(message().endsWith(QStringLiteral("Berichte in die Dokumentenverwaltung übernommen: 2")))
        << message().toStdString();
}

// The package's rows of duplicate candidates name a candidate of the register, not the notice's establishment: a run
// whose selection holds them files no report of the notice under a candidate.
TEST_F(VorlinModule, ARunFilesNoReportUnderADuplicateCandidate)
{
    host->setParam(QStringLiteral("Formulare"), QStringLiteral("OVK_BTR_VORLIN"),
        QStringLiteral("DokuVerw_hinzufuegen"), QStringLiteral("1"));
    FiledReports reports;
    stage({ { QStringLiteral("U1") } });
    // As the package's checks leave them: of the notice's establishment, inactive, each naming its candidate.
    db->exec(QStringLiteral("UPDATE ein_d_usecase SET d0101_id = 'BTS-1' WHERE id = 'U1';"
                            "INSERT INTO ein_d_usecase (id, d_bts_id, usecase, deleted, d0101_id, ins_date) VALUES "
                            "('U2', 'B1', 'DUBLETTE_BTR', -1, 'BTR-7', timestamp '2026-03-01 10:05:00'),"
                            "('U3', 'B1', 'DUBLETTE_BTS', -1, 'BTS-7', timestamp '2026-03-01 10:06:00')"));
    // The condition selects by establishment and so takes in the three rows. The two candidate
    // rows have deleted -1 and name an establishment, just like a confirmed notice; their usecase
    // is what keeps them from being filed.
    EXPECT_TRUE(run(QStringLiteral("vorlin_import_confirm"), QStringLiteral("ein_d_usecase.d_bts_id = 'B1'")));
    EXPECT_EQ(reports.filed, QStringList({ "U1:BTS-1" }));
    EXPECT_TRUE(message().endsWith(QStringLiteral("Berichte in die Dokumentenverwaltung übernommen: 1")))
        << message().toStdString();
}

// --- Reject ------------------------------------------------------------------------------------------------------

TEST_F(VorlinModule, RejectTellsWhatItDidWithTheSelection)
{
    // open and other share the id U1, so they cannot be staged together. A case uses one of them,
    // and u1Deleted refers to whichever it is.
    const N open { QStringLiteral("U1") };
    const N done { QStringLiteral("U2"), QStringLiteral("SONST"), QStringLiteral("VORLIN"), -1 };
    const N other { QStringLiteral("U1"), QStringLiteral("SONST"), QStringLiteral("GEWAN") };
    // An empty question means that none may be asked. u1Deleted serves twice: for the notice, and
    // to derive the state its protocol row must have.
    struct Case {
        const char *name;
        QList<N> notices;
        QList<qint32> answers;
        bool result;
        QString question;
        QString message;
        QString u1Deleted;
    };
    // In "some" U2 is already confirmed, so 2 of the 3 selected are rejected and the rest is
    // explained. A No still returns true, as the command did what the user wanted. A single notice
    // of another source stops the whole selection without a question, and U3 stays open too.
    const Case cases[] = {
        { "one", { open }, { ovkIO_AnswerOkYes }, true, QStringLiteral("Möchten Sie die Gewerbemeldung löschen?"),
            QStringLiteral("Die Gewerbemeldung wurde gelöscht."), "-2" },
        { "one, no", { open }, { ovkIO_AnswerNo }, true, QStringLiteral("Möchten Sie die Gewerbemeldung löschen?"),
            QStringLiteral("Die Gewerbemeldung wurde nicht gelöscht."), "0" },
        { "all", { open, { QStringLiteral("U3") } }, { ovkIO_AnswerOkYes }, true,
            QStringLiteral("Möchten Sie die 2 Gewerbemeldungen löschen?"),
            QStringLiteral("Die 2 Gewerbemeldungen wurden gelöscht."), "-2" },
        { "some", { open, done, { QStringLiteral("U3") } }, { ovkIO_AnswerOkYes }, true,
            QStringLiteral("Möchten Sie die 3 Gewerbemeldungen löschen?"),
            QStringLiteral("2 von 3 Gewerbemeldungen wurden gelöscht.\r\n"
                           "Eine Gewerbemeldung wurde bereits verarbeitet und kann deshalb nicht gelöscht werden."),
            "-2" },
        { "none", { { QStringLiteral("U1"), QStringLiteral("SONST"), QStringLiteral("VORLIN"), -1 }, done },
            { ovkIO_AnswerOkYes }, true, QStringLiteral("Möchten Sie die 2 Gewerbemeldungen löschen?"),
            QStringLiteral("Die 2 Gewerbemeldungen wurden bereits verarbeitet und können deshalb nicht gelöscht "
                           "werden."),
            "-1" },
        { "other source", { other, { QStringLiteral("U3") } }, {}, false, QString(),
            QStringLiteral("Die Ablehnung wurde abgebrochen."), "0" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        stage(c.notices);
        for (qint32 answer : c.answers)
            io.answer(answer);
        EXPECT_EQ(run(QStringLiteral("vorlin_import_reject")), c.result);
        // Without a question value(0) has an empty text, which equals the empty QString of the
        // "other source" case.
        EXPECT_EQ(io.questions().value(0).text, c.question);
        EXPECT_EQ(message(), c.message);
        EXPECT_EQ(deletedOf(QStringLiteral("U1")), c.u1Deleted);
        // The protocol row changes to -2 with a rejection. In the other cases it keeps its 0, even
        // where the notice itself stands at -1.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT deleted FROM ein_d_protokoll WHERE d_bts_id = 'B1'")),
            c.u1Deleted == "-2" ? "-2" : "0")
            << "the protocol row goes with its notice";
        EXPECT_FALSE(host->storedParam(QStringLiteral("VORLIN"), QStringLiteral("Result"), QStringLiteral("BTS_ID")));
        TearDown();
    }
}

TEST_F(VorlinModule, RejectClearsTheNoticeKeyOfTheHost)
{
    // A key left from an earlier notice must not stay with the host after a rejection. The answer
    // here is No, to show that the key is removed even if nothing gets deleted.
    host->setParam(QStringLiteral("VORLIN"), QStringLiteral("Result"), QStringLiteral("BTS_ID"), QStringLiteral("B9"));
    stage({ { QStringLiteral("U1") } });
    io.answer(ovkIO_AnswerNo);
    run(QStringLiteral("vorlin_import_reject"));
    EXPECT_FALSE(host->storedParam(QStringLiteral("VORLIN"), QStringLiteral("Result"), QStringLiteral("BTS_ID")));
}

TEST_F(VorlinModule, ANoticeRejectedElsewhereIsNotCountedAsRejectedHere)
{
    stage({ { QStringLiteral("U1") }, { QStringLiteral("U2") } });
    io.answer(ovkIO_AnswerOkYes);
    // Rejected by another connection after the selection was read, before it is locked.
    CommitHook hook(1, [] { db->exec(QStringLiteral("UPDATE ein_d_usecase SET deleted = -1 WHERE id = 'U2'")); });
    // The selection counted two open notices, but the state is checked again under the lock. The
    // one settled meanwhile is reported as processed, and the numbers come out as 1 of 2.
    EXPECT_TRUE(run(QStringLiteral("vorlin_import_reject")));
    EXPECT_EQ(message(),
        QStringLiteral("1 von 2 Gewerbemeldungen wurden gelöscht.\r\n"
                       "Eine Gewerbemeldung wurde bereits verarbeitet und kann deshalb nicht gelöscht werden."));
}

// The database refuses the rejection of the second notice's protocol row or of its row: that notice and its
// protocol row stay open together, and the rejection stops there and says why, instead of calling that notice
// processed already.
TEST_F(VorlinModule, ARejectionTheDatabaseRefusesStopsAndLeavesTheNoticeOpenWithItsProtocol)
{
    // A notice is rejected in two steps, its protocol row and its own row. The refusal is tried at
    // either one, as a failure at the second must also take back the first.
    const char *tables[] = { "ein_d_protokoll", "ein_d_usecase" };
    for (const char *table : tables) {
        SCOPED_TRACE(table);
        SetUp();
        stage({ { QStringLiteral("U1") }, { QStringLiteral("U2") }, { QStringLiteral("U3") } });
        // Both tables have d_bts_id, so the same condition fits. It hits the second of three
        // notices, which leaves one before the failure and one after it.
        db->exec(QStringLiteral("CREATE FUNCTION t_refuse() RETURNS trigger LANGUAGE plpgsql AS "
                                "$$ BEGIN RAISE EXCEPTION 'Zeile gesperrt'; END $$;"
                                "CREATE TRIGGER t_refuse BEFORE UPDATE ON %1 FOR EACH ROW "
                                "WHEN (old.d_bts_id = 'B2') EXECUTE FUNCTION t_refuse()")
                     .arg(QString::fromUtf8(table)));
        io.answer(ovkIO_AnswerOkYes);
        const bool result = run(QStringLiteral("vorlin_import_reject"));
        db->exec(QStringLiteral("DROP TRIGGER t_refuse ON %1; DROP FUNCTION t_refuse()").arg(QString::fromUtf8(table)));
        EXPECT_FALSE(result);
        // The text is checked in three parts: that the deletion was stopped, the reason the
        // database gave, and how far it got.
        EXPECT_TRUE(message().startsWith(QStringLiteral("Das Löschen wurde angehalten. "))) << message().toStdString();
        EXPECT_TRUE(message().contains(QStringLiteral("Zeile gesperrt"))) << message().toStdString();
        EXPECT_TRUE(message().endsWith(
            QStringLiteral(" 1 von 3 Gewerbemeldungen wurden gelöscht, die übrigen sind unverändert.")))
            << message().toStdString();
        // The pairs are notice and protocol row. U1 keeps its committed rejection, U2 is at 0 in
        // both rows whichever table refused, and U3 was not reached.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(uc.deleted || '/' || prt.deleted, ',' ORDER BY uc.id) "
                                            "FROM ein_d_usecase uc JOIN ein_d_protokoll prt USING (d_bts_id)")),
            QStringLiteral("-2/-2,0/0,0/0"));
        EXPECT_EQ(advisoryLocksHeld(), QStringLiteral("0"));
        TearDown();
    }
}

// One notice of a kind the package does not process is rejected by another connection after the selection was
// read: the rejection stands, and this confirmation says that the notice is settled instead of confirming it.
TEST_F(VorlinModule, OneNoticeRejectedElsewhereMeanwhileIsNotConfirmedOverItsRejection)
{
    stage({ { QStringLiteral("U1") } });
    bool result = true;
    {
        // The hook waits for the script that begins with "DECLARE vFB", a later point than the
        // reading of the selection. The rejection is written and committed over db in the
        // meantime, to the notice and its protocol row, as a real rejection would do.
        StatementHook hook(QStringLiteral("DECLARE vFB"), 1, [] {
            db->exec(QStringLiteral("UPDATE ein_d_protokoll SET deleted = -2 WHERE d_bts_id = 'B1';"
                                    "UPDATE ein_d_usecase SET deleted = -2 WHERE id = 'U1'"));
        });
        result = run(QStringLiteral("vorlin_import_confirm"));
    }
    EXPECT_FALSE(result);
    // The text speaks of a confirmed notice although it was rejected; the command has one message
    // for notices that are settled.
    EXPECT_EQ(message(), QStringLiteral("Die Meldung ist bereits bestätigt."));
    // The rejection is still -2, and no attempt is counted for a notice that was already settled.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT deleted || '/' || bestaetigt FROM ein_d_usecase WHERE id = 'U1'")),
        QStringLiteral("-2/0"));
}

// Another clerk's attempt at the same notice, counted and committed while this one works on it (as an attempt that
// found the register busy does), stays counted beside this one.
TEST_F(VorlinModule, AnAttemptCountedElsewhereMeanwhileStaysCounted)
{
    struct Case {
        const char *name;
        QString id;
        QString state; // deleted/bestaetigt
    };
    // The expected 2 is one attempt from the other connection and one from this run. If the run
    // wrote back the value it had read plus one, the result would be 0 + 1 = 1 and the other
    // attempt would be lost.
    const Case cases[] = {
        { "confirmed", QStringLiteral("U1"), QStringLiteral("-1/2") },
        // The package finds no protocol row: an error, the notice stays open.
        { "failed", QStringLiteral("R41"), QStringLiteral("0/2") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The first letter of the id chooses how the notice is staged: U for one that needs no
        // processing, R for a registration, whose protocol row is then taken away.
        if (c.id.startsWith(u'U')) {
            stage({ { c.id } });
        } else {
            stageRegistration(c.id);
            db->exec(QStringLiteral("DELETE FROM ein_d_protokoll WHERE d_bts_id = 'B%1'").arg(c.id.mid(1)));
        }
        {
            StatementHook hook(QStringLiteral("DECLARE vFB"), 1, [&] {
                db->exec(
                    QStringLiteral("UPDATE ein_d_usecase SET bestaetigt = bestaetigt + 1 WHERE id = '%1'").arg(c.id));
            });
            run(QStringLiteral("vorlin_import_confirm"), QStringLiteral("ein_d_usecase.id = '%1'").arg(c.id));
        }
        EXPECT_EQ(
            db->scalar(
                QStringLiteral("SELECT deleted || '/' || bestaetigt FROM ein_d_usecase WHERE id = '%1'").arg(c.id)),
            c.state)
            << message().toStdString();
        TearDown();
    }
}

// A staged id holds a ";": the rejection locks and rejects that notice whole, not the notice named by its first part.
TEST_F(VorlinModule, ANoticeWhoseIdHoldsASemicolonIsRejectedItselfNotTheNoticeOfItsFirstPart)
{
    // The second notice has the id of the first up to the semicolon. If the ids were put into a
    // list and split at ";", the lock and the rejection would go to U1.
    stage({ { QStringLiteral("U1") }, { QStringLiteral("U1;2") } });
    io.answer(ovkIO_AnswerOkYes);
    EXPECT_TRUE(run(QStringLiteral("vorlin_import_reject"), QStringLiteral("ein_d_usecase.id = 'U1;2'")));
    EXPECT_EQ(message(), QStringLiteral("Die Gewerbemeldung wurde gelöscht."));
    EXPECT_EQ(deletedOf(QStringLiteral("U1;2")), QStringLiteral("-2"));
    EXPECT_EQ(deletedOf(QStringLiteral("U1")), QStringLiteral("0")) << "the other notice stays open";
    // The protocol rows are checked as well: their key is built from the notice's id and holds the
    // semicolon too.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(d_bts_id || '=' || deleted, ',' ORDER BY d_bts_id) "
                                        "FROM ein_d_protokoll")),
        QStringLiteral("B1=0,B1;2=-2"));
}

// Staged ids hold a lone CR or LF: it is part of the key, not a line break to be read as CR LF, so that the notice
// itself is confirmed or rejected, instead of being taken for one that another session settled.
TEST_F(VorlinModule, ANoticeWhoseIdsHoldALineBreakIsConfirmedAndRejectedItself)
{
    // protocol is read after the command and shows two things at once: whether the protocol row
    // was rejected, and how many department rows the command wrote.
    struct Case {
        const char *command;
        QList<qint32> answers;
        QString message;
        QString deleted;
        QString protocol; // its deleted and the number of departments staged
    };
    // The three commands differ in the second number of protocol: just the run with the mark
    // command writes a department row. The rejection sets the protocol row to -2 along with the
    // notice.
    const Case cases[] = {
        { "vorlin_import_confirm", {}, QStringLiteral("Die Meldung wurde bestätigt."), "-1", "0/0" },
        { "vorlin_import_confirm_mark", {},
            QStringLiteral("Meldungen gesamt: 1\r\nMeldungen verarbeitet: 1\r\nbereits bestätigte Meldungen: 0\r\n"
                           "offene Meldungen: 0"),
            "-1", "0/1" },
        { "vorlin_import_reject", { ovkIO_AnswerOkYes }, QStringLiteral("Die Gewerbemeldung wurde gelöscht."), "-2",
            "-2/0" },
    };
    // CR and LF are tried apart, since a conversion of line breaks could change one and spare the
    // other. With the key altered, the row would not be found and the notice would look settled.
    for (const QString &id : { QStringLiteral("U1\rX"), QStringLiteral("U1\nX") }) {
        for (const Case &c : cases) {
            // The line break characters are written as words here, so that the name of a failed
            // case can be read in the output.
            SCOPED_TRACE(
                QString(id).replace(u'\r', QStringLiteral("<CR>")).replace(u'\n', QStringLiteral("<LF>")).toStdString()
                + " " + c.command);
            SetUp();
            stage({ { id } });
            for (qint32 answer : c.answers)
                io.answer(answer);
            EXPECT_TRUE(run(QLatin1String(c.command)));
            EXPECT_EQ(message(), c.message);
            EXPECT_EQ(deletedOf(id), c.deleted);
            // One notice is staged in each pass, so there is a single protocol row and the query
            // needs no condition.
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT deleted || '/' || (SELECT count(*) FROM ein_d_fachbereiche) "
                                                "FROM ein_d_protokoll")),
                c.protocol)
                << "the protocol row goes with its notice; a run gives the notice its departments";
            TearDown();
        }
    }
}

// The connection is lost while the last notice is rejected: that notice stays open, and the user is told that the
// rejection stopped, not that the notice was processed already.
TEST_F(VorlinModule, ARejectionThatLosesItsConnectionAtItsLastNoticeSaysItStopped)
{
    // Two notices are enough: the first is rejected and committed, the second is the last one and
    // meets the closed session.
    stage({ { QStringLiteral("U1") }, { QStringLiteral("U2") } });
    io.answer(ovkIO_AnswerOkYes);
    bool result = true;
    {
        // Before the second notice's protocol row is written.
        StatementHook hook(QStringLiteral("UPDATE ein_d_protokoll"), 2, [] {
            // The match is the second one, so the protocol update of the first notice goes
            // through. At the second the other sessions are ended before the script is sent, and
            // the update finds no connection.
            db->exec(QStringLiteral("SELECT pg_terminate_backend(pid, 60000) FROM pg_stat_activity "
                                    "WHERE datname = current_database() AND pid <> pg_backend_pid() "
                                    "AND backend_type = 'client backend'"));
        });
        result = run(QStringLiteral("vorlin_import_reject"));
    }
    expectRejectionStoppedAfterTheFirst(result);
    // The session was ended in the test, so the fixture is logged on again before its TearDown.
    logOn();
}

} // namespace
