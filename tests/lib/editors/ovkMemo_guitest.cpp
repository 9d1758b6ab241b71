// The memo edit: what it hands the text editor, when F2 and the double click open it, the search keys, the line
// break of Alt+Enter, its properties and its grid cells.
#include "lib/controls/ovkDBMemo.h"
#include "lib/editors/ovkEditRepositoryMemoItem.h"
#include "lib/editors/ovkMemo.h"
#include "tests/lib/controls/ControlEvents.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/ScriptedMemoEditor.h"
#include "tests/support/WindowKeys.h"

#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh form with one memo whose text spans two lines. Keys and calls go to the
// memo, and tests that open the editor read what it was asked from editor.requests and script its
// answer with cancel or confirm beforehand.
class Memo : public testing::Test {
protected:
    void SetUp() override
    {
        form.setObjectName(QStringLiteral("frmD0101"));
        memo = new TovkMemo(&form);
        // Document positions count the line break as one character although Text() gives it as CR
        // LF. The first line covers 0 to 11, the second starts at 12, and the end is 24. The
        // search and Alt+Enter tests depend on these numbers.
        memo->setText(QStringLiteral("Erste Zeile\r\nzweite Zeile"));
    }
    // Selects length characters from start, or only places the cursor when length is 0.
    // textCursor() returns a copy, so the moved cursor has to be set back on the memo to take
    // effect.
    void placeCursor(int start, int length = 0)
    {
        QTextCursor c = memo->textCursor();
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        memo->setTextCursor(c);
    }

    // Members are destroyed in reverse order, so the form and its memo go before the scripted
    // editor and the scripted IO.
    InstalledScriptedIO io;
    ScriptedMemoEditor editor;
    QWidget form;
    // Owned by form as its parent, so there is no delete here.
    TovkMemo *memo = nullptr;
};

} // namespace

TEST_F(Memo, theEditorGetsTheMemosTextAndFormWithFixedSettings)
{
    editor.cancel();
    sendKey(memo, Qt::Key_F2);
    ASSERT_EQ(editor.requests.size(), 1);
    const MemoEditRequest &r = editor.requests.first();
    EXPECT_EQ(r.Caption, "Texteingabe");
    EXPECT_EQ(r.Text, "Erste Zeile\r\nzweite Zeile");
    EXPECT_TRUE(r.Editable);
    EXPECT_TRUE(r.NoWordWrap);
    EXPECT_TRUE(r.TextBlocks);
    EXPECT_EQ(r.FormName, "frmD0101");
    EXPECT_EQ(r.Text1, "");
    EXPECT_EQ(r.Text2, "");
    EXPECT_EQ(r.SaveMode, smOnlyinDataRow);
    EXPECT_FALSE(r.FixedFont);
    EXPECT_EQ(r.MaxLength, 0);
}

// A ParentFormName that is not blank wins over the form's object name; one of only spaces counts
// as absent. Text blocks need both a form name and an editable memo, so the read-only row and the
// nameless row each switch them off.
TEST_F(Memo, formNameReadOnlyAndTextBlocks)
{
    const struct {
        const char *name;
        const char *formName;
        const char *parentFormName;
        bool readOnly;
        const char *expectedForm;
        bool editable, textBlocks;
    } cases[] = {
        { "form", "frmD0101", "", false, "frmD0101", true, true },
        { "ParentFormName first", "frmD0101", "frmA0201", false, "frmA0201", true, true },
        { "read-only", "frmD0101", "", true, "frmD0101", false, false },
        { "no name anywhere", "", "", false, "", true, false },
        { "blank ParentFormName", "frmD0101", "  ", false, "frmD0101", true, true },
    };
    for (const auto &c : cases) {
        form.setObjectName(QString::fromLatin1(c.formName));
        TovkMemoProperties properties;
        properties.setParentFormName(QString::fromLatin1(c.parentFormName));
        properties.ReadOnly = c.readOnly;
        memo->setProperties(properties);
        // Emptied in each round so that first() is the request of this row and not of an earlier
        // one.
        editor.requests.clear();
        editor.cancel();
        memo->CallMemoEditor();
        ASSERT_EQ(editor.requests.size(), 1) << c.name;
        EXPECT_EQ(editor.requests.first().FormName, c.expectedForm) << c.name;
        EXPECT_EQ(editor.requests.first().Editable, c.editable) << c.name;
        EXPECT_EQ(editor.requests.first().TextBlocks, c.textBlocks) << c.name;
    }
}

