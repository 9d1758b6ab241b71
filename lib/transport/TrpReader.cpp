#include "lib/transport/TrpReader.h"

#include "lib/foundation/qzvCipher.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/transport/TrpFormat.h"
#include "platform/core/Exception.h"
#include "platform/win/winAnsi.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// How much of the file is read ahead at once.
constexpr qint64 readAheadBytes = 1 << 20;

} // namespace

TTRP_Reader::~TTRP_Reader()
{
    TTRP_Reader::Close();
}

int TTRP_Reader::DoInternOpen()
{
    Close();
    auto file = std::make_unique<QFile>(FFileName);
    // The reader keeps its own read-ahead; a second buffer in the file would copy every byte twice.
    if (!file->exists() || !file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (FShowError)
            SetError(QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(FFileName));
        return 254;
    }
    m_file = std::move(file);
    // The file is read, never written, while it is open: its size once, not a stat call per value.
    m_size = m_file->size();
    return 0;
}

void TTRP_Reader::Close()
{
    m_file.reset();
    m_size = 0;
    m_ahead.clear();
    m_aheadStart = 0;
    m_aheadPos = 0;
}

bool TTRP_Reader::Eof()
{
    return !m_file || txtPos() >= m_size;
}

qint64 TTRP_Reader::Size() const
{
    return m_file ? m_size : 0;
}

qint64 TTRP_Reader::txtPos() const
{
    return m_file ? m_aheadStart + m_aheadPos : 0;
}

void TTRP_Reader::SetError(const QString &Text)
{
    sLastError = Text;
    ::ShowError(Text);
}

// Room for n bytes read ahead.
bool TTRP_Reader::AdjustBufLen(qint64 n)
{
    if (n <= m_ahead.size())
        return true;
    try {
        m_ahead.resize(n);
    } catch (const std::bad_alloc &e) {
        SetError(QStringLiteral("Speicheranforderung gescheitert in TTRP_Reader.AdjustBufLen, Bytes: %1 %2")
                     .arg(n)
                     .arg(QString::fromLocal8Bit(e.what())));
        return false;
    }
    return true;
}

// At least n bytes of the file read ahead from the position on; false when the file does not give them (reported
// with Report) or no memory is left for them (always reported).
bool TTRP_Reader::fillAhead(qint64 n, bool Report)
{
    const qint64 kept = m_ahead.size() - m_aheadPos;
    if (kept >= n)
        return true;
    if (!m_file)
        return false;
    // What is read but not yet taken moves to the front.
    if (kept > 0)
        std::memmove(m_ahead.data(), m_ahead.constData() + m_aheadPos, size_t(kept));
    m_aheadStart += m_aheadPos;
    m_aheadPos = 0;
    const qint64 wanted = std::min(std::max(n, readAheadBytes), m_size - m_aheadStart);
    m_ahead.resize(kept);
    if (wanted > kept && !AdjustBufLen(wanted))
        return false;
    if (wanted > kept) {
        const qint64 got = m_file->read(m_ahead.data() + kept, wanted - kept);
        m_ahead.resize(kept + std::max<qint64>(got, 0));
    }
    if (m_ahead.size() >= n)
        return true;
    if (Report)
        reportShortRead(n);
    return false;
}

void TTRP_Reader::reportShortRead(qint64 n)
{
    SetError(QStringLiteral("Fehler in Transportdatei, Leseanforderung von %1 Bytes an Position %2 gescheitert ")
                 .arg(n)
                 .arg(txtPos()));
}

// A count that the rest of the file cannot hold is refused as a short read, before any buffer grows for it.
bool TTRP_Reader::checkAvailable(qint64 n)
{
    if (m_file && n >= 0 && n <= m_size - txtPos())
        return true;
    reportShortRead(n);
    return false;
}

// The n bytes that follow, moved past; null after an error. They stay valid until the next read.
const char *TTRP_Reader::readBytes(qint64 n)
{
    if (!checkAvailable(n) || !fillAhead(n, true))
        return nullptr;
    const char *bytes = m_ahead.constData() + m_aheadPos;
    m_aheadPos += n;
    return bytes;
}

bool TTRP_Reader::readText(qint64 n, QString &Text)
{
    Text.clear();
    const char *bytes = readBytes(n);
    if (!bytes)
        return false;
    Text = stringFromAnsi(QByteArray::fromRawData(bytes, n));
    return true;
}

