// The text prefixes that spare a sort the collator: where they decide an order it is the collator's, and they leave
// open what only accents, the sharp s or characters past the prefix decide.
#include "lib/grid/GridTextPrefix.h"

#include "platform/core/GermanCollator.h"
#include "tests/support/QtPrinters.h"

#include <QCollator>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

int sign(int value)
{
    return (value > 0) - (value < 0);
}

int prefixOrder(const QString &a, const QString &b)
{
    return sign(GridTextPrefix(a).compare(GridTextPrefix(b)));
}

// The printable ASCII and Latin-1 characters, and a few the prefix does not know.
QString alphabet()
{
    QString characters;
    for (char16_t code = 0x20; code < 0x100; ++code)
        if (code < 0x7F || code >= 0xA0)
            characters += QChar(code);
    return characters + QStringLiteral("\u0001\u0308\u0131\u20AC\u0141");
}

TEST(GridTextPrefix, DecidesWhatTheBaseLettersDecideAndLeavesTheRestOpen)
{
    struct Case {
        const char *name;
        QString a;
        QString b;
        int order;
    };
    const Case cases[] = {
        { "base letters", QStringLiteral("Apfel"), QStringLiteral("Birne"), -1 },
        { "case alone is no difference", QStringLiteral("apfel"), QStringLiteral("APFEL"), 0 },
        { "an umlaut is its base letter first", QStringLiteral("Ärger"), QStringLiteral("Apfel"), 1 },
        { "accents alone go to the collator", QStringLiteral("Müller"), QStringLiteral("Muller"), 0 },
        { "a text before its continuation", QStringLiteral("Stra"), QStringLiteral("Strand"), -1 },
        { "the empty text first", QString(), QStringLiteral("0"), -1 },
        { "blank before digit", QStringLiteral("Nr. 1 A"), QStringLiteral("Nr. 10 A"), -1 },
        { "the sharp s goes to the collator", QStringLiteral("Straße"), QStringLiteral("Strasse"), 0 },
        { "an unknown character ends the prefix", QStringLiteral("ab\u0141x"), QStringLiteral("ab\u0141a"), 0 },
        { "a prefix cut short decides only where both hold", QStringLiteral("ab\u0141"), QStringLiteral("abc"), 0 },
        { "one cut short decides where both hold", QStringLiteral("ab\u0141"), QStringLiteral("ac"), -1 },
        { "digits decide before an umlaut", QStringLiteral("Betrieb Nr. 10 Müller"),
            QStringLiteral("Betrieb Nr. 2 Müller"), -1 },
        { "a text that ends within the prefix", QStringLiteral("abcdefghijklmnopqrstuv"),
            QStringLiteral("abcdefghijklmnopqrstuva"), -1 },
        { "a text as long as the prefix", QStringLiteral("abcdefghijklmnopqrstuvw"),
            QStringLiteral("abcdefghijklmnopqrstuvwa"), 0 },
        { "past the prefix", QStringLiteral("Betrieb Nr. 12345 Mülleri a"),
            QStringLiteral("Betrieb Nr. 12345 Mülleri b"), 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(prefixOrder(c.a, c.b), c.order);
        EXPECT_EQ(prefixOrder(c.b, c.a), -c.order);
    }
}

// Every text of one and two characters and random longer ones.
std::vector<QString> sampleTexts(std::mt19937 &random)
{
    const QString characters = alphabet();
    std::vector<QString> texts;
    for (const QChar first : characters) {
        texts.emplace_back(first);
        for (const QChar second : characters)
            texts.push_back(QString(first) + second);
    }
    std::uniform_int_distribution<qsizetype> pick(0, characters.size() - 1);
    std::uniform_int_distribution<int> length(3, 30);
    for (int i = 0; i < 20000; ++i) {
        QString text;
        for (int n = length(random); n > 0; --n)
            text += characters.at(pick(random));
        texts.push_back(text);
    }
    return texts;
}

// In the collator's order the prefixes, an order of their own over these texts, never put a text after the next
// one.
TEST(GridTextPrefix, NeverContradictsTheCollatorOverItsCharacters)
{
    std::mt19937 random(41);
    std::vector<QString> texts = sampleTexts(random);
    const QCollator &collator = GermanCollator();
    std::stable_sort(
        texts.begin(), texts.end(), [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    for (size_t i = 1; i < texts.size(); ++i)
        ASSERT_LE(prefixOrder(texts[i - 1], texts[i]), 0)
            << texts[i - 1].toStdString() << " | " << texts[i].toStdString();
    // With characters it does not know the prefixes are no order of their own: pairs, then.
    std::uniform_int_distribution<size_t> any(0, texts.size() - 1);
    for (int i = 0; i < 200000; ++i) {
        const QString &a = texts[any(random)];
        const QString &b = texts[any(random)];
        const int order = prefixOrder(a, b);
        if (order != 0) {
            ASSERT_EQ(order, sign(collator.compare(a, b))) << a.toStdString() << " | " << b.toStdString();
        }
    }
}

// The prefix made from a text's UTF-8 bytes is the one made from the text, for bytes that are no UTF-8 as for the
// text QString makes of them.
TEST(GridTextPrefix, FromUtf8IsThePrefixOfTheText)
{
    std::vector<QByteArray> encoded;
    std::mt19937 random(41);
    // Leads of eight and more ASCII characters, known ones and not (a tab, DEL), before every sample text.
    const QString leads[] = { QString(), QStringLiteral("abcdefgh"), QStringLiteral("Betrieb Nr. "),
        QStringLiteral("0123456789ABCDEFG"), QStringLiteral("abc\tdefghijk"), QStringLiteral("abcdefghij\x7Fkl") };
    for (const QString &text : sampleTexts(random))
        for (const QString &lead : leads)
            encoded.push_back((lead + text).toUtf8());
    for (const char *bytes : { "\xC3", "a\xC3", "ab\xC3(", "\xC2\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80x",
             "\xC0\x80", "\xFF", "M\xC3\xBCller\x80", "\xED\xA0\x80" })
        encoded.emplace_back(bytes);
    for (const QByteArray &bytes : encoded)
        ASSERT_EQ(GridTextPrefix::fromUtf8(bytes), GridTextPrefix(QString::fromUtf8(bytes)))
            << bytes.toHex().toStdString();
}

} // namespace