TEST_F(Memo, aChangedTextFromTheEditorBecomesTheMemosTextAsTyped)
{
    int changes = 0;
    // Counts change signals, because comparing the text alone could not tell a skipped assignment
    // from setting the same text again.
    QObject::connect(memo, &QPlainTextEdit::textChanged, [&] { ++changes; });
    editor.confirm(QStringLiteral("Erste Zeile\r\nzweite Zeile"));
    memo->CallMemoEditor();
    EXPECT_EQ(changes, 0) << "the same text is not set again";
    editor.confirm(QStringLiteral("Neu\r\n\r\nEnde"));
    memo->CallMemoEditor();
    // Only some change is required, not an exact number, since one replacement may signal more
    // than once.
    EXPECT_GT(changes, 0);
    EXPECT_EQ(memo->Text(), "Neu\r\n\r\nEnde");
    // The new text has to arrive as an undoable edit. QPlainTextEdit::setPlainText would clear the
    // undo history and fail here.
    EXPECT_TRUE(memo->document()->isUndoAvailable());
    editor.cancel();
    memo->CallMemoEditor();
    EXPECT_EQ(memo->Text(), "Neu\r\n\r\nEnde");
}

// Two conditions must hold together: the memo's own flag, which starts off and is on after F2, and
// the global parameter EditOnDblClick. The test turns them on one after the other, then takes the
// parameter away again.
TEST_F(Memo, aDoubleClickOpensTheEditorOnceF2HasAndTheGlobalParameterIsOn)
{
    ScopedHost host;
    host->setGloParam(QStringLiteral("EditOnDblClick"), QStringLiteral("1"));
    EXPECT_FALSE(memo->ovkEditOnDblClick());
    sendLeftPress(memo->viewport(), Qt::NoModifier, true);
    EXPECT_TRUE(editor.requests.isEmpty()) << "switched off at creation";

    editor.cancel();
    sendKey(memo, Qt::Key_F2);
    EXPECT_TRUE(memo->ovkEditOnDblClick());
    editor.cancel();
    sendLeftPress(memo->viewport(), Qt::NoModifier, true);
    // One request comes from F2 and one from the double click. The count stays at 2 below once the
    // parameter is "0".
    EXPECT_EQ(editor.requests.size(), 2);

    host->setGloParam(QStringLiteral("EditOnDblClick"), QStringLiteral("0"));
    sendLeftPress(memo->viewport(), Qt::NoModifier, true);
    EXPECT_EQ(editor.requests.size(), 2) << "not without the global parameter";
}

TEST_F(Memo, F2WithAShiftKeyDoesNotOpenTheEditor)
{
    for (Qt::KeyboardModifier modifier : { Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier })
        sendKey(memo, Qt::Key_F2, modifier);
    EXPECT_TRUE(editor.requests.isEmpty());
}

