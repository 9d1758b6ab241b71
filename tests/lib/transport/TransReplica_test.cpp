// Replication and batch export on the real cluster: definitions, the blocks a group writes in their order, the
// rows that arrive in a second database, and failures and cancels that must leave the file as it was.
#include "lib/transport/TransReplicaLib.h"

#include "lib/data/GloParams.h"
#include "lib/files/Md5SideFiles.h"
#include "lib/foundation/ovkIOService.h"
#include "lib/runlog/ovkProtokollEx.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "lib/transport/DirectLogin.h"
#include "lib/transport/TransportBatch.h"
#include "lib/transport/TransportImport.h"
#include "lib/transport/TrpHeader.h"
#include "lib/transport/TrpLoaderImport.h"
#include "lib/transport/TrpReader.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/lib/transport/ScriptedProgress.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <cstring>

namespace {

// Both databases are built from this one text, so source and target match column by column. t_dep
// hangs on t_main by main_sid and t_sub on t_dep by dep_id, but no foreign key is declared: a test
// can truncate or rename one table alone and can insert dependents without a parent. The text is
// read with fromLatin1, so it has to stay plain ASCII.
const char *const Tables
    = "CREATE TABLE t_main (sid integer PRIMARY KEY, id varchar(32), name varchar(30),"
      " skz integer, deleted integer DEFAULT 0, del_date timestamp(0), del_user varchar(32), upd_date timestamp(0));"
      "CREATE TABLE t_dep (id varchar(32) PRIMARY KEY, main_sid integer, txt varchar(30),"
      " art varchar(10), deleted integer DEFAULT 0, del_date timestamp(0), del_user varchar(32), upd_date "
      "timestamp(0));"
      "CREATE TABLE t_sub (id varchar(32) PRIMARY KEY, dep_id varchar(32), txt varchar(30),"
      " deleted integer DEFAULT 0, del_date timestamp(0), del_user varchar(32), upd_date timestamp(0));";

// One block's header as "mode|key|reference field|reference value|statement on one line".
QStringList blockHeaders(const QString &File)
{
    // The reader walks the file strictly forward: a header, then that block's records, then the
    // next header. The records have to be skipped exactly, because the next ReadFromReader starts
    // wherever the skipping stopped. A file that cannot be opened gives a one-line marker instead
    // of an empty list, so a failed comparison shows the cause.
    TTRP_Reader reader;
    reader.setFileName(File);
    if (reader.Open() != 0)
        return { QStringLiteral("nicht lesbar") };
    QStringList headers;
    // A header that does not parse ends the walk with its error text appended to the blocks read
    // so far. The caller's comparison then fails at the place where the file went wrong.
    while (!reader.Eof()) {
        TovkTransImpHeader header;
        header.ReadFromReader(reader);
        if (!header.isValid())
            return headers << header.sErrors;
        // The reader takes over the options of this block before its values are skipped; a file
        // may hold blocks written with different options, as when a batch writes two entries into
        // one file.
        reader.GetOptionsFromHeader(header);
        // The number goes in first and the four texts in one arg() call, which fills its places in
        // a single pass, so a percent sign inside a statement or a key cannot be taken for a place
        // marker. simplified() folds line breaks and runs of blanks, which lets the expected
        // headers be written on one line.
        headers << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(header.ImportMode)
                       .arg(header.KeyField, header.RefField, header.RefValue, header.SQL.simplified());
        // N names parted by semicolons give N fields, and every record holds that many values. An
        // empty name list would still count as one field, since split keeps empty parts.
        const int fields = int(header.FieldNames.split(u';').size());
        // A block of mode 5 is the delete block: its statement names the rows, but no records
        // follow it. The loop is therefore passed over for it whatever RecCount says, and the next
        // header is read at once.
        for (int r = 0; header.ImportMode != 5 && r < header.RecCount; ++r) {
            for (int f = 0; f < fields; ++f)
                reader.SkipFieldValue();
            // Two characters close each record after its last value. Leaving them unread would
            // shift everything after the first record.
            reader.txtRead(2);
        }
    }
    return headers;
}

// Fixture with two databases: db, from RequestFixture, sends, and target receives. The schema is
// made once per suite, while SetUp puts the rows, the definition file and the user path back
// before each test. A test may therefore change rows freely, but has to undo changes to the schema
// itself, because the tests after it share the tables.
class TransReplicaTest : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        createDatabase(Tables);
        // The second database is made for each suite that uses this fixture, derived fixtures
        // included. The pointer is static in this class, and the suites run one after another, so
        // it stands for the database of the running suite.
        target = new TestDatabase();
        target->exec(QString::fromLatin1(Tables));
    }
    static void TearDownTestSuite()
    {
        // The receiving database goes before the base fixture takes down its own, and the pointer
        // is cleared so that no later suite can reach a deleted object.
        delete target;
        target = nullptr;
        RequestFixture::TearDownTestSuite();
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        // The globals the library reads: the user's number and the user path. The path is the
        // test's own folder, so a TTransReplica made after this line finds its trans_rep.ini
        // there.
        setGlo("GloUserSID", QStringLiteral("7"));
        setGlo("GloUserPath", dir.path());
        // Main rows 1 and 3 share skz 10, so a filter on it picks two of the three. D4 has art
        // 'z', which the definition below leaves out, and D2 carries a quote in its text to test
        // the escaping. S1 hangs on D1 and S2 on D3, which matters for the rule on a parent's
        // current row.
        db->exec(QStringLiteral(
            "TRUNCATE t_main; TRUNCATE t_dep; TRUNCATE t_sub;"
            "INSERT INTO t_main (sid, id, name, skz) VALUES (1, 'M1', 'eins', 10), (2, 'M2', 'zwei', 20),"
            " (3, 'M3', 'drei', 10);"
            "INSERT INTO t_dep (id, main_sid, txt, art) VALUES ('D1', 1, 'a', 'x'), ('D2', 1, 'b''c', 'x'),"
            " ('D3', 2, 'c', 'y'), ('D4', 1, 'nicht', 'z');"
            "INSERT INTO t_sub (id, dep_id, txt) VALUES ('S1', 'D1', 's1'), ('S2', 'D3', 's2')"));
        // vis_d91, the run log, is emptied with the data tables, so a count of log entries starts
        // from nothing.
        target->exec(QStringLiteral("TRUNCATE t_main; TRUNCATE t_dep; TRUNCATE t_sub; TRUNCATE vis_d91"));
        // An entry reads "table key field=parent.field#order#condition". t_sub is listed second
        // but exported third, and t_dep is listed third but exported second, so listing order and
        // export order differ on purpose. The parent has to be exported first, because t_sub takes
        // its reference value from the t_dep row just written.
        writeFile(dir.filePath(QStringLiteral("trans_rep.ini")),
            "[t_main]\r\n1=t_main sid\r\n2=t_sub id dep_id=t_dep.id#3\r\n3=t_dep id main_sid=t_main.sid#2#art <> "
            "'z'\r\n");
        // The upper-case extension is what the batch appends to an entry without one: "1 =
        // out;t_main" writes out.TRP. On a file system that tells cases apart the spelling counts.
        file = dir.filePath(QStringLiteral("out.TRP"));
    }
    QString batch(const QStringList &lines)
    {
        // Every call writes the same file, so a second batch in a test replaces the first.
        const QString name = dir.filePath(QStringLiteral("stapel.trs"));
        writeFile(name, lines.join(QStringLiteral("\r\n")).toUtf8());
        return name;
    }
    bool runExport(const QString &trs, bool askOnError = true, bool append = false)
    {
        // With askOnError true, a failed entry puts the question whether to go on, and the test
        // has to script an answer for it. Tests that expect a plain refusal pass false.
        return transportBatchCheck(nullptr, conn.get(), nullptr, nullptr, trs, false, append, false, false, false,
            askOnError, 3, true, QString());
    }
    // Imports the file into the second database.
    bool importIntoTarget()
    {
        // The import works on a connection of its own that ends with this call. What the checks
        // read afterwards through target is what the import left in the database, not the state of
        // an open transaction.
        TovkODACConnection other;
        logOnTo(other, target->conninfo(), user, dir.path());
        return TransportImport(&other, nullptr, file, -2, nullptr, false, nullptr, false, true, QString());
    }
    static QString rows(TestDatabase *in, const char *table)
    {
        // Each row becomes PostgreSQL's row text, and the rows are joined in sorted order, so the
        // order of insertion does not matter: "(1,M1,eins,10,0)|(2,M2,zwei,20,0)". A null shows as
        // nothing between its commas, as in "(1,M1,alt,,0)", and an empty table gives an empty
        // string. The date and user columns are left out. Any name other than t_main and t_dep is
        // read with the columns of t_sub.
        return in->scalar(QStringLiteral("SELECT string_agg(t::text, '|' ORDER BY t::text) FROM (SELECT %1 FROM %2) t")
                              .arg(QString::fromLatin1(std::strcmp(table, "t_main") == 0 ? "sid, id, name, skz, deleted"
                                           : std::strcmp(table, "t_dep") == 0 ? "id, main_sid, txt, art, deleted"
                                                                              : "id, dep_id, txt, deleted"),
                                  QString::fromLatin1(table)));
    }

    static TestDatabase *target;
    // The transport file that the helpers write and import by default. A test whose batch writes
    // to another name has to set this before it calls importIntoTarget.
    QString file;
};

TestDatabase *TransReplicaTest::target = nullptr;

// Checks the choice between a given definition, the built-in one and the default, and then the
// splitting of a definition into its parts, all without a database.
TEST_F(TransReplicaTest, BuiltInDefinitionsAndTheirDefaults)
{
    // The name is trimmed and lowered before the lookup, so a table name typed with blanks or in
    // capitals finds its definition.
    EXPECT_EQ(getTransReplicaDef(QStringLiteral(" VIS_S0104 ")), QStringLiteral("vis_s0104 sid"));
    EXPECT_EQ(
        getTransReplicaDef(QStringLiteral("vis_s04")), QStringLiteral("vis_s04 id;vis_s0440 id s04_id=vis_s04.id"));
    // A definition handed in as the last argument replaces the built-in one. The next check sets
    // the third argument to true, and then the built-in definition wins over the same text.
    EXPECT_EQ(getTransReplicaDef(QStringLiteral("vis_s04"), QString(), false, false, QStringLiteral("eigene")),
        QStringLiteral("eigene"));
    EXPECT_EQ(getTransReplicaDef(QStringLiteral("vis_s04"), QString(), true, false, QStringLiteral("eigene")),
        QStringLiteral("vis_s04 id;vis_s0440 id s04_id=vis_s04.id"));
    // A table without a built-in definition gives an empty string. Only with the fourth argument
    // set is a definition made from the table name, with the key "id" unless the second argument
    // names another one.
    EXPECT_EQ(getTransReplicaDef(QStringLiteral("t_other")), QString());
    EXPECT_EQ(getTransReplicaDef(QStringLiteral("t_other"), QString(), false, true), QStringLiteral("t_other id"));
    EXPECT_EQ(
        getTransReplicaDef(QStringLiteral("t_other"), QStringLiteral("nr"), false, true), QStringLiteral("t_other nr"));

    // The lists run in parallel by index, so an entry without a condition still has to put an
    // empty string into conditions. Blanks around an entry are dropped, and the semicolon at the
    // end opens no further entry. The first two '#' part the order and the condition; a later one
    // belongs to the condition, so "x = 'y#z'" stays whole.
    QStringList entries, parts, conditions, orders;
    parseTransReplicaDef(
        QStringLiteral(" a sid#2 ; b id a_sid=a.sid#1#x = 'y#z';"), entries, parts, conditions, orders);
    EXPECT_EQ(parts, (QStringList { QStringLiteral("a sid"), QStringLiteral("b id a_sid=a.sid") }));
    EXPECT_EQ(orders, (QStringList { QStringLiteral("2"), QStringLiteral("1") }));
    EXPECT_EQ(conditions, (QStringList { QString(), QStringLiteral("x = 'y#z'") }));
}

