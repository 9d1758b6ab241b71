// The dynamic controls of the filter dialog, offscreen: the properties of each kind as criteria and the stored
// input read and write them, invalid values reported on the debug channel, the property modifiers with their
// conditions and paths, and the XML store with its round trip, foreign roots, wrong classes and passwords.
#include "lib/filters/ovkDynamicControls.h"

#include "lib/controls/ControlColors.h"
#include "lib/controls/ovkCheckEdit.h"
#include "lib/controls/ovkRadioButton.h"
#include "lib/filters/CompareeditFrame.h"
#include "lib/filters/DateeditFrame.h"
#include "lib/filters/PropertyStorerXML.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/ScriptedIO.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh fixture: a shown form that carries the controls, the list that registers
// them, and a record of which change handlers ran. Members are destroyed in reverse order, so the
// list goes while the form and the widgets on it still exist.
class DynamicControls : public ::testing::Test {
protected:
    // Positions, focus and visibility are checked on real widgets, so the form has to be on screen
    // first. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        form.resize(500, 400);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // The form is passed twice: the first argument is the parent widget, which the last test
    // replaces by a sheet, the last one stays the form. The recording handler is attached after
    // registration and holds a pointer to the fixture, so the control must not fire once the
    // fixture is gone.
    template <class Kind, class... Args> Kind *add(const char *name, Args &&...args)
    {
        auto *control = new Kind(&form, QString::fromLatin1(name), std::forward<Args>(args)..., &form);
        list.addDynamicControl(control);
        control->CustomEventHandler = [this](TDynamicControl *sender) { calls << sender->ControlName(); };
        return control;
    }
    // Reads every kind through text, so a check box holding the number 1 compares equal to "1".
    static QString valueOf(const TDynamicControl *control)
    {
        return control->getProperty(QStringLiteral("value")).toString();
    }

    // Declared first, so it is constructed before the form and destroyed after it.
    InstalledScriptedIO io;
    QWidget form;
    TDynamicControlList list;
    QStringList calls;
};

