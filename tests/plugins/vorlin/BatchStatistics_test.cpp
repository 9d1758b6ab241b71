// The statistics text of a run over several notices and the reason a notice of the trade-register interface stayed
// open.
#include "plugins/vorlin/BatchStatistics.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The split keeps empty parts, so a line break after the last line would show up as an extra empty
// entry and fail the comparison.
QStringList linesOf(const BatchStatistics &s)
{
    return s.text().split(QStringLiteral("\r\n"));
}

TEST(BatchStatistics, ARunThatSkippedEveryNoticeStillGivesTheFourTotals)
{
    BatchStatistics s;
    // Open notices are what is left of the selection: 3 - 0 processed - 0 confirmed = 3.
    s.selected = 3;
    EXPECT_EQ(linesOf(s),
        QStringList({ "Meldungen gesamt: 3", "Meldungen verarbeitet: 0", "bereits bestätigte Meldungen: 0",
            "offene Meldungen: 3" }))
        << "no counter above 0 but the totals";
}

TEST(BatchStatistics, EveryCounterAboveZeroHasItsLineInItsPlace)
{
    // Each counter has a value of its own, so two swapped lines or a line fed from the wrong
    // counter would show. The open notices are 40 - 2 - 3 = 35; the reasons add up to 99, so the
    // total cannot come from them.
    BatchStatistics s;
    s.selected = 40;
    s.processed = 2;
    s.alreadyConfirmed = 3;
    s.errors = 4;
    s.deregistrations = 5;
    s.corrections = 6;
    s.duplicates = 7;
    s.tradeNumberTwice = 8;
    s.olderUnconfirmed = 9;
    s.establishmentKnown = 10;
    s.olderToConfirm = 11;
    s.otherErrors = 12;
    s.duplicateNotices = 13;
    s.businessTypeDeregistrations = 14;
    s.documents = 15;
    s.lastSourceVorlin = true;
    EXPECT_EQ(linesOf(s),
        QStringList({ "Meldungen gesamt: 40", "Meldungen verarbeitet: 2", "bereits bestätigte Meldungen: 3",
            "offene Meldungen: 35", " davon Fehler: 4", " davon Abmeldungen: 5", " davon Korrekturmeldungen: 6",
            " davon potenzielle Dubletten: 7", " davon mehrfach vorhandene Gewerbenummern: 8",
            " davon ältere unbestätigte Meldungen vorhanden: 9",
            " davon Betriebsstätten bereits im Programm vorhanden: 10",
            " davon sind ältere Meldungen zum Bestätigen vorhanden: 11", " davon sonstige Fehler: 12",
            " davon Dublettenmeldungen: 13", " davon Abmeldungen von Betriebsarten (BTYP_DEA): 14",
            "Berichte in die Dokumentenverwaltung übernommen: 15" }));
}

TEST(BatchStatistics, DocumentsAreReportedOnlyWhenTheLastNoticeCameFromTheInterface)
{
    BatchStatistics s;
    s.selected = 1;
    s.processed = 1;
    // The count alone gives no line: lastSourceVorlin is still false here.
    s.documents = 1;
    EXPECT_FALSE(s.text().contains(QStringLiteral("Dokumentenverwaltung")));
    s.lastSourceVorlin = true;
    // The documents line comes last, with no line break after it.
    EXPECT_TRUE(s.text().endsWith(QStringLiteral("Berichte in die Dokumentenverwaltung übernommen: 1")));
}

TEST(BatchStatistics, TheFirstReasonThatAppliesIsCounted)
{
    struct Case {
        const char *text;
        const char *d0101Id;
        const char *parameter;
        // A pointer to member lets each row name the counter that has to rise.
        int BatchStatistics::*counter;
    };
    const QString older = QStringLiteral(
        "Ältere Gewerbemeldungen sind noch für die Betriebsstätte zum Bestätigen vorhanden:\r01.01.2026 00:00:00\r");
    // The rows pin the precedence. The older-notices text wins over VORLIN_GBI. VORLIN_GBI counts
    // as a known establishment with the id "D1" but as an older unconfirmed notice with "-1".
    // VORLIN_DUBLETTE wins over VORLIN_GEWERBENR2 although it stands behind it, so the order
    // within the parameter does not decide. VORLIN_RECHTSFORM alone falls through to the other
    // errors.
    const Case cases[] = {
        { "older", "D1", "VORLIN_GBI=1", &BatchStatistics::olderToConfirm },
        { "", "D1", "VORLIN_GBI=1;VORLIN_DUBLETTE=1", &BatchStatistics::establishmentKnown },
        { "", "-1", "VORLIN_DUBLETTE=1;VORLIN_GBI=1", &BatchStatistics::olderUnconfirmed },
        { "", "-1", "VORLIN_GEWERBENR2=1;VORLIN_DUBLETTE=1", &BatchStatistics::duplicates },
        { "", "", "VORLIN_GEWERBENR2=1", &BatchStatistics::tradeNumberTwice },
        { "", "-1", "VORLIN_RECHTSFORM=1", &BatchStatistics::otherErrors },
    };
    for (const Case &c : cases) {
        BatchStatistics s;
        // The word "older" in a row only stands for the long message above; the other rows pass an
        // empty text.
        countOpenReason(s, qstrcmp(c.text, "older") == 0 ? older : QString(), QString::fromUtf8(c.d0101Id),
            QString::fromUtf8(c.parameter));
        SCOPED_TRACE(c.parameter);
        EXPECT_EQ(s.*c.counter, 1);
        // With the expected counter at 1, a sum of 1 shows that none of the other five rose as
        // well.
        EXPECT_EQ(s.olderToConfirm + s.establishmentKnown + s.olderUnconfirmed + s.duplicates + s.tradeNumberTwice
                + s.otherErrors,
            1);
    }
}

} // namespace
