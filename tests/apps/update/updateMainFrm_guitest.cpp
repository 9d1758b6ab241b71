/*
 * Runs the updater's main window against a fake library in a temporary program folder and checks
 * two traces: the lines in the window's log and the calls, with raw arguments, in the library's
 * own log file. A test writes update.ini and the scripted answers, arms the replies to coming
 * modal windows, and then clicks Start, which returns when the run is over. A full run connects,
 * asks for the login data, checks for a structure update, executes the script and disconnects. The
 * second fixture adds the password dialog that comes between check and execution.
 */
#include "apps/update/StrukturUpdate_Frm.h"
#include "apps/update/updateMainFrm.h"

#include "tests/support/MessageBoxAnswer.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WindowKeys.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QByteArray Mark("\xEF\xBB\xBF");

// A program folder with the stand-in library, update.ini and a connection file; the folder's name holds
// characters that Windows-1252 lacks. The library answers from its file and logs its calls.
class UpdateRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The fake looks for its answers and writes its log in the folder it was loaded from, so
        // each test needs its own copy beside update.ini.
        ASSERT_TRUE(QFile::copy(QStringLiteral(FAKE_OVKSYS), path("libovksys.so")));
        writeFile(path("conn.ini"), "[Connection]\n");
        writeIni("[App]\nConnection=" + path("conn.ini").toUtf8() + "\n");
    }

    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // With the mark, so that the path's characters outside Windows-1252 survive.
    void writeIni(const QByteArray &text) { writeFile(path("update.ini"), Mark + text); }
    // Replaces the whole file, so earlier answers are gone. The library reads it again at every
    // call, and an export without a line answers 0.
    void answers(const QByteArray &text) { writeFile(path("fake-ovksys.txt"), text); }
    QByteArray marked(const char *name) const { return Mark + path(name).toUtf8(); }
    QStringList log() const { return form.edProtokoll->toPlainText().split(u'\n'); }
    QList<QByteArray> calls() const
    {
        // No log file means the library was never called, which some tests expect.
        if (!QFile::exists(path("fake-ovksys.log")))
            return {};
        // Every call ends with a newline, so the split leaves an empty last piece that would spoil
        // the counts and last().
        QList<QByteArray> lines = readFile(path("fake-ovksys.log")).split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }
    // The first log-in passes an empty parameter text, hence "||"; a null pointer would be logged
    // as "<null>". The credentials then come from the connection file alone.
    QByteArray firstConnect() const { return "Connect(" + marked("conn.ini") + "||" + marked("update.log") + ")"; }
    static QByteArray connectError() { return "GetParam(" + Mark + "CONNECT_ERROR)"; }
    // In the order the run asks them; the comparison of calls depends on it.
    QList<QByteArray> questions() const
    {
        return { "GetParam(" + Mark + "IsMSSQL)", "GetParam(" + Mark + "USER)", "GetParam(" + Mark + "DATABASE)",
            "GetParam(" + Mark + "SERVER_NAME)" };
    }
    // Starts the run and answers the log-in question with Yes.
    std::shared_ptr<ShownMessageBox> startConfirmed()
    {
        // The box opens inside the click and blocks it, so its answer must be armed first. The
        // result is kept so that a test can read the text afterwards.
        auto box = pressOnNextMessageBox(QMessageBox::Yes);
        form.btnStart->click();
        return box;
    }

    // Declared before the form, which takes its path. Members are destroyed in reverse order, so
    // the form is gone before the folder is deleted.
    QTemporaryDir dir { QDir::tempPath() + QStringLiteral("/update-Ωł-XXXXXX") };
    TUpdateMain_Frm form { dir.path() };
};

