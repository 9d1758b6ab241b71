// The log-in dialogs as a person uses them: the modes of the name-and-password dialog, its refusals, the log-in
// dialog's password change on the cluster, the database log-on with its failure message, and the seams through
// which the lower layers reach the dialogs.
#include "lib/controls/EditCharCase.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkButtonEdit.h"
#include "lib/controls/ovkEdit.h"
#include "lib/controls/ovkPanel.h"
#include "lib/forms/LoginMandantDialog.h"
#include "lib/forms/StandAloneRights.h"
#include "lib/plugin/DialogHooks.h"
#include "lib/selection/LoginDialogs.h"
#include "lib/selection/LoginDlg.h"
#include "lib/selection/LoginNewDlg.h"
#include "lib/selection/LoginWithMessage.h"
#include "lib/selection/ovkMatchEdit.h"
#include "lib/transport/DirectLogin.h"
#include "tests/lib/selection/ScriptedMatchDialog.h"
#include "tests/lib/selection/UserFixture.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrinters.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Types Text into the focused widget as keys.
void typeIntoFocus(const QString &Text)
{
    // The keys go to whichever widget has the focus at this moment, so a caller must first set the
    // focus or wait until the dialog has placed it.
    QTest::keyClicks(QApplication::focusWidget(), Text);
}

// Checks that the dialog is of the expected class and waits until it is on screen, because
// visibility and focus mean little before that. It returns null for another class; callers must
// assert on that, since a fatal assertion cannot be used in a function that returns a value.
TfrmLoginNew *loginNew(QDialog *Dialog)
{
    auto *dialog = qobject_cast<TfrmLoginNew *>(Dialog);
    EXPECT_NE(dialog, nullptr);
    if (dialog) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
    }
    return dialog;
}

class LoginDialogs : public UserFixture { };

TEST_F(LoginDialogs, EachModeShowsItsCaptionFieldsHeightAndFocus)
{
    // One row is a mode with an explanation and the look expected from both. The explanation
    // matters by itself: mode "P" is 120 high without one and 300 with one, because the text panel
    // appears. "C" and "M" show the panel even with an empty explanation.
    struct Case {
        const char *mode;
        const char *explanation;
        const char *caption;
        bool text, name, nameEnabled, password, confirmation;
        int height;
        const char *focus;
    } cases[] = {
        { "C", "", "Passwort ändern", true, true, true, true, true, 300, "edName" },
        { "M", "", "Neuer Mandant", true, true, true, true, true, 300, "edName" },
        { "P", "", "Neues Passwort", false, true, false, true, true, 120, "edPassw1" },
        { "P", "Erklärung", "Neues Passwort", true, true, false, true, true, 300, "edPassw1" },
        { "E", "", "Passwort für EMail-Anlage", false, false, true, true, true, 120, "edPassw1" },
        { "E", "Erklärung", "Passwort für EMail-Anlage", true, false, true, true, true, 275, "edPassw1" },
        { "N", "", "Neuer Nutzer", false, true, true, false, false, 120, "edName" },
        { "L", "", "Neuer Nutzer", false, true, true, true, false, 100, "edName" },
        { "L", "Erklärung", "Neuer Nutzer", true, true, true, true, false, 230, "edName" },
        { "LP", "", "Neuer Nutzer", false, true, false, true, false, 170, "edPassw1" },
        { "", "Erklärung", "Neuer Nutzer", true, true, true, true, true, 300, "edName" },
    };
    for (const Case &c : cases) {
        // All rows run through the same checks, so the label is what tells which mode and
        // explanation a failure belongs to.
        const std::string label = std::string("mode \"") + c.mode + "\", explanation \"" + c.explanation + '"';
        // The handler has to be registered before the dialog is started below, because that call
        // returns only when the dialog has closed. For the same reason the handler must end by
        // closing the dialog.
        onNextDialog([&](QDialog *dialog) {
            TfrmLoginNew *form = loginNew(dialog);
            ASSERT_NE(form, nullptr);
            // Read as UTF-8 because some captions contain umlauts; the object names compared
            // further down are plain ASCII.
            EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption)) << label;
            EXPECT_EQ(form->panelText->isVisible(), c.text) << label;
            EXPECT_EQ(form->edName->isVisible(), c.name) << label;
            EXPECT_EQ(form->lblName->isVisible(), c.name) << label;
            EXPECT_EQ(form->edName->isEnabled(), c.nameEnabled) << label;
            EXPECT_EQ(form->edPassw1->isVisible(), c.password) << label;
            EXPECT_EQ(form->edPassw2->isVisible(), c.confirmation) << label;
            EXPECT_EQ(form->lblPassw2->isVisible(), c.confirmation) << label;
            EXPECT_EQ(form->height(), c.height) << label;
            // The focus arrives with the window activation, which may come later than the
            // exposure. Without this wait the next line could call a method on a null widget.
            QTRY_VERIFY(QApplication::focusWidget());
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focus)) << label;
            if (QByteArray(c.mode) == "M") {
                EXPECT_EQ(form->lblName->text(), QStringLiteral("Mandant..............................")) << label;
            }
            if (QByteArray(c.mode) == "C") {
                // Without an explanation from the caller this mode brings its own text, which is
                // why its panel is visible in the table above.
                EXPECT_TRUE(
                    form->edText->toPlainText().startsWith(QStringLiteral("Geben Sie bitte den Loginname ein")));
            }
            form->reject();
        });
        QString name = QStringLiteral("MEIER");
        QString password = QStringLiteral("alt");
        EXPECT_FALSE(ExecuteLoginNew(nullptr, QString(), QString::fromLatin1(c.mode), name, password,
            QString::fromUtf8(c.explanation), false, false));
        // A cancelled dialog must leave the caller's password untouched, even in modes that show
        // password fields.
        EXPECT_EQ(password, QStringLiteral("alt")) << label;
    }
}

