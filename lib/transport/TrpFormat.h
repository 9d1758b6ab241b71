#pragma once

// The versions of the transport file format, the options of an export, and the texts that every block is built
// of: the identity field, the 10-digit length prefix and the integers of the header and the length prefixes.

#include <QByteArrayView>
#include <QString>

enum TTRP_Version { trp_2_0, trp_2_1, trp_2_2, trp_2_3 };

// The version that exports write unless told otherwise.
inline constexpr TTRP_Version TRP_DefaultVersion = trp_2_2;

// Blank gives the default; "2.0" to "2.3" their versions; anything else an internal warning and the default.
TTRP_Version StrToTRPVersion(const QString &Text);

class TTRP_Options {
public:
    int iImportMode = 3;
    int iKatalogMode = 0;
    TTRP_Version TRP_Version = TRP_DefaultVersion;
};

// The 20 characters that open a block of the version; empty for 2.0, which is read but never written.
QString TRP_IdentityField(TTRP_Version Version);

// The text's character count as 10 digits, then the text.
QString LengthPrefix10(const QString &Text);

// A decimal integer as the file writes it: optional leading blanks, an optional sign and digits that fit 32 bits.
bool TRP_ToInt(const QString &Text, int &Value);
// The same from the file's bytes.
bool TRP_BytesToInt(QByteArrayView Bytes, int &Value);
