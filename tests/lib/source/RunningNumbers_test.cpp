// Running numbers on the real cluster: plain and site-prefixed ranges, peeks, MIN_SID and MAX_SID, counter masks,
// ranges created on demand, bound values, and two sessions drawing from one range, the second one waiting for the
// first one's lock.
#include "lib/source/RunningNumbers.h"

#include "lib/data/ovkDBConnect.h"
#include "lib/macros/MacroHooks.h"
#include "lib/macros/RunningNumberMacros.h"

#include "lib/data/ovkClientDataSet.h"
#include "platform/core/Exception.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/ScopedDebugMode.h"

#include <QThread>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// nextS99's arguments, with the values of a plain range of table T_NUM.
struct Args {
    // Written in lower case on purpose: addRange stores 'T_NUM', so a range is found only if the
    // name is put in upper case first.
    QString table = QStringLiteral("t_num");
    // This field name gives plain numbers such as 42; the tests pass "sid" where they expect
    // site-prefixed ones such as 13007.
    QString field = QStringLiteral("ZZZ");
    QString skz = QStringLiteral("0");
    QString filter {};
    int increment = 1;
    bool create = false;
    QString code {};
    // -1 stands for no particular client, and the same value in user for no particular user; a
    // range created with these defaults stores -1 in both columns.
    QString mandant = QStringLiteral("-1");
    QString user = QStringLiteral("-1");
    QString bez {};
    bool peek = false;
    // 0 requests no particular number. A requested number acts as the counter to continue from, so
    // 50 with increment 1 gives 51.
    int newNumber = 0;
};

// A result of 1 or more is a drawn number. The tests below expect -2 for a missing range, -1 for a
// refused or failed draw and 0 when the number table itself cannot be read.
int draw(TovkClientDataSet *DataSet, const Args &a)
{
    return nextS99(DataSet, a.table, a.field, a.skz, a.filter, a.increment, a.create, a.code, a.mandant, a.user, a.bez,
        a.peek, a.newNumber);
}

const QString Exhausted = QStringLiteral("Im Nummernbereich sind keine freien Nummern mehr vorhanden.");

