#pragma once

#include "tests/support/ScopedEnv.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Points $XDG_RUNTIME_DIR to a fresh private folder while it lives, so that no debug monitor of the
// developer's session is found (and none is disturbed).
class PrivateRuntimeDir {
public:
    PrivateRuntimeDir();
    ~PrivateRuntimeDir();
    PrivateRuntimeDir(const PrivateRuntimeDir &) = delete;
    PrivateRuntimeDir &operator=(const PrivateRuntimeDir &) = delete;

    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    ScopedEnv m_runtimeDir;
};

// A debug monitor inside the test process, listening in a private runtime folder under the monitor's title.
// Every message that arrives is kept. It answers from its own thread, so a sender that waits for the answer
// does not block the test; once a send has returned, its message is here.
class DebugLogCapture {
public:
    DebugLogCapture();
    ~DebugLogCapture();

    // The message kinds and data as sent; the data ends with its terminating NUL.
    QList<quint32> kinds() const;
    QList<QByteArray> messages() const;
    // The messages as text, without the NUL.
    QStringList lines() const;
    void clear();

private:
    class Server;
    PrivateRuntimeDir m_runtimeDir;
    std::unique_ptr<Server> m_server;
};
