/*
 * Translates rights, levels, variant types and version numbers between the program's own values
 * and the codes and texts of the host, keeping no state between calls. Function rights and access
 * rights convert in both directions, and the list form splits its text and hands each piece to the
 * single conversion. Most unusable input ends in an exception, but unknown letters in a
 * function-rights text are passed over. Version parsing searches with the regular-expression class
 * and fills a plain record, which the version class wraps.
 */
#include "lib/foundation/ovkRights.h"

#include "lib/foundation/ovkRegEx.h"
#include "platform/core/Exception.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int FBBitCount = 16;
constexpr int ZBMaxDigits = 5;

QString allFBLetters()
{
    return QString::fromUtf16(FBLetters, FBBitCount);
}

// QChar::isDigit would also accept digits of other scripts, for which subtracting '0' in CodeToZB
// gives no value from 0 to 9.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Codes of the host: level and access kinds count up from 16 in steps of 16.
quint16 enumCode(int AValue, int ACount, const char *AMessage)
{
    if (AValue < 0 || AValue >= ACount) {
        // A value outside the enumeration has no member name; its ordinal stands in for it.
        throw EovkException(QString::fromUtf8(AMessage).arg(AValue));
    }
    return quint16(16 * (AValue + 1));
}

// The class library's text-to-integer conversion: a 32-bit decimal number or EConvertError.
qint32 strToInt32(const QString &AText)
{
    bool ok = false;
    const qlonglong value = AText.toLongLong(&ok);
    // 3000000000 converts in 64 bits and fails the range test here, while a number past 64 bits
    // already clears ok; both raise the same error.
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(AText));
    return qint32(value);
}

// Type codes of the host's variants.
enum : int {
    varEmpty = 0,
    varNull = 1,
    varSmallint = 2,
    varInteger = 3,
    varSingle = 4,
    varDouble = 5,
    varDate = 7,
    varBoolean = 11,
    varUnknown = 13,
    varShortInt = 16,
    varByte = 17,
    varWord = 18,
    varLongWord = 19,
    varInt64 = 20,
    varUInt64 = 21,
    varUString = 258,
    varArray = 0x2000,
    varVariant = 12,
};

} // namespace

QString FBToCode(qint32 AFB, bool AShort)
{
    if (AFB == 0)
        return QString();
    // Handled ahead of the loop because -1 has all bits set and would give sixteen letters even in
    // the short form. CodeToFB reads those letters back as 65535; only "%" returns to -1.
    if (AFB == -1)
        return AShort ? QStringLiteral("%") : allFBLetters();
    QString result;
    for (int i = 0; i < FBBitCount; ++i) {
        // Mask 5 has bits 0 and 2 set and gives "HF"; bits 16 and up are ignored.
        if (AFB & (1 << i))
            result += QChar(FBLetters[i]);
    }
    return result;
}

qint32 CodeToFB(const QString &AText)
{
    if (AText.contains(QLatin1Char('%')))
        return -1;
    qint32 result = 0;
    for (int i = 0; i < FBBitCount; ++i) {
        if (AText.contains(QChar(FBLetters[i]), Qt::CaseSensitive))
            result |= 1 << i;
    }
    return result;
}

QString ZBToCode(quint32 ACode)
{
    const int count = int(ACode & 7);
    if (count < 1 || count > ZBMaxDigits)
        throw EovkException(QStringLiteral("Ungültiger Binär-ZB (L=%1).").arg(count));
    QString result;
    for (int pos = 1; pos <= count; ++pos) {
        // Skips the three length bits, then four bits per earlier digit. Code 6411 has length 3,
        // and 6411 >> 3 = 0x321 reads from the low end as "123".
        const int digit = int((ACode >> (3 + 4 * (pos - 1))) & 0xF);
        if (digit > 9)
            throw EovkException(QStringLiteral("Ungültiger Binär-ZB (I=%1, D=%2).").arg(pos).arg(digit));
        result += QChar(u'0' + digit);
    }
    return result;
}

quint32 CodeToZB(const QString &AText)
{
    const bool valid
        = !AText.isEmpty() && AText.size() <= ZBMaxDigits && std::all_of(AText.begin(), AText.end(), isAsciiDigit);
    if (!valid)
        throw EovkException(QStringLiteral("Ungültiger ZB: \"%1\"").arg(AText));
    quint32 packed = 0;
    for (auto it = AText.crbegin(); it != AText.crend(); ++it)
        packed = (packed << 4) + quint32(it->unicode() - u'0');
    // Multiplying by 8 frees three low bits for the length, which is at most 5 and cannot spill
    // into the digits. It keeps leading zeros apart: "7" gives 57, "007" gives 14339.
    return quint32(AText.size()) + 8 * packed;
}

