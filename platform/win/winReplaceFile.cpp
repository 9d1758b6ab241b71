#include "platform/win/winReplaceFile.h"

#include "platform/win/winTempFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QString systemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// The permissions of the file at the name (through a link; no set-id bits), else those a new file gets.
mode_t modeFor(const QString &fileName)
{
    struct stat info { };
    if (stat(native(fileName).constData(), &info) == 0)
        return info.st_mode & 0777;
    // Reading the umask means setting it; everything runs on one thread.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

FileReplaceOutcome replaceFileByWriter(const QString &fileName, const FileWriter &writer)
{
    const QString temp
        = createTempFile(QFileInfo(fileName).absolutePath(), QStringLiteral("$"), QStringLiteral(".tmp"));
    if (temp.isEmpty())
        return { FileReplaceOutcome::NoTempFile, systemText(errno) };
    const QString error = writer(temp);
    if (!error.isEmpty()) {
        unlink(native(temp).constData());
        return { FileReplaceOutcome::Writing, error };
    }
    return replaceFileByTemp(temp, fileName);
}

FileReplaceOutcome replaceFileByTemp(const QString &temp, const QString &fileName)
{
    // The writer may have put a file of its own in the temporary file's place: the mode goes on that one.
    if (chmod(native(temp).constData(), modeFor(fileName)) != 0
        || std::rename(native(temp).constData(), native(fileName).constData()) != 0) {
        const int code = errno;
        unlink(native(temp).constData());
        return { FileReplaceOutcome::Replacing, systemText(code) };
    }
    return {};
}
