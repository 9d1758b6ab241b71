/*
 * Checks how values, names and numbers are turned into SQL text. Quoting accepts every text tried
 * here and escapes it, while sqlNumber and sqlIdentifier refuse what does not fit and throw an
 * EovkException that names the text.
 */
#include "platform/core/Exception.h"
#include "platform/core/SqlQuote.h"

#include <gtest/gtest.h>

TEST(SqlQuote, QuotesValues)
{
    struct Case {
        QString value;
        QString literal;
    };
    // A quote is doubled and a backslash stays as it is. A value holding "::", "<:" or ":>"
    // becomes a bracketed concatenation cut inside each pair: ":::" has two overlapping pairs and
    // so needs three literals. The single colon in "a:b" needs no cut.
    const Case cases[] = {
        { QString(), QStringLiteral("''") },
        { QStringLiteral("abc"), QStringLiteral("'abc'") },
        { QStringLiteral("O'Neil"), QStringLiteral("'O''Neil'") },
        { QStringLiteral("''"), QStringLiteral("''''''") },
        { QStringLiteral("x' or '1'='1"), QStringLiteral("'x'' or ''1''=''1'") },
        { QStringLiteral("a:b"), QStringLiteral("'a:b'") },
        { QStringLiteral("::GloUser::"), QStringLiteral("(':' || ':GloUser:' || ':')") },
        { QStringLiteral("<:x:>"), QStringLiteral("('<' || ':x:' || '>')") },
        { QStringLiteral(":::"), QStringLiteral("(':' || ':' || ':')") },
        { QStringLiteral("a':'b"), QStringLiteral("'a'':''b'") },
        { QStringLiteral("back\\slash"), QStringLiteral("'back\\slash'") },
    };
    for (const Case &c : cases)
        EXPECT_EQ(sqlQuoted(c.value), c.literal) << c.value.toStdString();
}

TEST(SqlQuote, NoMacroPairSurvives)
{
    // In the last value neighbouring pairs share characters: "<::>" holds "<:", "::" and ":>", so
    // a cut in one must not leave the next one whole.
    for (const QString &value : { QStringLiteral("::a::"), QStringLiteral("<:b:>"), QStringLiteral("x::<::>y") }) {
        const QString literal = sqlQuoted(value);
        for (const char *pair : { "::", "<:", ":>" })
            EXPECT_FALSE(literal.contains(QLatin1String(pair))) << literal.toStdString();
    }
}

TEST(SqlQuote, QuotesIdentifiers)
{
    struct Case {
        QString name;
        QString quoted;
    };
    const Case cases[] = {
        { QStringLiteral("abc"), QStringLiteral("\"abc\"") },
        { QStringLiteral("LogIt"), QStringLiteral("\"LogIt\"") },
        { QStringLiteral("a b"), QStringLiteral("\"a b\"") },
        { QStringLiteral("a\"b"), QStringLiteral("\"a\"\"b\"") },
        { QStringLiteral("\"; drop table x; --"), QStringLiteral("\"\"\"; drop table x; --\"") },
        { QString(), QStringLiteral("\"\"") },
    };
    for (const Case &c : cases)
        EXPECT_EQ(sqlQuotedIdentifier(c.name), c.quoted) << c.name.toStdString();
}

// White space around a number is accepted, a line feed included, but none within it. A decimal
// comma, a hexadecimal form and an exponent without digits are refused.
TEST(SqlQuote, Numbers)
{
    for (const char *good : { "0", "12", "-5", "+7", " 42 ", "1.5", ".5", "5.", "1e10", "-2.5E-3", "12\n" })
        EXPECT_TRUE(sqlIsNumber(QString::fromLatin1(good))) << good;
    for (const char *bad : { "", " ", "-", "1,5", "1 2", "1;drop table t", "0x10", "1e", "abc", "1--", "1\n2" })
        EXPECT_FALSE(sqlIsNumber(QString::fromLatin1(bad))) << bad;

    // The result is the trimmed text, not the text as passed in.
    EXPECT_EQ(sqlNumber(QStringLiteral(" -12 ")), QStringLiteral("-12"));
    // Caught by hand so that the message can be compared; ADD_FAILURE reports the case in which
    // nothing is thrown.
    try {
        sqlNumber(QStringLiteral("1 or 1=1"));
        ADD_FAILURE() << "no exception";
    } catch (const EovkException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Ungültiger Zahlenwert für SQL: 1 or 1=1"));
    }
}

// Unlike a number, an identifier may have no white space around it: "a\n" is refused. A dot may
// join two names but not lead one.
TEST(SqlQuote, Identifiers)
{
    for (const char *good : { "vis_s0401", "_x", "t.col", "A$B#C", "ovk_sys.pkg" })
        EXPECT_TRUE(sqlIsIdentifier(QString::fromLatin1(good))) << good;
    for (const char *bad : { "", "1abc", "a b", "a;b", "a'b", "a\n", "a-b", "\"a\"", ".x" })
        EXPECT_FALSE(sqlIsIdentifier(QString::fromLatin1(bad))) << bad;

    EXPECT_EQ(sqlIdentifier(QStringLiteral("vis_d0101")), QStringLiteral("vis_d0101"));
    try {
        sqlIdentifier(QStringLiteral("t; drop table x"));
        ADD_FAILURE() << "no exception";
    } catch (const EovkException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Ungültiger Bezeichner für SQL: t; drop table x"));
    }
}
