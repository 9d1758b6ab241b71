// Both mask edits: keys through the mask, the switch between the alternative and the main mask with Ctrl+Left and
// Ctrl+Right (an empty edit stays unmodified), the data-aware edit's switch, mask display and field.
#include "lib/controls/ovkDBMaskEdit.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/controls/ovkMaskEdit.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "tests/lib/controls/ControlEvents.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/WindowKeys.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Feeds keys and focus changes to the two mask edits and compares the text shown with its blanks,
// the value behind it and the modified flag. The plain edit is mostly tested through a fixture
// that has both masks set and the focus already inside. The data-aware edit is tied through a data
// source to a small data set in memory. There the focus decides much: entering brings up the mask,
// and leaving writes a change into the field, so the order of focus events, typing and checks
// matters.
const QString MainMask = QStringLiteral("\\A\\B-0000;1;.");
// The parts between the semicolons are the mask, whether its literals belong to the value, and the
// character shown for a blank. Typing 0017 gives the value "AB-0017" under MainMask, while this
// mask has no literals to add.
const QString OptMask = QStringLiteral("9999999999;1;.");

// An edit with the masks of a number format, as InitNumberMask leaves them.
template <class Edit> void giveFormat(Edit &edit)
{
    // These two only name the masks that Ctrl+Left and Ctrl+Right choose between; setEditMask puts
    // one of them in force.
    edit.sMaskEdit = MainMask;
    edit.sMaskOpt = OptMask;
    edit.setEditMask(MainMask);
}

// A data set of one CODE field with a row per code (a null text leaves the row's field null), on its first row.
void createCodes(TDataSet &data, const QStringList &codes)
{
    data.FieldDefs().Add(QStringLiteral("CODE"), TFieldType::ftString, 20);
    data.CreateDataSet();
    for (const QString &code : codes) {
        data.Append();
        // A null QString is not the same as an empty one: the row is still posted, but its field
        // is never set.
        if (!code.isNull())
            data.FieldByName(QStringLiteral("CODE"))->setAsString(code);
        data.Post();
    }
    // Appending leaves the data set on the last row, while the tests expect to start on the first.
    data.First();
}

bool ctrlKey(QWidget *w, int key, Qt::KeyboardModifiers more = Qt::NoModifier)
{
    return sendKey(w, key, Qt::ControlModifier | more);
}

class MaskEdit : public testing::Test {
protected:
    void SetUp() override
    {
        giveFormat(edit);
        // The focus enters after the masks are set, so that setting them up does not count as a
        // change by the user.
        sendFocus(&edit, QEvent::FocusIn);
    }
    // Declared before the edit, so it is in place when the edit is built and is destroyed after
    // it.
    InstalledScriptedIO io;
    TovkMaskEdit edit;
};

} // namespace

TEST_F(MaskEdit, KeysGoThroughTheMask)
{
    EXPECT_EQ(edit.text(), "AB-....");
    // The x fits no digit position and is dropped without moving the cursor, so 1 and 7 land right
    // behind 00.
    typeText(&edit, QStringLiteral("00x17"));
    EXPECT_EQ(edit.text(), "AB-0017");
    EXPECT_EQ(edit.EditValue(), "AB-0017");
    EXPECT_TRUE(edit.isModified());
    sendKey(&edit, Qt::Key_Backspace);
    sendKey(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "AB-00..");
    // Blanks at the end are not part of the value, though the text still shows them.
    EXPECT_EQ(edit.EditValue(), "AB-00");
    edit.selectAll();
    sendKey(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "AB-....");
    // With no digit left the value is empty and not "AB-": literals alone are no input.
    EXPECT_EQ(edit.EditValue(), "");
}

TEST_F(MaskEdit, ARefusedKeyChangesNothing)
{
    typeText(&edit, QStringLiteral("x"));
    EXPECT_EQ(edit.text(), "AB-....");
    EXPECT_FALSE(edit.isModified());
}

