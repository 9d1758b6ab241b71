// The query component: parameters, scrollable and unidirectional reading, writing through the updating table.
#include "platform/dataset/StdFields.h"
#include "platform/odac/OraError.h"
#include "platform/odac/OraQuery.h"
#include "platform/odac/OraSession.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// Runs the query component against a live PostgreSQL database and checks the result on the server
// as well as in the dataset. One database helper lives for the whole suite, while googletest
// builds a new session and query for every test; SetUp refills the four shared tables before
// connecting them. Statements sent through the helper act as another session: they see the
// session's writes only once it commits. Reads through the test's own session also see its
// uncommitted rows, which is how posts are checked before a commit or rollback. Tests that need a
// table of their own create it themselves.
class OraQueryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        db->exec("CREATE TABLE vis_q (id varchar(32) PRIMARY KEY, sid integer, bez varchar(40), betrag numeric(12,2));"
                 "CREATE TABLE vis_kat (sid integer PRIMARY KEY, kurz varchar(10));"
                 "CREATE TABLE vis_ord (k varchar(10) PRIMARY KEY, a varchar(10), b varchar(10));"
                 "CREATE TABLE vis_zahl (id integer PRIMARY KEY, wert numeric)");
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        // Row i holds 'ID' || i, i, 'Bez ' || i and i * 0.5, so row 3 is ID3, 3, Bez 3, 1.50. The
        // tests rely on these values and on the count of 1250, which is twelve batches of 100 and
        // a last one of 50. TRUNCATE needs an exclusive lock, so it would wait for any transaction
        // still open on these tables.
        db->exec("TRUNCATE vis_q, vis_kat, vis_ord, vis_zahl;"
                 "INSERT INTO vis_q SELECT 'ID' || i, i, 'Bez ' || i, i * 0.5 FROM generate_series(1, 1250) i;"
                 "INSERT INTO vis_kat VALUES (1, 'eins');"
                 "INSERT INTO vis_ord VALUES ('1', 'a1', 'b1'), ('2', 'a2', 'b2')");
        session.Server = db->conninfo();
        session.Connect();
        query.Session = &session;
    }

    // A read through a held cursor, in batches of 100 rows.
    static void openInBatches(TOraQuery &Query, const char *Sql)
    {
        // The reading options have to be in place before Open. After it the reader stands on the
        // first row with at most the first 100 rows fetched; the rest come as the caller moves on.
        Query.setSQL(Sql);
        Query.UniDirectional = true;
        Query.FetchAll = false;
        Query.FetchRows = 100;
        Query.Open();
    }

    // The first three rows with cached updates, BEZ of the first changed to "eins".
    void openCachedAndChangeFirstRow()
    {
        // Leaves the query open in browse state on ID1. Field 1 is BEZ by its place in the select
        // list. Post only records the change in the dataset, so the server still has "Bez 1" until
        // the caller applies the updates.
        query.setSQL("select id, bez from vis_q where sid <= 3 order by sid");
        query.KeyFields = "ID";
        query.CachedUpdates = true;
        query.Open();
        query.Edit();
        query.Fields(1)->setAsString("eins");
        query.Post();
    }

    // Shared by the whole suite, so whatever a test commits or creates through it outlives that
    // test unless SetUp or the test itself clears it away.
    static TestDatabase *db;
    TOraSession session;
    // Declared after the session because members are destroyed in reverse order: the query goes
    // first, while the session it points to still exists.
    TOraQuery query;
};
TestDatabase *OraQueryTest::db = nullptr;

TEST_F(OraQueryTest, ParametersByNameAndIndex)
{
    // :von and :VON are one parameter, since names are compared without regard to case; that
    // leaves two, numbered by first appearance, with von at index 0. The "5" given as text must
    // still compare as a number with the integer column, so that rows 3, 4 and 5 come back.
    query.setSQL("select id, bez from vis_q where sid between :von and :bis or sid = :VON order by sid");
    ASSERT_EQ(query.Params.Count(), 2);
    query.Params[0].setAsInteger(3);
    query.Params.ParamByName("BIS").setAsString("5");
    query.Open();
    EXPECT_EQ(query.RecordCount(), 3);
    EXPECT_EQ(query.FieldByName("bez")->AsString(), "Bez 3");
    query.Last();
    EXPECT_EQ(query.FieldByName("ID")->AsString(), "ID5");
}

