#include "platform/win/ovkTmpStream.h"

#include "platform/core/Exception.h"
#include "platform/win/winTempFiles.h"
#include "tests/support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Every test gets a temporary folder of its own, so that the files of other programs do not count.
class TmpStreamTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    ScopedEnv tmpdir { "TMPDIR", QFile::encodeName(root.path()) };

    QStringList filesInPrivateFolder() const
    {
        return QDir(privateTempFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
};

TEST_F(TmpStreamTest, readsBackWhatWasWrittenAfterASeek)
{
    TovkTmpStream stream;
    ASSERT_TRUE(stream.isOpen());
    ASSERT_EQ(stream.write("0123456789"), 10);
    EXPECT_EQ(stream.size(), 10);
    ASSERT_TRUE(stream.seek(3));
    EXPECT_EQ(stream.read(4), QByteArray("3456"));
    ASSERT_TRUE(stream.seek(8));
    ASSERT_EQ(stream.write("ab"), 2);
    ASSERT_TRUE(stream.seek(0));
    EXPECT_EQ(stream.readAll(), QByteArray("01234567ab"));
}

TEST_F(TmpStreamTest, leavesNoFileInTheFolder)
{
    {
        TovkTmpStream stream;
        stream.write("data");
        // The name is gone while the stream still reads its data.
        EXPECT_TRUE(filesInPrivateFolder().isEmpty());
        stream.close();
    }
    EXPECT_TRUE(filesInPrivateFolder().isEmpty());
}

TEST_F(TmpStreamTest, cannotBeReopenedAfterClose)
{
    TovkTmpStream stream;
    stream.close();
    EXPECT_FALSE(stream.open(QIODevice::ReadWrite));
}

TEST_F(TmpStreamTest, aFolderThatCannotTakeTheFileRaises)
{
    // A plain file where the temporary folder should be: nothing can be created below it.
    const QString notAFolder = root.filePath(QStringLiteral("file"));
    QFile(notAFolder).open(QIODevice::WriteOnly);
    ScopedEnv blocked("TMPDIR", QFile::encodeName(notAFolder));
    try {
        TovkTmpStream stream;
        FAIL() << "no exception";
    } catch (const EovkException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to create temporary file"));
    }
}

TEST_F(TmpStreamTest, aPrivateFolderThatOthersCanEnterIsRefused)
{
    const QString folder = privateTempFolder();
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0755), 0);
    EXPECT_THROW(TovkTmpStream stream, EovkException);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
}

} // namespace
