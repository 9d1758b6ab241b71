// The transport import on the real cluster: every import mode with its final rows and protocol counters, the
// skip of a file imported before, the checks of a block's statement, and the mended faults of the record loop.
#include "lib/transport/TransportImport.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/files/Md5SideFiles.h"
#include "lib/files/ovkTextFile.h"
#include "lib/runlog/ovkProtokollEx.h"
#include "lib/source/ovkDatasource.h"
#include "lib/transport/TrpFileImport.h"
#include "platform/dataset/ClientDataSet.h"
#include "tests/lib/transport/ImportFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

namespace {

class TransportImportTest : public ImportFixture {
protected:
    // Imports the file through the record loop and gives its error text.
    QString import(int mode = -2)
    {
        TrpFileImport imp(conn.get(), file);
        imp.ImportMode = mode;
        const QString error = imp.Execute();
        protocol = { imp.Protocol.linesGes, imp.Protocol.linesApp, imp.Protocol.linesUpd, imp.Protocol.linesIgn,
            imp.Protocol.linesIDa, imp.Protocol.linesIEq, imp.Protocol.linesNoK, imp.Protocol.linesErr };
        return error;
    }
    bool frontEnd(TovkProtokoll *log, bool noSkipCheck = false)
    {
        return TransportImport(conn.get(), log, file, -2, nullptr, false, nullptr, false, noSkipCheck, QString());
    }

