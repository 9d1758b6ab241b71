// The writer never replaces a file, and refuses lengths its prefix width cannot carry.
#include "lib/transport/TrpWriter.h"
#include "platform/crypto/BackgroundMd5.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedDebugMode.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives each test its own temporary directory, debug mode and scripted IO, since gtest builds a
// new fixture object per test. Warnings collected in io therefore come from one test only, which
// is what lets the tests below count them exactly.
class TrpWriterTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    ScopedDebugMode debug;
    InstalledScriptedIO io;
};

TEST_F(TrpWriterTest, AnExistingFileIsRefusedUnlessAppending)
{
    // The refusal must come before the file is opened for writing, so the old content is read back
    // after the exception. The same writer object is then used again: a refused Open leaves it
    // closed, and setting bAppend is enough for the next Open to succeed.
    const QString name = path("old.trp");
    writeFile(name, "alt");
    TTRP_Writer writer;
    writer.setFileName(name);
    EXPECT_EQ(exceptionMessageOf([&] { writer.Open(); }), QStringLiteral("Datei '%1' existiert schon").arg(name));
    EXPECT_FALSE(writer.isOpen());
    EXPECT_EQ(readFile(name), QByteArray("alt"));

    writer.bAppend = true;
    ASSERT_EQ(writer.Open(), 0);
    // The euro sign shows the encoding of txtWrite: it reaches the file as the single byte 0x80,
    // as in Windows-1252, not as the three bytes of UTF-8.
    writer.txtWrite(QString::fromUtf8("neu€"));
    writer.Close();
    EXPECT_EQ(readFile(name), QByteArray("altneu\x80"));
}

TEST_F(TrpWriterTest, AMissingFileIsCreatedAlsoWhenAppending)
{
    for (bool append : { false, true }) {
        // The flag is part of the name because both passes share one directory; with one name the
        // second pass would append to the file of the first.
        const QString name = path(QStringLiteral("new%1.trp").arg(append));
        TTRP_Writer writer;
        writer.bAppend = append;
        writer.setFileName(name);
        ASSERT_EQ(writer.Open(), 0);
        QBuffer source;
        source.setData("streamed");
        source.open(QIODevice::ReadOnly);
        // The source stands at position 3, yet the whole text is expected in the file, so
        // WriteStream has to copy from the start and not from the current position.
        source.seek(3);
        writer.WriteStream(source);
        writer.Close();
        EXPECT_EQ(readFile(name), QByteArray("streamed"));
    }
}

TEST_F(TrpWriterTest, LengthPrefixesFollowTheWidth)
{
    // The prefix is the number of digits of the length, padded with zeros to iTextLenLen places,
    // followed by the length itself. For 123 at width 2 that is "03" and "123", so "03123". Width
    // 1 can announce at most nine digits, hence 999999999 as its largest case.
    struct Case {
        int width;
        qint64 length;
        const char *prefix;
    };
    const Case cases[] = {
        { 1, 3, "13" },
        { 2, 3, "013" },
        { 1, 123, "3123" },
        { 2, 123, "03123" },
        { 1, 999999999, "9999999999" },
        { 2, 1234567890, "101234567890" },
    };
    for (const auto &c : cases) {
        TTRP_Writer writer;
        writer.iTextLenLen = c.width;
        EXPECT_EQ(writer.GetLaengenPrefix(c.length), QLatin1String(c.prefix)) << c.prefix;
    }
    EXPECT_TRUE(io.texts(QStringLiteral("IntWarn")).isEmpty());
}

TEST_F(TrpWriterTest, ALengthOfTenDigitsNeedsWidthTwo)
{
    // A new writer has width 1. The length 1000000000 has ten digits, and 10 does not fit one
    // place; the "10/1" in both texts is digits needed against width. The warning is logged as
    // well as the exception raised, with slightly different wording.
    TTRP_Writer writer;
    EXPECT_EQ(exceptionMessageOf([&] { writer.GetLaengenPrefix(1000000000); }),
        QStringLiteral("ungueltige Laenge, Feld kann nicht exportiert werden: 10/1"));
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")),
        QStringList { QStringLiteral("ungueltige Laenge, Satz kann nicht exportiert werden: 10/1  ") });
}

