// The description of the selection dialog: headings, the separator line and line breaks, with the texts shown as
// they are even when they look like markup.
#include "lib/selection/MatchDescription.h"

#include "tests/support/QtPrinters.h"

#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

namespace {

// Lets QTextDocument parse the HTML and returns the text a reader would see. Tags vanish and
// entities turn back into characters, so a text that was not escaped comes out changed.
QString shown(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// Looks at the first block whose whole text is the heading, and there at its first fragment only;
// a missing heading gives false.
bool headingIsBold(const QString &html, const QString &heading)
{
    QTextDocument document;
    document.setHtml(html);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.text() == heading)
            return block.begin().fragment().charFormat().fontWeight() == QFont::Bold;
    return false;
}

TEST(MatchDescription, BothTextsStandUnderTheirHeadingsWithTheSeparatorBetween)
{
    const QString html = matchDescriptionHtml(QStringLiteral("System\r\nzweite Zeile"), QStringLiteral("Land"), true);
    // The user's text stands first although it is the second argument. A CR LF pair has to give
    // one line break, not two.
    EXPECT_EQ(shown(html),
        QString(QStringLiteral("Landeseigene Beschreibung\nLand\n") + QString(89, u'-')
            + QStringLiteral("\nTAVEK-Beschreibung\nSystem") + QStringLiteral("\n") + QStringLiteral("zweite Zeile")));
    EXPECT_TRUE(headingIsBold(html, QStringLiteral("TAVEK-Beschreibung")));
    EXPECT_TRUE(headingIsBold(html, QStringLiteral("Landeseigene Beschreibung")));
}

TEST(MatchDescription, TextsThatLookLikeMarkupAreShownAsTheyAre)
{
    // Unescaped, the <b> tags would disappear and &amp; would shrink to a single character.
    const QString text = QStringLiteral("{\\rtf1 \\b fett} <b>kein Tag</b> &amp; \\par");
    EXPECT_EQ(shown(matchDescriptionHtml(text, QString(), true)), QStringLiteral("TAVEK-Beschreibung\n") + text);
}

TEST(MatchDescription, TheUsersTextCountsOnlyWhenShownAndBlankTextsGiveNothing)
{
    EXPECT_EQ(shown(matchDescriptionHtml(QStringLiteral("S"), QStringLiteral("L"), false)),
        QStringLiteral("TAVEK-Beschreibung\nS"));
    // Blanks alone count as no text, so not even a heading is left.
    EXPECT_EQ(matchDescriptionHtml(QStringLiteral("  "), QString(), true), QString());
}

} // namespace
