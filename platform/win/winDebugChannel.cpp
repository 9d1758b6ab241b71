#include "platform/win/winDebugChannel.h"

#include "platform/win/winTempFiles.h"

#include <QDir>
#include <QLocalSocket>
#include <QtEndian>

#include <memory>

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
    const QString path = debugMonitorSocketPath(title);
    if (c.socket && c.path == path && isAlive(*c.socket))
        return c.handle;
    drop(c);
    if (path.isEmpty() || !QFile::exists(path))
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
