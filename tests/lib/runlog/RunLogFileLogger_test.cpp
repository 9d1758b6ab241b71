// The file logger: its lines byte for byte in CP1252, indented by level, appended to what is there, and moved
// to a new file by Reopen.
#include "lib/runlog/RunLogFileLogger.h"

#include "tests/lib/runlog/RunLogRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Members are destroyed in reverse order, so the run log goes before the scripted IO and the
// temporary directory goes last, after its logger.
class FileLog : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    // The cast is unchecked: it holds only while the entry under FILE is a TovkFileLogger, so the
    // tests call this after InitFileLog.
    TovkFileLogger *fileLogger() const { return static_cast<TovkFileLogger *>(log.getLogger(QStringLiteral("FILE"))); }

    QTemporaryDir dir;
    InstalledScriptedIO io;
    FixedClockRunLog log;
};

TEST_F(FileLog, LinesByteForByte)
{
    // The old line has to stand first in the result, which proves that the logger appends.
    writeFile(path("update.log"), QByteArrayLiteral("alt\r\n"));
    log.InitFileLog(path("update.log"), true, true);
    log.Open(QStringLiteral("R0"));
    // The sum is declared at the outermost level but written at each of the three closes, indented
    // to the level that closes.
    log.DeclareSumme(QStringLiteral("OK"), QStringLiteral("Dateien übernommen"));
    // The text and each of the four infos are followed by one blank, and an empty info keeps its
    // blank. With a, empty, c, empty this gives "a  c  ".
    log.LogWarn(
        QStringLiteral("W"), QStringLiteral("Größe geändert"), QStringLiteral("a"), QString(), QStringLiteral("c"));
    log.Open(QStringLiteral("R1"));
    log.IncSumme(QStringLiteral("OK"));
    // Counts of zero are left out and the others are followed by a blank, so 2, 0, 3, 0 ends the
    // line with "2 3 ".
    log.Log(4, QStringLiteral("E"), QStringLiteral("Fehler"), QStringLiteral("x"), QString(), QString(), QString(), 2,
        0, 3, 0, QString(), QString(), QString(), QString());
    log.Open(QStringLiteral("R2"));
    // The format replaces the infos and counts behind the text: kunden.trp and 12 give "Datei
    // kunden.trp (12)" after "Import".
    log.setLineFormat(QStringLiteral("Datei ::INFO1:: (::COUNT1::)"));
    log.Log(1, QStringLiteral("I"), QStringLiteral("Import"), QStringLiteral("kunden.trp"), QString(), QString(),
        QString(), 12, 0, 0, 0, QString(), QString(), QString(), QString());
    // An entry with an empty text becomes a line of nothing but the indentation, without time
    // stamp or info.
    log.Log(1, QStringLiteral("I"), QString(), QStringLiteral("leer"), QString(), QString(), QString(), 0, 0, 0, 0,
        QString(), QString(), QString(), QString());
    // The footer belongs to the level that is open now, R2; the closes of R1 and R0 write their
    // sum alone.
    log.setFooterFormat(QStringLiteral("Ende der Datei"));
    log.Close();
    log.Close();
    log.Close();

    // The literals are split behind \xDF and \xFC because a hex escape takes in all hex digits
    // that follow, and the next letters, e and b, are such digits.
    const QByteArray expected = QByteArrayLiteral("alt\r\n"
                                                  "13.12.2026 10:11:12 Warnung: Gr\xF6\xDF"
                                                  "e ge\xE4ndert a  c  \r\n"
                                                  "  13.12.2026 10:11:12 Fehler: Fehler x    2 3 \r\n"
                                                  "    13.12.2026 10:11:12 Import Datei kunden.trp (12)\r\n"
                                                  "    \r\n"
                                                  "    Dateien \xFC"
                                                  "bernommen : 1\r\n"
                                                  "    Ende der Datei\r\n"
                                                  "  Dateien \xFC"
                                                  "bernommen : 1\r\n"
                                                  "Dateien \xFC"
                                                  "bernommen : 1\r\n");
    EXPECT_EQ(readFile(path("update.log")), expected);
    EXPECT_TRUE(io.messages().isEmpty());
}

