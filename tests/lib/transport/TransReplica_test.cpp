// Replication and batch export on the real cluster: definitions, the blocks a group writes in their order, the
// rows that arrive in a second database, and failures and cancels that must leave the file as it was.
#include "lib/transport/TransReplicaLib.h"

#include "lib/files/Md5SideFiles.h"
#include "lib/foundation/ovkIOService.h"
#include "lib/source/ovkDatasource.h"
#include "lib/transport/TransportBatch.h"
#include "lib/transport/TransportImport.h"
#include "lib/transport/TrpHeader.h"
#include "lib/transport/TrpReader.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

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
    TTRP_Reader reader;
    reader.setFileName(File);
    if (reader.Open() != 0)
        return { QStringLiteral("nicht lesbar") };
    QStringList headers;
    while (!reader.Eof()) {
        TovkTransImpHeader header;
        header.ReadFromReader(reader);
        if (!header.isValid())
            return headers << header.sErrors;
        reader.GetOptionsFromHeader(header);
        headers << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(header.ImportMode)
                       .arg(header.KeyField, header.RefField, header.RefValue, header.SQL.simplified());
        const int fields = int(header.FieldNames.split(u';').size());
        for (int r = 0; header.ImportMode != 5 && r < header.RecCount; ++r) {
            for (int f = 0; f < fields; ++f)
                reader.SkipFieldValue();
            reader.txtRead(2);
        }
    }
    return headers;
}

class TransReplicaTest : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        createDatabase(Tables);
        target = new TestDatabase();
        target->exec(QString::fromLatin1(Tables));
    }
    static void TearDownTestSuite()
    {
        delete target;
        target = nullptr;
        RequestFixture::TearDownTestSuite();
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        setGlo("GloUserSID", QStringLiteral("U1"));
        setGlo("GloUserPath", dir.path());
        db->exec(QStringLiteral(
            "TRUNCATE t_main; TRUNCATE t_dep; TRUNCATE t_sub;"
            "INSERT INTO t_main (sid, id, name, skz) VALUES (1, 'M1', 'eins', 10), (2, 'M2', 'zwei', 20),"
            " (3, 'M3', 'drei', 10);"
            "INSERT INTO t_dep (id, main_sid, txt, art) VALUES ('D1', 1, 'a', 'x'), ('D2', 1, 'b''c', 'x'),"
            " ('D3', 2, 'c', 'y'), ('D4', 1, 'nicht', 'z');"
            "INSERT INTO t_sub (id, dep_id, txt) VALUES ('S1', 'D1', 's1'), ('S2', 'D3', 's2')"));
        target->exec(QStringLiteral("TRUNCATE t_main; TRUNCATE t_dep; TRUNCATE t_sub; TRUNCATE vis_d91"));
        writeFile(dir.filePath(QStringLiteral("trans_rep.ini")),
            "[t_main]\r\n1=t_main sid\r\n2=t_sub id dep_id=t_dep.id#3\r\n3=t_dep id main_sid=t_main.sid#2#art <> "
            "'z'\r\n");
        file = dir.filePath(QStringLiteral("out.TRP"));
    }
    QString batch(const QStringList &lines)
    {
        const QString name = dir.filePath(QStringLiteral("stapel.trs"));
        writeFile(name, lines.join(QStringLiteral("\r\n")).toUtf8());
        return name;
    }
    bool runExport(const QString &trs, bool askOnError = true, bool append = false)
    {
        return transportBatchCheck(nullptr, conn.get(), nullptr, nullptr, trs, false, append, false, false, false,
            askOnError, 3, true, QString());
    }
    // Imports the file into the second database.
    bool importIntoTarget()
    {
        TovkODACConnection other;
        logOnTo(other, target->conninfo(), user, dir.path());
        return TransportImport(&other, nullptr, file, -2, nullptr, false, nullptr, false, true, QString());
    }
    static QString rows(TestDatabase *in, const char *table)
    {
        return in->scalar(QStringLiteral("SELECT string_agg(t::text, '|' ORDER BY t::text) FROM (SELECT %1 FROM %2) t")
                              .arg(QString::fromLatin1(std::strcmp(table, "t_main") == 0 ? "sid, id, name, skz, deleted"
                                           : std::strcmp(table, "t_dep") == 0 ? "id, main_sid, txt, art, deleted"
                                                                              : "id, dep_id, txt, deleted"),
                                  QString::fromLatin1(table)));
    }

    static TestDatabase *target;
    QString file;
};

TestDatabase *TransReplicaTest::target = nullptr;

