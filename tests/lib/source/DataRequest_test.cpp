// Data requests on the real cluster: binding of the values, the quick re-open against the full path, unchanged
// requests, failures in the reconcile parameters, the correction window, the trace and the statistics hook.
#include "lib/source/DataRequest.h"

#include "lib/data/OraErrorText.h"
#include "lib/data/SqlDialect.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/DataRequestHooks.h"
#include "lib/source/SqlTrace.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {

// Separates values when one of them contains a semicolon itself.
const QString STX = QString(QChar(2));
// Has two parameters on different columns, so a value bound to the wrong position or split in the
// wrong place changes the ids that come back.
const QString PAIR_SQL = QStringLiteral("select id, txt from t_pair where id = :a or txt = :b order by id");

// --- Statement texts -------------------------------------------------------------------------------------------------

TEST(DataRequestText, BindParametersAreColonsOutsideQuotesCommentsAndMacros)
{
    struct Case {
        const char *sql;
        bool hasParams;
    };
    // A space after the colon still makes a parameter, and a doubled quote does not end a literal,
    // so :y in 'x''s :y' remains text. Only single quotes shield a colon: the name "a:b" in double
    // quotes counts as having parameters.
    const Case cases[] = {
        { "select * from t where a = :a", true },
        { "select * from t where id = : ID", true },
        { "select * from t where x = 'a:b' and y = :y", true },
        { "select to_char(d, 'hh24:mi') from t", false },
        { "select ::GloUser:: from dual", false },
        { "select * from t where a = ::GloUserSID::", false },
        { "select 1 from dual -- where a = :a", false },
        { "select /* :x */ 1 from dual", false },
        { "select 1 from dual where a = 'x''s :y'", false },
        { "select \"a:b\" from t", true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(hasBindParams(QString::fromLatin1(c.sql)), c.hasParams) << c.sql;
}

TEST(DataRequestText, AKeptTextIsAnsweredAsItsDialectAndItsOwnTextGive)
{
    // The null text and the empty one are separate entries. The others mix names that depend on
    // the dialect, macros, comments, umlauts and doubled quotes, so that both the replaced text
    // and the parameter flag vary.
    const QString cases[] = {
        QString(),
        QStringLiteral(""),
        QStringLiteral("select sys_guid(), sysdate from dual where id = :id"),
        QStringLiteral("insert into t (id) values (::SYS_GUID::)"),
        QStringLiteral("select to_char(d, 'hh24:mi') from t -- :a"),
        QStringLiteral("select 'Prüfung: für' from dual where a = ::GloUserSID:: and b = :b"),
        QStringLiteral("select 1 from dual where a = 'x''s :y'"),
    };
    // The reference calls the two underlying functions directly; the flag is taken from the
    // replaced text, not from the original one.
    const auto fresh = [](const QString &sql, SqlDialectKind dialect) {
        const QString replaced = replacePortableNames(sql, dialect);
        return std::pair { replaced, hasBindParams(replaced) };
    };
    // Goes through requestText, which may answer from what it has kept.
    const auto kept = [](const QString &sql, SqlDialectKind dialect) {
        const RequestText text = requestText(sql, dialect);
        return std::pair { text.sql, text.hasParams };
    };
    // Each text in turn under both dialects, twice: the second time from what is kept.
    for (int round = 0; round < 2; ++round)
        for (const QString &sql : cases)
            for (const SqlDialectKind dialect : { SqlDialectKind::Oracle, SqlDialectKind::SqlServer })
                EXPECT_EQ(kept(sql, dialect), fresh(sql, dialect)) << sql.toStdString() << " " << int(dialect);
    // More texts than are kept push the first ones out; they are answered afresh.
    for (int i = 0; i < 40; ++i) {
        // The number makes each text a different one, so none of the forty can be answered from
        // another's entry.
        const QString sql = QStringLiteral("select sys_guid() from t%1 where a = :a").arg(i);
        EXPECT_EQ(kept(sql, SqlDialectKind::SqlServer), fresh(sql, SqlDialectKind::SqlServer)) << i;
    }
    // This text was asked for before the forty others, so it checks that an answer is still right
    // after its entry may have been pushed out.
    EXPECT_EQ(kept(cases[2], SqlDialectKind::Oracle), fresh(cases[2], SqlDialectKind::Oracle));
}

TEST(DataRequestText, ValuesAreSeparatedBySTXWhenTheTextHoldsOne)
{
    // With "1;x" the semicolon separates two values. Once the text holds an STX, the semicolon is
    // ordinary content: "1", STX, "x;y" are the two values 1 and x;y.
    EXPECT_EQ(paramValueSeparator(QStringLiteral("1;x")), ";");
    EXPECT_EQ(paramValueSeparator(QStringLiteral("1") + STX + QStringLiteral("x;y")), STX);
}

TEST(DataRequestText, PackageStateErrorsAreSentAgainOnlyAFewTimes)
{
    PackageStateRetry retry;
    const QString dropped = QStringLiteral("ORA-04068: existing state of packages has been discarded\n");
    // Another error is refused at once and uses up none of the attempts, since the loop below
    // still gets its full Limit of them.
    EXPECT_FALSE(retry.again(QStringLiteral("ORA-00942: table or view does not exist\n")));
    for (int i = 0; i < PackageStateRetry::Limit; ++i)
        EXPECT_TRUE(retry.again(dropped)) << "attempt " << i;
    EXPECT_FALSE(retry.again(dropped)) << "after the limit the error counts";
}

// --- Requests on the database ----------------------------------------------------------------------------------------

// The ids of the rows, in order, ";"-separated.
QString idsOf(TDataSet *DataSet)
{
    // Walks the data set from the first row to the end and leaves the cursor there, so a test that
    // needs a certain record must go to it again afterwards.
    QStringList list;
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next())
        list << DataSet->FieldByName(QStringLiteral("ID"))->AsString();
    return list.join(u';');
}

// The suite shares one database with t_pair, whose rows the tests only read or change in memory,
// and each test opens its own data source on the fixture's connection. Rows added to t_pair change
// the expected ids and the row count of 5.
class DataRequest : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // Row 2 holds a semicolon in its text to test the separator, and row -9999 is the one
        // found when a request comes without values. f_gesperrt raises an error with an SQLSTATE
        // of its own, which has to arrive as number 20001.
        createDatabase("CREATE TABLE t_pair (id integer PRIMARY KEY, txt varchar(20), passwort varchar(20));"
                       "INSERT INTO t_pair VALUES (1, 'eins', NULL), (2, 'x;y', NULL), (3, 'x', NULL),"
                       " (-9999, 'leer', NULL), (4, NULL, NULL);"
                       "CREATE FUNCTION f_gesperrt() RETURNS integer LANGUAGE plpgsql AS $$ BEGIN"
                       " RAISE EXCEPTION 'Betrieb gesperrt' USING ERRCODE = 'O2001'; END $$;");
    }
    void SetUp() override
    {
        // The base class goes first, because the lines below already use its connection.
        RequestFixture::SetUp();
        ds = std::make_unique<TovkDatasource>();
        ds->setName(QStringLiteral("dsTest"));
        ds->setConnection(conn.get());
        ds->SetDataMode(dm_Default);
    }
    void TearDown() override
    {
        // The data source was given the connection, so it is released before the base class tears
        // down its part.
        ds.reset();
        RequestFixture::TearDown();
    }
    TovkClientDataSet *cds() const { return ds->clientDataSet(); }
    QString ids() const { return idsOf(cds()); }

    std::unique_ptr<TovkDatasource> ds;
};

