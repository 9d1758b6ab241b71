// Bulk loading through COPY: values in all kinds, and a failing value reported with its row and column.
#include "platform/odac/OraError.h"
#include "platform/odac/OraLoader.h"
#include "platform/odac/OraSession.h"
#include "tests/support/ExpectOraError.h"
#include "tests/support/TestDatabase.h"

#include <QDateTime>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Loads rows through TOraLoader and reads them back over another connection, which sees committed
// rows alone, so most tests commit before they look. Values reach the loader in three ways: pushed
// with PutColumnData, asked for one by one through OnGetColumnData, or as finished COPY lines
// through OnGetRowText. Columns count from 0 and rows from 1, in these calls as in the error
// reports. The fixture gives each test an empty table and a connected session; the CopyText test
// at the end needs neither.
class OraLoaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        // The order of the columns matters, because the tests address them by number. The limit of
        // 10 characters on bez is what makes "viel zu lang", with its 12, fail.
        db->exec("CREATE TABLE wkd_load (id integer PRIMARY KEY, bez varchar(10), bem text, datum timestamp(0), "
                 "betrag numeric(12,2), bild bytea)");
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        // TRUNCATE needs the table to itself and would wait for an open transaction that has used
        // it, so it runs before this test's session does any work.
        db->exec("TRUNCATE wkd_load");
        session.Server = db->conninfo();
        session.Connect();
        loader.Session = &session;
        loader.TableName = "WKD_LOAD";
        // Reads the columns of the table, so Session and TableName must be set first. The name in
        // capitals finds the table created as wkd_load.
        loader.CreateColumns();
    }

    static TestDatabase *db;
    TOraSession session;
    // Declared after the session it points to, and so destroyed before it.
    TOraLoader loader;
};
TestDatabase *OraLoaderTest::db = nullptr;

TEST_F(OraLoaderTest, ColumnsComeFromTheTableInOrder)
{
    // ASSERT ends the test here on a wrong count, before the lines below index past the end of the
    // list.
    ASSERT_EQ(loader.Columns.size(), 6);
    EXPECT_EQ(loader.Columns[0].Name, "ID");
    EXPECT_EQ(loader.Columns[0].DataType, TFieldType::ftInteger);
    EXPECT_EQ(loader.Columns[1].DataType, TFieldType::ftString);
    EXPECT_EQ(loader.Columns[1].Size, 10);
    EXPECT_EQ(loader.Columns[2].DataType, TFieldType::ftOraClob);
    EXPECT_EQ(loader.Columns[3].DataType, TFieldType::ftDateTime);
    EXPECT_EQ(loader.Columns[4].DataType, TFieldType::ftFloat);
    EXPECT_EQ(loader.Columns[5].DataType, TFieldType::ftOraBlob);
}

// Columns named with umlauts, ß and a capital ("größe", "Maß") are named in capitals as data sets name them (ß has no
// capital of its own) and loaded under their own names.
TEST_F(OraLoaderTest, ColumnsOfAnyNameAreLoaded)
{
    // The DROP lets the test run again in a database that still holds the table.
    db->exec(QStringLiteral(
        "DROP TABLE IF EXISTS wkd_mass; CREATE TABLE wkd_mass (id integer, \"größe\" text, \"Maß\" integer)"));
    TOraLoader mass;
    mass.Session = &session;
    mass.TableName = "wkd_mass";
    mass.CreateColumns();
    ASSERT_EQ(mass.Columns.size(), 3);
    EXPECT_EQ(mass.Columns[1].Name, QStringLiteral("GRÖßE"));
    EXPECT_EQ(mass.Columns[2].Name, QStringLiteral("MAß"));
    mass.PutColumnData(0, 1, 1);
    mass.PutColumnData(1, 1, QStringLiteral("groß"));
    mass.PutColumnData(2, 1, 7);
    mass.Load();
    session.Commit();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT id || ' ' || \"größe\" || ' ' || \"Maß\" FROM wkd_mass")),
        QStringLiteral("1 groß 7"));
}

