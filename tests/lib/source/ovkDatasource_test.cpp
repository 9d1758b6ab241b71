// The data source on the real cluster: the set-up order, the swap of the data mode, the preprocessing of the main
// SQL, every data mode opening and reading, one count query for a forward-only mode, refresh and borrowing.
#include "lib/source/ovkDatasource.h"

#include "lib/data/SqlStatementText.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/source/DataRequest.h"
#include "lib/source/DataRequestHooks.h"
#include "lib/source/SqlRecordCount.h"
#include "lib/source/ovkODACQuery.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/Field.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/QtPrinters.h"

#include <QPointer>

namespace {

// A data source whose SQL filter changes, as the filter stack changes it.
class FilteredDatasource : public TovkDatasource {
public:
    using TovkDatasource::TovkDatasource;
    // Sets the flag directly, so the next setSQL preprocesses its statement again even if the text
    // is unchanged.
    void markSqlFilterChanged() { bSQLFilterDirty = true; }
};

// Joins the txt values from the first row to the last. The cursor is left at the end, so a caller
// that needs a current record must move it again. An empty data set gives an empty string.
QString texts(TDataSet *dataSet)
{
    QStringList values;
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
        values << dataSet->FieldByName(QStringLiteral("txt"))->AsString();
    return values.join(u',');
}

} // namespace

// The table t_ds and its four rows are made once and shared by all tests of the suite. A test that
// changes a row therefore has to put the old text back before it ends. The data source, the hooks
// and the counter are new for each test.
class Datasource : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        createDatabase("CREATE TABLE t_ds (id integer PRIMARY KEY, txt varchar(20));"
                       "INSERT INTO t_ds VALUES (1, 'eins'), (2, 'zwei'), (3, 'drei'), (4, 'vier');");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        // The name is part of the expected messages, as "dsTest (TovkDatasource)". The class is
        // given as TovkDatasource although ds is a FilteredDatasource, which declares no meta
        // object of its own.
        ds.setName(QStringLiteral("dsTest"));
        DataRequestHooks hooks;
        // Returns the statement unchanged and only counts the call, so expansions tells how often
        // a main SQL went through the preprocessing.
        hooks.expandMacros = [this](const QString &SQL) {
            ++expansions;
            return SQL;
        };
        previousHooks = installDataRequestHooks(hooks);
    }
    void TearDown() override
    {
        // The installed hook holds a pointer to this fixture and must be gone before the fixture
        // is destroyed, or the next statement would call into freed memory.
        installDataRequestHooks(previousHooks);
        RequestFixture::TearDown();
    }
    // Prepares a direct query but does not open it, so callers can still set parameters before
    // open(). The order matters: SetDataMode throws without a connection, and setSQL throws unless
    // the mode has already made a direct query.
    void openDirect(TovkDataMode mode, const QString &sql)
    {
        ds.setConnection(conn.get());
        ds.SetDataMode(mode);
        ds.setSQL(sql);
    }
    // A count query is recognised by two marks on the same log line: the one for an opened query
    // and the column alias of the count statement. The capture must exist before the queries to be
    // counted are run.
    int countQueries(const DebugLogCapture &monitor) const
    {
        int count = 0;
        for (const QString &line : monitor.lines())
            count += line.contains(QLatin1String("ODAC_DS_OPEN")) && line.contains(QLatin1String("count(*) as Anzahl"));
        return count;
    }

    FilteredDatasource ds;
    DataRequestHooks previousHooks;
    int expansions = 0;
};

