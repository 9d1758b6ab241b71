/*
 * Builds the modal dialog that stands between a required structure update and its run. The
 * constructor lays out the notice, the credential fields and the buttons; Init then fills in the
 * log-on data, stores the connect check and locks OK. The test button hands user and password to
 * that check, and a result of 0 unlocks OK. The dialog passes no password back to its opener: the
 * check itself does the connecting, and exec only tells whether OK or Abbrechen ended it.
 */
#include "apps/update/StrukturUpdate_Frm.h"

#include "lib/foundation/qzvMessages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// UTF-8 source text, one entry per line of the notice; the empty entry becomes the blank line
// between the two paragraphs.
const char *const NoticeLines[] = {
    "In diesem Update ist ein Datenbankstrukturupdate enthalten.",
    "Dieses kann von Hand oder automatisch durch diese Anwendung",
    "ausgeführt werden.",
    "Bitte beachten Sie, dass es erforderlich ist, vor dem Update",
    "eine Sicherung durchzuführen. TAVEK übernimmt keine Haftung",
    "für eventuelle Datenverluste. Wenn Sie das Update von Hand",
    "durchführen möchten, klicken Sie nun abbrechen und starten",
    "das Update erneut, nachdem das Strukturupdate ausgeführt wurde.",
    "",
    "Aus Sicherheitsgründen muss das Datenbank-Passwort bestätigt",
    "werden, um das Strukturupdate durchzuführen.",
};

// For values the user may see but not change. Without focus they also drop out of the tab order,
// which leaves the password as the only field to type in.
QLineEdit *shownField(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

} // namespace

// OK is still enabled and ConnectProc still empty when this returns, so Init has to run before
// exec; pressing the test button without it would call an empty std::function, which throws.
TStrukturUpdateFrm::TStrukturUpdateFrm(QWidget *Owner)
    : QDialog(Owner)
{
    setWindowTitle(QStringLiteral("Strukturupdate erforderlich"));
    resize(569, 436);

    edProtokoll = new QPlainTextEdit(this);
    edProtokoll->setReadOnly(true);
    edProtokoll->setFocusPolicy(Qt::NoFocus);
    QStringList notice;
    for (const char *line : NoticeLines)
        notice << QString::fromUtf8(line);
    edProtokoll->setPlainText(notice.join(u'\n'));

    edPasswort = new QLineEdit(this);
    edPasswort->setEchoMode(QLineEdit::Password);
    edUser = shownField(this);
    edServer = shownField(this);
    edDatabase = shownField(this);

    auto *fields = new QFormLayout;
    fields->addRow(new QLabel(QStringLiteral("Bitte geben Sie das korrekte Passwort ein:"), this));
    fields->addRow(QStringLiteral("User ..............."), edUser);
    fields->addRow(QStringLiteral("Passwort ..............."), edPasswort);
    fields->addRow(QStringLiteral("Server ..............."), edServer);
    fields->addRow(QStringLiteral("Datenbank ..............."), edDatabase);

    btnTestConn = new QPushButton(QStringLiteral("Verbindung testen"), this);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    // Return in the password field goes to OK, which does nothing while Init's lock holds.
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(btnTestConn, &QPushButton::clicked, this, &TStrukturUpdateFrm::btnTestConnClick);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnTestConn);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(edProtokoll);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setTabOrder(edPasswort, btnTestConn);
    setTabOrder(btnTestConn, btnOk);
    setTabOrder(btnOk, btnCancel);
    edPasswort->setFocus();
}

TStrukturUpdateFrm::~TStrukturUpdateFrm()
{
    // The line edit keeps its own copy of the password, which Qt offers no way to overwrite; this drops ours.
    edPasswort->clear();
}

void TStrukturUpdateFrm::Init(
    const QString &_sUser, const QString &_sServer, const QString &_sDataBase, TCheckConnectProc _ConnectProc)
{
    btnOk->setEnabled(false);
    edUser->setText(_sUser);
    edServer->setText(_sServer);
    edDatabase->setText(_sDataBase);
    // Whatever the callable captures must outlive the dialog, since each press of the test button
    // calls it.
    ConnectProc = std::move(_ConnectProc);
}

// Any result other than 0 counts as a failed connect. The message is general; the reason is left
// to the check to report.
void TStrukturUpdateFrm::btnTestConnClick()
{
    if (ConnectProc(edUser->text(), edPasswort->text()) != 0) {
        ShowError(QStringLiteral("Fehler beim Connect"));
        return;
    }
    btnOk->setEnabled(true);
}
