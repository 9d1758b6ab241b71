// Confirmations and rejects that meet another clerk's session on the register: a clerk in the wizard holds the
// register lock while thinking and locks the notice's rows when saving. Another session neither deadlocks with that
// save nor hangs until the clerk is done; it waits a few seconds and then says why it stopped.
#include "tests/plugins/vorlin/VorlinModuleFixture.h"

#include "tests/support/QtPrinters.h"

#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A session of another clerk on the fixture's database, by libpq alone.
class OtherSession {
public:
    explicit OtherSession(const QString &Conninfo)
        : m_conn(PQconnectdb(Conninfo.toUtf8().constData()))
    {
        if (PQstatus(m_conn) != CONNECTION_OK)
            ADD_FAILURE() << PQerrorMessage(m_conn);
    }
    ~OtherSession() { PQfinish(m_conn); }
    OtherSession(const OtherSession &) = delete;
    OtherSession &operator=(const OtherSession &) = delete;

    // The statement's SQLSTATE, empty when it succeeded; the first value of its first row in Value.
    QString exec(const char *Sql, QString *Value = nullptr)
    {
        PGresult *result = PQexec(m_conn, Sql);
        const char *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        const QString sqlState = state ? QString::fromLatin1(state) : QString();
        if (Value && PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0)
            *Value = QString::fromUtf8(PQgetvalue(result, 0, 0));
        PQclear(result);
        return sqlState;
    }

