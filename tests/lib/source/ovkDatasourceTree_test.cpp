// Tree rows of a data source's client data set filled from the real cluster: new rows with their place and code,
// the ancestor search, the top owner and the kinds of rows.
#include "lib/source/ovkDatasource.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/source/DataRequest.h"
#include "platform/dataset/Field.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/QtPrinters.h"

// Checks how a data source treats its rows as a tree, where tv_own holds the sid of the parent and
// -1 marks a root. open() loads a table and orders it by SID; go() picks the row that the tree
// calls start from. New rows get their place and code from that row, and the searches climb from
// it through the owners. Most checks therefore look at the current row and the index as well,
// since a search has to put both back.
class DatasourceTree : public RequestFixture {
public:
    // In t_tree the column tv_hc holds the number of direct children, tv_lvl starts at 1 for the
    // root, and tv_pos counts from 1 among the children of one owner.
    static void SetUpTestSuite()
    {
        // 1 Wurzel (folder)
        //   2 Kind (entry)
        //     3 Enkel (group entry)
        //   4 Zweites Kind (entry)
        createDatabase("CREATE TABLE t_tree (id varchar(10), sid integer PRIMARY KEY, tv_own integer, tv_lvl integer,"
                       " tv_pos integer, tv_hc integer, tv_img integer, bez varchar(30), code varchar(30));"
                       "INSERT INTO t_tree VALUES ('1', 1, -1, 1, 1, 2, 0, 'Wurzel', 'A'),"
                       " ('2', 2, 1, 2, 1, 1, 1, 'Kind', 'A-1'), ('3', 3, 2, 3, 1, 0, 6, 'Enkel', 'A-1-1'),"
                       " ('4', 4, 1, 2, 2, 0, 1, 'Zweites Kind', 'A-2');"
                       "CREATE TABLE t_tree_edit (id varchar(10), sid integer, tv_own integer, tv_lvl integer,"
                       " tv_pos integer, tv_hc integer, tv_img integer, bez varchar(30));"
                       // Owners in a ring, as an older tool or two clerks moving at once can leave them:
                       // 1 and 2 own each other, 3 hangs below them, 4 owns itself.
                       "CREATE TABLE t_ring (sid integer PRIMARY KEY, tv_own integer, bez varchar(30));"
                       "INSERT INTO t_ring VALUES (1, 2, 'Ring A'), (2, 1, 'Ring B'), (3, 1, 'Unter dem Ring'),"
                       " (4, 4, 'Eigener Besitzer');");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        open(ds, QStringLiteral("select id, sid, tv_own, tv_lvl, tv_pos, tv_hc, tv_img, bez, code from t_tree"));
    }
    // The index is set only after the request. Here too an ASSERT ends just this helper and not
    // the calling test.
    void open(TovkDatasource &source, const QString &sql)
    {
        source.setConnection(conn.get());
        source.SetDataMode(dm_Default);
        ASSERT_EQ(data_request(conn.get(), &source, sql, QString(), QString(), true), 0);
        source.DataSet()->setIndexFieldNames(QStringLiteral("SID"));
    }
    void go(int sid) { ASSERT_TRUE(ds.DataSet()->Locate(QStringLiteral("sid"), sid, {})); }
    QString text(const char *field) const { return ds.DataSet()->FieldByName(QString::fromLatin1(field))->AsString(); }
    int sid() const { return ds.DataSet()->FieldByName(QStringLiteral("sid"))->AsInteger(); }

    TovkDatasource ds;
};

