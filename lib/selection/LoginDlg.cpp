/*
 * Runs one modal dialog in two arrangements: a database log-on without a client, and a log-in for
 * a fixed client on an existing connection. The constructor builds all fields; the Show functions
 * then hide, disable and fill what their case needs, run the dialog and copy the texts back only
 * after "Login". While it is open, the buttons lead to the server search, the client selection and
 * the password change, which checks the old password before it asks for a new one. A countdown can
 * cancel an unattended dialog; it keeps its state in the window title and a timer.
 */
#include "lib/selection/LoginDlg.h"

#include "lib/controls/ControlFocus.h"
#include "lib/controls/EditCharCase.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/FormSettings.h"
#include "lib/controls/ovkButtonEdit.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/controls/ovkPanel.h"
#include "lib/data/GloParams.h"
#include "lib/data/ovkSecretMask.h"
#include "lib/foundation/KeyModifiers.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/selection/LoginNewDlg.h"
#include "lib/selection/MatchControl.h"
#include "lib/selection/S50Records.h"
#include "lib/selection/UserContext.h"
#include "lib/selection/ovkMatchEdit.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

// Height in pixels that ShowLoginAlias takes off for the hidden client row: 190 - 41 = 149.
constexpr int AliasHeightReduction = 41;

// An explicit hide() outlasts the showing of the parent, so the button stays out of sight until
// someone calls show() on it.
QPushButton *hiddenButton(QWidget *Parent, const char *Name, const QString &Hint)
{
    auto *button = new QPushButton(QStringLiteral("..."), Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setToolTip(Hint);
    button->hide();
    return button;
}

// Upper case is only the starting state; ShowLoginAlias switches three of these fields back to
// normal case.
TovkButtonEdit *upperEdit(QWidget *Parent, const char *Name)
{
    auto *edit = new TovkButtonEdit(Parent);
    edit->setObjectName(QString::fromLatin1(Name));
    setEditCharCase(edit, ecUpperCase);
    return edit;
}

// The statement in four parts: select list, table, condition and order. A fresh list is returned
// on each call, so a control may change its copy.
QStringList clientSQL()
{
    return { QStringLiteral("select sid, code, bez from "), QStringLiteral("vis_s50"),
        QStringLiteral("where skz = 1 and deleted = 0"), QStringLiteral("order by code") };
}

// Sets the selection of clients up so that it works with or without the stored definition. The
// result is the code alone, which chooseClient puts into the edit.
void setUpClientMatch(TMatchControl *Control)
{
    Control->setAAMatchDefDDCode(QStringLiteral("S50_01_LOGIN"));
    // Used while the definition is missing.
    Control->RefTableName = QStringLiteral("vis_s50");
    Control->RefSQL = clientSQL();
    // A missing definition leaves the statement empty, which would offer every row of the user table.
    Control->OnMatchDefLoaded = [](TMatchControl *Loaded) {
        // Steps in only if the loaded definition still points to vis_s50; a definition with its
        // own statement or another table is left as it is.
        if (Loaded->RefSQL.isEmpty()
            && Loaded->RefTableName.compare(QLatin1String("vis_s50"), Qt::CaseInsensitive) == 0)
            Loaded->RefSQL = clientSQL();
    };
    Control->RefKeyField = QStringLiteral("code");
    Control->FieldList = QStringLiteral("code;bez");
    Control->SearchField = QStringLiteral("code");
    Control->ResultFields = QStringLiteral("code");
    Control->ColumnWidthList = QStringLiteral("200;300");
    Control->ColumnLabelList = QStringLiteral("Mandant;Bezeichnung");
    Control->Title = QStringLiteral("Mandant auswählen");
}

} // namespace

