#pragma once

#include <QByteArray>

#include <memory>

struct md5_ctx;

// The primitives behind the string cipher and the digests: MD5, SHA-1, RC4 and the cipher's Base64 reading.
// Every call keeps its state to itself; key material is overwritten before it is released.
namespace ovkCrypto {

constexpr int Md5Size = 16;
constexpr int Sha1Size = 20;

// MD5 fed piece by piece, for files that should not be read into memory at once.
class Md5Context {
public:
    Md5Context();
    ~Md5Context();
    Md5Context(const Md5Context &) = delete;
    Md5Context &operator=(const Md5Context &) = delete;

    void addData(const char *data, qsizetype length);
    void addData(const QByteArray &data) { addData(data.constData(), data.size()); }
    // The 16 digest bytes; the context starts afresh afterwards.
    QByteArray result();

private:
    std::unique_ptr<md5_ctx> m_ctx;
};

QByteArray md5(const QByteArray &data);
QByteArray sha1(const QByteArray &data);

// RC4 from the start of its key stream (nothing dropped); the key schedule is wiped before returning.
// Enciphering and deciphering are the same operation.
QByteArray rc4(const QByteArray &key, const QByteArray &data);

// Base64 as the cipher texts are written: every whole group of four characters gives three bytes, "=" at the end
// of the last group shortens it, characters after the last whole group are ignored and characters outside the
// alphabet read as 0 (a text that is no Base64 deciphers to a wrong text, not to an error).
QByteArray base64Decode(const QByteArray &text);

// Overwrites the bytes in a way the compiler may not drop.
void wipe(void *data, size_t length);
void wipe(QByteArray &data);

} // namespace ovkCrypto
