// Match and pick cells of the feature tree on the cluster, with a definition file: the display text of a written
// key, a selection in place with its key and risk points, and the pick filter on the row's key.
#include "lib/featuretree/MerkmalShownRows.h"
#include "lib/featuretree/ovkMerkmalMatchEdit.h"
#include "lib/featuretree/ovkMerkmalsBaum.h"
#include "lib/source/ovkDatasource.h"
#include "tests/lib/selection/MatchFixture.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Each test gets a fresh form holding one tree with a single row, column and match cell, while the
// table is created once for the whole suite. A test that changes the table therefore has to undo
// the change. Tests adjust the cell first, then call show(), and drive it by keys or by switching
// the tree's mode.
class MerkmalMatchCells : public MatchFixture {
protected:
    static void SetUpTestSuite()
    {
        // The points are kept as text, so one row can carry a decimal comma ('1,5') and one no
        // number at all ('viel'). The column a01080201_sid is what a pick cell filters on: 11 fits
        // the first two rows, 21 only the third.
        createDatabase("CREATE TABLE t_mangel (sid integer, code varchar(20), bez varchar(60), punkte varchar(10),"
                       " a01080201_sid integer, deleted integer);"
                       "INSERT INTO t_mangel VALUES (1, 'M1', 'Leicht', '1,5', 11, 0), (2, 'M2', 'Schwer', '4', 11, 0),"
                       " (3, 'M3', 'Unklar', 'viel', 21, 0);");
    }
    void SetUp() override
    {
        MatchFixture::SetUp();
        // SID supplies the cell's key. The display fields are joined in the order given, with the
        // separator's <space> marks turned into blanks, so row 2 reads "Schwer / M2".
        writeDefinition(QStringLiteral("mangel.ini"),
            { QStringLiteral("[header]"), QStringLiteral("alias=MatchDef"), QStringLiteral("code=mangel"),
                QStringLiteral("[params]"), QStringLiteral("RefTableName=t_mangel"),
                QStringLiteral("FieldList=CODE;BEZ"), QStringLiteral("SearchField=BEZ"),
                QStringLiteral("ResultFields=SID;BEZ;PUNKTE"), QStringLiteral("DisplayFields=BEZ;CODE"),
                QStringLiteral("MultiDisplaySeparator=<space>/<space>"), QStringLiteral("FB_Filter=0") });
        auto *layout = new QVBoxLayout(&form);
        tree = new TovkCustomMerkmalsBaum(&form);
        layout->addWidget(tree);
        tree->SetConnection(conn.get());
        column = tree->AddColumn(QString(), QStringLiteral("Mangel"));
        tree->BeginUpdate();
        row = tree->AddItem(nullptr, QStringLiteral("Hygiene"));
        row->Key = 11;
        mangel = tree->AddEditor(row, column, etMatch);
        mangel->MatchDef = QStringLiteral("mangel");
        mangel->Alias = QStringLiteral("MANGEL");
        mangel->RiskType = rtMatch;
        // PUNKTE is also listed in the definition's ResultFields; the points come from the row
        // that was matched.
        mangel->RiskResultField = QStringLiteral("PUNKTE");
        tree->EndUpdate();
        form.resize(500, 300);
    }
    // Returns void because ASSERT_TRUE leaves a function by a plain return. Call it once the cell
    // is set up and before sending any key.
    void show()
    {
        form.show();
        form.activateWindow();
        // On a desktop the keys reach the window once it is active, which the window system makes it later.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        tree->Tree()->setFocus();
        // The cell must be the current one, since F2 and typed characters go to the focused widget
        // and act on the current cell.
        tree->Tree()->setCurrentIndex(tree->shownRows()->indexOf(mangel));
        QApplication::processEvents();
    }
    // Sets what the match dialog does when it opens: it moves to the row with this SID. Call it
    // before the key that opens the dialog. The lambda runs after this method has returned, so it
    // holds sid by value.
    void chooseSid(int sid)
    {
        dialog.choose = [sid](TovkDatasource &rows) { rows.LocateField(QStringLiteral("SID"), sid); };
    }