TEST_F(Memo, theKeyLessFindsAndFindsAgain)
{
    QString seen;
    answerInputDialog("zeile", &seen);
    EXPECT_TRUE(sendKey(memo, Qt::Key_Less, Qt::ControlModifier));
    EXPECT_EQ(seen, "Text suchen|Suchtext:|");
    // "zeile" matches "Zeile", so the search ignores case. The first hit is at 6, after "Erste ";
    // the next is at 19, which is 12 for the start of the second line plus 7 for "zweite ".
    EXPECT_EQ(memo->textCursor().selectionStart(), 6);
    EXPECT_TRUE(sendKey(memo, Qt::Key_Greater, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(memo->textCursor().selectionStart(), 19);
    EXPECT_EQ(memo->Text(), "Erste Zeile\r\nzweite Zeile") << "the keys are consumed";
}

// The break replaces the selection and leaves the cursor just behind it, one position past start.
// In the last row, 12 characters from 6 take "Zeile", the break and "zweite", leaving "Erste " and
// " Zeile" with the cursor at 7.
TEST_F(Memo, altEnterBreaksTheLineInPlaceOfTheSelectionWithCrLf)
{
    const struct {
        int start, length;
        const char *text;
        int cursor;
    } cases[] = {
        { 5, 0, "Erste\r\n Zeile\r\nzweite Zeile", 6 },
        { 5, 1, "Erste\r\nZeile\r\nzweite Zeile", 6 },
        { 0, 0, "\r\nErste Zeile\r\nzweite Zeile", 1 },
        { 24, 0, "Erste Zeile\r\nzweite Zeile\r\n", 25 },
        { 6, 12, "Erste \r\n Zeile", 7 },
    };
    for (const auto &c : cases) {
        memo->setText(QStringLiteral("Erste Zeile\r\nzweite Zeile"));
        placeCursor(c.start, c.length);
        EXPECT_TRUE(sendKey(memo, Qt::Key_Return, Qt::AltModifier));
        EXPECT_EQ(memo->Text(), c.text) << c.start;
        EXPECT_EQ(memo->textCursor().position(), c.cursor) << c.start;
        // Matches a CR that no LF follows, which would show a break stored as half a pair.
        EXPECT_FALSE(memo->Text().contains(QRegularExpression(QStringLiteral("\r(?!\n)")))) << "no lone CR";
    }
    memo->setReadOnly(true);
    memo->setText(QStringLiteral("fest"));
    // Covers the Enter key of the number pad as well; a read-only memo must keep its text.
    sendKey(memo, Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier);
    EXPECT_EQ(memo->Text(), "fest");
}

TEST(MemoProperties, assignCopiesEveryProperty)
{
    TovkMemoProperties source;
    source.setParentFormName(QStringLiteral("frmA0201"));
    source.ReadOnly = true;
    source.WordWrap = false;
    TovkMemoProperties target;
    target.Assign(source);
    EXPECT_EQ(target.ParentFormName(), "frmA0201");
    EXPECT_TRUE(target.ReadOnly);
    EXPECT_FALSE(target.WordWrap);
}

// Follows a cell value through the whole edit: model to memo, memo to text editor and back, then
// memo to model. The form name in the request comes from the item's properties, as the parent
// widget has no name here.
TEST(MemoGridCell, theCellEditsInAMemoWithTheItemsProperties)
{
    InstalledScriptedIO io;
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("eins\r\nzwei"));
    TovkEditRepositoryMemoItem item;
    TovkMemoProperties properties;
    properties.setParentFormName(QStringLiteral("frmGrid"));
    item.setProperties(properties);
    QWidget parent;
    QWidget *editor = item.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0));
    auto *memo = qobject_cast<TovkMemo *>(editor);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Properties().ParentFormName(), "frmGrid");
    item.setEditorData(memo, model.index(0, 0));
    EXPECT_EQ(memo->Text(), "eins\r\nzwei");

    ScriptedMemoEditor scripted;
    scripted.confirm(QStringLiteral("drei"));
    sendKey(memo, Qt::Key_F2);
    ASSERT_EQ(scripted.requests.size(), 1);
    EXPECT_EQ(scripted.requests.first().FormName, "frmGrid");
    // The cursor is put at the end explicitly so that Alt+Enter appends its break, giving "drei"
    // plus CR LF in the model.
    memo->moveCursor(QTextCursor::End);
    sendKey(memo, Qt::Key_Return, Qt::AltModifier);
    item.setModelData(memo, &model, model.index(0, 0));
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "drei\r\n");
}

// A memo among the fields of a form passes Tab and Shift+Tab on to the next and the previous field, as every field
// does, and its text keeps no tab character.
TEST_F(Memo, tabAndShiftTabLeaveTheMemoForTheNeighbouringField)
{
    const struct {
        const char *kind;
        std::function<QPlainTextEdit *(QWidget *)> make;
    } kinds[] = {
        { "TovkMemo", [](QWidget *parent) { return new TovkMemo(parent); } },
        { "TovkDBMemo", [](QWidget *parent) { return new TovkDBMemo(parent); } },
    };
    for (const auto &k : kinds) {
        // Every combination builds its own window, so neither focus nor text carries over from the
        // previous one.
        for (const bool back : { false, true }) {
            SCOPED_TRACE(std::string(k.kind) + (back ? " Shift+Tab" : " Tab"));
            QWidget fields;
            auto *layout = new QVBoxLayout(&fields);
            // Qt's default tab order follows the order in which the widgets are created, not the
            // layout, so before, field and after must be created in this sequence.
            auto *before = new QLineEdit(&fields);
            QPlainTextEdit *field = k.make(&fields);
            auto *after = new QLineEdit(&fields);
            for (QWidget *w :
                { static_cast<QWidget *>(before), static_cast<QWidget *>(field), static_cast<QWidget *>(after) })
                layout->addWidget(w);
            // QApplication::focusWidget() reports a widget only in the active window, so the
            // window is activated and events are processed before the key is typed.
            activateWindow(&fields);
            field->setFocus();
            QApplication::processEvents();
            // Qt reports Shift+Tab as Key_Backtab. The key carries the tab character as its text,
            // so a field that took it as input would fail the check for empty text.
            typeWindowKey(field, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier,
                QStringLiteral("\t"));
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), back ? static_cast<QWidget *>(before) : after);
            EXPECT_EQ(field->toPlainText(), QString());
        }
    }
}
