/*
 * Parses the header of a transport block and records errors as text instead of throwing.
 * ReadFromReader checks the identity field, reads the announced number of characters and hands
 * them to ReadFromString, which walks the text with one position that the field readers move on.
 * The fields carry no names, so the order of the calls is the format and must not change. Parsing
 * goes on after a bad field, so sErrors can hold several lines and the values count only when
 * isValid() holds.
 */
#include "lib/transport/TrpHeader.h"

#include "lib/data/SqlStatementText.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/transport/TrpReader.h"
#include "platform/core/LineBreak.h"

#include <limits>

namespace {

constexpr int identityLength = 20;
constexpr int numberLength = 10;
const QString tagOvk = QStringLiteral("OVK   TRP ");
const QString tagTavek = QStringLiteral("TAVEK TRP ");
const QString invalidInteger = QStringLiteral("Transportdatei fehlerhaft: ungültige Integer-Angabe");

QString cannotProcess(const QString &VersionText, const char *Part)
{
    return QStringLiteral("Transportdatei mit der Version %1 kann nicht verarbeitet werden. (%2)")
        .arg(VersionText, QLatin1String(Part));
}

} // namespace

void TovkTransImpHeader::Reset()
{
    VersionHigh = 0;
    VersionLow = 0;
    SQL.clear();
    FieldNames.clear();
    ImportMode = -2;
    KeyField.clear();
    RefField.clear();
    RefValue.clear();
    iKatalogModus = 0;
    bUtf8Encoding = false;
    iTextLenLen = 1;
    bStreamBlobs = false;
    TableName.clear();
    OrderBy.clear();
    sErrors.clear();
}

void TovkTransImpHeader::AddError(const QString &Text)
{
    if (!sErrors.isEmpty())
        sErrors += CRLF;
    sErrors += Text;
}

// Tag and version of the identity field; false after recording why they are refused.
bool TovkTransImpHeader::readVersion(const QString &Identity)
{
    // For "OVK   TRP 02.02.000#" the tag is the first 10 characters and versionText is "02.02.";
    // the major number is read from its positions 0 and 1, the minor from 3 and 4.
    const QString tag = Identity.left(10);
    const QString versionText = Identity.mid(10, 6);
    if (tag != tagOvk && tag != tagTavek) {
        AddError(noTransportFileError());
        return false;
    }
    if (!TRP_ToInt(versionText.left(2), VersionHigh)) {
        AddError(
            QStringLiteral("Transportdatei fehlerhaft: Die Version konnte nicht ermittelt werden. (MajorVersion)"));
        return false;
    }
    if (VersionHigh != 2) {
        AddError(cannotProcess(versionText, "MajorVersion"));
        return false;
    }
    if (!TRP_ToInt(versionText.mid(3, 2), VersionLow)) {
        AddError(
            QStringLiteral("Transportdatei fehlerhaft: Die Version konnte nicht ermittelt werden. (MinorVersion) "));
        return false;
    }
    if (VersionLow < 0 || VersionLow > 3) {
        AddError(cannotProcess(versionText, "MinorVersion"));
        return false;
    }
    // Ties each tag to its versions: the TAVEK tag goes with minor 0 and 1, the OVK tag with 2 and
    // 3. Both sides are plain truth values, so a mismatch in either direction is refused.
    if ((tag == tagTavek) != (VersionLow <= 1)) {
        AddError(QStringLiteral("Transportdatei ungültig: Kennung und Version passen nicht zusammen"));
        return false;
    }
    return true;
}

void TovkTransImpHeader::ReadFromReader(TTRP_Reader &Reader)
{
    Reset();
    if (!readVersion(Reader.txtRead(identityLength)))
        return;
    int length = 0;
    // A negative length parses as a number but cannot be read, so it is refused together with
    // unreadable text.
    if (!TRP_ToInt(Reader.txtRead(numberLength), length) || length < 0) {
        AddError(QStringLiteral("Transportdatei fehlerhaft: Die Headerlänge konnte nicht ermittelt werden."));
        return;
    }
    const QString text = Reader.txtRead(length);
    // A header cut short by the end of the file is not parsed: its fields would shift.
    if (text.size() != length) {
        AddError(Reader.txtGetError());
        return;
    }
    ReadFromString(text);
}

// Reads a 10-digit length at Pos and then that many characters. With Pos 0 and a header of 15
// characters, a length of 5 fits and 6 is refused. On an error Pos stays where it was, so the
// fields after it are read from the same place; their values mean nothing, but the header is
// invalid by then.
QString TovkTransImpHeader::readLengthPrefixed(const QString &sHeader, qsizetype &Pos)
{
    int length = 0;
    // A length that reaches past the header text would take the next field's text as its own.
    if (!TRP_ToInt(sHeader.mid(Pos, numberLength), length) || length < 0
        || length > sHeader.size() - Pos - numberLength) {
        AddError(QStringLiteral("Transportdatei fehlerhaft: ungültige Längenangabe"));
        return QString();
    }
    Pos += numberLength;
    const QString text = sHeader.mid(Pos, length);
    Pos += length;
    return text;
}

