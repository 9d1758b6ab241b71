/*
 * Stands in for the user: messages go through record into one list, questions through nextAnswer
 * into another, which also takes the next answer from the queue. Answers must be queued before the
 * code under test asks, in the order of its questions. The installed variant registers itself as
 * the process's service and withdraws in its destructor.
 */
#include "tests/support/ScriptedIO.h"

#include "lib/foundation/qzvMessages.h"
#include "platform/core/Exception.h"

#include <gtest/gtest.h>

ScriptedIO::ScriptedIO(QObject *AOwner)
    : TovkCustomIO(AOwner)
{
}

ScriptedIO::~ScriptedIO()
{
    // A leftover answer means that an expected question never came, so it fails the test here.
    EXPECT_TRUE(m_answers.isEmpty()) << m_answers.size() << " scripted answer(s) were never asked for";
}

void ScriptedIO::answer(qint32 AAnswer)
{
    m_answers.enqueue(AAnswer);
}

QStringList ScriptedIO::texts(const QString &kind) const
{
    QStringList result;
    for (const Message &message : m_messages) {
        if (message.kind == kind)
            result.append(message.text);
    }
    return result;
}

void ScriptedIO::clear()
{
    // Queued answers stay, so a script prepared beforehand still applies to later questions.
    m_messages.clear();
    m_questions.clear();
}

void ScriptedIO::record(
    const QString &kind, const QString &text, const QString &code, const QString &function, qint32 modus)
{
    m_messages.append({ kind, text, code, function, modus });
}

qint32 ScriptedIO::nextAnswer(const QString &text, qint32 type, qint32 buttons)
{
    // Noted before the queue is checked, so an unexpected question is listed too.
    m_questions.append({ text, type, buttons });
    if (m_answers.isEmpty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return ovkIO_AnswerCancel;
    }
    return m_answers.dequeue();
}

void ScriptedIO::Info(const QString &_sMessage, const QString &_sCode)
{
    record(QStringLiteral("Info"), _sMessage, _sCode);
}

void ScriptedIO::Warn(const QString &_sMessage, const QString &_sCode)
{
    record(QStringLiteral("Warn"), _sMessage, _sCode);
}

void ScriptedIO::IntWarn(
    const QString &_sMessage, const QString &_sCode, const QString &_sFunction, QObject *, QObject *)
{
    record(QStringLiteral("IntWarn"), _sMessage, _sCode, _sFunction);
}

void ScriptedIO::Error(
    const QString &_sMessage, const QString &_sCode, const QString &_sFunction, QObject *, bool _RaiseEx)
{
    record(QStringLiteral("Error"), _sMessage, _sCode, _sFunction);
    // Raised after recording, so the message is in the list even when the caller is interrupted.
    if (_RaiseEx)
        throw Exception(_sMessage);
}

qint32 ScriptedIO::AskUser(const QString &AMessage, TovkIODlgType ADlgTyp, TovkIODlgButtons ADlgButtons)
{
    return nextAnswer(AMessage, ADlgTyp, ADlgButtons);
}

void ScriptedIO::Debug(const QString &_sMessage, const QString &_sCode, const QString &_sFunction, QObject *)
{
    record(QStringLiteral("Debug"), _sMessage, _sCode, _sFunction);
}

bool ScriptedIO::frageJN(const QString &_sMessage, const QString &, qint32 _iModus)
{
    // Every answer but yes counts as no: a queued 0 gives true, while the Cancel (99) of an
    // unscripted question gives false.
    return nextAnswer(_sMessage, _iModus, ovkIO_YesNo) == ovkIO_AnswerOkYes;
}

qint32 ScriptedIO::frageJNA(const QString &_sMessage, const QString &, qint32 _iModus)
{
    return nextAnswer(_sMessage, _iModus, ovkIO_YesNoCancel);
}

void ScriptedIO::MsgToWindow(const QString &_sMessage, qint32 _iModus)
{
    record(QStringLiteral("MsgToWindow"), _sMessage, QString(), QString(), _iModus);
}

InstalledScriptedIO::InstalledScriptedIO()
{
    SetIOService(this);
}

InstalledScriptedIO::~InstalledScriptedIO()
{
    // Runs before the base destructor, so the service is withdrawn before the leftover answers are
    // checked.
    ClearIOService();
}