    // Whether some other session of the database waits for an advisory lock, asked until Limit has passed.
    bool seesAWaitForTheRegister(std::chrono::milliseconds Limit)
    {
        return seesAWait("wait_event = 'advisory'", Limit);
    }
    // Whether some other session of the database waits for a row that a transaction keeps.
    bool seesAWaitForARow(std::chrono::milliseconds Limit) { return seesAWait("wait_event = 'transactionid'", Limit); }

private:
    bool seesAWait(const char *Event, std::chrono::milliseconds Limit)
    {
        const QByteArray sql = QByteArray("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                          "AND pid <> pg_backend_pid() AND wait_event_type = 'Lock' AND ")
            + Event;
        const auto end = std::chrono::steady_clock::now() + Limit;
        while (std::chrono::steady_clock::now() < end) {
            QString waiting;
            exec(sql.constData(), &waiting);
            if (waiting != QLatin1String("0"))
                return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    PGconn *m_conn;
};

// A clerk's wizard holds the register and the notice's protocol row, as its checks leave them. A run or a reject of
// the same notice waits for the register before it locks the notice, so the wizard's save goes through and the run
// or the reject then finds the notice confirmed.
TEST_F(VorlinModule, ASessionWaitsForTheRegisterBeforeLockingTheNoticeSoTheWizardsSaveGoesThrough)
{
    struct Case {
        const char *name;
        QString command;
        bool asks;
        QStringList lines;
    };
    const Case cases[] = {
        { "a run", QStringLiteral("vorlin_import_confirm_mark"), false,
            { "Meldungen gesamt: 1", "Meldungen verarbeitet: 0", "bereits bestätigte Meldungen: 1",
                "offene Meldungen: 0" } },
        { "a reject", QStringLiteral("vorlin_import_reject"), true, { "Die Gewerbemeldungen wurde nicht gelöscht." } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearNotices();
        stageRegistration(QStringLiteral("U7"));
        OtherSession wizard(db->conninfo());
        ASSERT_EQ(wizard.exec("BEGIN"), QString());
        ASSERT_EQ(wizard.exec("SELECT vorlin.lock_register()"), QString());
        ASSERT_EQ(wizard.exec("UPDATE ein_d_protokoll SET deleted = deleted WHERE d_bts_id = 'B7'"), QString());
        QString saveState = QStringLiteral("<no wait for the register>");
        std::thread clerk([&] {
            if (!wizard.seesAWaitForTheRegister(30s)) {
                wizard.exec("ROLLBACK");
                return;
            }
            saveState = wizard.exec("UPDATE ein_d_usecase SET deleted = -1 WHERE id = 'U7'");
            wizard.exec(saveState.isEmpty() ? "COMMIT" : "ROLLBACK");
        });
        if (c.asks)
            io.answer(ovkIO_AnswerOkYes);
        const bool result = run(c.command);
        clerk.join();

        EXPECT_EQ(saveState, QString()) << "the wizard's save (40P01: a deadlock)";
        EXPECT_TRUE(result) << message().toStdString();
        EXPECT_EQ(message().split(QStringLiteral("\r\n")).mid(0, c.lines.size()), c.lines);
        EXPECT_EQ(deletedOf(QStringLiteral("U7")), QStringLiteral("-1"));
        EXPECT_EQ(advisoryLocksHeld(), QStringLiteral("0"));
    }
}

// While another clerk keeps the register, a run or a reject stops at its first notice and one notice is not
// confirmed; each says why, and none keeps a lock or changes a notice.
TEST_F(VorlinModule, WhileAnotherSessionKeepsTheRegisterNothingIsConfirmedAndTheMessageSaysWhy)
{
    const QString busy = QStringLiteral(
        "Eine andere Sitzung bestätigt gerade eine Gewerbemeldung. Bitte versuchen Sie es in einigen Minuten erneut.");
    struct Case {
        const char *name;
        QStringList ids;
        QString command;
        QStringList lines;
    };
    const Case cases[] = {
        { "a run", { QStringLiteral("U7"), QStringLiteral("U8") }, QStringLiteral("vorlin_import_confirm_mark"),
            { QStringLiteral("Die Bestätigung wurde angehalten. ") + busy
                    + QStringLiteral(" Die bis dahin bestätigten Meldungen sind gespeichert, die übrigen sind "
                                     "unverändert."),
                QStringLiteral("Meldungen gesamt: 2"), QStringLiteral("Meldungen verarbeitet: 0") } },
        { "one notice", { QStringLiteral("U7") }, QStringLiteral("vorlin_import_confirm"),
            { QStringLiteral("Fehler traten auf."), busy } },
        { "a reject", { QStringLiteral("U7"), QStringLiteral("U8") }, QStringLiteral("vorlin_import_reject"),
            { QStringLiteral("Das Löschen wurde angehalten. ") + busy
                + QStringLiteral(" 0 von 2 Gewerbemeldungen wurden gelöscht, die übrigen sind unverändert.") } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearNotices();
        for (const QString &id : c.ids)
            stageRegistration(id);
        OtherSession wizard(db->conninfo());
        ASSERT_EQ(wizard.exec("BEGIN"), QString());
        ASSERT_EQ(wizard.exec("SELECT vorlin.lock_register()"), QString());

        if (c.command == QLatin1String("vorlin_import_reject"))
            io.answer(ovkIO_AnswerOkYes);
        EXPECT_FALSE(run(c.command));
        EXPECT_EQ(message().split(QStringLiteral("\r\n")).mid(0, c.lines.size()), c.lines);
        for (const QString &id : c.ids)
            EXPECT_EQ(deletedOf(id), QStringLiteral("0")) << id.toStdString();
        wizard.exec("ROLLBACK");
        EXPECT_EQ(advisoryLocksHeld(), QStringLiteral("0"));
    }
}

// The connection is lost while a reject waits for its last notice, which another session keeps: that notice stays
// open, and the user is told that the rejection stopped, not that the notice was processed already.
TEST_F(VorlinModule, ARejectThatLosesItsConnectionAtItsLastNoticeSaysItStopped)
{
    stage({ { QStringLiteral("U1") }, { QStringLiteral("U2") } });
    OtherSession other(db->conninfo());
    ASSERT_EQ(other.exec("BEGIN"), QString());
    ASSERT_EQ(other.exec("SELECT id FROM ein_d_usecase WHERE id = 'U2' FOR UPDATE"), QString());
    std::thread ending([&] {
        if (other.seesAWaitForARow(30s))
            other.exec("SELECT pg_terminate_backend(pid, 60000) FROM pg_stat_activity "
                       "WHERE datname = current_database() AND wait_event_type = 'Lock'");
        other.exec("ROLLBACK");
    });
    io.answer(ovkIO_AnswerOkYes);
    const bool result = run(QStringLiteral("vorlin_import_reject"));
    ending.join();

    expectRejectionStoppedAfterTheFirst(result);
    logOn();
}

// Another clerk keeps a notice's row while a reject or the confirmation of one notice waits for it, and the server
// cancels the wait (a lock or statement time-out). The command stops with the server's reason and leaves the notice
// open for another try, instead of taking the refused lock for a notice confirmed or rejected meanwhile.
TEST_F(VorlinModule, ANoticeLockThatTheServerCancelsStopsWithTheReasonAndLeavesTheNoticeOpen)
{
    struct Case {
        const char *name;
        QString command;
        QString held;
        bool asks;
        QString begins;
        QStringList deleted;
    };
    const Case cases[] = {
        { "a reject", QStringLiteral("vorlin_import_reject"), QStringLiteral("U2"), true,
            QStringLiteral("Das Löschen wurde angehalten. ORA-01013: "),
            { QStringLiteral("-2"), QStringLiteral("0") } },
        { "one notice", QStringLiteral("vorlin_import_confirm"), QStringLiteral("U1"), false,
            QStringLiteral("Fehler traten auf.\r\nORA-01013: "), { QStringLiteral("0") } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearNotices();
        stage(c.deleted.size() == 2 ? QList<Notice> { { QStringLiteral("U1") }, { QStringLiteral("U2") } }
                                    : QList<Notice> { { QStringLiteral("U1") } });
        OtherSession other(db->conninfo());
        ASSERT_EQ(other.exec("BEGIN"), QString());
        const QByteArray hold = "SELECT id FROM ein_d_usecase WHERE id = '" + c.held.toLatin1() + "' FOR UPDATE";
        ASSERT_EQ(other.exec(hold.constData()), QString());
        // Every wait for the row is cancelled: a failed request is sent once more.
        std::atomic<bool> ended = false;
        std::thread cancelling([&] {
            while (!ended)
                if (other.seesAWaitForARow(50ms))
                    other.exec("SELECT pg_cancel_backend(pid) FROM pg_stat_activity "
                               "WHERE datname = current_database() AND wait_event_type = 'Lock'");
        });
        if (c.asks)
            io.answer(ovkIO_AnswerOkYes);
        const bool result = run(c.command);
        ended = true;
        cancelling.join();
        other.exec("ROLLBACK");

        EXPECT_FALSE(result);
        EXPECT_TRUE(message().startsWith(c.begins)) << message().toStdString();
        for (int i = 0; i < c.deleted.size(); ++i)
            EXPECT_EQ(deletedOf(QStringLiteral("U") + QString::number(i + 1)), c.deleted.at(i)) << i;
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM ein_d_usecase WHERE bestaetigt <> 0")),
            QStringLiteral("0"));
        EXPECT_EQ(advisoryLocksHeld(), QStringLiteral("0"));
    }
}

} // namespace