TEST_F(OraQueryTest, WholeNumberParametersReachTheServerDigitForDigit)
{
    // The edges are chosen so that a detour through another type shows. -9007199254740993 is one
    // beyond 2^53 in size, where a double no longer holds each whole number and would give ...992;
    // the largest 64-bit value would likewise be rounded.
    const struct {
        QVariant value;
        const char *text;
    } cases[] = {
        { QVariant(0), "0" },
        { QVariant(-17), "-17" },
        { QVariant(std::numeric_limits<int>::min()), "-2147483648" },
        { QVariant(std::numeric_limits<int>::max()), "2147483647" },
        { QVariant(qint64(-9007199254740993)), "-9007199254740993" },
        { QVariant(std::numeric_limits<qint64>::max()), "9223372036854775807" },
    };
    // The one parameter stands in two places: the text column shows the digits as they arrived,
    // the numeric one that the same value can be calculated with. The last open binds 41 and
    // expects 42 from it.
    query.setSQL("select CAST(:n AS varchar(30)) as t, CAST(:n AS numeric) + 1 as folgend from dual");
    for (const auto &c : cases) {
        query.Params.ParamByName("n").setValue(c.value);
        query.Open();
        EXPECT_EQ(query.FieldByName("T")->AsString(), c.text) << c.text;
        query.Close();
    }
    query.Params.ParamByName("n").setValue(QVariant(41));
    query.Open();
    EXPECT_EQ(query.FieldByName("FOLGEND")->AsInteger(), 42);
}

