/*
 * Checks how TIniFile and TMemIniFile read, change and write back ini files, down to the bytes on
 * disk. The tests put raw bytes into a temporary folder, work on them through one or more ini
 * objects and read the bytes again, so that encoding, line ends, comments and order count too. A
 * write through TIniFile is on disk when the call returns, and its reads follow what other writers
 * do; TMemIniFile keeps its changes in memory until UpdateFile. A write that fails must throw
 * EIniFileException and leave the older file whole.
 */
#include "platform/ini/ovkIniFile.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // Google Test makes a new fixture for each test, so no file carries over; the folder is
    // removed together with this member.
    QTemporaryDir dir;

    QString path(const QString &name = QStringLiteral("test.ini")) const { return dir.filePath(name); }

    // Takes bytes instead of a QString, so that the test and not a conversion decides the encoding
    // on disk.
    void writeBytes(const QByteArray &bytes, const QString &name = QStringLiteral("test.ini")) const
    {
        writeFile(path(name), bytes);
    }

    QByteArray readBytes(const QString &name = QStringLiteral("test.ini")) const { return readFile(path(name)); }
};

TEST_F(IniFileTest, findsSectionsAndKeysWithoutRegardToCase)
{
    // In Windows-1252 \xc4 is Ä and \xdc is Ü. The letters b and e are written as \x62\x65 because
    // they are hex digits and would otherwise be taken into the escape before them. The spaces
    // around "scott" must not reach the value.
    writeBytes("[Login]\r\nUser = scott \r\n[\xc4nderung]\r\n\xdc\x62\x65rsicht=ja\r\n");
    TIniFile ini(path());
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("LOGIN"), QStringLiteral("user"), QStringLiteral("-")), QStringLiteral("scott"));
    // Case is ignored beyond ASCII too: ä finds Ä and ÜBERSICHT finds Übersicht.
    EXPECT_EQ(ini.ReadString(QStringLiteral("änderung"), QStringLiteral("ÜBERSICHT"), QString()), QStringLiteral("ja"));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("login")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Debug")));
}

TEST_F(IniFileTest, emptyValueIsAValueAndMissingKeyGivesTheDefault)
{
    writeBytes("[A]\nEmpty=\nNumber=$10\nNeg=-7\nWord=true\nTwo=2\nOne=1\n");
    TMemIniFile ini(path());
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("A"), QStringLiteral("Empty")));
    // The key is there, so its empty value is returned and not the default "d"; only a missing key
    // or a missing section gives "d".
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("Empty"), QStringLiteral("d")), QString());
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("Missing"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("B"), QStringLiteral("Empty"), QStringLiteral("d")), QStringLiteral("d"));

    struct IntCase {
        const char *key;
        int expected;
    };
    // A leading $ marks a hexadecimal number, so $10 is 16. Unlike ReadString, ReadInteger falls
    // back to the default for an empty value, as it does for a word.
    const IntCase ints[] = { { "Number", 16 }, { "Neg", -7 }, { "Word", 5 }, { "Empty", 5 }, { "Missing", 5 } };
    for (const IntCase &c : ints)
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("A"), QLatin1String(c.key), 5), c.expected) << c.key;

    // The class library's flag: any number but 0 is true, a word keeps the default.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("A"), QStringLiteral("Two"), false));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("A"), QStringLiteral("One"), false));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("A"), QStringLiteral("Word"), false));
}

TEST_F(IniFileTest, numberedContinuationKeysAreOrdinaryKeys)
{
    // A key that begins with # is no comment, and an empty Text is not filled from Text#1 and
    // Text#2: each line is a key of its own, listed in file order.
    writeBytes("[Sql]\nText=\nText#1=select *\nText#2=from dual\n#3=x\n");
    TMemIniFile ini(path());
    QStringList keys;
    ini.ReadSection(QStringLiteral("sql"), keys);
    EXPECT_EQ(keys,
        (QStringList {
            QStringLiteral("Text"), QStringLiteral("Text#1"), QStringLiteral("Text#2"), QStringLiteral("#3") }));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Sql"), QStringLiteral("text#2"), QString()), QStringLiteral("from dual"));
}