TEST_F(Datasource, DirectModeNeedsTheConnectionFirstAndStampsWithTheUser)
{
    // The mode is refused before anything is made, so the data set stays null afterwards.
    EXPECT_EQ(exceptionMessageOf([&] { ds.SetDataMode(dm_UniDir_RO); }),
        "TovkDatasource.SetDataMode : falsche Initialisierungsreihenfolge, zuerst muss die Connection gesetzt werden "
        "dsTest (TovkDatasource)");
    EXPECT_EQ(ds.DataSet(), nullptr);
    // Set before the mode, because the query made by SetDataMode is expected to carry this value
    // as fUpdUser.
    setGlo("GloUserSID", "4711");
    ds.setConnection(conn.get());
    ds.SetDataMode(dm_UniDir_RO);
    auto *query = qobject_cast<TovkODACQuery *>(ds.DataSet());
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->fUpdUser, "4711");
    EXPECT_TRUE(query->UniDirectional);
    EXPECT_TRUE(query->ReadOnly());
}

TEST_F(Datasource, SameModeKeepsTheDataSetAnotherReplacesEvenOneMadeElsewhere)
{
    ds.setConnection(conn.get());
    ds.SetDataMode(dm_BiDir_RO);
    // A QPointer turns null when its object is deleted, so it shows that the old data set was
    // really freed and not just replaced.
    QPointer<TDataSet> first = ds.DataSet();
    // Asking for the current mode again does nothing: a new data set here would lose the statement
    // and the rows of the old one.
    ds.SetDataMode(dm_BiDir_RO);
    EXPECT_EQ(ds.DataSet(), first.data());
    ds.SetDataMode(dm_Default);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(ds.clientDataSet(), nullptr);
    EXPECT_EQ(ds.getConnection(), conn.get());

    QPointer<TDataSet> foreign = new TovkClientDataSet;
    // setDataSet hands over a bare data set, which the data source then owns and frees at the next
    // change of mode. It is not setDataset, which borrows from another data source and leaves the
    // lent data set alive.
    ds.setDataSet(foreign);
    ds.SetDataMode(dm_BiDir_RW);
    EXPECT_TRUE(foreign.isNull());
    EXPECT_NE(qobject_cast<TovkODACQuery *>(ds.DataSet()), nullptr);
}

TEST_F(Datasource, EveryDirectModeOpensAndReads)
{
    // One data source goes through all direct modes, so each round also replaces the data set of
    // the round before.
    for (TovkDataMode mode : { dm_UniDir_RO, dm_UniDir_RW, dm_BiDir_RO, dm_BiDir_RW, dm_BiDir_RW_Local }) {
        SCOPED_TRACE(int(mode));
        openDirect(mode, QStringLiteral("select id, txt from t_ds where id > :id order by id"));
        EXPECT_FALSE(ds.IsActive());
        ds.setParamByName(QStringLiteral("id"), 1, TFieldType::ftInteger);
        ASSERT_EQ(ds.open(), 0);
        EXPECT_TRUE(ds.IsActive());
        // With id > 1, three of the four rows remain. The number has to be right in the
        // forward-only modes too, before any row has been read.
        EXPECT_EQ(ds.recordcount(), 3);
        EXPECT_EQ(texts(ds.DataSet()), "zwei,drei,vier");
        EXPECT_EQ(ds.InternLastSQL(), ds.ParsedSQL());
    }
}

TEST_F(Datasource, ForwardOnlyModeCountsOnceUntilStatementOrParameterChanges)
{
    DebugLogCapture monitor;
    openDirect(dm_UniDir_RO, QStringLiteral("select id, txt from t_ds where id >= :id order by txt"));
    // A closed data source answers -1 and runs no count query, which the total of 1 further down
    // confirms.
    EXPECT_EQ(ds.recordcount(), -1) << "closed";
    ds.setParam(0, 2);
    ds.open();
    // The forward-only data set does not know its own size. The data source fills the gap with a
    // count query and keeps the result, so the second recordcount() costs nothing.
    EXPECT_EQ(ds.DataSet()->RecordCount(), -1);
    EXPECT_EQ(ds.recordcount(), 3);
    EXPECT_EQ(ds.recordcount(), 3);
    EXPECT_EQ(countQueries(monitor), 1);

    // A new parameter value makes the kept count invalid: id >= 2 gave 3 rows, id >= 4 gives 1,
    // and the log shows a second count query.
    ds.setParam(0, 4);
    ds.open();
    EXPECT_EQ(ds.recordcount(), 1);
    EXPECT_EQ(countQueries(monitor), 2);
    // Forces a new count although neither the statement nor the parameter has changed.
    ds.RefreshRecordCount(true);
    EXPECT_EQ(countQueries(monitor), 3);
}

