// Enabling and showing controls of any class, and the companion keys of any control.
#include "lib/controls/CompanionAccess.h"
#include "lib/controls/ControlState.h"

#include "lib/controls/IovkEditControl.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkCheckEdit.h"
#include "lib/controls/ovkEdit.h"
#include "lib/controls/ovkEditControl.h"
#include "tests/support/ScopedDebugMode.h"
#include "tests/support/ScriptedIO.h"

#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Stands in for a control with its own way of enabling: it notes the arguments of each call and
// changes nothing, so the test can see what ctrlEnable hands on. It has to be both a widget and an
// IovkEditControl, since ctrlEnable is given the widget.
class RecordingEdit : public QLineEdit, public IovkEditControl {
public:
    void enable(bool bEnable, bool bKeepEnableState) override { calls.append({ bEnable, bKeepEnableState }); }
    QList<QPair<bool, bool>> calls;
};

} // namespace

TEST(ControlState, ctrlEnableUsesEachControlsOwnEnabling)
{
    QWidget form;
    auto *edit = new TovkEdit(&form);
    ctrlEnable(edit, false, false);
    // Disabling makes this edit read-only, while the widget stays enabled in Qt's sense.
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(edit->isEnabled());
    // The edit's state is not kept: enabling again works.
    ctrlEnable(edit, true, false);
    EXPECT_FALSE(edit->isReadOnly());

    auto *box = new TovkCheckEdit(&form);
    ctrlEnable(box, false, false);
    EXPECT_TRUE(box->ReadOnly());

    auto *other = new RecordingEdit;
    other->setParent(&form);
    ctrlEnable(other, false, false);
    // Comparing the whole list also proves that enable was called exactly once.
    EXPECT_EQ(other->calls, (QList<QPair<bool, bool>> { { false, false } }));

    auto *plain = new QLineEdit(&form);
    ctrlEnable(plain, false, false);
    // A plain Qt edit offers none of these ways and is left as it was.
    EXPECT_TRUE(plain->isEnabled());
}

TEST(ControlState, aPartOfACompositeIsEnabledOnlyWhenForced)
{
    QWidget form;
    auto *button = new TovkBitBtn(&form);
    // A master control marks the button as part of a composite. The first call then leaves it
    // alone; the same call with true as its last argument disables it.
    button->MasterControl = &form;
    ctrlEnable(button, false, false);
    EXPECT_TRUE(button->isEnabled());
    ctrlEnable(button, false, true);
    EXPECT_FALSE(button->isEnabled());
}

TEST(ControlState, ctrlSetVisibleHidesTheTabOfAPage)
{
    QTabWidget pages;
    auto *sheet = new QWidget;
    pages.addTab(new QWidget, QStringLiteral("Eins"));
    pages.addTab(sheet, QStringLiteral("Zwei"));
    ctrlSetVisible(sheet, false);
    // Asks for the tab, not for the sheet: the sheet is not the current page, so it would count as
    // not visible in any case.
    EXPECT_FALSE(pages.isTabVisible(1));
}

TEST(ControlState, ctrlSetVisibleGoesThroughTheCompanion)
{
    QWidget form;
    auto *edit = new TovkEdit(&form);
    ctrlSetVisible(edit, false);
    EXPECT_FALSE(edit->EditControl()->Visible());
    // isHidden() is used because the form is never shown; isVisible() would be false even without
    // the call.
    EXPECT_TRUE(edit->isHidden());
}

TEST(ControlState, ctrlCopyGridCellsIsFalseForOtherComponents)
{
    QLineEdit edit;
    EXPECT_FALSE(ctrlCopyGridCells(&edit));
}

TEST(CompanionAccess, keysOfControlsWithAndWithoutCompanion)
{
    ScopedDebugMode debugMode;
    InstalledScriptedIO io;
    TovkEdit edit;
    edit.setObjectName(QStringLiteral("edtName"));
    edit.EditControl()->setTable_Name(QStringLiteral("VIS_A0010"));
    QLineEdit plain;
    // The key NAME is answered with the control's object name, as a string variant.
    EXPECT_EQ(
        EditCtrlParamValue(&edit, QStringLiteral("NAME"), QMetaType::QString), QVariant(QStringLiteral("edtName")));
    EXPECT_TRUE(ctrlIsOvkEdit(&edit));
    EXPECT_EQ(ctrlGetTableName(&edit), QStringLiteral("VIS_A0010"));
    EXPECT_FALSE(ctrlIsOvkEdit(&plain));
    EXPECT_EQ(ctrlGetTableName(&plain), QString());
    // Asking a plain edit through the ctrl functions gives false or an empty string without a
    // warning; the direct calls below do warn.
    EXPECT_TRUE(io.messages().isEmpty());

    // Two different failures, both warned about and not raised: a control without a companion,
    // then a result type that is not accepted for the key. The texts are compared in the order of
    // the calls, including their trailing blanks.
    EditCtrlParamValue(&plain, QStringLiteral("TABLE_NAME"), QMetaType::QString);
    EditCtrlParamValue(&edit, QStringLiteral("TABLE_NAME"), QMetaType::Bool);
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")),
        QStringList({ QStringLiteral("EditCtrlParamValue : Control-Typ nicht definiert QLineEdit  "),
            QStringLiteral("EditCtrlParamValue : varType not valid  ") }));
    EXPECT_EQ(ctrlEditControlObj(&edit, QStringLiteral("EDIT_CONTROL")), edit.EditControl());
    EXPECT_EQ(ctrlEditControlObj(&plain, QStringLiteral("EDIT_CONTROL")), nullptr);
}

// The edit sits one level down in a plain widget and is still reached. Each control is disabled in
// its own manner, the edit by becoming read-only and the button by Qt's enabled state.
TEST(ControlState, ctrlEnableAllReachesEveryControlInTheTabOrder)
{
    QWidget form;
    auto *box = new QWidget(&form);
    auto *edit = new TovkEdit(box);
    auto *button = new TovkBitBtn(&form);
    ctrlEnableAll(&form, false);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(button->isEnabled());
}
