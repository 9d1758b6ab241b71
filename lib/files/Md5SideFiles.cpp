/*
 * Computes MD5 digests, stores them as text beside the file and compares them on request. Both
 * writers end in one helper that saves the hex text, and the two readers find it again because
 * they derive the same name through md5FileName.
 */
#include "lib/files/Md5SideFiles.h"

#include "lib/foundation/FileNames.h"
#include "lib/foundation/HexText.h"
#include "lib/foundation/qzvCipher.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/LineBreak.h"
#include "platform/core/WholeFileSave.h"

QString md5FileName(const QString &FileName)
{
    const QString name = strTrim(FileName);
    // The test lets a caller pass either name: a.txt gives a.txt.md5, while a.txt.md5 gives itself
    // and not a.txt.md5.md5.
    if (GetFileExtNoDot(name).compare(QLatin1String("md5"), Qt::CaseInsensitive) == 0)
        return name;
    return name + QStringLiteral(".md5");
}

namespace {

bool writeMd5Text(const QString &FileName, const QByteArray &digest)
{
    return saveWholeFile(md5FileName(FileName), digest);
}

} // namespace

bool writeMd5File(const QString &FileName)
{
    const QByteArray digest = MD5File(FileName).toLatin1();
    return writeMd5Text(FileName, digest);
}

bool writeMd5Side(const QString &FileName, const QByteArray &Digest)
{
    return writeMd5Text(FileName, upperHex(Digest).toLatin1());
}

bool CheckFileMd5(const QString &FileName)
{
    const QString side = md5FileName(FileName);
    if (!FileExists(side))
        return true;
    const QString computed = MD5File(FileName);
    QString stored;
    FileReadText(side, stored);
    if (computed.compare(stored, Qt::CaseInsensitive) == 0)
        return true;
    ShowError(QStringLiteral("Die Datei-Überprüfung von ") + CRLF + FileName + QStringLiteral(" mit") + CRLF + side
        + QStringLiteral(" ist fehlgeschlagen.") + CRLF + CRLF
        + QStringLiteral("Die Datei ist beschädigt. Der Import kann nicht durchgeführt werden.") + CRLF
        + QStringLiteral("Hash berechnet: ") + computed + CRLF + QStringLiteral("Hash MD5-Datei: ") + stored + CRLF);
    return false;
}

QString getFileMd5(const QString &FileName, bool bForce)
{
    const QString side = md5FileName(FileName);
    // Without bForce the stored text is returned as it stands, with no digest computed or
    // compared, so it describes the file as it was when the side file was written.
    if (bForce || !FileExists(side))
        return MD5File(FileName);
    return FileToStr(side);
}
