// Plain text in rich text and back: texts of our own come back exactly; rich text of other writers reads as its
// visible text.
#include "lib/foundation/RtfText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// Turns a readable sample name into a test name, since GoogleTest takes only letters, digits and
// underscores there: "empty lines" becomes "empty_lines". Names within a suite must still differ
// after the replacement, because duplicates are rejected.
std::string caseName(std::string name)
{
    for (char &c : name) {
        // The cast is needed because isalnum is undefined for negative values other than EOF,
        // which a signed char can hold.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

struct RoundTrip {
    const char *name;
    // Breaks have to be written as \r\n here, the form the reader returns; a lone \n would not
    // compare equal.
    QString text;
};

class RtfRoundTrip : public ::testing::TestWithParam<RoundTrip> { };

TEST_P(RtfRoundTrip, WritesRichTextThatReadsBackAsTheSameText)
{
    const QString rtf = plainTextToRtf(GetParam().text);
    // Holds for the empty sample too: even without text the writer yields a document that is
    // recognised as rich text.
    EXPECT_TRUE(isRtfText(rtf));
    // Goes through the UTF-16 units, so € or 🐄 must leave the writer as escapes.
    for (const QChar c : rtf)
        ASSERT_LT(c.unicode(), 0x80) << "rich text of our own is plain ASCII";
    EXPECT_EQ(rtfToPlainText(rtf), GetParam().text) << rtf.toStdString();
}

// The last two samples put a digit or a question mark right after an escaped character, where a
// reader could take it for part of the escape's number or for its substitute.
INSTANTIATE_TEST_SUITE_P(Texts, RtfRoundTrip,
    ::testing::Values(RoundTrip { "empty", QString() }, RoundTrip { "ascii", QStringLiteral("Hallo Welt") },
        RoundTrip { "umlauts", QStringLiteral("Äpfel, Öl, Übel, süß") },
        RoundTrip { "euro", QStringLiteral("Gebühr: 12,50 €") },
        RoundTrip { "braces", QStringLiteral("{Betrieb} und {{doppelt}}") },
        RoundTrip { "backslashes", QStringLiteral("C:\\Daten\\rtf1\\par \\'e4") },
        RoundTrip { "lines", QStringLiteral("Zeile 1\r\nZeile 2") },
        RoundTrip { "empty lines", QStringLiteral("\r\n\r\nmitten\r\n\r\n") },
        RoundTrip { "only a break", QStringLiteral("\r\n") }, RoundTrip { "tab", QStringLiteral("Spalte\tSpalte") },
        RoundTrip { "outside the code page", QStringLiteral("Łódź, Ελλάδα, →, 日本") },
        RoundTrip { "beyond 16 bits", QStringLiteral("Rind 🐄 Schwein") },
        RoundTrip { "digit after a character", QStringLiteral("€5 Ł7") },
        RoundTrip { "question mark after a character", QStringLiteral("Ł?") }),
    [](const auto &info) { return caseName(info.param.name); });

TEST(RtfText, TakesLoneLineFeedsAndCarriageReturnsAsLineBreaks)
{
    // The two lone breaks both return as \r\n, so the five characters written come back as seven.
    EXPECT_EQ(rtfToPlainText(plainTextToRtf(QStringLiteral("a\nb\rc"))), QStringLiteral("a\r\nb\r\nc"));
}

struct Foreign {
    const char *name;
    const char *rtf;
    // A \par that ends the document adds no break: the wordpad sample closes with \par, yet its
    // text stops at "Zeile". Of two closing \par, one break remains.
    QString text;
};

class RtfFromOtherWriters : public ::testing::TestWithParam<Foreign> { };

TEST_P(RtfFromOtherWriters, ReadsTheVisibleText)
{
    EXPECT_EQ(rtfToPlainText(QString::fromUtf8(GetParam().rtf)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Samples, RtfFromOtherWriters,
    ::testing::Values(Foreign { "wordpad",
                          "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\r\n"
                          "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
                          "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang7 Gr\\'fc\\'dfe aus K\\'e4rnten\\par\r\n"
                          "Zweite Zeile\\par\r\n}\r\n",
                          QStringLiteral("Grüße aus Kärnten\r\nZweite Zeile") },
        Foreign { "colours and styles",
            "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss Arial;}}"
            "{\\colortbl;\\red255\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}"
            "{\\info{\\title Titel}{\\author Meier}}\\pard\\cf1 rot\\cf0  schwarz}",
            QStringLiteral("rot schwarz") },
        Foreign { "unicode with substitutes", "{\\rtf1\\ansi\\uc1 Preis 5\\u8364?, \\uc2 \\u321\\'4c\\'3f ok}",
            QStringLiteral("Preis 5€, Ł ok") },
        Foreign { "negative unicode", "{\\rtf1 \\u-10179?\\u-9212?}", QStringLiteral("🐄") },
        Foreign { "unicode without substitute", "{\\rtf1\\uc0 \\u228 x}", QStringLiteral("äx") },
        Foreign { "nested groups", "{\\rtf1{\\b fett {\\i kursiv}} und {\\ul unter{\\strike strich}}\\par}",
            QStringLiteral("fett kursiv und unterstrich") },
        Foreign { "ignorable destination",
            "{\\rtf1 vor{\\*\\unbekannt {geheim}}nach{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt Link}}}",
            QStringLiteral("vornachLink") },
        Foreign { "line and paragraph breaks", "{\\rtf1 a\\line b\\par c\\\r\nd\\par\\par}",
            QStringLiteral("a\r\nb\r\nc\r\nd\r\n") },
        Foreign {
            "escaped symbols", "{\\rtf1 \\{x\\} \\\\ a\\~b\\_c\\-d\\tab e}", QStringLiteral("{x} \\ a\u00A0b-cd\te") },
        Foreign { "control word delimiter", "{\\rtf1\\b0 x\\fs20  y}", QStringLiteral("x y") },
        Foreign { "matching description",
            "{\\rtf1\r\n{\\pard\\b Landeseigene Beschreibung\\par}\r\n{\\pard Zeile\\line\r\nweiter\\par}\r\n}",
            QStringLiteral("Landeseigene Beschreibung\r\nZeile\r\nweiter") },
        Foreign { "unbalanced closing braces", "{\\rtf1 a}}b", QStringLiteral("ab") }),
    [](const auto &info) { return caseName(info.param.name); });

TEST(RtfText, LeavesATextThatIsNoRichTextAsItIs)
{
    // An opening brace alone does not make a text rich text.
    EXPECT_FALSE(isRtfText(QStringLiteral("{ kein rtf }")));
    EXPECT_EQ(
        rtfToPlainText(QStringLiteral("alter Text\r\nmit {Klammern}")), QStringLiteral("alter Text\r\nmit {Klammern}"));
}

} // namespace
