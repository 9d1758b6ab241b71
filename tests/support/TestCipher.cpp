/*
 * Hands both arguments to EncryptStr unchanged and adds no step.
 */
#include "tests/support/TestCipher.h"

#include "lib/foundation/qzvCipher.h"

QString EncryptStrForTest(const QString &Plain, const QString &PassPhrase)
{
    return EncryptStr(Plain, PassPhrase);
}