TEST_F(Datasource, CountStatementTakesTheCountForTheListAndDropsTheOrder)
{
    // Only the outer select list and the outer order by are replaced or cut. The order by inside
    // the parentheses belongs to the subquery and must stay.
    EXPECT_EQ(sql_count_statement("select a, b from t where (select 1 order by 1) = 1 order by a"),
        "select   count(*) as Anzahl   from t where (select 1 order by 1) = 1 ");
    EXPECT_EQ(GetSqlRecordCount(conn.get(), "select txt from t_ds order by txt", false, true), 4);
    EXPECT_EQ(GetSqlRecordCount(conn.get(), "select txt from t_ds where id < 3", false, false), 2);
}

TEST_F(Datasource, MainSqlIsPreprocessedOnceUnlessAnSqlFilterChanged)
{
    ds.setConnection(conn.get());
    ds.SetDataMode(dm_BiDir_RO);
    // The statement holds one case for each replacement: a tab that becomes a blank, a comment
    // that is dropped and leaves the blanks on both sides of it, and a placeholder that becomes a
    // function call.
    const QString sql = QStringLiteral("select\tid from t_ds /* c */ where txt <> ::sys_guid::");
    ds.setSQL(sql);
    // The same text again is recognised and not preprocessed a second time, so expansions stays at
    // 1.
    ds.setSQL(sql);
    EXPECT_EQ(expansions, 1);
    EXPECT_EQ(ds.ParsedSQL().trimmed(), "select id from t_ds  where txt <> rawtohex(sys_guid())");
    ds.markSqlFilterChanged();
    ds.setSQL(sql);
    EXPECT_EQ(expansions, 2);

    ds.setbParseSQL(false);
    // The added blank makes this a new statement, so it is not skipped as already known. With
    // parsing off it passes through untouched, including tab, comment and placeholder, and the
    // hook is not called.
    ds.setSQL(sql + QStringLiteral(" "));
    EXPECT_EQ(ds.ParsedSQL(), sql + QStringLiteral(" "));
    EXPECT_EQ(expansions, 2);
}

TEST_F(Datasource, DirectOperationsNeedTheDirectQuery)
{
    ds.setConnection(conn.get());
    ds.SetDataMode(dm_Default);
    // The default mode makes a client data set, which lacks the interface of the direct queries.
    // The message names its class, then the data source, then the data set, whose empty name
    // leaves the double blank.
    const QString tail = QStringLiteral("TovkClientDataSet dsTest (TovkDatasource)  (TovkClientDataSet)");
    EXPECT_EQ(exceptionMessageOf([&] { ds.setSQL("select 1"); }),
        "TovkDatasource.setSQL: ungueltige Dataset-Klasse (interface nicht unterstuetzt): " + tail);
    EXPECT_EQ(exceptionMessageOf([&] { ds.FindParam("X"); }),
        "TovkDatasource.FindParam : ungueltige Dataset-Klasse (interface nicht unterstuetzt): " + tail);
    EXPECT_EQ(exceptionMessageOf([&] { ds.fetch(); }),
        "TovkDatasource.fetch: ungueltige Dataset-Klasse (interface nicht unterstuetzt): " + tail);
}

