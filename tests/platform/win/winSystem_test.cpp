/*
 * Checks that tests can force the debugger check either way, and that user and computer have
 * names.
 */
#include "platform/win/winSystem.h"

#include <gtest/gtest.h>

namespace {

TEST(winSystem, debuggerCheckCanBeDecidedByTests)
{
    overrideDebuggerPresent(true);
    EXPECT_TRUE(isDebuggerPresent());
    overrideDebuggerPresent(false);
    EXPECT_FALSE(isDebuggerPresent());
    // Lifts the override, which would otherwise outlast this test.
    overrideDebuggerPresent(std::nullopt);
}

TEST(winSystem, namesAreNotEmpty)
{
    EXPECT_FALSE(userName().isEmpty());
    EXPECT_FALSE(computerName().isEmpty());
}

} // namespace