TEST_F(MaskEdit, CtrlLeftAndRightSwitchMasksAndKeepTheValue)
{
    typeText(&edit, QStringLiteral("0017"));
    // The switch carries the value over: "AB-" belongs to the main mask and is dropped, 0017 moves
    // to the front, and Ctrl+Right puts the prefix back.
    EXPECT_TRUE(ctrlKey(&edit, Qt::Key_Left));
    EXPECT_EQ(edit.EditMask(), OptMask);
    EXPECT_EQ(edit.text(), "0017......");
    EXPECT_TRUE(edit.isModified()) << "a change stays a change";
    EXPECT_TRUE(ctrlKey(&edit, Qt::Key_Right));
    EXPECT_EQ(edit.EditMask(), MainMask);
    EXPECT_EQ(edit.EditValue(), "AB-0017");
}

TEST_F(MaskEdit, CtrlLeftAndRightOnAnEmptyEditLeaveItUnmodified)
{
    // Typing and deleting a digit leaves an empty edit that still counts as modified, and the
    // switch has to clear that. The digit fits either mask, so the second pass works whichever one
    // is in force.
    for (const int key : { Qt::Key_Left, Qt::Key_Right }) {
        typeText(&edit, QStringLiteral("1"));
        sendKey(&edit, Qt::Key_Backspace);
        ASSERT_TRUE(edit.isModified());
        ctrlKey(&edit, key);
        EXPECT_FALSE(edit.isModified()) << key;
        sendFocus(&edit, QEvent::FocusOut);
        EXPECT_FALSE(edit.EditControl()->Modified()) << key;
        sendFocus(&edit, QEvent::FocusIn);
    }
}

