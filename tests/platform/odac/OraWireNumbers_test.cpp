// The plain wire forms of numbers give exactly the value the general parser gives (to the last bit, the sign of
// zero included); every other form is left to that parser.
#include "platform/odac/OraWireNumbers.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace {

// Compares bit patterns, since == holds 0.0 and -0.0 equal and would miss a lost sign. The first
// ASSERT stands before the dereference of the optional; when it fails it ends this helper, not the
// calling test.
void expectSameDouble(const QByteArray &text)
{
    const std::optional<double> plain = plainWireDecimal(text);
    ASSERT_TRUE(plain.has_value()) << text.constData();
    bool ok = false;
    const double parsed = text.toDouble(&ok);
    ASSERT_TRUE(ok) << text.constData();
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*plain), std::bit_cast<std::uint64_t>(parsed)) << text.constData();
}

void expectSameInteger(const QByteArray &text)
{
    const std::optional<qint64> plain = plainWireInteger(text);
    ASSERT_TRUE(plain.has_value()) << text.constData();
    bool ok = false;
    EXPECT_EQ(*plain, text.toLongLong(&ok)) << text.constData();
    EXPECT_TRUE(ok) << text.constData();
}

// Digits, a point among them at some place and a sign, as numeric and float8 columns write them.
QByteArray randomDecimal(QRandomGenerator &random)
{
    // Takes 1 to 19 digits and a point position from 0 to digits. Both ends give a number without
    // a point: with 3 digits, position 1 gives d.dd and 2 gives dd.d, while 0 and 3 give ddd. So
    // neither ".5" nor "5." comes out.
    const int digits = random.bounded(1, 20);
    QByteArray text = random.bounded(2) ? "-" : "";
    const int point = random.bounded(digits + 1);
    for (int i = 0; i < digits; ++i) {
        if (i == point && i > 0)
            text += '.';
        text += char('0' + random.bounded(10));
    }
    return text;
}

} // namespace

TEST(OraWireNumbersTest, PlainDecimalsReadAsTheGeneralParserReadsThem)
{
    for (const char *text : { "0", "-0", "0.00", "-0.00", "1234.50", "-1234.5", "0.1", "0.3", "2.675", "1.005",
             "9999999999999.99", "-9999999999999.99", "0.01", "123456789012345", "9007199254740991",
             "900719925474099.1", "0.0000000000000000000001", "123456789.1234567", "0.0001", "00012.50" })
        expectSameDouble(text);
    // The fixed seed makes a failure repeatable. Texts that the plain reader declines are skipped
    // below, as they are the general parser's to read.
    QRandomGenerator random(4711);
    for (int i = 0; i < 200000; ++i) {
        const QByteArray text = randomDecimal(random);
        if (plainWireDecimal(text))
            expectSameDouble(text);
    }
}

TEST(OraWireNumbersTest, OtherDecimalFormsAreLeftToTheGeneralParser)
{
    // 9007199254740993 is 2^53 + 1, the first whole number that a double cannot hold; the test
    // above still takes 2^53 - 1. The long fraction has one zero more than the one accepted there.
    for (const char *text : { "", "-", ".", "5.", ".5", "-.5", "1.2.3", "1e5", "1.5e-07", "NaN", "Infinity",
             "-Infinity", " 1", "1 ", "+1", "1,5", "9007199254740993", "12345678901234567890",
             "0.00000000000000000000001", "12345678901234567.8901", "1234567890.1234567" })
        EXPECT_FALSE(plainWireDecimal(text).has_value()) << text;
}

TEST(OraWireNumbersTest, PlainIntegersReadAsTheGeneralParserReadsThem)
{
    for (const char *text :
        { "0", "-0", "7", "-1", "2147483647", "-2147483648", "999999999999999999", "-999999999999999999", "0012" })
        expectSameInteger(text);
    QRandomGenerator random(815);
    // The remainder is at most 2 * 10^18 - 1 and fits qint64, so the subtraction gives -10^18 to
    // 10^18 - 1.
    for (int i = 0; i < 100000; ++i)
        expectSameInteger(
            QByteArray::number(qint64(random.generate64() % 2000000000000000000ULL) - 1000000000000000000LL));
}

TEST(OraWireNumbersTest, OtherIntegerFormsAreLeftToTheGeneralParser)
{
    // The two ends of the qint64 range are declined too, although they would fit.
    for (const char *text : { "", "-", "1.0", "1e5", "NaN", "Infinity", "-Infinity", " 1", "+1", "9223372036854775807",
             "-9223372036854775808", "1234567890123456789012345" })
        EXPECT_FALSE(plainWireInteger(text).has_value()) << text;
}
