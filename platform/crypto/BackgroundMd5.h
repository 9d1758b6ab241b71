#pragma once

// The MD5 digest of bytes handed over piece by piece, computed on a thread of its own while the caller goes on
// writing: a file's side digest without reading the file back.

#include "platform/crypto/ovkCrypto.h"

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace ovkCrypto {

class BackgroundMd5 {
public:
    BackgroundMd5();
    // Waits for the pieces handed over.
    ~BackgroundMd5();
    BackgroundMd5(const BackgroundMd5 &) = delete;
    BackgroundMd5 &operator=(const BackgroundMd5 &) = delete;

    // The piece is shared, not copied; the caller may change its own copy afterwards.
    void add(const QByteArray &Piece);
    // The 16 digest bytes of every piece in order; waits for them. Nothing may be added afterwards.
    QByteArray result();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_pieces;
    bool m_finished = false;
    Md5Context m_md5;
    std::thread m_worker;
};

} // namespace ovkCrypto
