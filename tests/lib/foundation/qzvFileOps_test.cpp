/*
 * Exercises copying, deleting, moving and temporary files on a real file system, together with the
 * functions that turn errno into text. The fixture gives a test its own folder holding one source
 * file, and after a call the test compares content, permissions or the whole folder listing. Where
 * user messages matter, an InstalledScriptedIO is set up before the call and its recorded texts
 * are read afterwards. UndeletableFile supplies a file whose deletion fails, for a normal user or
 * for root.
 */
#include "lib/foundation/qzvFileOps.h"

#include "lib/foundation/MessageDlgCheck.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The expected messages join their lines with CR LF on Linux too.
const QString CRLF = QStringLiteral("\r\n");

class FileOpsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Has to be declared after dir, because members are initialised in declaration order and this
    // one calls dir.filePath().
    QString src = dir.filePath(QStringLiteral("quelle.txt"));

    void SetUp() override { writeFile(src, "Inhalt der Quelle"); }

    // Everything in the folder, so that a test sees left-over temporary files.
    QStringList entries() const
    {
        // Without Hidden, a left-over file whose name starts with a dot would go unseen. QDir
        // sorts by name by default, so expected lists are in name order.
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

// --- Copy --------------------------------------------------------------------------------------------------------

TEST_F(FileOpsTest, copiesContentModeAndTimeWithoutLeftovers)
{
    // An old time in whole seconds: it cannot be mistaken for the moment of copying, and no
    // fraction can be lost on the way.
    const QDateTime modified = QDateTime::fromString(QStringLiteral("2020-02-03T04:05:06"), Qt::ISODate);
    QFile source(src);
    // setFileTime() needs an open file, and ReadWrite, unlike WriteOnly, does not truncate the
    // content.
    ASSERT_TRUE(source.open(QIODevice::ReadWrite));
    ASSERT_TRUE(source.setFileTime(modified, QFileDevice::FileModificationTime));
    source.close();
    // On Unix the Owner and User flags both map to the owner bits, so this is mode 0600, narrower
    // than the 0644 a new file gets under the common umask 022.
    ASSERT_TRUE(QFile::setPermissions(src, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));

    const QString dest = dir.filePath(QStringLiteral("ziel.txt"));
    // Noted before the copy, so that a cursor changed during the call and not put back shows up.
    const TCursor cursor = ScreenCursor();
    EXPECT_TRUE(FileCopy(src, dest, true));
    EXPECT_EQ(ScreenCursor(), cursor);
    EXPECT_EQ(readFile(dest), QByteArray("Inhalt der Quelle"));
    EXPECT_EQ(QFileInfo(dest).lastModified(), modified);
    EXPECT_EQ(QFile::permissions(dest), QFile::permissions(src));
    EXPECT_EQ(entries(), (QStringList { QStringLiteral("quelle.txt"), QStringLiteral("ziel.txt") }));
}

// A target ending in a separator names a folder, and the source's file name is appended to it.
TEST_F(FileOpsTest, copiesIntoAFolderAndReplacesAReadOnlyTarget)
{
    const QString folder = dir.filePath(QStringLiteral("ziel"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString target = folder + QStringLiteral("/quelle.txt");
    writeFile(target, "alt");
    // Mode 0400 stops a normal user from opening the target for writing, yet the copy has to
    // replace it.
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadUser));
    EXPECT_TRUE(FileCopy(src, folder + u'/', false));
    EXPECT_EQ(readFile(target), QByteArray("Inhalt der Quelle"));
    EXPECT_TRUE(FileCopy(src, folder + u'\\', false));
}

TEST_F(FileOpsTest, twoNamesOfOneFileNeverLoseTheSource)
{
    // The folder must exist, since Linux resolves "sub/.." through the real folder and fails with
    // ENOENT otherwise.
    const QString sub = dir.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkdir(sub));
    const QString symlink = dir.filePath(QStringLiteral("verweis.txt"));
    ASSERT_TRUE(QFile::link(src, symlink));
    // A hard link has no link to resolve, so comparing canonical paths cannot reveal it; device
    // and inode numbers can.
    const QString hardlink = dir.filePath(QStringLiteral("zweitname.txt"));
    ASSERT_EQ(link(QFile::encodeName(src).constData(), QFile::encodeName(hardlink).constData()), 0);

    const QString spellings[] = {
        src,
        dir.path() + QStringLiteral("/./quelle.txt"),
        sub + QStringLiteral("/../quelle.txt"),
        symlink,
        hardlink,
    };
    InstalledScriptedIO io;
    // A copy that truncated its target first would empty the source here, and a move that deleted
    // the source afterwards would remove it. So the content is read back after both calls.
    for (const QString &dest : spellings) {
        EXPECT_TRUE(FileCopy(src, dest, true)) << dest.toStdString();
        EXPECT_EQ(readFile(src), QByteArray("Inhalt der Quelle")) << dest.toStdString();
        EXPECT_TRUE(FileMove(src, dest)) << dest.toStdString();
        EXPECT_EQ(readFile(src), QByteArray("Inhalt der Quelle")) << dest.toStdString();
    }
    // The folder of the source as target: the completed name is the source itself.
    EXPECT_TRUE(FileCopy(src, dir.path() + u'/', true));
    EXPECT_EQ(readFile(src), QByteArray("Inhalt der Quelle"));
    // Replacing the link by a regular copy of the file would pass the content checks above, so the
    // link itself is checked too.
    EXPECT_TRUE(QFileInfo(symlink).isSymLink());
    EXPECT_TRUE(io.messages().isEmpty());
}

