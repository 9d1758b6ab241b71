// Grouping over a query on PostgreSQL: the group rows' counts and sums equal the server's GROUP BY.
#include "lib/grid/ovkDBGrid.h"

#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/DataSource.h"
#include "platform/odac/OraQuery.h"
#include "platform/odac/OraSession.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestDatabase.h"

#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Loads 500 generated rows into a PostgreSQL table once per suite, then binds a grid to a query
// over them for each test. The view is read row by row: group rows give level, count and sum, and
// the records under them give the group's key. The maps built that way are compared with what the
// server's own GROUP BY returns. The helpers that read records below a group row rely on the
// groups being open, so the tests call fullExpand first. These constants are positions in the
// select list, counted from 0 with id first.
constexpr int BEZIRK = 1;
constexpr int ART = 2;
constexpr int BETRAG = 3;

class GroupingDatabase : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        // The remainders 4 and 3 have no common factor, so 4 districts by 3 kinds give 12 groups,
        // none of them empty. Multiples of 7 get NULL: they count as records but add nothing to a
        // sum. Row 30 gets 1110 % 1000 = 110, so 1.10 + 30 = 31.10.
        db->exec("CREATE TABLE vis_grid_grp (id integer PRIMARY KEY, bezirk varchar(20), art varchar(20),"
                 " betrag numeric(12,2));"
                 "INSERT INTO vis_grid_grp SELECT i, (ARRAY['Nord','Süd','Ost','Österreich'])[1 + i % 4],"
                 " (ARRAY['Ärger','Apfel','Zebra'])[1 + i % 3], CASE WHEN i % 7 = 0 THEN NULL"
                 " ELSE round((i * 37 % 1000) * 0.01 + i, 2) END FROM generate_series(1, 500) i");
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
        query.Session = &session;
        query.setSQL("select id, bezirk, art, betrag from vis_grid_grp order by id");
        query.Open();
        source.setDataSet(&query);
        grid.setDataSource(&source);
        // Grouping takes effect only with both options; without ovkLoadAllRecords the grid shows
        // plain records.
        grid.SetovkGridOptions(ovkGroupable | ovkLoadAllRecords);
    }
    // The value of a column in the first record after a group row (the groups are all open).
    QString firstRecordText(int groupRow, int column) const
    {
        // On a first-level row this steps over the nested group row too. Under a closed group it
        // would run on into the next group and return a foreign key.
        int row = groupRow;
        while (grid.isGroupRow(row))
            ++row;
        return grid.dataModel()->index(grid.sourceRowOf(row), column).data().toString();
    }
    // The records shown right under an open group row of the last level.
    int recordsBelow(int groupRow) const
    {
        // Stops at the next group row or the end of the view. A first-level row of two levels has
        // a group row right below it and would give 0.
        int row = groupRow + 1;
        while (row < grid.view()->model()->rowCount() && !grid.isGroupRow(row))
            ++row;
        return row - groupRow - 1;
    }
    // "<count>|<sum>" per group from the server, the group's key texts joined by "/".
    static QMap<QString, QString> serverGroups(const QString &keys)
    {
        QMap<QString, QString> groups;
        // With two keys the label is the joined text while GROUP BY keeps the plain column list. A
        // row such as "Nord/Apfel=42|10.50" is cut at its first "=", so key texts must hold
        // neither "=" nor ";".
        const QString rows = db->scalar(
            QStringLiteral("select string_agg(k || '=' || n || '|' || coalesce(s::text, ''),"
                           " ';') from (select %1 as k, count(*) as n, sum(betrag) as s"
                           " from vis_grid_grp group by %2) g")
                .arg(keys.contains(QLatin1Char(',')) ? QStringLiteral("bezirk || '/' || art") : keys, keys));
        for (const QString &row : rows.split(QLatin1Char(';')))
            groups.insert(row.section(QLatin1Char('='), 0, 0), row.section(QLatin1Char('='), 1));
        return groups;
    }

    static TestDatabase *db;
    // Members are destroyed in reverse order: the grid goes before its source, the source before
    // the query, the query before the session.
    InstalledScriptedIO io;
    TOraSession session;
    TOraQuery query;
    TDataSource source;
    TovkDBGrid grid;
};
TestDatabase *GroupingDatabase::db = nullptr;

