/*
 * Shows the text editor in three states, an input dialog, the menu of a file field and the
 * transport dialog, all with example content. An editor form must be prepared before it is shown,
 * and an entry whose preparation fails returns without a picture, which the run then reports as
 * missing. The input and transport dialogs wait for an answer and so go through takeModal. They
 * use the default connection, so the log-on has to come first, and the transport entries also
 * change session-wide values for as long as their dialog is open.
 */
#include "apps/screens/ScreensEditors.h"

#include "apps/screens/ScreenShot.h"
#include "apps/screens/ScreensGrids.h"
#include "lib/data/GloParams.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/editors/frmTransie.h"
#include "lib/editors/ovkInputDialog.h"
#include "lib/editors/ovkMemoEditForm.h"
#include "lib/macros/UserParams.h"
#include "lib/selection/ovkFileMatchEdit.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"

#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QWidget>

void screenTextEditor(ScreenShot &Shot)
{
    TfrmovkMemoEditForm form;
    // Lines are joined with CRLF; the two in a row make the blank line before the last sentence.
    const QString text = QStringLiteral("Bei der Kontrolle am 12.03. wurden folgende Mängel festgestellt:") + CRLF
        + QStringLiteral("- Kühlraum: Temperatur 9 °C statt höchstens 7 °C") + CRLF
        + QStringLiteral("- Reinigungsplan nicht ausgefüllt") + CRLF + CRLF
        + QStringLiteral("Nachkontrolle in 14 Tagen.");
    // Returning here leaves taken() false, so the entry is listed as missing instead of giving a
    // picture of an unprepared form.
    if (!form.prepare(TfrmovkMemoEditForm::stateEdit, QStringLiteral("Texteingabe"), text, true, true,
            memoEditFormName(QStringLiteral("frmD0101")), 2000))
        return;
    Shot.take(&form);
}

void screenTextBlockCatalogue(ScreenShot &Shot)
{
    TfrmovkMemoEditForm form;
    if (!form.prepare(TfrmovkMemoEditForm::stateCatalogue, QStringLiteral("Textbausteine"), QString(), true, true,
            memoEditFormName(QStringLiteral("frmD0101")), 0))
        return;
    Shot.take(&form);
}

void screenSourceEditor(ScreenShot &Shot)
{
    TfrmovkMemoEditForm form;
    const QString text = QStringLiteral("-- Betriebe eines Bezirks mit ihrer letzten Kontrolle") + CRLF
        + QStringLiteral("select b.id, b.bez, nvl(k.datum, to_date('01.01.2000', 'dd.mm.yyyy')) as letzte") + CRLF
        + QStringLiteral("  from vis_betrieb b") + CRLF
        + QStringLiteral("  left join vis_kontrolle k on k.betrieb_id = b.id") + CRLF
        + QStringLiteral(" where b.bezirk = '01055'") + CRLF + QStringLiteral("   and substr(b.bez, 1, 3) <> 'XXX'")
        + CRLF + QStringLiteral(" order by b.bez");
    if (!form.prepare(TfrmovkMemoEditForm::stateSQL, QStringLiteral("SQL-Anweisung"), text, true, false,
            memoEditFormName(QStringLiteral("frmD0101")), 0))
        return;
    Shot.take(&form);
}

namespace {

// Returns the new control so that a caller can set what the parameters do not cover, such as a
// height, before the dialog opens. Name must be plain ASCII, because it is read as Latin-1: an
// umlaut in UTF-8 would turn into two characters. Texts with umlauts belong in Caption. Without a
// Value the control gets an invalid QVariant.
TovkInputControl *addInput(TovkInputDialog &Dialog, TovkDlgControlType Type, const char *Name, const QString &Caption,
    const QString &Group, TovkDlgColumn Column, const QVariant &Value = QVariant())
{
    TovkInputControl *item = Dialog.AddControl(Type, QString::fromLatin1(Name), Caption, QString());
    item->Panel = Group;
    item->Column = Column;
    item->Value = Value;
    return item;
}

} // namespace

