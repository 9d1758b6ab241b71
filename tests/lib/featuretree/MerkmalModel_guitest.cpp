// The feature tree's rows, columns and cells on their own: check points, emptiness, typed reads, the writes of
// Value and KeyValue for shown and hidden rows with and without an open in-place editor, SetValues with the trace
// parameters, risk points and the lists.
#include "lib/featuretree/MerkmalTreeHost.h"
#include "lib/featuretree/ovkMerkmalModel.h"
#include "lib/foundation/ovkContext.h"
#include "platform/core/Exception.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/ScopedHost.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// A control stand-in: rows are shown when a test gives them a node; one cell may have an open in-place editor,
// whose puts are recorded.
class RecordingTree : public MerkmalTreeHost {
public:
    TovkMerkmalItem *createItem(TovkMerkmalItems *AParent) override { return new TovkMerkmalItem(AParent); }
    // Drops the node as well as recording the row, so that a hidden row reads as not shown
    // afterwards.
    void freeNode(TovkMerkmalItem *AItem) override
    {
        freed.append(AItem);
        AItem->setNode(nullptr);
    }
    void rowChanged(TovkMerkmalItem *) override { }
    bool isExpanded(const TovkMerkmalItem *) const override { return false; }
    void cellChanged(TovkMerkmalEditor *AEditor) override { repainted.append(AEditor); }
    // Focus and open editor are the same thing here: both answers depend on the one pointer a test
    // sets.
    bool isFocused(const TovkMerkmalEditor *AEditor) const override { return AEditor == open; }
    bool inplaceOpenFor(const TovkMerkmalEditor *AEditor) const override { return AEditor == open; }
    // Values and keys go into one list, so its size counts both kinds of put. Nothing is written
    // back to the cell, which is why its text stays unchanged after a put.
    void inplacePutValue(TovkMerkmalEditor *, const QVariant &AValue) override { puts.append(AValue); }
    void inplacePutKey(TovkMerkmalEditor *, const QVariant &AKey) override { puts.append(AKey); }
    TovkCustomConnection *connection() const override { return nullptr; }
    // Forgets the cell when it goes, so that open doesn't point to a freed editor.
    void editorRemoved(TovkMerkmalEditor *AEditor) override
    {
        if (open == AEditor)
            open = nullptr;
    }

    QList<TovkMerkmalItem *> freed;
    QList<TovkMerkmalEditor *> repainted;
    QVariantList puts;
    // The cell whose in-place editor counts as open; null when there is none. Tests set it
    // directly.
    TovkMerkmalEditor *open = nullptr;
};

// Gives a non-null address that only marks a row as shown. It points to an int, not to a node, so
// it must never be dereferenced. Tests take it off the row again with setNode(nullptr).
MerkmalNode *someNode()
{
    static int node;
    return reinterpret_cast<MerkmalNode *>(&node);
}

// Holds the three collections without a real control or database. The rows and cells report to the
// recording tree, so a test can check both the cell's state and what the control was told.
class MerkmalModel : public testing::Test {
protected:
    // Adds a cell of the given type. A row or column left out is created new, so a call without
    // both can't hit a cell that already exists. Pass the row to put several cells into it.
    TovkMerkmalEditor *cell(TovkEditorType type, TovkMerkmalItem *row = nullptr, TovkMerkmalColumn *column = nullptr)
    {
        TovkMerkmalEditor *editor = editors.Add(row ? row : items.Add(), column ? column : columns.Add());
        editor->setEditorType(type);
        return editor;
    }
    // Writes a variant with its type, so that int(12) and qlonglong(12) differ in a comparison.
    // Validity is asked first, because an invalid QVariant also reports isNull() and would
    // otherwise be taken for Null.
    static QString describe(const QVariant &value)
    {
        if (!value.isValid())
            return QStringLiteral("unassigned");
        if (value.isNull())
            return QStringLiteral("Null");
        return QStringLiteral("%1(%2)").arg(QString::fromLatin1(value.typeName()), value.toString());
    }

