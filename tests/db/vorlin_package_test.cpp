// The database package vorlin as the import plug-in calls it: its blocks and queries sent through the session, as
// Oracle texts, against the schema of db/schema. Staged notices and register rows come in as CSV rows would, through
// the loader of scripts/match-notices.
#include "platform/odac/OraError.h"
#include "platform/odac/OraQuery.h"
#include "platform/odac/OraSession.h"
#include "tests/support/ExpectOraError.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The blocks are joined with a bare carriage return and no line feed, so each multi-line block
// here also shows that the session accepts this line ending.
const QString CR = QStringLiteral("\r");

// The plug-in's quoting of a value it writes into a block.
QString quoted(QString value)
{
    // Each apostrophe is doubled before the value is wrapped, so a'b becomes 'a''b'. The parameter
    // is taken by value because replace() changes the string in place.
    return QLatin1Char('\'') + value.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// One staged notice of a register CSV file's notice columns; the operator is a company unless a first name is given.
struct Notice {
    // The key of the notice's row in ein_d_usecase, which start() takes. check() and
    // assignDepartments() take btsId instead.
    QString ucId;
    QString btsId;
    QString name;
    // stage() writes street, nr, plz and ort twice, as the address of the establishment and as
    // that of its operator.
    QString street;
    QString nr;
    QString plz;
    QString ort;
    QString code; // business type
    QString btrName; // company name, or the last name with btrFirstName
    QString btrFirstName;
    QString legalForm;
    // A test of a deregistration sets "0301" here; the default makes a notice that creates or
    // updates.
    QString aendGrund = QStringLiteral("01");
    // Day, month, year. stage() uses it both as the date of the source and as the start of
    // validity.
    QString date = QStringLiteral("01.03.2026");
};

// One database serves the whole suite, while each test gets a session of its own. What goes
// through db is committed at once, or the session could not see it, and stays for the later tests,
// so every staged notice needs ids that no other test uses. What goes through session stays open
// and is rolled back in TearDown() unless the test commits it.
class VorlinPackage : public ::testing::Test {
protected:
    // Runs once before the first test. The staging tables have to exist before stageRegister()
    // fills them, and the tests rely on the exact sids, ids and trade numbers entered here.
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        db->exec(QString::fromUtf8(readFile(sourcePath("scripts/match-notices.d/csv-tables.sql"))));
        // Departments D (food) and H (veterinary); business types of D, and of D and H; a district for D only.
        db->exec("INSERT INTO vis_a0101 (sid, skz, code, bez, kurzb, fb) VALUES"
                 " (601, 6, 'LM', 'Lebensmittelüberwachung', 'LM', 'D'), (602, 6, 'VET', 'Veterinärwesen', 'Vet', 'H'),"
                 " (301, 3, 'GMBH', 'GmbH', 'GmbH', NULL), (302, 3, 'KG', 'KG', 'KG', NULL);"
                 "INSERT INTO vis_a010108 (sid, skz, code, bez, fb) VALUES"
                 " (1001, 1, '0101', 'Bäckerei', 'D'), (1002, 1, '0103', 'Metzgerei', 'DH');"
                 "INSERT INTO vis_a0150 (sid, code, bez, fb) VALUES (1501, 'N', 'Bezirk Nord', 'D')");
        // The register: a bakery of a company, and two establishments that share one trade number.
        stageRegister("('BTS-1', 'K1', 'Bäckerei Müller', 'Hauptstraße', '5', '23552', 'Lübeck', '0101', "
                      "'BTR-1', 'J', 'Müller Backwaren GmbH', NULL, 'GMBH', 'Hauptstraße', '5', '23552', 'Lübeck'),"
                      "('BTS-2', 'K2', 'Imbiss Nord', 'Am Hafen', '1', '24103', 'Kiel', '0101', "
                      "'BTR-2', 'J', 'Nord Gastro KG', NULL, 'KG', 'Am Hafen', '1', '24103', 'Kiel'),"
                      "('BTS-3', 'K3', 'Imbiss Süd', 'Am Markt', '9', '24103', 'Kiel', '0101', "
                      "'BTR-2', 'J', 'Nord Gastro KG', NULL, 'KG', 'Am Hafen', '1', '24103', 'Kiel')");
        // GEW-1 belongs to one establishment, GEW-2 to both BTS-2 and BTS-3. The check tests need
        // both situations: a number that leads to one establishment and one that is ambiguous.
        db->exec("INSERT INTO vis_d010102 (d0101_id, a010145_sid, nummer) VALUES"
                 " ('BTS-1', 550001, 'GEW-1'), ('BTS-2', 550001, 'GEW-2'), ('BTS-3', 550001, 'GEW-2')");
    }
    static void TearDownTestSuite()
    {
        // The session is a member of the fixture object, which is destroyed after each test, so no
        // fixture object is left when the database goes.
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        session.Server = db->conninfo();
        session.Connect();
        // Both departments are the default, so that assignDepartments() and start() are not
        // limited by missing rights. A test that wants fewer letters calls setDepartments() again,
        // and the last call counts.
        setDepartments("DH");
    }
    // What a test leaves uncommitted goes, so that the tests do not see each other's register rows.
    void TearDown() override { session.Rollback(); }

    // The rows are a ready VALUES list in the column order below. Nothing is quoted or converted
    // here, so the caller writes complete SQL literals, with NULL for a missing value.
    static void stageRegister(const char *rows)
    {
        db->exec(QStringLiteral("INSERT INTO csv_register (d0101_id, code, bts_bezeichnung, strasse, hausnr, plz, ort, "
                                "betriebsart, btr_id, btr_bez_art, btr_bezeichnung, btr_vorname, btr_rechtsform, "
                                "btr_strasse, btr_hausnr, btr_plz, btr_ort) VALUES ")
            + QString::fromUtf8(rows));
        load();
    }
    // Puts one notice through the CSV table and the loader. The trade number is not among the CSV
    // columns filled here, so it is added to the loaded tables afterwards.
    static void stage(const Notice &n, const QString &tradeNumber = {})
    {
        // The first name decides the kind of operator: with one, btrName goes to btr_name and the
        // kind is N; without one, btrName goes to btr_bezeichnung and the kind is J. The column of
        // the other kind stays NULL.
        const bool person = !n.btrFirstName.isEmpty();
        // An empty string becomes NULL rather than '', so a field left out in Notice is a missing
        // value in the database.
        const auto v = [](const QString &s) { return s.isEmpty() ? QStringLiteral("NULL") : quoted(s); };
        db->exec(QStringLiteral("INSERT INTO csv_notices (uc_id, d_bts_id, usecase, aend_grund, quelle, quelle_datum, "
                                "bts_bezeichnung, strasse, hausnr, plz, ort, betriebsart, gueltig_von, btr_bez_art, "
                                "btr_bezeichnung, btr_vorname, btr_name, btr_rechtsform, btr_strasse, btr_hausnr, "
                                "btr_plz, btr_ort) VALUES (%1)")
                     .arg(QStringList { v(n.ucId), v(n.btsId), v("ANMELD_BS"), v(n.aendGrund), v("VORLIN"), v(n.date),
                         v(n.name), v(n.street), v(n.nr), v(n.plz), v(n.ort), v(n.code), v(n.date),
                         v(person ? "N" : "J"), v(person ? QString() : n.btrName), v(n.btrFirstName),
                         v(person ? n.btrName : QString()), v(n.legalForm), v(n.street), v(n.nr), v(n.plz), v(n.ort) }
                              .join(QLatin1Char(','))));
        load();
        // Comes after load(), because the link names the establishment by the id it has in the
        // loaded tables. The registration's own id is "R" plus btsId and is therefore unique as
        // long as btsId is.
        if (!tradeNumber.isEmpty())
            db->exec(QStringLiteral("INSERT INTO ein_d_registrierung (id, code, nummer) VALUES (%1, '0113', %2);"
                                    "INSERT INTO ein_r_bts_reg (d_bts_id, d_reg_id) VALUES (%3, %1)")
                         .arg(quoted("R" + n.btsId), quoted(tradeNumber), quoted(n.btsId)));
    }
    // The CSV tables are emptied after each load; otherwise the next call would hand the loader
    // the rows of all earlier notices again.
    static void load()
    {
        db->exec(QString::fromUtf8(readFile(sourcePath("scripts/match-notices.d/load.sql"))));
        db->exec("TRUNCATE csv_register, csv_notices");
    }

    // The plug-in's blocks, lines joined by CR as it sends them. The session does not rewrite LISTAGG inside a
    // block (yet), so the department block sends the string_agg it makes of LISTAGG elsewhere.
    void setDepartments(const QString &letters)
    {
        // The query keeps the departments whose letter occurs in the given text and joins them in
        // order, so "DH" gives DH for the two departments of the suite. With an empty text strpos
        // finds nothing, string_agg over no rows is NULL, and Set_Mandant_fb receives NULL.
        session.execute(QStringList { "DECLARE vFB vis_d0101.fb%TYPE; ", "BEGIN ",
            "  SELECT string_agg( a0101_06.FB, '' ORDER BY a0101_06.fb ) fb ", "  INTO vFB ",
            "  FROM vis_a0101 a0101_06 ", "  WHERE a0101_06.deleted = 0 ", "  AND a0101_06.skz = 6 ",
            "  AND strpos(" + quoted(letters) + ", a0101_06.fb) > 0 ; ", "  vorlin.Set_Mandant_fb(vFB); ", "END; " }
                            .join(CR));
    }
    // The overload with a session exists for the test with two threads, where the second run must
    // not touch the fixture's session.
    void check(const QString &btsId) { check(session, btsId); }
    // Makes three calls in one block on the same id collection, in this order. Nothing is
    // returned: the flags and the tie to a register establishment are read back from
    // ein_d_protokoll, the candidates from ein_d_usecase, by parameter(), tiedTo() and
    // candidates().
    static void check(TOraSession &on, const QString &btsId)
    {
        on.execute(QStringList { "declare ", "vID1 tb_bez := tb_bez( t_bez( " + quoted(btsId) + "));", "begin ",
            "  vorlin.VorlinCheck( vID1, 2 );", "  vorlin.dublettenBtr( vID1 ); ", "  vorlin.VorlinCheck( vID1, 1 );",
            "end;" }
                       .join(CR));
    }
    // Replaces the notice's rows in ein_d_fachbereiche according to the letters last given to
    // setDepartments(). The number is the sid of a district, or -1 for none.
    void assignDepartments(const QString &btsId, int a0150Sid)
    {
        session.execute("BEGIN" + CR + " vorlin.insert_ein_d_fachbereich(" + quoted(btsId) + ","
            + QString::number(a0150Sid) + ");" + CR + "END;");
    }
    void start(const QString &ucId) { start(session, ucId); }
    // Takes the use case id, not the establishment id. Faults in the notice's data do not raise;
    // they are counted and told through results(). A closed or unknown use case does raise.
    static void start(TOraSession &on, const QString &ucId)
    {
        on.execute("BEGIN " + CR + " vorlin.StartUseCaseByUsecase_id('" + ucId + "');" + CR + "END;");
    }
    struct Results {
        // The order has to follow the columns of the SELECT in results(), which fills the struct
        // by position.
        QString d0101Id, text, d0101Id3, d0101Id3_2, errCnt, code;
    };
    // The getters take no id: they answer for the last start on this session, so this must be
    // asked on the session that ran start(). An id for which nothing was created comes back as an
    // empty string.
    Results results()
    {
        const OraResult r = session.execute(
            "SELECT vorlin.GetD0101_ID d0101_id, vorlin.GetErrMsg() text, vorlin.GetAnl_Min_D0101_ID3() d0101_id3, "
            "vorlin.GetAnl_Min_D0101_ID3_2() d0101_id3_2, vorlin.GetErrCnt() ErrCnt, "
            "(SELECT code FROM vis_d0101 WHERE id = vorlin.GetD0101_ID) d0101_code FROM dual");
        return { r.textValue(0, 0), r.textValue(0, 1), r.textValue(0, 2), r.textValue(0, 3), r.textValue(0, 4),
            r.textValue(0, 5) };
    }
    // A value read on the plug-in's own session, so that work not yet committed counts.
    QString value(const QString &sql)
    {
        const OraResult r = session.execute(sql);
        // Only the first column of the first row is read. A NULL reads as an empty string, so a
        // missing row gets a text of its own and cannot pass for an empty value.
        return r.rowCount() > 0 ? r.textValue(0, 0) : QStringLiteral("<no row>");
    }
    QString parameter(const QString &btsId)
    {
        return value("SELECT parameter FROM ein_d_protokoll WHERE d_bts_id = " + quoted(btsId));
    }
    // "-1" means that the notice is not tied to a register establishment.
    QString tiedTo(const QString &btsId)
    {
        return value("SELECT d0101_id FROM ein_d_protokoll WHERE d_bts_id = " + quoted(btsId));
    }
    // Lists the open duplicate candidates as kind=id, sorted so that the result can be compared,
    // for example "DUBLETTE_BTR=BTR-1". Without candidates string_agg is NULL, which value() gives
    // as an empty string.
    QString candidates(const QString &btsId)
    {
        return value("SELECT string_agg(usecase || '=' || d0101_id, ',' ORDER BY usecase, d0101_id) FROM ein_d_usecase "
                     "WHERE deleted = -1 AND d_bts_id = "
            + quoted(btsId));
    }

    static TestDatabase *db;
    TOraSession session;
};
TestDatabase *VorlinPackage::db = nullptr;