TovkZBList CodeToZBList(const QString &AText)
{
    // An empty text passes and yields an empty list. A run of more than five digits passes too and
    // is refused later by CodeToZB.
    const bool valid = std::all_of(AText.begin(), AText.end(), [](QChar c) { return isAsciiDigit(c) || c == u';'; });
    if (!valid)
        throw EovkException(QStringLiteral("Ungültiger ZB-String \"%1\"").arg(AText));
    TovkZBList result;
    const QStringList pieces = AText.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &piece : pieces)
        result.append(CodeToZB(piece));
    return result;
}

quint16 FBLevelToCode(TovkFBLevel AValue)
{
    return enumCode(AValue, flData + 1, "Unbekannter FB Level %1.");
}

quint16 FBAccessToCode(TovkFBAccess AValue)
{
    return enumCode(AValue, faAdmin + 1, "Unbekannter FB Zugriff %1.");
}

quint16 ZBLevelToCode(TovkZBLevel AValue)
{
    return enumCode(AValue, zlMenu + 1, "Unbekannter ZB Level %1.");
}

quint16 ZBAccessToCode(TovkZBAccess AValue)
{
    return enumCode(AValue, zaAdmin + 1, "Unbekannter ZB Zugriff %1.");
}

int variantTypeCode(const QVariant &AValue)
{
    // An invalid variant also reports itself as null, so testing it second would turn every empty
    // value into varNull.
    if (!AValue.isValid())
        return varEmpty;
    if (AValue.isNull())
        return varNull;
    switch (AValue.typeId()) {
    case QMetaType::Short:
        return varSmallint;
    case QMetaType::Int:
        return varInteger;
    case QMetaType::Char:
    case QMetaType::SChar:
        return varShortInt;
    case QMetaType::UChar:
        return varByte;
    case QMetaType::UShort:
        return varWord;
    case QMetaType::UInt:
        return varLongWord;
    case QMetaType::Long:
        return sizeof(long) == 8 ? varInt64 : varInteger;
    case QMetaType::ULong:
        return sizeof(unsigned long) == 8 ? varUInt64 : varLongWord;
    case QMetaType::LongLong:
        return varInt64;
    case QMetaType::ULongLong:
        return varUInt64;
    case QMetaType::Float:
        return varSingle;
    case QMetaType::Double:
        return varDouble;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return varDate;
    case QMetaType::Bool:
        return varBoolean;
    case QMetaType::QString:
    case QMetaType::QChar:
        return varUString;
    case QMetaType::QByteArray:
        return varArray | varByte;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return varArray | varVariant;
    default:
        return varUnknown;
    }
}

// 64-bit integers, floating-point numbers, dates, arrays, empty and null values all end as
// vkUnsupported, and so does a long on platforms where it takes 8 bytes.
TovkVariantKind VariantKind(const QVariant &AValue)
{
    switch (variantTypeCode(AValue)) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
        return vkInteger;
    case varUString:
        return vkString;
    case varBoolean:
        return vkBoolean;
    default:
        return vkUnsupported;
    }
}

bool TryParseVersionRecord(const QString &AValue, TovkVersionRecord &ARecord)
{
    TovkRegEx regEx;
    // Not anchored, so "v1.2.3-rc" matches too. Group 4 wraps the dot together with the optional
    // fourth number; group 5 holds that number alone, which is why part reads 5.
    regEx.SetRegEx(QStringLiteral("([0-9]+)\\.([0-9]+)\\.([0-9]+)(\\.([0-9]+))?"));
    regEx.SetSubject(AValue);
    if (!regEx.Match())
        return false;
    const auto part = [&regEx](int AGroup) { return quint16(strToInt32(regEx.GetGroup(AGroup)) & 0xFFFF); };
    // Filled separately because part can raise midway; ARecord then keeps its old content in full.
    TovkVersionRecord record;
    record.Major = part(1);
    record.Minor = part(2);
    record.Revision = part(3);
    record.Build = regEx.GroupCount() >= 5 ? part(5) : 0;
    ARecord = record;
    return true;
}

void ParseVersionRecord(const QString &AValue, TovkVersionRecord &ARecord)
{
    if (!TryParseVersionRecord(AValue, ARecord))
        throw EovkException(QStringLiteral("%1 ist kein gültiger Versions-String.").arg(AValue));
}

TovkVersion::TovkVersion(const TovkVersionRecord &ARecord)
    : m_record(ARecord)
{
}

TovkVersion::TovkVersion(quint16 AMajor, quint16 AMinor, quint16 ABuild, quint16 ARevision)
{
    m_record.Major = AMajor;
    m_record.Minor = AMinor;
    m_record.Build = ABuild;
    m_record.Revision = ARevision;
}

TovkVersion TovkVersion::Parse(const QString &AValue)
{
    TovkVersionRecord record;
    ParseVersionRecord(AValue, record);
    return TovkVersion(record);
}

void TovkVersion::AssignToRecord(TovkVersionRecord &AValue) const
{
    AValue = m_record;
}

QString TovkVersion::Text() const
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(m_record.Major)
        .arg(m_record.Minor)
        .arg(m_record.Revision)
        .arg(m_record.Build);
}