    Counters protocol {};
};

void expectCounters(const Counters &got, const Counters &want, const char *what)
{
    EXPECT_EQ(got.ges, want.ges) << what;
    EXPECT_EQ(got.app, want.app) << what;
    EXPECT_EQ(got.upd, want.upd) << what;
    EXPECT_EQ(got.ign, want.ign) << what;
    EXPECT_EQ(got.ida, want.ida) << what;
    EXPECT_EQ(got.ieq, want.ieq) << what;
    EXPECT_EQ(got.nok, want.nok) << what;
    EXPECT_EQ(got.err, want.err) << what;
}

TEST_F(TransportImportTest, EachModeLeavesItsRowsAndCounts)
{
    struct Case {
        const char *what;
        int mode;
        const char *sql;
        const char *rows;
        Counters counters;
    };
    const Case cases[] = {
        { "0 appends without key", 0, "select * from t_imp", "1 alt|2 zwei|100 neu|101 zwo|102 drei",
            { 3, 3, 0, 0, 0, 0, 0, 0 } },
        { "1 drops colliding rows silently", 1, "select * from t_imp", "1 alt|2 zwei|3 drei",
            { 3, 1, 0, 2, 0, 0, 0, 0 } },
        { "2 deletes what the statement selects", 2, "select * from t_imp where name <> 'zwei' or id = 2",
            "1 neu|2 zwo|3 drei", { 3, 3, 0, 0, 0, 0, 0, 0 } },
        { "3 updates newer rows", 3, "select * from t_imp", "1 neu|2 zwei|3 drei", { 3, 1, 1, 1, 1, 0, 0, 0 } },
        { "4 soft-deletes the reference first", 4, "select * from t_imp", "1 neu -2|2 zwo -2|3 drei",
            { 3, 1, 2, 0, 0, 0, 0, 0 } },
        { "5 soft-deletes what the statement selects", 5, "select * from t_imp where name = 'zwei'", "1 alt|2 zwei -2",
            { 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "6 updates always", 6, "select * from t_imp", "1 neu|2 zwo|3 drei", { 3, 1, 2, 0, 0, 0, 0, 0 } },
        { "7 as 1", 7, "select * from t_imp", "1 alt|2 zwei|3 drei", { 3, 1, 0, 2, 0, 0, 0, 0 } },
        { "8 as 3", 8, "select * from t_imp", "1 neu|2 zwei|3 drei", { 3, 1, 1, 1, 1, 0, 0, 0 } },
        { "9 as 6", 9, "select * from t_imp", "1 neu|2 zwo|3 drei", { 3, 1, 2, 0, 0, 0, 0, 0 } },
    };
    for (const Case &c : cases) {
        SetUp();
        TrpBlock block { QString::fromLatin1(c.sql), fields, c.mode, fileRows };
        if (c.mode == 4) {
            block.refField = QStringLiteral("REF_ID");
            block.refValue = QStringLiteral("7");
        }
        appendBlock(file, block);
        EXPECT_EQ(import(), QString()) << c.what;
        EXPECT_EQ(rows(), QString::fromLatin1(c.rows)) << c.what;
        expectCounters(protocol, c.counters, c.what);
        EXPECT_TRUE(io.questions().isEmpty()) << c.what;
    }
}

TEST_F(TransportImportTest, PreviewFillsTheDataSourceAndSavesNothing)
{
    appendBlock(file, { QStringLiteral("select * from t_imp"), fields, 3, fileRows });
    TovkDatasource preview;
    preview.setConnection(conn.get());
    preview.SetDataMode(dm_Default);
    TrpFileImport imp(conn.get(), file);
    imp.ImportMode = -1;
    imp.dsPreview = &preview;
    EXPECT_EQ(imp.Execute(), QString());
    ASSERT_NE(preview.clientDataSet(), nullptr);
    EXPECT_EQ(preview.clientDataSet()->RecordCount(), 3);
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei"));
}

TEST_F(TransportImportTest, EqualDatesCompareTheContent)
{
    db->exec(QStringLiteral("UPDATE t_imp SET upd_date = '2024-02-01'"));
    appendBlock(file,
        { QStringLiteral("select * from t_imp"), fields, 3,
            { { "1", "alt", "01.02.2024 00:00:00", "7" }, { "2", "anders", "01.02.2024 00:00:00", "7" } } });
    EXPECT_EQ(import(), QString());
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 anders"));
    expectCounters(protocol, { 2, 0, 1, 1, 0, 1, 0, 0 }, "equal dates");
}

// A file from a database of the same schema carries a generated column's value: the server computes it anew, for
// the updated row and the inserted one.
TEST_F(TransportImportTest, AGeneratedColumnIsLeftToTheServer)
{
    db->exec(QStringLiteral("ALTER TABLE t_imp ADD COLUMN gross text GENERATED ALWAYS AS (upper(name)) STORED"));
    const auto drop = qScopeGuard([this] { db->exec(QStringLiteral("ALTER TABLE t_imp DROP COLUMN gross")); });
    appendBlock(file,
        { QStringLiteral("select * from t_imp"), fields + QStringLiteral(";GROSS"), 6,
            { { "1", "neu", "01.02.2024 00:00:00", "7", "FALSCH" }, { "3", "drei", "", "7", "FALSCH" } } });
    EXPECT_EQ(import(), QString());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(id || ' ' || gross, '|' ORDER BY id) FROM t_imp")),
        QStringLiteral("1 NEU|2 ZWEI|3 DREI"));
}

TEST_F(TransportImportTest, ARecordWithoutKeyIsIgnored)
{
    appendBlock(
        file, { QStringLiteral("select * from t_imp"), fields, 3, { { "-1", "x", "", "" }, { "", "y", "", "" } } });
    EXPECT_EQ(import(), QString());
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei"));
    expectCounters(protocol, { 2, 0, 0, 2, 0, 0, 2, 0 }, "no key");
}

// Several rows of the key without one of the record's ID: the record is new, no other row is overwritten.
TEST_F(TransportImportTest, SeveralRowsWithoutTheRecordsIdCountAsNotFound)
{
    db->exec(QStringLiteral("UPDATE t_imp SET code = 'A'"));
    appendBlock(file,
        { QStringLiteral("select * from t_imp"), QStringLiteral("ID;NAME;CODE"), 6, { { "5", "fuenf", "A" } },
            QStringLiteral("CODE") });
    EXPECT_EQ(import(), QString());
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|5 fuenf"));
}

TEST_F(TransportImportTest, ABlockWithoutKeyFieldStops)
{
    appendBlock(file, { QStringLiteral("select * from t_imp"), QStringLiteral("NAME"), 3, { { "x" } } });
    EXPECT_TRUE(import().startsWith(QStringLiteral("In der Transportdatei wurde kein Schlüsselfeld (ID, MAIN_ID) "
                                                   "gefunden: ")));
}

// A refused soft deletion stops the import with the text of its kind: the deletion of a delete-only block names
// table and condition, the deletion of a block's reference names the reference as a parameter.
TEST_F(TransportImportTest, ARefusedDeletionNamesWhatItDeleted)
{
    db->exec(QStringLiteral("CREATE FUNCTION t_imp_nodel() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE "
                            "EXCEPTION 'nodel'; END $$;"
                            "CREATE TRIGGER t_imp_nodel BEFORE UPDATE ON t_imp FOR EACH ROW WHEN (NEW.deleted = -2) "
                            "EXECUTE FUNCTION t_imp_nodel()"));
    const auto dropTrigger = qScopeGuard(
        [&] { db->exec(QStringLiteral("DROP TRIGGER t_imp_nodel ON t_imp; DROP FUNCTION t_imp_nodel()")); });
    struct Case {
        int mode;
        const char *refField;
        const char *refValue;
        const char *start;
        const char *end;
    };
    const Case cases[] = {
        { 4, "REF_ID", "7", "Fehler bei exec_sql: ", "\r\nt_imp, REF_ID = :id" },
        { 4, "ID", "1", "Fehler bei exec_sql: ", "\r\nt_imp, ID = :id" },
        { 4, "NAME", "alt", "Fehler bei exec_sql: ", "\r\nt_imp, NAME = :sid" },
        { 5, "", "", "Fehler bei data_delete: ", "\r\nTable: t_imp\r\nWhere: " },
    };
    for (const Case &c : cases) {
        freshTable();
        TrpBlock block { QStringLiteral("select * from t_imp"), fields, c.mode,
            c.mode == 5 ? QList<QStringList>() : fileRows };
        block.refField = QString::fromLatin1(c.refField);
        block.refValue = QString::fromLatin1(c.refValue);
        appendBlock(file, block);
        const QString error = import();
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.start))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("nodel"))) << error.toStdString();
        EXPECT_TRUE(error.endsWith(QString::fromLatin1(c.end))) << error.toStdString();
        EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei")) << c.refField;
    }
}

// Mode 1 drops only rows whose key exists; any other refusal is an error the user hears of.
TEST_F(TransportImportTest, ModeOneReportsRefusalsOtherThanKeyConflicts)
{
    appendBlock(file,
        { QStringLiteral("select * from t_imp"), fields, 1, { { "4", "verboten", "", "" }, { "5", "ok", "", "" } } });
    io.answer(ovkIO_AnswerNo);
    const QString error = import();
    EXPECT_TRUE(error.contains(QStringLiteral("ORA-"))) << error.toStdString();
    ASSERT_EQ(io.questions().size(), 1);
    EXPECT_TRUE(io.questions().at(0).text.startsWith(QStringLiteral("Beim Import trat ein Fehler auf:")));
    // The block's transaction is undone at the stop.
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei"));
}

