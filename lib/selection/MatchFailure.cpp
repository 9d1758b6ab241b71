/*
 * Turns the result codes of a match whose set-up is broken into a German reason and an error
 * message; a code without a reason shows the user nothing.
 */
#include "lib/selection/MatchFailure.h"

#include "lib/foundation/qzvMessages.h"
#include "platform/core/LineBreak.h"

QString matchSetupFailureReason(int Code)
{
    switch (Code) {
    case -5:
        return QStringLiteral("Es besteht keine Verbindung zur Datenbank.");
    case -6:
        return QStringLiteral("Die Auswahldefinition nennt keine Tabelle (RefTableName).");
    case -7:
        return QStringLiteral("Die Auswahldefinition nennt kein Schlüsselfeld (RefKeyField).");
    case -8:
        return QStringLiteral(
            "Die Auswahldefinition nennt für die Baumansicht kein übergeordnetes Feld (ParentField).");
    case -10:
    case -11:
        return QStringLiteral("Die Daten der Auswahl fehlen oder enthalten das Schlüsselfeld nicht.");
    case -12:
    case -13:
    case -14:
        return QStringLiteral("Das Feld der Mehrfachauswahl (MultiSelFieldName) ist ungültig.");
    // A code without a case above, 0 for example, gives the empty text that showMatchSetupFailure
    // takes as no set-up fault.
    default:
        return QString();
    }
}

bool showMatchSetupFailure(const QString &Caption, int Code)
{
    const QString reason = matchSetupFailureReason(Code);
    if (reason.isEmpty())
        return false;
    // The caption is filled in before the reason is joined on, so a percent sign in either text
    // stays as it is.
    ShowError(QStringLiteral("Die Auswahl \"%1\" kann nicht ausgeführt werden.").arg(Caption) + CRLF + reason + CRLF
        + CRLF + QStringLiteral("Benachrichtigen Sie bitte Ihren System-Administrator."));
    return true;
}
