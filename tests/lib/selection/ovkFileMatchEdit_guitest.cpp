// The file match edit offscreen with scripted file dialogs and a recording desktop opener: the multi-file value
// inside its folder only, the popup's items and their enabling, the dialog's result for OnAfterMatch, typed text
// that changes nothing, the events that take an operation over, and only documents handed to the opener.
#include "lib/selection/ovkFileMatchEdit.h"

#include "lib/files/DocumentTypes.h"
#include "lib/selection/MatchControl.h"
#include "platform/win/winShell.h"
#include "tests/lib/data/ExpLibTestSupport.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/ScopedDebugMode.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/ShownTip.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the file match edit through its keys, popup and public calls, with real files in a
// temporary folder and scripted answers for its dialogs. A test first sets mode, folder or events,
// then calls load(), which finishes the edit and gives it the focus that key presses need. Where a
// value is to be acted on, SetValue() is followed by reinit(). Results are read from the edit's
// value and file names, from the messages collected in io, and from afterMatch, which gathers the
// code of each finished match in order.
class FileMatchEdit : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        window.resize(300, 100);
        edit = new TovkFileMatchEdit(&window);
        other = new QLineEdit(&window);
        other->move(0, 50);
        // In these tests 0 stands for a choice that was taken and -1 for one that was cancelled or
        // refused.
        edit->MatchControl()->OnAfterMatch
            = [this](QObject *, TField *, TMatchControl *, int code, bool &) { afterMatch << code; };
    }
    // A test may have named an opener inside its temporary folder; clearing the setting keeps
    // later tests from starting a program that is gone.
    void TearDown() override { setShellPrograms(QString(), QString()); }
    // Kept apart from SetUp() so that a test can still set the mode, the folder or a handler
    // before Loaded() runs.
    void load()
    {
        edit->Loaded();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        edit->setFocus();
    }
    QString file(const QString &name, const QByteArray &content = "x") const
    {
        const QString path = dir.filePath(name);
        writeFile(path, content);
        return path;
    }
    // The captions of the popup's items and whether each is enabled ("-" for a separator).
    QStringList popupState()
    {
        // The handler is called by hand, so the items' states are brought up to date without the
        // menu being opened.
        edit->doOnPopup(edit->popupMenu());
        QStringList items;
        for (QAction *a : edit->popupMenu()->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? " +" : " -"));
        return items;
    }

    // Declared before the window and therefore destroyed after it, so the files exist as long as
    // the edit does.
    QTemporaryDir dir;
    ScopedHost host;
    ScopedDebugMode debugMode;
    InstalledScriptedIO io;
    QWidget window;
    TovkFileMatchEdit *edit = nullptr;
    QLineEdit *other = nullptr;
    QList<int> afterMatch;
};

TEST_F(FileMatchEdit, MultiFileNamesAreTakenInsideTheFolderOnly)
{
    struct Case {
        const char *value;
        QStringList fullNames;
        int warnings;
    };
    // A relative name is joined to /data and cleaned up: "sub/../e.txt" becomes "/data/e.txt",
    // while "../x" would become "/x", lies outside, and is dropped with one warning. An absolute
    // name is taken as it stands, even outside the folder.
    const Case cases[] = {
        { "a.txt, b.txt", { "/data/a.txt", "/data/b.txt" }, 0 },
        { "/abs/c.txt,d.txt", { "/abs/c.txt", "/data/d.txt" }, 0 },
        { "../x, sub/../e.txt", { "/data/e.txt" }, 1 },
    };
    edit->ovkFileMatchModus = fmMode_SelectFileMulti;
    for (const Case &c : cases) {
        // Messages pile up over the cases, so they are cleared for the warnings to be counted per
        // value.
        io.clear();
        edit->ovkFilePath = QStringLiteral("/data");
        edit->initFilename(QString::fromUtf8(c.value));
        EXPECT_EQ(edit->ssFullnames, c.fullNames) << c.value;
        // The single name is the first one accepted, not the first one listed: in the last case it
        // comes from the second entry.
        EXPECT_EQ(edit->ovkFullName, c.fullNames.first()) << c.value;
        EXPECT_EQ(io.texts(QStringLiteral("IntWarn")).size(), c.warnings) << c.value;
    }
    // With no folder a relative name has nothing to be resolved against, and the names of the
    // previous call must not remain.
    edit->ovkFilePath.clear();
    edit->initFilename(QStringLiteral("a.txt"));
    EXPECT_TRUE(edit->ssFullnames.isEmpty());
}

TEST_F(FileMatchEdit, ARelativeNameLeadingOutThroughALinkIsRefused)
{
    QDir(dir.path()).mkdir(QStringLiteral("data"));
    QDir(dir.path()).mkdir(QStringLiteral("secret"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("secret")), dir.filePath(QStringLiteral("data/link"))));
    // The target exists, so the refusal comes from where the link leads and not from a missing
    // file. By its text alone "link/s.txt" lies below data; only following the link shows that it
    // ends in secret.
    file(QStringLiteral("secret/s.txt"));
    edit->ovkFileMatchModus = fmMode_SelectFileMulti;
    edit->ovkFilePath = dir.filePath(QStringLiteral("data"));
    edit->initFilename(QStringLiteral("link/s.txt"));
    EXPECT_TRUE(edit->ssFullnames.isEmpty());
}

