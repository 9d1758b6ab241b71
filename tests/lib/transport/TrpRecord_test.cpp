// Records byte for byte in every written version, read back into a data set; uu line and block boundaries; files
// that end inside a record.
#include "lib/files/ovkTextFile.h"
#include "lib/foundation/qzvCipher.h"
#include "lib/transport/TrpReader.h"
#include "lib/transport/TrpRecord.h"
#include "lib/transport/TrpWriter.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"
#include "platform/win/winAnsi.h"
#include "tests/lib/transport/TrpSupport.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

// The order of the names is the order of the values in a record, and an error names the place in
// this list, such as "Feld 2/7" for NAME.
const QString fieldList = QStringLiteral("ID;NAME;LEER;EURO;DATUM;BETRAG;DATEN");

// The UU text of the bytes 0x00 to 0xFF: six lines of 45 bytes, one of 31, the end line.
const QByteArray allBytesUU = "M``$\"`P0%!@<(\"0H+#`T.#Q`1$A,4%187&!D:&QP='A\\@(2(C)\"4F)R@I*BLL\r\n"
                              "M+2XO,#$R,S0U-C<X.3H[/#T^/T!!0D-$149'2$E*2TQ-3D]045)35%565UA9\r\n"
                              "M6EM<75Y?8&%B8V1E9F=H:6IK;&UN;W!Q<G-T=79W>'EZ>WQ]?G^`@8*#A(6&\r\n"
                              "MAXB)BHN,C8Z/D)&2DY25EI>8F9J;G)V>GZ\"AHJ.DI::GJ*FJJZRMKJ^PL;*S\r\n"
                              "MM+6VM[BYNKN\\O;Z_P,'\"P\\3%QL?(R<K+S,W.S]#1TM/4U=;7V-G:V]S=WM_@\r\n"
                              "?X>+CY.7FY^CIZNOL[>[O\\/'R\\_3U]O?X^?K[_/W^_P``\r\n"
                              "`\r\n";

// One record per version: ID 7, NAME "Müller", LEER null, EURO "€", DATUM 05.03.2024, BETRAG 1234,5 and DATEN,
// which is null up to 2.2 and the bytes 0x00 to 0xFF as a raw stream in 2.3.
struct VersionCase {
    const char *version;
    bool utf8;
    // Digits of the first number of a value: with width 1 a null is "13`" and a line end, with
    // width 2 it is "013`" and a line end.
    int width;
    // True writes DATEN as the UU text of its raw bytes; false sends it through the same text form
    // as the other fields.
    bool streamBlobs;
    QByteArray record;
};

// A value is its prefix and its UU text. In "210!-P``" with its two line ends, 2 is the number of
// length digits and 10 the length: five characters, a line end, "`" and a line end. The "!" stands
// for one byte, here the digit 7. The euro sign is one byte in 2.1, "!@```", and three in UTF-8,
// "#XH*L". A bare line end closes the record.
const VersionCase versions[] = {
    { "2.1", false, 1, false,
        "210!-P``\r\n`\r\n"
        "214&3?QL;&5R\r\n`\r\n"
        "13`\r\n"
        "210!@```\r\n`\r\n"
        "222*,#4N,#,N,C`R-```\r\n`\r\n"
        "214&,3(S-\"PU\r\n`\r\n"
        "13`\r\n"
        "\r\n" },
    { "2.2", true, 1, false,
        "210!-P``\r\n`\r\n"
        "218'3<.\\;&QE<@``\r\n`\r\n"
        "13`\r\n"
        "210#XH*L\r\n`\r\n"
        "222*,#4N,#,N,C`R-```\r\n`\r\n"
        "214&,3(S-\"PU\r\n`\r\n"
        "13`\r\n"
        "\r\n" },
    { "2.3", true, 2, true,
        "0210!-P``\r\n`\r\n"
        "0218'3<.\\;&QE<@``\r\n`\r\n"
        "013`\r\n"
        "0210#XH*L\r\n`\r\n"
        "0222*,#4N,#,N,C`R-```\r\n`\r\n"
        "0214&,3(S-\"PU\r\n`\r\n"
        "03365"
            + allBytesUU + "\r\n" },
};