TEST_F(LoginDialogs, OkRefusesWhatIsMissingOrTooLong)
{
    // One character more than the 32 that are allowed, so it tests the limit itself.
    const QString long33(33, u'X');
    // One row is an input with the message it must cause, the field that must get the focus, and
    // whether both password fields are emptied. They are emptied when the password is too long or
    // the confirmation differs, but not when something is merely missing.
    struct Case {
        const char *mode;
        QString name, password, confirmation;
        QString information;
        const char *focus;
        bool passwordsEmptied;
    } cases[] = {
        { "", QString(), QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("Geben Sie bitte einen Namen ein."),
            "edName", false },
        { "", QStringLiteral("N"), QString(), QString(), QStringLiteral("Geben Sie bitte ein Passwort ein."),
            "edPassw1", false },
        // Blanks alone are no password: their hash is empty, and nobody could log in with it.
        { "", QStringLiteral("N"), QStringLiteral("   "), QStringLiteral("   "),
            QStringLiteral("Geben Sie bitte ein Passwort ein."), "edPassw1", false },
        { "", QStringLiteral("N"), QStringLiteral("A"), QString(),
            QStringLiteral("Geben Sie bitte zur Bestätigung das Passwort erneut ein."), "edPassw2", false },
        { "", QStringLiteral("N"), long33, long33,
            QStringLiteral("Das Passwort darf nicht länger als 32 Zeichen sein.\r\nGeben Sie bitte das Passwort erneut "
                           "ein."),
            "edPassw1", true },
        { "L", QStringLiteral("N"), long33, QString(),
            QStringLiteral("Das Passwort darf nicht länger als 32 Zeichen sein.\r\nGeben Sie bitte das Passwort erneut "
                           "ein."),
            "edPassw1", true },
        { "", QStringLiteral("N"), QStringLiteral("A"), QStringLiteral("B"),
            QStringLiteral("Die Bestätigung stimmt nicht mit dem Passwort überein.\r\nGeben Sie bitte das Passwort "
                           "erneut ein."),
            "edPassw1", true },
    };
    for (const Case &c : cases) {
        const std::string label = std::string("mode \"") + c.mode + "\", " + c.information.left(30).toStdString();
        // Messages collect over the rows, and the check below expects exactly one.
        io.clear();
        onNextDialog([&](QDialog *dialog) {
            TfrmLoginNew *form = loginNew(dialog);
            ASSERT_NE(form, nullptr);
            form->edName->setFocus();
            typeIntoFocus(c.name);
            form->edPassw1->setFocus();
            typeIntoFocus(c.password);
            // Mode "L" has no confirmation field. The length check must work there as well,
            // without a second password to compare with.
            if (form->edPassw2->isVisible()) {
                form->edPassw2->setFocus();
                typeIntoFocus(c.confirmation);
            }
            form->btnOk->click();
            // Lets queued events run first, so that a dialog about to close or a focus about to
            // move would be noticed by the checks that follow.
            QApplication::processEvents();
            EXPECT_TRUE(form->isVisible()) << label;
            EXPECT_EQ(io.texts(QStringLiteral("Info")), QStringList { c.information }) << label;
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focus)) << label;
            if (c.passwordsEmptied) {
                EXPECT_EQ(form->edPassw1->text(), QString()) << label;
                EXPECT_EQ(form->edPassw2->text(), QString()) << label;
            }
            // The refused OK has left the dialog open, and the call that started it would not
            // return without this.
            form->reject();
        });
        QString name, password;
        EXPECT_FALSE(ExecuteLoginNew(
            nullptr, QString(), QString::fromLatin1(c.mode), name, password, QStringLiteral("Text"), false, false));
    }
}