TEST_F(IniFileTest, writingKeepsCommentsBlankLinesAndOrder)
{
    // Holds what a rewrite could easily lose: comments, blank lines, a line without an equals
    // sign, and a second Login section that differs only in case.
    const QByteArray original = "; Verbindung\r\n"
                                "\r\n"
                                "[Login]\r\n"
                                "; der Benutzer\r\n"
                                "User=scott\r\n"
                                "Alias = prod\r\n"
                                "eine Zeile ohne Gleichheitszeichen\r\n"
                                "\r\n"
                                "; Schalter\r\n"
                                "[Debug]\r\n"
                                "ProtUse=0\r\n"
                                "[login]\r\n"
                                "User=zweiter\r\n"
                                "; Ende\r\n";
    writeBytes(original);
    TIniFile ini(path());
    // Only the line written is made anew: "Alias = prod" loses its spaces, but the key keeps the
    // spelling of the file and not the "alias" of the call.
    ini.WriteString(QStringLiteral("LOGIN"), QStringLiteral("alias"), QStringLiteral("test"));
    // A new key goes right after Alias, the last key of its section, and not behind the loose line
    // or the blank line that follow.
    ini.WriteString(QStringLiteral("Login"), QStringLiteral("Passw"), QStringLiteral("abc"));
    // A section not yet there is added at the end of the file with a blank line before it; true is
    // written as 1.
    ini.WriteBool(QStringLiteral("Options"), QStringLiteral("UseUnicode"), true);
    const QByteArray expected = "; Verbindung\r\n"
                                "\r\n"
                                "[Login]\r\n"
                                "; der Benutzer\r\n"
                                "User=scott\r\n"
                                "Alias=test\r\n"
                                "Passw=abc\r\n"
                                "eine Zeile ohne Gleichheitszeichen\r\n"
                                "\r\n"
                                "; Schalter\r\n"
                                "[Debug]\r\n"
                                "ProtUse=0\r\n"
                                "[login]\r\n"
                                "User=zweiter\r\n"
                                "; Ende\r\n"
                                "\r\n"
                                "[Options]\r\n"
                                "UseUnicode=1\r\n";
    EXPECT_EQ(readBytes(), expected);
    // The first of two equal sections counts.
    EXPECT_EQ(ini.ReadString(QStringLiteral("login"), QStringLiteral("User"), QString()), QStringLiteral("scott"));
}

TEST_F(IniFileTest, repeatedKeysAreListedAndTheFirstIsRead)
{
    // A and a are the same key when looked up, so the third line can be reached only by listing.
    writeBytes("[COMMON]\nA=S;eins.sql\nB=S;zwei.sql\na=S;drei.sql\n");
    TIniFile ini(path());
    QStringList keys;
    ini.ReadSection(QStringLiteral("common"), keys);
    EXPECT_EQ(keys, (QStringList { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("a") }));
    EXPECT_EQ(ini.ReadString(QStringLiteral("COMMON"), QStringLiteral("a"), QString()), QStringLiteral("S;eins.sql"));
    QStringList lines;
    ini.ReadSectionValues(QStringLiteral("COMMON"), lines);
    // Gives whole lines, so the value of the repeated key shows here, at index 2. If the list were
    // too short, value() would return an empty string and the check would fail without a crash.
    EXPECT_EQ(lines.value(2), QStringLiteral("a=S;drei.sql"));
}

TEST_F(IniFileTest, eraseSectionAndDeleteKey)
{
    writeBytes("[A]\nx=1\ny=2\n[B]\nz=3\n[C]\n");
    TIniFile ini(path());
    ini.DeleteKey(QStringLiteral("a"), QStringLiteral("X"));
    // The header goes together with its keys, while [C] stays although it has none.
    ini.EraseSection(QStringLiteral("b"));
    EXPECT_EQ(readBytes(), QByteArray("[A]\ny=2\n[C]\n"));
    QStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections, (QStringList { QStringLiteral("A"), QStringLiteral("C") }));
}

// The bytes of a text in UTF-16 with its byte order mark, as Notepad saves a file as "Unicode".
QByteArray utf16Bytes(const char16_t *text, bool bigEndian)
{
    QByteArray bytes;
    // The byte order mark runs through the same loop as the text, so it always matches the byte
    // order: FF FE for little endian, FE FF for big endian.
    for (const char16_t *c : { u"\xFEFF", text }) {
        for (; *c; ++c) {
            // Ω is U+03A9, for example: high is 03 and low is A9, so little endian writes A9 03.
            const char high = char(*c >> 8);
            const char low = char(*c & 0xFF);
            bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
        }
    }
    return bytes;
}

