// The connection's providers on the real cluster: data requests with queued parameters, stamping and provider
// flags on apply, the provider pool, the SQL log and the statement statistics.
#include "lib/data/ovkDBConnect.h"

#include "lib/data/ovkClientDataSet.h"

#include "host/ovkMemoryHost.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/core/Exception.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/odac/OraProvider.h"
#include "platform/odac/OraSession.h"
#include "platform/win/winAnsi.h"
#include "platform/win/winSystem.h"
#include "tests/lib/data/ConnectionTestSupport.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString CRLF = QStringLiteral("\r\n");
// Separates the entries in the connection's queues of parameter names and values, and in the
// parameter line of the SQL log.
const QString STX = QString(QChar(2));
// Selects all four stamp columns. A column that is missing from the statement is not stamped, so
// tests that need the full stamping use this text.
const QString STAMP_SQL = QStringLiteral("select id, bez, ins_user, ins_date, upd_user, upd_date from t_stamp");

// The database and its tables are shared by the whole suite, while the temporary folder and the
// scripted dialogs belong to one test. SetUp() resets the rows, so a test may change them freely
// but must restore any table that it renames.
class Providers : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        // t_stamp has every stamp column and t_plain has none and a key that is not called id.
        // t_other serves the join, and own.t_own is reached only with its schema name.
        db->exec("CREATE TABLE t_stamp (id varchar(32) PRIMARY KEY, bez varchar(50), ins_user varchar(30),"
                 " ins_date timestamp(0), upd_user varchar(30), upd_date timestamp(0));"
                 "CREATE TABLE t_plain (sid integer PRIMARY KEY, bez varchar(50));"
                 "CREATE TABLE t_other (id varchar(32) PRIMARY KEY, txt varchar(50));"
                 "CREATE SCHEMA own; CREATE TABLE own.t_own (id varchar(32) PRIMARY KEY, bez varchar(50));");
        user = db->scalar("SELECT current_user");
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // E1 exists in t_stamp and in t_other, so the join of the two gives exactly one row.
        // vis_d92 is emptied here but not created by this suite, so it has to exist under this
        // name before each test.
        db->exec("TRUNCATE t_stamp, t_plain, t_other, own.t_own, vis_d92;"
                 "INSERT INTO t_stamp VALUES ('E1', 'alt', 'ALT', '01.01.2000', 'ALT', '01.01.2000');"
                 "INSERT INTO t_plain VALUES (1, 'eins');"
                 "INSERT INTO t_other VALUES ('E1', 'fremd');");
    }

    // A connection file for the test database; `more` lines follow the login section.
    QString writeConnFile(const QString &alias = QString(), const QStringList &more = {}) const
    {
        // The name is the same for each call, so a second call in one test overwrites the first
        // file.
        const QString fileName = dir.filePath(QStringLiteral("conn.ini"));
        writeConnectionFile(fileName, user, alias.isEmpty() ? db->conninfo() : alias, more);
        return fileName;
    }

    // Returns void because the ASSERT macros need it. Lines in `more` can open a section of their
    // own, as the log tests do with [Debug].
    void logOn(TovkCustomConnection &conn, const QStringList &more = {}) const
    {
        ASSERT_EQ(conn.Init(writeConnFile(QString(), more)), 0);
        conn.Connect();
        // On failure the texts of the scripted error dialogs are printed, since they hold the
        // reason why the logon failed.
        ASSERT_TRUE(conn.Connected()) << io.texts(QStringLiteral("Error")).join(CRLF).toStdString();
    }

    // Logged on, with every line of the SQL log switched on and none recorded yet.
    void logEveryStep(RecordingConnection &conn) const
    {
        logOn(conn);
        // The switches live in the settings that Init() has read, so they can be set only after
        // the logon.
        conn.Ini()->bShowDatarequestSql = true;
        conn.Ini()->bShowBeforeOpenSql = true;
        conn.Ini()->bShowAfterOpenSql = true;
        conn.Ini()->bProtUse = true;
        // Cleared last, so that index 0 is the first line the test itself causes.
        conn.lines.clear();
    }

    // What the data-request layer does before an open: queue the parameters, ask p0, take its answer as the
    // command text and give the client's parameters the same values.
    static void request(TovkCustomConnection &conn, TClientDataSet &cds, const QString &sql,
        const QStringList &names = {}, const QStringList &values = {})
    {
        // An empty name clears the queue. This is needed because a request keeps the queue, so
        // values of an earlier request would otherwise count as parameters of this one.
        conn.setParam(QString(), QString());
        for (int i = 0; i < names.size(); ++i)
            conn.setParam(names.at(i), values.at(i));
        // The parameters must be queued by now, because the provider takes them while it answers.
        // A mismatch in their number is thrown here, before the command text changes.
        cds.setCommandText(cds.DataRequest(sql).toString());
        // The client's parameters come from the command text just set and are filled by position,
        // not by name. The loop stops at the shorter of the two lists.
        for (int i = 0; i < cds.Params.Count() && i < values.size(); ++i)
            cds.Params[i].setAsString(values.at(i));
    }

    static void bind(TovkCustomConnection &conn, TClientDataSet &cds, const QString &provider = QStringLiteral("p0"))
    {
        // Server and provider name must both be set before request(), since DataRequest() goes
        // through them.
        cds.setRemoteServer(&conn);
        cds.setProviderName(provider);
    }

    static void open(TovkCustomConnection &conn, TClientDataSet &cds, const QString &sql)
    {
        bind(conn, cds);
        request(conn, cds, sql);
        cds.Open();
    }

    // What the data-request layer does to save: update mode on, the request again, apply.
    static int apply(TovkCustomConnection &conn, TClientDataSet &cds, const QString &sql)
    {
        // Switched on before the request, because the request is then made for saving: with the
        // mode on it logs the table to be updated.
        conn.setUpdateMode(QStringLiteral("p0"), true);
        request(conn, cds, sql);
        // -1 sets no limit on errors, so all changes are tried. The result is the number of
        // records that failed.
        const int errors = cds.ApplyUpdates(-1);
        conn.setUpdateMode(QStringLiteral("p0"), false);
        return errors;
    }

    // Edits the current row, or appends one; Values are "FIELD=value" items.
    static void changeRow(TClientDataSet &cds, bool append, const QStringList &values)
    {
        if (append)
            cds.Append();
        else
            cds.Edit();
        // Splits at the first "=" only: "BEZ=neu" gives the field BEZ and the value "neu", and any
        // further "=" would stay in the value.
        for (const QString &item : values)
            cds.FieldByName(item.section(QLatin1Char('='), 0, 0))->setAsString(item.section(QLatin1Char('='), 1));
        // Post() moves the change into the client's delta. The database sees nothing of it until
        // apply().
        cds.Post();
    }

    static QString row(const QString &table, const QString &columns, const QString &key)
    {
        // concat_ws() leaves out NULL values together with their separator, so a row with only bez
        // filled reads "neu" and not "neu||". Tests that must see a NULL wrap the column in
        // coalesce().
        return db->scalar(QStringLiteral("SELECT concat_ws('|', ") + columns + QStringLiteral(") FROM ") + table
            + QStringLiteral(" WHERE id = '") + key + QStringLiteral("'"));
    }

    // "now" when the column holds a time of the last two minutes, else the value.
    static QString stampOf(const QString &column, const QString &key)
    {
        // A NULL column makes the comparison NULL, so the ELSE branch runs and the result is NULL
        // again. The absolute difference also accepts a stamp slightly ahead of the server's
        // clock.
        return db->scalar(QStringLiteral("SELECT CASE WHEN abs(extract(epoch FROM ") + column
            + QStringLiteral(" - localtimestamp)) < 120 THEN 'now' ELSE CAST(") + column
            + QStringLiteral(" AS text) END FROM t_stamp WHERE id = '") + key + QStringLiteral("'"));
    }

    static TestDatabase *db;
    static QString user;
    QTemporaryDir dir;
    // Stands in for the dialogs during one test, so that messages are collected by kind, such as
    // "Error" or "IntWarn", and can be read with texts().
    InstalledScriptedIO io;
};
TestDatabase *Providers::db = nullptr;
QString Providers::user;

