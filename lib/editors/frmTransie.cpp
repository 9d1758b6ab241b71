/*
 * Asks what to export from a list or tree, into which transport file or batch file and with which
 * follow-up steps, and remembers the answers per object. ShowTransieDlg fills the fields of a
 * TfrmTransie, lets LoadSettings turn the stored parameters into control states and then runs the
 * dialog. User input reaches small handlers that first correct ticks excluding one another and
 * then call applyTrsRules, which derives the enabled state of the dependent controls from
 * TransiType, rb3 and the ticks. TransiType, tv, sObjekt and sBez must be set before LoadSettings,
 * because it reads them.
 */
#include "lib/editors/frmTransie.h"

#include "lib/controls/ControlFocus.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkEdit.h"
#include "lib/controls/ovkPanel.h"
#include "lib/editors/TransieTrsFiles.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/macros/GloRoutines.h"
#include "lib/macros/UserParams.h"
#include "lib/selection/MatchControl.h"
#include "lib/selection/ovkMatchEdit.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "lib/transport/TransReplicaLib.h"
#include "lib/transport/TrpFileSeries.h"
#include "platform/ini/ovkIniFile.h"

#include <QScopeGuard>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used twice: as the starting height in buildControls and as the lower bound when the dialog is
// first shown.
constexpr int FirstHeight = 310;

// Module part of the key for the stored parameters. Changing it would cut users off from the
// choices they have already saved.
const QString Module = QStringLiteral("Formulare");

QCheckBox *checkEdit(QWidget *Parent, const char *Name, const QString &Text, const QString &Hint)
{
    auto *check = new QCheckBox(Text, Parent);
    check->setObjectName(QString::fromLatin1(Name));
    check->setToolTip(Hint);
    return check;
}

QRadioButton *radio(QWidget *Parent, const char *Name, const QString &Text)
{
    auto *button = new QRadioButton(Text, Parent);
    button->setObjectName(QString::fromLatin1(Name));
    return button;
}

TovkEdit *fileEdit(QWidget *Parent, const char *Name)
{
    auto *edit = new TovkEdit(Parent);
    edit->setObjectName(QString::fromLatin1(Name));
    return edit;
}

