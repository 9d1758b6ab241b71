// The input dialog's form offscreen, answered as a person would: where the buttons sit, groups, the first field
// taking the keys, Ctrl+Enter as OK and plain Enter not, required fields per type (an empty date included), values
// taken back, read-only dialogs, and a form that cannot be built.
#include "lib/editors/ovkInputDialog.h"

#include "lib/controls/ovkDateTimeEdit.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/controls/ovkPanel.h"
#include "lib/editors/ovkMemo.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Opens the dialog's real form and answers it from a callback, then checks what the definitions or
// the record hold afterwards. Each test starts with a fresh dialog, describes its fields with
// AddControl, hands the answer to onNextDialog and then calls ShowDialog or Execute. That order
// matters: both calls return only once the form is closed, so the callback has to be registered
// first and has to close the form itself, by OK, Ctrl+Enter or reject. Messages the dialog shows
// meanwhile are collected in io and read back under "Error".
class InputDialogForm : public testing::Test {
protected:
    void SetUp() override { dialog.reset(TovkInputDialog::CreateTestDlg()); }
    QPushButton *button(QDialog *form, const char *name) const
    {
        return form->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // Editors carry the object name "ed" plus the definition's name, so "Datum" is found as
    // "edDatum". W has to be the editor's class or one of its bases; with another type findChild
    // gives back nullptr, just as for a missing name.
    template <class W> W *field(QDialog *form, const char *name) const
    {
        return form->findChild<W *>(QStringLiteral("ed") + QString::fromLatin1(name));
    }
    // The dialog over the current record of the data set, through a data source without standard field parameters.
    void overRecordOf(TDataSet &data)
    {
        source.ovkStandardFieldParams()->setEnabled(false);
        source.setDataSet(&data);
        dialog->setDatasource(&source);
    }

    // Members are destroyed in reverse order: the dialog goes first, while the data source it may
    // have been given through setDatasource still exists. Keep dialog below source.
    ScopedHost host;
    InstalledScriptedIO io;
    TovkDatasource source;
    std::unique_ptr<TovkInputDialog> dialog;
};

// Walks through the button combinations with one dialog, whose three settings are set anew for
// every row.
TEST_F(InputDialogForm, TheButtonsSitWhereTheirStyleAndNumberPutThem)
{
    struct Case {
        TovkDlgButtonStyle style;
        bool cancel;
        bool help;
        QList<QPoint> okCancelHelp; // bottom: x from the right edge at top 8; right: y from the bottom at left 8
    };
    // OK comes first, the last button shown sits nearest the edge. At the bottom that one is at
    // 99, its width of 91 plus a margin of 8, and each button before it is 96 further in: 99, 195,
    // 291. On the right the last is 33 above the panel's lower end and the steps are 29: 33, 62,
    // 91.
    const Case cases[] = {
        { dbsBottom, true, false, { { 195, 8 }, { 99, 8 } } },
        { dbsBottom, false, false, { { 99, 8 } } },
        { dbsBottom, true, true, { { 291, 8 }, { 195, 8 }, { 99, 8 } } },
        { dbsBottom, false, true, { { 195, 8 }, { 99, 8 } } },
        { dbsRight, true, false, { { 8, 62 }, { 8, 33 } } },
        { dbsRight, false, false, { { 8, 33 } } },
        { dbsRight, true, true, { { 8, 91 }, { 8, 62 }, { 8, 33 } } },
    };
    for (const Case &c : cases) {
        dialog->ButtonStyle = c.style;
        dialog->ShowCancelButton = c.cancel;
        dialog->ShowHelpButton = c.help;
        dialog->AddControl(dctEdit, QStringLiteral("Feld"), QStringLiteral("Feld"), QString());
        // Capturing c by reference works because the callback runs inside the ShowDialog of the
        // same round.
        onNextDialog([&](QDialog *form) {
            // Positions are measured from the panel's far edge, so they do not depend on how large
            // the form is. A button that was not created adds no point, so comparing the lists
            // also checks which buttons exist.
            QList<QPoint> seen;
            for (const char *name : { "btnOk", "btnCancel", "btnHelp" })
                if (QPushButton *b = button(form, name)) {
                    const QWidget *panel = b->parentWidget();
                    seen << (c.style == dbsBottom ? QPoint(panel->width() - b->x(), b->y())
                                                  : QPoint(b->x(), panel->height() - b->y()));
                    EXPECT_EQ(b->width(), 91);
                    // A default button would be pressed by a plain Enter in a field, which
                    // CtrlEnterIsOkPlainEnterIsNot rules out.
                    EXPECT_FALSE(b->isDefault());
                }
            EXPECT_EQ(seen, c.okCancelHelp) << int(c.style) << c.cancel << c.help;
            form->reject();
        });
        dialog->ShowDialog();
        // The next round adds "Feld" again; without clearing, the definitions would pile up under
        // the same name.
        dialog->Controls().Clear();
    }
}

// Sends both kinds of Enter to the same field in one opening, the plain one first, so that the
// form has to survive it to be closed by the second.
TEST_F(InputDialogForm, CtrlEnterIsOkPlainEnterIsNot)
{
    dialog->AddControl(dctEdit, QStringLiteral("Name"), QStringLiteral("Name"), QString());
    onNextDialog([](QDialog *form) {
        // Before the window is exposed there may be no focus widget to type into. A failing ASSERT
        // in here leaves only the callback, not the test around it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClicks(focused, QStringLiteral("Meier"));
        QTest::keyClick(focused, Qt::Key_Return);
        // Lets a close that was merely queued by the plain Enter take effect, so that the
        // visibility check below would notice it.
        QApplication::processEvents();
        EXPECT_TRUE(form->isVisible());
        QTest::keyClick(focused, Qt::Key_Return, Qt::ControlModifier);
    });
    EXPECT_TRUE(dialog->ShowDialog());
    EXPECT_EQ(dialog->GetValue(QStringLiteral("Name")).toString(), "Meier");
}

// The dialog opens on its first field whatever its type: typed straight away, the keys go there, also into a date or
// time field, which takes them in its date or time part, and not into the field below.
TEST_F(InputDialogForm, TheKeysTypedOnOpeningGoIntoTheFirstField)
{
    // The values are days with the time as fraction: 08:30 is 8.5 of 24 hours, about 0.354. The
    // digits are typed without separators, the field has to place them itself.
    const struct {
        TovkDlgControlType type;
        const char *typed;
        TDateTime value;
    } cases[] = {
        { dctDate, "24122025", encodeDateTime(2025, 12, 24) },
        { dctDateTime, "24122025", encodeDateTime(2025, 12, 24) },
        { dctTime, "0830", 8.5 / 24 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.type));
        dialog.reset(TovkInputDialog::CreateTestDlg());
        dialog->AddControl(c.type, QStringLiteral("Am"), QStringLiteral("Am"), QString());
        dialog->AddControl(dctEdit, QStringLiteral("Name"), QStringLiteral("Name"), QString());
        onNextDialog([&](QDialog *form) {
            // As the keyboard types: into the window once it is active, to whatever has the focus there.
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            for (const QChar digit : QString::fromLatin1(c.typed)) {
                // The key goes to the window, not to a widget, so Qt passes it to whatever has the
                // focus at that moment; sending it to the field would hide a wrong focus. The cast
                // holds for digits because Qt::Key_0 to Qt::Key_9 equal their character codes.
                QTest::keyClick(form->windowHandle(), Qt::Key(digit.unicode()), Qt::NoModifier);
                // Events queued by one digit, such as a change of focus, are handled before the
                // next digit is sent.
                QApplication::processEvents();
            }
            QTest::keyClick(form->windowHandle(), Qt::Key_Return, Qt::ControlModifier);
        });
        ASSERT_TRUE(dialog->ShowDialog());
        EXPECT_EQ(dialog->GetValue(QStringLiteral("Name")).toString(), "") << "nothing typed below";
        // For the time field only the fraction counts. With a negative day number the difference
        // is negative too, -700000.354 gives -0.354, hence fabs. The tolerance of 1/86400 is one
        // second.
        const double value = dialog->GetValue(QStringLiteral("Am")).toDouble();
        // A time field's date stays empty: only its time of day is compared, to the second.
        EXPECT_NEAR(c.type == dctTime ? std::fabs(value - std::trunc(value)) : value, c.value, 1.0 / 86400);
    }
}

