// The menu-item list: growing beyond the announced room, restarts, and adding outside adding mode.
#include "lib/controls/ovkMenuItemList.h"

#include "tests/support/ExceptionMessage.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

class MenuItemList : public testing::Test {
protected:
    // Adds through the overload that takes a finished action, and returns the same pointers in
    // order, so a test can compare them with the list.
    QList<QAction *> addItems(int count)
    {
        QList<QAction *> added;
        for (int i = 0; i < count; ++i) {
            added.append(new QAction(QStringLiteral("item %1").arg(i), &owner));
            list.AddMenuItem(added.last());
        }
        return added;
    }

    // The owner is declared before the list and is therefore destroyed after it. The actions it
    // parents still exist when the list goes.
    QObject owner;
    TovkMenuItemList list;
};

} // namespace

TEST_F(MenuItemList, eightItemsIntoRoomForSevenAreAllKept)
{
    list.StartAddItems(&owner, 7);
    // One item more than announced: the eighth must enlarge the list instead of being dropped.
    const QList<QAction *> added = addItems(8);
    list.EndAddItems();
    EXPECT_EQ(list.MenuItemCount(), 8);
    EXPECT_EQ(list.MenuItems, added);
    EXPECT_FALSE(list.Adding);
}

TEST_F(MenuItemList, aRestartWithLessRoomThanTheIndexStillStoresTheItem)
{
    list.StartAddItems(&owner, 10);
    addItems(8);
    list.EndAddItems();
    // The index stays at 7; the new room of 3 lies behind it.
    list.StartAddItems(&owner, 3);
    auto *late = new QAction(&owner);
    list.AddMenuItem(late);
    // The next item goes to index 8, although only 3 were announced. The assertion protects the
    // at(8) that follows.
    ASSERT_GT(list.MenuItems.size(), 8);
    EXPECT_EQ(list.MenuItems.at(8), late);
    list.EndAddItems();
    // EndAddItems leaves no spare room: with the last index at 8 the list holds exactly 9 entries.
    EXPECT_EQ(list.MenuItems.size(), 9);
}

TEST_F(MenuItemList, namedItemsAndSeparatorsBelongToTheMenuOwner)
{
    QAction action(QStringLiteral("Kopieren"));
    list.StartAddItems(&owner, 2);
    // The list makes an action of its own with this name, parented to the menu owner. It takes
    // over the text, and triggering it triggers the action given here.
    list.AddMenuItem(QStringLiteral("miCopy"), &action);
    list.AddSeparator();
    list.EndAddItems();
    ASSERT_EQ(list.MenuItemCount(), 2);
    EXPECT_EQ(list.MenuItems.at(0)->objectName(), QStringLiteral("miCopy"));
    EXPECT_EQ(list.MenuItems.at(0)->text(), QStringLiteral("Kopieren"));
    EXPECT_EQ(list.MenuItems.at(0)->parent(), &owner);
    EXPECT_EQ(list.MenuItems.at(1)->text(), QStringLiteral("-"));
    EXPECT_EQ(list.MenuItems.at(1)->parent(), &owner);

    bool triggered = false;
    QObject::connect(&action, &QAction::triggered, [&triggered] { triggered = true; });
    list.MenuItems.at(0)->trigger();
    EXPECT_TRUE(triggered);
}

TEST_F(MenuItemList, addingOutsideAddingModeRaises)
{
    QAction action;
    EXPECT_EQ(exceptionMessageOf([&] { list.AddMenuItem(QStringLiteral("miX"), &action); }),
        QStringLiteral("TovkMenuItemList.AddMenuItem : nicht im Add-Modus"));
    // A separator goes through the same check, so its message also names AddMenuItem.
    EXPECT_EQ(exceptionMessageOf([&] { list.AddSeparator(); }),
        QStringLiteral("TovkMenuItemList.AddMenuItem : nicht im Add-Modus"));
}

TEST_F(MenuItemList, clearEmptiesAndResets)
{
    list.StartAddItems(&owner, 2);
    addItems(2);
    // Adding mode is still on here, as EndAddItems was not called, so clear has to end it as well.
    list.clear();
    EXPECT_TRUE(list.MenuItems.isEmpty());
    EXPECT_EQ(list.MenuItemIndex, -1);
    EXPECT_FALSE(list.Adding);
    EXPECT_EQ(list.MenuOwner, nullptr);
}
