#pragma once

#include <QString>

// The system itself only deciphers; tests encipher texts the way stored secrets were made, so that DecryptStr
// with the same pass phrase (empty: the default one) gives Plain back.
QString EncryptStrForTest(const QString &Plain, const QString &PassPhrase = QString());