int TovkTransImpHeader::readIntField(const QString &sHeader, qsizetype &Pos)
{
    // An empty field is an error here, since it holds no digit. After a bad length prefix both
    // errors are recorded, because the empty text that comes back does not convert either.
    int value = 0;
    if (!TRP_ToInt(readLengthPrefixed(sHeader, Pos), value)) {
        AddError(invalidInteger);
        return 0;
    }
    return value;
}

void TovkTransImpHeader::ReadFromString(const QString &sHeader)
{
    qsizetype pos = 0;
    // The record count stands at the start as 10 bare characters; it is the one field without a
    // length prefix.
    const QString countText = sHeader.mid(pos, numberLength);
    pos += numberLength;
    int count = 0;
    // A minus anywhere in the field means no records, even behind padding zeros where TRP_ToInt
    // would refuse it. So "0000000-01" gives 0 records, and "0000000041" gives 42.
    if (countText.contains(u'-'))
        count = -1;
    // The count is the number of records minus one: the largest integer has no count that follows it.
    else if (!TRP_ToInt(countText, count) || count == std::numeric_limits<int>::max()) {
        AddError(invalidInteger);
        count = -1;
    }
    RecCount = count + 1;

    SQL = readLengthPrefixed(sHeader, pos);
    FieldNames = readLengthPrefixed(sHeader, pos);
    ImportMode = readIntField(sHeader, pos);
    Protokoll = readLengthPrefixed(sHeader, pos);
    KeyField = readLengthPrefixed(sHeader, pos);
    RefField = readLengthPrefixed(sHeader, pos);
    RefValue = readLengthPrefixed(sHeader, pos);

    // Tested again although readVersion did so, because ReadFromString is public and can be called
    // with version numbers that the caller has set.
    const bool known = VersionHigh == 2 && VersionLow >= 0 && VersionLow <= 3;
    if (VersionHigh != 2)
        AddError(QStringLiteral("Transportdatei fehlerhaft: nur Version 2 (major) wird unterstuetzt"));
    else if (!known)
        AddError(QStringLiteral("Transportdatei fehlerhaft: nur Versionen 0 .. 3 (ninor) werden unterstuetzt"));
    else
        trp_version = TTRP_Version(VersionLow);

    // The fields that later versions added; an unknown version gets none of them.
    QString encoding;
    // trp_version keeps its earlier value when the version is unknown, so it must not be consulted
    // without known.
    if (known && trp_version >= trp_2_1)
        iKatalogModus = readIntField(sHeader, pos);
    if (known && trp_version >= trp_2_2)
        encoding = readLengthPrefixed(sHeader, pos);
    if (known && trp_version == trp_2_3) {
        iTextLenLen = 2;
        bStreamBlobs = true;
    }
    // The comparison is exact; versions without the field leave encoding empty and the flag false.
    bUtf8Encoding = encoding == QLatin1String("utf8");

    if (IsEmptyText(SQL))
        AddError(QStringLiteral("SQL-Anweisung ist leer"));
    sql_table_name(SQL, 1, false, TableName);
    sql_clause(SQL, QStringLiteral("order by"), false, true, OrderBy);
}

bool atBlockBoundary(TTRP_Reader &Reader)
{
    if (Reader.Eof())
        return true;
    // peek leaves the position alone, so the next ReadFromReader still finds the whole identity
    // field.
    const QString tag = QString::fromLatin1(Reader.peek(tagOvk.size()));
    return tag == tagOvk || tag == tagTavek;
}

QString unreadRecordsError(int Count, const QString &SQL)
{
    return QStringLiteral("Transportdatei fehlerhaft: Nach %1 Datensätzen folgt kein neuer Block").arg(Count) + CRLF
        + SQL;
}

QString noTransportFileError()
{
    return QStringLiteral("Die Datei ist keine gültige Transportdatei.");
}

// The reader's part lives here, next to the fields it copies, so that the reader needs no header of its own.
void TTRP_Reader::GetOptionsFromHeader(const TovkTransImpHeader &Header)
{
    // These settings govern how field values are read, so they must be copied after the header was
    // parsed and before the block's first value.
    bUseUTF8 = Header.bUtf8Encoding;
    iTextLenLen = Header.iTextLenLen;
    bStreamBlobs = Header.bStreamBlobs;
}