// Without a focus policy a click on the button leaves the focus in the edit, so the edit gets no
// FocusOut from it. Code that relies on leaving the edit must therefore be called by the click
// handler itself, as selectBatchFile does.
QToolButton *fileButton(QWidget *Parent, const char *Name)
{
    auto *button = new QToolButton(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The constructor passes a null Buddy and sets the real one in its body, when the edits exist.
QLabel *label(QWidget *Parent, const char *Name, const QString &Text, QWidget *Buddy)
{
    auto *lbl = new QLabel(Text, Parent);
    lbl->setObjectName(QString::fromLatin1(Name));
    lbl->setBuddy(Buddy);
    return lbl;
}

// Each item holds a value and its text, parted by a semicolon, matching the columns WERT and BEZ.
// The value is what the constructor hands to SetValue, so "6" preselects the first item; the items
// are not sorted by value.
TovkMatchEdit *importModeEdit(QWidget *Parent)
{
    auto *edit = new TovkMatchEdit(Parent);
    edit->setObjectName(QStringLiteral("edImportMode"));
    TMatchControl *list = edit->MatchControl();
    const QString caption = QStringLiteral("Importmodus");
    list->InitPickList(QString(), caption, QStringLiteral("WERT"), QStringLiteral("BEZ"), false, false);
    list->SetPickItems({
        QStringLiteral("6;Vorhandene aktualisieren (immer), restliche anhängen"),
        QStringLiteral("3;Vorhandene aktualisieren (wenn neuer), restliche anhängen"),
        QStringLiteral("4;Vorhandene löschen, alle anhängen"),
        QStringLiteral("7;*** vorhandene ignorieren; nicht vorhandene anhängen"),
        QStringLiteral("8;*** vorhandene aktualisieren, wenn älter; nicht vorhandene anhängen"),
        QStringLiteral("9;*** vorhandene immer aktualisieren; nicht vorhandene anhängen"),
    });
    list->ColumnLabelList = caption;
    return edit;
}

// Chapter is the object name in this dialog, which keeps the choices of one object apart from
// those of another.
QString userParam(const QString &Chapter, const char *Ident, const QString &Default = QString())
{
    return getUserParam(Module, Chapter, QString::fromLatin1(Ident), Default);
}

void setParam(const QString &Chapter, const char *Ident, const QString &Value)
{
    setUserParam(Module, Chapter, QString::fromLatin1(Ident), Value);
}

} // namespace

// The group boxes and the panel serve as parents in the initialisers of their child controls, so
// they must be declared before those children in the class: members are initialised in declaration
// order. The signals are connected before rb1 is checked, so this first choice already passes
// through rbClick. It is only a starting state, which LoadSettings replaces.
TfrmTransie::TfrmTransie(QWidget *AOwner)
    : TfrmovkStdDialog(AOwner)
    , panelVon(new QGroupBox(QStringLiteral("Export von"), panelMain))
    , rb0(radio(panelVon, "rb0", QStringLiteral("alle Einträge")))
    , rb1(radio(panelVon, "rb1", QStringLiteral("aktueller Eintrag mit Untereinträgen")))
    , rb2(radio(panelVon, "rb2", QStringLiteral("nur aktueller Eintrag")))
    , rb3(radio(panelVon, "rb3", QStringLiteral("Stapeldatei")))
    , edStapel(fileEdit(panelVon, "edStapel"))
    , btnStapel(fileButton(panelVon, "btnStapel"))
    , panelExp(new QGroupBox(QStringLiteral("Export nach"), panelMain))
    , labelFile(label(panelExp, "labelFile", QStringLiteral("Transportdatei..................."), nullptr))
    , edFile(fileEdit(panelExp, "edFile"))
    , btnFileOpen(fileButton(panelExp, "btnFileOpen"))
    , Label1(label(panelExp, "Label1", QStringLiteral("Importmodus.................."), nullptr))
    , edImportMode(importModeEdit(panelExp))
    , chkAppend(checkEdit(panelExp, "chkAppend", QStringLiteral("an bestehende Datei anhängen"),
          QStringLiteral("Falls die Datei bereits existiert werden die Daten am Ende angehängt")))
    , chkAutoZip(checkEdit(panelExp, "chkAutoZip", QStringLiteral("als ZIP-Datei verpacken"),
          QStringLiteral("Datei nach dem Export automatisch packen")))
    , chkAutoEMail(checkEdit(panelExp, "chkAutoEMail", QStringLiteral("als EMail versenden"),
          QStringLiteral("Datei nach dem Export automatisch senden")))
    , chkAutoOpen(checkEdit(panelExp, "chkAutoOpen", QStringLiteral("öffnen"),
          QStringLiteral("Datei nach dem Export automatisch öffnen")))
    , paTRSExport(new TovkPanel(panelMain))
    , chkTRS_Modus(checkEdit(paTRSExport, "chkTRS_Modus", QStringLiteral("Daten im Stapel-Modus exportieren "),
          QStringLiteral("Daten im TRS-Modus exportieren")))
    , laTRSFile(label(paTRSExport, "laTRSFile", QStringLiteral("Stapeldatei..................."), nullptr))
    , edTRSFile(fileEdit(paTRSExport, "edTRSFile"))
    , btnTRSFileOpen(fileButton(paTRSExport, "btnTRSFileOpen"))
{
    labelFile->setBuddy(edFile);
    Label1->setBuddy(edImportMode);
    laTRSFile->setBuddy(edTRSFile);
    setObjectName(QStringLiteral("frmTransie"));
    setWindowTitle(QStringLiteral("Transport-Replikation"));
    buildControls();
    connectRules();
    rb1->setChecked(true);
    edImportMode->SetValue(QStringLiteral("6"));
    trReplica = std::make_unique<TTransReplica>();
    setTransiType(ttNormal);
}

// Defaulted here and not in the class, because destroying the object held by trReplica needs the
// complete type TTransReplica, which the headers included above supply.
TfrmTransie::~TfrmTransie() = default;

// Arranges the controls the constructor has created; no rule is applied here. Each file row has
// the columns label, edit and button, and only the edit column stretches when the dialog gets
// wider.
void TfrmTransie::buildControls()
{
    paTRSExport->setObjectName(QStringLiteral("paTRSExport"));
    panelVon->setObjectName(QStringLiteral("panelVon"));
    panelExp->setObjectName(QStringLiteral("panelExp"));

    auto *von = new QGridLayout(panelVon);
    von->addWidget(rb0, 0, 0, 1, 3);
    von->addWidget(rb1, 1, 0, 1, 3);
    von->addWidget(rb2, 2, 0, 1, 3);
    von->addWidget(rb3, 3, 0);
    von->addWidget(edStapel, 3, 1);
    von->addWidget(btnStapel, 3, 2);
    von->setColumnStretch(1, 1);

    auto *exp = new QGridLayout(panelExp);
    exp->addWidget(labelFile, 0, 0);
    exp->addWidget(edFile, 0, 1);
    exp->addWidget(btnFileOpen, 0, 2);
    exp->addWidget(Label1, 1, 0);
    exp->addWidget(edImportMode, 1, 1, 1, 2);
    auto *checks = new QGridLayout;
    checks->addWidget(chkAppend, 0, 0);
    checks->addWidget(chkAutoZip, 0, 1);
    checks->addWidget(chkAutoEMail, 1, 0);
    checks->addWidget(chkAutoOpen, 1, 1);
    exp->addLayout(checks, 2, 1, 1, 2);
    exp->setColumnStretch(1, 1);

    auto *trs = new QGridLayout(paTRSExport);
    trs->setContentsMargins(0, 0, 0, 0);
    trs->addWidget(chkTRS_Modus, 0, 0, 1, 3);
    trs->addWidget(laTRSFile, 1, 0);
    trs->addWidget(edTRSFile, 1, 1);
    trs->addWidget(btnTRSFileOpen, 1, 2);
    trs->setColumnStretch(1, 1);
    // The labels of both panels line up.
    const int labelWidth = std::max({ labelFile->sizeHint().width(), Label1->sizeHint().width(),
        laTRSFile->sizeHint().width(), rb3->sizeHint().width() });
    exp->setColumnMinimumWidth(0, labelWidth);
    trs->setColumnMinimumWidth(0, labelWidth);

    auto *main = new QVBoxLayout(panelMain);
    main->addWidget(panelVon);
    main->addWidget(panelExp);
    main->addWidget(paTRSExport);
    main->addStretch(1);

    // The file buttons are left out because they take no focus; the keyboard reaches their
    // selections with F2 in the edit.
    QWidget *order[] = { rb0, rb1, rb2, rb3, edStapel, edFile, edImportMode, chkAppend, chkAutoZip, chkAutoEMail,
        chkAutoOpen, chkTRS_Modus, edTRSFile };
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Both F2 and leaving edStapel are handled in eventFilter, which sees only the events of these
    // three edits through this installation.
    for (QWidget *edit :
        { static_cast<QWidget *>(edFile), static_cast<QWidget *>(edStapel), static_cast<QWidget *>(edTRSFile) })
        edit->installEventFilter(this);
    resize(520, FirstHeight);
}

// The radio buttons use toggled, which also fires when code checks them. The check boxes use
// clicked, which setChecked does not emit, so handlers can change each other's boxes without
// starting a chain of calls. Code that ticks a box itself must then call the handler or
// applyTrsRules.
void TfrmTransie::connectRules()
{
    for (QRadioButton *button : { rb0, rb1, rb2, rb3 })
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            // A change of choice emits toggled twice, once for the button going off and once for
            // the one going on. Only the second runs the rules.
            if (on)
                runGuarded(this, QStringLiteral("rbClick"), [this] { rbClick(); });
        });
    connect(chkAppend, &QCheckBox::clicked, this, [this] {
        runGuarded(this, QStringLiteral("chkAppendClick"), [this] { appendZipClick(chkAppend, chkAutoZip); });
    });
    connect(chkAutoZip, &QCheckBox::clicked, this, [this] {
        runGuarded(this, QStringLiteral("chkAutoZipClick"), [this] { appendZipClick(chkAutoZip, chkAppend); });
    });
    connect(chkAutoEMail, &QCheckBox::clicked, this,
        [this] { runGuarded(this, QStringLiteral("chkAutoEMailClick"), [this] { chkAutoEMailClick(); }); });
    connect(chkTRS_Modus, &QCheckBox::clicked, this,
        [this] { runGuarded(this, QStringLiteral("chkTRS_ModusClick"), [this] { chkTRS_ModusClick(); }); });
    connect(btnFileOpen, &QToolButton::clicked, this,
        [this] { runGuarded(this, QStringLiteral("btnFileOpenClick"), [this] { selectTransportFile(); }); });
    connect(btnStapel, &QToolButton::clicked, this,
        [this] { runGuarded(this, QStringLiteral("btnStapelClick"), [this] { selectBatchFile(); }); });
    connect(btnTRSFileOpen, &QToolButton::clicked, this,
        [this] { runGuarded(this, QStringLiteral("btnTRSFileOpenClick"), [this] { selectTrsFile(); }); });
}