    ScopedHost scopedHost;
    // Rows and cells keep a pointer to the tree, so it is declared before them. Members are
    // destroyed in reverse order: the cells go first, then the rows and columns, and the tree
    // after them.
    RecordingTree tree;
    TovkMerkmalColumns columns;
    TovkMerkmalItems items { &tree, nullptr };
    TovkMerkmalEditors editors { &tree };
};

// --- Check points -------------------------------------------------------------------------------------------------

TEST_F(MerkmalModel, checkCellsCountForARowByTheBitsOfTheirColumns)
{
    struct Case {
        int checkBit;
        int mask;
        bool counts;
    };
    // A column's bit counts when it is in the row's mask: 4 in 6 does, 4 in 2 doesn't. Bit 0
    // counts only for mask 0. A negative bit or a negative mask counts nothing, although -1 has
    // all bits set and a plain AND of 2 and -1 would give 2.
    const Case cases[] = { { 4, 6, true }, { 4, 2, false }, { 0, 0, true }, { 0, 2, false }, { -1, -1, false },
        { 2, -1, false }, { 8, 8, true } };
    for (const Case &c : cases) {
        TovkMerkmalItem *row = items.Add();
        TovkMerkmalEditor *check = cell(etCheck, row);
        check->Column()->setCheckBit(c.checkBit);
        check->setValue(true);
        // Both masks get the same value, so the two checks must agree in each case.
        row->KtrPktBits = c.mask;
        row->VerstossBits = c.mask;
        EXPECT_EQ(row->IsKtrPkt(), c.counts) << c.checkBit << " / " << c.mask;
        EXPECT_EQ(row->IsVerstoss(), c.counts) << c.checkBit << " / " << c.mask;
        // The bits still fit, but an unticked cell doesn't count.
        check->setValue(false);
        EXPECT_FALSE(row->IsKtrPkt());
    }
}

TEST_F(MerkmalModel, checkBitsAndMaxLengthsStayWithinTheirRanges)
{
    TovkMerkmalColumn *column = columns.Add();
    // Out-of-range values are moved to the nearest limit without raising: -7 becomes -1 and 40
    // becomes 32.
    column->setCheckBit(-7);
    EXPECT_EQ(column->CheckBit(), -1);
    column->setCheckBit(40);
    EXPECT_EQ(column->CheckBit(), 32);
    TovkMerkmalEditor *editor = cell(etText);
    editor->setMaxLength(-9);
    EXPECT_EQ(editor->MaxLength(), -1);
}

TEST_F(MerkmalModel, theWeightKeyComesFromTheFirstTickedCheckCellThatCounts)
{
    TovkMerkmalItem *row = items.Add();
    TovkMerkmalEditor *first = cell(etCheck, row);
    TovkMerkmalEditor *second = cell(etCheck, row);
    first->Column()->setCheckBit(1);
    second->Column()->setCheckBit(2);
    first->GewichtKeyValue = 11;
    second->GewichtKeyValue = 22;
    // Only the second cell's bit is in the mask: 2 & 2 is 2, while 1 & 2 is 0. As nothing is
    // ticked yet, there is no key at all.
    row->VerstossBits = 2;
    EXPECT_FALSE(row->GetGewichtKeyValue().isValid());
    second->setValue(true);
    // Both are ticked now, but the first cell's bit is in no mask, so it is passed over and the
    // second gives 22.
    first->setValue(true);
    EXPECT_EQ(row->GetGewichtKeyValue(), 22);
    // A cell counts through either mask. Bit 1 now counts through this one, and the first cell
    // comes before the second, so the key changes to 11.
    row->KtrPktBits = 1;
    EXPECT_EQ(row->GetGewichtKeyValue(), 11);
    row->KtrPktBits = -1;
    row->VerstossBits = -1;
    EXPECT_FALSE(row->GetGewichtKeyValue().isValid());
}

// --- Emptiness and typed reads ------------------------------------------------------------------------------------