// Writes data sets with TTRP_Writer and reads records back with TTRP_Reader, both set up from the
// same VersionCase, because the file itself does not tell these records' version. readInto() is
// the way back for the tests: it leaves the values in a new row, returns the error and notes in
// atEnd whether the whole file was used up.
class TrpRecordTest : public ::testing::Test {
protected:
    // A data set with the fields of the golden records, empty.
    std::unique_ptr<TClientDataSet> makeDataSet(const QStringList &skip = {})
    {
        auto ds = std::make_unique<TClientDataSet>();
        const std::pair<const char *, TFieldType> defs[] = {
            { "ID", TFieldType::ftInteger },
            { "NAME", TFieldType::ftWideString },
            { "LEER", TFieldType::ftWideString },
            { "EURO", TFieldType::ftWideString },
            { "DATUM", TFieldType::ftDate },
            { "BETRAG", TFieldType::ftFloat },
            { "DATEN", TFieldType::ftOraBlob },
        };
        for (const auto &[name, type] : defs) {
            // The text fields are given a size of 50; the other types are defined with 0.
            if (!skip.contains(QLatin1String(name)))
                ds->FieldDefs().Add(QLatin1String(name), type, type == TFieldType::ftWideString ? 50 : 0);
        }
        ds->CreateDataSet();
        return ds;
    }

    // The golden record's values; DATEN only when the version streams blobs.
    std::unique_ptr<TClientDataSet> goldenDataSet(bool withBlob)
    {
        // LEER is not set at all and so stays null, which the golden records write as the bare end
        // line.
        auto ds = makeDataSet();
        ds->Append();
        ds->FieldByName(QStringLiteral("ID"))->setAsInteger(7);
        ds->FieldByName(QStringLiteral("NAME"))->setAsString(QString::fromUtf8("Müller"));
        ds->FieldByName(QStringLiteral("EURO"))->setAsString(QString::fromUtf8("€"));
        ds->FieldByName(QStringLiteral("DATUM"))->setAsDateTime(encodeDateTime(2024, 3, 5));
        ds->FieldByName(QStringLiteral("BETRAG"))->setAsFloat(1234.5);
        if (withBlob)
            ds->FieldByName(QStringLiteral("DATEN"))->setValue(allBytes());
        ds->Post();
        return ds;
    }

    std::unique_ptr<TTRP_Writer> openWriter(const QString &name, const VersionCase &v)
    {
        auto writer = std::make_unique<TTRP_Writer>();
        writer->setFileName(dir.filePath(name));
        writer->bUseUTF8 = v.utf8;
        writer->iTextLenLen = v.width;
        writer->bStreamBlobs = v.streamBlobs;
        // An ASSERT cannot be used here, as it returns without a value and this function returns
        // the writer.
        EXPECT_EQ(writer->Open(), 0);
        return writer;
    }

    std::unique_ptr<TTRP_Reader> openReader(const QByteArray &bytes, const VersionCase &v)
    {
        // The counter gives each reader a file of its own, so a test may read several byte
        // sequences one after the other.
        const QString name = dir.filePath(QStringLiteral("in%1.trp").arg(++files));
        writeFile(name, bytes);
        auto reader = std::make_unique<TTRP_Reader>();
        reader->setFileName(name);
        EXPECT_EQ(reader->Open(), 0);
        reader->bUseUTF8 = v.utf8;
        reader->iTextLenLen = v.width;
        reader->bStreamBlobs = v.streamBlobs;
        return reader;
    }

    // Reads one record of the bytes into a new row of the data set; returns the error text.
    QString readInto(TDataSet &ds, const QByteArray &bytes, const VersionCase &v, const QString &names = fieldList,
        const QStringList &excluded = {})
    {
        const auto reader = openReader(bytes, v);
        ds.Append();
        QString error;
        TransportReadRecord(&ds, names, excluded, error, *reader);
        // Posted after an error too, so that a test can look at which fields of the refused record
        // were filled.
        ds.Post();
        // Noted here because the reader is gone once the function returns.
        atEnd = reader->Eof();
        return error;
    }

    QTemporaryDir dir;
    InstalledScriptedIO io;
    int files = 0;
    bool atEnd = false;
};

TEST_F(TrpRecordTest, ExportWritesTheGoldenBytes)
{
    for (const auto &v : versions) {
        const auto ds = goldenDataSet(v.streamBlobs);
        const QString name = QStringLiteral("out%1.trp").arg(QLatin1String(v.version));
        {
            // The writer lives in a block of its own and is destroyed at its end, before the file
            // is read back for the comparison.
            const auto writer = openWriter(name, v);
            TovkTextProtokoll protocol;
            // The second argument is the index of the last field to write and not a count: 6
            // stands for all seven fields.
            EXPECT_TRUE(TransportExportRecord(ds.get(), ds->FieldCount() - 1, *writer, &protocol)) << v.version;
            EXPECT_EQ(protocol.linesGes, 1);
        }
        EXPECT_EQ(readFile(dir.filePath(name)), v.record) << v.version;
    }
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).isEmpty());
}