// --- Control rules -------------------------------------------------------------------------------------------------

bool TfrmTransie::batchMode() const
{
    return rb3->isChecked();
}

// The tick counts only while TransiType is ttTRSAktive, so a tick left over from that type has no
// effect under another one.
bool TfrmTransie::trsModeOn() const
{
    return TransiType == ttTRSAktive && chkTRS_Modus->isChecked();
}

// Changes enabled states only, never ticks or texts, so it can be repeated at no cost; callers
// must correct the ticks first. Example: outside batch and TRS mode with chkAppend ticked,
// chkAppend stays enabled and chkAutoZip is disabled until the append tick is removed.
// chkAutoEMail stays enabled in that case, because ticking it removes the append tick.
void TfrmTransie::applyTrsRules()
{
    const bool batch = batchMode();
    const bool trs = trsModeOn();
    labelFile->setEnabled(!batch);
    edFile->setEnabled(!batch && !trs);
    btnFileOpen->setEnabled(!batch && !trs);
    edStapel->setEnabled(batch);
    btnStapel->setEnabled(batch);
    chkAppend->setEnabled(!trs && !chkAutoZip->isChecked());
    chkAutoZip->setEnabled(!batch && !trs && !chkAppend->isChecked());
    chkAutoEMail->setEnabled(!batch && !trs);
    chkTRS_Modus->setEnabled(TransiType == ttTRSAktive);
    laTRSFile->setEnabled(TransiType == ttTRSAktive);
    edTRSFile->setEnabled(trs);
    btnTRSFileOpen->setEnabled(trs);
}

