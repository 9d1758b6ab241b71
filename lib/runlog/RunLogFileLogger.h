#pragma once

// The file logger of a run log: indented lines appended to a text file in the ANSI code page.

#include "lib/runlog/RunLogger.h"

#include <memory>

class TovkLineWriter;

class TovkFileLogger : public TovkCustomLogger {
    Q_OBJECT
public:
    explicit TovkFileLogger(QObject *Owner = nullptr);
    ~TovkFileLogger() override;

    QString FileName() const { return sFileName; }
    // Only while the file is closed.
    void setFileName(const QString &Value);
    bool AppendToFile() const { return FAppendToFile; }
    void setAppendToFile(bool Value) { FAppendToFile = Value; }
    bool isFileOpen() const;

    void Open() override;
    void Close() override;
    void LogSimple(int _level, const QString &_sMessage) override;
    void WriteHeader(const QString &_sHeader, const QString &_RefCode, const QString &_RefCode0, const QString &_sID,
        const QString &_sTV_OWN, int _iStack) override;
    void WriteFooter(const QString &_sFooter, const QString &_RefCode, const QString &_RefCode0, const QString &_sID,
        const QString &_sTV_OWN, int _iStack) override;
    void WriteSumme(const TovkProtSumme &_Summe, const QString &_RefCode, const QString &_RefCode0, const QString &_sID,
        const QString &_sTV_OWN, int _iStack) override;

    // Closes the file, copies it to the new name and goes on writing there: 0. A failed copy leaves the logger
    // closed: -1.
    int Reopen(const QString &_sNewFile);

private:
    void writeIndented(const QString &Text);

    std::unique_ptr<TovkLineWriter> FFile;
    bool FAppendToFile = false;
    QString sFileName;
};
