// Direct queries on the real cluster: every data mode reads, and writes or keeps its changes as the mode says;
// parameters, large objects, the stamps of posted records, index and key lookup, and the loader of a connection.
#include "lib/source/ovkODACComp.h"

#include "lib/data/ovkDBConnect.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Params.h"
#include "platform/odac/OraSession.h"
#include "tests/lib/data/ConnectionTestSupport.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestDatabase.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The database lives for the whole suite, while session, query and the five rows are new for each
// test. The helper database uses its own connection, so it sees changes of the session only after
// a commit.
class DirectQuery : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        db->exec("CREATE TABLE vis_dq (id varchar(32) PRIMARY KEY, bez varchar(40), ins_user varchar(30),"
                 " ins_date timestamp(0), upd_user varchar(30), upd_date timestamp(0), dokument bytea, notiz text)");
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    // Closes the query and then rolls back what was not committed. An open transaction would keep
    // its locks on vis_dq, and the TRUNCATE of the next SetUp, which runs on another connection,
    // would wait for them.
    void TearDown() override
    {
        query.Close();
        session.Rollback();
    }
    void SetUp() override
    {
        // Gives ID1 to ID5 with "Bez 1" to "Bez 5". Both users are "ALT" and both dates stay null,
        // so a later stamp can be told from the initial state.
        db->exec("TRUNCATE vis_dq;"
                 "INSERT INTO vis_dq (id, bez, ins_user, upd_user) SELECT 'ID' || i, 'Bez ' || i, 'ALT', 'ALT'"
                 " FROM generate_series(1, 5) i");
        session.Server = db->conninfo();
        session.Connect();
        query.setObjectName("qryDirekt");
        query.Session = &session;
        query.Init();
    }

    // The bez values read from the start to the end of the query.
    QStringList readAll()
    {
        // Starts with First(), so it is meant for queries that can move backwards; the test of the
        // forward-only modes counts its rows with a plain loop instead.
        QStringList values;
        for (query.First(); !query.Eof(); query.Next())
            values << query.FieldByName("BEZ")->AsString();
        return values;
    }

    static TestDatabase *db;
    TOraSession session;
    TovkODACQuery query;
};
TestDatabase *DirectQuery::db = nullptr;

// Goes through all direct modes with the same statement. Each round checks the two properties of
// the mode, then the rows read, then what has reached the database after a post.
TEST_F(DirectQuery, EveryDataModeReadsAndWritesAsItSays)
{
    struct Case {
        TovkDataMode mode;
        bool uniDirectional;
        bool canModify;
        // bez of ID1 in the database after the row was changed to "neu", when the mode lets it be changed
        const char *stored;
    } const cases[] = {
        { dm_UniDir_RO, true, false, "Bez 1" },
        { dm_UniDir_RW, true, true, "neu" },
        { dm_BiDir_RO, false, false, "Bez 1" },
        { dm_BiDir_RW, false, true, "neu" },
        { dm_BiDir_RW_Local, false, true, "Bez 1" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.mode));
        // Each mode needs the original rows, since a writing mode before it has stored "neu" for
        // ID1. Tearing down first ends the transaction, so that the table can be emptied again.
        TearDown();
        SetUp();
        query.SetDataMode(c.mode);
        query.SetSQL("select * from vis_dq where id like :muster order by id", true);
        // Parameter names are matched without regard to case: MUSTER fills :muster.
        query.setParamByName("MUSTER", "ID%", TFieldType::ftString);
        query.fetch();
        EXPECT_EQ(query.UniDirectional, c.uniDirectional);
        EXPECT_EQ(query.CanModify(), c.canModify);
        if (c.uniDirectional) {
            // A forward-only query cannot return to its first row, so the rows are counted from
            // where the fetch has left the cursor.
            int rows = 0;
            for (; !query.Eof(); query.Next())
                ++rows;
            EXPECT_EQ(rows, 5);
        } else {
            EXPECT_EQ(readAll(), (QStringList { "Bez 1", "Bez 2", "Bez 3", "Bez 4", "Bez 5" }));
        }
        if (c.canModify) {
            // The cursor stands at the end after reading. Closing and fetching again puts it on
            // ID1 in every mode, including the forward-only one that could not go back.
            query.Close();
            query.fetch();
            query.Edit();
            query.FieldByName("BEZ")->setAsString("neu");
            query.Post();
            // The query shows the new value in all modes that allow a change, also in the local
            // one, which does not send it to the database.
            EXPECT_EQ(query.FieldByName("BEZ")->AsString(), "neu");
            // A post writes at once, in the session's transaction.
            session.Commit();
        }
        // Read over the other connection, so only committed data counts. The local mode leaves
        // "Bez 1" here although its post succeeded.
        EXPECT_EQ(db->scalar("select bez from vis_dq where id = 'ID1'"), c.stored);
        query.Close();
    }
}

