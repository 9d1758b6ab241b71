#include "lib/transport/TrpWriter.h"

#include "lib/foundation/qzvMessages.h"
#include "platform/core/Exception.h"
#include "platform/crypto/BackgroundMd5.h"
#include "platform/win/winAnsi.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

// Held bytes go out in pieces of about this size.
constexpr qsizetype HeldBytes = 256 * 1024;

} // namespace

TTRP_Writer::~TTRP_Writer()
{
    TTRP_Writer::Close();
}

int TTRP_Writer::DoInternOpen()
{
    Close();
    auto file = std::make_unique<QFile>(FFileName);
    if (file->exists() && !bAppend)
        throw Exception(QStringLiteral("Datei '%1' existiert schon").arg(FFileName));
    // NewOnly: a file that appeared since the test above is not taken over either.
    // Unbuffered: a failed write shows at once, not at a close that cannot raise.
    const QIODevice::OpenMode mode = QIODevice::Unbuffered
        | (file->exists() ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::NewOnly);
    if (!file->open(mode))
        throw EFOpenError(
            QStringLiteral("Datei '%1' kann nicht geöffnet werden. %2").arg(FFileName, file->errorString()));
    Writer = std::move(file);
    return 0;
}

void TTRP_Writer::Close()
{
    m_holding = false;
    m_held.clear();
    Writer.reset();
}

bool TTRP_Writer::Eof()
{
    return !Writer || Writer->pos() >= Writer->size();
}

void TTRP_Writer::SetError(const QString &Text)
{
    IntWarning(Text);
}

QString TTRP_Writer::GetLaengenPrefix(qint64 Laenge)
{
    QByteArray prefix;
    appendLengthPrefix(prefix, Laenge);
    return QString::fromLatin1(prefix);
}

void TTRP_Writer::appendLengthPrefix(QByteArray &Out, qint64 Laenge)
{
    // Every value's length passes here: the count and the digits are put together in place and appended at once.
    char digits[20];
    int size = 0;
    for (quint64 rest = quint64(std::max<qint64>(Laenge, 0)); size == 0 || rest > 0; rest /= 10)
        digits[size++] = char('0' + rest % 10);
    const int countSize = size < 10 ? 1 : 2;
    if (countSize > iTextLenLen) {
        const QString detail = QString::number(size) + QLatin1Char('/') + QString::number(iTextLenLen);
        SetError(QStringLiteral("ungueltige Laenge, Satz kann nicht exportiert werden: ") + detail);
        throw Exception(QStringLiteral("ungueltige Laenge, Feld kann nicht exportiert werden: ") + detail);
    }
    // Written into room made once: an append of its own costs more than the few characters.
    const int zeros = iTextLenLen - countSize;
    const qsizetype start = Out.size();
    Out.resize(start + zeros + countSize + size);
    char *o = std::fill_n(Out.data() + start, zeros, '0');
    if (countSize == 2)
        *o++ = char('0' + size / 10);
    *o++ = char('0' + size % 10);
    while (size > 0)
        *o++ = digits[--size];
}

void TTRP_Writer::writeOut(const QByteArray &Bytes)
{
    if (Writer && Writer->write(Bytes) == Bytes.size()) {
        if (digest)
            digest->add(Bytes);
        return;
    }
    const QString text = QStringLiteral("Fehler beim Schreiben des Puffers: ") + stringFromAnsi(Bytes.left(100));
    SetError(text);
    throw Exception(text);
}

void TTRP_Writer::writeBytes(const QByteArray &Bytes)
{
    // A piece as large as a held write goes out as it is, after what is held: copying it would gain nothing.
    if (!m_holding || Bytes.size() >= HeldBytes) {
        if (!m_held.isEmpty())
            writeHeld();
        writeOut(Bytes);
        return;
    }
    // Room for a whole piece at once (the digest may keep the last one): grown step by step, the room would copy what
    // it holds again and again, and an empty one would take the caller's bytes over, which the next record detaches.
    if (m_held.capacity() < 2 * HeldBytes)
        m_held.reserve(2 * HeldBytes);
    m_held.append(Bytes);
    if (m_held.size() >= HeldBytes)
        writeHeld();
}

void TTRP_Writer::writeHeld()
{
    // The room stays for the next piece; bytes that failed are not tried again.
    const auto empty = qScopeGuard([this] { m_held.resize(0); });
    writeOut(m_held);
}

void TTRP_Writer::hold()
{
    m_holding = true;
}

void TTRP_Writer::release()
{
    m_holding = false;
    const auto drop = qScopeGuard([this] { m_held.clear(); });
    if (!m_held.isEmpty())
        writeHeld();
}

void TTRP_Writer::txtWrite(const QString &Text)
{
    writeBytes(ansiFromString(Text));
}

void TTRP_Writer::WriteStream(QIODevice &Source)
{
    Source.seek(0);
    QByteArray buffer;
    while (!(buffer = Source.read(HeldBytes)).isEmpty())
        writeBytes(buffer);
}
