#pragma once

// Rights codes as they cross to the host (function rights as letters, access rights as packed digit texts,
// levels and access kinds as numeric codes), the kinds of variant values that the host's global parameters
// accept, and the four-part version number of plug-in modules.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

// --- Function rights (FB) ----------------------------------------------------------------------------------------

// Bit i of a function-rights value is letter i+1 of this alphabet.
inline constexpr char16_t FBLetters[] = u"HWFDPTRLAUKQGNMO";

// 0 gives "", -1 gives "%" (short) or all sixteen letters; otherwise the letters of bits 0 to 15 in bit order.
QString FBToCode(qint32 AFB, bool AShort);
// "" gives 0, a text with "%" anywhere gives -1; otherwise each letter of the alphabet that occurs sets its bit
// (case-sensitive, order and other characters do not matter).
qint32 CodeToFB(const QString &AText);

// --- Access rights (ZB) ------------------------------------------------------------------------------------------

// Codes of one digit text each: bits 0-2 the number of digits, then one 4-bit group per digit, first digit lowest.
using TovkZBList = QList<quint32>;

QString ZBToCode(quint32 ACode);
quint32 CodeToZB(const QString &AText);
// ";"-separated digit texts; empty pieces are skipped.
TovkZBList CodeToZBList(const QString &AText);

// --- Levels and access kinds -------------------------------------------------------------------------------------

enum TovkFBLevel : int { flMandant, flUser, flMenu, flObject, flData };
enum TovkFBAccess : int { faQuery, faRead, faWrite, faAdmin };
enum TovkZBLevel : int { zlMandant, zlUser, zlMenu };
enum TovkZBAccess : int { zaQuery, zaRead, zaWrite, zaAdmin };

// The codes that the host understands; a value outside its enumeration raises EovkException.
quint16 FBLevelToCode(TovkFBLevel AValue);
quint16 FBAccessToCode(TovkFBAccess AValue);
quint16 ZBLevelToCode(TovkZBLevel AValue);
quint16 ZBAccessToCode(TovkZBAccess AValue);

// --- Variant kinds -----------------------------------------------------------------------------------------------

enum TovkVariantKind { vkInteger, vkString, vkBoolean, vkUnsupported };

// The host's numeric type code of a value (3 a 32-bit integer, 20 a 64-bit integer, 258 a text, 11 a Boolean,
// 0 empty, 1 null, ...); the kind and the error message of unsupported values are based on it.
int variantTypeCode(const QVariant &AValue);
TovkVariantKind VariantKind(const QVariant &AValue);

// --- Version numbers ---------------------------------------------------------------------------------------------

struct TovkVersionRecord {
    quint16 Major = 0;
    quint16 Minor = 0;
    quint16 Revision = 0;
    quint16 Build = 0;

    friend bool operator==(const TovkVersionRecord &, const TovkVersionRecord &) = default;
};
static_assert(sizeof(TovkVersionRecord) == 8);

// Finds the first "n.n.n" or "n.n.n.n" anywhere in the text (the fourth number is the build, 0 when missing);
// each number keeps its low 16 bits. False leaves ARecord unchanged. A number beyond 32 bits raises EConvertError.
bool TryParseVersionRecord(const QString &AValue, TovkVersionRecord &ARecord);
// As TryParseVersionRecord, but a text without a version raises EovkException.
void ParseVersionRecord(const QString &AValue, TovkVersionRecord &ARecord);

// Streamable through its properties. Note the orders: the constructor takes Major, Minor, Build, Revision,
// while Text writes Major.Minor.Revision.Build.
class TovkVersion {
    Q_GADGET
    Q_PROPERTY(quint16 Major READ Major WRITE SetMajor)
    Q_PROPERTY(quint16 Minor READ Minor WRITE SetMinor)
    Q_PROPERTY(quint16 Build READ Build WRITE SetBuild)
    Q_PROPERTY(quint16 Revision READ Revision WRITE SetRevision)
    Q_PROPERTY(QString Text READ Text STORED false)

public:
    TovkVersion() = default;
    explicit TovkVersion(const TovkVersionRecord &ARecord);
    TovkVersion(quint16 AMajor, quint16 AMinor, quint16 ABuild, quint16 ARevision);

    // Raises EovkException when the text holds no version.
    static TovkVersion Parse(const QString &AValue);

    void AssignToRecord(TovkVersionRecord &AValue) const;

    quint16 Major() const { return m_record.Major; }
    quint16 Minor() const { return m_record.Minor; }
    quint16 Build() const { return m_record.Build; }
    quint16 Revision() const { return m_record.Revision; }
    void SetMajor(quint16 AValue) { m_record.Major = AValue; }
    void SetMinor(quint16 AValue) { m_record.Minor = AValue; }
    void SetBuild(quint16 AValue) { m_record.Build = AValue; }
    void SetRevision(quint16 AValue) { m_record.Revision = AValue; }
    QString Text() const;

private:
    TovkVersionRecord m_record;
};