// Use this instead of assigning TransiType directly, since the TRS controls and trsModeOn depend
// on it.
void TfrmTransie::setTransiType(TTransiType Value)
{
    TransiType = Value;
    applyTrsRules();
}

// Zip and mail are unticked before the rules run: batch mode disables both boxes, and a tick left
// in a disabled box could no longer be removed by the user.
void TfrmTransie::rbClick()
{
    if (batchMode()) {
        chkAutoZip->setChecked(false);
        chkAutoEMail->setChecked(false);
    }
    applyTrsRules();
}

// Naming an existing batch file selects batch mode. An empty name or one without a file leaves the
// choice as it is. If rb3 is already checked, no toggled is emitted and rbClick does not run
// again.
void TfrmTransie::edStapelExit()
{
    const QString name = edStapel->text().trimmed();
    if (!name.isEmpty() && FileExists(name))
        rb3->setChecked(true);
}

// Serves both boxes with the roles swapped, as appending and zipping exclude each other. Only
// ticking clears the other box; unticking just lets applyTrsRules enable it again.
void TfrmTransie::appendZipClick(QCheckBox *Ticked, QCheckBox *Other)
{
    if (Ticked->isChecked())
        Other->setChecked(false);
    applyTrsRules();
}

// Mail is sent with a zipped file, so ticking it forces zip on and append and open off. Append has
// to go as well, because it excludes zip. Unticking mail leaves zip ticked.
void TfrmTransie::chkAutoEMailClick()
{
    if (chkAutoEMail->isChecked()) {
        chkAutoZip->setChecked(true);
        chkAppend->setChecked(false);
        chkAutoOpen->setChecked(false);
    }
    applyTrsRules();
}

