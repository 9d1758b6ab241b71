// The hints block of a notice's ERROR_MESSAGE: added below, replaced by the next processing, never for a blank text.
#include "plugins/vorlin/NoticeHints.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString H = QStringLiteral("Hinweise: \t\r\n");

TEST(NoticeHints, TheHintsBlockIsAddedOnceAndReplacedAfterwards)
{
    struct Case {
        QString stored, text, expected;
    };
    const Case cases[] = {
        { QStringLiteral("alt"), QStringLiteral("  "), QStringLiteral("alt") },
        { QString(), QStringLiteral("neu"), H + QStringLiteral("neu") },
        { QStringLiteral(" "), QStringLiteral("neu"), H + QStringLiteral("neu") },
        { QStringLiteral("Prüfung"), QStringLiteral("neu"), QStringLiteral("Prüfung\r\n") + H + QStringLiteral("neu") },
        { QStringLiteral("Prüfung\r\n") + H + QStringLiteral("alt\r\nalt2"), QStringLiteral("neu"),
            QStringLiteral("Prüfung\r\n") + H + QStringLiteral("neu") },
    };
    for (const Case &c : cases)
        EXPECT_EQ(withHints(c.stored, c.text), c.expected) << c.stored.toStdString();
}

} // namespace
