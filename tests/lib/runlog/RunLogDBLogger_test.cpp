// The database logger on the real cluster: the VIS_D91 tree of a run, sum rows, batches, suspension, and rows
// that stay when the caller's transaction is rolled back.
#include "lib/runlog/RunLogDBLogger.h"

#include "lib/data/ovkDBConnect.h"
#include "lib/source/ovkDatasource.h"
#include "platform/odac/OraResult.h"
#include "platform/odac/OraSession.h"
#include "tests/lib/runlog/RunLogRecorder.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/QtPrinters.h"

#include <QScopeGuard>
#include <QThread>

#include <libpq-fe.h>

#include <atomic>
#include <thread>

namespace {

class DBLog : public RequestFixture {
protected:
    static void SetUpTestSuite() { createDatabase("CREATE TABLE t_work (id integer);"); }
    void SetUp() override
    {
        RequestFixture::SetUp();
        db->exec(QStringLiteral("TRUNCATE vis_d91; TRUNCATE t_work"));
        log = std::make_unique<FixedClockRunLog>();
    }
    void TearDown() override
    {
        log.reset();
        RequestFixture::TearDown();
    }
    TovkDBLogger *dbLogger() const { return static_cast<TovkDBLogger *>(log->getLogger(QStringLiteral("DB"))); }
    void entry(const QString &code, int count1 = 0)
    {
        log->Log(1, code, QStringLiteral("Text ") + code, QStringLiteral("i1"), QString(), QString(),
            QStringLiteral("i4"), count1, 0, 0, 0, QStringLiteral("Bemerkung"), QString(), QString(), QString());
    }
    // A column of the row with the code.
    QString column(const QString &code, const QString &name) const
    {
        return db->scalar(QStringLiteral("SELECT ") + name + QStringLiteral(" FROM vis_d91 WHERE code = '") + code
            + QStringLiteral("'"));
    }
    QString rows() const { return db->scalar(QStringLiteral("SELECT count(*) FROM vis_d91")); }

    std::unique_ptr<FixedClockRunLog> log;
};

TEST_F(DBLog, ARunFormsATreeOfRows)
{
    log->InitDBLog(conn.get(), nullptr, 0, false);
    log->Open(QStringLiteral("RUN0"));
    log->DeclareSumme(QStringLiteral("OK"), QStringLiteral("Dateien"));
    entry(QStringLiteral("A"), 5);
    log->BeginStep(2);
    QObject refObj;
    refObj.setObjectName(QStringLiteral("dsKunden"));
    log->Log(2, QStringLiteral("B"), QStringLiteral("Zweiter"), &refObj, nullptr, QString(), QString(), QString(),
        QString(), 0, 0, 0, 7, QString(), QStringLiteral("VIS_T01"), QStringLiteral("42"), QStringLiteral("obj"));
    log->Open(QStringLiteral("FILE1"));
    entry(QStringLiteral("C"));
    log->IncSumme(QStringLiteral("OK"));
    entry(QStringLiteral("D"));
    log->Close();
    log->EndStep();
    entry(QStringLiteral("E"));
    log->Close();

    EXPECT_EQ(rows(), QStringLiteral("7"));
    // Entry columns.
    EXPECT_EQ(column(QStringLiteral("A"),
                  QStringLiteral("concat_ws('|', tv_own, tv_pos, tv_lvl, bez, bem, mlevel, ref_code, ref_code0, "
                                 "ref_lfdnr, prot_step, info_1, info_2, info_4, count_1, count_2)")),
        QStringLiteral("-1|1|0|Text A|Bemerkung|1|RUN0|RUN0|1|0|i1|i4|5|0"));
    EXPECT_EQ(column(QStringLiteral("B"),
                  QStringLiteral("concat_ws('|', tv_pos, mlevel, prot_step, classname, name, ref_table, ref_id, "
                                 "ref_obj, count_4)")),
        QStringLiteral("2|2|2|QObject|dsKunden|VIS_T01|42|obj|7"));
    EXPECT_EQ(
        column(QStringLiteral("A"), QStringLiteral("CAST(ins_date IS NOT NULL AND upd_date IS NOT NULL AS text)")),
        QStringLiteral("true"));
    // The nested level hangs below the last entry before it was opened.
    const QString idB = column(QStringLiteral("B"), QStringLiteral("id"));
    EXPECT_EQ(idB.size(), 32);
    EXPECT_EQ(
        column(QStringLiteral("C"), QStringLiteral("concat_ws('|', tv_own, tv_pos, tv_lvl, ref_code, ref_code0)")),
        idB + QStringLiteral("|1|1|FILE1|RUN0"));
    EXPECT_EQ(column(QStringLiteral("D"), QStringLiteral("concat_ws('|', tv_own, tv_pos, ref_lfdnr)")),
        idB + QStringLiteral("|2|4"));
    EXPECT_EQ(column(QStringLiteral("E"), QStringLiteral("concat_ws('|', tv_own, tv_pos, tv_lvl, prot_step)")),
        QStringLiteral("-1|3|0|0"));
    // A sum row at each close: its level's owner, the count in INFO_1, level 1, nothing else.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(concat_ws('|', tv_own, bez, info_1, mlevel, ref_code, "
                                        "ref_lfdnr, coalesce(tv_pos, -9), coalesce(count_1, -9)), ',' ORDER BY "
                                        "ref_lfdnr) FROM vis_d91 WHERE code = 'OK'")),
        idB + QStringLiteral("|Dateien|1|1|FILE1|5|-9|-9,-1|Dateien|1|1|RUN0|7|-9|-9"));
    // The tree from the root: every row reaches it through its owners.
    EXPECT_EQ(db->scalar(QStringLiteral(
                  "WITH RECURSIVE t AS (SELECT id FROM vis_d91 WHERE tv_own = '-1' AND ref_code0 = 'RUN0' "
                  "UNION ALL SELECT d.id FROM vis_d91 d JOIN t ON d.tv_own = t.id) SELECT count(*) FROM t")),
        QStringLiteral("7"));
    EXPECT_TRUE(io.messages().isEmpty());
}

