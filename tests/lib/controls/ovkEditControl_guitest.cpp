// The edit companion: enabling and disabling per start state (read-only, tab stop, colours, frozen state), the
// standard colour, the name keys and the label, and the colour modes.
#include "lib/controls/ovkEditControl.h"

#include "lib/controls/ovkCheckEdit.h"
#include "lib/controls/ovkEdit.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedDebugMode.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"

#include <QLabel>
#include <QPalette>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Checks the companion object that carries an edit's framework state: enabled or not, standard
// colour, label and name keys. Most tests call enable or a setter of the companion and then
// compare the widget's palette, read-only flag and focus policy with it. The disabled and active
// colours come from parameters of a host that a test creates on demand, so the behaviour without a
// host is covered too. Misuse does not throw; it gives an empty result and an internal warning,
// which the fixture collects.
constexpr TColor DISABLE_BACK = 0x123456;
constexpr TColor DISABLE_TEXT = 0x654321;

// Reads the active colour group and converts it, so that a painted colour can be compared directly
// with TColor constants.
TColor paletteColor(const QWidget &w, QPalette::ColorRole role)
{
    return qColorToColor(w.palette().color(QPalette::Active, role));
}

// Internal warnings reach the scripted service as under a debugger.
class Companion : public testing::Test {
protected:
    // Has to run before the edit is created or enabled in a test that expects these colours. Tests
    // that do not call it run without a host.
    void withColors()
    {
        host.emplace();
        (*host)->setGloParam(QStringLiteral("GloColor_Ctrl_Disable_Back"), QString::number(DISABLE_BACK));
        (*host)->setGloParam(QStringLiteral("GloColor_Ctrl_Disable_Text"), QString::number(DISABLE_TEXT));
    }
    QStringList warnings() const { return io.texts(QStringLiteral("IntWarn")); }

    ScopedDebugMode debugMode;
    InstalledScriptedIO io;
    std::optional<ScopedHost> host;
};

// The arguments of one enable call. With keep set, the state is frozen and later calls no longer
// change it.
struct Call {
    bool enable;
    bool keep;
};

