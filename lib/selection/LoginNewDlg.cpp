/*
 * Runs the small name-and-password dialog, whose mode string decides which fields show, which are
 * locked, and the caption and height. ExecuteLoginNew creates a dialog per call, fills it, applies
 * the mode, runs it and hands the texts back; ShowNewPassword is a shortcut for one mode. OK
 * passes through the checks in actOkExecute, which judge only the fields that the mode left
 * visible and keep the dialog open on an objection. One module-wide pointer lets just one such
 * dialog run at a time.
 */
#include "lib/selection/LoginNewDlg.h"

#include "lib/controls/ControlFocus.h"
#include "lib/controls/EditCharCase.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkEdit.h"
#include "lib/controls/ovkPanel.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Heights in pixels. setMode starts from FullHeight, or from LoginHeight in mode "L", and goes
// lower when rows or the explanation are missing.
constexpr int FullHeight = 300;
constexpr int ShortHeight = 120;
constexpr int LoginHeight = 230;
// Taken off only in the modes "L" and "LP"; the other modes without a text use ShortHeight.
constexpr int HiddenTextHeight = 130;
constexpr int RowHeight = 25;

const QString ChangeText = QStringLiteral(
    "Geben Sie bitte den Loginname ein, für den Sie das Passwort ändern wollen. Für alle Benutzer mit diesem "
    "Loginnamen (außer Mandant SYSTEM) werden systemweit die Passwörter geändert.\r\nGeben Sie bitte danach das neue "
    "Passwort für den Loginnamen ein und bestätigen Sie das Passwort indem Sie es erneut eingeben.");
const QString ClientText = QStringLiteral(
    "Geben Sie einen Namen für den neuen Mandanten ein.\r\nEs wird automatisch eine Nutzergruppe 'admin' für diesen "
    "Mandanten, sowie ein Loginname 'admin' für die Gruppe 'admin' angelegt.\r\nGeben Sie bitte ein Passwort für den "
    "Nutzer 'admin' ein und bestätigen Sie das Passwort indem Sie es erneut eingeben.");

// The QPointer becomes null when the dialog is destroyed, so each way out of ExecuteLoginNew, an
// exception included, lets the next dialog open.
QPointer<TfrmLoginNew> openDialog;

// Shared by password and confirmation, so that both hide their input in the same way.
TovkEdit *passwordEdit(QWidget *Parent, const char *Name)
{
    auto *edit = new TovkEdit(Parent);
    edit->setObjectName(QString::fromLatin1(Name));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

TfrmLoginNew::TfrmLoginNew(QWidget *AOwner)
    : TfrmovkStdDialog(AOwner)
    , panelText(new TovkPanel(panelMain))
    , edText(new QPlainTextEdit(panelText))
    , lblName(new QLabel(QStringLiteral("Loginname..................................."), panelMain))
    , edName(new TovkEdit(panelMain))
    , lblPassw1(new QLabel(QStringLiteral("Passwort..............................."), panelMain))
    , edPassw1(passwordEdit(panelMain, "edPassw1"))
    , lblPassw2(new QLabel(QStringLiteral("Bestätigung................................"), panelMain))
    , edPassw2(passwordEdit(panelMain, "edPassw2"))
{
    setObjectName(QStringLiteral("frmLoginNew"));
    // Each mode sets its own height, which a kept placement would override.
    setPosition(poScreenCenter);
    setWindowTitle(QStringLiteral("Neuer Nutzer"));
    panelText->setObjectName(QStringLiteral("panelText"));
    edText->setObjectName(QStringLiteral("edText"));
    edText->setReadOnly(true);
    edName->setObjectName(QStringLiteral("edName"));
    auto *textLayout = new QVBoxLayout(panelText);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->addWidget(edText);

    auto *grid = new QGridLayout(panelMain);
    // The explanation spans both columns above the rows, and row 0 takes all spare height. With
    // the panel hidden, the rows below start at the top.
    grid->addWidget(panelText, 0, 0, 1, 2);
    const std::pair<QLabel *, TovkEdit *> rows[]
        = { { lblName, edName }, { lblPassw1, edPassw1 }, { lblPassw2, edPassw2 } };
    int row = 1;
    for (const auto &[label, edit] : rows) {
        label->setBuddy(edit);
        // Upper case is the default for all three fields. setMode lifts it for the passwords only;
        // the name stays in upper case.
        setEditCharCase(edit, ecUpperCase);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row++, 1);
    }
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(1, 1);
    setTabOrder(edName, edPassw1);
    setTabOrder(edPassw1, edPassw2);
    // The modes set fixed heights below what the layout would ask for.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumSize(0, 0);
    resize(420, FullHeight);
}

