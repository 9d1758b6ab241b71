#include "sys/ovksys/SysLibHelpers.h"

#include "lib/foundation/qzvFiles.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

bool FileIsWritableExclusive(const QString &FileName)
{
    if (!QFile::exists(FileName))
        return true;
    const int fd = ::open(QFile::encodeName(FileName).constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    // An open-file-description lock conflicts with every other lock on the file, also with one of this process.
    struct flock lock { };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool free = ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
    ::close(fd);
    return free;
}

bool WriteIniInt(const QString &File, const QString &Section, const QString &Key, int Value)
{
    return writeIni(File, Section, Key, QString::number(Value), true);
}