TEST_F(OraLoaderTest, RoundTripOfEveryKindOfValue)
{
    // Line feed, tab and backslash have a meaning of their own in COPY text and must come back
    // unchanged. The bytes include a zero, so their length of 3 is given; otherwise the literal
    // would end at its first byte.
    const QList<QVariantList> rows = {
        { 1, "Müller", "Zeile 1\nZeile\t2 \\ Ende", QDateTime(QDate(2024, 2, 29), QTime(13, 5, 0)), 12.5,
            QByteArray("\x00\x01\xff", 3) },
        { 2, "", QVariant(), QVariant(), QVariant(), QVariant() },
    };
    loader.OnGetColumnData = [&rows](TOraLoader *, int column, int row, QVariant &value, bool &isEOF) {
        // With two rows, the call for row 3 reports the end. The value must not be read then,
        // because rows[2] does not exist.
        isEOF = row > rows.size();
        if (!isEOF)
            value = rows[row - 1][column];
    };
    loader.Load();
    session.Commit();
    // The column numeric(12,2) gives 12.5 back as 12.50, and the three bytes appear as 0001FF.
    EXPECT_EQ(db->scalar("SELECT bez || '|' || bem || '|' || to_char(datum, 'dd.mm.yyyy hh24:mi') || '|' || betrag "
                         "|| '|' || rawtohex(bild) FROM wkd_load WHERE id = 1"),
        "Müller|Zeile 1\nZeile\t2 \\ Ende|29.02.2024 13:05|12.50|0001FF");
    EXPECT_EQ(db->scalar("SELECT count(*) FROM wkd_load WHERE id = 2 AND bez IS NULL AND bem IS NULL"), "1")
        << "an empty text is NULL";
}

TEST_F(OraLoaderTest, PushedRows)
{
    loader.PutColumnData(0, 1, 7);
    loader.PutColumnData(1, 1, "sieben");
    // Row 2 gets no value for column 1, which is loaded as NULL and shows as "-" in the result.
    loader.PutColumnData(0, 2, 8);
    loader.Load();
    session.Commit();
    EXPECT_EQ(db->scalar("SELECT string_agg(id || ':' || coalesce(bez, '-'), ',' ORDER BY id) FROM wkd_load"),
        "7:sieben,8:-");
}

TEST_F(OraLoaderTest, FailingValueReportsRowAndColumnAndLoadsNothing)
{
    // Work of the same session before the load, not yet committed. The failing load must undo its
    // own rows and leave this one.
    session.execute("insert into wkd_load (id) values (100)");
    loader.OnGetColumnData = [](TOraLoader *, int column, int row, QVariant &value, bool &isEOF) {
        isEOF = row > 3;
        if (!isEOF)
            value = column == 0 ? QVariant(row) : column == 1 ? QVariant(row == 2 ? "viel zu lang" : "ok") : QVariant();
    };
    // The start value is -2 because -1 is a real answer: it reports a row whose column is unknown.
    int failedRow = 0, failedColumn = -2, calls = 0;
    loader.OnError = [&](TOraLoader *, int row, int column, const Exception &) {
        failedRow = row;
        failedColumn = column;
        ++calls;
    };
    // OnError is told first, once, and the error still reaches the caller of Load.
    EXPECT_ORA_ERROR(loader.Load(), 12899);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(failedRow, 2);
    EXPECT_EQ(failedColumn, 1);
    // PostgreSQL turns the COMMIT of an aborted transaction into a rollback, so row 100 survives
    // only if the failed load left the transaction intact.
    session.Commit();
    EXPECT_EQ(db->scalar("SELECT string_agg(CAST(id AS text), ',') FROM wkd_load"), "100")
        << "the load is gone, earlier work stays";
}

