// The session on the real cluster: Oracle's transaction behaviour, sharing, errors and binding.
#include "platform/core/SqlQuote.h"
#include "platform/dataset/Params.h"
#include "platform/odac/OraCursor.h"
#include "platform/odac/OraError.h"
#include "platform/odac/OraRowSource.h"
#include "platform/odac/OraSession.h"
#include "platform/odac/OraWritePipeline.h"
#include "tests/support/ExpectOraError.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class OraSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        db->exec(
            "CREATE TABLE probe (id integer PRIMARY KEY, txt varchar(20));"
            "CREATE TABLE parent (id integer PRIMARY KEY);"
            "CREATE TABLE child (id integer PRIMARY KEY, parent_id integer CONSTRAINT child_parent REFERENCES parent);"
            "CREATE SCHEMA IF NOT EXISTS vorlin;" // the template holds the package
            "CREATE FUNCTION vorlin.const_answer() RETURNS integer LANGUAGE sql AS $$ SELECT 42 $$;"
            "CREATE FUNCTION vorlin.fail() RETURNS integer LANGUAGE plpgsql AS "
            "$$ BEGIN RAISE EXCEPTION 'Meldung ist gesperrt' USING ERRCODE = 'O2001'; END $$;"
            "CREATE FUNCTION vorlin.probe_count() RETURNS bigint LANGUAGE sql STABLE AS "
            "$$ SELECT count(*) FROM probe $$;"
            "CREATE FUNCTION vorlin.probe_touch() RETURNS bigint LANGUAGE sql AS "
            "$$ UPDATE probe SET txt = txt; SELECT count(*) FROM probe $$;"
            // Unquoted, the server lowers the ASCII letters of a name alone: this one is "probe_Ändern".
            "CREATE FUNCTION vorlin.PROBE_ÄNDERN() RETURNS bigint LANGUAGE sql AS "
            "$$ UPDATE probe SET txt = txt; SELECT count(*) FROM probe $$;");
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        db->exec("TRUNCATE probe, child, parent");
        session.Server = db->conninfo();
        session.Connect();
    }

    QString count(const QString &where = "true") const
    {
        return db->scalar("SELECT count(*) FROM probe WHERE " + where);
    }

    static TestDatabase *db;
    TOraSession session;
};
TestDatabase *OraSessionTest::db = nullptr;

TEST_F(OraSessionTest, FailedStatementIsUndoneAloneAndTheTransactionGoesOn)
{
    session.execute("insert into probe values (1, 'a')");
    EXPECT_THROW(session.execute("insert into probe values (1, 'dup')"), EOraError);
    session.execute("insert into probe values (2, 'b')");
    EXPECT_EQ(count(), "0") << "nothing is visible before the commit";
    session.execute("commit");
    EXPECT_EQ(count(), "2");
}

// A text the server finds nothing to run in (comments only, a lone ";") leaves the transaction as it was: the work
// before and after it is committed, instead of the transaction being left aborted by an undo to a savepoint that the
// server had released, so that every later statement failed and the commit rolled all of it back.
TEST_F(OraSessionTest, ATextWithoutAStatementLeavesTheTransactionUsable)
{
    const char *texts[] = { "-- update probe set txt = 'aus'", "/* aus */", ";" };
    int id = 0;
    for (const char *text : texts) {
        session.execute(QStringLiteral("insert into probe values (%1, 'vorher')").arg(++id));
        try {
            session.execute(text);
        } catch (const EOraError &) {
            // Whether such a text is an error is not the point here.
        }
        session.execute(QStringLiteral("insert into probe values (%1, 'nachher')").arg(++id));
        EXPECT_NO_THROW(session.Commit()) << text;
    }
    EXPECT_EQ(count(), "6");
}

// A parameter the server cannot place (":X IS NOT NULL") goes again as text; inside a transaction the failed try is
// undone alone and the work before it stays.
TEST_F(OraSessionTest, AnUntypedParameterGoesAgainAsTextInsideATransaction)
{
    session.execute("insert into probe values (1, 'a')");
    TParams params;
    params.CreateParam(TFieldType::ftString, "X").setAsString("b");
    EXPECT_EQ(session.execute("select count(*) from probe where :X IS NOT NULL", &params).textValue(0, 0), "1");
    session.execute("insert into probe values (2, 'b')");
    session.Commit();
    EXPECT_EQ(count(), "2");
}

TEST_F(OraSessionTest, RollbackStatementDiscardsPendingWork)
{
    session.execute("insert into probe values (1, 'a')");
    session.execute("ROLLBACK;");
    session.execute("insert into probe values (2, 'b')");
    session.Commit();
    EXPECT_EQ(count(), "1");
    EXPECT_EQ(count("id = 2"), "1");
}

