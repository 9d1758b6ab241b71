// The edit data sources on the real cluster: names, pages, the vetoes of the events, the editing notice and the
// changed flag after applies that succeed and fail.
#include "lib/forms/ovkEditDatasources.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

// The order by id puts the record with id 1 first, so setFirstBez edits the very row that a later
// check reads back with id = 1.
const QString SQL = QStringLiteral("select id, bez, deleted from t_eds order by id");

// The sources run on the fixture's connection and outlive the collections: each test keeps its
// collection as a local, which is gone before TearDown clears the sources.
class EditDatasources : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // The width of bez decides the failing case: "neu" has 3 characters and fits varchar(5),
        // "viel zu lang" has 12 and is refused.
        createDatabase("CREATE TABLE t_eds (id integer PRIMARY KEY, bez varchar(5), deleted integer DEFAULT 0);");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        // The table is made once for the suite and tests write to it, so each test starts again
        // from ids 1 to 3 with bez 'alt' and deleted 0.
        db->exec("TRUNCATE t_eds; INSERT INTO t_eds SELECT g, 'alt', 0 FROM generate_series(1, 3) g;");
    }
    void TearDown() override
    {
        // The sources hold the raw connection pointer of the fixture, so they are destroyed before
        // the base class tears down.
        sources.clear();
        RequestFixture::TearDown();
    }
    // A data source on the table, opened unless Closed.
    TovkDatasource *source(bool Closed = false)
    {
        auto ds = std::make_unique<TovkDatasource>();
        ds->setConnection(conn.get());
        ds->SetDataMode(dm_Default);
        if (!Closed) {
            // A non-fatal EXPECT is needed here, because ASSERT contains a plain return and cannot
            // stand in a function that returns a value.
            EXPECT_EQ(data_request_conn(conn.get(), ds.get(), SQL, QString(), false), 0);
        }
        // The vector owns the source; the returned raw pointer stays valid when the vector grows,
        // because only the unique_ptr moves.
        sources.push_back(std::move(ds));
        return sources.back().get();
    }
    // The edit goes through the client data set and stays pending after Post, counted as one
    // change until the updates are applied.
    static void setFirstBez(TovkDatasource *ds, const QString &Bez)
    {
        TovkClientDataSet *cds = ds->clientDataSet();
        cds->First();
        cds->Edit();
        cds->FieldByName(QStringLiteral("BEZ"))->setAsString(Bez);
        cds->Post();
    }
    QString deletedCount() const { return db->scalar(QStringLiteral("SELECT count(*) FROM t_eds WHERE deleted <> 0")); }

    // It stands in for the owning form; its object name becomes the first part of an item's name
    // path.
    QObject form;
    std::vector<std::unique_ptr<TovkDatasource>> sources;
};

} // namespace

TEST_F(EditDatasources, newItemsAreNumberedAndANameIsUniqueInTheCollection)
{
    TovkEditDatasources eds(&form);
    for (int i = 0; i < 3; ++i)
        eds.Add();
    EXPECT_EQ(eds.Items(0)->Name(), QStringLiteral("EditDataSource0"));
    EXPECT_EQ(eds.Items(1)->Name(), QStringLiteral("EditDataSource1"));
    EXPECT_EQ(eds.Items(2)->Name(), QStringLiteral("EditDataSource2"));

    // Setting the name an item already has must pass, so the search for duplicates may not count
    // the item itself.
    eds.Items(2)->setName(QStringLiteral("EditDataSource2"));
    try {
        eds.Items(2)->setName(QStringLiteral("EditDataSource0"));
        ADD_FAILURE() << "a duplicate name was taken";
    } catch (const EovkException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("TovkEditDsItem: Der Name 'EditDataSource0' existiert bereits"));
    }
    // The refused name must not stick: the item keeps the one it had before the exception.
    EXPECT_EQ(eds.Items(2)->Name(), QStringLiteral("EditDataSource2"));

    // A taken name gets the index appended again.
    eds.Items(0)->setName(QStringLiteral("EditDataSource3"));
    // The new item has index 3. "EditDataSource3" is taken by item 0 and "EditDataSource33" by
    // item 1, so the third try "EditDataSource333" is used.
    eds.Items(1)->setName(QStringLiteral("EditDataSource33"));
    EXPECT_EQ(eds.Add()->Name(), QStringLiteral("EditDataSource333"));
}

