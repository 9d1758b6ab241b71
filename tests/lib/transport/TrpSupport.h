#pragma once

// Shared by the transport tests: hand-made block headers, and the bytes 0x00 to 0xFF.

#include <QByteArray>
#include <QString>
#include <QStringList>

// A block header as an exporter writes it: identity, header length, record-count field, the length-prefixed
// texts and CR LF. The texts are ASCII here, so characters are bytes.
inline QByteArray headerBlock(const QString &identity, const QString &countField, const QStringList &texts)
{
    QString header = countField;
    for (const QString &text : texts)
        header += QStringLiteral("%1").arg(text.size(), 10, 10, QLatin1Char('0')) + text;
    header += QStringLiteral("\r\n");
    return (identity + QStringLiteral("%1").arg(header.size(), 10, 10, QLatin1Char('0')) + header).toLatin1();
}

inline QByteArray allBytes()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}