TEST_F(DataRequest, ValuesAreBoundByPositionWithTheirSeparator)
{
    struct Case {
        QString values;
        const char *ids;
    };
    // "1;x" finds row 1 by id and row 3 by text. With STX the second value is "x;y", which finds
    // row 2 instead. Without values the first parameter becomes -9999 and the second an empty
    // text, so only row -9999 matches.
    const Case cases[] = {
        { QStringLiteral("1;x"), "1;3" },
        { QStringLiteral("1") + STX + QStringLiteral("x;y"), "1;2" },
        { QString(), "-9999" },
    };
    for (const Case &c : cases) {
        ASSERT_EQ(data_request(conn.get(), ds.get(), PAIR_SQL, QString(), c.values, true), 0);
        EXPECT_EQ(ids(), c.ids) << c.values.toStdString();
    }
    // Looks at the parameters left by the last case, the one without values.
    EXPECT_EQ(cds()->Params[0].AsString(), "-9999");
    EXPECT_EQ(cds()->Params[1].AsString(), "");
}

TEST_F(DataRequest, QuickReopenGivesWhatTheFullPathGives)
{
    int prepared = 0;
    DataRequestHooks hooks;
    // Expanding the macros belongs to preparing a statement, so the number of calls tells which
    // path a request took. The statement itself is returned unchanged.
    hooks.expandMacros = [&prepared](const QString &SQL) {
        ++prepared;
        return SQL;
    };
    const DataRequestHooks before = installDataRequestHooks(hooks);
    // The first request has to take the full path: it prepares the statement and sets the counter
    // to 1. The requests in the loop repeat its text and caption with other values and without
    // force, which is what allows the quick path.
    ASSERT_EQ(data_request(conn.get(), ds.get(), PAIR_SQL, QStringLiteral("Paare"), QStringLiteral("1;x"), false), 0);
    const QString sent = cds()->InternLastSQL;
    // The expected rows differ from value to value: 1 and 2, then 2 and 3, then 4 alone. A quick
    // path that kept its old rows or old values would be noticed.
    const QStringList valueTexts { QStringLiteral("2;eins"), QStringLiteral("3") + STX + QStringLiteral("x;y"),
        QStringLiteral("4;nichts") };
    for (const QString &values : valueTexts) {
        ASSERT_EQ(data_request(conn.get(), ds.get(), PAIR_SQL, QStringLiteral("Paare"), values, false), 0);
        // Read before the second data source is opened, so that the comparison below uses what the
        // quick path delivered.
        const QString quick = ids();
        EXPECT_EQ(prepared, 1) << "the quick path does not prepare the statement again";
        EXPECT_EQ(cds()->InternLastSQL, sent);
        // The statement stays as it was sent first, but the remembered values must follow the
        // request.
        EXPECT_EQ(cds()->InternLastParam, values);

        // A new data source and a forced request rule out the quick path, which makes this the
        // reference.
        TovkDatasource full;
        full.setConnection(conn.get());
        full.SetDataMode(dm_Default);
        ASSERT_EQ(data_request(conn.get(), &full, PAIR_SQL, QStringLiteral("Paare"), values, true), 0);
        EXPECT_EQ(quick, idsOf(full.DataSet())) << values.toStdString();
        // The reference request went through the hook too, so the counter is put back to what the
        // next pass expects.
        prepared = 1;
    }
    // The hook refers to the local counter, so the former hooks must be back before the test ends.
    installDataRequestHooks(before);
}

