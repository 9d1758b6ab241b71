// The feature tree control as a form fills it and a clerk uses it: three levels of rows with every kind of cell,
// editing in place with the keys, duty checks, filters, expansion, colours, column widths and access by alias.
#include "lib/controls/AlignLayout.h"
#include "lib/controls/ControlState.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkDateEdit.h"
#include "lib/controls/ovkPanel.h"
#include "lib/controls/ovkSpinEdit.h"
#include "lib/controls/ovkSplitter.h"
#include "lib/controls/ovkTimeEdit.h"
#include "lib/featuretree/MerkmalBandHeader.h"
#include "lib/featuretree/MerkmalCellDelegate.h"
#include "lib/featuretree/MerkmalEditButtons.h"
#include "lib/featuretree/MerkmalShownRows.h"
#include "lib/featuretree/ovkMerkmalsBaum.h"
#include "lib/foundation/ovkContext.h"
#include "lib/grid/GridPrinting.h"
#include "lib/grid/TreeFlatModel.h"
#include "platform/core/DateTimeValue.h"
#include "platform/core/Exception.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PdfPages.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"

#include <QAbstractItemModelTester>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Places the tree between two line edits, so that Tab and Shift+Tab have somewhere to go when they
// leave it. SetUp leaves the tree empty and the form hidden: a test calls fill() for the standard
// rows and show() once it needs focus, keys or geometry.
class MerkmalsBaum : public testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&form);
        before = new QLineEdit(&form);
        before->setObjectName(QStringLiteral("davor"));
        tree = new TovkCustomMerkmalsBaum(&form);
        after = new QLineEdit(&form);
        after->setObjectName(QStringLiteral("danach"));
        layout->addWidget(before);
        layout->addWidget(tree, 1);
        layout->addWidget(after);
        form.resize(700, 500);
        // The tester listens to the signals of the row model and checks its consistency after each
        // change. In fatal mode a wrong insertion, removal or parent ends the test run, so every
        // test of this fixture also checks the model, even if it looks at something else.
        tester = std::make_unique<QAbstractItemModelTester>(
            tree->shownRows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    // Two feature columns "Ja" and "Wert"; rows: Kapitel 1 (Frage 1.1 with a child Detail 1.1.1), Kapitel 2
    // (Frage 2.1).
    void fill()
    {
        // The caption column is column 0 of the model, so "Ja" is column 1 and "Wert" column 2 as
        // long as no image, check point or risk column is switched on.
        ja = tree->AddColumn(QString(), QStringLiteral("Ja"));
        wert = tree->AddColumn(QString(), QStringLiteral("Wert"));
        tree->BeginUpdate();
        kapitel1 = tree->AddItem(nullptr, QStringLiteral("Kapitel 1"));
        // The keys are whole numbers that differ from row to row. The tests on parent keys and on
        // conditional duty groups count on these values.
        kapitel1->Key = 1;
        frage11 = tree->AddItem(kapitel1, QStringLiteral("Frage 1.1"));
        frage11->Key = 11;
        detail = tree->AddItem(frage11, QStringLiteral("Detail 1.1.1"));
        detail->Key = 111;
        kapitel2 = tree->AddItem(nullptr, QStringLiteral("Kapitel 2"));
        kapitel2->Key = 2;
        frage21 = tree->AddItem(kapitel2, QStringLiteral("Frage 2.1"));
        frage21->Key = 21;
        // Five cells in three rows; the two chapters have none. Read row by row and from left to
        // right, this is also the order in which Tab walks them.
        check11 = cell(frage11, ja, etCheck, QStringLiteral("F11_JA"));
        zahl11 = cell(frage11, wert, etInt, QStringLiteral("F11_WERT"));
        datum = cell(detail, wert, etDate, QStringLiteral("DETAIL_DATUM"));
        check21 = cell(frage21, ja, etCheck, QStringLiteral("F21_JA"));
        text21 = cell(frage21, wert, etText, QStringLiteral("F21_TEXT"));
        tree->EndUpdate();
        // Comes after the end of the update and opens all rows. The focus and Tab tests need that,
        // since cells in collapsed rows are passed over.
        tree->ExpandAll();
    }
    // The place must still be free, because AddEditor raises for a second editor in the same cell.
    // The alias is set afterwards and is what the tree's access by alias looks for.
    TovkMerkmalEditor *cell(TovkMerkmalItem *row, TovkMerkmalColumn *column, TovkEditorType type, const QString &alias)
    {
        TovkMerkmalEditor *editor = tree->AddEditor(row, column, type);
        editor->Alias = alias;
        return editor;
    }
    void show()
    {
        form.show();
        form.activateWindow();
        // On a desktop the keys reach the window once it is active, which the window system makes it later.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // The row of the cell must be visible, or there is no valid index to make current. This moves
    // the focus only; tests that want an open editor call setMode(mmEdit) or press a key
    // afterwards.
    void focusOn(TovkMerkmalEditor *editor)
    {
        tree->Tree()->setFocus();
        tree->Tree()->setCurrentIndex(tree->shownRows()->indexOf(editor));
        QApplication::processEvents();
    }
    // The key goes to whatever widget has the focus at that moment, the tree or an open cell
    // editor, so two presses in a row may reach different widgets. Pending events are processed
    // before returning, so that the next line sees the effect.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = QString())
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        Q_UNUSED(text)
        QApplication::processEvents();
    }
    TovkMerkmalEditor *focused() const { return tree->FocusedEditor(); }

    // The order of the members matters, since they are destroyed from the last to the first: the
    // tester goes before the form deletes the tree and its model, and the form goes before the
    // scripted dialogs and the host.
    ScopedHost host;
    InstalledScriptedIO io;
    QWidget form;
    QLineEdit *before = nullptr;
    QLineEdit *after = nullptr;
    // Owned by the form as its child widget, like the two line edits. A test that deletes the tree
    // itself must reset the tester first.
    TovkCustomMerkmalsBaum *tree = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
    // The pointers from here on are null until fill() has run. The tree owns the objects, so
    // clearing the rows or columns leaves these pointers stale until the next fill().
    TovkMerkmalColumn *ja = nullptr;
    TovkMerkmalColumn *wert = nullptr;
    TovkMerkmalItem *kapitel1 = nullptr;
    TovkMerkmalItem *frage11 = nullptr;
    TovkMerkmalItem *detail = nullptr;
    TovkMerkmalItem *kapitel2 = nullptr;
    TovkMerkmalItem *frage21 = nullptr;
    TovkMerkmalEditor *check11 = nullptr;
    TovkMerkmalEditor *zahl11 = nullptr;
    TovkMerkmalEditor *datum = nullptr;
    TovkMerkmalEditor *check21 = nullptr;
    TovkMerkmalEditor *text21 = nullptr;
};

// --- Building -----------------------------------------------------------------------------------------------------

TEST_F(MerkmalsBaum, theTreeShowsTheVisibleRowsWithTheirCellTexts)
{
    fill();
    tree->Columns().setMainCaption(QStringLiteral("Merkmal"));
    // Only the key is given; the cell derives its text "42" from it, which the model returns
    // below.
    zahl11->SetValues(QVariant(), 42);
    show();
    const MerkmalShownRows *rows = tree->shownRows();
    ASSERT_EQ(rows->columnCount(), 3);
    EXPECT_EQ(rows->headerData(0, Qt::Horizontal).toString(), "Merkmal");
    EXPECT_EQ(rows->headerData(2, Qt::Horizontal).toString(), "Wert");
    // Without a parent index the count covers the top level only: the two chapters, not all five
    // rows.
    ASSERT_EQ(rows->rowCount(), 2);
    const QModelIndex frage = rows->indexOf(frage11, 2);
    EXPECT_EQ(frage.data().toString(), "42");
    EXPECT_EQ(rows->indexOf(detail).parent(), rows->indexOf(frage11));
    // Hiding takes the row out of the model altogether. Its index becomes invalid and Kapitel 2
    // counts no children, although the row still stands in its list.
    frage21->setVisible(false);
    EXPECT_FALSE(rows->indexOf(frage21).isValid());
    EXPECT_EQ(rows->rowCount(rows->indexOf(kapitel2)), 0);
}

TEST_F(MerkmalsBaum, bandsSpanTheirColumnsOverTheCaptions)
{
    fill();
    // The form is not shown yet, so isVisible() would be false in either case; isVisibleTo() asks
    // whether the header would appear with the form.
    EXPECT_FALSE(tree->BandHeader()->isVisibleTo(&form)) << "no band has a caption";
    tree->Columns().setMainBandCaption(QStringLiteral("Merkmal"));
    // The same name as the band of the caption column next to it, so both columns share one band.
    // "Wert" has another name and starts the second one.
    ja->setBandName(QStringLiteral("Merkmal"));
    wert->setBandName(QStringLiteral("Ergebnis"));
    show();
    MerkmalBandHeader *bands = tree->BandHeader();
    ASSERT_TRUE(bands->isVisible());
    EXPECT_EQ(bands->bands(), (QStringList { QStringLiteral("Merkmal"), QStringLiteral("Ergebnis") }));
    const QRect first = bands->bandRect(0);
    const QRect second = bands->bandRect(1);
    EXPECT_EQ(first.width(), tree->Tree()->columnWidth(0) + tree->Tree()->columnWidth(1));
    // QRect::right() is the last pixel inside the rectangle, so the next band starts one further
    // on, without gap or overlap.
    EXPECT_EQ(second.left(), first.right() + 1);
    EXPECT_EQ(second.width(), tree->Tree()->columnWidth(2));
}

