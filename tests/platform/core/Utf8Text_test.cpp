// A text read from UTF-8 bytes is what QString::fromUtf8 makes of them, whether the bytes take the ASCII pass or not.
#include "platform/core/Utf8Text.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Each text at every length up to 40 bytes, so that every way through the words of a text is taken, with what
// makes it more than ASCII at its start, its middle and its end.
TEST(Utf8Text, ReadsAsFromUtf8DoesAtEveryLength)
{
    const QByteArray ascii = "Bemerkung 12345, Zeile\tzwei; CR\r LF\n ~!";
    // Umlauts, the first and the last two-byte character, euro sign, emoji, a cut sequence, a lead byte before ASCII,
    // two-byte forms of ASCII characters, bytes that start none, NUL and the last ASCII character.
    const QByteArray others[] = { "ü", "ÄÖÜäöüß", "\xC2\x80", "\xDF\xBF", "€", "\xF0\x9F\x98\x80", "\xC3", "\xC3\x28",
        "\xC0\xAF", "\xC1\xBF", "\xFF", "\x80", QByteArray(1, '\0'), "\x7F" };
    for (int length = 0; length <= 40; ++length) {
        const QByteArray plain = ascii.left(length);
        ASSERT_EQ(textFromUtf8(plain.constData(), plain.size()), QString::fromUtf8(plain)) << length;
        for (const QByteArray &other : others) {
            for (const qsizetype at : { qsizetype(0), plain.size() / 2, plain.size() }) {
                const QByteArray mixed = QByteArray(plain).insert(at, other);
                ASSERT_EQ(textFromUtf8(mixed.constData(), mixed.size()), QString::fromUtf8(mixed))
                    << length << " " << at << " " << mixed.toHex().constData();
            }
        }
    }
}

// A German text cut at every byte, within a sequence as well, and made longer piece by piece: umlauts among runs of
// ASCII of every length.
TEST(Utf8Text, GermanTextsReadAsFromUtf8DoesAtEveryCut)
{
    const QByteArray german = "Grüße aus Köln, Äpfel und Öl für Übermorgen: Straße 12, Maß ÄÖÜ äöü ß";
    for (qsizetype length = 0; length <= german.size(); ++length) {
        const QByteArray cut = german.left(length);
        bool mayHoldBreak = true;
        ASSERT_EQ(textFromUtf8(cut.constData(), cut.size()), QString::fromUtf8(cut)) << length;
        ASSERT_EQ(textFromUtf8(cut.constData(), cut.size(), mayHoldBreak), QString::fromUtf8(cut)) << length;
        ASSERT_FALSE(mayHoldBreak) << length;
    }
}

// A number's or a date's ASCII text at every length up to 40 bytes, each way through the words taken.
TEST(Utf8Text, AsciiBytesReadAsFromUtf8DoesAtEveryLength)
{
    const QByteArray ascii = "-1234567890.25 2024-01-01 12:00:00+01 \x7F~";
    for (int length = 1; length <= ascii.size(); ++length) {
        const QByteArray plain = ascii.left(length);
        ASSERT_EQ(textFromAscii(plain.constData(), plain.size()), QString::fromUtf8(plain)) << length;
    }
}

// The text is the same with the line-break hint asked for; the hint is false only for a text without CR and LF, and
// false for every text without a character below 0x0e, at every length and with the break, the control character
// or the character beyond ASCII at the start, the middle and the end.
TEST(Utf8Text, TellsWhereATextMayHoldALineBreak)
{
    const QByteArray ascii = "Bemerkung 12345, Zeile zwei; Ort Berlin ~!";
    const QByteArray inserts[]
        = { "", "\r", "\n", "\r\n", "\t", "\x0E", "\x1F", "ü", "€\n", "\xC3", "\xC3\n", "\xFF\r", "\xE2\x82" };
    for (int length = 0; length <= 40; ++length) {
        const QByteArray plain = ascii.left(length);
        for (const QByteArray &insert : inserts) {
            for (const qsizetype at : { qsizetype(0), plain.size() / 2, plain.size() }) {
                const QByteArray bytes = QByteArray(plain).insert(at, insert);
                bool mayHoldBreak = true;
                const QString text = textFromUtf8(bytes.constData(), bytes.size(), mayHoldBreak);
                const std::string where = std::to_string(length) + " " + bytes.toHex().toStdString();
                ASSERT_EQ(text, QString::fromUtf8(bytes)) << where;
                ASSERT_EQ(text.isNull(), textFromUtf8(bytes.constData(), bytes.size()).isNull()) << where;
                if (!mayHoldBreak)
                    ASSERT_FALSE(text.contains(u'\r') || text.contains(u'\n')) << where;
                if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x0E; }))
                    ASSERT_FALSE(mayHoldBreak) << where;
            }
        }
    }
}

TEST(Utf8Text, NoBytesAreAnEmptyOrANullTextAsFromUtf8HasThem)
{
    EXPECT_TRUE(textFromUtf8(nullptr, 0).isNull());
    const QString empty = textFromUtf8("", 0);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.isNull(), QString::fromUtf8("", 0).isNull());
}

} // namespace
