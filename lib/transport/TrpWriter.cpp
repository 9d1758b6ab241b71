#include "lib/transport/TrpWriter.h"

#include "lib/foundation/qzvMessages.h"
#include "platform/core/Exception.h"
#include "platform/win/winAnsi.h"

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
    const QString digits = QString::number(Laenge);
    const QString count = QStringLiteral("%1").arg(digits.size(), iTextLenLen, 10, QLatin1Char('0'));
    if (count.size() != iTextLenLen) {
        const QString detail = count + QLatin1Char('/') + QString::number(iTextLenLen);
        SetError(QStringLiteral("ungueltige Laenge, Satz kann nicht exportiert werden: ") + detail);
        throw Exception(QStringLiteral("ungueltige Laenge, Feld kann nicht exportiert werden: ") + detail);
    }
    return count + digits;
}

void TTRP_Writer::writeBytes(const QByteArray &Bytes, const QString &Shown)
{
    if (Writer && Writer->write(Bytes) == Bytes.size())
        return;
    const QString text = QStringLiteral("Fehler beim Schreiben des Puffers: ") + Shown.left(100);
    SetError(text);
    throw Exception(text);
}

void TTRP_Writer::txtWrite(const QString &Text)
{
    writeBytes(ansiFromString(Text), Text);
}

void TTRP_Writer::WriteStream(QIODevice &Source)
{
    Source.seek(0);
    QByteArray buffer;
    while (!(buffer = Source.read(64 * 1024)).isEmpty())
        writeBytes(buffer, QString::fromLatin1(buffer.left(100)));
}