// The case is applied to letters only: "ab-c" comes back as "AB-C" with its hyphen. CharCase is
// set on the definition before ShowDialog, since the form is built from the definitions there.
TEST_F(InputDialogForm, AnEditFieldTypesInItsCharCase)
{
    dialog->AddControl(dctEdit, QStringLiteral("Kfz"), QStringLiteral("Kfz"), QString())->Properties.CharCase
        = ecUpperCase;
    onNextDialog([](QDialog *form) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab-c"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    });
    ASSERT_TRUE(dialog->ShowDialog());
    EXPECT_EQ(dialog->GetValue(QStringLiteral("Kfz")).toString(), "AB-C");
}

// Each row sets a mask and a preset, checks the text shown on opening, sends the special keys,
// then the typed characters, and compares the value after Ctrl+Enter.
TEST_F(InputDialogForm, AMaskedEditFieldShowsItsPresetThroughTheMaskAndGivesBackTheMasksValue)
{
    // The keys are sent before the typed text, so a row can place the cursor or delete first. With
    // no keys the typed text meets the selection the field opened with.
    struct Case {
        const char *mask;
        const char *preset;
        QList<QKeyCombination> keys;
        const char *typed;
        const char *shown; // before any key
        const char *value;
    };
    // The dialog opens with the text selected; a key typed first replaces it.
    const Case cases[] = {
        { "99.99.9999;1;_", "12.03.2024", {}, "", "12.03.2024", "12.03.2024" },
        { "99.99.9999;1;_", "12.03.2024", { Qt::Key_End }, "", "12.03.2024", "12.03.2024" },
        { "99.99.9999;1;_", "12.03.2024", { Qt::Key_Home }, "2", "12.03.2024", "22.03.2024" },
        { "99.99.9999;1;_", "12.03.2024", {}, "1203", "12.03.2024", "12.03." },
        { "99.99.9999;1;_", "12.03.", { Qt::Key_End }, "", "12.03.____", "12.03." },
        { "99.99.9999;1;_", "12.03.2024", { Qt::Key_Home, Qt::SHIFT | Qt::Key_End, Qt::Key_Delete }, "", "12.03.2024",
            "" },
        { "\\A\\B-0000;1;_", "AB-1234", { Qt::Key_End, Qt::Key_Backspace }, "9", "AB-1234", "AB-1239" },
        { "\\A\\B-0000;0;_", "1234", {}, "", "AB-1234", "1234" },
        { "\\A\\B-0000;0;_", "1234", { Qt::Key_End }, "9", "AB-1234", "1234" },
        { "\\A\\B-0000;0;_", "1234", { Qt::Key_Home }, "9", "AB-1234", "9234" },
    };
    for (const Case &c : cases) {
        const QString what
            = QString::fromLatin1(c.mask) + u' ' + QString::fromLatin1(c.preset) + u' ' + QString::fromLatin1(c.typed);
        TovkInputControl *item
            = dialog->AddControl(dctEdit, QStringLiteral("Datum"), QStringLiteral("Datum"), QString());
        item->Properties.EditMask = QString::fromLatin1(c.mask);
        // The preset has the form the mask's value has: in the rows with 0 it is given without
        // "AB-", and the field adds the literals for display.
        item->Value = QString::fromLatin1(c.preset);
        onNextDialog([&](QDialog *form) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
            QWidget *focused = QApplication::focusWidget();
            // The focus has to be in this very editor, otherwise the keys below would test
            // something else; it also makes the cast to QLineEdit valid.
            ASSERT_EQ(focused, field<QLineEdit>(form, "Datum"));
            EXPECT_EQ(static_cast<QLineEdit *>(focused)->text(), c.shown) << what.toStdString();
            for (const QKeyCombination key : c.keys)
                QTest::keyClick(focused, key.key(), key.keyboardModifiers());
            QTest::keyClicks(focused, QString::fromLatin1(c.typed));
            QTest::keyClick(focused, Qt::Key_Return, Qt::ControlModifier);
        });
        ASSERT_TRUE(dialog->ShowDialog()) << what.toStdString();
        EXPECT_EQ(dialog->GetValue(QStringLiteral("Datum")).toString(), c.value) << what.toStdString();
        // Every row defines "Datum" again, so the old definition has to go before the next
        // AddControl and GetValue.
        dialog->Controls().Clear();
    }
}