// In TRS mode the single transport file gives way to edTRSFile, so its name and the options that
// applyTrsRules is about to disable are cleared first. Switching the mode off does not bring them
// back. LoadSettings calls this too.
void TfrmTransie::chkTRS_ModusClick()
{
    if (chkTRS_Modus->isChecked()) {
        edFile->clear();
        chkAppend->setChecked(false);
        chkAutoZip->setChecked(false);
        chkAutoEMail->setChecked(false);
    }
    applyTrsRules();
}

// --- File selections -----------------------------------------------------------------------------------------------

bool TfrmTransie::eventFilter(QObject *Watched, QEvent *Event)
{
    // The event is only observed here: it still goes on to the base class below, so the edit
    // handles the loss of focus as usual.
    if (Event->type() == QEvent::FocusOut && Watched == edStapel)
        runGuarded(this, QStringLiteral("edStapelExit"), [this] { edStapelExit(); });
    if (Event->type() != QEvent::KeyPress)
        return TfrmovkStdDialog::eventFilter(Watched, Event);
    const auto *key = static_cast<QKeyEvent *>(Event);
    // Only Shift is excluded, so F2 together with Ctrl or Alt still opens the selection.
    if (key->key() != Qt::Key_F2 || key->modifiers().testFlag(Qt::ShiftModifier))
        return TfrmovkStdDialog::eventFilter(Watched, Event);
    if (Watched == edFile)
        runGuarded(this, QStringLiteral("edFileKeyDown"), [this] { selectTransportFile(); });
    else if (Watched == edStapel)
        runGuarded(this, QStringLiteral("edStapelKeyDown"), [this] { selectBatchFile(); });
    else if (Watched == edTRSFile)
        runGuarded(this, QStringLiteral("edTRSFileKeyDown"), [this] { selectTrsFile(); });
    else
        return TfrmovkStdDialog::eventFilter(Watched, Event);
    // Consumes the key, so the edit does not see an F2 that has already opened a selection.
    return true;
}

// An empty edit proposes a name built from sBez with the extension .trp; otherwise the current
// name is proposed in its own directory. Cancelling returns an empty name and keeps the text.
void TfrmTransie::selectTransportFile()
{
    const QString current = edFile->text().trimmed();
    const QString proposal = current.isEmpty() ? transieValidName(sBez) + QStringLiteral(".trp") : current;
    const QString chosen = SelectSaveFile(this, QStringLiteral("Transportdatei"), GetFileDir(current), proposal,
        QStringLiteral("Transport-Dateien"), QStringLiteral("trp"));
    if (!chosen.isEmpty())
        edFile->setText(chosen);
}