TEST_F(MerkmalsBaum, columnsAddedInsideAnUpdateAreBuiltWhenItEnds)
{
    tree->BeginUpdate();
    tree->AddColumn(QString(), QStringLiteral("Ja"));
    tree->AddColumn(QString(), QStringLiteral("Nein"));
    EXPECT_EQ(tree->shownRows()->columnCount(), 1) << "the caption column only";
    tree->EndUpdate();
    // The caption column plus the two added ones, which puts "Nein" at index 2.
    ASSERT_EQ(tree->shownRows()->columnCount(), 3);
    EXPECT_EQ(tree->shownRows()->headerData(2, Qt::Horizontal).toString(), "Nein");
}

// A form's own row class, which the control's lists create.
class Pruefpunkt : public TovkMerkmalItem {
public:
    using TovkMerkmalItem::TovkMerkmalItem;
    // A member that the base class lacks: reading it shows that a complete derived object was
    // created.
    QString norm = QStringLiteral("LMHV");
};

// Overriding GetItemClass is all a form has to do to get its own rows. The list that asks for the
// row is passed on to the row's constructor.
class PruefBaum : public TovkCustomMerkmalsBaum {
public:
    using TovkCustomMerkmalsBaum::TovkCustomMerkmalsBaum;
    TovkMerkmalItem *GetItemClass(TovkMerkmalItems *AParent) override { return new Pruefpunkt(AParent); }
};

TEST_F(MerkmalsBaum, theListsCreateRowsOfTheControlsRowClass)
{
    PruefBaum own;
    TovkMerkmalItem *top = own.AddItem(nullptr, QStringLiteral("Oben"));
    // The second row is created by the list of the first one, not by the list of the control, so
    // both levels are shown to use the same factory method.
    TovkMerkmalItem *child = own.AddItem(top, QStringLiteral("Unten"));
    ASSERT_NE(dynamic_cast<Pruefpunkt *>(top), nullptr);
    ASSERT_NE(dynamic_cast<Pruefpunkt *>(child), nullptr);
    EXPECT_EQ(static_cast<Pruefpunkt *>(child)->norm, "LMHV");
}

TEST_F(MerkmalsBaum, movingARowTakesItIntoTheNewListWithParentAndPosition)
{
    fill();
    // Position 0 puts the row in front of Frage 1.1, which moves to position 1. The parent key
    // follows the new parent and becomes 1, the key of Kapitel 1.
    tree->MoveItem(frage21, kapitel1, 0);
    EXPECT_EQ(frage21->ParentItem(), kapitel1);
    EXPECT_EQ(frage21->Position(), 0);
    EXPECT_EQ(frage11->Position(), 1);
    EXPECT_EQ(kapitel2->Items().Count(), 0);
    EXPECT_EQ(frage21->ParentKey(), 1);
    EXPECT_EQ(tree->shownRows()->indexOf(frage21).parent(), tree->shownRows()->indexOf(kapitel1));
}

TEST_F(MerkmalsBaum, aRowIsNotMovedOntoItselfOrOneOfItsDescendants)
{
    fill();
    // The targets are the row itself, its child and its grandchild. Moving a row below itself
    // would close a ring and cut the branch off from the top level.
    for (TovkMerkmalItem *target : { kapitel1, frage11, detail }) {
        SCOPED_TRACE(target->Caption().toStdString());
        tree->MoveItem(kapitel1, target, -1);
        // The refusal raises nothing and leaves the structure as it was: same parents, same
        // position, two top rows, and the deepest row is still in the model.
        EXPECT_EQ(kapitel1->ParentItem(), nullptr);
        EXPECT_EQ(kapitel1->Position(), 0);
        EXPECT_EQ(frage11->ParentItem(), kapitel1);
        EXPECT_EQ(detail->ParentItem(), frage11);
        EXPECT_EQ(detail->Items().Count(), 0);
        EXPECT_EQ(tree->Items().Count(), 2);
        EXPECT_TRUE(tree->shownRows()->indexOf(detail).isValid());
    }
}

TEST_F(MerkmalsBaum, aFormFillsThreeLevelsWithEveryCellTypeEditsInPlaceAndReadsBackByAlias)
{
    TovkMerkmalColumn *a = tree->AddColumn(QString(), QStringLiteral("A"));
    TovkMerkmalColumn *b = tree->AddColumn(QString(), QStringLiteral("B"));
    TovkMerkmalColumn *c = tree->AddColumn(QString(), QStringLiteral("C"));
    TovkMerkmalColumn *d = tree->AddColumn(QString(), QStringLiteral("D"));
    tree->BeginUpdate();
    TovkMerkmalItem *top = tree->AddItem(nullptr, QStringLiteral("Ebene 1"));
    TovkMerkmalItem *middle = tree->AddItem(top, QStringLiteral("Ebene 2"));
    TovkMerkmalItem *bottom = tree->AddItem(middle, QStringLiteral("Ebene 3"));
    cell(top, a, etCheck, QStringLiteral("CHECK"));
    cell(top, b, etInt, QStringLiteral("INT"));
    cell(top, c, etFloat, QStringLiteral("FLOAT"));
    // A label cannot be edited, so Tab passes it over and goes from the number in column C
    // straight to the date in the next row.
    cell(top, d, etLabel, QStringLiteral("LABEL"))->SetValues(QStringLiteral("Hinweis"), QVariant());
    cell(middle, a, etDate, QStringLiteral("DATE"));
    cell(middle, b, etTime, QStringLiteral("TIME"));
    cell(middle, c, etText, QStringLiteral("TEXT"));
    cell(middle, d, etMemo, QStringLiteral("MEMO"));
    // Text and key are independent here: the cell shows the name, while the key holds the number
    // that belongs to it.
    cell(bottom, a, etMatch, QStringLiteral("MATCH"))->SetValues(QStringLiteral("Gaststätte"), 4711);
    cell(bottom, b, etPick, QStringLiteral("PICK"))->SetValues(QStringLiteral("Imbiss"), QStringLiteral("K7"));
    tree->EndUpdate();
    tree->ExpandAll();
    show();
    // The focus starts in front of the tree, so the first Tab enters it at the check cell and
    // Space ticks that cell.
    before->setFocus();
    // The clerk tabs in and fills the cells one after the other.
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    press(Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
    // The comma is the decimal sign. The cell keeps the typed text "3,25" as its value and the
    // number 3.25 as its key.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(",25"));
    press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("24.12.2025"));
    press(Qt::Key_Tab);
    // Typed without a colon; the editor's own format turns the four digits into "08:30".
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0830"));
    press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Befund"));
    press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Zeile"));
    // Escape ends the editing but does not take the typing back: the memo still reads "Zeile"
    // below.
    press(Qt::Key_Escape);

    // These two give the two sides of a cell: the value is mostly the text shown, the key is the
    // typed content behind it.
    const auto value = [&](const char *alias) { return tree->GetValueByAlias(QString::fromLatin1(alias)); };
    const auto key = [&](const char *alias) { return tree->GetKeyValueByAlias(QString::fromLatin1(alias)); };
    EXPECT_EQ(value("CHECK"), true);
    EXPECT_EQ(value("INT").toString(), "12");
    EXPECT_EQ(key("INT"), qint64(12));
    EXPECT_EQ(value("FLOAT").toString(), "3,25");
    EXPECT_EQ(key("FLOAT"), 3.25);
    EXPECT_EQ(value("DATE").toString(), "24.12.2025");
    // The key of a date cell is a date-time number counted in days, which has to be converted
    // before it can be compared with a QDate.
    EXPECT_EQ(qDateFromDateTime(key("DATE").toDouble()), QDate(2025, 12, 24));
    EXPECT_EQ(value("TIME").toString(), "08:30");
    // A time is stored as a fraction of the day: 08:30 is 8.5 hours of 24.
    EXPECT_DOUBLE_EQ(key("TIME").toDouble(), 8.5 / 24);
    EXPECT_EQ(value("TEXT").toString(), "Befund");
    EXPECT_EQ(value("MEMO").toString(), "Zeile");
    EXPECT_EQ(value("LABEL").toString(), "Hinweis");
    EXPECT_EQ(value("MATCH").toString(), "Gaststätte");
    EXPECT_EQ(key("MATCH"), 4711);
    EXPECT_EQ(key("PICK").toString(), "K7");
    EXPECT_EQ(tree->shownRows()->indexOf(bottom).parent().parent(), tree->shownRows()->indexOf(top));
}

// --- Alias access -------------------------------------------------------------------------------------------------

TEST_F(MerkmalsBaum, aRowFreedWithItsChildrenLeavesItsListAndTheTree)
{
    fill();
    show();
    focusOn(zahl11);
    tree->setMode(mmEdit);
    ASSERT_EQ(tree->inplaceCell(), zahl11);
    // The row is deleted directly, without an update around it and while one of its cells is being
    // edited. It has to leave its list, take its child and the cells of both with it, and close
    // the open editor.
    delete frage11;
    QApplication::processEvents();
    EXPECT_EQ(tree->InplaceEditor(), nullptr);
    EXPECT_EQ(kapitel1->Items().Count(), 0);
    // Three of the five cells belonged to the deleted branch: two in Frage 1.1 and one in Detail
    // 1.1.1.
    EXPECT_EQ(tree->Editors().Count(), 2) << "the cells of the row and of its child went with them";
    // A new row in the same list shows that the list holds no trace of the deleted one: its count
    // is 1 and its first entry is the new row.
    tree->BeginUpdate();
    tree->AddItem(kapitel1, QStringLiteral("Frage 1.2"));
    tree->EndUpdate();
    EXPECT_EQ(kapitel1->Items().Count(), 1);
    EXPECT_EQ(kapitel1->Items().GetItem(0)->Caption(), "Frage 1.2");
    EXPECT_TRUE(tree->AliasExists(QStringLiteral("F21_JA")));
    EXPECT_FALSE(tree->AliasExists(QStringLiteral("F11_WERT")));
}

