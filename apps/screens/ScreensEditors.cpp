#include "apps/screens/ScreensEditors.h"

#include "apps/screens/ScreenShot.h"
#include "apps/screens/ScreensGrids.h"
#include "lib/data/GloParams.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/editors/frmTransie.h"
#include "lib/editors/ovkMemoEditForm.h"
#include "lib/macros/UserParams.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"

#include <QScopeGuard>
#include <QWidget>

void screenTextEditor(ScreenShot &Shot)
{
    TfrmovkMemoEditForm form;
    const QString text = QStringLiteral("Bei der Kontrolle am 12.03. wurden folgende Mängel festgestellt:") + CRLF
        + QStringLiteral("- Kühlraum: Temperatur 9 °C statt höchstens 7 °C") + CRLF
        + QStringLiteral("- Reinigungsplan nicht ausgefüllt") + CRLF + CRLF
        + QStringLiteral("Nachkontrolle in 14 Tagen.");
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
    const auto restore = qScopeGuard([&] {
        setGloText(QStringLiteral("isTAVEK"), makerBefore);
        setGloText(QStringLiteral("GloUserSID"), userBefore);
    });
    setGloText(QStringLiteral("isTAVEK"), Maker ? QStringLiteral("1") : QStringLiteral("0"));
    setGloText(QStringLiteral("GloUserSID"), QStringLiteral("1"));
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
    takeTransportDialog(Shot, QStringLiteral("frmBetriebsliste"), false, false,
        { { "TransRep_LastFile", QStringLiteral("/home/meier/Export/alt.trp") }, { "TransRep_Mode", "2" },
            { "TransRep_zip", "1" } });
}

void screenTransportDialogTrs(ScreenShot &Shot)
{
    takeTransportDialog(Shot, QStringLiteral("frmVorlagen"), true, false,
        { { "TransRep_TRSMode", "1" }, { "TransRep_LastTRSFile", QStringLiteral("/home/meier/Export/vorlagen.trs") },
            { "TransRep_Mode", "0" } });
}

void screenTransportDialogBatch(ScreenShot &Shot)
{
    takeTransportDialog(Shot, QStringLiteral("frmStapel"), false, true,
        { { "TransRep_LastBatch", QStringLiteral("/home/meier/Export/kataloge.trs") } });
}