TEST_F(GroupingDatabase, groupSumsEqualTheServersGroupBy)
{
    const GridSummaryItem count { BEZIRK, GridSummaryKind::Count, QStringLiteral("0 Einträge") };
    const GridSummaryItem sum { BETRAG, GridSummaryKind::Sum, QStringLiteral("0.00") };
    grid.setGroupColumns({ BEZIRK, ART });
    grid.setGroupSummaryItems(BEZIRK, { count, sum });
    grid.setGroupSummaryItems(ART, { sum });
    EXPECT_EQ(grid.view()->model()->rowCount(), 4);
    grid.fullExpand();

    QMap<QString, QString> first, second;
    QString bezirk;
    for (int row = 0; row < grid.view()->model()->rowCount(); ++row) {
        if (!grid.isGroupRow(row))
            continue;
        // Keeps what stands between " (" and the closing bracket: "125 Einträge, 10,30" on the
        // first level, "10,30" on the second. The decimal comma becomes a point later, to match
        // the server's text.
        const QString sumText = grid.groupRowText(row).section(QStringLiteral(" ("), 1).chopped(1);
        if (grid.groupRowLevel(row) == 0) {
            // Kept for the second-level rows that follow, whose map key is "district/kind".
            bezirk = firstRecordText(row, BEZIRK);
            EXPECT_TRUE(sumText.contains(QStringLiteral(" Einträge, "))) << sumText.toStdString();
            first.insert(bezirk,
                QString::number(grid.groupSummaryValue(row, 0).toInt()) + QLatin1Char('|')
                    + sumText.section(QStringLiteral(", "), 1).replace(QLatin1Char(','), QLatin1Char('.')));
        } else {
            EXPECT_FALSE(sumText.contains(QStringLiteral("Einträge"))) << sumText.toStdString();
            second.insert(bezirk + QLatin1Char('/') + firstRecordText(row, ART),
                QString::number(recordsBelow(row)) + QLatin1Char('|')
                    + QString(sumText).replace(QLatin1Char(','), QLatin1Char('.')));
        }
    }
    EXPECT_EQ(first, serverGroups(QStringLiteral("bezirk")));
    EXPECT_EQ(second, serverGroups(QStringLiteral("bezirk, art")));

    // Collapsing all keeps the first level only; opening one group shows its second level.
    grid.fullCollapse();
    EXPECT_EQ(grid.view()->model()->rowCount(), 4);
    grid.setGroupExpanded(0, true);
    // Four first-level rows plus the three kinds of the opened one.
    EXPECT_EQ(grid.view()->model()->rowCount(), 7);
}

// A blank text and NULL show alike: the grid keeps them in one group, as the auto filter's "(Leer)" takes both.
TEST_F(GroupingDatabase, aBlankTextGroupsWithNull)
{
    const struct {
        const char *values;
        QStringList groups; // "<text>=<records>" per group row
    } cases[] = {
        { "(1, NULL), (2, ''), (3, 'Nord'), (4, ''), (5, NULL)", { QStringLiteral("=4"), QStringLiteral("Nord=1") } },
        { "(1, ''), (2, 'Süd'), (3, NULL)", { QStringLiteral("=2"), QStringLiteral("Süd=1") } },
        { "(1, ''), (2, '')", { QStringLiteral("=2") } },
    };
    for (const auto &c : cases) {
        db->exec(QStringLiteral("DROP TABLE IF EXISTS vis_grid_leer; CREATE TABLE vis_grid_leer (id integer PRIMARY "
                                "KEY, bezirk varchar(20)); INSERT INTO vis_grid_leer VALUES %1")
                     .arg(QString::fromUtf8(c.values)));
        query.Close();
        query.setSQL("select id, bezirk from vis_grid_leer order by id");
        query.Open();
        grid.setGroupColumns({ BEZIRK });
        grid.fullExpand();
        QStringList groups;
        for (int row = 0; row < grid.view()->model()->rowCount(); ++row)
            if (grid.isGroupRow(row))
                groups << firstRecordText(row, BEZIRK) + QLatin1Char('=') + QString::number(recordsBelow(row));
        // The blank group comes first and its text is empty, hence "=4" for two NULLs and two
        // empty texts.
        EXPECT_EQ(groups, c.groups) << c.values;
        EXPECT_EQ(grid.columnFilterChoices(BEZIRK).size(), c.groups.size()) << c.values;
    }
}

} // namespace
