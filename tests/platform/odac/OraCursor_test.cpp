// Reading query results (types, names, batches through a held cursor) and writing rows back by key.
#include "platform/core/Exception.h"
#include "platform/dataset/Params.h"
#include "platform/odac/OraCursor.h"
#include "platform/odac/OraError.h"
#include "platform/odac/OraRowWriter.h"
#include "platform/odac/OraSession.h"
#include "tests/support/ExpectOraError.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

namespace {

class OraCursorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        db->exec("CREATE DOMAIN clob AS text;"
                 "CREATE TABLE vis_probe (id varchar(32) PRIMARY KEY, sid integer, bez varchar(40), bem clob, "
                 "betrag numeric(12,2), anzahl numeric(10,0), gross bigint, datum timestamp(0), bild bytea);"
                 "CREATE TABLE vis_other (id varchar(32) PRIMARY KEY, info varchar(10));"
                 "INSERT INTO vis_probe SELECT 'ID' || i, i, 'Bez ' || i, NULL, i * 1.5, i, i * 10000000000, "
                 "  timestamp '2024-01-01 08:30:00' + i * interval '1 day', NULL FROM generate_series(1, 1203) i;"
                 "INSERT INTO vis_other VALUES ('ID1', 'andere')");
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        session.Server = db->conninfo();
        session.Connect();
    }

    QList<OraRow> readAll(OraCursor &cursor)
    {
        QList<OraRow> rows;
        while (cursor.fetch(rows)) { }
        return rows;
    }

    // Work pending before a failing cursor step is committed together with work done after it.
    void expectPendingWorkSurvives(const std::function<void()> &step)
    {
        session.execute("insert into vis_other values ('P1', 'vorher')");
        try {
            step();
        } catch (const EOraError &) {
            // The step may fail; the transaction must not.
        }
        session.execute("insert into vis_other values ('P2', 'nachher')");
        session.Commit();
        EXPECT_EQ(db->scalar("SELECT string_agg(id, ',' ORDER BY id) FROM vis_other WHERE id LIKE 'P_'"), "P1,P2");
        db->exec("DELETE FROM vis_other WHERE id LIKE 'P_'");
    }

    static TestDatabase *db;
    TOraSession session;
};
TestDatabase *OraCursorTest::db = nullptr;

TEST_F(OraCursorTest, FieldTypesNamesAndValues)
{
    OraCursor cursor(&session);
    cursor.open(session.prepare("select p.*, p.bez, upper(p.bez) as gross_bez, o.info from vis_probe p "
                                "left join vis_other o on o.id = p.id where p.sid = 1"),
        nullptr, false, 0);
    const auto &f = cursor.fields();
    QStringList names;
    for (const auto &field : f)
        names << field.name;
    EXPECT_EQ(names,
        (QStringList {
            "ID", "SID", "BEZ", "BEM", "BETRAG", "ANZAHL", "GROSS", "DATUM", "BILD", "BEZ_1", "GROSS_BEZ", "INFO" }));
    EXPECT_EQ(f[0].type, TFieldType::ftString);
    EXPECT_EQ(f[0].size, 32);
    EXPECT_EQ(f[1].type, TFieldType::ftInteger);
    EXPECT_EQ(f[3].type, TFieldType::ftOraClob);
    EXPECT_EQ(f[4].type, TFieldType::ftFloat);
    EXPECT_EQ(f[5].type, TFieldType::ftInteger);
    EXPECT_EQ(f[6].type, TFieldType::ftLargeint);
    EXPECT_EQ(f[7].type, TFieldType::ftDateTime);
    EXPECT_EQ(f[8].type, TFieldType::ftOraBlob);
    EXPECT_EQ(f[10].type, TFieldType::ftString) << "an expression is no CLOB";
    EXPECT_EQ(f[10].size, 4000);
    EXPECT_EQ(f[10].tableOid, 0u);
    EXPECT_EQ(f[11].columnName, "info");
    const auto rows = readAll(cursor);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0], QVariant("ID1"));
    EXPECT_EQ(rows[0][1].toInt(), 1);
    EXPECT_TRUE(rows[0][3].isNull());
    EXPECT_DOUBLE_EQ(rows[0][4].toDouble(), 1.5);
    EXPECT_EQ(rows[0][6].toLongLong(), 10000000000LL);
    EXPECT_EQ(rows[0][7].toDateTime(), QDateTime(QDate(2024, 1, 2), QTime(8, 30), Qt::UTC));
    EXPECT_EQ(rows[0][11], QVariant("andere"));
}

