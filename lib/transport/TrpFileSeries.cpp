/*
 * Writes a transport file into a temporary file beside the working target and swaps it in on
 * commit. open settles the working name, the temporary file and the writer's settings; the caller
 * then writes through writer(), and commit or drop ends the series. A non-empty m_temp marks a
 * series as open: commit refuses without it, and drop removes the file it names. The state of the
 * target that open notes is compared again in commit, which catches a second run on the same name.
 */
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
#include <sys/stat.h>

void setWriterVersion(TTRP_Writer &Writer, TTRP_Version Version)
{
    // 2.1 gives no UTF-8 and width 1, 2.2 gives UTF-8 and width 1, 2.3 gives UTF-8, width 2 and
    // BLOB streams.
    Writer.bUseUTF8 = Version >= trp_2_2;
    Writer.bStreamBlobs = Version == trp_2_3;
    Writer.iTextLenLen = Version == trp_2_3 ? 2 : 1;
}

TrpFileSeries::TargetState TrpFileSeries::targetState(const QString &FileName)
{
    struct stat info { };
    // Any failure of stat counts as a missing file, so a target that appears after open no longer
    // equals the noted state.
    if (stat(QFile::encodeName(FileName).constData(), &info) != 0)
        return {};
    return { true, qint64(info.st_ino), qint64(info.st_size),
        qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec };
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
    m_replace = bReplace && !bAppend;
    // Noted before the copy below, so that a write by another run during the copying also shows up
    // in commit.
    m_found = targetState(m_work);
    if (bAppend && FileExists(m_work) && !FileCopy(m_work, m_temp, false)) {
        Error = QStringLiteral("Datei '%1' kann nicht kopiert werden. %2").arg(m_work, LastWinErrorText());
        drop();
        return false;
    }
    // Only a file that starts empty passes through the writer in full and can be hashed on the
    // way; appending to a missing file counts as that case too.
    if (!bAppend || !FileExists(m_work)) {
        m_digest = std::make_unique<ovkCrypto::BackgroundMd5>();
        m_writer.digest = m_digest.get();
    }
    m_writer.setFileName(m_temp);
    // The temporary file exists already, empty or holding the copy, so the writer appends in both
    // cases.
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
    // Another run committed into the same name since open: its file stays, this run fails.
    if (!m_replace && targetState(m_work) != m_found) {
        Error
            = QStringLiteral("Datei '%1' wurde während des Exports von einem anderen Vorgang geschrieben").arg(m_work);
        drop();
        return false;
    }
    // The old side file would not match the new file for a moment; without it the file is merely unchecked. It
    // comes back when the file stays as it was.
    const QString side = md5FileName(m_work);
    QFile oldSide(side);
    const QByteArray oldDigest = oldSide.open(QIODevice::ReadOnly) ? oldSide.readAll() : QByteArray();
    // Tells an empty side file, which must come back, from a missing one.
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
    // The writer holds a bare pointer to the digest, so it is unhooked before the object goes.
    m_writer.digest = nullptr;
    const QByteArray digest = m_digest->result();
    m_digest.reset();
    return digest;
}

void TrpFileSeries::drop()
{
    // The writer is closed first because it may still feed the digest and hold the file that is
    // removed below; without an open series nothing is removed.
    m_writer.Close();
    m_writer.digest = nullptr;
    m_digest.reset();
    if (!m_temp.isEmpty())
        QFile::remove(m_temp);
    m_temp.clear();
}
