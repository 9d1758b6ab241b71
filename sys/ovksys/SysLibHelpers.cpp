/*
 * Independent helpers without shared state: they probe and delete files, read and write ini
 * values, and decode or wipe text.
 */
#include "sys/ovksys/SysLibHelpers.h"

#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvFiles.h"
#include "platform/win/winAnsi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

#include <fcntl.h>
#include <unistd.h>

bool FileIsWritableExclusive(const QString &FileName)
{
    if (!QFile::exists(FileName))
        return true;
    // Opened for writing as well, because a write lock is refused on a descriptor that is
    // read-only.
    const int fd = ::open(QFile::encodeName(FileName).constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    // An open-file-description lock conflicts with every other lock on the file, also with one of this process.
    struct flock lock { };
    // l_start and l_len stay zero from the initialiser; counted from SEEK_SET, a length of zero
    // covers the whole file, however long.
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // F_OFD_SETLK does not wait: a conflicting lock makes it fail at once. Closing the descriptor
    // drops the lock just taken.
    const bool free = ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
    ::close(fd);
    return free;
}

bool WriteIniInt(const QString &File, const QString &Section, const QString &Key, int Value)
{
    return writeIni(File, Section, Key, QString::number(Value), true);
}

QString AnsiBufferToStr(const char *Buffer)
{
    if (!Buffer)
        return QString();
    // Wraps the caller's bytes without copying, so Buffer must stay valid until the decoding below
    // is done.
    const QByteArray bytes = QByteArray::fromRawData(Buffer, qsizetype(std::strlen(Buffer)));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    return stringFromAnsi(bytes);
}

void zeroText(QString &Text)
{
    if (Text.isDetached() && !Text.isEmpty())
        std::memset(static_cast<void *>(Text.data()), 0, size_t(Text.size()) * sizeof(QChar));
}

bool DeleteFilesByMask(const QString &Dir, const QString &Mask)
{
    QStringList files;
    ListFiles(Mask, Dir, files);
    bool all = true;
    for (const QString &name : files) {
        // A failed deletion is remembered, but the remaining files are still tried.
        if (!FileDelete(QDir(Dir).filePath(QFileInfo(name).fileName())))
            all = false;
    }
    return all;
}

bool IsOracleConnIni(const QString &FileName)
{
    // With both keys absent the defaults make this true.
    return !readIniBool(FileName, QStringLiteral("Login"), QStringLiteral("UseUdl"), false)
        && readIniBool(FileName, QStringLiteral("Login"), QStringLiteral("Oracle"), true);
}