// --- Stamping -------------------------------------------------------------------------------------------------------

TEST_F(Providers, ApplyStampsInsertedAndChangedRows)
{
    // The cases differ in two settings. A blank user leaves the user columns alone but the dates
    // are still stamped, while recordInit off stops both. "straße" becomes "STRAßE": the sharp s
    // stays, where QString::toUpper() would give "STRASSE".
    struct Case {
        const char *updUser;
        bool recordInit;
        // ins_user|upd_user of the new row N1 and of the changed row E1; ins_date, upd_date of both
        const char *newUsers, *changedUsers;
        // A null pointer stands for a column that must be NULL. The changed row keeps its old
        // ins_date in each case, because a change never touches the insert stamps.
        const char *newInsDate, *newUpdDate, *changedInsDate, *changedUpdDate;
    } cases[] = {
        { "meier", true, "MEIER|MEIER", "ALT|MEIER", "now", "now", "2000-01-01 00:00:00", "now" },
        { "straße", true, "STRAßE|STRAßE", "ALT|STRAßE", "now", "now", "2000-01-01 00:00:00", "now" },
        { "  ", true, "", "ALT|ALT", "now", "now", "2000-01-01 00:00:00", "now" },
        { "meier", false, "", "ALT|ALT", nullptr, nullptr, "2000-01-01 00:00:00", "2000-01-01 00:00:00" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.updUser);
        // The cases share one test, so the rows are reset by hand; otherwise N1 of the previous
        // case would still be there and break the primary key.
        SetUp();
        TovkODACConnection conn;
        logOn(conn);
        conn.setUpdUser(QString::fromUtf8(c.updUser));
        conn.setRecordinit(c.recordInit);
        TClientDataSet cds;
        open(conn, cds, STAMP_SQL);
        ASSERT_EQ(cds.RecordCount(), 1);
        // The edit comes before the append, because E1 is the current row after opening and
        // Append() moves on to a new one.
        changeRow(cds, false, { QStringLiteral("BEZ=geändert") });
        changeRow(cds, true, { QStringLiteral("ID=N1"), QStringLiteral("BEZ=neu") });
        ASSERT_EQ(apply(conn, cds, STAMP_SQL), 0);

        // Without users the expected text is just "neu", with no separator, because concat_ws()
        // drops the NULL columns.
        EXPECT_EQ(row(QStringLiteral("t_stamp"), QStringLiteral("bez, ins_user, upd_user"), QStringLiteral("N1")),
            QStringLiteral("neu") + (*c.newUsers ? QStringLiteral("|") : QString()) + QString::fromUtf8(c.newUsers));
        EXPECT_EQ(row(QStringLiteral("t_stamp"), QStringLiteral("bez, ins_user, upd_user"), QStringLiteral("E1")),
            QStringLiteral("geändert|") + QString::fromUtf8(c.changedUsers));
        // fromLatin1() turns the null pointer into a null string, which equals the result for a
        // NULL column.
        EXPECT_EQ(stampOf(QStringLiteral("ins_date"), QStringLiteral("N1")), QString::fromLatin1(c.newInsDate));
        EXPECT_EQ(stampOf(QStringLiteral("upd_date"), QStringLiteral("N1")), QString::fromLatin1(c.newUpdDate));
        EXPECT_EQ(stampOf(QStringLiteral("ins_date"), QStringLiteral("E1")), QString::fromLatin1(c.changedInsDate));
        EXPECT_EQ(stampOf(QStringLiteral("upd_date"), QStringLiteral("E1")), QString::fromLatin1(c.changedUpdDate));
    }
}

