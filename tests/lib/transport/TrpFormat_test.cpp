// Versions by name, identity fields, and the numbers of the format.
#include "lib/transport/TrpFormat.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedDebugMode.h"
#include "tests/support/ScriptedIO.h"

#include <gtest/gtest.h>

namespace {

TEST(TrpVersion, NamesGiveVersionsAndAnythingElseTheDefault)
{
    // ScriptedIO records what the code reports, so the test can count warnings as well as compare
    // results.
    ScopedDebugMode debug;
    InstalledScriptedIO io;
    struct Case {
        const char *text;
        TTRP_Version version;
    };
    // An empty or blank text means the default, 2.2, without complaint.
    const Case cases[] = {
        { "", trp_2_2 },
        { "  ", trp_2_2 },
        { "2.0", trp_2_0 },
        { "2.1", trp_2_1 },
        { "2.2", trp_2_2 },
        { "2.3", trp_2_3 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(StrToTRPVersion(QLatin1String(c.text)), c.version) << c.text;
    // This check must precede the next call, because the recorded warnings would then include that
    // call's message.
    EXPECT_TRUE(io.texts(QStringLiteral("IntWarn")).isEmpty());

    // A comma instead of the point is not a version name: the result is again 2.2, but this time
    // with one warning that quotes the text.
    EXPECT_EQ(StrToTRPVersion(QStringLiteral("2,3")), trp_2_2);
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")),
        QStringList { QStringLiteral("ungueltige Angabe fuer TRP-Version: 2,3  ") });
}

TEST(TrpVersion, OptionsStartWithModeThreeAndTheDefaultVersion)
{
    const TTRP_Options options;
    EXPECT_EQ(options.iImportMode, 3);
    EXPECT_EQ(options.iKatalogMode, 0);
    EXPECT_EQ(options.TRP_Version, trp_2_2);
}

TEST(TrpFormat, IdentityFieldsHaveTwentyCharacters)
{
    // Version 2.0 gets an empty identity field. The others have 20 characters, with "OVK" padded
    // by three blanks to the place of "TAVEK ".
    EXPECT_EQ(TRP_IdentityField(trp_2_0), QString());
    EXPECT_EQ(TRP_IdentityField(trp_2_1), QStringLiteral("TAVEK TRP 02.01.000#"));
    EXPECT_EQ(TRP_IdentityField(trp_2_2), QStringLiteral("OVK   TRP 02.02.000#"));
    EXPECT_EQ(TRP_IdentityField(trp_2_3), QStringLiteral("OVK   TRP 02.03.000#"));
}

TEST(TrpFormat, LengthPrefix10CountsCharacters)
{
    EXPECT_EQ(LengthPrefix10(QString()), QStringLiteral("0000000000"));
    // "Maß" has three characters but four bytes in UTF-8, and the prefix says 3.
    EXPECT_EQ(LengthPrefix10(QStringLiteral("Maß")), QStringLiteral("0000000003Maß"));
}

TEST(TrpFormat, IntegersAreDecimalWithinThirtyTwoBits)
{
    struct Case {
        const char *text;
        bool valid;
        int value;
    };
    // Leading zeros, leading blanks and a sign are accepted; a trailing blank, a lone sign and
    // hexadecimal are not. The smallest integer is written as -2147483647 - 1 because 2147483648
    // does not fit an int literal. "00000000-1" is refused here although the header accepts it as
    // a count.
    const Case cases[] = {
        { "0000000138", true, 138 },
        { "  12", true, 12 },
        { "-1", true, -1 },
        { "+7", true, 7 },
        { "2147483647", true, 2147483647 },
        { "-2147483648", true, -2147483647 - 1 },
        { "2147483648", false, 0 },
        { "", false, 0 },
        { "-", false, 0 },
        { "12 ", false, 0 },
        { "1a", false, 0 },
        { "$1F", false, 0 },
        { "00000000-1", false, 0 },
    };
    for (const auto &c : cases) {
        int value = 0;
        EXPECT_EQ(TRP_ToInt(QLatin1String(c.text), value), c.valid) << c.text;
        // The value is compared for valid texts alone, so the test sets no rule for what a refused
        // text leaves in it.
        if (c.valid) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

} // namespace