TEST_F(DataRequest, FailedQuickReopenIsShownAndTheFullPathRuns)
{
    db->exec("CREATE TABLE t_weg (id integer); INSERT INTO t_weg VALUES (1), (2);");
    const QString sql = QStringLiteral("select id from t_weg where id = :id");
    ASSERT_EQ(data_request(conn.get(), ds.get(), sql, QString(), QStringLiteral("1"), false), 0);
    // Dropped after a successful request, so that the next one has something to re-open quickly
    // but fails on the server.
    db->exec("DROP TABLE t_weg");
    setGlo("GloReconcileActive", QStringLiteral("1"));
    // One call fails twice. The quick re-open reports its failure as a plain error message, then
    // the full path runs, fails as well and opens the SQL error window. The number returned is
    // 942.
    EXPECT_EQ(data_request(conn.get(), ds.get(), sql, QString(), QStringLiteral("2"), false), 942);
    ASSERT_EQ(io.texts(QStringLiteral("Error")).size(), 1) << "the quick path's failure";
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).at(0).startsWith(QStringLiteral("ORA-00942")));
    ASSERT_EQ(sqlErrors.size(), 1) << "the full path's failure";
    EXPECT_FALSE(sqlErrors.at(0).allowRetry);
    // The values of the failed request are remembered, not those of the last successful one.
    EXPECT_EQ(cds()->InternLastParam, "2");
}

TEST_F(DataRequest, UnchangedRequestKeepsTheOpenDataSetAndItsChanges)
{
    const QString sql = QStringLiteral("select id, txt from t_pair order by id");
    ASSERT_EQ(data_request_conn(conn.get(), ds.get(), sql, QString(), false), 0);
    cds()->First();
    cds()->Edit();
    cds()->FieldByName(QStringLiteral("TXT"))->setAsString(QStringLiteral("neu"));
    // The change exists only in the data set and is not written to the database, so opening again
    // loses it. That makes ChangeCount a sign of whether the request reopened.
    cds()->Post();
    ASSERT_EQ(cds()->ChangeCount(), 1);
    // Same statement, no force: the open data set is left alone and keeps its one change.
    EXPECT_EQ(data_request_conn(conn.get(), ds.get(), sql, QString(), false), 0);
    EXPECT_EQ(cds()->ChangeCount(), 1);
    EXPECT_EQ(data_request_conn(conn.get(), ds.get(), sql, QString(), true), 0);
    EXPECT_EQ(cds()->ChangeCount(), 0) << "a forced request opens again";
}

