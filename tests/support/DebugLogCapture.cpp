/*
 * Runs a local socket server on its own thread and stores each frame that senders deliver. The
 * constructor blocks until the server has tried to listen; from then on the thread's event loop
 * takes in frames, appends them under the mutex and answers each with one byte. The accessors copy
 * the lists under the same mutex, so a test can read them while frames still arrive.
 */
#include "tests/support/DebugLogCapture.h"

#include "platform/win/winAnsi.h"
#include "platform/win/winDebugChannel.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

// The folder is declared before the variable's guard, so its path exists when the variable is set,
// and the variable is restored before the folder goes.
PrivateRuntimeDir::PrivateRuntimeDir()
    : m_runtimeDir("XDG_RUNTIME_DIR", QFile::encodeName(m_folder.path()))
{
}

PrivateRuntimeDir::~PrivateRuntimeDir() = default;

class DebugLogCapture::Server : public QThread {
public:
    explicit Server(QString path)
        : m_path(std::move(path))
    {
    }

    bool startListening()
    {
        start();
        m_ready.acquire();
        return m_listening;
    }

    void stop()
    {
        quit();
        wait();
    }

    mutable QMutex mutex;
    QList<quint32> kinds;
    QList<QByteArray> messages;

protected:
    void run() override
    {
        QLocalServer server;
        server.setSocketOptions(QLocalServer::UserAccessOption);
        m_listening = server.listen(m_path);
        QObject::connect(&server, &QLocalServer::newConnection, &server, [this, &server] {
            while (QLocalSocket *socket = server.nextPendingConnection())
                serve(socket);
        });
        // Released even when listening failed, or startListening would wait forever; m_listening
        // is written before this and read after the acquire.
        m_ready.release();
        if (m_listening)
            exec();
    }

private:
    void serve(QLocalSocket *socket)
    {
        // Lives as long as the connection's handler: a frame may arrive in pieces, so unfinished
        // bytes wait here for the next readyRead.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            quint32 kind = 0;
            QByteArray data;
            while (takeDebugMonitorFrame(*buffer, kind, data)) {
                {
                    QMutexLocker lock(&mutex);
                    kinds.append(kind);
                    messages.append(data);
                }
                // Sent only once the frame is stored, so a sender that waits for it finds its
                // message in the list.
                socket->write("\1", 1);
            }
        });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }

    QString m_path;
    QSemaphore m_ready;
    bool m_listening = false;
};

DebugLogCapture::DebugLogCapture()
    : m_server(std::make_unique<Server>(debugMonitorSocketPath(QStringLiteral("TAVEK Debug Log"))))
{
    if (!m_server->startListening())
        ADD_FAILURE() << "the test's debug monitor cannot listen";
}

DebugLogCapture::~DebugLogCapture()
{
    m_server->stop();
}

QList<quint32> DebugLogCapture::kinds() const
{
    QMutexLocker lock(&m_server->mutex);
    return m_server->kinds;
}

QList<QByteArray> DebugLogCapture::messages() const
{
    QMutexLocker lock(&m_server->mutex);
    return m_server->messages;
}

QStringList DebugLogCapture::lines() const
{
    QStringList result;
    for (QByteArray message : messages()) {
        if (message.endsWith('\0'))
            message.chop(1);
        result.append(stringFromAnsi(message));
    }
    return result;
}

void DebugLogCapture::clear()
{
    QMutexLocker lock(&m_server->mutex);
    m_server->kinds.clear();
    m_server->messages.clear();
}
