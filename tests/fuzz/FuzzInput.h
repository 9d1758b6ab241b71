#pragma once

// Turns a fuzzer's bytes into the texts and numbers a target needs.
//
// The first byte chooses how the rest is read: even as UTF-8, odd as raw UTF-16 code units, so that lone
// surrogates and noncharacters reach the parsers too. The text is then cut at NUL characters into arguments.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

class FuzzInput {
public:
    FuzzInput(const uint8_t *data, size_t size)
    {
        if (size == 0)
            return;
        m_flags = data[0];
        const char *rest = reinterpret_cast<const char *>(data + 1);
        const qsizetype length = qsizetype(size - 1);
        QString text;
        if (m_flags % 2 == 0) {
            text = QString::fromUtf8(rest, length);
        } else {
            text.resize(length / 2);
            std::memcpy(text.data(), rest, size_t(text.size()) * sizeof(char16_t));
        }
        m_parts = text.split(QChar(0));
    }

    // The n-th argument, empty when there are fewer.
    QString text(qsizetype n) const { return n < m_parts.size() ? m_parts.at(n) : QString(); }
    // A switch taken from the first byte (bit 1 to 7).
    bool flag(int bit) const { return (m_flags >> bit) & 1; }
    // The n-th argument read as a whole number, 0 when it is none.
    qint64 number(qsizetype n) const { return text(n).toLongLong(); }
    // The n-th argument read as a floating-point number (NaN, inf and huge values included).
    double real(qsizetype n) const { return std::strtod(text(n).toUtf8().constData(), nullptr); }

private:
    uint8_t m_flags = 0;
    QStringList m_parts;
};

// Stops the run with a report when a property of the target does not hold.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);                   \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
