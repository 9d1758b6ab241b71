/*
 * Keeps the stream's bytes in a nameless file that is reached only through m_handle. The
 * constructor makes the file and opens the device. Reads and writes then work at QIODevice's own
 * pos(), so the descriptor's file offset plays no part. Closing gives up the handle, and with it
 * the data.
 */
#include "platform/win/ovkTmpStream.h"

#include "platform/core/Exception.h"
#include "platform/win/winTempFiles.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The open handle of a new file in the private temporary folder, its name already removed; -1 when none can be
// made.
int openAnonymousTempFile()
{
    int handle = -1;
    const QString name = createTempFile(privateTempFolder(), QStringLiteral("DA"), QStringLiteral(".tmp"), &handle);
    if (name.isEmpty())
        return -1;
    // The kernel keeps the file's data until the last descriptor on it is closed, so the handle
    // stays usable without the name.
    unlink(QFile::encodeName(name).constData());
    return handle;
}

} // namespace

TovkTmpStream::TovkTmpStream(QObject *parent)
    : QIODevice(parent)
    , m_handle(openAnonymousTempFile())
{
    if (m_handle < 0)
        throw EovkException(QStringLiteral("Unable to create temporary file"));
    QIODevice::open(ReadWrite | Unbuffered);
}

TovkTmpStream::~TovkTmpStream()
{
    close();
}

qint64 TovkTmpStream::size() const
{
    struct stat info { };
    return m_handle >= 0 && fstat(m_handle, &info) == 0 ? qint64(info.st_size) : 0;
}

bool TovkTmpStream::open(OpenMode mode)
{
    // The handle is -1 after close(), so reopening then fails.
    return m_handle >= 0 && QIODevice::open(mode | Unbuffered);
}

void TovkTmpStream::close()
{
    QIODevice::close();
    if (m_handle >= 0)
        ::close(m_handle);
    m_handle = -1;
}

qint64 TovkTmpStream::readData(char *data, qint64 maxSize)
{
    // A signal can interrupt the call before any byte moves; only that case is retried.
    qint64 done;
    do
        done = pread(m_handle, data, size_t(maxSize), off_t(pos()));
    while (done < 0 && errno == EINTR);
    return done;
}

qint64 TovkTmpStream::writeData(const char *data, qint64 maxSize)
{
    qint64 done;
    do
        done = pwrite(m_handle, data, size_t(maxSize), off_t(pos()));
    while (done < 0 && errno == EINTR);
    return done;
}