TEST_F(OraSessionTest, DdlCommitsPendingWorkEvenWhenItFails)
{
    session.execute("insert into probe values (1, 'a')");
    EXPECT_THROW(session.execute("drop table does_not_exist"), EOraError);
    EXPECT_EQ(count(), "1");
    session.execute("insert into probe values (2, 'b')");
    session.execute("create table scratch (x integer);");
    EXPECT_EQ(count(), "2");
    session.execute("drop table scratch");
}

TEST_F(OraSessionTest, LogOffCommitsButASharedSessionsDetachDoesNot)
{
    {
        TOraSession clone;
        clone.AssignConnect(&session);
        clone.execute("insert into probe values (1, 'from clone')");
        EXPECT_EQ(session.execute("select count(*) from probe").textValue(0, 0), "1") << "one transaction";
        clone.Disconnect();
        EXPECT_TRUE(session.Connected());
    }
    EXPECT_EQ(count(), "0");
    session.Disconnect();
    EXPECT_EQ(count(), "1");
}

TEST_F(OraSessionTest, ForUpdateLockIsHeldUntilCommit)
{
    db->exec("INSERT INTO probe VALUES (1, 'a')");
    session.execute("select * from probe where id = 1 for update");
    TOraSession other;
    other.Server = db->conninfo();
    other.Connect();
    EXPECT_ORA_ERROR(other.execute("select * from probe where id = 1 for update nowait"), 54)
        << "the row should be locked";
    session.Commit();
    EXPECT_NO_THROW(other.execute("select * from probe where id = 1 for update nowait"));
}

TEST_F(OraSessionTest, ServerErrorsCarryOracleNumbersAndTexts)
{
    db->exec("INSERT INTO parent VALUES (1); INSERT INTO child VALUES (1, 1); INSERT INTO probe VALUES (1, 'a')");
    struct Case {
        const char *sql;
        int code;
        const char *firstLine;
    } const cases[] = {
        { "select * from no_such_table", 942, "ORA-00942: table or view does not exist" },
        { "insert into probe values (1, 'x')", 1, "ORA-00001: unique constraint (PUBLIC.PROBE_PKEY) violated" },
        { "insert into child values (2, 7)", 2291,
            "ORA-02291: integrity constraint (PUBLIC.CHILD_PARENT) violated - parent key not found" },
        { "delete from parent", 2292,
            "ORA-02292: integrity constraint (PUBLIC.CHILD_PARENT) violated - child record found" },
        { "select vorlin.fail() from dual", 20001, "ORA-20001: Meldung ist gesperrt" },
        { "insert into probe (txt) values ('x')", 1400, nullptr },
        { "select 1 frm dual", 900, nullptr },
    };
    for (const auto &c : cases) {
        try {
            session.execute(c.sql);
            ADD_FAILURE() << c.sql << " did not fail";
        } catch (const EOraError &e) {
            EXPECT_EQ(e.ErrorCode(), c.code) << c.sql;
            if (c.firstLine) {
                EXPECT_EQ(e.message().section('\n', 0, 0).toStdString(), c.firstLine);
            }
            EXPECT_TRUE(e.message().endsWith('\n'));
        }
    }
}

TEST_F(OraSessionTest, ErrorOffsetPointsIntoTheCallersText)
{
    const QString sql = "select sysdate, :a, bogus from dual";
    TParams params;
    params.CreateParam(TFieldType::ftString, "a").setAsString("x");
    try {
        session.execute(sql, &params);
        FAIL();
    } catch (const EOraError &e) {
        EXPECT_EQ(e.ErrorOffset(), sql.indexOf("bogus"));
    }
}

// Inside a transaction a statement travels with its savepoint: its failure keeps its position, is undone alone,
// and the transaction's earlier and later work stays.
TEST_F(OraSessionTest, InsideATransactionAFailureKeepsItsOffsetAndTheWorkAroundIt)
{
    session.execute("insert into probe values (1, 'a')");
    const QString sql = "update probe set txt = bogus where id = 1";
    try {
        session.execute(sql);
        FAIL();
    } catch (const EOraError &e) {
        EXPECT_EQ(e.ErrorOffset(), sql.indexOf("bogus"));
    }
    EXPECT_EQ(session.execute("select txt from probe where id = 1").textValue(0, 0), "a");
    session.execute("insert into probe values (2, 'b')");
    session.Commit();
    EXPECT_EQ(count(), "2");
}