// The password comes back filled with blanks to 32 characters. Mode "N" shows no password field,
// so there the result is 32 blanks and replaces what the caller passed in.
TEST_F(LoginDialogs, OkReturnsNameAndPaddedPassword)
{
    onNextDialog([](QDialog *dialog) {
        TfrmLoginNew *form = loginNew(dialog);
        ASSERT_NE(form, nullptr);
        typeIntoFocus(QStringLiteral("neu"));
        EXPECT_EQ(form->edName->text(), QStringLiteral("NEU")) << "upper case";
        form->btnOk->click();
    });
    QString name, password = QStringLiteral("x");
    ASSERT_TRUE(ExecuteLoginNew(nullptr, QString(), QStringLiteral("N"), name, password, QString(), false, false));
    EXPECT_EQ(name, QStringLiteral("NEU"));
    EXPECT_EQ(password, QString(32, u' '));

    onNextDialog([](QDialog *dialog) {
        TfrmLoginNew *form = loginNew(dialog);
        ASSERT_NE(form, nullptr);
        // No focus is set first: the name is given and the dialog starts in the first password
        // field.
        typeIntoFocus(QStringLiteral("Geheim"));
        form->edPassw2->setFocus();
        typeIntoFocus(QStringLiteral("Geheim"));
        form->btnOk->click();
    });
    name = QStringLiteral("MEIER");
    ASSERT_TRUE(ShowNewPassword(name, password, false, true));
    // Six letters are followed by 26 blanks. Upper and lower case stay as typed in this call.
    EXPECT_EQ(password, QStringLiteral("Geheim").leftJustified(32, u' '));
}

TEST_F(LoginDialogs, AnEmptyPasswordIsAllowedOnlyAfterTheQuestion)
{
    // The answers are used up in this order: the first OK is declined and leaves the dialog open,
    // the second is confirmed and closes it. The question is therefore asked again at each attempt
    // and the earlier answer is not remembered.
    io.answer(ovkIO_AnswerNo);
    io.answer(ovkIO_AnswerOkYes);
    onNextDialog([this](QDialog *dialog) {
        TfrmLoginNew *form = loginNew(dialog);
        ASSERT_NE(form, nullptr);
        typeIntoFocus(QStringLiteral("ohne"));
        form->btnOk->click();
        QApplication::processEvents();
        EXPECT_TRUE(form->isVisible());
        form->btnOk->click();
        ASSERT_EQ(io.questions().size(), 2);
        EXPECT_EQ(io.questions().at(0).text,
            QStringLiteral("Sie haben kein Passwort eingegeben. Für diesen Benutzer ist kein manuelles Login "
                           "möglich.\r\n\r\nWollen Sie trotzdem fortsetzen?"));
    });
    QString name, password;
    // The flag set to true here turns the refusal of a missing password into a question. With
    // false, as in the refusal test, the same input gives an information message and no choice.
    EXPECT_TRUE(ExecuteLoginNew(nullptr, QString(), QString(), name, password, QString(), true, false));
}