// A repeated column name gets a number that no column of the result has, so that every field has a name of its own
// and a name asked for finds its own column: the n-th column reads n.
TEST_F(OraQueryTest, RepeatedColumnNamesGiveEveryFieldANameOfItsOwn)
{
    // Take "a, a, a_1, a_1": the first stays A; the second would be A_1, but the third column has
    // that name, so it becomes A_2. The third keeps A_1 and the fourth, repeating it, gets A_1_1.
    // The expected names are in column order and in upper case.
    const struct {
        const char *columns;
        QStringList names;
    } cases[] = {
        { "a, a, a", { "A", "A_1", "A_2" } },
        { "a, a, a_1", { "A", "A_2", "A_1" } },
        { "a_1, a, a", { "A_1", "A", "A_2" } },
        { "a, a, a_2, a_1", { "A", "A_3", "A_2", "A_1" } },
        { "a, a, a_1, a_1", { "A", "A_2", "A_1", "A_1_1" } },
    };
    for (const auto &c : cases) {
        QStringList select;
        const QStringList columns = QString::fromLatin1(c.columns).split(QStringLiteral(", "));
        // Gives each column its own position as its value: "a, a, a_1" becomes "1 as a, 2 as a, 3
        // as a_1". Looking up A_2 must then read 2, which shows that the name leads to the right
        // column and not merely that it exists.
        for (qsizetype i = 0; i < columns.size(); ++i)
            select << QString::number(i + 1) + QStringLiteral(" as ") + columns.at(i);
        query.setSQL(QStringLiteral("select ") + select.join(QStringLiteral(", ")) + QStringLiteral(" from dual"));
        query.Open();
        QStringList names;
        for (int i = 0; i < query.FieldCount(); ++i)
            names << query.Fields(i)->FieldName();
        EXPECT_EQ(names, c.names) << c.columns;
        for (qsizetype i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(query.FieldByName(c.names.at(i))->AsInteger(), i + 1)
                << c.columns << " " << c.names.at(i).toStdString();
        query.Close();
    }
}

// Each statement opened after the one before on the same query gives the definitions and fields a new query gets.
TEST_F(OraQueryTest, OpeningAgainDescribesTheColumnsAsANewQueryDoes)
{
    // Flattens a query into strings, first name, type, size and required flag of each definition,
    // then class, name and current value of each field. A difference in any of these, or in their
    // number, makes the two lists unequal.
    const auto described = [](TOraQuery &q) {
        QStringList defs;
        for (int i = 0; i < q.FieldDefs().Count(); ++i) {
            const TFieldDef &d = q.FieldDefs()[i];
            defs << QStringLiteral("%1 %2 %3 %4").arg(d.Name).arg(int(d.DataType)).arg(d.Size).arg(d.Required);
        }
        for (int i = 0; i < q.FieldCount(); ++i)
            defs << q.Fields(i)->className() + QLatin1Char(' ') + q.Fields(i)->FieldName() + QLatin1Char(' ')
                    + q.Fields(i)->AsString();
        return defs;
    };
    // The order of the cases matters, as each is opened over what the one before left behind. The
    // steps are: the same statement again, marked definitions, columns swapped, one more, one
    // fewer, another type, another size, another name, and back to the start.
    const struct {
        const char *sql;
        bool requiredDefs; // the caller marks the definitions required before the open
    } cases[] = {
        { "select id, sid, bez, betrag from vis_q where sid = 2", false },
        { "select id, sid, bez, betrag from vis_q where sid = 2", false },
        { "select id, sid, bez, betrag from vis_q where sid = 3", true },
        { "select sid, id, bez, betrag from vis_q where sid = 2", false },
        { "select id, sid, bez, betrag, 1 as mehr from vis_q where sid = 2", false },
        { "select id, sid, bez from vis_q where sid = 2", false },
        { "select id, sid::varchar(10) as sid, bez, betrag from vis_q where sid = 2", false },
        { "select id, sid, bez::varchar(10) as bez, betrag from vis_q where sid = 2", false },
        { "select id, sid, bez as anders, betrag from vis_q where sid = 2", false },
        { "select id, sid, bez, betrag from vis_q where sid = 2", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        if (c.requiredDefs) {
            // The definitions are copied out first because Clear empties the list they are read
            // from. They go back in with the required flag set, and the open must still end with
            // the flags a new query has.
            QList<TFieldDef> defs;
            for (int i = 0; i < query.FieldDefs().Count(); ++i)
                defs << query.FieldDefs()[i];
            query.FieldDefs().Clear();
            for (const TFieldDef &d : defs)
                query.FieldDefs().Add(d.Name, d.DataType, d.Size, true);
        }
        query.setSQL(c.sql);
        query.Open();
        // Uses the same session, so that the only difference between the two queries is that this
        // one has no earlier statement behind it.
        TOraQuery fresh;
        fresh.Session = &session;
        fresh.setSQL(c.sql);
        fresh.Open();
        EXPECT_EQ(described(query), described(fresh));
        query.Close();
    }
}

TEST_F(OraQueryTest, UnidirectionalReadingSurvivesACommitAndCountsOnRequest)
{
    openInBatches(query, "select sid from vis_q order by sid");
    // With neither all rows fetched nor a count asked for, the total is unknown and is reported as
    // -1.
    EXPECT_EQ(query.RecordCount(), -1);
    int rows = 0, last = 0;
    while (!query.Eof()) {
        ++rows;
        last = query.Fields(0)->AsInteger();
        // Row 150 lies in the second batch, so the commit comes with 1050 rows still on the
        // server. A plain PostgreSQL cursor would end with its transaction; this one has to go on
        // to row 1250.
        if (rows == 150) {
            session.execute("insert into vis_kat values (2, 'zwei')");
            session.Commit();
        }
        query.Next();
    }
    EXPECT_EQ(rows, 1250);
    EXPECT_EQ(last, 1250);
    query.Close();
    // Has to be set before the open. The query is still unidirectional with batches of 100, so the
    // 1250 is the size of the whole result and not the number of rows fetched so far.
    query.QueryRecCount = true;
    query.Open();
    EXPECT_EQ(query.RecordCount(), 1250);
}

// An order set before the open sorts the first batch alone; reading all batches then sorts the view once, with
// every row in it and the cursor on its row.
TEST_F(OraQueryTest, ASortedUnidirectionalQueryTakesInAllBatchesAndKeepsItsRow)
{
    // BEZ sorts as text: within the first batch, rows 1 to 100, "Bez 1" is followed by "Bez 10",
    // so one Next lands there. Row 1250 is in the last batch, so the Lookup has to read
    // everything, yet must leave the cursor on "Bez 10". In the full order "Bez 999" comes last,
    // after "Bez 1250".
    query.setIndexFieldNames("BEZ");
    openInBatches(query, "select sid, bez from vis_q order by sid");
    query.Next();
    ASSERT_EQ(query.FieldByName("BEZ")->AsString(), "Bez 10");
    EXPECT_EQ(query.Lookup("SID", 1250, "BEZ").toString(), "Bez 1250");
    EXPECT_EQ(query.FieldByName("BEZ")->AsString(), "Bez 10");
    query.Last();
    EXPECT_EQ(query.FieldByName("BEZ")->AsString(), "Bez 999");
}

// A whole-number column of ten digits reads as an integer field, yet holds values beyond 32 bits: a search for such a
// key finds its row, whether the key comes as a text or as a number.
TEST_F(OraQueryTest, KeysOfATenDigitColumnBeyond32BitsFindTheirRows)
{
    // The table is created only if missing and then emptied, so the test does not depend on
    // whether it was there before. The keys lie on both sides of the 32-bit range: 2147483648 is
    // just one above the largest int.
    db->exec("CREATE TABLE IF NOT EXISTS vis_nr (nr numeric(10,0) PRIMARY KEY, bez varchar(20));"
             "TRUNCATE vis_nr;"
             "INSERT INTO vis_nr VALUES (7, 'sieben'), (9999999999, 'groß'), (-9999999999, 'klein'), "
             "(2147483648, 'knapp')");
    query.setSQL("select nr, bez from vis_nr order by bez");
    query.Open();
    // Everything below rests on this: were the column read as some other field type, the searches
    // would not exercise the integer field at all.
    ASSERT_EQ(query.FieldByName("NR")->DataType(), TFieldType::ftInteger);
    const struct {
        QVariant key;
        const char *bez;
    } cases[] = {
        { QVariant(QStringLiteral("9999999999")), "groß" },
        { QVariant(qint64(9999999999)), "groß" },
        { QVariant(-9999999999.0), "klein" },
        { QVariant(QStringLiteral("2147483648")), "knapp" },
        { QVariant(7), "sieben" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bez);
        EXPECT_EQ(query.Lookup("NR", c.key, "BEZ").toString(), c.bez);
        ASSERT_TRUE(query.Locate("NR", c.key, {}));
        EXPECT_EQ(query.FieldByName("BEZ")->AsString(), c.bez);
    }
    // Twenty digits do not fit into 64 bits either, where the largest value is
    // 9223372036854775807. Such a key must simply find nothing instead of being cut down to some
    // other number.
    EXPECT_FALSE(query.Locate("NR", QStringLiteral("99999999999999999999"), {}));
    // 9999999999 - 2 * 4294967296 = 1410065407, so a comparison of the low 32 bits alone would
    // wrongly find the row 'groß'.
    EXPECT_FALSE(query.Locate("NR", QStringLiteral("1410065407"), {})) << "9999999999 cut to its low 32 bits";
}

TEST_F(OraQueryTest, AQueryWithAHeldCursorOutlivesItsSession)
{
    // Held by pointer so that the session can be freed while the reader is still open. As plain
    // locals the two would go in the opposite order, the reader first.
    auto own = std::make_unique<TOraSession>();
    own->Server = db->conninfo();
    own->Connect();
    TOraQuery reader;
    reader.Session = own.get();
    openInBatches(reader, "select sid from vis_q order by sid");
    EXPECT_EQ(reader.Fields(0)->AsInteger(), 1);
    own.reset();
    // The held cursor went with the session's connection; closing must not reach the freed session.
    reader.Close();
    EXPECT_FALSE(reader.Active());
}

TEST_F(OraQueryTest, PostAndDeleteWriteTheUpdatingTableOnly)
{
    // KURZ comes from the joined table and is changed along with BEZ. Only columns of the updating
    // table may be written, so the post succeeds, BEZ arrives and vis_kat keeps "eins".
    query.setSQL("select q.id, q.bez, k.kurz from vis_q q left join vis_kat k on k.sid = q.sid where q.sid <= 2 "
                 "order by q.sid");
    query.setUpdatingTable("VIS_Q");
    query.KeyFields = "ID";
    query.Open();
    query.Edit();
    query.FieldByName("BEZ")->setAsString("geändert");
    query.FieldByName("KURZ")->setAsString("nie");
    query.Post();
    EXPECT_EQ(session.execute("select bez from vis_q where id = 'ID1'").textValue(0, 0), "geändert");
    EXPECT_EQ(session.execute("select kurz from vis_kat where sid = 1").textValue(0, 0), "eins");

    query.Append();
    query.FieldByName("ID")->setAsString("NEU");
    query.FieldByName("BEZ")->setAsString("neu");
    query.Post();
    EXPECT_EQ(session.execute("select bez from vis_q where id = 'NEU'").textValue(0, 0), "neu");
    // After the post the cursor stands on the appended row, so this deletes NEU, found by its key,
    // and not one of the rows read at the open.
    query.Delete();
    EXPECT_EQ(session.execute("select count(*) from vis_q where id = 'NEU'").textValue(0, 0), "0");
    session.Commit();
}

// A double holds up to 17 digits: a numeric column gets every one of them, whether the value is posted or bound to a
// parameter, as the provider's apply writes it.
TEST_F(OraQueryTest, DecimalsReachANumericColumnWithEveryDigitOfTheirDouble)
{
    // 0.1 + 0.2 is the hardest case: it takes 17 significant digits to tell it from 0.3. WERT is
    // numeric without precision or scale, so the server keeps the digits just as they were sent
    // and the text read back shows them.
    const struct {
        double value;
        const char *stored;
    } cases[] = {
        { 1234567890123.456, "1234567890123.456" },
        { 0.1 + 0.2, "0.30000000000000004" },
        { -987654321.0123456, "-987654321.0123456" },
        { 2.5, "2.5" },
    };
    query.setSQL("select id, wert from vis_zahl order by id");
    query.KeyFields = "ID";
    query.Open();
    const auto stored = [&](int id) {
        return session.execute(QStringLiteral("select CAST(wert AS text) from vis_zahl where id = %1").arg(id))
            .textValue(0, 0);
    };
    int id = 0;
    for (const auto &c : cases) {
        query.Append();
        query.FieldByName("ID")->setAsInteger(++id);
        query.FieldByName("WERT")->setAsFloat(c.value);
        query.Post();
        EXPECT_EQ(stored(id), c.stored) << "inserted " << c.stored;
    }
    // Back to the row with id 1, which was inserted with the first value; it now gets the third,
    // so that the update path is checked as well as the insert.
    query.First();
    query.Edit();
    query.FieldByName("WERT")->setAsFloat(cases[2].value);
    query.Post();
    EXPECT_EQ(stored(1), cases[2].stored) << "updated";

    TOraQuery bound;
    bound.Session = &session;
    // Three decimal places are just enough for 1234567890123.456. The cast therefore rounds
    // nothing away, and a missing digit can only come from the binding.
    bound.setSQL("select CAST(CAST(:wert AS numeric(20,3)) AS varchar(40)) as t from dual");
    bound.Params.ParamByName("wert").setAsFloat(cases[0].value);
    bound.Open();
    EXPECT_EQ(bound.FieldByName("T")->AsString(), cases[0].stored);
    session.Rollback();
}

TEST_F(OraQueryTest, ASubSelectInTheSelectListIsNotTheTableWritten)
{
    // No updating table is named here, so the table to write is taken from the statement. It has
    // to be vis_kat from the outer FROM, although vis_q appears earlier in the text.
    query.setSQL("select k.sid, (select max(q.bez) from vis_q q where q.sid = k.sid) as bez from vis_kat k");
    query.KeyFields = "SID";
    query.Open();
    query.Delete();
    EXPECT_EQ(session.execute("select count(*) from vis_kat").textValue(0, 0), "0");
    EXPECT_EQ(session.execute("select count(*) from vis_q where sid = 1").textValue(0, 0), "1");
    // Brings the deleted row of vis_kat back; the count of 1 at the end of the test depends on it.
    session.Rollback();
    query.Close();

    // A sub-select in the FROM clause has no table to write.
    query.setSQL("select * from (select sid, kurz from vis_kat) k");
    query.Open();
    // Caught by hand, since the error code is to be checked as well as the type of the exception.
    try {
        query.Delete();
        FAIL() << "deleted without a table";
    } catch (const EOraError &e) {
        EXPECT_EQ(e.ErrorCode(), 99);
    }
    EXPECT_EQ(session.execute("select count(*) from vis_kat").textValue(0, 0), "1");
}

// The rewritten forms as the server takes them.
TEST_F(OraQueryTest, OracleFormsRunOnTheServer)
{
    struct Case {
        const char *sql;
        const char *value;
    } const cases[] = {
        { "select listagg(bez, '/') within group (order by sid desc) over (partition by sid / 10) from vis_q "
          "where sid <= 3 order by sid",
            "Bez 3/Bez 2/Bez 1" },
        { "select listagg(bez) within group (order by sid) over () from vis_q where sid <= 2", "Bez 1Bez 2" },
        { "select bez from vis_q q where sid = 2 for update of betrag", "Bez 2" },
        { "select (ARRAY['a', 'b', 'c'])[2:3] /* alt: /* :p */ from dual where :q = 'q'", "{b,c}" },
        { "select E'\\' :p' || :q from dual", "' :pq" },
    };
    for (const auto &c : cases) {
        query.setSQL(QString::fromUtf8(c.sql));
        // Gives each parameter found the value "q". Statements without parameters pass through
        // untouched, and the fourth case needs this value for its condition to hold.
        for (int i = 0; i < query.Params.Count(); ++i)
            query.Params[i].setAsString("q");
        query.Open();
        EXPECT_EQ(query.Fields(0)->AsString(), QString::fromUtf8(c.value)) << c.sql;
        query.Close();
    }
    // Ends the transaction, and with it the row lock taken by the "for update" case.
    session.Rollback();
}

TEST_F(OraQueryTest, PostOfAVanishedRowFailsAndStaysInEdit)
{
    query.setSQL("select id, bez from vis_q where sid = 1");
    query.KeyFields = "ID";
    query.Open();
    // The row goes after it was read and before it is written, so the update matches no row. That
    // has to count as an error, and the dataset stays in edit state so that the typed value is not
    // lost.
    db->exec("DELETE FROM vis_q WHERE sid = 1");
    query.Edit();
    query.Fields(1)->setAsString("x");
    EXPECT_THROW(query.Post(), EOraError);
    EXPECT_EQ(query.State(), TDataSetState::dsEdit);
    query.Cancel();
}

// Another session's DDL puts a new table in the place of the one the session wrote before (an update run): posts
// reach the new table, instead of none of its columns being written while the post reported success.
TEST_F(OraQueryTest, PostsReachATableThatAnotherSessionMadeAnew)
{
    const auto makeTable = [] {
        db->exec("DROP TABLE IF EXISTS vis_neu;"
                 "CREATE TABLE vis_neu (id varchar(10) PRIMARY KEY, bez varchar(20));"
                 "INSERT INTO vis_neu VALUES ('1', 'alt')");
    };
    // Writes the table twice, as an update of row 1 and as an insert of row 2, since both need the
    // table's columns. The commit at the end is needed for the next makeTable too: DROP TABLE
    // waits for a transaction that has used the table, and here both run in one thread.
    const auto post = [this](const QString &Bez) {
        query.Close();
        query.setSQL("select id, bez from vis_neu order by id");
        query.setUpdatingTable("VIS_NEU");
        query.KeyFields = "ID";
        query.Open();
        query.Edit();
        query.FieldByName("BEZ")->setAsString(Bez);
        query.Post();
        query.Append();
        query.FieldByName("ID")->setAsString("2");
        query.FieldByName("BEZ")->setAsString(Bez);
        query.Post();
        session.Commit();
    };
    makeTable();
    post("eins");
    // The new table has the same name and the same columns, so nothing in the statement tells the
    // session that what it knows belongs to a table that is gone.
    makeTable();
    ASSERT_NO_THROW(post("zwei"));
    EXPECT_EQ(db->scalar("SELECT string_agg(id || '=' || bez, ',' ORDER BY id) FROM vis_neu"), "1=zwei,2=zwei");
    query.Close();
    db->exec("DROP TABLE vis_neu");
}

TEST_F(OraQueryTest, CachedUpdatesWriteOnApply)
{
    openCachedAndChangeFirstRow();
    query.Next();
    query.Delete();
    EXPECT_TRUE(query.UpdatesPending());
    // Read through the query's own session, which would see even uncommitted writes: the old value
    // proves that nothing was sent before the apply.
    EXPECT_EQ(session.execute("select bez from vis_q where id = 'ID1'").textValue(0, 0), "Bez 1");
    query.ApplyUpdates();
    EXPECT_FALSE(query.UpdatesPending());
    EXPECT_EQ(session.execute("select bez from vis_q where id = 'ID1'").textValue(0, 0), "eins");
    EXPECT_EQ(session.execute("select count(*) from vis_q where id = 'ID2'").textValue(0, 0), "0");
}

TEST_F(OraQueryTest, PersistentFieldsInAnotherOrderWriteTheirOwnColumns)
{
    QObject owner;
    TOraQuery ordered;
    ordered.Session = &session;
    // The fields stand in the order A, K, B while the statement selects k, a, b, so no field's
    // index matches its column for the first two. Values must therefore be matched by name. The
    // fields belong to owner, which is declared before the query and so outlives it.
    for (const char *name : { "A", "K", "B" }) {
        auto *field = new TStringField(&owner);
        field->setFieldName(name);
        field->setSize(10);
        field->setDataSet(&ordered);
    }
    ordered.setSQL("select k, a, b from vis_ord order by k");
    ordered.KeyFields = "K";
    ordered.Open();
    ordered.Next();
    ordered.Edit();
    ordered.FieldByName("A")->setAsString("geändert");
    ordered.Post();
    // The values are set in a third order, B, K, A, which must not matter either. Together with
    // the delete of row 1 this leaves "2:geändert:b2" and "3:a3:b3".
    ordered.Append();
    ordered.FieldByName("B")->setAsString("b3");
    ordered.FieldByName("K")->setAsString("3");
    ordered.FieldByName("A")->setAsString("a3");
    ordered.Post();
    ordered.First();
    ordered.Delete();
    EXPECT_EQ(
        session.execute("select string_agg(k || ':' || a || ':' || b, ',' order by k) from vis_ord").textValue(0, 0),
        "2:geändert:b2,3:a3:b3");
}

TEST_F(OraQueryTest, FailedApplyKeepsEveryChangePendingAndWritesNothing)
{
    openCachedAndChangeFirstRow();
    query.Next();
    query.Edit();
    query.Fields(1)->setAsString("zwei");
    query.Post();
    // Makes the second of the two pending updates fail: ID1 is written first, then ID2 is no
    // longer found. The apply must take back the first write and keep both changes pending.
    db->exec("DELETE FROM vis_q WHERE id = 'ID2'");

    EXPECT_THROW(query.ApplyUpdates(), EOraError);
    EXPECT_TRUE(query.UpdatesPending());
    EXPECT_EQ(session.execute("select bez from vis_q where id = 'ID1'").textValue(0, 0), "Bez 1")
        << "the row written before the failure is undone";

    // The caller gives up, mends the cause and applies again: every change is still there to be written.
    session.Rollback();
    db->exec("INSERT INTO vis_q VALUES ('ID2', 2, 'Bez 2', 1)");
    query.ApplyUpdates();
    EXPECT_FALSE(query.UpdatesPending());
    // The final check reads through the helper's connection, which sees the applied rows only
    // after this commit.
    session.Commit();
    EXPECT_EQ(db->scalar("select string_agg(bez, ',' order by sid) from vis_q where sid <= 2"), "eins,zwei");
}

TEST_F(OraQueryTest, ErrorOffsetAndExecute)
{
    query.setSQL("select id, bogus from vis_q");
    EXPECT_THROW(query.Open(), EOraError);
    EXPECT_FALSE(query.Active());
    EXPECT_TRUE(query.HasErrorPosition());
    // The offset counts from zero in the SQL as the caller wrote it, so "bogus" is at 11 here.
    EXPECT_EQ(query.ErrorOffset(), query.SQL().indexOf("bogus"));
    // The server counts characters, not UTF-16 units.
    query.setSQL(QString::fromUtf8("select '\U0001F600\U0001F600' as s, sysdate, bogus from vis_q"));
    EXPECT_THROW(query.Open(), EOraError);
    EXPECT_EQ(query.ErrorOffset(), query.SQL().indexOf("bogus"));
    query.setSQL("update vis_q set bez = :b where sid <= 10");
    query.Params[0].setAsString("zehn");
    // Runs without a rollback in between, so the failed opens must not leave the session in an
    // aborted transaction. A statement that succeeds also clears the old error position.
    query.Execute();
    EXPECT_EQ(query.RowsAffected(), 10);
    EXPECT_FALSE(query.HasErrorPosition());
}

} // namespace

TEST_F(OraQueryTest, RefreshRecordReadsTheCurrentRowAgainByItsId)
{
    query.setSQL("select id, bez from vis_q where sid <= :bis order by sid");
    query.Params.ParamByName("bis").setAsInteger(3);
    // Only bis is set by the test; MAIN_ID has to be filled from the ID of the current row when
    // the record is refreshed.
    query.SQLRefresh = "select id, bez from vis_q where sid <= :bis and id = :MAIN_ID";
    query.Open();
    query.Next();
    // Changes row 1 too, although only row 2 is refreshed. Row 1 still showing "Bez 1" afterwards
    // proves that a single row was read again and not the whole result.
    db->exec("UPDATE vis_q SET bez = 'neu' WHERE sid IN (1, 2)");
    query.RefreshRecord();
    EXPECT_EQ(query.FieldByName("bez")->AsString(), "neu");
    EXPECT_EQ(query.FieldByName("bez")->OldValue().toString(), "neu") << "read as stored";
    EXPECT_EQ(query.RecNo(), 2);
    query.First();
    EXPECT_EQ(query.FieldByName("bez")->AsString(), "Bez 1") << "the other rows stay";

    db->exec("DELETE FROM vis_q WHERE sid = 1");
    query.RefreshRecord();
    EXPECT_EQ(query.FieldByName("bez")->AsString(), "Bez 1") << "a row no longer found stays";
}

// The session keeps the declared types of a table's columns; another session may change one meanwhile (a schema
// update while the clerk works). A query opened again reads its values as a new session does.
TEST_F(OraQueryTest, AColumnTypeChangedByAnotherSessionIsReadAsItIsNow)
{
    // The changes go from integer to a numeric with decimals, from text to a date and from numeric
    // to a domain over text. With the type remembered from the first open, 12.5 for instance would
    // still be treated as an integer.
    const struct {
        const char *before;
        const char *change;
    } cases[] = {
        { "wert integer", "ALTER TABLE vis_typ ALTER COLUMN wert TYPE numeric(10,2); UPDATE vis_typ SET wert = 12.5" },
        { "wert varchar(10)", "ALTER TABLE vis_typ ALTER COLUMN wert TYPE date USING DATE '2026-12-18'" },
        { "wert numeric",
            "CREATE DOMAIN vis_typ_clob AS text;"
            "ALTER TABLE vis_typ ALTER COLUMN wert TYPE vis_typ_clob USING 'lang ' || wert" },
    };
    const auto described = [](TOraQuery &q) -> QString {
        const TField *f = q.FieldByName("WERT");
        return f->className() + QLatin1Char(' ') + f->AsString();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        // The table is dropped before the domain, because PostgreSQL refuses to drop a domain that
        // a column still uses.
        db->exec(
            QStringLiteral("DROP TABLE IF EXISTS vis_typ; DROP DOMAIN IF EXISTS vis_typ_clob;"
                           "CREATE TABLE vis_typ (id integer PRIMARY KEY, %1); INSERT INTO vis_typ VALUES (1, '12')")
                .arg(QLatin1String(c.before)));
        query.setSQL("select id, wert from vis_typ");
        // This first open lets the session learn the column types as they are before the change;
        // without it there would be nothing outdated to read by.
        query.Open();
        query.Close();
        db->exec(c.change);
        query.Open();
        // A session connected only after the change cannot know the earlier type, so its query
        // gives the values to compare with.
        TOraSession other;
        other.Server = db->conninfo();
        other.Connect();
        TOraQuery fresh;
        fresh.Session = &other;
        fresh.setSQL("select id, wert from vis_typ");
        fresh.Open();
        EXPECT_EQ(described(query), described(fresh));
        query.Close();
    }
    db->exec("DROP TABLE vis_typ; DROP DOMAIN IF EXISTS vis_typ_clob");
}

// The session keeps the names of a table's columns as well; another session may rename one and add a column under
// its old name. A field is written to the column it was read from, whether the query names it or an alias.
TEST_F(OraQueryTest, AColumnRenamedByAnotherSessionIsWrittenUnderItsNameOfNow)
{
    // After the change BEZ_ALT is the old column with 'alt' in it and BEZ a new, empty one. The
    // first three statements read the old column, the third under an alias; the last reads the new
    // one.
    const struct {
        const char *sql;
        const char *field;
    } cases[] = {
        { "select * from vis_ren", "BEZ_ALT" },
        { "select id, bez_alt from vis_ren", "BEZ_ALT" },
        { "select id, bez_alt as frueher from vis_ren", "FRUEHER" },
        { "select id, bez as neu from vis_ren", "NEU" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        db->exec("DROP TABLE IF EXISTS vis_ren; CREATE TABLE vis_ren (id integer PRIMARY KEY, bez varchar(20));"
                 "INSERT INTO vis_ren VALUES (1, 'alt')");
        // Makes the session learn the name bez for the second column before that name passes to
        // another one.
        query.setSQL("select * from vis_ren");
        query.Open();
        query.Close();
        db->exec("ALTER TABLE vis_ren RENAME bez TO bez_alt; ALTER TABLE vis_ren ADD bez varchar(20)");
        query.setSQL(c.sql);
        query.setUpdatingTable("VIS_REN");
        query.KeyFields = "ID";
        query.Open();
        query.Edit();
        query.FieldByName(c.field)->setAsString("geaendert");
        query.Post();
        session.Commit();
        query.Close();
        // '-' stands for null. Writing the old column gives "geaendert/-" and writing the new one
        // "alt/geaendert", so a value that lands in the wrong column shows on both sides of the
        // slash.
        EXPECT_EQ(db->scalar("SELECT coalesce(bez_alt, '-') || '/' || coalesce(bez, '-') FROM vis_ren"),
            QString::fromLatin1(c.field) == "NEU" ? "alt/geaendert" : "geaendert/-");
    }
    db->exec("DROP TABLE vis_ren");
}