TEST_F(OraSessionTest, ParametersBindByNameAndEmptyTextIsNull)
{
    TParams params;
    params.CreateParam(TFieldType::ftInteger, "ID").setAsInteger(7);
    params.CreateParam(TFieldType::ftString, "TXT").setAsString("");
    session.execute("insert into probe values (:id, :txt)", &params);
    params.ParamByName("txt").setAsString("sieben");
    session.execute("update probe set txt = :TXT where id = :Id and :id > 0", &params);
    EXPECT_EQ(session.execute("select txt from probe where id = 7").textValue(0, 0), "sieben");
    params.ParamByName("txt").setAsString("");
    session.execute("update probe set txt = :txt where id = :id", &params);
    EXPECT_TRUE(session.execute("select txt from probe where id = 7").isNullAt(0, 0));
    // A parameter whose type the server cannot infer is taken as text.
    EXPECT_EQ(session.execute("select count(*) from probe where :txt is null", &params).textValue(0, 0), "1");
}

// The server keeps no NUL in a text, and libpq would send a text only up to it: such a text is refused whole,
// never stored cut short, and the work before it stays.
TEST_F(OraSessionTest, ATextWithANulCharacterIsRefusedNotCutShort)
{
    session.execute("insert into probe values (1, 'a')");
    TParams params;
    params.CreateParam(TFieldType::ftInteger, "ID").setAsInteger(2);
    params.CreateParam(TFieldType::ftString, "TXT").setAsString(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"));
    EXPECT_THROW(session.execute("insert into probe values (:id, :txt)", &params), EOraError);
    session.Commit();
    EXPECT_EQ(count(), "1");
    EXPECT_THROW(session.execute("select count(*) from probe where txt = :txt", &params), EOraError);
}

// libpq sends a statement only up to a NUL character: the rest of a damaged script's statement, its where-clause
// above all, would be lost while the part before it ran on every row.
TEST_F(OraSessionTest, AStatementWithANulCharacterIsRefusedNotCutShort)
{
    session.execute("insert into probe values (1, 'a')");
    session.execute("insert into probe values (2, 'b')");
    const QString nul(QChar(0));
    const QString statements[] = {
        "update probe set txt = 'x'" + nul + " where id = 2",
        "delete from probe" + nul + " where id = 2",
        "begin update probe set txt = 'x'" + nul + " where id = 2; end;",
    };
    for (const QString &sql : statements)
        EXPECT_THROW(session.execute(sql), EOraError) << sql.toStdString();
    session.Commit();
    EXPECT_EQ(db->scalar("SELECT string_agg(id || ' ' || txt, '|' ORDER BY id) FROM probe"), "1 a|2 b");
}

// A value put into a statement's text has its quotes doubled, nothing else: a server set to read backslashes in a
// literal as escapes (standard_conforming_strings off, for the database or the role) would take one before a quote
// as the quote's escape and read the rest of the value as SQL.
TEST_F(OraSessionTest, QuotedValuesStayTextsWhereTheServerIsSetToBackslashEscapes)
{
    TOraSession legacy;
    legacy.Server = db->conninfo() + QStringLiteral(" options='-c standard_conforming_strings=off'");
    legacy.Connect();
    for (const QString &value : { QStringLiteral("C:\\temp\\neu"), QStringLiteral("\\' || current_user || '\\\\") })
        EXPECT_EQ(legacy.execute("select " + sqlQuoted(value) + " as t from dual").textValue(0, 0), value);
}

// A double column's value is read from the server's text of it: a server set to write fewer digits than bring the
// number back (extra_float_digits below 1, for the database or the role) would hand over another number.
TEST_F(OraSessionTest, DoublesReadBackExactlyWhereTheServerIsSetToWriteFewerDigits)
{
    TOraSession rounding;
    rounding.Server = db->conninfo() + QStringLiteral(" options='-c extra_float_digits=0'");
    rounding.Connect();
    const OraResult r = rounding.execute("select CAST(0.1 AS float8) + CAST(0.2 AS float8), "
                                         "CAST(1234567890123.456 AS float8), CAST(1e-300 AS float8) / 3 from dual");
    EXPECT_EQ(oraCellValue(r, 0, 0, TFieldType::ftFloat).toDouble(), 0.1 + 0.2);
    EXPECT_EQ(oraCellValue(r, 0, 1, TFieldType::ftFloat).toDouble(), 1234567890123.456);
    EXPECT_EQ(oraCellValue(r, 0, 2, TFieldType::ftFloat).toDouble(), 1e-300 / 3);
}

// The catalogue names the types of the columns read, and the field types follow from those names: a server set to
// quote every name it writes (quote_all_identifiers on, for the database or the role) would name "bytea" and "text"
// in quotes.
TEST_F(OraSessionTest, FieldTypesFollowTheColumnsWhereTheServerIsSetToQuoteEveryName)
{
    db->exec("CREATE TABLE IF NOT EXISTS akte (id integer PRIMARY KEY, inhalt text, scan bytea, bez varchar(40))");
    TOraSession quoting;
    quoting.Server = db->conninfo() + QStringLiteral(" options='-c quote_all_identifiers=on'");
    quoting.Connect();
    const QString sql = QStringLiteral("select id, inhalt, scan, bez from akte");
    OraCursor plain(&session), quoted(&quoting);
    plain.open(session.prepare(sql), nullptr, false, 0);
    quoted.open(quoting.prepare(sql), nullptr, false, 0);
    ASSERT_EQ(quoted.fields().size(), 4);
    EXPECT_EQ(quoted.fields().at(2).type, TFieldType::ftOraBlob);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quoted.fields().at(i).type, plain.fields().at(i).type) << i;
        EXPECT_EQ(quoted.fields().at(i).size, plain.fields().at(i).size) << i;
    }
}