TEST_F(TransportImportTest, TheReconcileSwitchComesBack)
{
    setGlo("GloReconcileActive", QStringLiteral("1"));
    appendBlock(file, { QStringLiteral("select * from t_imp"), fields, 0, fileRows });
    EXPECT_EQ(import(), QString());
    EXPECT_EQ(glo("GloReconcileActive"), QStringLiteral("1"));
}

// A block whose commit the server refuses (a deferred check): the refusal is the import's error, written into its
// protocol with the error count.
TEST_F(TransportImportTest, ARefusedCommitIsTheErrorOfTheImportAndItsProtocol)
{
    db->exec(QStringLiteral("CREATE FUNCTION t_imp_spaet() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE "
                            "EXCEPTION 'spaet'; END $$;"
                            "CREATE CONSTRAINT TRIGGER t_imp_spaet AFTER INSERT ON t_imp DEFERRABLE INITIALLY "
                            "DEFERRED FOR EACH ROW WHEN (NEW.name = 'spaet') EXECUTE FUNCTION t_imp_spaet()"));
    const auto dropTrigger = qScopeGuard(
        [&] { db->exec(QStringLiteral("DROP TRIGGER t_imp_spaet ON t_imp; DROP FUNCTION t_imp_spaet()")); });
    appendBlock(file, { QStringLiteral("select * from t_imp"), fields, 0, { { "3", "spaet", "", "" } } });
    TrpFileImport imp(conn.get(), file);
    imp.ProtFileName = dir.filePath(QStringLiteral("spaet.txt"));
    QString error;
    EXPECT_NO_THROW(error = imp.Execute());
    EXPECT_TRUE(error.startsWith(QStringLiteral("ORA-02091"))) << error.toStdString();
    EXPECT_EQ(imp.Protocol.linesErr, 1);
    EXPECT_TRUE(readFile(imp.ProtFileName).contains("ORA-02091"));
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei"));
}

// An import that fails without a protocol asked for still leaves one in the protocol folder, named by its mode and
// holding the error under the reconcile count (at least one); an import that succeeds leaves none.
TEST_F(TransportImportTest, AFailedImportWithoutProtocolWritesOneAfterAll)
{
    struct Case {
        int mode;
        const char *fieldList;
        const char *reconcileBefore;
        const char *title;
        int errors;
    };
    const Case cases[] = {
        { 3, "NAME", "0", "Transport-Import (Alle Datensätze die vorhanden sind updaten, restliche anhängen)", 1 },
        { 0, "NAME", "2", "Transport-Import (Alle Datensätze (zusätzlich) anhängen)", 2 },
        { 0, "ID;NAME", "0", nullptr, 0 },
    };
    const QString protDir = dir.filePath(QStringLiteral("prot"));
    ASSERT_TRUE(QDir().mkpath(protDir));
    setGlo("GloProtPath", protDir);
    for (const Case &c : cases) {
        freshTable();
        for (const QString &old : QDir(protDir).entryList(QDir::Files))
            QFile::remove(QDir(protDir).filePath(old));
        const bool fails = c.title != nullptr;
        appendBlock(file,
            { QStringLiteral("select * from t_imp"), QString::fromLatin1(c.fieldList), c.mode,
                { fails ? QStringList { "x" } : QStringList { "3", "x" } } });
        setGlo("GloReconcileNum", QString::fromLatin1(c.reconcileBefore));
        TrpFileImport imp(conn.get(), file);
        EXPECT_EQ(imp.Execute().isEmpty(), !fails) << c.mode;
        const QString protFile = ProtokollFileName(file, protDir, false);
        ASSERT_EQ(QFile::exists(protFile), fails) << c.mode;
        if (!fails)
            continue;
        // The protocol is written in the ANSI code page.
        const QString text = QString::fromLatin1(readFile(protFile));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("kein Schlüsselfeld (ID, MAIN_ID)"))) << text.toStdString();
        EXPECT_EQ(imp.Protocol.linesErr, c.errors) << c.mode;
        EXPECT_EQ(glo("GloReconcileNum"), QString::number(c.errors)) << c.mode;
    }
}

// Whether records follow is the header's matter: a forced mode does not make the next header be read as records.
TEST_F(TransportImportTest, AForcedModeReadsTheRecordsTheHeaderAnnounces)
{
    appendBlock(file, { QStringLiteral("select * from t_imp where name = 'zwei'"), fields, 5, {} });
    appendBlock(file, { QStringLiteral("select * from t_imp"), fields, 3, { fileRows.at(2) } });
    EXPECT_EQ(import(3), QString());
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|3 drei"));
    const QString forced5 = dir.filePath(QStringLiteral("forced5.trp"));
    file = forced5;
    appendBlock(file, { QStringLiteral("select * from t_imp where name = 'drei'"), fields, 3, { fileRows.at(2) } });
    appendBlock(file, { QStringLiteral("select * from t_imp where name = 'alt'"), fields, 3, { fileRows.at(0) } });
    EXPECT_EQ(import(5), QString());
    EXPECT_EQ(rows(), QStringLiteral("1 alt -2|2 zwei|3 drei -2"));
}