// Each file is read, gets one more value and is written back.
TEST_F(IniFileTest, readsAndKeepsItsEncoding)
{
    const struct {
        QByteArray before;
        const char16_t *name;
        const char16_t *added;
        QByteArray after;
    } cases[] = {
        // Windows-1252 stays Windows-1252, with its CR LF line ends.
        { "[A]\r\nName=M\xfcller \x80\r\n", u"Müller €", u"Köln", "[A]\r\nName=M\xfcller \x80\r\nAdded=K\xf6ln\r\n" },
        // UTF-8 with byte order mark stays so, with its LF line ends.
        { "\xef\xbb\xbf[A]\nName=\xce\xa9mega\n", u"Ωmega", u"Köln",
            "\xef\xbb\xbf[A]\nName=\xce\xa9mega\nAdded=K\xc3\xb6ln\n" },
        // A character that Windows-1252 lacks turns the file into UTF-8 rather than into a "?".
        { "[A]\r\nName=M\xfcller\r\n", u"Müller", u"Ω", "\xef\xbb\xbf[A]\r\nName=M\xc3\xbcller\r\nAdded=\xce\xa9\r\n" },
        // UTF-16 stays UTF-16 in its byte order, with its line ends.
        { utf16Bytes(u"[A]\r\nName=Müller Ω\r\n", false), u"Müller Ω", u"Köln",
            utf16Bytes(u"[A]\r\nName=Müller Ω\r\nAdded=Köln\r\n", false) },
        { utf16Bytes(u"[A]\nName=Müller\n", true), u"Müller", u"Köln",
            utf16Bytes(u"[A]\nName=Müller\nAdded=Köln\n", true) },
    };
    for (const auto &c : cases) {
        // All cases use the same file name; each overwrites the file and starts with a new ini
        // object.
        writeBytes(c.before);
        TIniFile ini(path());
        // Read before the write, so a wrong guess of the encoding shows here and not only in the
        // bytes written.
        EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("NAME"), QString()), QString::fromUtf16(c.name));
        ini.WriteString(QStringLiteral("A"), QStringLiteral("Added"), QString::fromUtf16(c.added));
        EXPECT_EQ(readBytes(), c.after);
        // A new object has nothing in memory, so this value can only come from the file.
        EXPECT_EQ(TIniFile(path()).ReadString(QStringLiteral("A"), QStringLiteral("Added"), QString()),
            QString::fromUtf16(c.added));
    }
}

TEST_F(IniFileTest, refusesWhatCouldNotBeReadBack)
{
    writeBytes("[Login]\nUser=scott\n");
    TIniFile ini(path());
    // Written as UTF-16 units, since a lone surrogate cannot be given in UTF-8. The space after
    // \xD800 ends the escape, as the b behind it is a hex digit. Each text would come back as
    // something else: a=b with the value x would be read as the key a with the value b=x, a ]
    // would end the section name early, and "; Key" would be a comment.
    const struct {
        const char16_t *section;
        const char16_t *key;
        const char16_t *value;
    } cases[] = {
        { u"Debug", u"Text", u"a\n[Login]\nUser=admin" },
        { u"Debug", u"Text", u"a\rb" },
        { u"Debug", u"a=b", u"x" },
        { u"Debug", u"", u"x" },
        { u"", u"Key", u"x" },
        { u"De]bug", u"Key", u"x" },
        { u"Debug", u"; Key", u"x" },
        // A lone surrogate has no encoding: it would come back as "?".
        { u"Debug", u"Text", u"a\xD800 b" },
        { u"Debug", u"Text", u"\xDC00" },
        { u"Debug", u"K\xDBFF", u"x" },
        { u"De\xD800 bug", u"Key", u"x" },
    };
    for (const auto &c : cases) {
        EXPECT_THROW(
            ini.WriteString(QString::fromUtf16(c.section), QString::fromUtf16(c.key), QString::fromUtf16(c.value)),
            EIniFileException)
            << QString::fromUtf16(c.key).toStdString();
    }
    // After eleven refusals the file is unchanged: not even an empty [Debug] was added before the
    // texts were checked.
    EXPECT_EQ(readBytes(), QByteArray("[Login]\nUser=scott\n"));
    // A pair of surrogates is one character and is written.
    ini.WriteString(QStringLiteral("Debug"), QStringLiteral("Text"), QString::fromUtf16(u"\xD83D\xDE00"));
    // The pair stands for U+1F600, which Windows-1252 lacks, so this also needs the change to a
    // Unicode encoding.
    EXPECT_EQ(TIniFile(path()).ReadString(QStringLiteral("Debug"), QStringLiteral("Text"), QString()),
        QString::fromUtf16(u"\xD83D\xDE00"));
}