// A company's notice whose name, address and operator resemble nothing in the suite's register, so
// the checks leave it without flags. The use case id is "UC-" plus the given id, which is what the
// tests pass to start(). Reason and date keep their defaults.
Notice plainNotice(const QString &id)
{
    return { "UC-" + id, id, "Café Seeblick", "Strandweg", "3", "23701", "Eutin", "0101", "Seeblick Gastro GmbH", {},
        "GMBH" };
}

// The trade numbers lead to the register rows of the suite: GEW-1 finds BTS-1 alone and ties the
// notice to it, GEW-2 finds BTS-2 and BTS-3 and so ties nothing but sets a flag. The case with KG
// is tied as well, yet the register has GMBH for BTR-1, hence the flag for the legal form.
TEST_F(VorlinPackage, ChecksWriteTheFlagsThatApply)
{
    struct Case {
        const char *what;
        Notice notice;
        QString tradeNumber;
        QString parameter;
        QString tiedTo;
    } cases[] = {
        { "nothing to say", plainNotice("CHK-1"), {}, "", "-1" },
        { "one register establishment has the trade number",
            { "UC-CHK-2", "CHK-2", "Backstube", "Lindenweg", "7", "23552", "Lübeck", "0101", "Müller Backwaren GmbH",
                {}, "GMBH" },
            "GEW-1", "", "BTS-1" },
        { "the trade number twice in the register",
            { "UC-CHK-3", "CHK-3", "Imbiss", "Lindenweg", "8", "23552", "Lübeck", "0101", "Nord Gastro KG", {}, "KG" },
            "GEW-2", "VORLIN_GEWERBENR2=1", "-1" },
        { "tied, but with another legal form",
            { "UC-CHK-4", "CHK-4", "Backstube", "Lindenweg", "7", "23552", "Lübeck", "0101", "Müller Backwaren KG", {},
                "KG" },
            "GEW-1", "VORLIN_RECHTSFORM=1", "BTS-1" },
        { "similar to a register establishment and its operator",
            { "UC-CHK-5", "CHK-5", "Baeckerei Mueller", "Hauptstr.", "5", "23552", "Luebeck", "0101",
                "Müller Backwaren Gesellschaft mbH", {}, "GMBH" },
            {}, "VORLIN_DUBLETTE=1", "-1" },
    };
    // The notices of earlier cases stay staged while later ones are checked, so each case differs
    // enough from the others not to disturb them.
    for (const Case &c : cases) {
        stage(c.notice, c.tradeNumber);
        check(c.notice.btsId);
        EXPECT_EQ(parameter(c.notice.btsId), c.parameter) << c.what;
        EXPECT_EQ(tiedTo(c.notice.btsId), c.tiedTo) << c.what;
    }
    // The operator is a candidate; its establishment then shows under it, not as one of its own.
    EXPECT_EQ(candidates("CHK-5"), "DUBLETTE_BTR=BTR-1");
    EXPECT_EQ(candidates("CHK-1"), "");
}