// The emptied field still shows its points and blanks, so a plain test for an empty text would let
// it pass. The required check has to look at the value behind the mask.
TEST_F(InputDialogForm, ARequiredMaskedEditFieldEmptiedDownToItsMaskCountsAsEmpty)
{
    TovkInputControl *item = dialog->AddControl(dctEdit, QStringLiteral("Datum"), QStringLiteral("Datum"), QString());
    item->Properties.EditMask = QStringLiteral("99.99.9999;1;_");
    item->Value = QStringLiteral("12.03.2024");
    item->EmptyMessage = QStringLiteral("Bitte ein Datum angeben.");
    onNextDialog([](QDialog *form) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        QWidget *focused = QApplication::focusWidget();
        // One Delete is enough because the field opens with its whole text selected; what remains
        // is the bare mask.
        QTest::keyClick(focused, Qt::Key_Delete);
        EXPECT_EQ(static_cast<QLineEdit *>(focused)->text(), "__.__.____");
        QTest::keyClick(focused, Qt::Key_Return, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_TRUE(form->isVisible());
        // Eight digits fill the eight places, the points are passed over: "01042024" becomes
        // "01.04.2024".
        QTest::keyClicks(focused, QStringLiteral("01042024"));
        QTest::keyClick(focused, Qt::Key_Return, Qt::ControlModifier);
    });
    ASSERT_TRUE(dialog->ShowDialog());
    // Exactly one message: the first Ctrl+Enter was refused, the second accepted without another.
    EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList { QStringLiteral("Bitte ein Datum angeben.") });
    EXPECT_EQ(dialog->GetValue(QStringLiteral("Datum")).toString(), "01.04.2024");
}

