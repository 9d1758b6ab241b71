// Writes sent ahead of their execution on the real cluster: each gives what it gives when sent alone, a failing one
// stops the rest, and those never executed leave nothing behind.
#include "platform/odac/OraError.h"
#include "platform/odac/OraSession.h"
#include "tests/support/ExpectOraError.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class SentAhead : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        db->exec("CREATE TABLE ahead (id integer PRIMARY KEY, txt varchar(5));"
                 "CREATE TABLE ahead_child (id integer PRIMARY KEY,"
                 " ahead_id integer CONSTRAINT ahead_child_parent REFERENCES ahead);");
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        db->exec("TRUNCATE ahead, ahead_child");
        session.Server = db->conninfo();
        session.Connect();
    }
    QString committed() const
    {
        return db->scalar(
            "SELECT coalesce(string_agg(id || ':' || coalesce(txt, '-'), ',' ORDER BY id), '') FROM ahead");
    }

    // What each statement gave: its rows or its error's number, first line and offset.
    struct Outcome {
        qint64 rows = -1;
        int code = 0;
        QString message;
        int offset = -1;
        bool operator==(const Outcome &) const = default;
    };
    Outcome runOne(const QString &sql)
    {
        Outcome outcome;
        try {
            outcome.rows = session.execute(sql).rowsAffected();
        } catch (const EOraError &e) {
            outcome.code = e.ErrorCode();
            outcome.message = e.message().section(QLatin1Char('\n'), 0, 0);
            outcome.offset = e.ErrorOffset();
        }
        return outcome;
    }
    // Runs the statements one by one inside a transaction as the statement runner does; with ahead, each still to
    // run and not sent yet is offered with those that follow it. Returns the outcomes and how many went ahead.
    std::pair<QList<Outcome>, int> runAll(const QStringList &sqls, bool ahead)
    {
        session.StartTransaction();
        QList<Outcome> outcomes;
        int sentAhead = 0;
        int offeredUntil = 0;
        for (int i = 0; i < sqls.size(); ++i) {
            if (ahead && i >= offeredUntil) {
                const int taken = session.sendAhead(sqls.mid(i));
                sentAhead += taken;
                offeredUntil = i + std::max(taken, 1);
            }
            outcomes << runOne(sqls.at(i));
            // Nothing after a failing statement ran.
            if (outcomes.last().code != 0)
                offeredUntil = i + 1;
        }
        session.Commit();
        return { outcomes, sentAhead };
    }

    static TestDatabase *db;
    TOraSession session;
};
TestDatabase *SentAhead::db = nullptr;

TEST_F(SentAhead, EachWriteGivesWhatItGivesAloneAndAFailureStopsOnlyItself)
{
    db->exec("INSERT INTO ahead VALUES (100, 'x')");
    QStringList sqls;
    for (int id = 1; id <= 300; ++id)
        sqls << QStringLiteral("insert into ahead values (%1, 'n')").arg(id);
    sqls[40] = "insert into ahead values (100, 'dup')"; // ORA-00001
    sqls[41] = "update ahead set txt = 'u' where id <= 3";
    sqls[42] = "update ahead set txt = bogus where id = 1"; // an error with a position
    sqls[43] = "insert into ahead_child values (1, 999)"; // ORA-02291
    sqls[44] = "insert into ahead values (301, 'too long')"; // ORA-12899
    sqls[250] = "delete from ahead where id = 2";
    sqls[299] = "merge into ahead d using (select 5 as id) s on (d.id = s.id) when matched then update set txt = 'm'";

    const auto [alone, noneAhead] = runAll(sqls, false);
    const QString committedAlone = committed();
    db->exec("TRUNCATE ahead, ahead_child; INSERT INTO ahead VALUES (100, 'x')");
    const auto [withAhead, sentAhead] = runAll(sqls, true);

    EXPECT_EQ(noneAhead, 0);
    EXPECT_GT(sentAhead, 280) << "the writes between the failures go ahead";
    ASSERT_EQ(withAhead.size(), alone.size());
    for (int i = 0; i < alone.size(); ++i) {
        const std::string sql = sqls[i].toStdString();
        EXPECT_EQ(withAhead[i].rows, alone[i].rows) << sql;
        EXPECT_EQ(withAhead[i].code, alone[i].code) << sql;
        EXPECT_EQ(withAhead[i].message, alone[i].message) << sql;
        EXPECT_EQ(withAhead[i].offset, alone[i].offset) << sql;
    }
    EXPECT_EQ(alone[40].code, 1);
    EXPECT_EQ(alone[41].rows, 3);
    EXPECT_EQ(alone[42].offset, sqls[42].indexOf("bogus"));
    EXPECT_EQ(alone[43].code, 2291);
    EXPECT_NE(alone[44].code, 0);
    EXPECT_EQ(alone[299].rows, 1);
    EXPECT_EQ(committed(), committedAlone);
}

