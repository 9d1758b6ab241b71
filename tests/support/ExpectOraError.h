#pragma once

#include "platform/odac/OraError.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// What running a statement gave against the Oracle number it should raise.
struct OraErrorCheck {
    bool passed = false;
    std::string failure; // what was expected and what came instead

    static OraErrorCheck run(const std::function<void()> &statement, int number, const char *text)
    {
        const std::string expected = "expected ORA-" + std::to_string(number) + " from " + text + ", ";
        try {
            statement();
        } catch (const EOraError &e) {
            if (e.ErrorCode() == number)
                return { true, {} };
            return { false, expected + "got ORA-" + std::to_string(e.ErrorCode()) + ": " + e.message().toStdString() };
        } catch (const std::exception &e) {
            return { false, expected + "got another exception: " + e.what() };
        }
        return { false, expected + "but nothing was raised" };
    }
};

// Runs the statement and expects EOraError with the given Oracle number; more text can be streamed in, as into
// EXPECT_EQ.
#define EXPECT_ORA_ERROR(statement, number)                                                                            \
    switch (0)                                                                                                         \
    case 0:                                                                                                            \
    default:                                                                                                           \
        if (const OraErrorCheck oraErrorCheck_ = OraErrorCheck::run([&] { statement; }, (number), #statement);         \
            oraErrorCheck_.passed)                                                                                     \
            ;                                                                                                          \
        else                                                                                                           \
            ADD_FAILURE() << oraErrorCheck_.failure