// F2 on the password: a wrong old password ends on "Abbrechen"; the right one stores the new hash for the client
// the check found and leaves the caller's context and its connection's update user as they were.
TEST_F(LoginDialogs, PasswordChange)
{
    // The context is filled with values of the caller before the dialog runs. The user check
    // inside the dialog works with another user, so anything it failed to put back would show in
    // the comparisons at the end.
    setGlo("GloUserSID", QStringLiteral("77"));
    setGlo("GloUser", QStringLiteral("VORHER"));
    setGlo("GloIsAdmin", QStringLiteral("0"));
    setGlo("GloMandantSID", QStringLiteral("1"));
    conn->setUpdUser(QStringLiteral("77"));
    const QString newPassword = QStringLiteral("Neu-Geheim7");
    onNextDialog([&](QDialog *dialog) {
        auto *form = qobject_cast<TfrmLogin *>(dialog);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        // The user name and client are already given, so the dialog starts in the password field.
        QTRY_COMPARE(QApplication::focusWidget(), form->edPassword);
        typeIntoFocus(QStringLiteral("falsch"));
        QTest::keyClick(form->edPassword, Qt::Key_F2);
        EXPECT_EQ(io.texts(QStringLiteral("Info")), QStringList { UserCheckRefused });
        EXPECT_EQ(QApplication::focusWidget(), form->btnCancel);

        // Removes the refusal message, so that the confirmation of the change can be expected as
        // the only one.
        io.clear();
        form->edPassword->clear();
        form->edPassword->setFocus();
        typeIntoFocus(QStringLiteral("geheim"));
        // Registered from within the outer handler and before F2 is pressed, because that key
        // opens the second dialog and comes back only after it has closed.
        onNextDialog([&](QDialog *inner) {
            TfrmLoginNew *newForm = loginNew(inner);
            ASSERT_NE(newForm, nullptr);
            EXPECT_EQ(newForm->windowTitle(), QStringLiteral("Neues Passwort"));
            EXPECT_EQ(newForm->edName->text(), QStringLiteral("MEIER"));
            typeIntoFocus(newPassword);
            newForm->edPassw2->setFocus();
            typeIntoFocus(newPassword);
            newForm->btnOk->click();
        });
        QTest::keyClick(form->edPassword, Qt::Key_F2);
        EXPECT_EQ(
            io.texts(QStringLiteral("Info")), QStringList { QStringLiteral("Das neue Passwort wurde aktiviert.") });
        EXPECT_EQ(form->edPassword->text(), newPassword.toUpper()) << "the field is in upper case, as the hash";
        // The offscreen platform activates no window again after the inner dialog: the form's own focus counts.
        EXPECT_EQ(form->focusWidget(), form->btnLogin);
        // Cancelling the log-in does not undo the change. The new password was stored when the
        // inner dialog was confirmed, and the call below still returns false.
        form->btnCancel->click();
    });
    QString user = QStringLiteral("MEIER");
    QString password;
    QString client = QStringLiteral("AMT");
    EXPECT_FALSE(ShowLoginMandantDialog(conn.get(), user, password, client, QString()));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT passwort FROM vis_s50 WHERE sid = 12")), PasswordHash(newPassword));
    // The counterpart to the row above: the password of another row has to stay as it was, so the
    // update must not reach further than the user that was checked.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT passwort FROM vis_s50 WHERE sid = 14")),
        PasswordHash(QStringLiteral("System")));
    EXPECT_EQ(glo("GloUserSID"), QStringLiteral("77"));
    EXPECT_EQ(glo("GloUser"), QStringLiteral("VORHER"));
    EXPECT_EQ(glo("GloIsAdmin"), QStringLiteral("0"));
    EXPECT_EQ(glo("GloMandantSID"), QStringLiteral("1"));
    // What the caller writes afterwards is still stamped with the caller's user, not with the checked one.
    EXPECT_EQ(conn->getUpdUser(), QStringLiteral("77"));
    // Restores the former password, since other tests check this user against it and the change
    // was written to the database.
    db->exec(QStringLiteral("UPDATE vis_s50 SET passwort = '%1' WHERE sid = 12")
                 .arg(PasswordHash(QStringLiteral("Geheim"))));
}

