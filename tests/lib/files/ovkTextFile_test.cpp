// Line writers never overwrite, write their encoding's bytes, and the text protocol frames its lines.
#include "lib/files/ovkTextFile.h"
#include "lib/foundation/qzvDates.h"
#include "platform/core/Exception.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedDebugMode.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestFiles.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Checks the writing of text files at three levels. TovkLineWriter is given its name and format,
// is opened, takes lines and is closed, and the resulting bytes are compared exactly.
// SaveTextToFile writes a whole text in one call and throws when that fails. TovkTextProtokoll
// puts a header and a footer around the lines, and its clock is replaced by subclasses so that
// times and durations are known beforehand.
const QByteArray bom = QByteArrayLiteral("\xEF\xBB\xBF");

// What a file of the format holds.
struct FormatBytes {
    TovkTextFormat format;
    QByteArray bytes;
};

class TextFileTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }

    // Opens a writer in the format, writes the lines and closes it; returns the file's bytes.
    QByteArray writeLines(const QString &name, TovkTextFormat format, const QStringList &lines, bool append = false)
    {
        // Name, format and mode are set before Open, because the name of an open file cannot be
        // changed. The bytes are read only after Close, when the writer has let go of the file.
        TovkLineWriter writer;
        writer.TextFormat = format;
        writer.bAppend = append;
        writer.setFileName(path(name));
        EXPECT_EQ(writer.Open(), 0);
        for (const QString &line : lines)
            writer.WriteLine(line);
        writer.Close();
        return readFile(path(name));
    }

    QTemporaryDir dir;
    // Internal warnings reach io only in debug mode; without it, a check that there are none would
    // pass for nothing.
    ScopedDebugMode debug;
    InstalledScriptedIO io;
};

TEST_F(TextFileTest, NewFilesCarryTheBytesOfTheirFormat)
{
    // "€" and the umlauts are single bytes in the ANSI code page; Ω is not in it and becomes "?".
    const FormatBytes cases[] = {
        { tf_Auto, QByteArrayLiteral("\x80 \xE4\xF6\xFC\xDF ?\r\n") },
        { tf_ANSI, QByteArrayLiteral("\x80 \xE4\xF6\xFC\xDF ?\r\n") },
        { tf_UTF8_mitBOM, bom + QString::fromUtf8("€ äöüß Ω\r\n").toUtf8() },
        { tf_UTF8_ohneBOM, QString::fromUtf8("€ äöüß Ω\r\n").toUtf8() },
    };
    for (const auto &c : cases) {
        // Each format gets its own file name, since a second writer on the same file would append
        // to it and warn.
        const QString name = QStringLiteral("new%1.txt").arg(int(c.format));
        EXPECT_EQ(writeLines(name, c.format, { QString::fromUtf8("€ äöüß Ω") }), c.bytes) << int(c.format);
    }
    EXPECT_TRUE(io.texts(QStringLiteral("IntWarn")).isEmpty());
}

TEST_F(TextFileTest, AnExistingFileIsAppendedToWithAWarning)
{
    writeFile(path("old.txt"), "alt\r\n");
    // Without bAppend the old content is still kept, but a warning is given. No mark is written
    // although the format has one, because it would land in the middle of the file.
    EXPECT_EQ(writeLines("old.txt", tf_UTF8_mitBOM, { QStringLiteral("neu") }), QByteArray("alt\r\nneu\r\n"));
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")),
        QStringList { QStringLiteral("TovkLineWriter.DoInternOpen: Datei existert schon: ") + path("old.txt")
            + QStringLiteral("  ") });
}

TEST_F(TextFileTest, AnExistingEmptyFileIsAppendedToSilentlyAndGetsTheMark)
{
    writeFile(path("empty.txt"), QByteArray());
    // An empty file is treated like a new one: the mark goes in first and there is no warning.
    EXPECT_EQ(writeLines("empty.txt", tf_UTF8_mitBOM, { QStringLiteral("a") }), bom + "a\r\n");
    EXPECT_TRUE(io.texts(QStringLiteral("IntWarn")).isEmpty());
}