TEST_F(OraCursorTest, UnidirectionalCursorFetchesInBatchesAndSurvivesACommit)
{
    OraCursor cursor(&session);
    cursor.open(session.prepare("select sid from vis_probe order by sid"), nullptr, true, 500);
    QList<OraRow> rows;
    ASSERT_TRUE(cursor.fetch(rows));
    EXPECT_EQ(rows.size(), 500);
    session.execute("insert into vis_other values ('X', 'y')");
    session.Commit();
    while (cursor.fetch(rows)) { }
    EXPECT_EQ(rows.size(), 1203);
    EXPECT_EQ(rows.last()[0].toInt(), 1203);
    EXPECT_EQ(cursor.rowsAffected(), 1203);
    cursor.close();
    session.execute("delete from vis_other where id = 'X'");
    session.Commit();
}

// A read begun outside a transaction was its own, committed transaction: later commits and rollbacks leave it
// alone. One begun inside a transaction goes with that transaction's rollback, as on Oracle.
TEST_F(OraCursorTest, UnidirectionalReadAcrossTheEndOfATransaction)
{
    const struct {
        bool beganInside;
        bool rollback;
        int errorCode; // 0: every row is read
    } cases[] = {
        { false, false, 0 },
        { false, true, 0 },
        { true, false, 0 },
        { true, true, 1002 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "inside " << c.beganInside << ", rollback " << c.rollback);
        if (c.beganInside)
            session.execute("insert into vis_other values ('T1', 'offen')");
        OraCursor cursor(&session);
        cursor.open(session.prepare("select sid from vis_probe order by sid"), nullptr, true, 500);
        QList<OraRow> rows;
        ASSERT_TRUE(cursor.fetch(rows));
        session.execute("insert into vis_other values ('T2', 'danach')");
        if (c.rollback)
            session.Rollback();
        else
            session.Commit();
        try {
            while (cursor.fetch(rows)) { }
            EXPECT_EQ(c.errorCode, 0);
            EXPECT_EQ(rows.size(), 1203);
        } catch (const EOraError &e) {
            EXPECT_EQ(e.ErrorCode(), c.errorCode) << e.message().toStdString();
            EXPECT_EQ(e.message().section('\n', 0, 0), "ORA-01002: fetch out of sequence");
        }
        cursor.close();
        db->exec("DELETE FROM vis_other WHERE id LIKE 'T_'");
    }
}

// Outside a transaction a unidirectional read keeps the server's transaction open only while its rows are fetched
// and nothing else needs the connection. Read to the end, closed half-read, or left half-read while the program waits
// or sends something else, it holds no lock afterwards, and the rows left still come, all of them.
TEST_F(OraCursorTest, AReadOutsideATransactionHoldsNoLockOnceItLetsGo)
{
    enum class Then { ReadToEnd, Close, TurnEventLoop, SendOtherStatement };
    TOraSession other;
    other.Server = db->conninfo();
    other.Connect();
    other.execute("select set_config('lock_timeout', '300', false) from dual");
    const struct {
        Then then;
        int fetchRows; // 5000: every row comes with the open
    } cases[] = {
        { Then::ReadToEnd, 100 },
        { Then::ReadToEnd, 5000 },
        { Then::Close, 100 },
        { Then::TurnEventLoop, 100 },
        { Then::SendOtherStatement, 100 },
    };
    for (const auto &[then, fetchRows] : cases) {
        SCOPED_TRACE(testing::Message() << int(then) << ", " << fetchRows << " rows a fetch");
        OraCursor cursor(&session);
        cursor.open(session.prepare("select sid from vis_probe order by sid"), nullptr, true, fetchRows);
        QList<OraRow> rows;
        ASSERT_TRUE(cursor.fetch(rows));
        switch (then) {
        case Then::ReadToEnd:
            while (cursor.fetch(rows)) { }
            break;
        case Then::Close:
            cursor.close();
            break;
        case Then::TurnEventLoop:
            QCoreApplication::processEvents();
            break;
        case Then::SendOtherStatement:
            session.execute("select 1 from dual");
            break;
        }
        EXPECT_NO_THROW(other.execute("alter table vis_probe alter column bez set default 'x'"));
        other.execute("alter table vis_probe alter column bez drop default");
        if (then == Then::Close)
            continue;
        while (cursor.fetch(rows)) { }
        ASSERT_EQ(rows.size(), 1203);
        EXPECT_EQ(rows.last()[0].toInt(), 1203);
        EXPECT_EQ(cursor.rowsAffected(), 1203);
    }
}