// The writes go to the server as one text: a statement that would read differently there (an open literal, a
// comment, a separator), a text the server refuses whole for one statement's syntax, and an error placed in a
// statement's text each still give what the statement gives alone, and nothing else runs.
TEST_F(SentAhead, WritesThatReadDifferentlyTogetherGiveWhatTheyGiveAlone)
{
    const QString insert = QStringLiteral("insert into ahead values (%1, 'n')");
    const struct {
        const char *name;
        QStringList middle;
    } cases[] = {
        // Joined, the two open literals would make one valid statement that changes every row.
        { "open literals", { "update ahead set txt = 'x", "update ahead set txt = ' where id = 1" } },
        { "syntax", { "update ahead set txt = 'a' wher id = 1" } },
        { "end of input", { "update ahead set txt =" } },
        { "comment at the end", { "update ahead set txt = 'c' where id = 2 -- the second" } },
        { "separator in a literal", { "update ahead set txt = 'a;b' where id = 3" } },
        { "two statements", { "update ahead set txt = 'p' where id = 4; delete from ahead" } },
        { "backslash", { "update ahead set txt = E'\\'' where id = 5" } },
        { "dollar quote", { "update ahead set txt = $$d$$ where id = 6" } },
        { "unknown column", { "update ahead set txt = 'q' where idx = 7" } },
        { "unknown table", { "update ahead_none set txt = 'q'" } },
    };
    for (const auto &c : cases) {
        QStringList sqls;
        for (int id = 1; id <= 10; ++id)
            sqls << insert.arg(id);
        sqls << c.middle;
        for (int id = 11; id <= 20; ++id)
            sqls << insert.arg(id);
        db->exec("TRUNCATE ahead, ahead_child");
        const auto [alone, noneAhead] = runAll(sqls, false);
        const QString committedAlone = committed();
        db->exec("TRUNCATE ahead, ahead_child");
        const auto [withAhead, sentAhead] = runAll(sqls, true);
        EXPECT_GT(sentAhead, 0) << c.name;
        EXPECT_EQ(withAhead, alone) << c.name;
        for (int i = 0; i < alone.size(); ++i)
            EXPECT_EQ(withAhead[i].message, alone[i].message) << c.name << ": " << sqls[i].toStdString();
        EXPECT_EQ(committed(), committedAlone) << c.name;
        EXPECT_TRUE(committed().startsWith("1:")) << c.name;
    }
}

// A text the server refused whole and nobody took from is undone before what comes next, as any other.
TEST_F(SentAhead, ARefusedTextNotTakenFromLeavesNothing)
{
    session.execute("insert into ahead values (1, 'a')");
    ASSERT_EQ(session.sendAhead({ "insert into ahead values (2, 'b')", "insert into ahead valus (3, 'c')" }), 2);
    EXPECT_EQ(session.execute("select count(*) from ahead").textValue(0, 0), "1");
    session.execute("insert into ahead values (4, 'd')");
    session.Commit();
    EXPECT_EQ(committed(), "1:a,4:d");
}

// A caller that stops (a cancel) or does something else first never executes the rest: it is undone before the
// next thing reaches the server, so a commit, a read or another statement never sees it.
TEST_F(SentAhead, WritesNotExecutedAreUndoneBeforeAnythingElse)
{
    const QStringList sqls { "insert into ahead values (2, 'b')", "insert into ahead values (3, 'c')",
        "insert into ahead values (4, 'd')" };
    const struct {
        const char *name;
        std::function<void(TOraSession &)> next;
        const char *committed;
    } cases[] = {
        { "commit", [](TOraSession &) {}, "1:a,2:b" },
        { "read", [](TOraSession &s) { EXPECT_EQ(s.execute("select count(*) from ahead").textValue(0, 0), "2"); },
            "1:a,2:b" },
        { "other write", [](TOraSession &s) { s.execute("insert into ahead values (3, 'x')"); }, "1:a,2:b,3:x" },
        { "rollback", [](TOraSession &s) { s.Rollback(); }, "" },
    };
    for (const auto &c : cases) {
        db->exec("TRUNCATE ahead, ahead_child");
        session.execute("insert into ahead values (1, 'a')");
        ASSERT_EQ(session.sendAhead(sqls), 3) << c.name;
        EXPECT_EQ(session.execute(sqls[0]).rowsAffected(), 1) << c.name;
        c.next(session);
        session.Commit();
        EXPECT_EQ(committed(), c.committed) << c.name;
        // The connection is out of pipeline mode again: statements run as usual.
        session.execute("insert into ahead values (9, 'z')");
        session.Commit();
        EXPECT_TRUE(committed().endsWith("9:z")) << c.name;
    }
}