TEST_F(TransportImportTest, InBatchModeASaveErrorStops)
{
    setGlo("GloExecBatch", QStringLiteral("1"));
    appendBlock(file,
        { QStringLiteral("select * from t_imp"), fields, 3, { { "3", "drei", "", "" }, { "4", "verboten", "", "" } } });
    EXPECT_TRUE(import().contains(QStringLiteral("Record 2/2")));
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei"));
}

TEST_F(TransportImportTest, OnlyAPlainSelectOfOneTableIsAccepted)
{
    const char *refused[] = {
        "delete from t_imp",
        "select * from t_imp; drop table t_imp",
        "select * from t_imp a, vis_d91 b",
        "select * from t_imp join vis_d91 on 1 = 1",
        "select * from t_imp where id in (select 1)",
        "select * from t_imp where pg_sleep(1) is null",
        // A function call behind an alias of its name, any call, a cast and an operator that is not a comparison.
        "select * from t_imp setval where setval('t_imp_id_seq', 4242) < 0",
        "select * from t_imp pg_advisory_lock where pg_advisory_lock(42) is null",
        "select * from t_imp t where upper(t.name) = 'ALT'",
        "select * from t_imp t where t.name = cast(1 as text)",
        "select * from t_imp where t_imp.name || 'x' = 'altx'",
        "select * from t_imp t where t.t = 1",
        "select * from t_imp where name = ::GloUserSID::",
        "select * from t_imp where name = :name",
        "select * from pg_authid",
        "select * from pg_catalog.pg_class",
        "select * from t_missing",
    };
    for (const char *sql : refused) {
        file = dir.filePath(QStringLiteral("refused%1.trp").arg(++files));
        appendBlock(file, { QString::fromLatin1(sql), fields, 5, {} });
        EXPECT_FALSE(import(5).isEmpty()) << sql;
    }
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM vis_d91")), QStringLiteral("0"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT last_value FROM t_imp_id_seq")), QStringLiteral("100"));
    // Other test programs share the cluster: the lock of this database and key.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM pg_locks l JOIN pg_database d ON d.oid = l.database "
                                        "WHERE l.locktype = 'advisory' AND l.objid = 42 "
                                        "AND d.datname = current_database()")),
        QStringLiteral("0"));
}

TEST_F(TransportImportTest, LiteralsOfTheConditionAreBound)
{
    db->exec(QStringLiteral("INSERT INTO t_imp (id, name) VALUES (3, 'o''k')"));
    appendBlock(
        file, { QStringLiteral("select * from t_imp t where t.name = 'o''k' or name = '::x::'"), fields, 5, {} });
    EXPECT_EQ(import(), QString());
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|3 o'k -2"));
}

// The condition of columns, literals, comparisons and logic is taken as it stands.
TEST_F(TransportImportTest, AConditionOfColumnsLiteralsAndComparisonsIsTaken)
{
    appendBlock(file,
        { QStringLiteral("select * from t_imp t where t.name = 'alt' and (id = 1 or id in (1, -2)) and not "
                         "name is null and ref_id >= -7"),
            fields, 5, {} });
    EXPECT_EQ(import(), QString());
    EXPECT_EQ(rows(), QStringLiteral("1 alt -2|2 zwei"));
}

// A condition on a column named with ß, as the export writes it, is taken; in a sub-select of the table as well.
TEST_F(TransportImportTest, AConditionOnAColumnWithSharpSIsTaken)
{
    db->exec(QStringLiteral("ALTER TABLE t_imp ADD COLUMN \"größe\" integer; UPDATE t_imp SET \"größe\" = id + 10"));
    const auto drop = qScopeGuard([this] { db->exec(QStringLiteral("ALTER TABLE t_imp DROP COLUMN \"größe\"")); });
    for (const char *sql : { "select * from t_imp where größe = 11",
             "select * from t_imp t where exists (select null from t_imp u where u.größe = 11 and u.id = t.id)" }) {
        freshTable();
        db->exec(QStringLiteral("UPDATE t_imp SET \"größe\" = id + 10"));
        appendBlock(file, { QString::fromUtf8(sql), fields, 5, {} });
        EXPECT_EQ(import(), QString()) << sql;
        EXPECT_EQ(rows(), QStringLiteral("1 alt -2|2 zwei")) << sql;
    }
}

// Columns named with words the server reserves ("end", "order", "user") are compared as columns, as the export of a
// grid filtered on them writes them ("END = 'a'"), and so is such a reference field: none is read as a keyword or as
// the login name.
TEST_F(TransportImportTest, AConditionOnColumnsNamedLikeKeywordsTakesTheirRows)
{
    db->exec(QStringLiteral("ALTER TABLE t_imp ADD COLUMN \"end\" varchar(10), ADD COLUMN \"order\" integer, "
                            "ADD COLUMN \"user\" varchar(10)"));
    const auto drop = qScopeGuard([this] {
        db->exec(QStringLiteral("ALTER TABLE t_imp DROP COLUMN \"end\", DROP COLUMN \"order\", DROP COLUMN \"user\""));
    });
    const QString login = db->scalar(QStringLiteral("SELECT current_user"));
    struct Case {
        QString sql;
        int mode;
        const char *rows;
        QString refField {};
    };
    const Case cases[] = {
        { QStringLiteral("select * from t_imp where END = 'b'"), 5, "1 alt|2 zwei -2" },
        { QStringLiteral("select * from t_imp t where t.ORDER = 1 or END is null"), 5, "1 alt -2|2 zwei" },
        { QStringLiteral("select * from t_imp where USER = 'u1'"), 5, "1 alt -2|2 zwei" },
        { QStringLiteral("select * from t_imp where USER = '%1'").arg(login), 5, "1 alt|2 zwei" },
        { QStringLiteral("select * from t_imp where user = 'u2' or id in (select id from t_imp where end = 'a')"), 2,
            "3 drei" },
        { QStringLiteral("select * from t_imp"), 4, "1 neu -2|2 zwo|3 drei", QStringLiteral("USER") },
    };
    for (const Case &c : cases) {
        freshTable();
        db->exec(QStringLiteral("UPDATE t_imp SET \"end\" = CASE id WHEN 1 THEN 'a' ELSE 'b' END, \"order\" = id, "
                                "\"user\" = 'u' || id"));
        TrpBlock block { c.sql, fields, c.mode, c.mode == 2 ? QList<QStringList> { fileRows.at(2) } : fileRows };
        block.refField = c.refField;
        block.refValue = c.refField.isEmpty() ? QString() : QStringLiteral("u1");
        appendBlock(file, block);
        EXPECT_EQ(import(), QString()) << c.sql.toStdString();
        EXPECT_EQ(rows(), QString::fromLatin1(c.rows)) << c.sql.toStdString();
    }
}

