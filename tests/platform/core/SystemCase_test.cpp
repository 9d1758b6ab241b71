/*
 * Runs each text against each needle and takes QString::contains with Qt::CaseInsensitive as the
 * expected answer, so the table needs no results of its own.
 */
#include "platform/core/SystemCase.h"

#include <gtest/gtest.h>

// The fast caseless search answers as Qt's does for every needle a caller passes.
TEST(SystemCase, AsciiCaselessSearchAnswersAsQt)
{
    // Some characters beyond ASCII fold to ASCII letters: U+017F to "s" and U+212A, the Kelvin
    // sign, to "k". A search that folds A to Z alone would therefore miss "passw" and "key" in
    // these texts.
    const QString texts[] = {
        QString(),
        QStringLiteral("update t set n = 1"),
        QStringLiteral("SELECT * FROM t"),
        QStringLiteral("SeLeCt"),
        QStringLiteral("selec"),
        QStringLiteral("xselectx"),
        QStringLiteral("alter user a paſſword 'x'"),
        QStringLiteral("alter user a PASSWORD 'x'"),
        QStringLiteral("\u212Aey identified by x"),
        QStringLiteral("IDENTIFIED"),
        QStringLiteral("Änderung: select ä ö ü ß"),
        QStringLiteral("host=x://y"),
        QStringLiteral("update t set a = 1 ::NO_COMMIT::"),
        QStringLiteral("::no_commit:"),
        QStringLiteral("\U0001F600select"),
        QStringLiteral("s\u0130lect İ"),
    };
    const char *needles[] = { "", "select", "passw", "identified", "://", "::no_commit::", "key", "i", "s" };
    for (const QString &text : texts)
        for (const char *needle : needles)
            EXPECT_EQ(containsAsciiCaseless(text, QLatin1StringView(needle)),
                text.contains(QLatin1StringView(needle), Qt::CaseInsensitive))
                << text.toStdString() << " / " << needle;
}