TEST_F(OraSessionTest, PackageFunctionsWithoutBracketsAndSysdate)
{
    EXPECT_EQ(session.execute("select vorlin.CONST_ANSWER from dual").textValue(0, 0), "42");
    EXPECT_FALSE(session.execute("select sysdate from dual").textValue(0, 0).isEmpty());
    EXPECT_EQ(session.ServerVersion().section('.', 0, 0), "15");
    // As on Oracle, a NULL text adds nothing to a concatenation.
    EXPECT_EQ(
        session.execute("select CAST('a' AS varchar2(5)) || CAST(NULL AS varchar2(5)) from dual").textValue(0, 0), "a");
}

// Oracle's "||" takes NULL as an empty text, on either side, and numbers and dates as their texts (dates as the
// session writes them, ISO). Only the text the session is given changes: a PostgreSQL body keeps PostgreSQL's "||".
TEST_F(OraSessionTest, ConcatenationTakesNullAsAnEmptyTextAsOracleDoes)
{
    struct Case {
        const char *expression;
        const char *text; // nullptr: NULL
    } const cases[] = {
        { "' für ' || CAST(NULL AS varchar)", " für " },
        { "NULL || 'b'", "b" },
        { "'a'||CAST(NULL AS text)||'c'", "ac" },
        { "NULL || NULL", nullptr },
        { "CAST(NULL AS varchar) || ''", nullptr },
        { "'n=' || 1.5", "n=1.5" },
        { "'n=' || CAST(NULL AS numeric)", "n=" },
        { "7 || ' Stück'", "7 Stück" },
        { "1 || 2", "12" },
        { "'am ' || to_date('01.05.2024 13:14', 'dd.mm.yyyy hh24:mi')", "am 2024-05-01 13:14:00" },
        { "CAST(NULL AS timestamp(0)) || 'x'", "x" },
        // the precedence stays PostgreSQL's: "+" binds closer, LIKE less close
        { "'a' || 1 + 2", "a3" },
        { "CASE WHEN 'a' || NULL LIKE 'a%' THEN 'ja' END", "ja" },
        { "nvl('x' || CAST(NULL AS varchar), 'leer')", "x" },
    };
    for (const auto &c : cases) {
        const OraResult r = session.execute(QStringLiteral("select %1 from dual").arg(QString::fromUtf8(c.expression)));
        EXPECT_EQ(r.isNullAt(0, 0), c.text == nullptr) << c.expression;
        if (c.text) {
            EXPECT_EQ(r.textValue(0, 0), QString::fromUtf8(c.text)) << c.expression;
        }
    }
    TParams params;
    params.CreateParam(TFieldType::ftString, "A").setAsString("x");
    params.CreateParam(TFieldType::ftString, "B").setAsString("");
    EXPECT_EQ(session.execute("select :B || :A || :B from dual", &params).textValue(0, 0), "x");
    session.execute("begin insert into probe values (1, 'a' || NULL); end;");
    EXPECT_EQ(session.execute("select txt from probe where id = 1").textValue(0, 0), "a");
    session.execute(
        "create or replace function probe_concat(a text) returns text language sql as $$ select 'x' || a $$");
    EXPECT_TRUE(session.execute("select probe_concat(NULL) from dual").isNullAt(0, 0));
}

TEST_F(OraSessionTest, SqlInsideABlockIsRewrittenAsAPlainStatementIs)
{
    session.execute("insert into probe values (1, 'c')");
    session.execute("insert into probe values (2, 'a')");
    session.execute("insert into probe values (3, 'b')");
    const QString query = "select listagg(txt, ',') within group (order by txt) from probe where id < 10";
    const QString plain = session.execute(query).textValue(0, 0);
    EXPECT_EQ(plain, "a,b,c");
    session.execute(
        "declare v varchar2(20);\n"
        "begin\n"
        "  select listagg(txt, ',') within group (order by txt) into v from probe where id < 10;\n"
        "  insert into probe values (10, v);\n"
        "  for r in (select listagg(txt, ',') within group (order by txt) s from probe where id < 10) loop\n"
        "    insert into probe values (11, r.s);\n"
        "  end loop;\n"
        "  insert into probe values (12, 'listagg(txt) x');\n"
        "end;");
    EXPECT_EQ(session.execute("select txt from probe where id = 10").textValue(0, 0), plain);
    EXPECT_EQ(session.execute("select txt from probe where id = 11").textValue(0, 0), plain);
    EXPECT_EQ(session.execute("select txt from probe where id = 12").textValue(0, 0), "listagg(txt) x");
}

