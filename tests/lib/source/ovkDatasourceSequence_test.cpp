// Sequence numbers of a data source's client data set filled from the real cluster: inserting, appending and
// renumbering, moving by one place and to another place, and reorganising.
#include "lib/source/ovkDatasource.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/source/DataRequest.h"
#include "platform/dataset/Field.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedDebugMode.h"

// Checks how a data source keeps a running number column while rows are inserted, appended,
// renumbered or moved. The five-row table is created once for the suite. SetUp switches the
// numbering on for the column NR, and request() loads rows into the client data set. No test here
// applies updates, so each request starts again from the numbers 1 to 5. Results are read as
// "id:nr" pairs through byNumber(), which moves the cursor, so a check of the current row has to
// come before it.
class DatasourceSequence : public RequestFixture {
public:
    static void SetUpTestSuite()
    {
        // The txt values sort the rows as b, d, a, e, c, so an index on TXT gives another order
        // than the numbers do.
        createDatabase("CREATE TABLE t_lfd (id varchar(10) PRIMARY KEY, nr integer, txt varchar(10));"
                       "INSERT INTO t_lfd VALUES ('a', 1, 'c'), ('b', 2, 'a'), ('c', 3, 'e'), ('d', 4, 'b'),"
                       " ('e', 5, 'd');");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        ds.setName(QStringLiteral("dsLfd"));
        ds.setConnection(conn.get());
        ds.SetDataMode(dm_Default);
        TovkStandardFieldParams &params = *ds.ovkStandardFieldParams();
        params.setHasFieldDeleted(false);
        params.setHasFieldLfdNr(true);
        params.setLfdNrActive(true);
        params.setFieldNameLfdNr(QStringLiteral("NR"));
    }
    // The default select loads a, b and c only. An ASSERT in a helper ends just the helper, so
    // after a failed load the calling test still runs on.
    void request(const QString &sql = QStringLiteral("select id, nr, txt from t_lfd where id <= 'c' order by id"))
    {
        ASSERT_EQ(data_request(conn.get(), &ds, sql, QString(), QString(), true), 0);
    }
    TDataSet *data() const { return ds.DataSet(); }
    void go(const char *id) { ASSERT_TRUE(data()->Locate(QStringLiteral("id"), QString::fromLatin1(id), {})); }
    // Numbers are handed out in the order in force. That order must not depend on nr, because a
    // posted row would change its place and Next() would then skip or repeat rows.
    void setNumbers(std::initializer_list<int> numbers)
    {
        data()->First();
        for (int number : numbers) {
            data()->Edit();
            data()->FieldByName(QStringLiteral("nr"))->setAsInteger(number);
            data()->Post();
            data()->Next();
        }
    }
    // "id:nr" of every row in the order by the numbers; the current order comes back.
    QString byNumber()
    {
        const QString order = data()->IndexFieldNames();
        // ID as the second key keeps the text predictable when two rows carry the same number.
        data()->setIndexFieldNames(QStringLiteral("NR;ID"));
        QStringList rows;
        for (data()->First(); !data()->Eof(); data()->Next())
            rows << data()->FieldByName(QStringLiteral("id"))->AsString() + u':'
                    + data()->FieldByName(QStringLiteral("nr"))->AsString();
        data()->setIndexFieldNames(order);
        return rows.join(u',');
    }

    // Internal warnings reach the service.
    ScopedDebugMode debugMode;
    // Declared after debugMode, so it is destroyed first and the debug mode still holds while the
    // data source goes away.
    TovkDatasource ds;
};

TEST_F(DatasourceSequence, InsertShiftsTheRowsFromTheCurrentOneOnAndLeavesTheNewRowUnposted)
{
    request();
    data()->setIndexFieldNames(QStringLiteral("NR"));
    go("b");
    // The new row takes number 2 from b, and b and c move up to 3 and 4. It stays in insert state
    // so that the caller can fill the other columns before posting.
    ds.insertLfdnr();
    EXPECT_EQ(data()->State(), TDataSetState::dsInsert);
    EXPECT_EQ(data()->FieldByName(QStringLiteral("nr"))->AsInteger(), 2);
    data()->FieldByName(QStringLiteral("id"))->setAsString(QStringLiteral("n"));
    data()->Post();
    EXPECT_EQ(byNumber(), "a:1,n:2,b:3,c:4");
}