TEST_F(TextFileTest, AppendingWritesTheMarkOnlyAtTheStart)
{
    writeLines("twice.txt", tf_UTF8_mitBOM, { QStringLiteral("1") });
    // With bAppend set an existing file is expected, so no warning appears, and the mark from the
    // first run remains the only one.
    EXPECT_EQ(writeLines("twice.txt", tf_UTF8_mitBOM, { QStringLiteral("2") }, true), bom + "1\r\n2\r\n");
    EXPECT_TRUE(io.texts(QStringLiteral("IntWarn")).isEmpty());
}

TEST_F(TextFileTest, WriteAddsNoLineEndAndTextsKeepTheirBreaks)
{
    TovkLineWriter writer;
    writer.setFileName(path("w.txt"));
    ASSERT_EQ(writer.Open(), 0);
    // On a writer, Eof stays true after Open and after Write and turns false with the first
    // WriteLine.
    EXPECT_TRUE(writer.Eof());
    writer.Write(QStringLiteral("a"));
    EXPECT_TRUE(writer.Eof());
    // Follows the "a" on the same line, and the single "\n" inside the text is not widened to
    // "\r\n"; only the end that WriteLine adds has both characters.
    writer.WriteLine(QStringLiteral("b\nc"));
    EXPECT_FALSE(writer.Eof());
    writer.Close();
    // After Close a line is dropped without an exception and does not reach the file.
    writer.WriteLine(QStringLiteral("closed"));
    EXPECT_EQ(readFile(path("w.txt")), QByteArray("ab\nc\r\n"));
}

TEST_F(TextFileTest, ABlankNameFailsTheOpen)
{
    TovkLineWriter writer;
    // A missing name is reported by the result -1 and an error message, not by an exception.
    EXPECT_EQ(writer.Open(), -1);
    EXPECT_FALSE(writer.isOpen());
    // Writing to a writer that never opened is ignored; the list below shows that it adds no
    // second error.
    writer.WriteLine(QStringLiteral("lost"));
    EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList { QStringLiteral("Kein Dateiname angegeben.") });
}

TEST_F(TextFileTest, TheNameOfAnOpenFileStays)
{
    TovkLineWriter writer;
    writer.setFileName(path("a.txt"));
    ASSERT_EQ(writer.Open(), 0);
    try {
        // The change is refused by an exception and the old name stays in force, as the last check
        // shows.
        writer.setFileName(path("b.txt"));
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("TovkCustomFile.SetFileName : Parameter kann nicht bei offener Datei geaendert werden"));
    }
    EXPECT_EQ(writer.FileName(), path("a.txt"));
}

TEST_F(TextFileTest, SaveTextToFileReplacesTheFile)
{
    const FormatBytes cases[] = {
        { tf_ANSI, QByteArrayLiteral("\xE4\r\nx") },
        { tf_Auto, QByteArrayLiteral("\xE4\r\nx") },
        { tf_UTF8_mitBOM, bom + QByteArrayLiteral("\xC3\xA4\r\nx") },
        { tf_UTF8_ohneBOM, QByteArrayLiteral("\xC3\xA4\r\nx") },
    };
    for (const auto &c : cases) {
        // The old content is longer than the new one, so bytes left over from it would show up.
        writeFile(path("save.txt"), "a much longer old content");
        // The text goes out as it is, without a line end added after the last "x".
        SaveTextToFile(path("save.txt"), QString::fromUtf8("ä\r\nx"), c.format);
        EXPECT_EQ(readFile(path("save.txt")), c.bytes) << int(c.format);
    }
    EXPECT_TRUE(io.texts(QStringLiteral("IntWarn")).isEmpty());
}

TEST_F(TextFileTest, SaveTextToFileReportsAFolderThatIsNotThere)
{
    const QString name = path("missing/save.txt");
    for (TovkTextFormat format : { tf_ANSI, tf_UTF8_ohneBOM }) {
        try {
            SaveTextToFile(name, QStringLiteral("x"), format);
            FAIL() << "no exception";
        } catch (const Exception &e) {
            // Only the beginning is compared; what follows the sentence is the reason, which the
            // test leaves open.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Datei '%1' kann nicht geöffnet werden. ").arg(name)))
                << e.message().toStdString();
        }
    }
    // The failure is thrown to the caller and not shown to the user as well.
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).isEmpty());
}