TEST_F(UpdateRun, WithoutUpdateIniTheOnlyLineNamesTheMissingFile)
{
    QFile::remove(path("update.ini"));
    form.btnStart->click();
    EXPECT_EQ(log(), QStringList(u"Die Ini-Datei \"" + path("update.ini") + u"\" wurde nicht gefunden"));
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(UpdateRun, ReturnAndEnterPressTheFocusedButton)
{
    // Without update.ini a run ends at once with one line, which is enough to prove that the key
    // pressed Start.
    QFile::remove(path("update.ini"));
    activateWindow(&form);
    form.btnStart->setFocus();
    QApplication::processEvents();
    typeWindowKey(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(log(), QStringList(u"Die Ini-Datei \"" + path("update.ini") + u"\" wurde nicht gefunden"));
    form.btnClose->setFocus();
    QApplication::processEvents();
    // The Enter key of the numeric keypad is a key code of its own in Qt, apart from Return.
    typeWindowKey(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(UpdateRun, AMissingConnectionFileIsAskedForAndNoEndsTheRun)
{
    writeIni("[App]\nConnection=" + path("fehlt.ini").toUtf8() + "\n");
    const auto box = pressOnNextMessageBox(QMessageBox::No);
    form.btnStart->click();
    EXPECT_EQ(box->text,
        u"Es wurde festgestellt, dass keine Datenbankverbindung festgelegt wurde. Möchten Sie diese "
        u"jetzt auswählen?");
    EXPECT_EQ(log(),
        QStringList({ u"Starte Update mit Ini-Datei " + path("update.ini"),
            u"Datenbankverbindung konnte nicht ermittelt werden"_qs }));
    // The run gives up before it touches the library, so there is nothing to disconnect.
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(UpdateRun, YesChoosesTheConnectionFileForThisRunOnly)
{
    // ConfirmLogin=0 leaves the missing-connection question and the file dialog as the only modal
    // windows of this run.
    const QByteArray ini = "[App]\nConnection=" + path("fehlt.ini").toUtf8() + "\nConfirmLogin=0\n";
    writeIni(ini);
    writeFile(path("anders.ini"), "[Connection]\n");
    QString title;
    // The timer fires inside the message box's event loop. The handler for the file dialog has to
    // be armed there before Yes is clicked, since that click leads to the dialog.
    QTimer::singleShot(0, [this, &title] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        onNextDialog([this, &title](QDialog *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            ASSERT_NE(files, nullptr);
            title = files->windowTitle();
            files->selectFile(path("anders.ini"));
            dialog->accept();
        });
        box->button(QMessageBox::Yes)->click();
    });
    form.btnStart->click();
    EXPECT_EQ(title, u"Datenbank-Verbindung nicht definiert");
    EXPECT_EQ(log().value(1), u"Connection-Ini-Datei " + path("anders.ini"));
    EXPECT_EQ(calls().value(0), "Connect(" + marked("anders.ini") + "||" + marked("update.log") + ")");
    // Compared byte by byte: the chosen file is used for the connection but not written back.
    EXPECT_EQ(readFile(path("update.ini")), Mark + ini);
}

TEST_F(UpdateRun, ARunWithoutStructureUpdatePassesMarkedUtf8PathsAndDisconnects)
{
    // The user name is given in Windows-1252, as the library answers. The box must show it
    // decoded, in the form user@server/database.
    answers("USER=M\xFCller\nDATABASE=tavek\nSERVER_NAME=db1:5433\n");
    const auto box = startConfirmed();
    EXPECT_EQ(box->text, u"Wollen Sie das Update für das Datenbank-Login Müller@db1:5433/tavek durchführen?");
    EXPECT_EQ(log(),
        QStringList({ u"Starte Update mit Ini-Datei " + path("update.ini"), u"Connection-Ini-Datei " + path("conn.ini"),
            u"Connect ..."_qs, u"Connect ok"_qs, u"Strukturupdate nicht erforderlich"_qs,
            u"Update erfolgreich durchgeführt"_qs }));
    // Both paths go out as marked UTF-8, and the session of the first Connect serves everything up
    // to the single Disconnect.
    EXPECT_EQ(calls(),
        QList<QByteArray>({ firstConnect() }) + questions()
            + QList<QByteArray>({ "StructUpdateRequired(" + marked("conn.ini") + "|" + marked("update.ini") + ")",
                "ExecIniScript(" + marked("update.ini") + ")", "Disconnect()" }));
}

TEST_F(UpdateRun, ConfirmLoginZeroSkipsTheQuestion)
{
    writeIni("[App]\nConnection=" + path("conn.ini").toUtf8() + "\nConfirmLogin=0\n");
    failOnNextMessageBox();
    form.btnStart->click();
    QApplication::processEvents();
    EXPECT_EQ(log().last(), u"Update erfolgreich durchgeführt");
}

TEST_F(UpdateRun, NoToTheLoginQuestionEndsTheRunConnectedNoLonger)
{
    pressOnNextMessageBox(QMessageBox::No);
    form.btnStart->click();
    EXPECT_EQ(log().last(), u"Abbruch durch Benutzer");
    EXPECT_EQ(calls().last(), "Disconnect()");
    // Connect, four questions and Disconnect: the check for a structure update is not reached.
    EXPECT_EQ(calls().size(), 6);
}

TEST_F(UpdateRun, AFailedConnectLogsItsCodeText)
{
    const std::pair<QByteArray, const char *> cases[] = {
        { "110", "  Die Connection-Ini wurde nicht gefunden" },
        { "112", "  Fehler beim Verbinden zur Datenbank" },
        { "4711", "  unbekannter Fehlercode: 4711" },
    };
    for (const auto &[code, text] : cases) {
        // The library appends to its log, so without this the calls of the previous case would be
        // counted again. The window's log starts afresh with each run.
        QFile::remove(path("fake-ovksys.log"));
        answers("Connect=" + code + "\n");
        form.btnStart->click();
        // The first three lines are the start line, the connection file and "Connect ...".
        EXPECT_EQ(log().mid(3),
            QStringList({ u"Die Datenbankverbindung konnte nicht aufgebaut werden"_qs, QString::fromUtf8(text) }))
            << code.constData();
        // The reason is asked for before Disconnect. Here it is empty, so no line for it appears,
        // and Disconnect follows although the connect failed.
        EXPECT_EQ(calls(), QList<QByteArray>({ firstConnect(), connectError(), "Disconnect()" }));
    }
}

// The library refused the connection file in its set-up: its reason comes before the code text.
TEST_F(UpdateRun, AFailedConnectLogsTheReasonTheLibraryGives)
{
    // With CONNECT_ERROR filled, the reason becomes a line of its own before the two general ones.
    answers(QByteArray("Connect=111\nCONNECT_ERROR=Der MSSQL-Server wird in dieser Version der DLL nicht mehr "
                       "unterst\xFCtzt.\n"));
    form.btnStart->click();
    EXPECT_EQ(log().mid(3),
        QStringList(
            { u"Fehler beim Connect: Der MSSQL-Server wird in dieser Version der DLL nicht mehr unterstützt."_qs,
                u"Die Datenbankverbindung konnte nicht aufgebaut werden"_qs,
                u"  Fehler beim Aufbau der Connection"_qs }));
    EXPECT_EQ(calls(), QList<QByteArray>({ firstConnect(), connectError(), "Disconnect()" }));
}

// An exception that the library lets out of Connect is its failure: logged with its message, code 112.
TEST_F(UpdateRun, AConnectThatRaisesIsLoggedAsAFailedConnect)
{
    answers("Connect=raise\n");
    form.btnStart->click();
    EXPECT_EQ(log().mid(3),
        QStringList({ u"Fehler beim Connect: Anmeldung abgelehnt"_qs,
            u"Die Datenbankverbindung konnte nicht aufgebaut werden"_qs,
            u"  Fehler beim Verbinden zur Datenbank"_qs }));
    // CONNECT_ERROR is not asked for here, because the exception's message already is the reason.
    EXPECT_EQ(calls(), QList<QByteArray>({ firstConnect(), "Disconnect()" }));
}

TEST_F(UpdateRun, ALibraryThatCannotBeLoadedFailsTheConnect)
{
    QFile::remove(path("libovksys.so"));
    form.btnStart->click();
    const QStringList lines = log();
    // Stops the test before lines[3] is read from a shorter list. Only the start of that line is
    // compared, since the rest is the loader's own message.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[3].startsWith(u"Fehler beim Connect: ")) << lines[3].toStdString();
    EXPECT_EQ(lines.mid(4),
        QStringList({ u"Die Datenbankverbindung konnte nicht aufgebaut werden"_qs,
            u"  Fehler beim Verbinden zur Datenbank"_qs }));
}

TEST_F(UpdateRun, FailuresOfTheCheckAndOfTheUpdateLogTheirCodeTexts)
{
    // Connect has no line and so succeeds; 124 is a failure of the check, unlike 1, which means
    // that an update is due.
    answers("StructUpdateRequired=124\n");
    startConfirmed();
    EXPECT_EQ(log().last(), u"Fehler: Das Feld \"DB_VERSION\" in der Tabelle S00 ist leer");
    EXPECT_FALSE(calls().contains("ExecIniScript(" + marked("update.ini") + ")"));
    EXPECT_EQ(calls().last(), "Disconnect()");

    // The new file no longer names StructUpdateRequired, so the check answers 0 and the second run
    // gets as far as the script. The call log still holds the first run, which is why its calls
    // are checked above.
    answers("ExecIniScript=134\n");
    startConfirmed();
    EXPECT_EQ(log().mid(log().size() - 2),
        QStringList(
            { u"Fehler bei der Durchführung des Updates:"_qs, u"  SQL- oder Transport-Datei nicht vorhanden"_qs }));
}

// The library lets the program's events through while it works (a transport import shows no window of its own
// there): a click on Start or Beenden then must not start a second run over the first one's session.
TEST_F(UpdateRun, StartBeendenAndClosingAreBlockedWhileTheLibraryWorks)
{
    // A log-in question would run an event loop of its own, and the timer below would fire there
    // instead of during the library's work.
    writeIni("[App]\nConnection=" + path("conn.ini").toUtf8() + "\nConfirmLogin=0\n");
    answers("ProcessEvents=1\n");
    activateWindow(&form);
    // All three start with the value that fails the test, so a timer that never fires is noticed.
    bool startEnabled = true;
    bool closeEnabled = true;
    bool closed = true;
    QTimer::singleShot(0, [this, &startEnabled, &closeEnabled, &closed] {
        startEnabled = form.btnStart->isEnabled();
        closeEnabled = form.btnClose->isEnabled();
        QTest::mouseClick(form.btnStart, Qt::LeftButton);
        QTest::mouseClick(form.btnClose, Qt::LeftButton);
        // The window manager's close button.
        closed = form.close();
    });
    // The timer's clicks arrive while this one is still being handled, from the events that
    // ExecIniScript lets through.
    QTest::mouseClick(form.btnStart, Qt::LeftButton);
    EXPECT_FALSE(startEnabled);
    EXPECT_FALSE(closeEnabled);
    EXPECT_FALSE(closed);
    EXPECT_EQ(calls().count(firstConnect()), 1);
    EXPECT_EQ(log().last(), u"Update erfolgreich durchgeführt");
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.btnStart->isEnabled());
    EXPECT_TRUE(form.btnClose->isEnabled());
    // A disabled button cannot keep the keyboard focus, so the form has to give it back to Start
    // after the run.
    EXPECT_EQ(QApplication::focusWidget(), form.btnStart);
}

// Structure update due: the dialog tests the password, OK permits the update.
class StructUpdateRun : public UpdateRun {
protected:
    // Without the log-in question, so that the dialog is the first modal window.
    void SetUp() override
    {
        // Comes first because it checks the folder and writes an update.ini, which the next line
        // replaces.
        UpdateRun::SetUp();
        writeIni("[App]\nConnection=" + path("conn.ini").toUtf8() + "\nConfirmLogin=0\n");
    }

    // Answers the dialog: each password is tried in turn, every one but the last failing (its error box is
    // answered), then OK or Cancel.
    void answerDialog(QStringList passwords, bool ok, QString *user = nullptr)
    {
        // The list is copied, since the handler runs only after this function has returned. The
        // string behind user must live until the dialog is closed.
        onNextDialog([passwords, ok, user](QDialog *dialog) {
            auto *form = qobject_cast<TStrukturUpdateFrm *>(dialog);
            ASSERT_NE(form, nullptr);
            if (user)
                *user = form->edUser->text();
            for (const QString &password : passwords) {
                form->edPasswort->setText(password);
                // Compared by value, so a failing password must differ from the last one;
                // otherwise its error box would have no answer armed. The scripted Connect codes
                // have to match this order.
                if (password != passwords.last())
                    pressOnNextMessageBox(QMessageBox::Ok);
                form->btnTestConn->click();
                QApplication::processEvents();
            }
            if (ok)
                form->btnOk->click();
            else
                form->btnCancel->click();
        });
    }
};

TEST_F(StructUpdateRun, TheConfirmedPasswordReconnectsAsTypedAndPermitsTheUpdate)
{
    // Three codes for three connects: 0 for the run's own, 112 for "falsch" and 0 for the right
    // password.
    answers("USER=scott\nStructUpdateRequired=1\nConnect=0 112 0\n");
    answerDialog({ u"falsch"_qs, u" ge;heim "_qs }, true);
    form.btnStart->click();
    // The first four lines end with "Connect ok". A successful test adds no line, so only the
    // failed one appears.
    EXPECT_EQ(log().mid(4), QStringList({ u"Connect fehlgeschlagen"_qs, u"Update erfolgreich durchgeführt"_qs }));
    const QByteArray credentials = Mark + "USER=scott;PASSWORD=";
    // Skips Connect, the four questions and the check. The first session is closed before a
    // password is tried, and a failed test is disconnected too. The session of the successful test
    // stays open, and the permission and the script run on it.
    EXPECT_EQ(calls().mid(6),
        QList<QByteArray>({ "Disconnect()",
            "Connect(" + marked("conn.ini") + "|" + credentials + "falsch|" + marked("update.log") + ")",
            connectError(), "Disconnect()",
            "Connect(" + marked("conn.ini") + "|" + credentials + " ge;heim |" + marked("update.log") + ")",
            "SetParams(" + Mark + "StructUpdateAllowed=1)", "ExecIniScript(" + marked("update.ini") + ")",
            "Disconnect()" }));
}

TEST_F(StructUpdateRun, AConnectionTestThatRaisesIsAFailedTest)
{
    answers("USER=scott\nStructUpdateRequired=1\nConnect=0 raise 0\n");
    answerDialog({ u"falsch"_qs, u"geheim"_qs }, true);
    form.btnStart->click();
    // The exception's message follows on the same line; with neither message nor reason the line
    // ends after "fehlgeschlagen".
    EXPECT_EQ(log().mid(4),
        QStringList({ u"Connect fehlgeschlagen: Anmeldung abgelehnt"_qs, u"Update erfolgreich durchgeführt"_qs }));
}

TEST_F(StructUpdateRun, AConnectionTestRefusedInTheSetUpLogsTheReason)
{
    // CONNECT_ERROR is filled for the whole run, yet it is logged once, because only the failed
    // connect leads to a question for it.
    answers("USER=scott\nStructUpdateRequired=1\nConnect=0 111 0\nCONNECT_ERROR=kein Passwort\n");
    answerDialog({ u"falsch"_qs, u"geheim"_qs }, true);
    form.btnStart->click();
    EXPECT_EQ(log().mid(4),
        QStringList({ u"Connect fehlgeschlagen: kein Passwort"_qs, u"Update erfolgreich durchgeführt"_qs }));
}

TEST_F(StructUpdateRun, CancellingTheDialogEndsTheRunBeforeTheUpdate)
{
    answers("StructUpdateRequired=1\n");
    // No password is tried, so the handler goes straight to Cancel.
    answerDialog({}, false);
    form.btnStart->click();
    EXPECT_EQ(log().last(), u"Dialog \"Strukturupdate\" wurde abgebrochen");
    EXPECT_EQ(calls().last(), "Disconnect()");
    EXPECT_FALSE(calls().contains("ExecIniScript(" + marked("update.ini") + ")"));
}

TEST_F(StructUpdateRun, ARefusedPermissionEndsTheRun)
{
    // The password is accepted, but SetParams answers 300. The run must stop there, because the
    // script may not start without the permission.
    answers("StructUpdateRequired=1\nSetParams=300\n");
    answerDialog({ u"geheim"_qs }, true);
    form.btnStart->click();
    EXPECT_EQ(log().last(), u"Fehler in Funktion SetParam");
    EXPECT_FALSE(calls().contains("ExecIniScript(" + marked("update.ini") + ")"));
}

TEST_F(StructUpdateRun, ASqlServerDatabaseProposesSa)
{
    // The library reports scott, but with IsMSSQL=1 the dialog proposes the administrator's login
    // instead.
    answers("USER=scott\nIsMSSQL=1\nStructUpdateRequired=1\n");
    QString user;
    answerDialog({}, false, &user);
    form.btnStart->click();
    EXPECT_EQ(user, u"sa");
}

} // namespace