TEST_F(DatasourceSequence, InsertAtTheFirstRowShiftsThemAll)
{
    request();
    data()->setIndexFieldNames(QStringLiteral("NR"));
    go("a");
    // The column is passed by name here, while the test above relies on the one set in the
    // parameters.
    ds.insertLfdnr(QStringLiteral("nr"));
    data()->FieldByName(QStringLiteral("id"))->setAsString(QStringLiteral("n"));
    data()->Post();
    EXPECT_EQ(byNumber(), "n:1,a:2,b:3,c:4");
}

// An empty list has no row to insert in front of: the new row is its first.
TEST_F(DatasourceSequence, InsertIntoAnEmptyListAddsTheFirstRow)
{
    request(QStringLiteral("select id, nr, txt from t_lfd where id = 'x'"));
    data()->setIndexFieldNames(QStringLiteral("NR"));
    EXPECT_EQ(exceptionMessageOf([&] { ds.insertLfdnr(); }), "<no exception>");
    ASSERT_EQ(data()->State(), TDataSetState::dsInsert);
    data()->FieldByName(QStringLiteral("id"))->setAsString(QStringLiteral("n"));
    data()->Post();
    EXPECT_EQ(data()->RecordCount(), 1);
}

// Ordered by TXT the last row is c with number 3, while the greatest number is 5. The new row must
// get 6; counting on from the last row would give 4.
TEST_F(DatasourceSequence, AppendNumbersAfterTheGreatestWhateverTheOrderInForce)
{
    request(QStringLiteral("select id, nr, txt from t_lfd order by id"));
    data()->setIndexFieldNames(QStringLiteral("TXT"));
    data()->Last();
    ASSERT_EQ(data()->FieldByName(QStringLiteral("nr"))->AsInteger(), 3) << "the last row by text carries 3";
    ds.appendLfdnr();
    EXPECT_EQ(data()->State(), TDataSetState::dsInsert);
    EXPECT_EQ(data()->FieldByName(QStringLiteral("nr"))->AsInteger(), 6);
    EXPECT_EQ(data()->IndexFieldNames(), "TXT");
}

TEST_F(DatasourceSequence, RefreshNumbersOneToNInTheirOrderAndKeepsTheIndex)
{
    request();
    // a, b and c get 9, 5 and 12. Sorted by number that is b, a, c, which become 1, 2, 3.
    setNumbers({ 9, 5, 12 });
    data()->setIndexFieldNames(QStringLiteral("TXT"));
    ds.refreshLfdnr();
    EXPECT_EQ(byNumber(), "b:1,a:2,c:3");
    EXPECT_EQ(data()->IndexFieldNames(), "TXT");
}

TEST_F(DatasourceSequence, NumberingNeedsAClientDataSetAndAColumn)
{
    request();
    ds.ovkStandardFieldParams()->setFieldNameLfdNr(QString());
    ds.refreshLfdnr();
    // A name of just a blank counts as no name. Both calls only warn and leave the data set in
    // browse state.
    ds.appendLfdnr(QStringLiteral(" "));
    EXPECT_EQ(io.texts("IntWarn"),
        QStringList({ "TovkDatasource.refreshLfdnr : kein Feldname fuer die LfdNr dsLfd (TovkDatasource) ",
            "TovkDatasource.appendLfdnr : kein Feldname fuer die LfdNr dsLfd (TovkDatasource) " }));
    EXPECT_EQ(data()->State(), TDataSetState::dsBrowse);

    TovkDatasource direct;
    direct.setName(QStringLiteral("dsDirect"));
    direct.setConnection(conn.get());
    direct.SetDataMode(dm_BiDir_RW);
    // Without a client data set the call raises instead of warning, even though a column is named.
    EXPECT_EQ(exceptionMessageOf([&] { direct.insertLfdnr(QStringLiteral("nr")); }),
        "TovkDatasource.insertLfdnr: nur fuer ClientDataset implementiert dsDirect (TovkDatasource)");
}