TEST_F(DBLog, RowsStayWhenTheCallersTransactionIsRolledBack)
{
    log->InitDBLog(conn.get(), nullptr, 0, false);
    conn->Protokoll = log.get();
    log->Open(QStringLiteral("RUN1"));
    conn->startTransaction();
    EXPECT_EQ(conn->exec_sql(QStringLiteral("INSERT INTO t_work VALUES (1)")), QString());
    entry(QStringLiteral("DURING"));
    // DDL would commit: the failing statement of the script is a plain update.
    EXPECT_NE(conn->exec_script(QStringLiteral("INSERT INTO t_work VALUES (2);\nUPDATE t_missing SET passwort = "
                                               "'Geheim9';")),
        QString());
    conn->rollBack();
    conn->Protokoll = nullptr;

    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_work")), QStringLiteral("0"));
    EXPECT_EQ(column(QStringLiteral("DURING"), QStringLiteral("bez")), QStringLiteral("Text DURING"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM vis_d91 WHERE mlevel = 4")), QStringLiteral("1"));
    // The failed statement is in the row, its password is not.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM vis_d91 WHERE bem LIKE '%passwort = ***%'")),
        QStringLiteral("1"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM vis_d91 WHERE concat(bez, bem, info_1, info_2, info_3, "
                                        "info_4) LIKE '%Geheim9%'")),
        QStringLiteral("0"));
    log->Close();
}

TEST_F(DBLog, TheApplyThresholdWritesInBatches)
{
    log->InitDBLog(conn.get(), nullptr, 3, false);
    log->Open(QStringLiteral("RUN2"));
    entry(QStringLiteral("A"));
    entry(QStringLiteral("B"));
    EXPECT_EQ(rows(), QStringLiteral("0"));
    entry(QStringLiteral("C"));
    EXPECT_EQ(rows(), QStringLiteral("3"));
    entry(QStringLiteral("D"));
    EXPECT_EQ(rows(), QStringLiteral("3"));
    log->Save();
    EXPECT_EQ(rows(), QStringLiteral("4"));
    entry(QStringLiteral("E"));
    log->Close();
    EXPECT_EQ(rows(), QStringLiteral("5"));
}

// Queued rows are written when the run commits its work (a crash after it cannot take the rows that tell of it)
// and when the log goes without a close; a rollback of the run writes nothing early.
TEST_F(DBLog, QueuedRowsAreWrittenAtEachCommitOfTheRunAndAtTheEnd)
{
    log->InitDBLog(conn.get(), nullptr, 30, false);
    log->Open(QStringLiteral("RUN8"));
    entry(QStringLiteral("A"));
    conn->startTransaction();
    EXPECT_EQ(conn->exec_sql(QStringLiteral("INSERT INTO t_work VALUES (1)")), QString());
    entry(QStringLiteral("B"));
    conn->rollBack();
    EXPECT_EQ(rows(), QStringLiteral("0"));
    conn->startTransaction();
    EXPECT_EQ(conn->exec_sql(QStringLiteral("INSERT INTO t_work VALUES (2)")), QString());
    conn->commit();
    EXPECT_EQ(rows(), QStringLiteral("2"));
    entry(QStringLiteral("C"));
    EXPECT_EQ(rows(), QStringLiteral("2"));
    log.reset();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(code || ref_lfdnr, ',' ORDER BY ref_lfdnr) FROM vis_d91")),
        QStringLiteral("A1,B2,C3"));
    conn->startTransaction();
    EXPECT_EQ(conn->exec_sql(QStringLiteral("INSERT INTO t_work VALUES (3)")), QString());
    EXPECT_NO_THROW(conn->commit()) << "the logger is gone: its listener too";
    EXPECT_TRUE(io.messages().isEmpty());
}