TEST_F(DynamicControls, ValuesPerKind)
{
    // The last argument asks for three states, which is what lets -1 stand for a box that is
    // neither ticked nor cleared.
    auto *check = add<TDynamicCheckBox>("Fa01.Aktiv", QStringLiteral("aktiv"), true);
    EXPECT_TRUE(check->isEmpty()) << "a three-state box starts unset";
    // A QVariant, so that numbers, texts and a bool all go through the same setter.
    struct Case {
        QVariant written;
        int read;
    };
    // What is read back is normalised to -1, 0 or 1: the number 2 counts as ticked and reads 1, a
    // text that is no number reads 0, and "-1" as text means the same as the number.
    for (const Case &c : { Case { -1, -1 }, Case { 2, 1 }, Case { 0, 0 }, Case { QStringLiteral("x"), 0 },
             Case { QStringLiteral("-1"), -1 }, Case { true, 1 } }) {
        check->setProperty(QStringLiteral("value"), c.written);
        // Written as "value" and read as "VALUE": property names ignore case.
        EXPECT_EQ(check->getProperty(QStringLiteral("VALUE")).toInt(), c.read) << c.written.toString().toStdString();
    }

    // The last argument is the number of the button. Writing "1" checks the second button whatever
    // its own number is; reading it then gives that number, 2, while the unchecked first one reads
    // -2.
    auto *first = add<TDynamicRadioButton>("Fa01.Art", QStringLiteral("eins"), 1);
    auto *second = add<TDynamicRadioButton>("Fa01.Art2", QStringLiteral("zwei"), 2);
    second->setProperty(QStringLiteral("value"), QStringLiteral("1"));
    EXPECT_TRUE(second->Checked());
    EXPECT_EQ(first->getProperty(QStringLiteral("value")).toInt(), -2);
    EXPECT_EQ(second->getProperty(QStringLiteral("value")).toInt(), 2);
    second->setProperty(QStringLiteral("value"), -1);
    EXPECT_FALSE(second->Checked()) << "cleared although Qt keeps an exclusive button checked";
    // An unchecked button reads -2, so the same value written back as text must leave it
    // unchecked.
    second->setProperty(QStringLiteral("value"), QStringLiteral("-2"));
    EXPECT_FALSE(second->Checked());

    auto *date = add<TDynamicDateEditFrame>("Fa01.Datum", QStringLiteral("Datum"), false);
    // The value joins both ends with a semicolon, and either may be missing: here the range is
    // open at the start and ends on 01.02.2011.
    date->setProperty(QStringLiteral("value"), QStringLiteral(";01.02.2011"));
    EXPECT_EQ(valueOf(date), ";01.02.2011");
    EXPECT_FALSE(date->isEmpty());
    date->setProperty(QStringLiteral("datefrom"), QStringLiteral("15.01.2011"));
    EXPECT_EQ(date->getProperty(QStringLiteral("datefrom")).toString(), "15.01.2011");
    // A text that is no date clears this end only. The value goes from "15.01.2011;01.02.2011" to
    // "15.01.2011;", so the start written before survives.
    date->setProperty(QStringLiteral("dateto"), QStringLiteral("kein"));
    EXPECT_EQ(valueOf(date), "15.01.2011;");
    EXPECT_EQ(date->frame()->objectName(), "dateeditframeDatum");

    auto *compare = add<TDynamicCompareEditFrame>("Fa01.Anzahl", QStringLiteral("Anzahl"));
    compare->setProperty(QStringLiteral("compareoperator"), QStringLiteral(">="));
    EXPECT_EQ(compare->getProperty(QStringLiteral("compareoperator")).toString(), ">=");
    // An unknown operator empties the choice; the ">=" set before does not stay behind.
    compare->setProperty(QStringLiteral("compareoperator"), QStringLiteral("=>"));
    EXPECT_EQ(compare->getProperty(QStringLiteral("compareoperator")).toString(), "");
    compare->setProperty(QStringLiteral("value"), QStringLiteral("2.5"));
    EXPECT_EQ(valueOf(compare), "2.5");

    auto *spin = add<TDynamicSpinEdit>("Fa01.Menge");
    EXPECT_TRUE(spin->isEmpty());
    // Both the comma and the point are taken as decimal separator, but the value always reads back
    // with a point: "1,5" gives "1.5".
    spin->setProperty(QStringLiteral("value"), QStringLiteral("1,5"));
    EXPECT_EQ(valueOf(spin), "1.5");
    spin->setProperty(QStringLiteral("value"), QStringLiteral("2.25"));
    EXPECT_EQ(valueOf(spin), "2.25");

    auto *edit = add<TDynamicEdit>("Fa01.Name", QString());
    edit->setProperty(QStringLiteral("value"), QStringLiteral("Meier"));
    EXPECT_EQ(valueOf(edit), "Meier");
    // With false the full name has to match, with true only the part after the dot, so "NAME"
    // finds Fa01.Name. Case is ignored both ways.
    EXPECT_EQ(list.getControlbyName(QStringLiteral("fa01.name"), false), edit);
    EXPECT_EQ(list.getControlbyName(QStringLiteral("NAME"), true), edit);
    EXPECT_EQ(list.getControlbyRef(edit->ControlLink()), edit);
    // An unknown property gives an invalid QVariant, which a caller can tell apart from an empty
    // value.
    EXPECT_FALSE(edit->getProperty(QStringLiteral("unbekannt")).isValid());
}