void screenInputDialog(ScreenShot &Shot)
{
    // Never shown; it only lends the dialog an owner with a form name. It is declared first so
    // that the dialog is destroyed before it, as Qt needs for a child on the stack.
    QWidget owner;
    owner.setObjectName(QStringLiteral("frmD0101"));
    TovkInputDialog dialog(&owner);
    dialog.setObjectName(QStringLiteral("dlgKontrolle"));
    dialog.setConnection(GetDefaultConnection());
    dialog.Caption = QStringLiteral("Kontrolle erfassen");
    dialog.Width = 640;
    dialog.ColumnStyle = dcsDouble;
    dialog.ShowHelpButton = true;
    // Controls with the same group text belong together: "Betrieb" and "Kontrolle" fill the left
    // column, "Ansprechpartner" and "Ergebnis" the right one.
    addInput(dialog, dctEdit, "Betrieb", QStringLiteral("Betrieb"), QStringLiteral("Betrieb"), dcLeft,
        QStringLiteral("Bäckerei Sommer"))
        ->setWidth(-1);
    addInput(dialog, dctMatchEdit, "Betriebsart", QStringLiteral("Betriebsart"), QStringLiteral("Betrieb"), dcLeft)
        ->Properties.MatchDefCode
        = QStringLiteral("A010108");
    addInput(dialog, dctFBMatchEdit, "Fachbereich", QStringLiteral("Fachbereich"), QStringLiteral("Betrieb"), dcLeft,
        QStringLiteral("%"));
    addInput(dialog, dctDate, "Datum", QStringLiteral("Datum"), QStringLiteral("Kontrolle"), dcLeft, 46100.0);
    // The time is a fraction of a day: 0.4375 times 24 is 10.5, so half past ten.
    addInput(dialog, dctTime, "Uhrzeit", QStringLiteral("Uhrzeit"), QStringLiteral("Kontrolle"), dcLeft, 0.4375);
    addInput(dialog, dctCheckBox, "Nachkontrolle", QStringLiteral("Nachkontrolle erforderlich"),
        QStringLiteral("Kontrolle"), dcLeft, true);
    addInput(dialog, dctEdit, "Ansprechpartner", QStringLiteral("Name"), QStringLiteral("Ansprechpartner"), dcRight,
        QStringLiteral("Frau Sommer"));
    addInput(dialog, dctEdit, "Telefon", QStringLiteral("Telefon"), QStringLiteral("Ansprechpartner"), dcRight,
        QStringLiteral("04331 12345"));
    addInput(dialog, dctMemo, "Bemerkung", QStringLiteral("Bemerkung"), QStringLiteral("Ergebnis"), dcRight,
        QStringLiteral("Kühlraum zu warm, Reinigungsplan fehlt."))
        ->Properties.Height
        = 60;
    addInput(dialog, dctInfoText, "Hinweis",
        QStringLiteral("Die Kontrolle wird dem Betrieb und allen seinen Betriebsstätten zugeordnet."),
        QStringLiteral("Ergebnis"), dcRight);
    // Everything is set up before this call, which returns only after the picture is taken and the
    // dialog has been closed.
    Shot.takeModal([&dialog] { dialog.ShowDialog(); });
}

