#include "lib/transport/TrpReader.h"

#include "lib/foundation/qzvCipher.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/transport/TrpFormat.h"
#include "platform/core/Exception.h"
#include "platform/win/winAnsi.h"

#include <new>

TTRP_Reader::~TTRP_Reader()
{
    TTRP_Reader::Close();
}

int TTRP_Reader::DoInternOpen()
{
    Close();
    auto file = std::make_unique<QFile>(FFileName);
    if (!file->exists() || !file->open(QIODevice::ReadOnly)) {
        if (FShowError)
            SetError(QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(FFileName));
        return 254;
    }
    Reader = std::move(file);
    // The file is read, never written, while it is open: its size once, not a stat call per value.
    m_size = Reader->size();
    return 0;
}

void TTRP_Reader::Close()
{
    Reader.reset();
    m_size = 0;
    sBuf.clear();
    iAktBufLen = 0;
}

bool TTRP_Reader::Eof()
{
    return !Reader || Reader->pos() >= m_size;
}

qint64 TTRP_Reader::Size() const
{
    return Reader ? m_size : 0;
}

qint64 TTRP_Reader::txtPos() const
{
    return Reader ? Reader->pos() : 0;
}

void TTRP_Reader::SetError(const QString &Text)
{
    sLastError = Text;
    ::ShowError(Text);
}

bool TTRP_Reader::AdjustBufLen(qint64 n)
{
    if (n <= iAktBufLen)
        return true;
    try {
        sBuf.resize(n);
    } catch (const std::bad_alloc &e) {
        SetError(QStringLiteral("Speicheranforderung gescheitert in TTRP_Reader.AdjustBufLen, Bytes: %1 %2")
                     .arg(n)
                     .arg(QString::fromLocal8Bit(e.what())));
        return false;
    }
    iAktBufLen = n;
    return true;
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
    if (Reader && n >= 0 && n <= m_size - Reader->pos())
        return true;
    reportShortRead(n);
    return false;
}

// The n bytes that follow, at the start of sBuf.
bool TTRP_Reader::readBytes(qint64 n)
{
    if (!checkAvailable(n) || !AdjustBufLen(n))
        return false;
    if (Reader->read(sBuf.data(), n) != n) {
        reportShortRead(n);
        return false;
    }
    return true;
}

bool TTRP_Reader::readText(qint64 n, QString &Text)
{
    Text.clear();
    if (!readBytes(n))
        return false;
    Text = stringFromAnsi(QByteArray::fromRawData(sBuf.constData(), n));
    return true;
}

QString TTRP_Reader::txtRead(qint64 n)
{
    QString text;
    readText(n, text);
    return text;
}

int TTRP_Reader::txtReadNum(qint64 n)
{
    if (!readBytes(n))
        return 0;
    int value = 0;
    if (!TRP_BytesToInt(QByteArrayView(sBuf.constData(), n), value)) {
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
    const int length = txtReadLength();
    if (txtIsError() || !readBytes(length))
        return {};
    return QByteArrayView(sBuf.constData(), length);
}

void TTRP_Reader::SkipFieldValue()
{
    const int length = txtReadLength();
    if (txtIsError())
        return;
    const qint64 target = txtPos() + length;
    if (length < 0 || target > Size() || !Reader->seek(target) || txtPos() != target)
        SetError(QStringLiteral("Fehler beim Ueberspringen eines Eintrags in der TRP-Datei"));
}

void TTRP_Reader::txtReadDecoded(qint64 n, QIODevice &Dest)
{
    if (!checkAvailable(n))
        return;
    try {
        UUDecodeStream(*Reader, Dest, n);
    } catch (const Exception &e) {
        SetError(e.message());
    }
}