// One database serves the whole suite, and SetUp puts its rows back to a known state before each
// test. A test places a range with addRange, draws through cds on conn, and checks the stored row
// through db, which is a separate session and therefore sees committed values only. What the user
// was told is read from io.
class RunningNumbers : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // The trigger fires on updates alone, so a test can place a counter of 665 and make
        // exactly the step to 666 fail inside the database.
        createDatabase("DELETE FROM vis_s00;"
                       "CREATE TABLE t_num (sid integer);"
                       // The counter 666 cannot be written.
                       "CREATE FUNCTION refuse_666() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                       " IF NEW.next_sid = 666 THEN RAISE EXCEPTION 'Nummer 666 gesperrt'; END IF; RETURN NEW; END $$;"
                       "CREATE TRIGGER vis_s99_refuse_666 BEFORE UPDATE ON vis_s99"
                       " FOR EACH ROW EXECUTE FUNCTION refuse_666();");
    }
    void SetUp() override
    {
        // The base goes first because it creates the connection that the data set is attached to
        // below.
        RequestFixture::SetUp();
        // Exactly one site row is left, with dat_id 7; this is the source of the ending 007 in the
        // site-prefixed numbers.
        db->exec(QStringLiteral("DELETE FROM vis_s99; DELETE FROM t_num; DELETE FROM vis_s00;"
                                "INSERT INTO vis_s00 (dat_id) VALUES (7)"));
        // This user id is expected again in upd_user after a draw and in ins_user of a created
        // range.
        setGlo("GloUserSID", QStringLiteral("12"));
        cds = std::make_unique<TovkClientDataSet>();
        cds->setRemoteServer(conn.get());
    }
    void TearDown() override
    {
        // The data set works on conn, so it is released before the base destroys the connection.
        cds.reset();
        RequestFixture::TearDown();
    }

    // A range row of T_NUM; Extra columns and values follow the fixed ones.
    static void addRange(
        const char *id, int next, int min = 0, int max = 0, const char *columns = "", const char *values = "")
    {
        // The extra texts are appended to the two lists as they are, so each must begin with its
        // own comma: ", s00_sid" goes with ", 7". Values are pasted in unquoted, and text values
        // need their quotes in the argument.
        db->exec(QStringLiteral("INSERT INTO vis_s99 (id, tabellenname, next_sid, min_sid, max_sid%1) "
                                "VALUES ('%2', 'T_NUM', %3, %4, %5%6)")
                     .arg(QString::fromLatin1(columns), QString::fromLatin1(id))
                     .arg(next)
                     .arg(min)
                     .arg(max)
                     .arg(QString::fromLatin1(values)));
    }
    static QString column(const char *id, const char *name)
    {
        // The name is pasted in as an SQL expression, so a condition such as "upd_date IS NULL"
        // works as well and answers "t" or "f".
        return db->scalar(QStringLiteral("SELECT %1 FROM vis_s99 WHERE id = '%2'")
                              .arg(QString::fromLatin1(name), QString::fromLatin1(id)));
    }
    static QString rangeCount() { return db->scalar(QStringLiteral("SELECT count(*) FROM vis_s99")); }
    QStringList shown(const char *kind) const { return io.texts(QString::fromLatin1(kind)); }

    // Draws in a second session on a thread of its own (which makes and frees its Qt objects itself) and runs
    // Meanwhile here once that session waits for a lock, or has finished without waiting; its result.
    int drawInSecondSession(const Args &a, const std::function<void()> &Meanwhile)
    {
        // Both variables are shared between the two threads. The result is read after the join,
        // done is polled while the second thread is still running.
        std::atomic<bool> done = false;
        std::atomic<int> result = 0;
        std::thread second([&] {
            {
                // The inner block ends the session before done is set: the data set, declared
                // last, is destroyed first, then its connection, both on the thread that made
                // them.
                TovkODACConnection other;
                logOnTo(other, db->conninfo(), user, dir.path());
                TovkClientDataSet dataSet;
                dataSet.setRemoteServer(&other);
                result = draw(&dataSet, a);
            }
            done = true;
        });
        // Either condition ends the loop. Without the check of done, a draw that does not meet a
        // lock would leave this thread polling forever.
        while (!done && !sessionWaitsForLock())
            QThread::msleep(2);
        // If the second session is waiting, this call has to release the lock, for instance by a
        // commit; otherwise the join below would not return.
        Meanwhile();
        second.join();
        return result;
    }
    static bool sessionWaitsForLock()
    {
        // The count covers every session of this test database, not a particular one. That is
        // enough here because the second session is the one expected to wait, and the querying
        // session is itself active and not waiting for a lock.
        return db->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity"
                                         " WHERE datname = current_database() AND wait_event_type = 'Lock'"))
            != QLatin1String("0");
    }

    std::unique_ptr<TovkClientDataSet> cds;
};

TEST_F(RunningNumbers, APlainRangeHandsOutItsNextNumberAndCommitsIt)
{
    addRange("R1", 41);
    // The stored value is the last number handed out, not the next free one: 41 + 1 = 42, and 42
    // is written back.
    EXPECT_EQ(draw(cds.get(), {}), 42);
    // Read by another connection: the number is committed, the row's lock released.
    EXPECT_EQ(column("R1", "next_sid"), "42");
    EXPECT_EQ(column("R1", "upd_user"), "12");
    EXPECT_EQ(column("R1", "upd_date IS NOT NULL"), "t");
    // NOWAIT makes the statement fail at once, instead of hanging, if the draw had left the row
    // locked.
    db->exec(QStringLiteral("SELECT 1 FROM vis_s99 FOR UPDATE NOWAIT"));
    // The increment is added to the stored number in one step, 42 + 5 = 47, and the four numbers
    // between are passed over.
    EXPECT_EQ(draw(cds.get(), { .increment = 5 }), 47);
    EXPECT_EQ(column("R1", "next_sid"), "47");
}