TEST_F(MerkmalsBaum, aliasesReadAndWriteTheCellsAndUnknownOnesRaise)
{
    fill();
    EXPECT_TRUE(tree->AliasExists(QStringLiteral("F11_WERT")));
    // The spelling counts: aliases are compared with upper and lower case kept apart.
    EXPECT_FALSE(tree->AliasExists(QStringLiteral("f11_wert")));
    // The arguments are value, key and default flag. With a null value and the key 7 the text is
    // taken from the key, so both sides read 7.
    tree->SetValueByAlias(QStringLiteral("F11_WERT"), merkmalNull(), 7, false);
    EXPECT_EQ(tree->GetValueByAlias(QStringLiteral("F11_WERT")).toString(), "7");
    EXPECT_EQ(tree->GetKeyValueByAlias(QStringLiteral("F11_WERT")), 7);
    // The other way round: a text without a key, and the last argument marks it as a default
    // rather than an entry.
    tree->SetValueByAlias(QStringLiteral("F21_TEXT"), QStringLiteral("Vorgabe"), merkmalNull(), true);
    EXPECT_TRUE(text21->IsDefault());
    EXPECT_EQ(exceptionMessageOfClass<EovkException>([&] { tree->GetValueByAlias(QStringLiteral("XY")); }),
        "Alias 'XY' wurde nicht gefunden.");
}

// --- Duty checks --------------------------------------------------------------------------------------------------

TEST_F(MerkmalsBaum, aTreeWithoutEditorsPassesTheDutyCheck)
{
    // Starts with a text, so that the check has to empty the string and cannot just leave it or
    // append to it.
    QString missing = QStringLiteral("alt");
    EXPECT_TRUE(tree->CheckDutyFieldsExt(missing));
    EXPECT_EQ(missing, "");
    EXPECT_TRUE(tree->CheckDutyFields());
}

TEST_F(MerkmalsBaum, emptyDutyCellsGiveOneLinePerRowInTheOrderOfTheRows)
{
    fill();
    // The modes are set from the bottom row upwards, yet the report follows the order of the rows,
    // not the order of these calls.
    check21->Mode = emRequired;
    text21->Mode = emRequired;
    datum->Mode = emRequired;
    zahl11->Mode = emRequired;
    // Fills the only duty cell of Frage 1.1, so this row is not reported.
    zahl11->SetValues(QVariant(), 3);
    QString missing;
    EXPECT_FALSE(tree->CheckDutyFieldsExt(missing));
    // Frage 2.1 has two empty duty cells but gets one line. Every line ends with CR LF, the last
    // one too.
    EXPECT_EQ(missing, "Detail 1.1.1\r\nFrage 2.1\r\n");
    EXPECT_FALSE(tree->CheckDutyFields());
    // Hidden rows keep their place.
    tree->Filter(0, QStringLiteral("Kapitel 2"));
    // The filter has hidden the row of the date cell. The duty check still reports it, and in the
    // same place as before.
    EXPECT_FALSE(datum->Item()->Visible());
    EXPECT_FALSE(tree->CheckDutyFieldsExt(missing));
    EXPECT_EQ(missing, "Detail 1.1.1\r\nFrage 2.1\r\n");
}

TEST_F(MerkmalsBaum, aFilledRadioGroupCellOfTheRowSatisfiesItsDutyCells)
{
    fill();
    check21->Mode = emRequired;
    text21->Mode = emRequired;
    check21->RadioGroup = 1;
    text21->RadioGroup = 1;
    // The text is filled and the check cell stays empty. Because both are in radio group 1 of the
    // same row, one filled cell is enough for the two.
    text21->setValue(QStringLiteral("gefüllt"));
    QString missing;
    EXPECT_TRUE(tree->CheckDutyFieldsExt(missing));
    EXPECT_TRUE(tree->CheckDutyFields());
}

TEST_F(MerkmalsBaum, aDutyGroupNeedsOneFilledMemberAnywhere)
{
    fill();
    // Neither cell is required by its own mode; the duty comes from the shared group number alone.
    // The two members stand in different chapters.
    check11->DutyGroup = 5;
    text21->DutyGroup = 5;
    QString missing;
    EXPECT_FALSE(tree->CheckDutyFieldsExt(missing));
    // The line names the parent row of the first empty member.
    EXPECT_EQ(missing, "Kapitel 1\r\n");
    EXPECT_FALSE(tree->CheckDutyFields());
    // One filled member settles the group, so the check cell in the other chapter may stay empty.
    text21->setValue(QStringLiteral("x"));
    EXPECT_TRUE(tree->CheckDutyFieldsExt(missing));
    EXPECT_TRUE(tree->CheckDutyFields());
}

TEST_F(MerkmalsBaum, anEmptyConditionalGroupExemptsItsRowsFromTheDutyCheck)
{
    fill();
    // Frage 2.1 is switched by group 21, whose switch cell is its own check cell.
    check21->ConditionalDutyGroup = 21;
    // The group number 21 equals the key of this row, which ties the row to its switch. With the
    // switch empty the missing text is no fault; once it is ticked, the same empty text is
    // reported.
    text21->Mode = emRequired;
    QString missing;
    EXPECT_TRUE(tree->CheckDutyFieldsExt(missing)) << missing.toStdString();
    EXPECT_FALSE(tree->CheckDutyFields()) << "the short form ignores the conditional groups";
    check21->setValue(true);
    EXPECT_FALSE(tree->CheckDutyFieldsExt(missing));
    EXPECT_EQ(missing, "Frage 2.1\r\n");
}

// A row without a whole-number key is exempted by its own empty switch only, not by that of another such row.
TEST_F(MerkmalsBaum, rowsWithoutAKeyDoNotExemptEachOther)
{
    // Four ways to have no whole number as a key: unassigned, null, an empty text and a text that
    // is no number.
    const QVariant keys[] = { QVariant(), merkmalNull(), QString(), QStringLiteral("K1") };
    TovkMerkmalColumn *schalter = tree->AddColumn(QString(), QStringLiteral("Schalter"));
    TovkMerkmalColumn *pflicht = tree->AddColumn(QString(), QStringLiteral("Pflicht"));
    for (const QVariant &key : keys) {
        const std::string what = key.isValid() ? key.typeName() + (" " + key.toString().toStdString()) : "unassigned";
        tree->BeginUpdate();
        TovkMerkmalItem *switched = tree->AddItem(nullptr, QStringLiteral("Geschaltet"));
        TovkMerkmalItem *plain = tree->AddItem(nullptr, QStringLiteral("Ohne Schalter"));
        tree->EndUpdate();
        // Both rows get the same key, so a check that told rows apart by their keys would exempt
        // the second row together with the first.
        switched->Key = key;
        plain->Key = key;
        // This switch stays empty, which exempts its own row although the text beside it is
        // missing. The row without a switch has the same missing text and must be the one
        // reported.
        tree->AddEditor(switched, schalter, etCheck)->ConditionalDutyGroup = 7;
        tree->AddEditor(switched, pflicht, etText)->Mode = emRequired;
        tree->AddEditor(plain, pflicht, etText)->Mode = emRequired;
        QString missing;
        EXPECT_FALSE(tree->CheckDutyFieldsExt(missing)) << what;
        EXPECT_EQ(missing.toStdString(), "Ohne Schalter\r\n") << what;
        // Removes both rows, so that the next kind of key is checked on its own. The two columns
        // are kept for all rounds.
        tree->Items().Clear();
    }
}

// --- Radio groups and trace parameters ----------------------------------------------------------------------------

TEST_F(MerkmalsBaum, fillingACellOfARadioGroupClearsTheOthersAcrossTheControl)
{
    fill();
    // The two check cells stand in different chapters: unlike the satisfying of duty cells, the
    // clearing is not limited to one row.
    check11->RadioGroup = 1;
    check21->RadioGroup = 1;
    check21->TraceParam = QStringLiteral("F21");
    show();
    check11->setValue(true);
    focusOn(check21);
    tree->setMode(mmEdit);
    auto *box = qobject_cast<QCheckBox *>(tree->InplaceEditor());
    ASSERT_NE(box, nullptr);
    // Setting the box in the open editor makes it report a change, as a click does. From there the
    // cell gets its value, the other member of the group is cleared and the trace parameter is
    // written as "1".
    box->setChecked(true);
    EXPECT_TRUE(check21->AsBoolean());
    EXPECT_TRUE(check11->IsEmpty());
    EXPECT_EQ(GlobalContext->GetTraceParam(QStringLiteral("F21"), QString()), "1");
}

// --- Filters ------------------------------------------------------------------------------------------------------

TEST_F(MerkmalsBaum, aTextFilterKeepsTheParentsOfMatchingRows)
{
    fill();
    // The search is in column 0, the captions, and ignores case. Only Detail 1.1.1 contains the
    // text; the two rows above it stay because it could not be reached without them.
    tree->Filter(0, QStringLiteral("detail"));
    EXPECT_TRUE(kapitel1->Visible());
    EXPECT_TRUE(frage11->Visible());
    EXPECT_TRUE(detail->Visible());
    EXPECT_FALSE(kapitel2->Visible());
    EXPECT_FALSE(frage21->Visible());
    EXPECT_EQ(tree->shownRows()->rowCount(), 1);
}

TEST_F(MerkmalsBaum, theDutyFilterWithoutDutyCellsShowsNothingOrTellsAndShowsAll)
{
    fill();
    // No cell is a duty cell yet, so the filter finds nothing. In this mode that means an empty
    // tree and no message.
    tree->Filter(fmDuty, emShowNone);
    EXPECT_EQ(tree->shownRows()->rowCount(), 0);
    EXPECT_TRUE(io.texts(QStringLiteral("Info")).isEmpty());
    // The same empty result in the other mode: the message appears and both chapters are shown
    // again.
    tree->Filter(fmDuty, emMessage);
    EXPECT_EQ(io.texts(QStringLiteral("Info")), QStringList { QStringLiteral("Es wurden keine Einträge gefunden.") });
    EXPECT_EQ(tree->shownRows()->rowCount(), 2);
    // Now one cell qualifies, so the filter keeps its row with the rows above it, and Kapitel 2
    // goes.
    datum->Mode = emRequired;
    tree->Filter(fmDuty, emShowNone);
    EXPECT_EQ(tree->shownRows()->rowCount(), 1);
    EXPECT_TRUE(detail->Visible());
    EXPECT_FALSE(frage21->Visible());
}

