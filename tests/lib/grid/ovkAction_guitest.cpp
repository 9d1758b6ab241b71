// The grid's actions: set up in one call, their handler guarded.
#include "lib/grid/ovkAction.h"

#include "lib/foundation/ovkStringList.h"
#include "tests/support/ScopedDebugMode.h"
#include "tests/support/ScriptedIO.h"

#include <gtest/gtest.h>

#include <stdexcept>

// Builds grid actions through their one constructor and checks what arrives on the Qt action and
// in the action list. Triggering an action runs the handler it was given with the action itself as
// the sender. A null handler makes the trigger do nothing, and an exception of the handler ends
// inside the trigger as one internal warning.
TEST(ovkAction, takesItsSettingsAndJoinsTheList)
{
    QObject owner;
    TovkActionList list(&owner);
    QObject *sender = nullptr;
    auto *action = new TovkGridAction(
        &owner, QStringLiteral("actNew"), QStringLiteral("Neu"), QStringLiteral("Neuen Satz anlegen"),
        QStringLiteral("Grid"), 3, [&](QObject *s) { sender = s; }, &list, QChar(u'n'), TShiftState(ssCtrl | ssShift));
    EXPECT_EQ(action->objectName(), QStringLiteral("actNew"));
    EXPECT_EQ(action->text(), QStringLiteral("Neu"));
    EXPECT_EQ(action->toolTip(), QStringLiteral("Neuen Satz anlegen"));
    EXPECT_EQ(action->Category, QStringLiteral("Grid"));
    EXPECT_EQ(action->property("ImageIndex").toInt(), 3);
    EXPECT_EQ(action->ActionList(), &list);
    EXPECT_TRUE(list.Actions().contains(action));
    // The character and the shift state make up the shortcut together: a lower-case 'n' with
    // ssCtrl and ssShift gives Ctrl+Shift+N.
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    action->trigger();
    EXPECT_EQ(sender, action);
}

TEST(ovkAction, withoutShortCutCharOrListKeepsNoShortcutAndItsOwner)
{
    QObject owner;
    // Declared after its owner, the action is destroyed first and leaves the owner's children; in
    // the other order the owner would delete an object on the stack.
    TovkTreeAction action(&owner, QStringLiteral("actEdit"), QString(), QString(), QString(), -1, nullptr, nullptr);
    EXPECT_TRUE(action.shortcut().isEmpty());
    EXPECT_EQ(action.parent(), &owner);
    EXPECT_EQ(action.ActionList(), nullptr);
    action.trigger(); // no handler: nothing happens
}

TEST(ovkAction, anExceptionOfTheHandlerDoesNotLeaveTheTrigger)
{
    // Internal warnings reach the scripted service as under a debugger.
    ScopedDebugMode debugMode;
    InstalledScriptedIO io;
    TovkAction action(
        nullptr, QStringLiteral("actFail"), QString(), QString(), QString(), -1,
        [](QObject *) { throw std::runtime_error("kaputt"); }, nullptr);
    EXPECT_NO_THROW(action.trigger());
    const QStringList warnings = io.texts(QStringLiteral("IntWarn"));
    // An assertion, since first() below needs a list that is not empty.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("kaputt"))) << warnings.first().toStdString();
}