TEST_F(RunningNumbers, APeekComputesTheNumberAndWritesAndLocksNothing)
{
    addRange("R1", 41);
    // The same 41 + 1 as a real draw, but the row keeps 41 and its empty change date.
    EXPECT_EQ(draw(cds.get(), { .peek = true }), 42);
    EXPECT_EQ(column("R1", "next_sid"), "41");
    EXPECT_EQ(column("R1", "upd_date IS NULL"), "t");
    db->exec(QStringLiteral("SELECT 1 FROM vis_s99 FOR UPDATE NOWAIT"));

    // Nor does a peek create a missing range.
    EXPECT_EQ(draw(cds.get(), { .table = QStringLiteral("t_neu"), .create = true, .peek = true }), 1);
    // The one row is R1, so nothing was added for t_neu although creation was allowed.
    EXPECT_EQ(rangeCount(), "1");
    EXPECT_TRUE(shown("Error").isEmpty());
}

TEST_F(RunningNumbers, MinSidRaisesTheNumber)
{
    // 41 + 1 = 42 lies below the minimum of 100, so the minimum itself is handed out, without a
    // further increment, and becomes the stored counter.
    addRange("R1", 41, 100);
    EXPECT_EQ(draw(cds.get(), {}), 100);
    EXPECT_EQ(column("R1", "next_sid"), "100");
}

TEST_F(RunningNumbers, ARequestedNumberMayNotGoBackwards)
{
    addRange("R1", 41);
    // 30 is below the current 41, so the request is dropped with a note and the draw goes on
    // normally to 42. It is not a failure: the number is used up.
    EXPECT_EQ(draw(cds.get(), { .newNumber = 30 }), 42);
    EXPECT_EQ(shown("Info"), QStringList { "Die neue Nummer darf nicht kleiner als die aktuelle Nummer sein." });
    EXPECT_EQ(draw(cds.get(), { .newNumber = 50 }), 51);
    EXPECT_EQ(column("R1", "next_sid"), "51");
}

TEST_F(RunningNumbers, AnExhaustedRangeAnswersMinusOneAndKeepsItsCounter)
{
    // 100 + 1 = 101 exceeds the maximum of 100. The ranges of the other tests have a maximum of 0,
    // which sets no limit.
    addRange("R1", 100, 0, 100);
    EXPECT_EQ(draw(cds.get(), {}), -1);
    EXPECT_EQ(shown("Error"), QStringList { Exhausted });
    EXPECT_EQ(column("R1", "next_sid"), "100");
    // A refused draw has to give up its row lock too, or the exhausted range would block other
    // sessions.
    db->exec(QStringLiteral("SELECT 1 FROM vis_s99 FOR UPDATE NOWAIT"));
}

TEST_F(RunningNumbers, ANumberWiderThanTheCounterMaskIsRefusedBeforeItIsStored)
{
    // The mask ::ZZZ:: in the filter leaves room for three digits: 998 + 1 = 999 still fits, the
    // following 1000 does not. The range has no maximum, so the mask alone causes the refusal.
    addRange("R1", 998, 0, 0, ", filter, skz", ", 'AB::ZZZ::', 3");
    const Args masked { .skz = QStringLiteral("3"), .filter = QStringLiteral("ab::zzz::") };
    EXPECT_EQ(draw(cds.get(), masked), 999);
    EXPECT_EQ(draw(cds.get(), masked), -1);
    EXPECT_EQ(shown("Error"),
        QStringList { "Im Nummernbereich sind keine freien Nummern mehr vorhanden, die in den Zähler passen." });
    // The width is checked before the write; a stored 1000 would have used up a number that nobody
    // received.
    EXPECT_EQ(column("R1", "next_sid"), "999");
}