TEST_F(MerkmalsBaum, theFilterRowIsAppliedAgainUnderEveryModeFilter)
{
    fill();
    QTableWidget *row = tree->FilterGrid();
    ASSERT_EQ(row->objectName(), "FilterGrid");
    // One column more than the tree has: its three and a last one 18 pixels wide.
    ASSERT_EQ(row->columnCount(), 4);
    EXPECT_EQ(row->columnWidth(3), 18);
    text21->setValue(QStringLiteral("Antwort"));
    // Putting an item into the grid is enough to start filtering. Column 2 is "Wert", where "ant"
    // finds "Antwort" without regard to case. The grid takes ownership of the item.
    row->setItem(0, 2, new QTableWidgetItem(QStringLiteral("ant")));
    EXPECT_FALSE(kapitel1->Visible());
    EXPECT_TRUE(frage21->Visible());
    // This mode would show all rows by itself. Kapitel 1 stays hidden because the text in the
    // filter row is applied on top of it.
    tree->Filter(fmAll, emShowAll);
    EXPECT_FALSE(kapitel1->Visible());
    row->item(0, 2)->setText(QString());
    EXPECT_TRUE(kapitel1->Visible());
}

// A filter text still being typed into the filter row counts when a mode filter re-applies the row, as from a tool
// button, which leaves the typing open.
TEST_F(MerkmalsBaum, aModeFilterTakesTheTextBeingTypedIntoTheFilterRow)
{
    fill();
    QTableWidget *row = tree->FilterGrid();
    // The filter row needs a place on the form, or it could not be shown and take the focus for
    // typing.
    form.layout()->addWidget(row);
    show();
    row->setCurrentCell(0, 0);
    // Opens the line edit of the grid cell, which then has the focus. What is typed there reaches
    // the grid's item only when the editing is closed or committed.
    row->edit(row->currentIndex());
    auto *typing = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(typing && row->isAncestorOf(typing));
    QTest::keyClicks(typing, QStringLiteral("kapitel 2"));
    // Nothing has ended the typing, so the filter has to fetch the text from the open line edit
    // itself.
    tree->Filter(fmAll, emShowAll);
    EXPECT_FALSE(kapitel1->Visible());
    EXPECT_TRUE(kapitel2->Visible());
}

// --- Expanding ----------------------------------------------------------------------------------------------------

TEST_F(MerkmalsBaum, expandingOpensExactlyTheRowsAboveQualifyingRows)
{
    fill();
    show();
    QTreeView *view = tree->Tree();
    const MerkmalShownRows *rows = tree->shownRows();
    // The only filled cell is in the deepest row, so both rows above it have to open.
    datum->SetValues(QVariant(), QDate(2024, 3, 1));
    tree->Expand(emData);
    EXPECT_TRUE(view->isExpanded(rows->indexOf(kapitel1)));
    EXPECT_TRUE(view->isExpanded(rows->indexOf(frage11)));
    // fill() had opened this chapter. Expanding by a rule therefore also closes rows that have
    // nothing qualifying below them.
    EXPECT_FALSE(view->isExpanded(rows->indexOf(kapitel2)));
    // Opens the first level only: Kapitel 1 shows its questions, and Frage 1.1, open a moment ago,
    // is closed.
    tree->Expand(emFirst);
    EXPECT_TRUE(view->isExpanded(rows->indexOf(kapitel1)));
    EXPECT_FALSE(view->isExpanded(rows->indexOf(frage11)));
    frage21->Marked = true;
    tree->Expand(emMarked);
    EXPECT_FALSE(view->isExpanded(rows->indexOf(kapitel1)));
    EXPECT_TRUE(view->isExpanded(rows->indexOf(kapitel2)));
    // A rebuild keeps what is open.
    tree->BeginUpdate();
    tree->EndUpdate();
    // The indexes are asked for again, because those from before the rebuild need not be valid any
    // more.
    EXPECT_TRUE(view->isExpanded(tree->shownRows()->indexOf(kapitel2)));
    EXPECT_FALSE(view->isExpanded(tree->shownRows()->indexOf(kapitel1)));
}

// --- Keys ---------------------------------------------------------------------------------------------------------

TEST_F(MerkmalsBaum, tabAndShiftTabWalkTheEditableCellsAndLeaveAtBothEnds)
{
    fill();
    show();
    before->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), check11);
    // Rows from top to bottom and the cells of a row from left to right. The chapter rows have no
    // cells and are skipped.
    const QList<TovkMerkmalEditor *> order { zahl11, datum, check21, text21 };
    for (TovkMerkmalEditor *next : order) {
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), next) << next->Alias.toStdString();
    }
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    after->setFocus();
    // Shift+Tab reaches a widget as the key Backtab with Shift held, so this is what has to be
    // sent. Coming from behind, the focus enters at the last cell, not the first.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), text21);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), check21);
    // Goes straight to the first cell, to test leaving the tree at its front.
    focusOn(check11);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST_F(MerkmalsBaum, enterEditsAndMovesOnEscapeEndsTheEditMode)
{
    fill();
    show();
    focusOn(zahl11);
    // The first Enter opens the editor of the focused cell without moving. The second one moves to
    // the next editable cell and opens that one, so a clerk can go on typing.
    press(Qt::Key_Return);
    EXPECT_EQ(tree->Mode(), mmEdit);
    ASSERT_NE(tree->InplaceEditor(), nullptr);
    EXPECT_EQ(tree->inplaceCell(), zahl11);
    EXPECT_EQ(controlColor(tree->InplaceEditor()), clAqua);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), datum);
    EXPECT_EQ(tree->inplaceCell(), datum);
    press(Qt::Key_Escape);
    EXPECT_EQ(tree->Mode(), mmNavigate);
    EXPECT_EQ(tree->InplaceEditor(), nullptr);
}

// A read-only number cell opened with Enter: the arrow, page and wheel steps of its spin box leave the value alone.
TEST_F(MerkmalsBaum, theStepKeysOfAReadOnlyNumberCellChangeNothing)
{
    fill();
    zahl11->SetValues(QVariant(), 42);
    // A read-only cell still opens an editor on Enter, so the spin box itself has to refuse the
    // steps.
    zahl11->setReadOnly(true);
    show();
    focusOn(zahl11);
    press(Qt::Key_Return);
    auto *spin = qobject_cast<TovkSpinEdit *>(tree->InplaceEditor());
    ASSERT_NE(spin, nullptr) << "Enter opens the editor of the focused cell";
    // The value is checked after each key, because an Up followed by a Down would cancel each
    // other out and pass a check at the end.
    for (const int key : { Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_Up }) {
        QTest::keyClick(spin, Qt::Key(key));
        QApplication::processEvents();
        EXPECT_EQ(zahl11->AsString(), "42") << key;
        EXPECT_EQ(zahl11->KeyValue(), qint64(42)) << key;
    }
    // An angle of 120 is one notch of the wheel, turned upwards. The event is built by hand and
    // sent to the spin box directly.
    QWheelEvent wheel(QPointF(5, 5), spin->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(spin, &wheel);
    QApplication::processEvents();
    EXPECT_EQ(zahl11->AsString(), "42");
}

// A form closes while a cell is edited: the editor that the tree's own widget deletes last, and the focus that
// leaves it, must not reach the tree's parts, which are gone by then (the sanitizer builds see it).
TEST_F(MerkmalsBaum, aTreeClosedWhileACellIsEditedGoesWithItsEditors)
{
    fill();
    show();
    focusOn(zahl11);
    press(Qt::Key_Return);
    // The second Enter closes the number editor and opens the date editor, so the tree is deleted
    // with one editor just closed and another one open.
    press(Qt::Key_Return);
    ASSERT_EQ(tree->inplaceCell(), datum) << "the first editor closed, the second one open";
    // The tester watches the model of the tree, so it has to go before the tree does.
    tester.reset();
    delete tree;
    tree = nullptr;
    QApplication::processEvents();
    // Moving the focus and processing the events once more gives late deletions and focus changes
    // a chance to reach parts of the tree that are gone.
    after->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(after->hasFocus());
}

TEST_F(MerkmalsBaum, aDigitOnANumberCellOpensItsEditorWithThatDigit)
{
    fill();
    zahl11->TraceParam = QStringLiteral("WERT11");
    show();
    focusOn(zahl11);
    // The key is sent to the tree, not to an editor. It has to open the editor and also arrive in
    // it, once: "5", neither empty nor "55".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5, Qt::NoModifier);
    QApplication::processEvents();
    EXPECT_EQ(tree->Mode(), mmEdit);
    auto *spin = qobject_cast<TovkSpinEdit *>(tree->InplaceEditor());
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->findChild<QLineEdit *>()->text(), "5");
    EXPECT_EQ(zahl11->AsString(), "5");
    EXPECT_EQ(zahl11->KeyValue(), qint64(5));
    // The editor is still open here, so the trace parameter follows the typing and does not wait
    // for the cell to be left.
    EXPECT_EQ(GlobalContext->GetTraceParam(QStringLiteral("WERT11"), QString()), "5");
}