TEST_F(DatasourceTree, HierarchicCodesFollowTheParentCodeAndThePosition)
{
    struct Case {
        int from;
        TovkTreeAppendMode mode;
        const char *place; // tv_own/tv_lvl/tv_pos
        const char *code;
    };
    // A child of 2 comes after row 3, so it gets position 2 and the code A-1-2. A sibling of 4
    // hangs below row 1 at position 3 and becomes A-3. A new root is the second on its level and
    // has no parent code to build on, which leaves -2.
    const Case cases[] = {
        { 2, tam_AsChild, "2/3/2", "A-1-2" },
        { 4, tam_AsSibling, "1/2/3", "A-3" },
        { 3, tam_AsRoot, "-1/1/2", "-2" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        go(c.from);
        ds.appendovkTree(c.mode, tcd_Hierarchisch);
        EXPECT_EQ(ds.DataSet()->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(text("tv_own") + u'/' + text("tv_lvl") + u'/' + text("tv_pos"), c.place);
        EXPECT_EQ(text("code"), c.code);
        EXPECT_EQ(text("tv_hc") + u'/' + text("tv_img") + u'/' + text("bez"), "0/1/Neuer Eintrag ...");
        // The new row is posted and current. It is deleted so that the next case finds the
        // original positions.
        ds.DataSet()->Delete();
    }
}

TEST_F(DatasourceTree, NormalCodeIsTheCurrentCodeAndTheNewKey)
{
    go(2);
    // In the normal mode the code starts with that of the current row, A-1, even for a sibling.
    // The hierarchic mode would take the parent's A.
    ds.appendovkTree(tam_AsSibling);
    EXPECT_EQ(text("code"), "A-1-") << "no key is drawn for the new row without its stamping";
}

// Appending through ds writes the new row to both data sources, with the place worked out from the
// tree in ds. The table behind EditDS has no code column, and the append works all the same.
TEST_F(DatasourceTree, ASecondDataSourceGetsTheNewRowWithoutCode)
{
    TovkDatasource edit;
    open(edit, QStringLiteral("select id, sid, tv_own, tv_lvl, tv_pos, tv_hc, tv_img, bez from t_tree_edit"));
    ds.EditDS = &edit;
    go(2);
    ds.appendovkTree(tam_AsChild, tcd_Hierarchisch);
    EXPECT_EQ(text("code"), "A-1-2");
    TDataSet *rows = edit.DataSet();
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("tv_own"))->AsInteger(), 2);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("tv_pos"))->AsInteger(), 2);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("tv_img"))->AsInteger(), 1);

    go(4);
    // This variant adds a row only to EditDS. It gets level 2 and position 3 as a sibling of 4,
    // but no image.
    ds.appendovkTreeEdit(tam_AsSibling, tcd_Hierarchisch);
    EXPECT_EQ(rows->RecordCount(), 2);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("tv_lvl"))->AsInteger(), 2);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("tv_pos"))->AsInteger(), 3);
    EXPECT_TRUE(rows->FieldByName(QStringLiteral("tv_img"))->IsNull());
    EXPECT_EQ(ds.DataSet()->RecordCount(), 5) << "only the first append went into the own rows";
}

TEST_F(DatasourceTree, UnknownAppendModeRaises)
{
    // The cast yields a value outside the known modes, which must raise instead of adding a row at
    // some default place.
    EXPECT_EQ(exceptionMessageOf([&] { ds.appendovkTree(TovkTreeAppendMode(7)); }),
        "TovkDatasource.appendovkTree : AppendMode not found");
}

TEST_F(DatasourceTree, MaxPositionLooksAtTheSiblingsOnly)
{
    go(3);
    // The arguments are level and owner, and the result is the next free position. Below row 1 the
    // positions 1 and 2 are taken, so it is 3; where no row matches, as with the null owner, it is
    // 1.
    EXPECT_EQ(ds.FindMaxTVPos(2, 1), 3);
    EXPECT_EQ(ds.FindMaxTVPos(3, 2), 2);
    EXPECT_EQ(ds.FindMaxTVPos(2, QVariant()), 1);
    EXPECT_EQ(sid(), 3) << "the current row stays";
    EXPECT_FALSE(ds.DataSet()->Filtered());
}

TEST_F(DatasourceTree, AncestorSearchFindsTheNearestMatchingAncestor)
{
    go(3);
    EXPECT_EQ(ds.GetTreeAncestorSID(QStringLiteral("bez"), QStringLiteral("Wurzel"), false), 1);
    EXPECT_EQ(sid(), 3);
    // The last argument says whether the start row itself counts. Without it Enkel is not among
    // its own ancestors and the result is -2, the value for not found.
    EXPECT_EQ(ds.GetTreeAncestorSID(QStringLiteral("bez"), QStringLiteral("Enkel"), false), -2);
    EXPECT_EQ(ds.GetTreeAncestorSID(QStringLiteral("bez"), QStringLiteral("Enkel"), true), 3);
    EXPECT_TRUE(ds.IsTreeOwner(QStringLiteral("bez"), QStringLiteral("Kind")));
    EXPECT_FALSE(ds.IsTreeOwner(QStringLiteral("bez"), QStringLiteral("Wurzel"))) << "only the parent counts";
    // Row 2 has the image 1, so the search climbs on to row 1 with image 0 and returns its code.
    EXPECT_EQ(ds.GetTreeAncestorField(QStringLiteral("tv_img"), 0, QStringLiteral("code"), QStringLiteral("-"), false),
        QVariant(QStringLiteral("A")));
    EXPECT_EQ(sid(), 3);
    // The one search here that moves the cursor: it stays on the ancestor found.
    EXPECT_TRUE(ds.GotoTreeAncestor(QStringLiteral("tv_lvl"), 2, false));
    EXPECT_EQ(sid(), 2);
    go(1);
    EXPECT_FALSE(ds.IsTreeOwner(QStringLiteral("bez"), QStringLiteral("Wurzel"))) << "a root has no owner";
    EXPECT_EQ(ds.DataSet()->IndexFieldNames(), "SID");
}

