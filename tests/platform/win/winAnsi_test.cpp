/*
 * Pins the conversion between QString and Windows-1252 bytes in both directions, and the check
 * whether a text fits the code page. Encoding puts "?" for a character that the code page lacks.
 * Decoding gives one character for each of the 256 byte values, so that encoding the result again
 * restores the bytes.
 */
#include "platform/win/winAnsi.h"

#include <gtest/gtest.h>

namespace {

struct AnsiCase {
    const char16_t *text;
    QByteArray bytes;
};

TEST(winAnsi, encodesTheWindows1252Table)
{
    const AnsiCase cases[] = {
        { u"abc", QByteArray("abc") },
        { u"\u20ac", QByteArray("\x80") },
        { u"\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df", QByteArray("\xc4\xd6\xdc\xe4\xf6\xfc\xdf") },
        { u"\u201e\u201c\u2026\u2013\u0160\u0178\u02dc", QByteArray("\x84\x93\x85\x96\x8a\x9f\x98") },
        { u"\u00a0\u00ff", QByteArray("\xa0\xff") },
        // Outside the code page: a Cyrillic letter, a CJK ideograph, a C1 control that the table gives away.
        { u"\u0416x\u4e2d\u0080", QByteArray("?x??") },
        // A character beyond the basic plane is one character and one "?".
        { u"a\U0001F600b", QByteArray("a?b") },
    };
    for (const AnsiCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(ansiFromString(text), c.bytes) << text.toStdString();
    }
}

TEST(winAnsi, decodesEveryByteAndRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = stringFromAnsi(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(text.at(0x9F), QChar(0x0178));
    // Byte 0x81 has no printable character and becomes U+0081, which keeps the round trip whole.
    // Byte 0x80 is the euro sign, so U+0080 is left without a byte.
    EXPECT_EQ(text.at(0x81), QChar(0x0081));
    EXPECT_EQ(text.at(0xE4), QChar(0x00E4));
    EXPECT_EQ(ansiFromString(text), all);
}

TEST(winAnsi, tellsWhetherTheCodePageHoldsAText)
{
    EXPECT_TRUE(isAnsiText(QString()));
    // A real "?" fits the code page, so looking for "?" in encoded text could not answer this
    // question.
    EXPECT_TRUE(isAnsiText(QString::fromUtf16(u"\u00e4\u00f6\u00fc\u00c4\u00d6\u00dc\u00df\u20ac?\u0081")));
    // The length is given because the data begins with a zero byte, which would otherwise end it.
    EXPECT_TRUE(isAnsiText(stringFromAnsi(QByteArray("\x00\x80\x9f\xff", 4))));
    for (const char16_t *text : { u"\u0141\u00f3d\u017a", u"a\U0001D11Eb", u"\u0080", u"\u4e2d" })
        EXPECT_FALSE(isAnsiText(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
}

} // namespace
