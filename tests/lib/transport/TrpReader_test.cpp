// The reader's pieces, and what it shows and remembers when the file does not hold what it announces.
#include "lib/transport/TrpReader.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes given bytes to a file and reads them back through a TTRP_Reader. A value in such a file
// is a number of iTextLenLen digits, which tells how many digits the length has, then the length,
// then the bytes: with width 1, "15abcde" is one digit, length 5, text "abcde". Errors are checked
// in two places, as the reader remembers them and as the scripted IO was shown them.
class TrpReaderTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves this helper but not the test that called it, so the test's own checks
    // still run after it.
    void open(const QByteArray &bytes, int prefixWidth = 1)
    {
        const QString name = dir.filePath(QStringLiteral("r.trp"));
        writeFile(name, bytes);
        reader.setFileName(name);
        ASSERT_EQ(reader.Open(), 0);
        reader.iTextLenLen = prefixWidth;
    }

    QStringList shown() const { return io.texts(QStringLiteral("Error")); }

    // Members are destroyed in reverse order: the reader goes first, while the scripted IO is
    // still installed and the directory of its file still exists.
    QTemporaryDir dir;
    InstalledScriptedIO io;
    TTRP_Reader reader;
};

TEST_F(TrpReaderTest, AMissingFileGives254)
{
    const QString name = dir.filePath(QStringLiteral("fehlt.trp"));
    reader.setFileName(name);
    EXPECT_EQ(reader.Open(), 254);
    EXPECT_FALSE(reader.isOpen());
    const QString text = QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(name);
    EXPECT_EQ(shown(), QStringList { text });
    EXPECT_EQ(reader.txtGetError(), text);

    TTRP_Reader quiet;
    quiet.setShowError(false);
    quiet.setFileName(name);
    EXPECT_EQ(quiet.Open(), 254);
    // With showing switched off, a missing file is not remembered as an error either; the return
    // value alone tells of it.
    EXPECT_FALSE(quiet.txtIsError());
    // The one message is still that of the first reader.
    EXPECT_EQ(shown().size(), 1);
}