// A read that streams asks for the next rows ahead, fewer than a batch when the rows are wide. Each row comes once
// and in order, also when another statement takes the connection while rows asked for ahead are on their way, and
// no batch is larger than asked for.
TEST_F(OraCursorTest, AStreamingReadHandsOutEveryRowOnce)
{
    for (const bool otherStatement : { false, true }) {
        SCOPED_TRACE(otherStatement);
        OraCursor cursor(&session);
        cursor.open(session.prepare(
                        "select sid, cast(repeat('x', 20000) as clob) from vis_probe where sid <= 300 order by sid"),
            nullptr, true, 100);
        QList<OraRow> rows;
        int batches = 0;
        for (qsizetype before = 0; cursor.fetch(rows); before = rows.size()) {
            ++batches;
            EXPECT_LE(rows.size() - before, 100);
            if (otherStatement && batches == 3) {
                EXPECT_EQ(session.execute("select 7 from dual").textValue(0, 0), "7");
            }
        }
        ASSERT_EQ(rows.size(), 300);
        for (int i = 0; i < rows.size(); ++i)
            ASSERT_EQ(rows[i][0].toInt(), i + 1);
        EXPECT_EQ(rows.last()[1].toString().size(), 20000);
        EXPECT_GT(batches, 3) << "wide rows come in smaller batches while the read streams";
        EXPECT_EQ(cursor.rowsAffected(), 300);
        expectPendingWorkSurvives([] {});
    }
}

// Outside a transaction the rows also come as they are fetched: a division by zero further on is raised by the
// fetch of its batch, or by the next fetch when the rows left were stored because something else took the
// connection first. The cursor is gone then, and the session holds nothing and goes on.
TEST_F(OraCursorTest, AnErrorFurtherOnInAReadOutsideATransaction)
{
    int divisionError = 0;
    try {
        session.execute("select 1 / 0 from dual");
    } catch (const EOraError &e) {
        divisionError = e.ErrorCode();
    }
    enum class Then { Fetch, TurnEventLoop, SendOtherStatement };
    for (const Then then : { Then::Fetch, Then::TurnEventLoop, Then::SendOtherStatement }) {
        SCOPED_TRACE(int(then));
        OraCursor cursor(&session);
        cursor.open(session.prepare("select 100 / (150 - i) from generate_series(1, 300) i"), nullptr, true, 100);
        QList<OraRow> rows;
        ASSERT_TRUE(cursor.fetch(rows));
        if (then == Then::TurnEventLoop)
            QCoreApplication::processEvents();
        if (then == Then::SendOtherStatement) {
            EXPECT_EQ(session.execute("select 7 from dual").textValue(0, 0), "7");
        }
        EXPECT_ORA_ERROR(
            [&] {
                while (cursor.fetch(rows)) { }
            }(),
            divisionError);
        EXPECT_EQ(rows.size(), 100);
        EXPECT_ORA_ERROR(cursor.fetch(rows), 1002);
        EXPECT_NO_THROW(cursor.close());
        expectPendingWorkSurvives([] {});
    }
}

