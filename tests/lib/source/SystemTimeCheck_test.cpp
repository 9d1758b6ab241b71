// The computer's clock against the database's on the real cluster, with the computer's clock put in by the test:
// a tolerance instead of cut-off units, a report instead of a changed clock.
#include "lib/source/SystemTimeCheck.h"

#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/Field.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

#include <QElapsedTimer>

#include <memory>

namespace {

constexpr TDateTime Second = 1.0 / 86400;

TEST(SystemTimes, DifferOnlyBeyondTheToleranceAlsoAcrossAUnitBoundary)
{
    struct Case {
        TDateTime computer;
        TDateTime database;
        bool differ;
    };
    // A boundary of the hundred-thousandths of a day that two nearly equal times straddle.
    const TDateTime boundary = 4612345.0 / 100000;
    const Case cases[] = {
        { boundary - 0.01 * Second, boundary + 0.01 * Second, false },
        { boundary, boundary + 0.8 * Second, false },
        { boundary + 0.8 * Second, boundary, false },
        { boundary, boundary + 0.9 * Second, true },
        { boundary + 10 * Second, boundary, true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(systemTimesDiffer(c.computer, c.database), c.differ) << (c.database - c.computer) / Second;
}

class SystemTimeCheck : public RequestFixture {
protected:
    static void SetUpTestSuite() { createDatabase("SELECT 1"); }
    void SetUp() override
    {
        RequestFixture::SetUp();
        host->setConfig(QStringLiteral("app"), QStringLiteral("CheckSystemTime"), QStringLiteral("1"));
        setGlo("GloReconcileActive", QStringLiteral("1"));
    }
    TDateTime databaseNow()
    {
        std::unique_ptr<TovkDatasource> ds = newThrowAwayDataSource(conn.get());
        EXPECT_EQ(
            data_request_conn(conn.get(), ds.get(), QStringLiteral("select sysdate from dual"), QString(), true), 0);
        return ds->DataSet()->Fields(0)->AsDateTime();
    }
    // A computer clock that stands Offset away from the database's clock and runs on, so that a slow request on a
    // loaded machine does not look like a difference of the clocks. The database's time comes in whole seconds:
    // the clock starts in the middle of that second, so a later read that crosses into the next second stays
    // within half a second of it.
    ComputerClock clockAt(TDateTime Offset)
    {
        auto running = std::make_shared<QElapsedTimer>();
        const TDateTime computer = databaseNow() + 0.5 * Second + Offset;
        running->start();
        return [computer, running] { return computer + running->elapsed() / 1000.0 * Second; };
    }
};

TEST_F(SystemTimeCheck, SwitchedOffItIsTrueWithoutAnyRequest)
{
    host->setConfig(QStringLiteral("app"), QStringLiteral("CheckSystemTime"), QStringLiteral("0"));
    setGlo("CheckSystemTimeResult", QStringLiteral("alt"));
    EXPECT_TRUE(CheckSystemTime(nullptr, true, [] { return TDateTime(1); }));
    EXPECT_EQ(glo("CheckSystemTimeResult"), "");
}

TEST_F(SystemTimeCheck, ClocksWithinTheToleranceAgree)
{
    EXPECT_TRUE(CheckSystemTime(conn.get(), true, clockAt(0)));
    EXPECT_EQ(glo("CheckSystemTimeResult"), "");
    EXPECT_TRUE(io.messages().isEmpty());
    EXPECT_EQ(glo("GloReconcileActive"), "1");
}

TEST_F(SystemTimeCheck, ADifferenceIsReportedAndTheClockLeftAlone)
{
    EXPECT_FALSE(CheckSystemTime(conn.get(), false, clockAt(-30 * Second)));
    EXPECT_TRUE(glo("CheckSystemTimeResult").startsWith("CheckSystemTime: Systemzeit Computer: "));
    EXPECT_TRUE(glo("CheckSystemTimeResult").contains(", auf Systemzeit DB: "));
    EXPECT_TRUE(io.messages().isEmpty()) << "without Ask nothing is shown";

    EXPECT_FALSE(CheckSystemTime(conn.get(), true, clockAt(30 * Second)));
    const QStringList errors = io.texts(QStringLiteral("Error"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Die Systemzeit Ihres Computers (")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(") stimmt nicht mit der Systemzeit der Datenbank (")) << errors[0].toStdString();
    EXPECT_TRUE(io.questions().isEmpty()) << "no offer to set the clock";
    EXPECT_EQ(glo("GloReconcileActive"), "1");
}

TEST_F(SystemTimeCheck, AFailedOrEmptyRequestIsAnErrorWithoutCorrectionWindow)
{
    struct Case {
        const char *dual;
        const char *errorStart;
    };
    const Case cases[] = {
        { "SELECT 'X' AS dummy WHERE false",
            "Die Abfrage des DB-Systemdatums ist fehlgeschlagen (kein Datensatz)\r\nBenachrichtigen Sie bitte" },
        { "SELECT 'X' AS dummy WHERE 1 / 0 = 1",
            "Bei der Anmeldung an die Datenbank trat ein technisches Problem auf:\r\nORA-" },
    };
    for (const Case &c : cases) {
        io.clear();
        const ComputerClock clock = clockAt(0);
        // A dual of the public schema stands before orafce's.
        db->exec(QStringLiteral("CREATE VIEW public.dual AS ") + QString::fromLatin1(c.dual));
        const bool result = CheckSystemTime(conn.get(), true, clock);
        db->exec(QStringLiteral("DROP VIEW public.dual"));
        EXPECT_FALSE(result) << c.dual;
        const QStringList errors = io.texts(QStringLiteral("Error"));
        ASSERT_EQ(errors.size(), 1) << c.dual;
        EXPECT_TRUE(errors[0].startsWith(QString::fromLatin1(c.errorStart))) << errors[0].toStdString();
    }
    EXPECT_TRUE(sqlErrors.isEmpty());
    EXPECT_EQ(glo("GloReconcileActive"), "1");
}

} // namespace
