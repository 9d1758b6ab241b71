/*
 * Checks that a reported warning reaches the handler installed at that moment, and that
 * setInternalWarningHandler returns the handler it replaces, with nullptr putting
 * defaultInternalWarningHandler back in force.
 */
#include "platform/core/InternalWarning.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

QStringList g_received;

void collect(const QString &text)
{
    g_received << text;
}

} // namespace

TEST(InternalWarning, GoesToTheInstalledHandlerUntilTheDefaultIsRestored)
{
    const InternalWarningHandler before = setInternalWarningHandler(&collect);
    reportInternalWarning(QStringLiteral("erste"));
    EXPECT_EQ(setInternalWarningHandler(nullptr), &collect);
    reportInternalWarning(QStringLiteral("zweite"));
    EXPECT_EQ(g_received, QStringList { QStringLiteral("erste") });
    EXPECT_EQ(setInternalWarningHandler(before), &defaultInternalWarningHandler);
}