    QWidget form;
    TovkCustomMerkmalsBaum *tree = nullptr;
    TovkMerkmalColumn *column = nullptr;
    TovkMerkmalItem *row = nullptr;
    TovkMerkmalEditor *mangel = nullptr;
};

TEST_F(MerkmalMatchCells, aKeyWrittenIntoAShownCellShowsTheDefinitionsDisplayFields)
{
    mangel->setKeyValue(2);
    EXPECT_EQ(mangel->AsString(), "Schwer / M2");
    // With the row hidden, writing key 1 doesn't form a new text, so the text of key 2 stays.
    row->setVisible(false);
    mangel->setKeyValue(1);
    EXPECT_EQ(mangel->AsString(), "Schwer / M2") << "a hidden row keeps its value";
}

// A catalogue text holding ";" shows as the catalogue has it, in the cell as in its editor.
TEST_F(MerkmalMatchCells, aDisplayTextWithASemicolonShowsAsTheSelectionShowsIt)
{
    writeDefinition(QStringLiteral("mangeltext.ini"),
        { QStringLiteral("[header]"), QStringLiteral("alias=MatchDef"), QStringLiteral("code=mangeltext"),
            QStringLiteral("[params]"), QStringLiteral("RefTableName=t_mangel"), QStringLiteral("FieldList=CODE;BEZ"),
            QStringLiteral("SearchField=BEZ"), QStringLiteral("ResultFields=SID;BEZ"),
            QStringLiteral("DisplayFields=BEZ"), QStringLiteral("MultiDisplaySeparator=<space>/<space>"),
            QStringLiteral("FB_Filter=0") });
    db->exec(QStringLiteral("INSERT INTO t_mangel VALUES (9, 'M9', 'Reinigung; Desinfektion', '1', 11, 0)"));
    show();
    // The first definition shows one field, so its text can be checked literally. For the second,
    // which joins two fields, only the agreement between cell and editor is checked.
    for (const QString &definition : { QStringLiteral("mangeltext"), QStringLiteral("mangel") }) {
        mangel->MatchDef = definition;
        mangel->setKeyValue(9);
        if (definition == QLatin1String("mangeltext"))
            EXPECT_EQ(mangel->AsString().toStdString(), "Reinigung; Desinfektion");
        // The key is written before the editor opens, so the cell's text was formed without the
        // editor's help.
        tree->setMode(mmEdit);
        auto *edit = qobject_cast<TovkMerkmalMatchEdit *>(tree->InplaceEditor());
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(mangel->AsString().toStdString(), edit->text().toStdString()) << definition.toStdString();
        tree->setMode(mmNavigate);
    }
    // The table outlives this test, so the extra row is taken out again.
    db->exec(QStringLiteral("DELETE FROM t_mangel WHERE sid = 9"));
}