// The column query fails when the table went away after the data set was read.
TEST_F(Providers, FailingColumnQueryFailsTheApplyWithoutADialogOfItsOwn)
{
    // The test has a table of its own because it drops it again. SetUp() does not know this table.
    db->exec("CREATE TABLE vis_gone (sid integer PRIMARY KEY, bez varchar(50)); INSERT INTO vis_gone VALUES (1, 'a')");
    const QString sql = QStringLiteral("select sid, bez from VIS_GONE");
    TovkODACConnection conn;
    logOn(conn);
    TClientDataSet cds;
    QStringList reconciled;
    // Collects the message and leaves the action as it was passed in. With this handler in place
    // the error must show up here and not in a dialog.
    cds.OnReconcileError
        = [&reconciled](TDataSet *, EReconcileError &E, TUpdateKind, TReconcileAction &) { reconciled << E.message(); };
    open(conn, cds, sql);
    changeRow(cds, false, { QStringLiteral("BEZ=b") });
    // The drop comes after reading and editing, so that opening works and the first statement to
    // miss the table belongs to the apply.
    db->exec("DROP TABLE vis_gone");
    EXPECT_EQ(apply(conn, cds, sql), 1);
    ASSERT_EQ(reconciled.size(), 1);
    expectMatch(reconciled.first(), QStringLiteral("open_sql: ORA-00942: .*"));
    EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList()) << "the reconcile handler shows it";
    // Ends the transaction in which the apply failed.
    conn.rollBack();
}

TEST_F(Providers, OnlyColumnsOfTheDeltaAreStamped)
{
    TovkODACConnection conn;
    logOn(conn);
    conn.setUpdUser(QStringLiteral("meier"));
    // The table has every stamp column, the statement only upd_user.
    const QString sql = QStringLiteral("select id, bez, upd_user from t_stamp");
    TClientDataSet cds;
    open(conn, cds, sql);
    // Only the key is filled in by the client, so any other value in the new row must come from
    // the stamping.
    changeRow(cds, true, { QStringLiteral("ID=N1") });
    ASSERT_EQ(apply(conn, cds, sql), 0);
    // coalesce() makes the NULL in ins_user visible as "-"; concat_ws() alone would drop it, and
    // the missing stamp could not be told from a missing column.
    EXPECT_EQ(row(QStringLiteral("t_stamp"), QStringLiteral("coalesce(ins_user, '-'), upd_user"), QStringLiteral("N1")),
        QStringLiteral("-|MEIER"));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t_stamp WHERE id = 'N1' AND ins_date IS NULL AND upd_date IS NULL"),
        QStringLiteral("1"));

    // A table without any stamp column is written as it is; sid is its key.
    const QString plain = QStringLiteral("select sid, bez from t_plain");
    // A second client data set uses the same provider p0. Its request replaces the statement of
    // the first, so nothing of t_stamp may carry over into this apply.
    TClientDataSet cds2;
    open(conn, cds2, plain);
    changeRow(cds2, false, { QStringLiteral("BEZ=zwei") });
    ASSERT_EQ(apply(conn, cds2, plain), 0);
    EXPECT_EQ(db->scalar("SELECT bez FROM t_plain WHERE sid = 1"), QStringLiteral("zwei"));
}

TEST_F(Providers, FieldsOfJoinedTablesAreNotWrittenAndTheLowerCaseIdIsTheKey)
{
    TovkODACConnection conn;
    logOn(conn);
    // t_stamp stands first in the FROM clause and becomes the updating table. Its id is written in
    // lower case, while the field is called ID.
    const QString sql = QStringLiteral("select a.id, a.bez, b.txt from t_stamp a, t_other b where b.id = a.id");
    TClientDataSet cds;
    open(conn, cds, sql);
    ASSERT_EQ(cds.RecordCount(), 1);
    // TXT is changed as well, so that the test would fail if the joined table were written.
    changeRow(cds, false, { QStringLiteral("BEZ=neu"), QStringLiteral("TXT=nicht schreiben") });

    // The flags as the handler leaves them on the delta.
    const TBeforeUpdateRecordEvent handler = conn.p0->BeforeUpdateRecord;
    QStringList flags;
    // Wraps the saved handler and calls it first, because the flags are to be read after it has
    // set them. Leaving out that call would switch off stamping and flags altogether.
    conn.p0->BeforeUpdateRecord
        = [&](TDataSetProvider *Sender, TDataSet *Source, TDataSet *Delta, TUpdateKind Kind, bool &Applied) {
              handler(Sender, Source, Delta, Kind, Applied);
              for (int i = 0; i < Delta->FieldCount(); ++i)
                  flags << Delta->Fields(i)->FieldName() + QLatin1Char('=')
                          + (Delta->Fields(i)->ReadOnly() ? QStringLiteral("ro")
                                                          : QString::number(Delta->Fields(i)->ProviderFlags().toInt()));
          };
    ASSERT_EQ(apply(conn, cds, sql), 0);
    // ID carries one flag bit more than BEZ, 5 against 1. TXT has been made read-only, which keeps
    // it out of the update.
    EXPECT_EQ(flags, (QStringList { QStringLiteral("ID=5"), QStringLiteral("BEZ=1"), QStringLiteral("TXT=ro") }));
    EXPECT_EQ(db->scalar("SELECT bez FROM t_stamp WHERE id = 'E1'"), QStringLiteral("neu"));
    EXPECT_EQ(db->scalar("SELECT txt FROM t_other WHERE id = 'E1'"), QStringLiteral("fremd"));
    // The name is stored as written in the statement, without the alias "a", and it is still there
    // after the apply.
    EXPECT_EQ(conn.p0Config->sUpdatingTable, QStringLiteral("t_stamp"));
}