TEST_F(FileOpsTest, aMissingSourceIsShownOnlyWithCheck)
{
    const QString missing = dir.filePath(QStringLiteral("fehlt.txt"));
    InstalledScriptedIO io;
    EXPECT_FALSE(FileCopy(missing, dir.filePath(QStringLiteral("x")), false));
    EXPECT_TRUE(io.messages().isEmpty());
    // Source and target are the same missing name: being the same file must not count as success
    // before the file is known to exist.
    EXPECT_FALSE(FileCopy(missing, missing, true));
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        QStringList { QStringLiteral("Die Datei ") + missing + QStringLiteral(" wurde nicht gefunden.") });
}

TEST_F(FileOpsTest, aFailedCopyShowsTheSystemsReasonAndLeavesNothingBehind)
{
    // The folder "fehlt" is not created, so the target cannot be either: ENOENT, which is 2 on
    // Linux and gives the "Fehler 2" in the message.
    const QString dest = dir.filePath(QStringLiteral("fehlt/ziel.txt"));
    InstalledScriptedIO io;
    EXPECT_FALSE(FileCopy(src, dest, false));
    EXPECT_TRUE(io.messages().isEmpty());
    EXPECT_FALSE(FileCopy(src, dest, true));
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        QStringList { QStringLiteral("Die Datei ") + src + QStringLiteral(" konnte nicht nach ") + dest
            + QStringLiteral(" kopiert werden.") + CRLF + QStringLiteral("Fehler 2: No such file or directory") });

    // A folder in the place of the target: the copy fails and no temporary file stays beside it.
    const QString folder = dir.filePath(QStringLiteral("ordner"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // Without a trailing separator the folder's name is not completed with "quelle.txt"; it stands
    // for the target itself.
    EXPECT_FALSE(FileCopy(src, folder, false));
    EXPECT_EQ(entries(), (QStringList { QStringLiteral("ordner"), QStringLiteral("quelle.txt") }));
}

// --- Delete and move -----------------------------------------------------------------------------------------------

// A file that this process cannot delete: in a folder without write access for a normal user, marked immutable
// for root. Undone when it goes out of scope.
class UndeletableFile {
public:
    // On Unix, deleting needs write access to the folder, not to the file, so a normal user is
    // stopped by mode 0500 on the folder. Root ignores these bits and needs the immutable
    // attribute, which not every file system offers; locked() tells whether it worked.
    explicit UndeletableFile(const QString &folder)
        : m_folder(folder)
        , m_path(folder + QStringLiteral("/fest.txt"))
    {
        // The file has to be written before the folder loses its write bit, after which nothing
        // can be created there.
        writeFile(m_path, "fest");
        QFile::setPermissions(m_path, QFile::ReadOwner);
        if (geteuid() != 0) {
            // The execute bit stays, because without it the file's path could not be reached and
            // it would look missing.
            m_locked = QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            return;
        }
        const int fd = open(QFile::encodeName(m_path).constData(), O_RDONLY);
        int flags = 0;
        // Reads the flags first so that the others are kept, adds the immutable bit through the
        // comma operator, then writes them back. The chain stops at the first step that fails.
        m_immutable = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
            && (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        m_locked = m_immutable;
        if (fd >= 0)
            close(fd);
    }
    // Must run before the fixture removes its folder, as an immutable file or a folder without
    // write access would stay behind.
    ~UndeletableFile()
    {
        if (m_immutable) {
            const int fd = open(QFile::encodeName(m_path).constData(), O_RDONLY);
            int flags = 0;
            if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                close(fd);
        }
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    bool locked() const { return m_locked; }
    const QString &path() const { return m_path; }

private:
    QString m_folder;
    QString m_path;
    bool m_locked = false;
    // Tells the destructor that the attribute was set and has to be cleared.
    bool m_immutable = false;
};

TEST_F(FileOpsTest, deleteIsTrueOnlyWhenTheFileIsGone)
{
    InstalledScriptedIO io;
    // A file that does not exist counts as gone.
    EXPECT_TRUE(FileDelete(dir.filePath(QStringLiteral("gibt es nicht"))));
    ASSERT_TRUE(QFile::setPermissions(src, QFile::ReadOwner));
    EXPECT_TRUE(FileDelete(src));
    EXPECT_FALSE(QFileInfo::exists(src));

    const QString folder = dir.filePath(QStringLiteral("gesperrt"));
    ASSERT_TRUE(QDir().mkdir(folder));
    {
        const UndeletableFile locked(folder);
        // Skipping returns from the test, but the checks above have run by then and the destructor
        // still restores the folder.
        if (!locked.locked())
            GTEST_SKIP() << "no way to make an undeletable file here";
        EXPECT_FALSE(FileDelete(locked.path()));
        EXPECT_FALSE(FileDeleteMsg(locked.path()));
        EXPECT_TRUE(QFileInfo::exists(locked.path()));
        // Two failed calls but one message: FileDelete() stays silent and FileDeleteMsg() reports.
        ASSERT_EQ(io.texts(QStringLiteral("Error")).size(), 1);
        // The error number is left open, since it differs: EACCES for the locked folder, EPERM for
        // the immutable file.
        EXPECT_TRUE(io.texts(QStringLiteral("Error"))
                        .at(0)
                        .startsWith(QStringLiteral("Die Datei ") + locked.path()
                            + QStringLiteral(" konnte nicht gelöscht werden.") + CRLF + QStringLiteral("Fehler ")));
    }
}

TEST_F(FileOpsTest, deletingALinkLeavesTheFileItPointsToAsItWas)
{
    // A read-only file elsewhere and a link to it in a folder that is cleaned up.
    ASSERT_TRUE(QFile::setPermissions(src, QFile::ReadOwner));
    const QString folder = dir.filePath(QStringLiteral("aufraeumen"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString symlink = QDir(folder).filePath(QStringLiteral("verweis.txt"));
    ASSERT_TRUE(QFile::link(src, symlink));
    // Changing permissions through a link acts on its target. A delete that first makes the file
    // writable would therefore alter the source, which this value lets the test notice.
    const QFile::Permissions before = QFile::permissions(src);

    EXPECT_TRUE(FileDelete(symlink));
    // isSymLink() looks at the link itself, whereas exists() would follow it.
    EXPECT_FALSE(QFileInfo(symlink).isSymLink());
    EXPECT_EQ(readFile(src), QByteArray("Inhalt der Quelle"));
    EXPECT_EQ(QFile::permissions(src), before);
    EXPECT_FALSE(QFile::permissions(src) & QFile::WriteOwner);
}

TEST_F(FileOpsTest, moveRenamesAndReplaces)
{
    const QString dest = dir.filePath(QStringLiteral("ziel.txt"));
    writeFile(dest, "alt");
    ASSERT_TRUE(QFile::setPermissions(dest, QFile::ReadOwner));
    EXPECT_TRUE(FileMove(src, dest));
    EXPECT_FALSE(QFileInfo::exists(src));
    EXPECT_EQ(readFile(dest), QByteArray("Inhalt der Quelle"));
    EXPECT_TRUE(FileMove(src, dest)); // nothing to move
    // The target folder is missing, so the move fails and must leave its source in place.
    EXPECT_FALSE(FileMove(dest, dir.filePath(QStringLiteral("fehlt/ziel.txt"))));
    EXPECT_TRUE(QFileInfo::exists(dest));
}

// --- Temporary files -------------------------------------------------------------------------------------------------

TEST_F(FileOpsTest, temporaryFilesArePrivate)
{
    const QString tempDir = GetTempDir(false);
    ASSERT_FALSE(tempDir.isEmpty());
    EXPECT_TRUE(tempDir.endsWith(u'/'));
    // Keeps the group and other bits alone: mode 0700 leaves nothing, while 0755 would leave four
    // of them set.
    EXPECT_EQ(QFile::permissions(tempDir)
            & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                | QFile::ExeOther),
        QFile::Permissions());

    const QString folder = dir.filePath(QStringLiteral("neu/tief"));
    // Neither "neu" nor "neu/tief" exists yet, so the first call has to create both; an empty
    // folder name means the folder from GetTempDir().
    const QString names[] = { GetTempFile(folder), GetTempFile(QString()) };
    for (const QString &name : names) {
        const QFileInfo info(name);
        ASSERT_TRUE(info.isFile()) << name.toStdString();
        EXPECT_TRUE(info.fileName().startsWith(u'$')) << name.toStdString();
        EXPECT_TRUE(info.fileName().endsWith(QStringLiteral(".tmp"))) << name.toStdString();
        EXPECT_EQ(info.size(), 0);
        // Qt reports the current user's rights beside the owner's, so the User bits are masked out
        // before comparing with 0600.
        EXPECT_EQ(
            QFile::permissions(name) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(name);
    }
    EXPECT_TRUE(names[0].startsWith(folder + QStringLiteral("/$")));
    EXPECT_TRUE(names[1].startsWith(tempDir + u'$'));
    // The files are created by the calls, so the second call finds the first name taken.
    EXPECT_NE(GetTempFile(folder), GetTempFile(folder));
}

TEST(qzvFileOps, lastSystemErrorText)
{
    // Set directly before the call, since other library calls may change errno.
    errno = ENOENT;
    EXPECT_EQ(LastWinErrorText(), QStringLiteral("No such file or directory"));
    errno = 0;
    EXPECT_EQ(LastWinErrorText(), QString());
}

TEST(qzvFileOps, ioResultTextReadsThePendingErrorOnce)
{
    // A code the system has no text for, such as 4711, falls back to "Fehler: " and the number.
    const struct {
        int code;
        QString text;
    } cases[] = {
        { 0, QString() },
        { ENOENT, QStringLiteral("No such file or directory") },
        { EACCES, QStringLiteral("Permission denied") },
        { 4711, QStringLiteral("Fehler: 4711") },
    };
    for (const auto &c : cases) {
        errno = c.code;
        EXPECT_EQ(IOResultText(), c.text) << c.code;
        EXPECT_EQ(errno, 0) << c.code;
        // The first call has cleared errno, so a second one finds no error: ENOENT gives its text
        // once, then an empty string.
        EXPECT_EQ(IOResultText(), QString()) << c.code;
    }

    // After a failed file operation.
    EXPECT_EQ(::open("/nonexistent/datei", O_RDONLY), -1);
    EXPECT_EQ(IOResultText(), ErrorMsg(ENOENT));
}

} // namespace