// Three required fields are filled one after the other, with OK pressed after each step. Each
// refused OK reports only the first field still empty, in the order of definition, and leaves the
// form open for the next try.
TEST_F(InputDialogForm, RequiredFieldsKeepTheFormOpenWithTheirMessage)
{
    dialog->AddControl(dctEdit, QStringLiteral("Name"), QStringLiteral("Name"), QString())->EmptyMessage
        = QStringLiteral("Bitte einen Namen angeben.");
    dialog->AddControl(dctDate, QStringLiteral("Datum"), QStringLiteral("Datum"), QString())->EmptyMessage
        = QStringLiteral("Bitte ein Datum angeben.");
    dialog->AddControl(dctMemo, QStringLiteral("Notiz"), QStringLiteral("Notiz"), QString())->EmptyMessage
        = QStringLiteral("Bitte eine Notiz angeben.");
    onNextDialog([this](QDialog *form) {
        QPushButton *ok = button(form, "btnOk");
        ok->click();
        EXPECT_TRUE(form->isVisible());
        field<QLineEdit>(form, "Name")->setText(QStringLiteral("Meier"));
        ok->click();
        EXPECT_TRUE(form->isVisible());
        // A day number this far below zero counts as an empty date, so OK still complains about
        // the date and not yet about the memo.
        field<TovkDateTimeEdit>(form, "Datum")->setDateTime(-700000.0);
        ok->click();
        EXPECT_TRUE(form->isVisible());
        // A real date, 15 March 2023 counted from 30 December 1899; from here on only the memo is
        // missing.
        field<TovkDateTimeEdit>(form, "Datum")->setDateTime(45000.0);
        ok->click();
        EXPECT_TRUE(form->isVisible());
        field<TovkMemo>(form, "Notiz")->setText(QStringLiteral("x"));
        ok->click();
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_TRUE(dialog->ShowDialog());
    // Five clicks, four messages: the name, the date twice (untouched, then set to -700000) and
    // the memo. The fifth click closes the form.
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        (QStringList { "Bitte einen Namen angeben.", "Bitte ein Datum angeben.", "Bitte ein Datum angeben.",
            "Bitte eine Notiz angeben." }));
}

// Changes each editable field in the form and reads the definitions after it is closed. The label
// has nothing to edit and has to keep the value it was given.
TEST_F(InputDialogForm, ValuesComeBackPerTypeAnEmptyDateUnassigned)
{
    dialog->AddControl(dctEdit, QStringLiteral("Name"), QStringLiteral("Name"), QString())->Value = "Alt";
    dialog->AddControl(dctCheckBox, QStringLiteral("Aktiv"), QStringLiteral("Aktiv"), QString())->Value = false;
    dialog->AddControl(dctDate, QStringLiteral("Datum"), QStringLiteral("Datum"), QString())->Value = 45000.0;
    dialog->AddControl(dctMemo, QStringLiteral("Notiz"), QStringLiteral("Notiz"), QString());
    dialog->AddControl(dctLabel, QStringLiteral("Titel"), QStringLiteral("Titel"), QString())->Value = "bleibt";
    onNextDialog([this](QDialog *form) {
        EXPECT_EQ(field<QLineEdit>(form, "Name")->text(), "Alt");
        field<QLineEdit>(form, "Name")->setText(QStringLiteral("Neu"));
        form->findChild<QAbstractButton *>(QStringLiteral("edAktiv"))->click();
        // Zero empties the date field. It comes back as an invalid QVariant, not as 0, which would
        // otherwise read as day zero.
        field<TovkDateTimeEdit>(form, "Datum")->setDateTime(0);
        field<TovkMemo>(form, "Notiz")->setText(QStringLiteral("Zeile"));
        button(form, "btnOk")->click();
    });
    ASSERT_TRUE(dialog->ShowDialog());
    EXPECT_EQ(dialog->GetValue(QStringLiteral("Name")).toString(), "Neu");
    EXPECT_EQ(dialog->GetValue(QStringLiteral("Aktiv")).toBool(), true);
    EXPECT_FALSE(dialog->GetValue(QStringLiteral("Datum")).isValid());
    EXPECT_EQ(dialog->GetValue(QStringLiteral("Notiz")).toString(), "Zeile");
    EXPECT_EQ(dialog->GetValue(QStringLiteral("Titel")).toString(), "bleibt");
    // The definitions outlive the form. Their pointer to the editor has to be cleared when the
    // form goes, or it would point to a destroyed widget.
    EXPECT_EQ(dialog->FindControl(QStringLiteral("Name"))->EditControl, nullptr);
}

// A memo left as it came gives back its text with the line ends it had; one typed into gives what was typed.
TEST_F(InputDialogForm, AMemoLeftUntouchedKeepsItsLineEnds)
{
    // Line ends may be mixed in one text, as in the second row, and survive only if no key is
    // typed. In the third row a single "X" is enough for the whole text to come back with "\r\n",
    // also between the lines that were not touched.
    const struct {
        const char *value;
        const char *typed;
        const char *expected;
    } rows[] = {
        { "Hauptstraße 1\n53111 Bonn", "", "Hauptstraße 1\n53111 Bonn" },
        { "Zeile 1\rZeile 2\r\nZeile 3", "", "Zeile 1\rZeile 2\r\nZeile 3" },
        { "Hauptstraße 1\n53111 Bonn", "X", "XHauptstraße 1\r\n53111 Bonn" },
    };
    for (const auto &r : rows) {
        dialog.reset(TovkInputDialog::CreateTestDlg());
        dialog->AddControl(dctMemo, QStringLiteral("Notiz"), QStringLiteral("Notiz"), QString())->Value
            = QString::fromUtf8(r.value);
        onNextDialog([&](QDialog *form) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
            auto *memo = field<TovkMemo>(form, "Notiz");
            // Puts the "X" in front of the first line. In the rows that type nothing, moving the
            // cursor must not count as a change.
            memo->moveCursor(QTextCursor::Start);
            QTest::keyClicks(memo, QString::fromUtf8(r.typed));
            button(form, "btnOk")->click();
        });
        ASSERT_TRUE(dialog->ShowDialog());
        EXPECT_EQ(dialog->GetValue(QStringLiteral("Notiz")).toString(), QString::fromUtf8(r.expected)) << r.value;
    }
}

// The date-time field shows hours and minutes: given back unchanged, its value keeps the seconds it came with.
TEST_F(InputDialogForm, ADateTimeGivenBackUnchangedKeepsItsSeconds)
{
    // On this night clocks in the European Union go back, and in Central European time 02:30
    // occurs twice. A detour through local time could therefore shift the value, besides losing
    // the 45 seconds.
    const TDateTime stamp = encodeDateTime(2026, 10, 25, 2, 30, 45);
    dialog->AddControl(dctDateTime, QStringLiteral("Zeitpunkt"), QStringLiteral("Zeitpunkt"), QString())->Value = stamp;
    onNextDialog([this](QDialog *form) { button(form, "btnOk")->click(); });
    ASSERT_TRUE(dialog->ShowDialog());
    // Compared to within a few units in the last place. The 45 seconds are about 0.0005 of a day,
    // so dropping them would show clearly.
    EXPECT_DOUBLE_EQ(dialog->GetValue(QStringLiteral("Zeitpunkt")).toDouble(), stamp);
}

