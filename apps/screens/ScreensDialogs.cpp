/*
 * Builds windows with example content and hands them to the ScreenShot in one of two ways. A
 * window that can be shown without waiting goes to take; one whose function returns only after an
 * answer is opened inside takeModal, whose timer takes the picture and closes the window while the
 * call is still waiting. Most windows are local and end with their function, but the progress
 * manager, the debug window and the progress clock are shared by the whole program, so the entries
 * that use them release, hide or reset them.
 */
#include "apps/screens/ScreensDialogs.h"

#include "apps/screens/ScreenShot.h"
#include "lib/controls/ovkImageList.h"
#include "lib/controls/ovkMemoDialog.h"
#include "lib/controls/ovkPageControl.h"
#include "lib/controls/ovkPanel.h"
#include "lib/controls/ovkStdDialog.h"
#include "lib/dialogs/DebugDlg.h"
#include "lib/dialogs/ProgressForm.h"
#include "lib/dialogs/ReconcileDlg.h"
#include "lib/dialogs/WinProgressManager.h"
#include "lib/foundation/MessageDlgCheck.h"
#include "lib/foundation/ovkProgressDlg.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/runlog/Progress.h"
#include "platform/dataset/PacketDataSet.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString ConstraintError = QStringLiteral("ORA-00001: Eindeutiger Constraint (VIS_D0101_PK) verletzt\nDETAIL: "
                                               "Schlüssel (id)=(D0101-4711) existiert bereits.");

// Counts Max steps; Step runs in each.
std::unique_ptr<TProgress> counting(const QString &Caption, const QString &Text, int Max, TProgressStepEvent Step)
{
    auto progress = std::make_unique<TProgress>();
    progress->Init(Caption, Text, Max, std::move(Step));
    // The step functions in this file never move the position themselves; they rely on this
    // setting for Pos() to advance.
    progress->setAutoIncPos(true);
    return progress;
}

// A changed establishment record as the provider hands it back: the name was changed, someone else changed it too.
void openChangedEstablishment(TDeltaDataSet &View)
{
    // An invalid QVariant marks a field that was not changed, which differs from an empty text.
    // The value lists follow the order of delta.Fields, so in NewValues only NAME is set, while ID
    // and PLZ are left as they were.
    const QVariant unassigned;
    TDeltaPacket delta;
    delta.Fields = { { "ID", TFieldType::ftWideString, 32 }, { "NAME", TFieldType::ftWideString, 60 },
        { "PLZ", TFieldType::ftWideString, 5 } };
    TChangeRecord change;
    change.UpdateKind = TUpdateKind::ukModify;
    change.OldValues = { "D0101-4711", "Bäckerei Müller", "24103" };
    change.NewValues = { unassigned, "Bäckerei Müller GmbH & Co. KG", unassigned };
    delta.Changes = { change };
    View.setName(QStringLiteral("cdsBetriebe"));
    View.setReadOnlyView(true);
    // The extra row carries what the other user saved. NAME therefore has three values: "Bäckerei
    // Müller" before, "Bäckerei Müller GmbH & Co. KG" as wanted here and "Bäckerei Müller OHG" as
    // now stored.
    View.OpenDelta(delta, { { unassigned, "Bäckerei Müller OHG", unassigned } });
}

// Milliseconds since the epoch. The clock function takes no arguments, so its time sits here,
// where the entry can move it between two calls.
qint64 pictureClockNow = 0;

qint64 pictureClock()
{
    return pictureClockNow;
}

// A row of the form: the label's accelerator goes to its field.
void addRow(QFormLayout *Layout, const QString &Label, QWidget *Field)
{
    // QFormLayout sets the buddy itself only when it is given the label as text. With a label
    // widget it must be set by hand, or Alt+N for "&Name:" would not reach the field.
    auto *label = new QLabel(Label);
    label->setBuddy(Field);
    Layout->addRow(label, Field);
}

// A descendant of the standard dialog as the dialogs of the framework begin: its fields in the main panel.
class TdlgBemerkung : public TfrmovkStdDialog {
public:
    TdlgBemerkung()
    {
        setObjectName(QStringLiteral("dlgBemerkung"));
        setWindowTitle(QStringLiteral("Bemerkung erfassen"));
        // Giving the panel to the layout installs it there, so the fields added below become
        // children of the panel and are deleted with the dialog.
        auto *form = new QFormLayout(panelMain);
        addRow(form, QStringLiteral("&Bezeichnung:"), new QLineEdit(QStringLiteral("Nachkontrolle Hygiene")));
        auto *note = new QPlainTextEdit(
            QStringLiteral("Die Mängel aus der Kontrolle vom 12.03.2026 sind zu prüfen; der Betrieb wurde "
                           "telefonisch informiert."));
        addRow(form, QStringLiteral("B&emerkung:"), note);
        form->addRow(new QCheckBox(QStringLiteral("Als &Wiedervorlage kennzeichnen")));
        setPosition(poScreenCenter);
        resize(460, 260);
    }
};

