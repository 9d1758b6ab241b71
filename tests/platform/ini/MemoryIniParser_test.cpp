/*
 * Checks the reading of ini text held in memory: numbered keys are joined into one value when the
 * plain key is missing or empty, and sections and keys are found without a file. The joining cases
 * share one test body, which builds a parser from the text of the case and compares one value.
 */
#include "platform/ini/MemoryIniParser.h"

#include <gtest/gtest.h>

namespace {

struct ContinuedValueCase {
    const char *name;
    const char *text;
    const char *expected;
};

class ReadStringExTest : public ::testing::TestWithParam<ContinuedValueCase> { };

TEST_P(ReadStringExTest, joinsNumberedKeysOnlyWhenThePlainKeyIsEmpty)
{
    const TMemoryIniParser ini(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(ini.ReadStringEx(QStringLiteral("Layout"), QStringLiteral("SQL"), QStringLiteral("default")),
        QString::fromUtf8(GetParam().expected));
}

// The names become part of the test names, so they must differ and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, ReadStringExTest,
    ::testing::Values(
        // Every piece ends with CR LF, the last one too.
        ContinuedValueCase { "pieces", "[Layout]\r\nSQL#1=select *\r\nSQL#2=from t\r\n", "select *\r\nfrom t\r\n" },
        ContinuedValueCase { "plainKeyWins", "[Layout]\nSQL=x\nSQL#1=y\n", "x" },
        ContinuedValueCase { "gapBeforeFirstPiece", "[Layout]\nSQL#2=y\n", "default" },
        ContinuedValueCase { "emptyPlainKey", "[Layout]\nSQL=\nSQL#1=a\n", "a\r\n" },
        ContinuedValueCase { "stopsAtGap", "[Layout]\nSQL#1=a\nSQL#3=c\n", "a\r\n" },
        ContinuedValueCase { "otherSection", "[Other]\nSQL=x\n[Layout]\n", "default" },
        ContinuedValueCase { "noText", "", "default" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MemoryIniParserTest, readsSectionsWithoutAFile)
{
    // Lone CR and lone LF both end a line here, and the last line has no end at all.
    const TMemoryIniParser ini(QStringLiteral("[a]\rKey=1\r[b]\nKey=2"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("key"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("b"), QStringLiteral("Key"), QString()), QStringLiteral("2"));
    EXPECT_TRUE(ini.FileName().isEmpty());
}

} // namespace
