// Sorting a query's rows on PostgreSQL by a text column: texts the grid reads as the result holds them order as
// their values order one by one (German collation without case, Null first, equal ones in their order), for a
// column of few and of many distinct texts, with a row changed in the data set among them.
#include "lib/grid/ovkDBGrid.h"

#include "lib/grid/GridSortKeys.h"
#include "platform/dataset/DataSource.h"
#include "platform/odac/OraQuery.h"
#include "platform/odac/OraSession.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestDatabase.h"

#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

constexpr int NAME = 1;
constexpr int Rows = 3000;

// Umlauts, the sharp s, texts equal but for case or accents, the empty text, digits, characters past Latin-1 and
// beginnings longer than what a sort key holds.
const char *const Texts
    = "ARRAY['Müller', 'Muller', 'MÜLLER', 'müller', 'Mueller', 'Straße', 'Strasse', 'STRASSE', '', '1', '10', '2',"
      " '02', 'Ärger', 'Apfel', 'apfel', 'Zebra', 'Öl', 'ober', 'Łódź', 'Lodz', 'Œuvre',"
      " 'Landratsamt Musterkreis, Abteilung Ä', 'Landratsamt Musterkreis, Abteilung a',"
      " 'Landratsamt Musterkreis, Abteilung B', 'Landratsamt Musterkreis, Abteilung ä',"
      " 'Betrieb Nr. 10 Müller', 'Betrieb Nr. 9 Müller', 'Betrieb Nr. 10 Muller']";

class SortingDatabase : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        db->exec("CREATE TABLE vis_grid_sort (id integer PRIMARY KEY, name varchar(80))");
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    // Every 17th row NULL, the others a text of the list, with a number after it unless few are distinct.
    void open(bool fewDistinct)
    {
        db->exec(QStringLiteral("TRUNCATE vis_grid_sort;"
                                "INSERT INTO vis_grid_sort SELECT i, CASE WHEN i % 17 = 0 THEN NULL"
                                " ELSE (%1)[1 + i % 29] || CASE WHEN %2 OR i % 3 = 0 THEN '' ELSE ' ' || i % 700"
                                " END END FROM generate_series(1, %3) i")
                     .arg(QString::fromUtf8(Texts), fewDistinct ? QStringLiteral("true") : QStringLiteral("false"))
                     .arg(Rows));
        session.Server = db->conninfo();
        session.Connect();
        query.Session = &session;
        query.setSQL("select id, name from vis_grid_sort order by id");
        query.KeyFields = "ID";
        query.CachedUpdates = true;
        query.Open();
        // A row with a value of its own, equal to fetched texts but for case.
        query.setRecNo(5);
        query.Edit();
        query.FieldByName("NAME")->setAsString("STRASSE");
        query.Post();
        source.setDataSet(&query);
        grid.setDataSource(&source);
        grid.SetovkGridOptions(ovkSortable | ovkLoadAllRecords);
    }
    // The data set's rows as the grid shows them.
    std::vector<int> shownRows() const
    {
        std::vector<int> rows;
        for (int row = 0; row < grid.view()->model()->rowCount(); ++row)
            rows.push_back(grid.sourceRowOf(row));
        return rows;
    }
    // The rows ordered by comparing their values one by one.
    std::vector<int> rowsByValue(Qt::SortOrder order) const
    {
        const TField *name = query.FieldByName("NAME");
        std::vector<QVariant> values;
        for (int row = 0; row < query.viewCount(); ++row)
            values.push_back(query.fieldValue(row, name));
        std::vector<int> rows(values.size());
        std::iota(rows.begin(), rows.end(), 0);
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            const int c = GridColumnKeys::compareValues(values[size_t(a)], values[size_t(b)]);
            return order == Qt::AscendingOrder ? c < 0 : c > 0;
        });
        return rows;
    }

    static TestDatabase *db;
    InstalledScriptedIO io;
    TOraSession session;
    TOraQuery query;
    TDataSource source;
    TovkDBGrid grid;
};
TestDatabase *SortingDatabase::db = nullptr;

TEST_F(SortingDatabase, fetchedTextsOrderAsTheirValuesOrder)
{
    for (const bool fewDistinct : { true, false }) {
        SCOPED_TRACE(fewDistinct ? "few distinct texts" : "many distinct texts");
        open(fewDistinct);
        ASSERT_EQ(query.viewCount(), Rows);
        for (const Qt::SortOrder order : { Qt::AscendingOrder, Qt::DescendingOrder }) {
            grid.setSortColumns({ { NAME, order } });
            EXPECT_EQ(shownRows(), rowsByValue(order)) << (order == Qt::AscendingOrder ? "ascending" : "descending");
        }
        grid.setSortColumns({});
        query.Close();
    }
}

} // namespace
