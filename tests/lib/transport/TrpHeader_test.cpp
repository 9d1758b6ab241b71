// Block headers of every version, and the exact texts of every refused header.
#include "lib/transport/TrpHeader.h"
#include "lib/transport/TrpReader.h"
#include "tests/lib/transport/TrpSupport.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The texts of a 2.3 header in order, with the catalogue mode and the encoding.
const QStringList fullTexts = { QStringLiteral("select * from kunden"), QStringLiteral("ID;NAME"), QStringLiteral("3"),
    QStringLiteral("1"), QStringLiteral("ID"), QStringLiteral("MANDANT"), QStringLiteral("12"), QStringLiteral("1"),
    QStringLiteral("utf8") };

// Gives each test its own temporary directory and message recorder. The tests build header bytes,
// pass them through read() and then compare the returned header, the reader's position and the
// recorded messages.
class TrpHeaderTest : public ::testing::Test {
protected:
    // Reads the first header of a file holding the bytes.
    TovkTransImpHeader read(const QByteArray &bytes)
    {
        // The counter gives each call a new file name, so a test can read several headers in a
        // loop without touching an earlier file.
        const QString name = dir.filePath(QStringLiteral("h%1.trp").arg(++files));
        writeFile(name, bytes);
        TTRP_Reader reader;
        reader.setFileName(name);
        EXPECT_EQ(reader.Open(), 0);
        TovkTransImpHeader header;
        header.ReadFromReader(reader);
        // The position is kept because the reader ends with this method. It shows where reading
        // stopped, and the next call overwrites it.
        position = reader.txtPos();
        return header;
    }

    QTemporaryDir dir;
    InstalledScriptedIO io;
    qint64 position = 0;
    int files = 0;
};

TEST_F(TrpHeaderTest, AVersionTwoTwoHeaderByteForByte)
{
    // After the 20 bytes of identity comes the length 138, which covers everything behind it: the
    // count field (10), the nine texts with their ten-digit prefixes (126) and the line end (2).
    // The first text, for instance, takes 10 + 20 = 30 bytes. Changing a text here means changing
    // both its own prefix and the 138. The two reference texts are empty and consist of their zero
    // prefixes alone.
    const QByteArray bytes = "OVK   TRP 02.02.000#0000000138000000000100000000"
                             "20select * from kunden0000000007ID;NAME00000000013000000000110000000002ID000000000000"
                             "00000000000000000100000000004utf8\r\n";
    const TovkTransImpHeader h = read(bytes);
    EXPECT_TRUE(h.isValid()) << h.sErrors.toStdString();
    // The whole header, line end included, must be consumed, since the records of the block begin
    // right behind it.
    EXPECT_EQ(position, bytes.size());
    EXPECT_EQ(h.VersionHigh, 2);
    EXPECT_EQ(h.VersionLow, 2);
    EXPECT_EQ(h.trp_version, trp_2_2);
    // The count field holds 1, the number of records minus one, so the block has two.
    EXPECT_EQ(h.RecCount, 2);
    EXPECT_EQ(h.SQL, QStringLiteral("select * from kunden"));
    EXPECT_EQ(h.FieldNames, QStringLiteral("ID;NAME"));
    EXPECT_EQ(h.ImportMode, 3);
    EXPECT_EQ(h.Protokoll, QStringLiteral("1"));
    EXPECT_EQ(h.KeyField, QStringLiteral("ID"));
    EXPECT_EQ(h.RefField, QString());
    EXPECT_EQ(h.RefValue, QString());
    EXPECT_EQ(h.iKatalogModus, 0);
    EXPECT_TRUE(h.bUtf8Encoding);
    EXPECT_EQ(h.iTextLenLen, 1);
    EXPECT_FALSE(h.bStreamBlobs);
}