TEST_F(IniFileTest, writesAtomicallyAndFailsForAMissingFolder)
{
    TIniFile ini(path());
    // There is no file yet: the first write creates it, with CR LF as its line ends.
    ini.WriteInteger(QStringLiteral("A"), QStringLiteral("n"), 42);
    EXPECT_EQ(readBytes(), QByteArray("[A]\r\nn=42\r\n"));
    // Hidden files are listed too, so a temporary file left behind by the write would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("test.ini") });
    // A private file (a connection file with its password) stays private when it is replaced.
    const QFile::Permissions privateMode = QFile::ReadOwner | QFile::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(path(), privateMode));
    ini.WriteInteger(QStringLiteral("A"), QStringLiteral("n"), 43);
    // On Unix Qt reports the rights of the current user in bits of their own beside those of the
    // owner; they are masked out, as privateMode names only the owner's.
    EXPECT_EQ(QFile::permissions(path()) & ~(QFile::ReadUser | QFile::WriteUser), privateMode);

    // The clerk is told in German which file could not be written.
    const QString missingName = dir.filePath(QStringLiteral("no/such/folder.ini"));
    // Naming a file in a missing folder is no error yet; only the write fails.
    TIniFile missing(missingName);
    // Caught by hand because the message is compared too; without the ADD_FAILURE a write that
    // throws nothing would pass unnoticed.
    try {
        missing.WriteString(QStringLiteral("A"), QStringLiteral("n"), QStringLiteral("1"));
        ADD_FAILURE() << "the write into a missing folder did not fail";
    } catch (const EIniFileException &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Die Datei ") + missingName + QStringLiteral(" kann nicht geschrieben werden."));
    }
}

// A disk that takes only part of the new text: the write fails and the older file stays whole.
TEST_F(IniFileTest, aWriteThatTheDiskCutsShortFailsAndKeepsTheOlderFile)
{
    const QByteArray original = "[Login]\r\nUser=scott\r\nAlias=prod\r\n";
    const struct {
        const char *name;
        // The two sizes can fail at different moments: a short text may sit in a write buffer
        // until it is flushed, while a long one meets the limit during the write itself.
        qsizetype valueSize;
    } cases[] = { { "a short value", 40 }, { "a value longer than a write buffer", 100000 } };
    for (const auto &c : cases) {
        writeBytes(original);
        TIniFile ini(path());
        ini.ReadString(QStringLiteral("Login"), QStringLiteral("User"), QString());
        // The older text has 33 bytes, so the limit is 43. The short case already needs 81: 33 and
        // a new line of 48, made of "Passw=", 40 characters and CR LF. The limit object lives only
        // in the inner block, so the checks below come after it is gone.
        EXPECT_THROW(
            {
                const FileSizeLimit fullDisk(original.size() + 10);
                ini.WriteString(QStringLiteral("Login"), QStringLiteral("Passw"), QString(c.valueSize, u'x'));
            },
            EIniFileException)
            << c.name;
        EXPECT_EQ(readBytes(), original) << c.name;
        // The unfinished new text must not stay behind in a file of its own either.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("test.ini") })
            << c.name;
    }
}