// The row and column come from the server's context line, which a German server words differently
// ("COPY wkd_load, Zeile 2, Spalte bez: ...").
TEST_F(OraLoaderTest, FailingValueReportsItsRowAndColumnInTheServersLanguage)
{
    // Each row2 is a finished COPY line, with tabs between the values and \N for NULL. The text
    // "x" is no integer and fails in column 0. The line "2\tok" has two of the six values; the
    // server then names the line but no column, so -1 is expected.
    struct Case {
        const char *name;
        const char *messages;
        const char *row2;
        int column;
    } const cases[] = {
        { "English, a value", "C", "2\tviel zu lang\t\\N\t\\N\t\\N\t\\N", 1 },
        { "German, a value", "de_DE.UTF-8", "2\tviel zu lang\t\\N\t\\N\t\\N\t\\N", 1 },
        { "English, a number", "C", "x\tok\t\\N\t\\N\t\\N\t\\N", 0 },
        { "German, a number", "de_DE.UTF-8", "x\tok\t\\N\t\\N\t\\N\t\\N", 0 },
        { "German, a line without its column", "de_DE.UTF-8", "2\tok", -1 },
    };
    for (const auto &c : cases) {
        TOraSession speaking;
        // Sets the language for this one connection, so a single server can answer in both.
        speaking.Server = db->conninfo() + QStringLiteral(" options='-c lc_messages=%1'").arg(c.messages);
        speaking.Connect();
        loader.Session = &speaking;
        loader.OnGetRowText = [&c](TOraLoader *, int row, QByteArray &line, bool &isEOF) {
            isEOF = row > 3;
            // Rows 1 and 3 are valid, so any other row number in the report would be wrong.
            line = row == 2 ? QByteArray(c.row2) : QByteArray::number(row) + "\tok\t\\N\t\\N\t\\N\t\\N";
        };
        int failedRow = 0, failedColumn = -2;
        loader.OnError = [&](TOraLoader *, int row, int column, const Exception &) {
            failedRow = row;
            failedColumn = column;
        };
        EXPECT_THROW(loader.Load(), EOraError) << c.name;
        EXPECT_EQ(failedRow, 2) << c.name;
        EXPECT_EQ(failedColumn, c.column) << c.name;
        speaking.Rollback();
    }
}

TEST_F(OraLoaderTest, FailingRowSourceLeavesTheSessionUsable)
{
    loader.OnGetColumnData = [](TOraLoader *, int, int row, QVariant &value, bool &) {
        // The error comes from the row source in the middle of a COPY. Unless the loader ends that
        // COPY, the connection takes no further statement, and the query after the load would
        // fail.
        if (row == 2)
            throw EOraError(0, "Abbruch");
        value = row;
    };
    EXPECT_THROW(loader.Load(), EOraError);
    // The count also shows that row 1, handed over before the error, is gone.
    EXPECT_EQ(session.execute("select count(*) from wkd_load").textValue(0, 0), "0");
}

// A load that may commit alone writes its rows with no transaction of the session's, all or none; inside an open
// transaction it stays part of it.
TEST_F(OraLoaderTest, ALoadThatCommitsAloneOutsideATransaction)
{
    struct Case {
        const char *name;
        bool openTransaction;
        bool failing;
        const char *rowsSeenBeforeTheSessionEnds;
    };
    // Alone, both rows are visible to others as soon as Load returns. With "viel zu lang" in row
    // 2, row 1 is not kept either. Inside an open transaction nothing is visible yet, although the
    // load succeeded.
    const Case cases[] = {
        { "alone", false, false, "1,2" },
        { "alone, a failing row", false, true, "" },
        { "inside a transaction", true, false, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db->exec("TRUNCATE wkd_load");
        if (c.openTransaction)
            session.StartTransaction();
        loader.CommitsAlone = true;
        // The lines below hold two values, such as "1\tok", so the list is cut to id and bez. In
        // later rounds it already has two columns and stays as it is.
        loader.Columns = loader.Columns.mid(0, 2);
        loader.OnGetRowText = [&c](TOraLoader *, int row, QByteArray &line, bool &isEOF) {
            isEOF = row > 2;
            line = QByteArray::number(row) + (c.failing && row == 2 ? "\tviel zu lang" : "\tok");
        };
        if (c.failing)
            EXPECT_ORA_ERROR(loader.Load(), 12899);
        else
            EXPECT_NO_THROW(loader.Load());
        // A serial of 0 means that the session has no transaction open.
        EXPECT_EQ(session.transactionSerial() != 0, c.openTransaction) << "no transaction of the load's own";
        EXPECT_EQ(db->scalar("SELECT coalesce(string_agg(CAST(id AS text), ',' ORDER BY id), '') FROM wkd_load"),
            QString::fromLatin1(c.rowsSeenBeforeTheSessionEnds));
        if (c.openTransaction) {
            session.Rollback();
            EXPECT_EQ(db->scalar("SELECT count(*) FROM wkd_load"), "0") << "the rollback took the load";
        }
    }
}

} // namespace