// A block keyed by a column named with a word the server reserves ("user") finds its rows by that column, instead of
// comparing the login name and appending every record a second time.
TEST_F(TransportImportTest, AKeyFieldNamedLikeAKeywordFindsItsRows)
{
    db->exec(
        QStringLiteral("ALTER TABLE t_imp ADD COLUMN \"user\" varchar(10); UPDATE t_imp SET \"user\" = 'u' || id"));
    const auto drop = qScopeGuard([this] { db->exec(QStringLiteral("ALTER TABLE t_imp DROP COLUMN \"user\"")); });
    db->exec(QStringLiteral("UPDATE t_imp SET \"user\" = 'u' || id"));
    TrpBlock block { QStringLiteral("select * from t_imp"), QStringLiteral("USER;NAME;UPD_DATE;REF_ID"), 6,
        { { "u1", "neu", "01.02.2024 00:00:00", "7" }, { "u3", "drei", "01.02.2024 00:00:00", "7" } } };
    block.keyField = QStringLiteral("USER");
    appendBlock(file, block);
    EXPECT_EQ(import(), QString());
    EXPECT_EQ(rows(), QStringLiteral("1 neu|2 zwei|100 drei"));
}

// The database would cut a text at a zero character: the record is refused with its position instead.
TEST_F(TransportImportTest, ATextWithAZeroCharacterIsRefused)
{
    for (int mode : { 1, 3 }) {
        freshTable();
        appendBlock(file,
            { QStringLiteral("select * from t_imp"), fields, mode,
                { fileRows.at(2), { "4", QString::fromUtf8("ab\0cd", 5), "", "" } } });
        const QString error = import();
        EXPECT_TRUE(error.contains(QStringLiteral("enthält ein Nullzeichen"))) << mode << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("Record 2/2"))) << mode;
        EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei")) << mode;
    }
}

// A count that leaves records unread, or that overflows, undoes the block with its deletion.
TEST_F(TransportImportTest, ADamagedRecordCountUndoesTheBlock)
{
    for (const char *count : { "00000000-1", "2147483647", "0000000000" }) {
        freshTable();
        TrpBlock block { QStringLiteral("select * from t_imp"), fields, 2, { fileRows.at(0), fileRows.at(2) } };
        block.countField = QString::fromLatin1(count);
        appendBlock(file, block);
        EXPECT_FALSE(import().isEmpty()) << count;
        EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei")) << count;
    }
}

// A file of no bytes holds no block: it is no transport file, and its import is no success that the run log would
// keep as the file imported.
TEST_F(TransportImportTest, AnEmptyFileIsNoTransportFile)
{
    writeFile(file, QByteArray());
    EXPECT_EQ(import(), QStringLiteral("Die Datei ist keine gültige Transportdatei."));
    TovkExProtokoll log;
    log.InitDBLog(conn.get(), nullptr, 0, false);
    log.Open(QStringLiteral("RUN"));
    EXPECT_FALSE(frontEnd(&log));
    EXPECT_TRUE(glo("GloError").contains(QStringLiteral("Die Datei ist keine gültige Transportdatei.")));
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT count(*) FROM vis_d91 WHERE code = 'TRANSIMP_OK'")), QStringLiteral("0"));
    log.Close();
}

// Records go to the server in batches: a record sees the row a record before it in the same block wrote, as when
// each went alone. The second record of key 5 updates the row the first inserted.
TEST_F(TransportImportTest, ARecordSeesTheRowOfAnEarlierRecordWithItsKey)
{
    appendBlock(file,
        { QStringLiteral("select * from t_imp"), fields, 3,
            { { "5", "erst", "01.02.2024 00:00:00", "7" }, { "6", "sechs", "", "" },
                { "5", "dann", "01.03.2024 00:00:00", "7" } } });
    EXPECT_EQ(import(), QString());
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|5 dann|6 sechs"));
    expectCounters(protocol, { 3, 2, 1, 0, 0, 0, 0, 0 }, "one key twice");
}

