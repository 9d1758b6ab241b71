// Copies in the temporary folder: in with the side file, back through ".tmp", failures in GloError and the log,
// and a folder that others may enter never used for them.
#include "lib/files/TempCopies.h"

#include "lib/files/Md5SideFiles.h"
#include "tests/lib/data/ExpLibTestSupport.h"
#include "tests/support/QtPrinters.h"

#include <QDir>

#include <unistd.h>

namespace {

// Checks how a file is moved to a temporary folder for work and back again. copyFileToTempPathInit
// changes the file name it is given to that of the copy and hands out the original name, which
// copyFileFromTempPath later needs to write the result back. Both are steered by the host
// parameters GloFileIOUseTempPath and GloTempPath, which the constructor sets for each test. The
// folder for the copies is not created there, so that tests can leave this to the code or prepare
// it with permissions of their own.
class TempCopies : public ExpLibTest {
protected:
    TempCopies()
    {
        QDir(dir.path()).mkpath(QStringLiteral("daten"));
        writeFile(original, "Inhalt");
        host->setGloParam(QStringLiteral("GloFileIOUseTempPath"), QStringLiteral("1"));
        host->setGloParam(QStringLiteral("GloTempPath"), copies + QLatin1Char('/'));
    }
    // Both paths are initialised before the constructor's body runs, which already uses them.
    const QString original = path(QStringLiteral("daten/x.trp"));
    const QString copies = path(QStringLiteral("kopien"));
};

TEST_F(TempCopies, WithoutTheSwitchTheFileStaysWhereItIs)
{
    host->setGloParam(QStringLiteral("GloFileIOUseTempPath"), QStringLiteral("0"));
    QString file = original;
    QString orig = QStringLiteral("unverändert");
    // With the switch off both calls report success and touch neither name; the way back does not
    // even mind that its target does not exist.
    EXPECT_TRUE(copyFileToTempPathInit(file, orig, true, true));
    EXPECT_EQ(file, original);
    EXPECT_EQ(orig, QStringLiteral("unverändert"));
    EXPECT_TRUE(copyFileFromTempPath(file, QStringLiteral("/anderswo/x.trp")));
    EXPECT_EQ(file, original);
}

TEST_F(TempCopies, TheFileAndItsSideFileGoToAPrivateFolderAndComeBackThroughTmp)
{
    // The side file has to exist before the copy is made, as it travels with the file.
    ASSERT_TRUE(writeMd5File(original));
    QString file = original;
    QString orig;
    ASSERT_TRUE(copyFileToTempPathInit(file, orig, true, true));
    EXPECT_EQ(orig, original);
    EXPECT_EQ(file, copies + QStringLiteral("/x.trp"));
    EXPECT_EQ(readFile(file), QByteArray("Inhalt"));
    EXPECT_EQ(readFile(file + QStringLiteral(".md5")), readFile(original + QStringLiteral(".md5")));
    // The folder was created for the copies: only the user may enter it.
    EXPECT_EQ(QFileInfo(copies).permissions() & (QFile::ReadOther | QFile::ReadGroup | QFile::ExeOther), 0);

    // Changing the copy shows that the way back carries the new content and does not just restore
    // the name.
    writeFile(file, "Bearbeitet");
    ASSERT_TRUE(copyFileFromTempPath(file, orig));
    // The name is an in and out value here as well: afterwards it points to the original again.
    EXPECT_EQ(file, original);
    EXPECT_EQ(readFile(original), QByteArray("Bearbeitet"));
    EXPECT_FALSE(QFile::exists(original + QStringLiteral(".tmp")));
}

TEST_F(TempCopies, AFolderThatOthersMayEnterIsNotUsed)
{
    QDir(dir.path()).mkpath(QStringLiteral("kopien"));
    // Opens an existing folder to others, so the code must turn to its own "tavek-" folder
    // instead.
    QFile::setPermissions(copies, QFile::permissions(copies) | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    QString file = original;
    QString orig;
    ASSERT_TRUE(copyFileToTempPathInit(file, orig, true, true));
    EXPECT_FALSE(file.startsWith(copies));
    EXPECT_TRUE(file.startsWith(dir.path() + QStringLiteral("/tavek-"))) << file.toStdString();
    EXPECT_EQ(readFile(file), QByteArray("Inhalt"));
}

// Someone else made the private folder first and GloTempPath is open to others: there is no folder for copies,
// and a bare name would copy into, or delete from, the working folder, here the original's own.
TEST_F(TempCopies, WithoutAPrivateFolderNothingIsCopiedOrDeleted)
{
    QDir(dir.path()).mkpath(QStringLiteral("kopien"));
    QFile::setPermissions(copies, QFile::permissions(copies) | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    const QString taken = dir.path() + QStringLiteral("/tavek-") + QString::number(getuid());
    // A plain file takes the name of the fallback folder, which ends in the user id, so that
    // folder cannot be made.
    writeFile(taken, "kein Ordner");
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(path(QStringLiteral("daten"))));
    // With true a copy would be written, with false an old copy would be deleted; neither may
    // touch x.trp in the working folder.
    for (const bool copy : { true, false }) {
        QString file = original;
        QString orig;
        EXPECT_FALSE(copyFileToTempPathInit(file, orig, copy, true)) << copy;
        EXPECT_EQ(readFile(original), QByteArray("Inhalt")) << copy;
        EXPECT_EQ(QDir(path(QStringLiteral("daten"))).entryList(QDir::Files), QStringList { QStringLiteral("x.trp") });
        EXPECT_TRUE(host->GloParam(QStringLiteral("GloError"), QString())
                        .startsWith(QStringLiteral("Fehler beim Erzeugen der Temporär-Datei ")));
    }
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(working);
}

TEST_F(TempCopies, AMissingFileFailsOnlyWhenItMustExist)
{
    QString file = path(QStringLiteral("daten/fehlt.trp"));
    QString orig;
    // The last flag says whether the file must exist. Without it a missing file is a success and
    // leaves no log entry.
    EXPECT_TRUE(copyFileToTempPathInit(file, orig, true, false));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(host->logEntries().isEmpty());

    // The first call may have changed the name to that of the copy, so it is set again.
    file = path(QStringLiteral("daten/fehlt.trp"));
    EXPECT_FALSE(copyFileToTempPathInit(file, orig, true, true));
    // The message names the copy that could not be made; the log entry holds the source in Info1
    // and the copy in Info2.
    EXPECT_TRUE(host->GloParam(QStringLiteral("GloError"), QString())
                    .startsWith(QStringLiteral("Fehler beim Erzeugen der Temporär-Datei ") + copies
                        + QStringLiteral("/fehlt.trp:\r\n")));
    ASSERT_EQ(host->logEntries().size(), 1);
    const MemoryLogEntry entry = host->logEntries().first();
    EXPECT_EQ(entry.Code, QStringLiteral("FILE_ERR"));
    EXPECT_EQ(entry.Bez, QStringLiteral("copyFileToTempPathInit: Fehler beim Kopieren der Datei"));
    EXPECT_EQ(entry.Info1, path(QStringLiteral("daten/fehlt.trp")));
    EXPECT_EQ(entry.Info2, copies + QStringLiteral("/fehlt.trp"));
}

TEST_F(TempCopies, WithoutCopyingAnOldCopyIsDeleted)
{
    QDir(dir.path()).mkpath(QStringLiteral("kopien"));
    // Only the owner may have access, otherwise the folder would be refused and the old copy in it
    // never reached.
    QFile::setPermissions(copies, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(copies + QStringLiteral("/x.trp"), "alt");
    QString file = original;
    QString orig;
    EXPECT_TRUE(copyFileToTempPathInit(file, orig, false, false));
    // The name still moves to the temporary folder, so the caller can create a new file there.
    EXPECT_EQ(file, copies + QStringLiteral("/x.trp"));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(readFile(original), QByteArray("Inhalt"));
}

} // namespace
