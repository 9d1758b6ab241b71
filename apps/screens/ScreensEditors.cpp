#include "apps/screens/ScreensEditors.h"

#include "apps/screens/ScreenShot.h"
#include "lib/editors/ovkMemoEditForm.h"
#include "platform/core/LineBreak.h"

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
