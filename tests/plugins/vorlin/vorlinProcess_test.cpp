// The processing of one staged notice on the real cluster: which notices it refuses and with which text, in a run
// and interactively; the package's errors; the results it takes over; that it commits nothing of its own; and that
// ids from the staging tables reach the database as values.
#include "plugins/vorlin/vorlinProcess.h"

#include "lib/foundation/ovkContext.h"
#include "tests/plugins/vorlin/ProcessingFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

const QString CR = QStringLiteral("\r");
const QString TradeNumberText
    = QStringLiteral("Die Meldung konnte anhand der Gewerberegistriernummer nicht eindeutig einer Betriebsstätte "
                     "zugeordnet werden. Die Meldung kann nicht weiter verarbeitet werden. Bitte prüfen Sie die "
                     "Gewerberegistriernummern.");
const QString LegalFormText
    = QStringLiteral("Die übermittelte Rechtsform des Betreibers zur Betriebsstätte entspricht nicht der Rechtsform "
                     "des Betreibers im Programm. Die Meldung kann nicht weiterverarbeitet werden. Bitte prüfen Sie, "
                     "ob der Betreiber gewechselt hat.");
const QString CancelledText = QStringLiteral("Die Verarbeitung der Gewerbemeldung wurde abgebrochen.");

class Processing : public ProcessingFixture {
protected:
    static void SetUpTestSuite()
    {
        ProcessingFixture::SetUpTestSuite();
        // The register refuses the establishment of the notice START-ERR.
        db->exec(
            "CREATE FUNCTION refuse_register() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
            " IF NEW.imp_id = 'START-ERR' THEN RAISE EXCEPTION 'Register gesperrt' USING ERRCODE = '23514'; END IF;"
            " RETURN NEW; END $$;"
            "CREATE TRIGGER refuse_register BEFORE INSERT ON vis_d0101 FOR EACH ROW EXECUTE FUNCTION "
            "refuse_register()");
        // Once the package's last check has run for a notice QFAIL-*, its tables are out of reach until the
        // transaction ends.
        db->exec("ALTER FUNCTION vorlin.vorlincheck(tb_bez, integer) RENAME TO vorlincheck_checked;"
                 "CREATE FUNCTION vorlin.vorlincheck(pids tb_bez, pmode integer) RETURNS void LANGUAGE plpgsql AS $$"
                 " BEGIN PERFORM vorlin.vorlincheck_checked(pids, pmode);"
                 " IF pmode = 1 AND EXISTS (SELECT 1 FROM vorlin.ids_of(pids) i WHERE i LIKE 'QFAIL%') THEN"
                 "   PERFORM set_config('search_path', 'pg_catalog', true); END IF; END $$");
    }
    void SetUp() override
    {
        ProcessingFixture::SetUp();
        setGlo("GloUserSID", QStringLiteral("12"));
    }
    // The departments of the notice, as a run assigns them before the processing.
    void assignDepartments(const QString &btsId)
    {
        ASSERT_EQ(exec_statements(conn.get(),
                      QStringLiteral("BEGIN\r vorlin.insert_ein_d_fachbereich(%1,-1);\rEND;").arg(sqlQuoted(btsId)),
                      false, false, false, false, false, false, true),
            0);
    }
    Outcome stageAndProcess(const Notice &n, bool batch, const QString &tradeNumber = {}, const QString &afterSql = {})
    {
        stage(n, tradeNumber);
        if (!afterSql.isEmpty())
            db->exec(afterSql);
        assignDepartments(n.btsId);
        const auto row = openNotice(n.ucId);
        return process(row.get(), batch);
    }
    QString codeOf(const QString &d0101Id) { return value("SELECT code v FROM vis_d0101 WHERE id = :ID", { d0101Id }); }
    QString establishmentOf(const QString &btsId)
    {
        return value("SELECT id v FROM vis_d0101 WHERE skz = 1 AND imp_id = :ID", { btsId });
    }
};