// Nothing is edited here: each value goes into its editor and out again through OK, so any loss
// comes from the conversion between the two.
TEST_F(InputDialogForm, NumbersColoursFilesAndTheTestModesMatchFieldComeBack)
{
    dialog->AddControl(dctCurrency, QStringLiteral("Betrag"), QStringLiteral("Betrag"), QString())->Value = 12.5;
    dialog->AddControl(dctSpinEdit, QStringLiteral("Menge"), QStringLiteral("Menge"), QString())->Value = 3;
    // A whole number beyond the 53 bits of a double keeps its last digit.
    dialog->AddControl(dctSpinEdit, QStringLiteral("Nummer"), QStringLiteral("Nummer"), QString())->Value
        = qint64(9007199254740993);
    dialog->AddControl(dctFloatSpinEdit, QStringLiteral("Faktor"), QStringLiteral("Faktor"), QString())->Value = 1.5;
    dialog->AddControl(dctColor, QStringLiteral("Farbe"), QStringLiteral("Farbe"), QString())->Value = 255;
    dialog->AddControl(dctFileSelect, QStringLiteral("Datei"), QStringLiteral("Datei"), QString())->Value = "/a/b.pdf";
    dialog->AddControl(dctMatchEdit, QStringLiteral("Art"), QStringLiteral("Art"), QString())->Value = "K1";
    onNextDialog([this](QDialog *form) {
        // None of these definitions sets a width, so the numbers are the ones their types bring
        // along.
        EXPECT_EQ(form->findChild<QWidget *>(QStringLiteral("edBetrag"))->width(), 102);
        EXPECT_EQ(form->findChild<QWidget *>(QStringLiteral("edMenge"))->width(), 55);
        EXPECT_EQ(form->findChild<QWidget *>(QStringLiteral("edFarbe"))->width(), 57);
        EXPECT_EQ(field<QLineEdit>(form, "Datei")->text(), "/a/b.pdf");
        EXPECT_EQ(field<QLineEdit>(form, "Art")->text(), "K1");
        button(form, "btnOk")->click();
    });
    ASSERT_TRUE(dialog->ShowDialog());
    EXPECT_EQ(dialog->GetValue(QStringLiteral("Betrag")).toDouble(), 12.5);
    EXPECT_EQ(dialog->GetValue(QStringLiteral("Menge")).toInt(), 3);
    // Read as a 64-bit integer: 9007199254740993 is 2^53 + 1, and a step through double would give
    // 9007199254740992.
    EXPECT_EQ(dialog->GetValue(QStringLiteral("Nummer")).toLongLong(), 9007199254740993);
    EXPECT_EQ(dialog->GetValue(QStringLiteral("Faktor")).toDouble(), 1.5);
    EXPECT_EQ(dialog->GetValue(QStringLiteral("Farbe")).toInt(), 255);
    EXPECT_EQ(dialog->GetValue(QStringLiteral("Datei")).toString(), "/a/b.pdf");
    EXPECT_EQ(dialog->GetValue(QStringLiteral("Art")).toString(), "K1");
}

