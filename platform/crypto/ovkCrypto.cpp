/*
 * Wraps nettle's MD5, SHA-1 and RC4 for QByteArray and adds a lenient Base64 reader. The one-shot
 * functions keep their context on the stack, while Md5Context holds its own on the heap for input
 * in pieces. The contexts are wiped before their memory is given up.
 */
#include "platform/crypto/ovkCrypto.h"

#include <nettle/arcfour.h>
#include <nettle/md5.h>
#include <nettle/sha1.h>

#include <cstring>

namespace ovkCrypto {

Md5Context::Md5Context()
    : m_ctx(std::make_unique<md5_ctx>())
{
    md5_init(m_ctx.get());
}

Md5Context::~Md5Context()
{
    // Runs before m_ctx is destroyed, so the memory is still owned while it is overwritten.
    wipe(m_ctx.get(), sizeof(md5_ctx));
}

void Md5Context::addData(const char *data, qsizetype length)
{
    // A negative length would become a huge size_t.
    if (length > 0)
        md5_update(m_ctx.get(), size_t(length), reinterpret_cast<const uint8_t *>(data));
}

QByteArray Md5Context::result()
{
    QByteArray digest(Md5Size, '\0');
    // nettle's md5_digest also initialises the context again, so the next addData begins a new
    // digest.
    md5_digest(m_ctx.get(), MD5_DIGEST_SIZE, reinterpret_cast<uint8_t *>(digest.data()));
    return digest;
}

QByteArray md5(const QByteArray &data)
{
    Md5Context context;
    context.addData(data);
    return context.result();
}

QByteArray sha1(const QByteArray &data)
{
    sha1_ctx ctx;
    sha1_init(&ctx);
    sha1_update(&ctx, size_t(data.size()), reinterpret_cast<const uint8_t *>(data.constData()));
    QByteArray digest(Sha1Size, '\0');
    sha1_digest(&ctx, SHA1_DIGEST_SIZE, reinterpret_cast<uint8_t *>(digest.data()));
    wipe(&ctx, sizeof(ctx));
    return digest;
}

QByteArray rc4(const QByteArray &key, const QByteArray &data)
{
    // A key length outside nettle's limits gives an empty result, the same as empty data does.
    if (key.size() < ARCFOUR_MIN_KEY_SIZE || key.size() > ARCFOUR_MAX_KEY_SIZE)
        return {};
    arcfour_ctx ctx;
    arcfour_set_key(&ctx, size_t(key.size()), reinterpret_cast<const uint8_t *>(key.constData()));
    QByteArray out(data.size(), '\0');
    arcfour_crypt(&ctx, size_t(data.size()), reinterpret_cast<uint8_t *>(out.data()),
        reinterpret_cast<const uint8_t *>(data.constData()));
    wipe(&ctx, sizeof(ctx));
    return out;
}

static int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    // This covers "=" too: padding adds zero bits, and base64Decode cuts the surplus bytes off
    // afterwards.
    return 0;
}

QByteArray base64Decode(const QByteArray &text)
{
    const qsizetype groups = text.size() / 4;
    QByteArray out;
    out.reserve(groups * 3);
    for (qsizetype g = 0; g < groups; ++g) {
        const char *c = text.constData() + g * 4;
        // Four values of six bits make 24 bits: "TWFu" reads as 19, 22, 5, 46, which is 0x4D616E,
        // the bytes of "Man".
        const quint32 bits = quint32(base64Value(c[0])) << 18 | quint32(base64Value(c[1])) << 12
            | quint32(base64Value(c[2])) << 6 | quint32(base64Value(c[3]));
        out.append(char(bits >> 16));
        out.append(char(bits >> 8 & 0xFF));
        out.append(char(bits & 0xFF));
    }
    // "TQ==" first decodes to 0x4D and two zero bytes; the two "=" then chop those two. Only the
    // last group is looked at, so an "=" further ahead just reads as 0.
    if (groups > 0) {
        const char *last = text.constData() + (groups - 1) * 4;
        if (last[3] == '=')
            out.chop(last[2] == '=' ? 2 : 1);
    }
    return out;
}

void wipe(void *data, size_t length)
{
    // A plain memset before the memory is released could be optimised away; explicit_bzero may not
    // be.
    if (data && length)
        explicit_bzero(data, length);
}

void wipe(QByteArray &data)
{
    if (!data.isEmpty())
        wipe(data.data(), size_t(data.size()));
}

} // namespace ovkCrypto
