/*
 * Checks that both key queries give false and the screenshot empty.
 */
#include "lib/foundation/WindowSystem.h"

#include <gtest/gtest.h>

TEST(WindowSystem, NoKeyIsDownAndNoScreenshotWithoutAWindowSystem)
{
    EXPECT_FALSE(IsCtrlDown());
    EXPECT_FALSE(IsShiftDown());
    EXPECT_TRUE(SaveScreenshot().isEmpty());
}