TEST_F(TrpRecordTest, ReadingTheGoldenBytesGivesTheValues)
{
    for (const auto &v : versions) {
        const auto ds = makeDataSet();
        EXPECT_EQ(readInto(*ds, v.record, v), QString()) << v.version;
        EXPECT_TRUE(atEnd) << v.version;
        EXPECT_EQ(ds->FieldByName(QStringLiteral("ID"))->AsInteger(), 7);
        EXPECT_EQ(ds->FieldByName(QStringLiteral("NAME"))->AsString(), QString::fromUtf8("Müller")) << v.version;
        EXPECT_TRUE(ds->FieldByName(QStringLiteral("LEER"))->IsNull()) << v.version;
        EXPECT_EQ(ds->FieldByName(QStringLiteral("EURO"))->AsString(), QString::fromUtf8("€")) << v.version;
        EXPECT_EQ(ds->FieldByName(QStringLiteral("DATUM"))->AsDateTime(), encodeDateTime(2024, 3, 5));
        EXPECT_EQ(ds->FieldByName(QStringLiteral("BETRAG"))->AsFloat(), 1234.5);
        // Up to 2.2 the golden record holds a null for DATEN, which gives an empty array here.
        EXPECT_EQ(
            ds->FieldByName(QStringLiteral("DATEN"))->Value().toByteArray(), v.streamBlobs ? allBytes() : QByteArray())
            << v.version;
    }
}

TEST_F(TrpRecordTest, NullAndTheEmptyTextAreWrittenAlike)
{
    for (const auto &v : versions) {
        const auto ds = makeDataSet();
        ds->Append();
        // Three ways to have no text: ID is left unset, NAME is set to an empty text, and LEER
        // held "x" before it was emptied.
        ds->FieldByName(QStringLiteral("NAME"))->setAsString(QString());
        ds->FieldByName(QStringLiteral("LEER"))->setAsString(QStringLiteral("x"));
        ds->FieldByName(QStringLiteral("LEER"))->setAsString(QString());
        ds->Post();
        const QString name = QStringLiteral("empty%1.trp").arg(QLatin1String(v.version));
        {
            const auto writer = openWriter(name, v);
            ASSERT_TRUE(TransportExportRecord(ds.get(), 2, *writer, nullptr));
        }
        // An empty value is the UU end line alone, three characters, hence the length 3. A reader
        // can therefore not tell an empty text from a null.
        const QByteArray empty = v.width == 1 ? "13`\r\n" : "013`\r\n";
        EXPECT_EQ(readFile(dir.filePath(name)), empty + empty + empty + "\r\n") << v.version;
    }
}

// A value of the given bytes as a 2.1 or 2.2 record writes it: width-1 length prefix and UU text.
QByteArray rawValue(const QByteArray &bytes)
{
    // The bytes go through an ANSI string and come out as the same bytes, not as UTF-8; this is
    // what lets a test put bytes into a 2.2 record that are no valid UTF-8.
    const QByteArray uu = UUEncodeStr(stringFromAnsi(bytes), false).toLatin1();
    const QByteArray length = QByteArray::number(uu.size());
    // A one-digit count of the length's digits comes first: the text "7" has 10 characters of UU
    // text and gets the prefix "210".
    return QByteArray::number(length.size()) + length + uu;
}

TEST_F(TrpRecordTest, AnsiTextsCarryEveryByte)
{
    const VersionCase &v21 = versions[0];
    const auto ds = makeDataSet();
    ds->Append();
    ds->FieldByName(QStringLiteral("NAME"))->setAsString(stringFromAnsi(allBytes()));
    ds->Post();
    {
        const auto writer = openWriter(QStringLiteral("raw.trp"), v21);
        EXPECT_TRUE(TransportExportRecord(ds.get(), 1, *writer, nullptr));
    }
    // ID is null and gives "13`" with its line end. The 256 bytes of NAME give 365 characters: 5
    // full lines of 63, one of 47 for the remaining 31 bytes, and 3 for the end line.
    const QByteArray expected = "13`\r\n3365" + allBytesUU + "\r\n";
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("raw.trp"))), expected);

    // Read back, every byte but the zero byte arrives; a text with a zero character is refused, as the database
    // would cut it there.
    const auto refused = makeDataSet();
    EXPECT_EQ(readInto(*refused, expected, v21, QStringLiteral("ID;NAME")),
        QStringLiteral("Transportdatei fehlerhaft: Der Wert des Feldes NAME enthält ein Nullzeichen\r\nFeld 2/2"));
    // Dropping the first byte removes the zero and leaves the 255 bytes 0x01 to 0xFF.
    const QByteArray nonZero = allBytes().mid(1);
    const auto back = makeDataSet();
    EXPECT_EQ(readInto(*back, "13`\r\n" + rawValue(nonZero) + "\r\n", v21, QStringLiteral("ID;NAME")), QString());
    EXPECT_EQ(back->FieldByName(QStringLiteral("NAME"))->AsString(), stringFromAnsi(nonZero));
}

