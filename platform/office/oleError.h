#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Errors of the office programs as an automation client sees them: the name of the error's class and the
// office program's (German) message.
class EOleError : public std::exception {
public:
    explicit EOleError(const QString &message);

    const QString &message() const { return m_message; }
    virtual QString className() const { return QStringLiteral("EOleError"); }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The system refused the call: the class is not registered, the program has gone away.
class EOleSysError : public EOleError {
public:
    using EOleError::EOleError;
    QString className() const override { return QStringLiteral("EOleSysError"); }
};

// The office program carried out the call and reported an error.
class EOleException : public EOleError {
public:
    using EOleError::EOleError;
    QString className() const override { return QStringLiteral("EOleException"); }
};
