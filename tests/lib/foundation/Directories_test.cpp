/*
 * Works on real folders below a temporary directory, which is removed with its content at the end,
 * and feeds the answers to questions through a scripted service. A plain file standing where a
 * folder is needed provokes the failures, so they do not depend on access rights.
 */
#include "lib/foundation/Directories.h"
#include "tests/support/ScriptedIO.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Directories, DirectoriesAreCreatedLevelByLevel)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString nested = temp.filePath(QStringLiteral("a/b/c"));
    EXPECT_TRUE(CreateDirLevels(nested));
    EXPECT_TRUE(QDir(nested).exists());
    EXPECT_TRUE(CreateDirLevels(nested + u'/')); // existing levels are fine

    QFile file(temp.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A file cannot contain a folder, so the level below it cannot be created.
    EXPECT_FALSE(CreateDirLevels(temp.filePath(QStringLiteral("file/sub"))));

    EXPECT_TRUE(IsDriveRoot(QStringLiteral("c:"), QStringLiteral("C:")));
    // Case, the leading blank and the trailing slash make no difference.
    EXPECT_TRUE(IsDriveRoot(QStringLiteral(" C:/"), QStringLiteral("c:")));
    EXPECT_FALSE(IsDriveRoot(QStringLiteral("C:/daten"), QStringLiteral("C:")));
    EXPECT_FALSE(IsDriveRoot(QStringLiteral("C:"), QString()));
}

TEST(Directories, EnsureDirectoryAsksAndReports)
{
    InstalledScriptedIO io;
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());

    // The folder exists, so nothing is asked although both flags are set.
    EXPECT_TRUE(EnsureDirectory(temp.path(), true, true));
    EXPECT_TRUE(io.questions().isEmpty());

    const QString missing = temp.filePath(QStringLiteral("neu/tiefer"));
    // Queued before the call, because the question is asked and answered inside it.
    io.answer(1); // No
    EXPECT_FALSE(EnsureDirectory(missing, true, true));
    ASSERT_EQ(io.questions().size(), 1);
    EXPECT_EQ(io.questions().at(0).text,
        QStringLiteral("Das Verzeichnis '") + missing + QStringLiteral("' existiert nicht. Wollen Sie es anlegen?"));
    EXPECT_FALSE(QDir(missing).exists());

    io.answer(0); // Yes
    // Yes creates both missing levels, "neu" and "tiefer".
    EXPECT_TRUE(EnsureDirectory(missing, true, true));
    EXPECT_TRUE(QDir(missing).exists());

    QFile file(temp.filePath(QStringLiteral("datei")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString blocked = temp.filePath(QStringLiteral("datei/sub"));
    EXPECT_FALSE(EnsureDirectory(blocked, false, true));
    // The last argument decides about the message: both calls fail, but the list below holds one
    // error, from the call with true.
    EXPECT_FALSE(EnsureDirectory(blocked, false, false));
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        QStringList({ QStringLiteral("Verzeichnis '") + blocked + QStringLiteral("' kann nicht erstellt werden.") }));

    EXPECT_FALSE(EnsureDirectory(QStringLiteral("Q:"), false, true));
    // The service keeps the earlier error, so the newest is taken with last(); a missing drive has
    // its own wording.
    EXPECT_EQ(io.texts(QStringLiteral("Error")).last(), QStringLiteral("Laufwerk oder Freigabe 'Q:' existiert nicht."));
}