TEST_F(Providers, SchemaQualifiedTableGivesNoUpdatingTableAndIsStillApplied)
{
    DebugLogCapture monitor;
    TovkODACConnection conn;
    logOn(conn);
    db->exec("INSERT INTO own.t_own VALUES ('O1', 'alt')");
    const QString sql = QStringLiteral("select id, bez from own.t_own");
    TClientDataSet cds;
    open(conn, cds, sql);
    changeRow(cds, false, { QStringLiteral("BEZ=neu") });
    // The warning can be captured only if the log window is found, so its absence must end the
    // test here and not show up as a missing line.
    ASSERT_TRUE(FindDebugLogWindow());
    // Drops the lines of logon and opening, so that the count below covers the apply alone.
    monitor.clear();
    ASSERT_EQ(apply(conn, cds, sql), 0);
    // An empty updating table does not stop the update by itself: the row is written and one
    // warning is logged for the one changed record.
    EXPECT_EQ(conn.p0Config->sUpdatingTable, QString());
    EXPECT_EQ(db->scalar("SELECT bez FROM own.t_own WHERE id = 'O1'"), QStringLiteral("neu"));
    EXPECT_EQ(
        monitor.lines().filter(QStringLiteral("interne Warnung: UpdateRecord : UpdatingTable ist leer")).size(), 1)
        << monitor.lines().join(QLatin1Char('\n')).toStdString();
}

// A sub-select in the FROM clause names no table: the updating table stays empty, the warning says so and the
// change is refused instead of written into the sub-select's table.
TEST_F(Providers, SubSelectInTheFromClauseGivesNoUpdatingTableAndIsNotWritten)
{
    DebugLogCapture monitor;
    TovkODACConnection conn;
    logOn(conn);
    const QString sql = QStringLiteral("select * from (select id, bez from t_stamp) x");
    TClientDataSet cds;
    open(conn, cds, sql);
    changeRow(cds, false, { QStringLiteral("BEZ=neu") });
    ASSERT_TRUE(FindDebugLogWindow());
    monitor.clear();
    // One record fails here, although the warning is the same as for the schema-qualified table,
    // where the apply succeeds.
    EXPECT_EQ(apply(conn, cds, sql), 1);
    EXPECT_EQ(conn.p0Config->sUpdatingTable, QString());
    EXPECT_EQ(db->scalar("SELECT bez FROM t_stamp WHERE id = 'E1'"), QStringLiteral("alt"));
    EXPECT_EQ(
        monitor.lines().filter(QStringLiteral("interne Warnung: UpdateRecord : UpdatingTable ist leer")).size(), 1)
        << monitor.lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Providers, UpdateModeOnlyForP0AndStartsOff)
{
    TovkODACConnection conn;
    logOn(conn);
    EXPECT_FALSE(conn.getUpdateMode(QStringLiteral("p0")));
    // The three settings are on from the start, which is why tests that never call setRecordinit()
    // still expect stamps.
    EXPECT_TRUE(
        conn.p0Config->bSetProviderflags && conn.p0Config->bRecordUpdateUser && conn.p0Config->bRecordUpdateDate);
    conn.setUpdateMode(QStringLiteral("p0"), true);
    EXPECT_TRUE(conn.getUpdateMode(QStringLiteral("p0")));
    EXPECT_EQ(exceptionMessageOf([&] { conn.setUpdateMode(QStringLiteral("s1"), true); }),
        QStringLiteral("setUpdateMode fuer diesen Provider nicht erlaubt: s1"));
    // The provider name is compared with regard to case, so "P0" is refused just as "s1" is. The
    // message repeats the name as it was passed.
    EXPECT_EQ(exceptionMessageOf([&] { conn.getUpdateMode(QStringLiteral("P0")); }),
        QStringLiteral("getUpdateMode fuer diesen Provider nicht erlaubt: P0"));
}

// --- Data requests and the parameter queue ------------------------------------------------------------------------

TEST_F(Providers, QueuedParametersGoToTheQueryByPosition)
{
    RecordingConnection conn;
    logOn(conn);
    conn.setParam(QStringLiteral("a"), QStringLiteral("1"));
    conn.setParam(QStringLiteral("b"), QStringLiteral("2"));
    // Each entry is followed by a separator, so the queue ends with one: two names give a, STX, b,
    // STX.
    EXPECT_EQ(conn.queuedNames(), QStringLiteral("a") + STX + QStringLiteral("b") + STX);
    EXPECT_EQ(conn.queuedValues(), QStringLiteral("1") + STX + QStringLiteral("2") + STX);

    // The names differ from the queued ones and are not in alphabetical order, so neither matching
    // by name nor sorting would pass. The blank lines at the end must be gone from the answer.
    const QString sql = QStringLiteral("select id from t_stamp where bez = :zz or bez = :aa\r\n\r\n");
    EXPECT_EQ(conn.doDataRequest(conn.p0, sql), QStringLiteral("select id from t_stamp where bez = :zz or bez = :aa"));
    const TParams &params = conn.odac_qry_0->Params;
    ASSERT_EQ(params.Count(), 2);
    // Compared in upper case, so that the test does not depend on the case in which the query
    // keeps its parameter names.
    EXPECT_EQ(params.Items(0).Name.toUpper(), QStringLiteral("ZZ"));
    EXPECT_EQ(params.Items(0).AsString(), QStringLiteral("1"));
    EXPECT_EQ(params.Items(1).AsString(), QStringLiteral("2"));
    EXPECT_EQ(conn.queuedNames(), QStringLiteral("a") + STX + QStringLiteral("b"))
        << "the request trims the queue and keeps it";

    // Clears names and values together, so the two queues cannot get out of step.
    conn.setParam(QString(), QString());
    EXPECT_EQ(conn.queuedNames(), QString());
    EXPECT_EQ(conn.queuedValues(), QString());
}