// timestamp(0) holds wall-clock times: the hour the local clock skips in spring is a time like any other.
TEST_F(OraCursorTest, WallClockTimesSurviveReadAndWrite)
{
    const QDateTime times[] = {
        QDateTime(QDate(2026, 3, 29), QTime(2, 30), Qt::UTC),
        QDateTime(QDate(1945, 5, 24), QTime(2, 30), Qt::UTC),
        QDateTime(QDate(2026, 10, 25), QTime(2, 30), Qt::UTC),
        QDateTime(QDate(2024, 1, 2), QTime(8, 30, 5), Qt::UTC),
    };
    for (const QDateTime &t : times) {
        const QString text = t.toString("yyyy-MM-dd HH:mm:ss");
        SCOPED_TRACE(text.toStdString());
        OraCursor cursor(&session);
        cursor.open(
            session.prepare("select CAST('" + text + "' AS timestamp(0)) as datum from dual"), nullptr, false, 0);
        const auto rows = readAll(cursor);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][0].toDateTime(), t);
        TParams params;
        params.CreateParam(TFieldType::ftDateTime, "d").setValue(rows[0][0]);
        EXPECT_EQ(
            session.execute("select to_char(CAST(:d AS timestamp(0)), 'YYYY-MM-DD HH24:MI:SS') from dual", &params)
                .textValue(0, 0),
            text);
    }
}

// NaN and the infinities are numbers of their own; a field that holds whole numbers cannot take them.
TEST_F(OraCursorTest, NumbersThatAreNone)
{
    const struct {
        const char *expression;
        double value; // 0 for NaN
        bool raises;
    } cases[] = {
        { "CAST('NaN' AS numeric)", 0, false },
        { "CAST('NaN' AS float8)", 0, false },
        { "CAST('Infinity' AS float8)", std::numeric_limits<double>::infinity(), false },
        { "CAST('-Infinity' AS numeric)", -std::numeric_limits<double>::infinity(), false },
        { "CAST('NaN' AS numeric(10,0))", 0, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression);
        OraCursor cursor(&session);
        cursor.open(session.prepare(QStringLiteral("select %1 as n from dual").arg(c.expression)), nullptr, false, 0);
        if (c.raises) {
            EXPECT_THROW(readAll(cursor), EConvertError);
            continue;
        }
        const auto rows = readAll(cursor);
        ASSERT_EQ(rows.size(), 1);
        const double read = rows[0][0].toDouble();
        if (c.value == 0)
            EXPECT_TRUE(std::isnan(read));
        else
            EXPECT_EQ(read, c.value);
        // And back: the server gets the same number.
        TParams params;
        params.CreateParam(TFieldType::ftFloat, "n").setValue(read);
        EXPECT_EQ(session.execute(QStringLiteral("select CAST(:n AS float8) = %1 from dual").arg(c.expression), &params)
                      .textValue(0, 0),
            "t");
    }
}

// Bytes read back as they were stored in either form the server may write them: every byte value, no byte, and
// bytes that spell the start of the hex form.
TEST_F(OraCursorTest, BytesReadBackInEitherOutputForm)
{
    QByteArray everyByte(256, Qt::Uninitialized);
    for (int i = 0; i < everyByte.size(); ++i)
        everyByte[i] = char(i);
    for (const char *form : { "hex", "escape" }) {
        SCOPED_TRACE(form);
        session.execute(QStringLiteral("set bytea_output = ") + QLatin1String(form));
        OraCursor cursor(&session);
        cursor.open(
            session.prepare("select (select string_agg(set_byte(CAST('\\x00' AS bytea), 0, i), CAST('' AS bytea)"
                            " ORDER BY i) from generate_series(0, 255) i) as every_byte,"
                            " CAST('' AS bytea) as no_byte, decode('5c783431', 'hex') as hex_like from dual"),
            nullptr, false, 0);
        const auto rows = readAll(cursor);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][0].toByteArray(), everyByte);
        EXPECT_FALSE(rows[0][1].isNull());
        EXPECT_EQ(rows[0][1].toByteArray(), QByteArray());
        EXPECT_EQ(rows[0][2].toByteArray(), QByteArray("\\x41"));
    }
    session.execute(QStringLiteral("set bytea_output = hex"));
}

// Columns added after the table was first read: by another session, and by the session's own DDL.
TEST_F(OraCursorTest, ColumnsAddedLaterAreTypedAndWritten)
{
    db->exec("CREATE TABLE vis_later (id varchar(32) PRIMARY KEY); INSERT INTO vis_later VALUES ('L1')");
    const auto readLater = [&] {
        OraCursor cursor(&session);
        cursor.open(session.prepare("select * from vis_later"), nullptr, false, 0);
        readAll(cursor);
        return cursor.fields();
    };
    readLater();
    session.Commit();
    db->exec("ALTER TABLE vis_later ADD COLUMN neu varchar(10)");
    session.execute("alter table vis_later add column eigen numeric(10,0)");
    const auto fields = readLater();
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[1].type, TFieldType::ftString);
    EXPECT_EQ(fields[1].size, 10);
    EXPECT_EQ(fields[2].type, TFieldType::ftInteger);
    OraRowWriter writer(&session, fields, "vis_later", { "ID" });
    writer.updateRow(OraRow { "L1", QVariant(), QVariant() }, OraRow { "L1", "neu", 5 }, { false, true, true });
    session.Commit();
    EXPECT_EQ(db->scalar("SELECT neu || '/' || eigen FROM vis_later"), "neu/5");
    db->exec("DROP TABLE vis_later");
}