TEST_F(TransReplicaTest, BuiltInDefinitionsAndTheirDefaults)
{
    EXPECT_EQ(getTransReplicaDef(QStringLiteral(" VIS_S0104 ")), QStringLiteral("vis_s0104 sid"));
    EXPECT_EQ(
        getTransReplicaDef(QStringLiteral("vis_s04")), QStringLiteral("vis_s04 id;vis_s0440 id s04_id=vis_s04.id"));
    EXPECT_EQ(getTransReplicaDef(QStringLiteral("vis_s04"), QString(), false, false, QStringLiteral("eigene")),
        QStringLiteral("eigene"));
    EXPECT_EQ(getTransReplicaDef(QStringLiteral("vis_s04"), QString(), true, false, QStringLiteral("eigene")),
        QStringLiteral("vis_s04 id;vis_s0440 id s04_id=vis_s04.id"));
    EXPECT_EQ(getTransReplicaDef(QStringLiteral("t_other")), QString());
    EXPECT_EQ(getTransReplicaDef(QStringLiteral("t_other"), QString(), false, true), QStringLiteral("t_other id"));
    EXPECT_EQ(
        getTransReplicaDef(QStringLiteral("t_other"), QStringLiteral("nr"), false, true), QStringLiteral("t_other nr"));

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
    TTransReplica fromIni;
    ASSERT_TRUE(fromIni.init(conn.get(), QStringLiteral("T_MAIN")));
    EXPECT_EQ(fromIni.ssTables, (QStringList { "t_main", "t_sub", "t_dep" }));
    EXPECT_EQ(fromIni.ssExpOrder, (QList<int> { 0, 2, 1 }));
    EXPECT_EQ(fromIni.sMainPrimKey, QStringLiteral("sid"));

    writeFile(dir.filePath(QStringLiteral("trans_rep.ini")), "[vis_s04]\r\n1=t_main sid\r\n");
    TTransReplica overridden;
    ASSERT_TRUE(overridden.init(conn.get(), QStringLiteral("vis_s04")));
    EXPECT_EQ(overridden.sMainTable, QStringLiteral("t_main"));

    TTransReplica keyDefault;
    ASSERT_TRUE(keyDefault.init(conn.get(), QStringLiteral("t_dep")));
    EXPECT_EQ(keyDefault.sTransReplicaDef, QStringLiteral("t_dep id"));
    ASSERT_TRUE(keyDefault.init(conn.get(), QString(), QStringLiteral("t_dep")));
    EXPECT_EQ(keyDefault.sMainPrimKey, QStringLiteral("id"));

    const QStringList faulty = {
        "t_main sid;t_dep id main_sid=t_main.sid#3",
        "t_main sid#1;t_dep id main_sid=t_main.sid#1",
        "t_main sid;t_dep id main_sid=t_main.sid#0",
        "t_main sid;t_dep id main_sid=t_main.sid#x",
        "t_main sid;t_dep id main_sid=t_main.sid or 1=1",
        "t_main sid;t_dep id main_sid=t_fehlt.sid",
        "t_main sid;t_dep id main_sid=t_main.sid#2#upper(txt) = 'A'",
        "t_main sid;t_dep id main_sid=t_main.sid#2#txt = 'a'; drop table t_dep",
    };
    for (const QString &def : faulty) {
        TTransReplica replica;
        io.clear();
        EXPECT_FALSE(replica.init(conn.get(), QString(), def)) << def.toStdString();
        EXPECT_EQ(replica.iChildNum, -1);
        const QStringList errors = io.texts(QStringLiteral("Error"));
        ASSERT_FALSE(errors.isEmpty()) << def.toStdString();
        EXPECT_TRUE(errors.at(0).startsWith(QStringLiteral("Fehler in der TransReplica-Definition bei Tabelle ")))
            << def.toStdString() << ": " << errors.at(0).toStdString();
    }
}

// A batch export through the group's definition: the main rows' delete block, then per main row its row and
// its dependents in export order; the second database then holds the source's rows.
TEST_F(TransReplicaTest, BatchExportWritesTheGroupAndImportsIntoASecondDatabase)
{
    const QString trs = batch({ "[Files]", "1 = out;t_main  -- Haupt", "[t_main]", "Sql#1 = select * from t_main",
        "Sql#2 = where sid < 3", "Modus = 4" });
    ASSERT_TRUE(runExport(trs)) << glo("GloError").toStdString();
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
    ASSERT_TRUE(importIntoTarget()) << glo("GloError").toStdString();
    EXPECT_EQ(rows(target, "t_main"), QStringLiteral("(1,M1,eins,10,0)|(2,M2,zwei,20,0)"));
    EXPECT_EQ(rows(target, "t_dep"), QStringLiteral("(D1,1,a,x,0)|(D2,1,b'c,x,0)|(D3,2,c,y,0)|(D9,1,extra,x,-2)"));
    EXPECT_EQ(rows(target, "t_sub"), QStringLiteral("(S2,D3,s2,0)"));
    EXPECT_TRUE(QFileInfo::exists(md5FileName(dir.filePath(QStringLiteral("out.TRP")))));
}

} // namespace