TEST_F(OraSessionTest, UnparsableTableNameIsNoTableAndKeepsTheTransaction)
{
    session.execute("insert into probe values (1, 'a')");
    for (const char *name : { "a b", "\"abc", "a.b.c.d", "no_such_table" }) {
        QString quoted = "stale";
        EXPECT_EQ(session.tableOid(name, &quoted), 0u) << name;
        EXPECT_TRUE(quoted.isEmpty()) << name;
    }
    QString quoted;
    EXPECT_NE(session.tableOid("PROBE", &quoted), 0u);
    EXPECT_EQ(quoted, "probe");
    session.execute("insert into probe values (2, 'b')");
    session.Commit();
    EXPECT_EQ(count(), "2");
}

// A table's lookup is kept for the session: a name that found nothing is asked again, and the session's own DDL
// (a temporary table that hides the name included) makes every name be looked up anew.
TEST_F(OraSessionTest, TableLookupsAreKeptUntilTheSessionsOwnDdl)
{
    EXPECT_EQ(session.tableOid("probe_look"), 0u);
    db->exec("CREATE TABLE probe_look (id integer)");
    const unsigned first = session.tableOid("probe_look");
    EXPECT_NE(first, 0u);
    EXPECT_EQ(session.tableOid("probe_look"), first);
    session.execute("create temp table probe_look (id integer)");
    const unsigned temporary = session.tableOid("probe_look");
    EXPECT_NE(temporary, 0u);
    EXPECT_NE(temporary, first);
    session.execute("drop table probe_look");
    EXPECT_EQ(session.tableOid("probe_look"), first);
    session.execute("drop table probe_look");
    EXPECT_EQ(session.tableOid("probe_look"), 0u);
    session.execute("create table probe_look (id integer)");
    QString quoted;
    const unsigned again = session.tableOid("probe_look", &quoted);
    EXPECT_NE(again, 0u);
    EXPECT_NE(again, first);
    EXPECT_EQ(quoted, "probe_look");
    session.execute("drop table probe_look");
}

TEST_F(OraSessionTest, TableColumnNamesFollowTheSessionsOwnDdl)
{
    EXPECT_EQ(session.tableColumnNames("probe"), (QSet<QString> { "ID", "TXT" }));
    EXPECT_TRUE(session.tableColumnNames("no_such_table").isEmpty());
    session.execute("create table probe_cols (id integer)");
    EXPECT_EQ(session.tableColumnNames("probe_cols"), QSet<QString> { "ID" });
    session.execute("alter table probe_cols add deleted integer");
    EXPECT_EQ(session.tableColumnNames("probe_cols"), (QSet<QString> { "ID", "DELETED" }));
    session.execute("drop table probe_cols");
    EXPECT_TRUE(session.tableColumnNames("probe_cols").isEmpty());
}

TEST_F(OraSessionTest, EndingWorkOnALostConnectionReportsItsLoss)
{
    const std::pair<const char *, void (TOraSession::*)()> ends[] = {
        { "Commit", &TOraSession::Commit },
        { "Disconnect", &TOraSession::Disconnect },
    };
    for (const auto &[name, end] : ends) {
        TOraSession lost;
        lost.Server = db->conninfo();
        lost.Connect();
        lost.execute("insert into probe values (1, 'a')");
        const QString pid = lost.execute("select pg_backend_pid()").textValue(0, 0);
        db->exec("SELECT pg_terminate_backend(" + pid + ", 10000)");
        EXPECT_ORA_ERROR(lost.execute("insert into probe values (2, 'b')"), 3113) << name;
        EXPECT_FALSE(lost.Connected());
        try {
            (lost.*end)();
            ADD_FAILURE() << name << ": the pending work was lost, not committed";
        } catch (const EOraError &e) {
            EXPECT_EQ(e.message().section('\n', 0, 0), "ORA-03114: not connected to ORACLE") << name;
        }
        EXPECT_NO_THROW(lost.Commit()) << name << ": nothing is pending any more";
        EXPECT_EQ(count(), "0");
    }
}

