// The result buffer holds a text of up to 1,024 bytes and its zero; a longer one is refused whole, never cut.
#include "sys/ovksys/ResultBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ResultBuffer, ATextOfExactlyTheLimitFitsAndOneByteMoreIsRefusedWithTheBufferUnchanged)
{
    ResultBuffer buffer;
    const QByteArray limit(ResultBuffer::Size - 1, 'x');
    ASSERT_TRUE(buffer.assign(limit));
    EXPECT_EQ(QByteArray(buffer.data()), limit);

    ASSERT_TRUE(buffer.assign("kurz"));
    EXPECT_FALSE(buffer.assign(QByteArray(ResultBuffer::Size, 'y')));
    EXPECT_STREQ(buffer.data(), "kurz");
}

TEST(ResultBuffer, AssignEndsTheTextWithItsOwnZeroAndClearZeroesEveryByte)
{
    ResultBuffer buffer;
    ASSERT_TRUE(buffer.assign("langer Wert"));
    ASSERT_TRUE(buffer.assign("09"));
    EXPECT_STREQ(buffer.data(), "09");
    // Behind the new text the rest of the old one stays: assign does not clear first.
    EXPECT_STREQ(buffer.data() + 3, "ger Wert");

    buffer.clear();
    const char zeros[ResultBuffer::Size] = {};
    EXPECT_EQ(std::memcmp(buffer.data(), zeros, sizeof zeros), 0);
}

} // namespace
