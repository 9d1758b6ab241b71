/*
 * Writes text files in a chosen encoding and, on top of that, run protocols framed by a header and
 * a footer. Open checks the name and calls the virtual DoInternOpen, which picks the encoding,
 * opens the file and writes the preamble; Write and WriteLine then send their bytes through
 * writeBytes, which remembers the first failure. A protocol needs Init before Open, because the
 * header and the later duration read what Init stored, and its Close writes the footer from the
 * counters raised in between. The free functions build protocol names, save a whole text in one
 * call and translate format names.
 */
#include "lib/files/ovkTextFile.h"

#include "lib/foundation/FileNames.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/win/winAnsi.h"

#include <QFileInfo>

namespace {

class AnsiEncoding : public TovkTextEncoding {
public:
    QByteArray GetBytes(const QString &Text) const override { return ansiFromString(Text); }
    QByteArray GetPreamble() const override { return QByteArray(); }
};

class Utf8BomEncoding : public TovkTextEncoding {
public:
    QByteArray GetBytes(const QString &Text) const override { return Text.toUtf8(); }
    QByteArray GetPreamble() const override { return QByteArrayLiteral("\xEF\xBB\xBF"); }
};

// Both are stateless and shared by the writers, which only point to them and never own them.
const AnsiEncoding ansiEncoding;
const Utf8BomEncoding utf8BomEncoding;

constexpr int labelWidth = 20;
const QString ruleLine = QString(70, u'-');

// The moment on the clock of UTC, which runs on evenly through the changes of summer time; 0 for none.
TDateTime utcClock(const QDateTime &Moment)
{
    return dateTimeFromQDateTime(Moment.toUTC());
}

QString runTimeText(TDateTime Time)
{
    return DateToStrFmt(QStringLiteral("dd.mm.yyyy hh:nn:ss"), Time);
}

struct FormatName {
    const char *text;
    TovkTextFormat format;
};

// The first name of each format is the one written back.
const FormatName formatNames[] = {
    { "AUTO", tf_Auto },
    { "ANSI", tf_Auto },
    { "DOS", tf_Auto },
    { "ANSI_STRICT", tf_ANSI },
    { "UTF8_mit_BOM", tf_UTF8_mitBOM },
    { "UTF8", tf_UTF8_mitBOM },
    { "UTF-8", tf_UTF8_mitBOM },
    { "UTF8_ohne_BOM", tf_UTF8_ohneBOM },
};

} // namespace

// --- TovkCustomFile -----------------------------------------------------------------------------------------------

void TovkCustomFile::setFileName(const QString &Value)
{
    // The open handle stays bound to the old path, so a new name would make messages and
    // ShowSummary refer to a different file from the one being written.
    if (isOpen())
        throw Exception(
            QStringLiteral("TovkCustomFile.SetFileName : Parameter kann nicht bei offener Datei geaendert werden"));
    FFileName = Value;
}

int TovkCustomFile::Open()
{
    // This check gives -1 and a failed open in the line writer gives 1, so callers compare with 0
    // and not with one failure code.
    if (IsEmptyText(FFileName)) {
        ::ShowError(QStringLiteral("Kein Dateiname angegeben."));
        return -1;
    }
    return DoInternOpen();
}

// --- TovkLineWriter -----------------------------------------------------------------------------------------------

TovkLineWriter::~TovkLineWriter()
{
    // Inside a destructor a virtual call stops at this class, so a derived footer has to be
    // written by the derived destructor before this one runs.
    TovkLineWriter::Close();
}

const TovkTextEncoding *TovkLineWriter::encodingFor(TovkTextFormat Format)
{
    // There is no default branch: a format without a case of its own leaves the switch and is
    // written as ANSI, just like tf_Auto.
    switch (Format) {
    case tf_UTF8_mitBOM:
        return &utf8BomEncoding;
    case tf_UTF8_ohneBOM:
        if (!OhneBomEncoding)
            OhneBomEncoding = std::make_unique<TUTF8Encoding_OhneBOM>();
        // The writer owns this object and Close destroys it, so the returned pointer is good only
        // until the next Close.
        return OhneBomEncoding.get();
    case tf_Auto:
    case tf_ANSI:
        break;
    }
    return &ansiEncoding;
}