// Only plain writes without parameters go ahead, and only inside a transaction: anything else may change what the
// statements after it mean, or must not run before the caller decides.
TEST_F(SentAhead, OnlyPlainWritesInsideATransactionGoAhead)
{
    const QString insert = "insert into ahead values (%1, 'a')";
    EXPECT_EQ(session.sendAhead({ insert.arg(1), insert.arg(2) }), 0) << "no transaction is open";
    session.execute(insert.arg(1));
    const struct {
        QStringList sqls;
        int sent;
    } cases[] = {
        { { insert.arg(2), insert.arg(3), "create table ahead_x (id integer)", insert.arg(4) }, 2 },
        { { insert.arg(2), "select count(*) from ahead", insert.arg(3) }, 0 },
        { { insert.arg(2), insert.arg(3), "insert into ahead values (:id, 'p')" }, 2 },
        { { insert.arg(2), "set search_path = public", insert.arg(3) }, 0 },
        { { insert.arg(2), "commit", insert.arg(3) }, 0 },
        { { insert.arg(2), "begin x := 1; end;", insert.arg(3) }, 0 },
        { { insert.arg(2), "lock table ahead in exclusive mode", insert.arg(3) }, 0 },
        { { "/* x */ " + insert.arg(2), insert.arg(3) }, 0 },
        { { insert.arg(2), "updated ahead", insert.arg(3) }, 0 },
        { { insert.arg(2) }, 0 },
        { {}, 0 },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(session.sendAhead(c.sqls), c.sent) << c.sqls.join(" | ").toStdString();
        session.Rollback();
        session.execute(insert.arg(1));
    }
}

// Each write sent ahead holds the lock of its subtransaction in the server's shared lock table until the writes are
// taken: a long script must not fill that table, which all sessions share.
TEST_F(SentAhead, TheLocksOfTheSavepointsStayFewAndGoWithTheTakenWrites)
{
    session.execute("insert into ahead values (0, 'a')");
    const QString pid = session.execute("select pg_backend_pid()").textValue(0, 0);
    const auto transactionLocks = [&] {
        return db->scalar("SELECT count(*) FROM pg_locks WHERE locktype = 'transactionid' AND pid = " + pid).toInt();
    };
    QStringList sqls;
    for (int id = 1; id <= 1000; ++id)
        sqls << QStringLiteral("insert into ahead values (%1, 'n')").arg(id);
    int maxLocks = 0;
    for (int i = 0, offeredUntil = 0; i < sqls.size(); ++i) {
        if (i >= offeredUntil) {
            offeredUntil = i + std::max(session.sendAhead(sqls.mid(i)), 1);
            maxLocks = std::max(maxLocks, transactionLocks());
        }
        session.execute(sqls.at(i));
    }
    EXPECT_LE(maxLocks, 65);
    EXPECT_EQ(transactionLocks(), 1) << "only the transaction's own";
    session.Commit();
    EXPECT_EQ(db->scalar("SELECT count(*) FROM ahead"), "1001");
}

TEST_F(SentAhead, ALostConnectionIsReportedAndNothingIsCommitted)
{
    for (const bool lostBeforeSending : { true, false }) {
        TOraSession lost;
        lost.Server = db->conninfo();
        lost.Connect();
        lost.execute("insert into ahead values (1, 'a')");
        const QString pid = lost.execute("select pg_backend_pid()").textValue(0, 0);
        const QStringList sqls { "insert into ahead values (2, 'b')", "insert into ahead values (3, 'c')" };
        const auto terminate = [&] { db->exec("SELECT pg_terminate_backend(" + pid + ", 10000)"); };
        if (lostBeforeSending)
            terminate();
        try {
            lost.sendAhead(sqls);
        } catch (const EOraError &e) {
            EXPECT_EQ(e.ErrorCode(), 3113);
        }
        if (!lostBeforeSending)
            terminate();
        std::optional<int> firstError;
        for (const QString &sql : sqls) {
            try {
                lost.execute(sql);
            } catch (const EOraError &e) {
                if (!firstError)
                    firstError = e.ErrorCode();
            }
        }
        if (lostBeforeSending) {
            EXPECT_EQ(firstError, 3113);
        }
        EXPECT_THROW(lost.Commit(), EOraError) << "the work is lost, never reported as committed";
        EXPECT_FALSE(lost.Connected());
        EXPECT_EQ(committed(), "");
    }
}

} // namespace