// With CheckFileExists a path that leads nowhere is treated like an empty field: the same
// EmptyMessage appears and the form stays open, although the field has text.
TEST_F(InputDialogForm, ARequiredFileMustExistWhenAskedTo)
{
    TovkInputControl *item = dialog->AddControl(dctFileSelect, QStringLiteral("Datei"), QStringLiteral("Datei"), "");
    item->EmptyMessage = QStringLiteral("Bitte eine Datei wählen.");
    item->Properties.CheckFileExists = true;
    item->Value = QStringLiteral("/nirgends/x.pdf");
    onNextDialog([this](QDialog *form) {
        button(form, "btnOk")->click();
        EXPECT_TRUE(form->isVisible());
        // The running test program is a file that surely exists, so no temporary file is needed.
        field<QLineEdit>(form, "Datei")->setText(QApplication::applicationFilePath());
        button(form, "btnOk")->click();
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_TRUE(dialog->ShowDialog());
    EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList { "Bitte eine Datei wählen." });
}

// Execute wraps the form in a load and a write: it fills the definitions from the current record,
// shows the form, and after OK puts the changed values back into the fields. The four definitions
// cover a text, a check box on an integer field, a date, and a match field with a separate key
// field.
TEST_F(InputDialogForm, ExecuteLoadsTheRecordAndWritesNullForAnEmptyDateAndOneOrZeroForCheckBoxes)
{
    TDataSet data;
    data.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftWideString, 40);
    data.FieldDefs().Add(QStringLiteral("AKTIV"), TFieldType::ftInteger);
    data.FieldDefs().Add(QStringLiteral("DATUM"), TFieldType::ftDateTime);
    data.FieldDefs().Add(QStringLiteral("ART"), TFieldType::ftWideString, 20);
    data.FieldDefs().Add(QStringLiteral("ART_ID"), TFieldType::ftWideString, 20);
    data.CreateDataSet();
    data.Append();
    data.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Alt"));
    data.FieldByName(QStringLiteral("AKTIV"))->setAsInteger(0);
    data.FieldByName(QStringLiteral("DATUM"))->setAsFloat(45000);
    data.FieldByName(QStringLiteral("ART_ID"))->setAsString(QStringLiteral("7"));
    // Ends the append, so the dialog starts on a stored record and not on one already being
    // edited.
    data.Post();
    overRecordOf(data);
    dialog->AddControl(dctEdit, QStringLiteral("Name"), QStringLiteral("Name"), QStringLiteral("NAME"));
    dialog->AddControl(dctCheckBox, QStringLiteral("Aktiv"), QStringLiteral("Aktiv"), QStringLiteral("AKTIV"));
    dialog->AddControl(dctDate, QStringLiteral("Datum"), QStringLiteral("Datum"), QStringLiteral("DATUM"));
    // The match field works on two columns: ART holds its text, ART_ID the key named by
    // MatchKeyField.
    dialog->AddControl(dctMatchEdit, QStringLiteral("Art"), QStringLiteral("Art"), QStringLiteral("ART"))
        ->Properties.MatchKeyField
        = QStringLiteral("ART_ID");
    onNextDialog([this](QDialog *form) {
        EXPECT_EQ(field<QLineEdit>(form, "Name")->text(), "Alt");
        EXPECT_EQ(field<TovkDateTimeEdit>(form, "Datum")->DateTime(), 45000.0);
        field<QLineEdit>(form, "Name")->setText(QStringLiteral("Neu"));
        form->findChild<QAbstractButton *>(QStringLiteral("edAktiv"))->click();
        field<TovkDateTimeEdit>(form, "Datum")->setDateTime(0);
        button(form, "btnOk")->click();
    });
    // The callback has not run yet. The key is still unassigned here, so the "7" found after
    // Execute was read from the record's ART_ID.
    EXPECT_EQ(dialog->FindControl(QStringLiteral("Art"))->KeyValue, QVariant());
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->FindControl(QStringLiteral("Art"))->KeyValue.toString(), "7");
    EXPECT_EQ(data.FieldByName(QStringLiteral("NAME"))->AsString(), "Neu");
    // The check box was loaded from 0 as unchecked; the one click in the form checks it, and true
    // is written to the integer field as 1.
    EXPECT_EQ(data.FieldByName(QStringLiteral("AKTIV"))->AsInteger(), 1);
    EXPECT_TRUE(data.FieldByName(QStringLiteral("DATUM"))->IsNull());
    EXPECT_EQ(data.FieldByName(QStringLiteral("ART_ID"))->AsString(), "7");
}

// Edits and memos left as they came write nothing into the record: a NULL stays NULL, instead of becoming "".
TEST_F(InputDialogForm, ExecuteLeavesFieldsLeftAsTheyCameUnchanged)
{
    TDataSet data;
    data.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftWideString, 40);
    data.FieldDefs().Add(QStringLiteral("NOTIZ"), TFieldType::ftWideMemo);
    data.FieldDefs().Add(QStringLiteral("ORT"), TFieldType::ftWideString, 40);
    data.CreateDataSet();
    data.Append();
    data.FieldByName(QStringLiteral("ORT"))->setAsString(QStringLiteral("Bonn"));
    data.Post();
    overRecordOf(data);
    dialog->AddControl(dctEdit, QStringLiteral("Name"), QStringLiteral("Name"), QStringLiteral("NAME"));
    dialog->AddControl(dctMemo, QStringLiteral("Notiz"), QStringLiteral("Notiz"), QStringLiteral("NOTIZ"));
    dialog->AddControl(dctEdit, QStringLiteral("Ort"), QStringLiteral("Ort"), QStringLiteral("ORT"));
    onNextDialog([this](QDialog *form) {
        field<QLineEdit>(form, "Ort")->setText(QStringLiteral("Köln"));
        button(form, "btnOk")->click();
    });
    ASSERT_TRUE(dialog->Execute());
    EXPECT_TRUE(data.FieldByName(QStringLiteral("NAME"))->IsNull());
    EXPECT_TRUE(data.FieldByName(QStringLiteral("NOTIZ"))->IsNull());
    EXPECT_EQ(data.FieldByName(QStringLiteral("ORT"))->AsString(), "Köln");
}

// A time typed into a time field, or into a date-time field whose date stays empty, is that time of day on the
// day zero: written into the record and given back as such, also where the field held no date before.
TEST_F(InputDialogForm, ATimeBesideAnEmptyDateIsItsTimeOfDay)
{
    // Both types get the same typed time; they differ in whether the field also has a date part,
    // which stays empty here.
    const struct {
        TovkDlgControlType type;
        const char *typed;
    } cases[] = { { dctTime, "08:30" }, { dctDateTime, "08:30" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.type));
        TDataSet data;
        data.FieldDefs().Add(QStringLiteral("BEGINN"), TFieldType::ftDateTime);
        data.CreateDataSet();
        data.Append();
        data.Post();
        dialog.reset(TovkInputDialog::CreateTestDlg());
        // Has to follow the reset above: the new dialog has no data source yet, and source has to
        // be set to this round's data set.
        overRecordOf(data);
        dialog->AddControl(c.type, QStringLiteral("Beginn"), QStringLiteral("Beginn"), QStringLiteral("BEGINN"));
        onNextDialog([&](QDialog *form) {
            TovkTimeEdit *time = field<TovkDateTimeEdit>(form, "Beginn")->TimeEdit();
            QTest::keyClicks(time, QString::fromLatin1(c.typed));
            // Leaves the time field as a person would before reaching for the mouse. The click()
            // below does not move the focus, so without the Tab the field would still have it when
            // OK runs.
            QTest::keyClick(time, Qt::Key_Tab);
            button(form, "btnOk")->click();
        });
        // An exception on writing the value fails the test here, with the round named by the
        // trace, before the value and the field are looked at.
        ASSERT_NO_THROW(EXPECT_TRUE(dialog->Execute()));
        EXPECT_DOUBLE_EQ(dialog->GetValue(QStringLiteral("Beginn")).toDouble(), 8.5 / 24);
        // The day number 0 is 30 December 1899, so 8.5 / 24 becomes 08:30 on that date.
        EXPECT_EQ(data.FieldByName(QStringLiteral("BEGINN"))->Value().toDateTime(),
            QDateTime(QDate(1899, 12, 30), QTime(8, 30), Qt::UTC));
    }
}