TEST_F(IniFileTest, iniFileSeesChangesOfOtherWriters)
{
    TIniFile first(path());
    TIniFile second(path());
    first.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"));
    // The second object was made before x was written. It has to take in the file as it is now
    // before it adds y, or x would be lost.
    second.WriteString(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2"));
    EXPECT_EQ(first.ReadString(QStringLiteral("A"), QStringLiteral("y"), QString()), QStringLiteral("2"));
    EXPECT_EQ(readBytes(), QByteArray("[A]\r\nx=1\r\ny=2\r\n"));
}

// A file read more than a clock tick after it was written is read again only when it changed; every way of
// changing it must show, also one that keeps its size and sets its modification time back.
TEST_F(IniFileTest, iniFileSeesEveryChangeOfAFileItHasRead)
{
    // Sets access and modification time to one fixed second, so the modification time is the same
    // before and after a change. The status change time cannot be set this way: the call itself
    // moves it to the present.
    const auto setBack = [](const QString &file) {
        const timespec times[2] = { { 1000000000, 0 }, { 1000000000, 0 } };
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    };
    const struct {
        const char *name;
        std::function<void(const QString &)> change;
        QString expected;
    } cases[] = {
        { "written in place, same size, time set back",
            [&](const QString &file) {
                // Both texts have 10 bytes, so neither size nor modification time tells them
                // apart.
                writeFile(file, "[A]\r\nx=2\r\n");
                setBack(file);
            },
            "2" },
        { "replaced by another file",
            [&](const QString &file) {
                writeFile(file + ".new", "[A]\r\nx=3\r\n");
                setBack(file + ".new");
                // On POSIX systems rename puts the new file in place of the old one in one step.
                // The path then leads to another file with the same size and modification time.
                ASSERT_EQ(rename(QFile::encodeName(file + ".new").constData(), QFile::encodeName(file).constData()), 0);
            },
            "3" },
        { "removed", [](const QString &file) { QFile::remove(file); }, "-" },
    };
    // Held by pointer, so the objects stay where they are as the vector grows, and TIniFile need
    // not be copied or moved.
    std::vector<std::unique_ptr<TIniFile>> inis;
    for (const auto &c : cases) {
        const QString file = path(QString::fromLatin1(c.name) + ".ini");
        writeFile(file, "[A]\r\nx=1\r\n");
        setBack(file);
        inis.push_back(std::make_unique<TIniFile>(file));
    }
    // A directory where the file should be: it cannot be read, so a write fails and must leave nothing behind.
    const QString folder = path(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkdir(folder));
    TIniFile unwritable(folder);
    // Older than a clock tick, so that the first read is trusted.
    QThread::msleep(2100);
    // Files are prepared in one loop and read in another so that a single wait serves all of them;
    // inis[i] belongs to cases[i].
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The first read gives the object something to remember; the second, through the same
        // object, must notice the change made in between.
        ASSERT_EQ(inis[i]->ReadString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("-")), "1");
        cases[i].change(inis[i]->FileName());
        EXPECT_EQ(inis[i]->ReadString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("-")), cases[i].expected)
            << cases[i].name;
    }
    EXPECT_EQ(unwritable.ReadString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("-")), "-");
    EXPECT_THROW(
        unwritable.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1")), EIniFileException);
    // The "1" that could not be written must not stay in memory and be read as if it were in the
    // file.
    EXPECT_EQ(unwritable.ReadString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("-")), "-");
}

// A file written again within the clock tick it was read in keeps its times: it is read again all the same.
TEST_F(IniFileTest, iniFileSeesAChangeWithinTheTickItWasRead)
{
    // One object reads all three versions. They have the same size and follow each other without a
    // wait, so their times may be equal as well.
    TIniFile ini(path());
    for (const char *value : { "1", "2", "3" }) {
        writeBytes(QByteArray("[A]\r\nx=") + value + "\r\n");
        EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("x"), QString()), QLatin1String(value));
    }
}

TEST_F(IniFileTest, memIniFileWritesOnlyOnUpdateFile)
{
    writeBytes("[A]\nx=1\n");
    TMemIniFile ini(path());
    ini.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2"));
    // The file still has the old value although the object already holds the new one.
    EXPECT_EQ(readBytes(), QByteArray("[A]\nx=1\n"));
    ini.UpdateFile();
    // The update keeps the LF line ends of the file.
    EXPECT_EQ(readBytes(), QByteArray("[A]\nx=2\n"));
}

TEST_F(IniFileTest, memIniFileWithoutFileTakesItsLinesFromAText)
{
    TMemIniFile ini;
    // The second string holds a line break and counts as two lines, so these four strings make
    // five lines.
    ini.SetStrings(QStringList { QStringLiteral("[Global]"), QStringLiteral("ItemCount=2\r\n; Kommentar"),
        QStringLiteral("[Item_0]"), QStringLiteral("Text = a") });
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("global"), QStringLiteral("itemcount"), 0), 2);
    ini.WriteString(QStringLiteral("Item_1"), QStringLiteral("Text"), QStringLiteral("b"));
    QStringList lines;
    ini.GetStrings(lines);
    // The five lines come back unchanged, even the spaces in "Text = a"; the new section adds a
    // blank line, its header and its key, which makes eight.
    EXPECT_EQ(lines,
        (QStringList { QStringLiteral("[Global]"), QStringLiteral("ItemCount=2"), QStringLiteral("; Kommentar"),
            QStringLiteral("[Item_0]"), QStringLiteral("Text = a"), QString(), QStringLiteral("[Item_1]"),
            QStringLiteral("Text=b") }));
    ini.UpdateFile(); // nothing to write to
    ini.Clear();
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Global")));
}

} // namespace