void TfrmTransie::selectBatchFile()
{
    const QString current = edStapel->text().trimmed();
    const QString chosen = SelectOpenFile(this, QStringLiteral("Stapeldatei"), GetFileDir(current), current,
        QStringLiteral("Transportstapel-Dateien"), QStringLiteral("*.trs;*.tsx;*.trsx"));
    if (chosen.isEmpty())
        return;
    edStapel->setText(chosen);
    // Setting the text does not move the focus, so the check normally made on leaving the edit is
    // called directly.
    edStapelExit();
}

void TfrmTransie::selectTrsFile()
{
    const QString current = edTRSFile->text().trimmed();
    const QString proposal = current.isEmpty() ? transieValidName(sBez) + QStringLiteral(".trs") : current;
    const QString chosen = SelectSaveFile(this, QStringLiteral("Stapeldatei"), GetFileDir(current), proposal,
        QStringLiteral("Stapel-Dateien"), QStringLiteral("trs"));
    if (!chosen.isEmpty())
        edTRSFile->setText(chosen);
}

// --- Stored choices ------------------------------------------------------------------------------------------------

QString TfrmTransie::proposedFile(const QString &Stored, const QString &Bez)
{
    const QString dir = Stored.trimmed().isEmpty() ? QString() : GetFileDir(Stored.trimmed());
    return dir + transieValidName(Bez) + QStringLiteral(".trp");
}

// Restores the state SaveSettings wrote. The import mode is not among the stored choices and keeps
// the value set by the constructor.
void TfrmTransie::LoadSettings()
{
    // Sub-entries need a tree, so without one this choice is disabled before the stored mode is
    // looked at.
    if (!tv)
        rb1->setEnabled(false);
    QRadioButton *const buttons[] = { rb0, rb1, rb2, rb3 };
    // Text that is not a number becomes 0, and values outside 0 to 3 fall back to 0 as well. A
    // stored 1 without a tree meets the disabled rb1 and also ends at rb0.
    const int mode = userParam(sObjekt, "TransRep_Mode", QStringLiteral("0")).toInt();
    QRadioButton *chosen = buttons[mode >= 0 && mode <= 3 ? mode : 0];
    (chosen->isEnabled() ? chosen : rb0)->setChecked(true);
    edFile->clear();
    edTRSFile->clear();
    edStapel->setText(userParam(sObjekt, "TransRep_LastBatch"));
    if (TransiType == ttTRSAktive && StrToBool01(userParam(sObjekt, "TransRep_TRSMode", QStringLiteral("0")))) {
        chkTRS_Modus->setChecked(true);
        const QString trsFile = userParam(sObjekt, "TransRep_LastTRSFile");
        if (!trsFile.trimmed().isEmpty())
            edTRSFile->setText(trsFile);
        // setChecked emits no clicked, so the handler is called by hand to clear the options TRS
        // mode does not allow. The stored append, zip and mail choices are not read in this
        // branch.
        chkTRS_ModusClick();
    } else {
        edFile->setText(proposedFile(userParam(sObjekt, "TransRep_LastFile"), sBez));
        chkAppend->setChecked(StrToBool01(userParam(sObjekt, "TransRep_Append", QStringLiteral("0"))));
        chkAutoZip->setChecked(StrToBool01(userParam(sObjekt, "TransRep_zip", QStringLiteral("0"))));
        chkAutoEMail->setChecked(StrToBool01(userParam(sObjekt, "TransRep_email", QStringLiteral("0"))));
        // A stored append wins over a stored zip, which mail would need.
        if (chkAppend->isChecked()) {
            chkAutoZip->setChecked(false);
            chkAutoEMail->setChecked(false);
        }
    }
    // Called explicitly because toggled stays silent when the chosen button was already checked,
    // and because any earlier call ran before the ticks were loaded. A stored batch mode thus
    // drops a stored zip or mail tick here.
    rbClick();
}