// The page control of an establishment form: four pages, the third disabled, the fourth with its tab hidden.
void fillEstablishmentPages(TovkPageControl *Pages, TovkImageList *Images)
{
    // The order of the icons is the order of the pages, because image i is later given to page i.
    const QStyle *style = Pages->style();
    for (const QStyle::StandardPixmap icon :
        { QStyle::SP_FileIcon, QStyle::SP_FileDialogDetailedView, QStyle::SP_DirIcon, QStyle::SP_BrowserReload })
        Images->Add(style->standardPixmap(icon));
    Pages->setImages(Images);
    auto *general = new QWidget;
    auto *form = new QFormLayout(general);
    addRow(form, QStringLiteral("&Name:"), new QLineEdit(QStringLiteral("Bäckerei Müller GmbH & Co. KG")));
    addRow(form, QStringLiteral("&Straße:"), new QLineEdit(QStringLiteral("Holstenstraße 12")));
    addRow(form, QStringLiteral("&Ort:"), new QLineEdit(QStringLiteral("24103 Kiel")));
    Pages->addTab(general, QStringLiteral("&Allgemein"));
    auto *notes = new QWidget;
    (new QVBoxLayout(notes))->addWidget(new QPlainTextEdit(QStringLiteral("Keine Bemerkungen.")));
    Pages->addTab(notes, QStringLiteral("&Bemerkungen"));
    Pages->addTab(new QWidget, QStringLiteral("&Dokumente"));
    Pages->addTab(new QWidget, QStringLiteral("&Verlauf"));
    // Runs after the last addTab, since count() must already cover all four pages. Indexes start
    // at zero: below, 2 is "Dokumente" and 3 is "Verlauf".
    for (int i = 0; i < Pages->count(); ++i)
        Pages->setPageImageIndex(i, i);
    Pages->setTabEnabled(2, false);
    Pages->setTabVisible(3, false);
}

} // namespace

void screenProgressForm(ScreenShot &Shot)
{
    CreateProgressManager();
    auto *manager = qobject_cast<TWinProgressManager *>(MyProgressManager.data());
    // The picture has to be taken from inside a step, because Run returns only when the counting
    // is over. The outer progress makes three steps, and each runs an inner one of four; the
    // picture is taken in the first outer step, when the inner position is 2. After that taken()
    // holds the later rounds back, but if saving failed, the next outer step tries again.
    auto outer = counting(QStringLiteral("Meldungen bestätigen"), QStringLiteral("Meldung"), 3, [&](TProgress *) {
        auto part = counting(QStringLiteral("Meldung"), QStringLiteral("Prüfung"), 4, [&](TProgress *Part) {
            if (Part->Pos() == 2 && !Shot.taken())
                Shot.take(manager->Form());
        });
        part->Run();
    });
    outer->Run();
    // The manager frees the progresses still registered with it: ours go first.
    outer.reset();
    FreeProgressManager();
}

void screenProgressDialog(ScreenShot &Shot)
{
    // The texts beside the bar follow a report only once the shown time has changed: the picture's clock lets a
    // minute and a half pass before it.
    pictureClockNow = QDateTime::currentMSecsSinceEpoch();
    // Set before the dialog starts, so that its start and the later report read the same clock.
    setProgressClock(&pictureClock);
    TfrmProgressDlg *dialog = progressStart(nullptr, QStringLiteral("Import"),
        QStringLiteral("Die Meldungen des Handelsregisters werden gelesen..."), 120, true);
    // 83000 ms are 1 minute 23 seconds. The clock must move before progressBy, as that report is
    // what brings the texts up to date; 48 of 120 steps is 40 percent.
    pictureClockNow += 83000;
    dialog->progressBy(0, 48);
    Shot.take(dialog->form());
    dialog->closeAll();
    // Without this, later progress dialogs would go on reading a clock that stands still.
    setProgressClock(nullptr);
}