TEST_F(MerkmalModel, emptinessFollowsTheCellType)
{
    struct Case {
        TovkEditorType type;
        QVariant value;
        QVariant key;
        bool empty;
    };
    // A date goes by its key alone: 0 and -700000 are empty although a text is there. A match cell
    // is empty with a Null key, or with key -1 and no text; -1 beside a text is a free entry and
    // filled. A pick cell without text is empty even with key 5.
    const Case cases[] = {
        { etText, QVariant(), QVariant(), true },
        { etText, merkmalNull(), QVariant(), true },
        { etText, QString(), QVariant(), true },
        { etText, QStringLiteral("a"), QVariant(), false },
        { etCheck, false, QVariant(), true },
        { etCheck, true, QVariant(), false },
        { etDate, QStringLiteral("01.02.2024"), -700000.0, true },
        { etDate, QStringLiteral("01.02.2024"), 0.0, true },
        { etDate, QStringLiteral("01.02.2024"), 45323.0, false },
        { etTime, QStringLiteral("x"), QVariant(), false },
        { etMatch, QStringLiteral("Text"), merkmalNull(), true },
        { etMatch, QStringLiteral("Text"), 5, false },
        { etMatch, QString(), QStringLiteral("-1"), true },
        { etMatch, QString(), qint64(-1), true },
        { etMatch, QStringLiteral("frei"), QStringLiteral("-1"), false },
        { etPick, QString(), 5, true },
        { etInt, QStringLiteral("3"), QVariant(), false },
        { etMemo, QString(), QVariant(), true },
    };
    for (const Case &c : cases) {
        TovkMerkmalEditor *editor = cell(c.type);
        // Value and key are stored separately, so that pairs can be set up which a normal write
        // would bring into line, such as a date text beside key 0.
        editor->storeValue(c.value);
        editor->storeKeyValue(c.key);
        EXPECT_EQ(editor->IsEmpty(), c.empty) << c.type << " " << describe(c.value).toStdString();
    }
}

TEST_F(MerkmalModel, typedReadsRaiseForTheWrongCellType)
{
    TovkMerkmalEditor *text = cell(etText);
    EXPECT_EQ(exceptionMessageOfClass<EovkException>([&] { text->AsBoolean(); }), "Editor ist kein Checkfeld.");
    EXPECT_EQ(
        exceptionMessageOfClass<EovkException>([&] { text->AsDateTime(); }), "Editor ist kein Datums- oder Zeitfeld.");
    EXPECT_EQ(
        exceptionMessageOfClass<EovkException>([&] { text->AsFloat(); }), "Editor ist kein Float- oder Integerfeld.");
    // A cell of the right type that was never written reads as 0 instead of raising.
    EXPECT_EQ(cell(etInt)->AsFloat(), 0);
    EXPECT_EQ(cell(etDate)->AsDateTime(), 0);
    TovkMerkmalEditor *check = cell(etCheck);
    // A check cell has three texts: "" before the first write, then "1" or "0".
    EXPECT_EQ(check->AsString(), "");
    check->setValue(true);
    EXPECT_EQ(check->AsString(), "1");
    check->setValue(false);
    EXPECT_EQ(check->AsString(), "0");
}

TEST_F(MerkmalModel, clearWithDefaultsFlagsTheDefaultExceptAnUntickedCheck)
{
    TovkMerkmalEditor *check = cell(etCheck);
    // An unticked default is the same as no default, so clearing to it leaves the flag off.
    check->DefaultValue = false;
    check->Clear(true);
    EXPECT_FALSE(check->IsDefault());
    check->DefaultValue = true;
    check->Clear(true);
    EXPECT_TRUE(check->IsDefault());
    EXPECT_TRUE(check->AsBoolean());
    TovkMerkmalEditor *text = cell(etText);
    text->DefaultValue = QStringLiteral("vor");
    text->Clear(true);
    EXPECT_TRUE(text->IsDefault());
    EXPECT_EQ(text->AsString(), "vor");
    // Writing a value ends the default state, even though DefaultValue itself is still set.
    text->setValue(QStringLiteral("neu"));
    EXPECT_FALSE(text->IsDefault());
    // Without defaults, both parts become unassigned, which is not the same as Null.
    text->Clear(false);
    EXPECT_FALSE(text->Value().isValid());
    EXPECT_FALSE(text->KeyValue().isValid());
}

