// The data tree list's layouts: the round trip of column order, widths and visibility, the refused versions and
// texts, the designed layout taken once, and the ini file.
#include "lib/grid/TreeListLayoutStore.h"
#include "platform/ini/ovkIniFile.h"
#include "tests/lib/grid/TreeListFixture.h"

#include <QHeaderView>
#include <QTemporaryDir>

namespace {

using TreeListLayout = TreeListFixture;

// Two rows are enough here, since the tests below look at the columns and not at the nodes.
const QList<TreeRow> ROWS = { { 1, -1, 0, "a" }, { 2, 1, 0, "a1" } };

// Order, width and visibility of every column, by field.
QString columnsOf(const TovkDBTreeList &tree)
{
    const QHeaderView *header = tree.view()->header();
    QStringList columns;
    // The walk goes over visual positions and turns each into its logical column, so a moved
    // column changes the text even when its width and visibility stay the same.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int c = header->logicalIndex(visual);
        columns << tree.treeModel()->headerData(c, Qt::Horizontal).toString() + u':'
                + QString::number(header->sectionSize(c))
                + (header->isSectionHidden(c) ? QStringLiteral("h") : QString());
    }
    return columns.join(u' ');
}

// Changes one thing of each kind that columnsOf reports: the order (BEZ to the front), a width
// (TV_POS to 77) and the visibility (ID hidden).
void rearrange(TovkDBTreeList &tree)
{
    QHeaderView *header = tree.view()->header();
    // moveSection counts in visual positions while the field lookup gives a logical column, hence
    // the conversion through visualIndex.
    header->moveSection(header->visualIndex(tree.FindColumnByFieldName(QStringLiteral("BEZ"))), 0);
    header->resizeSection(tree.FindColumnByFieldName(QStringLiteral("TV_POS")), 77);
    header->setSectionHidden(tree.FindColumnByFieldName(QStringLiteral("ID")), true);
}

TEST_F(TreeListLayout, ALayoutTakenIsRestoredAsItWas)
{
    build(ROWS);
    rearrange(t->tree);
    const QString arranged = columnsOf(t->tree);
    const QString layout = t->tree.getLayout(QStringLiteral("p"));
    EXPECT_TRUE(layout.startsWith(QStringLiteral("[Main]\r\nVersion=2\r\n")));

    build(ROWS);
    // The rebuilt tree must differ from the arranged one, or the comparison after setLayout would
    // hold without anything being restored.
    ASSERT_NE(columnsOf(t->tree), arranged);
    t->tree.setLayout(QStringLiteral("p"), layout);
    EXPECT_EQ(columnsOf(t->tree), arranged);
    EXPECT_EQ(t->tree.getLayout(QStringLiteral("p")), layout);
    EXPECT_TRUE(warnings().isEmpty());
}

TEST_F(TreeListLayout, OtherVersionsEmptyTextsAndGridLayoutsAreNotApplied)
{
    build(ROWS);
    const QString before = columnsOf(t->tree);
    t->tree.setLayout(QStringLiteral("p"), QString());
    t->tree.setLayout(QStringLiteral("p"),
        QStringLiteral("[Main]\r\nVersion=1\r\nColumnCount=1\r\n[Column0]\r\n"
                       "FieldName=BEZ\r\nVisible=0"));
    EXPECT_EQ(
        warnings(), (QStringList { "leeres Layout wird nicht gesetzt p", "altes Layout kann nicht geladen werden" }));
    // Drops the two warnings checked above, so that the next check sees what the grid layout alone
    // reports.
    io.clear();
    // The version is 2 as in a valid layout, but it stands under a section other than Main.
    t->tree.setLayout(QStringLiteral("s17_Layout"), QStringLiteral("[\\s17_Layout]\r\nVersion=2"));
    EXPECT_TRUE(warnings().isEmpty()) << "an old grid layout is passed over silently";
    EXPECT_EQ(columnsOf(t->tree), before);
}

