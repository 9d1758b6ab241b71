/*
 * Chooses the key text in a fixed order: a well-formed environment value first, then the host's
 * configuration entry, and the compiled-in bytes when neither has the right form. Nothing is
 * cached, so the answer can change once a host is attached.
 */
#include "lib/foundation/ovkCryptKey.h"

#include "lib/foundation/HexText.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvStrings.h"
#include "platform/core/Exception.h"

#include <QByteArray>

namespace {

// Texts enciphered for the system are made with this value; changing it makes them unreadable.
constexpr char builtInKey[16] = { '\xF6', '\xBB', '\x52', '\x91', '\x51', '\x3D', '\xD8', '\x42', '\xCE', '\x94',
    '\x3E', '\x75', '\xC3', '\x6E', '\x9E', '\xA8' };

bool isKeyText(const QString &text)
{
    return text.size() == 32 && IsHexText(text);
}

QString configuredKey()
{
    const QString fromEnvironment = strTrim(qEnvironmentVariable("TAVEK_CRYPT_KEY"));
    // Without a context even a malformed text is returned here; CryptKeyText tests the form again
    // and falls back.
    if (isKeyText(fromEnvironment) || !GlobalContext)
        return fromEnvironment;
    try {
        return strTrim(GlobalContext->GetConfig(QStringLiteral("Crypt"), QStringLiteral("Key"), QString()));
    } catch (const EIntfCastError &) {
        return QString(); // a host without configuration
    }
}

} // namespace

QString CryptKeyText()
{
    const QString configured = configuredKey();
    if (isKeyText(configured))
        return configured.toUpper();
    return strToHex(QString::fromLatin1(builtInKey, sizeof(builtInKey)));
}
