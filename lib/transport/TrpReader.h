#pragma once

// Reads a transport file piece by piece: fixed-width texts, numbers and length-prefixed values. The file is read
// ahead in large pieces, so that a value costs no call into the file. Every error is shown at once and remembered for
// the rest of the reader's life; callers test txtIsError after each read.

#include "lib/files/ovkTextFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

class QIODevice;
class TovkTransImpHeader;

class TTRP_Reader : public TovkCustomFile {
public:
    ~TTRP_Reader() override;

    // 0, or 254 for a missing file.
    int DoInternOpen() override;
    void Close() override;
    bool Eof() override;
    bool isOpen() const override { return m_file != nullptr; }

    qint64 Size() const;
    qint64 txtPos() const;

    // Exactly n bytes as text in the ANSI code page; empty after an error. A count beyond the end of the file is
    // refused before anything is read or allocated.
    QString txtRead(qint64 n);
    // txtRead(n) for bytes nobody reads (a record's line end): the same position and error, no text made of them.
    void txtSkip(qint64 n);
    // txtRead(n) as an integer; 0 after an error.
    int txtReadNum(qint64 n);
    // The length announced by a value's length prefix (its digit count, then its digits).
    int txtReadLength();
    // One length-prefixed value text; empty as soon as an error is recorded.
    QString txtReadNext();
    // The same value's bytes as the file holds them; valid until the next read.
    QByteArrayView txtReadNextBytes();
    // Moves past one length-prefixed value.
    void SkipFieldValue();
    // Up to n bytes that follow, without moving past them; fewer at the end of the file.
    QByteArray peek(qint64 n);
    // Decodes the n characters of UU text that follow into Dest.
    void txtReadDecoded(qint64 n, QIODevice &Dest);

    bool txtIsError() const { return !sLastError.isEmpty(); }
    QString txtGetError() const { return sLastError; }

    // Takes encoding, prefix width and the BLOB switch of a block's header before its records are read.
    void GetOptionsFromHeader(const TovkTransImpHeader &Header);

    bool bUseUTF8 = false;
    bool bStreamBlobs = false;
    int iTextLenLen = 1;

private:
    bool AdjustBufLen(qint64 n);
    bool fillAhead(qint64 n, bool Report);
    bool checkAvailable(qint64 n);
    const char *readBytes(qint64 n);
    QByteArrayView aheadValueBytes();
    bool readText(qint64 n, QString &Text);
    void moveTo(qint64 Pos);
    void reportShortRead(qint64 n);
    void SetError(const QString &Text);

    std::unique_ptr<QFile> m_file;
    // The file's bytes from m_aheadStart on, read ahead; m_aheadPos is the reading position within them.
    QByteArray m_ahead;
    qint64 m_aheadStart = 0;
    qsizetype m_aheadPos = 0;
    QString sLastError;
    qint64 m_size = 0;
};