TEST_F(DynamicControls, BaseProperties)
{
    auto *edit = add<TDynamicEdit>("Fa01.Ort", QString());
    // The label is a separate widget on the form. Once linked, it takes the text of the "label"
    // property and follows the control when that is hidden.
    auto *label = new TovkLabel(&form);
    edit->setLabelLink(label);
    // Numbers may come as text or as int, and each write changes one side of the geometry while
    // the others stay.
    edit->setProperty(QStringLiteral("top"), QStringLiteral("72"));
    edit->setProperty(QStringLiteral("Left"), 106);
    edit->setProperty(QStringLiteral("width"), QStringLiteral("96"));
    EXPECT_EQ(edit->ControlLink()->geometry().topLeft(), QPoint(106, 72));
    EXPECT_EQ(edit->getProperty(QStringLiteral("width")).toInt(), 96);
    edit->setProperty(QStringLiteral("label"), QStringLiteral("Ort:"));
    EXPECT_EQ(label->text(), "Ort:");
    edit->setProperty(QStringLiteral("visible"), QStringLiteral("false"));
    EXPECT_TRUE(label->isHidden());
    EXPECT_FALSE(edit->Visible());
    // Booleans are accepted as words and as numbers: "false" and "0" switch off, "-1" switches on.
    edit->setProperty(QStringLiteral("visible"), QStringLiteral("-1"));
    EXPECT_TRUE(edit->Visible());
    edit->setProperty(QStringLiteral("enabled"), QStringLiteral("0"));
    EXPECT_FALSE(edit->Enabled());
    edit->setProperty(QStringLiteral("hint"), QStringLiteral("Wohnort"));
    EXPECT_EQ(edit->getProperty(QStringLiteral("hint")).toString(), "Wohnort");

    // The capture starts only now, so the lines checked below stem from the two invalid writes.
    // The directory is declared before the monitor and therefore outlives it.
    PrivateRuntimeDir runtime;
    DebugLogCapture monitor;
    // Neither write throws: the value is dropped, the old state stays, and the only trace is a
    // debug line naming the control, the value and the property.
    edit->setProperty(QStringLiteral("top"), QStringLiteral("x"));
    edit->setProperty(QStringLiteral("visible"), QStringLiteral("vielleicht"));
    EXPECT_EQ(edit->ControlLink()->y(), 72) << "the control keeps its state";
    const QString lines = monitor.lines().join(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("DynamicControl (Fa01.Ort): Wert 'x' fuer Property 'top' ist ungueltig")))
        << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("DYN_CONTROL")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Wert 'vielleicht' fuer Property 'visible'")));
}

