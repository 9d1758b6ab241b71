/*
 * Keeps the message in UTF-8 as well, so that what() can return a pointer into a member.
 */
#include "platform/core/Exception.h"

Exception::Exception(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

void Exception::setMessage(const QString &message)
{
    m_message = message;
    m_utf8 = message.toUtf8();
}

QString intfCastErrorText()
{
    return QStringLiteral("Interface nicht unterstützt");
}
