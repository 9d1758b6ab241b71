// The filter stack of a data source on the real cluster: the data-set filter expression it composes, the levels of
// setFilter, the system filters of each switch in the statement of a request, and the ini form of the list.
#include "lib/source/ovkDatasource.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/foundation/ovkContext.h"
#include "lib/source/AccessConditions.h"
#include "lib/source/DataRequest.h"
#include "platform/dataset/Field.h"
#include "platform/ini/ovkIniFile.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedDebugMode.h"

namespace {

// Shows the pending-SQL-filter flag.
class FilterDatasource : public TovkDatasource {
public:
    using TovkDatasource::TovkDatasource;
    bool sqlFilterDirty() const { return bSQLFilterDirty; }
};

// One call of the filter change event. The defaulted comparison lets a test compare the whole list
// at once, so a missing, extra or swapped event fails as well as a wrong text.
struct FilterEvent {
    QString filter;
    TovkFilterAction action;
    bool operator==(const FilterEvent &) const = default;
};

} // namespace

// Each test gets its own data source with default switches, and the tables are shared by the
// suite. Most tests turn the switches off first, so that only the filters they add themselves show
// up in the expressions and rows.
class DatasourceFilter : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // The rows differ in the columns the system filters look at: DELETED is -1 for id 2 and -2
        // for id 3, only id 3 has a negative sid, and id '-1' has an ordinary sid and DELETED 0.
        // The id is text, and the expected lists put '-1' first. Changing a row here changes the
        // expected ids in many tests.
        createDatabase("CREATE TABLE t_flt (id varchar(10) PRIMARY KEY, sid integer, txt varchar(30), deleted integer,"
                       " mandant integer);"
                       "INSERT INTO t_flt VALUES ('1', 1, 'Fa. Meier', 0, 1), ('2', 2, 'Schulz', -1, 2),"
                       " ('3', -3, 'Fa. Huber', -2, -1), ('-1', 4, 'Leer', 0, 7);"
                       "CREATE TABLE t_flt_plain (id varchar(10) PRIMARY KEY, txt varchar(30));"
                       "INSERT INTO t_flt_plain VALUES ('1', 'a'), ('2', 'b');"
                       // Tables of the same names in another schema, the one with DELETED, the other without.
                       "CREATE SCHEMA flt_other;"
                       "CREATE TABLE flt_other.t_flt_plain (id varchar(10), deleted integer);"
                       "INSERT INTO flt_other.t_flt_plain VALUES ('1', 0), ('2', -1);"
                       "CREATE TABLE flt_other.t_flt (id varchar(10));"
                       "INSERT INTO flt_other.t_flt VALUES ('7');"
                       // A table named with a word the server reserves, which a statement names in quotes.
                       "CREATE TABLE \"user\" (id varchar(10), deleted integer);"
                       "INSERT INTO \"user\" VALUES ('1', 0), ('2', -1);");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        ds.setName(QStringLiteral("dsFilter"));
        ds.setConnection(conn.get());
        ds.SetDataMode(dm_Default);
        // The handler only records, so events holds every notification since the start of the
        // test. A test that checks a later stretch has to clear the list first.
        ds.setovkFilterChangeEvent([this](TovkDatasource *, const QString &Filter, TovkFilterAction Action) {
            events.append({ Filter, Action });
        });
    }
    TovkStandardFieldParams &switches() { return *ds.ovkStandardFieldParams(); }
    // A failed ASSERT leaves only this helper, not the calling test, which then runs on with
    // whatever the data set holds. The number of SQL errors is printed to tell a refused statement
    // from other failures.
    void request(const QString &sql)
    {
        ASSERT_EQ(data_request(conn.get(), &ds, sql, QString(), QString(), true), 0) << sqlErrors.size();
    }
    // The ids of the rows shown, in order.
    QString ids() { return ids(ds); }
    // Walks the data set through its current filter, so the result reflects both the statement and
    // the data-set filter. It moves the cursor and leaves it at the end; no rows give an empty
    // string.
    static QString ids(TovkDatasource &Source)
    {
        QStringList values;
        TDataSet *data = Source.DataSet();
        for (data->First(); !data->Eof(); data->Next())
            values << data->FieldByName(QStringLiteral("id"))->AsString();
        return values.join(u',');
    }
    QString filterExpression() const { return ds.DataSet()->Filter(); }
    // An empty origin set stands for all origins. With both flags false the list also holds
    // stacked and inactive items, so it shows what is stored and not what is in effect.
    QStringList items(TFilterOriginSet Origins = {}) const
    {
        TovkStringList list;
        ds.GetFilterItems(&list, Origins, false, false);
        return list.lines();
    }

    // Internal warnings reach the service.
    ScopedDebugMode debugMode;
    FilterDatasource ds;
    QList<FilterEvent> events;
};

