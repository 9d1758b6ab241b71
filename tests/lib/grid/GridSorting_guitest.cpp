// User sorting of the data grid: German collation without case, dates and numbers by value, Null first; only
// with all records loaded; the view's rows map to the right records of the data set afterwards.
#include "tests/lib/grid/GridViewFixture.h"

#include <QCollator>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>

namespace {

// Binds small record lists to the grid, sorts them and compares what the view shows. Record ids
// mostly count from 1 in data set order, so a list of ids shows which record landed at which
// place.
class Sorting : public GridOverDataSet {
protected:
    // User sorting by the header needs both options; see onlyWithAllRecordsLoaded.
    static constexpr TOvkGridOptions SORTABLE = ovkSortable | ovkLoadAllRecords;

    void bindNames(const QStringList &names)
    {
        QList<FixtureRow> rows;
        // The id is taken from the list's size before the row is added: the first name gets 1, the
        // second 2.
        for (const QString &name : names)
            rows.append({ int(rows.size()) + 1, name, 0, QVariant(), QVariant() });
        bind(rows, SORTABLE);
    }
    // Replaces the whole list of sort columns with this one.
    void sortBy(int column, Qt::SortOrder order = Qt::AscendingOrder) { grid.setSortColumns({ { column, order } }); }
};

QDateTime day(int y, int m, int d)
{
    // UTC keeps the dates free of the machine's time zone and of daylight saving shifts.
    return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC);
}