TEST_F(Datasource, DatasetOptions)
{
    openDirect(dm_UniDir_RO, QStringLiteral("select id from t_ds"));
    ds.open();
    auto *query = qobject_cast<TovkODACQuery *>(ds.DataSet());
    // The option name is matched without regard to case or surrounding blanks, and it takes effect
    // on a query that is already open.
    ds.setDatasetOption(QStringLiteral(" queyreccount "), QStringLiteral("True"));
    EXPECT_TRUE(query->QueryRecCount);
    EXPECT_EQ(exceptionMessageOf([&] { ds.setDatasetOption("QUEYRECCOUNT", "ja"); }),
        "TovkDatasource.setDatasetOption: ungueltiger boolscher Wert: ja");
    // An unknown value for this option raises no exception and leaves the option set before as it
    // was.
    ds.setDatasetOption(QStringLiteral("CursorLocation"), QStringLiteral("Irgendwo"));
    EXPECT_TRUE(query->QueryRecCount);
}

TEST_F(Datasource, RefreshKeepsTheRecordNumber)
{
    ds.setConnection(conn.get());
    ds.SetDataMode(dm_Default);
    ASSERT_EQ(data_request(conn.get(), &ds, "select id, txt from t_ds order by id", QString(), QString(), false), 0);
    ds.DataSet()->setRecNo(3);
    // The row is changed behind the data source, so "DREI" can only come from a new read. The old
    // text is restored right after the repeat; the client data set keeps what it has fetched.
    db->exec("UPDATE t_ds SET txt = 'DREI' WHERE id = 3");
    repeatLastRequest(&ds);
    db->exec("UPDATE t_ds SET txt = 'drei' WHERE id = 3");
    EXPECT_EQ(ds.DataSet()->RecNo(), 3);
    EXPECT_EQ(ds.DataSet()->FieldByName("txt")->AsString(), "DREI");

    ds.close();
    EXPECT_FALSE(ds.IsActive());
    EXPECT_EQ(ds.LastSQL(), "");
}

TEST_F(Datasource, BorrowedDataSetMustBeOpenAndGoesBack)
{
    TovkDatasource other;
    other.setConnection(conn.get());
    other.SetDataMode(dm_BiDir_RO);
    other.setSQL(QStringLiteral("select id, txt from t_ds"));
    ds.setConnection(conn.get());
    ds.SetDataMode(dm_Default);
    TDataSet *own = ds.DataSet();
    // Having a statement is not enough for lending: the other data source must be open, or the
    // borrowing is refused.
    EXPECT_EQ(exceptionMessageOf([&] { ds.setDataset(&other); }),
        "TovkDatasource.setDataset: Umhaengen einer nicht offenen Datenmenge nicht erlaubt");
    other.open();
    // The borrower takes over the data set together with its mode and parsed SQL. Its own data set
    // is set aside, not freed, and resetDataset brings the same object back.
    ds.setDataset(&other);
    EXPECT_EQ(ds.DataSet(), other.DataSet());
    EXPECT_EQ(ds.DataMode(), dm_BiDir_RO);
    EXPECT_EQ(ds.ParsedSQL(), other.ParsedSQL());
    ds.resetDataset();
    EXPECT_EQ(ds.DataSet(), own);
    EXPECT_EQ(ds.clientDataSet(), own);
}

TEST_F(Datasource, ADataSourceFreedWhileBorrowingLeavesTheLentDataSetAlone)
{
    TovkDatasource other;
    other.setConnection(conn.get());
    other.SetDataMode(dm_BiDir_RO);
    other.setSQL(QStringLiteral("select id, txt from t_ds"));
    other.open();
    QPointer<TDataSet> lent = other.DataSet();
    QPointer<TDataSet> own;
    {
        TovkDatasource borrower;
        borrower.setConnection(conn.get());
        borrower.SetDataMode(dm_Default);
        own = borrower.DataSet();
        // The borrower is destroyed at the end of this block without resetDataset. It must then
        // free its own data set and not the lent one, which the lender still uses.
        borrower.setDataset(&other);
    }
    EXPECT_TRUE(lent) << "the lender's data set was freed";
    EXPECT_FALSE(own) << "the borrower's own data set was not freed";
}