// Definitions that init refuses, each with the table it names; the ini section wins over the built-in one.
TEST_F(TransReplicaTest, InitTakesTheIniSectionAndRefusesFaultyDefinitions)
{
    // The table name is given in capitals and still finds the section [t_main] of the file.
    TTransReplica fromIni;
    ASSERT_TRUE(fromIni.init(conn.get(), QStringLiteral("T_MAIN")));
    EXPECT_EQ(fromIni.ssTables, (QStringList { "t_main", "t_sub", "t_dep" }));
    // ssTables keeps the order of the listing, and ssExpOrder holds indexes into it. The main
    // table leads with index 0, t_dep with order 2 follows at index 2, and t_sub with order 3
    // comes last at index 1.
    EXPECT_EQ(fromIni.ssExpOrder, (QList<int> { 0, 2, 1 }));
    EXPECT_EQ(fromIni.sMainPrimKey, QStringLiteral("sid"));

    // vis_s04 also has a built-in definition that starts with vis_s04 itself. A main table of
    // t_main can therefore come only from this section.
    writeFile(dir.filePath(QStringLiteral("trans_rep.ini")), "[vis_s04]\r\n1=t_main sid\r\n");
    TTransReplica overridden;
    ASSERT_TRUE(overridden.init(conn.get(), QStringLiteral("vis_s04")));
    EXPECT_EQ(overridden.sMainTable, QStringLiteral("t_main"));

    // t_dep has neither a section nor a built-in definition, so init makes "t_dep id". The second
    // init on the same object gets a definition without a key and fills in "id" as well; it also
    // shows that an object can be initialised again.
    TTransReplica keyDefault;
    ASSERT_TRUE(keyDefault.init(conn.get(), QStringLiteral("t_dep")));
    EXPECT_EQ(keyDefault.sTransReplicaDef, QStringLiteral("t_dep id"));
    ASSERT_TRUE(keyDefault.init(conn.get(), QString(), QStringLiteral("t_dep")));
    EXPECT_EQ(keyDefault.sMainPrimKey, QStringLiteral("id"));

    // Orders have to be numbers that fit the count of entries: with two entries, 3 leaves a gap, 1
    // collides with the main table, and 0 and x are no places at all. A reference has to be one
    // plain field of a table in the definition. A condition may hold neither a function call nor a
    // second statement, because its text goes into the select as it stands.
    const QStringList faulty = {
        "t_main sid;t_dep id main_sid=t_main.sid#3",
        "t_main sid#1;t_dep id main_sid=t_main.sid#1",
        "t_main sid;t_dep id main_sid=t_main.sid#0",
        "t_main sid;t_dep id main_sid=t_main.sid#x",
        "t_main sid;t_dep id main_sid=t_main.sid or 1=1",
        "t_main sid;t_dep id main_sid=t_fehlt.sid",
        "t_main sid;t_dep id main_sid=t_main.sid#2#upper(txt) = 'A'",
        "t_main sid;t_dep id main_sid=t_main.sid#2#txt = 'a'; drop table t_dep",
        // An object's dependents go by its template assignments, templates and groups: two entries cannot hold them.
        "vis_s5200 sid;vis_s5240 sid s5200_sid=vis_s5200.sid",
    };
    for (const QString &def : faulty) {
        TTransReplica replica;
        // Cleared for each definition, so the error found below belongs to this definition and not
        // to the one before.
        io.clear();
        EXPECT_FALSE(replica.init(conn.get(), QString(), def)) << def.toStdString();
        // A refused definition leaves the child count at -1, which tells it apart from a valid
        // definition without dependents.
        EXPECT_EQ(replica.iChildNum, -1);
        const QStringList errors = io.texts(QStringLiteral("Error"));
        ASSERT_FALSE(errors.isEmpty()) << def.toStdString();
        EXPECT_TRUE(errors.at(0).startsWith(QStringLiteral("Fehler in der TransReplica-Definition bei Tabelle ")))
            << def.toStdString() << ": " << errors.at(0).toStdString();
    }
}

// The dialog's pair: a replication with its auxiliary data source, or the message of a faulty definition; the
// close tells the user how the file came out.
TEST_F(TransReplicaTest, InitAndCloseForTheDialog)
{
    // Both pointers are owned by the caller and filled by the init. A refused definition has to
    // leave the data source empty, so the dialog cannot go on with half a pair.
    std::unique_ptr<TovkDatasource> ds;
    std::unique_ptr<TTransReplica> replica;
    EXPECT_FALSE(transportExportReplicaInit(conn.get(), ds, replica, QStringLiteral("t_main sid#5")));
    EXPECT_EQ(glo("GloError"),
        QStringLiteral("Es ist wurde keine gültige Transport-Export-Definition gefunden.\r\nt_main sid#5"));
    EXPECT_EQ(ds, nullptr);

    ASSERT_TRUE(
        transportExportReplicaInit(conn.get(), ds, replica, QStringLiteral("t_main sid;t_dep id main_sid=t_main.sid")));
    ASSERT_NE(ds, nullptr);
    // The auxiliary source also shows rows marked as deleted, so the export sees them instead of
    // passing them over.
    EXPECT_TRUE(ds->ovkStandardFieldParams()->ShowDeleted());
    EXPECT_EQ(replica->sMainTable, QStringLiteral("t_main"));
    io.clear();
    // The close gives up the replication and reports by message how the file came out; its result
    // follows the last flag and the error state.
    EXPECT_TRUE(transportExportReplicaClose(ds, replica, QStringLiteral("x.trp"), true, true));
    EXPECT_EQ(replica, nullptr);
    EXPECT_EQ(
        io.texts(QStringLiteral("Info")), QStringList { QStringLiteral("Die Transportdatei x.trp wurde erstellt.") });

    ASSERT_TRUE(transportExportReplicaInit(conn.get(), ds, replica, QStringLiteral("t_main sid")));
    // The error text is set by hand here, in place of a failed export. The close has to carry it
    // into the message after an empty line, so the user reads the cause along with the file name.
    setGlo("GloError", QStringLiteral("kaputt"));
    io.clear();
    EXPECT_FALSE(transportExportReplicaClose(ds, replica, QStringLiteral("x.trp"), true, false));
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList { QStringLiteral("Beim Transportexport in die Datei x.trp traten Fehler auf:\r\n\r\nkaputt") });
    // The pair is closed already and no file name is given, so the result is false even with both
    // flags true.
    EXPECT_FALSE(transportExportReplicaClose(ds, replica, QString(), true, true));
}

// A batch export through the group's definition: the main rows' delete block, then per main row its row and
// its dependents in export order; the second database then holds the source's rows.
TEST_F(TransReplicaTest, BatchExportWritesTheGroupAndImportsIntoASecondDatabase)
{
    // The text after "--" in the entry line is a remark and does not reach the table name. The
    // numbered Sql lines are joined with a blank into one statement, and Modus sets the mode of
    // the main row's blocks.
    const QString trs = batch({ "[Files]", "1 = out;t_main  -- Haupt", "[t_main]", "Sql#1 = select * from t_main",
        "Sql#2 = where sid < 3", "Modus = 4" });
    ASSERT_TRUE(runExport(trs)) << glo("GloError").toStdString();
    // For main row 1 the t_dep block holds D1 and D2, since D4 falls to the condition. The export
    // stands on D2 when it turns to t_sub, so that block asks for D2, finds nothing, and S1 under
    // D1 is not in the file. Main row 2 leads through D3 to S2, which is why the target ends up
    // with S2 alone in t_sub.
    EXPECT_EQ(blockHeaders(dir.filePath(QStringLiteral("out.TRP"))),
        (QStringList {
            "5|sid|||select * from t_main where sid < 3",
            "4|sid||1|select * from t_main where sid < 3 and sid = 1",
            "4|id|main_sid|1|select * from t_dep where main_sid = 1 and art <> 'z'",
            "4|id|dep_id|D2|select * from t_sub where dep_id = 'D2'",
            "4|sid||2|select * from t_main where sid < 3 and sid = 2",
            "4|id|main_sid|2|select * from t_dep where main_sid = 2 and art <> 'z'",
            "4|id|dep_id|D3|select * from t_sub where dep_id = 'D3'",
        }));
    // A dependent follows its parent's current row, the last one the export went through.
    target->exec(QStringLiteral("INSERT INTO t_dep (id, main_sid, txt, art) VALUES ('D9', 1, 'extra', 'x'),"
                                " ('D1', 1, 'alt', 'x')"));
    // The replacing blocks cover the dependents of the main rows in the file. D1 is overwritten
    // with the source's text, and D9, which the source does not have, is kept but marked with
    // deleted = -2.
    ASSERT_TRUE(importIntoTarget()) << glo("GloError").toStdString();
    EXPECT_EQ(rows(target, "t_main"), QStringLiteral("(1,M1,eins,10,0)|(2,M2,zwei,20,0)"));
    EXPECT_EQ(rows(target, "t_dep"), QStringLiteral("(D1,1,a,x,0)|(D2,1,b'c,x,0)|(D3,2,c,y,0)|(D9,1,extra,x,-2)"));
    EXPECT_EQ(rows(target, "t_sub"), QStringLiteral("(S2,D3,s2,0)"));
    // The export also writes the checksum file beside the transport file.
    EXPECT_TRUE(QFileInfo::exists(md5FileName(dir.filePath(QStringLiteral("out.TRP")))));
}

} // namespace

namespace {

// A block that fails after two were written, and a cancel after the first main row: the file and its side file
// stay as they were and no temporary file is left; the rerun writes the whole group.
TEST_F(TransReplicaTest, AnInterruptedExportLeavesTheFileAsItWas)
{
    // An older file with a matching side file stands at the target path. It shows whether the
    // export touches either one before it is complete.
    writeFile(file, "alt");
    ASSERT_TRUE(writeMd5File(file));
    const QByteArray side = readFile(md5FileName(file));
    TTRP_Options options;
    options.iImportMode = 6;
    TTransReplica replica;
    ASSERT_TRUE(replica.init(conn.get(), QStringLiteral("t_main")));
    // The definition is checked and init has passed before the table disappears, so the failure
    // comes at the third block, after the t_main and t_dep blocks have been written.
    db->exec(QStringLiteral("ALTER TABLE t_sub RENAME TO t_sub_weg"));
    const bool failed = replica.transportExportReplica(
        nullptr, file, options, QStringLiteral("1"), QStringLiteral("t_main"), false, false, true, false);
    // The table gets its name back before any check, so neither the rerun below nor a later test
    // meets the renamed table.
    db->exec(QStringLiteral("ALTER TABLE t_sub_weg RENAME TO t_sub"));
    EXPECT_FALSE(failed);
    EXPECT_FALSE(glo("GloError").isEmpty());
    EXPECT_EQ(readFile(file), QByteArray("alt"));
    EXPECT_EQ(readFile(md5FileName(file)), side);
    // The blocks go to a temporary file first, and a failed run has to remove it along with
    // keeping the old one.
    EXPECT_TRUE(QDir(dir.path()).entryList({ QStringLiteral("*.tmp") }, QDir::Files).isEmpty());

    // The same replication object and options are used again, so a failure must leave no state in
    // them that spoils the next export.
    ASSERT_TRUE(replica.transportExportReplica(
        nullptr, file, options, QStringLiteral("1"), QStringLiteral("t_main"), false, false, true, false));
    // Mode 6 writes no delete block, and just the main row takes that mode; the dependents keep 4.
    // The condition appears twice because the selection already names sid = 1 and the export adds
    // the key of the current main row to whatever the selection was.
    EXPECT_EQ(blockHeaders(file),
        (QStringList { "6|sid||1|select * from t_main where sid = 1 and sid = 1",
            "4|id|main_sid|1|select * from t_dep where main_sid = 1 and art <> 'z'",
            "4|id|dep_id|D2|select * from t_sub where dep_id = 'D2'" }));
}

// A cancel after the first main row: Yes leaves the file as it was with GloCancel set, No goes on to the end.
TEST_F(TransReplicaTest, ACancelAfterAMainRowLeavesTheFileAsItWas)
{
    // Both answers go through the same steps, so the two runs differ in nothing but the reply to
    // the question.
    for (const bool stop : { true, false }) {
        SCOPED_TRACE(stop);
        writeFile(file, "alt");
        ScriptedManager manager;
        // The manager cancels at the first new position it sees, which the export reports after
        // the first of the two main rows.
        manager.cancelAt = 1;
        MyProgressManager = &manager;
        // The manager is a local object, while the pointer to it is process-wide. The guard resets
        // the pointer on every way out, including an ASSERT that leaves the test early, and so no
        // later progress reaches a dead object.
        const auto uninstall = qScopeGuard([] { MyProgressManager = nullptr; });
        io.clear();
        io.answer(stop ? ovkIO_AnswerOkYes : ovkIO_AnswerNo);
        TovkDatasource ds;
        ds.setConnection(conn.get());
        ds.SetDataMode(dm_Default);
        // The main rows come from an opened data source here instead of a single key, so the
        // export has two rows to step through and can be stopped between them. data_request
        // returns 0 on success.
        ASSERT_EQ(data_request(conn.get(), &ds, QStringLiteral("select * from t_main where sid < 3"), QString(),
                      QString(), true),
            0);
        TTransReplica replica;
        ASSERT_TRUE(replica.init(conn.get(), QStringLiteral("t_main")));
        TTRP_Options options;
        options.iImportMode = 4;
        EXPECT_EQ(replica.transportExportReplica(
                      &ds, file, options, QString(), QStringLiteral("t_main"), true, false, true, true),
            !stop);
        // One question in all: after No the cancel is withdrawn, and the export does not ask again
        // at the second main row. The count of seven blocks below is the delete block plus three
        // blocks for each of the two main rows.
        ASSERT_EQ(io.questions().size(), 1);
        EXPECT_EQ(io.questions().at(0).text, QStringLiteral("Wollen Sie den Export abbrechen?"));
        EXPECT_EQ(gloBool(QStringLiteral("GloCancel")), stop);
        if (stop)
            EXPECT_EQ(readFile(file), QByteArray("alt"));
        else
            EXPECT_EQ(blockHeaders(file).size(), 7);
        // The cancel flag is global and would otherwise carry over into the second pass and into
        // later tests.
        setGloBool(QStringLiteral("GloCancel"), false);
    }
}

// The direct connection's trans_rep.ini: the section login for the second database and the table's definition.
class DirectReplicaTest : public TransReplicaTest {
protected:
    // Hides the base class's function of the same name, so it has to call it first. The extra
    // column is added after both databases exist.
    static void SetUpTestSuite()
    {
        TransReplicaTest::SetUpTestSuite();
        // Apart from the schema text, which is read as Latin-1.
        for (TestDatabase *in : { db, target })
            in->exec(QStringLiteral("ALTER TABLE t_main ADD \"größe\" text"));
    }
    void SetUp() override
    {
        TransReplicaTest::SetUp();
        // The log-on takes this name when the definition file gives no user.
        setGlo("GloUser", user);
        // The hook stands in for the window's log-on. It notes user, password and the dialog flag
        // as "user|password|Dialog" and then logs on for real, so tests can check both what was
        // passed and whether it was called at all. It captures this fixture, so TearDown has to
        // put the former hook back.
        previousLogin = installDirectLogin([this](TovkCustomConnection *Connection, QString &User, QString &Password,
                                               QString &Database, bool bShowDialog) {
            logins << User + u'|' + Password + u'|' + (bShowDialog ? QStringLiteral("Dialog") : QString());
            QString reason;
            return Connection->login(User, Password, Database, reason) == 0;
        });
        replica.sProtFile = dir.filePath(QStringLiteral("repli.txt"));
        // Made with the fixture, before the folder became the user path.
        replica.sIniFile = dir.filePath(QStringLiteral("trans_rep.ini"));
    }
    void TearDown() override
    {
        // The direct connection is closed while the receiving database still exists, and the hook
        // is replaced before the fixture it refers to is gone.
        replica.directConnectClose();
        installDirectLogin(previousLogin);
        TransReplicaTest::TearDown();
    }
    void writeLogin(const QStringList &lines)
    {
        // Replaces the whole file, so the section [t_main] from SetUp is lost. A test that needs
        // both the log-on and a group's definition has to write them together.
        writeFile(dir.filePath(QStringLiteral("trans_rep.ini")),
            (QStringList { QStringLiteral("[login]") } + lines).join(QStringLiteral("\r\n")).toUtf8());
    }
    void openDirect()
    {
        writeLogin({ QStringLiteral("OraLogin=1"), QStringLiteral("Alias=") + target->conninfo() });
        // A failed ASSERT in a helper leaves the helper but not the test, so the test's own checks
        // still run after it.
        ASSERT_TRUE(replica.directConnectOpen(nullptr, conn.get())) << glo("GloError").toStdString();
    }
    bool copy(const QString &sql)
    {
        // Copies without a date field, so the write mode alone decides what happens to a row that
        // exists on both sides. The receiving side is target as long as bImportMode is false.
        return replica.directConnectRepli(conn.get(), sql, QString(), nullptr, true, 0, QString());
    }
    QString targetRows() const { return rows(target, "t_main"); }

