#pragma once

#include "lib/foundation/ovkIOService.h"

#include <QList>
#include <QQueue>
#include <QString>

// A user-interaction service for tests: it records every message shown and answers questions from a queue of
// scripted answers. A question without a queued answer fails the test and is answered as Cancel (99).
// Error with _RaiseEx raises the message afterwards, as a service that shows it does.
class ScriptedIO : public TovkCustomIO {
    Q_OBJECT
public:
    // What the service was asked to show: the operation's name ("Info", "Warn", "IntWarn", "Error", "Debug",
    // "MsgToWindow") and its arguments.
    struct Message {
        QString kind;
        QString text;
        QString code;
        QString function;
        qint32 modus = 0;
    };
    // A question and the kind of dialog it asked for; frageJN and frageJNA record their modus as type.
    struct Question {
        QString text;
        qint32 type = 0;
        qint32 buttons = 0;
    };

    explicit ScriptedIO(QObject *AOwner = nullptr);
    ~ScriptedIO() override;

    // Queues the answer to the next question (AskUser and frageJNA take it as it is, frageJN takes 0 as yes).
    void answer(qint32 AAnswer);
    qsizetype pendingAnswers() const { return m_answers.size(); }

    const QList<Message> &messages() const { return m_messages; }
    const QList<Question> &questions() const { return m_questions; }
    // The texts of the messages of one kind, in order.
    QStringList texts(const QString &kind) const;
    void clear();

    qint32 batchDepth() const { return iBatchCount; }

    void Info(const QString &_sMessage, const QString &_sCode) override;
    void Warn(const QString &_sMessage, const QString &_sCode) override;
    void IntWarn(const QString &_sMessage, const QString &_sCode, const QString &_sFunction, QObject *_Sender_1,
        QObject *_Sender_2) override;
    void Error(const QString &_sMessage, const QString &_sCode, const QString &_sFunction, QObject *_Sender,
        bool _RaiseEx) override;
    qint32 AskUser(const QString &AMessage, TovkIODlgType ADlgTyp, TovkIODlgButtons ADlgButtons) override;
    void Debug(const QString &_sMessage, const QString &_sCode, const QString &_sFunction, QObject *_Sender) override;
    bool frageJN(const QString &_sMessage, const QString &_sCode, qint32 _iModus) override;
    qint32 frageJNA(const QString &_sMessage, const QString &_sCode, qint32 _iModus) override;
    void MsgToWindow(const QString &_sMessage, qint32 _iModus) override;

private:
    void record(const QString &kind, const QString &text, const QString &code = QString(),
        const QString &function = QString(), qint32 modus = 0);
    qint32 nextAnswer(const QString &text, qint32 type, qint32 buttons);

    QQueue<qint32> m_answers;
    QList<Message> m_messages;
    QList<Question> m_questions;
};

// A scripted service installed as the process's service while it lives.
class InstalledScriptedIO : public ScriptedIO {
    Q_OBJECT
public:
    InstalledScriptedIO();
    ~InstalledScriptedIO() override;
};