TEST_F(TrpHeaderTest, EachVersionReadsItsOwnFields)
{
    struct Case {
        const char *identity;
        int textCount; // the header texts that the version writes
        TTRP_Version version;
        int katalog;
        bool utf8;
        int prefixWidth;
        bool streamBlobs;
    };
    // The older identities start with "TAVEK", those from 2.2 on with "OVK". Seven texts end with
    // the reference value, the eighth adds the catalogue mode and the ninth the encoding. A text
    // the version does not have leaves its default: 2.0 reports catalogue mode 0 although the full
    // list says 1, and 2.0 and 2.1 are not UTF-8. Version 2.3 differs from 2.2 in the prefix width
    // and in streamed BLOBs, not in the number of texts.
    const Case cases[] = {
        { "TAVEK TRP 02.00.000#", 7, trp_2_0, 0, false, 1, false },
        { "TAVEK TRP 02.01.000#", 8, trp_2_1, 1, false, 1, false },
        { "OVK   TRP 02.02.000#", 9, trp_2_2, 1, true, 1, false },
        { "OVK   TRP 02.03.000#", 9, trp_2_3, 1, true, 2, true },
    };
    for (const auto &c : cases) {
        // Cutting the list from the front works because each version appends its texts at the end
        // and leaves the order of the earlier ones alone.
        const QByteArray bytes
            = headerBlock(QLatin1String(c.identity), QStringLiteral("0000000004"), fullTexts.mid(0, c.textCount));
        const TovkTransImpHeader h = read(bytes);
        EXPECT_TRUE(h.isValid()) << c.identity << h.sErrors.toStdString();
        EXPECT_EQ(position, bytes.size()) << c.identity;
        EXPECT_EQ(h.trp_version, c.version) << c.identity;
        EXPECT_EQ(h.RecCount, 5) << c.identity;
        EXPECT_EQ(h.RefField, QStringLiteral("MANDANT")) << c.identity;
        EXPECT_EQ(h.RefValue, QStringLiteral("12")) << c.identity;
        EXPECT_EQ(h.iKatalogModus, c.katalog) << c.identity;
        EXPECT_EQ(h.bUtf8Encoding, c.utf8) << c.identity;
        EXPECT_EQ(h.iTextLenLen, c.prefixWidth) << c.identity;
        EXPECT_EQ(h.bStreamBlobs, c.streamBlobs) << c.identity;
    }
}

TEST_F(TrpHeaderTest, TheReaderTakesTheBlockSettings)
{
    // One reader takes the settings of both blocks in turn, as happens when a file holds blocks of
    // different versions. The 2.3 block comes first so that the 2.2 block has to set the wider
    // prefix and the streaming back; a reader that kept them would misread the next records.
    TTRP_Reader reader;
    for (const char *identity : { "OVK   TRP 02.03.000#", "OVK   TRP 02.02.000#" }) {
        const TovkTransImpHeader h
            = read(headerBlock(QLatin1String(identity), QStringLiteral("0000000000"), fullTexts));
        reader.GetOptionsFromHeader(h);
        EXPECT_EQ(reader.iTextLenLen, h.iTextLenLen);
        EXPECT_EQ(reader.bStreamBlobs, h.bStreamBlobs);
        EXPECT_TRUE(reader.bUseUTF8);
    }
    // The loop compares reader and header with each other; this pins the actual width after the
    // 2.2 block.
    EXPECT_EQ(reader.iTextLenLen, 1);
}

TEST_F(TrpHeaderTest, OnlyLowerCaseUtf8MeansUtf8)
{
    // The encoding is the last of the nine texts, so replacing the last entry changes nothing
    // else.
    QStringList texts = fullTexts;
    texts.last() = QStringLiteral("UTF8");
    EXPECT_FALSE(
        read(headerBlock(QStringLiteral("OVK   TRP 02.02.000#"), QStringLiteral("0000000000"), texts)).bUtf8Encoding);
    texts.last() = QStringLiteral("ansi");
    EXPECT_FALSE(
        read(headerBlock(QStringLiteral("OVK   TRP 02.02.000#"), QStringLiteral("0000000000"), texts)).bUtf8Encoding);
}

TEST_F(TrpHeaderTest, ADashInTheCountFieldMeansNoRecord)
{
    // "00000000-1" is minus one padded to ten characters, the form for an empty block: -1 + 1 = 0
    // records. TRP_ToInt refuses this text, so the count field needs its own treatment of the
    // dash.
    const TovkTransImpHeader h
        = read(headerBlock(QStringLiteral("OVK   TRP 02.02.000#"), QStringLiteral("00000000-1"), fullTexts));
    EXPECT_TRUE(h.isValid());
    EXPECT_EQ(h.RecCount, 0);
}

