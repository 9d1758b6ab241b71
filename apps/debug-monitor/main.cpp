// A small debug monitor: listens under the title "TAVEK Debug Log" and prints every line that arrives.

#include "lib/foundation/QtTranslation.h"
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

// The lines carry texts from records and files, and the terminal would obey an escape sequence among them (title,
// clearing, clipboard): a control character is shown as its picture, a C1 one as the replacement character.
void showControls(QString &line)
{
    for (QChar &c : line) {
        const char16_t u = c.unicode();
        if (u == u'\t' || u == u'\n')
            continue;
        if (u < 0x20)
            c = QChar(char16_t(0x2400 + u));
        else if (u == 0x7F)
            c = QChar(char16_t(0x2421));
        else if (u >= 0x80 && u <= 0x9F)
            c = QChar(QChar::ReplacementCharacter);
    }
}

void print(const QByteArray &data)
{
    QByteArray text = data;
    if (text.endsWith('\0'))
        text.chop(1);
    QString line = stringFromAnsi(text);
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    showControls(line);
    const QByteArray out = line.toUtf8() + '\n';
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