TEST_F(RunningNumbers, SitePrefixedNumbersCarryTheDatIdAndSkipNumbersInUse)
{
    addRange("R1", 12, 0, 0, ", s00_sid", ", 7");
    const Args sid { .field = QStringLiteral("sid") };
    // The counter goes in front of the three-digit site id: 12 + 1 = 13, and 13 * 1000 + 7 =
    // 13007. The row holds the bare counter 13.
    EXPECT_EQ(draw(cds.get(), sid), 13007);
    EXPECT_EQ(column("R1", "next_sid"), "13");
    // 25007 is the highest number in use for site 7. Its counter part 25 is ahead of the stored
    // 13, so the draw continues from there with 26 instead of trying 14.
    db->exec(QStringLiteral("INSERT INTO t_num VALUES (25007)"));
    EXPECT_EQ(draw(cds.get(), sid), 26007);
    EXPECT_EQ(column("R1", "next_sid"), "26");
}

TEST_F(RunningNumbers, ANewSitePrefixedRangeStoresTheCounterNotTheNumber)
{
    const Args sid { .field = QStringLiteral("sid"), .create = true };
    // The first counter is 1, giving 1007. Were 1007 stored in place of 1, the next draw would
    // continue at 1008 and not give 2007.
    EXPECT_EQ(draw(cds.get(), sid), 1007);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT next_sid || '/' || min_sid || '/' || s00_sid FROM vis_s99")), "1/1/7");
    EXPECT_EQ(draw(cds.get(), sid), 2007);
}

TEST_F(RunningNumbers, TheSimpleFormDrawsSitePrefixedNumbersForAColumn)
{
    // No range row exists yet, but 3007 is already in the table. The new range therefore starts
    // behind it at counter 4, and the second call advances the same row to 5.
    db->exec(QStringLiteral("INSERT INTO t_num VALUES (3007)"));
    EXPECT_EQ(nextS99_simple(cds.get(), QStringLiteral("t_num"), QStringLiteral("sid")), 4007);
    EXPECT_EQ(nextS99_simple(cds.get(), QStringLiteral("t_num"), QStringLiteral("sid")), 5007);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT next_sid || '/' || skz || '/' || mandant FROM vis_s99")), "5/0/-1");
}

TEST_F(RunningNumbers, TheSiteTableMustHoldExactlyOneRow)
{
    const Args sid { .field = QStringLiteral("sid"), .create = true };
    db->exec(QStringLiteral("DELETE FROM vis_s00"));
    EXPECT_EQ(draw(cds.get(), sid), -1);
    // The site table is empty at this point, so this insert leaves it with two rows and tests the
    // opposite case.
    db->exec(QStringLiteral("INSERT INTO vis_s00 (dat_id) VALUES (7), (8)"));
    EXPECT_EQ(draw(cds.get(), sid), -1);
    const QStringList errors = shown("Error");
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].endsWith("Fehler: kein Datensatz in Tabelle S00 gefunden.")) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].endsWith("Fehler: zu viele Datensaetze in Tabelle S00 gefunden.")) << errors[1].toStdString();
    // The site is checked before a range is created, so neither failed draw leaves a row behind,
    // although creation was allowed.
    EXPECT_EQ(rangeCount(), "0");
}

