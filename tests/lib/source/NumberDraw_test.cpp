// The arithmetic of running numbers: plain and site-prefixed ranges, requested numbers, the step past numbers in
// use, and the checks against the range's end and the counter mask.
#include "lib/source/NumberDraw.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Checks the arithmetic of number drawing with tables of cases and no database. drawFromRange
// continues an existing range and drawFromNewRange begins one; both return the number, the counter
// to store and whether a requested number was refused. In this plain mode number and counter are
// equal, while a site's number is its counter times 1000 plus its dat_id. checkDraw then judges a
// number against the range's end and the mask width that counterMaskWidth reads from a filter
// text.
const NumberRangeMode Plain;

NumberRangeMode site(qint64 datId, qint64 maxInUse)
{
    NumberRangeMode mode;
    mode.sitePrefixed = true;
    mode.datId = datId;
    // This is a full number, not a counter: 25007 is counter 25 of site 7.
    mode.maxInUse = maxInUse;
    return mode;
}

TEST(NumberDraw, RangeRowsAdvanceFromTheirLastNumber)
{
    struct Case {
        const char *what;
        NumberRangeMode mode;
        // Despite its name nextSid is the last value used: 41 leads to 42. For a site it holds the
        // counter, so 12 leads to 13007.
        qint64 nextSid, minSid;
        // A requested number counts as the last one used, so 50 yields 51. Being below 41, 30 is
        // refused and the draw goes on to 42, unless it is a peek, which yields 31.
        int increment, newNumber;
        bool peek;
        // When a site's numbers in use are ahead, the counter jumps past them: 25007 gives counter
        // 25, the next is 26 and the number 26007. With 12007 the regular 13007 is already higher
        // and stays.
        qint64 number, counter;
        bool refused;
    } const cases[] = {
        { "plain", Plain, 41, 0, 1, 0, false, 42, 42, false },
        { "plain with increment", Plain, 41, 0, 5, 0, false, 46, 46, false },
        { "raised to MIN_SID", Plain, 41, 100, 1, 0, false, 100, 100, false },
        { "requested number below", Plain, 41, 0, 1, 30, false, 42, 42, true },
        { "requested number above", Plain, 41, 0, 1, 50, false, 51, 51, false },
        { "a peek may go back", Plain, 41, 0, 1, 30, true, 31, 31, false },
        { "site: counter times 1000 plus dat_id", site(7, 1000), 12, 0, 1, 0, false, 13007, 13, false },
        { "site: past the numbers in use", site(7, 25007), 12, 0, 1, 0, false, 26007, 26, false },
        { "site: in use below the number", site(7, 12007), 12, 0, 1, 0, false, 13007, 13, false },
        { "site: raised to MIN_SID", site(7, 1000), 12, 20, 1, 0, false, 20007, 20, false },
        { "site: requested numbers do not apply", site(7, 1000), 12, 0, 1, 50, false, 13007, 13, false },
    };
    for (const Case &c : cases) {
        const NumberDraw draw = drawFromRange(c.mode, c.nextSid, c.minSid, c.increment, c.newNumber, c.peek);
        EXPECT_EQ(draw.number, c.number) << c.what;
        EXPECT_EQ(draw.counter, c.counter) << c.what;
        EXPECT_EQ(draw.newNumberRefused, c.refused) << c.what;
    }
}

TEST(NumberDraw, NewRangesStartAtTheIncrementOrTheFirstSiteCounter)
{
    struct Case {
        const char *what;
        NumberRangeMode mode;
        // In a new range the requested number is itself the first one, so 20 yields 20, not 21.
        // Below the increment it is refused: 3 with increment 5 yields 5.
        int increment, newNumber;
        bool peek;
        qint64 number, counter;
        bool refused;
    } const cases[] = {
        { "plain", Plain, 1, 0, false, 1, 1, false },
        { "plain with increment", Plain, 5, 0, false, 5, 5, false },
        { "requested number", Plain, 5, 20, false, 20, 20, false },
        { "requested number below the increment", Plain, 5, 3, false, 5, 5, true },
        { "a peek takes it", Plain, 5, 3, true, 3, 3, false },
        // The counter is stored, never the full number: the next draw continues at 2007.
        { "site", site(7, 1000), 1, 0, false, 1007, 1, false },
        { "site past the numbers in use", site(7, 5007), 1, 0, false, 6007, 6, false },
    };
    for (const Case &c : cases) {
        const NumberDraw draw = drawFromNewRange(c.mode, c.increment, c.newNumber, c.peek);
        EXPECT_EQ(draw.number, c.number) << c.what;
        EXPECT_EQ(draw.counter, c.counter) << c.what;
        EXPECT_EQ(draw.newNumberRefused, c.refused) << c.what;
    }
    const NumberDraw first = drawFromNewRange(site(7, 1000), 1, 0, false);
    // Counter 1 becomes 2, and 2 * 1000 + 7 is 2007. Had the full 1007 been stored, the next
    // number would be 1008007.
    EXPECT_EQ(drawFromRange(site(7, 1000), first.counter, first.counter, 1, 0, false).number, 2007);
}

TEST(NumberDraw, TheCounterMaskIsTheRunOfZAfterTheFirstColons)
{
    struct Case {
        const char *filter;
        // Either case of Z counts, and only the first run: K::ZZZZ::X::ZZ:: gives 4. A width of 0
        // means there is no mask.
        int width;
    } const cases[] = {
        { "", 0 },
        { "AB", 0 },
        { "::ZZZ", 3 },
        { "ab::zz::", 2 },
        { "K::ZZZZ::X::ZZ::", 4 },
        { ":Z", 0 },
        { "::A", 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(counterMaskWidth(QString::fromLatin1(c.filter)), c.width) << c.filter;
}

TEST(NumberDraw, ANumberMustFitTheRangeAndTheMask)
{
    struct Case {
        // The end itself may still be drawn. A maxSid of 0 sets no end, yet a number beyond the
        // int range is refused all the same.
        qint64 number, maxSid;
        const char *filter;
        // The range is checked before the mask: 1000 breaks both the end 500 and the three digits,
        // and is reported as RangeExhausted.
        DrawCheck check;
    } const cases[] = {
        { 100, 100, "", DrawCheck::Fits },
        { 101, 100, "", DrawCheck::RangeExhausted },
        { 101, 0, "", DrawCheck::Fits },
        { 999, 0, "::ZZZ::", DrawCheck::Fits },
        { 1000, 0, "::ZZZ::", DrawCheck::MaskTooNarrow },
        { 1000, 500, "::ZZZ::", DrawCheck::RangeExhausted },
        { qint64(std::numeric_limits<int>::max()) + 1, 0, "", DrawCheck::RangeExhausted },
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkDraw(c.number, c.maxSid, QString::fromLatin1(c.filter)), c.check)
            << c.number << " " << c.maxSid << " " << c.filter;
}

} // namespace