    TTransReplica replica;
    TDirectLogin previousLogin;
    QStringList logins;
};

// Goes through the ways in which opening can be refused, one after another: no definition file, no
// Oracle log-on asked for, a log-on the server rejects, and no hook installed. One successful
// opening in between shows what the hook is given.
TEST_F(DirectReplicaTest, TheDirectConnectionNeedsTheIniFileAnOracleLogOnAndALogOnHook)
{
    EXPECT_FALSE(replica.directIsSqlServer(conn.get()));
    EXPECT_FALSE(replica.sourceIsSqlServer(conn.get()));
    QFile::remove(dir.filePath(QStringLiteral("trans_rep.ini")));
    EXPECT_FALSE(replica.directConnectOpen(nullptr, conn.get()));

    // Without OraLogin=1 the section asks for the older kind of connection. That is refused with
    // its own text before the hook is called, so the list of log-ons stays empty.
    writeLogin({ QStringLiteral("User=someone"), QStringLiteral("Alias=") + target->conninfo() });
    io.clear();
    EXPECT_FALSE(replica.directConnectOpen(nullptr, conn.get()));
    EXPECT_EQ(glo("GloError"), QStringLiteral("ADO-Connection wird in der Replikation nicht mehr unterstützt"));
    EXPECT_TRUE(logins.isEmpty());

    // A blank user takes GloUser; nothing keeps a password, so a blank one goes to the log-on.
    writeLogin({ QStringLiteral("OraLogin=1"), QStringLiteral("ShowDialog=1"),
        QStringLiteral("Alias=") + target->conninfo() });
    // The recorded line is the user, an empty password and the dialog flag: the first field shows
    // that GloUser filled in, and the empty second one that no password was made up.
    ASSERT_TRUE(replica.directConnectOpen(nullptr, conn.get())) << glo("GloError").toStdString();
    EXPECT_EQ(logins, QStringList { user + QStringLiteral("||Dialog") });
    EXPECT_TRUE(replica.bDirectConnect);
    EXPECT_TRUE(replica.directConnectClose());

    // A refused log-on names the alias of trans_rep.ini, which may carry a password, without it.
    writeLogin({ QStringLiteral("OraLogin=1"), QStringLiteral("User=niemand_hier"),
        QStringLiteral("Alias=") + target->conninfo() + QStringLiteral(" password=Tiger42") });
    // The message list is emptied first, so that the single error counted below comes from this
    // log-on, and the search for the password covers everything this attempt reported.
    io.clear();
    EXPECT_FALSE(replica.directConnectOpen(nullptr, conn.get()));
    EXPECT_EQ(io.texts(QStringLiteral("Error")).size(), 1);
    for (const ScriptedIO::Message &message : io.messages())
        EXPECT_FALSE(message.text.contains(QStringLiteral("Tiger42"))) << message.text.toStdString();

    // An empty hook is installed to show that opening fails without one and leaves bDirectConnect
    // false. The fixture's hook is put back at the end.
    const TDirectLogin mine = installDirectLogin({});
    io.clear();
    EXPECT_FALSE(replica.directConnectOpen(nullptr, conn.get()));
    EXPECT_FALSE(replica.bDirectConnect);
    installDirectLogin(mine);
}

// The copy to the second database: rows found by key, the changed row updated, the new one appended; a failing
// row answered No leaves the second database as it was, the rerun copies all.
TEST_F(DirectReplicaTest, ACopyIsOneTransactionOnTheReceivingSide)
{
    // The source rows with skz 10 are 1 and 3. In the target, row 1 exists with an old name, row 9
    // is its own, and the constraint refuses the name of row 3, so the copy fails after row 1 has
    // already been updated.
    openDirect();
    replica.bImportMode = false;
    replica.writemode = trwm_UpdateAll;
    target->exec(
        QStringLiteral("TRUNCATE t_main; INSERT INTO t_main (sid, id, name, skz) VALUES (1, 'M1', 'alt', 10),"
                       " (9, 'M9', 'eigen', 1); ALTER TABLE t_main ADD CONSTRAINT kein_drei CHECK (name <> 'drei')"));
    // Taken after the constraint is in place, and compared after the refused copy: the update of
    // row 1 has to be taken back together with the failed row 3.
    const QString before = targetRows();
    io.answer(ovkIO_AnswerNo);
    EXPECT_FALSE(copy(QStringLiteral("select * from t_main where skz = 10")));
    ASSERT_EQ(io.questions().size(), 1);
    EXPECT_TRUE(io.questions().at(0).text.startsWith(QStringLiteral("Beim Speichern trat ein Fehler auf: ")));
    EXPECT_TRUE(io.questions().at(0).text.endsWith(QStringLiteral("Wollen Sie die Replikation trotzdem fortsetzen?")));
    EXPECT_EQ(targetRows(), before);

    target->exec(QStringLiteral("ALTER TABLE t_main DROP CONSTRAINT kein_drei"));
    // Row 1 is updated and row 3 appended, which makes two rows read and two changed. Row 9 is
    // unknown to the source and stays, because a copy deletes nothing on the receiving side.
    ASSERT_TRUE(copy(QStringLiteral("select * from t_main where skz = 10"))) << glo("GloError").toStdString();
    EXPECT_EQ(targetRows(), QStringLiteral("(1,M1,eins,10,0)|(3,M3,drei,10,0)|(9,M9,eigen,1,0)"));
    EXPECT_EQ(replica.iLinesGes, 2);
    EXPECT_EQ(replica.iLinesCng, 2);
    EXPECT_TRUE(
        QString::fromUtf8(readFile(replica.sProtFile)).contains(QStringLiteral("Abgleich beendet, 2 von 2 Daten")));

    // Values are bound: a quote in the condition's literal or a key reaches the database as data.
    ASSERT_TRUE(copy(QStringLiteral("select * from t_main where name = 'x'' or ''1''=''1'")))
        << glo("GloError").toStdString();
    // The literal is one text, x' or '1'='1, and no row has that name. Had the quote ended the
    // literal early, the condition would hold for every row and the count would be 3 instead of 0.
    // The count also shows that the numbers start again with each copy.
    EXPECT_EQ(replica.iLinesGes, 0);
    // A function call in the condition is refused, as it is in a definition.
    EXPECT_FALSE(copy(QStringLiteral("select * from t_main where upper(name) = 'X'")));
}

// A key that several rows of the sending side share names no row to copy: it is an error of that key, never a row
// counted as done. Without the error window the copy stops and the second database stays as it was; going on copies
// the other rows and the protocol ends with the errors.
TEST_F(DirectReplicaTest, AKeyOfSeveralRowsIsAnErrorOfThatKey)
{
    // The two cases differ in whether the error window is there: without it the first error ends
    // the copy, with it the answers decide.
    struct Case {
        const char *what;
        bool window;
        bool result;
        const char *rows;
    };
    const Case cases[] = {
        { "without window", false, false, "(9,M9,eigen,1,0)" },
        { "going on", true, true, "(3,M3,drei,10,0)|(9,M9,eigen,1,0)" },
    };
    openDirect();
    replica.bImportMode = false;
    replica.writemode = trwm_UpdateAll;
    // Row 4 repeats the id of row 1. The copy finds rows by id here and not by sid, so both source
    // rows lead to the key M1, and that key matches two records.
    db->exec(QStringLiteral("INSERT INTO t_main (sid, id, name, skz) VALUES (4, 'M1', 'vier', 10)"));
    for (const Case &c : cases) {
        target->exec(
            QStringLiteral("TRUNCATE t_main; INSERT INTO t_main (sid, id, name, skz) VALUES (9, 'M9', 'eigen', 1)"));
        // The protocol of the previous case is removed, because the checks below look for texts
        // that both cases write.
        QFile::remove(replica.sProtFile);
        io.clear();
        // Rows 1 and 4 each fail on the shared key, so going on takes two answers. Without the
        // window none are queued, as no question may be asked.
        for (int i = 0; c.window && i < 2; ++i)
            io.answer(ovkIO_AnswerOkYes);
        replica.bShowErrorWindow = c.window;
        EXPECT_EQ(copy(QStringLiteral("select * from t_main where skz = 10")), c.result) << c.what;
        EXPECT_EQ(targetRows(), QLatin1String(c.rows)) << c.what;
        // With the window both failed rows are counted; without it the copy ends at the first. Row
        // 3 is the only one of the three that can be copied.
        EXPECT_EQ(replica.iLinesErr, c.window ? 2 : 1) << c.what;
        // The protocol file is written in the ANSI code page.
        const QString protocol = QString::fromLatin1(readFile(replica.sProtFile));
        EXPECT_TRUE(protocol.contains(QStringLiteral("Der Schlüssel id = M1 ist nicht eindeutig (2 Datensätze)")))
            << c.what << protocol.toStdString();
        EXPECT_TRUE(protocol.contains(QStringLiteral("Abgleich beendet mit Fehlern"))) << c.what;
        EXPECT_EQ(io.questions().size(), c.window ? 2 : 0) << c.what;
    }
}

// The key comes from the record: a place marker in it ("P%1") stands in the protocol as it is, and the count of rows
// stays the count.
TEST_F(DirectReplicaTest, AKeyWithAPlaceMarkerIsNamedAsItIs)
{
    // Both rows with skz 11 carry the id P%1, so the key is ambiguous and the copy fails with a
    // message that names it.
    openDirect();
    replica.bImportMode = false;
    replica.writemode = trwm_UpdateAll;
    replica.bShowErrorWindow = false;
    db->exec(QStringLiteral("INSERT INTO t_main (sid, id, name, skz) VALUES (5, 'P%1', 'fuenf', 11), "
                            "(6, 'P%1', 'sechs', 11)"));
    EXPECT_FALSE(copy(QStringLiteral("select * from t_main where skz = 11")));
    const QString protocol = QString::fromLatin1(readFile(replica.sProtFile));
    // Filling the message with one arg() call after another would break here: once the key is in,
    // its %1 is the lowest marker, so the count 2 would turn the key into "P2" and leave its own
    // place unfilled.
    EXPECT_TRUE(protocol.contains(QStringLiteral("Der Schlüssel id = P%1 ist nicht eindeutig (2 Datensätze)")))
        << protocol.toStdString();
}

// A row without a key value cannot be found on the receiving side: it is ignored for lack of a key, not counted as
// processed.
TEST_F(DirectReplicaTest, ARowWithoutKeyIsIgnoredNotProcessed)
{
    openDirect();
    replica.bImportMode = false;
    replica.writemode = trwm_UpdateAll;
    // Row 4 matches the filter but has no id. The copy still succeeds: a missing key is no error,
    // in contrast to a key that several rows share.
    db->exec(QStringLiteral("INSERT INTO t_main (sid, id, name, skz) VALUES (4, NULL, 'ohne', 10)"));
    ASSERT_TRUE(copy(QStringLiteral("select * from t_main where skz = 10"))) << glo("GloError").toStdString();
    EXPECT_EQ(targetRows(), QStringLiteral("(1,M1,eins,10,0)|(3,M3,drei,10,0)"));
    // Rows 1, 3 and 4 are read, so the total is 3, while only rows 1 and 3 reach the target. The
    // protocol has to give the same two numbers.
    EXPECT_EQ(replica.iLinesGes, 3);
    EXPECT_EQ(replica.iLinesCng, 2);
    const QString protocol = QString::fromLatin1(readFile(replica.sProtFile));
    EXPECT_TRUE(protocol.contains(QStringLiteral("Abgleich beendet, 2 von 3 Datensätzen verarbeitet")))
        << protocol.toStdString();
}

// A column named with an umlaut and ß goes to the second database with the updated row and the appended one.
TEST_F(DirectReplicaTest, AColumnNamedWithUmlautsIsCopied)
{
    openDirect();
    replica.bImportMode = false;
    replica.writemode = trwm_UpdateAll;
    // Each row gets a value of its own, so a value that lands in the wrong row is noticed as well
    // as one that is missing.
    db->exec(QStringLiteral("UPDATE t_main SET \"größe\" = 'groß ' || sid"));
    target->exec(
        QStringLiteral("TRUNCATE t_main; INSERT INTO t_main (sid, id, name, skz) VALUES (1, 'M1', 'alt', 10)"));
    // Row 1 exists in the target and goes through an update, row 3 does not and goes through an
    // insert. The two build their column lists differently, so the quoted column name has to hold
    // in both.
    ASSERT_TRUE(copy(QStringLiteral("select * from t_main where skz = 10"))) << glo("GloError").toStdString();
    EXPECT_EQ(
        target->scalar(QStringLiteral("SELECT string_agg(sid || ' ' || \"größe\", '|' ORDER BY sid) FROM t_main")),
        QStringLiteral("1 groß 1|3 groß 3"));
}

// Columns whose names differ in case alone ("name", "Name") each go to their own column of the second database, with
// the updated row and the appended one.
TEST_F(DirectReplicaTest, ColumnsThatDifferInCaseAloneAreCopiedEachToItsOwn)
{
    // The column is added for this test alone and before the connection is opened. Quoted, "Name"
    // is a different column from name in PostgreSQL.
    for (TestDatabase *in : { db, target })
        in->exec(QStringLiteral("ALTER TABLE t_main ADD \"Name\" text"));
    openDirect();
    replica.bImportMode = false;
    replica.writemode = trwm_UpdateAll;
    db->exec(QStringLiteral("UPDATE t_main SET \"Name\" = 'Gross ' || sid"));
    target->exec(
        QStringLiteral("TRUNCATE t_main; INSERT INTO t_main (sid, id, name, skz) VALUES (1, 'M1', 'alt', 10)"));
    // The result and the rows are kept in variables, so that the column can be dropped before the
    // first check. The suite shares these tables, and the later tests compare them without the
    // extra column.
    const bool copied = copy(QStringLiteral("select * from t_main where skz = 10"));
    const QString rows = target->scalar(
        QStringLiteral("SELECT string_agg(concat_ws(' ', sid, name, \"Name\"), '|' ORDER BY sid) FROM t_main"));
    for (TestDatabase *in : { db, target })
        in->exec(QStringLiteral("ALTER TABLE t_main DROP \"Name\""));
    EXPECT_TRUE(copied) << glo("GloError").toStdString();
    // The lower-case column has to hold eins and the other one Gross 1. A lookup that ignores case
    // would put the same value into both.
    EXPECT_EQ(rows, QStringLiteral("1 eins Gross 1|3 drei Gross 3"));
}

// In the date mode a row is taken only when it is missing or newer; the import mode copies the other way.
TEST_F(DirectReplicaTest, TheDateModeTakesNewerRowsAndTheImportModeCopiesBack)
{
    // The write mode is left as it is, since the field named in the last argument decides. The
    // source rows are all stamped 1 February: target row 1 of 1 March is newer and stays, row 2 of
    // 1 January is older and is overwritten, and row 3 is missing and is appended.
    openDirect();
    replica.bImportMode = false;
    db->exec(QStringLiteral("UPDATE t_main SET upd_date = '2024-02-01'"));
    target->exec(QStringLiteral("TRUNCATE t_main; INSERT INTO t_main (sid, id, name, skz, upd_date) VALUES"
                                " (1, 'M1', 'neuer', 10, '2024-03-01'), (2, 'M2', 'aelter', 20, '2024-01-01')"));
    ASSERT_TRUE(replica.directConnectRepli(
        conn.get(), QStringLiteral("select * from t_main"), QString(), nullptr, true, 0, QStringLiteral("upd_date")));
    EXPECT_EQ(targetRows(), QStringLiteral("(1,M1,neuer,10,0)|(2,M2,zwei,20,0)|(3,M3,drei,10,0)"));

    // The flag turns the direction round: now target sends and db receives. The statement runs
    // against target, where row 7 exists, and the row arrives in db, where it was missing.
    replica.bImportMode = true;
    target->exec(QStringLiteral(
        "INSERT INTO t_main (sid, id, name, skz, upd_date) VALUES (7, 'M7', 'sieben', 7, '2024-05-01')"));
    ASSERT_TRUE(replica.directConnectRepli(conn.get(), QStringLiteral("select * from t_main where skz = 7"), QString(),
        nullptr, true, 0, QStringLiteral("upd_date")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT name FROM t_main WHERE sid = 7")), QStringLiteral("sieben"));
}

// Stamps of the night the clocks go forward (02:00 to 03:00 does not exist there) compare as they read, as the
// databases compare them: the newer side wins.
TEST_F(DirectReplicaTest, TheDateModeComparesStampsOfTheClockChangeNightAsTheyRead)
{
    // mine is the stamp in the sending database and theirs the one in the receiving database. The
    // expected name tells who won: "eins" when the row was copied over, "dort" when the target's
    // row stayed.
    struct Case {
        const char *what, *mine, *theirs, *name;
    };
    // A stamp in the missing hour must not be turned into a real local time. If 02:30 were moved
    // back to 01:30, it would lose against 01:45 in the first case, although it reads as newer.
    // The cases put the gap on one side and then on both, with either side ahead.
    const Case cases[] = {
        { "own stamp in the gap, newer", "2024-03-31 02:30:00", "2024-03-31 01:45:00", "eins" },
        { "their stamp in the gap, newer", "2024-03-31 02:10:00", "2024-03-31 02:30:00", "dort" },
        { "their stamp in the gap, own before it", "2024-03-31 01:30:00", "2024-03-31 02:30:00", "dort" },
        { "both in the gap, own newer", "2024-03-31 02:40:00", "2024-03-31 02:20:00", "eins" },
        { "both in the gap, theirs newer", "2024-03-31 02:20:00", "2024-03-31 02:40:00", "dort" },
    };
    openDirect();
    replica.bImportMode = false;
    for (const Case &c : cases) {
        // Both sides are set again for each case, because a copy of the case before may have
        // changed the target's name.
        db->exec(QStringLiteral("UPDATE t_main SET upd_date = '%1' WHERE sid = 1").arg(QLatin1String(c.mine)));
        target->exec(QStringLiteral("TRUNCATE t_main; INSERT INTO t_main (sid, id, name, skz, upd_date) VALUES"
                                    " (1, 'M1', 'dort', 10, '%1')")
                         .arg(QLatin1String(c.theirs)));
        ASSERT_TRUE(replica.directConnectRepli(conn.get(), QStringLiteral("select * from t_main where sid = 1"),
            QString(), nullptr, true, 0, QStringLiteral("upd_date")))
            << c.what;
        EXPECT_EQ(target->scalar(QStringLiteral("SELECT name FROM t_main WHERE sid = 1")), QLatin1String(c.name))
            << c.what;
    }
}

// With the direct connection open an export copies the group into the second database instead of a file, all
// of it or, after No to going on past a failed row, nothing.
TEST_F(DirectReplicaTest, AnExportWithTheDirectConnectionCopiesTheGroup)
{
    // The connection is opened first, and then the file is written again with both sections, since
    // openDirect leaves only the log-on in it. The init that follows reads the group from this
    // second version.
    openDirect();
    writeFile(dir.filePath(QStringLiteral("trans_rep.ini")),
        QStringLiteral("[login]\r\nOraLogin=1\r\nAlias=%1\r\n[t_main]\r\n1=t_main sid\r\n"
                       "2=t_dep id main_sid=t_main.sid#2#art <> 'z'\r\n")
            .arg(target->conninfo())
            .toUtf8());
    ASSERT_TRUE(replica.init(conn.get(), QStringLiteral("t_main")));
    target->exec(
        QStringLiteral("TRUNCATE t_main; TRUNCATE t_dep; INSERT INTO t_main (sid, id, name) VALUES (1, 'M1', 'alt');"
                       "ALTER TABLE t_dep ADD CONSTRAINT kein_b CHECK (txt <> 'b''c')"));
    TTRP_Options options;
    options.iImportMode = 4;
    // D2 carries the text the constraint refuses. By then the main row and D1 have been copied, so
    // No has to take both back: t_main shows the old name with an empty skz, and t_dep is empty.
    io.answer(ovkIO_AnswerNo);
    EXPECT_FALSE(replica.transportExportReplica(
        nullptr, file, options, QStringLiteral("1"), QStringLiteral("t_main"), false, false, true, false));
    EXPECT_EQ(io.questions().size(), 1);
    EXPECT_EQ(targetRows(), QStringLiteral("(1,M1,alt,,0)"));
    EXPECT_EQ(rows(target, "t_dep"), QString());

    target->exec(QStringLiteral("ALTER TABLE t_dep DROP CONSTRAINT kein_b"));
    ASSERT_TRUE(replica.transportExportReplica(
        nullptr, file, options, QStringLiteral("1"), QStringLiteral("t_main"), false, false, true, false))
        << glo("GloError").toStdString();
    EXPECT_EQ(targetRows(), QStringLiteral("(1,M1,eins,10,0)"));
    EXPECT_EQ(rows(target, "t_dep"), QStringLiteral("(D1,1,a,x,0)|(D2,1,b'c,x,0)"));
    // The file name is passed as for an ordinary export, but with the direct connection open
    // nothing may be written there.
    EXPECT_FALSE(QFileInfo::exists(file));
}

// Of the entries still live and not before the given date, the earliest replication date counts.
// With 1 January, NB4 drops out as too old and NB3 as deleted, which leaves 5, 7 and 10 March, and
// so the answer is 5 March.
TEST_F(DirectReplicaTest, TheLastReplicationDateComesFromTheServersRunLog)
{
    openDirect();
    target->exec(QStringLiteral(
        "TRUNCATE vis_d91; INSERT INTO vis_d91 (id, code, deleted, count_4, info_3, info_4, ins_date) VALUES"
        " ('1', 'REPLI_NOTEBOOK_CLIENT', 0, -1, '20240305', 'NB1', '2024-03-06'),"
        " ('2', 'REPLI_NOTEBOOK_CLIENT', 0, -1, '20240310', 'NB1', '2024-03-11'),"
        " ('3', 'REPLI_NOTEBOOK_CLIENT', 0, -1, '20240307', 'NB2', '2024-03-08'),"
        " ('4', 'REPLI_NOTEBOOK_CLIENT', 1, -1, '20240101', 'NB3', '2024-03-08'),"
        " ('5', 'REPLI_NOTEBOOK_CLIENT', 0, -1, '20231201', 'NB4', '2023-12-02')"));
    TDateTime result = 0;
    ASSERT_TRUE(replica.getLastReplidateFromServer(nullptr, encodeDateTime(2024, 1, 1), result));
    EXPECT_EQ(qDateFromDateTime(result), QDate(2024, 3, 5));
    // No entry reaches 1 June, so the given date itself comes back, and the call still reports
    // success.
    ASSERT_TRUE(replica.getLastReplidateFromServer(nullptr, encodeDateTime(2024, 6, 1), result));
    EXPECT_EQ(qDateFromDateTime(result), QDate(2024, 6, 1));
}

// A failing middle entry: going on writes the later file, stopping does not; the run is false either way, and the
// failed entry's file is not left half-written.
TEST_F(TransReplicaTest, AFailingMiddleEntryAsksWhetherToGoOn)
{
    // The same batch runs with both answers; the file of the third entry is what tells them apart.
    for (const bool goOn : { true, false }) {
        SCOPED_TRACE(goOn);
        io.clear();
        // The second entry fails because its statement calls a function, which the check refuses.
        // NoTransReplicaDef=1 turns the groups off, so each entry writes one block of its table
        // and a.trp holds exactly one.
        const QString trs = batch({ "[Files]", "1 = a.trp;t_main", "2 = b.trp;t_dep", "3 = c.trp;t_sub", "[t_dep]",
            "Sql = select * from t_dep where upper(txt) = 'A'", "[options]", "NoTransReplicaDef=1" });
        QFile::remove(dir.filePath(QStringLiteral("c.trp")));
        writeFile(dir.filePath(QStringLiteral("c.trp")), "alt");
        io.answer(goOn ? ovkIO_AnswerOkYes : ovkIO_AnswerNo);
        EXPECT_FALSE(runExport(trs));
        // The message has to survive the third entry: even when the run goes on and c.trp is
        // written, the error of the second entry remains in GloError.
        EXPECT_TRUE(glo("GloError").contains(QStringLiteral("upper"))) << glo("GloError").toStdString();
        ASSERT_EQ(io.questions().size(), 1);
        EXPECT_TRUE(io.questions().at(0).text.startsWith(QStringLiteral("Bei der Abarbeitung der Stapeldatei ")));
        EXPECT_EQ(blockHeaders(dir.filePath(QStringLiteral("a.trp"))).size(), 1);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("b.trp"))));
        // The batch deletes its files before the run; the third is written only when the run goes on.
        EXPECT_EQ(QFileInfo::exists(dir.filePath(QStringLiteral("c.trp"))), goOn);
    }
}