TEST_F(MaskEdit, CtrlWithAnotherModifierIsAnOrdinaryKey)
{
    // Ctrl+Shift+Left selects a word in a line edit and must keep doing so.
    ctrlKey(&edit, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(edit.EditMask(), MainMask);
    // Qt sets this modifier for arrows on the keypad, and on macOS for the ordinary arrows too, so
    // it must not block the switch.
    ctrlKey(&edit, Qt::Key_Left, Qt::KeypadModifier);
    EXPECT_EQ(edit.EditMask(), OptMask) << "the keypad's arrow is the same key";
}

TEST_F(MaskEdit, TheValueIsLoadedWithoutCountingAsAChange)
{
    edit.setEditValue(QStringLiteral("AB-0042"));
    EXPECT_EQ(edit.text(), "AB-0042");
    EXPECT_FALSE(edit.isModified());
    edit.setEditMask(QString());
    EXPECT_EQ(edit.text(), "AB-0042") << "without a mask the value is the text";
    // The mask would have refused this x; without one it is simply appended.
    typeText(&edit, QStringLiteral("x"));
    EXPECT_EQ(edit.EditValue(), "AB-0042x");
}

TEST_F(MaskEdit, ReadOnlyRefusesTheKeys)
{
    // The second argument is the same in both calls, so the first alone decides whether keys are
    // taken.
    edit.enable(false, false);
    typeText(&edit, QStringLiteral("12"));
    EXPECT_EQ(edit.text(), "AB-....");
    edit.enable(true, false);
    typeText(&edit, QStringLiteral("12"));
    EXPECT_EQ(edit.text(), "AB-12..");
}

// A letter whose full case mapping has more characters (ß to SS) stays one character, so that the next key goes
// behind it.
TEST(MaskEditCharCase, TypedLettersChangeCaseOneByOne)
{
    // Were ß turned into SS while the cursor moved by one, the E of "Straße" would land between
    // the two: STRASES.
    struct Case {
        TEditCharCase charCase;
        const char16_t *typed;
        const char16_t *shown;
    } cases[] = {
        { ecUpperCase, u"Straße", u"STRAßE" },
        { ecUpperCase, u"Fuß", u"FUß" },
        { ecLowerCase, u"Mühle", u"mühle" },
    };
    for (const Case &c : cases) {
        InstalledScriptedIO io;
        TovkMaskEdit edit;
        edit.setCharCase(c.charCase);
        sendFocus(&edit, QEvent::FocusIn);
        typeText(&edit, QString::fromUtf16(c.typed));
        EXPECT_EQ(edit.text(), QString::fromUtf16(c.shown)) << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(edit.EditValue(), QString::fromUtf16(c.shown)) << QString::fromUtf16(c.typed).toStdString();
    }
}

// The mask holds the value: keys through the mask and text put in by the line edit (its context menu's paste) change
// case there, so that the text shown and the value agree.
TEST(MaskEditCharCase, AMaskedEditChangesTheCaseOfItsValue)
{
    struct Case {
        TEditCharCase charCase;
        const char *typed;
        const char *inserted;
        const char *shown;
        const char *value;
    } cases[] = {
        { ecUpperCase, "ab", "", "AB-____", "AB-" },
        { ecUpperCase, "ab", "cd", "AB-CD__", "AB-CD" },
        { ecLowerCase, "AB", "CD", "ab-cd__", "ab-cd" },
    };
    for (const Case &c : cases) {
        InstalledScriptedIO io;
        TovkMaskEdit edit;
        // C takes any character as it is, so the change of case can come only from setCharCase.
        edit.setEditMask(QStringLiteral("CC-CCCC;1;_"));
        edit.setCharCase(c.charCase);
        sendFocus(&edit, QEvent::FocusIn);
        typeText(&edit, QString::fromLatin1(c.typed));
        // This bypasses the key events, so it checks that the case also changes on the line edit's
        // own way in. The empty text of the first row adds nothing, and the hyphen stays in the
        // value "AB-" because letters stand before it.
        edit.insert(QString::fromLatin1(c.inserted));
        EXPECT_EQ(edit.text(), c.shown) << c.typed << " " << c.inserted;
        EXPECT_EQ(edit.EditValue(), c.value) << c.typed << " " << c.inserted;
    }
}

TEST(DBMaskEdit, CtrlLeftSwitchesOnlyWithAutoOptEditMask)
{
    TovkDBMaskEdit edit;
    // No focus is sent in this test, so the mask has to be in force without it.
    edit.setMaskApplyMode(msmAlways);
    giveFormat(edit);
    EXPECT_TRUE(edit.AutoOptEditMask());
    edit.setAutoOptEditMask(false);
    // "AB-...." has seven characters, so this is its end and any word move makes the position
    // smaller.
    edit.setCursorPosition(7);
    ctrlKey(&edit, Qt::Key_Left);
    EXPECT_EQ(edit.EditMask(), MainMask) << "an ordinary key";
    EXPECT_LT(edit.cursorPosition(), 7) << "the cursor went a word back";
    edit.setAutoOptEditMask(true);
    ctrlKey(&edit, Qt::Key_Left);
    EXPECT_EQ(edit.EditMask(), OptMask);
}

TEST(DBMaskEdit, TheMaskShowsOnlyWithTheFocusUnlessAlways)
{
    TovkDBMaskEdit edit;
    EXPECT_EQ(edit.MaskApplyMode(), msmOnlyOnFocus);
    // The 0 in the second part keeps the literal out of the value: "1234" is stored and "12.34" is
    // shown.
    edit.setEditMask(QStringLiteral("00.00;0;_"));
    edit.setEditValue(QStringLiteral("1234"));
    EXPECT_EQ(edit.text(), "1234");
    sendFocus(&edit, QEvent::FocusIn);
    EXPECT_EQ(edit.text(), "12.34");
    sendFocus(&edit, QEvent::FocusOut, Qt::PopupFocusReason);
    EXPECT_EQ(edit.text(), "12.34") << "a popup menu is no exit";
    sendFocus(&edit, QEvent::FocusOut);
    EXPECT_EQ(edit.text(), "1234");
    // The new mode applies at once, without waiting for the next focus change.
    edit.setMaskApplyMode(msmAlways);
    EXPECT_EQ(edit.Properties().MaskApplyMode, msmAlways);
    EXPECT_EQ(edit.text(), "12.34");
    edit.setEditValue(QString());
    // The empty value must not leave the blanks of the mask, "__.__", on display.
    edit.setMaskApplyMode(msmOnlyOnFocus);
    EXPECT_EQ(edit.text(), "") << "an empty value is shown empty";
}

TEST(DBMaskEdit, TheFieldIsShownAndAChangeIsWrittenBack)
{
    TDataSet data;
    createCodes(data, { QStringLiteral("AB-0001"), QString() });
    TDataSource source;
    source.setDataSet(&data);

    TovkDBMaskEdit edit;
    edit.setEditMask(MainMask);
    edit.setDataSource(&source);
    // Written in small letters on purpose of the check: the field CODE is found without regard to
    // case.
    edit.setDataField(QStringLiteral("code"));
    EXPECT_EQ(edit.text(), "AB-0001");
    data.Next();
    EXPECT_EQ(edit.text(), "") << "a null field";
    data.First();

    sendFocus(&edit, QEvent::FocusIn);
    // Position 3 is just behind "AB-", so the four digits typed replace 0001.
    edit.setCursorPosition(3);
    typeText(&edit, QStringLiteral("0017"));
    sendFocus(&edit, QEvent::FocusOut);
    // Leaving puts the value into the field but does not post the record; that is left to the
    // caller.
    EXPECT_EQ(data.State(), TDataSetState::dsEdit);
    EXPECT_EQ(data.FieldByName(QStringLiteral("CODE"))->AsString(), "AB-0017");
    data.Post();
    EXPECT_EQ(edit.text(), "AB-0017");

    sendFocus(&edit, QEvent::FocusIn);
    sendFocus(&edit, QEvent::FocusOut);
    EXPECT_EQ(data.State(), TDataSetState::dsBrowse) << "an unchanged value is not written";

    // A change still in the edit goes into the record when the record is written.
    sendFocus(&edit, QEvent::FocusIn);
    data.Edit();
    edit.selectAll();
    sendKey(&edit, Qt::Key_Delete);
    data.Post();
    // A cleared mask is stored as null, not as an empty text.
    EXPECT_TRUE(data.FieldByName(QStringLiteral("CODE"))->IsNull());
}

// The record is left or closed while the focus is still in the edit: what was typed must be part of it.
// The alternative mask takes codes that the main mask cuts: without the focus the field's code is shown as it is.
TEST(DBMaskEdit, WithoutTheFocusACodeThatDoesNotFitTheMaskIsShownWhole)
{
    InstalledScriptedIO io;
    TDataSet data;
    createCodes(data, { QStringLiteral("1234567") });
    TDataSource source;
    source.setDataSet(&data);
    TovkDBMaskEdit edit;
    giveFormat(edit);
    edit.setDataSource(&source);
    edit.setDataField(QStringLiteral("CODE"));

    EXPECT_EQ(edit.text(), "1234567");
    sendFocus(&edit, QEvent::FocusIn);
    EXPECT_EQ(edit.text(), "AB-1234") << "the mask shows what of the code fits it";
    // Nothing was typed, so the cut text "AB-1234" must not be written back; otherwise just
    // passing through the edit would lose 567.
    sendFocus(&edit, QEvent::FocusOut);
    EXPECT_EQ(edit.text(), "1234567");
    EXPECT_EQ(data.FieldByName(QStringLiteral("CODE"))->AsString(), "1234567");
    sendFocus(&edit, QEvent::FocusIn);
    edit.setCursorPosition(3);
    typeText(&edit, QStringLiteral("0017"));
    sendFocus(&edit, QEvent::FocusOut);
    EXPECT_EQ(edit.text(), "AB-0017");
    EXPECT_EQ(data.FieldByName(QStringLiteral("CODE"))->AsString(), "AB-0017");
}

TEST(DBMaskEdit, TypingPutsTheRecordIntoEditModeSoThatMovingOnWritesIt)
{
    InstalledScriptedIO io;
    TDataSet data;
    createCodes(data, { QStringLiteral("AB-0001"), QStringLiteral("AB-0002") });
    TDataSource source;
    source.setDataSet(&data);
    TovkDBMaskEdit edit;
    giveFormat(edit);
    edit.setDataSource(&source);
    edit.setDataField(QStringLiteral("CODE"));

    sendFocus(&edit, QEvent::FocusIn);
    ctrlKey(&edit, Qt::Key_Left);
    ctrlKey(&edit, Qt::Key_Right);
    EXPECT_EQ(data.State(), TDataSetState::dsBrowse) << "switching masks is no change";
    edit.setCursorPosition(3);
    typeText(&edit, QStringLiteral("0017"));
    // This is checked with the focus still inside: Next posts only a record in edit mode, so
    // waiting for the focus to leave would lose the input.
    EXPECT_EQ(data.State(), TDataSetState::dsEdit);
    data.Next();
    EXPECT_EQ(edit.text(), "AB-0002");
    data.First();
    EXPECT_EQ(data.FieldByName(QStringLiteral("CODE"))->AsString(), "AB-0017");
}

// Typed into a field that cannot take it, the text would stay in the edit as if it were the record's.
TEST(DBMaskEdit, InputTheFieldCannotTakeGivesWayToTheFieldWhenTheEditIsLeft)
{
    InstalledScriptedIO io;
    const struct {
        const char *name;
        bool readOnlyField;
        bool readOnlyData;
        bool masked;
    } cases[] = {
        { "read-only field", true, false, true },
        { "read-only data set", false, true, true },
        { "read-only field without a mask", true, false, false },
    };
    for (const auto &c : cases) {
        TDataSet data;
        createCodes(data, { QStringLiteral("AB-0001") });
        // Set after createCodes, which itself has to append and post the row.
        data.FieldByName(QStringLiteral("CODE"))->setReadOnly(c.readOnlyField);
        data.setReadOnly(c.readOnlyData);
        TDataSource source;
        source.setDataSet(&data);
        // A real window is used here because Tab must move the focus. It is declared after the
        // data set and the source, so it and the edit it owns are destroyed before them.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *edit = new TovkDBMaskEdit(&window);
        layout->addWidget(edit);
        // Gives Tab somewhere to go; with the edit alone the focus would not leave it.
        layout->addWidget(new QLineEdit(&window));
        if (c.masked)
            giveFormat(*edit);
        edit->setDataSource(&source);
        edit->setDataField(QStringLiteral("CODE"));
        activateWindow(&window);
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // If the keys were kept, the masked edit would show "AB-0017" and the one without a mask
        // "AB-00170001"; in both cases the field's text must win.
        edit->setCursorPosition(3);
        for (const QChar ch : QStringLiteral("0017"))
            typeWindowKey(edit, ch.unicode(), Qt::NoModifier, QString(ch));
        QApplication::processEvents();
        typeWindowKey(edit, Qt::Key_Tab, Qt::NoModifier);
        QApplication::processEvents();
        // Unless the focus has really left, the checks below would prove nothing.
        ASSERT_FALSE(edit->hasFocus()) << c.name;
        EXPECT_EQ(edit->text(), "AB-0001") << c.name;
        EXPECT_EQ(data.FieldByName(QStringLiteral("CODE"))->AsString(), "AB-0001") << c.name;
        EXPECT_EQ(data.State(), TDataSetState::dsBrowse) << c.name;
    }
}
