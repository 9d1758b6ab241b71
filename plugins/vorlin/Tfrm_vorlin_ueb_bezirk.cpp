/*
 * Asks whether a batch of notices is to be confirmed and collects the two settings for that run.
 * The constructor builds the widgets and presets the result to cancel; Init then fills in the
 * number of notices and the stored document choice, so it belongs before the dialog is shown. The
 * button beside the field and the keys F2 and F4 all lead to chooseDistrict, which leaves the
 * district in a0150_sid and its name in the field. Both dialog buttons go through finish, and
 * closing stores the check box whatever the answer was.
 */
#include "plugins/vorlin/Tfrm_vorlin_ueb_bezirk.h"

#include "lib/controls/EventGuard.h"
#include "lib/data/GloParams.h"
#include "lib/foundation/KeyModifiers.h"
#include "lib/foundation/MessageDlgCheck.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvTextPos.h"
#include "plugins/vorlin/CatalogueFilters.h"
#include "plugins/vorlin/CatalogueMatch.h"
#include "plugins/vorlin/VorlinFormChoices.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Parent owns the button through Qt's object tree, so nobody deletes it by hand. An ampersand in
// Text makes the following letter the shortcut, as in "&Weiter »" for Alt+W.
QPushButton *button(QWidget *Parent, const char *Name, const QString &Text)
{
    auto *b = new QPushButton(Text, Parent);
    b->setObjectName(QLatin1String(Name));
    return b;
}

} // namespace