TEST_F(FileLog, AnExistingFileIsNeverOverwritten)
{
    writeFile(path("a.log"), QByteArrayLiteral("alt\r\n"));
    log.InitFileLog(path("a.log"), false, false);
    log.setLogTimeStamp(false);
    log.Open(QStringLiteral("R0"));
    log.LogError(QStringLiteral("E"), QStringLiteral("neu"));
    log.Close();
    // Five blanks follow the text: one behind the text itself and one behind each of the four
    // empty infos.
    EXPECT_EQ(readFile(path("a.log")), QByteArrayLiteral("alt\r\nFehler: neu     \r\n"));
}

TEST_F(FileLog, WithoutAnOpenFileEveryEntryIsReported)
{
    log.InitFileLog(QString(), true, false);
    log.Open(QStringLiteral("R0"));
    log.LogWarn(QStringLiteral("W"), QStringLiteral("verloren"));
    log.Close();
    // One report each for the failed Open, the lost entry and the Close, in this order; none of
    // the calls may break off the run.
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")),
        (QStringList { QStringLiteral("TovkFileLogger.Open : der Dateiname ist leer"),
            QStringLiteral("TovkFileLogger.Log : die Datei ist nicht geoeffnet"),
            QStringLiteral("TovkFileLogger.Close : die Datei ist schon geschlossen") }));
}

TEST_F(FileLog, TheNameChangesOnlyWhileClosed)
{
    log.InitFileLog(path("a.log"), true, false);
    log.Open(QStringLiteral("R0"));
    // The file is open since the line before, so the new name is refused with a report and the old
    // one stays in force.
    fileLogger()->setFileName(path("b.log"));
    EXPECT_EQ(fileLogger()->FileName(), path("a.log"));
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")),
        QStringList { QStringLiteral("TovkFileLogger.SetFileName : die Datei ist schon offen") });
}

TEST_F(FileLog, ReopenCopiesTheFileAndGoesOnThere)
{
    log.InitFileLog(path("a.log"), true, false);
    log.setLogTimeStamp(false);
    log.Open(QStringLiteral("R0"));
    log.LogWarn(QStringLiteral("W"), QStringLiteral("vorher"));
    // Zero means success. The rest of the test depends on the move, hence ASSERT.
    ASSERT_EQ(fileLogger()->Reopen(path("b.log")), 0);
    log.LogWarn(QStringLiteral("W"), QStringLiteral("nachher"));
    log.Close();
    // The old file keeps what it held at the moment of the move; the later entry goes to the copy
    // alone.
    EXPECT_EQ(readFile(path("a.log")), QByteArrayLiteral("Warnung: vorher     \r\n"));
    EXPECT_EQ(readFile(path("b.log")), QByteArrayLiteral("Warnung: vorher     \r\nWarnung: nachher     \r\n"));
}

TEST_F(FileLog, ReopenIntoAMissingFolderLeavesTheLoggerClosed)
{
    log.InitFileLog(path("a.log"), true, false);
    log.Open(QStringLiteral("R0"));
    log.LogWarn(QStringLiteral("W"), QStringLiteral("vorher"));
    // The folder fehlt is never created, so the copy has no place to go.
    const QString target = path("fehlt/b.log");
    EXPECT_EQ(fileLogger()->Reopen(target), -1);
    EXPECT_FALSE(fileLogger()->isFileOpen());
    EXPECT_EQ(io.texts(QStringLiteral("Error")).last(),
        QStringLiteral("Fehler beim Kopieren der Protokolldatei \"") + path("a.log") + QStringLiteral("\" nach \"")
            + target + QStringLiteral("\"."));
    // Read before the next entry, so that the comparison shows whether a failed move lets the
    // logger write on into the old file.
    const QByteArray before = readFile(path("a.log"));
    log.LogWarn(QStringLiteral("W"), QStringLiteral("nachher"));
    EXPECT_EQ(readFile(path("a.log")), before);
}

} // namespace