TEST_F(EditDatasources, aPageRefreshReachesTheItemsOfThePageAndThoseWithoutPages)
{
    TovkEditDatasources eds(&form);
    // Both sources stay closed, because an unforced refresh passes over an open one and OnRefresh
    // would not fire.
    TovkEditDsItem *onPage2 = eds.addDatasource(source(true));
    TovkEditDsItem *everywhere = eds.addDatasource(source(true));
    onPage2->setPages({ 2 });
    QStringList refreshed;
    onPage2->OnRefresh = [&refreshed](QObject *) { refreshed << QStringLiteral("page2"); };
    everywhere->OnRefresh = [&refreshed](QObject *) { refreshed << QStringLiteral("all"); };

    const struct {
        const char *call;
        std::function<void()> run;
        // The names are expected in the order in which the items were added. Page 16 is in no
        // list, so just the item without pages answers.
        QStringList expected;
    } cases[] = {
        { "Refresh(1)", [&eds] { eds.Refresh(1); }, { QStringLiteral("all") } },
        { "Refresh(2)", [&eds] { eds.Refresh(2); }, { QStringLiteral("page2"), QStringLiteral("all") } },
        { "Refresh(16)", [&eds] { eds.Refresh(16); }, { QStringLiteral("all") } },
        { "RefreshAll", [&eds] { eds.RefreshAll(); }, { QStringLiteral("page2"), QStringLiteral("all") } },
    };
    for (const auto &c : cases) {
        refreshed.clear();
        c.run();
        EXPECT_EQ(refreshed, c.expected) << c.call;
    }
}