TEST_F(TextFileTest, SaveTextToFileReportsATextThatDoesNotReachTheFile)
{
    const QString name = path("save.txt");
    // 100000 characters take at least as many bytes in every format, far above the limit of 1000
    // set below.
    const QString text(100000, u'x');
    for (TovkTextFormat format : { tf_ANSI, tf_Auto, tf_UTF8_mitBOM, tf_UTF8_ohneBOM }) {
        // Stays empty if nothing is thrown, and then the check on the beginning of the message
        // fails.
        QString error;
        try {
            // Lives only inside the try block, so the limit is lifted again before the results are
            // checked.
            const FileSizeLimit fullDisk(1000);
            SaveTextToFile(name, text, format);
        } catch (const Exception &e) {
            error = e.message();
        }
        EXPECT_TRUE(error.startsWith(QStringLiteral("Datei '%1' kann nicht geschrieben werden. ").arg(name)))
            << int(format) << ": " << error.toStdString();
    }
}

TEST(TextFormat, NamesAreExact)
{
    ScopedDebugMode debug;
    InstalledScriptedIO io;
    struct Case {
        const char *text;
        TovkTextFormat format;
        const char *written;
    };
    // "ANSI" means tf_Auto; only "ANSI_STRICT" gives tf_ANSI. Several names share one format, so a
    // name read and written again can change: "DOS" becomes "AUTO" and "UTF-8" becomes
    // "UTF8_mit_BOM".
    const Case cases[] = {
        { "", tf_Auto, "AUTO" },
        { "AUTO", tf_Auto, "AUTO" },
        { "ANSI", tf_Auto, "AUTO" },
        { "DOS", tf_Auto, "AUTO" },
        { "ANSI_STRICT", tf_ANSI, "ANSI_STRICT" },
        { "UTF8", tf_UTF8_mitBOM, "UTF8_mit_BOM" },
        { "UTF-8", tf_UTF8_mitBOM, "UTF8_mit_BOM" },
        { "UTF8_mit_BOM", tf_UTF8_mitBOM, "UTF8_mit_BOM" },
        { "UTF8_ohne_BOM", tf_UTF8_ohneBOM, "UTF8_ohne_BOM" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(StrToTextFormat(QLatin1String(c.text)), c.format) << c.text;
        EXPECT_EQ(TextFormatToStr(c.format), QLatin1String(c.written)) << c.text;
    }
    EXPECT_TRUE(io.texts(QStringLiteral("IntWarn")).isEmpty());

    // Upper and lower case matter. An unknown name falls back to tf_ANSI with a warning, while an
    // empty one gives tf_Auto in silence.
    EXPECT_EQ(StrToTextFormat(QStringLiteral("utf8")), tf_ANSI);
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")),
        QStringList { QString::fromUtf8("ungültiger Wert fuer Text-Format: utf8  ") });
}

// --- Text protocol ------------------------------------------------------------------------------------------------

const QTimeZone berlin("Europe/Berlin");

// A protocol on a fixed clock: every reading of the clock moves it on by 75 seconds.
class FixedClockProtokoll : public TovkTextProtokoll {
protected:
    QDateTime CurrentMoment() const override
    {
        // The counter moves after its use, so the first reading is 14:23:01, the second 14:24:16
        // and the third 14:25:31.
        return QDateTime(QDate(2024, 3, 5), QTime(14, 23, 1), berlin).addSecs(75 * ticks++);
    }

private:
    // Mutable because CurrentMoment is const and still has to move the clock on.
    mutable int ticks = 0;
};

// A protocol whose clock reads the given moments one after the other.
class MomentsProtokoll : public TovkTextProtokoll {
public:
    explicit MomentsProtokoll(QList<QDateTime> Moments)
        : moments(std::move(Moments))
    {
    }

protected:
    // Once the list is used up the last moment is repeated. The list must hold at least one
    // moment, otherwise the index would be -1.
    QDateTime CurrentMoment() const override { return moments.at(std::min(ticks++, int(moments.size()) - 1)); }

private:
    QList<QDateTime> moments;
    mutable int ticks = 0;
};

