// Running-number macros: widths from the run of Z, test mode, the installed number source and its failure; and
// the large-text calls of a statement.
#include "lib/macros/RunningNumberMacros.h"

#include "lib/data/Clob2Str.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"

#include <gtest/gtest.h>

namespace {

// Checks strReplaceNumber and strReplaceClob2Str on literal texts. The fixture takes out the
// installed number source before a test and puts it back afterwards, so a test draws numbers only
// from a source it installs itself.
class RunningNumberMacros : public ::testing::Test {
protected:
    void SetUp() override { previous = installRunningNumberSource(nullptr); }
    void TearDown() override { installRunningNumberSource(previous); }

    // An empty return means that strReplaceNumber wrote nothing to result. The last number drawn
    // lands in the member, where a test can read it after the call.
    QString replaced(const QString &text, bool testMode, bool nines = false)
    {
        QString result;
        strReplaceNumber(text, QStringLiteral("VIS_D0101"), result, last, testMode, nines, u'0', QStringLiteral("0"),
            QString(), QStringLiteral("-1"), QStringLiteral("-1"), QStringLiteral("::ZZZ::"));
        return result;
    }

    ScopedHost host;
    InstalledScriptedIO io;
    RunningNumberSource previous;
    int last = 0;
};

TEST_F(RunningNumberMacros, TestModeWritesZerosOrNinesOfTheWidth)
{
    EXPECT_EQ(replaced(QStringLiteral("A-::Z::-::ZZZZ::"), true), "A-0-0000");
    EXPECT_EQ(replaced(QStringLiteral("A-::Z::-::ZZZZ::"), true, true), "A-9-9999");
    EXPECT_EQ(replaced(QStringLiteral("A-::X::"), true), "") << "no number macro, no result";
}

TEST_F(RunningNumberMacros, NumbersComeFromTheSourcePaddedToTheWidth)
{
    QList<RunningNumberKey> asked;
    // Incremented before it is returned, so the two macros draw 42 and 43, padded to 042 and 0043.
    int next = 41;
    installRunningNumberSource([&](const RunningNumberKey &key) {
        asked << key;
        return ++next;
    });
    // The C++ literal holds one backslash before the r, which is dropped from the result while the
    // r stays.
    EXPECT_EQ(replaced(QStringLiteral("N\\r::ZZZ::/::ZZZZ::"), false), "Nr042/0043");
    EXPECT_EQ(last, 43);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.first().Table, "VIS_D0101");
    EXPECT_EQ(asked.first().Filter, "::ZZZ::") << "all users: the filter counts";
}

TEST_F(RunningNumberMacros, ANumberThatCannotBeDrawnGivesNoResult)
{
    installRunningNumberSource([](const RunningNumberKey &) { return -2; });
    EXPECT_EQ(replaced(QStringLiteral("A-::ZZ::"), false), "");
    // Comparing the whole list also demands that the error is reported just once.
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        QStringList { "Es konnte keine laufende Nummer generiert werden: ::ZZ::, VIS_D0101, ::ZZZ::" });
}

TEST(Clob2Str, CallsBecomeTheConversionOfTheirFirstArgument)
{
    // The length argument is dropped: 4000, 10 or none give the same call. A comma inside nested
    // brackets, as in substr(x, 1, 2), does not end the first argument.
    struct Case {
        const char *sql;
        const char *converted;
    } const cases[] = {
        { "select clob2str(a.txt, 4000), CLOB2STR(b) from t",
            "select ovkutils.varchar4000( a.txt ), ovkutils.varchar4000( b ) from t" },
        { "select clob2str(substr(x, 1, 2), 10) from t", "select ovkutils.varchar4000( substr(x, 1, 2) ) from t" },
        { "select clob2str(clob2str(x)) from t", "select ovkutils.varchar4000( ovkutils.varchar4000( x ) ) from t" },
        { "select 'clob2str(x)' from t", "select 'clob2str(x)' from t" },
        { "select x from t", "select x from t" },
    };
    for (const Case &c : cases) {
        QString sql = QString::fromLatin1(c.sql);
        EXPECT_EQ(strReplaceClob2Str(nullptr, sql), c.converted) << c.sql;
    }
}

} // namespace