TEST_F(DatasourceFilter, OrdinaryItemsAreJoinedByAndTheFilterRowsByOrInOneBracket)
{
    switches().setEnabled(false);
    request(QStringLiteral("select id, txt, deleted from t_flt order by id"));
    ds.AddFilter(QStringLiteral("DELETED = 0"));
    // After the text come whether the filter is applied at once, its label, whether it belongs to
    // the SQL statement instead of the data set, and its origin.
    ds.AddFilter(QStringLiteral("TXT = 'Leer'"), true, QString(), false, fo_FilterZeile);
    ds.AddFilter(QStringLiteral("ID = '1'"), true, QString(), false, fo_FilterZeile);
    // DELETED = 0 leaves the ids -1 and 1, and each of them meets one of the two filter-row
    // conditions. Joined by AND, those two would leave no row. The blanks are part of the composed
    // text and are compared too.
    EXPECT_EQ(filterExpression(), " DELETED = 0 AND ( (TXT = 'Leer')  OR  (ID = '1') ) ");
    EXPECT_EQ(ids(), "-1,1");

    ds.DelFilter(QStringLiteral("DELETED = 0"));
    // With no ordinary item left, the filter rows stand alone and the outer bracket goes.
    EXPECT_EQ(filterExpression(), " (TXT = 'Leer')  OR  (ID = '1') ");
    EXPECT_TRUE(ds.DataSet()->FilterOptions().testFlag(TFilterOption::foCaseInsensitive));
}

TEST_F(DatasourceFilter, DeletedRowsConditionFollowsTheShowSwitches)
{
    struct Case {
        bool showInactive;
        bool showDeleted;
        const char *condition;
        const char *rows;
    };
    // A row with -1 is inactive and one with -2 is deleted. Showing the inactive ones moves the
    // limit from -1 to -2, which lets id 2 in and keeps id 3 out. Showing only the deleted ones
    // needs a list, because -1 lies between the two wanted values. With both shown there is no
    // condition at all.
    const Case cases[] = {
        { false, false, " (t.DELETED > -1) ", "-1,1" },
        { true, false, " (t.DELETED > -2) ", "-1,1,2" },
        { false, true, " (t.DELETED IN (0, -2)) ", "-1,1,3" },
        { true, true, "", "-1,1,2,3" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.condition);
        switches().setShowInactive(c.showInactive);
        switches().setShowDeleted(c.showDeleted);
        // The condition is checked once as text and then through a request, whose statement uses
        // the same alias t.
        EXPECT_EQ(ds.getDeleteFilter(QStringLiteral("t")), c.condition);
        request(QStringLiteral("select id, deleted from t_flt t order by id"));
        EXPECT_EQ(ids(), c.rows);
    }
}

TEST_F(DatasourceFilter, DataSetWithDeletedFieldIsFilteredWithoutAnyItem)
{
    switches().setShowInactive(true);
    switches().setShowDeleted(true);
    // Both switches are on here so that all four rows are fetched; otherwise the statement itself
    // would hold back the rows that the data-set filter has to hide below.
    request(QStringLiteral("select id, deleted from t_flt order by id"));
    EXPECT_EQ(ids(), "-1,1,2,3");
    switches().setShowDeleted(false);
    switches().setShowInactive(false);
    // No new request is made: the rows go by the data-set filter alone. Its condition has no
    // alias, since it names a field of the data set. It can work only because the statement
    // selects DELETED.
    EXPECT_EQ(ds.FilterSync(), 0);
    EXPECT_EQ(filterExpression(), " (DELETED > -1) ");
    EXPECT_EQ(ids(), "-1,1");
}

