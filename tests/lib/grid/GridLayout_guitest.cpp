// Grid layouts: the text written from one grid and applied to a fresh one, the form-name rewriting between
// instances of a form, the designed layout, the older format, texts that do not fit the grid, and the ini file.
#include "lib/grid/ovkDBGrid.h"

#include "platform/dataset/DataSource.h"
#include "platform/ini/ovkIniFile.h"
#include "tests/platform/dataset/DataSetFixture.h"
#include "tests/support/ScopedDebugMode.h"
#include "tests/support/ScriptedIO.h"

#include <QAction>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks that a grid's view survives being written as text and read back. A test arranges one
// grid, takes its layout and applies it to a second one built alike, or feeds hand-written text to
// a grid and checks both the resulting state and the exact list of warnings. Own layouts, the
// older backslash format, ini sections and auto-filter criteria are covered in that order. Columns
// are addressed by field name in the text, while the grid's calls take column indexes, so the
// helpers translate between the two. The path below becomes part of the section names, so the
// literal texts further down must use the same word.
const QString PATH = QStringLiteral("s17_Layout");

// Q_OBJECT gives the form its own class name at run time instead of QWidget's. It is also why the
// moc output is included at the end of the source.
class TfrmLayoutTest : public QWidget {
    Q_OBJECT
};

// A form holding a grid over the fixture's five fields ID, NAME, DELETED, BETRAG, DATUM.
struct GridOnForm {
    // The form's name is set first because it becomes part of section names and messages:
    // "frmLayoutTest" and "grdListe" appear together as "frmLayoutTest.grdListe". The data set is
    // opened before binding, so the five columns are there when a test starts.
    explicit GridOnForm(const QString &formName)
        : ds(makeNumbered(3))
    {
        form.setObjectName(formName);
        // The form is the parent and deletes the grid, so the plain pointer needs no delete here.
        grid = new TovkDBGrid(&form);
        grid->setObjectName(QStringLiteral("grdListe"));
        ds->Open();
        source.setDataSet(ds.get());
        grid->setDataSource(&source);
        grid->SetovkGridOptions(ovkLoadAllRecords | ovkSortable | ovkGroupable);
    }

    // Returns the logical index, which stays the same when the user moves columns; position()
    // gives the place on screen.
    int column(const char *field) const { return grid->FindColumnByFieldName(QLatin1String(field), true); }
    QHeaderView *header() const { return grid->view()->horizontalHeader(); }
    QString caption(const char *field) const
    {
        return grid->view()->model()->headerData(column(field), Qt::Horizontal).toString();
    }
    void setCaption(const char *field, const QString &caption)
    {
        grid->view()->model()->setHeaderData(column(field), Qt::Horizontal, caption);
    }
    int position(const char *field) const { return header()->visualIndex(column(field)); }
    // Qt reports 0 for a hidden section, so a hidden column must be shown before its width can be
    // read.
    int width(const char *field) const { return header()->sectionSize(column(field)); }
    bool hidden(const char *field) const { return header()->isSectionHidden(column(field)); }

    TfrmLayoutTest form;
    std::unique_ptr<TDataSet> ds;
    TDataSource source;
    TovkDBGrid *grid;
};

class GridLayout : public testing::Test {
protected:
    // The warnings' texts without the grid's component path " form.grid (TovkDBGrid) " appended to them.
    QStringList warnings() const
    {
        QStringList texts;
        // Cut by counting blanks from the end: the trailing blank leaves an empty last part, then
        // come the class in brackets and the component path, and part -4 is the last word of the
        // message. That holds only while form and grid names contain no blank.
        for (const QString &text : io.texts(QStringLiteral("IntWarn")))
            texts << text.section(u' ', 0, -4);
        return texts;
    }

    ScopedDebugMode debugMode;
    InstalledScriptedIO io;
};

// One property to carry over: arrange changes the grid that is written, expect checks the grid
// that read the text, and property names the case in a failure.
struct RoundTripCase {
    const char *property;
    std::function<void(GridOnForm &)> arrange;
    std::function<void(const GridOnForm &)> expect;
};

