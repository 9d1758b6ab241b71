/*
 * Tests the helpers on real files in temporary folders and on texts in memory. The fixture writes
 * a fresh app.ini before each test, and HeldLock stands for another user of that file by locking
 * it through a descriptor of its own. Locks are taken within the test process itself, so the kind
 * of lock decides what a check can see.
 */
#include "sys/ovksys/SysLibHelpers.h"

#include "lib/foundation/qzvFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Another open of the file that holds a write lock of the given kind while it lives.
class HeldLock {
public:
    // A failed open or lock does not throw; the test has to ask locked() before it relies on the
    // lock.
    HeldLock(const QString &fileName, int command)
        : m_fd(::open(QFile::encodeName(fileName).constData(), O_RDWR | O_CLOEXEC))
    {
        // The zeroed start and length, counted from the beginning, cover the whole file however
        // long it grows. F_OFD_SETLK also requires l_pid to be 0.
        struct flock lock { };
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        m_locked = m_fd >= 0 && ::fcntl(m_fd, command, &lock) == 0;
    }
    ~HeldLock()
    {
        // Closing the descriptor releases the lock of either kind.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool locked() const { return m_locked; }

private:
    int m_fd;
    bool m_locked = false;
};

class SysLibHelpers : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        writeFile(file, "[App]\r\n");
    }
    QTemporaryDir dir;
    // Initialised from dir, so it must stay declared after it.
    const QString file = dir.filePath(QStringLiteral("app.ini"));
};

} // namespace

TEST_F(SysLibHelpers, AFreeOrMissingFileIsWritableExclusive)
{
    EXPECT_TRUE(FileIsWritableExclusive(file));
    // A file that does not exist yet counts as writable.
    EXPECT_TRUE(FileIsWritableExclusive(dir.filePath(QStringLiteral("fehlt.ini"))));
    // Checking takes no lock that stays.
    EXPECT_TRUE(FileIsWritableExclusive(file));
}

TEST_F(SysLibHelpers, AFileLockedByAnotherOpenIsNotWritableExclusive)
{
    // Classic F_SETLK locks of one process do not conflict with each other, but a classic lock and
    // an open-file-description lock do. A check that tried only F_SETLK would therefore miss the
    // second round.
    for (const int command : { F_OFD_SETLK, F_SETLK }) {
        // Goes at the end of each round, so the next lock and the check after the loop find the
        // file free.
        const HeldLock other(file, command);
        ASSERT_TRUE(other.locked()) << command;
        EXPECT_FALSE(FileIsWritableExclusive(file)) << command;
    }
    EXPECT_TRUE(FileIsWritableExclusive(file));
}

TEST_F(SysLibHelpers, AFolderIsNotWritableExclusive)
{
    EXPECT_FALSE(FileIsWritableExclusive(dir.path()));
}

TEST_F(SysLibHelpers, WriteIniIntWritesTheDecimalTextAndReportsAFailedWrite)
{
    const InstalledScriptedIO io;
    EXPECT_TRUE(WriteIniInt(file, QStringLiteral("Options"), QStringLiteral("CommandTimeout"), -45));
    // The new section is appended behind a blank line, and the existing one stays as it was.
    EXPECT_EQ(readFile(file), QByteArray("[App]\r\n\r\n[Options]\r\nCommandTimeout=-45\r\n"));

    // A folder in the file's place cannot be rewritten, not even by root.
    const QString folder = dir.filePath(QStringLiteral("ordner.ini"));
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_FALSE(WriteIniInt(folder, QStringLiteral("Options"), QStringLiteral("CommandTimeout"), 1));
    // The failure is reported to the user as well as returned.
    EXPECT_FALSE(io.messages().isEmpty());
}

TEST(AnsiBufferToStr, DecodesByTheByteOrderMark)
{
    EXPECT_EQ(AnsiBufferToStr(nullptr), QString());
    // Without a mark the bytes are Windows-1252, where FC is ü and 80 is the euro sign. With the
    // mark EF BB BF they are UTF-8, and the mark itself does not appear in the result.
    EXPECT_EQ(AnsiBufferToStr("M\xFCller \x80"), QString::fromUtf8("Müller €"));
    EXPECT_EQ(AnsiBufferToStr("\xEF\xBB\xBFM\xC3\xBCller"), QString::fromUtf8("Müller"));
}