TfrmLoginNew::~TfrmLoginNew() = default;

// Call it once, on a new dialog: it hides, disables and relabels fields but does not bring them
// back for another mode. An unknown mode keeps all fields and the full height.
void TfrmLoginNew::setMode(const QString &Mode, const QString &Explanation, bool KeepCase)
{
    sMode = Mode;
    if (KeepCase) {
        setEditCharCase(edPassw1, ecNormal);
        setEditCharCase(edPassw2, ecNormal);
    }
    int height = FullHeight;
    QString text = Explanation;
    QString caption = QStringLiteral("Neuer Nutzer");
    const auto hidePassword2 = [this] {
        lblPassw2->hide();
        edPassw2->hide();
    };
    // The modes "C" and "M" replace the text passed in with their own, so Explanation has no
    // effect there.
    if (Mode == QLatin1String("C")) {
        caption = QStringLiteral("Passwort ändern");
        text = ChangeText;
    } else if (Mode == QLatin1String("M")) {
        caption = QStringLiteral("Neuer Mandant");
        lblName->setText(QStringLiteral("Mandant.............................."));
        text = ClientText;
    } else if (Mode == QLatin1String("P")) {
        caption = QStringLiteral("Neues Passwort");
        // The name is given in this mode: it stays visible but cannot be edited.
        edName->setEnabled(false);
    } else if (Mode == QLatin1String("E")) {
        // Hiding the name also drops the check for an empty name on OK. The case of the password
        // is kept here even without KeepCase.
        caption = QStringLiteral("Passwort für EMail-Anlage");
        lblName->hide();
        edName->hide();
        setEditCharCase(edPassw1, ecNormal);
        setEditCharCase(edPassw2, ecNormal);
        height -= RowHeight;
    } else if (Mode == QLatin1String("N")) {
        // Just the name is left; with the password hidden, actOkExecute skips the password rules.
        lblPassw1->hide();
        edPassw1->hide();
        hidePassword2();
    } else if (Mode == QLatin1String("L")) {
        hidePassword2();
        height = LoginHeight;
    } else if (Mode == QLatin1String("LP")) {
        edName->setEnabled(false);
        hidePassword2();
    }
    edText->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const bool ownText = Mode == QLatin1String("C") || Mode == QLatin1String("M");
    if (!ownText && Explanation.isEmpty()) {
        panelText->hide();
        // Without an explanation "L" gets 230 - 130 = 100 and "LP" 300 - 130 = 170. The rest get
        // 120, which also replaces the 275 that "E" would have with a text.
        height = Mode == QLatin1String("L") || Mode == QLatin1String("LP") ? height - HiddenTextHeight : ShortHeight;
    }
    setWindowTitle(caption);
    // Only the height depends on the mode.
    resize(width(), height);
}

void TfrmLoginNew::showEvent(QShowEvent *event)
{
    TfrmovkStdDialog::showEvent(event);
    runGuarded(this, QStringLiteral("FormShow"), [this] {
        // In "P" and "LP" the name is disabled and in "E" it is hidden, so the focus would be lost
        // on it.
        const bool passwordFirst
            = sMode == QLatin1String("P") || sMode == QLatin1String("E") || sMode == QLatin1String("LP");
        ctrlSetFocus(passwordFirst ? static_cast<QWidget *>(edPassw1) : edName);
    });
}

// Shows the objection and then sets the focus, so that the user lands in the field once the
// message is closed. Clearing takes both passwords, because a new entry needs a new confirmation.
bool TfrmLoginNew::refuse(const QString &Text, QWidget *Focus, bool ClearPasswords)
{
    if (ClearPasswords) {
        edPassw1->clear();
        edPassw2->clear();
    }
    ShowInfo(Text);
    ctrlSetFocus(Focus);
    return false;
}

