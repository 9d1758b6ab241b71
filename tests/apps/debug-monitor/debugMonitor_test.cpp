#include "lib/foundation/qzvMessages.h"
#include "platform/win/winDebugChannel.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// The monitor program, started in a private runtime folder that this process shares while the test runs.
class MonitorProgram : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(start(monitor));
        ASSERT_NO_FATAL_FAILURE(waitUntilListening());
    }

    void TearDown() override
    {
        monitor.kill();
        monitor.waitForFinished();
    }

    // Starts a monitor in the runtime folder that this process uses while the test runs.
    void start(QProcess &program)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtimeDir.path());
        program.setProcessEnvironment(environment);
        program.start(TAVEK_DEBUG_MONITOR, {});
        ASSERT_TRUE(program.waitForStarted());
    }

    // Waits until the monitor says on standard error that it listens.
    void waitUntilListening()
    {
        QByteArray said;
        while (!said.contains("listening")) {
            monitor.setReadChannel(QProcess::StandardError);
            ASSERT_TRUE(monitor.waitForReadyRead(10000)) << "the monitor did not start listening";
            said += monitor.readAllStandardError();
        }
        monitor.setReadChannel(QProcess::StandardOutput);
        ASSERT_TRUE(FindDebugLogWindow());
    }

    // The lines the monitor printed so far, once there are count of them; each send returns only after the
    // monitor has printed its message, so they are there already.
    QStringList printed(qsizetype count)
    {
        for (;;) {
            m_output += QString::fromUtf8(monitor.readAllStandardOutput());
            if (m_output.count('\n') >= count || !monitor.waitForReadyRead(10000))
                break;
        }
        QStringList lines = m_output.split('\n');
        lines.removeLast();
        return lines;
    }

    PrivateRuntimeDir runtimeDir;
    QProcess monitor;

private:
    QString m_output;
};

TEST_F(MonitorProgram, printsEveryLineThatArrives)
{
    WriteLogLine("Grüße € aus \u0416", "hint");
    WriteLogLine("Zeile", "", true);
    SendDebugLogText("COMMAND#init\r\ndb_user=scott\r\n");
    EXPECT_EQ(printed(5), QStringList({ "1#HINT Grüße € aus ?", "0#Zeile", "COMMAND#init", "db_user=scott", "" }));
}

// Lines carry texts from records and files: a control character among them is shown, not handed to the terminal,
// where an escape sequence would set its title, clear it or write to the clipboard.
TEST_F(MonitorProgram, controlCharactersAreShownNotObeyed)
{
    WriteLogLine(QString::fromUtf16(u"Kunde \x1b]0;Titel\x07 \x1b[2J\tEnde\u009d\x7f\rX"), "hint");
    EXPECT_EQ(printed(1),
        QStringList({ QString::fromUtf16(u"1#HINT Kunde \u241b]0;Titel\u2407 \u241b[2J\tEnde\ufffd\u2421\u240dX") }));
}

TEST_F(MonitorProgram, aSecondMonitorLeavesTheFirstAlone)
{
    QProcess second;
    start(second);
    ASSERT_TRUE(second.waitForFinished());
    EXPECT_NE(second.exitCode(), 0);
    WriteLogLine("noch da", "hint");
    EXPECT_EQ(printed(1), QStringList({ "1#HINT noch da" }));
}

TEST_F(MonitorProgram, anEndedMonitorIsNoticedAndARestartedOneFound)
{
    monitor.kill();
    monitor.waitForFinished();
    EXPECT_FALSE(FindDebugLogWindow());
    WriteLogLine("ins Leere", "hint");
    // Its socket file is left behind; a new monitor takes the name over.
    EXPECT_TRUE(QFile::exists(debugMonitorSocketPath("TAVEK Debug Log")));
    start(monitor);
    waitUntilListening();
    WriteLogLine("wieder da", "hint");
    EXPECT_EQ(printed(1), QStringList({ "1#HINT wieder da" }));
}

} // namespace