TEST_F(Providers, ParameterCountMismatchFailsTheRequest)
{
    RecordingConnection conn;
    logOn(conn);
    TClientDataSet cds;
    bind(conn, cds);
    const QString sql = QStringLiteral("select id from t_stamp where bez = :a or bez = :b");
    request(
        conn, cds, sql, { QStringLiteral("a"), QStringLiteral("b") }, { QStringLiteral("alt"), QStringLiteral("x") });
    // First the matching case: two values for two parameters, of which "alt" finds the row E1. It
    // shows that the statement itself is sound before the counts are made to differ.
    cds.Open();
    EXPECT_EQ(cds.RecordCount(), 1);
    cds.Close();
    conn.lines.clear();

    // Three values for two parameters: the request fails instead of running with the values of the last one.
    const QString expected = QStringLiteral("setDatasetSql (odac_qry_0): abweichende Parameterzahl :") + CRLF
        + QStringLiteral("Parameter : 1\r\n2\r\n3\r\n") + CRLF + QStringLiteral("SQL:") + sql;
    // The exception comes out of the data request, so nothing is opened. The last check, with one
    // value for two parameters, compares only the first 50 characters, because the list of
    // parameters further on differs.
    EXPECT_EQ(exceptionMessageOf([&] {
        request(conn, cds, sql, { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") },
            { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") });
    }),
        expected);
    // The failure is logged once, with the query's name, the full message and the statement.
    EXPECT_EQ(conn.lines, QStringList { QStringLiteral("N DataRequest: odac_qry_0") + CRLF + expected + CRLF + sql });

    // Fewer values than parameters fail alike.
    EXPECT_EQ(
        exceptionMessageOf([&] { request(conn, cds, sql, { QStringLiteral("a") }, { QStringLiteral("1") }); }).left(50),
        expected.left(50));
}

TEST_F(Providers, OnlyP0AnswersDataRequests)
{
    RecordingConnection conn;
    logOn(conn);
    conn.lines.clear();
    TDataSetProvider *pooled = conn.requestProvider();
    // The handler is called directly with a pooled provider here, and below through a client data
    // set bound to "s1". Both ways must end in the same refusal.
    EXPECT_EQ(exceptionMessageOf([&] { conn.doDataRequest(pooled, QStringLiteral("select 1 from dual")); }),
        QStringLiteral("ungueltiger Provider"));

    TClientDataSet cds;
    bind(conn, cds, QStringLiteral("s1"));
    EXPECT_EQ(exceptionMessageOf([&] { cds.DataRequest(QStringLiteral("select 1 from dual")); }),
        QStringLiteral("ungueltiger Provider"));

    QObject stranger;
    // A sender that is no provider raises no exception; it gets an empty answer and a log line.
    EXPECT_EQ(conn.doDataRequest(&stranger, QStringLiteral("select 1 from dual")), QString());
    // This is the only line since the clear, so the two refusals above were thrown without being
    // logged.
    EXPECT_EQ(conn.lines, QStringList { QStringLiteral("N Sender ist kein TDataSetProvider: QObject") });
}

TEST_F(Providers, RequestOfP0LeavesTheErrorPositionOfItsQuery)
{
    TovkODACConnection conn;
    logOn(conn);
    TClientDataSet cds;
    bind(conn, cds);
    // The request succeeds although the table does not exist, because the statement runs only when
    // the data set is opened.
    request(conn, cds, QStringLiteral("select id from nosuchtable"));
    EXPECT_THROW(cds.Open(), Exception);
    // Counted from zero: "select " takes 7 characters, "id " 3 and "from " 5, so the unknown table
    // name starts at 15.
    EXPECT_EQ(conn.getErrorPos(QStringLiteral("data_request")), QStringLiteral("15"));
}

TEST_F(Providers, RequestAndHandlersWriteTheirLogLines)
{
    RecordingConnection conn;
    logEveryStep(conn);
    TClientDataSet cds;
    bind(conn, cds);
    // Needed for the first expected line, which names the updating table.
    conn.setUpdateMode(QStringLiteral("p0"), true);
    const QString sql = QStringLiteral("select id from t_stamp where bez = :a\r\n");
    request(conn, cds, sql, { QStringLiteral("a") }, { QStringLiteral("alt") });
    cds.Open();
    ASSERT_EQ(conn.lines.size(), 8) << conn.lines.join(QLatin1Char('\n')).toStdString();
    const QString trimmed = QStringLiteral("select id from t_stamp where bez = :a");
    EXPECT_EQ(conn.lines.at(0), QStringLiteral("D -- DataRequest / UpdatingTable: t_stamp"));
    EXPECT_EQ(conn.lines.at(1), QStringLiteral("D -- DataRequest / Params: "));
    EXPECT_EQ(conn.lines.at(2), QStringLiteral("D -- PARAM_0: a = alt"));
    EXPECT_EQ(conn.lines.at(3), QStringLiteral("N -- DataRequest (SQL): odac_qry_0") + CRLF + trimmed);
    EXPECT_EQ(conn.lines.at(4),
        QStringLiteral("N -- BeforeOpen (SQL): odac_qry_0") + CRLF + trimmed + CRLF
            + QStringLiteral("-- Params: a = alt"));
    // Matched as a pattern because the duration differs from run to run.
    expectMatch(conn.lines.at(5), QStringLiteral("N AfterOpen/SQL: odac_qry_0 \\d\\d:\\d\\d\\.\\d{3} Recordcount: 1"));
    EXPECT_EQ(conn.lines.at(6), QStringLiteral("D -- PARAM_0: a = alt"));
    EXPECT_EQ(conn.lines.at(7), QStringLiteral("D ") + trimmed);
}

// A bound password is written to the SQL log as "***", as the debug channel shows it, in every line that shows the
// parameters.
TEST_F(Providers, TheSqlLogShowsABoundPasswordAsStars)
{
    RecordingConnection conn;
    logEveryStep(conn);
    TClientDataSet cds;
    bind(conn, cds);
    // Only the second name marks a password, so "code" has to stay readable beside it. This shows
    // that the choice is made for each parameter and not for the whole statement.
    request(conn, cds, QStringLiteral("select id from t_stamp where bez = :code or bez = :neues_Passwort"),
        { QStringLiteral("code"), QStringLiteral("neues_Passwort") },
        { QStringLiteral("alt"), QStringLiteral("Tiger42") });
    cds.Open();
    const QString all = conn.lines.join(QLatin1Char('\n'));
    EXPECT_FALSE(all.contains(QStringLiteral("Tiger42"))) << all.toStdString();
    // Each parameter is listed twice, once by the request and once after the open, and both places
    // must hide the value.
    EXPECT_EQ(conn.lines.count(QStringLiteral("D -- PARAM_1: neues_Passwort = ***")), 2) << all.toStdString();
    EXPECT_EQ(conn.lines.count(QStringLiteral("D -- PARAM_0: code = alt")), 2) << all.toStdString();
    // The line before the open shows all names and then all values, each list joined by STX. The
    // stars must stand at the password's position in the second list.
    EXPECT_TRUE(all.contains(QStringLiteral("-- Params: code\x02neues_Passwort = alt\x02***"))) << all.toStdString();
}

TEST_F(Providers, FieldsOfProviderQueriesAreWritableAfterOpen)
{
    TovkODACConnection conn;
    logOn(conn);
    conn.odac_qry_0->setSQL(STAMP_SQL);
    // Opened directly, without provider or request, so the fields can have become writable only
    // through the query itself.
    conn.odac_qry_0->Open();
    for (int i = 0; i < conn.odac_qry_0->FieldCount(); ++i)
        EXPECT_FALSE(conn.odac_qry_0->Fields(i)->ReadOnly());
    EXPECT_EQ(conn.odac_qry_0->Session, conn.Session());
    EXPECT_EQ(conn.p0->DataSet(), conn.odac_qry_0);
}

// A text field of requested rows reads what the general path makes of its value: every line break as CR LF, the
// rest as it is (NULL, empty, umlauts, other control characters, breaks at either end and past the first words).
TEST_F(Providers, RequestedTextsReadAsTheirValuesWithCrLfBreaks)
{
    // A null pointer in `stored` means SQL NULL, which must read as an empty text. The order of
    // the cases matters, since the index becomes the key nr.
    const struct {
        const char *stored;
        const char *read;
    } cases[] = {
        { nullptr, "" },
        { "", "" },
        { "Müller", "Müller" },
        { "a\nb", "a\r\nb" },
        { "Grüße\r\naus Köln", "Grüße\r\naus Köln" },
        { "Zeile eins\rZeile zwei\n", "Zeile eins\r\nZeile zwei\r\n" },
        { "\nBezeichnung 12345", "\r\nBezeichnung 12345" },
        { "Bezeichnung 12345\n", "Bezeichnung 12345\r\n" },
        { "Tab\tund\x01Steuer\x0b", "Tab\tund\x01Steuer\x0b" },
        { "€ 5,00\n", "€ 5,00\r\n" },
        { "Bemerkung zu Zeile 12345 mit Straße\r", "Bemerkung zu Zeile 12345 mit Straße\r\n" },
    };
    // Each case as a literal: control characters escaped, NULL as it is.
    QString rows;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        QString literal = QStringLiteral("NULL");
        if (cases[i].stored) {
            // The E prefix makes PostgreSQL read backslash escapes. Quotes and backslashes are not
            // escaped here, so a new case must not contain them.
            literal = QStringLiteral("E'");
            // Two digits are needed, as PostgreSQL takes up to two hex digits: "a\nb" becomes
            // E'a\x0ab', while an unpadded \xa followed by b would be read as the single byte AB.
            for (const QChar c : QString::fromUtf8(cases[i].stored))
                literal += c.unicode() < 0x20 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : c;
            literal += QLatin1Char('\'');
        }
        // The literal is used twice, for the varchar and the text column, so that both kinds of
        // field are tested with the same value. The first rows read (0, NULL, NULL), (1, E'',
        // E'').
        rows += QStringLiteral("%1(%2, %3, %3)").arg(i ? QStringLiteral(", ") : QString()).arg(i).arg(literal);
    }
    db->exec(QStringLiteral("CREATE TABLE t_breaks (nr integer PRIMARY KEY, txt varchar(60), memo text);"
                            "INSERT INTO t_breaks VALUES ")
        + rows);
    TovkODACConnection conn;
    logOn(conn);
    // The framework's own client data set is used here, unlike in the other tests, which work with
    // the plain TClientDataSet.
    TovkClientDataSet cds;
    open(conn, cds, QStringLiteral("select nr, txt, memo from t_breaks order by nr"));
    ASSERT_EQ(cds.RecordCount(), int(std::size(cases)));
    for (const auto &c : cases) {
        for (const char *name : { "txt", "memo" }) {
            const TField *field = cds.FieldByName(QString::fromLatin1(name));
            // Prints the raw value with the column name, so that a failing case can be recognised
            // among rows that differ only in control characters.
            SCOPED_TRACE(name + (" " + ::testing::PrintToString(field->Value())));
            EXPECT_EQ(field->AsString(), QString::fromUtf8(c.read));
            // The value itself must keep the stored breaks; only reading it as text changes them.
            EXPECT_EQ(field->Value().toString(), c.stored ? QString::fromUtf8(c.stored) : QString());
        }
        // Moves in step with the cases, which works because the statement orders the rows by nr.
        cds.Next();
    }
}

// --- Provider pool --------------------------------------------------------------------------------------------------

TEST_F(Providers, PoolHandsOutAndTakesBackProviders)
{
    RecordingConnection conn;
    logOn(conn);
    conn.lines.clear();
    TDataSetProvider *s1 = conn.requestProvider();
    TDataSetProvider *s2 = conn.requestProvider();
    EXPECT_EQ(s1->Name(), QStringLiteral("s1"));
    EXPECT_EQ(s2->Name(), QStringLiteral("s2"));
    // p0 is checked along with the pooled providers: options, handlers and session must be the
    // same for all three.
    for (TDataSetProvider *provider : { conn.p0, s1, s2 }) {
        SCOPED_TRACE(provider->Name().toStdString());
        EXPECT_EQ(conn.FindProvider(provider->Name()), provider);
        EXPECT_TRUE(qobject_cast<TOraProvider *>(provider));
        EXPECT_EQ(provider->Options,
            TProviderOptions(TProviderOption::poAllowCommandText) | TProviderOption::poRetainServerOrder);
        EXPECT_TRUE(
            provider->OnDataRequest && provider->OnGetData && provider->BeforeUpdateRecord && provider->BeforeExecute);
        // The get-data handler only writes the after-open log line: it wants its view only while that line is
        // on and the log is in use.
        ASSERT_TRUE(provider->GetDataWanted);
        // Goes through all four combinations, since the answer must be true for the last one
        // alone. The settings are changed after the provider was created, so it has to look them
        // up on each call.
        for (const auto &[afterOpen, protUse] :
            { std::pair(false, false), { false, true }, { true, false }, { true, true } }) {
            conn.Ini()->bShowAfterOpenSql = afterOpen;
            conn.Ini()->bProtUse = protUse;
            EXPECT_EQ(provider->GetDataWanted(provider), afterOpen && protUse) << afterOpen << protUse;
        }
        auto *query = qobject_cast<TovkOdacProviderQuery *>(provider->DataSet());
        ASSERT_TRUE(query);
        EXPECT_EQ(query->Session, conn.Session());
    }
    // Providers share the session but not the query, so several data sets can be open at once.
    EXPECT_NE(s1->DataSet(), s2->DataSet());

    // p0 reports success but does not enter the pool: the next request below hands out s1 and not
    // p0.
    EXPECT_EQ(conn.releaseProvider(QStringLiteral("p0")), 0);
    EXPECT_EQ(conn.releaseProvider(QStringLiteral("s1")), 0);
    // The second release finds s1 no longer handed out. It returns -1 and logs a line, with no
    // exception.
    EXPECT_EQ(conn.releaseProvider(QStringLiteral("s1")), -1);
    EXPECT_EQ(conn.lines,
        QStringList { QStringLiteral("N releaseProvider: Provider s1 wurde nicht in der Requestliste gefunden") });
    EXPECT_EQ(conn.requestProvider(), s1) << "a released provider is handed out again";
    // s1 and s2 are both in use again, so a new provider is created with the next number.
    EXPECT_EQ(conn.requestProvider()->Name(), QStringLiteral("s3"));

    // A pooled provider serves a client data set of its own.
    TClientDataSet cds;
    bind(conn, cds, QStringLiteral("s2"));
    // The command text is set directly, without a data request, because providers other than p0
    // refuse one.
    cds.setCommandText(STAMP_SQL);
    cds.Open();
    EXPECT_EQ(cds.RecordCount(), 1);
}

// --- SQL log --------------------------------------------------------------------------------------------------------

TEST_F(Providers, SqlLogWritesNumberedAndDetailLinesToTheDaysFile)
{
    DebugLogCapture monitor;
    // The password is part of the connection string, so the line logged on connecting would show
    // it if it were not masked.
    const QString alias = db->conninfo() + QStringLiteral(" password=Geheim123");
    TovkODACConnection conn;
    ASSERT_EQ(conn.Init(writeConnFile(alias,
                  { QStringLiteral("[Debug]"), QStringLiteral("ProtUse=1"), QStringLiteral("Prot2File=1"),
                      QStringLiteral("ProtPath=") + dir.path(), QStringLiteral("ProtFile=sqllog") })),
        0);
    ASSERT_TRUE(FindDebugLogWindow());
    conn.Connect();
    ASSERT_TRUE(conn.Connected());
    // The second argument decides whether the line takes a number. Connecting has already used
    // number 1, so this one gets 2.
    conn.sqlLog(QStringLiteral("zweite"), true);
    conn.sqlLog(QStringLiteral("Detail"), false);
    conn.sqlLog(QString(), true);

    // The day is part of the file name, with one blank after the configured name.
    const QString fileName = dir.path() + QStringLiteral("/sqllog ") + TodayFileStr() + QStringLiteral(".txt");
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    const QString content = stringFromAnsi(file.readAll());
    EXPECT_FALSE(content.contains(QStringLiteral("Geheim123"))) << "no password in the log";
    const QStringList lines = content.split(CRLF);
    // Four lines, each ended by CR LF, split into five parts of which the last is empty.
    ASSERT_EQ(lines.size(), 5) << content.toStdString();
    const QString stamp = QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d");
    // The number is padded to six characters, and a detail line has six blanks in its place, so
    // the time stamps line up.
    expectMatch(lines.at(0),
        QStringLiteral("1     ") + stamp + QStringLiteral("   ") + QRegularExpression::escape(user)
            + QStringLiteral(" connected on .*password=\\*\\*\\*.*"));
    expectMatch(lines.at(1), QStringLiteral("2     ") + stamp + QStringLiteral("   zweite"));
    expectMatch(lines.at(2), QStringLiteral("      ") + stamp + QStringLiteral("   Detail"));
    EXPECT_EQ(lines.at(3), QString()) << "a blank message is an empty line and takes no number";
    EXPECT_EQ(lines.at(4), QString());

    const QStringList sent = monitor.lines();
    ASSERT_GE(sent.size(), 4);
    // Only the last three lines are compared, as connecting may send others. The marks 1 and 0
    // repeat the second argument of sqlLog(), so the blank message is sent as "1#" although the
    // file gives it no number.
    EXPECT_EQ(sent.mid(sent.size() - 3),
        (QStringList { QStringLiteral("1#zweite"), QStringLiteral("0#Detail"), QStringLiteral("1#") }));
}

TEST_F(Providers, SqlLogFollowsItsSwitches)
{
    // bProtUse is the main switch: with it off nothing is written, even if the file switch is on.
    // With it on, the monitor gets both messages and the file depends on bProt2File.
    struct Case {
        bool protUse, toFile;
        int monitorLines;
        bool fileWritten;
    } cases[] = { { false, true, 0, false }, { true, false, 2, false }, { true, true, 2, true } };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.protUse << c.toFile);
        DebugLogCapture monitor;
        QTemporaryDir folder;
        TovkODACConnection conn;
        // There is no logon here; sqlLog() needs just the settings that Init() has read.
        ASSERT_EQ(conn.Init(writeConnFile()), 0);
        conn.Ini()->bProtUse = c.protUse;
        conn.Ini()->bProt2File = c.toFile;
        // A prefix and not a full name. The folder is new for each case, so counting its files
        // shows whether this case wrote one.
        conn.Ini()->sProtFile = folder.path() + QStringLiteral("/log ");
        ASSERT_TRUE(FindDebugLogWindow());
        monitor.clear();
        conn.sqlLog(QStringLiteral("eins"), true);
        conn.sqlLog(QString(), false);
        EXPECT_EQ(monitor.lines().size(), c.monitorLines);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), c.fileWritten ? 1 : 0);
    }
}