TEST_F(FileMatchEdit, ThePopupOffersItsItemsEnabledByWhatTheEditHolds)
{
    // The handler can be empty because the items are only read here, never triggered.
    edit->OnUserExec = [](QObject *, const QString &) {};
    load();
    const QString pdf = file(QStringLiteral("a.pdf"));
    struct Case {
        const char *what;
        QString value;
        QStringList state;
    };
    // Opening and deleting depend on there being a value, not on the file existing:
    // "/nirgends/b.pdf" enables both. Only the item for the target folder needs a folder that is
    // really there. Assigning a file is possible in all three cases.
    const Case cases[] = {
        { "empty", QString(),
            { "Datei öffnen -", "Datei ausführen ... -", "-", "Zielverzeichnis öffnen -", "-", "Eintrag löschen -",
                "Datei zuordnen +" } },
        { "file", pdf,
            { "Datei öffnen +", "Datei ausführen ... +", "-", "Zielverzeichnis öffnen +", "-", "Eintrag löschen +",
                "Datei zuordnen +" } },
        { "missing folder", QStringLiteral("/nirgends/b.pdf"),
            { "Datei öffnen +", "Datei ausführen ... +", "-", "Zielverzeichnis öffnen -", "-", "Eintrag löschen +",
                "Datei zuordnen +" } },
    };
    for (const Case &c : cases) {
        edit->SetValue(c.value);
        edit->reinit();
        EXPECT_EQ(popupState(), c.state) << c.what;
    }
    EXPECT_EQ(edit->popupMenu()->objectName(), "popupMenuFileMatch");
}

TEST_F(FileMatchEdit, ADBFileAddsTheSaveAsItem)
{
    class DBFileEdit : public TovkFileMatchEdit {
    public:
        using TovkFileMatchEdit::TovkFileMatchEdit;
        // A base constructor cannot reach this override, so the choice of items has to fall after
        // construction for the save item to appear.
        bool isDBFile() const override { return true; }
    } dbEdit(&window);
    dbEdit.Loaded();
    QStringList captions;
    for (QAction *a : dbEdit.popupMenu()->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions,
        (QStringList { "Datei öffnen", "Datei speichern unter...", "-", "Zielverzeichnis öffnen", "-",
            "Eintrag löschen", "Datei zuordnen" }));
}

TEST_F(FileMatchEdit, AChosenFileBecomesTheValueACancelledDialogLeavesItAndReportsMinusOne)
{
    load();
    const QString chosen = file(QStringLiteral("brief.txt"));
    // The answer is armed before the key press because the dialog is modal: keyClick() comes back
    // only after it has closed.
    chooseInFileDialog(chosen);
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(edit->Value(), chosen);
    EXPECT_EQ(edit->ovkFileName, "brief.txt");
    EXPECT_EQ(shownTip(edit->toolTip()), chosen);
    onNextDialog([](QDialog *d) { d->reject(); });
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(edit->Value(), chosen);
    // The cancelled dialog is reported too, so a handler has to look at the code and not take each
    // call for a new value.
    EXPECT_EQ(afterMatch, (QList<int> { 0, -1 }));
}

// The tip names the chosen file as it is: a tag in its name is text, not markup that hides the rest or loads the
// file an image names.
TEST_F(FileMatchEdit, TheTipNamesAChosenFileAsItIs)
{
    load();
    // Read as markup, "<b und nr>" would vanish as a tag and "<!--" would swallow " alt.txt".
    const QString chosen = file(QStringLiteral("nr<b und nr>5 <!-- alt.txt"));
    chooseInFileDialog(chosen);
    QTest::keyClick(edit, Qt::Key_F2);
    // Stops here if the choice itself failed, so that a wrong tip below can only come from the
    // tip.
    ASSERT_EQ(edit->Value(), chosen);
    EXPECT_EQ(shownTip(edit->toolTip()), chosen);
}

TEST_F(FileMatchEdit, TheFolderDialogTakesOnlyFoldersBelowTheRoot)
{
    QDir(dir.path()).mkpath(QStringLiteral("data/sub"));
    edit->ovkFileMatchModus = fmMode_SelectFolder;
    edit->ovkFilePath = dir.filePath(QStringLiteral("data"));
    load();
    // Arms the next dialog only, so it is called once before each SelectFile(). The folder is
    // captured by copy because the answer runs after this call has returned.
    const auto chooseFolder = [](const QString &folder) {
        onNextDialog([folder](QDialog *d) {
            auto *files = qobject_cast<QFileDialog *>(d);
            ASSERT_NE(files, nullptr);
            files->setDirectory(folder);
            files->selectFile(folder);
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(files, "accept");
        });
    };
    // The parent of the root is refused: the value stays empty, one error is shown, and the match
    // reports -1 just as a cancelled dialog does.
    chooseFolder(dir.path());
    EXPECT_FALSE(edit->SelectFile());
    EXPECT_EQ(edit->Value(), "");
    EXPECT_EQ(io.texts(QStringLiteral("Error")).size(), 1);
    chooseFolder(dir.filePath(QStringLiteral("data/sub")));
    EXPECT_TRUE(edit->SelectFile());
    EXPECT_EQ(edit->Value(), dir.filePath(QStringLiteral("data/sub")));
    EXPECT_EQ(afterMatch, (QList<int> { -1, 0 }));
}

