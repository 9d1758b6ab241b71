/*
 * Fills a store of two entries and checks which questions it still answers before and after a
 * third one pushes out the oldest.
 */
#include "platform/core/RecentAnswers.h"

#include <QString>

#include <gtest/gtest.h>

TEST(RecentAnswers, KeepsTheLastQuestionsAndAnswersNoOther)
{
    RecentAnswers<QString, int, 2> kept;
    EXPECT_EQ(kept.find(QString()), nullptr) << "an empty store answers nothing, not even the empty question";
    EXPECT_EQ(kept.keep(QStringLiteral("a"), 1), 1);
    kept.keep(QStringLiteral("b"), 2);
    const struct {
        const char *question;
        int answer; // 0: none kept
    } afterTwo[] = { { "a", 1 }, { "b", 2 }, { "A", 0 }, { "a ", 0 }, { "", 0 } };
    for (const auto &c : afterTwo) {
        // find gives a null pointer for a question not held, mapped to 0 here; "A" and "a " miss,
        // so case and trailing blanks count.
        const int *answer = kept.find(QString::fromLatin1(c.question));
        EXPECT_EQ(answer ? *answer : 0, c.answer) << c.question;
    }
    // A third question replaces the oldest.
    kept.keep(QStringLiteral("c"), 3);
    EXPECT_EQ(kept.find(QStringLiteral("a")), nullptr);
    ASSERT_NE(kept.find(QStringLiteral("b")), nullptr);
    EXPECT_EQ(*kept.find(QStringLiteral("b")), 2);
    ASSERT_NE(kept.find(QStringLiteral("c")), nullptr);
    EXPECT_EQ(*kept.find(QStringLiteral("c")), 3);
}