namespace {

// A block that fails after two were written, and a cancel after the first main row: the file and its side file
// stay as they were and no temporary file is left; the rerun writes the whole group.
TEST_F(TransReplicaTest, AnInterruptedExportLeavesTheFileAsItWas)
{
    writeFile(file, "alt");
    ASSERT_TRUE(writeMd5File(file));
    const QByteArray side = readFile(md5FileName(file));
    TTRP_Options options;
    options.iImportMode = 6;
    TTransReplica replica;
    ASSERT_TRUE(replica.init(conn.get(), QStringLiteral("t_main")));
    db->exec(QStringLiteral("ALTER TABLE t_sub RENAME TO t_sub_weg"));
    const bool failed = replica.transportExportReplica(
        nullptr, file, options, QStringLiteral("1"), QStringLiteral("t_main"), false, false, true, false);
    db->exec(QStringLiteral("ALTER TABLE t_sub_weg RENAME TO t_sub"));
    EXPECT_FALSE(failed);
    EXPECT_FALSE(glo("GloError").isEmpty());
    EXPECT_EQ(readFile(file), QByteArray("alt"));
    EXPECT_EQ(readFile(md5FileName(file)), side);
    EXPECT_TRUE(QDir(dir.path()).entryList({ QStringLiteral("*.tmp") }, QDir::Files).isEmpty());

    ASSERT_TRUE(replica.transportExportReplica(
        nullptr, file, options, QStringLiteral("1"), QStringLiteral("t_main"), false, false, true, false));
    EXPECT_EQ(blockHeaders(file),
        (QStringList { "6|sid||1|select * from t_main where sid = 1 and sid = 1",
            "4|id|main_sid|1|select * from t_dep where main_sid = 1 and art <> 'z'",
            "4|id|dep_id|D2|select * from t_sub where dep_id = 'D2'" }));
}

// A failing middle entry: going on writes the later file, stopping does not; the run is false either way, and the
// failed entry's file is not left half-written.
TEST_F(TransReplicaTest, AFailingMiddleEntryAsksWhetherToGoOn)
{
    for (const bool goOn : { true, false }) {
        SCOPED_TRACE(goOn);
        io.clear();
        const QString trs = batch({ "[Files]", "1 = a.trp;t_main", "2 = b.trp;t_dep", "3 = c.trp;t_sub", "[t_dep]",
            "Sql = select * from t_dep where upper(txt) = 'A'", "[options]", "NoTransReplicaDef=1" });
        QFile::remove(dir.filePath(QStringLiteral("c.trp")));
        writeFile(dir.filePath(QStringLiteral("c.trp")), "alt");
        io.answer(goOn ? ovkIO_AnswerOkYes : ovkIO_AnswerNo);
        EXPECT_FALSE(runExport(trs));
        EXPECT_TRUE(glo("GloError").contains(QStringLiteral("upper"))) << glo("GloError").toStdString();
        ASSERT_EQ(io.questions().size(), 1);
        EXPECT_TRUE(io.questions().at(0).text.startsWith(QStringLiteral("Bei der Abarbeitung der Stapeldatei ")));
        EXPECT_EQ(blockHeaders(dir.filePath(QStringLiteral("a.trp"))).size(), 1);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("b.trp"))));
        // The batch deletes its files before the run; the third is written only when the run goes on.
        EXPECT_EQ(QFileInfo::exists(dir.filePath(QStringLiteral("c.trp"))), goOn);
    }
}

// Two entries into one file, an skz without Sql, a statement without rows, Sql#1 and Sql#2.
TEST_F(TransReplicaTest, BatchEdgeCases)
{
    const QString trs = batch({ "[Files]", "2 = eins.trp;t_main;10 -- zuerst", "1 = eins.trp;t_dep", "3=leer;t_sub",
        "[t_dep]", "Sql#1 = select * from t_dep", "Sql#2 = where art = 'y'", "KatalogModus = 1", "TRP_Version = 2.3",
        "[t_sub]", "Sql = select * from t_sub where txt = 'keins'", "[options]", "NoTransReplicaDef = 1" });
    ASSERT_TRUE(runExport(trs)) << glo("GloError").toStdString();
    EXPECT_EQ(blockHeaders(dir.filePath(QStringLiteral("eins.trp"))),
        (QStringList { "3||||select * from t_main where skz = 10", "3||||select * from t_dep where art = 'y'" }));
    EXPECT_EQ(blockHeaders(dir.filePath(QStringLiteral("leer.TRP"))),
        QStringList { "3||||select * from t_sub where id = '-1'" });
    const QByteArray empty = readFile(dir.filePath(QStringLiteral("leer.TRP")));
    EXPECT_EQ(empty.mid(30, 10), QByteArray("00000000-1"));

    const QString none = batch({ "[Files]" });
    EXPECT_FALSE(runExport(none));
    ASSERT_EQ(memos.size(), 1);
    EXPECT_TRUE(memos.at(0).contains(QStringLiteral("[Tabelle2]\r\n; abweichende SQL-Anweisung, falls leer dann "
                                                    "'select * from Tabelle2'\r\nSql#1 = select * from Tabelle1")));
}

} // namespace