// A record whose fields are all NULL, confirmed without touching a field, stays as it was: no text field gives back
// an empty text for its NULL, and the record is not put into edit.
TEST_F(InputDialogForm, ExecuteLeavesANullRecordLeftAsItCameUnedited)
{
    const struct {
        TovkDlgControlType type;
        const char *name;
        TFieldType fieldType;
    } cases[] = {
        { dctEdit, "Name", TFieldType::ftWideString },
        { dctCurrency, "Betrag", TFieldType::ftFloat },
        { dctDate, "Datum", TFieldType::ftDateTime },
        { dctFileSelect, "Datei", TFieldType::ftWideString },
        { dctDirectorySelect, "Ordner", TFieldType::ftWideString },
        { dctFBMatchEdit, "Fachbereich", TFieldType::ftWideString },
    };
    TDataSet data;
    // The columns are named in capitals after the controls: "Betrag" becomes BETRAG. The check
    // after Execute looks them up in mixed case, which works because FieldByName ignores case.
    for (const auto &c : cases)
        data.FieldDefs().Add(QString::fromLatin1(c.name).toUpper(), c.fieldType, 40);
    data.CreateDataSet();
    data.Append();
    data.Post();
    overRecordOf(data);
    for (const auto &c : cases)
        dialog->AddControl(
            c.type, QString::fromLatin1(c.name), QString::fromLatin1(c.name), QString::fromLatin1(c.name).toUpper());
    onNextDialog([this](QDialog *form) { button(form, "btnOk")->click(); });
    ASSERT_TRUE(dialog->Execute());
    for (const auto &c : cases)
        EXPECT_TRUE(data.FieldByName(QString::fromLatin1(c.name))->IsNull()) << c.name;
    // Post left the data set in dsBrowse, and it has to be there still. OK alone, with Execute
    // returning true, must not leave an edit open.
    EXPECT_EQ(data.State(), TDataSetState::dsBrowse);
}

// Checks the layout by numbers: how a definition's width is used, where the editors and the right
// column begin, and how a caption is filled with dots up to the editor.
TEST_F(InputDialogForm, FieldWidthsLabelsAndTwoColumns)
{
    dialog->Width = 400;
    dialog->ColumnStyle = dcsDouble;
    // Left column 400 - 200 = 200 wide: 184 available, 88 beside the label.
    struct Case {
        const char *name;
        int width;
        TovkDlgColumn column;
        int expected;
    };
    // Of the 184 available 96 go to the label, which leaves 88. A width of -1 takes all of it, 40
    // is kept, 500 is cut down to 88, and 0 on the date field gives its type's own width of 85.
    const Case cases[] = {
        { "Voll", -1, dcLeft, 88 },
        { "Schmal", 40, dcLeft, 40 },
        { "Breit", 500, dcLeft, 88 },
        { "Datum", 0, dcRight, 85 },
    };
    for (const Case &c : cases)
        dialog
            ->AddControl(
                c.column == dcRight ? dctDate : dctEdit, QString::fromLatin1(c.name), QStringLiteral("Ab"), QString())
            ->setWidth(c.width);
    dialog->FindControl(QStringLiteral("Datum"))->Column = dcRight;
    onNextDialog([&](QDialog *form) {
        for (const Case &c : cases) {
            QWidget *w = form->findChild<QWidget *>(QStringLiteral("ed") + QString::fromLatin1(c.name));
            ASSERT_NE(w, nullptr) << c.name;
            EXPECT_EQ(w->width(), c.expected) << c.name;
            // A margin of 8 plus the label's 96. The position counts from the column's own panel,
            // so the date field in the right column has the same x as the others.
            EXPECT_EQ(w->x(), 104) << c.name;
        }
        QWidget *right = form->findChild<QWidget *>(QStringLiteral("edDatum"))->parentWidget();
        EXPECT_EQ(right->x(), 200);
        const auto labels = form->findChildren<QLabel *>();
        // Without any label the loop below would pass without having checked anything.
        ASSERT_FALSE(labels.isEmpty());
        for (const QLabel *label : labels) {
            EXPECT_TRUE(label->text().startsWith("Ab.")) << label->text().toStdString();
            // The dots go on until the text is at least 96 wide, and not one further: with the
            // last one removed it is narrower than 96. Measuring with the label's own font keeps
            // this independent of the font installed.
            EXPECT_GE(label->fontMetrics().horizontalAdvance(label->text()), 96);
            EXPECT_LT(label->fontMetrics().horizontalAdvance(label->text().chopped(1)), 96);
        }
        form->reject();
    });
    dialog->ShowDialog();
}