TEST(AnsiBufferToStr, TheSameTextInBothFormsGivesTheSameStringAndUnmarkedUtf8IsReadAsAnsi)
{
    struct Case {
        const char *bytes;
        const char *text; // UTF-8
    };
    const Case cases[] = {
        { "", "" },
        { "\xEF\xBB\xBF", "" },
        { "\xC4\xD6\xDC\xE4\xF6\xFC\xDF \x80 5", "ÄÖÜäöüß € 5" },
        { "\xEF\xBB\xBF\xC3\x84\xC3\x96\xC3\x9C\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F \xE2\x82\xAC 5", "ÄÖÜäöüß € 5" },
        // Without the mark the UTF-8 bytes of "ü" and "€" are read one by one in Windows-1252.
        { "M\xC3\xBCller \xE2\x82\xAC", "MÃ¼ller â‚¬" },
        // A mark that is not at the start is just three characters.
        { "x\xEF\xBB\xBF", "xï»¿" },
        // Characters that Windows-1252 lacks come only through the marked form.
        { "\xEF\xBB\xBF\xCE\xA9\xC5\x82", "Ωł" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(AnsiBufferToStr(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

TEST(zeroText, ZeroesTheCharactersOfAnUnsharedTextInPlaceAndLeavesASharedOne)
{
    QString password = QString::fromUtf8("Geheim€123");
    // Makes the text the only owner of its characters, which is the condition for zeroing them.
    password.detach();
    // constData does not detach, so the pointer can show that zeroText worked on the same memory.
    const QChar *characters = password.constData();
    zeroText(password);
    EXPECT_EQ(password.constData(), characters) << "no copy is made";
    // The euro sign is one QChar, which makes 6 + 1 + 3 = 10.
    EXPECT_EQ(password, QString(10, QChar(0)));

    QString first = QString::fromUtf8("Geheim123");
    // The copy shares its characters with first; zeroing them in place would wipe second too.
    const QString second = first;
    zeroText(first);
    EXPECT_EQ(first, QStringLiteral("Geheim123"));
    EXPECT_EQ(second, QStringLiteral("Geheim123"));
}

TEST_F(SysLibHelpers, DeleteFilesByMaskDeletesOnlyMatchingFiles)
{
    QTemporaryDir folder;
    writeFile(folder.filePath(QStringLiteral("a.trp")), "x");
    writeFile(folder.filePath(QStringLiteral("B.TRP")), "x");
    writeFile(folder.filePath(QStringLiteral("a.trp.md5")), "x");
    // The mask ignores case, so B.TRP goes, and it must match the whole name, so a.trp.md5 stays.
    EXPECT_TRUE(DeleteFilesByMask(folder.path(), QStringLiteral("*.trp")));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList { QStringLiteral("a.trp.md5") });
    // Nothing left to delete is a success.
    EXPECT_TRUE(DeleteFilesByMask(folder.path(), QStringLiteral("*.trp")));
}

TEST_F(SysLibHelpers, AConnectionFileIsOracleUnlessItSaysOtherwise)
{
    QTemporaryDir folder;
    // A file that says nothing counts as Oracle, Oracle=0 turns that off, and UseUdl=1 wins even
    // over Oracle=1.
    const std::pair<const char *, bool> cases[] = {
        { "[Login]\r\nUser=x\r\n", true },
        { "[Login]\r\nOracle=0\r\n", false },
        { "[Login]\r\nUseUdl=1\r\nOracle=1\r\n", false },
    };
    for (const auto &[text, oracle] : cases) {
        const QString file = folder.filePath(QStringLiteral("conn.ini"));
        writeFile(file, text);
        EXPECT_EQ(IsOracleConnIni(file), oracle) << text;
    }
}
