// The error helpers on the real cluster: the one-time hint on a missing system view, the batch run log and the
// connection checks.
#include "lib/source/RequestErrors.h"

#include "lib/source/StatementExec.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

// Keeps the entries as "level|code|bez|info1|info2|info4|remark".
class RecordingRunLog : public IovkRunLog {
public:
    QStringList entries;
    bool isOpen() const override { return true; }
    void Log(int _level, const QString &_Code, const QString &_Bez, const QString &_Info1, const QString &_Info2,
        const QString &, const QString &_Info4, int, int, int, int, const QString &_sBem, const QString &,
        const QString &, const QString &) override
    {
        // The unnamed parameter between _Info2 and _Info4 is left out, so an entry has seven
        // parts; an empty argument still keeps its place between two bars.
        entries << QStringList { QString::number(_level), _Code, _Bez, _Info1, _Info2, _Info4, _sBem }.join(u'|');
    }
};

// Each test provokes a failure or sets a mode first and then asks a helper about it. The schema
// statement creates nothing, because the tests need just a logged-on connection and names that do
// not exist in the database.
class RequestErrors : public RequestFixture {
protected:
    static void SetUpTestSuite() { createDatabase("SELECT 1"); }
};

TEST_F(RequestErrors, MissingSystemViewIsHintedOncePerStatement)
{
    const QString statement = QStringLiteral("select sid\r\n  from v$session");
    // The statement has to fail before the check is asked about it. The line break inside it shows
    // that the view name is found on a later line too.
    ASSERT_FALSE(exec_sql(conn.get(), statement));
    EXPECT_TRUE(check_view_error(conn.get(), statement, QString()));
    EXPECT_FALSE(check_view_error(conn.get(), statement, QString())) << "the user has seen it";
    ASSERT_EQ(memos.size(), 1);
    EXPECT_EQ(memos.at(0), "V$-Fehler: View v$session wurde nicht gefunden.|" + statement);

    const QString other = QStringLiteral("select * from t_fehlt");
    ASSERT_FALSE(exec_sql(conn.get(), other));
    EXPECT_FALSE(check_view_error(conn.get(), other, QString())) << "no system view";
    EXPECT_EQ(memos.size(), 1);
}

TEST_F(RequestErrors, BatchErrorsGoToTheRunLogOnlyInBatchMode)
{
    RecordingRunLog runLog;
    // A log is attached but batch mode is still off, so the first message must leave no entry.
    conn->Protokoll = &runLog;
    log_batch_error(conn.get(), QStringLiteral("kaputt"));
    EXPECT_TRUE(runLog.entries.isEmpty());
    setGlo("GloExecBatch", QStringLiteral("1"));
    setGlo("GloExecBatchCommand", QStringLiteral("Abgleich"));
    setGlo("GloExecBatchExecObject", QStringLiteral("OBJ"));
    setGlo("GloExecBatchExecCode", QStringLiteral("C1"));
    setGlo("GloUser", QStringLiteral("MEIER"));
    error_or_batch(conn.get(), QStringLiteral("kaputt: alter user x identified by Geheim123"));
    // The batch command, object and code come from the host parameters set above. The word after
    // "identified by" is replaced by ***, so a password in a failing statement does not reach the
    // log.
    EXPECT_EQ(runLog.entries,
        QStringList {
            QStringLiteral("4|EXEC_BATCH_ERROR|Abgleich|OBJ|C1|MEIER|kaputt: alter user x identified by ***") });
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).isEmpty());
    // The log is a local object while conn lives on until TearDown, so the pointer is cleared
    // before the log goes out of scope.
    conn->Protokoll = nullptr;
}

TEST_F(RequestErrors, ConnectionChecks)
{
    EXPECT_TRUE(is_connected(conn.get()));
    EXPECT_FALSE(is_ado(conn.get()));
    ASSERT_FALSE(exec_sql(conn.get(), QStringLiteral("select 1 from\r\n  t_fehlt")));
    // Line and column count from one: t_fehlt stands on the second line after two blanks, hence
    // "2;3".
    EXPECT_EQ(error_pos(conn.get(), QString()), "2;3");
    conn->Disconnect();
    EXPECT_FALSE(is_connected(conn.get()));
    // Without a session the position is an empty text, even though the last statement had failed
    // at a known place.
    EXPECT_EQ(error_pos(conn.get(), QString()), "");
    EXPECT_FALSE(is_connected(nullptr));
}

} // namespace