TEST_F(DatasourceFilter, SetFilterShowsOnlyTheNewLevelAndResetFilterBringsTheOldBack)
{
    switches().setEnabled(false);
    request(QStringLiteral("select id, txt from t_flt order by id"));
    ds.AddFilter(QStringLiteral("ID <> '2'"));
    // This one is an SQL filter, added after the rows were fetched. It waits for the next
    // statement, which is why id 3 still appears at the end of the test.
    ds.AddFilter(QStringLiteral("(id <> '3')"), false, QString(), true);
    events.clear();
    ASSERT_TRUE(ds.setFilter(QStringLiteral("TXT = 'Schulz' or TXT = 'Leer'")));
    // Id 2 is visible although the level below excludes it: a new level replaces the data-set
    // filters before it and does not narrow them further.
    EXPECT_EQ(filterExpression(), " TXT = 'Schulz' or TXT = 'Leer'");
    EXPECT_EQ(ids(), "-1,2");
    ASSERT_TRUE(ds.setFilter(QStringLiteral("TXT = 'Leer'")));
    EXPECT_EQ(ids(), "-1");
    EXPECT_EQ(ds.getFilterOfOrigin({}, QStringLiteral(";")), "(id <> '3');TXT = 'Leer'")
        << "the SQL filter stays in effect through the levels";

    // One reset takes back one setFilter, so the first brings back the 'Schulz' or 'Leer' level
    // and the second the filter added at the start.
    ds.resetFilter();
    EXPECT_EQ(ids(), "-1,2");
    ds.resetFilter();
    EXPECT_EQ(filterExpression(), " ID <> '2'");
    EXPECT_EQ(ids(), "-1,1,3");
    EXPECT_EQ(items(), QStringList({ "ID <> '2'", "(id <> '3')" }));
    // Adding reports the filter text, while a reset reports a deletion with an empty text.
    EXPECT_EQ(events,
        QList<FilterEvent>({ { "TXT = 'Schulz' or TXT = 'Leer'", dsfltr_Add }, { "TXT = 'Leer'", dsfltr_Add },
            { "", dsfltr_Del }, { "", dsfltr_Del } }));
    EXPECT_TRUE(io.texts("IntWarn").isEmpty());
}

TEST_F(DatasourceFilter, ResetFilterSetsANegativeStackToZeroWithAWarning)
{
    switches().setEnabled(false);
    request(QStringLiteral("select id from t_flt order by id"));
    // The stack values are -1, 1 and, for the item without the key, 0. A reset removes the item at
    // 0, lowers the 1 to 0 and lifts the -1 to 0 with a warning, so the first two items remain and
    // both take effect.
    ASSERT_TRUE(ds.readFilterFromString(QStringLiteral("[Global]\r\nItemCount=3\r\n"
                                                       "[Item_0]\r\nFilterstring=ID = '1'\r\nStack=-1\r\n"
                                                       "[Item_1]\r\nFilterstring=ID = '2'\r\nStack=1\r\n"
                                                       "[Item_2]\r\nFilterstring=ID = '3'\r\n")));
    ds.resetFilter();
    EXPECT_EQ(items(), QStringList({ "ID = '1'", "ID = '2'" }));
    EXPECT_EQ(io.texts("IntWarn"), QStringList({ "resetFilter : Stack negativ dsFilter (TovkDatasource) " }));
    EXPECT_EQ(filterExpression(), " ID = '1' AND  ID = '2'") << "both items are unstacked now";
}

TEST_F(DatasourceFilter, SetFilterTakesTheMasterSourceAwayUntilReset)
{
    TovkDatasource master;
    master.setConnection(conn.get());
    master.SetDataMode(dm_Default);
    ds.DataSet()->setMasterSource(&master);
    switches().setEnabled(false);
    // The second argument asks for the master source to be detached. The data source has to
    // remember it, because the reset takes no argument and still restores the same one.
    ds.setFilter(QStringLiteral("ID = '1'"), true);
    EXPECT_EQ(ds.DataSet()->MasterSource(), nullptr);
    ds.resetFilter();
    EXPECT_EQ(ds.DataSet()->MasterSource(), &master);
}

TEST_F(DatasourceFilter, AddingSkipsBlankAndUnstackedTextsOfAnyCase)
{
    const QStringList fields { "TXT", "ID" };
    const QStringList texts { "Meier", "1" };
    EXPECT_EQ(ds.AddFilter(QStringLiteral("  ")), 0);
    // The two empty strings after the origin are the single search text and search field; the
    // lists behind them carry several of each. The last argument is the ID by which the item can
    // be deleted.
    ds.AddFilter(QStringLiteral("id = '1'"), true, QStringLiteral("Eins"), false, fo_FilterDlg, QString(), QString(),
        &fields, &texts, QStringLiteral("k1"));
    // A text that is already there in another case counts as done: the result is 0, and the item
    // keeps its first spelling.
    EXPECT_EQ(ds.AddFilter(QStringLiteral("ID = '1'")), 0);
    EXPECT_EQ(items(), QStringList({ "id = '1'" }));
    ds.setFilter(QStringLiteral("ID = '2'"));
    // After setFilter the equal item lies one level down and is no longer in effect, so the same
    // text is accepted a second time.
    ds.AddFilter(QStringLiteral("ID = '1'"));
    EXPECT_EQ(items(), QStringList({ "id = '1'", "ID = '2'", "ID = '1'" })) << "the first one is stacked";
    EXPECT_EQ(ds.getUserFilter(), "") << "the dialog's item is stacked";
    // The reset drops both items of the upper level, and the dialog's item counts as the user's
    // filter again.
    ds.resetFilter();
    EXPECT_TRUE(ds.UserFiltered());
    EXPECT_EQ(ds.getUserFilter(), "id = '1'");
    EXPECT_EQ(ds.getFilterBezOfOrigin({ fo_FilterDlg }, QStringLiteral(" AND ")), "Eins");
    EXPECT_EQ(events.first(), (FilterEvent { "id = '1'", dsfltr_Add }));
}