TEST_F(DBLog, ASuspendedLoggerWritesNothingAndOpensTheTableAnewAfterwards)
{
    log->InitDBLog(conn.get(), nullptr, 0, false);
    log->Open(QStringLiteral("RUN3"));
    entry(QStringLiteral("A"));
    dbLogger()->Suspend();
    entry(QStringLiteral("B"));
    // What a script may do to the table meanwhile.
    db->exec(QStringLiteral("ALTER TABLE vis_d91 ADD COLUMN extra integer"));
    dbLogger()->Resume();
    entry(QStringLiteral("C"));
    log->Close();
    db->exec(QStringLiteral("ALTER TABLE vis_d91 DROP COLUMN extra"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(code || ref_lfdnr, ',' ORDER BY ref_lfdnr) FROM vis_d91")),
        QStringLiteral("A1,C2"));
    EXPECT_TRUE(io.messages().isEmpty());
}

TEST_F(DBLog, AGivenDataSourceWritesThroughTheLogConnectionAndGoesBack)
{
    TovkDatasource ds;
    ds.setConnection(conn.get());
    ds.SetDataMode(dm_Default);
    log->InitDBLog(conn.get(), &ds, 0, true);
    log->Open(QStringLiteral("RUN4"));
    EXPECT_NE(ds.getConnection(), conn.get());
    EXPECT_EQ(ds.getConnection(), dbLogger()->writingConnection());
    conn->startTransaction();
    entry(QStringLiteral("A"));
    conn->rollBack();
    log->Close();
    EXPECT_EQ(rows(), QStringLiteral("1"));
    log.reset();
    EXPECT_EQ(ds.getConnection(), conn.get());
}

// The rows are stamped with the clock's time in whole seconds: the server would round a fraction into the column and
// put an entry half a second before the new year into it.
TEST_F(DBLog, RowsAreStampedWithTheWholeSecondOfTheClock)
{
    setDateTimeClock([] { return encodeDateTime(2026, 12, 31, 23, 59, 59, 700); });
    const auto realClock = qScopeGuard([] { setDateTimeClock({}); });
    log->InitDBLog(conn.get(), nullptr, 0, false);
    log->Open(QStringLiteral("RUN9"));
    entry(QStringLiteral("A"));
    log->Close();
    EXPECT_EQ(column(QStringLiteral("A"), QStringLiteral("concat_ws('|', ins_date, upd_date)")),
        QStringLiteral("2026-12-31 23:59:59|2026-12-31 23:59:59"));
}

TEST_F(DBLog, ATableThatCannotBeOpenedIsReportedAndEveryEntryAfterIt)
{
    TovkDatasource ds;
    ds.setConnection(conn.get());
    ds.SetDataMode(dm_UniDir_RW);
    log->InitDBLog(conn.get(), &ds, 0, false);
    EXPECT_EQ(exceptionMessageOf([&] { log->Open(QStringLiteral("RUN5")); }),
        QStringLiteral("Fehler beim Oeffnen der Protokoll-Tabelle"));
    entry(QStringLiteral("A"));
    EXPECT_EQ(io.messages().last().text, QStringLiteral("TovkDBLogger.Log: DataSource nicht offen"));
    EXPECT_EQ(io.messages().last().code, QStringLiteral("Log"));
    EXPECT_EQ(rows(), QStringLiteral("0"));
}

// A failing statement written on one long line gives an entry whose texts exceed their columns, as a sum with a
// long code and label gives a sum row: they are cut, so that the table takes the row and the rows after it.
TEST_F(DBLog, TextsLongerThanTheirColumnsAreCutAndTheRowsAfterThemWritten)
{
    for (const bool ownDataSource : { true, false }) {
        SetUp();
        TovkDatasource ds;
        ds.setConnection(conn.get());
        ds.SetDataMode(dm_Default);
        log->InitDBLog(conn.get(), ownDataSource ? nullptr : &ds, 0, true);
        // A plug-in's own reference code of the run and its own sum.
        log->Open(QStringLiteral("RUN8_") + QString(120, u'R'));
        log->DeclareSumme(
            QStringLiteral("SUM_") + QString(150, u'X'), QStringLiteral("Dateien ") + QString(2100, u'ü'));
        const QString line = QStringLiteral("insert into t_fehlt values ('") + QString(2100, u'ä') + u'\'';
        // The column counts characters: a character outside the BMP (two UTF-16 units) and a CR LF stay whole.
        const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString smileyAtTheCut = QString(1999, u'a') + smiley + QStringLiteral("bc");
        const QString lineEndAtTheCut = QString(1999, u'a') + QStringLiteral("\r\nx");
        log->Log(4, QStringLiteral("EXEC_SCRIPT"), line, QStringLiteral("Fehler"), line, smileyAtTheCut,
            lineEndAtTheCut, 0, 0, 0, 0, line, QString(), QString(), smiley.repeated(250));
        entry(QStringLiteral("B"));
        log->Close();
        EXPECT_EQ(column(QStringLiteral("EXEC_SCRIPT"),
                      QStringLiteral("concat_ws('|', length(bez), length(info_2), length(bem), left(info_2, 30), "
                                     "length(ref_code), length(ref_code0))")),
            QString::fromUtf8("2000|2000|2130|insert into t_fehlt values ('ä|100|100"))
            << ownDataSource;
        EXPECT_EQ(
            column(QStringLiteral("EXEC_SCRIPT"),
                QStringLiteral("concat_ws('|', length(info_3), right(info_3, 2), length(info_4), right(info_4, 2), "
                               "length(ref_obj), right(ref_obj, 1))")),
            QString(QStringLiteral("2000|a") + smiley + QStringLiteral("|1999|aa|200|") + smiley))
            << ownDataSource;
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT concat_ws('|', length(code), length(bez), left(bez, 9), info_1) "
                                            "FROM vis_d91 WHERE code LIKE 'SUM_%'")),
            QString::fromUtf8("100|2000|Dateien ü|0"))
            << ownDataSource;
        EXPECT_EQ(rows(), QStringLiteral("3")) << ownDataSource;
        EXPECT_TRUE(io.messages().isEmpty()) << ownDataSource;
        log.reset();
        TearDown();
    }
    SetUp();
}

