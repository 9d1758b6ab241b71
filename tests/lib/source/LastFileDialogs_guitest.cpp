// The open and save dialogs with memory, answered by the test: where they start, what they propose, where the
// chosen file is remembered.
#include "lib/source/LastFileDialogs.h"

#include "lib/foundation/qzvFiles.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedHost.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// What a file dialog showed when it came up.
struct Shown {
    QString dir;
    QString name;
};

// Answers the next file dialog with File (cancels for a null text) and tells what it showed.
void answerFileDialog(const QString &File, Shown &Seen)
{
    // The handler must be set before the dialog function is called, because that call returns only
    // once the dialog is answered. File is copied, but Seen is held by reference and has to live
    // until then.
    onNextDialog([File, &Seen](QDialog *Dialog) {
        auto *files = qobject_cast<QFileDialog *>(Dialog);
        // On a dialog of another type the assertion leaves the handler at once, so that dialog
        // gets no answer from here.
        ASSERT_NE(files, nullptr);
        Seen.dir = files->directory().absolutePath();
        // This is the object name of the edit inside Qt's own file dialog; where it is not found,
        // the name stays a null text.
        auto *nameEdit = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        Seen.name = nameEdit ? nameEdit->text() : QString();
        if (File.isNull()) {
            files->reject();
            return;
        }
        files->selectFile(File);
        // accept is a protected slot of QFileDialog, so it is invoked by name through the meta
        // object.
        QMetaObject::invokeMethod(files, "accept");
    });
}

