/*
 * Pure arithmetic without database access: drawFromNewRange and drawFromRange compute a
 * NumberDraw, whose number is to be handed out and whose counter is to be stored. checkDraw then
 * judges that number before the caller stores anything. In site-prefixed mode both go through
 * siteDraw, where Increment and NewNumber play no part.
 */
#include "lib/source/NumberDraw.h"

#include "platform/core/SystemCase.h"

#include <limits>

namespace {

constexpr qint64 SiteFactor = 1000;

// A requested number replaces N when it does not go backwards (a peek may).
qint64 withNewNumber(qint64 N, int NewNumber, bool Peek, bool &Refused)
{
    if (NewNumber <= 0)
        return N;
    if (NewNumber >= N || Peek)
        return NewNumber;
    Refused = true;
    return N;
}

NumberDraw siteDraw(const NumberRangeMode &Mode, qint64 Counter)
{
    NumberDraw draw;
    draw.counter = Counter;
    draw.number = Counter * SiteFactor + Mode.datId;
    // Numbers written without the number table (imports, other sites) must not be handed out again.
    if (Mode.maxInUse >= draw.number) {
        // Integer division drops the site part, and one more thousand passes the number in use:
        // with datId 7, counter 5 gives 5007, but maxInUse 8123 leads to 9007 and counter 9.
        const qint64 thousands = Mode.maxInUse / SiteFactor;
        draw.number = thousands * SiteFactor + Mode.datId + SiteFactor;
        draw.counter = thousands + 1;
    }
    return draw;
}

} // namespace

NumberDraw drawFromNewRange(const NumberRangeMode &Mode, int Increment, int NewNumber, bool Peek)
{
    if (Mode.sitePrefixed)
        return siteDraw(Mode, 1);
    NumberDraw draw;
    draw.number = withNewNumber(Increment, NewNumber, Peek, draw.newNumberRefused);
    draw.counter = draw.number;
    return draw;
}

NumberDraw drawFromRange(
    const NumberRangeMode &Mode, qint64 NextSid, qint64 MinSid, int Increment, int NewNumber, bool Peek)
{
    if (Mode.sitePrefixed)
        return siteDraw(Mode, qMax(NextSid + 1, MinSid));
    NumberDraw draw;
    // The increment is added after a requested number is taken: NextSid 100, NewNumber 200 and
    // Increment 1 give 201.
    const qint64 n = withNewNumber(NextSid, NewNumber, Peek, draw.newNumberRefused) + Increment;
    draw.number = qMax(n, MinSid);
    draw.counter = draw.number;
    return draw;
}

int counterMaskWidth(const QString &Filter)
{
    const QString upper = strUpperSys(Filter);
    const qsizetype start = upper.indexOf(QLatin1String("::Z"));
    if (start < 0)
        return 0;
    int width = 0;
    for (qsizetype i = start + 2; i < upper.size() && upper.at(i) == u'Z'; ++i)
        ++width;
    return width;
}

DrawCheck checkDraw(qint64 Number, qint64 MaxSid, const QString &Filter)
{
    if ((MaxSid > 0 && MaxSid < Number) || Number > std::numeric_limits<int>::max())
        return DrawCheck::RangeExhausted;
    // A filter with "::ZZZ" has width 3, so 999 fits and 1000 is too wide.
    const int width = counterMaskWidth(Filter);
    if (width > 0 && QString::number(Number).size() > width)
        return DrawCheck::MaskTooNarrow;
    return DrawCheck::Fits;
}