TEST_F(GridLayout, aFreshGridGetsEveryStoredPropertyBack)
{
    const QList<RoundTripCase> cases = {
        { "caption", [](GridOnForm &g) { g.setCaption("NAME", QStringLiteral("Familienname")); },
            [](const GridOnForm &g) { EXPECT_EQ(g.caption("NAME"), "Familienname"); } },
        { "caption with quotes, blanks, equals sign and line break",
            [](GridOnForm &g) { g.setCaption("NAME", QStringLiteral(" \"Name\" = 'x'\r\nzweite \\n Zeile ")); },
            [](const GridOnForm &g) { EXPECT_EQ(g.caption("NAME"), " \"Name\" = 'x'\r\nzweite \\n Zeile "); } },
        { "empty caption", [](GridOnForm &g) { g.setCaption("ID", QString("")); },
            [](const GridOnForm &g) { EXPECT_EQ(g.caption("ID"), ""); } },
        { "position",
            [](GridOnForm &g) {
                // From ID, NAME, DELETED, BETRAG, DATUM the first move gives DATUM, ID, NAME,
                // DELETED, BETRAG. The second takes ID from 1 to 3, which leaves DATUM, NAME,
                // DELETED, ID, BETRAG. position() is asked again before the second move because
                // the first has shifted ID.
                g.header()->moveSection(g.position("DATUM"), 0);
                g.header()->moveSection(g.position("ID"), 3);
            },
            [](const GridOnForm &g) {
                EXPECT_EQ(g.position("DATUM"), 0);
                EXPECT_EQ(g.position("NAME"), 1);
                EXPECT_EQ(g.position("DELETED"), 2);
                EXPECT_EQ(g.position("ID"), 3);
                EXPECT_EQ(g.position("BETRAG"), 4);
            } },
        { "width", [](GridOnForm &g) { g.grid->view()->setColumnWidth(g.column("BETRAG"), 321); },
            [](const GridOnForm &g) { EXPECT_EQ(g.width("BETRAG"), 321); } },
        { "visibility and the width of a hidden column",
            [](GridOnForm &g) {
                // The width is set before hiding; the layout must store 77 and not the 0 that Qt
                // reports for a hidden section.
                g.grid->view()->setColumnWidth(g.column("DELETED"), 77);
                g.grid->view()->setColumnHidden(g.column("DELETED"), true);
            },
            [](const GridOnForm &g) {
                EXPECT_TRUE(g.hidden("DELETED"));
                EXPECT_FALSE(g.hidden("NAME"));
                g.grid->view()->setColumnHidden(g.column("DELETED"), false);
                EXPECT_EQ(g.width("DELETED"), 77);
            } },
        { "fit columns in grid",
            [](GridOnForm &g) { g.grid->SetovkGridOptions(g.grid->ovkGridOptions() | ovkFitColumnsInGridActive); },
            [](const GridOnForm &g) { EXPECT_TRUE(g.grid->ovkGridOptions().testFlag(ovkFitColumnsInGridActive)); } },
        { "all groups expanded", [](GridOnForm &g) { g.grid->bExpandAllGroups = true; },
            [](const GridOnForm &g) { EXPECT_TRUE(g.grid->bExpandAllGroups); } },
        { "sorting",
            [](GridOnForm &g) {
                // BETRAG comes before NAME in the sorting but after it in the grid, so the rank
                // has to be stored apart from the column's position.
                g.grid->setSortColumns({ { g.column("BETRAG"), Qt::DescendingOrder }, { g.column("NAME") } });
            },
            [](const GridOnForm &g) {
                EXPECT_EQ(g.grid->sortColumns(),
                    (QList<GridSortColumn> { { g.column("BETRAG"), Qt::DescendingOrder }, { g.column("NAME") } }));
            } },
        { "grouping",
            [](GridOnForm &g) {
                // DELETED is the outer level although ID stands before it in the grid: the order
                // of levels must survive too.
                g.grid->setGroupColumns({ g.column("DELETED"), g.column("ID") });
            },
            [](const GridOnForm &g) {
                EXPECT_EQ(g.grid->groupColumns(), (QList<int> { g.column("DELETED"), g.column("ID") }));
            } },
        { "group-by box", [](GridOnForm &g) { g.grid->setShowGroupPanel(true); },
            [](const GridOnForm &g) { EXPECT_TRUE(g.grid->ShowGroupPanel()); } },
        { "footer sums in their order",
            [](GridOnForm &g) {
                // Two items of BETRAG with one of ID between them. As the text is kept per column,
                // the order across columns comes back only if the items carry their number. The
                // second format has a leading blank and quotes, which must come through unchanged.
                g.grid->setFooterSummaryItems({ { g.column("BETRAG"), GridSummaryKind::Sum, "#,##0.00" },
                    { g.column("ID"), GridSummaryKind::Count, " \"0\" Einträge" },
                    { g.column("BETRAG"), GridSummaryKind::Max, "" } });
            },
            [](const GridOnForm &g) {
                EXPECT_EQ(g.grid->footerSummaryItems(),
                    (QList<GridSummaryItem> { { g.column("BETRAG"), GridSummaryKind::Sum, "#,##0.00" },
                        { g.column("ID"), GridSummaryKind::Count, " \"0\" Einträge" },
                        { g.column("BETRAG"), GridSummaryKind::Max, "" } }));
            } },
        { "group sums",
            [](GridOnForm &g) {
                g.grid->setGroupColumns({ g.column("DELETED") });
                g.grid->setGroupSummaryItems(g.column("DELETED"),
                    { { g.column("BETRAG"), GridSummaryKind::Average, "0.00" },
                        { g.column("ID"), GridSummaryKind::Min, "" } });
            },
            [](const GridOnForm &g) {
                EXPECT_EQ(g.grid->groupSummaryItems(g.column("DELETED")),
                    (QList<GridSummaryItem> { { g.column("BETRAG"), GridSummaryKind::Average, "0.00" },
                        { g.column("ID"), GridSummaryKind::Min, "" } }));
            } },
    };
    for (const RoundTripCase &c : cases) {
        SCOPED_TRACE(c.property);
        // Both grids are built anew for the case and share nothing but the text, so what expect
        // finds must have come through it.
        GridOnForm written(QStringLiteral("frmLayoutTest"));
        c.arrange(written);
        const QString layout = written.grid->getLayout(PATH);
        GridOnForm fresh(QStringLiteral("frmLayoutTest"));
        fresh.grid->setLayout(PATH, layout);
        c.expect(fresh);
    }
    // Checked once after the loop: warnings of the cases add up in the fixture, and none of them
    // may give one.
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(GridLayout, theTextAddressesColumnsByFieldAndCarriesTheOptions)
{
    GridOnForm g(QStringLiteral("frmLayoutTest"));
    QStringList lines;
    g.grid->GetLayout(lines, PATH);
    // One section for the grid, one per column under its field name, and one for the options,
    // whose switches are written even when they are off.
    EXPECT_TRUE(lines.contains(QStringLiteral("[frmLayoutTest.s17_Layout]")));
    EXPECT_TRUE(lines.contains(QStringLiteral("[frmLayoutTest.s17_Layout_Col_NAME]")));
    EXPECT_TRUE(lines.contains(QStringLiteral("[ovkOptions]")));
    EXPECT_TRUE(lines.contains(QStringLiteral("FitColumnsInGrid=0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("GroupFullExpand=0")));
}

TEST_F(GridLayout, aLayoutOfAnotherInstanceOfTheFormIsReadAsItsOwn)
{
    // The instance's "_2" does not get into the section names. That lets both "frmLayoutTest_3"
    // and the plain "frmLayoutTest" find their sections in the same text.
    GridOnForm second(QStringLiteral("frmLayoutTest_2"));
    second.setCaption("NAME", QStringLiteral("Bezeichnung"));
    const QString layout = second.grid->getLayout(PATH);
    EXPECT_TRUE(layout.contains(QStringLiteral("[frmLayoutTest.s17_Layout_Col_NAME]")));
    EXPECT_FALSE(layout.contains(QStringLiteral("frmLayoutTest_2")));

    GridOnForm third(QStringLiteral("frmLayoutTest_3"));
    third.grid->setLayout(PATH, layout);
    EXPECT_EQ(third.caption("NAME"), "Bezeichnung");
    GridOnForm named(QStringLiteral("frmLayoutTest"));
    named.grid->setLayout(PATH, layout);
    EXPECT_EQ(named.caption("NAME"), "Bezeichnung");
}

TEST_F(GridLayout, theDesignedLayoutIsTakenOnceAndRestored)
{
    GridOnForm g(QStringLiteral("frmLayoutTest"));
    // A width other than the default, so that the reset is seen to return to the saved state and
    // not to some built-in one.
    g.grid->view()->setColumnWidth(g.column("NAME"), 90);
    g.grid->saveOrgLayout();
    const QString designed = g.grid->sOrgLayout;
    EXPECT_TRUE(designed.contains(QStringLiteral("[frmLayoutTest.OrgLayout_Col_NAME]")));

    // Changes caption, width, visibility, position, sorting, grouping and footer, so that the
    // second save would differ from the first if it were taken.
    g.setCaption("NAME", QStringLiteral("Benutzer"));
    g.grid->view()->setColumnWidth(g.column("NAME"), 200);
    g.grid->view()->setColumnHidden(g.column("ID"), true);
    g.header()->moveSection(g.position("DATUM"), 0);
    g.grid->setSortColumns({ { g.column("NAME") } });
    g.grid->setGroupColumns({ g.column("DELETED") });
    g.grid->setFooterSummaryItems({ { g.column("BETRAG"), GridSummaryKind::Sum, QString() } });
    g.grid->saveOrgLayout();
    EXPECT_EQ(g.grid->sOrgLayout, designed) << "a second call keeps the first text";

    // Goes back to the text of the first save. Sorting, grouping and footer were empty then, so
    // the reset has to clear them and not just leave them alone.
    g.grid->resetOrgLayout();
    EXPECT_EQ(g.caption("NAME"), "NAME");
    EXPECT_EQ(g.width("NAME"), 90);
    EXPECT_FALSE(g.hidden("ID"));
    EXPECT_EQ(g.position("DATUM"), 4);
    EXPECT_EQ(g.position("ID"), 0);
    EXPECT_TRUE(g.grid->sortColumns().isEmpty());
    EXPECT_TRUE(g.grid->groupColumns().isEmpty());
    EXPECT_TRUE(g.grid->footerSummaryItems().isEmpty());
}

TEST_F(GridLayout, anEmptyLayoutOnlyWarns)
{
    GridOnForm g(QStringLiteral("frmLayoutTest"));
    g.setCaption("NAME", QStringLiteral("bleibt"));
    g.grid->setLayout(PATH, QString());
    // A text of nothing but a line break counts as empty too, hence the same warning twice. It
    // names the path passed in.
    g.grid->setLayout(PATH, QStringLiteral("\r\n"));
    EXPECT_EQ(g.caption("NAME"), "bleibt");
    EXPECT_EQ(warnings(), QStringList(2, QStringLiteral("leeres Layout wird nicht gesetzt s17_Layout")));
}

TEST_F(GridLayout, valuesThatDoNotFitTheGridLeaveTheirPropertyAndTheRestIsApplied)
{
    GridOnForm g(QStringLiteral("frmLayoutTest"));
    g.grid->view()->setColumnWidth(g.column("ID"), 50);
    g.grid->view()->setColumnWidth(g.column("BETRAG"), 60);
    // Mixes values that can be used with ones that cannot, within the same sections. Sections do
    // not stand in grid order and the first one names a field the grid does not have, so neither
    // may disturb what follows.
    g.grid->setLayout(PATH,
        QStringLiteral("[frmLayoutTest.s17_Layout]\r\nVersion=1\r\n"
                       "[frmLayoutTest.s17_Layout_Col_GONE]\r\nCaption=weg\r\nIndex=0\r\n"
                       "[frmLayoutTest.s17_Layout_Col_ID]\r\nWidth=abc\r\nVisible=ja\r\nIndex=-3\r\nCaption=\"offen\r\n"
                       "SortIndex=0\r\nSortOrder=seitwaerts\r\nFooterSummary0=Summe\r\nGroupIndex=x\r\n"
                       "GroupSummary0=Sum\r\nGroupSummaryField0=WEG\r\n"
                       "[frmLayoutTest.s17_Layout_Col_BETRAG]\r\nWidth=99999999999\r\nIndex=99\r\nCaption=Betrag\r\n"
                       "FooterSummary1=sum\r\nSortIndex=1\r\nSortOrder=Descending\r\n"
                       "[frmLayoutTest.s17_Layout_Col_NAME]\r\nWidth=-5\r\nVisible=0\r\nCaption=\"a\\\"\"b\"\r\n"
                       "[frmLayoutTest.s17_Layout_Col_DATUM]\r\nWidth=120\r\nIndex=0\r\n"
                       "[ovkOptions]\r\nFitColumnsInGrid=kaputt\r\n"));
    EXPECT_EQ(g.width("ID"), 50);
    EXPECT_FALSE(g.hidden("ID"));
    EXPECT_EQ(g.caption("ID"), "\"offen") << "an unfinished quote is taken as it stands";
    // 99999999999 is beyond a 32-bit integer, so it is reported and the width stays as it was.
    EXPECT_EQ(g.width("BETRAG"), 60);
    EXPECT_EQ(g.position("BETRAG"), 4) << "a position beyond the last column is the last";
    EXPECT_EQ(g.caption("BETRAG"), "Betrag");
    EXPECT_TRUE(g.hidden("NAME"));
    // The text opens with a quote and closes it after the escaped one, with b still to come. As it
    // does not end with its closing quote, it is taken whole, quotes and backslash included.
    EXPECT_EQ(g.caption("NAME"), "\"a\\\"\"b\"");
    EXPECT_EQ(g.width("DATUM"), 120);
    EXPECT_EQ(g.position("DATUM"), 0);
    EXPECT_FALSE(g.grid->ovkGridOptions().testFlag(ovkFitColumnsInGridActive));
    // An unknown SortOrder is reported, but ID stays in the sorting with the default order.
    EXPECT_EQ(g.grid->sortColumns(),
        (QList<GridSortColumn> { { g.column("ID") }, { g.column("BETRAG"), Qt::DescendingOrder } }));
    EXPECT_TRUE(g.grid->groupColumns().isEmpty());
    // "Summe" is no known kind and drops out, so the item numbered 1 becomes the first in the
    // list. "sum" is accepted in lower case.
    EXPECT_EQ(g.grid->footerSummaryItems(),
        (QList<GridSummaryItem> { { g.column("BETRAG"), GridSummaryKind::Sum, QString() } }));
    EXPECT_TRUE(g.grid->groupSummaryItems(g.column("ID")).isEmpty());
    const QString bad = QStringLiteral("TovkDBGrid.SetLayout : ungueltiger Wert in [frmLayoutTest.s17_Layout_Col_");
    // The order is that of the work, not of the text: first the columns in grid order, which puts
    // NAME before BETRAG, then the unknown column, then footer and group sums. The index 99 and
    // the unreadable FitColumnsInGrid give no warning.
    EXPECT_EQ(warnings(),
        (QStringList { bad + "ID] Width=abc", bad + "ID] Visible=ja", bad + "ID] Index=-3",
            bad + "ID] SortOrder=seitwaerts", bad + "ID] GroupIndex=x", bad + "NAME] Width=-5",
            bad + "BETRAG] Width=99999999999",
            QStringLiteral(
                "TovkDBGrid.SetLayout : Die Spalte 'GONE' wurde nicht in der aktuellen Spaltenliste gefunden"),
            bad + "ID] FooterSummary0=Summe",
            QStringLiteral(
                "TovkDBGrid.SetLayout : Die Spalte 'WEG' wurde nicht in der aktuellen Spaltenliste gefunden") }));
}

TEST_F(GridLayout, aColumnWhoseFieldCannotNameASectionIsLeftOutAndTheOthersAreStored)
{
    GridOnForm g(QStringLiteral("frmLayoutTest"));
    // The definitions are replaced while the data set is closed; CreateDataSet then builds it with
    // the two new fields.
    g.ds->Close();
    g.ds->FieldDefs().Clear();
    // The bracket inside the name would end a section header early, so the column cannot be
    // addressed in the text.
    g.ds->FieldDefs().Add(QStringLiteral("A]B"), TFieldType::ftInteger);
    g.ds->FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftWideString, 10);
    g.ds->CreateDataSet();
    g.setCaption("NAME", QStringLiteral("Name"));
    const QString layout = g.grid->getLayout(PATH);
    EXPECT_TRUE(layout.contains(QStringLiteral("[frmLayoutTest.s17_Layout_Col_NAME]")));
    EXPECT_EQ(warnings().size(), 1);
}

// One older text with the exact warnings it must give, in order. expect may be empty when the
// warnings are all there is to check.
struct OldLayoutCase {
    const char *name;
    QString text;
    QStringList warnings;
    std::function<void(const GridOnForm &)> expect;
};

QString oldColumn(const QString &field, const QString &keys)
{
    // For ID this gives "[\s17_Layout\Columns\s17_Layout_Col_ID]" and the keys below it. The keys
    // bring their own line ends, and a blank line if another section follows.
    return QStringLiteral("[\\s17_Layout\\Columns\\s17_Layout_Col_") + field + QStringLiteral("]\r\n") + keys;
}

TEST_F(GridLayout, anOldLayoutIsConverted)
{
    // Ends with a blank line, which closes the section. Cases that add a key to it first cut off
    // the last two characters; after the blank line a "lose=1" is reported as an unexpected token
    // and no longer as a keyword.
    const QString head = QStringLiteral("[\\s17_Layout]\r\nShowGrid=1\r\nFitColumnsInGrid=1\r\n\r\n");
    const QString w = QStringLiteral("TovkDBGrid.LoadOldLayout : ");
    // Some errors cost a single value, others end the reading. A bad width or an unknown field is
    // reported and the next keys still apply. Band1 is reported and reading goes on to Bandx,
    // whose number cannot be read and which stops it, so the caption of ID after it is not
    // applied.
    const QList<OldLayoutCase> cases = {
        { "columns",
            head + oldColumn("NAME", "Visible=0\r\nWidth=140\r\nCaption=Name alt\r\nColIndex=3\r\nSorted=1\r\n\r\n")
                + oldColumn("DATUM", "Index=0\r\nWidth=99\r\n"),
            {},
            [](const GridOnForm &g) {
                EXPECT_TRUE(g.grid->ovkGridOptions().testFlag(ovkFitColumnsInGridActive));
                EXPECT_TRUE(g.hidden("NAME"));
                EXPECT_EQ(g.caption("NAME"), "Name alt");
                EXPECT_EQ(g.position("DATUM"), 0);
            } },
        { "missing field",
            head + oldColumn("GONE", "Caption=x\r\nWidth=abc\r\n\r\n") + oldColumn("ID", "Caption=Nr\r\n"),
            { w + "Die Spalte 'GONE' wurde nicht in der aktuellen Spaltenliste gefunden" },
            [](const GridOnForm &g) { EXPECT_EQ(g.caption("ID"), "Nr"); } },
        { "bad width",
            QStringLiteral("[\\s17_Layout]\r\n\r\n")
                + oldColumn("ID", "Width=breit\r\nIndex=x\r\nColIndex=y\r\nCaption=Nr\r\n"),
            { w + "kein IntegerWert fuer Spaltenbreite : breit", w + "kein IntegerWert fuer SpaltenIndex : x",
                w + "kein IntegerWert fuer ColIndex : y" },
            [](const GridOnForm &g) {
                // Still the width set before the layout was read; the caption after the bad values
                // is taken.
                EXPECT_EQ(g.width("ID"), 50);
                EXPECT_EQ(g.caption("ID"), "Nr");
            } },
        { "group index",
            head.left(head.size() - 2) + "ShowGroupPanel=1\r\n\r\n"
                + oldColumn("ID", "GroupIndex=-1\r\nGroupIndex=z\r\n\r\n") + oldColumn("NAME", "GroupIndex=5\r\n\r\n")
                + oldColumn("BETRAG", "GroupIndex=0\r\n"),
            { w + "kein IntegerWert fuer GruppenIndex : z" },
            [](const GridOnForm &g) {
                // The indexes 0 and 5 only give the order, the gap between them does not matter.
                // ID stays ungrouped: -1 means no group and "z" is reported.
                EXPECT_EQ(g.grid->groupColumns(), (QList<int> { g.column("BETRAG"), g.column("NAME") }));
                EXPECT_TRUE(g.grid->ShowGroupPanel());
            } },
        // The fit sets the options, which hide the box: it comes first, as in a layout of ours.
        { "group-by box before the fit",
            QStringLiteral("[\\s17_Layout]\r\nShowGroupPanel=1\r\nFitColumnsInGrid=1\r\n\r\n")
                + oldColumn("BETRAG", "GroupIndex=0\r\n"),
            {},
            [](const GridOnForm &g) {
                EXPECT_TRUE(g.grid->ovkGridOptions().testFlag(ovkFitColumnsInGridActive));
                EXPECT_TRUE(g.grid->ShowGroupPanel());
                EXPECT_EQ(g.grid->groupColumns(), QList<int> { g.column("BETRAG") });
            } },
        { "band number",
            head + "[\\s17_Layout\\Band\\Band1]\r\nWidth=3\r\n\r\n[\\s17_Layout\\Band\\Band0]\r\n\r\n"
                + "[\\s17_Layout\\Band\\Bandx]\r\n\r\n" + oldColumn("ID", "Caption=Nr\r\n"),
            { w + "es werden keine Grids mit mehreren Baendern unterstuetzt",
                w + "Fehler beim Ermitteln der Band-Nummer, kein Integer" },
            [](const GridOnForm &g) { EXPECT_EQ(g.caption("ID"), "ID") << "reading stopped"; } },
        { "band without bracket", head + "[\\s17_Layout\\Band\\Band0\r\n" + oldColumn("ID", "Caption=Nr\r\n"),
            { w + "Fehler beim Ermitteln der Band-Nummer, schliessende Klammer fehlt" },
            [](const GridOnForm &g) { EXPECT_EQ(g.caption("ID"), "ID"); } },
        { "column without bracket",
            head + oldColumn("NAME", "Caption=N\r\n\r\n")
                + "[\\s17_Layout\\Columns\\s17_Layout_Col_ID\r\nCaption=Nr\r\n",
            { w + "Fehler beim Ermitteln der Spalte, schliessende Klammer fehlt" },
            [](const GridOnForm &g) {
                // Sections are applied as they are read, and a later error does not undo them.
                EXPECT_EQ(g.caption("NAME"), "N") << "what was applied stays";
                EXPECT_EQ(g.caption("ID"), "ID");
            } },
        { "unexpected lines", head.left(head.size() - 2) + "Farbe=rot\r\n\r\nlose=1\r\n[\\anders]\r\n",
            { w + "unerwartetes Schluesselwort : Farbe", w + "unerwartetes token : lose=1",
                w + "unerwartetes token : [\\anders]" },
            nullptr },
    };
    for (const OldLayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's recorder lives across the whole loop; without clearing it, a case would
        // see the warnings of those before it.
        io.clear();
        GridOnForm g(QStringLiteral("frmLayoutTest"));
        // A known starting width for the case that must leave it alone.
        g.grid->view()->setColumnWidth(g.column("ID"), 50);
        g.grid->setLayout(PATH, c.text);
        EXPECT_EQ(warnings(), c.warnings);
        // Calling an empty std::function would throw, and the last case has none.
        if (c.expect)
            c.expect(g);
    }
}

TEST_F(GridLayout, anOldLayoutOfABandedGridIsRefusedWithAnError)
{
    GridOnForm g(QStringLiteral("frmLayoutTest"));
    // A single band holding all five columns is enough for the refusal, which comes as an error
    // message and not as an internal warning. The caption stays, so nothing of the text was
    // applied.
    g.grid->setBands({ { QStringLiteral("Band"), { 0, 1, 2, 3, 4 } } });
    g.grid->setLayout(PATH, QStringLiteral("[\\s17_Layout]\r\n\r\n") + oldColumn("ID", "Caption=Nr\r\n"));
    EXPECT_EQ(g.caption("ID"), "ID");
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        QStringList { QStringLiteral("Die Konvertierung von Spalten wird für Tabellen mit Bands nicht unterstützt.\r\n"
                                     "frmLayoutTest.grdListe (TovkDBGrid)") });
}

TEST_F(GridLayout, anOldLayoutNeedsItsOwnPathAndSomeLines)
{
    GridOnForm g(QStringLiteral("frmLayoutTest"));
    // The older format is recognised by the path in its header. With another path the text is read
    // as the current format, where no section matches, so it changes nothing and gives no warning.
    g.grid->setLayout(QStringLiteral("anderer"), QStringLiteral("[\\s17_Layout]\r\nFitColumnsInGrid=1\r\n"));
    EXPECT_FALSE(g.grid->ovkGridOptions().testFlag(ovkFitColumnsInGridActive)) << "read as a layout of ours";
    EXPECT_TRUE(warnings().isEmpty());
    // Called directly, because setLayout handles an empty text itself with a different message.
    g.grid->LoadOldLayout(QStringList(), PATH);
    EXPECT_EQ(
        warnings(), QStringList { QStringLiteral("TovkDBGrid.LoadOldLayout : leere Liste wird nicht akzeptiert") });
}

TEST_F(GridLayout, theIniFileKeepsTheGridsViewBesideOtherSections)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("grid.ini"));
    {
        // The block destroys this object before the grid works on the same file.
        TIniFile ini(file);
        ini.WriteString(QStringLiteral("frmLayoutTest.grdAndere"), QStringLiteral("Caption"), QStringLiteral("x"));
    }
    GridOnForm written(QStringLiteral("frmLayoutTest"));
    written.grid->IniFileName = file;
    written.setCaption("NAME", QStringLiteral("aus der Datei"));
    written.grid->SaveGridToIniFile();
    // Saving again over existing sections must leave the file just as usable for loading and
    // deleting.
    written.grid->SaveGridToIniFile();

    GridOnForm fresh(QStringLiteral("frmLayoutTest"));
    fresh.grid->IniFileName = file;
    fresh.grid->LoadGridFromIniFile();
    EXPECT_EQ(fresh.caption("NAME"), "aus der Datei");
    // The flag is back to false once loading has ended.
    EXPECT_FALSE(fresh.grid->bLoadingFromIni);

    fresh.grid->DeleteIniSettings();
    QStringList sections;
    // A new object reads the file from disk, so the check does not depend on what the grid holds
    // in memory.
    TMemIniFile(file).ReadSections(sections);
    EXPECT_EQ(sections, QStringList { QStringLiteral("frmLayoutTest.grdAndere") });
    EXPECT_TRUE(warnings().isEmpty());
}

