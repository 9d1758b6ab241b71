#pragma once

#include <QString>

#include <exception>

// The framework's exception family. Every exception carries its (German) message as QString and knows the
// name of its class, because the message routines treat a silent abort ("EAbort") by that name.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    ~Exception() override = default;

    const QString &message() const { return m_message; }
    void setMessage(const QString &message);
    virtual QString className() const { return QStringLiteral("Exception"); }
    // True for this class and every class derived from it, by name.
    virtual bool inheritsFrom(const QString &name) const { return name == QLatin1String("Exception"); }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

#define TAVEK_EXCEPTION_CLASS(Name, Base)                                                                              \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
        QString className() const override { return QStringLiteral(#Name); }                                           \
        bool inheritsFrom(const QString &name) const override                                                          \
        {                                                                                                              \
            return name == QLatin1String(#Name) || Base::inheritsFrom(name);                                           \
        }                                                                                                              \
    };

// The framework's own exception with a German message.
TAVEK_EXCEPTION_CLASS(EovkException, Exception)
// A silent abort: stored as the last error but never shown.
TAVEK_EXCEPTION_CLASS(EAbort, Exception)
// A text that does not convert to the wanted type (integer, date, ...).
TAVEK_EXCEPTION_CLASS(EConvertError, Exception)
// A file that cannot be opened.
TAVEK_EXCEPTION_CLASS(EFOpenError, Exception)
// An interface that the object behind a reference does not implement.
TAVEK_EXCEPTION_CLASS(EIntfCastError, Exception)
// An operation called with a value that it does not support.
TAVEK_EXCEPTION_CLASS(ENotSupportedException, Exception)
// A violated precondition: a programming error, reported like any other exception; it never ends the process.
TAVEK_EXCEPTION_CLASS(EAssertionFailed, Exception)

// The message of the class library's failed interface cast.
QString intfCastErrorText();