// The checks run from the name to the confirmation and stop at the first objection. Only an entry
// that passes them all reaches the base class; every earlier return leaves the dialog open.
void TfrmLoginNew::actOkExecute(QObject *Sender)
{
    // Uses isHidden() so that a mode without a name, such as "E", passes.
    if (!edName->isHidden() && edName->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("Geben Sie bitte einen Namen ein."), edName, false);
        return;
    }
    const bool passwordShown = !edPassw1->isHidden();
    const bool confirmationShown = !edPassw2->isHidden();
    const QString password = edPassw1->text();
    // Blanks alone give the empty hash, as no password does: nobody could log in with them.
    const bool blank = IsEmptyText(password);
    if (passwordShown) {
        if (blank && !bAllowEmptyPassw) {
            refuse(QStringLiteral("Geben Sie bitte ein Passwort ein."), edPassw1, false);
            return;
        }
        // A password of blanks alone can get this far when empty passwords are allowed, and it too
        // needs its confirmation. An empty one skips this step.
        if (!password.isEmpty() && confirmationShown && edPassw2->text().isEmpty()) {
            refuse(QStringLiteral("Geben Sie bitte zur Bestätigung das Passwort erneut ein."), edPassw2, false);
            return;
        }
        // Also without a confirmation: a longer password would be cut off where it is stored.
        if (password.size() > MaxPasswordLength) {
            refuse(QStringLiteral("Das Passwort darf nicht länger als ") + QString::number(MaxPasswordLength)
                    + QStringLiteral(" Zeichen sein.\r\nGeben Sie bitte das Passwort erneut ein."),
                edPassw1, true);
            return;
        }
        // Also catches an empty password with something typed as confirmation.
        if (confirmationShown && edPassw2->text() != password) {
            refuse(QStringLiteral("Die Bestätigung stimmt nicht mit dem Passwort überein.\r\nGeben Sie bitte das "
                                  "Passwort erneut ein."),
                edPassw1, true);
            return;
        }
    }
    // Comes last, so the question appears only for an entry that is otherwise accepted. "No"
    // returns to the dialog with the fields unchanged.
    if (bAllowEmptyPassw && blank
        && !AskYesNo(QStringLiteral("Sie haben kein Passwort eingegeben. Für diesen Benutzer ist kein manuelles "
                                    "Login möglich.\r\n\r\nWollen Sie trotzdem fortsetzen?")))
        return;
    TfrmovkStdDialog::actOkExecute(Sender);
}

// Name and Password change only on OK. A false result does not tell a cancelled dialog from one
// that could not open because another is showing.
bool ExecuteLoginNew(QWidget *Owner, const QString &Caption, const QString &Mode, QString &Name, QString &Password,
    const QString &Explanation, bool AllowEmptyPassword, bool KeepCase)
{
    if (openDialog)
        return false;
    TfrmLoginNew dialog(Owner);
    openDialog = &dialog;
    dialog.edName->setText(Name);
    dialog.bAllowEmptyPassw = AllowEmptyPassword;
    dialog.setMode(Mode, Explanation, KeepCase);
    // Must follow setMode, which sets a title of its own; a blank Caption keeps that one.
    if (!Caption.trimmed().isEmpty())
        dialog.setWindowTitle(Caption);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Name = dialog.edName->text();
    // "ABC" comes back as these 3 characters and 29 blanks. An empty or hidden password field
    // gives 32 blanks, so callers must trim before they test for an empty password.
    Password = dialog.edPassw1->text().leftJustified(TfrmLoginNew::MaxPasswordLength, u' ');
    return true;
}

// The dialog gets neither an owner nor an explanation, so it opens in the short form with the name
// locked.
bool ShowNewPassword(QString &Name, QString &Password, bool AllowEmptyPassword, bool KeepCase)
{
    return ExecuteLoginNew(
        nullptr, QString(), QStringLiteral("P"), Name, Password, QString(), AllowEmptyPassword, KeepCase);
}