// Only the newer of two open notices with the same gewerbe_betrieb_id is flagged. The dates are 1
// January and 1 March, and the newer one is checked first, so the flag follows the date and not
// the order of the checks.
TEST_F(VorlinPackage, OlderOpenNoticeOfTheSameBusinessSetsGbi)
{
    Notice older = plainNotice("GBI-1");
    older.date = "01.01.2026";
    Notice newer = plainNotice("GBI-2");
    stage(older);
    stage(newer);
    // stage() does not fill this column. The update has to precede the checks: these write to the
    // same rows in the session's open transaction, and an update on the other connection would
    // then wait for their locks.
    db->exec("UPDATE ein_d_protokoll SET gewerbe_betrieb_id = 'B-77' WHERE d_bts_id IN ('GBI-1', 'GBI-2')");
    check("GBI-2");
    check("GBI-1");
    EXPECT_EQ(parameter("GBI-2"), "VORLIN_GBI=1");
    EXPECT_EQ(parameter("GBI-1"), "");
}

// The notice has the name and address of BTS-1 but another operator, so the establishment itself
// is the candidate and not its operator.
TEST_F(VorlinPackage, ChecksRunAgainReplaceTheirCandidatesAndFlags)
{
    Notice n = plainNotice("AGAIN");
    n.name = "Bäckerei Müller";
    n.street = "Hauptstraße";
    n.nr = "5";
    n.plz = "23552";
    n.ort = "Lübeck";
    n.btrName = "Anna";
    // Any first name turns the operator into a person in stage(); the legal form is cleared to
    // match.
    n.btrFirstName = "Schulz";
    n.legalForm = {};
    stage(n);
    check("AGAIN");
    check("AGAIN");
    // If the second check added to the first one's candidates instead of replacing them, BTS-1
    // would be listed twice here.
    EXPECT_EQ(candidates("AGAIN"), "DUBLETTE_BTS=BTS-1");
    EXPECT_EQ(parameter("AGAIN"), "VORLIN_DUBLETTE=1");
    // Tied meanwhile (the wizard linked the establishment): no candidates, no duplicate flag.
    session.execute("UPDATE ein_d_protokoll SET d0101_id = 'BTS-1' WHERE d_bts_id = 'AGAIN'");
    check("AGAIN");
    EXPECT_EQ(candidates("AGAIN"), "");
    EXPECT_EQ(parameter("AGAIN"), "");
}