// A program without windows cannot show the choice dialog: the user-interaction service answers, here "skip".
TEST_F(TransportImportTest, WithoutWindowsTheServiceAnswersAfterASaveError)
{
    appendBlock(file,
        { QStringLiteral("select * from t_imp"), fields, 3, { { "4", "verboten", "", "" }, { "5", "ok", "", "" } } });
    io.answer(ovkIO_AnswerNo);
    EXPECT_EQ(import(), QString());
    ASSERT_EQ(io.questions().size(), 1);
    EXPECT_TRUE(io.questions().at(0).text.startsWith(QStringLiteral("Beim Import trat ein Fehler auf:")));
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|5 ok"));
}

// The records of a batch go to the server together: one refused among them is undone alone and asked about with
// its own record and key, and the records before and after it are saved, inserts and updates alike.
TEST_F(TransportImportTest, ARefusedRecordAmongOthersOfItsBatchIsUndoneAlone)
{
    appendBlock(file,
        { QStringLiteral("select * from t_imp"), fields, 3,
            { { "3", "drei", "", "" }, { "4", "verboten", "", "" }, fileRows.at(0), { "5", "fünf", "", "" } } });
    io.answer(ovkIO_AnswerNo);
    EXPECT_EQ(import(), QString());
    ASSERT_EQ(io.questions().size(), 1);
    const QString question = io.questions().at(0).text;
    EXPECT_TRUE(question.contains(QStringLiteral("Record 2/4"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("id=4"))) << question.toStdString();
    EXPECT_EQ(rows(), QStringLiteral("1 neu|2 zwei|3 drei|5 fünf"));
    expectCounters(protocol, { 4, 2, 1, 0, 0, 0, 0, 1 }, "one refused in the batch");
}

// The connection lost at a write of a batch: the import names the lost connection with a record of the batch,
// asks nothing, and the block leaves nothing behind.
TEST_F(TransportImportTest, ALostConnectionAtAWriteOfABatchLeavesNothing)
{
    db->exec(QStringLiteral("CREATE FUNCTION t_imp_ende() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN PERFORM "
                            "pg_terminate_backend(pg_backend_pid()); RETURN NULL; END $$;"
                            "CREATE TRIGGER t_imp_ende AFTER INSERT ON t_imp FOR EACH ROW WHEN (NEW.id = 4) EXECUTE "
                            "FUNCTION t_imp_ende()"));
    const auto dropTrigger = qScopeGuard(
        [&] { db->exec(QStringLiteral("DROP TRIGGER t_imp_ende ON t_imp; DROP FUNCTION t_imp_ende()")); });
    setGlo("GloExecBatch", QStringLiteral("1"));
    appendBlock(file,
        { QStringLiteral("select * from t_imp"), fields, 3,
            { { "3", "drei", "", "" }, { "4", "vier", "", "" }, { "5", "fünf", "", "" } } });
    const QString error = import();
    EXPECT_TRUE(error.startsWith(QStringLiteral("ORA-03113"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Record "))) << error.toStdString();
    EXPECT_TRUE(io.questions().isEmpty());
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei"));
}

// A row that is gone when its update reaches the server (a second session deleted it after the batch looked it up;
// here the insert of the record before it does): the update is a save error of its record, asked about again on
// "Wiederholen" and stopping a batch run, not an update counted as done while the file's values went nowhere.
TEST_F(TransportImportTest, ARowGoneBeforeItsUpdateIsASaveError)
{
    db->exec(QStringLiteral("CREATE FUNCTION t_imp_weg() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN DELETE FROM "
                            "t_imp WHERE id = 1; RETURN NULL; END $$;"
                            "CREATE TRIGGER t_imp_weg AFTER INSERT ON t_imp FOR EACH ROW WHEN (NEW.id = 3) EXECUTE "
                            "FUNCTION t_imp_weg()"));
    const auto dropTrigger
        = qScopeGuard([&] { db->exec(QStringLiteral("DROP TRIGGER t_imp_weg ON t_imp; DROP FUNCTION t_imp_weg()")); });
    const QList<QStringList> records = { { "3", "drei", "", "7" }, { "1", "neu", "", "7" } };

    appendBlock(file, { QStringLiteral("select * from t_imp"), fields, 6, records });
    io.answer(ovkIO_AnswerOkYes);
    io.answer(ovkIO_AnswerNo);
    EXPECT_EQ(import(), QString());
    ASSERT_EQ(io.questions().size(), 2);
    for (const ScriptedIO::Question &question : io.questions()) {
        EXPECT_TRUE(question.text.contains(QStringLiteral("Record 2/2"))) << question.text.toStdString();
        EXPECT_TRUE(question.text.contains(QStringLiteral("id=1"))) << question.text.toStdString();
    }
    EXPECT_EQ(rows(), QStringLiteral("2 zwei|3 drei"));
    expectCounters(protocol, { 2, 1, 0, 0, 0, 0, 0, 1 }, "row gone");

    SetUp();
    setGlo("GloExecBatch", QStringLiteral("1"));
    appendBlock(file, { QStringLiteral("select * from t_imp"), fields, 6, records });
    EXPECT_TRUE(import().contains(QStringLiteral("Record 2/2")));
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei"));
}

// Each block writes its own fields: what the record loop works out once per block comes afresh with the next.
TEST_F(TransportImportTest, EachBlockOfAFileWritesItsOwnFields)
{
    for (const int mode : { 0, 3 }) {
        SCOPED_TRACE(mode);
        freshTable();
        appendBlock(file, { QStringLiteral("select * from t_imp"), fields, mode, { { "3", "drei", "", "7" } } });
        appendBlock(file,
            { QStringLiteral("select * from t_imp"), QStringLiteral("CODE;ID;NAME"), mode, { { "c4", "4", "vier" } } });
        EXPECT_EQ(import(), QString());
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(name || ' ' || coalesce(ref_id, 0) || ' ' || "
                                            "coalesce(code, '-'), '|' ORDER BY name) FROM t_imp WHERE id > 2")),
            QStringLiteral("drei 7 -|vier 0 c4"));
    }
}

// A field the list names twice ("NAME;name", or ID and MAIN_ID, which the update writes into ID) takes the later
// value, for the inserted row and the updated one, in every mode.
TEST_F(TransportImportTest, AFieldNamedTwiceTakesTheLaterValue)
{
    struct Case {
        const char *what;
        int mode;
        const char *sql;
        const char *header;
        const char *rows;
    };
    const Case cases[] = {
        { "3, name twice", 3, "select * from t_imp", "ID;NAME;UPD_DATE;REF_ID;name", "1 neu|2 zwei|3 drei" },
        { "0, name twice", 0, "select * from t_imp", "ID;NAME;UPD_DATE;REF_ID;name", "1 alt|2 zwei|100 neu|101 drei" },
        { "2, name twice", 2, "select * from t_imp where id = 1", "ID;NAME;UPD_DATE;REF_ID;name",
            "1 neu|2 zwei|3 drei" },
        { "3, ID and MAIN_ID", 3, "select * from t_imp", "ID;NAME;UPD_DATE;REF_ID;MAIN_ID", "1 x|2 zwei|30 y" },
    };
    db->exec(QStringLiteral("ALTER TABLE t_imp ADD COLUMN main_id integer"));
    const auto drop = qScopeGuard([this] { db->exec(QStringLiteral("ALTER TABLE t_imp DROP COLUMN main_id")); });
    for (const Case &c : cases) {
        freshTable();
        const bool mainId = QByteArray(c.header).endsWith("MAIN_ID");
        TrpBlock block { QString::fromLatin1(c.sql), fields + QStringLiteral(";LATER"), c.mode,
            { { "1", "x", "01.02.2024 00:00:00", "7", mainId ? "1" : "neu" },
                { "3", "y", "01.02.2024 00:00:00", "7", mainId ? "30" : "drei" } } };
        block.headerFields = QString::fromLatin1(c.header);
        appendBlock(file, block);
        EXPECT_EQ(import(), QString()) << c.what;
        EXPECT_EQ(rows(), QLatin1String(c.rows)) << c.what;
        EXPECT_TRUE(io.questions().isEmpty()) << c.what;
        EXPECT_EQ(protocol.err, 0) << c.what;
    }
}

// Byte data of a 2.2 block, the default version, arrives byte for byte.
TEST_F(TransportImportTest, BytesOfAVersionTwoTwoBlockArriveWhole)
{
    const QString hex = QString::fromLatin1(allBytes().toHex());
    TrpBlock block { QStringLiteral("select * from t_imp"), QStringLiteral("ID;NAME;DATEN"), 3,
        { { "3", "drei", hex } } };
    block.byteData = true;
    appendBlock(file, block);
    EXPECT_EQ(import(), QString());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT encode(daten, 'hex') FROM t_imp WHERE id = 3")), hex);
}

TEST_F(TransportImportTest, AFileImportedBeforeIsSkippedAndAChangedOneImported)
{
    appendBlock(file, { QStringLiteral("select * from t_imp"), fields, 0, { fileRows.at(2) } });
    TovkExProtokoll log;
    log.InitDBLog(conn.get(), nullptr, 0, false);
    log.Open(QStringLiteral("RUN"));
    EXPECT_TRUE(frontEnd(&log));
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|100 drei"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT info_1 || ' ' || info_4 FROM vis_d91 WHERE code = 'TRANSIMP_OK'")),
        QFileInfo(file).completeBaseName() + u' ' + getFileMd5(file, true));
    // Again: skipped.
    EXPECT_TRUE(frontEnd(&log));
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|100 drei"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM vis_d91 WHERE code = 'TRANSIMP_FILE_SKIPPED'")),
        QStringLiteral("1"));
    // Without the check it is imported again.
    EXPECT_TRUE(frontEnd(&log, true));
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|100 drei|101 drei"));
    // A changed file is imported.
    appendBlock(file, { QStringLiteral("select * from t_imp"), fields, 1, { fileRows.at(0) } });
    EXPECT_TRUE(frontEnd(&log));
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|100 drei|101 drei|102 drei"));
    log.Close();
}