// With GloUseODAC the entries' rows come through a direct query; the file is the same.
TEST_F(TransReplicaTest, ABatchExportThroughDirectQueriesWritesTheSameBlocks)
{
    // t_main is exported as a group, t_dep as a plain table, and the t_sub statement finds no
    // rows, so the comparison covers all three ways through the export.
    const QStringList lines = { "[Files]", "1 = a.trp;t_main", "2 = b.trp;t_dep", "3 = c.trp;t_sub", "[t_main]",
        "Sql = select * from t_main where sid < 3", "[t_sub]", "Sql = select * from t_sub where txt = 'keins'" };
    ASSERT_TRUE(runExport(batch(lines))) << glo("GloError").toStdString();
    // The headers of the first run are read before the second one starts, because both runs write
    // the same three files.
    QList<QStringList> viaRequest;
    for (const char *name : { "a.trp", "b.trp", "c.trp" })
        viaRequest << blockHeaders(dir.filePath(QString::fromLatin1(name)));
    setGlo("GloUseODAC", QStringLiteral("1"));
    TovkDatasource rows;
    rows.setConnection(conn.get());
    rows.SetDataMode(dm_Default);
    rows.ovkStandardFieldParams()->setEnabled(false);
    ASSERT_TRUE(transportBatchCheck(
        nullptr, conn.get(), nullptr, &rows, batch(lines), false, false, false, false, false, true, 3, true, QString()))
        << glo("GloError").toStdString();
    // The mode was set to dm_Default above. That it has changed to the forward-only one proves
    // that the export used the data source passed in, and did not fall back to requests and write
    // equal files that way.
    EXPECT_EQ(rows.DataMode(), dm_UniDir_RO);
    QList<QStringList> viaQuery;
    for (const char *name : { "a.trp", "b.trp", "c.trp" })
        viaQuery << blockHeaders(dir.filePath(QString::fromLatin1(name)));
    EXPECT_EQ(viaQuery, viaRequest);
    // Two main rows with three blocks each. No delete block is written, as the batch sets no
    // Modus.
    EXPECT_EQ(viaQuery.at(0).size(), 6);
}

