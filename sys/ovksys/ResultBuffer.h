#pragma once

// The library's result buffer: 1,025 bytes of static storage that hold one zero-terminated Windows-1252 text for
// the caller until the next call that fills it. The caller copies what it keeps and never frees the pointer.

#include <QByteArray>

#include <cstdint>

// The result of an export whose text does not fit the buffer: refused whole, never cut.
inline constexpr std::int32_t ResultTooLong = 135;

class ResultBuffer {
public:
    static constexpr qsizetype Size = 1025;

    // Zero bytes throughout.
    void clear();
    // Ansi and its terminating zero; false with the buffer unchanged when they do not fit.
    bool assign(const QByteArray &Ansi);
    const char *data() const { return m_bytes; }

private:
    char m_bytes[Size] = {};
};