TEST_F(VorlinPackage, IdsWithQuotesReachTheTablesAsValues)
{
    // If this id were pasted into a statement without quoting, its apostrophe would end the
    // literal and the rest would run as SQL. It has to arrive in the tables as plain text.
    const QString id = QStringLiteral("Q'); DELETE FROM vis_d0101;--");
    Notice n = plainNotice(id);
    n.ucId = "UC-Q1";
    stage(n);
    check(id);
    assignDepartments(id, -1);
    EXPECT_EQ(tiedTo(id), "-1");
    // The count is 1 because business type 0101 belongs to department D only. It also proves that
    // the row was stored under the id exactly as given.
    EXPECT_EQ(value("SELECT count(*) FROM ein_d_fachbereiche WHERE d_bts_id = " + quoted(id)), "1");
    // The three establishments of the suite's register are still there, so the DELETE in the id
    // was never run.
    EXPECT_EQ(value("SELECT count(*) FROM vis_d0101 WHERE id LIKE 'BTS-%'"), "3");
}

// Business type 0103 belongs to D and H, and district 1501 to D only. With both letters and that
// district D gets 1501 and H gets -1; with the letter H alone the district has no department to go
// to.
TEST_F(VorlinPackage, DepartmentsFollowTheBusinessTypesTheHandedLettersAndTheDistrict)
{
    struct Case {
        QString letters;
        int district;
        QString rows; // code:district
    } const cases[] = {
        { "DH", 1501, "D:1501,H:-1" },
        { "DH", -1, "D:-1,H:-1" },
        { "H", 1501, "H:-1" },
        { "", 1501, "" },
    };
    Notice n = plainNotice("FB-1");
    n.code = "0103";
    stage(n);
    // The same notice is used for each case, so a case also shows that the rows of the one before
    // are gone: "H:-1" after "D:-1,H:-1" holds only if D was removed.
    for (const Case &c : cases) {
        setDepartments(c.letters);
        assignDepartments("FB-1", c.district);
        EXPECT_EQ(value("SELECT coalesce(string_agg(code || ':' || a0150_sid, ',' ORDER BY code), '') "
                        "FROM ein_d_fachbereiche WHERE d_bts_id = 'FB-1'"),
            c.rows)
            << c.letters.toStdString() << " " << c.district;
    }
}