TEST_F(TrpReaderTest, PiecesFollowEachOther)
{
    // The literal is split after \x80 because a hex escape takes in every hex digit that follows,
    // and "13" would become part of it.
    open("0000000042ab\x80"
         "13`\r\n"
         "013abc"
         "\r\n",
        1);
    EXPECT_EQ(reader.Size(), 26);
    // A number of fixed width with leading zeros: ten digits are read and give 42.
    EXPECT_EQ(reader.txtReadNum(10), 42);
    // The bytes are read as ANSI text, where 0x80 is the euro sign.
    EXPECT_EQ(reader.txtRead(3), QString::fromUtf8("ab€"));
    EXPECT_EQ(reader.txtReadNext(), QStringLiteral("`\r\n"));
    // The width may change in the middle of a file: "013abc" is now read as "01", "3" and "abc".
    reader.iTextLenLen = 2;
    EXPECT_FALSE(reader.Eof());
    EXPECT_EQ(reader.txtReadNext(), QStringLiteral("abc"));
    EXPECT_FALSE(reader.txtIsError()) << reader.txtGetError().toStdString();
    // 10 digits, 3 bytes of text, 5 for the first value and 6 for the second make 24, which leaves
    // the closing line end.
    EXPECT_EQ(reader.txtPos(), 24);
    EXPECT_EQ(reader.txtRead(2), QStringLiteral("\r\n"));
    EXPECT_TRUE(reader.Eof());
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(TrpReaderTest, SkippingMovesPastOneValue)
{
    open("15abcde14wxyz");
    // Passes the 7 bytes "15abcde", prefix included, so the next read starts at "14wxyz".
    reader.SkipFieldValue();
    EXPECT_EQ(reader.txtReadNext(), QStringLiteral("wxyz"));
    EXPECT_FALSE(reader.txtIsError());
}

TEST_F(TrpReaderTest, ErrorsAreShownAndRemembered)
{
    struct Case {
        QByteArray bytes;
        const char *read; // "next", "skip" or "num"
        QString error;
    };
    // The position in a message is where the refused read began, after the prefix: in "15abc" the
    // 5 bytes are asked for at 2, with 3 left. In "2-5abcde" the two length digits are "-5", which
    // is refused as a length at position 3.
    const Case cases[] = {
        { "15abc", "next",
            QStringLiteral("Fehler in Transportdatei, Leseanforderung von 5 Bytes an Position 2 gescheitert ") },
        // An announced length beyond the file is refused before a buffer of that size is asked for.
        { "9999999999abc", "next",
            QStringLiteral(
                "Fehler in Transportdatei, Leseanforderung von 999999999 Bytes an Position 10 gescheitert ") },
        { "15abc", "skip", QStringLiteral("Fehler beim Ueberspringen eines Eintrags in der TRP-Datei") },
        { "x5abcde", "next", QStringLiteral("Die Importdatei hat nicht das richtige Format oder ist beschädigt.") },
        { "2-5abcde", "next",
            QStringLiteral("Fehler in Transportdatei, Leseanforderung von -5 Bytes an Position 3 gescheitert ") },
        { "1 ", "num", QStringLiteral("Die Importdatei hat nicht das richtige Format oder ist beschädigt.") },
        { "", "next",
            QStringLiteral("Fehler in Transportdatei, Leseanforderung von 1 Bytes an Position 0 gescheitert ") },
    };
    for (const auto &c : cases) {
        io.clear();
        // An error stays with its reader, so each case needs a new one.
        TTRP_Reader fresh;
        const QString name = dir.filePath(QStringLiteral("e.trp"));
        writeFile(name, c.bytes);
        fresh.setFileName(name);
        ASSERT_EQ(fresh.Open(), 0);
        const QString read(QLatin1String(c.read));
        if (read == QLatin1String("next"))
            EXPECT_EQ(fresh.txtReadNext(), QString()) << c.bytes.toStdString();
        else if (read == QLatin1String("skip"))
            fresh.SkipFieldValue();
        else
            EXPECT_EQ(fresh.txtReadNum(2), 0) << c.bytes.toStdString();
        EXPECT_EQ(fresh.txtGetError(), c.error) << c.bytes.toStdString();
        // Exactly one message per failure, with the same words that the reader remembers.
        EXPECT_EQ(shown(), QStringList { c.error }) << c.bytes.toStdString();
    }
}

// Bytes skipped leave the reader where reading them as a text leaves it, with the same error at the end of the file.
TEST_F(TrpReaderTest, SkippedBytesLeaveTheReaderAsReadOnes)
{
    const std::pair<QByteArray, qint64> cases[] = {
        { "\r\n15abcde", 2 },
        { "\r", 2 },
        { "", 2 },
        { "\r\n", 0 },
        { "abc", -1 },
    };
    for (const auto &[bytes, n] : cases) {
        QStringList errors;
        QList<qint64> positions;
        QStringList after;
        // Index 0 of the lists below is the skipping reader, index 1 the reading one; the results
        // are compared with each other and not with fixed values.
        for (const bool skip : { true, false }) {
            io.clear();
            TTRP_Reader fresh;
            const QString name = dir.filePath(QStringLiteral("s.trp"));
            writeFile(name, bytes);
            fresh.setFileName(name);
            ASSERT_EQ(fresh.Open(), 0);
            if (skip)
                fresh.txtSkip(n);
            else
                fresh.txtRead(n);
            errors << fresh.txtGetError() + u'|' + shown().join(u'|');
            positions << fresh.txtPos();
            // Read last, because it moves the position and may add an error of its own to those
            // noted above.
            after << fresh.txtReadNext();
        }
        EXPECT_EQ(errors[0], errors[1]) << bytes.toStdString();
        EXPECT_EQ(positions[0], positions[1]) << bytes.toStdString();
        EXPECT_EQ(after[0], after[1]) << bytes.toStdString();
    }
}

// A value's bytes read where they lie ahead are those of the value read as a text, with the same position after it
// and the same error, whatever its length prefix holds.
TEST_F(TrpReaderTest, ValueBytesAreTheValueReadAsText)
{
    struct Case {
        QByteArray bytes;
        int prefixWidth;
    };
    // Among these, "10213ABCDEFGHIJKLM" is an empty value, "10", followed by one whose length 13
    // has two digits, and "3005hallo" has a length with leading zeros, 005, which counts as 5.
    const Case cases[] = { { "15abcde15fghij", 1 }, { "10", 1 }, { "10213ABCDEFGHIJKLM", 1 }, { "02005hallo", 2 },
        { "3005hallo", 1 }, { "0abc", 1 }, { "00abc", 2 }, { "15abc", 1 }, { "x5abcde", 1 }, { "2-5abcde", 1 },
        { "2 5abcde", 1 }, { " 5abcde", 1 }, { "9999999999abc", 1 }, { "", 1 }, { "1", 1 }, { "90000000005abcde", 1 } };
    for (const Case &c : cases) {
        TTRP_Reader bytes;
        TTRP_Reader text;
        const QString name = dir.filePath(QStringLiteral("v.trp"));
        writeFile(name, c.bytes);
        for (TTRP_Reader *reader : { &bytes, &text }) {
            reader->setShowError(false);
            reader->setFileName(name);
            ASSERT_EQ(reader->Open(), 0);
            reader->iTextLenLen = c.prefixWidth;
        }
        // The second round shows that the first left both readers in the same state, after a
        // failure as well as after a good value.
        for (int value = 0; value < 2; ++value) {
            const QByteArray read = bytes.txtReadNextBytes().toByteArray();
            // The test data is plain ASCII, so Latin-1 and the reader's own decoding give the same
            // text.
            EXPECT_EQ(QString::fromLatin1(read), text.txtReadNext()) << c.bytes.toStdString() << " " << value;
            EXPECT_EQ(bytes.txtPos(), text.txtPos()) << c.bytes.toStdString() << " " << value;
            EXPECT_EQ(bytes.txtGetError(), text.txtGetError()) << c.bytes.toStdString() << " " << value;
        }
    }
}

TEST_F(TrpReaderTest, AnErrorStaysAndStopsFurtherValues)
{
    open("x3abc13abc");
    EXPECT_EQ(reader.txtReadNext(), QString());
    EXPECT_TRUE(reader.txtIsError());
    // The remembered error makes this return without moving: "x" was consumed by the first
    // attempt, and the plain read below still starts at the "3" behind it.
    EXPECT_EQ(reader.txtReadNext(), QString());
    // Plain reads still go on as far as the file allows.
    EXPECT_EQ(reader.txtRead(3), QStringLiteral("3ab"));
    EXPECT_TRUE(reader.txtIsError());
    // The second refused value brings no second message.
    EXPECT_EQ(shown().size(), 1);
}

// Values of every size follow each other across the reader's pieces of read-ahead: read, skipped, decoded and
// peeked at, each where the file holds it.
TEST_F(TrpReaderTest, ValuesAcrossReadAheadPiecesArriveWhole)
{
    QByteArray bytes;
    QList<QByteArray> values;
    for (int i = 0; i < 400; ++i) {
        // Sizes run from 0 to below 20000 in no regular order, with one value of 1.5 million bytes
        // in the middle that is far larger than its neighbours.
        const int size = i == 200 ? 1500000 : (i * 7919) % 20000;
        // Neighbouring values differ in their letter, so a value taken from the wrong place is
        // noticed even when its size is right.
        const QByteArray value(size, char('a' + i % 26));
        values << value;
        bytes += QByteArray::number(QByteArray::number(size).size()) + QByteArray::number(size) + value;
    }
    bytes += "#XH*L\r\n`\r\n";
    open(bytes);
    qint64 pos = 0;
    for (int i = 0; i < values.size(); ++i) {
        // Every third value is skipped, so skips and reads alternate over the pieces.
        if (i % 3 == 1)
            reader.SkipFieldValue();
        else
            ASSERT_EQ(reader.txtReadNext(), QString::fromLatin1(values.at(i))) << i;
        // The prefix takes one byte plus the digits of the length: a value of 7919 bytes moves the
        // position by 1 + 4 + 7919 = 7924.
        pos += QByteArray::number(values.at(i).size()).size() + 1 + values.at(i).size();
        ASSERT_EQ(reader.txtPos(), pos) << i;
    }
    // Asking for 20 bytes gives the 10 that are left, without an error, and does not move the
    // reader: the decoding below reads the same bytes again.
    EXPECT_EQ(reader.peek(20), QByteArray("#XH*L\r\n`\r\n"));
    QBuffer decoded;
    decoded.open(QIODevice::WriteOnly);
    reader.txtReadDecoded(10, decoded);
    EXPECT_EQ(decoded.data(), QByteArray("\xE2\x82\xAC"));
    EXPECT_TRUE(reader.Eof());
    EXPECT_FALSE(reader.txtIsError()) << reader.txtGetError().toStdString();
}

TEST_F(TrpReaderTest, DecodedTextMustBeInTheFile)
{
    open("#XH*L\r\n`\r\n");
    QBuffer beyond;
    beyond.open(QIODevice::WriteOnly);
    // The file has 10 bytes, so 11 are refused before anything is decoded into the buffer.
    reader.txtReadDecoded(11, beyond);
    EXPECT_EQ(reader.txtGetError(),
        QStringLiteral("Fehler in Transportdatei, Leseanforderung von 11 Bytes an Position 0 gescheitert "));
    EXPECT_TRUE(beyond.data().isEmpty());

    QBuffer decoded;
    decoded.open(QIODevice::WriteOnly);
    // The refused attempt left the position at 0, and the remembered error does not stop this
    // read.
    reader.txtReadDecoded(10, decoded);
    EXPECT_EQ(decoded.data(), QByteArray("\xE2\x82\xAC"));
    EXPECT_TRUE(reader.Eof());
}

} // namespace