// A result read again takes the description kept for its shape; the field types follow the session's own DDL,
// another session's change seen when the table's columns are read again, and the session's options.
TEST_F(OraCursorTest, AKeptDescriptionGoesWhenWhatItWasMadeFromChanges)
{
    db->exec(
        "CREATE DOMAIN kennzahl AS integer;"
        "CREATE TABLE vis_kept (id integer PRIMARY KEY, k kennzahl, c clob); INSERT INTO vis_kept VALUES (1, 2, 'x')");
    const auto typesOf = [&](const char *sql) {
        OraCursor cursor(&session);
        cursor.open(session.prepare(sql), nullptr, false, 0);
        readAll(cursor);
        QList<TFieldType> types;
        for (const OraFieldDesc &field : cursor.fields())
            types.append(field.type);
        return types;
    };
    const char *read = "select k, c from vis_kept";
    // A domain the type map does not know reads as a text.
    const QList<TFieldType> before { TFieldType::ftString, TFieldType::ftOraClob };
    EXPECT_EQ(typesOf(read), before);
    EXPECT_EQ(typesOf(read), before);

    session.execute("alter table vis_kept alter column k type integer");
    session.Commit();
    EXPECT_EQ(typesOf(read), (QList<TFieldType> { TFieldType::ftInteger, TFieldType::ftOraClob }));

    db->exec("ALTER TABLE vis_kept ALTER COLUMN k TYPE kennzahl; ALTER TABLE vis_kept ADD COLUMN neu integer");
    // The new column has the table's columns read again.
    EXPECT_EQ(typesOf("select * from vis_kept").size(), 4);
    EXPECT_EQ(typesOf(read), before);

    session.Options.UseUnicode = true;
    session.ClobAsWideMemo = true;
    EXPECT_EQ(typesOf(read), (QList<TFieldType> { TFieldType::ftWideString, TFieldType::ftWideMemo }));
    session.Options.UseUnicode = false;
    session.ClobAsWideMemo = false;
    EXPECT_EQ(typesOf(read), before);
    db->exec("DROP TABLE vis_kept; DROP DOMAIN kennzahl");
}

// A column named with a letter that has no upper case of its own ("ß") keeps it in the field name.
TEST_F(OraCursorTest, FieldNamesUseTheSystemsUpperCase)
{
    db->exec("CREATE TABLE vis_mass (id integer PRIMARY KEY, \"maß\" integer); INSERT INTO vis_mass VALUES (1, 1)");
    OraCursor cursor(&session);
    cursor.open(session.prepare("select * from vis_mass"), nullptr, false, 0);
    readAll(cursor);
    ASSERT_EQ(cursor.fields().size(), 2);
    EXPECT_EQ(cursor.fields()[1].name, QStringLiteral("MAß"));
    OraRowWriter writer(&session, cursor.fields(), "vis_mass", { "ID" });
    writer.updateRow(OraRow { 1, 1 }, OraRow { 1, 2 }, { false, true });
    // A changed field of the table whose column is unknown cannot be written: that is no success.
    QList<OraFieldDesc> unknown = cursor.fields();
    unknown[1].columnName.clear();
    OraRowWriter blind(&session, unknown, "vis_mass", { "ID" });
    try {
        blind.updateRow(OraRow { 1, 2 }, OraRow { 1, 3 }, { false, true });
        ADD_FAILURE() << "the change would be lost";
    } catch (const EOraError &e) {
        EXPECT_EQ(e.ErrorCode(), 99);
    }
    session.Commit();
    EXPECT_EQ(db->scalar("SELECT \"maß\" FROM vis_mass"), "2");
    db->exec("DROP TABLE vis_mass");
}

