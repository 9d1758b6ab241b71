#include "platform/win/winTempFiles.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(isPrivateFolder, onlyARealFolderThatNobodyElseCanEnter)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder = temp.filePath("folder");
    const QString file = temp.filePath("file");
    const QString link = temp.filePath("link");
    ASSERT_EQ(mkdir(QFile::encodeName(folder).constData(), 0700), 0);
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    ASSERT_EQ(symlink(QFile::encodeName(folder).constData(), QFile::encodeName(link).constData()), 0);

    EXPECT_TRUE(isPrivateFolder(folder));
    EXPECT_FALSE(isPrivateFolder(link));
    EXPECT_FALSE(isPrivateFolder(file));
    EXPECT_FALSE(isPrivateFolder(temp.filePath("missing")));
    // A trailing "/" or "/." makes the system follow a link: the name still stands for the link itself (a folder
    // setting is checked with its "/").
    for (const char *tail : { "/", "//", "/." }) {
        EXPECT_TRUE(isPrivateFolder(folder + tail)) << tail;
        EXPECT_FALSE(isPrivateFolder(link + tail)) << tail;
    }
    for (const mode_t mode : { 0777, 0750, 0701 }) {
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), mode), 0);
        EXPECT_FALSE(isPrivateFolder(folder)) << std::oct << mode;
    }
}

TEST(privateTempFolder, followsTheTemporaryFolderNamedAtEachCall)
{
    const QString name = QStringLiteral("/tavek-") + QString::number(getuid());
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    {
        const ScopedEnv tmp("TMPDIR", QFile::encodeName(first.path()));
        EXPECT_EQ(privateTempFolder(), QDir(first.path()).canonicalPath() + name);
        EXPECT_EQ(privateTempFolder(), QDir(first.path()).canonicalPath() + name);
    }
    const ScopedEnv tmp("TMPDIR", QFile::encodeName(second.path()));
    EXPECT_EQ(privateTempFolder(), QDir(second.path()).canonicalPath() + name);
    // A folder that others can enter meanwhile is refused at the next call.
    ASSERT_EQ(chmod(QFile::encodeName(privateTempFolder()).constData(), 0755), 0);
    EXPECT_EQ(privateTempFolder(), "");
}

// The private folder is refused when someone else made it first; a temporary file asked for there (a mail draft,
// a report template) must then not land in the working folder, where others may read it.
TEST(createTempFile, noFolderGivesNoFile)
{
    QTemporaryDir tmp;
    QTemporaryDir work;
    ASSERT_TRUE(tmp.isValid() && work.isValid());
    const ScopedEnv tmpDir("TMPDIR", QFile::encodeName(tmp.path()));
    const QString taken = tmp.filePath(QStringLiteral("tavek-") + QString::number(getuid()));
    ASSERT_EQ(mkdir(QFile::encodeName(taken).constData(), 0755), 0);
    ASSERT_EQ(privateTempFolder(), "");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    int fd = -1;
    const QString name = createTempFile(privateTempFolder(), QStringLiteral("$"), QStringLiteral(".eml"), &fd);
    QDir::setCurrent(before);
    if (fd >= 0)
        close(fd);
    EXPECT_EQ(name, "");
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

} // namespace