TEST_F(DataRequest, CaptionLeadsTheStatementAsAComment)
{
    // The colon of the caption becomes a hyphen in the leading comment. The line comment of the
    // statement is removed, and everything from ::sql:: on is cut off; had "and 0 = 1" been sent,
    // no row would come back instead of all five.
    ASSERT_EQ(data_request_conn(conn.get(), ds.get(),
                  QStringLiteral("select\tid -- Schluessel\r\nfrom t_pair /* alle */ where 1 = 1 ::sql:: and 0 = 1"),
                  QStringLiteral("Liste: Betriebe"), false),
        0);
    EXPECT_EQ(cds()->InternLastSQL.section(QStringLiteral("\r\n"), 0, 0), "/* Liste- Betriebe */");
    EXPECT_FALSE(cds()->InternLastSQL.contains(QStringLiteral("Schluessel")));
    EXPECT_FALSE(cds()->InternLastSQL.contains(QStringLiteral("0 = 1")));
    EXPECT_EQ(cds()->RecordCount(), 5);
}

TEST_F(DataRequest, FailureEndsInTheReconcileParametersWithItsOracleNumber)
{
    const QString sql = QStringLiteral("select * from t_fehlt");
    // The failure is returned and also left in the reconcile parameters, and the data set ends up
    // closed. The statement is still remembered in InternLastSQL and GloLastSql, so a failed
    // request can be looked up later.
    EXPECT_EQ(data_request_conn(conn.get(), ds.get(), sql, QString(), false), 942);
    EXPECT_EQ(host->GloParamInt(QStringLiteral("GloReconcileCode"), 0), 942);
    EXPECT_TRUE(glo("GloReconcileText").startsWith(QStringLiteral("ORA-00942: table or view does not exist")));
    EXPECT_FALSE(cds()->Active());
    EXPECT_EQ(cds()->InternLastSQL.trimmed(), sql);
    EXPECT_EQ(glo("GloLastSql"), sql);
    EXPECT_TRUE(sqlErrors.isEmpty()) << "without GloReconcileActive no window";
    EXPECT_FALSE(data_request_found(ds.get(), sql, QString(), false));
}

TEST_F(DataRequest, ServerErrorsArriveWithTheOracleNumberOfTheirSqlState)
{
    struct Case {
        const char *sql;
        int code;
    };
    // The server reports an SQLSTATE, and callers expect the Oracle number. The own state O2001
    // becomes 20001; the others stand for a missing table, a text that is no number and an unknown
    // column.
    const Case cases[] = {
        { "select * from t_fehlt", 942 },
        { "select f_gesperrt() from dual", 20001 },
        { "select CAST('x' AS integer) from dual", 1722 },
        { "select nix from t_pair", 904 },
    };
    // The number must agree in three places: the result, GloReconcileCode and the text, from which
    // ora_error_code reads it again. The request is forced so that each case really reaches the
    // server.
    for (const Case &c : cases) {
        EXPECT_EQ(data_request_conn(conn.get(), ds.get(), QString::fromLatin1(c.sql), QString(), true), c.code)
            << c.sql;
        EXPECT_EQ(host->GloParamInt(QStringLiteral("GloReconcileCode"), 0), c.code) << c.sql;
        EXPECT_EQ(ora_error_code(glo("GloReconcileText")), c.code) << c.sql;
    }
    EXPECT_TRUE(glo("GloReconcileText").startsWith(QStringLiteral("ORA-00904: ")));
}

TEST_F(DataRequest, OnlyAnAdministratorMayCorrectAndRunTheFailedStatement)
{
    const QString wrong = QStringLiteral("select id from t_fehlt");
    const QString right = QStringLiteral("select id from t_pair where id = 1");
    setGlo("GloReconcileActive", QStringLiteral("1"));
    // The same failure is run first as an ordinary user and then as an administrator. The errors
    // are cleared and the correction is supplied anew in each pass, so neither pass depends on
    // what the other left behind.
    for (const bool admin : { false, true }) {
        setGlo("GloIsAdmin", admin ? QStringLiteral("1") : QStringLiteral("0"));
        sqlErrors.clear();
        corrections = QStringList { right };
        const int result = data_request_conn(conn.get(), ds.get(), wrong, QString(), true);
        ASSERT_EQ(sqlErrors.size(), 1);
        EXPECT_EQ(sqlErrors.at(0).allowRetry, admin);
        EXPECT_EQ(sqlErrors.at(0).text, wrong);
        EXPECT_TRUE(sqlErrors.at(0).caption.startsWith(QStringLiteral("SQL-Fehler : ORA-00942: ")));
        // For the administrator the corrected statement runs within the same call, so the result
        // is 0 and LastSQL holds the correction. For the user the supplied correction is not used
        // and 942 remains.
        EXPECT_EQ(result, admin ? 0 : 942);
        EXPECT_EQ(cds()->LastSQL, admin ? right : wrong);
        EXPECT_EQ(cds()->Active(), admin);
        // The ids are read only when the data set is open, which it is not after the user's
        // failure.
        EXPECT_EQ(admin ? ids() : QString(), admin ? QStringLiteral("1") : QString());
    }
}

