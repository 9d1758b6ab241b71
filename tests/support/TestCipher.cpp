#include "tests/support/TestCipher.h"

#include "lib/foundation/ovkCryptKey.h"
#include "platform/crypto/ovkCrypto.h"
#include "platform/win/winAnsi.h"

QString EncryptStrForTest(const QString &Plain, const QString &PassPhrase)
{
    const QByteArray key = ovkCrypto::sha1(ansiFromString(PassPhrase.isEmpty() ? CryptKeyText() : PassPhrase));
    const QByteArray base64 = ovkCrypto::rc4(key, ansiFromString(Plain)).toBase64();
    return QString::fromLatin1(base64.toHex().toUpper());
}