// The moved row and the row at the target exchange numbers, and the rows between keep theirs.
// Moving c to the first place gives c:1, b:2, a:3, where a shift would give c:1, a:2, b:3.
TEST_F(DatasourceSequence, MoveByOneSwapsWithTheRowAtTheTargetPlace)
{
    struct Case {
        TovkMoveLfdnrMode mode;
        const char *from;
        const char *numbers;
    };
    const Case cases[] = {
        { mlmFirst, "c", "c:1,b:2,a:3" },
        { mlmLast, "a", "c:1,b:2,a:3" },
        { mlmPrior, "b", "b:1,a:2,c:3" },
        { mlmNext, "b", "a:1,c:2,b:3" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.numbers);
        // Loading again for each case restores the numbers 1, 2, 3 that the expected texts start
        // from.
        request();
        data()->setIndexFieldNames(QStringLiteral("NR"));
        go(c.from);
        EXPECT_EQ(ds.moveLfdnrBy(c.mode), 0);
        EXPECT_EQ(data()->FieldByName(QStringLiteral("id"))->AsString(), c.from);
        EXPECT_EQ(byNumber(), c.numbers);
    }
}

TEST_F(DatasourceSequence, MoveByOneReportsWhatIsMissing)
{
    struct Case {
        int result;
        // The fixture comes in as a parameter because the lambdas capture nothing. They can reach
        // its members since these are public.
        std::function<void(DatasourceSequence &)> prepare;
        const char *warning;
    };
    const Case cases[] = {
        { -1, [](DatasourceSequence &t) { t.request("select id, nr from t_lfd where 1 = 2"); },
            "moveLfdnr : keine Daten" },
        { -2, [](DatasourceSequence &t) { t.request("select 'x' as id, 1 as nr"); }, "moveLfdnr : KeyField ist leer" },
        { -3,
            [](DatasourceSequence &t) {
                t.request();
                // Set after the request, so that the rows are loaded normally and only the key
                // field is wrong.
                t.ds.setovkKeyField(QStringLiteral("NOPE"));
            },
            "moveLfdnr : das KeyField 'NOPE' ist nicht in der Feldliste" },
        { -4,
            [](DatasourceSequence &t) {
                t.request();
                t.ds.ovkStandardFieldParams()->setFieldNameLfdNr(QString());
            },
            "moveLfdnr : FieldNameLfdNr ist leer" },
        { -5,
            [](DatasourceSequence &t) {
                t.request();
                t.ds.ovkStandardFieldParams()->setFieldNameLfdNr(QStringLiteral("POS"));
            },
            "moveLfdnr : das Field 'POS' ist nicht in der Feldliste" },
        { -6,
            [](DatasourceSequence &t) {
                t.request();
                // The client data set refuses to locate an empty key.
                t.data()->Append();
                // The key -1 counts as empty for Locate. The row is posted and current, but the
                // move cannot find its way back to it and ends with -6.
                t.data()->FieldByName(QStringLiteral("id"))->setAsString(QStringLiteral("-1"));
                t.data()->FieldByName(QStringLiteral("nr"))->setAsInteger(4);
                t.data()->Post();
            },
            "moveLfdnr : Locate auf Ausgangsatz scheiterte" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        // The cases for -3, -4 and -5 change the key field or the number column. Both are reset
        // here so that no case inherits the setting of the one before.
        ds.setovkKeyField(QString());
        ds.ovkStandardFieldParams()->setFieldNameLfdNr(QStringLiteral("NR"));
        c.prepare(*this);
        // Cleared after the preparation, so that only warnings of the move itself are counted.
        io.clear();
        EXPECT_EQ(ds.moveLfdnrBy(mlmFirst), c.result);
        // The case for -2 logs another warning first, so its text is at index 1. value() yields an
        // empty string for a missing entry, which makes the comparison fail without an index
        // error.
        EXPECT_EQ(io.texts("IntWarn").value(c.result == -2 ? 1 : 0),
            QString::fromLatin1(c.warning) + QStringLiteral(" dsLfd (TovkDatasource) "));
    }
}

TEST_F(DatasourceSequence, MoveFromToShiftsTheRowsBetween)
{
    request(QStringLiteral("select id, nr, txt from t_lfd order by id"));
    data()->setIndexFieldNames(QStringLiteral("NR"));
    // e takes the number 2 of b, and b, c and d each go up by one. The flag true stands for a move
    // towards smaller numbers.
    EXPECT_EQ(ds.MoveFromTo(QStringLiteral("id"), QStringLiteral("e"), QStringLiteral("b"), true), 0);
    EXPECT_EQ(data()->FieldByName(QStringLiteral("id"))->AsString(), "e");
    EXPECT_EQ(byNumber(), "a:1,e:2,b:3,c:4,d:5");

    // The way back: d now has 5, so e takes 5 and b, c and d each go down by one.
    EXPECT_EQ(ds.MoveFromTo(QStringLiteral("id"), QStringLiteral("e"), QStringLiteral("d"), false), 0);
    EXPECT_EQ(byNumber(), "a:1,b:2,c:3,d:4,e:5");

    // No row has the id x, so the call returns -4. The exact list below also shows that the two
    // moves before gave no warning.
    EXPECT_EQ(ds.MoveFromTo(QStringLiteral("id"), QStringLiteral("e"), QStringLiteral("x"), true), -4);
    EXPECT_EQ(io.texts("IntWarn"),
        QStringList(
            { "TovkDatasource.MoveFromTo : Ausgangssatz konnte nicht gefunden werden dsLfd (TovkDatasource) " }));
}

// A row moved onto its own place keeps it, whichever way the caller counts the move, and so do the others.
TEST_F(DatasourceSequence, MoveFromToOntoItselfChangesNothing)
{
    for (const bool up : { true, false }) {
        SCOPED_TRACE(up ? "up" : "down");
        request(QStringLiteral("select id, nr, txt from t_lfd order by id"));
        data()->setIndexFieldNames(QStringLiteral("NR"));
        // The cursor starts on a, so finding it on c afterwards proves that the call goes to the
        // moved row even when no number changes.
        go("a");
        EXPECT_EQ(ds.MoveFromTo(QStringLiteral("id"), QStringLiteral("c"), QStringLiteral("c"), up), 0);
        EXPECT_EQ(data()->FieldByName(QStringLiteral("id"))->AsString(), "c");
        EXPECT_EQ(byNumber(), "a:1,b:2,c:3,d:4,e:5");
    }
}

TEST_F(DatasourceSequence, ReorgNumbersFromTheStartRowOnAndStaysOrderedByTheColumn)
{
    request();
    setNumbers({ 1, 5, 9 });
    data()->setIndexFieldNames(QStringLiteral("TXT"));
    // Numbering starts at the row with number 5 and runs on without gaps: b keeps 5, c goes from 9
    // to 6, and a, below the start, keeps 1. With 0 the whole list is numbered from 1.
    EXPECT_EQ(ds.ReorgLfdNr(5), 0);
    EXPECT_EQ(byNumber(), "a:1,b:5,c:6");
    EXPECT_EQ(ds.ReorgLfdNr(0), 0);
    EXPECT_EQ(byNumber(), "a:1,b:2,c:3");
    // Unlike refreshLfdnr, which puts the former index back, the reorganisation leaves the rows
    // ordered by the number column.
    EXPECT_EQ(data()->IndexFieldNames(), "NR");
}

TEST_F(DatasourceSequence, ReorgNeedsActiveNumbersAndTheColumnID)
{
    request(QStringLiteral("select nr, txt from t_lfd"));
    EXPECT_EQ(ds.ReorgLfdNr(0), -2);
    EXPECT_EQ(io.texts("Info"), QStringList({ "Reorg nicht möglich, Feld ID nicht gefunden" }));
    ds.ovkStandardFieldParams()->setLfdNrActive(false);
    EXPECT_FALSE(ds.isLfdnNrActive());
    // The column ID is still missing here, so -1 shows that the switch is checked before the
    // column.
    EXPECT_EQ(ds.ReorgLfdNr(0), -1);
}