TEST_F(DataRequest, MissingArgumentsRaise)
{
    TovkDatasource empty;
    TovkDatasource other;
    TClientDataSet plain;
    // Gives the data source a data set of another class, which the request must reject.
    other.setDataSet(&plain);
    TovkDatasource unbound;
    unbound.SetDataMode(dm_Default);
    struct Case {
        TovkCustomConnection *connection;
        TovkDatasource *dataSource;
        QString sql;
        const char *message;
    };
    // Each case lacks one thing: the data source, its data set, the right class of data set, the
    // statement, and finally a connection. The last passes none and uses a data source that was
    // given none either, so there is nowhere to take it from.
    const Case cases[] = {
        { conn.get(), nullptr, PAIR_SQL, "data_request : DataSource oder DataSet not Assigned" },
        { conn.get(), &empty, PAIR_SQL, "data_request : DataSource  DataSet not Assigned" },
        { conn.get(), &other, PAIR_SQL, "data_request unterstuetzt nur noch die Klasse TovkClientDataSet" },
        { conn.get(), ds.get(), QStringLiteral("  "), "data_request ohne SQL nicht zulaessig" },
        { nullptr, &unbound, PAIR_SQL, "data_request : Connection konnte nicht ermittelt werden" },
    };
    for (const Case &c : cases) {
        // Stays in place when nothing is raised, so a request that goes through shows up as a
        // mismatch.
        QString message = QStringLiteral("<none>");
        try {
            data_request(c.connection, c.dataSource, c.sql, QString(), QString(), false);
        } catch (const Exception &e) {
            message = e.message();
        }
        EXPECT_EQ(message, QString::fromLatin1(c.message));
    }
    // plain is declared after other and therefore destroyed first. Detaching it keeps other from
    // holding a pointer to a destroyed data set.
    other.setDataSet(nullptr);
}

TEST_F(DataRequest, OnlyTheStandardProviderIsBound)
{
    conn->IsPrimary = true;
    struct Case {
        const char *name;
        const char *message;
    };
    // Two names demand a connection of their own, and s1 is refused as a dynamic provider. Any
    // other name here, even an unknown or empty one, is not an error but ends at the standard
    // provider p0.
    const Case cases[] = {
        { "pDOA", "SpezialPrvider pDOA erfordert eine eigene Connection" },
        { "pADO", "SpezialPrvider pADO erfordert eine eigene Connection" },
        { "s1", "In dieser Programmversion werden keine dynamischen Provider unterstuetzt" },
        { "andere", "" },
        { "", "" },
    };
    for (const Case &c : cases) {
        // A new data source for each name, so that no binding from an earlier case can pass for
        // the result.
        TovkDatasource fresh;
        fresh.setConnection(conn.get());
        fresh.SetDataMode(dm_Default);
        // Starts empty, which is the expected text of the cases that bind. When bind_provider
        // raises, the check of the provider name is skipped.
        QString message;
        try {
            EXPECT_EQ(bind_provider(conn.get(), &fresh, QString::fromLatin1(c.name)), 0);
            EXPECT_EQ(fresh.clientDataSet()->ProviderName(), "p0");
        } catch (const Exception &e) {
            message = e.message();
        }
        EXPECT_EQ(message, QString::fromLatin1(c.message)) << c.name;
    }
}

