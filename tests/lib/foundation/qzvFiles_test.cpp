/*
 * Checks command-line splitting, file lists, dialog filters, the starting of programs and
 * documents, and the reading and writing of ini files. The process tests run real shell scripts: a
 * RecordingProgram writes its working folder and arguments to a file, which the test reads back as
 * lines. ShellTest registers two such scripts as opener and printer before a test and puts
 * xdg-open and lp in their place afterwards. IniTest writes a new ini file for each test. Messages
 * and questions are collected by an InstalledScriptedIO, which has to exist before the call under
 * test.
 */
#include "lib/foundation/qzvFiles.h"

#include "platform/ini/ovkIniFile.h"
#include "platform/win/winShell.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// --- Files -----------------------------------------------------------------------------------------------------

TEST(qzvFiles, splitCommandLine)
{
    // A quoted program ends at its closing quote, or at the end of the line when that quote is
    // absent. An unquoted one ends after the first blank, which stays with it: "notepad file.txt"
    // gives "notepad " and "file.txt". Blanks around the parameters go, those between them stay,
    // as in "-a  x".
    const struct {
        const char *line, *prog, *params;
    } cases[] = {
        { "  \"/opt/mail app/send\"  -a  x ", "/opt/mail app/send", "-a  x" },
        { "notepad file.txt", "notepad ", "file.txt" },
        { "notepad", "notepad", "" },
        { "\"unclosed prog", "unclosed prog", "" },
    };
    for (const auto &c : cases) {
        QString prog, params, params2;
        SplitCommandLine(QString::fromUtf8(c.line), prog, params, params2);
        EXPECT_EQ(prog, QString::fromUtf8(c.prog)) << c.line;
        EXPECT_EQ(params, QString::fromUtf8(c.params)) << c.line;
        EXPECT_EQ(params2, params) << c.line;
    }
}

TEST(qzvFiles, findFileOnDrivesLooksBelowTheRoot)
{
    // The drive letter is dropped and backslashes become slashes, so the search is for
    // /proc/version, which exists wherever Linux has /proc mounted.
    QString name = QStringLiteral("X:\\proc\\version");
    EXPECT_TRUE(FindFileOnDrives(name));
    EXPECT_EQ(name, QStringLiteral("/proc/version"));
    // The name is rewritten to start at the root even though the search fails.
    name = QStringLiteral("no/such/file");
    EXPECT_FALSE(FindFileOnDrives(name));
    EXPECT_EQ(name, QStringLiteral("/no/such/file"));
    name = QStringLiteral(" ");
    EXPECT_FALSE(FindFileOnDrives(name));
}

// --- File lists and existence ------------------------------------------------------------------------------------

TEST(qzvFiles, listAndCountFiles)
{
    QTemporaryDir dir;
    for (const char *name : { "b.trp", "A.TRP", "c.txt", "noext" })
        writeFile(dir.filePath(QLatin1String(name)), "x");
    // A folder whose name fits the pattern; it must appear in neither the lists nor the counts.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub.trp")));

    QStringList list { QStringLiteral("old") };
    // With true the list is emptied first, so "old" is gone from the result.
    EXPECT_EQ(ListFiles(QStringLiteral("*.trp"), dir.path(), list, true), QStringLiteral("A.TRP;b.trp"));
    // With false the matches are appended and the result joins the whole list: two entries from
    // before plus four new ones, duplicates included. The pattern "*.*" also takes "noext", which
    // has no dot, as on Windows.
    EXPECT_EQ(ListFiles(QStringLiteral("*.*"), dir.path() + u'/', list, false),
        QStringLiteral("A.TRP;b.trp;A.TRP;b.trp;c.txt;noext"));
    // Without a match the result is empty, although the list keeps its six entries.
    EXPECT_EQ(ListFiles(QStringLiteral("*.zip"), dir.path(), list, false), QString());
    EXPECT_EQ(list.size(), 6);

    EXPECT_EQ(CountFiles(QStringLiteral("*.trp"), dir.path()), 2);
    // The excepted name is compared without regard to case: "a.trp" leaves out "A.TRP", so one of
    // two remains. A blank name, as in the next check, leaves out nothing.
    EXPECT_EQ(CountFilesExcept(QStringLiteral("*.trp"), dir.path(), QStringLiteral("a.trp")), 1);
    EXPECT_EQ(CountFilesExcept(QStringLiteral("*.trp"), dir.path(), QStringLiteral(" ")), 2);
}

