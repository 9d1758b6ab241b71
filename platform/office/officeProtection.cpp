/*
 * Puts a password-based edit lock into a Word file's settings part. protectWordFile follows the
 * package's relationships to the main document and from there to the settings, replaces the
 * documentProtection element in the parsed tree and writes the part back. The hash from
 * protectionHash, the salt and the number of rounds go into that element together, since a
 * password can only be checked later by repeating the same calculation. Nothing reaches the file
 * before the final save, so an error on the way leaves it as it was.
 */
#include "platform/office/officeProtection.h"

#include "platform/office/oleError.h"
#include "platform/office/ooxmlPackage.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QtEndian>

namespace {

// Used for the calculation and also written as the spinCount attribute; the two must agree, or the
// right password no longer matches.
constexpr int SpinCount = 100000;

// The children of w:settings that come before w:documentProtection, in the schema's order.
const QStringList SettingsOrder { QStringLiteral("writeProtection"), QStringLiteral("view"), QStringLiteral("zoom"),
    QStringLiteral("removePersonalInformation"), QStringLiteral("removeDateAndTime"),
    QStringLiteral("doNotDisplayPageBoundaries"), QStringLiteral("displayBackgroundShape"),
    QStringLiteral("printPostScriptOverText"), QStringLiteral("printFractionalCharacterWidth"),
    QStringLiteral("printFormsData"), QStringLiteral("embedTrueTypeFonts"), QStringLiteral("embedSystemFonts"),
    QStringLiteral("saveSubsetFonts"), QStringLiteral("saveFormsData"), QStringLiteral("mirrorMargins"),
    QStringLiteral("alignBordersAndEdges"), QStringLiteral("bordersDoNotSurroundHeader"),
    QStringLiteral("bordersDoNotSurroundFooter"), QStringLiteral("gutterAtTop"), QStringLiteral("hideSpellingErrors"),
    QStringLiteral("hideGrammaticalErrors"), QStringLiteral("activeWritingStyle"), QStringLiteral("proofState"),
    QStringLiteral("formsDesign"), QStringLiteral("attachedTemplate"), QStringLiteral("linkStyles"),
    QStringLiteral("stylePaneFormatFilter"), QStringLiteral("stylePaneSortMethod"), QStringLiteral("documentType"),
    QStringLiteral("mailMerge"), QStringLiteral("revisionView"), QStringLiteral("trackRevisions"),
    QStringLiteral("doNotTrackMoves"), QStringLiteral("doNotTrackFormatting"), QStringLiteral("documentProtection") };

// Form fields (2) and also a value outside 0 to 3 end in the default branch and give "forms".
QString editKind(int type)
{
    switch (type) {
    case wdAllowOnlyRevisions:
        return QStringLiteral("trackedChanges");
    case wdAllowOnlyComments:
        return QStringLiteral("comments");
    case wdAllowOnlyReading:
        return QStringLiteral("readOnly");
    default:
        return QStringLiteral("forms");
    }
}

// The generator fills 32-bit words, so the 16 bytes are four of them; another length must stay a
// multiple of 4, or the last bytes remain uninitialized.
QByteArray randomSalt()
{
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    return salt;
}

} // namespace

// The first hash covers the salt followed by the password; each round then hashes the previous 64
// raw bytes and the round number. Only the final result becomes base64, 88 characters. With a
// spinCount of 0 the first hash is the result; a negative one would turn into a huge unsigned
// number of rounds.
QByteArray protectionHash(const QString &password, const QByteArray &salt, int spinCount)
{
    // Two bytes for each UTF-16 unit, without the terminating zero, which must not enter the hash.
    QByteArray utf16(reinterpret_cast<const char *>(password.utf16()), password.size() * 2);
    // The hash needs the low byte first whatever the machine, so that the same password gives the
    // same value everywhere.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian)
        for (qsizetype i = 0; i + 1 < utf16.size(); i += 2)
            std::swap(utf16[i], utf16[i + 1]);
    QByteArray hash = QCryptographicHash::hash(QByteArray(salt + utf16), QCryptographicHash::Sha512);
    for (quint32 round = 0; round < quint32(spinCount); ++round) {
        char counter[4];
        // Rounds count from 0, low byte first: round 1 appends the bytes 01 00 00 00.
        qToLittleEndian(round, counter);
        hash = QCryptographicHash::hash(QByteArray(hash + QByteArray(counter, 4)), QCryptographicHash::Sha512);
    }
    return hash.toBase64();
}

void protectWordFile(const QString &fileName, const QString &password, int type)
{
    // Only the suffix is tested here; a file with other content under that suffix fails when its
    // parts are read.
    if (!isOoxmlWordFile(fileName))
        throw EOleException(
            QStringLiteral("Das Dokument ") + fileName + QStringLiteral(" kann nicht geschützt werden."));
    OoxmlPackage package(fileName);
    const QString documentPart = package.relatedPart(QString(), QStringLiteral("officeDocument"));
    const QString settingsPart = package.relatedPart(documentPart, QStringLiteral("settings"));
    QDomDocument settings = package.part(settingsPart);
    QDomElement root = settings.documentElement();
    // A protection set before, perhaps with another kind of hash, gives way to the new one.
    const QDomElement previous = ooxmlChild(root, QStringLiteral("documentProtection"));
    // Without the removal ooxmlEnsureChild would hand back the old element, and attributes that
    // are not set below would survive beside the new hash.
    if (!previous.isNull())
        root.removeChild(previous);
    QDomElement protection = ooxmlEnsureChild(root, QStringLiteral("documentProtection"), SettingsOrder);
    const QByteArray salt = randomSalt();
    ooxmlSetAttribute(protection, QStringLiteral("edit"), editKind(type));
    ooxmlSetAttribute(protection, QStringLiteral("enforcement"), QStringLiteral("1"));
    ooxmlSetAttribute(protection, QStringLiteral("algorithmName"), QStringLiteral("SHA-512"));
    // The hash takes the raw salt bytes; their base64 form is only for the saltValue attribute.
    ooxmlSetAttribute(
        protection, QStringLiteral("hashValue"), QString::fromLatin1(protectionHash(password, salt, SpinCount)));
    ooxmlSetAttribute(protection, QStringLiteral("saltValue"), QString::fromLatin1(salt.toBase64()));
    ooxmlSetAttribute(protection, QStringLiteral("spinCount"), QString::number(SpinCount));
    package.setPart(settingsPart, settings);
    package.save();
}