TEST_F(DataRequest, TraceRecordsRequestsAndFailuresWithoutPasswords)
{
    setGlo("GloSQLtraceOn", QStringLiteral("1"));
    // Puts the trace file into the test's own folder, so the counts below cover the requests of
    // this test.
    setGlo("GloTempPath", dir.path());
    ASSERT_EQ(data_request_conn(conn.get(), ds.get(),
                  QStringLiteral("select id from t_pair where passwort = 'Geheim123' or 1 = 1"), QString(), false),
        0);
    EXPECT_EQ(data_request_conn(conn.get(), ds.get(), QStringLiteral("select id from t_fehlt"), QString(), false), 942);
    QString trace;
    ASSERT_TRUE(FileReadText(SqlTrace::fileName(), trace));
    // The failed request is counted as well: it leaves its heading and its error text in the
    // trace. The password literal of the first statement must not appear anywhere in the file.
    EXPECT_EQ(trace.count(QStringLiteral("SQL-DataRequest: ")), 2);
    EXPECT_TRUE(trace.contains(QStringLiteral("beendet : ")));
    EXPECT_TRUE(trace.contains(QStringLiteral(" LogChanges=1")));
    EXPECT_TRUE(trace.contains(QStringLiteral("Fehler: ")));
    EXPECT_TRUE(trace.contains(QStringLiteral("ORA-00942")));
    EXPECT_FALSE(trace.contains(QStringLiteral("Geheim123"))) << trace.toStdString();
}

TEST_F(DataRequest, TheTracedDurationIsTheTimeThatPassedWhenTheClockIsPutBack)
{
    setGlo("GloSQLtraceOn", QStringLiteral("1"));
    setGlo("GloTempPath", dir.path());
    // The October night: the request starts a second before 03:00 summer time, and the clock then reads 02:00 again.
    int readings = 0;
    // The first reading gives 02:59:59 and each later one 02:00:05. By the wall clock the request
    // would end 59 minutes and 54 seconds before it began, so a duration taken from these readings
    // could not be right.
    setDateTimeClock([&readings] {
        return readings++ == 0 ? encodeDateTime(2024, 10, 27, 2, 59, 59) : encodeDateTime(2024, 10, 27, 2, 0, 5);
    });
    // Restores the real clock on every way out, including an ASSERT that leaves the test early. It
    // is declared after the counter and so runs while the counter that the clock refers to still
    // exists.
    const auto realClock = qScopeGuard([] { setDateTimeClock({}); });
    ASSERT_EQ(data_request_conn(conn.get(), ds.get(), QStringLiteral("select id from t_pair"), QString(), false), 0);
    QString trace;
    ASSERT_TRUE(FileReadText(SqlTrace::fileName(), trace));
    // The times of start and end are still those of the wall clock, odd as they look together;
    // only the duration is measured separately. The pattern accepts anything below ten minutes, so
    // a slow machine does not fail the test.
    EXPECT_TRUE(trace.contains(QStringLiteral("SQL-DataRequest: 27.10.2024 02:59:59")));
    EXPECT_TRUE(trace.contains(QStringLiteral("beendet : 27.10.2024 02:00:05")));
    // What the request took, not the hour the wall clock went back.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("\\r\\nDauer   : 00:0\\d:\\d\\d LogChanges=")).match(trace).hasMatch())
        << trace.toStdString();
}

TEST_F(DataRequest, StatisticsGoToTheInstalledRunnerWhenSwitchedOn)
{
    QStringList calls;
    DataRequestHooks hooks;
    // Notes caption, row count and whether the total time is at least the time for opening, joined
    // into one text so that a single comparison covers all three.
    hooks.logStatistics = [&calls](TovkCustomConnection *, TovkDatasource *, int RecordCount,
                              const DataRequestTimes &Times, const QString &Caption) {
        calls << Caption + u'|' + QString::number(RecordCount) + u'|' + (Times.total >= Times.open ? u'+' : u'-');
    };
    const DataRequestHooks before = installDataRequestHooks(hooks);
    // Runs while GloSQLProt is not set and must leave no entry.
    ASSERT_EQ(data_request(conn.get(), ds.get(), PAIR_SQL, QStringLiteral("ohne"), QStringLiteral("1;x"), false), 0);
    setGlo("GloSQLProt", QStringLiteral("1"));
    // Forced, so it opens again although statement and values are the same. The values 1 and x
    // find rows 1 and 3, hence "mit|2|+" as the only entry.
    ASSERT_EQ(data_request(conn.get(), ds.get(), PAIR_SQL, QStringLiteral("mit"), QStringLiteral("1;x"), true), 0);
    // The hook refers to the local list, so it must be uninstalled before the list goes out of
    // scope.
    installDataRequestHooks(before);
    EXPECT_EQ(calls, QStringList { QStringLiteral("mit|2|+") });
}

} // namespace