// --- Writes -------------------------------------------------------------------------------------------------------

TEST_F(MerkmalModel, writingTheKeyFollowsTypeShownRowAndOpenEditor)
{
    struct Case {
        TovkEditorType type;
        bool shown;
        bool open;
        QVariant key;
        QString value; // describe() of Value afterwards
        QString keyAfter;
        int puts;
    };
    const QVariant date(45323.0); // 01.02.2024
    // Shown and not open: the text is formed from the key, so 1.5 gives "1,5" and half a day plus
    // one second gives 12:00:01. Text and check cells have no key; theirs becomes Null and the
    // text stays. Hidden: only the key is stored. Open: the key is stored and handed to the editor
    // in one put, and the text is left to the editor.
    const Case cases[] = {
        { etInt, true, false, 42, "QString(42)", "int(42)", 0 },
        { etInt, true, false, merkmalNull(), "Null", "Null", 0 },
        { etFloat, true, false, 1.5, "QString(1,5)", "double(1.5)", 0 },
        { etDate, true, false, date, "QString(01.02.2024)", "double(45323)", 0 },
        { etDate, true, false, -700000.0, "Null", "double(-7e+05)", 0 },
        { etTime, true, false, 0.5 + 1.0 / 86400, "QString(12:00:01)", "double(0.500011574074074)", 0 },
        { etTime, true, false, merkmalNull(), "Null", "Null", 0 },
        { etText, true, false, 7, "QString(alt)", "Null", 0 },
        { etCheck, true, false, 7, "QString(alt)", "Null", 0 },
        { etInt, false, false, 42, "QString(alt)", "int(42)", 0 },
        { etDate, false, false, date, "QString(alt)", "double(45323)", 0 },
        { etInt, true, true, 42, "QString(alt)", "int(42)", 1 },
        { etDate, true, true, date, "QString(alt)", "double(45323)", 1 },
    };
    for (const Case &c : cases) {
        TovkMerkmalItem *row = items.Add();
        TovkMerkmalEditor *editor = cell(c.type, row);
        // An earlier text makes it visible whether the write touched the value: "alt" afterwards
        // means it didn't.
        editor->storeValue(QStringLiteral("alt"));
        if (c.shown)
            row->setNode(someNode());
        tree.open = c.open ? editor : nullptr;
        tree.puts.clear();
        tree.repainted.clear();
        editor->setKeyValue(c.key);
        const std::string what
            = QStringLiteral("type %1 shown %2 open %3").arg(c.type).arg(c.shown).arg(c.open).toStdString();
        EXPECT_EQ(describe(editor->Value()), c.value) << what;
        EXPECT_EQ(describe(editor->KeyValue()), c.keyAfter) << what;
        EXPECT_EQ(tree.puts.size(), c.puts) << what;
        // A shown cell is repainted in every case, even when its text stays the same; a hidden one
        // never is.
        EXPECT_EQ(tree.repainted.contains(editor), c.shown) << what;
        // The row stays in the list for the later rounds, so its borrowed node is removed here.
        row->setNode(nullptr);
    }
}

TEST_F(MerkmalModel, aDateWrittenIntoAnEmptyShownCellShowsAndCountsAsFilled)
{
    TovkMerkmalItem *row = items.Add();
    TovkMerkmalEditor *date = cell(etDate, row);
    row->setNode(someNode());
    // The key may be a QDate as well as a day number, and emptiness must recognise both as a date.
    date->setKeyValue(QDate(2024, 2, 1));
    EXPECT_EQ(date->AsString(), "01.02.2024");
    EXPECT_FALSE(date->IsEmpty());
    row->setNode(nullptr);
}

