#pragma once

#include <QObject>
#include <QString>

#include <functional>

class Exception;
class TOraSession;

enum class TErrorAction { eaContinue, eaFail, eaAbort, eaException };

// Runs a text of several statements one by one on a session. A failing statement is reported to OnError
// with its text before the error leaves; the default action, fail, raises it out of Execute. Statements that
// ran before stay done.
class TOraScript : public QObject {
    Q_OBJECT
public:
    using ErrorHandler = std::function<void(
        TOraScript *sender, const Exception &error, const QString &statement, TErrorAction &action)>;

    explicit TOraScript(QObject *owner = nullptr);

    QString SQL;
    TOraSession *Session = nullptr;
    ErrorHandler OnError;

    void Execute();
    // Reads the file (UTF-8, or as its byte-order mark says) and runs it.
    void ExecuteFile(const QString &fileName);
    // 1-based index of the last error in the script text; 0 before any error.
    int ErrorOffset() const { return m_errorOffset; }

private:
    int m_errorOffset = 0;
};