// The popup menu of a file field holding an existing file.
void screenFileMatchMenu(ScreenShot &Shot)
{
    // Declared before the file object, so the file is closed before the folder is deleted.
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("Bescheid.pdf"));
    QFile pdf(file);
    if (!folder.isValid() || !pdf.open(QIODevice::WriteOnly) || pdf.write("%PDF-1.4\n") < 0)
        return;
    // Closing writes the buffered bytes out, so the file is complete on disk before the field is
    // given its path.
    pdf.close();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bescheid"));
    auto *layout = new QFormLayout(&window);
    auto *edit = new TovkFileMatchEdit(&window);
    edit->setObjectName(QStringLiteral("edBescheid"));
    edit->SetValue(file);
    edit->reinit();
    edit->Loaded();
    edit->setText(file);
    edit->setMinimumWidth(360);
    layout->addRow(QStringLiteral("Bescheid........"), edit);
    // The window is shown first so that the layout has placed the field; the menu position below
    // is worked out from that place.
    window.show();
    QMenu *menu = edit->popupMenu();
    if (!menu)
        return;
    // Opens the menu at the lower left corner of the field. Unlike exec, popup returns at once, so
    // take can be used; the picture then holds the menu alone, not the window behind it.
    menu->popup(edit->mapToGlobal(QPoint(0, edit->height())));
    Shot.take(menu);
    menu->hide();
}

namespace {

// The transport dialog of a list form of establishments, with the choices stored for Form; Maker makes the user a
// maker user.
void takeTransportDialog(ScreenShot &Shot, const QString &Form, bool Maker, bool BatchOnly,
    const QList<std::pair<const char *, QString>> &Stored)
{
    TovkClientDataSet rows;
    fillEstablishments(rows);
    TovkDatasource source;
    source.setDataSet(&rows);
    QWidget window;
    window.setObjectName(Form);
    // The choices are user parameters of a user with a record.
    const QString makerBefore = gloText(QStringLiteral("isTAVEK"));
    const QString userBefore = gloText(QStringLiteral("GloUserSID"));
    // Runs on every way out, also when the dialog throws, so that later entries in the same
    // session find the values as they were. Both must be read before anything is set.
    const auto restore = qScopeGuard([&] {
        setGloText(QStringLiteral("isTAVEK"), makerBefore);
        setGloText(QStringLiteral("GloUserSID"), userBefore);
    });
    setGloText(QStringLiteral("isTAVEK"), Maker ? QStringLiteral("1") : QStringLiteral("0"));
    setGloText(QStringLiteral("GloUserSID"), QStringLiteral("1"));
    // Stored after the user is set, since the choices belong to that user, and before the dialog
    // opens. Form must be the name that ShowTransieDlg receives below, or the dialog would look
    // for its choices under another form.
    for (const auto &[ident, value] : Stored)
        setUserParam(QStringLiteral("Formulare"), Form, QString::fromLatin1(ident), value);
    Shot.takeModal([&] {
        ShowTransieDlg(&window, GetDefaultConnection(), nullptr, BatchOnly, QStringLiteral("vis_d0101 id"),
            QStringLiteral("Betriebe"), Form, &window, &source);
    });
}

} // namespace

void screenTransportDialog(ScreenShot &Shot)
{
    // The plain case: neither a maker user nor restricted to batch files.
    takeTransportDialog(Shot, QStringLiteral("frmBetriebsliste"), false, false,
        { { "TransRep_LastFile", QStringLiteral("/home/meier/Export/alt.trp") }, { "TransRep_Mode", "2" },
            { "TransRep_zip", "1" } });
}

void screenTransportDialogTrs(ScreenShot &Shot)
{
    // The one transport entry with a maker user; its stored choices include the TRS mode and a TRS
    // file.
    takeTransportDialog(Shot, QStringLiteral("frmVorlagen"), true, false,
        { { "TransRep_TRSMode", "1" }, { "TransRep_LastTRSFile", QStringLiteral("/home/meier/Export/vorlagen.trs") },
            { "TransRep_Mode", "0" } });
}

void screenTransportDialogBatch(ScreenShot &Shot)
{
    // Here BatchOnly is set instead of Maker, and the last batch file is the only choice stored.
    takeTransportDialog(Shot, QStringLiteral("frmStapel"), false, true,
        { { "TransRep_LastBatch", QStringLiteral("/home/meier/Export/kataloge.trs") } });
}