TEST_F(Processing, KindsOtherThanRegistrationsAreConfirmedWithoutProcessing)
{
    for (const char *kind : { "DUBLETTE", "BTYP_DEA", "AEND_BTR" }) {
        Notice n = notice(QStringLiteral("KIND-") + QLatin1String(kind));
        n.usecase = QLatin1String(kind);
        stage(n);
        const auto row = openNotice(n.ucId);
        const Outcome o = process(row.get(), false);
        EXPECT_EQ(o.code, 0) << kind;
        EXPECT_EQ(o.text, "") << kind;
    }
    EXPECT_TRUE(wizardShownFor.isEmpty());
}

TEST_F(Processing, RefusedNoticesStayOpenWithTheirReason)
{
    struct Case {
        const char *what;
        Notice notice;
        bool batch;
        QString tradeNumber;
        QString afterSql;
        int code;
        QString text;
    };
    Notice deregistration = notice("REF-ABM-B");
    deregistration.aendGrund = "0301";
    Notice twice = notice("REF-GEW2-B");
    twice.operatorName = "Nord Gastro KG";
    twice.legalForm = "KG";
    Notice twiceInteractive = twice;
    twiceInteractive.ucId = "UC-REF-GEW2-I";
    twiceInteractive.btsId = "REF-GEW2-I";
    Notice tied = notice("REF-TIED-B");
    tied.operatorName = "Müller Backwaren GmbH";
    Notice otherForm = notice("REF-FORM-I");
    otherForm.operatorName = "Müller Backwaren KG";
    otherForm.legalForm = "KG";
    const Case cases[] = {
        { "a deregistration in a run", deregistration, true, {}, {}, -1, "" },
        { "trade number twice, in a run", twice, true, "GEW-2", {}, -1, "" },
        { "trade number twice, interactive", twiceInteractive, false, "GEW-2", {}, -1, TradeNumberText },
        { "tied to a register establishment, in a run", tied, true, "GEW-1", {}, -1, "" },
        { "another legal form, interactive", otherForm, false, "GEW-1", {}, -1, LegalFormText },
        { "a correction, in a run", notice("REF-KORR-B"), true, {},
            "UPDATE ein_d_protokoll SET korrektur_jn = 1 WHERE d_bts_id = 'REF-KORR-B'", -1, "" },
    };
    for (const Case &c : cases) {
        const Outcome o = stageAndProcess(c.notice, c.batch, c.tradeNumber, c.afterSql);
        EXPECT_EQ(o.code, c.code) << c.what;
        EXPECT_EQ(o.text, c.text) << c.what;
        EXPECT_EQ(establishmentOf(c.notice.btsId), "<no row>") << c.what;
    }
    EXPECT_TRUE(wizardShownFor.isEmpty());
}

TEST_F(Processing, InteractivelyADeregistrationGoesThroughTheChecksAndTheWizard)
{
    Notice n = notice("ABM-I");
    n.aendGrund = "0301";
    const Outcome o = stageAndProcess(n, false);
    // Not in the register: the package counts that as an error.
    EXPECT_EQ(o.code, -3);
    EXPECT_TRUE(o.text.contains("Zur Abmeldung ist keine Betriebsstätte im Register vorhanden."))
        << o.text.toStdString();
    EXPECT_EQ(wizardShownFor, QStringList { "ABM-I" });
}

