/*
 * Without a QGuiApplication no clipboard can be reached, so the call reports one error through the
 * installed service and returns.
 */
#include "lib/foundation/Clipboard.h"
#include "tests/support/ScriptedIO.h"

#include <gtest/gtest.h>

TEST(Clipboard, ClipboardFailureIsReportedWithoutAGuiApplication)
{
    InstalledScriptedIO io;
    SetClipboardText(QStringLiteral("x"));
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        QStringList({ QStringLiteral("Die Zwischenablage konnte nicht wieder hergestellt werden.") }));
}
