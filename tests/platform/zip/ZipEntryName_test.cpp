// Entry names as paths below the target folder: what stays inside and what is refused.
#include "platform/zip/ZipEntryName.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Backslashes count as separators, and empty and "." segments drop out, but a trailing slash
// stays. Only a segment that is exactly ".." climbs, so "a..b.txt" and "..." are ordinary names.
TEST(ZipEntryName, NamesInsideTheTargetKeepTheirFolders)
{
    const struct {
        const char *name;
        const char *path;
    } cases[] = {
        { "a.txt", "a.txt" },
        { "sub/a.txt", "sub/a.txt" },
        { "sub\\win\\a.txt", "sub/win/a.txt" },
        { "./sub//a.txt", "sub/a.txt" },
        { "sub/", "sub/" },
        { "a..b.txt", "a..b.txt" },
        { "...", "..." },
    };
    for (const auto &c : cases)
        EXPECT_EQ(zipConfinedPath(QString::fromUtf8(c.name)), QString::fromUtf8(c.path)) << c.name;
}

TEST(ZipEntryName, NamesThatLeaveTheTargetAreRefused)
{
    // "sub/..", ".", "./" and "" do not climb above the target but name the target itself, which
    // is refused too.
    for (const char *name :
        { "../x", "a/../../x", "sub/..", "..\\x", "/abs", "\\abs", "//server/x", "C:/x", "c:x", "", "/", ".", "./" })
        EXPECT_EQ(zipConfinedPath(QString::fromUtf8(name)), QString()) << name;
}

} // namespace
