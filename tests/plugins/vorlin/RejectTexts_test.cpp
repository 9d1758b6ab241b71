// The result texts of the reject command, typos included, and its question.
#include "plugins/vorlin/RejectTexts.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Calls the two text functions of the reject command with plain counts and compares the full
// German wording, line break included. The expected strings are literals, so a change of wording
// has to be made here too.
TEST(RejectTexts, TheResultNamesWhatWasRejectedOfTheSelection)
{
    struct Case {
        int selected, deleted;
        const char *text;
    };
    // The pairs cover one and several notices. With several, the rest picks the second sentence: 3
    // selected and 2 deleted leave 1, hence "Eine Gewerbemeldung wurde"; 4 and 1 leave 3, hence "3
    // Gewerbemeldungen wurden".
    const Case cases[] = {
        { 1, 1, "Die Gewerbemeldung wurde gelöscht." },
        { 1, 0, "Die Gewerbemeldungen wurde nicht gelöscht." },
        { 3, 3, "Die 3 Gewerbemeldungen wurden gelöscht." },
        { 3, 2,
            "2 von 3 Gewerbemeldungen wurden gelöscht.\r\n"
            "Eine Gewerbemeldung wurde bereits verarbeitet und kann deshalb nicht gelöscht werden." },
        { 4, 1,
            "1 von 4 Gewerbemeldungen wurden gelöscht.\r\n"
            "3 Gewerbemeldungen wurden bereits verarbeitet und können deshalb nicht gelöscht werden." },
        { 2, 0, "Die 2 Gewerbemeldungen wurden bereits verarbeitet und können deshalb nicht gelöscht werden." },
    };
    for (const Case &c : cases)
        EXPECT_EQ(rejectResultText(c.selected, c.deleted), QString::fromUtf8(c.text)) << c.selected << " " << c.deleted;
}

TEST(RejectTexts, TheQuestionCountsSeveralNotices)
{
    EXPECT_EQ(rejectQuestion(1), QStringLiteral("Möchten Sie die Gewerbemeldung löschen?"));
    EXPECT_EQ(rejectQuestion(5), QStringLiteral("Möchten Sie die 5 Gewerbemeldungen löschen?"));
}

} // namespace