TEST_F(DBLog, TheRowCounterCanOnlyRise)
{
    log->InitDBLog(conn.get(), nullptr, 0, true);
    log->Open(QStringLiteral("RUN6"));
    dbLogger()->setLfdNr(10);
    dbLogger()->setLfdNr(3);
    EXPECT_EQ(dbLogger()->LfdNr(), 10);
    entry(QStringLiteral("A"));
    EXPECT_EQ(column(QStringLiteral("A"), QStringLiteral("ref_lfdnr")), QStringLiteral("11"));
    log->Close();
}

TEST_F(DBLog, AClonesLogRowsStayToo)
{
    TovkODACConnection clone;
    clone.CloneConnection(conn.get(), QString());
    log->InitDBLog(&clone, nullptr, 0, true);
    log->Open(QStringLiteral("RUN7"));
    clone.startTransaction();
    EXPECT_EQ(clone.exec_sql(QStringLiteral("INSERT INTO t_work VALUES (1)")), QString());
    entry(QStringLiteral("A"));
    clone.rollBack();
    log->Close();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_work")), QStringLiteral("0"));
    EXPECT_EQ(rows(), QStringLiteral("1"));
}

// The server ends the log connection between two flushes: the failed flush is reported, the rows written before
// stay and nothing is written twice.
// The server ending the log connection (an idle timeout, say) loses no row: the next row makes a new one.
TEST_F(DBLog, ALostLogConnectionAtAFlushIsReportedAndItsRowsFollowOnANewOne)
{
    log->InitDBLog(conn.get(), nullptr, 2, false);
    log->Open(QStringLiteral("RUN9"));
    entry(QStringLiteral("A"));
    entry(QStringLiteral("B"));
    EXPECT_EQ(rows(), QStringLiteral("2"));
    auto *logConnection = qobject_cast<TovkODACConnection *>(dbLogger()->writingConnection());
    ASSERT_NE(logConnection, nullptr);
    ASSERT_NE(logConnection, conn.get());
    const QString pid = logConnection->Session()->execute(QStringLiteral("SELECT pg_backend_pid()")).textValue(0, 0);
    db->exec(QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid));
    entry(QStringLiteral("C"));
    entry(QStringLiteral("D"));
    ASSERT_FALSE(io.messages().isEmpty());
    EXPECT_EQ(io.messages().last().text, QStringLiteral("TovkDBLogger.Log: Fehler beim apply_update"));
    EXPECT_EQ(io.messages().last().code, QStringLiteral("InternSave"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(code, ',' ORDER BY ref_lfdnr) FROM vis_d91")),
        QStringLiteral("A,B"));
    entry(QStringLiteral("E"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(code, ',' ORDER BY ref_lfdnr) FROM vis_d91")),
        QStringLiteral("A,B,C,D,E"));
    EXPECT_TRUE(dbLogger()->writingConnection()->Connected());
    EXPECT_NE(dbLogger()->writingConnection(), conn.get());
}

// The server ends the log connection before the last rows of a run: the close writes them on a new one.
TEST_F(DBLog, RowsOfAFlushThatLostTheLogConnectionAreWrittenAtTheClose)
{
    log->InitDBLog(conn.get(), nullptr, 0, false);
    log->Open(QStringLiteral("RUN10"));
    entry(QStringLiteral("A"));
    auto *logConnection = qobject_cast<TovkODACConnection *>(dbLogger()->writingConnection());
    ASSERT_NE(logConnection, nullptr);
    const QString pid = logConnection->Session()->execute(QStringLiteral("SELECT pg_backend_pid()")).textValue(0, 0);
    db->exec(QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid));
    entry(QStringLiteral("END"));
    ASSERT_FALSE(io.messages().isEmpty());
    log->Close();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(code, ',' ORDER BY ref_lfdnr) FROM vis_d91")),
        QStringLiteral("A,END"));
}