TEST_F(Providers, UnwritableLogFileNeverStopsAStatementAndIsReportedOncePerFile)
{
    // Internal warnings then reach the scripted service.
    overrideDebuggerPresent(true);
    // The folder is never created, so each attempt to open the log file fails.
    const QString missing = dir.filePath(QStringLiteral("missing"));
    TovkODACConnection conn;
    logOn(conn,
        { QStringLiteral("[Debug]"), QStringLiteral("ProtUse=1"), QStringLiteral("Prot2File=1"),
            QStringLiteral("ProtPath=") + missing });
    // An empty result means that the statement ran without an error, although its log line could
    // not be written.
    EXPECT_EQ(conn.exec_sql(QStringLiteral("update t_plain set bez = 'zwei'")), QString());
    EXPECT_EQ(conn.exec_script(QStringLiteral("update t_plain set bez = 'drei';")), QString());
    QStringList warnings = io.texts(QStringLiteral("IntWarn"));
    // Several log lines have failed by now, but the file is the same, so a single warning is
    // expected.
    ASSERT_EQ(warnings.size(), 1) << warnings.join(CRLF).toStdString();
    EXPECT_TRUE(warnings.first().startsWith(QStringLiteral("sqlLog: ")));
    EXPECT_TRUE(warnings.first().contains(missing)) << warnings.first().toStdString();

    // Another file is reported again, once.
    conn.Ini()->sProtFile = dir.filePath(QStringLiteral("other/log "));
    conn.sqlLog(QStringLiteral("eins"), true);
    conn.sqlLog(QStringLiteral("zwei"), true);
    // The scripted service keeps all texts, so this is the total: one for the first file and one
    // for the second.
    warnings = io.texts(QStringLiteral("IntWarn"));
    EXPECT_EQ(warnings.size(), 2);
    // Needed before the check, which reads through the test database's own connection and not
    // through `conn`.
    conn.commit();
    EXPECT_EQ(db->scalar("SELECT bez FROM t_plain"), QStringLiteral("drei"));
    // Takes the override back, so that it does not reach into the tests that follow.
    overrideDebuggerPresent(std::nullopt);
}