TEST_F(RunningNumbers, ANewPlainRangeStartsAtTheIncrement)
{
    // The blanks at the end of the filter are cut off before it is stored. With no description
    // given, one is formed from table name and filter, "T_NUM Kreis".
    EXPECT_EQ(draw(cds.get(), { .filter = QStringLiteral("Kreis  "), .increment = 5, .create = true }), 5);
    // In SQL a NULL in one part makes the whole concatenation NULL, so the comparison also proves
    // that all of these columns are filled. The last two parts are the inserting user, 12, and the
    // length of the generated id, 32.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT tabellenname || '|' || bez || '|' || filter || '|' || next_sid || '|'"
                                        " || min_sid || '|' || max_sid || '|' || s00_sid || '|' || skz || '|'"
                                        " || mandant || '|' || s50_03_sid || '|' || ins_user || '|' || length(id)"
                                        " FROM vis_s99")),
        "T_NUM|T_NUM Kreis|Kreis|5|5|0|0|0|-1|-1|12|32");
    // The filter is compared without regard to case, so this finds the row just made and adds 5 to
    // 5.
    EXPECT_EQ(draw(cds.get(), { .filter = QStringLiteral("KREIS"), .increment = 5, .create = true }), 10);
    EXPECT_EQ(rangeCount(), "1");
}

TEST_F(RunningNumbers, AMissingRangeWithoutCreationAnswersMinusTwo)
{
    EXPECT_EQ(draw(cds.get(), { .filter = QStringLiteral("F") }), -2);
    EXPECT_EQ(shown("Info"),
        QStringList { "In der Nummerndatei befindet sich kein Eintrag für die Tabelle 'T_NUM' und den Filter 'F'. "
                      "Benachrichtigen Sie bitte Ihren System-Administrator zur Aktualisierung Ihres Systems." });
    // Forgets the first note, so that the count below covers the second draw alone.
    io.clear();
    // A range of one user is never created on demand.
    EXPECT_EQ(draw(cds.get(), { .create = true, .user = QStringLiteral("5") }), -2);
    // The note about the user comes first and another one follows it, so the user case adds to the
    // notes rather than replacing them.
    EXPECT_EQ(shown("Info").size(), 2);
    EXPECT_TRUE(shown("Info").first().startsWith("Für den Benutzer wurde kein Nummernkreis eingerichtet."));
    EXPECT_EQ(rangeCount(), "0");
}

TEST_F(RunningNumbers, ATableNameAndForACatalogueKeyAFilterOrCodeAreRequired)
{
    // A name of blanks counts as empty. The message still quotes it as it was passed, with both
    // blanks, which shows the caller what arrived.
    EXPECT_EQ(draw(cds.get(), { .table = QStringLiteral("  "), .create = true }), -1);
    // With skz 0 an empty filter and code are accepted, as the plain ranges above show; with 5 the
    // same arguments are refused.
    EXPECT_EQ(draw(cds.get(), { .skz = QStringLiteral("5"), .create = true }), -1);
    const QStringList errors = shown("Error");
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith("Beim Generieren einer neuen Nummer (Funktion nextS99) trat ein Fehler auf:\r\n"
                                     "Tabelle '  ', Feld 'ZZZ', SKZ '0', Code '', Mandant '-1', User '-1', Filter ''"
                                     "\r\nDie Nummer konnte nicht generiert werden.Benachrichtigen"));
    EXPECT_TRUE(errors[0].endsWith("\r\n\r\nFehler: Der Tabellenname ist leer."));
    EXPECT_TRUE(errors[1].endsWith("\r\n\r\nFehler: Der Filter ist leer."));
    EXPECT_EQ(rangeCount(), "0");
}

TEST_F(RunningNumbers, KeyValuesReachTheDatabaseBoundAndAreComparedInUpperCase)
{
    // The quote, the semicolon and the comment dashes would end or change a statement put together
    // as text, and ::X:: looks like a macro. All of it must come back from the table unchanged.
    const Args a { .skz = QStringLiteral("4"),
        .filter = QStringLiteral("Kreis 'Süd'; ::X:: -- x"),
        .create = true,
        .code = QStringLiteral("o'brien"),
        .mandant = QStringLiteral("3") };
    EXPECT_EQ(draw(cds.get(), a), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT filter || '|' || code || '|' || skz || '|' || mandant FROM vis_s99")),
        "Kreis 'Süd'; ::X:: -- x|o'brien|4|3");
    // The same key in capitals, umlaut included, has to find the existing row and draw 2 from it;
    // the stored spelling is not part of the key.
    Args upper = a;
    upper.filter = QStringLiteral("KREIS 'SÜD'; ::X:: -- X");
    upper.code = QStringLiteral("O'BRIEN");
    EXPECT_EQ(draw(cds.get(), upper), 2);
    // Another client is another key: a second row is created and starts at 1 again.
    Args otherClient = a;
    otherClient.mandant = QStringLiteral("9");
    EXPECT_EQ(draw(cds.get(), otherClient), 1);
    EXPECT_EQ(rangeCount(), "2");
    EXPECT_TRUE(shown("Error").isEmpty()) << shown("Error").join(u'\n').toStdString();
}