TEST_F(GridLayout, deletingTheIniSettingsErasesTheGridsOwnSectionsOnly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("grid.ini"));
    // Own sections are the grid's name alone or followed by "_Col_", in any case of letters, and
    // the older form with a leading backslash, an underscore between form and grid, and parts
    // below it.
    const QStringList own { "frmLayoutTest.grdListe", "frmLayoutTest.grdListe_Col_NAME",
        "FRMLAYOUTTEST.GRDLISTE_COL_BETRAG", "\\frmLayoutTest_grdListe",
        "\\frmLayoutTest_grdListe\\Columns\\grdListe_Col_NAME" };
    // These begin with the same letters, so comparing the beginning alone would delete them as
    // well: "grdListe2" and "grdListeAlt" are other grids. The last one has the grid's name on
    // another form.
    const QStringList others { "frmLayoutTest.grdListe2", "frmLayoutTest.grdListe2_Col_NAME",
        "frmLayoutTest.grdListeAlt", "frmLayoutTest.grdListeAlt_Col_NAME", "\\frmLayoutTest_grdListe2",
        "\\frmLayoutTest_grdListeAlt\\Band\\Band0", "frmAnders.grdListe" };
    {
        TIniFile ini(file);
        for (const QString &section : own + others)
            ini.WriteString(section, QStringLiteral("Caption"), QStringLiteral("x"));
    }
    GridOnForm g(QStringLiteral("frmLayoutTest"));
    g.grid->IniFileName = file;
    g.grid->DeleteIniSettings();
    QStringList sections;
    TMemIniFile(file).ReadSections(sections);
    EXPECT_EQ(sections, others);
    EXPECT_TRUE(warnings().isEmpty());
}

