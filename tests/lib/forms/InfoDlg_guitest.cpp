// The info box: its labels and status from the global parameters, the label clicks, and the items of its popup
// menu with their texts in the memo window.
#include "lib/forms/InfoDlg.h"
#include "lib/forms/InfoTexts.h"

#include "lib/controls/ovkMemoBasic.h"
#include "lib/controls/ovkMemoDialog.h"
#include "lib/controls/ovkPlainControls.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/dialogs/DebugDlg.h"
#include "lib/dialogs/ovkWinIO.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/core/LineBreak.h"
#include "tests/lib/data/ConnectionTestSupport.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Drives the info box as a user would, through menu items and label clicks, and reads the result
// from the memo window, the scripted message service or the global parameters. The box takes its
// labels, rights and hint from the globals and the default connection while it is constructed, so
// a test sets those first. Modal windows block the call that opens them, which is why the code
// that reads and closes them is queued on a timer beforehand.
struct ShownText {
    QString caption;
    QString text;
};

class InfoBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        // None of these makes the user an administrator; tests that need the rights add the flag
        // before they construct a box.
        const struct {
            const char *name, *value;
        } params[] = {
            { "GloProject", "TAVEK Registerverwaltung" },
            { "GloCopyright", "(c) Musteramt" },
            { "GloMandant", "03" },
            { "GloUser", "meier" },
            { "GloLocalAppCall", "0" },
        };
        for (const auto &p : params)
            setGlo(p.name, QString::fromUtf8(p.value));
    }

    void setGlo(const char *name, const QString &value) { host->setGloParam(QLatin1String(name), value); }

    // Triggers the item and returns what the memo window showed; an empty caption when none came up.
    static ShownText textOf(QAction *item)
    {
        // Shared with the timer's lambda, which may run after the caller has returned if no event
        // loop ran in between.
        auto shown = std::make_shared<ShownText>();
        // Has to be queued before the trigger: the memo window runs its own event loop inside
        // trigger(), and the timer fires there.
        QTimer::singleShot(0, [shown] {
            if (auto *memo = qobject_cast<TovkMemoDialog *>(QApplication::activeModalWidget())) {
                *shown = { memo->windowTitle(), memo->Memo->toPlainText() };
                memo->accept();
            }
        });
        item->trigger();
        // If no window came up, the timer is still waiting; it is used up here so that it cannot
        // close a dialog of a later step.
        QCoreApplication::processEvents();
        return *shown;
    }

    // Fails the test should a modal dialog (the memo window) come up.
    static void failOnNextDialog()
    {
        // Fires once, in the next event loop to run. A caller that expects no dialog must
        // therefore call processEvents() afterwards, or nothing is checked.
        QTimer::singleShot(0, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "unexpected dialog: " << dialog->windowTitle().toStdString();
                dialog->reject();
            }
        });
    }

    static void click(QLabel *label)
    {
        const QPointF at(1, 1);
        // A release alone is enough for the labels to react, and sending it directly works without
        // showing the box.
        QMouseEvent release(
            QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &release);
    }

    ScopedHost host;
    InstalledScriptedIO io;
};

} // namespace

TEST_F(InfoBox, labelsAndStatusComeFromTheGlobalParameters)
{
    setGlo("GloIsSuperAdmin", "1");
    setGlo("GloSQLProt", "1");
    TfrmInfoDlg box;
    EXPECT_EQ(box.windowTitle(), "Info");
    EXPECT_EQ(box.Label1->text(), "TAVEK Registerverwaltung");
    EXPECT_EQ(box.Label3->text(), "(c) Musteramt");
    // The first ten characters of the time stamp are its date; the time is left out of the label.
    EXPECT_EQ(box.Label2->text(),
        QString("Version " + GetFileVersionStr() + ", Stand " + FileDateTimeStr(QString()).left(10)));
    EXPECT_EQ(box.StatusPanel1->text(), "Mandant: 03");
    EXPECT_EQ(box.StatusPanel2->text(), "Benutzer: meier **");
    EXPECT_EQ(box.StatusPanel1->width(), 210);
    EXPECT_TRUE(box.SQLProtokollierung1->isChecked());
    EXPECT_EQ(box.BitBtn1->text(), "Ok");

    QStringList captions;
    for (const QAction *item : box.popInfo->actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(captions,
        QStringList({ "Versions-Info", "TAVEK-Info", "System-Info", "Datei-Info", "-", "Umgebungsvariablen",
            "'Internal Warning' anzeigen", "Exception auslösen", "Screenshot speichern", "Module-Verzeichnis", "-",
            "SQL-Protokollierung" }));
}

TEST_F(InfoBox, theMailLabelWithoutLocalCallPutsTheAddressOnTheClipboard)
{
    TfrmInfoDlg box;
    click(box.Label10);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), box.Label10->text());
    EXPECT_EQ(io.texts("Info"),
        QStringList { QString("Die Adresse " + box.Label10->text() + " wurde in die Zwischenablage kopiert.") });
}