TEST_F(Processing, OlderOpenNoticesOfTheSameBusinessAreListedWithTheResponsibleClient)
{
    // Two clients with a supervising department: KREIS covers 0105 and 01055, LAND all four districts below 01;
    // AAA covers 0105 too, but without such a department.
    db->exec("INSERT INTO vis_s50 (sid, code, bez, skz) VALUES (91, 'KREIS', 'Kreis', 1), (92, 'LAND', 'Land', 1), "
             "(93, 'AAA', 'Ohne Fachbereich', 1);"
             "INSERT INTO vis_s5002 (s50_sid, a25_sid, al) VALUES (91, 2, 3), (92, 1, 3), (93, 2, 3);"
             "INSERT INTO vis_s5004 (s50_sid, a0101_sid, al) VALUES (91, 602, 3), (92, 601, 3), (93, 301, 3)");
    Notice first = notice("OLD-1");
    first.date = "01.01.2026";
    first.zb = "01055";
    Notice duplicate = notice("OLD-DUBL");
    duplicate.date = "15.01.2026";
    duplicate.usecase = "DUBLETTE";
    Notice second = notice("OLD-2");
    second.date = "01.02.2026";
    second.zb = "01066";
    Notice closed = notice("OLD-CLOSED");
    closed.date = "10.02.2026";
    Notice current = notice("OLD-3");
    for (const Notice &n : { first, duplicate, second, closed, current })
        stage(n);
    db->exec("UPDATE ein_d_protokoll SET gewerbe_betrieb_id = 'B-OLD' WHERE d_bts_id LIKE 'OLD-%';"
             "UPDATE ein_d_usecase SET deleted = 1 WHERE id = 'UC-OLD-CLOSED'");

    const QString expected = "Ältere Gewerbemeldungen sind noch für die Betriebsstätte zum Bestätigen vorhanden:" + CR
        + "01.01.2026 00:00:00 für KREIS" + CR + "01.02.2026 00:00:00 für LAND" + CR;
    for (const bool batch : { true, false }) {
        const auto row = openNotice("UC-OLD-3");
        const Outcome o = process(row.get(), batch);
        EXPECT_EQ(o.code, -1) << batch;
        EXPECT_EQ(o.text, expected) << batch;
    }
    // A run keeps its queries from notice to notice; the next run, for a user given the district 01055 meanwhile,
    // names that district instead of its client.
    const auto processInRun = [&](NoticeQueries &run) {
        const auto row = openNotice("UC-OLD-3");
        QString text;
        EXPECT_EQ(ProcessUsecase(row.get(), run, text, true), -1);
        return text;
    };
    NoticeQueries firstRun(conn.get());
    EXPECT_EQ(processInRun(firstRun), expected);
    EXPECT_EQ(processInRun(firstRun), expected);
    const QString districts = GlobalContext->GetZBByCode(zlUser, zaWrite);
    GlobalContext->SetZBByCode(zlUser, zaWrite, QStringLiteral("01055"));
    NoticeQueries nextRun(conn.get());
    EXPECT_EQ(processInRun(nextRun),
        "Ältere Gewerbemeldungen sind noch für die Betriebsstätte zum Bestätigen vorhanden:" + CR
            + "01.01.2026 00:00:00 01055" + CR + "01.02.2026 00:00:00 für LAND" + CR);
    GlobalContext->SetZBByCode(zlUser, zaWrite, districts);
    // The oldest notice itself has none before it.
    assignDepartments("OLD-1");
    const auto oldest = openNotice("UC-OLD-1");
    EXPECT_EQ(process(oldest.get(), false).code, 0);
}

TEST_F(Processing, TheWizardDecidesInteractively)
{
    wizardAnswer = false;
    const Outcome cancelled = stageAndProcess(notice("WIZ-NO"), false);
    EXPECT_EQ(cancelled.code, -1);
    EXPECT_EQ(cancelled.text, CancelledText);
    EXPECT_EQ(establishmentOf("WIZ-NO"), "<no row>");

    wizardAnswer = true;
    restart();
    const Outcome accepted = stageAndProcess(notice("WIZ-YES"), false);
    EXPECT_EQ(accepted.code, 0);
    EXPECT_EQ(wizardShownFor, (QStringList { "WIZ-NO", "WIZ-YES" }));
    // A run never shows it.
    restart();
    EXPECT_EQ(stageAndProcess(notice("WIZ-RUN"), true).code, 0)
        << value("SELECT coalesce(parameter,'')||'|'||d0101_id||'|'||korrektur_jn v FROM ein_d_protokoll WHERE "
                 "d_bts_id='WIZ-RUN'")
               .toStdString();
    EXPECT_EQ(wizardShownFor.size(), 2);
}

