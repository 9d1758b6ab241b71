// A small debug monitor: listens under the title "TAVEK Debug Log" and prints every line that arrives.

#include "lib/foundation/QtTranslation.h"
#include "platform/core/ControlPictures.h"
#include "platform/win/winAnsi.h"
#include "platform/win/winDebugChannel.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

#include <cstdio>
#include <memory>

namespace {

const QString kTitle = QStringLiteral("TAVEK Debug Log");
// Larger messages are not debug lines; the sender is dropped rather than buffered without end.
constexpr quint32 kMaxMessageSize = 64 * 1024 * 1024;

void print(const QByteArray &data)
{
    QByteArray text = data;
    if (text.endsWith('\0'))
        text.chop(1);
    // The lines carry texts from records and files: the terminal must not obey what they hold.
    const QByteArray out = withControlPictures(stringFromAnsi(text)).toUtf8() + '\n';
    std::fwrite(out.constData(), 1, out.size(), stdout);
    std::fflush(stdout);
}

bool tooLarge(const QByteArray &buffer)
{
    return buffer.size() >= kDebugMonitorHeaderSize
        && qFromLittleEndian<quint32>(buffer.constData() + 4) > kMaxMessageSize;
}

void serve(QLocalSocket *socket)
{
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
        buffer->append(socket->readAll());
        quint32 kind = 0;
        QByteArray data;
        while (takeDebugMonitorFrame(*buffer, kind, data)) {
            print(data);
            socket->write("\1", 1);
        }
        if (tooLarge(*buffer))
            socket->abort();
    });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
}

bool monitorListens(const QString &path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    return probe.waitForConnected(1000);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    installGermanQtTranslation();
    const QString path = debugMonitorSocketPath(kTitle);
    if (path.isEmpty()) {
        std::fprintf(stderr, "no private folder for the monitor's socket\n");
        return 1;
    }
    // A running monitor keeps its name (listening would take it over); a socket file left by one that has
    // ended is removed.
    if (monitorListens(path)) {
        std::fprintf(stderr, "a monitor already listens on %s\n", qPrintable(path));
        return 1;
    }
    QLocalServer::removeServer(path);
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server.listen(path)) {
        std::fprintf(stderr, "cannot listen on %s: %s\n", qPrintable(path), qPrintable(server.errorString()));
        return 1;
    }
    std::fprintf(stderr, "listening on %s\n", qPrintable(path));
    QObject::connect(&server, &QLocalServer::newConnection, &server, [&server] {
        while (QLocalSocket *socket = server.nextPendingConnection())
            serve(socket);
    });
    return app.exec();
}
