/*
 * Puts a question with three choices either to the choice dialog or, where no window can be
 * answered, to the message service, and turns both kinds of answer into an item number.
 */
#include "lib/foundation/ChoiceQuestion.h"
#include "lib/foundation/HasWindows.h"

#include "lib/foundation/MessageDlgCheck.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/core/LineBreak.h"

#include <QApplication>
#include <QStringList>

namespace {

// Nobody could answer the dialog: no widgets, or a run nobody attends.
bool windowUnanswered()
{
    return !HasWindows() || IOServiceUnattended();
}

QString serviceQuestion(const QString &Text, const QString &Items, const QString &Hints)
{
    const QStringList items = Items.split(u';');
    const QStringList hints = Hints.split(u';');
    const QString answers[] = { QStringLiteral("Ja: "), QStringLiteral("Nein: "), QStringLiteral("Abbrechen: ") };
    QString question = Text + CRLF;
    for (int i = 0; i < 3; ++i) {
        // value(i) gives an empty string past the end of a list, so a list with fewer than three
        // entries is not read out of range.
        const QString hint = hints.value(i).trimmed();
        question += CRLF + answers[i] + (hint.isEmpty() ? items.value(i).trimmed() : hint);
    }
    return question;
}

} // namespace

int AskChoiceOfThree(const QString &Caption, const QString &Text, const QString &Items, const QString &Hints)
{
    if (!windowUnanswered())
        return ShowAbfrageDlg(nullptr, Caption, Text, QString(), Items, Hints, 1, false);
    const qint32 answer = AskYesNoCancel(serviceQuestion(Text, Items, Hints));
    // Unlike the dialog, this path has no 0.
    return answer == ovkIO_AnswerOkYes ? 1 : (answer == ovkIO_AnswerNo ? 2 : 3);
}
