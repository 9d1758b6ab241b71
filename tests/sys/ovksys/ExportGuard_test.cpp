// No exception crosses an export: whatever the body throws, the caller gets the code of an unexpected failure.
#include "sys/ovksys/ExportGuard.h"

#include "platform/core/Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

namespace {

TEST(guardedExport, AnyExceptionBecomes111AndAResultPassesThrough)
{
    struct Case {
        const char *what;
        std::function<std::int32_t()> body;
        std::int32_t code;
    };
    const Case cases[] = {
        { "result", [] { return 7; }, 7 },
        { "framework exception", []() -> std::int32_t { throw EovkException(QStringLiteral("kaputt")); }, 111 },
        { "standard exception", []() -> std::int32_t { throw std::runtime_error("kaputt"); }, 111 },
        { "out of memory", []() -> std::int32_t { throw std::bad_alloc(); }, 111 },
        { "no exception class at all", []() -> std::int32_t { throw 42; }, 111 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(guardedExport("Test", c.body), c.code) << c.what;
}

} // namespace
