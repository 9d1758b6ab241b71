#include "platform/win/winDebugChannel.h"

#include "platform/win/winTempFiles.h"

#include <QDir>
#include <QLocalSocket>
#include <QtEndian>

#include <chrono>
#include <memory>

#include <sys/stat.h>

namespace {

// A monitor that does not answer within this time is taken as gone, so a hung monitor cannot stall us for good.
constexpr int kAnswerTimeoutMs = 2000;
constexpr int kConnectTimeoutMs = 1000;

// The runtime folder only when nobody else can reach it: a socket there would receive every message.
QString privateFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return runtime;
    return privateTempFolder();
}

struct Connection {
    std::unique_ptr<QLocalSocket> socket;
    QString path;
    qint64 handle = 0;
};

Connection &connection()
{
    static Connection current;
    return current;
}

// Notices a monitor that has closed its end since the last message.
bool isAlive(QLocalSocket &socket)
{
    if (socket.state() != QLocalSocket::ConnectedState)
        return false;
    socket.waitForReadyRead(0);
    socket.readAll();
    return socket.state() == QLocalSocket::ConnectedState;
}

void drop(Connection &c)
{
    if (c.socket)
        c.socket->abort();
    c.socket.reset();
    c.handle = 0;
}

// The debug channel asks before every line it might send; working out the folder costs a few system calls, so
// the answer is kept for a second and for the environment it came from. A monitor started meanwhile is still
// found by the next line: only the socket file is looked for then.
struct SocketPathCache {
    bool known = false;
    QByteArray runtimeDir;
    QByteArray tmpDir;
    QString title;
    QString path;
    std::chrono::steady_clock::time_point workedOut;
};

const QString &socketPathNow(const QString &title)
{
    thread_local SocketPathCache cache;
    const auto now = std::chrono::steady_clock::now();
    QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    QByteArray tmpDir = qgetenv("TMPDIR");
    if (!cache.known || now - cache.workedOut >= std::chrono::seconds(1) || runtimeDir != cache.runtimeDir
        || tmpDir != cache.tmpDir || title != cache.title) {
        cache.path = debugMonitorSocketPath(title);
        cache.runtimeDir = std::move(runtimeDir);
        cache.tmpDir = std::move(tmpDir);
        cache.title = title;
        cache.workedOut = now;
        cache.known = true;
    }
    return cache.path;
}

bool socketFileExists(const QString &path)
{
    struct stat info { };
    return lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

QString debugMonitorSocketPath(const QString &title)
{
    const QString folder = privateFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + title;
}

qint64 findDebugMonitor(const QString &title)
{
    static qint64 lastHandle = 0;
    Connection &c = connection();
    const QString &path = socketPathNow(title);
    if (c.socket && c.path == path && isAlive(*c.socket))
        return c.handle;
    drop(c);
    // The folder's privacy is checked afresh before anything is sent there.
    if (path.isEmpty() || !socketFileExists(path) || debugMonitorSocketPath(title) != path)
        return 0;
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(path, QIODevice::ReadWrite);
    if (!socket->waitForConnected(kConnectTimeoutMs))
        return 0;
    c.socket = std::move(socket);
    c.path = path;
    c.handle = ++lastHandle;
    return c.handle;
}

void sendDebugMonitorMessage(qint64 handle, quint32 kind, const QByteArray &data)
{
    Connection &c = connection();
    if (handle <= 0 || handle != c.handle || !c.socket)
        return;
    QLocalSocket &socket = *c.socket;
    socket.write(debugMonitorFrame(kind, data));
    bool answered = true;
    while (answered && socket.bytesToWrite() > 0)
        answered = socket.waitForBytesWritten(kAnswerTimeoutMs);
    while (answered && socket.bytesAvailable() < 1)
        answered = socket.waitForReadyRead(kAnswerTimeoutMs);
    if (answered)
        socket.read(1);
    else
        drop(c);
}

QByteArray debugMonitorFrame(quint32 kind, const QByteArray &data)
{
    QByteArray frame(kDebugMonitorHeaderSize, Qt::Uninitialized);
    qToLittleEndian<quint32>(kind, frame.data());
    qToLittleEndian<quint32>(quint32(data.size()), frame.data() + 4);
    return frame + data;
}

bool takeDebugMonitorFrame(QByteArray &buffer, quint32 &kind, QByteArray &data)
{
    if (buffer.size() < kDebugMonitorHeaderSize)
        return false;
    const auto size = qFromLittleEndian<quint32>(buffer.constData() + 4);
    if (quint64(buffer.size()) < kDebugMonitorHeaderSize + quint64(size))
        return false;
    kind = qFromLittleEndian<quint32>(buffer.constData());
    data = buffer.mid(kDebugMonitorHeaderSize, size);
    buffer.remove(0, kDebugMonitorHeaderSize + size);
    return true;
}