TEST_F(DatasourceFilter, OnlySqlFilterChangesMarkTheStatementForPreprocessing)
{
    ds.AddFilter(QStringLiteral("ID = '1'"));
    EXPECT_FALSE(ds.sqlFilterDirty());
    ds.AddFilter(QStringLiteral("id <> '2'"), false, QString(), true);
    EXPECT_TRUE(ds.sqlFilterDirty());
    // Preparing the statement works the SQL filters in and so clears the flag. It is repeated
    // further down so that each change is checked from a cleared flag.
    ds.PrepareInternSQL(QStringLiteral("select id from t_flt"));
    EXPECT_FALSE(ds.sqlFilterDirty());
    // The item was added in lower case, so this also shows that the lookup by text ignores case.
    ds.setFilterActive(QStringLiteral("ID <> '2'"), false);
    EXPECT_TRUE(ds.sqlFilterDirty());
    ds.PrepareInternSQL(QStringLiteral("select id from t_flt"));
    ds.ClearFilterOfType(true);
    EXPECT_FALSE(ds.sqlFilterDirty()) << "clearing leaves the flag alone";
    EXPECT_EQ(items(), QStringList({ "ID = '1'" }));
}

TEST_F(DatasourceFilter, DeletingSwitchingAndClearingByTextIdOriginAndKind)
{
    // A and B share the ID x but differ in origin, so one deletion by ID has to find both. With
    // false as the second argument nothing is applied and no event is sent.
    ds.AddFilter(QStringLiteral("A = 1"), false, QString(), false, fo_FilterDlg, QString(), QString(), nullptr, nullptr,
        QStringLiteral("x"));
    ds.AddFilter(QStringLiteral("B = 1"), false, QString(), false, fo_GridContext, QString(), QString(), nullptr,
        nullptr, QStringLiteral("x"));
    ds.AddFilter(QStringLiteral("C = 1"), false, QString(), true, fo_BaseFilter);
    // The second argument decides whether a missing filter is an error: false gives 0 and no
    // warning, true gives -1 and a warning.
    EXPECT_EQ(ds.DelFilter(QStringLiteral("Z = 1"), false), 0);
    EXPECT_EQ(ds.DelFilter(QStringLiteral("Z = 1"), true), -1);
    EXPECT_EQ(ds.setFilterActive(QStringLiteral("Z = 1"), true), -1);
    // The ID "-1" is treated as an empty one and refused, instead of being looked up.
    EXPECT_EQ(ds.DelFilterByID(QStringLiteral("-1")), -1);
    EXPECT_EQ(io.texts("IntWarn"),
        QStringList({ "TovkDatasource.DelFilter dsFilter Filter nicht gefunden : Z = 1 dsFilter (TovkDatasource) ",
            "TovkDatasource.setFilterActive dsFilter Filter nicht gefunden : Z = 1 dsFilter (TovkDatasource) ",
            "TovkDatasource.DelFilterByID : leere ID  " }));
    EXPECT_TRUE(events.isEmpty());

    // The event carries the text as passed, "c = 1", and not the stored "C = 1". A switched-off
    // item stays in the list but drops out of getFilterOfOrigin.
    EXPECT_EQ(ds.setFilterActive(QStringLiteral("c = 1"), false), 0);
    EXPECT_EQ(ds.getFilterOfOrigin({}, QStringLiteral(" AND ")), "A = 1 AND B = 1");
    EXPECT_EQ(ds.DelFilterByID(QStringLiteral("x"), false), 0);
    EXPECT_EQ(items(), QStringList({ "C = 1" }));
    ds.AddFilter(QStringLiteral("D = 1"), false, QString(), false, fo_FilterZeile);
    ds.ClearFilterOfOrigin({ fo_FilterZeile, fo_FilterDlg });
    EXPECT_EQ(items(), QStringList({ "C = 1" }));
    // An empty set clears every origin, and the inactive item goes too.
    ds.ClearFilterOfOrigin({});
    EXPECT_TRUE(items().isEmpty());
    EXPECT_EQ(events, QList<FilterEvent>({ { "c = 1", dsfltr_Active }, { "", dsfltr_Clear }, { "", dsfltr_Clear } }));
}