TEST_F(LoginDialogs, TheClientDialogKeepsTheClientAndAnswersWithTheFields)
{
    onNextDialog([](QDialog *dialog) {
        auto *form = qobject_cast<TfrmLogin *>(dialog);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Login P"));
        EXPECT_TRUE(form->edMandant->isReadOnly());
        EXPECT_EQ(form->edMandant->text(), QStringLiteral("SYSTEM"));
        EXPECT_EQ(editCharCase(form->edPassword), ecUpperCase);
        // The client is given and read-only and the user is empty, so the user name is the first
        // field to fill.
        QTRY_COMPARE(QApplication::focusWidget(), form->edUserName);
        typeIntoFocus(QStringLiteral("p01"));
        // Goes through the form by keyboard alone: Tab has to lead from the user name to the
        // password, and Return there has to log in.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        typeIntoFocus(QStringLiteral("geheim"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    // ShowLoginMandant reaches the dialog through a hook, so the dialogs must be installed before
    // the call. The password change test calls the dialog function directly and needs no such
    // step.
    installLoginDialogs();
    QString user, password, client = QStringLiteral("SYSTEM");
    ASSERT_TRUE(ShowLoginMandant(conn.get(), user, password, client, QStringLiteral("Login P")));
    EXPECT_EQ(user, QStringLiteral("P01"));
    // Typed in small letters and returned in capitals, because the password field of this dialog
    // converts its input.
    EXPECT_EQ(password, QStringLiteral("GEHEIM"));
    EXPECT_EQ(client, QStringLiteral("SYSTEM"));
}

TEST_F(LoginDialogs, TheServerButtonAsksForAComputerAndCancelEmptiesTheServer)
{
    TfrmLogin form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QString seen;
    // The answer has to be prepared before the click, since the button opens an input dialog and
    // waits for it. What that dialog displayed is kept for the comparison afterwards.
    answerInputDialog(QStringLiteral("pc-07"), &seen);
    form.edServer->clickButton(0);
    EXPECT_EQ(seen, QStringLiteral("Computer suchen||"));
    EXPECT_EQ(form.edServer->text(), QStringLiteral("PC-07"));
    // A null string stands for cancelling the input. The server entered before is then removed,
    // not kept.
    answerInputDialog(QString());
    form.edServer->clickButton(0);
    EXPECT_EQ(form.edServer->text(), QString());
}

// The Enter of the number pad (with its keypad modifier) is Enter as well.
TEST_F(LoginDialogs, EnterLogsInUnlessTheClientFieldHasTheFocus)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifier modifier;
    } enters[] = { { Qt::Key_Return, Qt::NoModifier }, { Qt::Key_Enter, Qt::KeypadModifier } };
    for (const auto &enter : enters) {
        SCOPED_TRACE(enter.key);
        // A new form for each key, because a successful Enter hides the form and sets its result.
        TfrmLogin form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.edMandant));
        // With the focus in the client field the key must leave the dialog open. The same key in
        // the user name field then accepts it, so the difference lies in the focus alone.
        QTest::keyClick(form.edMandant, enter.key, enter.modifier);
        EXPECT_TRUE(form.isVisible());
        form.edUserName->setFocus();
        QTest::keyClick(form.edUserName, enter.key, enter.modifier);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
}

// Without a definition "S50_01_LOGIN" the client selection runs on its own settings: the live clients by code.
TEST_F(LoginDialogs, TheClientButtonChoosesAClient)
{
    ScriptedMatchDialog matches;
    QStringList rows;
    // Stands in for the person at the selection: it notes the offered clients in their order and
    // then leaves the cursor on a row. That row counts as chosen.
    matches.choose = [&rows](TovkDatasource &ds) {
        TDataSet *set = ds.DataSet();
        for (set->First(); !set->Eof(); set->Next())
            rows << set->FieldByName(QStringLiteral("code"))->AsString();
        // The loop ends behind the last row, so the cursor is put back on a real one. It is
        // SYSTEM, which the client field must show afterwards.
        set->Last();
    };
    TfrmLogin form;
    // The selection reads the clients from the database, so the form needs its connection before
    // the button is pressed.
    form.setConnection(conn.get());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.btnMandant->click();
    EXPECT_EQ(rows, (QStringList { QStringLiteral("AMT"), QStringLiteral("SYSTEM") }));
    EXPECT_EQ(form.edMandant->text(), QStringLiteral("SYSTEM"));
    // The missing definition is still reported, so that an administrator can supply it.
    ASSERT_EQ(io.texts(QStringLiteral("Error")).size(), 1);
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).at(0).contains(QStringLiteral("S50_01_LOGIN")));
}