TEST_F(EditDatasources, anOpenDataSourceIsRefreshedOnlyWhenForced)
{
    TovkEditDatasources eds(&form);
    TovkEditDsItem *item = eds.addDatasource(source());
    int refreshes = 0;
    item->OnRefresh = [&refreshes](QObject *) { ++refreshes; };
    eds.RefreshAll();
    EXPECT_EQ(refreshes, 0);
    // RefreshAll left the open source alone and the counter at 0; the forced call gets through and
    // raises it to 1.
    item->Refresh(true);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(EditDatasources, theEventsVetoTheirDefaultActions)
{
    TovkEditDatasources eds(&form);
    TovkDatasource *ds = source();
    TovkEditDsItem *item = eds.addDatasource(ds);
    // Setting Auto to false suppresses the default action, while the event itself still runs. One
    // lambda serves the delete, close and apply events.
    const TovkDsItemEvent veto = [](QObject *, bool &Auto) { Auto = false; };

    item->OnDelete = veto;
    item->Delete();
    EXPECT_EQ(ds->changeCount(), 0);

    item->OnClose = veto;
    eds.Close();
    EXPECT_TRUE(ds->IsActive());

    setFirstBez(ds, QStringLiteral("neu"));
    int afterApplies = 0;
    item->AfterApplyUpdates = [&afterApplies](QObject *) { ++afterApplies; };
    item->BeforeApplyUpdates = veto;
    // A vetoed apply still counts as success: it returns true and fires AfterApplyUpdates, but the
    // change stays pending.
    EXPECT_TRUE(eds.ApplyUpdates());
    item->BeforeApplyUpdates = nullptr;
    // With the veto gone, the switched-off auto save holds the change back in the same way. That
    // makes two after-events, one pending change and an unchanged row in the table.
    item->setAutoSave(false);
    EXPECT_TRUE(eds.ApplyUpdates());
    EXPECT_EQ(afterApplies, 2);
    EXPECT_EQ(eds.ChangeCount(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT bez FROM t_eds WHERE id = 1")), QStringLiteral("alt"));

    item->OnDelete = nullptr;
    item->setAutoSave(true);
    // One default delete covers the whole data set: it marks the records through the deleted
    // column instead of removing them, so the count finds 3 rows.
    item->Delete();
    EXPECT_TRUE(eds.ApplyUpdates());
    conn->commit();
    EXPECT_EQ(deletedCount(), QStringLiteral("3"));
}

TEST_F(EditDatasources, editingIsNoticedAndASuccessfulApplyClearsTheChangedFlag)
{
    TovkEditDatasources eds(&form);
    TovkDatasource *ds = source();
    TovkEditDsItem *item = eds.addDatasource(ds);
    QObject *noticed = nullptr;
    eds.OnDataChanged = [&noticed](QObject *Sender) { noticed = Sender; };
    setFirstBez(ds, QStringLiteral("neu"));
    // The notice names the collection as sender, not the item whose data changed.
    EXPECT_EQ(noticed, &eds);
    EXPECT_TRUE(item->DataChanged());
    EXPECT_EQ(eds.ChangeCount(), 1);
    EXPECT_TRUE(eds.ApplyUpdates());
    EXPECT_FALSE(item->DataChanged());
    EXPECT_EQ(eds.ChangeCount(), 0);
}

TEST_F(EditDatasources, aFailingApplyKeepsTheChangedFlagAndIsReported)
{
    TovkEditDatasources eds(&form);
    TovkDatasource *good = source();
    TovkDatasource *bad = source();
    TovkEditDsItem *goodItem = eds.addDatasource(good);
    TovkEditDsItem *badItem = eds.addDatasource(bad);
    setFirstBez(good, QStringLiteral("neu"));
    // Too long for the column: the server refuses the record.
    setFirstBez(bad, QStringLiteral("viel zu lang"));
    // One refused source makes the overall result false, but the good item's apply stands and its
    // flag is cleared.
    EXPECT_FALSE(eds.ApplyUpdates());
    EXPECT_FALSE(goodItem->DataChanged());
    EXPECT_TRUE(badItem->DataChanged());
    EXPECT_EQ(badItem->ChangeCount(), 1);
}

TEST_F(EditDatasources, aDisabledItemTakesPartInNothing)
{
    TovkEditDatasources eds(&form);
    TovkDatasource *ds = source();
    TovkEditDsItem *item = eds.addDatasource(ds);
    setFirstBez(ds, QStringLiteral("neu"));
    // The item is disabled after the edit, so a change really is pending: the source still counts
    // 1 while the collection reports 0.
    item->setEnabled(false);
    int refreshes = 0;
    item->OnRefresh = [&refreshes](QObject *) { ++refreshes; };
    EXPECT_EQ(eds.ChangeCount(), 0);
    EXPECT_TRUE(eds.ApplyUpdates());
    // Even a forced refresh does not reach a disabled item, and the Close after it leaves the
    // source open.
    item->Refresh(true);
    eds.Close();
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(ds->IsActive());
    EXPECT_EQ(ds->changeCount(), 1);
}

TEST_F(EditDatasources, theDisplayNameNamesTheDataSourceAndItsTable)
{
    TovkEditDatasources eds(&form);
    TovkDatasource *ds = source();
    ds->setName(QStringLiteral("dsKunden"));
    TovkEditDsItem *item = eds.addDatasource(ds);
    EXPECT_EQ(item->DisplayName(), QStringLiteral("EditDataSource0 - dsKunden - t_eds"));
    TovkEditDsItem *bare = eds.Add();
    // Without a name and a data source the text falls back to a fixed word and the index; this is
    // the second item, hence [1].
    bare->setName(QString());
    EXPECT_EQ(bare->DisplayName(), QStringLiteral("ovkEditDsItem[1]"));
    form.setObjectName(QStringLiteral("frmKunde"));
    EXPECT_EQ(item->GetNamePath(), QStringLiteral("frmKunde.EditDataSources.EditDataSource0"));
}