TEST_F(FileMatchEdit, TypedTextAndTabKeepTheValue)
{
    load();
    edit->SetValue(QStringLiteral("/a/b.txt"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("/etc/passwd"));
    QTest::keyClick(edit, Qt::Key_Tab);
    // Without this, a match queued by leaving the edit would not have run yet, and the empty
    // afterMatch would prove nothing.
    QApplication::processEvents();
    EXPECT_EQ(edit->Value(), "/a/b.txt");
    EXPECT_TRUE(afterMatch.isEmpty());
}

TEST_F(FileMatchEdit, CtrlDelRemovesTheReferenceButNotTheFile)
{
    load();
    const QString path = file(QStringLiteral("a.pdf"));
    edit->SetValue(path);
    // Fills the file names from the value, so the checks for empty names below show that the key
    // cleared them.
    edit->reinit();
    QTest::keyClick(edit, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(edit->Value(), "");
    EXPECT_EQ(edit->ovkFullName, "");
    EXPECT_EQ(edit->ovkFileName, "");
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(FileMatchEdit, OnlyDocumentsReachTheDesktopsOpener)
{
    load();
    const QString record = dir.filePath(QStringLiteral("opener.rec"));
    // The desktop's opener is replaced by a program that records its arguments, so the test sees
    // what would have been opened.
    setShellPrograms(writeRecordingProgram(dir.path(), QStringLiteral("opener"), record), QStringLiteral("lp"));
    const QString script = file(QStringLiteral("run.sh"), "#!/bin/sh\n");
    // The literal is split because E is a hex digit: written in one piece, the escape would run on
    // into "ELF".
    const QString exe = file(QStringLiteral("tool"),
        "\x7f"
        "ELF");
    // Gives the file the owner's execute permission, which a freshly written file lacks.
    QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeOwner);
    const QString desktop = file(QStringLiteral("start.desktop"), "[Desktop Entry]\nExec=rm -rf ~\n");
    for (const QString &refused : { script, exe, desktop }) {
        io.clear();
        edit->SetValue(refused);
        edit->reinit();
        EXPECT_FALSE(edit->OpenFile()) << refused.toStdString();
        // The whole list is compared, so each refused file has to give this one error and no
        // other.
        EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList { notADocumentText(refused) });
    }
    const QString pdf = file(QStringLiteral("bericht.pdf"), "%PDF-1.4\n");
    edit->SetValue(pdf);
    edit->reinit();
    QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    // The opener runs as a process of its own, so its record is waited for and not read at once.
    EXPECT_EQ(awaitRecordOf(record), QStringList { pdf });
}

TEST_F(FileMatchEdit, EachEventWithDoneTakesItsOperationOver)
{
    load();
    const QString pdf = file(QStringLiteral("a.pdf"));
    edit->SetValue(pdf);
    edit->reinit();
    QStringList seen;
    // Builds a handler that notes its name and the file it was given, then sets bDone. The name is
    // captured by copy because the handler outlives this call; seen is shared by all five.
    const auto done = [&seen](const char *name) {
        return [&seen, name](QObject *, QString &fileName, bool &bDone) {
            seen << QString::fromLatin1(name) + u' ' + fileName;
            bDone = true;
        };
    };
    edit->OnOpenFileDlg = done("dlg");
    edit->OnOpenFile = done("open");
    edit->OnOpenFilePath = done("path");
    edit->OnDeleteFile = done("delete");
    edit->OnSelectFile = done("select");
    // A dialog appearing now would mean that the edit went on with its own operation although
    // bDone was set.
    failOnNextDialog();
    // The return value is not simply bDone: opening the file or its folder gives true, while the
    // file dialog, deleting and selecting give false even when the handler took over.
    EXPECT_FALSE(edit->OpenFileDlg());
    EXPECT_TRUE(edit->OpenFile());
    EXPECT_TRUE(edit->OpenFilePath());
    EXPECT_FALSE(edit->DeleteFile());
    EXPECT_FALSE(edit->SelectFile());
    QApplication::processEvents();
    EXPECT_EQ(seen, (QStringList { "dlg " + pdf, "open " + pdf, "path " + pdf, "delete " + pdf, "select " + pdf }));
    // The handlers changed nothing, so an unchanged value shows that neither the deletion nor the
    // selection was carried out by the edit itself.
    EXPECT_EQ(edit->Value(), pdf);
    QStringList ran;
    // OnUserExec has no bDone parameter; having the handler run is enough for ExecFile() to return
    // true.
    edit->OnUserExec = [&ran](QObject *, const QString &fileName) { ran << fileName; };
    EXPECT_TRUE(edit->ExecFile());
    EXPECT_EQ(ran, QStringList { pdf });
}

} // namespace