// The key that opens a text cell brings the character the keyboard typed (with Caps Lock a capital without Shift,
// a small letter with Shift) in place of the cell's text.
TEST_F(MerkmalsBaum, theKeyThatOpensATextCellKeepsTheCharacterTyped)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // The character the keyboard delivered. It is given separately because it need not follow
        // from key and modifiers.
        QString text;
        QString value;
    };
    const Case cases[] = {
        { Qt::Key_M, Qt::NoModifier, QStringLiteral("M"), QStringLiteral("M") },
        { Qt::Key_M, Qt::ShiftModifier, QStringLiteral("m"), QStringLiteral("m") },
        { Qt::Key_Adiaeresis, Qt::NoModifier, QStringLiteral("Ä"), QStringLiteral("Ä") },
        { Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), QStringLiteral("a") },
        { Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), QString() },
    };
    fill();
    show();
    for (const Case &c : cases) {
        // Every round starts with an old text, to show that the first character replaces it and is
        // not appended. Backspace replaces it with nothing.
        text21->SetValues(QStringLiteral("alt"), QVariant());
        focusOn(text21);
        // keyClick would work out the character from key and modifiers itself, so the events are
        // sent with the text of the case instead.
        QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), c.key, c.text, c.modifiers);
        QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), c.key, c.text, c.modifiers);
        QApplication::processEvents();
        EXPECT_EQ(tree->inplaceCell(), text21);
        EXPECT_EQ(text21->AsString().toStdString(), c.value.toStdString());
        // Closes the editor, so that the key of the next round meets a closed cell again.
        tree->setMode(mmNavigate);
    }
}

TEST_F(MerkmalsBaum, functionKeysOpenNoEditorAndF2DropsTheDateDown)
{
    fill();
    show();
    focusOn(zahl11);
    press(Qt::Key_F5);
    EXPECT_EQ(tree->Mode(), mmNavigate);
    EXPECT_EQ(tree->InplaceEditor(), nullptr);
    // The focused cell is a number cell, which has nothing to drop down, so the key leaves the
    // tree in navigation mode.
    press(Qt::Key_F2);
    EXPECT_EQ(tree->Mode(), mmNavigate) << "F2 opens date, match, pick and memo cells only";
    focusOn(datum);
    press(Qt::Key_F2);
    EXPECT_EQ(tree->Mode(), mmEdit);
    auto *date = qobject_cast<TovkDateEdit *>(tree->InplaceEditor());
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(date->droppedDown());
}

// Without a mouse: F2 drops the calendar down, the arrow keys walk its days and Enter takes the day.
TEST_F(MerkmalsBaum, enterInTheDroppedDownCalendarTakesTheDayWalkedTo)
{
    fill();
    datum->SetValues(QVariant(), dateTimeFromQDate(QDate(2026, 3, 28)));
    show();
    focusOn(datum);
    press(Qt::Key_F2);
    auto *date = qobject_cast<TovkDateEdit *>(tree->InplaceEditor());
    ASSERT_NE(date, nullptr);
    auto *calendar = date->findChild<QCalendarWidget *>();
    ASSERT_TRUE(calendar && calendar->isVisible());
    // The days are shown in a table inside the calendar widget, and that table takes the arrow
    // keys and Enter.
    QWidget *days = calendar->findChild<QTableView *>();
    ASSERT_NE(days, nullptr);
    // One step to the right goes from the 28th to the 29th. Enter then closes the calendar and
    // brings the day into the editor, the cell's text and its key.
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(date->text(), "29.03.2026");
    EXPECT_EQ(datum->AsString(), "29.03.2026");
    EXPECT_EQ(datum->KeyValue(), QVariant(dateTimeFromQDate(QDate(2026, 3, 29))));
}

TEST_F(MerkmalsBaum, ctrlHomeAndEndGoToTheFirstAndLastEditableCell)
{
    fill();
    show();
    focusOn(datum);
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(focused(), text21);
    EXPECT_EQ(tree->LastEditor(), text21);
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(focused(), check11);
    EXPECT_EQ(tree->FirstEditor(), check11);
    // Closing Kapitel 2 hides both cells of Frage 2.1, so the last cell that can be reached is the
    // date in Detail 1.1.1.
    tree->Tree()->collapse(tree->shownRows()->indexOf(kapitel2));
    EXPECT_EQ(tree->LastEditor(), datum) << "collapsed rows are passed over";
}

TEST_F(MerkmalsBaum, ctrlDownAndUpOpenAndCloseTheFocusedNode)
{
    fill();
    show();
    tree->Tree()->collapseAll();
    tree->Tree()->setFocus();
    tree->Tree()->setCurrentIndex(tree->shownRows()->indexOf(kapitel1));
    // Kapitel 1 is closed and has children, so the key opens it and leaves the focus where it is.
    press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_TRUE(tree->Tree()->isExpanded(tree->shownRows()->indexOf(kapitel1)));
    tree->Tree()->setCurrentIndex(tree->shownRows()->indexOf(frage11));
    // Frage 1.1 is itself closed since collapseAll. The key therefore closes the row above it and
    // moves the focus up to that row, which would otherwise sit on a hidden one.
    press(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_FALSE(tree->Tree()->isExpanded(tree->shownRows()->indexOf(kapitel1)));
    EXPECT_EQ(tree->FocusedItem(), kapitel1);
}

TEST_F(MerkmalsBaum, aClickEditsACellWithAnEditorAndADoubleClickDropsTheDateDown)
{
    fill();
    show();
    QTreeView *view = tree->Tree();
    // The rectangle is looked up at the time of each click, in viewport coordinates, because an
    // earlier click may have changed the layout.
    const auto centre = [&](const QModelIndex &index) { return view->visualRect(index).center(); };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre(tree->shownRows()->indexOf(zahl11)));
    EXPECT_EQ(tree->Mode(), mmEdit);
    EXPECT_EQ(tree->inplaceCell(), zahl11);
    // Column 0 holds the caption and has no cell, so a click there ends the editing instead of
    // opening something.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre(tree->shownRows()->indexOf(frage21, 0)));
    EXPECT_EQ(tree->Mode(), mmNavigate);
    EXPECT_EQ(tree->InplaceEditor(), nullptr);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre(tree->shownRows()->indexOf(datum)));
    auto *date = qobject_cast<TovkDateEdit *>(tree->InplaceEditor());
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(date->droppedDown());
}

TEST_F(MerkmalsBaum, aMatchCellGetsThePopupButtonOnlyWhenTheFormSuppliesAMenu)
{
    fill();
    TovkMerkmalEditor *match = cell(kapitel1, wert, etMatch, QStringLiteral("KATALOG"));
    EXPECT_EQ(tree->cellEditorKind(match), "Match");
    // The flag on the cell is not enough on its own: as long as the form has no handler, the cell
    // keeps its plain editor.
    match->ExtPopupMenu = true;
    EXPECT_EQ(tree->cellEditorKind(match), "Match") << "no handler";
    QMenu menu;
    QStringList asked;
    // The handler returns the menu through the reference. It gets the alias of the cell, so one
    // handler can serve the whole form and leave null for cells without a menu.
    tree->OnGetPopupMenu = [&](QObject *, const QString &Alias, QMenu *&Popup) {
        asked << Alias;
        Popup = Alias == QLatin1String("KATALOG") ? &menu : nullptr;
    };
    EXPECT_EQ(tree->cellEditorKind(match), "PopupMatch");
    // One question about the kind of editor leads to exactly one call of the handler.
    EXPECT_EQ(asked, QStringList { QStringLiteral("KATALOG") });
    const QStringList kinds { tree->cellEditorKind(check11), tree->cellEditorKind(zahl11), tree->cellEditorKind(datum),
        tree->cellEditorKind(text21), tree->cellEditorKind(nullptr) };
    EXPECT_EQ(kinds, (QStringList { "Check", "Spin", "Date", "Mask", "" }));
}

// The form's menu handler fails (its texts cannot be read): the tree shows the error and stays, as when it paints.
TEST_F(MerkmalsBaum, aPopupMenuHandlerThatRaisesIsReportedWhileTheTreeIsLaidOut)
{
    fill();
    TovkMerkmalEditor *match = cell(kapitel1, wert, etMatch, QStringLiteral("KATALOG"));
    match->ExtPopupMenu = true;
    tree->OnGetPopupMenu = [](QObject *, const QString &, QMenu *&) {
        throw EovkException(QStringLiteral("Die Textbausteine können nicht gelesen werden."));
    };
    // Showing the form lays the tree out, doItemsLayout forces it again, and both may ask the
    // handler for the menu. The exception must be caught inside the tree, as it may not pass
    // through Qt's event handling.
    EXPECT_NO_THROW({
        show();
        tree->Tree()->doItemsLayout();
        QApplication::processEvents();
    });
    // The layout may have asked more than once, so the messages are joined and searched instead of
    // being counted.
    const QString errors = io.texts(QStringLiteral("Error")).join(u'|');
    EXPECT_TRUE(errors.contains(QStringLiteral("Die Textbausteine können nicht gelesen werden.")))
        << errors.toStdString();
}

TEST_F(MerkmalsBaum, refreshingTheTraceParametersWritesEveryFilledCell)
{
    fill();
    check11->TraceParam = QStringLiteral("T_CHECK");
    zahl11->TraceParam = QStringLiteral("T_ZAHL");
    text21->TraceParam = QStringLiteral("T_TEXT");
    check11->setValue(true);
    // Value and key are stored one by one, without an editor that would report the change. The
    // refresh has to pick them up from the cells.
    zahl11->storeValue(QStringLiteral("8"));
    zahl11->storeKeyValue(8);
    tree->RefreshTraceParams();
    EXPECT_EQ(GlobalContext->GetTraceParam(QStringLiteral("T_CHECK"), QString()), "1");
    EXPECT_EQ(GlobalContext->GetTraceParam(QStringLiteral("T_ZAHL"), QString()), "8");
    // The default "-" comes back, so the parameter of the empty cell was not written at all, not
    // even as an empty text.
    EXPECT_EQ(GlobalContext->GetTraceParam(QStringLiteral("T_TEXT"), QStringLiteral("-")), "-") << "empty cells";
}