// Two entries into one file, an skz without Sql, a statement without rows, Sql#1 and Sql#2.
TEST_F(TransReplicaTest, BatchEdgeCases)
{
    // The entries run in the order of their lines and not of their numbers: the line numbered 2
    // comes first, and its t_main block leads in eins.trp. The third part of an entry is the skz,
    // which becomes the condition when the entry has no statement.
    const QString trs = batch({ "[Files]", "2 = eins.trp;t_main;10 -- zuerst", "1 = eins.trp;t_dep", "3=leer;t_sub",
        "[t_dep]", "Sql#1 = select * from t_dep", "Sql#2 = where art = 'y'", "KatalogModus = 1", "TRP_Version = 2.3",
        "[t_sub]", "Sql = select * from t_sub where txt = 'keins'", "[options]", "NoTransReplicaDef = 1" });
    ASSERT_TRUE(runExport(trs)) << glo("GloError").toStdString();
    // Two entries with the same file name share the file: the second one is appended and does not
    // replace the first.
    EXPECT_EQ(blockHeaders(dir.filePath(QStringLiteral("eins.trp"))),
        (QStringList { "3||||select * from t_main where skz = 10", "3||||select * from t_dep where art = 'y'" }));
    // A statement that finds no rows is replaced in the header by one that asks for the id -1.
    EXPECT_EQ(blockHeaders(dir.filePath(QStringLiteral("leer.TRP"))),
        QStringList { "3||||select * from t_sub where id = '-1'" });
    const QByteArray empty = readFile(dir.filePath(QStringLiteral("leer.TRP")));
    // The replacement also shows in the fixed part of the header: the ten characters from offset
    // 30 hold -1, filled up with zeros on the left.
    EXPECT_EQ(empty.mid(30, 10), QByteArray("00000000-1"));

    // A batch file without entries is refused, and the user is shown a sample batch file to start
    // from.
    const QString none = batch({ "[Files]" });
    EXPECT_FALSE(runExport(none));
    ASSERT_EQ(memos.size(), 1);
    EXPECT_TRUE(memos.at(0).contains(QStringLiteral("[Tabelle2]\r\n; abweichende SQL-Anweisung, falls leer dann "
                                                    "'select * from Tabelle2'\r\nSql#1 = select * from Tabelle1")));
}

// The statement of a batch file and the condition of a definition run as they stand: a call in the select list, or
// one behind a comment that the dialect sections open (their markers are read in comments as well), is refused
// before anything runs.
TEST_F(TransReplicaTest, ABatchRunsNoCallThatTheCheckDidNotSee)
{
    // The sequence is the witness: setval marks it as called, which no rollback takes back, so
    // even a call inside a transaction that failed later would be seen.
    db->exec(QStringLiteral("CREATE SEQUENCE IF NOT EXISTS t_calls"));
    // Dropped on every way out of the test, since the database is shared by the whole suite.
    const auto drop = qScopeGuard([] { db->exec(QStringLiteral("DROP SEQUENCE t_calls")); });
    const QString hidden = QStringLiteral("art = 'x' /* ::sql_end:: or setval('t_calls', 42) is null ::sql_begin:: */");
    struct Case {
        const char *what;
        QString sql; // of the entry t_dep; none: the definition's condition of t_dep
    };
    // The first two cases put the call into the statement of the batch entry. The third has no
    // statement and lets the group's definition supply the condition, so both sources of SQL text
    // go through the check.
    const Case cases[] = {
        { "select list", QStringLiteral("select setval('t_calls', 42), * from t_dep") },
        { "comment", QStringLiteral("select * from t_dep where ") + hidden },
        { "definition", QString() },
    };
    for (const Case &c : cases) {
        // Runs the fixture's set-up again, so each case starts with fresh rows and messages. The
        // definition file it writes is replaced just below.
        SetUp();
        // RESTART sets is_called back to false, so a call in one case cannot count against the
        // next.
        db->exec(QStringLiteral("ALTER SEQUENCE t_calls RESTART"));
        writeFile(dir.filePath(QStringLiteral("trans_rep.ini")),
            (QStringLiteral("[t_main]\r\n1=t_main sid\r\n2=t_dep id main_sid=t_main.sid#2#") + hidden
                + QStringLiteral("\r\n"))
                .toUtf8());
        const QString trs = c.sql.isEmpty() ? batch({ "[Files]", "1 = a.trp;t_main" })
                                            : batch({ "[Files]", "1 = b.trp;t_dep", "[t_dep]",
                                                QStringLiteral("Sql = ") + c.sql, "[options]", "NoTransReplicaDef=1" });
        // No question is allowed here: the run has to end with the refusal by itself.
        EXPECT_FALSE(runExport(trs, false)) << c.what;
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT is_called FROM t_calls")), QStringLiteral("f")) << c.what;
    }
}

} // namespace