// Before 2.3 byte data travels as text of one character per byte, in ANSI and in UTF-8 blocks alike.
TEST_F(TrpRecordTest, BytesSurviveTheVersionsBeforeStreams)
{
    for (const auto &v : { versions[0], versions[1] }) {
        const auto ds = makeDataSet();
        ds->Append();
        ds->FieldByName(QStringLiteral("DATEN"))->setValue(allBytes());
        ds->Post();
        const QString name = QStringLiteral("bytes%1.trp").arg(QLatin1String(v.version));
        {
            const auto writer = openWriter(name, v);
            // Up to index 6, so the six fields before DATEN are written as nulls.
            ASSERT_TRUE(TransportExportRecord(ds.get(), 6, *writer, nullptr));
        }
        const auto back = makeDataSet();
        // Both ends must agree on the form: the reader gets the same VersionCase as the writer,
        // and the type of the field in the data set makes it bytes again.
        EXPECT_EQ(readInto(*back, readFile(dir.filePath(name)), v), QString()) << v.version;
        EXPECT_TRUE(atEnd) << v.version;
        EXPECT_EQ(back->FieldByName(QStringLiteral("DATEN"))->Value().toByteArray(), allBytes()) << v.version;
    }
}

// A value that would arrive altered refuses the record: bytes that are no UTF-8 in a UTF-8 block, and a zero
// character, at which the database would cut the text.
TEST_F(TrpRecordTest, AValueThatWouldArriveAlteredRefusesTheRecord)
{
    struct Case {
        const VersionCase &version;
        QByteArray name;
        const char *what;
    };
    // The explicit length 5 keeps the part behind the zero; built from the plain literal, the
    // array would end at "ab". The bytes 0xFC and 0xE7 are letters in ANSI but break a UTF-8 text,
    // so the first two cases are tried in a UTF-8 block.
    const Case cases[] = {
        { versions[1], "M\xfcller", "ist kein gültiger UTF-8-Text" },
        { versions[1], "Fran\xe7ois \x80", "ist kein gültiger UTF-8-Text" },
        { versions[1], QByteArray("ab\0cd", 5), "enthält ein Nullzeichen" },
        { versions[0], QByteArray("ab\0cd", 5), "enthält ein Nullzeichen" },
    };
    for (const auto &c : cases) {
        const auto ds = makeDataSet();
        // ID is good and NAME is not, so the message must name the second of two fields.
        const QByteArray record = rawValue("7") + rawValue(c.name) + "\r\n";
        EXPECT_EQ(readInto(*ds, record, c.version, QStringLiteral("ID;NAME")),
            QStringLiteral("Transportdatei fehlerhaft: Der Wert des Feldes NAME ") + QString::fromUtf8(c.what)
                + QStringLiteral("\r\nFeld 2/2"))
            << c.name.toHex().toStdString();
        // The value is refused before it is stored: the field stays null and does not hold a
        // shortened or replaced text.
        EXPECT_TRUE(ds->FieldByName(QStringLiteral("NAME"))->IsNull()) << c.name.toHex().toStdString();
    }
}

TEST_F(TrpRecordTest, NothingIsWrittenAtTheEnd)
{
    const auto ds = makeDataSet();
    const auto writer = openWriter(QStringLiteral("empty.trp"), versions[1]);
    TovkTextProtokoll protocol;
    // A data set without a row is at its end: the export returns false, counts nothing in the
    // protocol and does not even write a line end. A caller can use the result to stop.
    EXPECT_FALSE(TransportExportRecord(ds.get(), ds->FieldCount() - 1, *writer, &protocol));
    EXPECT_EQ(protocol.linesGes, 0);
    EXPECT_EQ(writer->Writer->size(), 0);
}

