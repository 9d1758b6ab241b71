// The lookup control on the real cluster: the catalogue text of the record's key, following the record; a key
// holding quotes stays a value; no text without a live connection, complete lookup properties or a data source.
#include "lib/controls/ovkDBLookupControl.h"

#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "tests/lib/source/RequestFixture.h"

#include <QTest>

#include <functional>

#include <memory>

namespace {

// Each test gets a fresh four-record dataset, data source and visible control, while the catalogue
// table is created once for the suite and shared. The tests change only the dataset and the
// control's settings, so the table's four rows stay valid for whichever test runs next.
class DBLookupControl : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // Code 'A' occurs twice on purpose: skz 6 gives "Alpha" and skz 7 gives "Anders", so only
        // the skz tells them apart. The doubled quotes in row 4 are SQL escaping; the stored code
        // is x' or '1'='1.
        createDatabase("CREATE TABLE t_kat (sid integer, code varchar(40), skz integer, bez varchar(40),"
                       " kurz varchar(20), deleted integer);"
                       "INSERT INTO t_kat VALUES"
                       " (1, 'A', 6, 'Alpha', 'al', 0),"
                       " (2, 'B', 6, 'Beta', 'be', 0),"
                       " (3, 'A', 7, 'Anders', 'an', 0),"
                       " (4, 'x'' or ''1''=''1', 6, 'Quote', 'q', 0);");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        data.FieldDefs().Add(QStringLiteral("FB"), TFieldType::ftWideString, 40);
        data.CreateDataSet();
        // The order fixes the record numbers the tests rely on: 1 is "A", 2 is "B", 3 is the key
        // with quotes.
        for (const char *key : { "A", "B", "x' or '1'='1" }) {
            data.Append();
            data.FieldByName(QStringLiteral("FB"))->setAsString(QString::fromUtf8(key));
            data.Post();
        }
        // Record 4 is posted without assigning FB, which leaves its key null.
        data.Append();
        data.Post();
        data.First();
        source = std::make_unique<TDataSource>();
        source->setDataSet(&data);
        lookup = std::make_unique<TovkDBLookupControl>();
        lookup->LookupTable = QStringLiteral("t_kat");
        lookup->LookupKeyField = QStringLiteral("code");
        lookup->LookupField = QStringLiteral("bez");
        lookup->setDataSource(source.get());
        lookup->setDataField(QStringLiteral("FB"));
        lookup->setLookupSKZ(6);
        lookup->setConnection(conn.get());
        lookup->show();
        // A fatal failure here makes GoogleTest skip the test body, though TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(lookup.get()));
    }
    void TearDown() override
    {
        // The control goes before the source it was given as a raw pointer; the dataset, a plain
        // member, outlives both.
        lookup.reset();
        source.reset();
        RequestFixture::TearDown();
    }

    TDataSet data;
    std::unique_ptr<TDataSource> source;
    std::unique_ptr<TovkDBLookupControl> lookup;
};

TEST_F(DBLookupControl, ShowsTheCatalogueTextAndFollowsTheRecord)
{
    EXPECT_EQ(lookup->text(), "Alpha");
    data.Next();
    EXPECT_EQ(lookup->text(), "Beta");
    data.Edit();
    data.FieldByName(QStringLiteral("FB"))->setAsString(QStringLiteral("A"));
    // The edit is not posted yet, so the text must come from the edit buffer; Cancel then brings
    // back "B" and with it "Beta".
    EXPECT_EQ(lookup->text(), "Alpha");
    data.Cancel();
    EXPECT_EQ(lookup->text(), "Beta");
}

TEST_F(DBLookupControl, AKeyHoldingQuotesIsLookedUpAsTheTextItIs)
{
    // Pasted unescaped into a quoted comparison, this key would read code = 'x' or '1'='1', which
    // is true for every row, and another row's text could appear. Only row 4 matches it as a
    // value.
    data.setRecNo(3);
    EXPECT_EQ(lookup->text(), "Quote");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_kat")), "4");
}

