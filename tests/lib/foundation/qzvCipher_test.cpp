/*
 * Checks the text cipher, the choice of its default key, the MD5 helpers and the UU coding against
 * fixed texts and against the reference functions defined here. A cipher text is the hex form of a
 * Base64 text, so output of encryptForTest, output of EncryptStr and stored literals can all go
 * through DecryptStr. The UU tests cover strings, byte arrays and streams. The attached host and
 * the TAVEK_CRYPT_KEY variable are process-wide, so the tests that set them share a fixture. Tests
 * that need device or /proc files skip themselves where these cannot be opened.
 */
#include "host/ovkMemoryHost.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/ovkCryptKey.h"
#include "lib/foundation/qzvCipher.h"
#include "platform/crypto/ovkCrypto.h"
#include "platform/win/winAnsi.h"
#include "tests/support/ScopedHost.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// An encipher of its own, spelled out step by step, against which the system's EncryptStr is checked.
QString encryptForTest(const QString &plain, const QString &passPhrase)
{
    // The RC4 key is the SHA-1 of the pass phrase's ANSI bytes. The text from CryptKeyText is
    // hashed as text too, not read as hex. An empty pass phrase selects it, so such a cipher
    // depends on the environment and host at the time of the call.
    const QByteArray key = ovkCrypto::sha1(ansiFromString(passPhrase.isEmpty() ? CryptKeyText() : passPhrase));
    // RC4 keeps the length, Base64 makes four characters of three bytes and hex doubles them: 5
    // bytes become 8 Base64 characters and 16 hex digits.
    const QByteArray base64 = ovkCrypto::rc4(key, ansiFromString(plain)).toBase64();
    return QString::fromLatin1(base64.toHex().toUpper());
}

const QString crlf = QStringLiteral("\r\n");

QByteArray patternBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // i * 7 alone would repeat after 256 bytes. Adding i / 251 shifts the pattern, so byte 256 is
    // 1 where byte 0 is 0, and swapped or repeated blocks show up in a comparison.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

QByteArray encodeStream(const QByteArray &bytes)
{
    // QBuffer takes a pointer to an array it could write to, hence the copy of the const argument.
    QByteArray source = bytes;
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    QByteArray target;
    QBuffer out(&target);
    out.open(QIODevice::WriteOnly);
    UUEncodeStream(in, out);
    return target;
}