TEST_F(DynamicControls, ModifiersUnderTheirConditions)
{
    auto *check = add<TDynamicCheckBox>("Fa01.Aktiv", QStringLiteral("aktiv"), false);
    auto *ort = add<TDynamicEdit>("Fa01.Ort", QString());
    auto *other = add<TDynamicEdit>("Fa02.Ort", QString());
    auto *text = add<TDynamicEdit>("Fa01.Text", QString());
    auto *target = add<TDynamicEdit>("Fa01.Ziel", QString());
    // A modifier reads as target, property and new value; the last argument is the condition on
    // the value of the control that owns it. "Ort" has no code before the dot, so it means the
    // first match in the list, Fa01.Ort, and not Fa02.Ort.
    check->addPropertyModifier(QStringLiteral("Ort.enabled=0"), &form, nullptr, nullptr, QStringLiteral("=1"));
    // The counterpart for the other state, with blanks around each part that must be trimmed.
    // Without it nothing would enable the field again once the box is cleared.
    check->addPropertyModifier(QStringLiteral(" Ort . enabled = 1 "), &form, nullptr, nullptr, QStringLiteral("!=1"));
    // With 1 the condition "=1" holds and Ort is disabled; the write of 0 further down meets "!=1"
    // and enables it.
    check->setProperty(QStringLiteral("value"), 1);
    EXPECT_FALSE(ort->Enabled()) << "the control of the same name without code: the first";
    EXPECT_TRUE(other->Enabled());
    check->setProperty(QStringLiteral("value"), 0);
    EXPECT_TRUE(ort->Enabled());

    struct Case {
        const char *condition;
        const char *source;
        bool holds;
    };
    // The comparison is by text and ignores case: "10" is not greater than "5" because the
    // character 1 sorts before 5, while "6" is. An empty operand matches an empty source, and a
    // condition without an operator holds for an empty source too.
    const Case cases[] = { { "!=ja", "nein", true }, { "!=ja", "JA", false }, { ">5", "10", false },
        { ">5", "6", true }, { "<5", "10", true }, { "=", "", true }, { "ohne", "", true } };
    for (const Case &c : cases) {
        // A new source for each case, so that it carries exactly one modifier with the condition
        // under test.
        auto *source = add<TDynamicEdit>("Fa01.Quelle", QString());
        source->addPropertyModifier(
            QStringLiteral("Fa01.Ziel.value=ja"), &form, nullptr, nullptr, QString::fromLatin1(c.condition));
        // Emptied first, since a case that held has left "ja" behind and the next one could pass
        // on it.
        target->setProperty(QStringLiteral("value"), QString());
        // The modifier is to run through the explicit call below, not through the event of the
        // write.
        source->ListenToEvents = false;
        source->setProperty(QStringLiteral("value"), QString::fromLatin1(c.source));
        source->executePropertyModifiers();
        EXPECT_EQ(valueOf(target), c.holds ? "ja" : "") << c.condition << " " << c.source;
        // The next pass adds a control of the same name, and a lookup by name takes the first
        // match.
        list.removeDynamicControl(source);
    }

    // A value path takes the other control's value as typed: a placeholder in it is never expanded.
    text->addPropertyModifier(QStringLiteral("Ziel.value = Fa01.Text.value"), &form, nullptr, nullptr, QString());
    // The loop wrote to the target as well, and names recorded then could satisfy the check on the
    // handler below.
    calls.clear();
    text->setProperty(QStringLiteral("value"), QStringLiteral("::GloUserSID::"));
    EXPECT_EQ(valueOf(target), "::GloUserSID::");
    EXPECT_TRUE(calls.contains(QStringLiteral("Fa01.Ziel"))) << "the target's handler ran";

    // Unknown targets and an empty target do nothing.
    text->addPropertyModifier(QStringLiteral("Nirgends.value=1"), &form, nullptr, nullptr, QString());
    text->addPropertyModifier(QStringLiteral("=1"), &form, nullptr, nullptr, QString());
    // This write runs all three modifiers of the control. The first still copies "weiter" to the
    // target, so the two that lead nowhere neither throw nor stop the others.
    text->setProperty(QStringLiteral("value"), QStringLiteral("weiter"));
    EXPECT_EQ(valueOf(target), "weiter");
}