// The panels are created before the fields that name them as parent, so the member order in the
// class matters. Qt's parent-child ownership deletes all widgets and timers with the dialog.
TfrmLogin::TfrmLogin(QWidget *AOwner)
    : QDialog(AOwner)
    , Panel1(new TovkPanel(this))
    , edMandant(new TovkMatchEdit(Panel1))
    , btnMandant(hiddenButton(Panel1, "btnMandant", QStringLiteral("Mandant auswählen")))
    , Panel2(new TovkPanel(this))
    , lblUserName(new QLabel(QStringLiteral("Loginname.............."), Panel2))
    , edUserName(upperEdit(Panel2, "edUserName"))
    , lblPassword(new QLabel(QStringLiteral("Passwort..................."), Panel2))
    , edPassword(upperEdit(Panel2, "edPassword"))
    , lblServer(new QLabel(QStringLiteral("Server......................"), Panel2))
    , edServer(upperEdit(Panel2, "edServer"))
    , lblAliasname(new QLabel(QStringLiteral("Datenbank..............."), Panel2))
    , edAliasname(upperEdit(Panel2, "edAliasname"))
    , btnPassword(hiddenButton(Panel2, "btnPassword", QStringLiteral("Passwort ändern")))
    , btnServer(
          hiddenButton(Panel2, "btnServer", QStringLiteral("Computer auswählen, Löschen durch Abbruch im Dialog")))
    , btnCancel(new QPushButton(QStringLiteral("Abbrechen"), this))
    , btnLogin(new QPushButton(QStringLiteral("Login"), this))
    , tmCountdown(new QTimer(this))
    , tmShow(new QTimer(this))
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2->setObjectName(QStringLiteral("Panel2"));
    edMandant->setObjectName(QStringLiteral("edMandant"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnLogin->setDefault(true);
    setEditCharCase(edMandant, ecUpperCase);
    edMandant->setMatchStyle(mtstyl_MatchDialog);
    setUpClientMatch(edMandant->MatchControl());
    edPassword->setEchoMode(QLineEdit::Password);
    // This becomes button 0 of the password edit, the index under which ShowLoginAlias hides it.
    edPassword->setDefaultButton(edPassword->addButton(QIcon()));
    edServer->setDefaultButton(edServer->addButton(QIcon()));
    // The database row exists in every dialog but shows only after ShowLoginAlias turns it on.
    lblAliasname->hide();
    edAliasname->hide();

    auto *clientRow = new QHBoxLayout(Panel1);
    auto *clientLabel = new QLabel(QStringLiteral("Mandant................"), Panel1);
    clientLabel->setBuddy(edMandant);
    clientRow->addWidget(clientLabel);
    clientRow->addWidget(edMandant, 1);
    clientRow->addWidget(btnMandant);

    auto *grid = new QGridLayout(Panel2);
    const std::pair<QLabel *, TovkButtonEdit *> rows[] = { { lblUserName, edUserName }, { lblPassword, edPassword },
        { lblServer, edServer }, { lblAliasname, edAliasname } };
    int row = 0;
    for (const auto &[label, edit] : rows) {
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row++, 1);
    }
    // Rows 1 and 2 are the password and the server, counted from the login name in row 0.
    grid->addWidget(btnPassword, 1, 2);
    grid->addWidget(btnServer, 2, 2);
    grid->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnLogin);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(Panel2);
    layout->addLayout(buttons);
    setTabOrder(edMandant, edUserName);
    setTabOrder(edUserName, edPassword);
    setTabOrder(edPassword, edServer);
    setTabOrder(edServer, edAliasname);
    setTabOrder(edAliasname, btnCancel);
    setTabOrder(btnCancel, btnLogin);

    connect(btnLogin, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Turns a member function into a handler that runs under runGuarded with the given handler
    // name. The captures are copies, because the handlers are called long after the constructor
    // has returned.
    const auto guarded = [this](const char *Handler, void (TfrmLogin::*Work)()) {
        return [this, Handler, Work] { runGuarded(this, QString::fromLatin1(Handler), [&] { (this->*Work)(); }); };
    };
    connect(btnPassword, &QPushButton::clicked, this, guarded("btnPasswordClick", &TfrmLogin::changePassword));
    connect(btnServer, &QPushButton::clicked, this, guarded("btnServerClick", &TfrmLogin::browseServer));
    connect(btnMandant, &QPushButton::clicked, this, guarded("btnMandantClick", &TfrmLogin::chooseClient));
    // The edit's own button takes the same path as btnPassword, so both end in changePassword; the
    // inner handler is built and called at once.
    edPassword->OnButtonClick
        = [guarded](TovkButtonEdit *, int) { guarded("edPasswordButtonClick", &TfrmLogin::changePassword)(); };
    edServer->OnButtonClick
        = [guarded](TovkButtonEdit *, int) { guarded("edServerButtonClick", &TfrmLogin::browseServer)(); };

    tmCountdown->setInterval(1000);
    connect(tmCountdown, &QTimer::timeout, this, [this] { countdownStep(); });
    // A single shot with interval 0 fires when control is back in the event loop, thus after the
    // show event has been handled.
    tmShow->setSingleShot(true);
    tmShow->setInterval(0);
    connect(tmShow, &QTimer::timeout, this, [this] {
        raise();
        activateWindow();
    });
    // Keys typed into any field restart the countdown.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    // Without this the layout would enforce its minimum size and undo the smaller height of
    // ShowLoginAlias.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    resize(420, 190);
}