TEST_F(Companion, enableSequencesPerStartState)
{
    // The first fields prepare the edit and list the calls; those from enabled on are the state
    // expected after the last call. In "repeated disable" the first call saves StrongFocus and
    // sets ClickFocus. If the second call saved again, it would store ClickFocus, and the final
    // enable could not bring StrongFocus back.
    struct Case {
        const char *name;
        bool readOnly;
        Qt::FocusPolicy policy;
        bool context;
        std::vector<Call> calls;
        bool enabled, readOnlyAfter;
        Qt::FocusPolicy policyAfter;
        bool disabledColors;
    } cases[] = {
        { "disable", false, Qt::StrongFocus, true, { { false, false } }, false, true, Qt::ClickFocus, true },
        { "disable, enable", false, Qt::StrongFocus, true, { { false, false }, { true, false } }, true, false,
            Qt::StrongFocus, false },
        { "read-only before", true, Qt::StrongFocus, true, { { false, false }, { true, false } }, true, true,
            Qt::StrongFocus, false },
        { "no tab stop before", false, Qt::ClickFocus, true, { { false, false }, { true, false } }, true, false,
            Qt::ClickFocus, false },
        { "wheel focus kept", false, Qt::WheelFocus, true, { { false, false }, { true, false } }, true, false,
            Qt::WheelFocus, false },
        { "enable without disable", false, Qt::WheelFocus, true, { { true, false } }, true, false, Qt::WheelFocus,
            false },
        { "repeated disable keeps the first save", true, Qt::StrongFocus, true,
            { { false, false }, { false, false }, { true, false } }, true, true, Qt::StrongFocus, false },
        { "frozen disabled", false, Qt::StrongFocus, true, { { false, true }, { true, false } }, false, true,
            Qt::ClickFocus, true },
        { "frozen enabled", false, Qt::StrongFocus, true, { { true, true }, { false, false } }, true, false,
            Qt::StrongFocus, false },
        { "without context", false, Qt::StrongFocus, false, { { false, false } }, false, true, Qt::ClickFocus, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the host of the previous case, so that "without context" really finds no colours.
        host.reset();
        if (c.context)
            withColors();
        TovkEdit edit;
        // Read-only and focus policy are set before the first call, because disabling saves what
        // it finds and enabling restores it.
        edit.setReadOnly(c.readOnly);
        edit.setFocusPolicy(c.policy);
        for (const Call &call : c.calls)
            edit.enable(call.enable, call.keep);
        EXPECT_EQ(edit.EditControl()->CtrlEnabled(), c.enabled);
        EXPECT_EQ(edit.isReadOnly(), c.readOnlyAfter);
        EXPECT_EQ(edit.focusPolicy(), c.policyAfter);
        // The platform control stays enabled: it still takes the focus by mouse.
        EXPECT_TRUE(edit.isEnabled());
        const TColor window = colorToRGB(clWindow);
        // Without a host the edit is still locked, but it keeps the window colours.
        EXPECT_EQ(paletteColor(edit, QPalette::Base), c.disabledColors ? DISABLE_BACK : window);
        EXPECT_EQ(paletteColor(edit, QPalette::Text), c.disabledColors ? DISABLE_TEXT : colorToRGB(clWindowText));
        // The standard colour must not take over the disabled colour, since it is what enabling
        // paints again.
        EXPECT_EQ(edit.EditControl()->StdColor(), window);
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(Companion, theWindowColourBecomesAnExplicitStandardColourAtTheFirstEnable)
{
    TovkEdit edit;
    EXPECT_FALSE(edit.palette().isBrushSet(QPalette::Active, QPalette::Base));
    // Before the first enable the companion reports the symbolic clWindow and the palette has no
    // brush of its own. Enabling replaces both by the actual RGB colour.
    EXPECT_EQ(edit.EditControl()->InternGetColor(), clWindow);
    edit.enable(true, false);
    EXPECT_TRUE(edit.palette().isBrushSet(QPalette::Active, QPalette::Base));
    EXPECT_EQ(edit.EditControl()->InternGetColor(), colorToRGB(clWindow));
    // Not negative means a resolved RGB value and not a symbolic system colour.
    EXPECT_GE(edit.EditControl()->StdColor(), 0);
}

TEST_F(Companion, aControlEnabledAgainLosesTheDisabledTextColour)
{
    withColors();
    TovkEdit edit;
    edit.enable(false, false);
    // Makes sure that the disabled colour was really painted; otherwise the check after enabling
    // would prove nothing.
    ASSERT_EQ(paletteColor(edit, QPalette::Text), DISABLE_TEXT);
    edit.enable(true, false);
    EXPECT_EQ(paletteColor(edit, QPalette::Text), colorToRGB(clWindowText));
}

TEST_F(Companion, writingTheStandardColourPaintsIt)
{
    TovkEdit edit;
    edit.EditControl()->setStdColor(clYellow);
    EXPECT_EQ(edit.EditControl()->StdColor(), clYellow);
    EXPECT_EQ(paletteColor(edit, QPalette::Base), clYellow);
    // Yellow has to survive being disabled and enabled, which shows that enabling paints the set
    // standard colour and not the window colour.
    edit.enable(false, false);
    edit.enable(true, false);
    EXPECT_EQ(paletteColor(edit, QPalette::Base), clYellow);
}

TEST_F(Companion, aDisabledCheckBoxHasTheButtonFaceAndFollowsItsReadOnlyState)
{
    withColors();
    TovkCheckEdit box;
    box.enable(false);
    EXPECT_TRUE(box.ReadOnly());
    // Unlike an edit, the check box is also disabled as a widget. Its background becomes the
    // button face and not the configured disabled colour, while its text does take the configured
    // one.
    EXPECT_FALSE(box.isEnabled());
    EXPECT_EQ(box.focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(paletteColor(box, box.backgroundRole()), colorToRGB(clBtnFace));
    EXPECT_EQ(paletteColor(box, box.foregroundRole()), DISABLE_TEXT);
    box.enable(true);
    EXPECT_FALSE(box.ReadOnly());
    EXPECT_TRUE(box.isEnabled());
    EXPECT_EQ(box.focusPolicy(), Qt::StrongFocus);
}

TEST_F(Companion, keysAreComparedExactlyInUpperCase)
{
    TovkEdit edit;
    TovkEditControl *ec = edit.EditControl();
    ec->setTable_Name(QStringLiteral("VIS_A0010"));
    ec->setField_Name(QStringLiteral("BEZ"));
    ec->setFieldCode(QStringLiteral("A0010_BEZ"));
    ec->setCanBeBlank(false);
    EXPECT_EQ(ec->ParamByName(QStringLiteral("TABLE_NAME")), QVariant(QStringLiteral("VIS_A0010")));
    EXPECT_EQ(ec->ParamByName(QStringLiteral("FIELD_NAME")), QVariant(QStringLiteral("BEZ")));
    EXPECT_EQ(ec->ParamByName(QStringLiteral("FIELD_CODE")), QVariant(QStringLiteral("A0010_BEZ")));
    EXPECT_EQ(ec->ParamByName(QStringLiteral("CAN_BE_BLANK")), QVariant(false));
    EXPECT_EQ(ec->ParamByName(QStringLiteral("IS_OVKEDIT")), QVariant(true));
    EXPECT_EQ(ec->ObjByName(QStringLiteral("EDIT_CONTROL")), ec);
    // Checked before the wrong keys are tried, so that the two warnings below can be assigned to
    // them alone.
    EXPECT_TRUE(warnings().isEmpty());

    // A key in lower case is unknown: it gives an invalid variant or a null pointer, and one
    // warning each.
    EXPECT_FALSE(ec->ParamByName(QStringLiteral("table_name")).isValid());
    EXPECT_EQ(ec->ObjByName(QStringLiteral("edit_control")), nullptr);
    ASSERT_EQ(warnings().size(), 2);
    EXPECT_TRUE(
        warnings()[0].startsWith(QStringLiteral("TovkEditControl.ParamByName : _ParamName not defined table_name")));
    EXPECT_TRUE(
        warnings()[1].startsWith(QStringLiteral("TovkEditControl.ObjByName : _ParamName not defined edit_control")));
}

TEST_F(Companion, aFreedLabelGivesNilWithoutWarning)
{
    QWidget form;
    auto *edit = new TovkEdit(&form);
    auto *label = new QLabel(&form);
    edit->EditControl()->setLabelControl(label);
    EXPECT_EQ(edit->EditControl()->ObjByName(QStringLiteral("LABEL_CONTROL")), label);
    delete label;
    // The key itself is still known, so a label that is gone gives null without the warning an
    // unknown key would cause.
    EXPECT_EQ(edit->EditControl()->ObjByName(QStringLiteral("LABEL_CONTROL")), nullptr);
    EXPECT_EQ(edit->EditControl()->LabelControl(), nullptr);
    // Hiding also reaches for the label and has to cope with its being deleted.
    edit->EditControl()->setVisible(false);
    EXPECT_TRUE(warnings().isEmpty());
}

TEST_F(Companion, visibilityGoesToTheControlAndItsLabel)
{
    QWidget form;
    auto *edit = new TovkEdit(&form);
    auto *label = new QLabel(&form);
    edit->EditControl()->setLabelControl(label);
    edit->EditControl()->setVisible(false);
    EXPECT_FALSE(edit->EditControl()->Visible());
    // The form is never shown, so isVisible() would be false in any case; isHidden() tells whether
    // the widget itself was hidden.
    EXPECT_TRUE(edit->isHidden());
    EXPECT_TRUE(label->isHidden());
    edit->EditControl()->setVisible(true);
    EXPECT_FALSE(edit->isHidden());
    EXPECT_FALSE(label->isHidden());
}

TEST_F(Companion, theColourModesPaintTheSubControls)
{
    QWidget owner;
    auto *part1 = new TovkEdit(&owner);
    auto *part2 = new TovkEdit(&owner);
    TovkEditControl ec(&owner);
    ec.init(&owner);
    ec.setColorMode(1);
    // In mode 1 the colour is taken from the sub-controls. There are none yet, so the answer is -1
    // and the first of the expected warnings.
    EXPECT_EQ(ec.InternGetColor(), -1);
    ec.AddSubControl(part1);
    ec.AddSubControl(part2);
    ec.InternSetColor(clYellow, clRed);
    EXPECT_EQ(ec.InternGetColor(), clYellow);
    // The part added last is checked, to show that painting does not stop at the first one.
    EXPECT_EQ(paletteColor(*part2, QPalette::Base), clYellow);
    EXPECT_EQ(paletteColor(*part2, QPalette::Text), clRed);
    // Mode 1 leaves the owner itself alone.
    EXPECT_FALSE(owner.palette().isBrushSet(QPalette::Active, owner.backgroundRole()));
    // Mode 2 is not supported: reading gives -1, painting leaves the parts yellow, and both warn.
    ec.setColorMode(2);
    EXPECT_EQ(ec.InternGetColor(), -1);
    ec.InternSetColor(clRed, clRed);
    EXPECT_EQ(paletteColor(*part1, QPalette::Base), clYellow);
    const QStringList expected = {
        QStringLiteral("TovkEditControl.InternGetColor : SubControlList is empty"),
        QStringLiteral("TovkEditControl.InternGetColor : invalid iColorMode : 2"),
        QStringLiteral("TovkEditControl.InternSetColor : invalid iColorMode : 2"),
    };
    // Ends the test on a different number of warnings, as the loop reads them by index. Their
    // order follows the calls above, and just the beginning of each text is compared.
    ASSERT_EQ(warnings().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(warnings()[i].startsWith(expected[i])) << warnings()[i].toStdString();
}

TEST_F(Companion, theActiveColourComesFromTheContext)
{
    // Three situations differ: without a host the colour is clAqua, with a host that lacks the
    // parameter it is 0, and with the parameter it is the configured value.
    EXPECT_EQ(TovkEdit().EditControl()->ActiveColor(), clAqua);
    withColors();
    EXPECT_EQ(TovkEdit().EditControl()->ActiveColor(), 0);
    (*host)->setGloParam(QStringLiteral("GloColor_Ctrl_Active_Back"), QString::number(clLime));
    EXPECT_EQ(TovkEdit().EditControl()->ActiveColor(), clLime);
}

} // namespace