TEST_F(DatasourceTree, AncestorSearchStopsAtARingOfOwners)
{
    TovkDatasource ring;
    open(ring, QStringLiteral("select sid, tv_own, bez from t_ring"));
    TDataSet *rows = ring.DataSet();
    struct Case {
        int from;
        const char *bez;
        int found;
    };
    // From row 3 the owners run 1, 2, 1 and so on without reaching a root, and row 4 leads
    // straight back to itself. The search must end with -2 there, yet still find Ring B, which it
    // reaches on the second step.
    const Case cases[] = { { 3, "Wurzel", -2 }, { 4, "Wurzel", -2 }, { 3, "Ring B", 2 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        SCOPED_TRACE(c.bez);
        ASSERT_TRUE(rows->Locate(QStringLiteral("sid"), c.from, {}));
        const QString bez = QString::fromUtf8(c.bez);
        EXPECT_EQ(ring.GetTreeAncestorSID(QStringLiteral("bez"), bez, false), c.found);
        EXPECT_EQ(ring.GotoTreeAncestor(QStringLiteral("bez"), bez, false), c.found != -2);
        // After a failed search the cursor must be back on the start row; after a hit it stands on
        // the row found.
        EXPECT_EQ(rows->FieldByName(QStringLiteral("sid"))->AsInteger(), c.found == -2 ? c.from : c.found);
    }
    EXPECT_EQ(rows->IndexFieldNames(), "SID");
}

TEST_F(DatasourceTree, AncestorSearchNeedsANumericOwner)
{
    TovkDatasource texts;
    // The cast turns tv_own into text while its contents stay the same, so only the column type
    // can cause the exception.
    open(texts, QStringLiteral("select sid, CAST(tv_own AS varchar(5)) AS tv_own, bez from t_tree"));
    EXPECT_EQ(exceptionMessageOf([&] { texts.GetTreeAncestorSID(QStringLiteral("bez"), QStringLiteral("x"), false); }),
        "Die Funktion 'InternGetTreeAncestorSID' ist nur für Tabellen mit numerischem TV_OWN verfügbar");
}

TEST_F(DatasourceTree, MainOwnerIsTheRowOnTheFirstLevel)
{
    go(3);
    EXPECT_EQ(ds.GetMainOwnerField(QStringLiteral("bez")), "Wurzel");
    EXPECT_EQ(sid(), 3);
    go(1);
    // The search starts from the owner, so a root does not count as its own main owner.
    EXPECT_EQ(ds.GetMainOwnerField(QStringLiteral("bez")), "") << "a root's owner is negative";
}

TEST_F(DatasourceTree, KindsOfRowsByTheirImage)
{
    struct Case {
        int sid;
        bool selectable, folder, entry, group;
    };
    // The images in the table are 0 for row 1, 1 for row 2 and 6 for row 3. Entries and group
    // entries can be selected, the folder cannot.
    const Case cases[] = {
        { 1, false, true, false, false },
        { 2, true, false, true, false },
        { 3, true, false, false, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sid);
        go(c.sid);
        EXPECT_EQ(ds.isSelectable(), c.selectable);
        EXPECT_EQ(ds.isFolder(), c.folder);
        EXPECT_EQ(ds.isEntry(), c.entry);
        EXPECT_EQ(ds.isGroupEntry(), c.group);
    }
    go(2);
    EXPECT_TRUE(ds.setEntry());
    EXPECT_EQ(ds.DataSet()->State(), TDataSetState::dsBrowse) << "an unchanged value leaves the row alone";
    // Changing the image opens the row for editing but does not post it; that is left to the
    // caller.
    EXPECT_TRUE(ds.setGroupEntry());
    EXPECT_EQ(ds.DataSet()->State(), TDataSetState::dsEdit);
    EXPECT_TRUE(ds.setFolder());
    EXPECT_TRUE(ds.isFolder());

    TovkDatasource plain;
    open(plain, QStringLiteral("select sid from t_tree"));
    // Without the column tv_img there is no kind to set or read, and both calls answer false.
    EXPECT_FALSE(plain.setFolder());
    EXPECT_FALSE(plain.isSelectable());
}