// A second clerk confirms a notice that another clerk confirmed after the list was read (the second one waited for
// the first one's lock): the notice is found no longer open before the wizard would show it again.
TEST_F(Processing, ANoticeConfirmedMeanwhileIsRefusedBeforeTheWizard)
{
    for (const bool batch : { false, true }) {
        const QString id = batch ? QStringLiteral("GONE-B") : QStringLiteral("GONE-I");
        stage(notice(id));
        assignDepartments(id);
        const auto row = openNotice("UC-" + id);
        db->exec("UPDATE ein_d_usecase SET deleted = 1 WHERE id = " + sqlQuoted("UC-" + id));
        const Outcome o = process(row.get(), batch);
        EXPECT_EQ(o.code, -2) << batch;
        EXPECT_EQ(o.text, "Der Usecase UC-" + id + " ist nicht vorhanden oder nicht mehr offen.") << batch;
        EXPECT_FALSE(wizardShownFor.contains(id)) << batch;
        EXPECT_EQ(establishmentOf(id), "<no row>") << batch;
        restart();
    }
}

// The clerk chose a register establishment in the wizard, which another session deletes before the processing
// starts: the notice is not taken over into a new establishment in its place, and the clerk hears why. An
// establishment that an earlier start of the notice made, deleted since, is made again.
TEST_F(Processing, AnEstablishmentChosenInTheWizardAndDeletedMeanwhileIsNotReplacedByANewOne)
{
    struct Case {
        const char *bts;
        const char *importedFrom; // imp_id of the register establishment
        int code;
        QString text;
    };
    const Case cases[] = {
        { "CHOSEN-GONE", "ANDERE", -2,
            "Die gewählte Betriebsstätte ist im Register nicht mehr vorhanden; die Gewerbemeldung wurde nicht "
            "übernommen." },
        { "OWN-GONE", "OWN-GONE", 0, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bts);
        const QString registered = QStringLiteral("REG-") + QString::fromUtf8(c.bts);
        db->exec("INSERT INTO vis_d0101 (id, code, skz, bezeichnung, imp_source, imp_id) VALUES ("
            + sqlQuoted(registered) + ", 'KG1', 1, 'Alte Mühle', 'VORLIN', "
            + sqlQuoted(QString::fromUtf8(c.importedFrom)) + ")");
        vorlin::setWizardHook([&](TovkCustomConnection *Connection, const QString &BtsId) {
            // As the wizard's save links the chosen establishment.
            const QString bts = sqlQuoted(BtsId);
            const QString id = sqlQuoted(registered);
            const bool linked
                = exec_statements(Connection,
                      "UPDATE ein_d_betriebsstaette SET ref_id = " + id + " WHERE id = " + bts
                          + ";\rUPDATE ein_d_protokoll SET d0101_id = " + id + " WHERE d_bts_id = " + bts
                          + ";\rUPDATE ein_d_usecase SET d0101_id = " + id + " WHERE id = 'UC-' || " + bts + ";",
                      false, false, false, false, false, false, true)
                == 0;
            db->exec("UPDATE vis_d0101 SET deleted = 1 WHERE id = " + id);
            return linked;
        });
        const Outcome o = stageAndProcess(notice(QString::fromUtf8(c.bts)), false);
        EXPECT_EQ(o.code, c.code) << o.text.toStdString();
        EXPECT_EQ(o.text, c.text);
        EXPECT_EQ(value("SELECT count(*) v FROM vis_d0101 WHERE skz = 1 AND deleted = 0 AND imp_id = :ID",
                      { QString::fromUtf8(c.bts) }),
            c.code == 0 ? "1" : "0");
        restart();
    }
}

