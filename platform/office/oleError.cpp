/*
 * Keeps the message in UTF-8 as well, so that the pointer from what() stays valid as long as the
 * error object.
 */
#include "platform/office/oleError.h"

EOleError::EOleError(const QString &message)
    : m_message(message)
    , m_utf8(message.toUtf8())
{
}