TEST_F(DBLookupControl, ANullKeyShowsTheTextOfAnEmptyKey)
{
    data.Last();
    EXPECT_EQ(lookup->text(), "");
}

TEST_F(DBLookupControl, ACodeBelowZeroReadsBackAsNoneAndTheLookupRunsWithoutIt)
{
    // Several fields are separated by semicolons, and their values come back joined the same way
    // in the listed order: "an" from kurz, then "Anders" from bez.
    lookup->LookupField = QStringLiteral("kurz;bez");
    lookup->setLookupSKZ(7);
    EXPECT_EQ(lookup->text(), "an;Anders");
    lookup->LookupField = QStringLiteral("bez");
    lookup->setLookupSKZ(-5);
    EXPECT_EQ(lookup->LookupSKZ(), -1);
    // Without a code both rows of "A" qualify; the first live one is shown.
    EXPECT_TRUE(lookup->text() == "Alpha" || lookup->text() == "Anders") << lookup->text().toStdString();
}

TEST_F(DBLookupControl, NoTextWithoutALiveConnectionOrCompleteLookupProperties)
{
    struct Case {
        const char *what;
        std::function<void(TovkDBLookupControl &)> change;
    };
    // Declared before the table because one of its lambdas captures it by reference; it is never
    // opened.
    TovkODACConnection offline;
    const Case cases[] = {
        { "no connection", [](TovkDBLookupControl &c) { c.setConnection(nullptr); } },
        { "disconnected", [&offline](TovkDBLookupControl &c) { c.setConnection(&offline); } },
        { "blank table", [](TovkDBLookupControl &c) { c.LookupTable = QStringLiteral(" "); } },
        { "blank key field", [](TovkDBLookupControl &c) { c.LookupKeyField.clear(); } },
        { "blank lookup field", [](TovkDBLookupControl &c) { c.LookupField = QStringLiteral(" "); } },
        { "no data field", [](TovkDBLookupControl &c) { c.setDataField(QString()); } },
        { "unknown data field", [](TovkDBLookupControl &c) { c.setDataField(QStringLiteral("NIX")); } },
    };
    for (const Case &c : cases) {
        // A new control per case keeps one case's change from carrying over into the next.
        TovkDBLookupControl control;
        control.LookupTable = QStringLiteral("t_kat");
        control.LookupKeyField = QStringLiteral("code");
        control.LookupField = QStringLiteral("bez");
        control.setDataSource(source.get());
        control.setDataField(QStringLiteral("FB"));
        control.setConnection(conn.get());
        // Proves the lookup worked before the change, so that an empty text afterwards can only
        // come from the change.
        ASSERT_EQ(control.text(), "Alpha") << c.what;
        c.change(control);
        // Some cases assign a property member directly, so the refresh is requested explicitly for
        // all of them.
        control.refreshText();
        EXPECT_EQ(control.text(), "") << c.what;
    }
}

TEST_F(DBLookupControl, FreeingTheDataSourceOrConnectionLeavesTheControlEmpty)
{
    // The control holds pointers to objects it does not own, so destroying them first must leave
    // null behind, not a dangling pointer. TearDown's later reset of the empty source does
    // nothing.
    source.reset();
    EXPECT_EQ(lookup->DataSource(), nullptr);
    EXPECT_EQ(lookup->text(), "");
    conn.reset();
    EXPECT_EQ(lookup->Connection(), nullptr);
}

TEST_F(DBLookupControl, StaysReadOnlyAndDisabledWhateverItIsAsked)
{
    EXPECT_TRUE(lookup->isReadOnly());
    lookup->enable(true, false);
    EXPECT_TRUE(lookup->isReadOnly());
    // ClickFocus lets a mouse click focus the control while the Tab key passes over it.
    EXPECT_EQ(lookup->focusPolicy(), Qt::ClickFocus);
}

} // namespace