namespace {

// Rows of every built-in group: a main row with two dependents where a group has them, a dependent whose table
// stays empty, a template without group and one without catalogue, and the template's filter dialogs "a" and "b'c".
const char *const GroupRows
    = "INSERT INTO vis_s01 (sid, code) VALUES (1, 'S01');"
      "INSERT INTO vis_s0101 (sid, s01_sid, code) VALUES (11, 1, 'a'), (12, 1, 'b'), (13, 2, 'fremd');"
      "INSERT INTO vis_s04 (id, code) VALUES ('S04A', 'x'), ('S04B', 'y');"
      "INSERT INTO vis_s0440 (id, s04_id, obj_id) VALUES ('E1', 'S04A', 'T1ID'), ('E2', 'S04A', 'T1ID'),"
      " ('E3', 'S04B', 'ANDERS');"
      "INSERT INTO vis_s06 (id, code) VALUES ('S06A', 'z');"
      "INSERT INTO vis_s17 (sid, code) VALUES (17, 'G');"
      "INSERT INTO vis_s1710 (sid, s17_sid, code) VALUES (171, 17, 'v1'), (172, 17, 'v2');"
      "INSERT INTO vis_s1711 (sid, s17_sid, code, id, params, typ, mandant, s50_sid, auslieferung, s10_01_sid)"
      " VALUES (1711, 17, 'T1', 'T1ID', 'X=1' || chr(13) || chr(10) || 'FILTER_DIALOGS=a,b''c', 1, -1, -1, 1, 10),"
      " (1712, NULL, 'T2', 'T2ID', NULL, 1, -1, -1, 1, NULL);"
      "INSERT INTO vis_s10 (sid, code) VALUES (10, 'K');"
      "INSERT INTO vis_s1730 (sid, s1711_sid, code) VALUES (1730, 1711, 'p'), (1731, 1711, 'q');"
      "INSERT INTO vis_s1731 (sid, s1711_sid, s1730_sid, code) VALUES (17311, 1711, 1730, 'r');"
      "INSERT INTO vis_s5200 (sid, code) VALUES (52, 'OBJ');"
      "INSERT INTO vis_s5240 (sid, s5200_sid, tabellenname, obj_sid) VALUES (5240, 52, 'VIS_S1711', 1711),"
      " (5241, 52, 'ANDERE', 1711), (5242, 52, 'VIS_S1711', 1712);"
      "INSERT INTO vis_s5010 (id, s50_sid, skz, code) VALUES ('F1', -1, 10, 'A'), ('F2', -1, 10, 'b''C'),"
      " ('F3', 5, 10, 'A');"
      "INSERT INTO vis_s30 (sid, code) VALUES (30, 's30');"
      "INSERT INTO vis_s301001 (id, s30_sid) VALUES ('R1', 30), ('R2', 30);"
      "INSERT INTO vis_s52 (sid, code) VALUES (520, 'ROLLE');"
      "INSERT INTO vis_s5201 (id, sid, s5200_sid, s52_sid) VALUES ('Z1', 5201, 52, 520), ('Z2', 5202, 52, 520);"
      "INSERT INTO vis_a0088 (sid, code) VALUES (88, 'a88');"
      "INSERT INTO vis_a0089 (sid, code) VALUES (89, 'a89');"
      "INSERT INTO vis_a0107 (sid, code) VALUES (107, 'a107');"
      "INSERT INTO vis_a010701 (sid, a0107_sid) VALUES (1071, 107), (1072, 107);"
      "INSERT INTO vis_d0101 (id) VALUES ('B1');"
      "INSERT INTO vis_d010101 (id, d0101_id) VALUES ('B11', 'B1'), ('B12', 'B1');"
      "INSERT INTO vis_d010110 (id, d0101_id) VALUES ('B101', 'B1');";

// A group by its name and the key of one main row. The key is held as text because some groups go
// by a number and others by an id such as S04A.
struct GroupCase {
    const char *table;
    const char *sid;
};

// The last two are names of definitions and not tables: one starts from vis_s1711 and the other
// from vis_D0101. A group added here needs its expected blocks in GoldenHeaders and its tables in
// the truncate lists of the fixtures.
const GroupCase Groups[] = { { "vis_s01", "1" }, { "vis_s04", "S04A" }, { "vis_s06", "S06A" }, { "vis_s17", "17" },
    { "vis_s1711", "1711" }, { "vis_s1730", "1730" }, { "vis_s30", "30" }, { "vis_s52", "520" }, { "vis_s5200", "52" },
    { "vis_a0088", "88" }, { "vis_a0089", "89" }, { "vis_a0107", "107" }, { "TRANSREPLI_RIKON", "1711" },
    { "TRANSREPLI_BETRIEBE", "B1" } };

// The blocks of each built-in group in mode 4, in the order the import needs them: the main rows' delete block,
// the main row, its dependents in export order and, for a template, its filter dialogs and descriptions. In modes
// 6 and 9 the main row's block takes that mode and the delete block is left out.
const QHash<QString, QStringList> GoldenHeaders = {
    { QStringLiteral("vis_s01"),
        {
            "5|sid||1|select * from vis_s01 where sid = 1",
            "4|sid||1|select * from vis_s01 where sid = 1 and sid = 1",
            "4|sid|s01_sid|1|select * from vis_s0101 where s01_sid = 1",
            "4|sid|s01_sid|1|select * from vis_s0102 where s01_sid = 1",
        } },
    { QStringLiteral("vis_s04"),
        {
            "5|id||S04A|select * from vis_s04 where id = 'S04A'",
            "4|id||S04A|select * from vis_s04 where id = 'S04A' and id = 'S04A'",
            "4|id|s04_id|S04A|select * from vis_s0440 where s04_id = 'S04A'",
        } },
    { QStringLiteral("vis_s06"),
        {
            "5|id||S06A|select * from vis_s06 where id = 'S06A'",
            "4||||select * from vis_s06 where id = 'S06A'",
        } },
    { QStringLiteral("vis_s17"),
        {
            "5|sid||17|select * from vis_s17 where sid = 17",
            "4|sid||17|select * from vis_s17 where sid = 17 and sid = 17",
            "4|sid|s17_sid|17|select * from vis_s1710 where s17_sid = 17",
            "4|sid|s17_sid|17|select * from vis_s1711 where s17_sid = 17",
        } },
    { QStringLiteral("vis_s1711"),
        {
            "5|sid||1711|select * from vis_s1711 where sid = 1711",
            "4|sid|sid|17|select * from vis_s17 where sid = 17",
            "4|sid||1711|select * from vis_s1711 where sid = 1711 and sid = 1711",
            "4|sid|s17_sid|17|select * from vis_s1710 where s17_sid = 17",
            "4|sid|obj_sid|1711|select * from vis_s5240 where obj_sid = 1711 and tabellenname='VIS_S1711'",
            "4|sid|s1711_sid|1711|select * from vis_s1730 where s1711_sid = 1711",
            "4|sid|s1711_sid|1711|select * from vis_s1731 where s1711_sid = 1711",
            "4|sid|sid|10|select * from vis_s10 where sid = 10",
            "4|CODE||A|select * from vis_s5010 where SKZ=10 and S50_SID=-1 and CODE = 'A'",
            "4|CODE||b'C|select * from vis_s5010 where SKZ=10 and S50_SID=-1 and CODE = 'b''C'",
            "4|SID||1711|SELECT * FROM VIS_S04 WHERE EXISTS ( SELECT NULL from vis_s0440, vis_s1711 where vis_s1711.id "
            "= vis_s0440.obj_id and vis_s1711.sid = 1711 and vis_s0440.s04_id = vis_s04.id )",
            "4|SID||1711|SELECT * FROM VIS_S0440 WHERE EXISTS (SELECT NULL FROM vis_s1711 WHERE id = vis_s0440.obj_id "
            "AND sid = 1711 )",
        } },
    { QStringLiteral("vis_s1730"),
        {
            "5|sid||1730|select * from vis_s1730 where sid = 1730",
            "4|sid||1730|select * from vis_s1730 where sid = 1730 and sid = 1730",
            "4|sid|s1730_sid|1730|select * from vis_s1731 where s1730_sid = 1730",
        } },
    { QStringLiteral("vis_s30"),
        {
            "5|sid||30|select * from vis_s30 where sid = 30",
            "4|sid||30|select * from vis_s30 where sid = 30 and sid = 30",
            "4|id|s30_sid|30|select * from vis_s301001 where s30_sid = 30",
        } },
    { QStringLiteral("vis_s52"),
        {
            "5|sid||520|select * from vis_s52 where sid = 520",
            "4|sid||520|select * from vis_s52 where sid = 520 and sid = 520",
            "4|sid|s52_sid|520|select * from vis_s5201 where s52_sid = 520",
        } },
    { QStringLiteral("vis_s5200"),
        {
            "5|sid||52|select * from vis_s5200 where sid = 52",
            "4|sid||52|select * from vis_s5200 where sid = 52 and sid = 52",
            "4|sid|sid|17|select * from vis_s17 where sid = 17",
            "4|sid|sid|1711|select * from vis_s1711 where sid = 1711",
            "4|sid|s17_sid|17|select * from vis_s1710 where s17_sid = 17",
            "4|sid||5240|select * from vis_s5240 where s5200_sid = 52 and tabellenname='VIS_S1711' and obj_sid in "
            "(select sid from vis_s1711 where typ = 1 and mandant = -1 and s50_sid = -1 and AUSLIEFERUNG=1) and sid = "
            "5240",
            "4|sid|sid|1712|select * from vis_s1711 where sid = 1712",
            "4|sid||5242|select * from vis_s5240 where s5200_sid = 52 and tabellenname='VIS_S1711' and obj_sid in "
            "(select sid from vis_s1711 where typ = 1 and mandant = -1 and s50_sid = -1 and AUSLIEFERUNG=1) and sid = "
            "5242",
        } },
    { QStringLiteral("vis_a0088"),
        {
            "5|sid||88|select * from vis_a0088 where sid = 88",
            "4||||select * from vis_a0088 where sid = 88",
        } },
    { QStringLiteral("vis_a0089"),
        {
            "5|sid||89|select * from vis_a0089 where sid = 89",
            "4||||select * from vis_a0089 where sid = 89",
        } },
    { QStringLiteral("vis_a0107"),
        {
            "5|sid||107|select * from vis_a0107 where sid = 107",
            "4|sid||107|select * from vis_a0107 where sid = 107 and sid = 107",
            "4|sid|a0107_sid|107|select * from vis_a010701 where a0107_sid = 107",
            "4|sid|a0107_sid|107|select * from vis_a010702 where a0107_sid = 107",
        } },
    { QStringLiteral("TRANSREPLI_RIKON"),
        {
            "5|sid||1711|select * from vis_s1711 where sid = 1711",
            "4|sid|sid|17|select * from vis_s17 where sid = 17",
            "4|sid||1711|select * from vis_s1711 where sid = 1711 and sid = 1711",
            "4|sid|s17_sid|17|select * from vis_s1710 where s17_sid = 17",
            "4|sid|obj_sid|1711|select * from vis_s5240 where obj_sid = 1711 and tabellenname='VIS_S1711'",
            "4|CODE||A|select * from vis_s5010 where SKZ=10 and S50_SID=-1 and CODE = 'A'",
            "4|CODE||b'C|select * from vis_s5010 where SKZ=10 and S50_SID=-1 and CODE = 'b''C'",
            "4|SID||1711|SELECT * FROM VIS_S04 WHERE EXISTS ( SELECT NULL from vis_s0440, vis_s1711 where vis_s1711.id "
            "= vis_s0440.obj_id and vis_s1711.sid = 1711 and vis_s0440.s04_id = vis_s04.id )",
            "4|SID||1711|SELECT * FROM VIS_S0440 WHERE EXISTS (SELECT NULL FROM vis_s1711 WHERE id = vis_s0440.obj_id "
            "AND sid = 1711 )",
        } },
    { QStringLiteral("TRANSREPLI_BETRIEBE"),
        {
            "5|id||B1|select * from vis_D0101 where id = 'B1'",
            "4|id||B1|select * from vis_D0101 where id = 'B1' and id = 'B1'",
            "4|id|d0101_id|B1|select * from vis_D010200 where d0101_id = 'B1'",
            "4|id|d0101_id|B1|select * from vis_D010104 where d0101_id = 'B1'",
            "4|id|d0101_id|B1|select * from vis_D010101 where d0101_id = 'B1'",
            "4|id|d0101_id|B1|select * from vis_D010102 where d0101_id = 'B1'",
            "4|id|d0101_id|B1|select * from vis_D010110 where d0101_id = 'B1'",
        } },
};

// Adds one filled example of each built-in group to the sending database. The receiving database
// is left alone here, so a test has to empty the tables it compares.
class ReplicaGroupTest : public TransReplicaTest {
protected:
    void SetUp() override
    {
        TransReplicaTest::SetUp();
        // The tables are emptied by name in a loop and then filled in the same call. The list has
        // to cover every table a group reads, since a row left over from another test would add
        // blocks or records to an export.
        db->exec(QStringLiteral("DO $$ DECLARE t text; BEGIN FOREACH t IN ARRAY ARRAY['vis_s01','vis_s0101',"
                                "'vis_s0102','vis_s04','vis_s0440','vis_s06','vis_s17','vis_s1710','vis_s1711',"
                                "'vis_s10','vis_s1730','vis_s1731','vis_s5200','vis_s5240','vis_s5010','vis_s30',"
                                "'vis_s301001','vis_s52','vis_s5201','vis_a0088','vis_a0089','vis_a0107',"
                                "'vis_a010701','vis_a010702','vis_d0101','vis_d010200','vis_d010104','vis_d010101',"
                                "'vis_d010102','vis_d010110'] LOOP EXECUTE 'TRUNCATE ' || t; END LOOP; END $$;")
            + QString::fromLatin1(GroupRows));
    }
    // Gives the headers of a fresh export, or a single line with the step that failed and its
    // error text. The comparison in the test then shows the cause instead of just an empty list.
    QStringList exportGroup(const GroupCase &Group, int Mode)
    {
        TTRP_Options options;
        options.iImportMode = Mode;
        TTransReplica replica;
        if (!replica.init(conn.get(), QString::fromLatin1(Group.table)))
            return { QStringLiteral("init: ") + glo("GloError") };
        // Removed first, so that a file from the mode before cannot be read in place of a new one.
        QFile::remove(file);
        if (!replica.transportExportReplica(nullptr, file, options, QString::fromLatin1(Group.sid),
                QString::fromLatin1(Group.table), false, false, true, false))
            return { QStringLiteral("export: ") + glo("GloError") };
        return blockHeaders(file);
    }
};

TEST_F(ReplicaGroupTest, EveryBuiltInGroupWritesItsBlocksInExportOrder)
{
    for (const GroupCase &group : Groups) {
        const QString table = QString::fromLatin1(group.table);
        SCOPED_TRACE(group.table);
        // A group without an entry gives an empty list here, which no export matches, so a
        // forgotten entry shows up as a failure.
        const QStringList golden = GoldenHeaders.value(table);
        // The fixed data shows in the blocks. For vis_s5200, assignment 5240 brings template 1711
        // with its group 17 and that group's versions, while 5242 brings template 1712, which has
        // no group, so no vis_s17 block precedes it. Assignment 5241 names another table and does
        // not appear.
        EXPECT_EQ(exportGroup(group, 4), golden);
        for (const int mode : { 6, 9 }) {
            // The main row's blocks take the caller's mode; the dependents stay in mode 4.
            QStringList expected = golden.mid(1);
            // A block with a reference field hangs on another row and stays at 4. The others take
            // the caller's mode: "4|CODE||A|..." becomes "6|CODE||A|...", while "4|sid|sid|17|..."
            // is left as it is. So filter dialogs and descriptions follow the main row, as they
            // have no reference field.
            for (QString &header : expected) {
                if (header.startsWith(QStringLiteral("4|")) && !header.section(u'|', 2, 2).isEmpty())
                    continue;
                header.replace(0, 1, QString::number(mode));
            }
            EXPECT_EQ(exportGroup(group, mode), expected) << mode;
        }
    }
}

// Into a second database that holds a changed dependent and an extra one: afterwards the source's rows, the extra
// one soft-deleted; the template's descriptions arrive through their sub-select blocks.
TEST_F(ReplicaGroupTest, AnImportedGroupReplacesTheDependents)
{
    // Rows the target shares with the source carry the source's id, as rows replicated before do.
    target->exec(QStringLiteral("TRUNCATE vis_s01; TRUNCATE vis_s0101; TRUNCATE vis_s17; TRUNCATE vis_s1710;"
                                "TRUNCATE vis_s1711; TRUNCATE vis_s5240; TRUNCATE vis_s1730; TRUNCATE vis_s1731;"
                                "TRUNCATE vis_s10; TRUNCATE vis_s5010; TRUNCATE vis_s04; TRUNCATE vis_s0440;"
                                "INSERT INTO vis_s01 (sid, id, code) VALUES (1, '%1', 'ALT');"
                                "INSERT INTO vis_s0101 (sid, id, s01_sid, code) VALUES (11, '%2', 1, 'alt'),"
                                " (14, 'X14', 1, 'extra'), (15, 'X15', 2, 'fremd');"
                                "INSERT INTO vis_s1730 (sid, s1711_sid, code) VALUES (1739, 1711, 'extra');")
                     .arg(db->scalar(QStringLiteral("SELECT id FROM vis_s01 WHERE sid = 1")),
                         db->scalar(QStringLiteral("SELECT id FROM vis_s0101 WHERE sid = 11"))));
    // Both groups go into one file, so a single import brings them in order. The first entry sets
    // no mode, and its dependents are still replaced, because their blocks carry mode 4 anyway.
    const QString trs = batch({ "[Files]", "1 = gruppe.trp;vis_s01", "2 = gruppe.trp;vis_s1711", "[vis_s01]",
        "Sql = select * from vis_s01 where sid = 1", "[vis_s1711]", "Sql = select * from vis_s1711 where sid = 1711",
        "Modus = 4" });
    // The import helper reads this member, so it has to point to the batch's file.
    file = dir.filePath(QStringLiteral("gruppe.trp"));
    ASSERT_TRUE(runExport(trs)) << glo("GloError").toStdString();
    ASSERT_TRUE(importIntoTarget()) << glo("GloError").toStdString();
    const QString list = QStringLiteral("SELECT string_agg(%1, '|' ORDER BY %1) FROM %2");
    // Runs the same query on both databases, live rows only; the rows marked as deleted are
    // checked separately at the end.
    auto both = [&](const char *expr, const char *table) {
        const QString sql = list.arg(QString::fromLatin1(expr), QString::fromLatin1(table));
        return std::make_pair(db->scalar(sql + QStringLiteral(" WHERE deleted = 0")),
            target->scalar(sql + QStringLiteral(" WHERE deleted = 0")));
    };
    // The expression decides what is compared. Template 1712 is not in the file, but its params
    // are null, so its whole text becomes null and string_agg passes over it; the two sides of
    // vis_s1711 therefore agree although the target lacks that row.
    for (const auto &[expr, table] : std::initializer_list<std::pair<const char *, const char *>> {
             { "sid || code", "vis_s01" }, { "sid || ' ' || s01_sid || code", "vis_s0101" },
             { "sid || code", "vis_s17" }, { "sid || code", "vis_s1710" }, { "sid || code || params", "vis_s1711" },
             { "sid || ' ' || tabellenname", "vis_s5240" }, { "sid || code", "vis_s1730" },
             { "sid || code", "vis_s1731" }, { "sid || code", "vis_s10" }, { "id || code", "vis_s5010" },
             { "id || code", "vis_s04" }, { "id || s04_id", "vis_s0440" } }) {
        const auto [source, imported] = both(expr, table);
        // The tables named in these branches hold source rows that belong to no exported group, so
        // the sides differ rightly. For vis_s0101 the source's row 13 hangs on main row 2 and
        // stays behind, while the target keeps its own row 15 under that main row.
        if (std::strcmp(table, "vis_s0101") == 0) {
            EXPECT_EQ(imported, QStringLiteral("11 1a|12 1b|15 2fremd"));
        } else if (std::strcmp(table, "vis_s5010") == 0) {
            // F3 has the code A as well but belongs to another s50_sid, so it is not sent.
            EXPECT_EQ(imported, QStringLiteral("F1A|F2b'C"));
        } else if (std::strcmp(table, "vis_s04") == 0) {
            EXPECT_EQ(imported, QStringLiteral("S04Ax"));
        } else if (std::strcmp(table, "vis_s0440") == 0) {
            EXPECT_EQ(imported, QStringLiteral("E1S04A|E2S04A"));
        } else if (std::strcmp(table, "vis_s5240") == 0) {
            // 5241 names another table and 5242 another template, so one assignment is left for
            // template 1711.
            EXPECT_EQ(imported, QStringLiteral("5240 VIS_S1711"));
        } else {
            EXPECT_EQ(imported, source) << table;
        }
    }
    // Row 14 hangs on the imported main row but is unknown to the source, so it is marked with -2
    // instead of removed. Row 15 next to it hangs on main row 2 and is not marked.
    EXPECT_EQ(target->scalar(QStringLiteral("SELECT string_agg(sid::text, '|' ORDER BY sid) FROM vis_s0101 WHERE "
                                            "deleted = -2")),
        QStringLiteral("14"));
    EXPECT_EQ(target->scalar(QStringLiteral("SELECT string_agg(sid::text, '|') FROM vis_s1730 WHERE deleted = -2")),
        QStringLiteral("1739"));
}

// What breaks an import of the vis_s01 group at its last block (vis_s0102), and how it is mended for the rerun.
struct ImportBreak {
    // Shown in the trace of a failed check, to tell which of the breaks was running.
    const char *what;
    // SQL run in the receiving database before the import. It has to hit vis_s0102, the last block
    // of the group, so that everything before it has already been written when the import breaks.
    const char *setUp;
    // SQL that undoes setUp completely; without it the rerun would break again, and so would later
    // tests on the same tables.
    const char *tearDown;
};
// The first break needs a source row with the code 'c' in vis_s0102, which the tests insert
// themselves. The second uses a trigger that ends the server process of its own session, so the
// client loses the connection in the middle of the import.
const ImportBreak ImportBreaks[] = {
    { "Fehler im letzten Block", "ALTER TABLE vis_s0102 ADD CONSTRAINT kein_c CHECK (code <> 'c')",
        "ALTER TABLE vis_s0102 DROP CONSTRAINT kein_c" },
    { "Verbindung beendet",
        "CREATE FUNCTION ende() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN PERFORM "
        "pg_terminate_backend(pg_backend_pid()); RETURN NULL; END $$;"
        "CREATE TRIGGER ende AFTER INSERT ON vis_s0102 FOR EACH STATEMENT EXECUTE FUNCTION ende()",
        "DROP TRIGGER ende ON vis_s0102; DROP FUNCTION ende()" },
};

// A replicated group whose import fails at its last block, or loses its backend there, leaves the second
// database as it was and logs no success; the rerun then brings the group whole.
TEST_F(ReplicaGroupTest, AnInterruptedImportAppliesNothingAndTheRerunCompletes)
{
    // Written for the source's columns but run against the receiving database below. It includes
    // the deleted mark, so the extra row shows up as "14 1extra-2".
    const QString sourceRows
        = QStringLiteral("SELECT string_agg(sid || ' ' || coalesce(s01_sid, 0) || code || deleted, '|'"
                         " ORDER BY sid) FROM vis_s0101");
    TTRP_Options options;
    options.iImportMode = 4;
    TTransReplica replica;
    ASSERT_TRUE(replica.init(conn.get(), QStringLiteral("vis_s01")));
    // The group's last table is empty in the fixture. This row gives the last block something to
    // write and makes the constraint bite.
    db->exec(QStringLiteral("INSERT INTO vis_s0102 (sid, s01_sid, code) VALUES (21, 1, 'c')"));
    ASSERT_TRUE(replica.transportExportReplica(
        nullptr, file, options, QStringLiteral("1"), QStringLiteral("vis_s01"), false, false, true, false));
    // The starting state for each break, with the run log emptied so that its entries can be
    // counted. The main row and row 11 carry the ids of the source, as they would after an earlier
    // replication, and differ from it in their codes.
    const QString before = QStringLiteral(
        "TRUNCATE vis_s01; TRUNCATE vis_s0101; TRUNCATE vis_s0102; TRUNCATE vis_d91;"
        "INSERT INTO vis_s01 (sid, id, code) VALUES (1, '%1', 'ALT');"
        "INSERT INTO vis_s0101 (sid, id, s01_sid, code) VALUES (11, '%2', 1, 'alt'), (14, 'X14', 1, 'extra');")
                               .arg(db->scalar(QStringLiteral("SELECT id FROM vis_s01 WHERE sid = 1")),
                                   db->scalar(QStringLiteral("SELECT id FROM vis_s0101 WHERE sid = 11")));
    const QString unchanged = QStringLiteral("11 1alt0|14 1extra0");
    // Unattended, as a replication runs: a failing record ends the import without a question.
    setGloBool(QStringLiteral("GloExecBatch"), true);
    for (const ImportBreak &b : ImportBreaks) {
        SCOPED_TRACE(b.what);
        target->exec(before + QString::fromLatin1(b.setUp));
        {
            // The connection and the log live in a block of their own, so both are closed before
            // the checks read the database.
            TovkODACConnection other;
            logOnTo(other, target->conninfo(), user, dir.path());
            TovkExProtokoll log;
            log.InitDBLog(&other, nullptr, 0, false);
            log.Open(QStringLiteral("RUN"));
            EXPECT_FALSE(TransportImport(&other, &log, file, -2, nullptr, false, nullptr, false, true, QString()));
        }
        // The main row is written by the first block, so its old code shows that blocks finished
        // before the break were taken back too.
        EXPECT_EQ(target->scalar(QStringLiteral("SELECT code FROM vis_s01")), QStringLiteral("ALT"));
        EXPECT_EQ(target->scalar(QStringLiteral(
                      "SELECT string_agg(sid || ' ' || s01_sid || code || deleted, '|' ORDER BY sid) FROM vis_s0101")),
            unchanged);
        EXPECT_EQ(target->scalar(QStringLiteral("SELECT count(*) FROM vis_s0102")), QStringLiteral("0"));
        // A success entry would claim an import that was rolled back, so none may be there.
        EXPECT_EQ(target->scalar(QStringLiteral("SELECT count(*) FROM vis_d91 WHERE code = 'TRANSIMP_OK'")),
            QStringLiteral("0"));

        target->exec(QString::fromLatin1(b.tearDown));
        // A fresh connection, because the old one may have lost its server process.
        TovkODACConnection other;
        logOnTo(other, target->conninfo(), user, dir.path());
        TovkExProtokoll log;
        log.InitDBLog(&other, nullptr, 0, false);
        log.Open(QStringLiteral("RUN"));
        ASSERT_TRUE(TransportImport(&other, &log, file, -2, nullptr, false, nullptr, false, false, QString()))
            << glo("GloError").toStdString();
        EXPECT_EQ(target->scalar(QStringLiteral("SELECT code FROM vis_s01")), QStringLiteral("S01"));
        // Rows 11 and 12 are as in the source, and the extra row 14 is marked: the rerun did the
        // whole work and did not take the first attempt for done.
        EXPECT_EQ(target->scalar(sourceRows), QStringLiteral("11 1a0|12 1b0|14 1extra-2"));
        EXPECT_EQ(target->scalar(QStringLiteral("SELECT string_agg(sid || code, '|') FROM vis_s0102")),
            QStringLiteral("21c"));
        // One entry in all: the failed attempt left none, and the rerun wrote its own.
        EXPECT_EQ(target->scalar(QStringLiteral("SELECT count(*) FROM vis_d91 WHERE code = 'TRANSIMP_OK'")),
            QStringLiteral("1"));
    }
}

// A file whose first block is in a loader mode but which holds a replacing block goes through the record loop:
// the loader would merge the dependents insert-only and keep the old ones.
TEST_F(ReplicaGroupTest, TheLoaderTakesOnlyAFileOfLoaderModes)
{
    // Mode 9 applies to the main row's block only, which gives the mixed file this test needs: 9
    // for vis_s01 and 4 for its two dependent tables.
    TTRP_Options options;
    options.iImportMode = 9;
    TTransReplica replica;
    ASSERT_TRUE(replica.init(conn.get(), QStringLiteral("vis_s01")));
    ASSERT_TRUE(replica.transportExportReplica(
        nullptr, file, options, QStringLiteral("1"), QStringLiteral("vis_s01"), false, false, true, false));
    EXPECT_EQ(ReadTransportBlockModes(file), (QList<int> { 9, 4, 4 }));
    // A single block outside 7, 8 and 9 is enough to keep the loader out, even when the first
    // block would allow it.
    EXPECT_FALSE(AllLoaderModes({ 9, 4, 4 }));
    EXPECT_TRUE(AllLoaderModes({ 7, 8, 9 }));
    target->exec(QStringLiteral("TRUNCATE vis_s01; TRUNCATE vis_s0101; TRUNCATE vis_s0102;"
                                "INSERT INTO vis_s01 (sid, id, code) VALUES (1, '%1', 'ALT');"
                                "INSERT INTO vis_s0101 (sid, id, s01_sid, code) VALUES (14, 'X14', 1, 'extra');")
                     .arg(db->scalar(QStringLiteral("SELECT id FROM vis_s01 WHERE sid = 1"))));
    ASSERT_TRUE(importIntoTarget()) << glo("GloError").toStdString();
    // Row 14 carries the mark -2, which only the replacing mode sets. An insert-only merge would
    // have brought 11 and 12 as well but left 14 live.
    EXPECT_EQ(target->scalar(QStringLiteral(
                  "SELECT string_agg(sid || ' ' || s01_sid || code || deleted, '|' ORDER BY sid) FROM vis_s0101")),
        QStringLiteral("11 1a0|12 1b0|14 1extra-2"));
}

} // namespace