namespace {

// The server drops the connection while the rows go out: the load reports the lost connection.
TEST_F(OraLoaderTest, AConnectionLostDuringTheLoadIsReportedAsLost)
{
    // Asked for before the load, because the connection takes no other statement while a COPY is
    // running.
    const QString pid = session.execute("select pg_backend_pid()").textValue(0, 0);
    loader.OnGetColumnData = [&](TOraLoader *, int, int row, QVariant &value, bool &isEOF) {
        // The second argument makes the server wait up to 10 seconds for the process to end, so
        // the connection is gone before the load goes on. The handler runs for each column, so it
        // asks again within row 2; by then the process no longer exists and the call does no
        // further harm.
        if (row == 2)
            db->exec("SELECT pg_terminate_backend(" + pid + ", 10000)");
        isEOF = row > 3;
        value = row;
    };
    EXPECT_ORA_ERROR(loader.Load(), 3113);
    EXPECT_FALSE(session.Connected());
    EXPECT_EQ(db->scalar("SELECT count(*) FROM wkd_load"), "0");
}

} // namespace

namespace {

// The one-pass look takes exactly the texts of ASCII characters from the blank on without a backslash, wherever in a
// word of eight the first other byte stands; what it takes is its own COPY text, as the general way writes it.
TEST(CopyText, PlainAsciiIsTakenAsItStands)
{
    const QByteArray plain = "Bemerkung Bemerkung 0123456789~";
    // The byte 0x7f is the highest that still counts as plain. The empty text does not count as
    // plain. The length 3 keeps the zero byte inside "a\0b".
    QList<QByteArray> cases = { "", "a", plain, QByteArray("\x7f"), "Müller", QByteArray("a\0b", 3) };
    // Besides the characters that COPY escapes, these are the values next to the limits: 0x1f just
    // below the blank and 0x80 just above 0x7f.
    for (const char other : { '\\', '\t', '\n', '\r', '\x01', '\x1f', '\x80', '\xff', '\0' }) {
        // A length of 17 is two words of eight and one byte left over, so the odd byte stands once
        // at each place of a word and once in the rest. Nine characters at 17 places add 153 texts
        // to the six above.
        for (qsizetype at = 0; at < 17; ++at) {
            QByteArray text = plain.left(17);
            text[at] = other;
            cases << text;
        }
    }
    for (const QByteArray &text : std::as_const(cases)) {
        // States the rule byte by byte, as a slow but plain yardstick for the fast check. The
        // casts make 0x80 and 0xff compare as 128 and 255 even where char is signed.
        const bool plainAscii = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
            return uchar(c) >= 0x20 && uchar(c) < 0x80 && c != '\\';
        });
        EXPECT_EQ(isPlainAsciiCopyText(text), plainAscii) << text.toHex().toStdString();
        if (!plainAscii)
            continue;
        EXPECT_TRUE(isPlainCopyText(text)) << text.toStdString();
        // Starts empty for each text, because appendCopyTextOfUtf8 adds to what is already there.
        QByteArray general;
        appendCopyTextOfUtf8(general, text);
        EXPECT_EQ(general, text);
    }
}

} // namespace