TEST_F(Sorting, textsFollowTheGermanCollationWithoutCase)
{
    struct Case {
        const char *name;
        QStringList input;
        QStringList expected;
    };
    // The expected lists also fix the order of ties: "apfel" stands before "Apfel" and "b" before
    // "B" because they come in that order in the input.
    const QList<Case> cases = {
        { "umlauts sort with their base letter", { "Zebra", "Öl", "ober", "Ärger", "Apfel", "Ofen" },
            { "Apfel", "Ärger", "ober", "Ofen", "Öl", "Zebra" } },
        { "sharp s as ss", { "Strauch", "Straße", "Strand", "Strasse" }, { "Strand", "Strasse", "Straße", "Strauch" } },
        { "case is ignored, equal texts keep their order", { "b", "apfel", "B", "Apfel", "a" },
            { "a", "apfel", "Apfel", "b", "B" } },
        { "blank and Null first", { "x", "", "a" }, { "", "a", "x" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bindNames(c.input);
        sortBy(NAME);
        EXPECT_EQ(shown(NAME), c.expected);
    }
}

TEST_F(Sorting, datesAndNumbersSortByValueWithNullFirst)
{
    // The values are picked so that sorting by text would show: "10" comes before "2" as text, and
    // 02.01.2020 before 10.12.2019 when written day first. Record 3 has Null in both columns.
    bind(
        {
            { 1, "a", 0, 10.0, day(2019, 12, 10) },
            { 2, "b", 0, 2.0, day(2020, 1, 2) },
            { 3, "c", 0, QVariant(), QVariant() },
            { 4, "d", 0, -1.5, day(2019, 2, 1) },
        },
        SORTABLE);
    sortBy(DATUM);
    EXPECT_EQ(shown(ID), (QStringList { "3", "4", "1", "2" }));
    sortBy(BETRAG);
    EXPECT_EQ(shown(ID), (QStringList { "3", "4", "2", "1" }));
    // Descending turns the whole order, so the Null record 3 goes from first to last.
    sortBy(BETRAG, Qt::DescendingOrder);
    EXPECT_EQ(shown(ID), (QStringList { "1", "2", "4", "3" }));
}

// A column of few distinct integers sorts by buckets, one of many by comparisons: both give the same order.
TEST_F(Sorting, integersSortByValueWithNullFirstAndEqualOnesInTheirOrder)
{
    struct Case {
        const char *name;
        int distinct;
    };
    for (const Case c : { Case { "few distinct values", 3 }, Case { "many distinct values", 1500 } }) {
        SCOPED_TRACE(c.name);
        QList<FixtureRow> rows;
        for (int i = 0; i < 3000; ++i) {
            // Every seventh row is Null. The others run through the distinct values, shifted to
            // lie around zero: 3 gives -1 to 1 and 1500 gives -750 to 749, so negative numbers are
            // sorted too.
            const QVariant value = i % 7 == 3 ? QVariant() : QVariant((i * 37) % c.distinct - c.distinct / 2);
            rows.append({ i, QString::number(i), value, QVariant(), QVariant() });
        }
        bind(rows, SORTABLE);
        for (const Qt::SortOrder order : { Qt::AscendingOrder, Qt::DescendingOrder }) {
            QList<FixtureRow> expected = rows;
            // The expected order comes from a stable sort with the comparison turned for
            // descending, not from a reversed ascending list: equal values keep their rows' order
            // in both directions.
            std::stable_sort(expected.begin(), expected.end(), [order](const FixtureRow &a, const FixtureRow &b) {
                // Two Nulls give false whichever way round they are compared, so they count as
                // equal and stay in their rows' order.
                if (a.deleted.isNull() || b.deleted.isNull())
                    return order == Qt::AscendingOrder ? a.deleted.isNull() && !b.deleted.isNull()
                                                       : !a.deleted.isNull() && b.deleted.isNull();
                return order == Qt::AscendingOrder ? a.deleted.toInt() < b.deleted.toInt()
                                                   : a.deleted.toInt() > b.deleted.toInt();
            });
            QStringList expectedIds;
            for (const FixtureRow &row : expected)
                expectedIds << row.id.toString();
            sortBy(DELETED, order);
            EXPECT_EQ(shown(ID), expectedIds);
        }
    }
}

// A column of few distinct texts sorts by them, one of many by comparing rows: both give the collator's order,
// texts equal but for case side by side in their rows' order, Null and the empty text first (last when
// descending).
TEST_F(Sorting, textsOfFewOrManyDistinctValuesSortAlike)
{
    struct Case {
        const char *name;
        int distinct;
    };
    // The list holds case twins, umlauts, the sharp s and an empty text, so that ties and blanks
    // occur in both runs.
    const QStringList towns
        = { "Ötisheim", "Berlin", "berlin", "Aalen", "Straße", "Strasse", "", "BERLIN", "Öhringen" };
    // Built here independently of the grid, as the measure for its order.
    QCollator collator { QLocale(QStringLiteral("de_DE")) };
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (const Case c : { Case { "few distinct values", int(towns.size()) }, Case { "many distinct values", 1500 } }) {
        SCOPED_TRACE(c.name);
        QList<FixtureRow> rows;
        for (int i = 0; i < 3000; ++i) {
            const int n = (i * 37) % c.distinct;
            // With few values n stays below 9 and is always a town. With 1500, the values 0 to 8
            // are towns and the others become texts such as "Ort 37" for row 1.
            const QString text = n < towns.size() ? towns.at(n) : QStringLiteral("Ort %1").arg(n);
            // Every eleventh row from row 5 on is Null, beside the empty town, so both kinds of
            // blank must mix in their rows' order.
            rows.append({ i, i % 11 == 5 ? QVariant() : QVariant(text), 0, QVariant(), QVariant() });
        }
        bind(rows, SORTABLE);
        for (const Qt::SortOrder order : { Qt::AscendingOrder, Qt::DescendingOrder }) {
            QList<FixtureRow> expected = rows;
            std::stable_sort(expected.begin(), expected.end(), [&](const FixtureRow &a, const FixtureRow &b) {
                // The empty text is Null to the grid.
                const bool blankA = a.name.toString().isEmpty(), blankB = b.name.toString().isEmpty();
                // Blanks are settled before the collator is asked; two of them compare as equal.
                if (blankA || blankB)
                    return order == Qt::AscendingOrder ? blankA && !blankB : !blankA && blankB;
                const int cmp = collator.compare(a.name.toString(), b.name.toString());
                return order == Qt::AscendingOrder ? cmp < 0 : cmp > 0;
            });
            QStringList expectedIds;
            for (const FixtureRow &row : expected)
                expectedIds << row.id.toString();
            sortBy(NAME, order);
            EXPECT_EQ(shown(ID), expectedIds);
        }
    }
}

TEST_F(Sorting, onlyWithAllRecordsLoaded)
{
    struct Case {
        const char *name;
        TOvkGridOptions options;
        bool sorted;
        bool headerSorts;
    };
    // With all records loaded but without ovkSortable, a sort set by code still works while a
    // header click does nothing. That is why the two results have separate columns.
    const QList<Case> cases = {
        { "no options", {}, false, false },
        { "sortable alone", ovkSortable, false, false },
        { "all records alone", ovkLoadAllRecords, true, false },
        { "both", ovkSortable | ovkLoadAllRecords, true, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bindNames({ "b", "c", "a" });
        // Set after bindNames, which binds with both options on.
        grid.SetovkGridOptions(c.options);
        EXPECT_EQ(grid.isUserSortable(), c.headerSorts);
        // Emits the header's signal directly, which runs the grid's handler without a mouse event.
        grid.view()->horizontalHeader()->sectionClicked(NAME);
        EXPECT_EQ(grid.columnSortOrder(NAME).has_value(), c.headerSorts);
        sortBy(NAME);
        EXPECT_EQ(shown(NAME), c.sorted ? QStringList({ "a", "b", "c" }) : QStringList({ "b", "c", "a" }));
        // Drops the sort so that it cannot carry over into the next case, whose click check may
        // expect an unsorted column.
        grid.setSortColumns({});
    }
}

TEST_F(Sorting, aHeaderClickSortsAndTurnsTheOrder)
{
    bindNames({ "b", "c", "a" });
    grid.view()->horizontalHeader()->sectionClicked(NAME);
    EXPECT_EQ(shown(NAME), (QStringList { "a", "b", "c" }));
    grid.view()->horizontalHeader()->sectionClicked(NAME);
    EXPECT_EQ(shown(NAME), (QStringList { "c", "b", "a" }));
    // The second click turned the existing entry; it did not add another one.
    EXPECT_EQ(grid.sortColumns(), (QList<GridSortColumn> { { NAME, Qt::DescendingOrder } }));
}

TEST_F(Sorting, viewRowsMapToTheRecordsOfTheDataSet)
{
    bindNames({ "b", "d", "a", "c" });
    grid.setMultiselectOn();
    // The view now shows d, c, b, a, which are the records 2, 4, 1, 3.
    sortBy(NAME, Qt::DescendingOrder);
    grid.gotoFirst();
    EXPECT_EQ(currentId(*ds), 2);
    EXPECT_EQ(grid.strRecnoCount(), QStringLiteral("1/4 Sätze"));
    grid.gotoNext();
    EXPECT_EQ(currentId(*ds), 4);
    // GetFocusedRow counts records of the data set from 1: c is in view row 1 but is record 4.
    EXPECT_EQ(grid.GetFocusedRow(), 4);
    grid.gotoLast();
    EXPECT_EQ(currentId(*ds), 3);
    EXPECT_TRUE(grid.eof());

    // The data set's cursor moves the view's focus to the record's sorted place.
    grid.SetFocusedRow(1);
    EXPECT_EQ(grid.view()->currentIndex().row(), 2);
    EXPECT_EQ(grid.strRecnoCount(), QStringLiteral("3/4 Sätze"));
    // A row the user focuses moves the cursor to that record.
    grid.view()->setCurrentIndex(grid.view()->model()->index(1, NAME));
    EXPECT_EQ(currentId(*ds), 4);

    auto *selection = grid.view()->selectionModel();
    grid.ClearSelection();
    selection->select(grid.view()->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(grid.view()->model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // View rows 0 and 3 are d and a. Taken for rows of the data set they would give b and c.
    EXPECT_EQ(grid.getSelectedAsList(QStringLiteral("NAME"), QStringLiteral(",")), QStringLiteral("d,a"));
    // These two count from 0 on both sides: view row 0 shows d, the data set's row 1.
    EXPECT_EQ(grid.sourceRowOf(0), 1);
    EXPECT_EQ(grid.viewRowOf(1), 0);
}

TEST_F(Sorting, theSelectionAndFocusFollowTheirRecordsThroughASort)
{
    bindNames({ "b", "d", "a", "c" });
    grid.setMultiselectOn();
    // Focuses d, which the ascending sort moves from row 1 to row 3.
    grid.SetFocusedRow(2);
    sortBy(NAME);
    EXPECT_EQ(currentId(*ds), 2);
    EXPECT_EQ(grid.view()->currentIndex().row(), 3);
    EXPECT_EQ(grid.getSelectedAsList(QStringLiteral("NAME"), QStringLiteral(",")), QStringLiteral("d"));
}

TEST_F(Sorting, aPostedChangeTakesItsSortedPlaceWithTheFocus)
{
    bindNames({ "b", "d", "a", "c" });
    sortBy(NAME);
    // Focuses a, in view row 0. Renamed to e it belongs last, so the post has to move both the row
    // and the focus to row 3.
    grid.SetFocusedRow(3);
    ds->Edit();
    ds->FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("e"));
    ds->Post();
    EXPECT_EQ(shown(NAME), (QStringList { "b", "c", "d", "e" }));
    EXPECT_EQ(currentId(*ds), 3);
    EXPECT_EQ(grid.view()->currentIndex().row(), 3);
}

TEST_F(Sorting, sortGotoTopGoesToTheFirstRecord)
{
    bindNames({ "b", "d", "a", "c" });
    grid.SetFocusedRow(2);
    // Without this the focus would follow d to row 3, as in the test of the selection and focus
    // above; with it the cursor goes to a, record 3, in row 0.
    grid.ovkSortGotoTop = true;
    sortBy(NAME);
    EXPECT_EQ(currentId(*ds), 3);
    EXPECT_EQ(grid.view()->currentIndex().row(), 0);
}

// A large sort places its first rows at once and the others when they are first needed: the view's rows, the
// place of a record and the focus are those of the whole sort, and a change of the records sorts anew by their new
// values, the rows left for later included.
TEST_F(Sorting, aLargeSortGivesTheWholeOrderAlsoForTheRowsPlacedLater)
{
    constexpr int count = 2000;
    QList<FixtureRow> rows;
    // 7919 and 2000 have no common factor, so the names are all distinct. Padding to five digits
    // makes plain text order the same as number order, which lets sortedIds compare without a
    // collator.
    for (int i = 0; i < count; ++i)
        rows.append({ i + 1, QStringLiteral("N%1").arg((i * 7919) % count, 5, 10, QLatin1Char('0')), 0, QVariant(),
            QVariant() });
    bind(rows, SORTABLE);
    // Record 1500 has i = 1499 and the name N00581, since 1499 * 7919 leaves 581 when divided by
    // 2000; ascending, its place is row 581.
    grid.SetFocusedRow(1500);
    const int focusedId = currentId(*ds);
    sortBy(NAME);
    const auto sortedIds = [&] {
        QList<FixtureRow> expected = rows;
        std::stable_sort(expected.begin(), expected.end(),
            [](const FixtureRow &a, const FixtureRow &b) { return a.name.toString() < b.name.toString(); });
        QStringList ids;
        for (const FixtureRow &row : expected)
            ids << row.id.toString();
        return ids;
    };
    QStringList ids = sortedIds();
    // Asked before the rows are placed.
    EXPECT_EQ(grid.view()->currentIndex().row(), ids.indexOf(QString::number(focusedId)));
    // The last record is N00081 and belongs in row 81. Both places are asked before shown reads
    // through the rows.
    EXPECT_EQ(grid.viewRowOf(count - 1), ids.indexOf(QString::number(count)));
    EXPECT_EQ(shown(ID), ids);

    // The last record takes the place after the first.
    sortBy(NAME, Qt::DescendingOrder);
    ds->Last();
    ds->Edit();
    ds->FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("N99999"));
    ds->Post();
    // Keeps the expected rows in step with the posted record, because sortedIds reads them again.
    rows.last().name = QStringLiteral("N99999");
    ids = sortedIds();
    // Reversing gives the descending order here because no two names are equal; ties would come
    // out in the wrong order.
    std::reverse(ids.begin(), ids.end());
    EXPECT_EQ(shown(ID), ids);
    // N99999 is greater than the largest other name, N01999, so the edited record is first when
    // descending and the focus goes with it.
    EXPECT_EQ(grid.view()->currentIndex().row(), 0);
}

TEST_F(Sorting, aSortWhileSortingIsIgnored)
{
    bindNames({ "b", "a" });
    bool guarded = false;
    // The handler runs while the sort by NAME is still under way and asks for a sort by ID. It
    // notes the flag first, to prove that the request really came during a sort.
    QObject::connect(&grid, &TovkDBGrid::sortingChanged, &grid, [&] {
        guarded = grid.bGridSorting;
        sortBy(ID);
    });
    sortBy(NAME);
    EXPECT_TRUE(guarded);
    EXPECT_FALSE(grid.bGridSorting);
    // The inner request left no trace: the sort is still the one by NAME.
    EXPECT_EQ(grid.sortColumns(), (QList<GridSortColumn> { { NAME, Qt::AscendingOrder } }));
}

} // namespace
