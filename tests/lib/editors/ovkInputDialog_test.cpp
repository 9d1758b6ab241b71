// The input dialog's definitions: default and checked names, finding by name without regard to case, values by
// the exact name, the design-time display name and copying.
#include "lib/editors/ovkInputDialog.h"

#include "platform/core/Exception.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the action and turns a thrown Exception into "ClassName: message", so that one string
// comparison checks both the type and the text. Without a throw it returns a marker that equals
// none of the expected messages. Only Exception and its subclasses are caught here; anything else
// goes on to the test framework.
template <class Action> QString errorOf(Action &&action)
{
    try {
        action();
    } catch (const Exception &e) {
        return e.className() + QStringLiteral(": ") + e.message();
    }
    return QStringLiteral("<no exception>");
}

// Each test gets a fresh dialog, so counts and indexes in the tests start from an empty list of
// definitions.
class InputDialogDefinitions : public testing::Test {
protected:
    // ControlByName puts the object name in front of its message, so the expected text
    // "dlgEingabe: ..." depends on this line.
    void SetUp() override { dialog.setObjectName(QStringLiteral("dlgEingabe")); }
    TovkInputDialog dialog;
};

TEST_F(InputDialogDefinitions, ANewDefinitionTakesTheFirstFreeDefaultName)
{
    // Leaves names 1 and 3 taken. The next Add fills the gap with 2, and the one after it finds 1
    // to 3 in use and takes 4, so the number follows the free names and not the count.
    dialog.Controls().Add();
    dialog.Controls().Add()->setName(QStringLiteral("InputControl3"));
    dialog.Controls().GetControl(0)->setName(QStringLiteral("InputControl1"));
    EXPECT_EQ(dialog.Controls().Add()->Name(), "InputControl2");
    EXPECT_EQ(dialog.Controls().Add()->Name(), "InputControl4");
}

TEST_F(InputDialogDefinitions, BlankAndDuplicateNamesAreRefusedAndTheNewDefinitionFreed)
{
    // The blanks around the name are trimmed before it is stored, so the plain "Name" below is a
    // duplicate.
    dialog.AddControl(dctEdit, QStringLiteral(" Name "), QStringLiteral("Name"), QString());
    EXPECT_EQ(dialog.Controls().GetControl(0)->Name(), "Name");
    EXPECT_EQ(errorOf([this] { dialog.AddControl(dctEdit, QStringLiteral("Name"), QString(), QString()); }),
        "Exception: Ein Control mit dem Namen Name existiert bereits.");
    EXPECT_EQ(errorOf([this] { dialog.AddControl(dctEdit, QStringLiteral("  "), QString(), QString()); }),
        "Exception: Eigenschaft Name darf nicht leer sein");
    // Still one definition after two refusals: an entry added before its name was checked must not
    // stay in the list.
    EXPECT_EQ(dialog.Controls().Count(), 1);
    // Only the exact name is taken: another case is a name of its own.
    EXPECT_NO_THROW(dialog.AddControl(dctEdit, QStringLiteral("NAME"), QString(), QString()));
}

TEST_F(InputDialogDefinitions, NamesAreFoundWithoutRegardToCaseValuesOnlyByTheExactName)
{
    TovkInputControl *item = dialog.AddControl(dctDate, QStringLiteral("Datum"), QStringLiteral("Datum"), "DAT");
    item->Value = 45000.0;
    EXPECT_EQ(dialog.FindControl(QStringLiteral("datum")), item);
    EXPECT_EQ(dialog.ControlByName(QStringLiteral("DATUM")), item);
    EXPECT_EQ(dialog.FindControl(QStringLiteral("Zeit")), nullptr);
    EXPECT_EQ(errorOf([this] { dialog.ControlByName(QStringLiteral("Zeit")); }),
        "EovkException: dlgEingabe: Ein Control mit dem Namen 'Zeit' existiert nicht.");
    EXPECT_EQ(dialog.GetValue(QStringLiteral("Datum")).toDouble(), 45000.0);
    // The value methods compare exactly, so the spelling that FindControl accepted above is
    // refused here, and with a plain Exception instead of ControlByName's EovkException.
    EXPECT_EQ(errorOf([this] { dialog.GetValue(QStringLiteral("datum")); }),
        "Exception: Ein Control mit dem Namen datum existiert nicht.");
    EXPECT_EQ(errorOf([this] { dialog.SetValue(QStringLiteral("DATUM"), 1); }),
        "Exception: Ein Control mit dem Namen DATUM existiert nicht.");
    dialog.SetValue(QStringLiteral("Datum"), 2.0);
    EXPECT_EQ(item->Value.toDouble(), 2.0);
    // Starts at -1 so that the 0 below can only have been written by Find.
    int index = -1;
    EXPECT_TRUE(dialog.Controls().Find(QStringLiteral("dAtUm"), index));
    EXPECT_EQ(index, 0);
    // Clearing leaves an invalid variant, not 0 or an empty text; the definition itself stays and
    // item remains usable.
    dialog.ClearValues();
    EXPECT_FALSE(item->Value.isValid());
}

