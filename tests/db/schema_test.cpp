// The database conventions every other layer relies on, checked against the real cluster.
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class SchemaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db = new TestDatabase; }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    static TestDatabase *db;
};
TestDatabase *SchemaTest::db = nullptr;

TEST_F(SchemaTest, OracleFunctionsAndDualAnswer)
{
    struct Case {
        const char *sql;
        const char *expected;
    } const cases[] = {
        { "SELECT nvl(CAST(NULL AS varchar), 'x') FROM dual", "x" },
        { "SELECT decode(2, 1, 'one', 2, 'two', 'other') FROM dual", "two" },
        { "SELECT instr('Gewerbemeldung', 'meld') FROM dual", "8" },
        { "SELECT substr('Gewerbemeldung', 1, 7) FROM dual", "Gewerbe" },
        { "SELECT to_char(to_date('01.02.2024', 'dd.mm.yyyy'), 'yyyy-mm-dd') FROM dual", "2024-02-01" },
        { "SELECT count(*) FROM dual", "1" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(db->scalar(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
}

TEST_F(SchemaTest, SessionsGetTheDatabaseSettings)
{
    EXPECT_EQ(db->scalar("SHOW search_path"), "\"$user\", public, oracle, pg_catalog");
    EXPECT_EQ(db->scalar("SHOW DateStyle"), "ISO, DMY");
    EXPECT_EQ(db->scalar("SHOW TimeZone"), "Europe/Berlin");
    EXPECT_EQ(db->scalar("SHOW server_encoding"), "UTF8");
    // sysdate is the site's local time, as Oracle's is, not GMT.
    EXPECT_EQ(db->scalar("SELECT abs(extract(epoch FROM CAST(sysdate() AS timestamp) - localtimestamp)) < 5"), "t");
}

TEST_F(SchemaTest, GermanDateLiteralComparesWithTimestampColumn)
{
    db->exec("CREATE TABLE dates_probe (d timestamp(0));"
             "INSERT INTO dates_probe VALUES ('1920-12-31 00:00:00'), ('2024-03-05 13:45:00')");
    EXPECT_EQ(db->scalar("SELECT count(*) FROM dates_probe WHERE d = '31.12.1920'"), "1");
    EXPECT_EQ(db->scalar("SELECT count(*) FROM dates_probe WHERE d > '01.03.2024'"), "1");
    // Output stays ISO, so the data layer parses one form only.
    EXPECT_EQ(db->scalar("SELECT d FROM dates_probe WHERE d > '01.03.2024'"), "2024-03-05 13:45:00");
}

TEST_F(SchemaTest, GuidsAreThirtyTwoUpperCaseHexDigits)
{
    const QRegularExpression hex32(QStringLiteral("^[0-9A-F]{32}$"));
    const QString first = db->scalar("SELECT rawtohex(sys_guid()) FROM dual");
    const QString second = db->scalar("SELECT rawtohex(sys_guid()) FROM dual");
    EXPECT_TRUE(hex32.match(first).hasMatch()) << first.toStdString();
    EXPECT_NE(first, second);
    EXPECT_EQ(db->scalar("SELECT length(sys_guid()) FROM dual"), "16");
    EXPECT_EQ(db->scalar("SELECT rawtohex('Ä') FROM dual"), "C384");
}

// Two calls in one session see the same number; the next session draws another.
TEST_F(SchemaTest, UserenvSessionIdIsFixedWithinASessionAndNewInTheNext)
{
    const QString pair
        = db->scalar(QStringLiteral("SELECT userenv('SESSIONID') || '=' || USERENV('sessionid') FROM dual"));
    const QStringList twice = pair.split(u'=');
    ASSERT_EQ(twice.size(), 2);
    EXPECT_EQ(twice.at(0), twice.at(1));
    EXPECT_GT(twice.at(0).toLongLong(), 0);
    EXPECT_NE(db->scalar(QStringLiteral("SELECT userenv('SESSIONID') FROM dual")), twice.at(0));
}

// A plan request is planned, never run: a second statement behind the first (one that returns rows, as the plan
// does) must not change data, whether the request is refused or not.
TEST_F(SchemaTest, ExplainPlanIntoRunsNoStatementBehindThePlannedOne)
{
    db->exec("CREATE TABLE plan_probe (id integer)");
    const char *const behind[] = {
        "delete from plan_probe returning 1",
        "update plan_probe set id = 2 returning 1",
        "insert into plan_probe values (3) returning 1",
    };
    for (const char *second : behind) {
        db->exec("TRUNCATE plan_probe; INSERT INTO plan_probe VALUES (1)");
        db->exec(QStringLiteral("DO $$ BEGIN CALL explain_plan_into('behind', 'select id from plan_probe; %1'); "
                                "EXCEPTION WHEN OTHERS THEN NULL; END $$")
                     .arg(QString::fromUtf8(second)));
        EXPECT_EQ(db->scalar("SELECT string_agg(CAST(id AS text), ',') FROM plan_probe"), "1") << second;
    }
    // One statement, also with its closing semicolon, is still planned.
    db->exec("CALL explain_plan_into('single', 'select id from plan_probe; ')");
    EXPECT_EQ(db->scalar("SELECT object_name FROM plan_table WHERE statement_id = 'single' AND id = 1"), "plan_probe");
}

} // namespace