TEST_F(TreeListLayout, TheDesignedLayoutIsTakenOnce)
{
    build(ROWS);
    const QString designed = columnsOf(t->tree);
    rearrange(t->tree);
    t->tree.resetOrgLayout();
    EXPECT_NE(columnsOf(t->tree), designed) << "nothing taken yet, nothing to go back to";

    build(ROWS);
    t->tree.saveOrgLayout();
    rearrange(t->tree);
    // The second call comes after the columns were changed. If it replaced the layout taken
    // before, the reset would lead back to the rearranged columns.
    t->tree.saveOrgLayout();
    t->tree.resetOrgLayout();
    EXPECT_EQ(columnsOf(t->tree), designed);
}

// Gives up with an exception after a number of reads, so that a walk through the store cannot run on for long.
class ReadLimitedIni : public TMemIniFile {
public:
    explicit ReadLimitedIni(const QString &text) { SetStrings(text.split(QStringLiteral("\r\n"))); }

protected:
    void beforeAccess() const override
    {
        // The limit lies far above what one stored column needs and far below the smaller claimed
        // count of 100000, so a loop that reads at least once per claimed column ends in the
        // exception.
        if (++m_reads > 10000)
            throw std::runtime_error("the store is read without end");
    }

private:
    // Mutable because beforeAccess is const and still has to count.
    mutable int m_reads = 0;
};

// A damaged or hostile text that claims more columns than it has sections is read for the sections it has.
TEST_F(TreeListLayout, AColumnCountBeyondTheStoredColumnsIsNotWalkedThrough)
{
    build(ROWS);
    for (const char *count : { "2147483647", "100000" }) {
        SCOPED_TRACE(count);
        const ReadLimitedIni ini(QStringLiteral("[Main]\r\nVersion=2\r\nColumnCount=") + QLatin1String(count)
            + QStringLiteral("\r\n[Column0]\r\nFieldName=BEZ\r\nPosition=0\r\nWidth=55\r\nVisible=1"));
        EXPECT_NO_THROW(restoreTreeLayout(*t->tree.view(), *t->tree.treeModel(), ini));
        // The one section present is still applied: position 0 puts BEZ first, with its width of
        // 55 and no "h" for hidden.
        EXPECT_TRUE(columnsOf(t->tree).startsWith(QStringLiteral("BEZ:55 ")));
    }
}

TEST_F(TreeListLayout, TheIniFileKeepsItsOtherSectionsAndIsNotReadBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tree.ini"));
    {
        // The block ends the writer's life before the tree opens the same file, and UpdateFile has
        // put its section on disk by then.
        TMemIniFile ini(file);
        ini.WriteString(QStringLiteral("Andere"), QStringLiteral("Wert"), QStringLiteral("bleibt"));
        ini.UpdateFile();
    }
    build(ROWS);
    t->tree.setObjectName(QStringLiteral("tvBaum"));
    t->tree.SaveTreeToIniFile();
    EXPECT_FALSE(TMemIniFile(file).SectionExists(QStringLiteral("Main"))) << "no file name, nothing stored";
    t->tree.IniFileName = file;
    t->tree.SaveTreeToIniFile();
    // Opened after the save, so it reads what reached the disk: the tree's Main section next to
    // the foreign one.
    const TMemIniFile ini(file);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Main"), QStringLiteral("Version"), QString()), "2");
    EXPECT_EQ(ini.ReadString(QStringLiteral("Andere"), QStringLiteral("Wert"), QString()), "bleibt");
    t->tree.LoadTreeFromIniFile();
    // Asserted before first() is called, which needs a list that is not empty.
    ASSERT_EQ(warnings().size(), 1);
    EXPECT_TRUE(warnings().first().startsWith("LoadTreeFromIniFile: disabled, Tree: tvBaum ini: " + file + u' '));
}

} // namespace