// The count field holds the number of records minus one: the largest integer would overflow into a negative count
// that reads no record, whatever follows.
TEST_F(TrpHeaderTest, ACountWithoutASuccessorIsRefused)
{
    // 2147483647 is still a valid integer for TRP_ToInt; it is refused because adding one does not
    // fit. The block then counts no records.
    const TovkTransImpHeader h
        = read(headerBlock(QStringLiteral("OVK   TRP 02.02.000#"), QStringLiteral("2147483647"), fullTexts));
    EXPECT_EQ(h.sErrors, QStringLiteral("Transportdatei fehlerhaft: ungültige Integer-Angabe"));
    EXPECT_EQ(h.RecCount, 0);
}

TEST_F(TrpHeaderTest, TheHeaderNamesTheStatementsTableAndOrder)
{
    QStringList texts = fullTexts;
    // The table name must come out without the alias k and the condition, and the order must keep
    // its whole list, "name, id".
    texts.first() = QStringLiteral("select * from kunden k where k.id > 1 order by name, id");
    const TovkTransImpHeader h
        = read(headerBlock(QStringLiteral("OVK   TRP 02.02.000#"), QStringLiteral("0000000000"), texts));
    EXPECT_TRUE(h.isValid()) << h.sErrors.toStdString();
    EXPECT_EQ(h.TableName, QStringLiteral("kunden"));
    EXPECT_EQ(h.OrderBy, QStringLiteral("name, id"));
}

TEST_F(TrpHeaderTest, RefusedHeadersSayWhy)
{
    const QString ok = QStringLiteral("0000000000");
    struct Case {
        QByteArray bytes;
        QString errors;
    };
    // Each case spoils one place, so the expected message belongs to that place alone. The two
    // identity cases pair a known identity with a known version that belongs to the other one:
    // "TAVEK" ends at 2.1 and "OVK" starts at 2.2. The case with the bad length needs no bytes
    // after it, because reading stops there. Texts are compared exactly, including the blank at
    // the end of one MinorVersion message.
    const Case cases[] = {
        { headerBlock(QStringLiteral("OVK   TRA 02.02.000#"), ok, fullTexts),
            QStringLiteral("Die Datei ist keine gültige Transportdatei.") },
        { headerBlock(QStringLiteral("OVK   TRP x2.02.000#"), ok, fullTexts),
            QStringLiteral("Transportdatei fehlerhaft: Die Version konnte nicht ermittelt werden. (MajorVersion)") },
        { headerBlock(QStringLiteral("OVK   TRP 03.02.000#"), ok, fullTexts),
            QStringLiteral("Transportdatei mit der Version 03.02. kann nicht verarbeitet werden. (MajorVersion)") },
        { headerBlock(QStringLiteral("OVK   TRP 02.x2.000#"), ok, fullTexts),
            QStringLiteral("Transportdatei fehlerhaft: Die Version konnte nicht ermittelt werden. (MinorVersion) ") },
        { headerBlock(QStringLiteral("OVK   TRP 02.04.000#"), ok, fullTexts),
            QStringLiteral("Transportdatei mit der Version 02.04. kann nicht verarbeitet werden. (MinorVersion)") },
        { headerBlock(QStringLiteral("TAVEK TRP 02.02.000#"), ok, fullTexts),
            QStringLiteral("Transportdatei ungültig: Kennung und Version passen nicht zusammen") },
        { headerBlock(QStringLiteral("OVK   TRP 02.01.000#"), ok, fullTexts),
            QStringLiteral("Transportdatei ungültig: Kennung und Version passen nicht zusammen") },
        { QByteArray("OVK   TRP 02.02.000#00000001x8"),
            QStringLiteral("Transportdatei fehlerhaft: Die Headerlänge konnte nicht ermittelt werden.") },
        { headerBlock(QStringLiteral("OVK   TRP 02.02.000#"), QStringLiteral("000000001x"), fullTexts),
            QStringLiteral("Transportdatei fehlerhaft: ungültige Integer-Angabe") },
        { headerBlock(QStringLiteral("OVK   TRP 02.02.000#"), ok,
              { QString(), QStringLiteral("ID"), QStringLiteral("3"), QStringLiteral("1"), QString(), QString(),
                  QString(), QStringLiteral("0"), QStringLiteral("utf8") }),
            QStringLiteral("SQL-Anweisung ist leer") },
        { headerBlock(QStringLiteral("OVK   TRP 02.02.000#"), ok,
              { QStringLiteral("select 1 from dual"), QStringLiteral("X"), QStringLiteral("drei"), QStringLiteral("1"),
                  QString(), QString(), QString(), QStringLiteral("0"), QStringLiteral("utf8") }),
            QStringLiteral("Transportdatei fehlerhaft: ungültige Integer-Angabe") },
    };
    for (const auto &c : cases) {
        const TovkTransImpHeader h = read(c.bytes);
        EXPECT_FALSE(h.isValid()) << c.bytes.toStdString();
        EXPECT_EQ(h.sErrors, c.errors) << c.bytes.toStdString();
    }
    // Header errors are collected for the importer, not shown here.
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).isEmpty());
}