TEST_F(InputDialogDefinitions, WidthsBelowMinusOneBecomeMinusOne)
{
    TovkInputControl *item = dialog.Controls().Add();
    // Each pair is the width set and the width read back: -7 is raised to -1, while -1, 0 and 120
    // pass unchanged.
    for (const auto &[set, read] : { std::pair { 0, 0 }, { -1, -1 }, { -7, -1 }, { 120, 120 } }) {
        item->setWidth(set);
        EXPECT_EQ(item->Width(), read) << set;
    }
}

TEST_F(InputDialogDefinitions, TheDisplayNameShowsGroupNameAndColumn)
{
    // Column is left untouched here, and the "<Links>" below shows that a new definition starts in
    // the left column.
    TovkInputControl *item = dialog.AddControl(dctEdit, QStringLiteral("Ort"), QString(), QString());
    item->Panel = QStringLiteral("Adresse");
    EXPECT_EQ(item->DisplayName(false), "[Adresse] Ort");
    EXPECT_EQ(item->DisplayName(true), "<Links> [Adresse] Ort");
    item->Column = dcRight;
    EXPECT_EQ(item->DisplayName(true), "<Rechts> [Adresse] Ort");
}

TEST_F(InputDialogDefinitions, AssignCopiesEveryDefinitionAndSetting)
{
    dialog.Caption = QStringLiteral("Eingabe");
    dialog.ColumnStyle = dcsDouble;
    // The names run against the default order. A copy that handed out new default names would call
    // the first one InputControl1, so the checks below prove that names and order are both carried
    // over.
    dialog.AddControl(dctSpinEdit, QStringLiteral("InputControl2"), QStringLiteral("Menge"), "MENGE")->Value = 3;
    TovkInputControl *second = dialog.AddControl(dctMemo, QStringLiteral("InputControl1"), "Notiz", "NOTIZ");
    second->Properties.Height = 60;
    second->setWidth(-1);
    TovkInputDialog copy;
    copy.Assign(dialog);
    EXPECT_EQ(copy.Caption, "Eingabe");
    EXPECT_EQ(copy.ColumnStyle, dcsDouble);
    // Must hold before the entries are read by index below.
    ASSERT_EQ(copy.Controls().Count(), 2);
    EXPECT_EQ(copy.Controls().GetControl(0)->Name(), "InputControl2");
    EXPECT_EQ(copy.Controls().GetControl(0)->Value.toInt(), 3);
    EXPECT_EQ(copy.Controls().GetControl(1)->Name(), "InputControl1");
    EXPECT_EQ(copy.Controls().GetControl(1)->Properties.Height, 60);
    EXPECT_EQ(copy.Controls().GetControl(1)->Width(), -1);
}

TEST(InputDialogDates, ZeroAndTheEditorsEmptyDateCountAsNoValue)
{
    // Only 0 and -700000 stand for no value. The rows -1 and 0.25 make sure that neither a
    // negative number nor a bare fraction is mistaken for empty.
    for (const auto &[value, unassigned] :
        { std::pair { 0.0, true }, { -700000.0, true }, { 45000.5, false }, { -1.0, false }, { 0.25, false } })
        EXPECT_EQ(isUnassignedDateTime(value), unassigned) << value;
}

TEST_F(InputDialogDefinitions, TheTestModeHasNoOwner)
{
    // The dialog comes back without a parent that would delete it, so the caller owns it and the
    // unique_ptr frees it.
    std::unique_ptr<TovkInputDialog> test(TovkInputDialog::CreateTestDlg());
    EXPECT_TRUE(test->testMode());
    EXPECT_EQ(test->parent(), nullptr);
    EXPECT_FALSE(dialog.testMode());
}

} // namespace