// A connection lost while a read outside a transaction keeps it open, also while its next rows are asked for ahead:
// the next fetch says so, closing is no error.
TEST_F(OraCursorTest, AConnectionLostDuringAReadOutsideATransaction)
{
    for (const int batchesRead : { 1, 2 }) {
        SCOPED_TRACE(batchesRead);
        session.Connect();
        const QString pid = session.execute("select pg_backend_pid() from dual").textValue(0, 0);
        OraCursor cursor(&session);
        cursor.open(session.prepare("select sid from vis_probe order by sid"), nullptr, true, 100);
        QList<OraRow> rows;
        for (int batch = 0; batch < batchesRead; ++batch)
            ASSERT_TRUE(cursor.fetch(rows));
        db->exec("SELECT pg_terminate_backend(" + pid + ", 10000)");
        EXPECT_ORA_ERROR(readAll(cursor), 3113);
        EXPECT_FALSE(session.Connected());
        EXPECT_NO_THROW(cursor.close());
    }
}

// A read whose session has gone is refused as not connected, like any statement of a session logged off.
TEST_F(OraCursorTest, AReadWhoseSessionWentIsNotConnected)
{
    auto own = std::make_unique<TOraSession>();
    own->Server = db->conninfo();
    own->Connect();
    OraCursor cursor(own.get());
    cursor.open(own->prepare("select sid from vis_probe order by sid"), nullptr, true, 100);
    QList<OraRow> rows;
    ASSERT_TRUE(cursor.fetch(rows));
    own.reset();
    EXPECT_ORA_ERROR(readAll(cursor), 3114);
    EXPECT_EQ(rows.size(), 100);
    EXPECT_NO_THROW(cursor.close());
}

// Inside a transaction the cursor runs as it is fetched, so the error comes with a later batch.
TEST_F(OraCursorTest, ErrorInALaterBatchKeepsTheTransaction)
{
    OraCursor cursor(&session);
    expectPendingWorkSurvives([&] {
        cursor.open(session.prepare("select 100 / (150 - i) from generate_series(1, 300) i"), nullptr, true, 100);
        QList<OraRow> rows;
        // The division's own error, not one of the savepoint around the fetch.
        int divisionError = 0;
        try {
            session.execute("select 1 / 0 from dual");
        } catch (const EOraError &e) {
            divisionError = e.ErrorCode();
        }
        EXPECT_ORA_ERROR(
            [&] {
                while (cursor.fetch(rows)) { }
            }(),
            divisionError);
        EXPECT_EQ(rows.size(), 100);
    });
}

TEST_F(OraCursorTest, ClosingACursorARollbackDroppedKeepsTheTransaction)
{
    OraCursor cursor(&session);
    cursor.open(session.prepare("select sid from vis_probe"), nullptr, true, 10);
    session.Rollback();
    expectPendingWorkSurvives([&] { cursor.close(); });
}

TEST_F(OraCursorTest, DetachingAfterARollbackKeepsTheOwnersTransaction)
{
    TOraSession clone;
    clone.AssignConnect(&session);
    OraCursor cursor(&clone);
    cursor.open(clone.prepare("select sid from vis_probe"), nullptr, true, 10);
    session.Rollback();
    expectPendingWorkSurvives([&] { clone.Disconnect(); });
}

TEST_F(OraCursorTest, CountQueryUsesTheSameParameters)
{
    TParams params;
    params.CreateParam(TFieldType::ftInteger, "bis").setAsInteger(100);
    EXPECT_EQ(
        OraCursor::countRows(&session, session.prepare("select * from vis_probe where sid <= :bis"), &params), 100);
    EXPECT_EQ(
        OraCursor::countRows(&session, session.prepare("select * from vis_probe where sid <= :bis -- Ende"), &params),
        100)
        << "a closing line comment ends at its line";
}

