// The edit repository's cells: how the data forms' grids show an amount.
#include "lib/forms/EditRepositoryItems.h"
#include "tests/support/QtPrinters.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// An amount is rounded half away from zero at its 15 significant digits, as the currency edit and a numeric column
// round it, not by the double just below it (2.675 showed as 2,67).
TEST(EditRepositoryItems, theCurrencyCellRoundsAnAmountAsTheCurrencyEditDoes)
{
    const struct {
        double amount;
        const char *shown;
    } cases[] = {
        { 2.675, "2,68" },
        { 1.005, "1,01" },
        { -1234.565, "-1.234,57" },
        { 1234567.5, "1.234.567,50" },
        { 99.995, "100,00" },
        { -0.004, "0,00" },
        { 10, "10,00" },
    };
    const TovkEditRepositoryCurrencyItem item;
    for (const auto &c : cases)
        EXPECT_EQ(item.displayText(c.amount, QLocale::c()), QString::fromLatin1(c.shown)) << c.amount;
}

} // namespace