// A text with a NUL character (a script file read with the wrong encoding, say) ends there, as a bound value does:
// the table cannot store it, and the row refused would keep every later row of the run from being written.
TEST_F(DBLog, ATextWithANulCharacterEndsThereAndTheRowsAfterItAreWritten)
{
    log->InitDBLog(conn.get(), nullptr, 0, false);
    log->Open(QStringLiteral("RUN11"));
    const QString text = QStringLiteral("Fehler in ") + QChar(0) + QStringLiteral("x");
    log->Log(4, QStringLiteral("NUL"), text, text, QString(), QString(), QString(), 0, 0, 0, 0, text, QString(),
        QString(), QString());
    entry(QStringLiteral("B"));
    log->Close();
    EXPECT_EQ(column(QStringLiteral("NUL"), QStringLiteral("concat_ws('|', bez, info_1, bem)")),
        QStringLiteral("Fehler in |Fehler in |Fehler in "));
    EXPECT_EQ(rows(), QStringLiteral("2"));
    EXPECT_TRUE(io.messages().isEmpty());
}

// Cancels, for as long as it lives, every statement of the database that waits for a lock, and counts them.
class LockWaitBreaker {
public:
    explicit LockWaitBreaker(const QString &Conninfo)
        : m_thread([this, info = Conninfo.toUtf8()] { run(info); })
    {
    }
    ~LockWaitBreaker()
    {
        m_stop = true;
        m_thread.join();
    }
    LockWaitBreaker(const LockWaitBreaker &) = delete;
    LockWaitBreaker &operator=(const LockWaitBreaker &) = delete;
    int waits() const { return m_waits; }

private:
    void run(const QByteArray &Conninfo)
    {
        PGconn *pg = PQconnectdb(Conninfo.constData());
        while (!m_stop) {
            PGresult *res = PQexec(pg,
                "SELECT pg_cancel_backend(pid) FROM pg_stat_activity "
                "WHERE datname = current_database() AND wait_event_type = 'Lock'");
            if (PQresultStatus(res) == PGRES_TUPLES_OK)
                m_waits += PQntuples(res);
            PQclear(res);
            QThread::msleep(5);
        }
        PQfinish(pg);
    }

