#pragma once

// The arithmetic of a running number: the next number of a range row or of a range about to be created, the step
// past numbers already in use for site-prefixed ranges, and the checks against the range's end and the counter
// mask of its filter. A plain range hands out its counter itself; a site-prefixed one hands out the counter times
// 1000 plus the site's dat_id, and stores only the counter.

#include <QString>
#include <QtGlobal>

struct NumberRangeMode {
    bool sitePrefixed = false;
    qint64 datId = 0;
    // The highest number in use in the numbered table (at least 1000); site-prefixed ranges only.
    qint64 maxInUse = 0;
};

struct NumberDraw {
    // The number handed out.
    qint64 number = 0;
    // What NEXT_SID (and MIN_SID of a new range) becomes.
    qint64 counter = 0;
    // A requested number below the current one was left aside; the user is told.
    bool newNumberRefused = false;
};

// A missing range: Increment (or a requested number not below it, any with Peek) in plain mode, the first
// counter in site-prefixed mode.
NumberDraw drawFromNewRange(const NumberRangeMode &Mode, int Increment, int NewNumber, bool Peek);
// A range row whose last number is NextSid: the next one, raised to MinSid.
NumberDraw drawFromRange(
    const NumberRangeMode &Mode, qint64 NextSid, qint64 MinSid, int Increment, int NewNumber, bool Peek);

enum class DrawCheck { Fits, RangeExhausted, MaskTooNarrow };

// The width of the counter mask: the "Z" that follow the first "::Z" of the upper-cased filter; 0 without mask.
int counterMaskWidth(const QString &Filter);
// Whether Number may be handed out: not above MaxSid (0: unlimited) nor beyond the integer the caller receives,
// and with no more digits than the counter mask allows.
DrawCheck checkDraw(qint64 Number, qint64 MaxSid, const QString &Filter);
