// The spin, currency and colour edits: the spin edit's check of typed texts (the error text in pieces of 100),
// AllowNull, 64-bit limits, bounds and German numbers; the currency edit's German amounts and empty value; the
// colour edit's list and dialog.
#include "lib/controls/ovkColorEdit.h"
#include "lib/controls/ovkCurrencyEdit.h"
#include "lib/controls/ovkEditRepositorySpinItem.h"
#include "lib/controls/ovkSpinEdit.h"
#include "tests/lib/controls/ControlEvents.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Both limits lie far beyond 2^53, up to which a double holds each whole number exactly. A detour
// through double would show up in the tests that use them.
constexpr qint64 Int64Max = std::numeric_limits<qint64>::max();
constexpr qint64 Int64Min = std::numeric_limits<qint64>::min();

// Everything but the type and AllowNull keeps its default. The bounds stay 0, so no limit
// interferes with the check of the text.
TovkSpinEditProperties propertiesOf(TovkSpinValueType type, bool allowNull)
{
    TovkSpinEditProperties properties;
    properties.ValueType = type;
    properties.AllowNull = allowNull;
    return properties;
}

// Types Text into an edit that has the focus and leaves it.
void enterAndLeave(QWidget *w, const QString &text)
{
    // The order imitates a user: focus, text, focus lost. Leaving the edit is what makes it check
    // and take over the text.
    sendFocus(w, QEvent::FocusIn);
    // The widget is either a line edit itself or, like a spin box, holds one as a child.
    QLineEdit *line = qobject_cast<QLineEdit *>(w) ? qobject_cast<QLineEdit *>(w) : w->findChild<QLineEdit *>();
    line->setText(text);
    // QLineEdit::setText clears the modified flag, so it is set again here to make the text count
    // as typed.
    line->setModified(true);
    sendFocus(w, QEvent::FocusOut);
}

class SpinEdit : public testing::Test {
protected:
    InstalledScriptedIO io;
    TovkSpinEdit spin;
    QString text() const { return spin.findChild<QLineEdit *>()->text(); }
};

} // namespace

TEST(SpinEditProperties, TypedTextsAreCheckedAsGermanNumbersOfTheValueType)
{
    // The input stands under the heading, on its own line. An empty input without AllowNull gives
    // the heading alone, with no line break after it. 9223372036854775808 is one more than the
    // largest 64-bit value and is refused, not cut.
    struct Case {
        TovkSpinValueType type;
        bool allowNull;
        const char *text;
        bool error;
        const char *errorText;
        const char *display;
    } cases[] = {
        { vtInt, false, "12", false, "", "12" },
        { vtInt, false, "-12", false, "", "-12" },
        { vtInt, false, "1,5", true, "Ungültige Eingabe:\r\n1,5", "1,5" },
        { vtFloat, false, "1,5", false, "", "1,5" },
        { vtFloat, false, "1.5", true, "Ungültige Eingabe:\r\n1.5", "1.5" }, // the point is no German decimal
        { vtInt, false, "9223372036854775807", false, "", "9223372036854775807" },
        { vtInt, false, "9223372036854775808", true, "Ungültige Eingabe:\r\n9223372036854775808",
            "9223372036854775808" },
        { vtInt, true, "", false, "", "" },
        { vtInt, true, "   ", false, "", "" }, // blank and AllowNull: empty, no error
        { vtFloat, true, " ", false, "", "" },
        { vtInt, false, "", true, "Ungültige Eingabe:", "" },
        { vtInt, true, "x", true, "Ungültige Eingabe:\r\nx", "x" },
    };
    for (const Case &c : cases) {
        // The display text goes in as typed and comes back by reference. Blanks accepted as null
        // come back as an empty text, a refused text comes back unchanged.
        QString display = QString::fromUtf8(c.text);
        QString errorText;
        bool error = false;
        propertiesOf(c.type, c.allowNull).ValidateDisplayValue(display, errorText, error);
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(errorText, QString::fromUtf8(c.errorText)) << c.text;
        EXPECT_EQ(display, QString::fromUtf8(c.display)) << c.text;
    }
}