TEST_F(MerkmalModel, writingTheValueReachesTheOpenEditorAndEndsTheDefault)
{
    TovkMerkmalItem *row = items.Add();
    TovkMerkmalEditor *text = cell(etText, row);
    text->SetIsDefault();
    text->setValue(QStringLiteral("verborgen"));
    EXPECT_FALSE(text->IsDefault());
    // The row has no node yet, so the value is stored without a put.
    EXPECT_TRUE(tree.puts.isEmpty());
    row->setNode(someNode());
    // Only now is there an editor to reach, so the list holds the second text and not the first.
    tree.open = text;
    text->setValue(QStringLiteral("offen"));
    EXPECT_EQ(tree.puts, QVariantList { QStringLiteral("offen") });
    row->setNode(nullptr);
}

// Which part wins depends on the type. Number, date and time cells form their text from the key
// and ignore the value passed in. Check, text, memo and label cells keep the value and set the key
// to Null. A match cell keeps both.
TEST_F(MerkmalModel, setValuesFormsTheValueFromTheKeyAndWritesTheTraceParameter)
{
    struct Case {
        TovkEditorType type;
        QVariant value;
        QVariant key;
        QString shown;
        QString keyAfter;
        QString trace; // "" when none is written
    };
    const Case cases[] = {
        { etCheck, 1, 5, "1", "Null", "1" },
        { etCheck, 0, QVariant(), "0", "Null", "0" },
        { etInt, QStringLiteral("x"), 12, "12", "int(12)", "12" },
        { etInt, QVariant(), qint64(2760912345), "2760912345", "qlonglong(2760912345)", "2760912345" },
        { etFloat, QStringLiteral("x"), 2.25, "2,25", "double(2.25)", "2,25" },
        { etDate, QStringLiteral("x"), QDate(2023, 12, 24), "24.12.2023", "QDate(2023-12-24)", "24.12.2023" },
        { etTime, QStringLiteral("x"), 0.75, "18:00", "double(0.75)", "18:00" },
        { etText, QStringLiteral("Wort"), 3, "Wort", "Null", "Wort" },
        { etMemo, QStringLiteral("Zeilen"), 3, "Zeilen", "Null", "Zeilen" },
        { etMatch, QStringLiteral("Anzeige"), QStringLiteral("K1"), "Anzeige", "QString(K1)", "K1" },
        { etLabel, QStringLiteral("Hinweis"), 3, "Hinweis", "Null", "" },
    };
    int n = 0;
    for (const Case &c : cases) {
        TovkMerkmalEditor *editor = cell(c.type);
        // Each case has a parameter name of its own, so a trace written by one case can't be read
        // as the result of another. The label's expected "" depends on that.
        editor->TraceParam = QStringLiteral("Spur%1").arg(++n);
        // The flag is set first, so that the check below shows SetValues ending it.
        editor->SetIsDefault();
        editor->SetValues(c.value, c.key);
        EXPECT_EQ(editor->AsString(), c.shown) << c.type;
        EXPECT_EQ(describe(editor->KeyValue()), c.keyAfter) << c.type;
        EXPECT_FALSE(editor->IsDefault());
        EXPECT_EQ(GlobalContext->GetTraceParam(editor->TraceParam, QString()), c.trace) << c.type;
    }
}

// --- Risk points --------------------------------------------------------------------------------------------------