QString exceptionMessage(const std::function<void()> &call)
{
    try {
        call();
    } catch (const Exception &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// --- DecryptStr -------------------------------------------------------------------------------------------------

TEST(DecryptStr, GivesBackWhatWasEnciphered)
{
    // The texts cover a single byte, characters beyond ASCII, and a length well above the 20 bytes
    // of the SHA-1 key.
    const QString plains[] = { QStringLiteral("a"), QStringLiteral("Passwort"), QStringLiteral("Grüße aus Köln, 5 € ß"),
        QString(200, QLatin1Char('x')) };
    for (const QString &plain : plains) {
        EXPECT_EQ(DecryptStr(encryptForTest(plain, QStringLiteral("Geheim!")), QStringLiteral("Geheim!")), plain);
        EXPECT_EQ(DecryptStr(encryptForTest(plain, QString()), QString()), plain);
    }
}

TEST(DecryptStr, ReadsStoredTexts)
{
    // Made outside the system, so that the cipher's rules cannot drift together with its code.
    EXPECT_EQ(DecryptStr(QStringLiteral("496354474D464D74356C513764796964"), QStringLiteral("Geheim!")),
        QStringLiteral("Passwort Äß€"));
    // The empty pass phrase ties this text to the default key, so it reads back only while neither
    // the environment nor a host supplies another one.
    EXPECT_EQ(DecryptStr(QStringLiteral("507943355248673D"), QString()), QStringLiteral("tavek"));
}

// --- EncryptStr -------------------------------------------------------------------------------------------------

TEST(EncryptStr, MakesTheStoredTextsThatDecryptStrReads)
{
    EXPECT_EQ(EncryptStr(QStringLiteral("tavek"), QString()), QStringLiteral("507943355248673D"));
    EXPECT_EQ(EncryptStr(QString(), QString()), QString());
    for (const QString &plain : { QStringLiteral("a"), QStringLiteral("Grüße aus Köln, 5 € ß"), QString(200, u'x') }) {
        // The cipher has no random part, so the same text and pass phrase give the same result and
        // the two encipherers can be compared directly.
        EXPECT_EQ(EncryptStr(plain, QStringLiteral("Geheim!")), encryptForTest(plain, QStringLiteral("Geheim!")));
        EXPECT_EQ(DecryptStr(EncryptStr(plain, QString()), QString()), plain);
    }
}

TEST(DecryptStr, AcceptsLowerCaseDigitsAndSurroundingBlanks)
{
    EXPECT_EQ(DecryptStr(QStringLiteral(" \t496354474d464d74356c513764796964\r\n"), QStringLiteral("Geheim!")),
        QStringLiteral("Passwort Äß€"));
}

TEST(DecryptStr, EmptyPassPhraseIsTheKeyText)
{
    const QString cipher = encryptForTest(QStringLiteral("Datenbank"), CryptKeyText());
    EXPECT_EQ(DecryptStr(cipher, QString()), QStringLiteral("Datenbank"));
    // A pass phrase of blanks counts as empty and selects the key text as well.
    EXPECT_EQ(DecryptStr(cipher, QStringLiteral("   ")), DecryptStr(cipher, CryptKeyText()));
}

TEST(DecryptStr, RejectsWhatIsNoCipherText)
{
    // One Base64 group is four characters or eight hex digits, so six digits hold no whole group.
    // An odd number of digits, a character that is no hex digit and blanks between the digits are
    // refused too, with an empty result and no exception.
    const QString rejects[] = { QString(), QStringLiteral("   "), QStringLiteral("\t\r\n"), QStringLiteral("1234567"),
        QStringLiteral("123456"), QStringLiteral("1234567G"), QStringLiteral("123456789"),
        QStringLiteral("45 4D 63 3D"), QStringLiteral("ZZZZZZZZZZ") };
    for (const QString &text : rejects)
        EXPECT_EQ(DecryptStr(text, QStringLiteral("Geheim!")), QString()) << text.toStdString();
}

TEST(DecryptStr, IgnoresCharactersAfterTheLastWholeGroup)
{
    // "EMc=" is "ab" under this pass phrase; one to three more Base64 characters do not count.
    EXPECT_EQ(DecryptStr(QStringLiteral("454D633D"), QStringLiteral("Geheim!")), QStringLiteral("ab"));
    EXPECT_EQ(DecryptStr(QStringLiteral("454D633D41"), QStringLiteral("Geheim!")), QStringLiteral("ab"));
    EXPECT_EQ(DecryptStr(QStringLiteral("454D633D414141"), QStringLiteral("Geheim!")), QStringLiteral("ab"));
    // This is "EA==", whose two padding characters leave a single byte.
    EXPECT_EQ(DecryptStr(QStringLiteral("45413D3D"), QStringLiteral("Geheim!")), QStringLiteral("a"));
}

TEST(DecryptStr, WrongPassPhraseGivesAnotherTextWithoutError)
{
    const QString cipher = encryptForTest(QStringLiteral("Passwort"), QStringLiteral("richtig"));
    const QString result = DecryptStr(cipher, QStringLiteral("falsch"));
    // The cipher carries no check value, so a wrong key cannot be noticed. As many characters come
    // out as went in, here 8, and a caller must not take a non-empty result as proof of the right
    // pass phrase.
    EXPECT_EQ(result.size(), 8);
    EXPECT_NE(result, QStringLiteral("Passwort"));
}

// --- CryptKeyText -----------------------------------------------------------------------------------------------

class CryptKeyTextTest : public ::testing::Test {
protected:
    // Left set, the variable would change the key of later tests that use an empty pass phrase.
    void TearDown() override { qunsetenv("TAVEK_CRYPT_KEY"); }
    // A host whose configuration holds [Crypt] Key, the global context until the next one or the test's end.
    MemoryHost *attachHost(const QString &key)
    {
        // emplace destroys the previous ScopedHost before it makes the new one, so a pointer from
        // an earlier attachHost call must not be used afterwards.
        m_host.emplace();
        (*m_host)->setConfig(QStringLiteral("Crypt"), QStringLiteral("Key"), key);
        return &m_host->host();
    }
    std::optional<ScopedHost> m_host;
};

TEST_F(CryptKeyTextTest, IsTheCompiledInValueByDefault)
{
    // Drops a value inherited from the surrounding shell, which would take precedence over the
    // compiled-in one.
    qunsetenv("TAVEK_CRYPT_KEY");
    EXPECT_EQ(CryptKeyText(), QStringLiteral("F6BB5291513DD842CE943E75C36E9EA8"));
}

TEST_F(CryptKeyTextTest, TakesThirtyTwoHexDigitsFromTheEnvironment)
{
    // Blanks around the value are dropped and letters are raised to upper case. Case matters
    // because the key is hashed as text: the same digits in lower case would give another RC4 key.
    qputenv("TAVEK_CRYPT_KEY", " 00112233445566778899aabbccddeeff ");
    EXPECT_EQ(CryptKeyText(), QStringLiteral("00112233445566778899AABBCCDDEEFF"));
    const QString cipher = encryptForTest(QStringLiteral("anders"), CryptKeyText());
    EXPECT_EQ(DecryptStr(cipher, QString()), QStringLiteral("anders"));
}

TEST_F(CryptKeyTextTest, IgnoresAnEnvironmentValueThatIsNoKey)
{
    // In turn: empty, too short, 32 characters with a G among them, and 34 digits. A wrong length
    // is not cut or padded to fit.
    for (const char *value : { "", "0011", "00112233445566778899AABBCCDDEEFG", "00112233445566778899AABBCCDDEEFF00" }) {
        qputenv("TAVEK_CRYPT_KEY", value);
        EXPECT_EQ(CryptKeyText(), QStringLiteral("F6BB5291513DD842CE943E75C36E9EA8")) << value;
    }
}

TEST_F(CryptKeyTextTest, TakesTheHostConfigurationWhenTheEnvironmentHasNoKey)
{
    attachHost(QStringLiteral("ffeeddccbbaa99887766554433221100"));
    EXPECT_EQ(CryptKeyText(), QStringLiteral("FFEEDDCCBBAA99887766554433221100"));
    // The environment wins over the host, and the new value counts at once, so the key must be
    // looked up at each call and not kept from the first.
    qputenv("TAVEK_CRYPT_KEY", "00112233445566778899AABBCCDDEEFF");
    EXPECT_EQ(CryptKeyText(), QStringLiteral("00112233445566778899AABBCCDDEEFF"));
}

TEST_F(CryptKeyTextTest, FallsBackWhenTheHostHasNoKey)
{
    attachHost(QStringLiteral("kein Schluessel"));
    EXPECT_EQ(CryptKeyText(), QStringLiteral("F6BB5291513DD842CE943E75C36E9EA8"));
    // This host does hold a valid key but withholds the configuration interface, so the fallback
    // must also cope with the interface being absent.
    const auto withoutConfig = attachHost(QStringLiteral("ffeeddccbbaa99887766554433221100"));
    withoutConfig->withhold(IovkConfig::IID);
    EXPECT_EQ(CryptKeyText(), QStringLiteral("F6BB5291513DD842CE943E75C36E9EA8"));
}

// --- Digests ----------------------------------------------------------------------------------------------------

TEST(MD5String, GivesTheRfc1321Digests)
{
    // The last text has 80 characters and so runs past one 64-byte MD5 block.
    const struct {
        const char *text;
        const char *digest;
    } cases[] = {
        { "", "D41D8CD98F00B204E9800998ECF8427E" },
        { "a", "0CC175B9C0F1B6A831C399E269772661" },
        { "abc", "900150983CD24FB0D6963F7D28E17F72" },
        { "message digest", "F96B697D7CB7938D525A2F31AAF161D0" },
        { "abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B" },
        { "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F" },
        { "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
            "57EDF4A22BE3C955AC49DA2E2107B67A" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(MD5String(QString::fromLatin1(c.text)), QLatin1String(c.digest)) << c.text;
}

TEST(MD5String, HashesTheAnsiBytes)
{
    // Both characters are one byte in the ANSI code page. In UTF-8 they take two and three bytes
    // and would give other digests.
    EXPECT_EQ(MD5String(QStringLiteral("ä")), QStringLiteral("C15BCC5577F9FADE4B4A3256190A59B0"));
    EXPECT_EQ(MD5String(QStringLiteral("€")), QStringLiteral("8D39DD7EEF115EA6975446EF4082951F"));
    // A character that the code page lacks is hashed as its replacement "?".
    EXPECT_EQ(MD5String(QStringLiteral("Ω")), MD5String(QStringLiteral("?")));
}

TEST(MD5File, HashesTheWholeFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        QByteArray content;
        const char *digest;
    } cases[] = {
        { "", "D41D8CD98F00B204E9800998ECF8427E" },
        { "message digest", "F96B697D7CB7938D525A2F31AAF161D0" },
    };
    for (const auto &c : cases) {
        QFile file(dir.filePath(QStringLiteral("f.bin")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        // Closing writes out the buffered bytes before MD5File opens the file by its name.
        file.close();
        EXPECT_EQ(MD5File(file.fileName()), QLatin1String(c.digest));
    }
    // Larger than one read block.
    const QByteArray big = patternBytes(200000);
    QFile file(dir.filePath(QStringLiteral("big.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(big);
    file.close();
    EXPECT_EQ(MD5File(file.fileName()), QString::fromLatin1(ovkCrypto::md5(big).toHex().toUpper()));
}

TEST(MD5File, RaisesForAFileThatCannotBeOpened)
{
    QTemporaryDir dir;
    EXPECT_THROW(MD5File(dir.filePath(QStringLiteral("missing.txt"))), EFOpenError);
}

TEST(MD5File, HashesAFileThatReportsNoSize)
{
    // Files under /proc report the size 0 but have contents.
    QFile file(QStringLiteral("/proc/version"));
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no /proc/version";
    const QByteArray contents = file.readAll();
    ASSERT_FALSE(contents.isEmpty());
    ASSERT_EQ(file.size(), 0);
    // MD5File has to read until the data ends. Going by size() would give the digest of an empty
    // file here.
    EXPECT_EQ(MD5File(file.fileName()), QString::fromLatin1(ovkCrypto::md5(contents).toHex().toUpper()));
}

TEST(MD5File, RaisesForAReadError)
{
    // Our own memory at address 0 opens but cannot be read.
    QFile file(QStringLiteral("/proc/self/mem"));
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no /proc/self/mem";
    char byte = 0;
    // Makes sure that reading does fail, as the case requires. A read error must not pass for the
    // end of the file, which would yield a digest of incomplete data.
    ASSERT_LT(file.read(&byte, 1), 0);
    EXPECT_THROW(MD5File(file.fileName()), EFOpenError);
}

TEST(PasswordHash, IgnoresSurroundingBlanksAndCase)
{
    // Digests of the upper-cased Windows-1252 bytes; "ß" has no upper case of its own and stays.
    const struct {
        QString password;
        const char *hash;
    } cases[] = {
        { QStringLiteral(" abc "), "902FBDD2B1DF0C4F70B4A5D23525E932" },
        { QStringLiteral("ABC"), "902FBDD2B1DF0C4F70B4A5D23525E932" },
        { QStringLiteral("Müller"), "D9FBDC30D35508D5F03434A265468365" },
        { QStringLiteral("\tStraße  "), "055A075CE451D667651A1E4827B1418B" },
        { QStringLiteral(" größe\r\n"), "E402F62A5415D2B384B72B9B39416AF5" },
        { QStringLiteral("Ärger über Öl"), "D2C2D2ADE8774478A5B243871B94A1D7" },
    };
    // Trimming and upper-casing come before the hash, so " abc " and "ABC" share a digest. Full
    // Unicode upper-casing would turn "ß" into "SS" and hash "Straße" as seven bytes instead of
    // six.
    for (const auto &c : cases)
        EXPECT_EQ(PasswordHash(c.password), QLatin1String(c.hash)) << c.password.toStdString();
}

TEST(PasswordHash, IsEmptyForABlankText)
{
    // A blank password gives an empty text and not the MD5 of zero bytes.
    EXPECT_EQ(PasswordHash(QString()), QString());
    EXPECT_EQ(PasswordHash(QStringLiteral("  \t ")), QString());
}

// --- UU coding --------------------------------------------------------------------------------------------------

TEST(UUEncodeString, WritesLinesOfFortyFiveBytesAndTheEndLine)
{
    QString full46;
    for (int i = 0; i < 46; ++i)
        full46 += QChar(i);
    const QString full45 = full46.left(45);
    const QString line45 = QStringLiteral("M``$\"`P0%!@<(\"0H+#`T.#Q`1$A,4%187&!D:&QP='A\\@(2(C)\"4F)R@I*BLL") + crlf;
    // A line starts with a count character, 32 plus the number of bytes, and three bytes become
    // four characters of six bits plus 32, with "`" for zero. "a" is 0x61, which splits into 24
    // and 16, so its line is "!80``".
    const struct {
        QString text;
        QString uu;
    } cases[] = {
        { QString(), QStringLiteral("`") + crlf },
        { QStringLiteral("a"), QStringLiteral("!80``") + crlf + QStringLiteral("`") + crlf },
        { QStringLiteral("abc"), QStringLiteral("#86)C") + crlf + QStringLiteral("`") + crlf },
        { full45, line45 + QStringLiteral("`") + crlf },
        { full46, line45 + QStringLiteral("!+0``") + crlf + QStringLiteral("`") + crlf },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(UUEncodeString(c.text, false), c.uu);
        EXPECT_EQ(UUDecodeString(c.uu, false), c.text);
    }
    // One count character, 60 characters for 45 bytes, and CR LF.
    EXPECT_EQ(line45.size(), 63);
}

// Appended after what the buffer holds, as long as announced, and read back to the same bytes, every byte value and
// every tail length included.
TEST(UUEncodeAppend, AppendsTheAnnouncedLengthThatDecodesBack)
{
    // Sizes up to 100 reach two full lines with a remainder. For 46 bytes the announced length is
    // 63 + 7 + 3 = 73: a full line, a line for one byte and the end line.
    for (int size = 0; size <= 100; ++size) {
        QByteArray bytes;
        for (int i = 0; i < size; ++i)
            bytes += char((i * 37 + size) % 256);
        QByteArray out = "prefix";
        UUEncodeAppend(bytes, out);
        ASSERT_EQ(out.size(), 6 + UUEncodedLength(size)) << size;
        EXPECT_TRUE(out.startsWith("prefix"));
        EXPECT_EQ(UUDecodeBytes(QByteArrayView(out).sliced(6)), bytes) << size;
        // This comparison needs bytes that survive the way to text and back to ANSI unchanged.
        EXPECT_EQ(QString::fromLatin1(out.sliced(6)), UUEncodeString(stringFromAnsi(bytes), false)) << size;
    }
    QByteArray two;
    // Two bytes still fill a group of four characters. The count character, 32 + 2, tells the
    // decoder to drop the third byte.
    UUEncodeAppend("ab", two);
    EXPECT_EQ(two, QByteArray("\"86(`\r\n`\r\n"));
}

// Appended after what the buffer holds, the same bytes as decoded alone: whole lines, short lines, lines broken by
// LFs, blanks for zeros, no end line and an empty text.
TEST(UUDecodeBytesAppend, AppendsWhatUUDecodeBytesGives)
{
    QByteArray longText;
    for (int i = 0; i < 130; ++i)
        longText += char((i * 53) % 256);
    QByteArray longUU;
    UUEncodeAppend(longText, longUU);
    const QByteArray cases[] = {
        longUU,
        "#86)C\r\n`\r\n",
        "!80  \r\n`\r\n",
        "#8\n6)C\r\n\n`\r\n",
        "#86)C\r\n",
        "`\r\n",
        "",
    };
    for (const QByteArray &text : cases) {
        for (const QByteArray &before : { QByteArray(), QByteArray("prefix") }) {
            QByteArray out = before;
            // The run with "prefix" catches a decoder that writes from the start of the buffer
            // instead of behind its contents.
            UUDecodeBytesAppend(text, out);
            EXPECT_EQ(out, before + UUDecodeBytes(QByteArrayView(text))) << text.toStdString();
        }
    }
}

// A line whose characters are read several at a time decodes as character by character: an LF anywhere in it is
// skipped, a character below the blank counts with its value, whichever of the characters read together it is.
TEST(UUDecodeBytes, ControlCharactersDecodeWhereverTheyStandInALine)
{
    // 45 bytes fill a line with whole groups, while 22 are seven groups and one byte, so the last
    // group holds padding.
    for (const int size : { 45, 22 }) {
        QByteArray bytes;
        for (int i = 0; i < size; ++i)
            bytes += char(i * 7 + 3);
        QByteArray text;
        UUEncodeAppend(bytes, text);
        const qsizetype lineEnd = text.indexOf('\r');
        // Position 0 is left out because it is the count character, and changing it would alter
        // the length of the line.
        for (qsizetype p = 1; p < lineEnd; ++p) {
            QByteArray withLf = text;
            withLf.insert(p, '\n');
            EXPECT_EQ(UUDecodeBytes(QByteArrayView(withLf)), bytes) << size << ' ' << p;
            QByteArray withTab = text;
            withTab[p] = '\t';
            QByteArray sameValue = text;
            // Gives the printable character with the same six bits. The tab lies 23 below the
            // blank, and -23 & 0x3F is 41, so it decodes like 'I', which is 32 + 41 = 73.
            sameValue[p] = char(0x20 + ((0x09 - 0x20) & 0x3F));
            EXPECT_EQ(UUDecodeBytes(QByteArrayView(withTab)), UUDecodeBytes(QByteArrayView(sameValue)))
                << size << ' ' << p;
        }
    }
}

TEST(UUEncodeString, CodesUtf8OrAnsiBytes)
{
    const QString text = QStringLiteral("Grüße €");
    // The count characters show the byte lengths: '+' is 32 + 11 for UTF-8, and the apostrophe
    // below is 32 + 7 for ANSI. Decoding needs the same flag as encoding.
    EXPECT_EQ(UUEncodeStr(text, true), QStringLiteral("+1W+#O,.?92#B@JP`") + crlf + QStringLiteral("`") + crlf);
    EXPECT_EQ(UUEncodeStr(text, false), QStringLiteral("'1W+\\WV4@@```") + crlf + QStringLiteral("`") + crlf);
    EXPECT_EQ(UUDecodeStr(UUEncodeStr(text, true), true), text);
    EXPECT_EQ(UUDecodeStr(UUEncodeStr(text, false), false), text);
}

TEST(UUDecodeString, ReadsBlankAsZeroAndStopsAtTheEndLine)
{
    EXPECT_EQ(UUDecodeString(QStringLiteral("!80  ") + crlf + QStringLiteral("`") + crlf, false), QStringLiteral("a"));
    // The line after the end line is not decoded, so "abc" does not appear in the result.
    EXPECT_EQ(UUDecodeString(
                  QStringLiteral("!80``") + crlf + QStringLiteral("`") + crlf + QStringLiteral("#86)C") + crlf, false),
        QStringLiteral("a"));
    // Also without an end line the text ends.
    EXPECT_EQ(UUDecodeString(QStringLiteral("#86)C") + crlf, false), QStringLiteral("abc"));
}

TEST(UUDecodeString, RejectsLinesLongerThanSixtyThreeCharacters)
{
    // The limit counts the characters before the line break. 'M' calls for 60 characters, so two
    // of the 62 are surplus and ignored, while one more makes 64 and raises.
    const QString line63 = QStringLiteral("M") + QString(62, QLatin1Char('`'));
    EXPECT_EQ(UUDecodeString(line63 + crlf + QStringLiteral("`") + crlf, false), QString(45, QChar(0)));
    EXPECT_EQ(exceptionMessage([&] { UUDecodeString(line63 + QStringLiteral("`") + crlf, false); }),
        QStringLiteral("Ungültige UU-Source."));
}

TEST(UUEncodeStream, SplitsAtTheChunkSize)
{
    // Only the last chunk is followed by the end line, so the text is the same as one pass would give.
    const struct {
        // The sizes lie around 43875 bytes, which is 975 full lines of 45, so a chunk ends on a
        // line boundary. 43874 leaves 44 bytes, whose line starts with 'L' (32 + 44), and 43876
        // leaves one, whose line starts with '!'.
        qsizetype size;
        int fullLines;
        QByteArray rest;
    } cases[] = {
        { 0, 0, "`\r\n" },
        { 43874, 974, "L" },
        { 43875, 975, "`\r\n" },
        { 43876, 975, "!" },
    };
    for (const auto &c : cases) {
        const QByteArray uu = encodeStream(patternBytes(c.size));
        for (int line = 0; line < c.fullLines; ++line) {
            ASSERT_EQ(uu.at(line * 63), 'M') << c.size;
            ASSERT_EQ(uu.mid(line * 63 + 61, 2), "\r\n") << c.size;
        }
        const QByteArray rest = uu.mid(c.fullLines * 63);
        EXPECT_TRUE(rest.startsWith(c.rest)) << c.size;
        const qsizetype restBytes = c.size - c.fullLines * 45;
        // Count character, four characters for each group of three bytes begun, and CR LF: 44
        // bytes give 1 + 15 * 4 + 2 = 63. The 3 added below is the end line.
        const qsizetype lastLine = restBytes > 0 ? 1 + (restBytes + 2) / 3 * 4 + 2 : 0;
        EXPECT_EQ(rest.size(), lastLine + 3) << c.size;
        EXPECT_TRUE(rest.endsWith("`\r\n")) << c.size;
    }
}

TEST(UUEncodeStream, EncodesLikeTheStringFunction)
{
    QString text;
    for (int i = 0; i < 100; ++i)
        text += QChar(0x20 + i % 90);
    QByteArray source = ansiFromString(text);
    EXPECT_EQ(QString::fromLatin1(encodeStream(source)), UUEncodeString(text, false));
}

TEST(UUEncodeStream, RaisesWhenTheSourceYieldsLessThanItsSize)
{
    QByteArray source = patternBytes(10);
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    // The buffer still reports size 10, but only 5 bytes follow the position. UUEncodeStream does
    // not rewind, so a caller has to hand over the source at its start.
    in.seek(5);
    QByteArray target;
    QBuffer out(&target);
    out.open(QIODevice::WriteOnly);
    EXPECT_EQ(
        exceptionMessage([&] { UUEncodeStream(in, out); }), QStringLiteral("Fehler beim Lesen aus Source-Stream"));
}

TEST(UUDecodeStream, GivesBackTheEncodedBytesAroundTheChunkSizes)
{
    for (const qsizetype size : { 0, 1, 45, 46, 43874, 43875, 43876, 2 * 43875, 2 * 43875 + 1, 100000 }) {
        const QByteArray bytes = patternBytes(size);
        // The text stands between other data; only ACount characters from the position are read.
        QByteArray source = "vorher" + encodeStream(bytes) + "nachher";
        QBuffer in(&source);
        in.open(QIODevice::ReadOnly);
        // Skips "vorher", as decoding begins at the current position.
        in.seek(6);
        QByteArray target = "schon da";
        QBuffer out(&target);
        // Append keeps "schon da" in front of the decoded bytes.
        out.open(QIODevice::WriteOnly | QIODevice::Append);
        UUDecodeStream(in, out, source.size() - 6 - 7);
        EXPECT_EQ(target, "schon da" + bytes) << size;
        // The source is left right before "nachher", so a caller can go on reading what follows
        // the encoded part.
        EXPECT_EQ(in.pos(), source.size() - 7) << size;
    }
}

TEST(UUDecodeStream, RaisesWhenTheSourceEndsBeforeTheCount)
{
    QByteArray source = "#86)C\r\n`\r\n";
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    QByteArray target;
    QBuffer out(&target);
    out.open(QIODevice::WriteOnly);
    // The text is complete with its end line, yet one character more than it holds is asked for.
    // The count is binding, and the end line does not excuse a short read.
    EXPECT_EQ(exceptionMessage([&] { UUDecodeStream(in, out, source.size() + 1); }),
        QStringLiteral("Fehler beim Lesen aus Source-Stream"));
}

// A destination that does not take the text (a full disk) fails the call, in both directions and for a small and a
// large text, instead of leaving a shorter text behind as if all had been written.
TEST(UUStreams, RaiseWhenTheDestinationDoesNotTakeTheText)
{
    QFile full(QStringLiteral("/dev/full"));
    // Unbuffered makes the write itself report the failure. A buffered QFile could accept the
    // bytes and fail later, on the flush.
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        GTEST_SKIP() << "no /dev/full";
    // 3 bytes fit into one chunk, while 100000 exceed two chunks of 43875.
    for (const qsizetype size : { 3, 100000 }) {
        QByteArray bytes = patternBytes(size);
        QBuffer plain(&bytes);
        plain.open(QIODevice::ReadOnly);
        EXPECT_EQ(exceptionMessage([&] { UUEncodeStream(plain, full); }),
            QStringLiteral("Fehler beim Schreiben in Dest-Stream"))
            << size;
        QByteArray text = encodeStream(patternBytes(size));
        QBuffer encoded(&text);
        encoded.open(QIODevice::ReadOnly);
        EXPECT_EQ(exceptionMessage([&] { UUDecodeStream(encoded, full, text.size()); }),
            QStringLiteral("Fehler beim Schreiben in Dest-Stream"))
            << size;
    }
}
