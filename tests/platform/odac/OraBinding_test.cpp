// The values of a statement as libpq takes them: each value's text in one piece of memory, NULL where Oracle has
// one, bytes in binary, and every pointer still right when the binding is copied into a queue of writes.
#include "platform/odac/OraBinding.h"
#include "platform/odac/OraError.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

#include <charconv>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

struct Case {
    const char *what;
    QVariant value;
    std::optional<QByteArray> sent; // none: NULL
    int format = 0;
};

const QList<Case> &cases()
{
    static const QList<Case> list {
        { "no value", QVariant(), std::nullopt },
        { "a NULL text", QVariant(QString()), std::nullopt },
        { "an empty text", QStringLiteral(""), std::nullopt },
        { "a text", QStringLiteral("Müller 😀"), QByteArray("M\xc3\xbcller \xf0\x9f\x98\x80") },
        { "a lone surrogate", QString(QChar(0xD800)), QByteArray("?") },
        { "a blank", QStringLiteral(" "), QByteArray(" ") },
        { "empty bytes", QVariant(QByteArray()), std::nullopt },
        { "bytes with a NUL", QVariant(QByteArray("a\0b", 3)), QByteArray("a\0b", 3), 1 },
        { "an integer", -42, QByteArray("-42") },
        { "a big integer", qlonglong(9007199254740993), QByteArray("9007199254740993") },
        { "a decimal", 1234567890123.456, QByteArray("1234567890123.456") },
        { "NaN", std::numeric_limits<double>::quiet_NaN(), QByteArray("NaN") },
        { "a date", QDateTime(QDate(2024, 2, 29), QTime(12, 30, 5)), QByteArray("2024-02-29 12:30:05") },
        { "a boolean", true, QByteArray("1") },
    };
    return list;
}

void expectSent(const OraBinding &binding, int index, const Case &c)
{
    SCOPED_TRACE(c.what);
    if (!c.sent) {
        EXPECT_EQ(binding.values()[index], nullptr);
        return;
    }
    ASSERT_NE(binding.values()[index], nullptr);
    EXPECT_EQ(binding.formats()[index], c.format);
    EXPECT_EQ(binding.lengths()[index], c.sent->size());
    EXPECT_EQ(QByteArray(binding.values()[index], binding.lengths()[index]), *c.sent);
    // A text is read up to its NUL.
    if (c.format == 0) {
        EXPECT_EQ(binding.values()[index][c.sent->size()], '\0');
    }
}

TEST(OraBinding, EachValueAloneAndAllTogether)
{
    std::vector<const QVariant *> all;
    for (const Case &c : cases()) {
        const OraBinding alone(QVariantList { c.value });
        ASSERT_EQ(alone.count(), 1);
        expectSent(alone, 0, c);
        all.push_back(&c.value);
    }
    all.push_back(nullptr);
    const OraBinding together(all);
    // Copied as a queue of writes copies it: the copy's pointers are as good as the first's.
    const std::optional<OraBinding> copy(together);
    ASSERT_EQ(copy->count(), int(cases().size()) + 1);
    for (int i = 0; i < cases().size(); ++i)
        expectSent(*copy, i, cases().at(i));
    EXPECT_EQ(copy->values()[cases().size()], nullptr) << "a null pointer is NULL";
}

// The quick text of a number is Qt's shortest text, which every number had before; zero and large numbers take Qt's.
TEST(OraBinding, NumbersAreWrittenAsQtsShortestText)
{
    const QList<double> numbers { 0.0, -0.0, 1, -1, 0.1, 0.5, 1.25, -36188519276.2771, 1e-4, 1e-5, 0.0001234, 5e-324,
        2.2250738585072014e-308, 12345678.9, 1234567, 2.5e6, 99999.99, 999999999999999.9, 1e15, 1e16,
        31322315702267408.0, 1.2345678901234568e17, 1e21, -5.0881431175634309e18, 1.7976931348623157e308 };
    for (const double number : numbers)
        EXPECT_EQ(serverNumberText(number), QByteArray::number(number, 'g', QLocale::FloatingPointShortest)) << number;
    // Amounts of money and random bit patterns alike.
    quint64 bits = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 6364136223846793005ULL + 1442695040888963407ULL;
        double random;
        std::memcpy(&random, &bits, sizeof random);
        const double amount = double(qint64(bits % 100000000000ULL) - 50000000000LL) / 100.0;
        for (const double number : { random, amount })
            if (std::isfinite(number))
                ASSERT_EQ(serverNumberText(number), QByteArray::number(number, 'g', QLocale::FloatingPointShortest))
                    << number;
    }
}

// A plain decimal whose digits are its shortest text is written from them, as the number it stands for would be; any
// other (zero, more than 15 digits, shorter with an exponent, another form) is left to the number.
TEST(OraBinding, AShortDecimalIsWrittenAsItsNumberWouldBe)
{
    struct Case {
        const char *decimal;
        bool fromDigits;
    };
    const Case cases[] = { { "1,25", true }, { "-1,25", true }, { "12980", true }, { "0,1", true }, { "000,5", true },
        { "-0,5", true }, { "1,50", true }, { "1,0", true }, { "100", true }, { "123456789,1234", true },
        { "-1234567,5", true }, { "0,05", true }, { "0,001", true }, { "1000000", false }, { "123456789012345", true },
        { "99999999999999,9", true }, { "0,000025", false }, { "0,0001", false }, { "12000000", false },
        { "100000000", false }, { "1234567890123456", false }, { "12345678901,99999", false },
        { "0,30000000000000004", false }, { "0", false }, { "-0", false }, { "0,0", false }, { "1,", false },
        { ",5", false }, { "-", false }, { "", false }, { "1,2,3", false }, { " 1", false }, { "+1", false },
        { "1e5", false }, { "--1", false } };
    for (const Case &c : cases) {
        QByteArray out = "x";
        const bool fromDigits = appendShortDecimalText(c.decimal, ',', out);
        EXPECT_EQ(fromDigits, c.fromDigits) << c.decimal;
        if (!fromDigits) {
            EXPECT_EQ(out, "x") << c.decimal;
            continue;
        }
        QByteArray point(c.decimal);
        point.replace(',', '.');
        double number = 0;
        std::from_chars(point.constData(), point.constData() + point.size(), number);
        EXPECT_EQ(out, "x" + serverNumberText(number)) << c.decimal;
    }
    // Amounts of every size with up to two decimals, trailing zeros included.
    quint64 bits = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 6364136223846793005ULL + 1442695040888963407ULL;
        const qint64 cents = qint64(bits % 1000000000000000ULL >> (bits % 40)) * ((bits & 1) ? -1 : 1);
        const QByteArray decimal
            = QByteArray::number(cents / 100) + ',' + QByteArray::number(qAbs(cents % 100)).rightJustified(2, '0');
        const QByteArray signedDecimal = cents < 0 && cents / 100 == 0 ? '-' + decimal : decimal;
        QByteArray out;
        if (appendShortDecimalText(signedDecimal, ',', out))
            ASSERT_EQ(out, serverNumberText(double(cents) / 100)) << signedDecimal.constData();
    }
}

TEST(OraBinding, ATextWithANulIsRefused)
{
    const QVariantList values { 1, QString(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")) };
    EXPECT_THROW(OraBinding { values }, EOraError);
}

} // namespace
