// The data grid over a data source of the real cluster: a new entry is stamped, deleting flags the stored row as
// deleted, deleting hard removes it, and ExecForAll finds the selected rows by their key.
#include "lib/grid/ovkDBGrid.h"

#include "lib/source/ApplyUpdates.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "tests/lib/source/RequestFixture.h"

#include <QItemSelectionModel>
#include <QTableView>

namespace {

const char *Schema = "CREATE TABLE t_grid (id varchar(32), txt varchar(20), deleted integer, del_user integer,"
                     " del_date timestamp(0));";
const char *Rows = "DELETE FROM t_grid;"
                   "INSERT INTO t_grid (id, txt, deleted) VALUES ('A', 'eins', 0), ('B', 'zwei', 0), ('C', 'drei', 0);";

} // namespace

class GridDatabase : public RequestFixture {
protected:
    static void SetUpTestSuite() { createDatabase(Schema); }
    void SetUp() override
    {
        RequestFixture::SetUp();
        db->exec(QString::fromLatin1(Rows));
        setGlo("GloUserSID", QStringLiteral("42"));
        ds.setName(QStringLiteral("dsGrid"));
        ds.setConnection(conn.get());
        ds.SetDataMode(dm_Default);
        ASSERT_EQ(data_request(
                      conn.get(), &ds, QStringLiteral("select * from t_grid order by id"), QString(), QString(), true),
            0);
        grid.setDataSource(&ds);
        grid.setKeyField(QStringLiteral("ID"));
    }
    void save() { ASSERT_EQ(apply_updates(conn.get(), &ds, QStringLiteral("J"), 0), 0); }
    QString stored() const
    {
        return db->scalar(QStringLiteral("SELECT string_agg(id || ':' || deleted || ':' || coalesce(del_user, 0),"
                                         " ',' ORDER BY id) FROM t_grid"));
    }

    TovkDatasource ds;
    TovkDBGrid grid;
};

TEST_F(GridDatabase, deletingFlagsTheStoredRowAndHardDeletingRemovesIt)
{
    grid.SetFocusedRow(2);
    grid.DelEntry();
    save();
    EXPECT_EQ(stored(), QStringLiteral("A:0:0,B:-2:42,C:0:0"));

    grid.SetFocusedRow(3);
    grid.DoDelEntry(true);
    save();
    EXPECT_EQ(stored(), QStringLiteral("A:0:0,B:-2:42"));
}

TEST_F(GridDatabase, execForAllChangesTheSelectedRowsFoundByKey)
{
    grid.setMultiselectOn();
    for (const int row : { 0, 2 })
        grid.view()->selectionModel()->select(
            grid.view()->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid.ExecForAll(true, [](TovkDatasource *source, const QModelIndex &, const QVariant &key, bool &) {
        source->asString(QStringLiteral("txt"), QStringLiteral("gewählt ") + key.toString());
        source->post();
    });
    save();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(txt, ',' ORDER BY id) FROM t_grid")),
        QStringLiteral("gewählt A,zwei,gewählt C"));
}

TEST_F(GridDatabase, aNewEntryIsStoredWithAStampedKeyAndNotDeleted)
{
    grid.NewEntry();
    save();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_grid WHERE id ~ '^[0-9A-F]{32}$' AND deleted = 0")),
        QStringLiteral("1"));
}