TEST_F(DirectQuery, DefaultAndUnknownModesAreRefused)
{
    // The default mode stands for a client data set, which a direct query cannot be.
    EXPECT_EQ(exceptionMessageOf([&] { query.SetDataMode(dm_Default); }),
        "TovkDatasource.SetDataMode : Modus dm_Default darf nicht gesetzt werden" + CRLF + "qryDirekt (TovkODACQuery)");
    // A value outside the enumeration is refused as well, and the message shows its number.
    EXPECT_EQ(exceptionMessageOf([&] { query.SetDataMode(TovkDataMode(17)); }),
        "TovkDatasource.SetDataMode : unbekannter Dataset-Modus: 17 qryDirekt (TovkODACQuery)");
}

TEST_F(DirectQuery, ReadWriteStatementWritesItsFirstTableByItsKey)
{
    // The table to write is the first one of the from list, without its schema and alias; the
    // subquery after it is ignored. The key column loses its alias too, so d.id becomes "id".
    query.SetSQL("select d.id, k.bez from own.vis_dq d, (select 1 from dual) k", true);
    EXPECT_EQ(query.UpdatingTable(), "vis_dq");
    EXPECT_EQ(query.KeyFields, "id");
    // The key is not always called "id": here it is "sid". SetSQL finds both names without the
    // query being run.
    query.SetSQL("select sid, bez from vis_s50", true);
    EXPECT_EQ(query.UpdatingTable(), "vis_s50");
    EXPECT_EQ(query.KeyFields, "sid");
}

TEST_F(DirectQuery, ParametersByIndexAndName)
{
    query.SetDataMode(dm_BiDir_RO);
    query.SetSQL("select bez from vis_dq where id in (:a, :b) order by id", false);
    // Indexes start at zero and follow the order in the statement, so 1 is :b and 0 is :a. They
    // may be set in any order.
    query.setParam(1, "ID4");
    query.setParam(0, "ID2");
    EXPECT_EQ(exceptionMessageOf([&] { query.setParam(2, "ID9"); }),
        "TovkDatasource.setParam: Parameter-Index nicht gueltig " + CRLF + "index: 2" + CRLF + "parameter: \"ID9\" "
            + CRLF + "qryDirekt (TovkODACQuery)");
    // Setting an unknown name throws, whereas FindParam only returns null for one.
    EXPECT_EQ(exceptionMessageOf([&] { query.setParamByName("C", 7, TFieldType::ftUnknown); }),
        "TovkDatasource.setParam: Parametername nicht gueltig " + CRLF + "Parameter: C" + CRLF + "Wert: \"7\" " + CRLF
            + "qryDirekt (TovkODACQuery)");
    EXPECT_TRUE(query.Prepared());
    // The result points into Params and is no copy, so a change made through it reaches the query.
    EXPECT_EQ(query.FindParam("b"), &query.Params[1]);
    EXPECT_EQ(query.FindParam("c"), nullptr);
    query.fetch();
    EXPECT_EQ(readAll(), (QStringList { "Bez 2", "Bez 4" }));

    // Fetching an open query runs it again with the values set since.
    query.setParamByName("A", "ID5", TFieldType::ftUnknown);
    // Changed from outside, so the new text shows that the second fetch really ran the statement
    // again. Now :a is ID5 and :b is still ID4, and the order by puts ID4 first.
    db->exec("update vis_dq set bez = 'geändert' where id = 'ID4'");
    query.fetch();
    EXPECT_EQ(readAll(), (QStringList { "geändert", "Bez 5" }));
}

TEST_F(DirectQuery, FetchingAgainKeepsTheRecordByItsKey)
{
    query.SetDataMode(dm_BiDir_RW);
    query.SetSQL("select id, bez from vis_dq order by id", true);
    query.fetch();
    ASSERT_TRUE(query.Locate("ID", "ID3", {}));
    // The fetch must both read the new value and return to ID3, so the cursor is found by key
    // while the rows are replaced.
    db->exec("update vis_dq set bez = 'neu' where id = 'ID3'");
    query.fetch();
    EXPECT_EQ(query.FieldByName("BEZ")->AsString(), "neu");
    // With its record gone there is no key to return to, and the cursor lands on the first row,
    // ID1.
    db->exec("delete from vis_dq where id = 'ID3'");
    query.fetch();
    EXPECT_EQ(query.FieldByName("ID")->AsString(), "ID1");
}