int TovkLineWriter::DoInternOpen()
{
    // Virtual, so reopening a protocol that is still open first writes its footer. It must come
    // before encodingFor, since Close throws away the encoding.
    Close();
    const QFileInfo info(FFileName);
    if (info.exists() && !bAppend) {
        if (info.size() > 0)
            IntWarning(QStringLiteral("TovkLineWriter.DoInternOpen: Datei existert schon: ") + FFileName);
        // Switches the open below from truncating to appending, which is what keeps the existing
        // content. The flag stays set on the writer for later opens too.
        bAppend = true;
    }
    Encoding = encodingFor(TextFormat);

    auto file = std::make_unique<QFile>(FFileName);
    const QIODevice::OpenMode mode
        = bAppend ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate;
    if (!file->open(mode)) {
        FOpenError = file->errorString();
        if (FShowError)
            ::ShowError(QStringLiteral("Datei '%1' kann nicht geöffnet werden. %2").arg(FFileName, FOpenError));
        return 1;
    }
    FOpenError.clear();
    FWriteError.clear();
    // The writer counts as open from here on; a failed open above leaves Writer empty, so later
    // writes do nothing.
    Writer = std::move(file);
    iLines = 0;
    // In append mode the position starts at the end of the file, so the preamble goes only into a
    // new or empty file and never into the middle of existing text.
    if (Writer->pos() == 0)
        writeBytes(Encoding->GetPreamble());
    return 0;
}

void TovkLineWriter::Close()
{
    // Destroying the QFile closes it. FWriteError is left alone, so the outcome of the writes can
    // still be asked for after closing.
    Writer.reset();
    OhneBomEncoding.reset();
    Encoding = nullptr;
}

void TovkLineWriter::writeBytes(const QByteArray &Bytes)
{
    // Encodings without a preamble end up here with no bytes to write.
    if (Bytes.isEmpty())
        return;
    // Kept, not raised: protocols and logs write from destructors; the exports ask for it.
    if ((Writer->write(Bytes) != Bytes.size() || !Writer->flush()) && FWriteError.isEmpty())
        FWriteError = Writer->errorString();
}

void TovkLineWriter::Write(const QString &_s)
{
    if (!isOpen())
        return;
    // Adds no line end and does not count as a line, so Eof stays true after it.
    writeBytes(Encoding->GetBytes(_s));
}

void TovkLineWriter::WriteLine(const QString &_sLine)
{
    if (!isOpen())
        return;
    writeBytes(Encoding->GetBytes(_sLine + CRLF));
    ++iLines;
}

// --- TovkTextProtokoll --------------------------------------------------------------------------------------------

TovkTextProtokoll::TovkTextProtokoll()
{
    // A protocol continues an existing file as a matter of course, so the warning about an
    // existing file does not appear.
    bAppend = true;
}

TovkTextProtokoll::~TovkTextProtokoll()
{
    // Writes the footer while the members of this class still exist. Overrides of WriteFooter or
    // CurrentMoment in a subclass are no longer reached from here, so such a subclass has to close
    // in its own destructor.
    TovkTextProtokoll::Close();
}

QDateTime TovkTextProtokoll::CurrentMoment() const
{
    return QDateTime::currentDateTime();
}

int TovkTextProtokoll::DoInternOpen()
{
    const int result = TovkLineWriter::DoInternOpen();
    // Only after a successful open: otherwise there is no file to take the header.
    if (result == 0 && bShowHeader)
        WriteHeader();
    return result;
}

void TovkTextProtokoll::Close()
{
    // The isOpen test keeps a second Close, such as the one in the destructor after an explicit
    // Close, from writing another footer.
    if (isOpen() && bShowFooter)
        WriteFooter();
    TovkLineWriter::Close();
}

void TovkTextProtokoll::Init(const QString &_sTitle, const QString &_sSrc, const QString &_sDest, const QString &_sUser,
    const QString &_sSql, bool _bLast)
{
    // One reading of the clock feeds both values: mStart keeps the UTC offset for the duration,
    // tStart is the local time that gets printed.
    mStart = CurrentMoment();
    mEnd = QDateTime();
    tStart = dateTimeFromQDateTime(mStart);
    tEnd = 0;
    // Opening does not reset the counters, so a protocol object used for another run needs a new
    // Init or it adds to the old figures.
    linesGes = linesPro = linesIgn = linesIDa = linesIEq = linesErr = linesApp = linesUpd = linesDel = linesNoK = 0;
    ssErrors.clear();
    Title = _sTitle;
    Src = _sSrc;
    Dest = _sDest;
    Sql = _sSql;
    bLastMode = _bLast;
    User = IsEmptyText(_sUser) ? QStringLiteral("N/A") : _sUser;
    winUser = GetUserAndComputer();
}

void TovkTextProtokoll::writeLabel(const QString &Label, const QString &Value)
{
    // Padding to labelWidth puts the colons below each other; an empty label gives a continuation
    // line, as used for winUser in the header.
    WriteLine(strPadRightBlank(Label, labelWidth) + QStringLiteral(": ") + Value);
}

void TovkTextProtokoll::writeRule()
{
    WriteLine(ruleLine);
}