TEST_F(InfoBox, clickingTheVersionLabelShowsTheFileInformation)
{
    TfrmInfoDlg box;
    auto shown = std::make_shared<ShownText>();
    // Does by hand what textOf() does for menu items, since the window is opened by a label click
    // here.
    QTimer::singleShot(0, [shown] {
        if (auto *memo = qobject_cast<TovkMemoDialog *>(QApplication::activeModalWidget())) {
            *shown = { memo->windowTitle(), memo->Memo->toPlainText() };
            memo->accept();
        }
    });
    click(box.Label2);
    EXPECT_EQ(shown->caption, "Versions-Info");
    EXPECT_TRUE(shown->text.startsWith("Dateidatum  : ")) << shown->text.toStdString();
}

TEST_F(InfoBox, showingTheInternalWarningsDoesNothingWithoutAWindowService)
{
    // Starts without a debug window, so that one left by an earlier test is not taken for one
    // opened here.
    delete DebugDlg();
    TfrmInfoDlg box;
    box.InternalWarning1->trigger();
    EXPECT_EQ(DebugDlg(), nullptr) << "the scripted service is no window service";

    const InterfacePtr<IovkIOService> scripted = GetGlobalIOService();
    ClearIOService();
    box.InternalWarning1->trigger();
    EXPECT_EQ(DebugDlg(), nullptr) << "no service at all";

    TovkWinIO windowService;
    SetIOService(&windowService);
    // Declared after windowService and so run before it is destroyed, which keeps the global
    // service from pointing to a dead object. It also runs when the ASSERT below leaves the test
    // early.
    const auto restore = qScopeGuard([&scripted] { SetIOService(scripted.get()); });
    box.InternalWarning1->trigger();
    ASSERT_NE(DebugDlg(), nullptr);
    EXPECT_TRUE(DebugDlg()->isVisible());
    // The window does not go away with the box and would otherwise still be there for later tests.
    delete DebugDlg();
}

TEST_F(InfoBox, theFileListingWithoutAUserFolderListsTheProgramFolderOnly)
{
    setGlo("GloUserPath", QString());
    // A blank folder must not list the working folder.
    QTemporaryDir work;
    QFile marker(work.filePath("arbeitsordner-datei.txt"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    const QString before = QDir::currentPath();
    QDir::setCurrent(work.path());
    TfrmInfoDlg box;
    const ShownText shown = textOf(box.DateiInfo1);
    // Set back before the first ASSERT, which could end the test early, and before the temporary
    // folder is removed.
    QDir::setCurrent(before);

    EXPECT_EQ(shown.caption, "Datei-Info");
    const QStringList lines = shown.text.split('\n');
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QStringList files = QDir(GetAppDir()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // The longest file name sets the columns: version at longest + 10, size at + 30, date at + 50,
    // and a rule of longest + 70 dashes. With a longest name of 12 characters that is 22, 42, 62
    // and 82.
    int longest = 0;
    for (const QString &name : files)
        longest = qMax(longest, int(name.size()));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], IncludeBackslash(GetAppDir()));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QString(longest + 70, '-'));
    // The blank after the name keeps out other files whose names merely begin with the program's
    // name.
    const auto programLine = std::find_if(
        lines.begin(), lines.end(), [&](const QString &l) { return l.startsWith(QString(program + ' ')); });
    ASSERT_NE(programLine, lines.end());
    EXPECT_EQ(programLine->indexOf(GetFileVersionStr()), longest + 10) << programLine->toStdString();
    EXPECT_EQ(
        programLine->mid(longest + 30, 20), FileSizeStr(QCoreApplication::applicationFilePath(), 15).leftJustified(20));
    EXPECT_EQ(programLine->mid(longest + 50).size(), 19);
    EXPECT_FALSE(shown.text.contains("arbeitsordner-datei.txt"));
    // The block for the blank user folder is still written, but without files. The three empty
    // lines include the one where its path would stand, and its opening and closing rules follow
    // each other directly.
    const QString dashes(longest + 70, '-');
    EXPECT_TRUE(shown.text.endsWith(QString(dashes + "\n\n\n\n" + dashes + "\n" + dashes)))
        << shown.text.right(200).toStdString();
}