// Ten steps, a dot each, restarted by any key; the last one cancels.
TEST_F(LoginDialogs, TheCountdownCancelsAnUnattendedDialog)
{
    TfrmLogin form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.setCountdown(true);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Login.........."));
    // Gives pending window events a turn while the timer still has its normal interval.
    QTest::qWait(0);
    // One millisecond per step, so that the countdown runs through without the test having to wait
    // for its real duration.
    form.tmCountdown->setInterval(1);
    // Waits until at least one dot is gone; otherwise the full title after the key press would not
    // prove a restart.
    QTRY_VERIFY(form.windowTitle() != QStringLiteral("Login.........."));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Login.........."));
    // No key follows, so the countdown runs out, rejects the dialog and gives the title back
    // without dots.
    QTRY_VERIFY(!form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Login"));
}

// PostgreSQL compares role, password and database exactly: the database log-on keeps their case.
TEST_F(LoginDialogs, TheDatabaseLogOnKeepsThePasswordCase)
{
    onNextDialog([](QDialog *dialog) {
        auto *form = qobject_cast<TfrmLogin *>(dialog);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        // The same form serves both kinds of log-on. For a database the client panel and the
        // server are hidden, and the database is shown but cannot be changed.
        EXPECT_FALSE(form->Panel1->isVisible());
        EXPECT_FALSE(form->edServer->isVisible());
        EXPECT_TRUE(form->edAliasname->isVisible());
        EXPECT_TRUE(form->edAliasname->isReadOnly());
        QTRY_COMPARE(QApplication::focusWidget(), form->edPassword);
        typeIntoFocus(QStringLiteral("GeHeim"));
        form->btnLogin->click();
    });
    QString user = QStringLiteral("scott"), password, database = QStringLiteral("tavek");
    ASSERT_TRUE(ShowLoginAlias(user, password, database));
    EXPECT_EQ(user, QStringLiteral("scott"));
    // The mixed case must survive, unlike in the client dialog, where the same form turns the
    // password into capitals.
    EXPECT_EQ(password, QStringLiteral("GeHeim"));
    EXPECT_EQ(database, QStringLiteral("tavek"));
}

// A database given as a connection string is shown without its password and goes back to the log-on whole.
TEST_F(LoginDialogs, TheDatabaseLogOnShowsNoPasswordOfTheAlias)
{
    QString shown;
    onNextDialog([&shown](QDialog *dialog) {
        auto *form = qobject_cast<TfrmLogin *>(dialog);
        ASSERT_NE(form, nullptr);
        // Read while the dialog is open, because the caller's variable later holds the full string
        // again and would not tell what was on screen.
        shown = form->edAliasname->text();
        form->edPassword->setText(QStringLiteral("x"));
        form->btnLogin->click();
    });
    const QString alias = QStringLiteral("host=db password=Tiger42 dbname=tavek");
    QString user = QStringLiteral("scott"), password, database = alias;
    ASSERT_TRUE(ShowLoginAlias(user, password, database));
    EXPECT_EQ(shown, QStringLiteral("host=db password=*** dbname=tavek"));
    // The result must be the string that was passed in and not the text of the field. With the
    // masked text the log-on would send "***" as the password.
    EXPECT_EQ(database, alias);
}

// A connection whose log-in fails with a reason.
class RefusingConnection : public TovkODACConnection {
public:
    int login(const QString &, const QString &, const QString &, QString &Error) override
    {
        Error = QStringLiteral("FATAL: Passwort-Authentifizierung fehlgeschlagen");
        // A negative result stands for a failed log-in; the reason travels separately in the
        // reference parameter and ends up in brackets in the message.
        return -1;
    }
};

TEST_F(LoginDialogs, AFailedLogOnTellsTheServersReasonAndNoPassword)
{
    RefusingConnection refusing;
    QString user = QStringLiteral("scott"), password = QStringLiteral("tiger"), database = QStringLiteral("tavek");
    // The first flag decides whether the log-on dialog is shown before the attempt, the second
    // whether a failure is reported. Here the given values are tried directly and the failure
    // produces one message.
    EXPECT_FALSE(LoginWithMessage(&refusing, user, password, database, false, true));
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList { QStringLiteral("Das Login von Benutzer 'scott' an Datenbank 'tavek' ist fehlgeschlagen.\r\n"
                                     "(FATAL: Passwort-Authentifizierung fehlgeschlagen)") });
    io.clear();
    EXPECT_FALSE(LoginWithMessage(&refusing, user, password, database, false, false));
    // The failure is still returned to the caller, but nothing is displayed.
    EXPECT_TRUE(io.messages().isEmpty());

    // A connection string names the database with its password.
    QString connectionString = QStringLiteral("host=db password=Tiger42 dbname=tavek");
    // Only the password inside the connection string is masked in the message; host and database
    // name stay, so the reader can tell which database refused.
    io.clear();
    EXPECT_FALSE(LoginWithMessage(&refusing, user, password, connectionString, false, true));
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList { QStringLiteral("Das Login von Benutzer 'scott' an Datenbank 'host=db password=*** dbname=tavek' "
                                     "ist fehlgeschlagen.\r\n(FATAL: Passwort-Authentifizierung fehlgeschlagen)") });
    io.clear();

    // Cancelling the dialog is no failed log-on: there is no message although messages are wanted,
    // and the password passed in is emptied.
    onNextDialog([](QDialog *dialog) { dialog->reject(); });
    EXPECT_FALSE(LoginWithMessage(&refusing, user, password, database, true, true));
    EXPECT_EQ(password, QString());
    EXPECT_TRUE(io.messages().isEmpty());
}

