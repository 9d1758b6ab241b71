/*
 * Writes headers, messages, footers and sums to a text file, with one WriteLine for each. The
 * writing methods all end in writeIndented, which needs an open file. They share FFile: Open
 * creates it, Close destroys it, and the name can change only while it is null. Calls out of this
 * order are reported through runLogIntWarn and otherwise ignored.
 */
#include "lib/runlog/RunLogFileLogger.h"

#include "lib/files/ovkTextFile.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvTextPos.h"

namespace {

const QString OpenCode = QStringLiteral("Open");

} // namespace

TovkFileLogger::TovkFileLogger(QObject *Owner)
    : TovkCustomLogger(Owner)
{
    bIsSimpleLog = true;
}

TovkFileLogger::~TovkFileLogger() = default;

bool TovkFileLogger::isFileOpen() const
{
    return FFile && FFile->isOpen();
}

void TovkFileLogger::setFileName(const QString &Value)
{
    // Tests for the writer object, not for an open file, so the name stays fixed until Close has
    // removed the writer.
    if (FFile) {
        runLogIntWarn(QStringLiteral("TovkFileLogger.SetFileName : die Datei ist schon offen"),
            QStringLiteral("SetFileName"), QString(), this);
        return;
    }
    sFileName = Value;
}

void TovkFileLogger::Open()
{
    if (IsEmptyText(sFileName)) {
        runLogIntWarn(QStringLiteral("TovkFileLogger.Open : der Dateiname ist leer"), OpenCode, QString(), this);
        return;
    }
    if (FFile) {
        runLogIntWarn(
            QStringLiteral("TovkFileLogger.Open : die interne Datei ist schon vorhanden"), OpenCode, QString(), this);
        return;
    }
    FFile = std::make_unique<TovkLineWriter>();
    FFile->setFileName(sFileName);
    FFile->TextFormat = tf_Auto;
    // The append flag is read here, so a change made while the file is open counts from the next
    // Open.
    FFile->bAppend = FAppendToFile;
    FFile->Open();
}

void TovkFileLogger::Close()
{
    if (!FFile) {
        runLogIntWarn(QStringLiteral("TovkFileLogger.Close : die Datei ist schon geschlossen"), QStringLiteral("Close"),
            QString(), this);
        return;
    }
    FFile->Close();
    FFile.reset();
}

void TovkFileLogger::writeIndented(const QString &Text)
{
    // Tested before the file, so a suspended logger drops its lines without a warning even when
    // the file is closed.
    if (isSuspended())
        return;
    if (!isFileOpen()) {
        runLogIntWarn(QStringLiteral("TovkFileLogger.Log : die Datei ist nicht geoeffnet"), QStringLiteral("Log"),
            QString(), this);
        return;
    }
    FFile->WriteLine(indentation() + Text);
}

void TovkFileLogger::LogSimple(int, const QString &_sMessage)
{
    writeIndented(_sMessage);
}

void TovkFileLogger::WriteHeader(
    const QString &_sHeader, const QString &, const QString &, const QString &, const QString &, int)
{
    writeIndented(_sHeader);
}

void TovkFileLogger::WriteFooter(
    const QString &_sFooter, const QString &, const QString &, const QString &, const QString &, int)
{
    writeIndented(_sFooter);
}

void TovkFileLogger::WriteSumme(
    const TovkProtSumme &_Summe, const QString &, const QString &, const QString &, const QString &, int)
{
    // Ausgabe "Zeilen" with Count 12 gives "Zeilen : 12".
    writeIndented(_Summe.Ausgabe + QStringLiteral(" : ") + QString::number(_Summe.Count));
}

int TovkFileLogger::Reopen(const QString &_sNewFile)
{
    // Must come first: while FFile exists, setFileName and Open below would both refuse.
    Close();
    if (!FileCopy(sFileName, _sNewFile, true)) {
        runLogError(QStringLiteral("Fehler beim Kopieren der Protokolldatei \"") + sFileName
                + QStringLiteral("\" nach \"") + _sNewFile + QStringLiteral("\"."),
            QStringLiteral("Reopen"), QStringLiteral("Reopen"), this, false);
        // sFileName still holds the old name here, so a later Open goes back to that file.
        return -1;
    }
    setFileName(_sNewFile);
    Open();
    return 0;
}