TEST_F(RunningNumbers, TheOwnerIsPutInFrontOfTheTableNames)
{
    addRange("R1", 41);
    // The owner text brings its own dot, since it is put directly in front of the table name.
    setGlo("GloOwner", QStringLiteral("public."));
    EXPECT_EQ(draw(cds.get(), {}), 42);
    // An owner that is not a plain name with a dot raises an exception instead of being placed in
    // the statement. Reading R1 afterwards shows that the table still exists and that its counter
    // did not move.
    setGlo("GloOwner", QStringLiteral("public;drop table vis_s99;"));
    EXPECT_THROW(draw(cds.get(), {}), EovkException);
    EXPECT_EQ(column("R1", "next_sid"), "42");
}

TEST_F(RunningNumbers, FailedWritesAreShownAndAnsweredBelowOne)
{
    // A new range row that cannot be inserted.
    const QString longBez(2001, u'x');
    // The description of 2001 characters makes the insert fail, so no number may be returned for a
    // range that was not stored.
    EXPECT_EQ(draw(cds.get(), { .create = true, .bez = longBez }), -1);
    ASSERT_EQ(shown("Error").size(), 1);
    EXPECT_TRUE(shown("Error")[0].endsWith(
        "\r\nFehler: Das Schreiben der neuen Nummer in der Nummerndatei war nicht erfolgreich."));
    // The parameter is empty when a test starts, so a text here can only come from the failed
    // insert.
    EXPECT_FALSE(glo("GloReconcileText").isEmpty());
    EXPECT_EQ(rangeCount(), "0");
    io.clear();

    // A counter that cannot be written.
    addRange("R1", 665);
    // 665 + 1 = 666 is the value the trigger refuses. The number was computed but could not be
    // stored, so it is not handed out.
    EXPECT_EQ(draw(cds.get(), {}), -1);
    EXPECT_EQ(shown("Error"),
        QStringList { "Beim Ermitteln der nächsten Nummer ist ein unbekannter Fehler aufgetreten "
                      "(Rückgabecode von applyupdates > 0)." });
    EXPECT_EQ(column("R1", "next_sid"), "665");
    db->exec(QStringLiteral("SELECT 1 FROM vis_s99 FOR UPDATE NOWAIT"));
    io.clear();

    // No number table where the owner points.
    setGlo("GloOwner", QStringLiteral("pg_catalog."));
    // The number table does not exist in that schema, so there is no row to judge at all; this
    // gives 0, unlike the -2 for a range that is merely missing.
    EXPECT_EQ(draw(cds.get(), {}), 0);
    ASSERT_EQ(shown("Error").size(), 1);
    EXPECT_TRUE(shown("Error")[0].contains("\r\nFehler: Es wird keine Zeile zurückgegeben.\r\n"));
}