namespace {

// The same tables that ReplicaGroupTest::SetUp empties in the source. The two lists have to be
// kept in step, because sourceAndTarget compares all live rows of a target table, and leftovers
// there would count as rows too many.
const char *const GroupTables[] = { "vis_s01", "vis_s0101", "vis_s0102", "vis_s04", "vis_s0440", "vis_s06", "vis_s17",
    "vis_s1710", "vis_s1711", "vis_s10", "vis_s1730", "vis_s1731", "vis_s5200", "vis_s5240", "vis_s5010", "vis_s30",
    "vis_s301001", "vis_s52", "vis_s5201", "vis_a0088", "vis_a0089", "vis_a0107", "vis_a010701", "vis_a010702",
    "vis_d0101", "vis_d010200", "vis_d010104", "vis_d010101", "vis_d010102", "vis_d010110" };

// A row as text; a table without the column counts every row as live.
const QString LiveRow = QStringLiteral("coalesce((to_jsonb(t)->>'deleted')::int, 0) = 0");

// The replication's own import into the second database: its run log there, a text protocol beside the file and
// the progress on the process-wide manager, unattended as a replication runs.
class ReplicaImportTest : public ReplicaGroupTest {
protected:
    void SetUp() override
    {
        // The base fixtures fill the source first. The target is then emptied, so each test
        // decides for itself what the receiving side already holds.
        ReplicaGroupTest::SetUp();
        emptyTarget();
        MyProgressManager = &manager;
        // With this flag a failing record ends the import without a question, so no answers need
        // to be scripted. The cancel test turns it off again.
        setGloBool(QStringLiteral("GloExecBatch"), true);
        // The session number a log-on sets; the loader names its work tables by it.
        setGlo("GloSSID", QStringLiteral("77"));
    }
    void TearDown() override
    {
        // The manager is a member of this fixture, so the process-wide pointer to it has to go
        // before the fixture does.
        MyProgressManager = nullptr;
        ReplicaGroupTest::TearDown();
    }
    static void emptyTarget()
    {
        // The run log is emptied with the tables, which makes imports() count from zero after each
        // call.
        QStringList truncate { QStringLiteral("TRUNCATE vis_d91") };
        for (const char *table : GroupTables)
            truncate << QStringLiteral("TRUNCATE ") + QString::fromLatin1(table);
        target->exec(truncate.join(u';'));
    }
    bool exportReplica(const char *Table, const char *Sid, int Mode = 4, bool Append = false)
    {
        TTRP_Options options;
        options.iImportMode = Mode;
        TTransReplica replica;
        // The export runs only after a successful init. With Append the blocks are added behind
        // those already in the file, so one file can hold several groups.
        return replica.init(conn.get(), QString::fromLatin1(Table))
            && replica.transportExportReplica(nullptr, file, options, QString::fromLatin1(Sid),
                QString::fromLatin1(Table), false, Append, true, false);
    }
    bool importReplica()
    {
        // The objects are declared in the order in which they depend on each other: the log writes
        // over the connection, and the replication points to the log. They are destroyed in
        // reverse, so none outlives what it uses.
        TovkODACConnection other;
        logOnTo(other, target->conninfo(), user, dir.path());
        TovkExProtokoll log;
        log.InitDBLog(&other, nullptr, 0, false);
        log.Open(QStringLiteral("RUN"));
        TTransReplica replica;
        replica.Prot = &log;
        return replica.transportImportReplica(nullptr, &other, file, -2);
    }
    static int imports()
    {
        // One entry is written per successful import, so the number tells whether an import was
        // carried out, even when it changed no rows.
        return target->scalar(QStringLiteral("SELECT count(*) FROM vis_d91 WHERE code = 'TRANSIMP_OK'")).toInt();
    }
    // Per table of the file: the source's rows its blocks select, and the live rows of the second database.
    QHash<QString, std::pair<QString, QString>> sourceAndTarget() const
    {
        // Collects the select statements per table, since several blocks of a file may read the
        // same one.
        QHash<QString, QStringList> selects;
        for (const QString &header : blockHeaders(file)) {
            // Everything from the fifth part on is the statement, so a '|' inside it does not cut
            // it short.
            const QString sql = header.section(u'|', 4);
            if (header.startsWith(QStringLiteral("5|")))
                continue;
            // The fourth word of "select * from vis_s01 where ..." is the table. It is lowered
            // because the description blocks write VIS_S04 where others write vis_s04, and both
            // have to meet under one key.
            const QString table = sql.section(u' ', 3, 3).toLower();
            selects[table] << QStringLiteral("SELECT t::text AS r FROM (%1) t").arg(sql);
        }
        QHash<QString, std::pair<QString, QString>> result;
        const QString list = QStringLiteral("SELECT string_agg(r, '|' ORDER BY r) FROM (%1) rows");
        // UNION drops duplicates, so a row that two blocks select counts once on the source side,
        // as it exists once in the target. The target side takes all live rows and not just the
        // expected ones, so a row too many is found as well. Whole rows are compared as text,
        // every column included.
        for (auto it = selects.cbegin(); it != selects.cend(); ++it) {
            result[it.key()] = { db->scalar(list.arg(it.value().join(QStringLiteral(" UNION ")))),
                target->scalar(
                    list.arg(QStringLiteral("SELECT t::text AS r FROM %1 t WHERE %2").arg(it.key(), LiveRow))) };
        }
        return result;
    }