// The commit is the first statement to meet the dropped connection: a lost connection, not a rolled-back
// transaction that the server refused.
TEST_F(OraSessionTest, ACommitThatFindsTheConnectionGoneReportsItsLoss)
{
    session.execute("insert into probe values (1, 'a')");
    const QString pid = session.execute("select pg_backend_pid()").textValue(0, 0);
    db->exec("SELECT pg_terminate_backend(" + pid + ", 10000)");
    EXPECT_ORA_ERROR(session.Commit(), 3113);
    EXPECT_FALSE(session.Connected());
    EXPECT_NO_THROW(session.Commit()) << "nothing is pending any more";
    EXPECT_EQ(count(), "0");
}

// Whether a statement left the session inside a transaction that holds a lock on probe: another session's
// ALTER TABLE then runs into its lock timeout (ORA-00054) instead of waiting.
TEST_F(OraSessionTest, OnlyStatementsThatMayWriteBeginATransaction)
{
    db->exec("INSERT INTO probe VALUES (1, 'a')");
    TOraSession other;
    other.Server = db->conninfo();
    other.Connect();
    other.execute("select set_config('lock_timeout', '300', false) from dual");
    const struct {
        const char *sql;
        bool holdsLock;
    } cases[] = {
        { "select * from probe", false },
        { "select p.id, (select max(q.txt) from probe q where q.id = p.id) from probe p where p.id = 1", false },
        { "select vorlin.probe_count() from dual", false },
        { "select count(*) from probe where id > 0", false },
        { "select * from probe where id = 1 for update", true },
        { "select * from probe where id = 1 for share", true },
        { "select vorlin.probe_touch() from dual", true },
        { "select vorlin.PROBE_ÄNDERN() from dual", true },
        { "insert into probe values (2, 'b')", true },
        { "with d as (delete from probe where id = 2 returning id) select count(*) from d", true },
    };
    for (const auto &c : cases) {
        session.execute(c.sql);
        bool blocked = false;
        try {
            other.execute("alter table probe alter column txt set default 'x'");
        } catch (const EOraError &e) {
            EXPECT_EQ(e.ErrorCode(), 54) << c.sql;
            blocked = true;
        }
        EXPECT_EQ(blocked, c.holdsLock) << c.sql;
        session.Rollback();
    }
}

TEST_F(OraSessionTest, AReadInsideATransactionSeesItsWorkAndPackageStateSurvivesEitherWay)
{
    session.execute("insert into probe values (1, 'a')");
    EXPECT_EQ(session.execute("select count(*) from probe").textValue(0, 0), "1");
    session.Rollback();
    EXPECT_EQ(session.execute("select count(*) from probe").textValue(0, 0), "0");
    // Package state set by a read outside a transaction is no pending work a rollback could take.
    session.execute("select set_config('vorlin.stand', '7', false) from dual");
    session.execute("insert into probe values (2, 'b')");
    session.Rollback();
    EXPECT_EQ(session.execute("select current_setting('vorlin.stand') from dual").textValue(0, 0), "7");
}

// Routines and columns created after log-on: by another session (found when a statement names them) and by
// the session's own DDL (the caches go with it).
TEST_F(OraSessionTest, CatalogueLearnsOfRoutinesCreatedAfterLogOn)
{
    EXPECT_EQ(session.execute("select vorlin.CONST_ANSWER from dual").textValue(0, 0), "42");
    db->exec("CREATE FUNCTION vorlin.const_later() RETURNS integer LANGUAGE sql AS $$ SELECT 43 $$;"
             "CREATE FUNCTION vorlin.probe_later() RETURNS bigint LANGUAGE sql AS "
             "$$ UPDATE probe SET txt = txt; SELECT count(*) FROM probe $$;");
    EXPECT_EQ(session.execute("select vorlin.CONST_LATER from dual").textValue(0, 0), "43");
    session.execute("create function vorlin.const_own() returns integer language sql as $$ SELECT 44 $$");
    EXPECT_EQ(session.execute("select vorlin.const_own from dual").textValue(0, 0), "44");
    // A writing routine created later begins a transaction as well: the read after it still sees its work.
    db->exec("INSERT INTO probe VALUES (1, 'a')");
    session.execute("select vorlin.probe_later() from dual");
    EXPECT_FALSE(session.execute("select pg_current_xact_id_if_assigned() from dual").isNullAt(0, 0));
    session.Rollback();
    db->exec(
        "DROP FUNCTION vorlin.const_later(); DROP FUNCTION vorlin.probe_later(); DROP FUNCTION vorlin.const_own()");
}

