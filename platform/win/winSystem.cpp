#include "platform/win/winSystem.h"

#include <QFile>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace {

std::optional<bool> &debuggerOverride()
{
    static std::optional<bool> value;
    return value;
}

// The tracer's process id from /proc/self/status; 0 when nobody traces us.
qint64 tracerPid()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    static const QByteArray key = QByteArrayLiteral("TracerPid:");
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().toLongLong();
    }
    return 0;
}

} // namespace

bool isDebuggerPresent()
{
    if (debuggerOverride())
        return *debuggerOverride();
    return tracerPid() != 0;
}

void overrideDebuggerPresent(std::optional<bool> present)
{
    debuggerOverride() = present;
}

QString userName()
{
    if (const passwd *entry = getpwuid(getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

QString computerName()
{
    return QSysInfo::machineHostName();
}

void cacheLocalTimeZone()
{
    // ":/etc/localtime" is the same zone as an unset TZ, but glibc reads the file only once.
    if (!qEnvironmentVariableIsSet("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}
