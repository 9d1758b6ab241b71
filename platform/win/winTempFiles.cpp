#include "platform/win/winTempFiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

bool isPrivateFolder(const QString &path)
{
    // Behind a trailing "/" or "/." the system follows a link: the link itself is what has to be checked.
    QString name = path;
    while (name.size() > 1 && (name.endsWith(u'/') || name.endsWith(QLatin1String("/."))))
        name.chop(1);
    struct stat info { };
    return lstat(QFile::encodeName(name).constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid()
        && (info.st_mode & 077) == 0;
}

namespace {

// The system's temporary folder for the $TMPDIR it came from: resolving it walks the path's links, and the debug
// channel asks for the folder with every line it might send.
QString systemTempPath()
{
    thread_local QString forTmpDir;
    thread_local QString resolved;
    const QString tmpDir = qEnvironmentVariable("TMPDIR");
    if (resolved.isEmpty() || tmpDir != forTmpDir) {
        resolved = QDir::tempPath();
        forTmpDir = tmpDir;
    }
    return resolved;
}

} // namespace

QString privateTempFolder()
{
    const QString folder = systemTempPath() + QStringLiteral("/tavek-") + QString::number(getuid());
    if (isPrivateFolder(folder))
        return folder;
    mkdir(QFile::encodeName(folder).constData(), 0700);
    return isPrivateFolder(folder) ? folder : QString();
}

QString createTempFile(const QString &dir, const QString &prefix, const QString &suffix, int *fd)
{
    // No folder (the private one refused) is no reason to put the file into the working folder.
    if (dir.isEmpty()) {
        errno = ENOENT;
        return QString();
    }
    QString base = dir;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QByteArray name = QFile::encodeName(base + prefix + QStringLiteral("XXXXXX") + suffix);
    const QByteArray suffixBytes = QFile::encodeName(suffix);
    const int handle = mkstemps(name.data(), int(suffixBytes.size()));
    if (handle < 0)
        return QString();
    if (fd)
        *fd = handle;
    else
        close(handle);
    return QFile::decodeName(name);
}