TEST_F(MerkmalModel, riskPointsOfTheRowAreTheSumOfItsCellsByKind)
{
    TovkMerkmalItem *row = items.Add();
    TovkMerkmalEditor *fix = cell(etCheck, row);
    // A fixed cell carries points of its own, which count only while the cell is filled: 0 before
    // the tick, 5 after it.
    fix->RiskType = rtFix;
    fix->setRiskPoints(5);
    EXPECT_EQ(row->RiskPoints(), 0) << "an empty fixed cell counts nothing";
    fix->setValue(true);
    TovkMerkmalEditor *value = cell(etFloat, row);
    value->RiskType = rtValue;
    // A value cell counts the number it holds, here 2.5 formed from the key.
    value->SetValues(QVariant(), 2.5);
    TovkMerkmalEditor *match = cell(etMatch, row);
    match->RiskType = rtMatch;
    match->setRiskPoints(1);
    // The three kinds add up: 5 + 2.5 + 1 = 8.5.
    EXPECT_EQ(row->RiskPoints(), 8.5);
    EXPECT_TRUE(row->hasRiskEditor());
    // Clearing takes the points of both cells away, the ones set on the match cell included, and
    // leaves the fixed 5.
    match->Clear(false);
    value->Clear(false);
    EXPECT_EQ(row->RiskPoints(), 5);
    TovkMerkmalItem *plain = items.Add();
    cell(etText, plain);
    EXPECT_FALSE(plain->hasRiskEditor());
}

// --- Lists --------------------------------------------------------------------------------------------------------

TEST_F(MerkmalModel, findKeySearchesDepthFirstEachRowBeforeItsChildren)
{
    TovkMerkmalItem *top = items.Add();
    top->Key = 1;
    TovkMerkmalItem *child = top->Items().Add();
    child->Key = 2;
    TovkMerkmalItem *second = items.Add();
    // The same key as the child's. The child lies one level deeper but below the first row, so the
    // search meets it earlier.
    second->Key = 2;
    TovkMerkmalItem *found = nullptr;
    ASSERT_TRUE(items.FindKey(2, found));
    EXPECT_EQ(found, child);
    EXPECT_FALSE(items.FindKey(3, found));
    // A failed search sets the result to null instead of leaving the row found before.
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(child->ParentKey(), 1);
    EXPECT_TRUE(top->ParentKey().isNull());
    // The index counts within the row's own list: the second top row is 1, and the child is 0
    // although a row stands above it.
    EXPECT_EQ(second->AbsoluteIndex(), 1);
    EXPECT_EQ(child->AbsoluteIndex(), 0);
    // IndexOf looks at its own level only and doesn't search the rows below.
    EXPECT_EQ(items.IndexOf(child), -1);
}

// A row put in place of one of its own rows or of one below them would hold its own list: it and its rows would
// leave the tree in a ring. It stays where it is, and so does the row it was to replace.
TEST_F(MerkmalModel, aRowIsNotPutIntoAListBelowItself)
{
    TovkMerkmalItem *top = items.Add();
    TovkMerkmalItem *child = top->Items().Add();
    TovkMerkmalItem *grandchild = child->Items().Add();
    // Place 0 of the first list is the child, of the second the grandchild. Both lie below top, so
    // the ban must reach further than the direct rows.
    for (TovkMerkmalItems *below : { &top->Items(), &child->Items() }) {
        below->SetItem(0, top);
        EXPECT_EQ(items.Count(), 1);
        EXPECT_EQ(top->Parent(), &items);
        EXPECT_EQ(child->ParentItem(), top);
        EXPECT_EQ(grandchild->ParentItem(), child);
        EXPECT_EQ(grandchild->AbsoluteIndex(), 0);
    }
    // Elsewhere the row takes the place, which is freed.
    TovkMerkmalItem *second = items.Add();
    // This row only provides a place to take over.
    second->Items().Add();
    second->Items().SetItem(0, grandchild);
    EXPECT_EQ(grandchild->ParentItem(), second);
    // The moved row leaves its former list, so it is never held by two at once.
    EXPECT_EQ(child->Items().Count(), 0);
    EXPECT_EQ(second->Items().Count(), 1);
}

