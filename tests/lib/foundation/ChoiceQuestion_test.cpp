// The question with three choices in a program without widgets (this test's QCoreApplication): the choice dialog
// cannot be built, the user-interaction service answers.
#include "lib/foundation/ChoiceQuestion.h"

#include "lib/foundation/ovkIOService.h"
#include "tests/support/ScriptedIO.h"

#include <gtest/gtest.h>

namespace {

const QString items = QStringLiteral("Weiter;Auslassen;Abbrechen");

TEST(ChoiceQuestionWithoutWindows, TheServiceAnswersYesNoOrCancelForTheThreeItems)
{
    const struct {
        qint32 answer;
        int choice;
    } cases[] = { { ovkIO_AnswerOkYes, 1 }, { ovkIO_AnswerNo, 2 }, { ovkIO_AnswerCancel, 3 }, { 5, 3 } };
    for (const auto &c : cases) {
        InstalledScriptedIO io;
        io.answer(c.answer);
        EXPECT_EQ(AskChoiceOfThree(QStringLiteral("Titel"), QStringLiteral("Was nun?"), items,
                      QStringLiteral("weiter wie bisher;diesen auslassen;alles abbrechen")),
            c.choice)
            << c.answer;
        ASSERT_EQ(io.questions().size(), 1);
        EXPECT_EQ(io.questions().at(0).text,
            QStringLiteral("Was nun?\r\n\r\nJa: weiter wie bisher\r\nNein: diesen auslassen\r\nAbbrechen: alles "
                           "abbrechen"));
        EXPECT_EQ(io.questions().at(0).buttons, ovkIO_YesNoCancel);
    }
}

TEST(ChoiceQuestionWithoutWindows, AnItemWithoutHintIsListedByItsName)
{
    InstalledScriptedIO io;
    io.answer(ovkIO_AnswerNo);
    EXPECT_EQ(AskChoiceOfThree(QStringLiteral("Titel"), QStringLiteral("Was nun?"), QStringLiteral("A; B ;C"),
                  QStringLiteral("erst a;;")),
        2);
    ASSERT_EQ(io.questions().size(), 1);
    EXPECT_EQ(io.questions().at(0).text, QStringLiteral("Was nun?\r\n\r\nJa: erst a\r\nNein: B\r\nAbbrechen: C"));
}

// Without a service nobody can answer: the question goes to standard error and counts as the third item.
TEST(ChoiceQuestionWithoutWindows, WithoutAServiceTheThirdItemIsChosen)
{
    ClearIOService();
    EXPECT_EQ(AskChoiceOfThree(QStringLiteral("Titel"), QStringLiteral("Was nun?"), items, QString()), 3);
}

} // namespace