TEST_F(DirectQuery, FetchReportsToTheDebugMonitor)
{
    DebugLogCapture monitor;
    query.SetDataMode(dm_BiDir_RO);
    query.SetSQL("select bez from vis_dq where id = :id", false);
    query.setParamByName("ID", "ID3", TFieldType::ftString);
    query.fetch();
    // The second call finds the query open and is logged as a fetch, the first one as an open.
    // Each writes a line at its start and one at its end, which makes four.
    query.fetch();
    const QStringList lines = monitor.lines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0],
        "1#ODAC_DS_OPEN TovkODACQuery.open gestartet" + CRLF + "-- PARAM_0: id = ID3" + CRLF
            + "select bez from vis_dq where id = :id");
    EXPECT_TRUE(lines[1].startsWith("0#TovkODACQuery.open beendet : ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("1#ODAC_DS_FETCH TovkODACQuery.fetch gestartet")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("0#TovkODACQuery.fetch beendet : ")) << lines[3].toStdString();
}

TEST_F(DirectQuery, LargeObjectsFromTextOrStream)
{
    query.SetSQL("update vis_dq set dokument = :dok, notiz = :notiz where id = :id", false);
    query.setParamByName("ID", "ID1", TFieldType::ftString);
    // Without a stream the text itself is stored. For a binary object it is written as UTF-8,
    // which convert_from checks with the umlaut.
    query.WriteLob("DOK", "Inhalt ä", nullptr, bm_BLOB);
    QByteArray bytes("Notiz aus dem Strom");
    // The buffer reads from bytes without owning it, so bytes must live until WriteLob has used
    // the stream.
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    // When both are given, the stream wins and the text is ignored.
    query.WriteLob("NOTIZ", "nicht dies", &stream, bm_CLOB);
    query.Execute();
    session.Commit();
    EXPECT_EQ(db->scalar("select convert_from(dokument, 'UTF8') || '|' || notiz from vis_dq where id = 'ID1'"),
        "Inhalt ä|Notiz aus dem Strom");
    EXPECT_EQ(query.FindParam("DOK")->DataType, TFieldType::ftOraBlob);
    EXPECT_EQ(query.FindParam("NOTIZ")->DataType, TFieldType::ftOraClob);

    EXPECT_EQ(exceptionMessageOf([&] { query.WriteLob("X", "", nullptr, bm_CLOB); }),
        "TovkODACQuery.WriteLob: Parameter-Name nicht gueltig " + CRLF + "Name: X" + CRLF
            + "qryDirekt (TovkODACQuery)");
    // The parameter exists, so it is the unknown mode alone that is refused.
    EXPECT_EQ(exceptionMessageOf([&] { query.WriteLob("DOK", "", nullptr, TovkLobMode(5)); }),
        "TovkODACQuery.WriteLob: ungueltiger FeldTyp fuer LobMode - 5" + CRLF + "Name: DOK" + CRLF
            + "qryDirekt (TovkODACQuery)");
}

TEST_F(DirectQuery, PostStampsInsertedAndPostedRecords)
{
    query.SetDataMode(dm_BiDir_RW);
    query.SetSQL("select * from vis_dq order by id", true);
    query.fUpdUser = "MEIER";
    query.fetch();
    // An edit stamps only the update columns: ID1 keeps "ALT" as its inserting user and its insert
    // date stays null, while the update user becomes MEIER.
    query.Edit();
    query.FieldByName("BEZ")->setAsString("geändert");
    query.Post();
    query.Append();
    query.FieldByName("ID")->setAsString("NEU1");
    // An inserting user that is already filled is kept; the stamp only fills the empty fields of
    // the new record.
    query.FieldByName("INS_USER")->setAsString("SCHON");
    query.Post();
    query.Append();
    query.FieldByName("ID")->setAsString("NEU2");
    query.Post();
    session.Commit();
    // concat_ws leaves out nulls, so a missing user shortens the result: NEU3 gives "t|t" and not
    // a text with empty places. The booleans appear as t and f.
    const QString stamps = "select concat_ws('|', ins_user, upd_user, ins_date is not null, upd_date is not null)"
                           " from vis_dq where id = '%1'";
    EXPECT_EQ(db->scalar(stamps.arg("ID1")), "ALT|MEIER|f|t");
    EXPECT_EQ(db->scalar(stamps.arg("NEU1")), "SCHON|MEIER|t|t");
    EXPECT_EQ(db->scalar(stamps.arg("NEU2")), "MEIER|MEIER|t|t");

    // Without a user only the dates are stamped; without the flags nothing is.
    query.fUpdUser.clear();
    query.Append();
    query.FieldByName("ID")->setAsString("NEU3");
    query.Post();
    // Both flags have to be off to leave a new record without any stamp, because inserting it sets
    // the insert and the update columns.
    query.fSetInsUserAndDate = false;
    query.fSetUpdUserAndDate = false;
    query.Append();
    query.FieldByName("ID")->setAsString("NEU4");
    query.Post();
    session.Commit();
    EXPECT_EQ(db->scalar(stamps.arg("NEU3")), "t|t");
    EXPECT_EQ(db->scalar(stamps.arg("NEU4")), "f|f");
}

TEST_F(DirectQuery, IndexAndKeyLookup)
{
    query.SetDataMode(dm_BiDir_RO);
    query.SetSQL("select id, bez from vis_dq", false);
    query.fetch();
    // The index names the column in which findKey looks, so the same call searches by BEZ here and
    // by ID after the next setIndex.
    query.setIndex("BEZ");
    EXPECT_EQ(query.getIndex(), "BEZ");
    EXPECT_TRUE(query.findKey({ QStringLiteral("Bez 4") }));
    EXPECT_EQ(query.FieldByName("ID")->AsString(), "ID4");
    EXPECT_FALSE(query.findKey({ QStringLiteral("Bez 9") }));
    // A null key finds nothing and is not an error.
    EXPECT_FALSE(query.findKey({ QVariant() }));
    query.setIndex("ID");
    // A byte array is accepted as a key and compared as text.
    EXPECT_TRUE(query.findKey({ QByteArray("ID2") }));
    EXPECT_EQ(query.FieldByName("BEZ")->AsString(), "Bez 2");
    // A pointer to an object is a type that findKey cannot compare, so it throws and names the
    // type number instead of reporting the key as not found.
    QObject object;
    const QVariant objectValue = QVariant::fromValue(&object);
    EXPECT_EQ(exceptionMessageOf([&] { query.findKey({ objectValue }); }),
        QString("nicht unterstützter Variantentyp %1 in FindKey").arg(objectValue.typeId()));
}

TEST_F(DirectQuery, DrivenThroughItsInterface)
{
    InterfacePtr<IovkDirectDataset> direct = queryInterface<IovkDirectDataset>(&query);
    ASSERT_TRUE(direct);
    direct->SetDataMode(dm_BiDir_RO);
    direct->SetSQL("select bez from vis_dq where id = :id", false);
    // The interface and the query are the same object, so what is set and fetched through one is
    // read through the other below.
    direct->setParam(0, "ID2");
    direct->fetch();
    direct->Debug();
    EXPECT_EQ(query.FieldByName("BEZ")->AsString(), "Bez 2");
    direct.reset();
    // The owner frees the query, not the last reference.
    EXPECT_TRUE(query.Active());
}

// Inherits the set-up of the suite too, so it gets a database of its own with the same table, made
// before its first test.
class LoaderOfAConnection : public DirectQuery {
protected:
    QTemporaryDir dir;
    InstalledScriptedIO io;
};

TEST_F(LoaderOfAConnection, LoadsThroughTheConnectionsSession)
{
    ASSERT_TRUE(dir.isValid());
    const QString fileName = dir.filePath("conn.ini");
    writeConnectionFile(fileName, db->scalar("SELECT current_user"), db->conninfo());
    TovkODACConnection conn;
    conn.setObjectName("conn");
    ASSERT_EQ(conn.Init(fileName), 0);
    conn.Connect();
    ASSERT_TRUE(conn.Connected());

    // Declared after the connection and so destroyed before it: the loader keeps a plain pointer
    // to the connection.
    TovkOraLoader loader;
    loader.SetConnection(&conn);
    EXPECT_EQ(loader.FConnection, &conn);
    EXPECT_EQ(loader.Session, conn.Session());
    loader.TableName = "vis_dq";
    // The order of the columns gives the index used in PutColumnData: 0 is ID and 1 is BEZ. The
    // second argument is the row, counted from 1.
    loader.Columns = { { "ID", TFieldType::ftString, 32 }, { "BEZ", TFieldType::ftString, 40 } };
    loader.PutColumnData(0, 1, "L1");
    loader.PutColumnData(1, 1, "geladen");
    loader.Load();
    // The load runs in the transaction of the connection's session, so the row is visible to the
    // other connection only after this commit.
    conn.OraSession->Commit();
    EXPECT_EQ(db->scalar("select bez from vis_dq where id = 'L1'"), "geladen");

    // A null connection is refused like one of a wrong class, with no class name after the colon.
    // The connection set before stays in place.
    EXPECT_EQ(exceptionMessageOf([&] { loader.SetConnection(nullptr); }),
        "TovkOraLoader.SetConnection : falscher Klassentyp fuer die Connection: ");
    EXPECT_EQ(loader.FConnection, &conn);
}

} // namespace
