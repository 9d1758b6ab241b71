#include "lib/transport/TrpFileSeries.h"

#include "lib/data/GloParams.h"
#include "lib/files/Md5SideFiles.h"
#include "lib/files/TempCopies.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvFiles.h"
#include "platform/core/Exception.h"
#include "platform/crypto/BackgroundMd5.h"
#include "platform/win/winReplaceFile.h"
#include "platform/win/winTempFiles.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

void setWriterVersion(TTRP_Writer &Writer, TTRP_Version Version)
{
    Writer.bUseUTF8 = Version >= trp_2_2;
    Writer.bStreamBlobs = Version == trp_2_3;
    Writer.iTextLenLen = Version == trp_2_3 ? 2 : 1;
}

TrpFileSeries::~TrpFileSeries()
{
    drop();
}

bool TrpFileSeries::open(const QString &FileName, bool bAppend, TTRP_Version Version, QString &Error, bool bReplace)
{
    drop();
    m_target = FileName;
    m_work = FileName;
    QString original = FileName;
    if (!bAppend && !bReplace && FileExists(FileName)) {
        Error = QStringLiteral("Datei '%1' existiert schon").arg(FileName);
        return false;
    }
    if (!copyFileToTempPathInit(m_work, original, bAppend, false)) {
        Error = gloText(QStringLiteral("GloError"));
        return false;
    }
    m_temp = createTempFile(QFileInfo(m_work).absolutePath(), QStringLiteral("$"), QStringLiteral(".tmp"));
    if (m_temp.isEmpty()) {
        Error = QStringLiteral("Datei '%1' kann nicht angelegt werden. %2")
                    .arg(m_work, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (bAppend && FileExists(m_work) && !FileCopy(m_work, m_temp, false)) {
        Error = QStringLiteral("Datei '%1' kann nicht kopiert werden. %2").arg(m_work, LastWinErrorText());
        drop();
        return false;
    }
    if (!bAppend || !FileExists(m_work)) {
        m_digest = std::make_unique<ovkCrypto::BackgroundMd5>();
        m_writer.digest = m_digest.get();
    }
    m_writer.setFileName(m_temp);
    m_writer.bAppend = true;
    setWriterVersion(m_writer, Version);
    try {
        m_writer.Open();
    } catch (const Exception &e) {
        Error = e.message();
        drop();
        return false;
    }
    return true;
}

bool TrpFileSeries::commit(QString &Error)
{
    m_writer.Close();
    if (m_temp.isEmpty()) {
        Error = QStringLiteral("Die Transportdatei ist nicht geöffnet");
        return false;
    }
    // The old side file would not match the new file for a moment; without it the file is merely unchecked. It
    // comes back when the file stays as it was.
    const QString side = md5FileName(m_work);
    QFile oldSide(side);
    const QByteArray oldDigest = oldSide.open(QIODevice::ReadOnly) ? oldSide.readAll() : QByteArray();
    const bool hadSide = oldSide.isOpen();
    oldSide.close();
    FileDelete(side);
    const FileReplaceOutcome outcome = replaceFileByTemp(m_temp, m_work);
    m_temp.clear();
    if (!outcome.ok()) {
        if (hadSide && oldSide.open(QIODevice::WriteOnly))
            oldSide.write(oldDigest);
        Error = QStringLiteral("Datei '%1' kann nicht ersetzt werden. %2").arg(m_work, outcome.reason);
        return false;
    }
    QString finalName = m_work;
    if (!copyFileFromTempPath(finalName, m_target)) {
        Error = QStringLiteral("Datei '%1' kann nicht zurückkopiert werden. %2").arg(m_target, LastWinErrorText());
        return false;
    }
    const bool sideWritten = m_digest ? writeMd5Side(finalName, takeDigest()) : writeMd5File(finalName);
    if (!sideWritten) {
        Error = QStringLiteral("Die MD5-Datei zu '%1' kann nicht geschrieben werden").arg(finalName);
        return false;
    }
    return true;
}

QByteArray TrpFileSeries::takeDigest()
{
    m_writer.digest = nullptr;
    const QByteArray digest = m_digest->result();
    m_digest.reset();
    return digest;
}

void TrpFileSeries::drop()
{
    m_writer.Close();
    m_writer.digest = nullptr;
    m_digest.reset();
    if (!m_temp.isEmpty())
        QFile::remove(m_temp);
    m_temp.clear();
}