TEST_F(LoginDialogs, TheSeamsReachTheDialogs)
{
    installLoginDialogs();
    onNextDialog([](QDialog *dialog) {
        TfrmLoginNew *form = loginNew(dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Passwort für EMail-Anlage"));
        EXPECT_FALSE(form->edName->isVisible());
        // The last argument of the call below keeps the case of the password, so the field must
        // not convert what is typed.
        EXPECT_EQ(editCharCase(form->edPassw1), ecNormal);
        typeIntoFocus(QStringLiteral("Anlage1"));
        form->edPassw2->setFocus();
        typeIntoFocus(QStringLiteral("Anlage1"));
        form->btnOk->click();
    });
    QString name = QStringLiteral("MEIER"), password;
    EXPECT_TRUE(callExecuteLoginNew(nullptr, QStringLiteral("Passwort für EMail-Anlage"), QStringLiteral("E"), name,
        password, QString(), false, true));
    // The password comes back padded with blanks, so they are removed before the comparison.
    EXPECT_EQ(password.trimmed(), QStringLiteral("Anlage1"));

    // A stand-alone data form makes its user an administrator only after a successful user check.
    EXPECT_FALSE(check(QStringLiteral("MEIER"), QStringLiteral("falsch")));
    EXPECT_FALSE(standAloneGrantsAdmin());
    EXPECT_TRUE(check(QStringLiteral("MEIER"), QStringLiteral("Geheim")));
    EXPECT_TRUE(standAloneGrantsAdmin());
    EXPECT_FALSE(check(QStringLiteral("MEIER"), QStringLiteral("falsch")));
    EXPECT_FALSE(standAloneGrantsAdmin());

    // The replication's direct connection logs on with the message of a failure.
    RefusingConnection refusing;
    QString user = QStringLiteral("scott"), direct = QStringLiteral("tiger"), database = QStringLiteral("repl");
    io.clear();
    // Goes through the hook that the installation above has set and not through LoginWithMessage
    // directly. The message shows that the hook leads there with reporting switched on.
    EXPECT_FALSE(directLogin(&refusing, user, direct, database, false));
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList { QStringLiteral("Das Login von Benutzer 'scott' an Datenbank 'repl' ist fehlgeschlagen.\r\n"
                                     "(FATAL: Passwort-Authentifizierung fehlgeschlagen)") });
    // The hook lives outside the fixture and would otherwise stay set for the tests that run after
    // this one.
    installDirectLogin({});
}

} // namespace