TEST_F(Datasource, TableAndKeyComeFromTheStatementUnlessSet)
{
    openDirect(dm_BiDir_RO, QStringLiteral("select s.id, s.txt from t_ds s where s.id = 1"));
    EXPECT_EQ(ds.TableName(), "t_ds");
    EXPECT_EQ(ds.ovkKeyField(), "id");
    // A table name set by hand wins over the one found in the statement. The key was already found
    // as "id" and is not worked out again for the new name.
    ds.setTableName(QStringLiteral("vis_s0010"));
    EXPECT_EQ(ds.TableName(), "vis_s0010");
    EXPECT_EQ(ds.ovkKeyField(), "id") << "kept once found";

    ds.SetDataMode(dm_Default);
    ASSERT_EQ(
        data_request(conn.get(), &ds, "select id, txt from t_ds where id < 3 order by id", QString(), QString(), false),
        0);
    // The condition comes without the word where and without the order by that followed it.
    EXPECT_EQ(ds.lastWhere(), "id < 3");
}

TEST_F(Datasource, RefreshIsForTheDefaultModeRefreshRecordForTheDirectOnes)
{
    openDirect(dm_BiDir_RW, QStringLiteral("select s.id, s.txt from t_ds s where s.id > :id order by s.id"));
    ds.setParamByName(QStringLiteral("id"), 1, TFieldType::ftInteger);
    ds.open();
    EXPECT_EQ(exceptionMessageOf([&] { ds.refresh(); }),
        "TovkDatasource.refresh: nur fuer ClientDataset implementiert dsTest (TovkDatasource)");
    // Builds the statement for rereading a single record: the key condition is added to the where
    // part, in front of the order by and with the alias of the table.
    ds.MakeRefreshSQL();
    auto *query = qobject_cast<TovkODACQuery *>(ds.DataSet());
    EXPECT_EQ(query->SQLRefresh.simplified(),
        "select s.id, s.txt from t_ds s where s.id > :id and s.ID = :MAIN_ID order by s.id");
    // The parameter leaves the ids 2, 3 and 4, so one step from the first row reaches id 3, the
    // row changed next.
    ds.next();
    db->exec("UPDATE t_ds SET txt = 'DREI' WHERE id = 3");
    ds.refreshRecord();
    db->exec("UPDATE t_ds SET txt = 'drei' WHERE id = 3");
    EXPECT_EQ(ds.asString(QStringLiteral("txt")), "DREI");

    ds.SetDataMode(dm_Default);
    const QString tail = QStringLiteral("\r\ndsTest (TovkDatasource)");
    EXPECT_EQ(exceptionMessageOf([&] { ds.MakeRefreshSQL(); }),
        "TovkDatasource.MakeRefreshSQL: nicht moeglich fuer Default-Datamode\r\ndsTest (TovkDatasource)");
    EXPECT_EQ(exceptionMessageOf([&] { ds.refreshRecord(); }),
        "TovkDatasource.refreshRecord: nicht moeglich fuer Default-Datamode\r\ndsTest (TovkDatasource)");
    ASSERT_EQ(data_request(conn.get(), &ds, "select id, txt from t_ds order by id", QString(), QString(), false), 0);
    ds.setRecno(3);
    db->exec("UPDATE t_ds SET txt = 'DREI' WHERE id = 3");
    // In the default mode the whole request is run again, and the cursor returns to record 3.
    ds.refresh();
    db->exec("UPDATE t_ds SET txt = 'drei' WHERE id = 3");
    EXPECT_EQ(ds.recno(), 3);
    EXPECT_EQ(ds.asString(QStringLiteral("txt")), "DREI");
}

