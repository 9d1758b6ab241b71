/*
 * Hashes pieces on a worker thread fed through a queue: add() appends under the mutex, run() takes
 * pieces off in order, and result() sets the finish flag, joins the thread and reads the digest.
 */
#include "platform/crypto/BackgroundMd5.h"

namespace ovkCrypto {

BackgroundMd5::BackgroundMd5()
    : m_worker([this] { run(); })
{
}

BackgroundMd5::~BackgroundMd5()
{
    result();
}

void BackgroundMd5::add(const QByteArray &Piece)
{
    if (Piece.isEmpty())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_pieces.push_back(Piece);
    }
    m_changed.notify_one();
}

QByteArray BackgroundMd5::result()
{
    // Already joined, as when the destructor runs after result(): the digest was given out before.
    if (!m_worker.joinable())
        return QByteArray();
    {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_changed.notify_one();
    m_worker.join();
    return m_md5.result();
}

void BackgroundMd5::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_finished || !m_pieces.empty(); });
        // An empty queue here means finished; pieces still waiting are hashed first.
        if (m_pieces.empty())
            return;
        const QByteArray piece = std::move(m_pieces.front());
        m_pieces.pop_front();
        // Hashing runs unlocked so that add() need not wait for it.
        lock.unlock();
        m_md5.addData(piece);
        lock.lock();
    }
}

} // namespace ovkCrypto