// Writes the keys LoadSettings reads. The transport and TRS file names come from the members sFile
// and sTRSFile, not from the edits, while the batch file is taken from its edit.
void TfrmTransie::SaveSettings()
{
    // Stays 0 when none of the three buttons is checked, which stands for rb0. The numbers are the
    // indexes of the button array in LoadSettings, so both places must change together.
    int mode = 0;
    for (QRadioButton *button : { rb1, rb2, rb3 })
        if (button->isChecked())
            mode = button == rb1 ? 1 : button == rb2 ? 2 : 3;
    // A run without a transport file keeps the stored name, so its directory is still proposed
    // next time.
    if (!sFile.trimmed().isEmpty())
        setParam(sObjekt, "TransRep_LastFile", sFile);
    setParam(sObjekt, "TransRep_LastBatch", edStapel->text().trimmed());
    setParam(sObjekt, "TransRep_Mode", QString::number(mode));
    setParam(sObjekt, "TransRep_Append", BoolToStr01(chkAppend->isChecked()));
    setParam(sObjekt, "TransRep_zip", BoolToStr01(chkAutoZip->isChecked()));
    setParam(sObjekt, "TransRep_email", BoolToStr01(chkAutoEMail->isChecked()));
    setParam(sObjekt, "TransRep_TRSMode", BoolToStr01(chkTRS_Modus->isChecked()));
    setParam(sObjekt, "TransRep_LastTRSFile", sTRSFile);
}

void TfrmTransie::showEvent(QShowEvent *event)
{
    TfrmovkStdDialog::showEvent(event);
    runGuarded(this, QStringLiteral("FormShow"), [this] {
        ctrlSetFocus(batchMode() ? edStapel : edFile);
        // Only the first size: a dialog shown again after a failure keeps the size the user gave it. The layout's
        // minimum wins where the font needs more room.
        if (m_firstShow)
            resize(width(), std::max(FirstHeight, minimumSizeHint().height()));
        m_firstShow = false;
    });
}

// --- Entry ---------------------------------------------------------------------------------------------------------

bool ShowTransieDlg(QWidget *Owner, TovkCustomConnection *Connection, TovkDBTreeList *TreeList, bool bBatchOnly,
    const QString &TableDef, const QString &Bez, const QString &ObjektName, QWidget *ObjektForm,
    TovkDatasource *DataSource)
{
    TfrmTransie dlg(Owner);
    dlg.conn = Connection;
    std::unique_ptr<TovkDatasource> ds1 = newThrowAwayDataSource(Connection);
    if (DataSource)
        ds1->setDataset(DataSource);
    dlg.ds1 = ds1.get();
    // Declared after ds1 and so run before ds1 is destroyed, on every way out including an
    // exception: the borrowed dataset is detached while the temporary source still exists.
    const auto giveBack = qScopeGuard([&ds1] { ds1->resetDataset(); });
    // Must come before LoadSettings, which restores the TRS choices only for ttTRSAktive. The
    // object name is compared in lower case, so its spelling does not matter.
    if (isMakerUser() && ObjektName.toLower() != QLatin1String("frms17"))
        dlg.setTransiType(ttTRSAktive);
    dlg.frmObjekt = ObjektForm;
    dlg.tv = TreeList;
    dlg.sObjekt = ObjektName;
    dlg.sTableDef = TableDef;
    dlg.sBez = Bez;
    dlg.sObjBez = Bez;
    dlg.LoadSettings();
    // Comes after LoadSettings so that it overrides the stored mode. Checking rb3 runs rbClick
    // through toggled, which clears zip and mail; disabling the other three buttons then keeps the
    // user in batch mode.
    if (bBatchOnly) {
        dlg.rb3->setChecked(true);
        for (QRadioButton *button : { dlg.rb0, dlg.rb1, dlg.rb2 })
            button->setEnabled(false);
    }
    return dlg.Execute();
}