TEST(qzvFiles, checkFileExistsShowsWhatIsWrong)
{
    QTemporaryDir dir;
    const QString present = dir.filePath(QStringLiteral("da.txt"));
    writeFile(present, "x");
    InstalledScriptedIO io;
    EXPECT_TRUE(CheckFileExists(present));
    EXPECT_FALSE(CheckFileExists(dir.path())); // a folder is no file
    EXPECT_FALSE(CheckFileExists(QStringLiteral(" ")));
    // The second argument replaces the standard text for an empty name.
    EXPECT_FALSE(CheckFileExists(QString(), QStringLiteral("Welche Datei?")));
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        (QStringList { QStringLiteral("Die Datei ") + dir.path() + QStringLiteral(" wurde nicht gefunden."),
            QStringLiteral("Geben Sie bitte einen Dateinamen an."), QStringLiteral("Welche Datei?") }));
}

TEST(qzvFiles, confirmOverwriteAsksOnlyForAnExistingFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.pdf"));
    InstalledScriptedIO io;
    // With no file there is nothing to overwrite, so the result is true without a question.
    EXPECT_TRUE(ConfirmOverwrite(file));
    EXPECT_TRUE(io.questions().isEmpty());
    writeFile(file, "x");
    // The reply has to be set before the call, because the question is answered while
    // ConfirmOverwrite() runs. With this reply the result is false.
    io.answer(1);
    EXPECT_FALSE(ConfirmOverwrite(file));
    ASSERT_EQ(io.questions().size(), 1);
    EXPECT_EQ(io.questions().at(0).text,
        file + QStringLiteral(" ist bereits vorhanden.") + CRLF + QStringLiteral("Vorhandene Datei ersetzen?"));
}

// --- File dialog filters -----------------------------------------------------------------------------------------

TEST(qzvFiles, openDialogFilterAndProposal)
{
    // Descriptions and extensions are paired by position. An extension without a description gets
    // one from its upper-case form, as in "XLS-Dateien". An entry with a dot is taken as a
    // complete pattern, so "rep*.pdf" stays while "doc" becomes "*.doc". A "*" is dropped together
    // with its description, since "Alle Dateien" closes the filter anyway, but as first entry it
    // still makes the proposal "*.*".
    const struct {
        const char *descriptions, *extensions, *filter, *proposal;
    } cases[] = {
        { "Word-Dokumente", "doc,xls", "Word-Dokumente|*.doc|XLS-Dateien|*.xls|Alle Dateien|*.*", "*.doc" },
        { "", "", "Alle Dateien|*.*", "*.*" },
        { "Alles,Texte", "*, txt", "Texte|*.txt|Alle Dateien|*.*", "*.*" },
        { "Berichte", "rep*.pdf,?.x", "Berichte|rep*.pdf|?.X-Dateien|?.x|Alle Dateien|*.*", "rep*.pdf" },
        { "", "äbc", "ÄBC-Dateien|*.äbc|Alle Dateien|*.*", "*.äbc" },
    };
    for (const auto &c : cases) {
        const QString descriptions = QString::fromUtf8(c.descriptions);
        const QString extensions = QString::fromUtf8(c.extensions);
        EXPECT_EQ(OpenDialogFilter(descriptions, extensions), QString::fromUtf8(c.filter)) << c.extensions;
        EXPECT_EQ(OpenDialogFileName(QString(), extensions), QString::fromUtf8(c.proposal)) << c.extensions;
    }
    // A file name that is already given wins over the pattern from the extensions.
    EXPECT_EQ(OpenDialogFileName(QStringLiteral("brief.doc"), QStringLiteral("xls")), QStringLiteral("brief.doc"));
}

