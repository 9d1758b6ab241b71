/*
 * Checks the replacement of a file by way of a temporary one. replaceFileByWriter passes the
 * temporary file's name to a callback, which fills the file and returns an empty string, or the
 * reason why it failed. On success the new content stands under the target's name; on failure the
 * target keeps its old content. The outcome names the step that failed, and no temporary file
 * stays in the folder.
 */
#include "platform/win/winReplaceFile.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

namespace {

class ReplaceFile : public ::testing::Test {
protected:
    // Everything in the folder but the target: temporary files must not stay behind.
    QStringList leftovers() const
    {
        // Hidden is needed to see temporary files whose names begin with a dot.
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("liste.xml"));
        return names;
    }

    // Declared before target, whose initial value is built from this folder's path.
    QTemporaryDir dir;
    QString target = dir.filePath(QStringLiteral("liste.xml"));
};

// The temporary file is private while it is written; the file in the target's place is not.
TEST_F(ReplaceFile, ANewFileGetsTheModeOfTheUmaskAndAReplacedOneKeepsItsMode)
{
    struct Case {
        int oldMode; // -1: no file
        unsigned mask;
        int mode;
    };
    // Without an older file the mode is 0666 less the umask: 022 gives 0644, 077 gives 0600. With
    // an older file the umask has no say: 0664 stays 0664 under 022.
    const Case cases[] = {
        { -1, 022, 0644 },
        { -1, 002, 0664 },
        { -1, 077, 0600 },
        { 0664, 022, 0664 },
        { 0640, 002, 0640 },
        { 0600, 0, 0600 },
    };
    for (const Case &c : cases) {
        QFile::remove(target);
        if (c.oldMode >= 0) {
            writeFile(target, "alt");
            ASSERT_TRUE(QFile::setPermissions(target, QFile::Permissions()));
            ASSERT_EQ(chmod(QFile::encodeName(target).constData(), mode_t(c.oldMode)), 0);
        }
        const ScopedUmask mask(c.mask);
        int tempMode = 0;
        const FileReplaceOutcome outcome = replaceFileByWriter(target, [&](const QString &temp) {
            // The mode has to be read inside the writer, since the temporary file is gone from its
            // name afterwards. It must be 0600 in every case, even with a umask of 0.
            tempMode = fileMode(temp);
            writeFile(temp, "neu");
            return QString();
        });
        EXPECT_TRUE(outcome.ok()) << outcome.reason.toStdString();
        EXPECT_EQ(tempMode, 0600);
        EXPECT_EQ(readFile(target), "neu");
        EXPECT_EQ(fileMode(target), c.mode) << std::oct << c.oldMode << " " << c.mask;
        EXPECT_EQ(leftovers(), QStringList());
    }
}

TEST_F(ReplaceFile, AFailedWriteKeepsTheOlderFileAndLeavesNothing)
{
    writeFile(target, "alt");
    const FileReplaceOutcome outcome = replaceFileByWriter(target, [](const QString &temp) {
        // Writes something before it fails, so that there is a half-filled temporary file to clear
        // away.
        writeFile(temp, "halb");
        return QStringLiteral("Platte voll");
    });
    EXPECT_EQ(outcome.step, FileReplaceOutcome::Writing);
    EXPECT_EQ(outcome.reason, QStringLiteral("Platte voll"));
    EXPECT_EQ(readFile(target), "alt");
    EXPECT_EQ(leftovers(), QStringList());
}

// Writers that produce a file of their own elsewhere move it into the temporary file's place.
TEST_F(ReplaceFile, AFileTheWriterPutInTheTemporaryFilesPlaceGetsTheMode)
{
    writeFile(target, "alt");
    ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0664), 0);
    const QString own = dir.filePath(QStringLiteral("eigen"));
    const FileReplaceOutcome outcome = replaceFileByWriter(target, [&](const QString &temp) {
        writeFile(own, "eigen");
        chmod(QFile::encodeName(own).constData(), 0600);
        // The rename puts a different file, with mode 0600, under the temporary name. The target
        // can only end up with 0664 if the mode is given to the file found there after the writer
        // has returned.
        return std::rename(QFile::encodeName(own).constData(), QFile::encodeName(temp).constData()) == 0
            ? QString()
            : QStringLiteral("rename");
    });
    EXPECT_TRUE(outcome.ok()) << outcome.reason.toStdString();
    EXPECT_EQ(readFile(target), "eigen");
    EXPECT_EQ(fileMode(target), 0664);
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(ReplaceFile, AMissingFolderGivesNoTemporaryFileAndCallsNoWriter)
{
    bool called = false;
    const FileReplaceOutcome outcome
        = replaceFileByWriter(dir.filePath(QStringLiteral("fehlt/liste.xml")), [&](const QString &) {
              called = true;
              return QString();
          });
    EXPECT_EQ(outcome.step, FileReplaceOutcome::NoTempFile);
    // The missing folder "fehlt" is not created; the caller gets a reason although no writer ran.
    EXPECT_FALSE(outcome.reason.isEmpty());
    EXPECT_FALSE(called);
}

} // namespace
