/*
 * Replaces the clipboard's text and reads it back to see that it arrived; without a
 * QGuiApplication, or when the text read back differs, an error is reported.
 */
#include "lib/foundation/Clipboard.h"

#include "lib/foundation/qzvMessages.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

void SetClipboardText(const QString &text)
{
    QClipboard *clipboard
        = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    if (clipboard) {
        clipboard->clear();
        clipboard->setText(text);
        if (clipboard->text() == text)
            return;
    }
    ShowError(QStringLiteral("Die Zwischenablage konnte nicht wieder hergestellt werden."));
}