// A text's translation and whether it may write are kept by the session; they go whenever the names behind
// them are loaded again: after the session's own DDL, and when another text names a routine created elsewhere.
TEST_F(OraSessionTest, KeptTranslationsFollowTheCatalogue)
{
    const QString answer = "select vorlin.kept_answer from dual";
    EXPECT_ORA_ERROR(session.execute(answer), 942);
    session.execute("create function vorlin.kept_answer() returns integer language sql as $$ SELECT 45 $$");
    EXPECT_EQ(session.execute(answer).textValue(0, 0), "45");

    const QString other = "select vorlin.kept_other from dual";
    EXPECT_ORA_ERROR(session.execute(other), 942);
    db->exec("CREATE FUNCTION vorlin.kept_other() RETURNS integer LANGUAGE sql AS $$ SELECT 46 $$;"
             "CREATE FUNCTION vorlin.kept_third() RETURNS integer LANGUAGE sql AS $$ SELECT 47 $$");
    EXPECT_EQ(session.execute("select vorlin.kept_third from dual").textValue(0, 0), "47");
    EXPECT_EQ(session.execute(other).textValue(0, 0), "46");

    // A routine replaced by one that writes: the same read now begins a transaction.
    db->exec("INSERT INTO probe VALUES (1, 'a')");
    const QString touch = "select vorlin.kept_touch() from dual";
    session.execute("create function vorlin.kept_touch() returns bigint language sql stable as $$ SELECT 1::bigint $$");
    session.execute(touch);
    EXPECT_TRUE(session.execute("select pg_current_xact_id_if_assigned() from dual").isNullAt(0, 0));
    session.execute("create or replace function vorlin.kept_touch() returns bigint language sql volatile as "
                    "$$ UPDATE probe SET txt = txt; SELECT 1::bigint $$");
    session.execute(touch);
    EXPECT_FALSE(session.execute("select pg_current_xact_id_if_assigned() from dual").isNullAt(0, 0));
    session.Rollback();
    db->exec("DROP FUNCTION vorlin.kept_answer(); DROP FUNCTION vorlin.kept_other(); DROP FUNCTION vorlin.kept_third();"
             "DROP FUNCTION vorlin.kept_touch()");
}

// DDL on a temporary table of the session keeps the names it loaded (a loader block creates, alters and drops
// one); the columns it keeps per table still follow, and DDL on any other table drops the names. A routine
// created elsewhere after a reload did not find it shows which: it is found only once the names load again.
TEST_F(OraSessionTest, TemporaryTableDdlKeepsTheCatalogueAndOtherDdlDropsIt)
{
    const QString later = "select vorlin.temp_later from dual";
    int reloads = 0;
    const auto createdAfterAReload = [&] {
        db->exec("DROP FUNCTION IF EXISTS vorlin.temp_later()");
        // A name nobody created makes the names load again, without the routine; naming it then remembers it
        // as unknown.
        EXPECT_ORA_ERROR(session.execute(QString("select vorlin.temp_none%1 from dual").arg(++reloads)), 942);
        EXPECT_ORA_ERROR(session.execute(later), 942);
        db->exec("CREATE FUNCTION vorlin.temp_later() RETURNS integer LANGUAGE sql AS $$ SELECT 48 $$");
    };
    createdAfterAReload();
    session.execute("create temp table probe_tmp as select id from probe where 1 = 2");
    EXPECT_EQ(session.tableColumnNames("probe_tmp"), QSet<QString> { "ID" });
    session.execute("alter table probe_tmp add constraint probe_tmp_pk primary key (id)");
    session.execute("alter table probe_tmp add txt varchar(20)");
    EXPECT_EQ(session.tableColumnNames("probe_tmp"), (QSet<QString> { "ID", "TXT" }));
    session.execute("drop table probe_tmp");
    EXPECT_TRUE(session.tableColumnNames("probe_tmp").isEmpty());
    EXPECT_ORA_ERROR(session.execute(later), 942);

    struct Case {
        const char *setup;
        const char *ddl;
        const char *cleanup;
    };
    const Case others[] = {
        { "", "create table probe_tmp (id integer)", "" }, // the name a temporary table had
        { "", "alter table probe_tmp add txt varchar(20)", "" },
        { "", "drop table probe_tmp", "" },
        { "", "create temp table probe_tmp (id integer) on commit drop", "" },
        { "create temp table probe_tmp (id integer)", "alter table probe_tmp rename to probe_tmp2",
            "drop table probe_tmp2" },
        { "create temp table probe_tmp (id integer)", "drop table if exists probe_tmp, probe_none", "" },
        { "", "create table vorlin.probe_tmp (id integer)", "drop table vorlin.probe_tmp" },
    };
    for (const Case &c : others) {
        if (*c.setup)
            session.execute(c.setup);
        createdAfterAReload();
        session.execute(c.ddl);
        EXPECT_EQ(session.execute(later).textValue(0, 0), "48") << c.ddl;
        if (*c.cleanup)
            session.execute(c.cleanup);
    }
    session.execute("drop table if exists probe_tmp");
    db->exec("DROP FUNCTION vorlin.temp_later()");
}

