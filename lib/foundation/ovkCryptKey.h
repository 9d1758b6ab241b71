#pragma once

#include <QString>

// The key constant as 32 upper-case hex digits: the default pass phrase of DecryptStr and nothing else.
// An installation may replace it: the environment variable TAVEK_CRYPT_KEY, else the configuration entry
// [Crypt] Key of the host, each only when it holds exactly 32 hex digits; otherwise the compiled-in value.
QString CryptKeyText();