TEST(SpinEditProperties, AnErrorTextGivenIsKept)
{
    QString display = QStringLiteral("x");
    // A text that is already filled in wins over the standard one, while the error flag is still
    // set.
    QString errorText = QStringLiteral("Eigener Text");
    bool error = false;
    propertiesOf(vtInt, false).ValidateDisplayValue(display, errorText, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(errorText, "Eigener Text");
}

TEST(SpinEditProperties, TheErrorTextCutsTheInputIntoPiecesOf100)
{
    // 250 characters make two full pieces and a rest of 50, and each piece is put on a line of its
    // own.
    const QString input = QString(100, u'a') + QString(100, u'b') + QString(50, u'c');
    QString display = input;
    QString errorText;
    bool error = false;
    propertiesOf(vtInt, false).ValidateDisplayValue(display, errorText, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(errorText,
        "Ungültige Eingabe:\r\n" + QString(100, u'a') + "\r\n" + QString(100, u'b') + "\r\n" + QString(50, u'c'));
}

TEST(SpinEditProperties, BothBoundsCountAsSoonAsOneIsNotZero)
{
    TovkSpinEditProperties properties;
    EXPECT_FALSE(properties.limitsAssigned());
    EXPECT_EQ(properties.bounded(Int64Max), Int64Max) << "no bounds";
    // With one bound set the range is -5 to 0, because the upper bound still has its default 0 and
    // now counts. So 3 becomes 0 and -9 becomes -5.
    properties.MinValue = -5;
    EXPECT_EQ(properties.bounded(3), 0) << "the upper bound 0 takes effect";
    EXPECT_EQ(properties.bounded(-9), -5);
    // 1e30 is far above the largest 64-bit value of about 9.2e18. Such a bound must not be forced
    // into 64 bits, and it leaves the largest value as it is.
    properties.MaxValue = 1e30;
    EXPECT_EQ(properties.bounded(Int64Max), Int64Max) << "a bound beyond 64 bits";
    properties.ValueType = vtFloat;
    properties.MinValue = 0;
    properties.MaxValue = 2.5;
    EXPECT_DOUBLE_EQ(properties.bounded(3.75).toDouble(), 2.5);
    // A step is held within the same bounds: from 2.0 it ends at 2.5.
    EXPECT_DOUBLE_EQ(properties.stepped(2.0, 1).toDouble(), 2.5);
}

TEST(SpinEditProperties, StepsStopAtThe64BitLimits)
{
    TovkSpinEditProperties properties;
    // At the limit a step keeps the value, where plain 64-bit addition would overflow.
    EXPECT_EQ(properties.stepped(Int64Max, 1), Int64Max);
    EXPECT_EQ(properties.stepped(Int64Min, -1), Int64Min);
    EXPECT_EQ(properties.stepped(Int64Max - 1, 1), Int64Max);
    properties.Increment = 5;
    // Three below the limit, a step of 5 would pass it by 2, so it ends on the limit itself.
    EXPECT_EQ(properties.stepped(Int64Max - 3, 1), Int64Max);
    // A null value counts as 0, so two steps of 5 give 10.
    EXPECT_EQ(properties.stepped(QVariant(), 2), 10) << "from nothing";
}

TEST_F(SpinEdit, AnInvalidTextIsReportedAndTheValueStays)
{
    spin.setValue(7);
    // The first 200 characters are digits and the x's at the end make the text invalid. The report
    // must show all 250 characters, again in pieces of 100.
    const QString input = QString(100, u'1') + QString(100, u'2') + QString(50, u'x');
    enterAndLeave(&spin, input);
    EXPECT_EQ(io.texts("Error"),
        QStringList {
            "Ungültige Eingabe:\r\n" + QString(100, u'1') + "\r\n" + QString(100, u'2') + "\r\n" + QString(50, u'x') });
    EXPECT_EQ(spin.Value(), 7);
    // The refused text does not stay in the edit: it shows the kept value again.
    EXPECT_EQ(text(), "7");
}

TEST_F(SpinEdit, ABlankTextIsNullWithAllowNullOnly)
{
    spin.setValue(7);
    enterAndLeave(&spin, QString());
    EXPECT_EQ(io.texts("Error"), QStringList { "Ungültige Eingabe:" });
    EXPECT_EQ(spin.Value(), 7);

    // The first error is cleared, so that the check below sees only what the second entry reports.
    io.clear();
    spin.Properties().AllowNull = true;
    enterAndLeave(&spin, QStringLiteral("  "));
    EXPECT_TRUE(io.texts("Error").isEmpty());
    EXPECT_TRUE(spin.Value().isNull());
    EXPECT_EQ(text(), "");
    // A null set by the program stays null as well and is not turned into 0.
    spin.setValue(QVariant());
    EXPECT_TRUE(spin.Value().isNull());
}

TEST_F(SpinEdit, WholeNumbersUseAll64Bits)
{
    // This is 2^63 - 1. A double would round it up to 2^63, which no longer fits into 64 bits.
    enterAndLeave(&spin, QStringLiteral("9223372036854775807"));
    EXPECT_EQ(spin.Value(), Int64Max) << "exactly, not through a double";
    spin.stepBy(1);
    EXPECT_EQ(spin.Value(), Int64Max);
    EXPECT_EQ(text(), "9223372036854775807");
    // The lower limit is entered the same way, and the step down from it must not wrap round to a
    // positive number.
    enterAndLeave(&spin, QStringLiteral("-9223372036854775808"));
    spin.stepBy(-1);
    EXPECT_EQ(spin.Value(), Int64Min);
    EXPECT_TRUE(io.texts("Error").isEmpty());
}

TEST_F(SpinEdit, OneAndAHalfIsAFloatAndNoWholeNumber)
{
    enterAndLeave(&spin, QStringLiteral("1,5"));
    EXPECT_EQ(io.texts("Error"), QStringList { "Ungültige Eingabe:\r\n1,5" });
    // The refused text leaves the value the edit started with, which is 0.
    EXPECT_EQ(spin.Value(), 0);

    io.clear();
    spin.Properties().ValueType = vtFloat;
    spin.Properties().Increment = 0.25;
    enterAndLeave(&spin, QStringLiteral("1,5"));
    EXPECT_TRUE(io.texts("Error").isEmpty());
    EXPECT_DOUBLE_EQ(spin.Value().toDouble(), 1.5);
    // 1.5 plus the increment of 0.25 is 1.75, shown with the German comma.
    spin.stepBy(1);
    EXPECT_EQ(text(), "1,75");
}

TEST_F(SpinEdit, SpinButtonsShowWhileEnabled)
{
    spin.enable(false, false);
    EXPECT_EQ(spin.buttonSymbols(), QAbstractSpinBox::NoButtons);
    EXPECT_TRUE(spin.isReadOnly());
    // stepBy is called directly and does not go through the buttons, so hiding them would not be
    // enough: the step itself has to respect read-only.
    spin.stepBy(1);
    EXPECT_EQ(spin.Value(), 0) << "no steps while read-only";
    // After enable(true, true), the same call that hid the buttons above no longer does so.
    spin.enable(true, true);
    EXPECT_EQ(spin.buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    spin.enable(false, false);
    EXPECT_EQ(spin.buttonSymbols(), QAbstractSpinBox::UpDownArrows) << "the state was kept";
}

TEST(CurrencyEdit, AmountsAreGermanAndTheEditMayBeEmpty)
{
    InstalledScriptedIO io;
    TovkCurrencyEdit edit;
    EXPECT_TRUE(edit.Value().isNull());
    edit.setValue(1234.5);
    // The amount is filled up to two places and has no thousands separator.
    EXPECT_EQ(edit.text(), "1234,50");
    enterAndLeave(&edit, QStringLiteral("12,5"));
    EXPECT_DOUBLE_EQ(edit.Value().toDouble(), 12.5);
    EXPECT_EQ(edit.text(), "12,50");
    // A lone minus sign is no number. Leaving the edit restores the last amount in its two-place
    // form, whereas an empty text below makes the value null.
    enterAndLeave(&edit, QStringLiteral("-"));
    EXPECT_DOUBLE_EQ(edit.Value().toDouble(), 12.5) << "no amount: the value stays";
    EXPECT_EQ(edit.text(), "12,50");
    enterAndLeave(&edit, QString());
    EXPECT_TRUE(edit.Value().isNull());
    EXPECT_EQ(edit.text(), "");
    // With no decimal places the text is rounded to whole numbers and has no comma: 2.4 shows as
    // "2".
    edit.setDecimalPlaces(0);
    edit.setValue(2.4);
    EXPECT_EQ(edit.text(), "2");
}

TEST(CurrencyEdit, APointCannotBeTyped)
{
    TovkCurrencyEdit edit;
    // The text is sent as single keys. The point is swallowed and the digits around it stay, so
    // "1.5" gives "15", and the ",2" typed next is added to that.
    typeText(&edit, QStringLiteral("1.5"));
    EXPECT_EQ(edit.text(), "15");
    typeText(&edit, QStringLiteral(",2"));
    EXPECT_EQ(edit.text(), "15,2");
}

TEST(ColorEdit, TheValueIsAColourOfTheListOrOneOfItsOwn)
{
    TovkColorEdit edit;
    edit.setColorValue(clRed);
    EXPECT_EQ(edit.currentText(), "Rot");
    EXPECT_EQ(edit.ColorValue(), clRed);
    // The value holds red in its lowest byte and blue in its highest. 0x123456 is therefore red
    // 56, green 34 and blue 12, written as "#563412".
    edit.setColorValue(0x123456);
    EXPECT_EQ(edit.currentText(), "#563412");
    // Taking in a colour that was not in the list leaves the entry for further colours in last
    // place.
    EXPECT_EQ(edit.itemText(edit.count() - 1), "Weitere Farben ...");
    edit.setColorValue(clWindow);
    EXPECT_EQ(edit.currentText(), "Fensterhintergrund");
}

TEST(ColorEdit, TheColourDialogChoosesAColour)
{
    TovkColorEdit edit;
    edit.setColorValue(clBlue);
    // The reaction is registered first, because chooseColor opens the dialog and returns only with
    // its result. The dialog has to start with the current colour, so clBlue arrives as QColor(0,
    // 0, 255).
    onNextDialog([](QDialog *dialog) {
        auto *colors = qobject_cast<QColorDialog *>(dialog);
        ASSERT_NE(colors, nullptr);
        EXPECT_EQ(colors->windowTitle(), "Farbe auswählen");
        EXPECT_EQ(colors->currentColor(), QColor(0, 0, 255));
        colors->setCurrentColor(QColor(1, 2, 3));
        colors->accept();
    });
    EXPECT_TRUE(edit.chooseColor());
    // Red 1, green 2 and blue 3 are stored with blue in the highest byte, giving 0x030201.
    EXPECT_EQ(edit.ColorValue(), 0x030201);

    // Cancelling returns false and keeps both the value and its shown text.
    onNextDialog([](QDialog *dialog) { dialog->reject(); });
    EXPECT_FALSE(edit.chooseColor());
    EXPECT_EQ(edit.ColorValue(), 0x030201);
    EXPECT_EQ(edit.currentText(), "#010203");
}

TEST(ColorEdit, ADisabledColourEditRefusesTheChoice)
{
    TovkColorEdit edit;
    edit.setColorValue(clRed);
    edit.Enable(false, false);
    EXPECT_TRUE(edit.isReadOnly());
    // In an enabled combo box the Down key would move on to the next entry. Here it must change
    // nothing.
    sendKey(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.ColorValue(), clRed);
    EXPECT_EQ(edit.currentText(), "Rot");
    edit.Enable(true, false);
    EXPECT_FALSE(edit.isReadOnly());
}

TEST_F(SpinEdit, TheRepositoryItemOpensTheSpinEditWithItsPropertiesAndTakesOnlyNumbers)
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), 2.5);
    TovkEditRepositorySpinItem item;
    item.Properties().ValueType = vtFloat;
    // The lower bound stays 0, so the range is 0 to 10.
    item.Properties().MaxValue = 10;
    // The number is shown with a comma even though the locale handed in is the C locale.
    EXPECT_EQ(item.displayText(2.5, QLocale::c()), "2,5");
    // Without a parent widget nobody else deletes the editor, so the unique_ptr owns it.
    std::unique_ptr<QWidget> editor(item.createEditor(nullptr, QStyleOptionViewItem(), model.index(0, 0)));
    auto *cell = qobject_cast<TovkSpinEdit *>(editor.get());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Properties().MaxValue, 10);
    item.setEditorData(cell, model.index(0, 0));
    EXPECT_EQ(cell->findChild<QLineEdit *>()->text(), "2,5");
    // The text is set without any focus change, so setModelData itself has to read what stands in
    // the line edit. 12,25 lies above the upper bound and is stored as 10.
    cell->findChild<QLineEdit *>()->setText(QStringLiteral("12,25"));
    item.setModelData(cell, &model, model.index(0, 0));
    EXPECT_EQ(model.data(model.index(0, 0)).toDouble(), 10) << "within the bounds";
    // A text that is no number is reported once, and the model keeps the 10 from before.
    cell->findChild<QLineEdit *>()->setText(QStringLiteral("zwölf"));
    item.setModelData(cell, &model, model.index(0, 0));
    EXPECT_EQ(model.data(model.index(0, 0)).toDouble(), 10);
    EXPECT_EQ(io.texts("Error").size(), 1);
}