TEST_F(TrpHeaderTest, AHeaderLengthBeyondTheFileIsRefusedBeforeReading)
{
    QByteArray bytes = headerBlock(QStringLiteral("OVK   TRP 02.02.000#"), QStringLiteral("0000000000"), fullTexts);
    // Bytes 20 to 29 are the header length, right after the identity.
    bytes.replace(20, 10, "0999999999");
    const TovkTransImpHeader h = read(bytes);
    const QString expected
        = QStringLiteral("Fehler in Transportdatei, Leseanforderung von 999999999 Bytes an Position 30 gescheitert ");
    EXPECT_EQ(h.sErrors, expected);
    // 20 bytes of identity and 10 of length have been read; the refused request must not move the
    // position any further.
    EXPECT_EQ(position, 30);
    // Unlike the refusals above, a failed read is also reported at once, with the same text that
    // the header keeps.
    EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList { expected });
}

TEST_F(TrpHeaderTest, AFieldLengthBeyondTheHeaderTextIsRefused)
{
    // The statement announces 200 characters, but the header text ends long before.
    QByteArray bytes = headerBlock(QStringLiteral("OVK   TRP 02.02.000#"), QStringLiteral("0000000000"), fullTexts);
    // Offset 40 is the prefix of the first text: 20 for the identity, 10 for the header length, 10
    // for the count. The header length stays correct, so the read from the file succeeds and the
    // error appears when the header text is split.
    bytes.replace(40, 10, "0000000200");
    const TovkTransImpHeader h = read(bytes);
    EXPECT_TRUE(h.sErrors.startsWith(QStringLiteral("Transportdatei fehlerhaft: ungültige Längenangabe")))
        << h.sErrors.toStdString();
}

TEST(TrpHeaderString, OnlyVersionTwoIsParsed)
{
    // ReadFromString gets the text behind the identity and the length, starting with the count.
    // The version is not in that text, so the caller has to set it beforehand.
    TovkTransImpHeader h;
    h.VersionHigh = 3;
    h.ReadFromString(QStringLiteral("0000000000") + LengthPrefix10(QStringLiteral("select 1 from dual")));
    EXPECT_TRUE(
        h.sErrors.endsWith(QStringLiteral("Transportdatei fehlerhaft: nur Version 2 (major) wird unterstuetzt")))
        << h.sErrors.toStdString();
    // The header is reused, so the first error is cleared before the second case. The version is
    // set after Reset, which could otherwise undo it.
    h.Reset();
    h.VersionHigh = 2;
    // Major version 2 is accepted now, so the minor version 7, outside 0 to 3, is what gets
    // refused.
    h.VersionLow = 7;
    h.ReadFromString(QStringLiteral("0000000000") + LengthPrefix10(QStringLiteral("select 1 from dual")));
    EXPECT_TRUE(h.sErrors.endsWith(
        QStringLiteral("Transportdatei fehlerhaft: nur Versionen 0 .. 3 (ninor) werden unterstuetzt")))
        << h.sErrors.toStdString();
}

} // namespace
