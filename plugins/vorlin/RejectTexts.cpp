/*
 * Builds the German messages for deleting notices and picks singular or plural wording from the
 * counts. The functions only put text together and change nothing.
 */
#include "plugins/vorlin/RejectTexts.h"

#include "platform/core/LineBreak.h"

QString rejectResultText(int Selected, int Deleted)
{
    const QString n = QString::number(Selected);
    if (Selected == 1)
        return Deleted == 1 ? QStringLiteral("Die Gewerbemeldung wurde gelöscht.")
                            : QStringLiteral("Die Gewerbemeldungen wurde nicht gelöscht.");
    // Equality is tested before zero, so the sentence for already processed notices needs at least
    // two selected and none deleted.
    if (Deleted == Selected)
        return QStringLiteral("Die ") + n + QStringLiteral(" Gewerbemeldungen wurden gelöscht.");
    if (Deleted == 0)
        return QStringLiteral("Die ") + n
            + QStringLiteral(" Gewerbemeldungen wurden bereits verarbeitet und können deshalb nicht gelöscht werden.");
    // With 5 selected and 4 deleted, left is 1 and "4 von 5" is followed by the singular sentence;
    // with 3 deleted, left is 2 and the plural sentence names that number.
    const int left = Selected - Deleted;
    return QString::number(Deleted) + QStringLiteral(" von ") + n + QStringLiteral(" Gewerbemeldungen wurden gelöscht.")
        + CRLF
        + (left == 1 ? QStringLiteral(
               "Eine Gewerbemeldung wurde bereits verarbeitet und kann deshalb nicht gelöscht werden.")
                     : QString::number(left)
                    + QStringLiteral(" Gewerbemeldungen wurden bereits verarbeitet und können deshalb nicht gelöscht "
                                     "werden."));
}

QString rejectStoppedText(int Selected, int Deleted, const QString &Reason)
{
    if (Selected == 1)
        return QStringLiteral("Die Gewerbemeldung wurde nicht gelöscht. ") + Reason;
    // Deleted may be 0 here, which reads "0 von 5".
    return QStringLiteral("Das Löschen wurde angehalten. ") + Reason + u' ' + QString::number(Deleted)
        + QStringLiteral(" von ") + QString::number(Selected)
        + QStringLiteral(" Gewerbemeldungen wurden gelöscht, die übrigen sind unverändert.");
}

QString rejectQuestion(int Selected)
{
    return Selected > 1
        ? QStringLiteral("Möchten Sie die ") + QString::number(Selected) + QStringLiteral(" Gewerbemeldungen löschen?")
        : QStringLiteral("Möchten Sie die Gewerbemeldung löschen?");
}
