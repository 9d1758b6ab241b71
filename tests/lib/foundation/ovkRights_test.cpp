/*
 * Checks the conversions between rights, digit texts and version texts and the codes that cross to
 * the host, together with the messages raised for values they refuse. Tables of input and expected
 * result run through the library functions, and failing calls go through ovkMessage, which turns
 * the raised exception into a string that can be compared. Where two functions are inverses, as
 * with CodeToZB and ZBToCode, one table drives both. The tests share no state.
 */
#include "lib/foundation/ovkRights.h"

#include "platform/core/Exception.h"

#include <QDate>
#include <QMetaProperty>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

std::string str(const QString &AText)
{
    return AText.toStdString();
}

// Runs AAction and returns the message of the EovkException it raises ("" when it raises none).
std::string ovkMessage(const std::function<void()> &AAction)
{
    // An exception of an unrelated type passes through and fails the calling test. An action that
    // raises nothing gives "", which differs from the messages expected here.
    try {
        AAction();
    } catch (const EovkException &e) {
        return str(e.message());
    }
    return std::string();
}

TEST(FBToCode, writesTheLettersOfBits0To15)
{
    // Bit n stands for the letter at position n of HWFDPTRLAUKQGNMO: 5 is bits 0 and 2 and gives
    // "HF", 0x8001 is bits 0 and 15 and gives "HO". Bits from 16 up are dropped, so 65536 gives
    // "". The short form writes "%" for -1 but not for 65535, although both have the 16 low bits
    // set.
    const struct {
        qint32 fb;
        bool isShort;
        const char *code;
    } cases[] = {
        { 5, true, "HF" },
        { -1, true, "%" },
        { -1, false, "HWFDPTRLAUKQGNMO" },
        { 0, true, "" },
        { 65536, true, "" },
        { 65535, true, "HWFDPTRLAUKQGNMO" },
        { 0x8001 | 0x10000, false, "HO" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(str(FBToCode(c.fb, c.isShort)), c.code) << c.fb;
}

TEST(CodeToFB, setsTheBitOfEveryLetterThatOccurs)
{
    // Letters count by presence, so order and repetition do not matter, and characters without a
    // bit, among them lower-case letters, blanks and commas, are skipped. "%" outweighs a letter
    // beside it: "H%" gives -1, not 1.
    const struct {
        const char *code;
        qint32 fb;
    } cases[] = {
        { "FH", 5 },
        { "HF", 5 },
        { "", 0 },
        { "hwf", 0 },
        { "H%", -1 },
        { "%", -1 },
        { "O-H, O", 0x8001 },
        { "HWFDPTRLAUKQGNMO", 65535 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CodeToFB(QString::fromUtf8(c.code)), c.fb) << c.code;
}

TEST(ZBCodes, packTheDigitsFirstDigitLowest)
{
    // The low three bits hold the number of digits; above them each digit takes four bits, the
    // first one lowest. "12" is 2 + 8 * (1 + 16 * 2) = 266. The stored length keeps leading zeros:
    // "0" is 1, while "00000" is 5.
    const struct {
        const char *text;
        quint32 code;
    } cases[] = {
        { "12", 266 },
        { "1", 9 },
        { "0", 1 },
        { "23", 402 },
        { "99999", 5 + 8 * 0x99999u },
        { "00000", 5 },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CodeToZB(QString::fromUtf8(c.text)), c.code) << c.text;
        EXPECT_EQ(str(ZBToCode(c.code)), c.text) << c.code;
    }
}

TEST(ZBCodes, rejectBadTextsAndCodesWithTheirMessages)
{
    // The cases lie just outside the length range of one to five digits or hold a digit above 9.
    // 81 is 1 + 8 * 10, length 1 with the digit 10, so the message names position I=1, counted
    // from 1, and value D=10.
    const struct {
        std::function<void()> run;
        const char *message;
    } cases[] = {
        { [] { CodeToZB(QStringLiteral("123456")); }, "Ungültiger ZB: \"123456\"" },
        { [] { CodeToZB(QString()); }, "Ungültiger ZB: \"\"" },
        { [] { CodeToZB(QStringLiteral("1a")); }, "Ungültiger ZB: \"1a\"" },
        { [] { CodeToZB(QStringLiteral("١")); }, "Ungültiger ZB: \"١\"" }, // a digit, but not 0 to 9
        { [] { ZBToCode(0); }, "Ungültiger Binär-ZB (L=0)." },
        { [] { ZBToCode(6); }, "Ungültiger Binär-ZB (L=6)." },
        { [] { ZBToCode(81); }, "Ungültiger Binär-ZB (I=1, D=10)." },
        { [] { ZBToCode(2 + 8 * (1 + 16 * 15)); }, "Ungültiger Binär-ZB (I=2, D=15)." },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ovkMessage(c.run), c.message);
}

TEST(CodeToZBList, skipsEmptyPiecesAndRejectsOtherCharacters)
{
    // A character other than a digit or semicolon, even a blank, rejects the whole string with a
    // message of its own. A piece of digits that is too long gets the same message as CodeToZB
    // gives.
    EXPECT_EQ(CodeToZBList(QStringLiteral(";;1;;23;")), (TovkZBList { 9, 402 }));
    EXPECT_EQ(CodeToZBList(QString()), TovkZBList());
    EXPECT_EQ(CodeToZBList(QStringLiteral(";")), TovkZBList());
    EXPECT_EQ(ovkMessage([] { CodeToZBList(QStringLiteral("1;2,3")); }), "Ungültiger ZB-String \"1;2,3\"");
    EXPECT_EQ(ovkMessage([] { CodeToZBList(QStringLiteral("1; 2")); }), "Ungültiger ZB-String \"1; 2\"");
    EXPECT_EQ(ovkMessage([] { CodeToZBList(QStringLiteral("1;234567")); }), "Ungültiger ZB: \"234567\"");
}

TEST(LevelCodes, crossToTheHostAsMultiplesOf16)
{
    EXPECT_EQ(FBLevelToCode(flMandant), 16);
    EXPECT_EQ(FBLevelToCode(flUser), 32);
    EXPECT_EQ(FBLevelToCode(flMenu), 48);
    EXPECT_EQ(FBLevelToCode(flObject), 64);
    EXPECT_EQ(FBLevelToCode(flData), 80);
    EXPECT_EQ(FBAccessToCode(faQuery), 16);
    EXPECT_EQ(FBAccessToCode(faRead), 32);
    EXPECT_EQ(FBAccessToCode(faWrite), 48);
    EXPECT_EQ(FBAccessToCode(faAdmin), 64);
    EXPECT_EQ(ZBLevelToCode(zlMandant), 16);
    EXPECT_EQ(ZBLevelToCode(zlUser), 32);
    EXPECT_EQ(ZBLevelToCode(zlMenu), 48);
    EXPECT_EQ(ZBAccessToCode(zaQuery), 16);
    EXPECT_EQ(ZBAccessToCode(zaRead), 32);
    EXPECT_EQ(ZBAccessToCode(zaWrite), 48);
    EXPECT_EQ(ZBAccessToCode(zaAdmin), 64);
}

TEST(LevelCodes, valuesOutsideTheEnumerationRaise)
{
    // The casts make values just outside the enumerations: 5 follows the five FB levels, 3 the
    // three ZB levels, 4 the four ZB access kinds, and -1 lies below the first. The message shows
    // the number passed in, not a host code.
    EXPECT_EQ(ovkMessage([] { FBLevelToCode(TovkFBLevel(5)); }), "Unbekannter FB Level 5.");
    EXPECT_EQ(ovkMessage([] { FBAccessToCode(TovkFBAccess(-1)); }), "Unbekannter FB Zugriff -1.");
    EXPECT_EQ(ovkMessage([] { ZBLevelToCode(TovkZBLevel(3)); }), "Unbekannter ZB Level 3.");
    EXPECT_EQ(ovkMessage([] { ZBAccessToCode(TovkZBAccess(4)); }), "Unbekannter ZB Zugriff 4.");
}

TEST(VariantKind, classifiesByTheHostsTypeCode)
{
    // Integers of up to 32 bits count as vkInteger, while the 64-bit ones are unsupported. A null
    // QString is still a string, unlike an empty QVariant. The byte array's 0x2011 is the quint8
    // code 17 (0x11) with 0x2000 added.
    const struct {
        QVariant value;
        int code;
        TovkVariantKind kind;
    } cases[] = {
        { QVariant::fromValue<qint16>(-2), 2, vkInteger },
        { QVariant(7), 3, vkInteger },
        { QVariant::fromValue<qint8>(-1), 16, vkInteger },
        { QVariant::fromValue<quint8>(200), 17, vkInteger },
        { QVariant::fromValue<quint16>(60000), 18, vkInteger },
        { QVariant(7u), 19, vkInteger },
        { QVariant(qint64(7)), 20, vkUnsupported },
        { QVariant(quint64(7)), 21, vkUnsupported },
        { QVariant(QStringLiteral("a")), 258, vkString },
        { QVariant(QString()), 258, vkString },
        { QVariant(true), 11, vkBoolean },
        { QVariant(1.5), 5, vkUnsupported },
        { QVariant(1.5f), 4, vkUnsupported },
        { QVariant(QDateTime(QDate(2024, 5, 1), QTime(12, 0))), 7, vkUnsupported },
        { QVariant(), 0, vkUnsupported },
        { QVariant::fromValue(nullptr), 1, vkUnsupported },
        { QVariant(QByteArray("ab")), 0x2011, vkUnsupported },
        { QVariant(QVariantList { 1 }), 0x200C, vkUnsupported },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(variantTypeCode(c.value), c.code) << c.value.typeName();
        EXPECT_EQ(VariantKind(c.value), c.kind) << c.value.typeName();
    }
}

TEST(VersionRecord, parsesTheFirstVersionAnywhereInTheText)
{
    // Parts keep their low 16 bits: 70000 - 65536 = 4464, and 65536 becomes 0. A missing fourth
    // part reads as 0.
    const struct {
        const char *text;
        TovkVersionRecord record;
        const char *asText;
    } cases[] = {
        { "V 2.10.3", { 2, 10, 3, 0 }, "2.10.3.0" },
        { "1.2.3.4", { 1, 2, 3, 4 }, "1.2.3.4" },
        { "Version 5.6.7.8 (Build 9.9.9)", { 5, 6, 7, 8 }, "5.6.7.8" },
        { "70000.1.2", { 4464, 1, 2, 0 }, "4464.1.2.0" },
        { "1.2.3.", { 1, 2, 3, 0 }, "1.2.3.0" },
        { "0001.02.3.65536", { 1, 2, 3, 0 }, "1.2.3.0" },
    };
    for (const auto &c : cases) {
        // Starts with 9 in each part, so the 0 expected after "V 2.10.3" proves that the fourth
        // part was written and not left over.
        TovkVersionRecord record { 9, 9, 9, 9 };
        ASSERT_TRUE(TryParseVersionRecord(QString::fromUtf8(c.text), record)) << c.text;
        EXPECT_EQ(record, c.record) << c.text;
        EXPECT_EQ(str(TovkVersion(record).Text()), c.asText);
        EXPECT_EQ(str(TovkVersion::Parse(QString::fromUtf8(c.text)).Text()), c.asText);
    }
}

TEST(VersionRecord, leavesTheRecordAloneWithoutAMatch)
{
    // Three numbers joined by dots are the least that matches: "2.10" has two, and in "1. 2.3" a
    // blank breaks the run.
    for (const char *text : { "2.10", "", "a.b.c", "1. 2.3" }) {
        TovkVersionRecord record { 1, 2, 3, 4 };
        EXPECT_FALSE(TryParseVersionRecord(QString::fromUtf8(text), record)) << text;
        EXPECT_EQ(record, (TovkVersionRecord { 1, 2, 3, 4 }));
    }
    TovkVersionRecord record;
    EXPECT_EQ(ovkMessage([&] { ParseVersionRecord(QStringLiteral("2.10"), record); }),
        "2.10 ist kein gültiger Versions-String.");
    EXPECT_EQ(ovkMessage([] { TovkVersion::Parse(QStringLiteral("x")); }), "x ist kein gültiger Versions-String.");
}

TEST(VersionRecord, aNumberBeyond32BitsRaisesTheConversionError)
{
    // 4294967296 is 2 to the 32nd. The three parts before it are valid, yet the record must keep
    // its old values, so nothing may be stored before the whole text has been converted.
    TovkVersionRecord record { 1, 2, 3, 4 };
    try {
        TryParseVersionRecord(QStringLiteral("1.2.3.4294967296"), record);
        ADD_FAILURE() << "no exception";
    } catch (const EConvertError &e) {
        EXPECT_EQ(str(e.message()), "'4294967296' ist kein gültiger Integerwert");
    }
    EXPECT_EQ(record, (TovkVersionRecord { 1, 2, 3, 4 }));
    // The largest 32-bit number still converts and keeps its low 16 bits.
    ASSERT_TRUE(TryParseVersionRecord(QStringLiteral("2147483647.0.0"), record));
    EXPECT_EQ(record.Major, 0xFFFF);
}

TEST(TovkVersion, constructorTakesBuildBeforeRevisionButTextWritesRevisionFirst)
{
    const TovkVersion version(1, 2, 3, 4);
    EXPECT_EQ(version.Build(), 3);
    EXPECT_EQ(version.Revision(), 4);
    EXPECT_EQ(str(version.Text()), "1.2.4.3");
    TovkVersionRecord record;
    version.AssignToRecord(record);
    EXPECT_EQ(record, (TovkVersionRecord { 1, 2, 4, 3 }));
    EXPECT_EQ(str(TovkVersion().Text()), "0.0.0.0");
    EXPECT_EQ(str(TovkVersion(record).Text()), "1.2.4.3");
}

TEST(TovkVersion, storesItsFourPartsAsProperties)
{
    // propertyOffset leaves out inherited properties. Text must be missing from the stored ones,
    // since it is read-only and derived from the four parts.
    const QMetaObject &meta = TovkVersion::staticMetaObject;
    QStringList stored;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        if (meta.property(i).isStored())
            stored.append(QString::fromLatin1(meta.property(i).name()));
    }
    EXPECT_EQ(stored, (QStringList { "Major", "Minor", "Build", "Revision" }));

    TovkVersion version;
    meta.property(meta.indexOfProperty("Build")).writeOnGadget(&version, QVariant::fromValue<quint16>(7));
    EXPECT_EQ(str(meta.property(meta.indexOfProperty("Text")).readOnGadget(&version).toString()), "0.0.0.7");
    EXPECT_FALSE(meta.property(meta.indexOfProperty("Text")).isWritable());
}

} // namespace