TEST_F(TrpWriterTest, AFailedWriteRaisesWithTheTextsStart)
{
    // On Linux /dev/full can be opened, but writes to it fail for lack of space. It exists
    // already, so Open accepts it only with bAppend set. The exception comes from txtWrite itself,
    // so without hold() a failure does not wait for Close. Of the 150 characters the message
    // carries the first 100.
    TTRP_Writer writer;
    writer.setFileName(QStringLiteral("/dev/full"));
    writer.bAppend = true;
    ASSERT_EQ(writer.Open(), 0);
    const QString text = QString(150, u'x');
    EXPECT_EQ(exceptionMessageOf([&] { writer.txtWrite(text); }),
        QStringLiteral("Fehler beim Schreiben des Puffers: ") + text.left(100));
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")).size(), 1);
}

// Held bytes reach the file in their order, in large pieces while held and the rest at the release; a piece larger
// than those goes out after what is held before it. A digest that reads the pieces in the background sees the
// bytes of the file, also when the writer gathers the next piece meanwhile.
TEST_F(TrpWriterTest, HeldBytesReachTheFileInOrderAtTheRelease)
{
    for (const bool withDigest : { false, true }) {
        SCOPED_TRACE(withDigest);
        const QString name = path(withDigest ? QStringLiteral("digest.trp") : QStringLiteral("held.trp"));
        // Declared before the writer so that it is destroyed after it: the writer keeps only a
        // plain pointer to the digest.
        ovkCrypto::BackgroundMd5 md5;
        TTRP_Writer writer;
        writer.setFileName(name);
        writer.digest = withDigest ? &md5 : nullptr;
        ASSERT_EQ(writer.Open(), 0);
        writer.txtWrite(QStringLiteral("head;"));
        writer.hold();
        QByteArray expected = "head;";
        // The records add up to 408890 bytes, enough for pieces to go out while the writer still
        // holds. The large block of 307200 bytes comes in after record 30000, with records held
        // before it and more following, so any change of order shows in the comparison.
        for (int i = 0; i < 60000; ++i) {
            const QByteArray record = QByteArray::number(i) + "\r\n";
            writer.writeBytes(record);
            expected += record;
            if (i == 30000) {
                const QByteArray large(300 * 1024, 'L');
                writer.writeBytes(large);
                expected += large;
            }
        }
        // More than the 5 bytes of "head;" proves that pieces were written during the hold; less
        // than everything proves that a rest is still waiting for release().
        const qint64 beforeRelease = QFileInfo(name).size();
        EXPECT_GT(beforeRelease, 5);
        EXPECT_LT(beforeRelease, expected.size());
        writer.release();
        writer.txtWrite(QStringLiteral("end"));
        writer.Close();
        expected += "end";
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), expected);
        // The result is asked for only after Close, when all bytes have been handed over,
        // including "end", which was written after the release.
        if (withDigest) {
            EXPECT_EQ(md5.result(), QCryptographicHash::hash(expected, QCryptographicHash::Md5));
        }
    }
}

// A failed write of held bytes raises at the release, and the bytes are not tried again.
TEST_F(TrpWriterTest, AFailedReleaseRaisesOnce)
{
    TTRP_Writer writer;
    writer.setFileName(QStringLiteral("/dev/full"));
    writer.bAppend = true;
    ASSERT_EQ(writer.Open(), 0);
    writer.hold();
    // These 150 bytes are only gathered, so no exception is expected here although the device is
    // full.
    writer.writeBytes(QByteArray(150, 'x'));
    EXPECT_EQ(exceptionMessageOf([&] { writer.release(); }),
        QStringLiteral("Fehler beim Schreiben des Puffers: ") + QString(100, u'x'));
    // The failed release has dropped the held bytes, so a second one has nothing to write.
    // Otherwise cleanup after an error would raise again and log a second warning.
    EXPECT_NO_THROW(writer.release());
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")).size(), 1);
}

} // namespace