void screenDebugDialog(ScreenShot &Shot)
{
    AddDebugMessage(QStringLiteral("Anmeldung an der Datenbank tavek"));
    AddDebugMessage(QStringLiteral("Meldung 2026-000123: Betrieb gefunden (D0101-4711)"));
    AddDebugMessage(QStringLiteral("Meldung 2026-000124: kein Betrieb gefunden, Neuanlage vorgeschlagen"));
    Shot.take(DebugDlg());
    // The window is shared and not owned here, so it is hidden rather than deleted; left open, it
    // would stay up during the following entries.
    DebugDlg()->hide();
}

void screenReconcileDialog(ScreenShot &Shot)
{
    // The form holds pointers to the data set and the error, so both are declared before it and
    // are destroyed after it.
    TDeltaDataSet view;
    openChangedEstablishment(view);
    EReconcileError error(ConstraintError, 1, QStringLiteral("update vis_d0101 set name = :name where id = :id"));
    TfrmReconcile form(&view, TUpdateKind::ukModify, &error);
    Shot.take(&form);
}

void screenSqlErrorWindow(ScreenShot &Shot)
{
    QString sql = QStringLiteral("select d0101.id, d0101.name, d0101.plz\n  from vis_d0101 d0101\n"
                                 " where d0101.nmae like :name\n order by d0101.name");
    Shot.takeModal([&sql] { showSqlErrorWindow(QStringLiteral("Betriebe suchen"), sql, true, QStringLiteral("3;8")); });
}

void screenMemoWindow(ScreenShot &Shot)
{
    Shot.takeModal([] {
        showMemoWindow(QStringLiteral("Protokoll"),
            QStringLiteral("Meldung 2026-000123 bestätigt.\nMeldung 2026-000124 abgelehnt: Betrieb unbekannt.\n"
                           "Meldung 2026-000125 bestätigt, Hinweis: Anschrift geändert."),
            true, 0, 0);
    });
}

void screenNoticeForm(ScreenShot &Shot)
{
    TfrmHinweisNonModal form;
    form.setWindowTitle(QStringLiteral("Hinweis"));
    form.setModus(2);
    form.memoMessage->setPlainText(
        QStringLiteral("Der Datensatz wurde geändert.\nWollen Sie die Änderungen speichern?"));
    Shot.take(&form);
}

void screenChoiceDialog(ScreenShot &Shot)
{
    Shot.takeModal([] {
        // The choices and their explanations are two lists split at semicolons and paired by
        // position. The double semicolon leaves the second choice, "Neuen Betrieb anlegen",
        // without an explanation, while the third still gets its own.
        ShowAbfrageDlg(nullptr, QStringLiteral("Meldung bestätigen"),
            QStringLiteral("Zu der Meldung wurden zwei mögliche Betriebe gefunden."), QStringLiteral("Vorgehen"),
            QStringLiteral("Betrieb D0101-4711 übernehmen;Neuen Betrieb anlegen;Meldung zurückstellen"),
            QStringLiteral("Bäckerei Müller, Holstenstraße 1, 24103 Kiel;;Die Meldung bleibt offen."), 1, true);
    });
}

void screenMessageDlgCheck(ScreenShot &Shot)
{
    Shot.takeModal([] {
        bool dontShow = false;
        MessageDlgCheck(QStringLiteral("Hinweis"),
            QStringLiteral("Die Liste zeigt nur die Meldungen der letzten 30 Tage."), mtInformation, { mbOK }, mrOk, 0,
            dontShow);
    });
}

void screenInfoMessage(ScreenShot &Shot)
{
    Shot.takeModal([] { ShowInfo(QStringLiteral("Die Meldung 2026-000123 wurde bestätigt.")); });
}

void screenQuestion(ScreenShot &Shot)
{
    // The answer is dropped: the window is closed as with Escape, which stands for cancel, and
    // nothing here depends on it.
    Shot.takeModal([] { AskYesNoCancel(QStringLiteral("Wollen Sie die Änderungen speichern?")); });
}

void screenStdDialog(ScreenShot &Shot)
{
    TdlgBemerkung dialog;
    // It has to be exec, which waits in a modal loop: takeModal looks for the active modal window,
    // and its timer needs that loop to run.
    Shot.takeModal([&dialog] { dialog.exec(); });
}

void screenPageControl(ScreenShot &Shot)
{
    QWidget form;
    form.setWindowTitle(QStringLiteral("Betrieb"));
    auto *layout = new QVBoxLayout(&form);
    auto *pages = new TovkPageControl(&form);
    TovkImageList images;
    fillEstablishmentPages(pages, &images);
    layout->addWidget(pages);
    form.resize(520, 260);
    Shot.take(&form);
}