TEST_F(OraCursorTest, WriterTouchesOnlyItsTablesColumnsByKey)
{
    OraCursor cursor(&session);
    cursor.open(session.prepare("select p.id, p.bez, o.info from vis_probe p join vis_other o on o.id = p.id"), nullptr,
        false, 0);
    const auto rows = readAll(cursor);
    ASSERT_EQ(rows.size(), 1);
    OraRowWriter writer(&session, cursor.fields(), "VIS_PROBE", { "ID" });
    OraRow changed = rows[0];
    changed[1] = "geändert";
    changed[2] = "nicht schreiben";
    writer.updateRow(rows[0], changed, { false, true, true });
    EXPECT_EQ(session.execute("select bez from vis_probe where id = 'ID1'").textValue(0, 0), "geändert");
    EXPECT_EQ(session.execute("select info from vis_other where id = 'ID1'").textValue(0, 0), "andere");

    writer.insertRow(OraRow { "NEU", "neu", "x" }, { true, true, true });
    EXPECT_EQ(session.execute("select bez from vis_probe where id = 'NEU'").textValue(0, 0), "neu");
    writer.deleteRow(OraRow { "NEU", QVariant(), QVariant() });
    EXPECT_EQ(session.execute("select count(*) from vis_probe where id = 'NEU'").textValue(0, 0), "0");
    try {
        writer.deleteRow(OraRow { "NEU", QVariant(), QVariant() });
        FAIL();
    } catch (const EOraError &e) {
        EXPECT_EQ(e.ErrorCode(), 99);
        EXPECT_EQ(e.message(), "Record not found or changed by another user");
    }
    session.Rollback();
}

TEST_F(OraCursorTest, WriterNeedsAKeyAndATable)
{
    OraCursor cursor(&session);
    cursor.open(session.prepare("select id, bez from vis_probe where sid = 1"), nullptr, false, 0);
    EXPECT_THROW(OraRowWriter(&session, cursor.fields(), "no_such_table", { "ID" }), EOraError);
    OraRowWriter keyless(&session, cursor.fields(), "vis_probe", {});
    EXPECT_THROW(keyless.deleteRow(OraRow { "ID1", "x" }), EOraError);
}

// A key that comes from another table than the one written would find the wrong row there.
TEST_F(OraCursorTest, WriterRefusesAKeyFromAnotherTable)
{
    OraCursor cursor(&session);
    cursor.open(
        session.prepare("select o.id, p.bez from vis_probe p join vis_other o on o.id = p.id"), nullptr, false, 0);
    const auto rows = readAll(cursor);
    ASSERT_EQ(rows.size(), 1);
    OraRowWriter writer(&session, cursor.fields(), "vis_probe", { "ID" });
    for (const auto &write : std::initializer_list<std::function<void()>> { [&] { writer.deleteRow(rows[0]); },
             [&] {
                 writer.updateRow(rows[0], OraRow { "ID1", "nie" }, { false, true });
             } }) {
        try {
            write();
            ADD_FAILURE() << "written with a foreign key field";
        } catch (const EOraError &e) {
            EXPECT_EQ(e.ErrorCode(), 99);
            EXPECT_EQ(e.message(), "Das Schlüsselfeld ID gehört nicht zur Tabelle vis_probe, in die geschrieben wird");
        }
    }
    EXPECT_EQ(session.execute("select bez from vis_probe where id = 'ID1'").textValue(0, 0), "Bez 1");
    session.Rollback();
}

TEST(RowWriterTarget, FirstItemOfTheOutermostFromClause)
{
    struct Case {
        const char *sql;
        const char *table;
        const char *withSchema;
    } const cases[] = {
        { "select a.x from vorlin.ein_d_meldung a, b", "ein_d_meldung", "vorlin.ein_d_meldung" },
        { "select m.id, (select max(x) from child c where c.mid = m.id) from main m", "main", "main" },
        { "select extract(year from d) as j, id from main\nwhere id = 1", "main", "main" },
        { "select * from main m left join child c on c.mid = m.id", "main", "main" },
        { "select * from (select * from child) x", "", "" },
        { "select * from (select * from child) x, main", "", "" },
        { "select 'from child' as t, id from main", "main", "main" },
        { "SELECT /* from child */ id FROM own.main", "main", "own.main" },
        { "with c as (select * from child) select * from main", "main", "main" },
        { "select 1 from", "", "" },
        { "select 1", "", "" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(OraRowWriter::firstTableOf(c.sql), c.table) << c.sql;
        EXPECT_EQ(OraRowWriter::firstTableOf(c.sql, true), c.withSchema) << c.sql;
    }
}

} // namespace