TEST_F(TrpRecordTest, ExcludedAndMissingFieldsAreSkipped)
{
    // DATUM is in the record but not in the data set. Its value has to be passed over all the
    // same, or EURO and BETRAG would be read from the wrong places.
    const auto ds = makeDataSet({ QStringLiteral("DATUM") });
    EXPECT_EQ(
        readInto(*ds, versions[2].record, versions[2], fieldList, { QStringLiteral("name"), QStringLiteral("daten") }),
        QString());
    // The excluded blob is the last value; reaching the end shows that its 365 characters were
    // skipped whole.
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("ID"))->AsInteger(), 7);
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("NAME"))->IsNull());
    EXPECT_EQ(ds->FieldByName(QStringLiteral("EURO"))->AsString(), QString::fromUtf8("€"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("BETRAG"))->AsFloat(), 1234.5);
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("DATEN"))->IsNull());
}

TEST_F(TrpRecordTest, AFileThatEndsInsideARecordNamesTheField)
{
    const VersionCase &v22 = versions[1];
    struct Case {
        int cut; // bytes of the golden 2.2 record kept
        QString error;
    };
    // The first number is the count of bytes asked for, the second the position at which they were
    // asked for.
    const QString shortRead
        = QStringLiteral("Fehler in Transportdatei, Leseanforderung von %1 Bytes an Position %2 gescheitert ");
    // ID takes bytes 0 to 12. A cut at 5 leaves its prefix and 2 of the 10 bytes asked for at 3; a
    // cut at 13 lets NAME fail on its first digit, and one at 14 on the two digits of its length.
    // DATEN starts at 94, so a cut at 96 leaves its prefix without the 3 bytes behind it.
    const Case cases[] = {
        { 0, shortRead.arg(1).arg(0) + QStringLiteral("\r\nFeld 1/7") },
        { 5, shortRead.arg(10).arg(3) + QStringLiteral("\r\nFeld 1/7") },
        { 13, shortRead.arg(1).arg(13) + QStringLiteral("\r\nFeld 2/7") },
        { 14, shortRead.arg(2).arg(14) + QStringLiteral("\r\nFeld 2/7") },
        { 96, shortRead.arg(3).arg(96) + QStringLiteral("\r\nFeld 7/7") },
        // Every value is there; only the record's line end is missing.
        { 99, QString() },
    };
    for (const auto &c : cases) {
        const auto ds = makeDataSet();
        EXPECT_EQ(readInto(*ds, v22.record.left(c.cut), v22), c.error) << c.cut;
    }
}

TEST_F(TrpRecordTest, ABlobThatCannotBeReadFailsTheRecord)
{
    const VersionCase &v23 = versions[2];
    // These 14 bytes stand before the blob, so with the 5 bytes of the prefix "03999" the failing
    // read is at position 19.
    const QByteArray id = "0210!-P``\r\n`\r\n";
    const QByteArray name = "0218'3<.\\;&QE<@``\r\n`\r\n\r\n";
    struct Case {
        QByteArray blob;
        QString error;
    };
    // The cases fail at three stages: fetching the bytes, reading the prefix, where "0x" is no
    // number, and decoding. In the last, the 70 characters announced are all there, but a UU line
    // has at most 61.
    const Case cases[] = {
        // The announced length reaches past the end of the file.
        { "03999M``$",
            QStringLiteral("Fehler in Transportdatei, Leseanforderung von 999 Bytes an Position 19 gescheitert ") },
        { "0x12", QStringLiteral("Die Importdatei hat nicht das richtige Format oder ist beschädigt.") },
        // A line longer than a UU line can be.
        { "0270" + QByteArray(70, 'M'), QStringLiteral("Ungültige UU-Source.") },
    };
    for (const auto &c : cases) {
        const auto ds = makeDataSet();
        EXPECT_EQ(readInto(*ds, id + c.blob + name, v23, QStringLiteral("ID;DATEN;NAME")),
            c.error + QStringLiteral("\r\nFeld 2/3"))
            << c.blob.toStdString();
        // Reading ends at the field that failed, so the good value behind it is not taken over.
        EXPECT_TRUE(ds->FieldByName(QStringLiteral("NAME"))->IsNull()) << c.blob.toStdString();
    }
}

