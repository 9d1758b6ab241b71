// Summary texts by the class library's number formats, with German separators.
#include "lib/grid/GridSummaries.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Checks summary texts in two stages. FormatGermanFloat is called with a format and a number.
// GridSummaryText is given either a value directly or the result of a GridSummaryAccumulator that
// took the values one by one. The tables pair each input with the exact German text, so they fix
// rounding, separators and the number of digits together.
TEST(GridSummaries, numberFormatsUseTheDecimalComma)
{
    struct Case {
        const char *format;
        double value;
        const char *expected;
    };
    // The table fixes the edge cases of rounding: 2.5 in format 0 becomes 3, not the even 2, and
    // -0.004 becomes 0,00 without a minus sign. A # place is left out when it has nothing to show,
    // so 999 gets no thousands point.
    const Case cases[] = {
        { "0.00", 1234.5, "1234,50" },
        { "0.00", -0.004, "0,00" },
        { "0.00", -12.345, "-12,35" },
        { "#,##0.00", 1234567.891, "1.234.567,89" },
        { "#,##0", 999, "999" },
        { "0 Einträge", 5, "5 Einträge" },
        { "0", 2.5, "3" },
        { "0.##", 2.5, "2,5" },
        { "0.##", 2, "2" },
        { "'Summe: '0.00", 3, "Summe: 3,00" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatGermanFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected));
    }
}

TEST(GridSummaries, aNullValueHasNoText)
{
    EXPECT_EQ(GridSummaryText({ 0, GridSummaryKind::Sum, QStringLiteral("0.00") }, QVariant()), QString());
    // An empty format still gives a text, so only the null value above leaves the cell empty.
    EXPECT_EQ(GridSummaryText({ 0, GridSummaryKind::Sum, QString() }, 2.5), QStringLiteral("2,5"));
}

TEST(GridSummaries, sumsAndAveragesOfDecimalsWithoutFormatShowTheirDecimals)
{
    struct Case {
        GridSummaryKind kind;
        std::vector<double> values;
        const char *expected;
    };
    // As doubles 0.1 + 0.2 is 0.30000000000000004, and the text must hide that error. It keeps 15
    // significant digits, as 5 / 3 shows with 1,66666666666667.
    const Case cases[] = {
        { GridSummaryKind::Sum, { 0.1, 0.2 }, "0,3" },
        { GridSummaryKind::Sum, { 0.7, 0.1 }, "0,8" },
        { GridSummaryKind::Sum, { 1.1, 2.2 }, "3,3" },
        { GridSummaryKind::Sum, { 3.3, 3.3, 3.3 }, "9,9" },
        { GridSummaryKind::Sum, { 19.99, 5.01, 0.7 }, "25,7" },
        { GridSummaryKind::Sum, { -0.1, -0.2 }, "-0,3" },
        { GridSummaryKind::Average, { 0.1, 0.2 }, "0,15" },
        { GridSummaryKind::Average, { 0.7, 0.1 }, "0,4" },
        { GridSummaryKind::Average, { 1, 2, 2 }, "1,66666666666667" },
        { GridSummaryKind::Max, { 0.1, 1234567.891 }, "1234567,891" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        // A new accumulator for each case, as it carries the values added so far.
        GridSummaryAccumulator acc(c.kind);
        for (const double value : c.values)
            acc.add(value);
        EXPECT_EQ(GridSummaryText({ 0, c.kind, QString() }, acc.result()), QString::fromUtf8(c.expected));
    }
}

// Whole numbers add up exactly as long as their sum fits 64 bits; beyond, the sum goes on as a decimal instead of
// turning over into a number of the other sign.
TEST(GridSummaries, wholeNumberSumsAreExactAndNeverTurnOver)
{
    struct Case {
        std::vector<qint64> values;
        const char *expected;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the first case fails if the sum
    // goes through one. The others leave the 64-bit range and show 15 digits filled up with zeros.
    const Case cases[] = {
        { { 9007199254740993, 1 }, "9007199254740994" },
        { { std::numeric_limits<qint64>::max(), 1 }, "9223372036854780000" },
        { { std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(), -9 }, "18446744073709600000" },
        { { std::numeric_limits<qint64>::min(), -1 }, "-9223372036854780000" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        GridSummaryAccumulator acc(GridSummaryKind::Sum);
        for (const qint64 value : c.values)
            acc.add(QVariant(value));
        EXPECT_EQ(GridSummaryText({ 0, GridSummaryKind::Sum, QString() }, acc.result()), QString::fromUtf8(c.expected));
    }
}

} // namespace
