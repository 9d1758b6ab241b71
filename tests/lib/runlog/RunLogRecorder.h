/*
 * Keeps what a run log hands to a logger in lists that a test can compare afterwards, and gives
 * the log a fixed time so that stamped lines can be written as literals. Finished texts and
 * footers share one list, while open and close events, structured entries and sums have lists of
 * their own. Order is therefore kept within a list but not between two of them.
 */
#pragma once

// Loggers and a run log for the run-log tests: a logger that records what it receives, simple or structured, and
// a run log whose clock stands still.

#include "lib/runlog/ovkProtokollEx.h"
#include "platform/core/DateTimeValue.h"

#include <QList>
#include <QStringList>

// One structured entry as a logger received it.
struct ReceivedEntry {
    int level = 0;
    QString code, bez, refCode, refCode0, id, tvOwn;
    int stack = 0, lfdNr = 0, step = 0;
    QStringList infos;
    QList<int> counts;
    QString bem;
};

class RecordingLogger : public TovkCustomLogger {
public:
    // Sets the flag of the base class and nothing else; the recorder itself takes both kinds of
    // entry whatever the flag says.
    explicit RecordingLogger(bool Simple) { bIsSimpleLog = Simple; }

    void Open() override { events << QStringLiteral("Open"); }
    void Close() override { events << QStringLiteral("Close"); }
    void LogSimple(int, const QString &_sMessage) override { lines << indentation() + _sMessage; }
    void Log(int _level, const QString &_Code, const QString &_Bez, const QString &_RefCode, const QString &_RefCode0,
        const QString &_sID, const QString &_sTV_OWN, int _iStack, int _iLfdNr, int _iStep, QObject *, QObject *,
        const QString &_Info1, const QString &_Info2, const QString &_Info3, const QString &_Info4, int _Count1,
        int _Count2, int _Count3, int _Count4, const QString &_sBem, const QString &, const QString &,
        const QString &) override
    {
        // The braces fill ReceivedEntry in the order of its members, so two strings swapped there
        // would still compile and land in the wrong field. The two objects and the last three
        // strings are dropped.
        entries.append({ _level, _Code, _Bez, _RefCode, _RefCode0, _sID, _sTV_OWN, _iStack, _iLfdNr, _iStep,
            { _Info1, _Info2, _Info3, _Info4 }, { _Count1, _Count2, _Count3, _Count4 }, _sBem });
    }
    void WriteSumme(const TovkProtSumme &_Summe, const QString &, const QString &, const QString &_sID,
        const QString &_sTV_OWN, int _iStack) override
    {
        // A sum with code N, text Skripte and count 1 at stack 2 reads "N Skripte=1 @2".
        sums << QStringLiteral("%1 %2=%3 @%4").arg(_Summe.Code, _Summe.Ausgabe).arg(_Summe.Count).arg(_iStack);
        // The three sum lists grow together, so equal indexes mean the same sum.
        sumIds << _sID;
        sumOwners << _sTV_OWN;
    }
    void WriteFooter(
        const QString &_sFooter, const QString &, const QString &, const QString &, const QString &, int) override
    {
        lines << indentation() + QStringLiteral("FOOTER ") + _sFooter;
    }

    QStringList events;
    QStringList lines;
    QList<ReceivedEntry> entries;
    QStringList sums, sumIds, sumOwners;
};

// The time stamps read 13.12.2026 10:11:12.
class FixedClockRunLog : public TovkExProtokoll {
public:
    using TovkExProtokoll::TovkExProtokoll;

protected:
    TDateTime CurrentTime() const override { return encodeDateTime(2026, 12, 13, 10, 11, 12); }
};