TEST_F(DatasourceFilter, AliasOfTheFirstTableLeavesOnlyWholeQualifiersOutsideQuotes)
{
    switches().setEnabled(false);
    struct Case {
        const char *sql;
        const char *filter;
        const char *expression;
    };
    // In the first case the "a." within 'Fa. Meier' has to survive, while "a." and "A." before the
    // fields go, whatever their case. In the last case the part of the alias behind the underscore
    // counts as a qualifier as well, so both "fa." and "d_fa." are removed.
    const Case cases[] = {
        { "select a.id, a.txt from t_flt a order by a.id", "a.txt = 'Fa. Meier' and A.ID = '1'",
            " txt = 'Fa. Meier' and ID = '1'" },
        // The last part of the alias "f_1" is no qualifier of the number 1.5.
        { "select f_1.id, f_1.sid from t_flt f_1 order by f_1.id", "f_1.SID > 1.5", " SID > 1.5" },
        { "select d_fa.id, d_fa.txt from t_flt d_fa order by d_fa.id", "fa.TXT = 'Fa. Meier' or d_fa.id = '-1'",
            " TXT = 'Fa. Meier' or id = '-1'" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        request(QString::fromLatin1(c.sql));
        // The filter of the case before is written for another alias, so it is cleared once the
        // new statement is in place.
        ds.ClearFilter();
        ASSERT_EQ(ds.AddFilter(QString::fromLatin1(c.filter)), 0);
        EXPECT_EQ(filterExpression(), c.expression);
    }
    EXPECT_EQ(ids(), "-1,1");
}

TEST_F(DatasourceFilter, RefusedFilterIsReportedOrRaisedInsideTheBracket)
{
    switches().setEnabled(false);
    request(QStringLiteral("select id, txt from t_flt order by id"));
    // The quote inside the name ends the literal early, so the rest cannot be parsed. The item is
    // only stored here; the refusal comes when FilterSync applies it.
    ds.AddFilter(QStringLiteral("TXT = 'O'Brien'"), false);
    EXPECT_EQ(ds.FilterSync(), -1);
    EXPECT_EQ(io.texts("Info"),
        QStringList({ "Es wurde ein ungültiger Filterwert eingegeben. Der Filter kann nicht gesetzt werden." }));
    // Between Begin and End the same refusal reaches the caller as an exception, and no message is
    // shown for it.
    ds.BeginRaiseFilterException();
    EXPECT_EQ(exceptionMessageOf([&] { ds.FilterSync(); }), "Illegal filter expression");
    ds.EndRaiseFilterException();
    // A refused filter stays in the list and would spoil the next expression too, so it is removed
    // before the unknown field is tried.
    ds.ClearFilter();
    EXPECT_FALSE(ds.setFilter(QStringLiteral("NOPE = 1")));
    EXPECT_EQ(io.texts("Error").size(), 1) << "another refusal is reported as an exception";
}

TEST_F(DatasourceFilter, SystemFiltersOfEachSwitchRestrictTheRequest)
{
    setGlo("GloMandantSID", QStringLiteral("2"));
    GlobalContext->SetFBByCode(flData, faQuery, QString());
    struct Case {
        const char *name;
        std::function<void(TovkStandardFieldParams &)> set;
        const char *system;
        const char *rows;
    };
    // Most cases switch off the DELETED condition so that exactly one system filter remains. With
    // client 2, id 2 matches by its own number and id 3 by its mandant -1, which passes beside the
    // current client; the mandants 1 and 7 fall out.
    const Case cases[] = {
        { "defaults", [](TovkStandardFieldParams &) {}, " (t.DELETED > -1) ", "-1,1" },
        { "switched off", [](TovkStandardFieldParams &p) { p.setEnabled(false); }, "", "-1,1,2,3" },
        { "inactive ID",
            [](TovkStandardFieldParams &p) {
                p.setHasFieldDeleted(false);
                p.setShowIDInactive(false);
            },
            "(t.ID <> '-1' )", "1,2,3" },
        { "inactive SID",
            [](TovkStandardFieldParams &p) {
                p.setHasFieldDeleted(false);
                p.setHasFieldSID(true);
            },
            "(t.SID >= 0)", "-1,1,2" },
        { "client",
            [](TovkStandardFieldParams &p) {
                p.setHasFieldDeleted(false);
                p.setMDFilterActive(true);
            },
            "(t.MANDANT = 2 or t.MANDANT = -1)", "2,3" },
        // A clerk without function rights at the data level sees no row, instead of the filter going.
        { "function areas without rights",
            [](TovkStandardFieldParams &p) {
                p.setHasFieldDeleted(false);
                p.setFBFilterActive(true);
            },
            "(1=2)", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh data source for each case keeps the switches of one from reaching the next.
        FilterDatasource source;
        source.setConnection(conn.get());
        source.SetDataMode(dm_Default);
        c.set(*source.ovkStandardFieldParams());
        // No row has the id '9', so this filter changes no result. It only puts a filter of
        // another origin beside the system filters, which the query by origin must leave out.
        source.AddFilter(QStringLiteral("(t.id <> '9')"), false, QString(), true, fo_BaseFilter);
        ASSERT_EQ(data_request(conn.get(), &source, QStringLiteral("select t.id from t_flt t order by t.id"), QString(),
                      QString(), true),
            0);
        EXPECT_EQ(
            source.getFilterOfOrigin({ fo_System }, QStringLiteral("|")), QString::fromLatin1(c.system).trimmed());
        EXPECT_EQ(ids(source), c.rows);
    }
}

TEST_F(DatasourceFilter, SystemFiltersAreRebuiltInOrderWithTheirLabels)
{
    switches().setShowIDInactive(false);
    switches().setHasFieldSID(true);
    switches().setFB(QStringLiteral("HW"));
    switches().setZBFilterActive(true);
    const QString sql = QStringLiteral("select t.id from t_flt t");
    ds.PrepareInternSQL(sql);
    // The second call must replace the system filters of the first. If it appended them, each
    // label would appear twice.
    ds.PrepareInternSQL(sql);
    TovkStringList list;
    ds.GetFilterItems(&list, { fo_System }, true, true);
    QStringList labels;
    for (int i = 0; i < list.Count(); ++i)
        labels << static_cast<TovkFilterItem *>(list.Objects(i))->Bezeichnung;
    EXPECT_EQ(labels,
        QStringList({ "Filter auf gelöschte Datensätze", "Filter inaktive SID", "Filter inaktive ID",
            "Fachbereichs-Filter", "Zuständigkeitsbereich-Filter" }));
    // The positions follow the order of the labels, so index 3 is the function area and index 4
    // the ZB filter. Both are compared with what the free functions yield for the same input.
    EXPECT_EQ(list.Strings(3), getFBCondition(QStringLiteral("HW"), QStringLiteral("t"), true, QString(), false));
    EXPECT_EQ(list.Strings(4), getZBFilter(sql));
}

TEST_F(DatasourceFilter, ClientKeyThatIsNoNumberShowsNoRows)
{
    // The value starts with a digit, so it is not enough to read a leading number: the whole text
    // has to be one. Otherwise the condition becomes (1=2) and the text never enters the
    // statement.
    setGlo("GloMandantSID", QStringLiteral("1 or 1=1"));
    switches().setMDFilterActive(true);
    ds.PrepareInternSQL(QStringLiteral("select t.id from t_flt t"));
    EXPECT_EQ(ds.getFilterOfOrigin({ fo_System }, QStringLiteral("|")), "(t.DELETED > -1) |(1=2)");
}

TEST_F(DatasourceFilter, DeletedConditionOnlyForTablesWithTheColumn)
{
    struct Case {
        const char *sql;
        const char *system;
        const char *rows;
    };
    // Without an alias the table name qualifies the column, spelled as in the statement and
    // without its schema. A subquery is no table whose columns could be looked up, so it gets no
    // condition and its inner select is not filtered either: all four rows appear.
    const Case cases[] = {
        { "select id from t_flt_plain order by id", "", "1,2" },
        { "select p.id from t_flt_plain p order by p.id", "", "1,2" },
        { "select id from T_FLT order by id", "(T_FLT.DELETED > -1)", "-1,1" },
        { "select x.id from (select id from t_flt) x order by x.id", "", "-1,1,2,3" },
        // A table named with its schema is looked at there, not where its name alone leads.
        { "select id from flt_other.t_flt_plain order by id", "(t_flt_plain.DELETED > -1)", "1" },
        { "select id from flt_other.t_flt order by id", "", "7" },
        { "select id from \"user\" order by id", "(\"user\".DELETED > -1)", "1" },
        { "select u.id from \"user\" u order by u.id", "(u.DELETED > -1)", "1" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        FilterDatasource source;
        source.setConnection(conn.get());
        source.SetDataMode(dm_Default);
        ASSERT_EQ(data_request(conn.get(), &source, QString::fromLatin1(c.sql), QString(), QString(), true), 0);
        EXPECT_EQ(source.getFilterOfOrigin({ fo_System }, QStringLiteral("|")), c.system);
        EXPECT_EQ(ids(source), c.rows);
    }
    // The same rule without data_request: the statement is set and opened directly. A DELETED
    // condition would make it fail, as the table has no such column.
    TovkDatasource direct;
    direct.setConnection(conn.get());
    direct.SetDataMode(dm_BiDir_RO);
    direct.setSQL(QStringLiteral("select id from t_flt_plain"));
    EXPECT_EQ(direct.open(), 0);
    EXPECT_EQ(direct.recordcount(), 2);
}

// The columns of a table are kept per session; a name that found no table (dropped and made again by another
// session meanwhile) was kept as a table without columns, so its lists showed deleted rows from then on.
TEST_F(DatasourceFilter, ATableMadeAgainByAnotherSessionKeepsItsDeletedRowsBack)
{
    db->exec(QStringLiteral("DROP TABLE IF EXISTS t_flt_later"));
    const QString sql = QStringLiteral("select id from t_flt_later order by id");
    FilterDatasource missing;
    missing.setConnection(conn.get());
    missing.SetDataMode(dm_Default);
    // This failing request is the point of the test: it makes the session look up the columns
    // while the table is missing. Without it the later request would be an ordinary first lookup.
    EXPECT_NE(data_request(conn.get(), &missing, sql, QString(), QString(), true), 0);
    db->exec(QStringLiteral("CREATE TABLE t_flt_later (id varchar(10), deleted integer);"
                            "INSERT INTO t_flt_later VALUES ('1', 0), ('2', -1)"));
    FilterDatasource source;
    source.setConnection(conn.get());
    source.SetDataMode(dm_Default);
    ASSERT_EQ(data_request(conn.get(), &source, sql, QString(), QString(), true), 0);
    // Row 2 has DELETED -1 and is missing only if the columns were looked up again after the table
    // was made.
    EXPECT_EQ(ids(source), "1");
    db->exec(QStringLiteral("DROP TABLE t_flt_later"));
}

TEST_F(DatasourceFilter, SqlParamsFillThePlaceholdersAfterTheFilters)
{
    switches().setEnabled(false);
    // The quotes belong to the value, so the placeholder turns into a finished SQL literal: t.id =
    // '1'.
    ds.SQLParams << QStringLiteral("wanted='1'");
    // The placeholder stands in the filter and not in the requested statement. If the parameters
    // were filled in before the filters were added, ::wanted:: would reach the server as it is.
    ds.AddFilter(QStringLiteral("(t.id = ::wanted::)"), false, QString(), true);
    request(QStringLiteral("select t.id from t_flt t order by t.id"));
    EXPECT_EQ(ids(), "1");
}

TEST_F(DatasourceFilter, FilterListSurvivesTheIniTextWithItsLineBreaks)
{
    const QStringList fields { "TXT", "ID" };
    const QStringList texts { "Meier", "1" };
    ds.AddFilter(QStringLiteral("TXT = 'a'\r\nor TXT = 'b'\nor TXT = 'c'"), false, QStringLiteral("Zwei Zeilen"), true,
        fo_FilterDlg, QString(), QString(), &fields, &texts, QStringLiteral("k7"), 3, QStringLiteral("Titel"),
        QStringLiteral("Hinweis"));
    // Here a single search text and field are passed instead of lists; after reading they come
    // back as lists with one entry.
    ds.AddFilter(
        QStringLiteral("ID = '1'"), false, QString(), false, fo_GridContext, QStringLiteral("1"), QStringLiteral("ID"));
    ds.setFilterActive(QStringLiteral("ID = '1'"), false);
    // This pushes ID = '1' to stack 1, so the text has to carry an item that is both inactive and
    // stacked, while the SQL filter stays at 0.
    ds.setFilter(QStringLiteral("ID = '2'"));
    QString text;
    ASSERT_TRUE(ds.writeFilterToString(text));

    FilterDatasource copy;
    ASSERT_TRUE(copy.readFilterFromString(text));
    TovkStringList list;
    copy.GetFilterItems(&list, {}, false, false);
    ASSERT_EQ(list.Count(), 3);
    const auto *first = static_cast<TovkFilterItem *>(list.Objects(0));
    EXPECT_EQ(first->Filterstring, "TXT = 'a'\r\nor TXT = 'b'\ror TXT = 'c'") << "a lone LF comes back as CR";
    EXPECT_TRUE(first->IsSQLFilter);
    EXPECT_EQ(first->FilterOrigin, fo_FilterDlg);
    EXPECT_EQ(first->slSuchFelder, fields);
    EXPECT_EQ(first->slSuchTexte, texts);
    EXPECT_EQ(first->ID, "k7");
    EXPECT_EQ(first->GroupNr, 3);
    EXPECT_EQ(first->MenuTitle, "Titel");
    EXPECT_EQ(first->MenuHint, "Hinweis");
    EXPECT_EQ(first->Bezeichnung, "Zwei Zeilen");
    EXPECT_EQ(first->Stack, 0) << "SQL filters are not stacked";
    const auto *second = static_cast<TovkFilterItem *>(list.Objects(1));
    EXPECT_FALSE(second->Active);
    EXPECT_EQ(second->Stack, 1);
    EXPECT_EQ(second->slSuchFelder, QStringList({ "ID" }));
    EXPECT_EQ(list.Strings(2), "ID = '2'");
    // Reading a list does not mark the statement for preprocessing, even though the first item is
    // an SQL filter.
    EXPECT_FALSE(copy.sqlFilterDirty());
}

TEST_F(DatasourceFilter, IniWithAMissingSectionKeepsTheItemsReadSoFar)
{
    TMemIniFile ini;
    // The count promises three items, but Item_1 is never written. Reading stops at that gap, so
    // Item_2 is not taken although it exists.
    ini.WriteInteger(QStringLiteral("Global"), QStringLiteral("ItemCount"), 3);
    ini.WriteString(QStringLiteral("Item_0"), QStringLiteral("Filterstring"), QStringLiteral("ID = '1'"));
    ini.WriteString(QStringLiteral("Item_2"), QStringLiteral("Filterstring"), QStringLiteral("ID = '3'"));
    ds.AddFilter(QStringLiteral("ID = '9'"));
    // The earlier ID = '9' is gone afterwards: reading replaces the list even when it ends with
    // -1.
    EXPECT_EQ(ds.readFilterFromIni(ini), -1);
    EXPECT_EQ(items(), QStringList({ "ID = '1'" }));
    EXPECT_EQ(io.texts("IntWarn"),
        QStringList(
            { "ovkDatasource.readFilterFromIni : Section existiert nicht : Item_1 dsFilter (TovkDatasource) " }));
    TovkStringList list;
    ds.GetFilterItems(&list, {}, true, true);
    const auto *item = static_cast<TovkFilterItem *>(list.Objects(0));
    EXPECT_EQ(item->FilterOrigin, fo_programmed) << "the defaults of missing keys";
    EXPECT_TRUE(item->Active);
}

TEST_F(DatasourceFilter, WritingAnIniFileErasesTheSectionsOfTheLongerListBefore)
{
    TIniFile ini(dir.filePath(QStringLiteral("filter.ini")));
    for (const char *text : { "A = 1", "B = 1", "C = 1" })
        ds.AddFilter(QString::fromLatin1(text), false);
    ds.writeFilterToIni(ini);
    ds.ClearFilter(false);
    // One field without a matching text makes the two lists differ in length. That costs a warning
    // and the search entries, but the item itself is written and the result is still 0.
    const QStringList fields { "ID" };
    const QStringList noTexts;
    ds.AddFilter(
        QStringLiteral("D = 1"), false, QString(), false, fo_programmed, QString(), QString(), &fields, &noTexts);
    EXPECT_EQ(ds.writeFilterToIni(ini), 0);
    QStringList sections;
    ini.ReadSections(sections);
    // The first write left Item_0 to Item_2. If the last two stayed, the file would hold sections
    // that belong to no item of the current list.
    EXPECT_EQ(sections, QStringList({ "Global", "Item_0" }));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Item_0"), QStringLiteral("Filterstring"), QString()), "D = 1");
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Item_0"), QStringLiteral("SuchFeld_0")));
    EXPECT_EQ(io.texts("IntWarn"),
        QStringList({ "TovkDatasource.writeFilterToIni: Eintraege in SuchFeld- und Suchtext-Liste inkonsistent: 1 <> "
                      "0 dsFilter (TovkDatasource) " }));
}