QString TTRP_Reader::txtRead(qint64 n)
{
    QString text;
    readText(n, text);
    return text;
}

void TTRP_Reader::txtSkip(qint64 n)
{
    readBytes(n);
}

int TTRP_Reader::txtReadNum(qint64 n)
{
    const char *bytes = readBytes(n);
    if (!bytes)
        return 0;
    int value = 0;
    if (!TRP_BytesToInt(QByteArrayView(bytes, n), value)) {
        SetError(QStringLiteral("Die Importdatei hat nicht das richtige Format oder ist beschädigt."));
        return 0;
    }
    return value;
}

int TTRP_Reader::txtReadLength()
{
    const int digits = txtReadNum(iTextLenLen);
    if (txtIsError())
        return 0;
    return txtReadNum(digits);
}

QString TTRP_Reader::txtReadNext()
{
    if (txtIsError())
        return QString();
    const int length = txtReadLength();
    if (txtIsError())
        return QString();
    return txtRead(length);
}

QByteArrayView TTRP_Reader::txtReadNextBytes()
{
    if (txtIsError())
        return {};
    if (const QByteArrayView bytes = aheadValueBytes(); bytes.data())
        return bytes;
    const int length = txtReadLength();
    if (txtIsError())
        return {};
    const char *bytes = readBytes(length);
    return bytes ? QByteArrayView(bytes, length) : QByteArrayView();
}

// The next value when its count of digits, its length in plain digits and its bytes are all read ahead already, as
// the general reading would give them, and moved past; a null view, nothing moved, for any other.
QByteArrayView TTRP_Reader::aheadValueBytes()
{
    const char *const start = m_ahead.constData() + m_aheadPos;
    const char *const end = m_ahead.constData() + m_ahead.size();
    const auto digitsAt = [end](const char *pos, qsizetype count, int &value) {
        value = 0;
        if (end - pos < count)
            return false;
        for (qsizetype i = 0; i < count; ++i) {
            if (pos[i] < '0' || pos[i] > '9')
                return false;
            value = value * 10 + (pos[i] - '0');
        }
        return true;
    };
    int digits = 0;
    int length = 0;
    // Up to nine digits a length is an int; a count of none is no length.
    if (!m_file || iTextLenLen < 1 || iTextLenLen > 9 || !digitsAt(start, iTextLenLen, digits) || digits < 1
        || digits > 9 || !digitsAt(start + iTextLenLen, digits, length) || end - start - iTextLenLen - digits < length)
        return {};
    m_aheadPos += iTextLenLen + digits + length;
    return QByteArrayView(start + iTextLenLen + digits, length);
}

// The file itself goes to Pos; nothing read ahead is kept.
void TTRP_Reader::moveTo(qint64 Pos)
{
    m_ahead.resize(0);
    m_aheadPos = 0;
    m_aheadStart = m_file && m_file->seek(Pos) ? Pos : (m_file ? m_file->pos() : 0);
}

void TTRP_Reader::SkipFieldValue()
{
    const int length = txtReadLength();
    if (txtIsError())
        return;
    const qint64 target = txtPos() + length;
    if (length < 0 || target > Size()) {
        SetError(QStringLiteral("Fehler beim Ueberspringen eines Eintrags in der TRP-Datei"));
        return;
    }
    if (length <= m_ahead.size() - m_aheadPos) {
        m_aheadPos += length;
        return;
    }
    moveTo(target);
    if (txtPos() != target)
        SetError(QStringLiteral("Fehler beim Ueberspringen eines Eintrags in der TRP-Datei"));
}

QByteArray TTRP_Reader::peek(qint64 n)
{
    n = std::clamp<qint64>(n, 0, Size() - txtPos());
    fillAhead(n, false);
    return QByteArray(m_ahead.constData() + m_aheadPos, std::min<qint64>(n, m_ahead.size() - m_aheadPos));
}

void TTRP_Reader::txtReadDecoded(qint64 n, QIODevice &Dest)
{
    if (!checkAvailable(n))
        return;
    // The decoder reads the file itself, from the position on.
    moveTo(txtPos());
    try {
        UUDecodeStream(*m_file, Dest, n);
    } catch (const Exception &e) {
        SetError(e.message());
    }
    m_aheadStart = m_file->pos();
}
