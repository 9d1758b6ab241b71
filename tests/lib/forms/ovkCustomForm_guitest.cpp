// A form made for a container is a child widget and says so; one made plainly is a window of its owner.
#include "lib/forms/ovkCustomForm.h"

#include <gtest/gtest.h>

TEST(CustomForm, theConstructorFlagDecidesBetweenWindowAndContainer)
{
    QWidget owner;
    auto *window = new TovkForm(&owner);
    auto *embedded = new TovkForm(&owner, true);
    EXPECT_EQ(window->ovkFormKind(), bfkNormal);
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), &owner);
    EXPECT_EQ(embedded->ovkFormKind(), bfkContainer);
    EXPECT_FALSE(embedded->isWindow());
}