TEST_F(MerkmalModel, aSecondEditorForACellRaisesAndFindByKeysFindsTheFirst)
{
    TovkMerkmalItem *row = items.Add();
    row->Key = 10;
    TovkMerkmalColumn *column = columns.Add();
    column->Key = QStringLiteral("A");
    TovkMerkmalEditor *editor = cell(etText, row, column);
    // A cell is the pair of row and column, and each pair can have one editor only.
    EXPECT_EQ(exceptionMessageOfClass<EovkException>([&] { editors.Add(row, column); }),
        "Es existiert bereits ein Editor für diese Zelle.");
    TovkMerkmalEditor *found = nullptr;
    ASSERT_TRUE(editors.FindByKeys(10, QStringLiteral("A"), found));
    EXPECT_EQ(found, editor);
    EXPECT_FALSE(editors.FindByKeys(10, QStringLiteral("B"), found));
}

TEST_F(MerkmalModel, freeingARowOrAColumnFreesItsCellsAndHidingARowFreesItsNode)
{
    TovkMerkmalItem *row = items.Add();
    TovkMerkmalEditor *a = cell(etText, row);
    cell(etInt, row);
    TovkMerkmalItem *child = row->Items().Add();
    // This cell shares its column with the first cell but lies in the child row, so deleting the
    // column must reach into lower levels too.
    cell(etCheck, child, a->Column());
    EXPECT_EQ(editors.Count(), 3);
    columns.Delete(columns.indexOfColumn(a->Column()));
    // Two of the three cells were in the deleted column; the int cell in its own column is left.
    EXPECT_EQ(editors.Count(), 1);
    row->setNode(someNode());
    // Hiding gives the node back through the host, which records the row and clears its node.
    row->setVisible(false);
    EXPECT_EQ(tree.freed, QList<TovkMerkmalItem *> { row });
    EXPECT_EQ(row->Node(), nullptr);
    // Clearing the rows also takes the child row and the last cell with it.
    items.Clear();
    EXPECT_EQ(editors.Count(), 0);
}

TEST_F(MerkmalModel, aColumnOutsideACollectionRaises)
{
    // The constructor itself raises, so no column without a collection ever exists.
    EXPECT_EQ(exceptionMessageOfClass<EovkException>([] { TovkMerkmalColumn column(nullptr); }),
        "TovkMerkmalColumn darf nur mit TovkMerkmalColumns-Kollektionen verwendet werden.");
}

TEST_F(MerkmalModel, theColumnLayoutPutsTheFixedColumnsFirstAndOpensBandsByName)
{
    columns.setVerstoesse(true);
    columns.setRisiko(true);
    columns.setMainBandCaption(QStringLiteral("Merkmale"));
    TovkMerkmalColumn *a = columns.Add();
    // The same name as the main band, so the column joins that band and opens none.
    a->setBandName(QStringLiteral("Merkmale"));
    TovkMerkmalColumn *hidden = columns.Add();
    hidden->setVisible(false);
    TovkMerkmalColumn *b = columns.Add();
    b->setBandName(QStringLiteral("Prüfung"));
    const MerkmalTreeLayout layout = columns.RefreshColumns(true);
    EXPECT_EQ(layout.bands, (QStringList { QStringLiteral("Merkmale"), QStringLiteral("Prüfung") }));
    // Three fixed columns and the two visible added ones. The hidden column takes no place and
    // gets -1, so the last one follows directly at 4.
    ASSERT_EQ(layout.columns.size(), 5);
    EXPECT_EQ(layout.columns.at(1).width, 30);
    EXPECT_EQ(layout.columns.at(2).width, 10);
    EXPECT_EQ(a->Column(), 3);
    EXPECT_EQ(hidden->Column(), -1);
    EXPECT_EQ(b->Column(), 4);
    // "Prüfung" differs from the band before it, so it opens the second band, index 1.
    EXPECT_EQ(layout.columns.at(4).band, 1);
    EXPECT_EQ(layout.columns.at(2).kind, MerkmalTreeColumn::Risk);
    TovkMerkmalColumn *found = nullptr;
    // Find goes by the place in the layout, not by the index in the collection: the column at
    // place 4 is the third one added.
    EXPECT_TRUE(columns.Find(4, found));
    EXPECT_EQ(found, b);
}

} // namespace