QString autoFilterText(const QString &version, const QString &active, const QString &filter)
{
    // The values go in unchecked, so a test can pass a wrong version or a broken filter.
    return QStringLiteral("[AutoFilter]\r\nVersion=") + version + QStringLiteral("\r\nFilterActive=") + active
        + QStringLiteral("\r\nFilter=") + filter + QStringLiteral("\r\n");
}

QString hexOf(const char *record)
{
    // Turns the bytes into two hex digits each, so "AB" becomes "Hex:4142". Quotes, equals signs
    // and line breaks thus cannot disturb the ini line.
    return QStringLiteral("Hex:") + QString::fromLatin1(QByteArray(record).toHex());
}

TEST_F(GridLayout, theAutoFilterTextGivesAFreshGridTheSameCriteria)
{
    GridOnForm g(QStringLiteral("frmLayoutTest"));
    EXPECT_EQ(g.grid->getAutoFilterString(), "") << "column filtering is off";
    g.grid->setAutoFilterOn(true);
    // Texts that would break a plain ini value: quotes, an equals sign, outer blanks, a line
    // break, and the empty text, which is a criterion of its own.
    const QMap<int, QStringList> filters { { g.column("NAME"), { "O'Brien", "\"Müller\"", "", " a=b ", "x\r\ny" } },
        { g.column("BETRAG"), { "1,5" } } };
    for (auto it = filters.cbegin(); it != filters.cend(); ++it)
        g.grid->setColumnFilter(it.key(), it.value());
    // Criteria must be carried over whether they are applied or switched off, and that state has
    // to come along with them.
    for (const bool active : { true, false }) {
        SCOPED_TRACE(active);
        g.grid->setAutoFilterActive(active);
        const QString text = g.grid->getAutoFilterString();
        EXPECT_TRUE(text.startsWith(QStringLiteral("[AutoFilter]\r\nVersion=1\r\nFilterActive=")));
        EXPECT_TRUE(text.contains(QStringLiteral("\r\nFilter=Hex:")));

        GridOnForm fresh(QStringLiteral("frmLayoutTest"));
        // Starts without ovkLoadAllRecords and with filtering off, so the checks after reading
        // show that the text switched both on.
        fresh.grid->SetovkGridOptions(ovkSortable | ovkFilterable);
        fresh.grid->Loaded();
        QAction *filterBy = fresh.grid->gridAction(QStringLiteral("actGrid99FilterBy"));
        ASSERT_NE(filterBy, nullptr);
        EXPECT_FALSE(filterBy->isChecked());
        fresh.grid->readAutoFilter(text);
        EXPECT_TRUE(fresh.grid->isAutoFilterOn());
        EXPECT_TRUE(filterBy->isChecked()) << "the menu item shows the filtering on";
        EXPECT_TRUE(fresh.grid->IsLoadAllRecords());
        EXPECT_EQ(fresh.grid->isAutoFilterActive(), active);
        // Column indexes can be compared directly because both grids have the same fields in the
        // same order.
        EXPECT_EQ(fresh.grid->columnFilters(), g.grid->columnFilters());
        // Five texts: the empty one has not been lost.
        EXPECT_EQ(fresh.grid->columnFilters().value(fresh.column("NAME")).size(), 5);
    }
    EXPECT_TRUE(warnings().isEmpty());
}