TEST_F(Processing, APackageErrorGivesTheDatabasesText)
{
    for (const bool batch : { true, false }) {
        const QString id = batch ? "PKG-ERR-B" : "PKG-ERR-I";
        stage(notice(id));
        db->exec("UPDATE ein_d_protokoll SET deleted = -2 WHERE d_bts_id = " + sqlQuoted(id));
        const auto row = openNotice("UC-" + id);
        const Outcome o = process(row.get(), batch);
        EXPECT_EQ(o.code, -2) << batch;
        EXPECT_EQ(o.text, "Zur Betriebsstätte " + id + " ist keine offene Gewerbemeldung vorhanden.") << batch;
    }
}

TEST_F(Processing, AFailingStartGivesTheDatabasesText)
{
    const Outcome o = stageAndProcess(notice("START-ERR"), true);
    EXPECT_EQ(o.code, -2);
    EXPECT_TRUE(o.text.contains("Register gesperrt")) << o.text.toStdString();
}

TEST_F(Processing, AFailingCheckQueryIsADatabaseErrorNotARefusal)
{
    for (const bool batch : { true, false }) {
        const Outcome o = stageAndProcess(notice(batch ? "QFAIL-B" : "QFAIL-I"), batch);
        EXPECT_EQ(o.code, -2) << batch;
        EXPECT_TRUE(o.text.contains("ein_d_protokoll")) << o.text.toStdString();
        restart();
    }
}

TEST_F(Processing, ErrorsCountedByThePackageLeaveTheNoticeUntied)
{
    Notice n = notice("ERRCNT");
    n.businessType = "0103"; // departments D and H
    stage(n);
    assignDepartments("ERRCNT");
    // The user may no longer work in H.
    setDepartments("D");
    const auto row = openNotice("UC-ERRCNT");
    const Outcome o = process(row.get(), true);
    EXPECT_EQ(o.code, -3);
    EXPECT_TRUE(o.text.contains("Fehler: Keine Berechtigung für den Fachbereich \"Veterinärwesen\""))
        << o.text.toStdString();
    EXPECT_EQ(row->asString("d0101_id"), "");
    const QString created = establishmentOf("ERRCNT");
    ASSERT_NE(created, "<no row>");
    EXPECT_EQ(codeOf(created), "");
}

TEST_F(Processing, ANewEstablishmentIsTiedToTheNoticeAndGetsItsCode)
{
    const auto outcome = [this](const Notice &n) {
        stage(n);
        assignDepartments(n.btsId);
        const auto row = openNotice(n.ucId);
        const Outcome o = process(row.get(), true);
        EXPECT_EQ(o.code, 0) << n.btsId.toStdString();
        EXPECT_EQ(o.text, "");
        const QString created = establishmentOf(n.btsId);
        EXPECT_EQ(row->asString("d0101_id"), created);
        return created;
    };
    // No vehicle letters and no number format.
    Notice plain = notice("CODE-PLAIN");
    const QString plainId = outcome(plain);
    EXPECT_EQ(codeOf(plainId), "09999 ?");
    // The new operator gets a code as well.
    EXPECT_NE(
        value("SELECT code v FROM vis_d0101 WHERE id = (SELECT d0101_id3 FROM vis_d0101 WHERE id = :ID)", { plainId }),
        "");

    restart();
    // Vehicle letters AB, whose running number stands at 16.
    db->exec("INSERT INTO vis_s99 (id, tabellenname, skz, filter, next_sid) VALUES ('R-AB', 'VIS_D0101', 1, 'AB', 16)");
    Notice lettered = notice("CODE-AB");
    lettered.zb = "01055";
    EXPECT_EQ(codeOf(outcome(lettered)), "17AB");
    restart();
    db->exec("DELETE FROM vis_s99 WHERE id = 'R-AB'");
}