TEST(qzvFiles, saveDialogFilter)
{
    EXPECT_EQ(SaveDialogFilter(QStringLiteral("PDF-Dateien"), QStringLiteral("pdf")),
        QStringLiteral("PDF-Dateien|*.pdf|Alle Dateien|*.*"));
    // A blank description drops the pdf entry here, whereas OpenDialogFilter() makes up a
    // description in that case.
    EXPECT_EQ(SaveDialogFilter(QStringLiteral(" "), QStringLiteral("pdf")), QStringLiteral("Alle Dateien|*.*"));
}

// --- Shell and processes -----------------------------------------------------------------------------------------

// A program that writes its working folder and then each of its arguments as one line into the file
// "<program>.out", so that a test can see exactly what reached it.
class RecordingProgram {
public:
    explicit RecordingProgram(const QString &folder, const QString &name = QStringLiteral("record"))
        : m_path(folder + u'/' + name)
    {
        // The script collects its lines in "record.out.part" and renames that at the end, so
        // "record.out" appears complete or not at all and a waiting reader cannot see half of it.
        // "$@" in quotes keeps an argument with blanks in one piece, and printf with %s leaves
        // backslashes as they are.
        writeFile(m_path,
            "#!/bin/sh\n"
            "out=\"$0.out\"\n"
            "pwd > \"$out.part\"\n"
            "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n"
            "mv \"$out.part\" \"$out\"\n");
        // Without the execute bit the system refuses to start the script.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    const QString &path() const { return m_path; }

    // The lines written, once the program has finished; empty when it did not run.
    QStringList lines(bool wait) const
    {
        QFile out(m_path + QStringLiteral(".out"));
        QElapsedTimer timer;
        timer.start();
        // A start function may return while the program is still running, so this polls for up to
        // 20 seconds. An output file from an earlier run would end the wait at once, so a program
        // should run once before its lines are read.
        while (wait && !out.exists() && timer.elapsed() < 20000)
            QThread::msleep(20);
        if (!out.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(out.readAll()).split(u'\n');
        // The last line ends with a newline too, so split() adds an empty entry: "a\nb\n" gives
        // "a", "b" and "". Empty lines before it stay, since they stand for empty arguments.
        lines.removeLast();
        return lines;
    }

private:
    QString m_path;
};

class ShellTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The blank in the name makes every path in these tests depend on correct quoting.
    QString folder = dir.filePath(QStringLiteral("mit Leerzeichen"));
    std::unique_ptr<RecordingProgram> opener;
    std::unique_ptr<RecordingProgram> printer;

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        opener = std::make_unique<RecordingProgram>(folder, QStringLiteral("opener"));
        printer = std::make_unique<RecordingProgram>(folder, QStringLiteral("printer"));
        // Full paths are registered, so the scripts are found without a search path.
        setShellPrograms(opener->path(), printer->path());
    }
    // The scripts vanish with the temporary folder, so the setting must not go on naming them.
    void TearDown() override { setShellPrograms(QStringLiteral("xdg-open"), QStringLiteral("lp")); }
};

TEST_F(ShellTest, documentsGoToTheOpenerAndThePrinter)
{
    const QString document = folder + QStringLiteral("/Brief.pdf");
    writeFile(document, "%PDF");
    InstalledScriptedIO io;
    // The blanks around the path have to be trimmed, or no such file would be found.
    EXPECT_TRUE(ShellOpen(QStringLiteral(" ") + document + QStringLiteral(" ")));
    // The first line is the working folder, which this call does not set, so mid(1) leaves it out.
    EXPECT_EQ(opener->lines(true).mid(1), QStringList { document });
    // The bare name is completed with the folder, and the verb works with blanks around it and in
    // upper case.
    EXPECT_GT(ShellExecuteProcess(QStringLiteral("Brief.pdf"), QStringLiteral(" PRINT "), folder, SW_SHOWNORMAL), 0);
    EXPECT_EQ(printer->lines(true), (QStringList { folder, document }));
    EXPECT_TRUE(io.messages().isEmpty());
}