TEST_F(GridLayout, anAutoFilterTextThatCannotBeReadAppliesNoCriteria)
{
    const QString w = QStringLiteral("TovkDBGrid.readAutoFilter: ");
    const QString undecodable = w + "Filterkriterien nicht lesbar, verworfen";
    const struct {
        const char *name;
        QString text;
        QStringList warnings;
        bool filterOn;
    } cases[] = {
        { "blank", QStringLiteral("  "), {}, false },
        { "no auto-filter section", QStringLiteral("[Filter]\r\nVersion=1\r\n"), {}, false },
        { "version 2", autoFilterText("2", "1", hexOf("{\"version\":1,\"columns\":[]}")),
            { w + "ungueltige Version: 2" }, true },
        { "blank filter", autoFilterText("1", "1", ""), { w + "ini-Eintrag Filter ist leer" }, true },
        { "no hex prefix", autoFilterText("1", "1", "4142"), { undecodable }, true },
        { "no hex digits", autoFilterText("1", "1", "Hex:7G"), { undecodable }, true },
        { "odd digit count", autoFilterText("1", "1", "Hex:414"), { undecodable }, true },
        { "no record", autoFilterText("1", "1", hexOf("Kriterien")), { undecodable }, true },
        { "record of another version",
            autoFilterText("1", "1", hexOf("{\"version\":2,\"columns\":[{\"field\":\"NAME\",\"texts\":[\"A\"]}]}")),
            { undecodable }, true },
        { "texts no list",
            autoFilterText("1", "1", hexOf("{\"version\":1,\"columns\":[{\"field\":\"NAME\",\"texts\":\"A\"}]}")),
            { undecodable }, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        io.clear();
        GridOnForm g(QStringLiteral("frmLayoutTest"));
        // Gives the grid a criterion to lose, so that a failed reading can be told from one that
        // replaced it with nothing.
        g.grid->setColumnFilter(g.column("ID"), { "1" });
        g.grid->setAutoFilterActive(false);
        g.grid->readAutoFilter(c.text);
        EXPECT_EQ(warnings(), c.warnings);
        EXPECT_EQ(g.grid->isAutoFilterOn(), c.filterOn);
        EXPECT_EQ(g.grid->columnFilters(), (QMap<int, QStringList> { { g.column("ID"), { "1" } } }))
            << "the criteria there were stay";
    }
}

TEST_F(GridLayout, autoFilterCriteriaOfAFieldTheGridLacksAreLeftOut)
{
    GridOnForm g(QStringLiteral("frmLayoutTest"));
    // The unknown field is reported and skipped while the next entry still applies. "name" finds
    // NAME, so upper and lower case do not matter here.
    g.grid->readAutoFilter(autoFilterText("1", "1",
        hexOf("{\"version\":1,\"columns\":[{\"field\":\"WEG\",\"texts\":[\"x\"]},"
              "{\"field\":\"name\",\"texts\":[\"B\"]}]}")));
    EXPECT_EQ(g.grid->columnFilters(), (QMap<int, QStringList> { { g.column("NAME"), { "B" } } }));
    EXPECT_TRUE(g.grid->isAutoFilterActive());
    EXPECT_EQ(warnings(),
        QStringList {
            "TovkDBGrid.readAutoFilter: Die Spalte 'WEG' wurde nicht in der aktuellen Spaltenliste gefunden" });
}

} // namespace

#include "GridLayout_guitest.moc"
