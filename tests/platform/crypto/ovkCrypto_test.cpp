#include "platform/crypto/ovkCrypto.h"

#include <gtest/gtest.h>

using namespace ovkCrypto;

namespace {

QByteArray hex(const QByteArray &bytes)
{
    return bytes.toHex();
}

} // namespace

TEST(ovkCrypto, DigestsMatchPublishedVectors)
{
    EXPECT_EQ(hex(md5("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(hex(md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(hex(sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(hex(sha1("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(ovkCrypto, Md5ContextFedInPiecesEqualsOneShot)
{
    const QByteArray text = "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
    Md5Context context;
    for (qsizetype i = 0; i < text.size(); i += 7)
        context.addData(text.mid(i, 7));
    EXPECT_EQ(hex(context.result()), "57edf4a22be3c955ac49da2e2107b67a");
    // The context starts afresh after its result.
    EXPECT_EQ(hex(context.result()), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(ovkCrypto, Rc4StartsAtTheFirstKeyStreamByte)
{
    EXPECT_EQ(hex(rc4("Key", "Plaintext")), "bbf316e8d940af0ad3");
    EXPECT_EQ(hex(rc4("Secret", "Attack at dawn")), "45a01f645fc35b383552544b9bf5");
    // RFC 6229, 40-bit key, key stream at offset 0.
    EXPECT_EQ(hex(rc4(QByteArray::fromHex("0102030405"), QByteArray(16, '\0'))), "b2396305f03dc027ccc3524a0a1118a8");
    // The same operation deciphers.
    EXPECT_EQ(rc4("Key", rc4("Key", "Plaintext")), "Plaintext");
}

TEST(ovkCrypto, Base64ReadsWholeGroupsAndShortensTheLastByPadding)
{
    const struct {
        QByteArray text;
        QByteArray bytes;
    } cases[] = {
        { "", "" }, { "TWFu", "Man" }, { "TWE=", "Ma" }, { "TQ==", "M" }, { "TWFuTWE=", "ManMa" },
        { "TWFuTQ", "Man" }, // an incomplete group at the end is ignored
        { "TWFuTQ=", "Man" }, // also when it holds padding
        { "TWF", "" }, // no whole group at all
        { "TW=u", "M\x60\x2e" }, // "=" inside a group reads as 0 and shortens nothing
    };
    for (const auto &c : cases)
        EXPECT_EQ(base64Decode(c.text), c.bytes) << c.text.constData();
}

TEST(ovkCrypto, Base64ReadsForeignCharactersAsZero)
{
    EXPECT_EQ(base64Decode("!!!!"), QByteArray(3, '\0'));
    for (int size = 0; size < 8; ++size) {
        const QByteArray bytes(size, '\xfe');
        EXPECT_EQ(base64Decode(bytes.toBase64()), bytes) << size;
    }
}

TEST(ovkCrypto, WipeClearsTheBytes)
{
    QByteArray secret = "secret";
    wipe(secret);
    EXPECT_EQ(secret, QByteArray(6, '\0'));
}
