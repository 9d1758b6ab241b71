// The window logger: a list view shows the run log's lines, indented by level, with sums, multi-line footers,
// and nothing while the logger is suspended.
#include "lib/runlog/RunLogWindowLogger.h"

#include "tests/lib/runlog/RunLogRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"

#include <QListView>
#include <QStringListModel>

#include <gtest/gtest.h>

namespace {

// The rows that the view shows.
QStringList shown(const QListView &view)
{
    // Reads through the view's own model rather than the test's list, so a view attached to
    // another model would be noticed.
    QStringList rows;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        rows << view.model()->index(row, 0).data(Qt::DisplayRole).toString();
    return rows;
}

// The log is declared last and so destroyed first, while the list it writes to and the view still
// exist.
class WindowLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.setModel(&list);
        view.show();
        log.InitWinLog(&list, true);
        // Without time stamps the expected rows hold nothing but indentation and text.
        log.setLogTimeStamp(false);
    }

    InstalledScriptedIO io;
    QStringListModel list;
    QListView view;
    FixedClockRunLog log;
};

TEST_F(WindowLog, TheViewShowsIndentedLinesSumsAndFooters)
{
    log.Open(QStringLiteral("R0"));
    log.DeclareSumme(QStringLiteral("N"), QStringLiteral("Skripte"));
    log.LogWarn(QStringLiteral("W"), QStringLiteral("Achtung"), QStringLiteral("x"));
    log.Open(QStringLiteral("R1"));
    log.IncSumme(QStringLiteral("N"));
    log.LogError(QStringLiteral("E"), QStringLiteral("kaputt"));
    // The line break in the footer has to give two rows, both with the indentation of R1. R0 has
    // no footer, so its close adds just the sum.
    log.setFooterFormat(QStringLiteral("Ende\r\nzweite Zeile"));
    log.Close();
    log.Close();
    // Four blanks follow the x: its own and those of the three empty infos. The second entry has
    // no info and ends in five.
    EXPECT_EQ(shown(view),
        (QStringList { QStringLiteral("Warnung: Achtung x    "), QStringLiteral("  Fehler: kaputt     "),
            QStringLiteral("  Skripte : 1"), QStringLiteral("  Ende"), QStringLiteral("  zweite Zeile"),
            QStringLiteral("Skripte : 1") }));
    EXPECT_TRUE(io.messages().isEmpty());
}

TEST_F(WindowLog, ASuspendedLoggerShowsNothingUntilResumedAsOftenAsSuspended)
{
    TovkCustomLogger *logger = log.getLogger(QStringLiteral("win"));
    log.Open(QStringLiteral("R0"));
    logger->Suspend();
    // Suspensions are counted: after two of them the first Resume is not enough, so "zwei" is lost
    // like "eins".
    logger->Suspend();
    log.LogWarn(QStringLiteral("W"), QStringLiteral("eins"));
    logger->Resume();
    log.LogWarn(QStringLiteral("W"), QStringLiteral("zwei"));
    logger->Resume();
    // One Resume more than there were suspensions; it must not keep "drei" from being shown.
    logger->Resume();
    log.LogWarn(QStringLiteral("W"), QStringLiteral("drei"));
    log.Close();
    EXPECT_EQ(shown(view), QStringList { QStringLiteral("Warnung: drei     ") });
}

TEST(WindowLogOwnList, AListOfItsOwnGoesWithTheLogger)
{
    TovkProtokoll log;
    auto *logger = new TovkWindowLogger;
    logger->InitStringList();
    // The guarded pointer turns null when the model is destroyed, which is how the end of the test
    // sees that it has gone.
    QPointer<QStringListModel> own = logger->ProtLogList();
    // From here the log owns the logger; DelLogger destroys it, and the test must not delete it
    // itself.
    log.AddLogger(QStringLiteral("Win"), logger);
    log.setLogTimeStamp(false);
    log.Open(QStringLiteral("R0"));
    log.LogWarn(QStringLiteral("W"), QStringLiteral("eigen"));
    // Checked before the pointer is dereferenced on the next line.
    ASSERT_TRUE(own);
    EXPECT_EQ(own->stringList(), QStringList { QStringLiteral("Warnung: eigen     ") });
    log.DelLogger(QStringLiteral("Win"));
    EXPECT_FALSE(own);
}

TEST(WindowLogOwnList, TheCallersListStaysWithTheCaller)
{
    QStringListModel list;
    {
        // The inner block ends the log's life before the list is looked at. Time stamps stay on
        // here, so the rows are counted and not compared.
        TovkExProtokoll log;
        log.InitWinLog(&list, false);
        log.Open(QStringLiteral("R0"));
        log.LogWarn(QStringLiteral("W"), QStringLiteral("bleibt"));
    }
    EXPECT_EQ(list.rowCount(), 1);
}

} // namespace