TEST_F(InfoBox, theFileListingSortsTheNamesInGermanOrder)
{
    QTemporaryDir program;
    QTemporaryDir user;
    const QStringList names { "Zahnarzt.txt", "Ärzte.txt", "apotheke.txt", "Bäcker.txt" };
    for (const QTemporaryDir *dir : { &program, &user }) {
        for (const QString &name : names) {
            QFile file(dir->filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    const QString text = fileListingText(program.path(), user.path());
    // Ä sorts as A and case does not count: apotheke comes before Ärzte because p precedes r. A
    // comparison by character code would give Bäcker, Zahnarzt, apotheke, Ärzte.
    const QStringList expected { "apotheke.txt", "Ärzte.txt", "Bäcker.txt", "Zahnarzt.txt" };
    for (const QString &dir : { program.path(), user.path() }) {
        const QStringList lines = text.mid(text.indexOf(dir)).split(CRLF);
        ASSERT_GE(lines.size(), 7);
        QStringList listed;
        for (int i = 3; i < 7; ++i)
            listed.append(lines[i].section(' ', 0, 0));
        EXPECT_EQ(listed, expected) << dir.toStdString();
    }
}

TEST_F(InfoBox, theEnvironmentIsRefusedForAUserAndRedactedForAnAdministrator)
{
    const ScopedEnv password("PGPASSWORD", "Geheim123");
    const ScopedEnv plain("TAVEK_INFO_TEST", "sichtbar");
    {
        TfrmInfoDlg box;
        EXPECT_FALSE(box.Umgebungsvariablen1->isEnabled());
        EXPECT_FALSE(box.SystemInfo1->isEnabled());
        // The picture still runs the system information, and the handlers refuse by themselves.
        failOnNextDialog();
        click(box.Image1);
        failOnNextDialog();
        // Called directly, because triggering a disabled action does nothing and would never reach
        // the handler's own check.
        box.Umgebungsvariablen1Click();
        QCoreApplication::processEvents();
        // One refusal comes from the picture and one from the handler.
        EXPECT_EQ(io.texts("Info"), QStringList(2, "Diese Information steht nur Administratoren zur Verfügung."));
    }
    setGlo("GloIsAdmin", "1");
    // A new box is needed, as the items are enabled according to the rights found at construction.
    TfrmInfoDlg box;
    EXPECT_TRUE(box.Umgebungsvariablen1->isEnabled());
    const ShownText shown = textOf(box.Umgebungsvariablen1);
    EXPECT_EQ(shown.caption, "Umgebungsvariablen");
    const QStringList lines = shown.text.split('\n');
    EXPECT_TRUE(lines.contains("PGPASSWORD=***"));
    EXPECT_TRUE(lines.contains("TAVEK_INFO_TEST=sichtbar"));
    EXPECT_FALSE(shown.text.contains("Geheim123"));
}

TEST_F(InfoBox, theSystemInformationHidesAPasswordInTheConnectionText)
{
    setGlo("GloIsAdmin", "1");
    // The password is the last thing before the line break, so the masking must stop there and
    // keep the break.
    GlobalContext->SetTraceParam("ConnectionInfo", "DB User : tavek@host=db password=Geheim123\r\n");
    GlobalContext->SetTraceParam("ComponentVersions", "vorlin 1.0\r\n\r\n");
    TfrmInfoDlg box;
    const ShownText shown = textOf(box.SystemInfo1);
    EXPECT_EQ(shown.caption, "System-Info");
    // The empty line after the connection is not in the parameter, which ends in a single break;
    // the one after the components is.
    EXPECT_TRUE(shown.text.startsWith("Connection:\n-----------\nDB User : tavek@host=db password=***\n\n"
                                      "Komponenten:\n------------\nvorlin 1.0\n\nSpeichermanager:\n"))
        << shown.text.toStdString();
    EXPECT_FALSE(shown.text.contains("Geheim123"));
}

TEST_F(InfoBox, thePicturesHintHidesThePasswordOfTheConnection)
{
    TestDatabase db;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("conn.ini"));
    const QString user = db.scalar(QStringLiteral("SELECT current_user"));
    writeConnectionFile(file, user, db.conninfo() + QStringLiteral(" password=Geheim123"));
    TovkODACConnection conn;
    ASSERT_EQ(conn.Init(file), 0);
    conn.Connect();
    ASSERT_TRUE(conn.Connected());
    // The hint is put together in the constructor, so the connection need be the default only for
    // that one line. It is taken back at once because conn is a local and must not stay registered
    // after the test.
    SetDefaultConnection(&conn);
    TfrmInfoDlg box;
    SetDefaultConnection(nullptr);
    const QString hint = box.Image1->toolTip();
    EXPECT_TRUE(hint.startsWith(QString("DB User                 : " + user + "@"))) << hint.toStdString();
    EXPECT_TRUE(hint.contains(" password=***")) << hint.toStdString();
    EXPECT_FALSE(hint.contains("Geheim123")) << hint.toStdString();
}

TEST_F(InfoBox, aScreenshotWithoutAPrivateTemporaryFolderIsRefusedWithTheFailureText)
{
    // No temporary folder can be made under a file; the screenshot must not go to the working folder instead.
    QTemporaryDir work;
    const QString blocker = work.filePath("kein-ordner");
    writeFile(blocker, "x");
    const ScopedEnv tmp("TMPDIR", QFile::encodeName(blocker));
    const QString before = QDir::currentPath();
    QDir::setCurrent(work.path());
    TfrmInfoDlg box;
    failOnNextDialog();
    box.Screenshot1->trigger();
    // Gives the queued check its turn while the box still exists, as a refusal by message alone
    // runs no event loop.
    QCoreApplication::processEvents();
    QDir::setCurrent(before);
    EXPECT_EQ(io.texts("Info"), QStringList { "Der Screenshot konnte nicht gespeichert werden." });
    // Just the blocking file may be there; a second entry would be a picture written to the
    // working folder.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), QStringList { "kein-ordner" });
}

TEST_F(InfoBox, theTestExceptionIsShownAndTheProgramGoesOn)
{
    TfrmInfoDlg box;
    // The exception has to be caught within the trigger; if it came out here, the test would fail
    // before the checks.
    box.ExceptionAusloesen1->trigger();
    const QStringList errors = io.texts("Error");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("ERangeError")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].endsWith(QString(CRLF + "Das ist ein Test für einen ERangeError.")))
        << errors[0].toStdString();
    // Shows that the box still works after the exception: the item can be switched on.
    box.SQLProtokollierung1->trigger();
    EXPECT_TRUE(box.SQLProtokollierung1->isChecked());
}