// The declared types kept per table outlive DDL on a temporary table, whose own types still follow; the session's
// DDL on a real table drops them. A type changed elsewhere shows which: the session sees it only once they drop.
TEST_F(OraSessionTest, TemporaryTableDdlKeepsTheColumnsOfRealTables)
{
    db->exec("CREATE TABLE probe_kept (id integer, txt varchar(20))");
    const unsigned kept = session.tableOid("probe_kept");
    EXPECT_EQ(session.tableColumn(kept, 2).declaredType, "character varying");
    db->exec("ALTER TABLE probe_kept ALTER COLUMN txt TYPE text");

    session.execute("create temp table probe_tmp as select id from probe where 1 = 2");
    const unsigned temporary = session.tableOid("probe_tmp");
    EXPECT_EQ(session.tableColumn(temporary, 1).declaredType, "integer");
    session.execute("alter table probe_tmp alter column id type bigint");
    EXPECT_EQ(session.tableColumn(temporary, 1).declaredType, "bigint");
    session.execute("drop table probe_tmp");
    EXPECT_EQ(session.tableColumn(kept, 2).declaredType, "character varying");

    session.execute("alter table probe_kept add note varchar(10)");
    EXPECT_EQ(session.tableColumn(kept, 2).declaredType, "text");
    db->exec("DROP TABLE probe_kept");
}

// A savepoint begun together with a command, in a transaction of the caller or one it begins: the command's work
// stays with the transaction, a refused command is undone alone and the transaction goes on.
TEST_F(OraSessionTest, ASavepointWithItsCommandUndoesOnlyARefusedCommand)
{
    for (const bool open : { false, true }) {
        db->exec("TRUNCATE probe");
        if (open)
            session.execute("insert into probe values (1, 'a')");
        const int serial = session.transactionSerial();
        const QByteArray savepoint = session.beginSavepointWith("INSERT INTO probe VALUES (2, 'b')");
        EXPECT_NE(session.transactionSerial(), 0) << open;
        if (open)
            EXPECT_EQ(session.transactionSerial(), serial);
        session.endSavepoint(savepoint, false);
        EXPECT_THROW(session.beginSavepointWith("INSERT INTO probe VALUES (2, 'dup')"), EOraError) << open;
        session.execute("insert into probe values (3, 'c')");
        EXPECT_EQ(count(), "0") << "nothing is visible before the commit";
        session.Commit();
        EXPECT_EQ(db->scalar("SELECT string_agg(txt, '' ORDER BY id) FROM probe"), open ? "abc" : "bc");
    }
}

TEST_F(OraSessionTest, StartTransactionMarksAnExplicitTransaction)
{
    EXPECT_FALSE(session.InTransaction());
    session.StartTransaction();
    EXPECT_TRUE(session.InTransaction());
    session.Rollback();
    EXPECT_FALSE(session.InTransaction());
}

TEST(OraSessionConnect, RefusedLogOnRaisesAnOracleError)
{
    TOraSession session;
    session.Server = "host=/nonexistent/socket dbname=x";
    try {
        session.Connect();
        FAIL();
    } catch (const EOraError &e) {
        EXPECT_EQ(e.ErrorCode(), 12541);
        EXPECT_TRUE(e.message().startsWith("ORA-12541: "));
    }
    EXPECT_FALSE(session.Connected());
}

} // namespace

// Writes sent together under one savepoint: all of them stay, or a refused one undoes them all and names itself
// with the server's error; the transaction goes on either way.
TEST_F(OraSessionTest, WritesUnderOneSavepointStayOrGoTogether)
{
    session.ensureTransaction();
    const QString insert = QStringLiteral("insert into probe values ($1, $2)");
    const QByteArray statement = session.preparedWrite(insert);
    const QList<QVariantList> rows[] = { { { 1, "a" }, { 2, "b" } }, { { 3, "c" }, { 1, "dup" }, { 4, "d" } } };
    std::vector<OraQueuedWrite> writes[2];
    for (int batch = 0; batch < 2; ++batch) {
        for (const QVariantList &row : rows[batch])
            writes[batch].push_back(
                { int(writes[batch].size()), statement, insert, QString(), OraBinding(row), false, false });
    }
    OraWritePipeline whole(session, false);
    const OraPipelineOutcome kept = whole.send(writes[0], 0);
    EXPECT_EQ(kept.failed, -1);
    const OraPipelineOutcome undone = whole.send(writes[1], 0);
    EXPECT_EQ(undone.failed, 1);
    ASSERT_TRUE(undone.error);
    EXPECT_EQ(undone.error->ErrorCode(), 1);
    session.execute("insert into probe values (5, 'e')");
    session.Commit();
    EXPECT_EQ(db->scalar("SELECT string_agg(txt, '|' ORDER BY id) FROM probe"), "a|b|e");
}