TEST_F(VorlinPackage, StartCreatesTheRegisterRecordsAndTheGettersAnswerAfterTheCommit)
{
    // Committed, so unlike any other test's notice.
    const Notice n { "UC-NEW-1", "NEW-1", "Weinhandlung Kessler", "Uferweg", "12", "24340", "Eckernförde", "0101",
        "Kessler Weine GmbH", {}, "GMBH" };
    stage(n, "GEW-NEW");
    // The two functions lead to different places: the Vertreter becomes the register record above
    // the operator, the Verantwortlicher becomes staff of the operator.
    db->exec("INSERT INTO ein_d_person (id, bez_art, bezeichnung, rechtsform) VALUES "
             "('PARENT-1', 'J', 'Kessler Holding GmbH', 'GMBH'), ('STAFF-1', 'N', NULL, NULL);"
             "UPDATE ein_d_person SET vorname = 'Eva', name = 'Koch' WHERE id = 'STAFF-1';"
             "INSERT INTO ein_d_funktion (d_bts_id, d_pers_id, typ) VALUES ('NEW-1', 'PARENT-1', 'Vertreter'), "
             "('NEW-1', 'STAFF-1', 'Verantwortlicher')");
    check("NEW-1");
    assignDepartments("NEW-1", 1501);
    // Needs the row that assignDepartments() has just written. The 14 days become the date of the
    // first control when the notice is started.
    session.execute("UPDATE ein_d_fachbereiche SET erstkontrolle_tage = 14 WHERE d_bts_id = 'NEW-1'");
    start("UC-NEW-1");
    session.Commit();

    // Asked after the commit on purpose: the getters' answers belong to the session and have to
    // outlive the transaction.
    const Results r = results();
    EXPECT_FALSE(r.d0101Id.isEmpty());
    EXPECT_FALSE(r.d0101Id3.isEmpty());
    EXPECT_FALSE(r.d0101Id3_2.isEmpty());
    EXPECT_EQ(r.errCnt, "0");
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(r.code, "") << "the plug-in gives the code";
    const QString est = quoted(r.d0101Id);
    // The t is the comparison inside concat_ws: the establishment points to the operator that was
    // created with it. D is the department of business type 0101.
    EXPECT_EQ(value("SELECT concat_ws('|', skz, bezeichnung, strasse, plz, d0101_id3 = " + quoted(r.d0101Id3)
                  + ", fb) FROM vis_d0101 WHERE id = " + est),
        "1|Weinhandlung Kessler|Uferweg|24340|t|D");
    // 301 is the sid of the legal form GMBH in the suite's catalogue, and t says that the operator
    // in turn points to its parent.
    EXPECT_EQ(value("SELECT concat_ws('|', skz, bezeichnung, a0101_03_sid, d0101_id3 = " + quoted(r.d0101Id3_2)
                  + ") FROM vis_d0101 WHERE id = " + quoted(r.d0101Id3)),
        "3|Kessler Weine GmbH|301|t");
    EXPECT_EQ(value("SELECT nummer FROM vis_d010102 WHERE a010145_sid = 550001 AND d0101_id = " + est), "GEW-NEW");
    EXPECT_EQ(value("SELECT concat_ws('|', a010108_sid, hauptn, aktiv) FROM vis_d010101 WHERE d0101_id = " + est),
        "1001|1|1");
    EXPECT_EQ(
        value("SELECT concat_ws('|', a0101_06_sid, a0150_sid) FROM vis_d010103 WHERE d0101_id = " + est), "601|1501");
    // The date is counted from the start of the day, so the control falls on midnight 14 days
    // ahead, whatever the time of the start.
    EXPECT_EQ(value("SELECT datum = date_trunc('day', localtimestamp(0)) + interval '14 days' FROM vis_d0105 "
                    "WHERE d0101_id = "
                  + est),
        "t");
    // The staff entry hangs on the operator's record, not on that of the establishment.
    EXPECT_EQ(
        value("SELECT concat_ws('|', s.funktion, s.bez) FROM vis_d010200 s WHERE s.d0101_id = " + quoted(r.d0101Id3)),
        "Verantwortlicher|Eva Koch");
    EXPECT_EQ(tiedTo("NEW-1"), r.d0101Id);
    // The wizard's staff list now finds the staff member at the operator.
    EXPECT_EQ(value("SELECT count(*) FROM vorlin.getd0102dubl('NEW-1', " + quoted(r.d0101Id3)
                  + ") WHERE d010200_id IS NOT NULL"),
        "1");
}

// The plug-in opens the notice's transaction before its wizard, and the clerk may finish the wizard after midnight:
// the records, the first control's day, a deregistration's end and the filed report take the time of the start,
// not of that opening.
TEST_F(VorlinPackage, StartTakesItsTimeWhenItRunsNotWhenItsTransactionBegan)
{
    stage(plainNotice("LATE"));
    // Fixes localtimestamp for everything up to the end of the test, which is what the stamps are
    // compared with below.
    session.StartTransaction();
    check("LATE");
    assignDepartments("LATE", 1501);
    session.execute("UPDATE ein_d_fachbereiche SET erstkontrolle_tage = 14 WHERE d_bts_id = 'LATE'");
    // The clerk in the wizard.
    session.execute("SELECT pg_sleep(1.5)");
    // At least 1.5 seconds have passed since the transaction began, which is enough for whole
    // seconds. If it began at 10.5, localtimestamp(0) rounds to 11, and the start runs at 12.0 or
    // later, so even a stamp cut to the second is greater.
    start("UC-LATE");
    const Results r = results();
    ASSERT_EQ(r.errCnt, "0") << r.text.toStdString();
    // The notice's report is filed in the same transaction.
    session.execute("INSERT INTO vis_d0303 (d0101_id, bez) VALUES (" + quoted(r.d0101Id) + ", 'Gewerbemeldung')");
    // localtimestamp is the start of the transaction.
    const std::pair<QString, QString> stamps[] = {
        { "ins_date", "vis_d0101 WHERE id = " + quoted(r.d0101Id) },
        { "ins_date", "vis_d0101 WHERE id = " + quoted(r.d0101Id3) },
        { "upd_date", "ein_d_protokoll WHERE d_bts_id = 'LATE'" },
        { "ins_date", "vis_d010101 WHERE d0101_id = " + quoted(r.d0101Id) },
        { "ins_date", "vis_d010103 WHERE d0101_id = " + quoted(r.d0101Id) },
        { "ins_date", "vis_d0105 WHERE d0101_id = " + quoted(r.d0101Id) },
        { "ins_date", "vis_d0303 WHERE d0101_id = " + quoted(r.d0101Id) },
    };
    // A record that was not created gives "<no row>" and fails too, so the loop also checks that
    // each of these rows exists.
    for (const auto &[column, row] : stamps)
        EXPECT_EQ(value("SELECT " + column + " > localtimestamp(0) FROM " + row), "t") << row.toStdString();
}