    // One manager per test, so positions and the cancel cue start fresh. As cancelAt is 0, it
    // cancels nothing until a test sets it.
    ScriptedManager manager;
};

// Every built-in group in each mode, into a second database without its rows: the rows the file's blocks select
// arrive as the source holds them. A second run imports the file again, as the replication skips no file, and
// changes nothing.
TEST_F(ReplicaImportTest, EveryBuiltInGroupArrivesAsTheSourceHoldsIt)
{
    // Fourteen groups in three modes with two imports each. The database and the file are reset
    // for every pair of group and mode, so a failure in one does not spoil the next.
    for (const GroupCase &group : Groups) {
        for (const int mode : { 4, 6, 9 }) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromLatin1(group.table)).arg(mode).toStdString());
            emptyTarget();
            QFile::remove(file);
            ASSERT_TRUE(exportReplica(group.table, group.sid, mode)) << glo("GloError").toStdString();
            ASSERT_TRUE(importReplica()) << glo("GloError").toStdString();
            // The result of the first import is kept, because the second one has to give exactly
            // the same rows on both sides.
            const auto first = sourceAndTarget();
            for (auto it = first.cbegin(); it != first.cend(); ++it)
                EXPECT_EQ(it.value().second, it.value().first) << it.key().toStdString();
            // Guards against an empty comparison: if the blocks selected nothing, both sides would
            // be empty and equal, and the checks above would prove nothing.
            EXPECT_TRUE(std::any_of(first.cbegin(), first.cend(), [](const auto &p) { return !p.first.isEmpty(); }));
            EXPECT_EQ(imports(), 1);

            ASSERT_TRUE(importReplica()) << glo("GloError").toStdString();
            EXPECT_EQ(sourceAndTarget(), first);
            // The count rises to 2, so the second import really ran and was not skipped as already
            // done.
            EXPECT_EQ(imports(), 2);
        }
    }
}

// A second database holding a changed and an extra dependent of each group (rows replicated before carry the
// source's id): the source's rows, the extras soft-deleted, a dependent of another main row untouched.
TEST_F(ReplicaImportTest, ChangedAndExtraDependentsGiveWayToTheSourcesRows)
{
    ASSERT_TRUE(exportReplica("vis_s01", "1")) << glo("GloError").toStdString();
    // Appended to the file of the first export, so one import brings both groups.
    ASSERT_TRUE(exportReplica("vis_s1711", "1711", 4, true)) << glo("GloError").toStdString();
    // Rows 11 and 1730 are outdated copies of source rows, 14 and 1739 are extras under the
    // imported main rows, and 15 belongs to main row 2, which is not in the file.
    target->exec(QStringLiteral("INSERT INTO vis_s01 (sid, id, code) VALUES (1, '%1', 'ALT');"
                                "INSERT INTO vis_s0101 (sid, id, s01_sid, code) VALUES (11, '%2', 1, 'alt'),"
                                " (14, 'X14', 1, 'extra'), (15, 'X15', 2, 'fremd');"
                                "INSERT INTO vis_s1730 (sid, id, s1711_sid, code) VALUES (1730, '%3', 1711, 'alt'),"
                                " (1739, 'X1739', 1711, 'extra');")
                     .arg(db->scalar(QStringLiteral("SELECT id FROM vis_s01 WHERE sid = 1")),
                         db->scalar(QStringLiteral("SELECT id FROM vis_s0101 WHERE sid = 11")),
                         db->scalar(QStringLiteral("SELECT id FROM vis_s1730 WHERE sid = 1730"))));
    const QString dependents = QStringLiteral("SELECT string_agg(sid || ' ' || code || ' ' || deleted, '|' ORDER BY "
                                              "sid) FROM %1");
    // The second run meets rows that are already marked or already right, and it has to leave them
    // so: the marked rows are neither revived nor marked anew with another value.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(importReplica()) << glo("GloError").toStdString();
        EXPECT_EQ(target->scalar(dependents.arg(QStringLiteral("vis_s0101"))),
            QStringLiteral("11 a 0|12 b 0|14 extra -2|15 fremd 0"));
        EXPECT_EQ(target->scalar(dependents.arg(QStringLiteral("vis_s1730"))),
            QStringLiteral("1730 p 0|1731 q 0|1739 extra -2"));
        EXPECT_EQ(target->scalar(QStringLiteral("SELECT code FROM vis_s01")), QStringLiteral("S01"));
        EXPECT_EQ(imports(), run);
    }
}

// An import failing at the file's last block, or losing its backend there, leaves the second database as it was
// and logs no success; the rerun brings the group whole, equal to an import that was never interrupted.
TEST_F(ReplicaImportTest, AnInterruptedImportLeavesTheRowsAndTheRerunCompletes)
{
    // Fills the last block of the group, at which both breaks strike.
    db->exec(QStringLiteral("INSERT INTO vis_s0102 (sid, s01_sid, code) VALUES (21, 1, 'c')"));
    ASSERT_TRUE(exportReplica("vis_s01", "1")) << glo("GloError").toStdString();
    ASSERT_TRUE(importReplica()) << glo("GloError").toStdString();
    // The state after an undisturbed import, against which each rerun is measured.
    const auto whole = sourceAndTarget();
    const QString before = QStringLiteral(
        "TRUNCATE vis_s01; TRUNCATE vis_s0101; TRUNCATE vis_s0102; TRUNCATE vis_d91;"
        "INSERT INTO vis_s01 (sid, id, code) VALUES (1, '%1', 'ALT');"
        "INSERT INTO vis_s0101 (sid, id, s01_sid, code) VALUES (11, '%2', 1, 'alt'), (14, 'X14', 1, 'extra');")
                               .arg(db->scalar(QStringLiteral("SELECT id FROM vis_s01 WHERE sid = 1")),
                                   db->scalar(QStringLiteral("SELECT id FROM vis_s0101 WHERE sid = 11")));
    // All three tables in one text. Joining with a null gives null, so the two aggregates need at
    // least one row each, which the starting state provides; the count is never null.
    const QString all = QStringLiteral(
        "SELECT (SELECT string_agg(sid || code || deleted, '|') FROM vis_s01) || ' / ' || (SELECT string_agg(sid || "
        "code || deleted, '|' ORDER BY sid) FROM vis_s0101) || ' / ' || (SELECT count(*) FROM vis_s0102)");
    for (const ImportBreak &b : ImportBreaks) {
        SCOPED_TRACE(b.what);
        target->exec(before + QString::fromLatin1(b.setUp));
        // Read from the database after the break is set up, so the comparison rests on the actual
        // state and not on a text kept by hand.
        const QString unchanged = target->scalar(all);
        EXPECT_FALSE(importReplica());
        EXPECT_FALSE(glo("GloError").isEmpty());
        EXPECT_EQ(target->scalar(all), unchanged);
        EXPECT_EQ(imports(), 0);

        target->exec(QString::fromLatin1(b.tearDown));
        ASSERT_TRUE(importReplica()) << glo("GloError").toStdString();
        // Holds live rows alone, so the extra row 14 does not disturb the comparison with the
        // undisturbed import. Its mark is checked on its own in the next step.
        EXPECT_EQ(sourceAndTarget(), whole);
        EXPECT_EQ(target->scalar(QStringLiteral("SELECT string_agg(sid || code || deleted, '|') FROM vis_s0101 WHERE "
                                                "deleted <> 0")),
            QStringLiteral("14extra-2"));
        EXPECT_EQ(imports(), 1);
    }
}

// The replication's import shows its progress: a cancel there, answered with finishing the block or stopping at
// once, leaves the second database as it was; the rerun brings the group whole.
TEST_F(ReplicaImportTest, ACancelOfTheImportLeavesTheRowsAndTheRerunCompletes)
{
    ASSERT_TRUE(exportReplica("vis_s01", "1")) << glo("GloError").toStdString();
    ASSERT_TRUE(importReplica()) << glo("GloError").toStdString();
    const auto whole = sourceAndTarget();
    // Unattended, no question would be asked. The cancel has to reach the user here, so the flag
    // is turned off.
    setGloBool(QStringLiteral("GloExecBatch"), false);
    for (const qint32 answer : { ovkIO_AnswerNo, ovkIO_AnswerCancel }) {
        SCOPED_TRACE(answer);
        emptyTarget();
        // An extra dependent is the only row in the target. Its mark tells whether a replacing
        // block was taken back: it has to be 0 after the cancel.
        target->exec(QStringLiteral("INSERT INTO vis_s0101 (sid, id, s01_sid, code) VALUES (14, 'X14', 1, 'extra')"));
        // The manager cancels when the number of recorded positions equals cancelAt. The positions
        // of earlier imports have to be cleared, or the number would already be past 1 and the
        // cancel would not come.
        manager.positions.clear();
        manager.cancelAt = 1;
        io.clear();
        io.answer(answer);
        EXPECT_FALSE(importReplica());
        ASSERT_EQ(io.questions().size(), 1);
        EXPECT_TRUE(io.questions().at(0).text.startsWith(QStringLiteral("Wollen Sie den Import abbrechen?")));
        EXPECT_EQ(target->scalar(QStringLiteral("SELECT string_agg(sid || code || deleted, '|') FROM vis_s0101")),
            QStringLiteral("14extra0"));
        EXPECT_EQ(target->scalar(QStringLiteral("SELECT count(*) FROM vis_s01")), QStringLiteral("0"));
        EXPECT_EQ(imports(), 0);

        // With 0 the cue is off, as the number of positions is at least 1 when it is compared.
        manager.cancelAt = 0;
        ASSERT_TRUE(importReplica()) << glo("GloError").toStdString();
        EXPECT_EQ(sourceAndTarget(), whole);
        EXPECT_EQ(imports(), 1);
    }
}

// The replication of a group over the direct connection into the second database: the rows arrive as the import of
// the group's file would bring them.
class DirectGroupTest : public ReplicaImportTest {
protected:
    // The definition file holds nothing but the log-on, so the groups come from the built-in
    // definitions. The hook records nothing and simply logs on.
    void SetUp() override
    {
        ReplicaImportTest::SetUp();
        previousLogin = installDirectLogin(
            [](TovkCustomConnection *Connection, QString &User, QString &Password, QString &Database, bool) {
                QString reason;
                return Connection->login(User, Password, Database, reason) == 0;
            });
        setGlo("GloUser", user);
        writeFile(dir.filePath(QStringLiteral("trans_rep.ini")),
            (QStringLiteral("[login]\r\nOraLogin=1\r\nAlias=") + target->conninfo()).toUtf8());
    }
    void TearDown() override
    {
        // The former hook is put back before the base fixtures take down the databases.
        installDirectLogin(previousLogin);
        ReplicaImportTest::TearDown();
    }
    bool copyGroup(const char *Table, const char *Sid)
    {
        // Made after the fixture set the user path, so it finds trans_rep.ini by itself and needs
        // no path set by hand. Without the error window a failed row ends the copy with false
        // instead of a question.
        TTransReplica replica;
        replica.bShowErrorWindow = false;
        if (!replica.directConnectOpen(nullptr, conn.get()) || !replica.init(conn.get(), QString::fromLatin1(Table)))
            return false;
        TTRP_Options options;
        options.iImportMode = 4;
        // Takes the same arguments as an export into a file, but the open direct connection leads
        // the rows into the second database. The file written earlier by exportReplica stays and
        // can serve as the list of blocks to compare.
        const bool ok = replica.transportExportReplica(
            nullptr, file, options, QString::fromLatin1(Sid), QString::fromLatin1(Table), false, false, true, false);
        replica.directConnectClose();
        return ok;
    }

    TDirectLogin previousLogin;
};

// A template's descriptions go by the key "SID", which their tables lack, and its filter dialog "A" by a code that
// another user's dialog shares, on the sending side and, after a first copy, on the receiving side: they arrive by
// their ID.
TEST_F(DirectGroupTest, ATemplatesDescriptionsArriveByTheirId)
{
    // This export is never imported. It is there for sourceAndTarget, which reads from its headers
    // which rows the copy has to bring.
    ASSERT_TRUE(exportReplica("vis_s1711", "1711")) << glo("GloError").toStdString();
    // The target starts with the other user's dialog of the same code A. In the second run the
    // code then fits two target rows, F1 and F3, and just the id tells them apart.
    target->exec(QStringLiteral("INSERT INTO vis_s5010 (id, s50_sid, skz, code) VALUES ('F3', 5, 10, 'A')"));
    for (const char *run : { "first", "second" }) {
        ASSERT_TRUE(copyGroup("vis_s1711", "1711")) << run << glo("GloError").toStdString();
        const auto copied = sourceAndTarget();
        for (auto it = copied.cbegin(); it != copied.cend(); ++it) {
            // vis_s5010 is left out because the target's live F3 is not among the rows the blocks
            // select. Its full content is checked separately below.
            if (it.key() != QLatin1String("vis_s5010"))
                EXPECT_EQ(it.value().second, it.value().first) << run << it.key().toStdString();
        }
        // The other user's dialog stays as it was.
        EXPECT_EQ(target->scalar(QStringLiteral(
                      "SELECT string_agg(id || ' ' || s50_sid || ' ' || code, '|' ORDER BY id) FROM vis_s5010")),
            QStringLiteral("F1 -1 A|F2 -1 b'C|F3 5 A"))
            << run;
    }
}

} // namespace