TEST_F(Processing, ANumberFormatGivesTheCodeWithTheCommunityAsMacros)
{
    QStringList seen;
    const vorlin::NumberFormatHook previous = vorlin::setNumberFormatHook(
        [&](TovkCustomConnection *, const QString &Kind, const QString &SKZ, bool &Defined) {
            seen << Kind + "|" + SKZ + "|" + glo("D0101_GKZ5") + "|" + glo("D0101_GKZ45") + "|" + glo("D0101_KFZ");
            Defined = true;
            return QStringLiteral("F-%1").arg(seen.size());
        });
    Notice n = notice("FORMAT");
    n.zb = "01055";
    const Outcome o = stageAndProcess(n, true);
    vorlin::setNumberFormatHook(previous);
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(codeOf(establishmentOf("FORMAT")), "F-1");
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), "0101|90|01055|55|AB");
    EXPECT_EQ(glo("D0101_GKZ5") + glo("D0101_GKZ45") + glo("D0101_KFZ"), "");
}

TEST_F(Processing, NothingIsCommittedByTheProcessing)
{
    db->exec(
        "INSERT INTO vis_s99 (id, tabellenname, skz, filter, next_sid) VALUES ('R-AB2', 'VIS_D0101', 1, 'AB', 40)");
    Notice n = notice("NOCOMMIT");
    n.zb = "01055";
    const Outcome o = stageAndProcess(n, true);
    ASSERT_EQ(o.code, 0);
    ASSERT_NE(establishmentOf("NOCOMMIT"), "<no row>");
    // Another session sees none of it: neither the register rows, nor the code, nor the drawn number.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM vis_d0101 WHERE imp_id = 'NOCOMMIT'"), "0");
    EXPECT_EQ(db->scalar("SELECT next_sid FROM vis_s99 WHERE id = 'R-AB2'"), "40");
    EXPECT_EQ(db->scalar("SELECT coalesce(parameter, '') || d0101_id FROM ein_d_protokoll WHERE d_bts_id = 'NOCOMMIT'"),
        "-1");
    conn->rollBack();
    EXPECT_EQ(establishmentOf("NOCOMMIT"), "<no row>");
    EXPECT_EQ(value("SELECT next_sid v FROM vis_s99 WHERE id = 'R-AB2'"), "40");
    db->exec("DELETE FROM vis_s99 WHERE id = 'R-AB2'");
}

TEST_F(Processing, IdsFromTheStagingTablesAreData)
{
    const struct {
        QString ucId;
        QString btsId;
    } cases[] = {
        { "U'); DELETE FROM vis_d0101;--", "Q'); DELETE FROM vis_d0101;--" },
        { "UC-::GLO_USER::", "::GLO_ZB_FILTER(ALIAS=BTS)::" },
        { "UC-<:X:>'", "B<:X:>'" },
        // A line break is part of the id, not one to read as CR LF.
        { "UC-\rCR", "B-\rCR" },
        { "UC-\nLF", "B-\nLF" },
    };
    for (const auto &c : cases) {
        for (const bool batch : { true, false }) {
            const QString kind = batch ? QStringLiteral("B") : QStringLiteral("I");
            Notice n = notice(c.btsId + kind);
            n.ucId = c.ucId + kind;
            const Outcome o = stageAndProcess(n, batch);
            EXPECT_EQ(o.code, 0) << n.btsId.toStdString() << " " << o.text.toStdString();
            EXPECT_NE(establishmentOf(n.btsId), "<no row>") << n.btsId.toStdString();
            EXPECT_EQ(openNotice(n.ucId)->asVariant("d_bts_id").toString(), n.btsId);
            if (!batch)
                EXPECT_EQ(wizardShownFor.value(0), n.btsId);
            wizardShownFor.clear();
            restart();
        }
    }
    EXPECT_EQ(value("SELECT count(*) v FROM vis_d0101 WHERE id LIKE 'BTS-%'"), "3");
}

} // namespace