TEST_F(MerkmalMatchCells, aSelectionInPlaceTakesKeyTextAndRiskPoints)
{
    tree->Columns().setRisiko(true);
    show();
    chooseSid(1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QApplication::processEvents();
    ASSERT_EQ(dialog.shown.size(), 1);
    EXPECT_EQ(mangel->KeyType, ktSID);
    EXPECT_EQ(mangel->KeyValue(), qint64(1));
    EXPECT_EQ(mangel->AsString(), "Leicht / M1");
    // The text "1,5" is read with a decimal comma. The row has no other cell, so its sum is the
    // same 1.5.
    EXPECT_EQ(mangel->RiskPoints(), 1.5);
    EXPECT_EQ(row->RiskPoints(), 1.5);
    EXPECT_EQ(tree->GetKeyValueByAlias(QStringLiteral("MANGEL")), qint64(1));
}

// A cell that also takes texts outside the catalogue: an entry chosen from the catalogue gives its text and its key,
// a text typed and left gives itself with the empty key.
TEST_F(MerkmalMatchCells, aCellTakingFreeTextsShowsTheTextOfAChosenEntry)
{
    mangel->AcceptNoMatch = true;
    show();
    chooseSid(2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QApplication::processEvents();
    ASSERT_EQ(dialog.shown.size(), 1);
    EXPECT_EQ(mangel->KeyValue(), qint64(2));
    EXPECT_EQ(mangel->AsString().toStdString(), "Schwer / M2");
    EXPECT_EQ(mangel->RiskPoints(), 4);
    // Leaving and re-entering edit mode opens the editor on the stored entry, and its pointer is
    // fetched only after that.
    tree->setMode(mmNavigate);
    tree->setMode(mmEdit);
    auto *edit = qobject_cast<TovkMerkmalMatchEdit *>(tree->InplaceEditor());
    ASSERT_NE(edit, nullptr);
    // With everything selected, the typed text replaces "Schwer / M2" instead of being added to
    // it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Sonstiges"));
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(mangel->AsString().toStdString(), "Sonstiges");
    // The empty key of a free text is -1, not Null; the text alone keeps such a cell filled.
    EXPECT_EQ(mangel->KeyValue(), qint64(-1));
}

TEST_F(MerkmalMatchCells, aSearchTextTypedIntoTheCellIsMatchedWhenTabLeavesIt)
{
    show();
    // The key that opens the editor is also its first character: "s" here and "chw" afterwards
    // make "schw".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S);
    QApplication::processEvents();
    ASSERT_NE(qobject_cast<TovkMerkmalMatchEdit *>(tree->InplaceEditor()), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("chw"));
    auto *typed = qobject_cast<TovkMerkmalMatchEdit *>(tree->InplaceEditor());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->text(), "schw");
    EXPECT_TRUE(typed->isModified());
    EXPECT_EQ(QApplication::focusWidget(), typed);
    // Tab starts the search. "schw" fits only "Schwer" in BEZ, despite the different case, so row
    // 2 is taken directly.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(dialog.shown.isEmpty()) << "one row found, no dialog";
    EXPECT_EQ(mangel->KeyValue(), qint64(2));
    EXPECT_EQ(mangel->AsString(), "Schwer / M2");
    EXPECT_EQ(mangel->RiskPoints(), 4);
}

TEST_F(MerkmalMatchCells, aRequiredCellWhoseTextTheUserClearedFailsTheDutyCheck)
{
    mangel->Mode = emRequired;
    show();
    // The cell is filled first, so that its emptiness at the end comes from the user's clearing
    // and not from never having had a value.
    chooseSid(1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QApplication::processEvents();
    ASSERT_EQ(mangel->KeyValue(), qint64(1));
    auto *edit = qobject_cast<TovkMerkmalMatchEdit *>(tree->InplaceEditor());
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_TRUE(edit->isModified());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(mangel->AsString(), "");
    EXPECT_TRUE(mangel->IsEmpty()) << mangel->KeyValue().toString().toStdString();
    EXPECT_FALSE(tree->CheckDutyFields());
    QString missing;
    EXPECT_FALSE(tree->CheckDutyFieldsExt(missing));
    // The missing cell is reported by the caption of its row, followed by a CR LF.
    EXPECT_EQ(missing, "Hygiene\r\n");
}

TEST_F(MerkmalMatchCells, aResultFieldThatIsNoNumberCountsNoRiskPoints)
{
    // Row 3 of the table belongs to 21, so with the fixture's 11 the pick filter would leave it
    // out and the dialog could not find it.
    row->Key = 21;
    mangel->setEditorType(etPick);
    show();
    chooseSid(3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_EQ(mangel->KeyValue(), qint64(3));
    EXPECT_EQ(mangel->RiskPoints(), 0);
}

TEST_F(MerkmalMatchCells, thePickFilterTakesTheRowKeyOnlyAsAWholeNumber)
{
    mangel->setEditorType(etPick);
    struct Case {
        QVariant key;
        QString filter;
    };
    // The number 11 goes into the condition as it is. The text "11 or 1=1" is no whole number, so
    // the filter becomes "1 = 2", which no row fulfils.
    const Case cases[] = { { 11, "A01080201_SID = 11" }, { QStringLiteral("11 or 1=1"), "1 = 2" } };
    show();
    for (const Case &c : cases) {
        row->Key = c.key;
        tree->setMode(mmEdit);
        auto *edit = qobject_cast<TovkMerkmalMatchEdit *>(tree->InplaceEditor());
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->MatchControl()->Filter, c.filter);
        // Closing the editor makes the next round open it anew, with the filter formed from the
        // next key.
        tree->setMode(mmNavigate);
    }
}

} // namespace
