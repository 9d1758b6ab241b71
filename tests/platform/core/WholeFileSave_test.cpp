/*
 * Saves over an existing file while a size limit stands in for a full disk, then again without the
 * limit, and checks that the file holds either the old or the new content in full.
 */
#include "platform/core/WholeFileSave.h"

#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray contentOf(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(WholeFileSave, ReplacesTheFileOnlyWhenEveryByteReachedTheDisk)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Adressen.txt"));
    const QByteArray older = "Müller\r\n";
    const struct {
        const char *name;
        qsizetype size;
    } cases[] = { { "a text within one write buffer", 200 }, { "a text beyond a write buffer", 100000 } };
    for (const auto &c : cases) {
        ASSERT_TRUE(saveWholeFile(name, older));
        const QByteArray newer(c.size, 'x');
        QString error;
        bool saved = true;
        {
            // The limit lies 10 bytes above the old content, so both sizes exceed it. It must end
            // with this block, or the second save would fail too.
            const FileSizeLimit fullDisk(older.size() + 10);
            saved = saveWholeFile(name, newer, &error);
        }
        EXPECT_FALSE(saved) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_EQ(contentOf(name), older) << c.name;
        // Hidden files are listed as well, so a temporary file left behind by the failed save
        // would show.
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("Adressen.txt") })
            << c.name;

        EXPECT_TRUE(saveWholeFile(name, newer)) << c.name;
        EXPECT_EQ(contentOf(name), newer) << c.name;
    }
}

TEST(WholeFileSave, ReportsAFolderThatDoesNotExist)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(saveWholeFile(dir.filePath(QStringLiteral("fehlt/x.txt")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}
