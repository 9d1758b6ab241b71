// The Oracle number and message line read back from error texts.
#include "lib/data/OraErrorText.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The number and the text are read independently of each other. The prefix matches in any case and
// may stand after other lines, the blank after the colon stays in the text, and the text ends at
// the line break. Digits without a colon behind them do not count: "ORA-942 table missing" gives
// 99, as does an empty text. "ORA-: empty" gives 99 but still its text.
TEST(OraErrorText, NumberAndMessageLineOfAnErrorText)
{
    struct Case {
        const char *message;
        int code;
        const char *text;
    };
    const Case cases[] = {
        { "ORA-00942: table or view does not exist\n", 942, " table or view does not exist" },
        { "exec_sql: 0,01 s \r\nORA-20001: Betrieb gesperrt\nDETAIL\n\r\nupdate t", 20001, " Betrieb gesperrt" },
        { "ora-04068: existing state of packages has been discarded\nmore\n", 4068,
            " existing state of packages has been discarded" },
        { "ORA-942 table missing\n", 99, "" },
        { "table missing: no number\n", 99, "" },
        { "ORA-: empty\n", 99, " empty" },
        { "ORA-01: without line feed", 1, "" },
        { "", 99, "" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ora_error_code(QString::fromLatin1(c.message)), c.code) << c.message;
        EXPECT_EQ(ora_error_text(QString::fromLatin1(c.message)), QString::fromLatin1(c.text)) << c.message;
    }
}

// Of these numbers 4068 and 4061 qualify while 4065 does not, and the colon behind the number is
// required.
TEST(OraErrorText, OnlyDiscardedPackageStatesAreWorthASecondAttempt)
{
    EXPECT_TRUE(is_package_state_error(QStringLiteral("ORA-04068: existing state of packages has been discarded\n")));
    EXPECT_TRUE(is_package_state_error(QStringLiteral("ORA-04061: existing state of package has been invalidated\n")));
    EXPECT_FALSE(is_package_state_error(QStringLiteral("ORA-04065: not executed, altered or dropped\n")));
    EXPECT_FALSE(is_package_state_error(QStringLiteral("ORA-04068 without colon")));
}

} // namespace