// The moment in Berlin at the given time of UTC: the only way to name either pass of the repeated autumn hour.
QDateTime berlinAtUtc(int year, int month, int day, int hour, int minute)
{
    // On 27.10.2024 both 00:40 and 01:40 UTC read 02:40 in Berlin, so the local time alone would
    // not tell them apart.
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC).toTimeZone(berlin);
}

// Adds to the writer's fixture what is needed to compare whole protocols line by line.
class TextProtokollTest : public TextFileTest {
protected:
    // The file as text, read in the ANSI code page; the whole file must be ANSI bytes.
    QString protocolText(const QString &name)
    {
        const QByteArray bytes = readFile(path(name));
        // In UTF-8 the umlauts and "ß" begin with this byte, so finding it means that the wrong
        // encoding was written.
        EXPECT_FALSE(bytes.contains("\xC3")) << "UTF-8 in an ANSI protocol";
        // Latin-1 and the ANSI code page agree on the umlauts; they differ from 0x80 to 0x9F,
        // where the euro sign lies, so such characters would not compare correctly.
        return QString::fromLatin1(bytes);
    }

    // Every entry ends with a line break, the last one too; an empty string at the end of a list
    // therefore stands for an empty last line.
    static QString lines(const QStringList &list) { return list.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

    const QString rule = QString(70, u'-');
};

TEST_F(TextProtokollTest, ARunWithoutSourceHasTheShortFrame)
{
    FixedClockProtokoll p;
    // With the source empty the short form is used. The name of the user is empty too, which the
    // header shows as "N/A" and the footer leaves out.
    p.Init(QStringLiteral("Update"), QString(), QString(), QString(), QString(), false);
    p.winUser = QStringLiteral("anna (pc1)");
    p.setFileName(path("run.txt"));
    ASSERT_EQ(p.Open(), 0);
    // The counters are set between Open and Close, because the footer that prints them is written
    // by Close. In the short form linesGes counts modules and linesApp entries.
    p.linesGes = 4;
    p.linesApp = 17;
    p.Close();

    // The clock is read once by Open and once by Close, which makes the duration 75 seconds, or
    // 00:01:15.
    EXPECT_EQ(protocolText("run.txt"),
        lines({
            rule,
            QStringLiteral("Titel               : Update"),
            QStringLiteral("ausgef\u00FChrt von      : N/A"),
            QStringLiteral("                    : anna (pc1)"),
            QStringLiteral("ausgef\u00FChrt am       : 05.03.2024 14:23:01"),
            rule,
            QString(),
            QString(),
            rule,
            QStringLiteral("Titel               : Update"),
            QStringLiteral("ausgef\u00FChrt am       : 05.03.2024 14:23:01"),
            QStringLiteral("beendet    am       : 05.03.2024 14:24:16"),
            QStringLiteral("Dauer               : 00:01:15"),
            QString(),
            QStringLiteral("Module verarbeitet  : 4"),
            QStringLiteral("Anzahl Eintr\u00E4ge     : 17"),
            rule,
            QStringLiteral("eof"),
            QString(),
        }));
}

TEST_F(TextProtokollTest, TheLastTransferOfAFileGivesTheFullFooter)
{
    FixedClockProtokoll p;
    // The last argument marks the last transfer of a file and brings the full footer with its
    // title, times and counts for each kind of change.
    p.Init(QStringLiteral("Import"), QStringLiteral("kunden.trp"), QStringLiteral("DB"), QStringLiteral("anna"),
        QStringLiteral("select * from kunden"), true);
    p.winUser = QStringLiteral("anna (pc1)");
    p.setFileName(path("trp.txt"));
    ASSERT_EQ(p.Open(), 0);
    // The second argument is what the call adds to the error count. With 1 the text is also
    // repeated in the footer as "Fehler 1", with 0 it is only a line in the protocol.
    p.WriteErr(QStringLiteral("Satz 3 fehlt"), 1); // at 14:24:16
    p.WriteErr(QStringLiteral("nur ein Hinweis"), 0); // at 14:25:31
    p.linesGes = 10;
    p.linesApp = 5;
    p.linesUpd = 2;
    p.linesIEq = 1;
    p.Close(); // at 14:26:46

    // Two readings by WriteErr lie between those of Open and Close: 3 * 75 = 225 seconds, or
    // 00:03:45. The successes are 10 - 1 = 9, from lines and errors, and not the sum 5 + 2 + 1 = 8
    // of the other counters.
    EXPECT_EQ(protocolText("trp.txt"),
        lines({
            rule,
            QStringLiteral("Titel               : Import"),
            QStringLiteral("Quelle              : kunden.trp"),
            QStringLiteral("Ziel                : DB"),
            QStringLiteral("ausgef\u00FChrt von      : anna"),
            QStringLiteral("                    : anna (pc1)"),
            QStringLiteral("ausgef\u00FChrt am       : 05.03.2024 14:23:01"),
            rule,
            QStringLiteral("Sql-Anweisung       : select * from kunden"),
            QStringLiteral("--> 05.03.2024 14:24:16 Satz 3 fehlt"),
            QStringLiteral("--> 05.03.2024 14:25:31 nur ein Hinweis"),
            QString(),
            rule,
            QStringLiteral("Titel               : Import"),
            QStringLiteral("Quelle              : kunden.trp"),
            QStringLiteral("Ziel                : DB"),
            QStringLiteral("ausgef\u00FChrt von      : anna"),
            QStringLiteral("ausgef\u00FChrt am       : 05.03.2024 14:23:01"),
            QStringLiteral("beendet    am       : 05.03.2024 14:26:46"),
            QStringLiteral("Dauer               : 00:03:45"),
            QString(),
            QStringLiteral("Zeilen verarbeitet  : 10"),
            QStringLiteral("Zeilen erfolgreich  : 9"),
            QStringLiteral("Fehler              : 1 Fehler gefunden"),
            rule,
            QStringLiteral("Zeilen angeh\u00E4ngt    : 5"),
            QStringLiteral("Zeilen bearbeitet   : 2"),
            QStringLiteral("Zeilen gel\u00F6scht     : 0"),
            QStringLiteral("Zeilen ignoriert    : 0"),
            rule,
            QStringLiteral("Zeilen unver\u00E4ndert  : 1"),
            rule,
            QStringLiteral("Fehler 1:"),
            QStringLiteral("Satz 3 fehlt"),
            rule,
            QStringLiteral("eof"),
            QString(),
        }));
}

TEST_F(TextProtokollTest, AnIntermediateTransferCountsItsSuccessesFromTheErrors)
{
    FixedClockProtokoll p;
    p.Init(QStringLiteral("Import"), QStringLiteral("a.trp"), QStringLiteral("DB"), QString(), QString(), false);
    // Has to be set before Open, which writes the header.
    p.bShowHeader = false;
    p.setFileName(path("mid.txt"));
    ASSERT_EQ(p.Open(), 0);
    p.linesGes = 10;
    // Set directly and not through WriteErr, so there is a count but no error text to list.
    p.linesErr = 2;
    p.Close();

    // Close works out 10 - 2 = 8 and leaves it in linesPro, where the caller can read it.
    EXPECT_EQ(p.linesPro, 8);
    EXPECT_EQ(protocolText("mid.txt"),
        lines({
            rule,
            QStringLiteral("Zeilen verarbeitet  : 10"),
            QStringLiteral("Zeilen erfolgreich  : 8"),
            QStringLiteral("Fehler              : 2 Fehler gefunden"),
            rule,
            QString(),
        }));
}

TEST_F(TextProtokollTest, ASecondHeaderIsSetOffByAnEmptyLine)
{
    FixedClockProtokoll p;
    p.Init(QStringLiteral("T"), QString(), QString(), QStringLiteral("u"), QString(), false);
    p.winUser = QStringLiteral("w");
    p.bShowFooter = false;
    p.setFileName(path("two.txt"));
    ASSERT_EQ(p.Open(), 0);
    p.writeSQL(QString());
    // The second header shows the same time as the first, 14:23:01, so the start is remembered and
    // the clock is not asked again.
    p.WriteHeader();
    p.Close();
    // One list is used for both headers, so the two have to agree in every line.
    const QStringList header = {
        rule,
        QStringLiteral("Titel               : T"),
        QStringLiteral("ausgef\u00FChrt von      : u"),
        QStringLiteral("                    : w"),
        QStringLiteral("ausgef\u00FChrt am       : 05.03.2024 14:23:01"),
        rule,
        QString(),
    };
    EXPECT_EQ(protocolText("two.txt"),
        lines(header + QStringList { QStringLiteral("Sql-Anweisung       : "), rule, QString(), QString() } + header));
}

TEST_F(TextProtokollTest, TheDurationIsTheTimeThatPassedAlsoWhenTheClocksChange)
{
    struct Case {
        const char *what;
        QDateTime start, end;
        const char *startText, *endText, *duration;
    };
    // The clock on the wall misleads in three cases. From 02:40 to 02:10 it seems to run backwards
    // though 30 minutes passed. From 01:50 to 03:10 it shows 01:20, but 02:20 passed in autumn and
    // 00:20 in spring. The plain night is the control.
    const Case cases[] = {
        { "within the repeated hour, from its first pass to its second", berlinAtUtc(2024, 10, 27, 0, 40),
            berlinAtUtc(2024, 10, 27, 1, 10), "27.10.2024 02:40:00", "27.10.2024 02:10:00", "00:30:00" },
        { "over the autumn change", berlinAtUtc(2024, 10, 26, 23, 50), berlinAtUtc(2024, 10, 27, 2, 10),
            "27.10.2024 01:50:00", "27.10.2024 03:10:00", "02:20:00" },
        { "over the spring change", berlinAtUtc(2024, 3, 31, 0, 50), berlinAtUtc(2024, 3, 31, 1, 10),
            "31.03.2024 01:50:00", "31.03.2024 03:10:00", "00:20:00" },
        { "on a plain night", berlinAtUtc(2024, 10, 28, 0, 40), berlinAtUtc(2024, 10, 28, 1, 10), "28.10.2024 01:40:00",
            "28.10.2024 02:10:00", "00:30:00" },
    };
    int n = 0;
    for (const Case &c : cases) {
        // A new name for each case, as an existing file would be appended to and the texts would
        // mix.
        const QString name = QStringLiteral("night%1.txt").arg(++n);
        // The first moment is read by Open and the second by Close.
        MomentsProtokoll p({ c.start, c.end });
        p.Init(QStringLiteral("Update"), QString(), QString(), QString(), QString(), false);
        p.setFileName(path(name));
        ASSERT_EQ(p.Open(), 0);
        p.Close();
        const QString text = protocolText(name);
        // The three lines must follow each other directly, which is so only in the footer, since
        // the header has no end time.
        EXPECT_TRUE(text.contains(lines({
            QStringLiteral("ausgef\u00FChrt am       : ") + QLatin1String(c.startText),
            QStringLiteral("beendet    am       : ") + QLatin1String(c.endText),
            QStringLiteral("Dauer               : ") + QLatin1String(c.duration),
        }))) << c.what
             << "\n"
             << text.toStdString();
    }
}

TEST(ProtokollFileName, TakesTheBaseNameOrTheFolder)
{
    const QString today = DateToStrDE(todayDateTime()).replace(u'.', u'_');
    // Without a folder the protocol goes beside the source file; the next case gives a folder,
    // which replaces that of the source. The extension is dropped in both.
    EXPECT_EQ(ProtokollFileName(QStringLiteral("/data/export/kunden.trp"), QString(), false),
        QStringLiteral("/data/export/kunden Protokoll ") + today + QStringLiteral(".txt"));
    EXPECT_EQ(ProtokollFileName(QStringLiteral("/data/export/kunden.trp"), QStringLiteral("/var/prot"), false),
        QStringLiteral("/var/prot/kunden Protokoll ") + today + QStringLiteral(".txt"));
    const QString withTime = ProtokollFileName(QStringLiteral("kunden.trp"), QString(), true);
    // The time of the call is not known beforehand, so only the form is checked: year first, then
    // month, day and six digits for the time. A bare name stays without a folder.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^kunden Protokoll \\d{4}_\\d\\d_\\d\\d_\\d{6}\\.txt$"))
                    .match(withTime)
                    .hasMatch())
        << withTime.toStdString();
}

} // namespace