TEST_F(Datasource, DebugNamesTheDataSourceAndDumpsItsDataSet)
{
    DebugLogCapture monitor;
    // Must work with no data set at all; it then says so instead of dumping rows.
    ds.Debug();
    ds.setConnection(conn.get());
    ds.SetDataMode(dm_BiDir_RO);
    ds.setSQL(QStringLiteral("select id, txt from t_ds where id = 2"));
    ds.open();
    ds.Debug();
    const QStringList lines = monitor.lines().filter(QStringLiteral("DEBUG"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(0, 3),
        QStringList(
            { "1#DEBUG dsTest (TovkDatasource)", "1#DEBUG no dataset assigned", "1#DEBUG dsTest (TovkDatasource)" }));
    // The dump is searched in the complete log. The value "zwei" does not occur in the statement,
    // so it proves that row data was written.
    const QString all = monitor.lines().join(u'\n');
    EXPECT_TRUE(all.contains(QLatin1String("TovkODACQuery")) && all.contains(QLatin1String("zwei")))
        << all.toStdString();
}

TEST_F(Datasource, AccessLevelRowsAndClientDataSetTexts)
{
    TovkDatasource rows;
    rows.setConnection(conn.get());
    rows.SetDataMode(dm_BiDir_RO);
    rows.setSQL(QStringLiteral("select 'vis_x' as table_name, 'fb' as field_name, 'frmX' as form_name,"
                               " 'edX' as ctrl_name, 'a = 1' as filter, 3 as al"));
    rows.open();
    ds.setALTable(QStringLiteral("vis_x"));
    ds.setALFilter0(QStringLiteral("1 = 1"));
    ds.addALFilter(&rows);
    // The same row is added twice on purpose: entries are appended and not checked for duplicates,
    // so the list holds two.
    ds.addALFilter(&rows);
    ASSERT_EQ(ds.ALFilter().size(), 2);
    const TALFilter &row = ds.ALFilter().at(1);
    EXPECT_EQ(QStringList({ row.table_name, row.field_name, row.form_name, row.ctrl_name, row.filter }).join(u'|'),
        "vis_x|fb|frmX|edX|a = 1");
    EXPECT_EQ(row.al, 3);
    // Empties only the list of rows. The table and the base filter set before are kept.
    ds.delALFilter();
    EXPECT_TRUE(ds.ALFilter().isEmpty());
    EXPECT_EQ(ds.getALTable() + ds.getALFilter0(), "vis_x1 = 1");

    // The setting lives in the client data set, so without one the value is lost and reads back as
    // false.
    ds.setCursorLocationUseServer(true);
    EXPECT_FALSE(ds.CursorLocationUseServer()) << "no client data set";
    ds.setConnection(conn.get());
    ds.SetDataMode(dm_Default);
    ds.setCursorLocationUseServer(true);
    ds.setInternLastParamsSQLServer(QStringLiteral("@p=1"));
    EXPECT_TRUE(ds.CursorLocationUseServer());
    EXPECT_EQ(ds.InternLastParamsSQLServer(), "@p=1");
}

TEST_F(Datasource, ABorrowingDataSourceTakesTheCountAndANewStatementCountsAgain)
{
    DebugLogCapture monitor;
    TovkDatasource other;
    other.setConnection(conn.get());
    other.SetDataMode(dm_UniDir_RO);
    other.setSQL(QStringLiteral("select id, txt from t_ds"));
    other.open();
    EXPECT_EQ(other.recordcount(), 4);
    ds.setConnection(conn.get());
    ds.SetDataMode(dm_Default);
    // The count already made by the lender comes along, so the borrower answers 4 without a query
    // of its own.
    ds.setDataset(&other);
    EXPECT_EQ(ds.recordcount(), 4);
    EXPECT_EQ(countQueries(monitor), 1) << "the borrower counts no more";
    ds.resetDataset();

    openDirect(dm_UniDir_RO, QStringLiteral("select id from t_ds where id < 3"));
    ds.open();
    EXPECT_EQ(ds.recordcount(), 2);
    // The new statement discards the count of the old one. Together with the lender's query and
    // the first one of ds this makes three.
    ds.setSQL(QStringLiteral("select id from t_ds where id < 4"));
    ds.open();
    EXPECT_EQ(ds.recordcount(), 3);
    EXPECT_EQ(countQueries(monitor), 3);
}
