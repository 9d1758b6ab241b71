/*
 * Turns the counters of a run into the closing text and sorts notices that stayed open by reason.
 * The run raises the counters in the shared struct, countOpenReason adds at most one reason per
 * call, and text() only reads them, so it can be called at any point.
 */
#include "plugins/vorlin/BatchStatistics.h"

#include "lib/foundation/qzvTextPos.h"
#include "platform/core/LineBreak.h"

#include <QStringList>

QString BatchStatistics::text() const
{
    QStringList lines { QStringLiteral("Meldungen gesamt: ") + QString::number(selected),
        QStringLiteral("Meldungen verarbeitet: ") + QString::number(processed) };
    const auto add = [&lines](const char *Caption, int Count) {
        if (Count > 0)
            lines << QString::fromUtf8(Caption) + QString::number(Count);
    };
    lines << QStringLiteral("bereits bestätigte Meldungen: ") + QString::number(alreadyConfirmed);
    // Open notices are derived, not counted: 10 selected, 6 processed and 1 already confirmed give
    // 3. The reason lines below come from counters of their own, so their sum is not forced to
    // match this number.
    lines << QStringLiteral("offene Meldungen: ") + QString::number(selected - processed - alreadyConfirmed);
    add(" davon Fehler: ", errors);
    add(" davon Abmeldungen: ", deregistrations);
    add(" davon Korrekturmeldungen: ", corrections);
    add(" davon potenzielle Dubletten: ", duplicates);
    add(" davon mehrfach vorhandene Gewerbenummern: ", tradeNumberTwice);
    add(" davon ältere unbestätigte Meldungen vorhanden: ", olderUnconfirmed);
    add(" davon Betriebsstätten bereits im Programm vorhanden: ", establishmentKnown);
    add(" davon sind ältere Meldungen zum Bestätigen vorhanden: ", olderToConfirm);
    add(" davon sonstige Fehler: ", otherErrors);
    add(" davon Dublettenmeldungen: ", duplicateNotices);
    add(" davon Abmeldungen von Betriebsarten (BTYP_DEA): ", businessTypeDeregistrations);
    if (lastSourceVorlin)
        add("Berichte in die Dokumentenverwaltung übernommen: ", documents);
    return lines.join(CRLF);
}

void countOpenReason(
    BatchStatistics &Statistics, const QString &Text, const QString &D0101_ID, const QString &Parameter)
{
    // The order decides, since a notice can meet several conditions: one with both a D0101_ID and
    // "VORLIN_GBI=1" counts as establishmentKnown only. This first test depends on the exact
    // wording of the processing text; if the wording changes, such notices fall through to a later
    // reason.
    if (Text.contains(
            QStringLiteral("Ältere Gewerbemeldungen sind noch für die Betriebsstätte zum Bestätigen vorhanden:")))
        ++Statistics.olderToConfirm;
    else if (!IsEmptyID(D0101_ID))
        ++Statistics.establishmentKnown;
    else if (Parameter.contains(QStringLiteral("VORLIN_GBI=1")))
        ++Statistics.olderUnconfirmed;
    else if (Parameter.contains(QStringLiteral("VORLIN_DUBLETTE=1")))
        ++Statistics.duplicates;
    else if (Parameter.contains(QStringLiteral("VORLIN_GEWERBENR2=1")))
        ++Statistics.tradeNumberTwice;
    else
        ++Statistics.otherErrors;
}
