#pragma once

// The counters of a run that confirms several notices and the statistics text the run ends with.

#include <QString>

struct BatchStatistics {
    int selected = 0;
    int processed = 0;
    int alreadyConfirmed = 0;
    int errors = 0;
    int deregistrations = 0;
    int corrections = 0;
    int duplicates = 0; // "VORLIN_DUBLETTE=1"
    int tradeNumberTwice = 0; // "VORLIN_GEWERBENR2=1"
    int olderUnconfirmed = 0; // "VORLIN_GBI=1"
    int establishmentKnown = 0;
    int olderToConfirm = 0;
    int otherErrors = 0;
    int duplicateNotices = 0; // kind "DUBLETTE"
    int businessTypeDeregistrations = 0; // kind "BTYP_DEA"
    int documents = 0;
    // Whether the notice processed last came from the trade-register interface.
    bool lastSourceVorlin = false;

    // Lines joined by CR LF: the four totals (selected, processed, already confirmed, open) always, every other
    // line only when its counter is above 0.
    QString text() const;
};

// Counts the reason why a notice of the trade-register interface was not processed now, from its processing
// text and its row as read again after the processing: the first reason that applies.
void countOpenReason(
    BatchStatistics &Statistics, const QString &Text, const QString &D0101_ID, const QString &Parameter);
