// The stand-in of the document library: every call fails and hands out no text.

#include "platform/ovkdms/ovkdms.h"

#include <gtest/gtest.h>

namespace {

char16_t *const Untouched = reinterpret_cast<char16_t *>(0x1);

TEST(ovkdmsStub, givesNoFilter)
{
    char16_t *filter = Untouched;
    EXPECT_NE(d0303_Filter(u"4711", 1, 0, 0, &filter), 0);
    EXPECT_EQ(filter, nullptr);
    ovkdms_FreeText(filter);
}

TEST(ovkdmsStub, filesNoDocument)
{
    char16_t *id = Untouched;
    EXPECT_NE(add_D0303(nullptr, u"4711", u"3", u"18942001", u"VIS_D0101", u"4711", u"Gewerbemeldung", u"/tmp/x.pdf", 0,
                  0, 1, 0, 0, 0, 1, 4, u"Erzeugt durch Gewerbemeldung", 0, u"VORLIN", u"12", u"-1", u"%", 0, 0, &id),
        0);
    EXPECT_EQ(id, nullptr);
    ovkdms_FreeText(id);
}

} // namespace
