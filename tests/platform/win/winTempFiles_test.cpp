#include "platform/win/winTempFiles.h"

#include "tests/support/QtPrinters.h"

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
    for (const mode_t mode : { 0777, 0750, 0701 }) {
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), mode), 0);
        EXPECT_FALSE(isPrivateFolder(folder)) << std::oct << mode;
    }
}

} // namespace