// Both starts run in one transaction without a commit between them, so the second has to recognise
// the session's own uncommitted records.
TEST_F(VorlinPackage, StartingAgainUpdatesInsteadOfCreating)
{
    stage(plainNotice("TWICE"));
    assignDepartments("TWICE", -1);
    start("UC-TWICE");
    const Results first = results();
    start("UC-TWICE");
    const Results second = results();
    EXPECT_EQ(second.d0101Id, first.d0101Id);
    EXPECT_EQ(second.d0101Id3, "") << "the operator exists now";
    // Two records carry the notice's id as imp_id: the establishment and its operator. A second
    // creation would make it four.
    EXPECT_EQ(value("SELECT count(*) FROM vis_d0101 WHERE imp_id = 'TWICE'"), "2");
    EXPECT_EQ(value("SELECT count(*) FROM vis_d010101 WHERE d0101_id = " + quoted(first.d0101Id)), "1");
    EXPECT_EQ(value("SELECT count(*) FROM vis_d010103 WHERE d0101_id = " + quoted(first.d0101Id)), "1");
}

// Two runs at the same time on a notice each of the same new operator: the second run's duplicate search waits for
// the first notice's commit and then finds the operator it created, so the register holds the operator once.
TEST_F(VorlinPackage, TwoSessionsOnNoticesOfOneNewOperatorCreateItOnce)
{
    // Committed, so unlike any other test's notice.
    const Notice first { "UC-PAR-1", "PAR-1", "Hofcafé Lindenhof", "Lindenallee", "4", "24837", "Schleswig", "0101",
        "Lindenhof Gastro GmbH", {}, "GMBH" };
    // Name and street change, so the establishments differ and only the operator is common to both
    // notices. As stage() uses the street for the operator too, the operator is found despite
    // another street.
    Notice second = first;
    second.ucId = "UC-PAR-2";
    second.btsId = "PAR-2";
    second.name = "Lindenhof am Dom";
    second.street = "Domplatz";
    stage(first);
    stage(second);
    // Left uncommitted, so that the new operator is not yet visible to the second session when its
    // search begins.
    check("PAR-1");
    start("UC-PAR-1");

    // The second run, on a session and thread of its own, as a run does it: checks, then the start only for a
    // notice without flags, then its commit.
    std::atomic<bool> done = false;
    // Needs no lock: the thread writes it and the test reads it only after join(). done is atomic
    // because the loop below polls it while the thread runs.
    QString secondParameter;
    std::thread other([&] {
        try {
            TOraSession run;
            run.Server = db->conninfo();
            run.Connect();
            check(run, "PAR-2");
            const OraResult r = run.execute("SELECT parameter FROM ein_d_protokoll WHERE d_bts_id = 'PAR-2'");
            secondParameter = r.textValue(0, 0);
            if (secondParameter.isEmpty())
                start(run, "UC-PAR-2");
            // Commits the flags and candidates even when the start was left out, so that the test
            // can read them through db afterwards.
            run.Commit();
        } catch (const std::exception &e) {
            // Told on the test's thread; an exception must not end the program here.
            secondParameter = QStringLiteral("<raised> ") + QString::fromUtf8(e.what());
        }
        // Set after an exception as well; otherwise the loop below would never end if the second
        // run failed before it waited for a lock.
        done = true;
    });
    // The first run commits once the second one waits for it, or has gone on without waiting.
    while (!done
        && db->scalar("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                      "AND wait_event_type = 'Lock'")
            == "0")
        std::this_thread::yield();
    // Has to come before join(): the second run may be waiting for this commit, and joining first
    // would leave both waiting for ever.
    session.Commit();
    other.join();

    // The flag shows that the second run found the operator of the first notice only after
    // waiting. Because of it the run left out its start, which is why the count below stays at 1.
    EXPECT_EQ(secondParameter, "VORLIN_DUBLETTE=1");
    EXPECT_EQ(
        db->scalar("SELECT count(*) FROM vis_d0101 WHERE skz = 3 AND bezeichnung = 'Lindenhof Gastro GmbH'"), "1");
    EXPECT_EQ(
        db->scalar("SELECT count(*) FROM ein_d_usecase WHERE d_bts_id = 'PAR-2' AND usecase = 'DUBLETTE_BTR'"), "1");
}

// An operator or parent operator without any name would enter the register as a nameless record: the notice is
// refused with a counted error, and nothing of it is taken over.
TEST_F(VorlinPackage, ANoticeWithANamelessOperatorIsRefusedWithACountedError)
{
    // The common end of the messages; only the role in front of it differs between operator and
    // Vertreter.
    const QString refused = "hat weder Vorname, Name noch Firma; die Meldung wurde nicht übernommen.";
    struct Case {
        const char *id;
        QString operatorName;
        // The operator's staged person has the id "P" plus btsId, which is how these statements
        // address it. An empty text means that nothing is run.
        const char *after; // SQL run after staging
        QString text;
    } const cases[] = {
        { "NONAME-1", {}, "", "Fehler: Der Betreiber der Gewerbemeldung " + refused },
        { "NONAME-2", {}, "UPDATE ein_d_person SET bezeichnung = '  ' WHERE id = 'PNONAME-2'",
            "Fehler: Der Betreiber der Gewerbemeldung " + refused },
        { "NONAME-3", "Seeblick Gastro GmbH",
            "INSERT INTO ein_d_person (id, bez_art) VALUES ('PARENT-NONAME', 'J');"
            "INSERT INTO ein_d_funktion (d_bts_id, d_pers_id, typ) VALUES ('NONAME-3', 'PARENT-NONAME', 'Vertreter')",
            "Fehler: Der Vertreter der Gewerbemeldung " + refused },
    };
    for (const Case &c : cases) {
        Notice n = plainNotice(c.id);
        // An empty name is staged as NULL. Only the third case has a named operator, so that its
        // refusal can come from the nameless Vertreter alone.
        n.btrName = c.operatorName;
        stage(n);
        if (*c.after)
            db->exec(QString::fromUtf8(c.after));
        assignDepartments(c.id, -1);
        start("UC-" + QString::fromUtf8(c.id));
        // The refusal is an answer and not an exception, so the transaction stays usable and the
        // checks below can look for leftovers in it.
        const Results r = results();
        EXPECT_EQ(r.errCnt, "1") << c.id;
        EXPECT_EQ(r.text, c.text) << c.id;
        EXPECT_EQ(r.d0101Id, "") << c.id;
        EXPECT_EQ(value("SELECT count(*) FROM vis_d0101 WHERE imp_id = " + quoted(c.id)), "0") << c.id;
        EXPECT_EQ(tiedTo(c.id), "-1") << c.id;
    }
}

// A name part of blanks only is no name, as an empty one; the other parts still name the operator.
TEST_F(VorlinPackage, AnOperatorNamedBesideABlankNamePartIsTakenOver)
{
    struct Case {
        const char *id;
        const char *after; // SQL run after staging
        QString name;
    } const cases[] = {
        { "BLANK-1",
            "UPDATE ein_d_person SET bez_art = 'N', bezeichnung = NULL, vorname = '  ', name = 'Berger' "
            "WHERE id = 'PBLANK-1'",
            "Berger" },
        { "BLANK-2", "UPDATE ein_d_person SET vorname = ' ', name = ' ' WHERE id = 'PBLANK-2'",
            "Seeblick Gastro GmbH" },
    };
    // The first case turns the operator into a person who has a last name but only blanks as first
    // name; the second keeps the company name beside two blank name parts.
    for (const Case &c : cases) {
        stage(plainNotice(c.id));
        db->exec(QString::fromUtf8(c.after));
        assignDepartments(c.id, -1);
        start("UC-" + QString::fromUtf8(c.id));
        const Results r = results();
        EXPECT_EQ(r.errCnt, "0") << c.id << ": " << r.text.toStdString();
        // A company's name is in bezeichnung, a person's last name in name, so coalesce reads
        // whichever applies.
        EXPECT_EQ(value("SELECT coalesce(bezeichnung, name) FROM vis_d0101 WHERE skz = 3 AND imp_id = " + quoted(c.id)),
            c.name)
            << c.id;
    }
}

TEST_F(VorlinPackage, DataFaultsAreCountedInTheMessage)
{
    Notice n = plainNotice("FAULT");
    n.code = "0103";
    stage(n);
    // Runs while both letters are still set, so that a row for H exists. Only then are the rights
    // narrowed, and the start meets a department that it may not create.
    assignDepartments("FAULT", -1); // D and H
    setDepartments("D"); // the user may no longer work in H
    db->exec(
        "INSERT INTO ein_d_betriebsart (d_bts_id, art, bez, scope) VALUES ('FAULT', 'WZG012008', 'Handel', '47.1')");
    start("UC-FAULT");
    const Results r = results();
    // There are two messages but the count is 1: the line beginning with Hinweis is told without
    // being counted, the one beginning with Fehler is counted.
    EXPECT_EQ(r.errCnt, "1");
    EXPECT_EQ(r.text,
        "Hinweis: Die Betriebsart \"Handel\" ist keiner TAVEK-Betriebsart zugeordnet und wurde nicht übernommen.\r\n"
        "Fehler: Keine Berechtigung für den Fachbereich \"Veterinärwesen\"; er wurde nicht angelegt.");
    // The faults do not stop the start: the establishment is created, with D as its only
    // department.
    EXPECT_EQ(value("SELECT fb FROM vis_d0101 WHERE id = " + quoted(r.d0101Id)), "D");
}

// A staged person in two functions is one register person with a staff entry for each function.
TEST_F(VorlinPackage, APersonOfTwoFunctionsBecomesOneRegisterPerson)
{
    stage(plainNotice("TWOFKT"));
    db->exec("INSERT INTO ein_d_person (id, bez_art, vorname, name, geburtsdatum) VALUES "
             "('SP-TWOFKT', 'N', 'Eva', 'Koch', '1980-05-05');"
             "INSERT INTO ein_d_funktion (d_bts_id, d_pers_id, typ) VALUES ('TWOFKT', 'SP-TWOFKT', 'Verantwortlicher'),"
             " ('TWOFKT', 'SP-TWOFKT', 'Geschäftsführer')");
    assignDepartments("TWOFKT", -1);
    start("UC-TWOFKT");
    const Results r = results();
    EXPECT_EQ(r.errCnt, "0") << r.text.toStdString();
    // The shared end of the queries below, which select from the operator's staff under the alias
    // s.
    const QString staff = " FROM vis_d010200 s WHERE s.deleted = 0 AND s.d0101_id = " + quoted(r.d0101Id3);
    EXPECT_EQ(
        value("SELECT string_agg(s.funktion, ',' ORDER BY s.funktion)" + staff), "Geschäftsführer,Verantwortlicher");
    // Two staff entries, one distinct person. The next query makes sure that this id really leads
    // to the staged person in the register.
    EXPECT_EQ(value("SELECT count(DISTINCT s.d0102_id)" + staff), "1");
    EXPECT_EQ(
        value("SELECT count(*) FROM vis_d0102 p WHERE p.name = 'Koch' AND p.id IN (SELECT s.d0102_id" + staff + ")"),
        "1");
}

// The trade number GEW-1 ties the notice to BTS-1 in check(), so check() has to run before
// start(): a deregistration ends an existing establishment and creates none.
TEST_F(VorlinPackage, DeregistrationEndsTheEstablishment)
{
    Notice n = plainNotice("ABM");
    n.aendGrund = "0301";
    stage(n, "GEW-1");
    db->exec("UPDATE ein_d_betriebsstaette SET gueltig_bis = '31.03.2026' WHERE id = 'ABM'");
    check("ABM");
    start("UC-ABM");
    const Results r = results();
    EXPECT_EQ(r.d0101Id, "BTS-1");
    EXPECT_EQ(r.errCnt, "0");
    EXPECT_EQ(value("SELECT concat_ws('|', aktiv, abgemeldet) FROM vis_d010101 WHERE d0101_id = 'BTS-1'"),
        "0|2026-03-31 00:00:00");
    // No business type stays active.
    EXPECT_EQ(value("SELECT gueltig_bis FROM vis_d0101 WHERE id = 'BTS-1'"), "2026-03-31 00:00:00");
    // Restores BTS-1, which the other tests expect to be active, before the second notice is
    // staged on the other connection.
    session.Rollback();

    // This notice has no trade number and is never checked, so it is tied to nothing and there is
    // no establishment to end: a counted error.
    Notice untied = plainNotice("ABM-2");
    untied.aendGrund = "0301";
    stage(untied);
    start("UC-ABM-2");
    EXPECT_EQ(results().errCnt, "1");
}

// Setting deleted to -2 leaves the notice without an open protocol row, so there is no place for a
// flag. An empty parameter would look like a notice without findings, hence the error.
TEST_F(VorlinPackage, ChecksOfANoticeWithoutOpenProtocolRaiseInsteadOfLeavingNoFlag)
{
    stage(plainNotice("NOPRT"));
    db->exec("UPDATE ein_d_protokoll SET deleted = -2 WHERE d_bts_id = 'NOPRT'");
    EXPECT_ORA_ERROR(check("NOPRT"), 20001);
    EXPECT_ORA_ERROR(assignDepartments("NOPRT", -1), 20001);
}

// Both cases raise the same error number. The update between them runs on the session, so the
// session must still accept statements after the first error.
TEST_F(VorlinPackage, StartOfAClosedOrUnknownUseCaseRaisesAnApplicationError)
{
    EXPECT_ORA_ERROR(start("UC-NONE"), 20003);
    stage(plainNotice("DONE"));
    session.execute("UPDATE ein_d_usecase SET deleted = 1 WHERE id = 'UC-DONE'");
    EXPECT_ORA_ERROR(start("UC-DONE"), 20003);
}

TEST_F(VorlinPackage, ConstantsAndTextFunctionsAnswerInSql)
{
    EXPECT_EQ(value("SELECT vorlin.CONST_DUBL_BTR || ',' || vorlin.CONST_DUBL_BTS || ',' || vorlin.CONST_Betreiber "
                    "FROM dual"),
        "DUBLETTE_BTR,DUBLETTE_BTS,Betreiber");
    // The short names follow the order of the departments, not that of the letters given: "HD"
    // still gives LM first. With % as the letters all departments are listed.
    EXPECT_EQ(value("SELECT ovkUtils.Get_FB2KurzbV('HD') FROM dual"), "LM, Vet");
    EXPECT_EQ(value("SELECT ovkUtils.Get_FB2KurzbV('%') FROM dual"), "LM, Vet");
    // The suffix follows the house number without a space, and the last part is set off by a
    // slash.
    EXPECT_EQ(value("SELECT dbo.GetAdresse('Hauptstraße', '5', 'a', '23552', 'Lübeck', 'Innenstadt') FROM dual"),
        "Hauptstraße 5a, 23552 Lübeck / Innenstadt");
    // Missing parts take their separators with them, so no comma or slash is left over.
    EXPECT_EQ(value("SELECT dbo.GetAdresse(NULL, NULL, NULL, '23552', 'Lübeck', NULL) FROM dual"), "23552 Lübeck");
}

// The first staged person is spelt without umlauts but has the birth date of S-1 and is matched.
// The second has the exact spelling but another birth date and is not, so the spelling may vary
// and the date may not.
TEST_F(VorlinPackage, StaffListMatchesRegisterStaffByNameAndBirthDate)
{
    stage(plainNotice("STAFF"));
    db->exec("INSERT INTO vis_d0102 (id, vorname, name, geburtsdatum) VALUES ('P-1', 'Jörg', 'Schäfer', '1970-05-01');"
             "INSERT INTO vis_d010200 (id, d0101_id, d0102_id, funktion) VALUES ('S-1', 'BTR-1', 'P-1', 'Leiter');"
             "INSERT INTO ein_d_person (id, bez_art, vorname, name, geburtsdatum) VALUES "
             "('SP-1', 'N', 'Joerg', 'Schaefer', '1970-05-01'), ('SP-2', 'N', 'Jörg', 'Schäfer', '1980-01-01');"
             "INSERT INTO ein_d_funktion (d_bts_id, d_pers_id, typ) VALUES ('STAFF', 'SP-1', 'Leiter'), "
             "('STAFF', 'SP-2', 'Leiter')");
    TOraQuery query;
    query.Session = &session;
    // Bind parameters stand directly beside the => of named arguments, so the query has to tell
    // :BTS_ID and :D0101_ID from the rest of the call syntax.
    query.setSQL("select dx.* from table( vorlin.GetD0102Dubl( pBTS_ID => :BTS_ID, pD0101_ID =>  :D0101_ID) ) dx");
    query.Params.ParamByName("BTS_ID").setAsString("STAFF");
    query.Params.ParamByName("D0101_ID").setAsString("BTR-1");
    query.Open();
    QStringList rows;
    for (; !query.Eof(); query.Next())
        rows << query.FieldByName("prs_id")->AsString() + "=" + query.FieldByName("d010200_id")->AsString() + " "
                + query.FieldByName("prs_bez")->AsString();
    // A staged person without a match is still listed, with an empty d010200_id after the equals
    // sign.
    EXPECT_EQ(rows.join(" | "),
        "SP-1=S-1 Schaefer, Joerg (Geb.-Datum: 01.05.1970) | SP-2= Schäfer, Jörg (Geb.-Datum: "
        "01.01.1980)");
}

} // namespace