TEST_F(DynamicControls, TheStoredInputRestoresValuesPositionsAndVisibility)
{
    auto *edit = add<TDynamicEdit>("Fa01.Name", QString());
    // The second argument is the mask character, which makes this a password field: the store
    // leaves its text out.
    auto *password = add<TDynamicEdit>("Fa01.Kennwort", QStringLiteral("*"));
    auto *check = add<TDynamicCheckBox>("Fa01.Aktiv", QStringLiteral("aktiv"), true);
    auto *radio = add<TDynamicRadioButton>("Fa01.Art", QStringLiteral("eins"), 1);
    auto *date = add<TDynamicDateEditFrame>("Fa01.Datum", QStringLiteral("Datum"), false);
    auto *compare = add<TDynamicCompareEditFrame>("Fa01.Anzahl", QStringLiteral("Anzahl"));
    auto *spin = add<TDynamicSpinEdit>("Fa01.Menge");
    add<TDynamicLabel>("Fa01.Hinweis", QStringLiteral("Hinweis"));
    edit->setProperty(QStringLiteral("value"), QStringLiteral("Zeile 1\nZeile 2"));
    password->setProperty(QStringLiteral("value"), QStringLiteral("geheim"));
    check->setProperty(QStringLiteral("value"), 1);
    radio->setProperty(QStringLiteral("value"), 1);
    date->setProperty(QStringLiteral("value"), QStringLiteral("01.02.2011;28.02.2011"));
    compare->setProperty(QStringLiteral("value"), QStringLiteral("3.5"));
    compare->setProperty(QStringLiteral("compareoperator"), QStringLiteral("<>"));
    spin->setProperty(QStringLiteral("value"), QStringLiteral("7"));
    // Geometry, visibility and enabled state are set on three different controls, each away from
    // its default, so the restore has to bring back more than values.
    edit->setGeometry(106, 72, 96, 21);
    spin->setVisible(false);
    date->setEnabled(false);

    // The store works on the list itself: it reads the controls from it when saving and writes to
    // them when restoring.
    TPropertyStorerXML store(&list);
    const QString xml = store.XMLPropertyStore();
    EXPECT_TRUE(xml.contains(QStringLiteral("<dynamiccontrols_property_store>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Fa01.Name classname=\"TDynamicEdit\">"))) << xml.toStdString();
    // The line break has become a blank, so a text of several lines comes back as a single line.
    EXPECT_TRUE(xml.contains(QStringLiteral("<value>Zeile 1 Zeile 2</value>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<enabled>True</enabled>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("geheim"))) << "a password stays out of the store";
    EXPECT_FALSE(xml.contains(QStringLiteral("Fa01.Hinweis")));

    // Everything saved is now changed to something else; otherwise the checks after the restore
    // would pass without it doing anything.
    edit->setProperty(QStringLiteral("value"), QString());
    check->setProperty(QStringLiteral("value"), 0);
    radio->setProperty(QStringLiteral("value"), -1);
    date->setProperty(QStringLiteral("datefrom"), QString());
    date->setProperty(QStringLiteral("dateto"), QString());
    compare->setProperty(QStringLiteral("value"), QString());
    spin->setProperty(QStringLiteral("value"), QString());
    edit->setGeometry(0, 0, 10, 10);
    spin->setVisible(true);
    date->setEnabled(true);
    // Written after saving. If "neu" is still there after the restore, the store has not touched
    // the password, neither with the old text nor with an empty one.
    password->setProperty(QStringLiteral("value"), QStringLiteral("neu"));
    // The resets above went through the same handlers, and the list compared below has to match
    // exactly.
    calls.clear();
    store.setXMLPropertyStore(xml);
    EXPECT_EQ(valueOf(edit), "Zeile 1 Zeile 2");
    EXPECT_EQ(valueOf(check), "1");
    EXPECT_TRUE(radio->Checked());
    EXPECT_EQ(valueOf(date), "01.02.2011;28.02.2011");
    EXPECT_EQ(valueOf(compare), "3.5");
    EXPECT_EQ(compare->getProperty(QStringLiteral("compareoperator")).toString(), "<>");
    EXPECT_EQ(valueOf(spin), "7");
    EXPECT_EQ(edit->ControlLink()->geometry(), QRect(106, 72, 96, 21));
    EXPECT_FALSE(spin->Visible());
    EXPECT_FALSE(date->Enabled());
    EXPECT_EQ(valueOf(password), "neu");
    // The order is that in which the controls were added. The password is in it although its text
    // is not restored; the label is missing because it is not stored.
    QStringList expected { QStringLiteral("Fa01.Name"), QStringLiteral("Fa01.Kennwort"), QStringLiteral("Fa01.Aktiv"),
        QStringLiteral("Fa01.Art"), QStringLiteral("Fa01.Datum"), QStringLiteral("Fa01.Anzahl"),
        QStringLiteral("Fa01.Menge") };
    EXPECT_EQ(calls, expected) << "each handler once, after its control is restored";

    // Stores of earlier runs: Booleans as numbers in any case; another root and a wrong class are skipped.
    store.setXMLPropertyStore(
        QStringLiteral("<DynamicControls_Property_Store><Fa01.Menge classname=\"TDynamicSpinEdit\">"
                       "<enabled>-1</enabled><visible>TRUE</visible><value>1.5</value>"
                       "</Fa01.Menge><Fa01.Name classname=\"TDynamicLabel\"><value>x</value>"
                       "</Fa01.Name></DynamicControls_Property_Store>"));
    EXPECT_EQ(valueOf(spin), "1.5");
    EXPECT_TRUE(spin->Visible());
    // The stored entry names TDynamicLabel while the control of that name is a TDynamicEdit, so
    // its "x" is ignored and the earlier text remains.
    EXPECT_EQ(valueOf(edit), "Zeile 1 Zeile 2");
    store.setXMLPropertyStore(QStringLiteral("<anderes><Fa01.Menge classname=\"TDynamicSpinEdit\"><value>9</value>"
                                             "</Fa01.Menge></anderes>"));
    EXPECT_EQ(valueOf(spin), "1.5");
}

TEST_F(DynamicControls, AMaskWithoutItsOptionsGetsThem)
{
    // A bare mask gets ";1;." appended, while one that already brings its options is returned as
    // it is.
    EXPECT_EQ(TDynamicMaskEdit::completeMask(QStringLiteral("99.99")), "99.99;1;.");
    EXPECT_EQ(TDynamicMaskEdit::completeMask(QStringLiteral("99.99;0;_")), "99.99;0;_");
    auto *mask = add<TDynamicMaskEdit>("Fa01.Nummer", QStringLiteral("000"), QString(), nullptr);
    EXPECT_TRUE(mask->isEmpty());
    mask->setProperty(QStringLiteral("value"), QStringLiteral("123"));
    EXPECT_EQ(valueOf(mask), "123");
    EXPECT_FALSE(mask->isEmpty());
    mask->setEnabled(false);
    EXPECT_FALSE(mask->Enabled());
}

TEST_F(DynamicControls, PanelColoursByIdentifierOrNumber)
{
    auto *panel = add<TDynamicPanel>("Fa01.Info", QStringLiteral("Hinweistext"));
    // Identifiers ignore case. Numbers hold blue, green and red from the high byte to the low one:
    // $00FFFF is no blue, full green and full red, hence yellow, and 255 further down is pure red.
    panel->setColors(QStringLiteral("CLRED"), QStringLiteral("$00FFFF"));
    EXPECT_EQ(controlFontColor(panel->ControlLink()), clRed);
    EXPECT_EQ(controlColor(panel->ControlLink()), clYellow);
    // The two colours are handled independently: the unknown font colour leaves the earlier red in
    // place, while the valid background is still applied.
    panel->setColors(QStringLiteral("keine Farbe"), QStringLiteral("255"));
    EXPECT_EQ(controlFontColor(panel->ControlLink()), clRed) << "an unknown identifier paints nothing";
    EXPECT_EQ(controlColor(panel->ControlLink()), clRed);
    // The styles come as a set in brackets; one that is not named, like underline, stays off.
    panel->setFontStyles(QStringLiteral("[fsBold,fsItalic]"));
    EXPECT_TRUE(panel->ControlLink()->font().bold());
    EXPECT_FALSE(panel->ControlLink()->font().underline());
    // "caption" and "label" reach the same text, so what is written through one is read through
    // the other.
    panel->setProperty(QStringLiteral("caption"), QStringLiteral("neu"));
    EXPECT_EQ(panel->getProperty(QStringLiteral("label")).toString(), "neu");
    // A panel only shows text, so the Tab key must pass over it.
    EXPECT_FALSE(panel->ControlLink()->focusPolicy() & Qt::TabFocus);
}

TEST_F(DynamicControls, AControlOnASheetNotShownCountsAsVisible)
{
    // A hidden child of the shown form stands for a page in the background. Qt reports widgets on
    // it as not visible although nobody hid them.
    QWidget sheet(&form);
    sheet.hide();
    // Built by hand because add() would put the control on the form itself.
    auto *edit = new TDynamicEdit(&sheet, QStringLiteral("Fa01.Name"), QString(), &form);
    list.addDynamicControl(edit);
    EXPECT_TRUE(edit->Visible());
    // The store has to agree: had it written False, restoring would hide a control merely because
    // its page was not in front when the input was saved.
    EXPECT_TRUE(TPropertyStorerXML(&list).XMLPropertyStore().contains(QStringLiteral("<visible>True</visible>")));
    // The sheet is local and is destroyed before the list of the fixture, so the control is taken
    // out while it still exists.
    list.removeDynamicControl(edit);
}

} // namespace