// Files on a Windows share show execute bits; a document among them is opened, not started.
TEST_F(ShellTest, aDocumentWithExecuteBitsGoesToTheOpener)
{
    const QString document = folder + QStringLiteral("/Bescheid.pdf");
    writeFile(document, "%PDF");
    ASSERT_TRUE(QFile::setPermissions(document, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    InstalledScriptedIO io;
    EXPECT_TRUE(ShellOpen(document));
    // Had the document itself been started, the opener would have written nothing and the list
    // would be empty after the time limit.
    EXPECT_EQ(opener->lines(true).mid(1), QStringList { document });
    EXPECT_TRUE(io.messages().isEmpty());
}

// A name like "Rechnung:2024.pdf" also reads as an address; when the folder holds such a file, the file is meant.
TEST_F(ShellTest, aDocumentInTheFolderWhoseNameHoldsAColonIsAFile)
{
    const QString document = folder + QStringLiteral("/Rechnung:2024.pdf");
    writeFile(document, "%PDF");
    InstalledScriptedIO io;
    EXPECT_TRUE(ShellOpenIn(nullptr, QStringLiteral("Rechnung:2024.pdf"), QString(), folder));
    // The full path shows that the name was completed with the folder and not handed over as an
    // address.
    EXPECT_EQ(opener->lines(true), (QStringList { folder, document }));
    EXPECT_GT(
        ShellExecuteProcess(QStringLiteral("Rechnung:2024.pdf"), QStringLiteral("print"), folder, SW_SHOWNORMAL), 0);
    EXPECT_EQ(printer->lines(true), (QStringList { folder, document }));
    EXPECT_TRUE(io.messages().isEmpty());
}

// The print program refuses a file whose type the print queue cannot print (lp: "Unsupported document-format"):
// that is a failure, as the shell's missing print command for such a file is.
TEST_F(ShellTest, aFileThePrintProgramRefusesIsAFailure)
{
    const QString document = folder + QStringLiteral("/Bescheid Müller.docx");
    writeFile(document, "PK");
    const QString refusing = folder + QStringLiteral("/refusing");
    writeFile(refusing, "#!/bin/sh\necho 'lp: Unsupported document-format' >&2\nexit 1\n");
    QFile::setPermissions(refusing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Replaces the printer for this test; TearDown() puts the usual commands back.
    setShellPrograms(opener->path(), refusing);
    InstalledScriptedIO io;
    // Reports the failure by its result alone; the single message expected below comes from
    // ShellExecuteFile().
    EXPECT_EQ(ShellExecuteProcess(document, QStringLiteral("print"), QString(), SW_SHOWNORMAL), -1);
    EXPECT_FALSE(ShellExecuteFile(nullptr, QStringLiteral("print"), document, QString(), QString(), SW_SHOWNORMAL));
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        QStringList { QStringLiteral("Fehler beim Ausführen von \"") + document + QStringLiteral("\":") + CRLF + CRLF
            + QStringLiteral("There is no application associated with the given filename extension.") });
}

TEST_F(ShellTest, aProgramIsStartedWithItsParameters)
{
    // Uses the default name "record", which the next call passes without a path, so it has to be
    // found in the folder given.
    RecordingProgram program(folder);
    EXPECT_TRUE(ShellOpenIn(nullptr, QStringLiteral("record"), QStringLiteral("\"eins zwei\" drei"), folder));
    EXPECT_EQ(program.lines(true), (QStringList { folder, QStringLiteral("eins zwei"), QStringLiteral("drei") }));
}

TEST_F(ShellTest, failuresShowTheShellsReason)
{
    InstalledScriptedIO io;
    // A blank name fails without a message, which is why the list below starts with the second
    // call.
    EXPECT_FALSE(ShellOpen(QStringLiteral("  ")));
    EXPECT_FALSE(ShellOpen(folder + QStringLiteral("/fehlt.pdf")));
    // The blanks around the folder are gone in the message. The missing folder is the reason
    // given, not the missing file.
    EXPECT_FALSE(ShellOpenIn(nullptr, QStringLiteral("x.pdf"), QString(), QStringLiteral(" /no/such/folder ")));
    // Fails for the same file as above but adds no third message.
    EXPECT_EQ(ShellExecuteProcess(folder + QStringLiteral("/fehlt.pdf"), QString(), QString(), SW_SHOWNORMAL), -1);
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        (QStringList { QStringLiteral("Fehler beim Ausführen von \"") + folder + QStringLiteral("/fehlt.pdf\":") + CRLF
                + CRLF + QStringLiteral("The specified file was not found."),
            QStringLiteral("Fehler beim Ausführen von \"x.pdf\" in \"/no/such/folder\":") + CRLF + CRLF
                + QStringLiteral("The specified path was not found.") }));
}

TEST(qzvFiles, shellErrorTexts)
{
    EXPECT_EQ(ShellExecuteErrorText(31),
        QStringLiteral("There is no application associated with the given "
                       "filename extension."));
    EXPECT_EQ(ShellExecuteErrorText(0), QStringLiteral("The operating system is out of memory or resources."));
    // In the Windows convention a result above 32 means success, so 33 has no text. The value 4
    // lies below that limit and has none either.
    EXPECT_EQ(ShellExecuteErrorText(4), QString());
    EXPECT_EQ(ShellExecuteErrorText(33), QString());
}

TEST(qzvFiles, argumentsReachTheChildIntact)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("a b"));
    ASSERT_TRUE(QDir().mkpath(folder));
    RecordingProgram program(folder);
    // No shell may touch these: $HOME, the semicolon, the bar and the backquotes arrive as
    // written, and single quotes are ordinary characters. An escaped quote gives a quote, a
    // doubled one inside quotes gives one, and "" alone gives an empty argument. Backslashes are
    // halved before a quote only: a\\b keeps both, while the pair ending "c:\dir\\" becomes one.
    // The tab separates like a blank.
    const QString params = QStringLiteral(R"("a b" c\"d "e ""f""" $HOME x;y|z `id` '' "" a\\b "c:\dir\\" tab	end)");
    ASSERT_TRUE(RunAndWait(program.path(), params));
    // RunAndWait() returns after the program has ended, so the file is there and no waiting is
    // needed.
    EXPECT_EQ(program.lines(false),
        (QStringList { folder, QStringLiteral("a b"), QStringLiteral("c\"d"), QStringLiteral("e \"f\""),
            QStringLiteral("$HOME"), QStringLiteral("x;y|z"), QStringLiteral("`id`"), QStringLiteral("''"), QString(),
            QStringLiteral("a\\\\b"), QStringLiteral("c:\\dir\\"), QStringLiteral("tab"), QStringLiteral("end") }));
}

TEST(qzvFiles, runProcessAndWaitFailsQuietlyForAMissingProgram)
{
    InstalledScriptedIO io;
    EXPECT_FALSE(RunProcessAndWait(QStringLiteral("/no/such/program"), QStringLiteral("x"), SW_HIDE));
    EXPECT_FALSE(RunAndWait(QStringLiteral(" "), QString()));
    EXPECT_TRUE(io.messages().isEmpty());
}

TEST(qzvFiles, shellArgumentsSplitLikeAWindowsProgram)
{
    // Quotes inside a word join its parts, so a"b c"d is the one argument "ab cd". Three
    // backslashes and a quote give one backslash and a literal quote; two backslashes and a quote
    // give one backslash, and the quote closes the argument. A quote left open runs to the end of
    // the line.
    const struct {
        const char *line;
        QStringList args;
    } cases[] = {
        { "", {} },
        { "   ", {} },
        { R"(a  b)", { "a", "b" } },
        { R"(a"b c"d)", { "ab cd" } },
        { R"(\\\"x)", { "\\\"x" } },
        { R"("x\\" y)", { "x\\", "y" } },
        { R"("open)", { "open" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(shellArguments(QString::fromUtf8(c.line)), c.args) << c.line;
}

// --- Ini readers and writers ---------------------------------------------------------------------------------------

class IniTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Depends on dir, so it has to stay below it.
    QString file = dir.filePath(QStringLiteral("user.ini"));

    void SetUp() override
    {
        // The odd entries serve particular tests: "12x" is a number with text behind it, "2=x" a
        // value holding an equals sign, the key "10" sorts before letters, and the gap at Text#3
        // ends a multi-line value.
        writeFile(file,
            "[Main]\r\n"
            "Empty=\r\n"
            "Flag=true\r\n"
            "On=1\r\n"
            "Count=12x\r\n"
            "[Liste]\r\n"
            "zeta=1\r\n"
            "Alpha=2=x\r\n"
            "10=drei\r\n"
            "beta=4\r\n"
            "[Sql]\r\n"
            "Text=\r\n"
            "Text#1=select *\r\n"
            "Text#2=from dual\r\n"
            "Text#4=never read\r\n");
    }
};

TEST_F(IniTest, readIniGivesTheDefaultForEmptyAndMissingValues)
{
    // Section and key are found without regard to case, and the empty value counts as missing.
    EXPECT_EQ(readIni(file, QStringLiteral("main"), QStringLiteral("empty"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(
        readIni(file, QStringLiteral("Main"), QStringLiteral("Missing"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(readIni(QStringLiteral(" "), QStringLiteral("Main"), QStringLiteral("On"), QStringLiteral("d")),
        QStringLiteral("d"));
    EXPECT_EQ(readIni(dir.filePath(QStringLiteral("none.ini")), QStringLiteral("Main"), QStringLiteral("On"),
                  QStringLiteral("d")),
        QStringLiteral("d"));
    EXPECT_EQ(readIniValue(file, QStringLiteral("Main"), QStringLiteral("ON")), QStringLiteral("1"));
    // The leading digits of "12x" are taken; the default 5 is for a value that is not there.
    EXPECT_EQ(readIniInt(file, QStringLiteral("Main"), QStringLiteral("Count"), 5), 12);
    EXPECT_EQ(readIniInt(file, QStringLiteral("Main"), QStringLiteral("Missing"), 5), 5);
}

TEST_F(IniTest, aFlagIsTrueOnlyForExactlyOne)
{
    EXPECT_TRUE(readIniBool(file, QStringLiteral("Main"), QStringLiteral("On"), false));
    // The value "true" is present but is not "1", so the result is false in spite of the default
    // true. An empty value, as in the next check, does take the default.
    EXPECT_FALSE(readIniBool(file, QStringLiteral("Main"), QStringLiteral("Flag"), true));
    EXPECT_TRUE(readIniBool(file, QStringLiteral("Main"), QStringLiteral("Empty"), true));
    EXPECT_FALSE(readIniBool(file, QStringLiteral("Main"), QStringLiteral("Missing"), false));
    EXPECT_TRUE(writeIniBool(file, QStringLiteral("Main"), QStringLiteral("Flag"), true));
    EXPECT_TRUE(readIniBool(file, QStringLiteral("Main"), QStringLiteral("Flag"), false));
}

TEST_F(IniTest, blankNamesGiveAnInternalWarningAndNothing)
{
    DebugLogCapture monitor;
    // A blank section or key gives an empty string and not the default "d", unlike a blank file
    // name, which does give the default.
    EXPECT_EQ(readIni(file, QStringLiteral(" "), QStringLiteral("On"), QStringLiteral("d")), QString());
    EXPECT_EQ(readIni(file, QStringLiteral("Main"), QString(), QStringLiteral("d")), QString());
    const QStringList lines = monitor.lines();
    ASSERT_EQ(lines.size(), 2);
    // The three blanks are a separator, the section, which is itself one blank, and another
    // separator.
    EXPECT_TRUE(lines.at(0).contains(QStringLiteral("no section for readini ") + file + QStringLiteral("   On")));
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("no key for readini ") + file + QStringLiteral(" Main ")));
}

TEST_F(IniTest, writeIniReportsFailuresOnlyWhenAsked)
{
    InstalledScriptedIO io;
    // The section "Neu" is not in the file yet and is created by the write.
    EXPECT_TRUE(writeIni(file, QStringLiteral("Neu"), QStringLiteral("Key"), QStringLiteral("Wert")));
    EXPECT_EQ(readIniValue(file, QStringLiteral("neu"), QStringLiteral("key")), QStringLiteral("Wert"));
    EXPECT_FALSE(writeIni(QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")));

    // The parent folder does not exist, so the file cannot be created.
    const QString unwritable = dir.filePath(QStringLiteral("no/such/folder.ini"));
    EXPECT_FALSE(writeIni(unwritable, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), false));
    EXPECT_TRUE(io.messages().isEmpty());
    EXPECT_FALSE(writeIni(unwritable, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), true));
    ASSERT_EQ(io.texts(QStringLiteral("Error")).size(), 1);
    // Compares the first line alone and leaves the details after it open.
    EXPECT_TRUE(
        io.texts(QStringLiteral("Error")).at(0).startsWith(QStringLiteral("EIniFileException from writeIni()") + CRLF));
}

TEST_F(IniTest, sectionLinesAndValues)
{
    QStringList list { QStringLiteral("stays") };
    // Without a file name the list stays as it is, and the result is its size, 1.
    EXPECT_EQ(readIniSectionLines(QString(), QStringLiteral("Liste"), list, false), 1);
    // The list is replaced, not extended: four entries and not five.
    EXPECT_EQ(readIniSectionLines(file, QStringLiteral("LISTE"), list, false), 4);
    EXPECT_EQ(list.value(1), QStringLiteral("Alpha=2=x"));
    // With true the keys are cut off at the first equals sign, so "Alpha=2=x" leaves "2=x".
    EXPECT_EQ(readIniSectionLines(file, QStringLiteral("Liste"), list, true), 4);
    EXPECT_EQ(list,
        (QStringList { QStringLiteral("1"), QStringLiteral("2=x"), QStringLiteral("drei"), QStringLiteral("4") }));

    QStringList values;
    EXPECT_EQ(readIniSectionValues(file, QStringLiteral("Liste"), values, true), 4);
    EXPECT_EQ(values, (QStringList { QString(), QString(), QStringLiteral("drei"), QString() }));

    InstalledScriptedIO io;
    // A blank section is shown to the user here, whereas readIni() writes its warning to the debug
    // log.
    EXPECT_EQ(readIniSectionLines(file, QStringLiteral(" "), list, false), 0);
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        QStringList { QStringLiteral("no section for readini ") + file + QStringLiteral("  ") });
}

TEST_F(IniTest, sortedPairsKeepEachValueWithItsKey)
{
    QStringList keys;
    QStringList values;
    // With true the keys come back in upper case, still in the order of the file.
    EXPECT_EQ(readIniSectionPairs(file, QStringLiteral("Liste"), keys, values, true), 4);
    EXPECT_EQ(keys,
        (QStringList {
            QStringLiteral("ZETA"), QStringLiteral("ALPHA"), QStringLiteral("10"), QStringLiteral("BETA") }));
    // Sorting ignores case and puts digits before letters. The values move with their keys, so
    // "drei" comes first along with "10".
    EXPECT_EQ(readIniSectionSorted(file, QStringLiteral("Liste"), keys, values, false, true), 4);
    EXPECT_EQ(keys,
        (QStringList {
            QStringLiteral("10"), QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("zeta") }));
    EXPECT_EQ(values,
        (QStringList { QStringLiteral("drei"), QStringLiteral("2=x"), QStringLiteral("4"), QStringLiteral("1") }));
    // With the last argument false the order of the file stays, and the first value belongs to
    // "zeta".
    EXPECT_EQ(readIniSectionSorted(file, QStringLiteral("Liste"), keys, values, false, false), 4);
    EXPECT_EQ(values.first(), QStringLiteral("1"));
}

TEST_F(IniTest, multiLineValues)
{
    TMemIniFile ini(file);
    // An old content, to show that the variable is overwritten.
    QString text = QStringLiteral("old");
    // "Text" itself is empty, so its numbered parts are joined with CR LF. Reading stops at the
    // missing Text#3 and does not reach Text#4.
    EXPECT_TRUE(readIniMultiLine(ini, QStringLiteral("Sql"), QStringLiteral("Text"), text));
    EXPECT_EQ(text, QStringLiteral("select *") + CRLF + QStringLiteral("from dual"));
    EXPECT_TRUE(readIniMultiLine(ini, QStringLiteral("Main"), QStringLiteral("On"), text));
    EXPECT_EQ(text, QStringLiteral("1"));
    // A missing key gives false and also empties the variable, so the "1" from the call before
    // does not survive.
    EXPECT_FALSE(readIniMultiLine(ini, QStringLiteral("Main"), QStringLiteral("Missing"), text));
    EXPECT_EQ(text, QString());
}

} // namespace