TEST_F(TransportImportTest, APreviewDoesNotMarkTheFileImported)
{
    appendBlock(file, { QStringLiteral("select * from t_imp"), fields, 0, { fileRows.at(2) } });
    TovkExProtokoll log;
    log.InitDBLog(conn.get(), nullptr, 0, false);
    log.Open(QStringLiteral("RUN"));
    TovkDatasource preview;
    preview.setConnection(conn.get());
    preview.SetDataMode(dm_Default);
    EXPECT_TRUE(TransportImport(conn.get(), &log, file, -1, &preview, false, nullptr, false, false, QString()));
    EXPECT_TRUE(frontEnd(&log));
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|100 drei"));
    log.Close();
}

// The skip rests on the file's own digest: a side file that claims the digest of an imported file cannot make a
// changed file pass, it marks the file as damaged.
TEST_F(TransportImportTest, ASideFileThatDisagreesIsAnError)
{
    appendBlock(file, { QStringLiteral("select * from t_imp"), fields, 0, { fileRows.at(2) } });
    TovkExProtokoll log;
    log.InitDBLog(conn.get(), nullptr, 0, false);
    log.Open(QStringLiteral("RUN"));
    ASSERT_TRUE(writeMd5File(file));
    EXPECT_TRUE(frontEnd(&log));
    const QByteArray oldSide = readFile(md5FileName(file));
    appendBlock(file, { QStringLiteral("select * from t_imp"), fields, 0, { fileRows.at(0) } });
    writeFile(md5FileName(file), oldSide);
    EXPECT_FALSE(frontEnd(&log));
    EXPECT_FALSE(glo("GloError").isEmpty());
    EXPECT_EQ(rows(), QStringLiteral("1 alt|2 zwei|100 drei"));
    log.Close();
}