TfrmLogin::~TfrmLogin() = default;

// The dialog and the client selection must work on the same connection, so set it here and not
// through the member. The dialog keeps a plain pointer and does not own it.
void TfrmLogin::setConnection(TovkCustomConnection *AConnection)
{
    Connection = AConnection;
    edMandant->MatchControl()->setConnection(AConnection);
}

// Call before exec(), since the show event picks the focus from the texts set here. Server and
// database are disabled because the log-in uses the given connection and ShowLoginMandantDialog
// does not return them.
void TfrmLogin::prepareForClient(
    TovkCustomConnection *AConnection, const QString &User, const QString &Mandant, const QString &Caption)
{
    setConnection(AConnection);
    edMandant->setText(Mandant);
    edUserName->setText(User);
    // A blank caption keeps the title "Login" from the constructor.
    if (!Caption.trimmed().isEmpty())
        setWindowTitle(Caption);
    edMandant->EditControl()->enable(edMandant, false, true);
    edAliasname->EditControl()->enable(edAliasname, false, false);
    edServer->EditControl()->enable(edServer, false, false);
}

// Calling it with true while it runs starts the full time again, which is how the event filter
// uses it.
void TfrmLogin::setCountdown(bool On)
{
    if (!On) {
        tmCountdown->stop();
        if (!m_caption.isEmpty())
            setWindowTitle(m_caption);
        return;
    }
    // While the timer runs the title already carries dots, so the caption must not be read again.
    // With "Login" and 7 dots showing, a key press keeps "Login" and goes back to 10 dots; a start
    // from rest takes the current title.
    if (m_caption.isEmpty() || !tmCountdown->isActive())
        m_caption = windowTitle();
    m_remaining = CountdownSteps;
    setWindowTitle(m_caption + QString(m_remaining, u'.'));
    tmCountdown->start();
}

bool TfrmLogin::countdownActive() const
{
    return tmCountdown->isActive();
}

// Each tick removes a dot. From 10 steps the tenth tick reaches 0, the title is the bare caption
// again and the dialog closes as if cancelled, ten seconds after the last start.
void TfrmLogin::countdownStep()
{
    --m_remaining;
    setWindowTitle(m_caption + QString(m_remaining, u'.'));
    if (m_remaining > 0)
        return;
    tmCountdown->stop();
    reject();
}

// The focus is chosen here and not in the constructor because the callers fill and hide fields in
// between.
void TfrmLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runGuarded(this, QStringLiteral("FormShow"), [this] {
        formInitEditStyle(this);
        focusFirstEmpty();
    });
    tmShow->start();
}

// isHidden() asks whether the panel itself was hidden, as ShowLoginAlias does, so the client is
// skipped there. With client and name filled the password gets the focus, whether or not it has
// text.
void TfrmLogin::focusFirstEmpty()
{
    if (!Panel1->isHidden() && edMandant->text().isEmpty())
        ctrlSetFocus(edMandant);
    else if (edUserName->text().isEmpty())
        ctrlSetFocus(edUserName);
    else
        ctrlSetFocus(edPassword);
}

// Only watches: the key goes on to its field. The filter sits on the children that existed at the
// end of the constructor; a widget added later would not restart the countdown.
bool TfrmLogin::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::KeyPress && tmCountdown->isActive())
        setCountdown(true);
    return QDialog::eventFilter(Watched, Event);
}