TEST_F(RunningNumbers, UnderADebuggerTheFindingsGoToTheMonitor)
{
    addRange("R1", 12, 0, 0, ", s00_sid", ", 7");
    db->exec(QStringLiteral("INSERT INTO t_num VALUES (25007)"));
    ScopedDebugMode debugger;
    DebugLogCapture monitor;
    // The highest number in use, 25007, gives counter 26, as the line below reports: the stored
    // counter 12 is shown beside the counter really used.
    EXPECT_EQ(draw(cds.get(), { .field = QStringLiteral("sid") }), 26007);
    // Other messages may be written to the monitor during the draw, so just the lines of this
    // function are counted.
    const QStringList lines = monitor.lines().filter(QStringLiteral("NEXT_S99"));
    ASSERT_EQ(lines.size(), 1) << monitor.lines().join(u'\n').toStdString();
    EXPECT_TRUE(
        lines[0].endsWith("T_NUM, Max: 25007, dat_ID: 7, next_SID: 12, SID: 26, SID (max): 26007, result: 26007"))
        << lines[0].toStdString();
}

TEST_F(RunningNumbers, InTheCallersTransactionTheNumberStaysUncommitted)
{
    addRange("R1", 41);
    // The draw finds an open transaction and leaves its end to the caller. The other session
    // therefore still reads 41, and after the rollback 42 is handed out a second time.
    conn->startTransaction();
    EXPECT_EQ(draw(cds.get(), {}), 42);
    EXPECT_EQ(column("R1", "next_sid"), "41");
    conn->rollBack();
    EXPECT_EQ(draw(cds.get(), {}), 42);
    EXPECT_EQ(column("R1", "next_sid"), "42");
}

TEST_F(RunningNumbers, TwoSessionsOnOneRangeNeverGetTheSameNumber)
{
    addRange("R1", 41);
    // The open transaction keeps the row locked after the first draw until the commit that is
    // passed in below.
    conn->startTransaction();
    EXPECT_EQ(draw(cds.get(), {}), 42);
    // The second session waits for the first one's row lock and continues from its number.
    EXPECT_EQ(drawInSecondSession({}, [this] { conn->commit(); }), 43);
    EXPECT_EQ(column("R1", "next_sid"), "43");
}

TEST_F(RunningNumbers, TwoSessionsCreatingOneRangeShareItsRow)
{
    const Args created { .filter = QStringLiteral("neu"), .create = true };
    conn->startTransaction();
    EXPECT_EQ(draw(cds.get(), created), 1);
    // The second session finds no committed row, meets the first one's insert at the unique key, waits for it and
    // then advances that row.
    EXPECT_EQ(drawInSecondSession(created, [this] { conn->commit(); }), 2);
    // A single row shows that the waiting session used the first one's range instead of creating
    // its own.
    EXPECT_EQ(rangeCount(), "1");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT next_sid FROM vis_s99")), "2");
    EXPECT_TRUE(shown("Error").isEmpty()) << shown("Error").join(u'\n').toStdString();
}

} // namespace

// A macro text has no data set of its own to draw with, so the path tested here runs from
// strReplaceNumber through the installed hooks to the default connection and its range.
TEST_F(RunningNumbers, RunningNumberMacrosDrawFromTheDefaultConnectionOnceTheMacroHooksAreInstalled)
{
    addRange("R1", 41);
    const DataRequestHooks before = installMacroHooks();
    TovkCustomConnection *defaultBefore = GetDefaultConnection();
    // Hooks, number source and default connection are global. They are put back before the checks,
    // because conn is destroyed in TearDown and a later user would otherwise reach a dead
    // connection.
    SetDefaultConnection(conn.get());
    QString result;
    int last = 0;
    const QString text = strReplaceNumber(QStringLiteral("N-::ZZZZ::"), QStringLiteral("t_num"), result, last, false,
        false, u'0', QStringLiteral("0"), QString(), QStringLiteral("-1"), QStringLiteral("-1"), QString());
    SetDefaultConnection(defaultBefore);
    installDataRequestHooks(before);
    installRunningNumberSource({});
    // The four Z give the width, so 42 is filled up to 0042 in the text, while last receives the
    // bare number.
    EXPECT_EQ(text, "N-0042");
    EXPECT_EQ(last, 42);
    EXPECT_EQ(column("R1", "next_sid"), "42");
}
