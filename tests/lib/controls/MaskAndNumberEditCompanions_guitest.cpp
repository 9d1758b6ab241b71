// The companion on the mask, currency, spin and colour edits: the modification since the focus entered, and the
// designer's clicks, also on the inner line of the spin edit.
#include "lib/controls/ovkColorEdit.h"
#include "lib/controls/ovkCurrencyEdit.h"
#include "lib/controls/ovkDBMaskEdit.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/controls/ovkMaskEdit.h"
#include "lib/controls/ovkSpinEdit.h"
#include "tests/lib/controls/ControlEvents.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Focus changes, input and mouse presses are sent to five kinds of edit, and each companion is
// asked what it made of them. For the modification, a focus entry starts a new span, the change
// follows, and the answer is read after the focus has left. For the designer, two callbacks write
// gesture, sender and class name into a list of strings that is compared as a whole. The fixture
// owns the edits as plain members without a parent.
class EditKinds : public testing::Test {
protected:
    EditKinds()
    {
        // The typed "1" of the mask edit's row fits the first digit position, so it really changes
        // the value.
        mask.setEditMask(QStringLiteral("0000;1;_"));
        dbMask.setEditMask(QStringLiteral("0000;1;_"));
    }
    InstalledScriptedIO io;
    TovkMaskEdit mask;
    TovkDBMaskEdit dbMask;
    TovkCurrencyEdit currency;
    TovkSpinEdit spin;
    TovkColorEdit color;
};

} // namespace

TEST_F(EditKinds, ModifiedTellsWhetherTheUserChangedTheValueSinceTheFocusEntered)
{
    struct Case {
        const char *name;
        QWidget *control;
        // The spin edit is changed by a step and not by keys, so this way of changing the value
        // has to count too.
        std::function<void()> change;
    } cases[] = {
        { "mask edit", &mask, [&] { typeText(&mask, QStringLiteral("1")); } },
        { "currency edit", &currency, [&] { typeText(&currency, QStringLiteral("1")); } },
        { "spin edit", &spin, [&] { spin.stepBy(1); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TovkEditControl *ec = EditControlOf(c.control);
        sendFocus(c.control, QEvent::FocusIn);
        c.change();
        sendFocus(c.control, QEvent::FocusOut);
        EXPECT_TRUE(ec->Modified());
        // A new focus entry forgets the earlier change, and leaving again without input keeps it
        // that way.
        sendFocus(c.control, QEvent::FocusIn);
        EXPECT_FALSE(ec->Modified());
        sendFocus(c.control, QEvent::FocusOut);
        EXPECT_FALSE(ec->Modified());
    }
}

TEST_F(EditKinds, InDesignerModeTheLeftPressesGoToTheDesigner)
{
    struct Case {
        const char *name;
        QWidget *control;
        // The spin edit's presses go to its inner line, but the callback has to receive the spin
        // edit itself.
        QWidget *pressed;
    } cases[] = {
        { "mask edit", &mask, &mask },
        { "data-aware mask edit", &dbMask, &dbMask },
        { "currency edit", &currency, &currency },
        { "spin edit, its line", &spin, spin.findChild<QLineEdit *>() },
        { "colour edit", &color, &color },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList calls;
        auto record = [&](const char *kind) {
            // The callback holds a reference to calls, which lives for one row; the mode is reset
            // before the row ends.
            return [&calls, kind](QObject *sender, QWidget *control) {
                // The expected strings have no "+sender", so comparing them also proves that the
                // sender is null.
                calls << QString::fromLatin1(kind) + (sender ? "+sender" : "") + u'@'
                        + control->metaObject()->className();
            };
        };
        TovkEditControl *ec = EditControlOf(c.control);
        ASSERT_NE(ec, nullptr);
        ec->SetDesignerMode(record("click"), record("dblclick"));
        sendLeftPress(c.pressed);
        sendLeftPress(c.pressed, Qt::ControlModifier);
        // The last argument makes this a double-click, which reports the same as the Ctrl press
        // before it.
        sendLeftPress(c.pressed, Qt::NoModifier, true);
        const QString name = QString::fromLatin1(c.control->metaObject()->className());
        EXPECT_EQ(calls, QStringList({ "click@" + name, "dblclick@" + name, "dblclick@" + name }));
        ec->ResetDesignerMode();
        calls.clear();
        // After the reset the same press must no longer reach the callbacks.
        sendLeftPress(c.pressed);
        EXPECT_TRUE(calls.isEmpty());
    }
}