// A number that needs 16 or 17 digits differs from its row in a digit that a text of 15 does not show: the row
// takes the file's number, in an update always and in one by content at equal dates.
TEST_F(TransportImportTest, ANumberThatDiffersBeyondFifteenDigitsIsUpdated)
{
    struct Case {
        int mode;
        const char *row;
        const char *file;
    };
    const Case cases[] = {
        { 6, "0.10000000000000002", "0,1" },
        { 6, "0.1", "0,10000000000000002" },
        { 3, "0.3", "0,30000000000000004" },
        { 9, "2.0000000000000004", "2" },
    };
    db->exec(QStringLiteral("ALTER TABLE t_imp ADD COLUMN wert double precision"));
    const auto drop = qScopeGuard([this] { db->exec(QStringLiteral("ALTER TABLE t_imp DROP COLUMN wert")); });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        freshTable();
        db->exec(QStringLiteral("UPDATE t_imp SET wert = %1 WHERE id = 1").arg(QLatin1String(c.row)));
        appendBlock(file,
            { QStringLiteral("select * from t_imp"), QStringLiteral("ID;NAME;UPD_DATE;WERT"), c.mode,
                { { "1", "alt", "01.01.2024 00:00:00", c.file } } });
        EXPECT_EQ(import(), QString());
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT CAST(wert AS text) FROM t_imp WHERE id = 1")),
            QString::fromLatin1(c.file).replace(u',', u'.'));
        expectCounters(protocol, { 1, 0, 1, 0, 0, 0, 0, 0 }, c.file);
    }
}

// Each record's values arrive as the file has them, also where the record before held a value of the same text:
// a number that differs past its 15th digit, a text that differs in its line breaks only.
TEST_F(TransportImportTest, ARecordTakesItsValuesWhereTheRecordBeforeShowedTheSameText)
{
    db->exec(QStringLiteral("ALTER TABLE t_imp ADD COLUMN wert double precision"));
    const auto drop = qScopeGuard([this] { db->exec(QStringLiteral("ALTER TABLE t_imp DROP COLUMN wert")); });
    for (const int mode : { 0, 2, 6 }) {
        SCOPED_TRACE(mode);
        freshTable();
        appendBlock(file,
            { QStringLiteral("select * from t_imp where id > 2"), QStringLiteral("ID;NAME;WERT"), mode,
                { { "3", "a\nb", "0,10000000000000002" }, { "4", "a\r\nb", "0,1" }, { "5", "a\nb", "0,1" } } });
        EXPECT_EQ(import(), QString());
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(replace(replace(name, chr(13), 'CR'), chr(10), 'LF') "
                                            "|| ' ' || CAST(wert AS text), '|' ORDER BY id) FROM t_imp WHERE id > 2")),
            QStringLiteral("aLFb 0.10000000000000002|aCRLFb 0.1|aLFb 0.1"));
    }
}

// A record finds its row as the server compares the key column with the file's key, also where the file writes the
// key in another form than the column holds it: the row is updated, not added a second time. MAIN_ID finds the row by
// ID, a column of its own type.
TEST_F(TransportImportTest, ARecordFindsItsRowWhereTheFileWritesTheKeyInAnotherForm)
{
    struct Case {
        const char *columns;
        const char *row;
        const char *keyField;
        const char *key; // as the file writes it
    };
    const Case cases[] = {
        { "k integer", "7", "K", "007" },
        { "k numeric(10,2)", "7.5", "K", "7.50" },
        { "k char(5)", "'ab'", "K", "ab" },
        { "k date", "'2024-02-01'", "K", "01.02.2024" },
        { "id integer, main_id varchar(10)", "7, '7'", "MAIN_ID", "007" },
    };
    const auto drop = qScopeGuard([this] { db->exec(QStringLiteral("DROP TABLE IF EXISTS t_key")); });
    for (const Case &c : cases) {
        for (const int mode : { 3, 6 }) {
            SCOPED_TRACE(QStringLiteral("%1 / %2, mode %3")
                             .arg(QLatin1String(c.columns), QLatin1String(c.key))
                             .arg(mode)
                             .toStdString());
            freshTable();
            db->exec(QStringLiteral("DROP TABLE IF EXISTS t_key; CREATE TABLE t_key (%1, name varchar(30)); "
                                    "INSERT INTO t_key VALUES (%2, 'alt')")
                         .arg(QLatin1String(c.columns), QLatin1String(c.row)));
            const QString keyField = QLatin1String(c.keyField);
            appendBlock(file,
                { QStringLiteral("select * from t_key"), keyField + QStringLiteral(";NAME"), mode, { { c.key, "neu" } },
                    keyField });
            EXPECT_EQ(import(), QString());
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(name, '|') FROM t_key")), QStringLiteral("neu"));
        }
    }
}

} // namespace
