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