// Title, source, destination and user (the last three only when there is a source), start, end and duration.
void TovkTextProtokoll::writeRunLines(bool WithUser)
{
    writeLabel(QStringLiteral("Titel"), Title);
    if (WithUser) {
        writeLabel(QStringLiteral("Quelle"), Src);
        writeLabel(QStringLiteral("Ziel"), Dest);
        writeLabel(QStringLiteral("ausgeführt von"), User);
    }
    writeLabel(QStringLiteral("ausgeführt am"), runTimeText(tStart));
    writeLabel(QStringLiteral("beendet    am"), runTimeText(tEnd));
    // Measured in UTC: a run from 02:30 summer time to 02:30 winter time in the same night lasts
    // one hour, though both printed times are equal.
    writeLabel(QStringLiteral("Dauer"), DurationStr(utcClock(mStart), utcClock(mEnd)));
}

void TovkTextProtokoll::WriteHeader()
{
    // Eof is true right after opening, so the blank line appears only when a header follows lines
    // already written in this session.
    if (!Eof())
        WriteLine(QString());
    writeRule();
    writeLabel(QStringLiteral("Titel"), Title);
    // An empty source marks a plain run rather than a transfer; WriteFooter makes the same
    // distinction.
    const bool withSrc = !IsEmptyText(Src);
    if (withSrc) {
        writeLabel(QStringLiteral("Quelle"), Src);
        writeLabel(QStringLiteral("Ziel"), Dest);
    }
    writeLabel(QStringLiteral("ausgeführt von"), User);
    writeLabel(QString(), winUser);
    writeLabel(QStringLiteral("ausgeführt am"), runTimeText(tStart));
    writeRule();
    if (!withSrc)
        WriteLine(QString());
    else if (!IsEmptyText(Sql))
        writeLabel(QStringLiteral("Sql-Anweisung"), Sql);
}

void TovkTextProtokoll::WriteFooter()
{
    // Must be set before the footer lines, which print tEnd and compute the duration from mEnd.
    mEnd = CurrentMoment();
    tEnd = dateTimeFromQDateTime(mEnd);
    if (IsEmptyText(Src))
        writeRunFooter();
    else
        writeTransferFooter();
    WriteLine(QString());
}

void TovkTextProtokoll::writeRunFooter()
{
    WriteLine(QString());
    writeRule();
    writeRunLines(false);
    if (linesGes != 0 || linesApp != 0) {
        WriteLine(QString());
        writeLabel(QStringLiteral("Module verarbeitet"), QString::number(linesGes));
        writeLabel(QStringLiteral("Anzahl Einträge"), QString::number(linesApp));
    }
    writeRule();
    WriteLine(QStringLiteral("eof"));
}

void TovkTextProtokoll::writeTransferFooter()
{
    // Only the last block repeats the run lines and ends with the eof mark; an earlier one gives
    // just its figures, so several blocks can share one file.
    if (bLastMode) {
        WriteLine(QString());
        writeRule();
        writeRunLines(true);
        WriteLine(QString());
    } else {
        writeRule();
    }
    // Callers that count only lines read and errors leave linesPro at 0, and it is derived here:
    // 100 lines with 3 errors give 97.
    if (linesPro == 0)
        linesPro = linesGes - linesErr;
    writeLabel(QStringLiteral("Zeilen verarbeitet"), QString::number(linesGes));
    writeLabel(QStringLiteral("Zeilen erfolgreich"), QString::number(linesPro));
    writeLabel(QStringLiteral("Fehler"),
        QString::number(linesErr) + (linesErr > 0 ? QStringLiteral(" Fehler gefunden") : QString()));

    if (linesIgn != 0 || linesApp != 0 || linesUpd != 0 || linesDel != 0 || linesIDa != 0 || linesIEq != 0) {
        writeRule();
        writeLabel(QStringLiteral("Zeilen angehängt"), QString::number(linesApp));
        writeLabel(QStringLiteral("Zeilen bearbeitet"), QString::number(linesUpd));
        writeLabel(QStringLiteral("Zeilen gelöscht"), QString::number(linesDel));
        writeLabel(QStringLiteral("Zeilen ignoriert"), QString::number(linesIgn));
        bool ruled = false;
        const std::pair<const char *, int> rare[] = {
            { "Zeilen nicht neuer", linesIDa },
            { "Zeilen unverändert", linesIEq },
            { "Primärkey leer (-1)", linesNoK },
        };
        // The rule is written once, before the first counter that is not 0; with none, neither
        // rule nor lines appear.
        for (const auto &[label, count] : rare) {
            if (count == 0)
                continue;
            if (!ruled)
                writeRule();
            ruled = true;
            // The labels are narrow literals with umlauts and must be decoded as UTF-8.
            writeLabel(QString::fromUtf8(label), QString::number(count));
        }
    }
    for (int i = 0; i < ssErrors.size(); ++i) {
        writeRule();
        WriteLine(QStringLiteral("Fehler %1:").arg(i + 1));
        WriteLine(ssErrors.at(i));
    }
    writeRule();
    if (bLastMode)
        WriteLine(QStringLiteral("eof"));
}