Tfrm_vorlin_ueb_bezirk::Tfrm_vorlin_ueb_bezirk(QWidget *AOwner)
    : TfrmovkStdForm(AOwner)
{
    setObjectName(QStringLiteral("frm_vorlin_ueb_bezirk"));
    setWindowTitle(QStringLiteral("Bestätigung Gewerbemeldungen"));
    label_titel = new QLabel(QStringLiteral("Möchten Sie die Gewerbemeldungen bestätigen?"), this);
    label_titel->setObjectName(QStringLiteral("label_titel"));
    QFont bold = label_titel->font();
    bold.setBold(true);
    label_titel->setFont(bold);
    ovkLabel2 = new QLabel(QStringLiteral("Überwachungsbezirk für den Fachbereich LM"), this);
    ovkLabel2->setObjectName(QStringLiteral("ovkLabel2"));
    MatchA0150 = new QLineEdit(this);
    MatchA0150->setObjectName(QStringLiteral("MatchA0150"));
    // Typing is blocked so that the text changes only together with a0150_sid in
    // MatchA0150AfterMatch; free input would show a name without its key.
    MatchA0150->setReadOnly(true);
    MatchA0150Button = new QToolButton(this);
    MatchA0150Button->setObjectName(QStringLiteral("MatchA0150Button"));
    MatchA0150Button->setText(QStringLiteral("…"));
    ovkLabel2->setBuddy(MatchA0150);
    // The field is a match edit: F2 and F4 open the selection there, as the button does.
    MatchA0150->installEventFilter(this);
    chkDokuverwaltung = new QCheckBox(
        QStringLiteral("Gewerbemeldungen nach dem Import in die Dokumentenverwaltung hinzufügen"), this);
    chkDokuverwaltung->setObjectName(QStringLiteral("chkDokuverwaltung"));
    btnHelp = button(this, "btnHelp", QStringLiteral("&Beschreibung"));
    btnBack = button(this, "btnBack", QStringLiteral("« &Zurück"));
    btnCancel = button(this, "btnCancel", QStringLiteral("Abb&rechen"));
    btnAhead1 = button(this, "btnAhead1", QStringLiteral("&Weiter »"));
    // These two are created and placed in the layout but hidden; the layout gives hidden widgets
    // no room, and the tab order below leaves them out.
    btnHelp->setVisible(false);
    btnBack->setVisible(false);
    setDialogButtons(btnAhead1, btnCancel);

    auto *district = new QHBoxLayout;
    district->addWidget(MatchA0150, 1);
    district->addWidget(MatchA0150Button);
    auto *fields = new QGridLayout;
    fields->addWidget(ovkLabel2, 0, 0);
    fields->addLayout(district, 0, 1);
    fields->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnBack);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnAhead1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label_titel);
    layout->addSpacing(8);
    layout->addLayout(fields);
    layout->addWidget(chkDokuverwaltung);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(562, 179);
    setTabOrder(MatchA0150, MatchA0150Button);
    setTabOrder(MatchA0150Button, chkDokuverwaltung);
    setTabOrder(chkDokuverwaltung, btnCancel);
    setTabOrder(btnCancel, btnAhead1);

    // Closed without a button, the dialog is cancelled.
    setResultValue(mrCancel);
    // The selection reads the database: a failure there, a lost connection too, is shown and the dialog stays.
    connect(MatchA0150Button, &QToolButton::clicked, this,
        [this] { runGuarded(this, QStringLiteral("MatchA0150Button"), [this] { chooseDistrict(); }); });
    connect(btnAhead1, &QPushButton::clicked, this, [this] { finish(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { finish(mrCancel); });
}

// For _anzahl = 3 the question reads "Möchten Sie die 3 Gewerbemeldungen bestätigen?". The number
// only goes into the text; zero is not treated specially.
void Tfrm_vorlin_ueb_bezirk::Init(int _anzahl)
{
    // Path and file name are joined without a separator, so GloPlugPath has to end with one for
    // the version to be found.
    setWindowTitle(QStringLiteral("Bestätigung Gewerbemeldungen ")
        + GetFileVersionStr(gloText(QStringLiteral("GloPlugPath")) + QStringLiteral("libvorlin.so")));
    label_titel->setText(QStringLiteral("Möchten Sie die ") + QString::number(_anzahl)
        + QStringLiteral(" Gewerbemeldungen bestätigen?"));
    const DocumentChoiceBox box = documentChoiceBox(loadDocumentChoice());
    chkDokuverwaltung->setChecked(box.checked);
    chkDokuverwaltung->setEnabled(box.enabled);
}

// The requested fields are the two that MatchA0150AfterMatch reads back, so a change here has to
// be made there too.
void Tfrm_vorlin_ueb_bezirk::MatchA0150BeforeMatch(CatalogueMatchRequest &Request) const
{
    Request.Code = QStringLiteral("A0150");
    Request.ResultFields = QStringLiteral("sid;bez");
    Request.Filter = districtFilter(QLatin1Char('H'));
}

void Tfrm_vorlin_ueb_bezirk::MatchA0150AfterMatch(const CatalogueMatchResult &Result)
{
    // A result code other than 0 or an empty key leaves the earlier district and its name
    // untouched, so calling off a second selection does not lose the first.
    const QString sid = Result.value(QStringLiteral("SID"));
    if (Result.Code != 0 || IsEmptyID(sid))
        return;
    a0150_sid = sid.toInt();
    MatchA0150->setText(Result.value(QStringLiteral("bez")));
}

void Tfrm_vorlin_ueb_bezirk::chooseDistrict()
{
    CatalogueMatchRequest request;
    MatchA0150BeforeMatch(request);
    MatchA0150AfterMatch(matchCatalogue(Connection(), request));
}

bool Tfrm_vorlin_ueb_bezirk::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MatchA0150 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // F2 counts with any modifier, F4 only when pressedAlone accepts it, so that a combination
        // such as Alt+F4 goes on to the normal handling.
        if (key->key() == Qt::Key_F2 || (key->key() == Qt::Key_F4 && pressedAlone(*key))) {
            runGuarded(this, QStringLiteral("MatchA0150"), [this] { chooseDistrict(); });
            // Reports the key as handled, which keeps it from also reaching the line edit.
            return true;
        }
    }
    return TfrmovkStdForm::eventFilter(watched, event);
}

// The result has to be set before close(), because it replaces the mrCancel preset by the
// constructor.
void Tfrm_vorlin_ueb_bezirk::finish(int Result)
{
    setResultValue(Result);
    close();
}

// Also reached through the title bar, where no finish() ran and the result is still the preset
// mrCancel.
void Tfrm_vorlin_ueb_bezirk::closeEvent(QCloseEvent *event)
{
    // Either button: the run reads the choice for each of its notices.
    storeDocumentChoice(chkDokuverwaltung->isChecked());
    TfrmovkStdForm::closeEvent(event);
}
