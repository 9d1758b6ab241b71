#pragma once

#include <QString>

// Tests encipher texts the way stored secrets are made (EncryptStr), so that DecryptStr with the same pass phrase
// (empty: the default one) gives Plain back.
QString EncryptStrForTest(const QString &Plain, const QString &PassPhrase = QString());