    std::atomic<bool> m_stop { false };
    std::atomic<int> m_waits { 0 };
    std::thread m_thread;
};

// The run's own session holds the table in its open transaction (a script that locks or changes it, also after the
// reopen asked for such a script): the log connection would wait for a lock that the run releases only after the
// entry, which the server cannot see as a deadlock. The rows wait for the run's commit or rollback instead.
TEST_F(DBLog, RowsWhileTheRunHoldsTheTableWaitForItsCommitOrRollback)
{
    struct Case {
        const char *what;
        bool reopen;
        const char *hold;
        bool commit;
    };
    const Case cases[] = {
        { "locked, rolled back", false, "LOCK TABLE vis_d91 IN EXCLUSIVE MODE", false },
        { "locked, committed", false, "LOCK TABLE vis_d91 IN EXCLUSIVE MODE", true },
        { "changed in a block after a reopen", true, "begin\n  alter table vis_d91 add extra integer;\nend;", true },
    };
    for (const Case &c : cases) {
        SetUp();
        log->InitDBLog(conn.get(), nullptr, 0, false);
        log->Open(QStringLiteral("RUN12"));
        entry(QStringLiteral("A"));
        if (c.reopen)
            dbLogger()->Reopen();
        {
            const LockWaitBreaker breaker(db->conninfo());
            conn->startTransaction();
            EXPECT_EQ(conn->exec_script(QString::fromLatin1(c.hold)), QString()) << c.what;
            entry(QStringLiteral("B"));
            entry(QStringLiteral("C"));
            if (c.commit)
                conn->commit();
            else
                conn->rollBack();
            entry(QStringLiteral("D"));
            EXPECT_EQ(breaker.waits(), 0) << c.what;
        }
        log->Close();
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(code, ',' ORDER BY ref_lfdnr) FROM vis_d91")),
            QStringLiteral("A,B,C,D"))
            << c.what;
        EXPECT_TRUE(io.messages().isEmpty()) << c.what;
        db->exec(QStringLiteral("ALTER TABLE vis_d91 DROP COLUMN IF EXISTS extra"));
        TearDown();
    }
    SetUp();
}

} // namespace