// --- Statement statistics -------------------------------------------------------------------------------------------

TEST_F(Providers, LogSQLStatementWritesOneRowOfVisD92)
{
    const ScopedHost host;
    // These three values are not part of the statistics record. They turn up in the row as
    // session_id 4711, mandant 3, and 42 in both ins_user and upd_user.
    host->setGloParam(QStringLiteral("GloSSID"), QStringLiteral("4711"));
    host->setGloParam(QStringLiteral("GloMandantSID"), QStringLiteral("3"));
    host->setGloParam(QStringLiteral("GloUserSID"), QStringLiteral("42"));
    TovkODACConnection conn;
    logOn(conn);
    SqlStatementStats stats;
    stats.SQL = QStringLiteral("select * from t_stamp");
    stats.Code = QStringLiteral("GUID.0000000001");
    stats.Bez = QStringLiteral("Report - Abfrage #17");
    stats.Bem = QStringLiteral("Erzeugt aus data_request");
    stats.OBJ_CODE = QStringLiteral("OBJ");
    stats.SQL_Filter = QStringLiteral("a=1");
    stats.DAUER_BEFORE = 1;
    stats.DAUER_DATA_REQUEST = 2;
    stats.DAUER_OPEN = 3;
    stats.DAUER_AFTER = 4;
    stats.DAUER = 10;
    stats.ANZAHL = 5;
    stats.S1711_SID = 17;
    stats.EXPLAIN_PLAN = QStringLiteral("PLAN");
    stats.COST = 9;
    // The same record is written twice, so the two rows can differ only in what the connection
    // adds, above all in the id.
    for (int i = 0; i < 2; ++i)
        conn.LogSQLStatement(stats);
    conn.commit();
    EXPECT_EQ(db->scalar("SELECT count(DISTINCT id) FROM vis_d92"), QStringLiteral("2"))
        << "the prepared insert is used again";
    // LIMIT 1 without an order is enough, because the selected columns are the same in both rows.
    // coalesce() shows that an error text which was never set is stored as NULL.
    EXPECT_EQ(db->scalar("SELECT concat_ws('|', code, bez, bem, session_id, obj_code, dauer_before,"
                         " dauer_data_request, dauer_open, dauer_after, dauer, anzahl, sql_text, sql_filter,"
                         " coalesce(sql_error, 'NULL'), s1711_sid, cost, explain_plan, mandant, ins_user, upd_user)"
                         " FROM vis_d92 LIMIT 1"),
        QStringLiteral("GUID.0000000001|Report - Abfrage #17|Erzeugt aus data_request|4711|OBJ|1|2|3|4|10|5|"
                       "select * from t_stamp|a=1|NULL|17|9|PLAN|3|42|42"));
    // The id must be 32 upper-case hex digits. Equal insert and update times show that one time is
    // used for both columns.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM vis_d92 WHERE id ~ '^[0-9A-F]{32}$' AND upd_date = ins_date"
                         " AND abs(extract(epoch FROM ins_date - localtimestamp)) < 120"
                         " AND win_user_name IS NOT NULL AND win_comp_name IS NOT NULL"),
        QStringLiteral("2"));
}

TEST_F(Providers, StatisticsErrorsReachTheCaller)
{
    TovkODACConnection conn;
    logOn(conn);
    // Takes the table away from under the insert, so that the statement fails on the server.
    conn.exec_sql(QStringLiteral("alter table vis_d92 rename to vis_d92_weg"));
    EXPECT_THROW(conn.LogSQLStatement(SqlStatementStats()), Exception);
    conn.rollBack();
    // The table must have its old name again, because SetUp() of the next test truncates it.
    conn.exec_sql(QStringLiteral("alter table vis_d92_weg rename to vis_d92"));
}

} // namespace