// --- Editing in place ---------------------------------------------------------------------------------------------

TEST_F(MerkmalsBaum, typingInTheMiddleOfATextCellKeepsTheCursorWhereItIs)
{
    fill();
    text21->TraceParam = QStringLiteral("TEXT21");
    show();
    focusOn(text21);
    // This key opens the editor and puts "a" into it. With "c" it reads "ac", Left goes back
    // between the two, and "b" makes it "abc".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    QApplication::processEvents();
    ASSERT_EQ(tree->inplaceCell(), text21);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
    EXPECT_EQ(text21->AsString(), "abc");
    EXPECT_EQ(tree->shownRows()->indexOf(text21).data().toString(), "abc");
    EXPECT_EQ(GlobalContext->GetTraceParam(QStringLiteral("TEXT21"), QString()), "abc");
}

TEST_F(MerkmalsBaum, aClearedTimeIsEmptyAndATypedMidnightStaysFilled)
{
    fill();
    TovkMerkmalEditor *zeit = cell(kapitel2, wert, etTime, QStringLiteral("ZEIT"));
    zeit->Mode = emRequired;
    // 0.5 is noon, so the required cell starts out filled.
    zeit->SetValues(QVariant(), 0.5);
    show();
    focusOn(zeit);
    tree->setMode(mmEdit);
    auto *edit = qobject_cast<TovkTimeEdit *>(tree->InplaceEditor());
    ASSERT_NE(edit, nullptr);
    // Clearing has to reach the cell as null for both value and key; only then does the duty check
    // report it.
    edit->clearTime();
    EXPECT_TRUE(zeit->Value().isNull());
    EXPECT_TRUE(zeit->KeyValue().isNull());
    QString missing;
    EXPECT_FALSE(tree->CheckDutyFieldsExt(missing));
    // Midnight is the fraction 0, so a key of zero must not count as empty. The null key tells an
    // empty time from a typed 00:00.
    edit->setTime(QTime(0, 0));
    EXPECT_EQ(zeit->AsString(), "00:00");
    EXPECT_EQ(zeit->AsDateTime(), 0);
    EXPECT_TRUE(tree->CheckDutyFieldsExt(missing)) << missing.toStdString();
}

TEST_F(MerkmalsBaum, writingAKeyIntoTheOpenEditorKeepsCellAndEditorAlike)
{
    fill();
    show();
    focusOn(datum);
    tree->setMode(mmEdit);
    // The cell is written by program while its editor is open. The editor has to take the new date
    // over, and the cell has to form its text from it.
    datum->setKeyValue(QDate(2025, 6, 30));
    auto *edit = qobject_cast<TovkDateEdit *>(tree->InplaceEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->date(), QDate(2025, 6, 30));
    EXPECT_EQ(datum->AsString(), "30.06.2025");
    EXPECT_FALSE(datum->IsEmpty());
}

TEST_F(MerkmalsBaum, writingAKeyFollowsTypeShownRowAndOpenEditorIntoValueTextAndTraceParameter)
{
    struct Case {
        TovkEditorType type;
        QVariant key;
        QString value; // AsString afterwards, also the cell text of a shown row
        QString trace; // written only when the open editor reports the change
    };
    // Number, date and time cells can form a text from a key. Text, memo and check cells cannot,
    // and their expected text stays empty.
    const Case cases[] = {
        { etInt, 42, "42", "42" },
        { etFloat, 1.5, "1,5", "1,5" },
        { etDate, QDate(2024, 2, 1), "01.02.2024", "01.02.2024" },
        { etTime, 0.5, "12:00", "12:00" },
        { etText, 7, "", "" },
        { etMemo, 7, "", "" },
        { etCheck, 1, "", "" },
    };
    // Where the cell is when its key is written: in a hidden row, in a shown row, or in a shown
    // row with its editor open.
    enum Place { Hidden, Shown, Open };
    fill();
    show();
    int n = 0;
    for (const Case &c : cases) {
        for (const Place place : { Hidden, Shown, Open }) {
            const std::string what = QStringLiteral("type %1 place %2").arg(c.type).arg(place).toStdString();
            // Each round needs a column of its own, because all cells go into the same row and a
            // place takes only one editor. The running number also keeps alias and trace parameter
            // apart from those of earlier rounds.
            TovkMerkmalColumn *column = tree->AddColumn(QString(), QStringLiteral("S%1").arg(++n));
            TovkMerkmalEditor *editor = cell(kapitel2, column, c.type, QStringLiteral("Z%1").arg(n));
            editor->TraceParam = QStringLiteral("SPUR%1").arg(n);
            kapitel2->setVisible(place != Hidden);
            // Brings the new column and the changed visibility of the row into the tree before the
            // cell is focused.
            tree->RebuildTree();
            if (place == Open) {
                focusOn(editor);
                tree->setMode(mmEdit);
                ASSERT_EQ(tree->inplaceCell(), editor) << what;
            }
            editor->setKeyValue(c.key);
            // In a hidden row the key is stored but no text is formed from it, whatever the type.
            const QString expected = place == Hidden ? QString() : c.value;
            const bool keyless = c.type == etText || c.type == etMemo || c.type == etCheck;
            // For a time in a shown row only the first five characters, hours and minutes, are
            // compared. In the other cases the length is -1, for which left() returns the whole
            // string.
            EXPECT_EQ(editor->AsString().left(c.type == etTime && place == Shown ? 5 : -1), expected) << what;
            if (place != Hidden) {
                EXPECT_EQ(tree->shownRows()->indexOf(editor).data().toString(), editor->AsString()) << what;
            }
            // Shown text, memo and check cells drop the key again; in a hidden row they keep it
            // like the other types.
            EXPECT_EQ(editor->KeyValue().isNull(), keyless && place != Hidden) << what;
            EXPECT_EQ(GlobalContext->GetTraceParam(editor->TraceParam, QString()), place == Open ? c.trace : "")
                << what;
            tree->setMode(mmNavigate);
        }
    }
}

TEST_F(MerkmalsBaum, leavingTheControlEndsTheEditModeAndRemovingAnEditedRowClosesItsEditor)
{
    fill();
    show();
    focusOn(zahl11);
    tree->setMode(mmEdit);
    ASSERT_NE(tree->InplaceEditor(), nullptr);
    // The focus goes to a widget outside the tree, which ends the editing. Moving between cells,
    // by contrast, leaves the mode as it is.
    before->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(tree->Mode(), mmNavigate);
    EXPECT_EQ(tree->InplaceEditor(), nullptr);

    focusOn(text21);
    tree->setMode(mmEdit);
    ASSERT_EQ(tree->inplaceCell(), text21);
    // Removes all rows while a cell is being edited. The open editor must close, and the cells
    // must leave the tree's list together with their rows.
    tree->Items().Clear();
    QApplication::processEvents();
    EXPECT_EQ(tree->InplaceEditor(), nullptr);
    EXPECT_EQ(tree->Editors().Count(), 0);
    EXPECT_EQ(tree->shownRows()->rowCount(), 0);
}

// --- Colours ------------------------------------------------------------------------------------------------------

