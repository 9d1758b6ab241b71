/*
 * Sends text through SetClipboardText and reads it back from the application's clipboard, while a
 * scripted service records whether a message was raised.
 */
#include "lib/foundation/Clipboard.h"
#include "tests/support/ScriptedIO.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

TEST(ClipboardGui, TextGoesToTheClipboard)
{
    InstalledScriptedIO io;
    SetClipboardText(QStringLiteral("Zeile 1\r\nÄrger"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Zeile 1\r\nÄrger"));
    // An empty text replaces the earlier content; it is not ignored.
    SetClipboardText(QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    EXPECT_TRUE(io.messages().isEmpty());
}
