#pragma once

// Line-oriented files: the abstract file with its open/close protocol, a line writer that never overwrites an
// existing file, and the text protocol that frames its lines with a header and a footer of counters and errors.

#include "platform/core/DateTimeValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

// The encoding of a written file.
enum TovkTextFormat { tf_Auto, tf_ANSI, tf_UTF8_mitBOM, tf_UTF8_ohneBOM };

// --- Encodings ----------------------------------------------------------------------------------------------------

// The bytes of a text and the preamble that goes in front of them at the start of a file.
class TovkTextEncoding {
public:
    virtual ~TovkTextEncoding() = default;
    virtual QByteArray GetBytes(const QString &Text) const = 0;
    virtual QByteArray GetPreamble() const = 0;
};

// UTF-8 whose preamble is empty, so that no byte-order mark is written.
class TUTF8Encoding_OhneBOM : public TovkTextEncoding {
public:
    QByteArray GetBytes(const QString &Text) const override { return Text.toUtf8(); }
    QByteArray GetPreamble() const override { return QByteArray(); }
};

// --- Files --------------------------------------------------------------------------------------------------------

class TovkCustomFile {
public:
    TovkCustomFile() = default;
    // Derived classes close an open file in their own destructors; here the file is already gone.
    virtual ~TovkCustomFile() = default;
    TovkCustomFile(const TovkCustomFile &) = delete;
    TovkCustomFile &operator=(const TovkCustomFile &) = delete;

    QString FileName() const { return FFileName; }
    // Raises while the file is open.
    void setFileName(const QString &Value);
    bool ShowError() const { return FShowError; }
    void setShowError(bool Value) { FShowError = Value; }

    // 0 on success, any other value a failure.
    virtual int DoInternOpen() = 0;
    // A blank file name shows an error and gives -1; otherwise DoInternOpen.
    virtual int Open();
    virtual void Close() = 0;
    virtual bool Eof() = 0;
    virtual bool isOpen() const = 0;

protected:
    QString FFileName;
    bool FShowError = true;
};

class TovkLineWriter : public TovkCustomFile {
public:
    TovkLineWriter() = default;
    ~TovkLineWriter() override;

    // An existing file is never overwritten: it is appended to, with an internal warning unless it is empty or
    // bAppend asked for it.
    int DoInternOpen() override;
    void Close() override;
    // True while no line has been written since opening.
    bool Eof() override { return iLines == 0; }
    bool isOpen() const override { return Writer != nullptr; }

    // Both do nothing while the file is closed.
    void Write(const QString &_s);
    void WriteLine(const QString &_sLine);
    // The system's reason of the last failed open.
    QString openErrorText() const { return FOpenError; }
    // The system's reason when a write since opening did not reach the file (a full disk), else empty.
    QString writeErrorText() const { return FWriteError; }

    TovkTextFormat TextFormat = tf_Auto;
    bool bAppend = false;

private:
    const TovkTextEncoding *encodingFor(TovkTextFormat Format);
    void writeBytes(const QByteArray &Bytes);

    std::unique_ptr<QFile> Writer;
    const TovkTextEncoding *Encoding = nullptr;
    std::unique_ptr<TUTF8Encoding_OhneBOM> OhneBomEncoding;
    int iLines = 0;
    QString FOpenError;
    QString FWriteError;
};

class TovkTextProtokoll : public TovkLineWriter {
public:
    TovkTextProtokoll();
    ~TovkTextProtokoll() override;

    // Writes the header after a successful open when bShowHeader.
    int DoInternOpen() override;
    // Writes the footer first when bShowFooter.
    void Close() override;

    virtual void WriteHeader();
    virtual void WriteFooter();

    void Init(const QString &_sTitle, const QString &_sSrc, const QString &_sDest, const QString &_sUser,
        const QString &_sSql, bool _bLast);
    // A blank statement writes the one given to Init.
    void writeSQL(const QString &_sSql);
    // With _iErr not 0 the text is also kept for the footer and _iErr counted as errors.
    void WriteErr(const QString &_sErr, int _iErr);
    // Tells how many errors occurred and offers to open the protocol file.
    void ShowSummary();

    QString Title, Src, Dest, User, winUser, Sql;
    QStringList ssErrors;
    TDateTime tStart = 0, tEnd = 0;
    int linesGes = 0; // lines read
    int linesPro = 0; // processed successfully
    int linesIgn = 0; // ignored
    int linesIDa = 0; // not newer
    int linesIEq = 0; // unchanged
    int linesErr = 0; // errors
    int linesApp = 0; // appended
    int linesUpd = 0; // updated
    int linesDel = 0; // deleted
    int linesNoK = 0; // empty primary key
    bool bShowHeader = true;
    bool bShowFooter = true;
    bool bLastMode = false;

protected:
    // The clock of the start, end and error lines: the local time now, with its offset from UTC.
    virtual QDateTime CurrentMoment() const;

private:
    void writeLabel(const QString &Label, const QString &Value);
    void writeRule();
    void writeRunLines(bool WithUser);
    void writeTransferFooter();
    void writeRunFooter();

    // Start and end with their offsets from UTC: the duration is the time between them, which the wall clock misses
    // by the hour it repeats in autumn or skips in spring.
    QDateTime mStart, mEnd;
};

// The name of a protocol file: the base name without extension + " Protokoll " + today's date (or the date and
// time) with "_" for "." + ".txt"; with a folder, the name's file part in that folder.
QString ProtokollFileName(const QString &_sBaseName, const QString &_sDir, bool _bWithTime);

// Writes the text into a new file without adding a line end; raises when an old file cannot be replaced or the text
// does not reach the file.
void SaveTextToFile(const QString &_sFileName, const QString &_sText, TovkTextFormat _Format);

// Exact, case-sensitive names; an unknown name gives an internal warning and tf_ANSI.
TovkTextFormat StrToTextFormat(const QString &_s);
QString TextFormatToStr(TovkTextFormat _Format);