// Each test gets a temporary directory with the folders alt, start and neu, so the folder a dialog
// shows tells where it came from: the remembered file, the arguments or the choice. What is
// remembered lies in the host's parameters, or in user.ini when no user is logged on.
class LastFileDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char *folder : { "alt", "start", "neu" })
            QDir(dir.path()).mkdir(QString::fromLatin1(folder));
        for (const char *file : { "alt/a.txt", "neu/b.txt", "start/c.txt" }) {
            QFile f(path(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // The object name is the key under which a form's files are remembered; the helpers below
        // use the same one.
        form.setObjectName(QStringLiteral("frmTest"));
        host->setGloParam(QStringLiteral("GloUserSID"), QStringLiteral("5"));
        host->setGloParam(QStringLiteral("GloIniFile"), path("user.ini"));
    }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString remembered(const char *ident) const
    {
        // The default is empty, so an entry that was never stored reads as an empty text.
        return host->GetParam(
            QStringLiteral("Forms"), QStringLiteral("frmTest"), QString::fromLatin1(ident), QString());
    }
    void remember(const char *ident, const QString &file) const
    {
        host->setParam(QStringLiteral("Forms"), QStringLiteral("frmTest"), QString::fromLatin1(ident), file);
    }

    QTemporaryDir dir;
    ScopedHost host;
    QWidget form;
};

TEST_F(LastFileDialogs, OpenWithoutFileNameProposesTheLastFileAndRemembersTheChosenOne)
{
    // Without an identifier argument the entry is named after the title: Lastfile plus Daten. As
    // no file name is passed either, this entry wins over the start folder.
    remember("LastfileDaten", path("alt/a.txt"));
    Shown seen;
    answerFileDialog(path("neu/b.txt"), seen);
    QString result;
    OpenDialogLastFile(&form, QStringLiteral("Daten"), path("start"), QString(), QStringLiteral("Texte"),
        QStringLiteral("txt"), result);
    EXPECT_EQ(seen.dir, path("alt"));
    EXPECT_EQ(seen.name, "a.txt");
    EXPECT_EQ(result, path("neu/b.txt"));
    EXPECT_EQ(remembered("LastfileDaten"), path("neu/b.txt"));
}

TEST_F(LastFileDialogs, OpenStartsWhereTheArgumentsSay)
{
    struct Case {
        const char *initialDir;
        const char *fileName;
        bool keepFolder;
        const char *dir;
        const char *name;
    };
    // In the first case folder and name both come from the arguments. In the second the folder is
    // missing, so alt is taken from the remembered file while the name c.txt stays. In the third
    // keepFolder prefers alt although start is given twice, and the path is cut down to c.txt.
    const Case cases[] = {
        { "start", "c.txt", false, "start", "c.txt" },
        { "", "c.txt", false, "alt", "c.txt" },
        { "start", "start/c.txt", true, "alt", "c.txt" },
    };
    for (const Case &c : cases) {
        // The entry is written anew for each case, so that none depends on the one before.
        remember("LastfileX", path("alt/a.txt"));
        Shown seen;
        answerFileDialog(QString(), seen);
        // The result starts filled to show that cancelling empties it, while the remembered file
        // stays.
        QString result = QStringLiteral("alt");
        // The temporary directory is known only at run time, so the cases hold relative names that
        // are completed here.
        OpenDialogLastFile(&form, QStringLiteral("Titel"), *c.initialDir ? path(c.initialDir) : QString(),
            QString::fromLatin1(c.fileName).startsWith("start/") ? path(c.fileName) : QString::fromLatin1(c.fileName),
            QStringLiteral("Texte"), QStringLiteral("txt"), QStringLiteral("X"), nullptr, c.keepFolder, result);
        EXPECT_EQ(seen.dir, path(c.dir)) << c.fileName;
        EXPECT_EQ(seen.name, QString::fromLatin1(c.name)) << c.fileName;
        EXPECT_EQ(result, "") << "cancelled";
        EXPECT_EQ(remembered("LastfileX"), path("alt/a.txt"));
    }
}

TEST_F(LastFileDialogs, OpenWithoutOwnerNeitherReadsNorStores)
{
    remember("LastfileDaten", path("alt/a.txt"));
    Shown seen;
    answerFileDialog(path("neu/b.txt"), seen);
    QString result;
    // Without an owner there is no form name to look under: the arguments decide, and the existing
    // entry is neither shown nor overwritten.
    OpenDialogLastFile(nullptr, QStringLiteral("Daten"), path("start"), QStringLiteral("c.txt"),
        QStringLiteral("Texte"), QStringLiteral("txt"), result);
    EXPECT_EQ(seen.dir, path("start"));
    EXPECT_EQ(result, path("neu/b.txt"));
    EXPECT_EQ(remembered("LastfileDaten"), path("alt/a.txt"));
}

TEST_F(LastFileDialogs, OpenWithoutLoggedOnUserKeepsTheLastFileInTheIniFile)
{
    // The user id -1 stands for nobody logged on. Both stores are filled with different files, so
    // the folder alt proves that the ini file was read, and the unchanged parameter that only the
    // ini file was written.
    host->setGloParam(QStringLiteral("GloUserSID"), QStringLiteral("-1"));
    writeIni(path("user.ini"), QStringLiteral("frmTest"), QStringLiteral("LastfileDaten"), path("alt/a.txt"));
    remember("LastfileDaten", path("start/c.txt"));
    Shown seen;
    answerFileDialog(path("neu/b.txt"), seen);
    QString result;
    OpenDialogLastFile(
        &form, QStringLiteral("Daten"), QString(), QString(), QStringLiteral("Texte"), QStringLiteral("txt"), result);
    EXPECT_EQ(seen.dir, path("alt"));
    EXPECT_EQ(readIni(path("user.ini"), QStringLiteral("frmTest"), QStringLiteral("LastfileDaten")), path("neu/b.txt"));
    EXPECT_EQ(remembered("LastfileDaten"), path("start/c.txt"));
}

TEST_F(LastFileDialogs, SaveProposesTheLastFileInItsFolderAndStoresTheChosenOne)
{
    // The entry is named after the identifier Export, not after the title. Unlike opening with a
    // file name, saving lets the remembered file win over both the start folder and e.txt.
    remember("LastfileExport", path("alt/a.txt"));
    Shown seen;
    answerFileDialog(path("neu/d.txt"), seen);
    QString result;
    SaveDialogLastFile(&form, QStringLiteral("Speichern"), path("start"), QStringLiteral("e.txt"),
        QStringLiteral("Texte"), QStringLiteral("txt"), QStringLiteral("Export"), result);
    EXPECT_EQ(seen.dir, path("alt"));
    EXPECT_EQ(seen.name, "a.txt");
    EXPECT_EQ(result, path("neu/d.txt"));
    EXPECT_EQ(remembered("LastfileExport"), path("neu/d.txt"));

    // The identifier Neu has no entry yet, so folder and name come from the arguments; cancelling
    // stores none.
    answerFileDialog(QString(), seen);
    SaveDialogLastFile(&form, QStringLiteral("Speichern"), path("start"), QStringLiteral("e.txt"),
        QStringLiteral("Texte"), QStringLiteral("txt"), QStringLiteral("Neu"), result);
    EXPECT_EQ(seen.dir, path("start"));
    EXPECT_EQ(seen.name, "e.txt");
    EXPECT_EQ(result, "");
    EXPECT_EQ(remembered("LastfileNeu"), "");
}

} // namespace
