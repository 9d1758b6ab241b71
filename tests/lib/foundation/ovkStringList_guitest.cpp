/*
 * Checks that TovkActionList works on the QAction objects among its children: DisableAll reaches
 * those two, a plain QObject child is not counted, and an action outside the list stays enabled.
 */
#include "lib/foundation/ovkStringList.h"

#include <QAction>

#include <gtest/gtest.h>

TEST(TovkActionList, DisableAllDisablesItsActions)
{
    TovkActionList list;
    auto *first = new QAction(&list);
    auto *second = new QAction(&list);
    auto *other = new QObject(&list);
    QAction elsewhere;
    list.DisableAll();
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(second->isEnabled());
    EXPECT_TRUE(elsewhere.isEnabled());
    EXPECT_EQ(list.Actions().size(), 2);
    EXPECT_EQ(other->parent(), &list);
    EXPECT_TRUE(list.UpdateAction(first));
}