void TfrmLogin::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter without modifiers ends here in every case, so QDialog does not press its default
    // button. In the client edit it therefore does not log in; elsewhere it clicks "Login".
    if (enter && pressedAlone(*event)) {
        if (focusWidget() != edMandant)
            btnLogin->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The result replaces the text without a check; as the button's hint says, cancelling the search
// is the way to clear the server.
void TfrmLogin::browseServer()
{
    edServer->setText(BrowseForComputer(this, QStringLiteral("Computer suchen")));
}

// Offers the current text as the starting value and takes over a result only when the selection
// reports 0. For any other result the edit is left alone here.
void TfrmLogin::chooseClient()
{
    TMatchControl *control = edMandant->MatchControl();
    control->InitValues = edMandant->text();
    edMandant->DoMatch(true);
    if (edMandant->DoMatchResult() == 0)
        edMandant->setText(control->ResultValues.section(u';', 0, 0));
}

// Checks the old password by loading the user's context, asks for the new one, stores it and puts
// it into the dialog, so that the user can go on with "Login". Each failed precondition returns
// before anything is stored.
void TfrmLogin::changePassword()
{
    if (edUserName->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("Geben Sie bitte einen Nutzernamen ein"));
        return;
    }
    if (edPassword->text().isEmpty()) {
        ShowInfo(QStringLiteral("Geben Sie bitte Ihr bisheriges Passwort ein."));
        return;
    }
    // Declared outside the block because storing the password needs the client after the check,
    // when keep has already gone out of scope.
    QString client;
    {
        // The check loads the user's context; the dialog's caller keeps its own.
        const UserContextKeeper keep(Connection);
        QString profile;
        // User and client go into the check with the values of the current context.
        QString user = gloText(QStringLiteral("GloUserSID"));
        client = gloText(QStringLiteral("GloMandantSID"));
        if (!LoadUserContext(Connection, edUserName->text(), edPassword->text(), QString(), profile, client, user,
                edMandant->text())) {
            // keep is destroyed on this return as well, so a failed check also ends with the
            // caller's context.
            ctrlSetFocus(btnCancel);
            return;
        }
    }
    // ShowNewPassword writes the name back, so it gets a copy; the password is stored under the
    // text of the edit.
    QString name = edUserName->text();
    QString password;
    if (ShowNewPassword(name, password, false, true)) {
        // Lives just for this one store operation; the unique_ptr frees it at the end of the
        // block.
        const std::unique_ptr<TovkDatasource> ds = newThrowAwayDataSource(Connection, QStringLiteral("p0"), true);
        if (SetS50Passw(Connection, ds.get(), edUserName->text(), password, client)) {
            // The new password comes back filled with blanks to 32 characters, for example 8
            // characters and 24 blanks; trimming removes the filling before it shows in the edit.
            edPassword->setText(password.trimmed());
            ShowInfo(QStringLiteral("Das neue Passwort wurde aktiviert."));
        } else {
            ShowInfo(QStringLiteral("Das neue Passwort konnte nicht gespeichert werden."));
        }
    }
    // Reached after success, after a failed store and after a cancelled new password alike.
    ctrlSetFocus(btnLogin);
}

// On cancel none of the three parameters changes. The password passed in is not shown; it only
// receives the typed one.
bool ShowLoginAlias(QString &User, QString &Password, QString &Database)
{
    TfrmLogin dialog;
    dialog.resize(dialog.width(), dialog.height() - AliasHeightReduction);
    dialog.Panel1->hide();
    // PostgreSQL compares role, password and database names exactly.
    for (TovkButtonEdit *edit : { dialog.edUserName, dialog.edPassword, dialog.edAliasname })
        setEditCharCase(edit, ecNormal);
    // Follows the switch to normal case, since the fields start in upper case.
    dialog.edUserName->setText(User);
    dialog.lblServer->hide();
    dialog.edServer->hide();
    dialog.btnPassword->hide();
    dialog.btnServer->hide();
    // Without a client there is no user whose password could change.
    dialog.edPassword->button(0)->setVisible(false);
    dialog.edPassword->setDefaultButton(-1);
    dialog.edServer->EditControl()->enable(dialog.edServer, false, false);
    dialog.lblAliasname->show();
    dialog.edAliasname->show();
    // A given database stays as it is; a connection string shows without its password.
    const bool givenDatabase = !Database.trimmed().isEmpty();
    // The text shown may lack the password of a connection string. That is why the edit is
    // disabled and Database is not read back below; otherwise the shortened text would replace the
    // full string.
    dialog.edAliasname->setText(aliasWithoutSecrets(Database));
    if (givenDatabase)
        dialog.edAliasname->EditControl()->enable(dialog.edAliasname, false, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    User = dialog.edUserName->text();
    Password = dialog.edPassword->text();
    // A Database of blanks counts as not given, so the typed name replaces it.
    if (!givenDatabase)
        Database = dialog.edAliasname->text();
    return true;
}

// The parameters change only on "Login"; a password passed in is not shown. The client comes back
// from its disabled edit.
bool ShowLoginMandantDialog(
    TovkCustomConnection *Connection, QString &User, QString &Password, QString &Mandant, const QString &Caption)
{
    TfrmLogin dialog;
    dialog.prepareForClient(Connection, User, Mandant, Caption);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Mandant = dialog.edMandant->text();
    User = dialog.edUserName->text();
    Password = dialog.edPassword->text();
    return true;
}
