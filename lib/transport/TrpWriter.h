#pragma once

// Writes the blocks of a transport file. It never replaces a file: an existing one is refused unless bAppend asks
// to add blocks at its end. Errors raise after an internal warning.

#include "lib/files/ovkTextFile.h"

#include <QFile>
#include <QString>

#include <memory>

class QIODevice;
namespace ovkCrypto {
class BackgroundMd5;
}

class TTRP_Writer : public TovkCustomFile {
public:
    ~TTRP_Writer() override;

    int DoInternOpen() override;
    void Close() override;
    bool Eof() override;
    bool isOpen() const override { return Writer != nullptr; }

    // The length prefix of a value text of that many characters: the digit count, padded with "0" to
    // iTextLenLen, then the digits. Raises when the digit count does not fit the width.
    QString GetLaengenPrefix(qint64 Laenge);
    // The same prefix appended to Out.
    void appendLengthPrefix(QByteArray &Out, qint64 Laenge);
    // The text's bytes in the ANSI code page.
    void txtWrite(const QString &Text);
    // The whole source, from its start.
    void WriteStream(QIODevice &Source);
    // Bytes as they stand.
    void writeBytes(const QByteArray &Bytes);
    // While held, what is written gathers in memory and goes out in large pieces; release writes the rest and
    // raises when that fails. Bytes still held at Close are lost, so every hold ends in a release.
    void hold();
    void release();

    std::unique_ptr<QFile> Writer;
    bool bAppend = false;
    bool bUseUTF8 = false;
    bool bStreamBlobs = false;
    int iTextLenLen = 1;
    // Room in which a record's bytes and a value's bytes are put together, kept from record to record.
    QByteArray recordBytes;
    QByteArray valueBytes;
    // When set, every byte written goes to it as well, for the file's digest.
    ovkCrypto::BackgroundMd5 *digest = nullptr;

private:
    void SetError(const QString &Text);
    void writeOut(const QByteArray &Bytes);
    void writeHeld();

    bool m_holding = false;
    QByteArray m_held;
};
