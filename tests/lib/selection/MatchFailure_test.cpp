// A selection that cannot run because of its set-up tells the user why; the other results of a match (chosen,
// cancelled, nothing found, a statement error that was shown) say nothing more.
#include "lib/selection/MatchFailure.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"

#include <gtest/gtest.h>

namespace {

TEST(MatchFailure, OnlyFaultsOfTheSetUpAreShownWithTheirReason)
{
    ScopedHost host;
    InstalledScriptedIO io;
    for (const int code : { 0, 1, -1, -2, -3, -4, -9, -15 }) {
        EXPECT_FALSE(showMatchSetupFailure(QStringLiteral("Bezirke"), code)) << code;
        EXPECT_TRUE(matchSetupFailureReason(code).isEmpty()) << code;
    }
    EXPECT_TRUE(io.messages().isEmpty());
    for (const int code : { -5, -6, -7, -8, -10, -11, -12, -13, -14 })
        EXPECT_TRUE(showMatchSetupFailure(QStringLiteral("Bezirke"), code)) << code;
    ASSERT_EQ(io.texts(QStringLiteral("Error")).size(), 9);
    EXPECT_EQ(io.texts(QStringLiteral("Error")).at(2),
        "Die Auswahl \"Bezirke\" kann nicht ausgeführt werden.\r\nDie Auswahldefinition nennt kein Schlüsselfeld "
        "(RefKeyField).\r\n\r\nBenachrichtigen Sie bitte Ihren System-Administrator.");
}

} // namespace
