/*
 * Overwrites one fixed array in place.
 */
#include "sys/ovksys/ResultBuffer.h"

#include <cstring>

void ResultBuffer::clear()
{
    std::memset(m_bytes, 0, sizeof m_bytes);
}

bool ResultBuffer::assign(const QByteArray &Ansi)
{
    // 1,024 bytes fit; 1,025 would leave no room for the zero.
    if (Ansi.size() >= Size)
        return false;
    std::memcpy(m_bytes, Ansi.constData(), size_t(Ansi.size()));
    m_bytes[Ansi.size()] = '\0';
    return true;
}