TEST_F(InfoBox, theSqlLogItemTogglesTheGlobalParameter)
{
    TfrmInfoDlg box;
    EXPECT_FALSE(box.SQLProtokollierung1->isChecked());
    box.SQLProtokollierung1->trigger();
    // The default passed is the opposite of the value expected, here and below, so a parameter
    // that was never written fails the check.
    EXPECT_EQ(host->GloParamBool(QStringLiteral("GloSQLProt"), false), true);
    box.SQLProtokollierung1->trigger();
    EXPECT_EQ(host->GloParamBool(QStringLiteral("GloSQLProt"), true), false);
    EXPECT_FALSE(box.SQLProtokollierung1->isChecked());
}

TEST_F(InfoBox, theModuleLookUpNamesTheLoadedSharedObject)
{
    TfrmInfoDlg box;
    QString seen;
    // Queued before the trigger, since the input dialog blocks it. The name is given without the
    // "lib" in front and the ".so" behind, and the look-up must still find the library.
    answerInputDialog(QStringLiteral("Qt6Core"), &seen);
    box.ModuleVerzeichnis1->trigger();
    EXPECT_EQ(seen, "Module|Name (XXX für xxx.dll):|");
    ASSERT_EQ(io.texts("Info").size(), 1);
    EXPECT_TRUE(io.texts("Info")[0].contains("/libQt6Core.so")) << io.texts("Info")[0].toStdString();

    io.clear();
    answerInputDialog(QStringLiteral("gibtesnicht"));
    box.ModuleVerzeichnis1->trigger();
    // An unknown module still brings up a message, with an empty text, and not silence.
    EXPECT_EQ(io.texts("Info"), QStringList { QString() });
}

TEST_F(InfoBox, showInfoDlgShowsTheBoxModally)
{
    // Must be set up first: ShowInfoDlg() returns only once the box is closed, which the click on
    // its button does.
    onNextDialog([](QDialog *dialog) {
        auto *box = qobject_cast<TfrmInfoDlg *>(dialog);
        ASSERT_NE(box, nullptr);
        box->BitBtn1->click();
    });
    ShowInfoDlg();
}