void TovkTextProtokoll::writeSQL(const QString &_sSql)
{
    writeLabel(QStringLiteral("Sql-Anweisung"), IsEmptyText(_sSql) ? Sql : _sSql);
    writeRule();
    WriteLine(QString());
}

void TovkTextProtokoll::WriteErr(const QString &_sErr, int _iErr)
{
    WriteLine(
        QStringLiteral("--> ") + DateTimeToStrDE(dateTimeFromQDateTime(CurrentMoment())) + QLatin1Char(' ') + _sErr);
    // One call adds one text but _iErr errors: a call with 3 raises linesErr by 3 and gives a
    // single numbered entry in the footer. This happens even while the file is closed, when the
    // line itself is dropped.
    if (_iErr != 0) {
        ssErrors.append(_sErr);
        linesErr += _iErr;
    }
}

void TovkTextProtokoll::ShowSummary()
{
    const QString text = linesErr < 1 ? QStringLiteral("Es traten keine Fehler auf.")
                                      : QStringLiteral("Es traten %1 Fehler auf.").arg(linesErr);
    if (ShowInfoCheck(text, QStringLiteral("Protokolldatei öffnen")))
        ShellOpen(FFileName);
}

// --- Free functions -----------------------------------------------------------------------------------------------

QString ProtokollFileName(const QString &_sBaseName, const QString &_sDir, bool _bWithTime)
{
    QString stamp = _bWithTime ? NowFileStr() : DateToStrDE(todayDateTime());
    // A colon is not allowed in Windows file names. Only the stamp is changed, so dots in the base
    // name stay.
    stamp.replace(u'.', u'_').remove(u':');
    const QString name
        = strTrim(RemoveFileExt(_sBaseName) + QStringLiteral(" Protokoll ") + stamp + QStringLiteral(".txt"));
    if (IsEmptyText(_sDir))
        return name;
    // The folder part of the base name is dropped here, so _sDir alone decides where the file
    // goes.
    return IncludeBackslash(_sDir) + GetFileName(name);
}

void SaveTextToFile(const QString &_sFileName, const QString &_sText, TovkTextFormat _Format)
{
    const auto cannotOpen = [&](const QString &reason) {
        return Exception(QStringLiteral("Datei '%1' kann nicht geöffnet werden. %2").arg(_sFileName, reason));
    };
    // A text that does not reach the file (a full disk) must not pass for saved.
    const auto cannotWrite = [&](const QString &reason) {
        return Exception(QStringLiteral("Datei '%1' kann nicht geschrieben werden. %2").arg(_sFileName, reason));
    };
    // Plain ANSI has no preamble and needs no line writer: the old content is truncated in place.
    if (_Format == tf_ANSI) {
        QFile file(_sFileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw cannotOpen(file.errorString());
        const QByteArray bytes = ansiFromString(_sText);
        if (file.write(bytes) != bytes.size() || !file.flush())
            throw cannotWrite(file.errorString());
        return;
    }
    QFile old(_sFileName);
    // The line writer appends to whatever exists, even with bAppend false, so the old file has to
    // go first or the new text would land behind it.
    if (old.exists() && !old.remove())
        throw Exception(QStringLiteral("Datei '%1' kann nicht gelöscht werden. %2").arg(_sFileName, old.errorString()));
    TovkLineWriter writer;
    // A failure is reported by the exception below; a message box as well would tell it twice.
    writer.setShowError(false);
    writer.TextFormat = _Format;
    writer.bAppend = false;
    writer.setFileName(_sFileName);
    if (writer.Open() != 0)
        throw cannotOpen(writer.openErrorText());
    // Write, not WriteLine, so that the file ends exactly where the text ends.
    writer.Write(_sText);
    writer.Close();
    if (!writer.writeErrorText().isEmpty())
        throw cannotWrite(writer.writeErrorText());
}

TovkTextFormat StrToTextFormat(const QString &_s)
{
    // No entry means the default, without a warning; only a text that matches no name is reported.
    if (IsEmptyText(_s))
        return tf_Auto;
    for (const auto &entry : formatNames) {
        if (_s == QLatin1String(entry.text))
            return entry.format;
    }
    IntWarning(QStringLiteral("ungültiger Wert fuer Text-Format: ") + _s);
    return tf_ANSI;
}

// Finds the first table entry of the format, so aliases do not survive a round trip: "UTF-8" is
// read as tf_UTF8_mitBOM and written back as "UTF8_mit_BOM". A format without an entry gives an
// empty text.
QString TextFormatToStr(TovkTextFormat _Format)
{
    for (const auto &entry : formatNames) {
        if (entry.format == _Format)
            return QLatin1String(entry.text);
    }
    return QString();
}