TEST_F(MerkmalsBaum, theDelegateColoursDutyRecommendedDefaultReadOnlyViolationAndTheFocusedRow)
{
    // The colour is passed as a decimal number in a text: 0x0000C0 becomes "192".
    host->setGloParam(QStringLiteral("GloPflichtColor"), QStringLiteral("%1").arg(0x0000C0));
    fill();
    // Switches on the check point column, which takes index 1. "Ja" and "Wert" move one place to
    // the right, so cells are looked up by their editor and not by number.
    tree->Columns().setVerstoesse(true);
    show();
    auto *delegate = qobject_cast<MerkmalCellDelegate *>(tree->Tree()->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const MerkmalShownRows *rows = tree->shownRows();
    const auto look = [&](TovkMerkmalEditor *e) { return delegate->lookOf(rows->indexOf(e)); };
    zahl11->Mode = emRequired;
    EXPECT_EQ(look(zahl11).background, 0x0000C0);
    text21->Mode = emRecommended;
    EXPECT_EQ(look(text21).background, 65535);
    // The cell is still a recommended one; as a default its text is greyed. A check cell marked as
    // default gets a different grey below.
    text21->SetIsDefault();
    EXPECT_EQ(look(text21).text, clGrayText);
    check21->SetIsDefault();
    EXPECT_EQ(look(check21).text, clGray);
    check11->setReadOnly(true);
    EXPECT_EQ(look(check11).background, clBtnFace);
    // The violation needs all three lines: the column has bit 1, the row has the same bit among
    // its violation bits, and the row's cell in that column is ticked. Then the check point cell
    // turns red.
    ja->setCheckBit(1);
    frage21->VerstossBits = 1;
    check21->setValue(true);
    EXPECT_EQ(delegate->lookOf(rows->indexOf(frage21, 1)).background, clRed);
    focusOn(datum);
    EXPECT_EQ(delegate->lookOf(rows->indexOf(detail, 0)).background, clHighlight);
    EXPECT_EQ(delegate->lookOf(rows->indexOf(detail, 0)).text, clHighlightText);
    // The focused cell itself keeps the window colour and so stands out from the highlighted
    // caption of its row.
    EXPECT_EQ(look(datum).background, clWindow);
}

// --- Cell heights and edit buttons -------------------------------------------------------------------------------

TEST_F(MerkmalsBaum, aCellsRowGrowsWithItsTextUpToFiveLines)
{
    fill();
    TovkMerkmalEditor *notiz = cell(kapitel2, wert, etMemo, QStringLiteral("NOTIZ"));
    show();
    // The view lays its rows out later, in the event loop, so pending events are processed before
    // measuring.
    const auto rowHeight = [&] {
        QApplication::processEvents();
        return tree->Tree()->visualRect(tree->shownRows()->indexOf(notiz)).height();
    };
    const auto lines = [](int count) {
        QStringList text;
        for (int i = 1; i <= count; ++i)
            text << QStringLiteral("Zeile %1").arg(i);
        return text.join(QLatin1Char('\n'));
    };
    const int line = QFontMetrics(notiz->Font).height();
    // Measured while the memo is still empty; this is the height the other rows are compared with
    // at the end.
    const int oneLine = rowHeight();
    notiz->setValue(lines(3));
    const int three = rowHeight();
    EXPECT_GE(three, 3 * line);
    EXPECT_GT(three, oneLine);
    notiz->setValue(lines(5));
    const int five = rowHeight();
    EXPECT_GE(five, 5 * line);
    // Leaves room for margins but not for a sixth line. Nine lines must then give exactly the
    // height of five.
    EXPECT_LT(five, 6 * line);
    notiz->setValue(lines(9));
    EXPECT_EQ(rowHeight(), five) << "at most five lines";
    EXPECT_EQ(tree->Tree()->visualRect(tree->shownRows()->indexOf(frage21)).height(), oneLine)
        << "other rows keep their height";
}

TEST_F(MerkmalsBaum, aLongTextWrapsInItsColumnAndTheRowShrinksWhenTheColumnWidens)
{
    fill();
    TovkMerkmalEditor *notiz = cell(kapitel2, wert, etMemo, QStringLiteral("NOTIZ"));
    // Narrow enough that the text set below does not fit on one line of its column.
    form.resize(360, 500);
    show();
    const auto rowHeight = [&] { return tree->Tree()->visualRect(tree->shownRows()->indexOf(notiz)).height(); };
    QApplication::processEvents();
    const int oneLine = rowHeight();
    notiz->setValue(QStringLiteral("Die Lüftungsanlage der Küche war bei der Begehung verschmutzt"));
    QApplication::processEvents();
    const int wrapped = rowHeight();
    EXPECT_GE(wrapped, 2 * QFontMetrics(notiz->Font).height());
    EXPECT_GT(wrapped, oneLine);
    form.resize(1800, 500);
    // The row height follows the new column width with a delay, so the comparison is repeated
    // until it holds or the time is up.
    QTRY_COMPARE(rowHeight(), oneLine);
    form.resize(360, 500);
    // The row grows back to the same height, so no height from the wide form is left over.
    QTRY_COMPARE(rowHeight(), wrapped);
}

TEST_F(MerkmalsBaum, cellsShowTheButtonsOfTheirEditorsWhileNoEditorIsOpen)
{
    fill();
    TovkMerkmalEditor *katalog = cell(kapitel2, wert, etMatch, QStringLiteral("KATALOG"));
    show();
    // The focus goes to a row that none of the examined cells belongs to, so its highlighting
    // cannot be mistaken for a button.
    tree->Tree()->setCurrentIndex(tree->shownRows()->indexOf(kapitel1));
    QApplication::processEvents();
    ASSERT_EQ(tree->InplaceEditor(), nullptr);
    const QImage shown = tree->Tree()->viewport()->grab().toImage();
    // Pixels of the cell's right end that differ from its background.
    const auto marksAtTheRightEnd = [&](TovkMerkmalEditor *editor) {
        // The cells are empty, so there is no text in the last 30 pixels and anything unlike the
        // background must be a button. The background is taken from the upper left corner inside
        // the cell.
        const QRect rect = tree->Tree()->visualRect(tree->shownRows()->indexOf(editor));
        const QRgb background = shown.pixel(rect.left() + 1, rect.top() + 1);
        int marks = 0;
        for (int x = rect.right() - 30; x < rect.right(); ++x)
            for (int y = rect.top() + 1; y < rect.bottom(); ++y)
                marks += shown.pixel(x, y) != background;
        return marks;
    };
    struct Case {
        TovkMerkmalEditor *editor;
        bool buttons;
    };
    // The text cell has no button and serves as the counter-check: its right end must show no
    // marks at all.
    const Case cases[] = { { zahl11, true }, { datum, true }, { katalog, true }, { text21, false } };
    for (const Case &c : cases)
        EXPECT_EQ(marksAtTheRightEnd(c.editor) > 0, c.buttons) << c.editor->Alias.toStdString();
}

TEST_F(MerkmalsBaum, aClickOnAButtonTheCellShowsOpensTheEditorAndPressesThatButton)
{
    fill();
    zahl11->SetValues(QVariant(), 4);
    show();
    QTreeView *view = tree->Tree();
    // The position comes from the same object the tree uses for the buttons of the cell, so the
    // test clicks where a button is shown.
    const auto buttonCentre = [&](TovkMerkmalEditor *editor, int index) {
        const QRect cell = view->visualRect(tree->shownRows()->indexOf(editor));
        return tree->editButtons(editor).buttonRect(cell, view, index).center();
    };
    // One click has to do two things: open the editor and press the button under the pointer,
    // which takes the 4 to 5.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, buttonCentre(zahl11, 0));
    EXPECT_EQ(tree->inplaceCell(), zahl11);
    EXPECT_EQ(zahl11->KeyValue(), qint64(5)) << "the up button of the spin edit";
    // The number editor is still open at this point, so the click also has to close it before the
    // calendar drops down.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, buttonCentre(datum, 0));
    EXPECT_EQ(tree->inplaceCell(), datum);
    auto *date = qobject_cast<TovkDateEdit *>(tree->InplaceEditor());
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(date->droppedDown());
}

// --- Properties ---------------------------------------------------------------------------------------------------

TEST_F(MerkmalsBaum, columnWidthsTakeNumbersShowThirtyForOthersAndRefuseNegatives)
{
    fill();
    // The first entry is passed over: the second one, 80, goes to column 0, "x" is no number and
    // gives column 1 a width of 30, and column 2 has no entry and stays at 50.
    tree->setColWidths(QStringLiteral("0;80;x"));
    show();
    EXPECT_EQ(tree->designedColumnWidth(0), 80);
    EXPECT_EQ(tree->designedColumnWidth(1), 30);
    EXPECT_EQ(tree->designedColumnWidth(2), 50) << "entries beyond the list leave the column as it is";
    // The tree shares its width out in these proportions, and the filter row follows.
    const QTreeView *view = tree->Tree();
    // The ratio is about 2.67. The tolerance is there because the view's widths are whole pixels.
    EXPECT_NEAR(double(view->columnWidth(0)) / view->columnWidth(1), 80.0 / 30, 0.1);
    EXPECT_EQ(tree->FilterGrid()->columnWidth(1), view->columnWidth(1));
    EXPECT_EQ(exceptionMessageOfClass<EovkException>([&] { tree->setColWidths(QStringLiteral("80;-5")); }),
        "Ungültiger Wert für Spaltenbreite (-5)");
    // The list with the negative width was refused as a whole, so the earlier setting still
    // stands.
    EXPECT_EQ(tree->ColWidths(), "0;80;x");
}

TEST_F(MerkmalsBaum, columnModeAndCollectionsRefuseWhatTheyCannotHold)
{
    fill();
    // The tree has three columns here, so 0 to 2 exist and 3 is the first number too high.
    EXPECT_EQ(exceptionMessageOfClass<EovkException>([&] { tree->SetColumnMode(3); }),
        "ColumnMode: Ungültige Spaltenangabe (3)");
    EXPECT_EQ(exceptionMessageOfClass<EovkException>([&] { tree->SetColumnMode(-1); }),
        "ColumnMode: Ungültige Spaltenangabe (-1)");
    EXPECT_EQ(exceptionMessageOfClass<EovkException>([] { TovkToolButton button(nullptr); }),
        "TovkToolButton darf nur mit TovkToolButtons-Kollektionen verwendet werden.");
    // This place already holds the check cell from fill(), and the type of the new editor makes no
    // difference.
    EXPECT_EQ(exceptionMessageOfClass<EovkException>([&] { tree->AddEditor(frage11, ja, etText); }),
        "Es existiert bereits ein Editor für diese Zelle.");
}

TEST_F(MerkmalsBaum, ctrlEnableDisablesTheTreeAndItsToolBar)
{
    fill();
    TovkToolButton *button = tree->ToolButtons().Add();
    show();
    EXPECT_EQ(button->Button()->parentWidget(), tree->ToolBar());
    EXPECT_EQ(button->Button()->size(), QSize(25, 25));
    focusOn(zahl11);
    tree->setMode(mmEdit);
    // Disabling while a cell is being edited has to end the editing too, or the open editor could
    // still be used.
    ctrlEnable(tree, false, false);
    EXPECT_EQ(tree->Mode(), mmNavigate);
    EXPECT_FALSE(tree->CanEdit());
    EXPECT_FALSE(button->Button()->isEnabled());
    // On a disabled tree the change of mode is ignored without an exception.
    tree->setMode(mmEdit);
    EXPECT_EQ(tree->Mode(), mmNavigate);
    ctrlEnable(tree, true, false);
    EXPECT_TRUE(button->Button()->isEnabled());
}

// A tool button the form reads the cells with takes the date the clerk typed into the open cell, as the cell takes
// it when the clerk leaves it.
TEST_F(MerkmalsBaum, aToolButtonClickedWhileADateIsTypedReadsThatDate)
{
    fill();
    // An older date stands in the cell, so a handler that ran too early would read 01.01.2024.
    datum->SetValues(QVariant(), dateTimeFromQDate(QDate(2024, 1, 1)));
    QVariant read;
    TovkToolButton *button = tree->ToolButtons().Add();
    // Runs during the click, so the typed text must have gone from the open editor into the cell
    // before the handler is called.
    button->OnClick = [&] { read = tree->GetKeyValueByAlias(QStringLiteral("DETAIL_DATUM")); };
    show();
    focusOn(datum);
    tree->setMode(mmEdit);
    auto *edit = qobject_cast<TovkDateEdit *>(tree->InplaceEditor());
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("15.03.2025"));
    QTest::mouseClick(button->Button(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(qDateFromDateTime(read.toDouble()), QDate(2025, 3, 15));
    EXPECT_EQ(datum->AsString(), "15.03.2025");
}

TEST_F(MerkmalsBaum, theDescriptionShowsTheFocusedRowAndKeepsTheTreeVisible)
{
    fill();
    frage21->Beschreibung = QStringLiteral("Erläuterung");
    show();
    // Focusing a cell selects its row, and the description area shows the text of that row.
    focusOn(text21);
    EXPECT_EQ(tree->EdBeschreibung()->toPlainText(), "Erläuterung");
    tree->setHeightBeschreibung(100);
    EXPECT_EQ(tree->HeightBeschreibung(), 100);
    // Far more than the tree has room for, so the height is cut to that of the control less 30
    // pixels, which stay with the rows.
    tree->setHeightBeschreibung(10000);
    EXPECT_EQ(tree->HeightBeschreibung(), tree->height() - 30);
}

// On a form the tree fills the client area and can be squeezed below its parts.
class MerkmalsBaumDescription : public testing::Test {
protected:
    void SetUp() override
    {
        tree = new TovkCustomMerkmalsBaum(&form);
        // The tree fills the form, so the form's height is the tree's height and the expected
        // numbers can be worked out from it.
        setControlAlign(tree, alClient);
        form.resize(600, 400);
        form.show();
        QApplication::processEvents();
    }

    QWidget form;
    TovkCustomMerkmalsBaum *tree = nullptr;
};

TEST_F(MerkmalsBaumDescription, theDescriptionAreaComesBackWhenTheFormGrowsAgain)
{
    tree->setHeightBeschreibung(120);
    form.resize(600, 100);
    QApplication::processEvents();
    // The form's 100 pixels less the 30 kept for the rows. This cut does not replace the 120 asked
    // for, so the full height returns as soon as there is room.
    EXPECT_EQ(tree->HeightBeschreibung(), 70);
    form.resize(600, 400);
    QApplication::processEvents();
    EXPECT_EQ(tree->HeightBeschreibung(), 120);
}

TEST_F(MerkmalsBaumDescription, itsSplitterResizesTheDescriptionAreaAndLeavesTheTreeItsRoom)
{
    auto *splitter = tree->findChild<TovkSplitter *>(QStringLiteral("splitterBeschreibung"));
    ASSERT_NE(splitter, nullptr);
    // The drags build on one another. 50 up takes the area from 60 to 110, 200 down would go below
    // zero and stops at 30, and 1000 up stops at 370, which is 400 less the 30 for the rows.
    const struct {
        int up;
        int height;
    } drags[] = { { 50, 110 }, { -200, 30 }, { 1000, 370 } };
    for (const auto &d : drags) {
        SCOPED_TRACE(d.up);
        const QPoint from(10, 2);
        QTest::mousePress(splitter, Qt::LeftButton, Qt::NoModifier, from);
        // Screen coordinates grow downwards, so a positive "up" is subtracted. The splitter lies
        // above the area, and moving it up makes the area larger.
        QTest::mouseMove(splitter, from - QPoint(0, d.up));
        QTest::mouseRelease(splitter, Qt::LeftButton, Qt::NoModifier, from - QPoint(0, d.up));
        QApplication::processEvents();
        EXPECT_EQ(tree->HeightBeschreibung(), d.height);
    }
}

TEST_F(MerkmalsBaum, theRiskColumnShowsTheSumBehindTheCheckPointColumn)
{
    fill();
    tree->Columns().setRisiko(true);
    check21->RiskType = rtFix;
    check21->setRiskPoints(2.5);
    check21->setValue(true);
    // The sum of the row is worked out by this call from its ticked cell with 2.5 points. A row
    // without points shows an empty text, not a zero.
    frage21->RefreshRiskPoints();
    const MerkmalShownRows *rows = tree->shownRows();
    EXPECT_EQ(rows->indexOf(frage21, 1).data().toString(), "2,5");
    EXPECT_EQ(rows->indexOf(frage11, 1).data().toString(), "");
    // The check point column is put in front of the risk column, so the sum moves from column 1 to
    // column 2.
    tree->Columns().setVerstoesse(true);
    frage21->setKtrPkt(QStringLiteral("K"));
    EXPECT_EQ(rows->indexOf(frage21, 1).data().toString(), "K");
    EXPECT_EQ(rows->indexOf(frage21, 2).data().toString(), "2,5");
}

TEST_F(MerkmalsBaum, printingPutsTheShownRowsFlatUnderTheCaptionsOnA4)
{
    fill();
    zahl11->SetValues(QVariant(), 17);
    // The print follows what is shown, so this row must be missing from the page.
    frage21->setVisible(false);
    GridExportSource source;
    const auto flat = tree->printSource(source);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("baum.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    RenderGrid(source, printer);
    const QString text = pdfPageText(pdf, 1);
    for (const char *shown : { "Ja", "Wert", "Kapitel 1", "Frage 1.1", "Detail 1.1.1", "17" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Frage 2.1")));

    bool seen = false;
    // Has to be registered before Preview(), which does not return until its dialog is closed; the
    // reject() in here closes it.
    onNextDialog([&seen](QDialog *dialog) {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(dialog);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->printer()->pageLayout().pageSize().id(), QPageSize::A4);
        seen = true;
        dialog->reject();
    });
    tree->Preview();
    // Without this check the test would also pass if no dialog had come up, because the
    // expectations inside the callback would never have run.
    EXPECT_TRUE(seen);
}

TEST_F(MerkmalsBaum, theImageColumnDrawsTheRowsPictureAndTheRowIsAtLeastAsHigh)
{
    fill();
    tree->Columns().setImages(true);
    tree->Columns().setImageCaption(QStringLiteral("Bild"));
    // 48 pixels is taller than a row with one line, so the row with the picture has to grow while
    // the others stay below that height.
    QPixmap picture(24, 48);
    picture.fill(Qt::darkGreen);
    frage21->setPicture(picture);
    show();
    const MerkmalShownRows *rows = tree->shownRows();
    ASSERT_EQ(rows->headerData(1, Qt::Horizontal).toString(), "Bild");
    const QRect cell = tree->Tree()->visualRect(rows->indexOf(frage21, 1));
    EXPECT_GE(cell.height(), 48);
    EXPECT_LT(tree->Tree()->visualRect(rows->indexOf(frage11, 1)).height(), 48);
    const QImage shown = tree->Tree()->viewport()->grab().toImage();
    // A point well inside the cell and within the 24 by 48 pixels of the picture, away from its
    // edges.
    EXPECT_EQ(QColor(shown.pixel(cell.topLeft() + QPoint(5, 20))), QColor(Qt::darkGreen));
}

TEST_F(MerkmalsBaum, checkPointsAreCountedAndFoundDepthFirst)
{
    fill();
    // A row counts when a cell is ticked in a column whose bit is also set in the row. One row has
    // bit 2 among its check points, the other among its violations, and both count.
    ja->setCheckBit(2);
    frage11->KtrPktBits = 2;
    frage21->VerstossBits = 2;
    check11->setValue(true);
    check21->setValue(true);
    EXPECT_EQ(tree->KtrPktCount(), 2);
    EXPECT_EQ(tree->GetKtrPkt(0), frage11);
    EXPECT_EQ(tree->GetKtrPkt(1), frage21);
    // An index past the last hit gives null instead of raising.
    EXPECT_EQ(tree->GetKtrPkt(2), nullptr);
}

TEST_F(MerkmalsBaum, aRowAddedOrMovedByTheFormLeavesTheFocusOnTheRowBeingEdited)
{
    // Two situations in which a key cannot find the focused row again: there is no key, or an
    // earlier row has the same one and would be found first.
    enum Keys { NoKeys, KeyOfAnEarlierRow };
    enum Change { Add, Move, Rebuild };
    const struct {
        Keys keys;
        Change change;
    } cases[] = { { NoKeys, Add }, { NoKeys, Move }, { KeyOfAnEarlierRow, Add }, { KeyOfAnEarlierRow, Rebuild } };
    for (const auto &c : cases) {
        const std::string what = QStringLiteral("keys %1 change %2").arg(c.keys).arg(c.change).toStdString();
        // Each round builds the tree anew. Between this line and fill() the fixture's pointers
        // refer to deleted rows and columns and must not be used.
        tree->Items().Clear();
        tree->Columns().Clear();
        fill();
        if (c.keys == NoKeys) {
            for (TovkMerkmalItem *row : { kapitel1, frage11, detail, kapitel2, frage21 })
                row->Key = QVariant();
        } else {
            // Both questions now have the key 11, and Frage 1.1 comes first in the tree.
            frage21->Key = frage11->Key;
        }
        show();
        focusOn(text21);
        tree->setMode(mmEdit);
        ASSERT_EQ(tree->inplaceCell(), text21) << what;
        press(Qt::Key_A);
        if (c.change == Add)
            tree->AddItem(kapitel1, QStringLiteral("Neue Frage"));
        else if (c.change == Move)
            tree->MoveItem(detail, kapitel1, -1);
        else
            tree->RebuildTree();
        EXPECT_EQ(tree->FocusedItem(), frage21) << what;
        // Closing and opening the editor again shows that the focus is on the same cell, not just
        // on the same row. End and "b" then continue the "a" typed before the change.
        tree->setMode(mmNavigate);
        tree->setMode(mmEdit);
        press(Qt::Key_End);
        press(Qt::Key_B);
        EXPECT_EQ(text21->AsString(), "ab") << what;
        // Had the focus jumped to the earlier row, the editing would have gone on there.
        EXPECT_TRUE(check11->IsEmpty()) << what;
        tree->setMode(mmNavigate);
    }
}

} // namespace
