// The question with three choices in a program with widgets: the choice dialog, unless the user-interaction
// service runs unattended, where no dialog waits for ever and the service answers.
#include "lib/foundation/ChoiceQuestion.h"

#include "lib/foundation/MessageDlgCheck.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/ScriptedIO.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

int ask()
{
    return AskChoiceOfThree(QStringLiteral("Titel"), QStringLiteral("Was nun?"),
        QStringLiteral("Weiter;Auslassen;Abbrechen"), QStringLiteral("weiter wie bisher;diesen auslassen;abbrechen"));
}

TEST(ChoiceQuestion, AnAttendedRunShowsTheChoiceDialog)
{
    InstalledScriptedIO io;
    QString title;
    onNextDialog([&title](QDialog *dialog) {
        auto *choice = qobject_cast<TfrmAbfrageDlg *>(dialog);
        ASSERT_NE(choice, nullptr);
        title = choice->windowTitle();
        choice->aRdb.at(1)->setChecked(true);
        choice->btnOk->click();
    });
    EXPECT_EQ(ask(), 2);
    EXPECT_EQ(title, QStringLiteral("Titel"));
    EXPECT_TRUE(io.questions().isEmpty());
}

TEST(ChoiceQuestion, AnUnattendedRunAsksTheServiceAndOpensNoDialog)
{
    InstalledScriptedIO io;
    io.BatchStart();
    io.answer(ovkIO_AnswerNo);
    // A dialog that comes up after all is closed as a failure, so that the test cannot hang.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "a dialog came up";
            dialog->reject();
        }
    });
    guard.start(10);
    EXPECT_EQ(ask(), 2);
    io.BatchEnd();
    ASSERT_EQ(io.questions().size(), 1);
    EXPECT_TRUE(io.questions().at(0).text.startsWith(QStringLiteral("Was nun?\r\n\r\nJa: weiter wie bisher")));
}

} // namespace
