#pragma once

// Writes the blocks of a transport file. It never replaces a file: an existing one is refused unless bAppend asks
// to add blocks at its end. Errors raise after an internal warning.

#include "lib/files/ovkTextFile.h"

#include <QFile>
#include <QString>

#include <memory>

class QIODevice;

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
    // The text's bytes in the ANSI code page.
    void txtWrite(const QString &Text);
    // The whole source, from its start.
    void WriteStream(QIODevice &Source);

    std::unique_ptr<QFile> Writer;
    bool bAppend = false;
    bool bUseUTF8 = false;
    bool bStreamBlobs = false;
    int iTextLenLen = 1;

private:
    void SetError(const QString &Text);
    void writeBytes(const QByteArray &Bytes, const QString &Shown);
};