// The length of the UU text of n bytes: full lines of 63 characters, a shorter last line, the end line.
qint64 uuLength(qint64 n)
{
    // A full line is one length character, 60 for 45 bytes and a line end, 63 in all.
    const qint64 rest = n % 45;
    // The rest is rounded up to groups of three bytes, four characters each. For 256 bytes that is
    // 5 * 63 + (1 + 44 + 2) + 3 = 365, for one byte 0 + (1 + 4 + 2) + 3 = 10, and for none just
    // the 3 of the end line.
    return n / 45 * 63 + (rest ? 1 + (rest + 2) / 3 * 4 + 2 : 0) + 3;
}

TEST_F(TrpRecordTest, TextsCrossUuLineBoundaries)
{
    const VersionCase &v22 = versions[1];
    // The counts are characters of two bytes, so 45 characters are 90 bytes and fill two lines
    // exactly. As a line holds an odd number of bytes, the 23rd character is split between the
    // first line and the second.
    for (int n : { 0, 1, 2, 3, 44, 45, 46, 89, 90, 91, 135 }) {
        const QString text(n, u'ä');
        const auto ds = makeDataSet();
        ds->Append();
        ds->FieldByName(QStringLiteral("NAME"))->setAsString(text);
        ds->Post();
        const QString file = QStringLiteral("line%1.trp").arg(n);
        {
            const auto writer = openWriter(file, v22);
            ASSERT_TRUE(TransportExportRecord(ds.get(), 1, *writer, nullptr));
        }
        const QByteArray bytes = readFile(dir.filePath(file));
        const QByteArray value = QByteArray::number(uuLength(2 * n)); // two UTF-8 bytes a character
        // The first 5 bytes are the null ID. What follows must be the number of length digits and
        // the length itself.
        EXPECT_TRUE(bytes.mid(5).startsWith(QByteArray(QByteArray::number(value.size()) + value))) << n;
        // Null ID, one digit, the length, the UU text and the line end of the record: for 45
        // characters 5 + 1 + 3 + 129 + 2 = 140.
        EXPECT_EQ(bytes.size(), 5 + 1 + value.size() + uuLength(2 * n) + 2) << n;

        const auto back = makeDataSet();
        EXPECT_EQ(readInto(*back, bytes, v22, QStringLiteral("ID;NAME")), QString()) << n;
        EXPECT_EQ(back->FieldByName(QStringLiteral("NAME"))->AsString(), text) << n;
    }
}

TEST_F(TrpRecordTest, BlobsCrossUuBlockBoundaries)
{
    const VersionCase &v23 = versions[2];
    // 43875 is 975 lines of 45 bytes. The sizes lie just below, at and just above one such block
    // and at and above two, where a line or an end line could get lost or doubled.
    for (int n : { 1, 43874, 43875, 43876, 87750, 87751 }) {
        QByteArray blob(n, Qt::Uninitialized);
        for (int i = 0; i < n; ++i)
            blob[i] = char(i * 7 + i / 256);
        const auto ds = makeDataSet();
        ds->Append();
        ds->FieldByName(QStringLiteral("DATEN"))->setValue(blob);
        ds->Post();
        const QString file = QStringLiteral("block%1.trp").arg(n);
        {
            const auto writer = openWriter(file, v23);
            ASSERT_TRUE(TransportExportRecord(ds.get(), 6, *writer, nullptr));
        }
        const QByteArray bytes = readFile(dir.filePath(file));
        const QByteArray length = QByteArray::number(uuLength(n));
        // The count of digits is padded to two places: 43875 bytes give 975 * 63 + 3 = 61428
        // characters and so the prefix "0561428".
        const QByteArray prefix = QByteArray::number(length.size()).rightJustified(2, '0') + length;
        // Six null fields of 6 bytes each, "013`" and a line end, come before DATEN, so its prefix
        // must stand exactly at 36.
        EXPECT_EQ(bytes.indexOf(prefix, 6 * 6), 6 * 6) << n;
        // The nulls, the prefix, one UU text of the whole blob and the record's line end. An end
        // line written after each block would make the file longer than this.
        EXPECT_EQ(bytes.size(), 6 * 6 + prefix.size() + uuLength(n) + 2) << n;
        // Only the last block ends with the end line (a null field's "`" follows its prefix, not a line end).
        EXPECT_EQ(bytes.count("\r\n`\r\n"), n > 0 ? 1 : 0) << n;

        const auto back = makeDataSet();
        EXPECT_EQ(readInto(*back, bytes, v23), QString()) << n;
        EXPECT_TRUE(atEnd) << n;
        EXPECT_EQ(back->FieldByName(QStringLiteral("DATEN"))->Value().toByteArray(), blob) << n;
    }
}

} // namespace