// OK still closes the form and counts as confirmed, but nothing is taken over from the editors.
TEST_F(InputDialogForm, AReadOnlyDialogHasNoCancelDisablesEveryFieldAndKeepsTheValues)
{
    dialog->ReadOnly = true;
    dialog->AddControl(dctEdit, QStringLiteral("Name"), QStringLiteral("Name"), QString())->Value = "Alt";
    dialog->AddControl(dctMemo, QStringLiteral("Notiz"), QStringLiteral("Notiz"), QString())->Value = "Text";
    onNextDialog([this](QDialog *form) {
        EXPECT_EQ(button(form, "btnCancel"), nullptr);
        EXPECT_TRUE(field<QLineEdit>(form, "Name")->isReadOnly());
        EXPECT_TRUE(field<TovkMemo>(form, "Notiz")->isReadOnly());
        // The memo's companion links it to its label.
        EXPECT_NE(field<TovkMemo>(form, "Notiz")->EditControl()->LabelControl(), nullptr);
        // setText works on a read-only QLineEdit too; only typing is blocked. The editor now
        // differs from the definition, so the "Alt" found afterwards shows that OK did not read it
        // back.
        field<QLineEdit>(form, "Name")->setText(QStringLiteral("Neu"));
        button(form, "btnOk")->click();
    });
    EXPECT_TRUE(dialog->ShowDialog());
    EXPECT_EQ(dialog->GetValue(QStringLiteral("Name")).toString(), "Alt");
}

// Both handlers are called from Qt signals, and an exception must not travel on through Qt's event
// handling. The dialog has to catch it, report it and stay usable, so that OK still works.
TEST_F(InputDialogForm, AButtonOrHelpHandlerThatRaisesIsReportedAndTheDialogGoesOn)
{
    dialog->ShowHelpButton = true;
    dialog->AddControl(dctButton, QStringLiteral("Pruefen"), QStringLiteral("Prüfen"), QString());
    dialog->OnButtonClick = [](TovkInputControl *) { throw EovkException(QStringLiteral("Prüfung kaputt")); };
    dialog->OnHelp = [](QObject *) { throw EovkException(QStringLiteral("Hilfe kaputt")); };
    onNextDialog([this](QDialog *form) {
        // click() runs the handler directly, so an exception that was not caught would come out of
        // this very call. A button field is named "btn" plus its definition's name, unlike the
        // "ed" of the editors.
        EXPECT_NO_THROW(form->findChild<QPushButton *>(QStringLiteral("btnPruefen"))->click());
        EXPECT_NO_THROW(button(form, "btnHelp")->click());
        EXPECT_TRUE(form->isVisible());
        button(form, "btnOk")->click();
    });
    EXPECT_TRUE(dialog->ShowDialog());
    const QStringList errors = io.texts(QStringLiteral("Error"));
    // Stops the test if a message is missing, since at(0) and at(1) below need two entries. They
    // stand in the order of the clicks.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors.at(0).contains(QStringLiteral("Prüfung kaputt"))) << errors.at(0).toStdString();
    EXPECT_TRUE(errors.at(1).contains(QStringLiteral("Hilfe kaputt"))) << errors.at(1).toStdString();
}

// The second of the two forms has no definitions at all, which has to give a usable form and no
// failure.
TEST_F(InputDialogForm, DefinitionsOfOneGroupShareItsPanelAndADialogWithoutDefinitionsShowsButtons)
{
    dialog->AddControl(dctEdit, QStringLiteral("Strasse"), QStringLiteral("Straße"), QString())->Panel = "Adresse";
    dialog->AddControl(dctEdit, QStringLiteral("Name"), QStringLiteral("Name"), QString());
    // The blanks around the group's name do not count, and neither does the field defined in
    // between: "Ort" joins the panel "Strasse" already has, one row of 24 below it.
    dialog->AddControl(dctEdit, QStringLiteral("Ort"), QStringLiteral("Ort"), QString())->Panel = " Adresse ";
    onNextDialog([this](QDialog *form) {
        QWidget *street = field<QLineEdit>(form, "Strasse");
        QWidget *town = field<QLineEdit>(form, "Ort");
        EXPECT_EQ(street->parentWidget(), town->parentWidget());
        EXPECT_NE(street->parentWidget(), field<QLineEdit>(form, "Name")->parentWidget());
        EXPECT_EQ(town->y() - street->y(), 24);
        EXPECT_EQ(street->x(), 104);
        form->reject();
    });
    EXPECT_FALSE(dialog->ShowDialog());
    dialog->Controls().Clear();
    onNextDialog([this](QDialog *form) {
        EXPECT_NE(button(form, "btnOk"), nullptr);
        // With no fields the form is as high as the row of buttons alone.
        EXPECT_EQ(form->height(), 40);
        form->reject();
    });
    dialog->ShowDialog();
}

// The other tests get their dialog from CreateTestDlg; this one is constructed bare, without an
// owner. ShowDialog has to raise before a form appears, and failOnNextDialog makes the test fail
// if one does.
TEST_F(InputDialogForm, WithoutOwnerTheFormIsNotBuilt)
{
    TovkInputDialog plain;
    failOnNextDialog();
    try {
        plain.ShowDialog();
        // Reached only if ShowDialog returned normally; without this line a missing exception
        // would pass unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), "TextBausteineByOwner nur möglich, wenn Owner gesetzt ist.");
    }
}

} // namespace
