#include "lib/files/DataSourceExport.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/Clipboard.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/DatasourceRoutines.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/core/TextCharacters.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace {

const QString Clipboard = QStringLiteral("clipboard");
constexpr int FixedWidth = 12;
constexpr int DefaultMemoWidth = 100;

// Where the lines go: a file through the line writer, or a text for the clipboard.
class ExportTarget {
public:
    // Asks for the file when InitialDir is given; false when the user cancelled.
    bool choose(const QString &FileName, const QString &InitialDir)
    {
        m_fileName = IsEmptyText(FileName) ? QStringLiteral("c:\\temp.txt") : FileName;
        m_toClipboard = m_fileName.toLower() == Clipboard;
        if (!m_toClipboard && !InitialDir.isEmpty())
            m_fileName = SelectSaveFile(nullptr, QStringLiteral("Speichern unter"), InitialDir, m_fileName,
                QStringLiteral("Text-Dateien"), QStringLiteral("txt"));
        return m_toClipboard || !m_fileName.isEmpty();
    }
    QString fileName() const { return m_fileName; }

    bool open(bool Append, TovkTextFormat Format)
    {
        if (m_toClipboard)
            return true;
        m_writer.setShowError(false);
        m_writer.setFileName(m_fileName);
        m_writer.bAppend = Append;
        m_writer.TextFormat = Format;
        return m_writer.Open() == 0;
    }
    // Raises when the line did not reach the file, so that a full disk does not pass for a written export.
    void write(const QString &Line)
    {
        if (m_toClipboard) {
            m_text += Line;
            return;
        }
        m_writer.Write(Line);
        if (!m_writer.writeErrorText().isEmpty())
            throw Exception(QStringLiteral("Datei '%1' kann nicht geschrieben werden. %2")
                                .arg(m_fileName, m_writer.writeErrorText()));
    }
    // Lines that are not all there go to no clipboard; a file is closed in any case.
    void close(bool complete = true)
    {
        if (m_toClipboard) {
            if (complete)
                SetClipboardText(m_text);
        } else {
            m_writer.Close();
        }
    }

private:
    QString m_fileName;
    bool m_toClipboard = false;
    QString m_text;
    TovkLineWriter m_writer;
};

// The export's start: the result when it ends here (true: nothing to do, false: the file did not open), nothing
// when the target is open.
std::optional<bool> startExport(TovkDatasource *DataSource, const QString &FileName, const QString &InitialDir,
    bool Append, TovkTextFormat Format, ExportTarget &Target)
{
    if (!DataSource || !DataSource->DataSet())
        return true;
    if (!Target.choose(FileName, InitialDir))
        return true;
    if (!Target.open(Append, Format))
        return false;
    return std::nullopt;
}

// The protocol of an export, opened in the folder of GloProtPath; none without WithProtocol.
std::unique_ptr<TovkTextProtokoll> openProtocol(
    bool WithProtocol, TovkDatasource *DataSource, const QString &ExportFile, const QString &Title)
{
    if (!WithProtocol)
        return nullptr;
    auto protocol = std::make_unique<TovkTextProtokoll>();
    protocol->setFileName(ProtokollFileName(ExportFile, gloText(QStringLiteral("GloProtPath")), false));
    protocol->Init(Title, DataSource->Name(), ExportFile, gloText(QStringLiteral("GloUserCaption")),
        DataSource->InternLastSQL(), false);
    protocol->Open();
    return protocol;
}

// A file written elsewhere first (a work folder removed afterwards) has its protocol beside, and naming, its target.
QString protocolFor(const ExportTarget &Target, const QString &ProtocolFor)
{
    return ProtocolFor.isEmpty() ? Target.fileName() : ProtocolFor;
}

QList<TField *> visibleFields(const TDataSet *DataSet)
{
    QList<TField *> fields;
    for (int i = 0; i < DataSet->FieldCount(); ++i)
        if (DataSet->Fields(i)->Visible())
            fields << DataSet->Fields(i);
    return fields;
}

QString labelOf(const TField *Field)
{
    return IsEmptyText(Field->DisplayLabel()) ? Field->FieldName() : Field->DisplayLabel();
}

QString valueOf(const TField *Field)
{
    return IsBlobField(Field) ? Field->AsString() : Field->DisplayText();
}

QString removedIgnoringCase(QString Text, const QString &Part)
{
    return Part.isEmpty() ? Text : Text.remove(Part, Qt::CaseInsensitive);
}

// One line per record from the first to the last, each counted in the protocol.
void writeRecords(
    TDataSet *DataSet, ExportTarget &Target, TovkTextProtokoll *Protocol, const std::function<QString()> &RecordLine)
{
    HourglassScope hourglass;
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
        Target.write(RecordLine());
        if (Protocol)
            ++Protocol->linesGes;
    }
}

// --- Delimited ----------------------------------------------------------------------------------------------------

struct Delimited {
    QString fieldSep;
    QString lineBreak;
    // Encloses labels and values that hold the field separator.
    QString quote;
    // Encloses string, memo and blob values.
    QString qualifier;
    bool doubleQuotes = false;

    QString enclosed(const QString &Text, const QString &By) const { return By + Text + By; }
    // No separator ("(kein)") is held by no text.
    bool holdsSeparator(const QString &Text) const { return !fieldSep.isEmpty() && Text.contains(fieldSep); }

    QString label(const TField *Field) const
    {
        const QString text = labelOf(Field);
        return holdsSeparator(text) ? enclosed(text, quote) : text;
    }
    QString value(const TField *Field) const
    {
        QString text = valueOf(Field);
        // An empty pattern would put a blank between every two characters.
        if (!lineBreak.isEmpty())
            text.replace(lineBreak, QStringLiteral(" "), Qt::CaseInsensitive);
        if (doubleQuotes)
            text.replace(u'"', QStringLiteral("\"\""));
        if (holdsSeparator(text))
            return enclosed(text, quote);
        if (IsBlobField(Field) || IsStringField(Field))
            return enclosed(text, qualifier);
        return text;
    }
    QString line(const QList<TField *> &Fields, const std::function<QString(const TField *)> &Item) const
    {
        QStringList items;
        for (const TField *field : Fields)
            items << Item(field);
        return items.join(fieldSep) + lineBreak;
    }
};

Delimited delimitedFormat(QString FieldSep, QString LineBreak, QString TextQualifier, bool DoubleQuotes)
{
    if (FieldSep.isEmpty())
        FieldSep = QStringLiteral(";");
    if (LineBreak.isEmpty())
        LineBreak = CRLF;
    Delimited format;
    format.fieldSep = SeparatorByName(FieldSep);
    format.lineBreak = SeparatorByName(LineBreak);
    format.qualifier = SeparatorByName(TextQualifier);
    format.quote = IsEmptyText(format.qualifier) ? QStringLiteral("\"") : format.qualifier;
    format.doubleQuotes = DoubleQuotes;
    return format;
}

// --- Fixed columns --------------------------------------------------------------------------------------------------

// Text cut to Width characters and padded with blanks to them. A character beyond the BMP is one character of the
// file (one "?" in ANSI) but two UTF-16 units: counted in units, its column came out short and the columns after it
// moved, and a cut between the two units left half of it.
QString fittedToWidth(const QString &Text, int Width, bool PadLeft)
{
    const QString kept = Text.left(unitsOfCharacters(Text, Width));
    const QString blanks(qMax(Width - characterCount(kept), qsizetype(0)), u' ');
    return PadLeft ? blanks + kept : kept + blanks;
}

struct Fixed {
    QString fieldSep;
    QString recordSep;
    int memoWidth = DefaultMemoWidth;
    bool hasRows = false;

    int width(const TField *Field) const
    {
        if (IsStringField(Field))
            return Field->Size();
        return IsBlobField(Field) && !hasRows ? memoWidth : FixedWidth;
    }
    QString padded(const TField *Field, QString Text) const
    {
        if (IsBlobField(Field))
            Text.replace(CRLF, QStringLiteral(" "));
        Text = removedIgnoringCase(removedIgnoringCase(Text, fieldSep), recordSep);
        return fittedToWidth(Text, width(Field), IsNumericField(Field));
    }
    QString line(const QList<TField *> &Fields, const std::function<QString(const TField *)> &Item) const
    {
        QStringList items;
        for (const TField *field : Fields)
            items << padded(field, Item(field));
        return items.join(fieldSep) + recordSep;
    }
};

Fixed fixedFormat(const QString &FieldSep, const QString &RecordSep, int MemoWidth, const TDataSet *DataSet)
{
    Fixed format;
    format.fieldSep
        = FieldSep.compare(QLatin1String("Leerzeichen"), Qt::CaseInsensitive) == 0 ? QStringLiteral(" ") : FieldSep;
    format.recordSep = RecordSep.isEmpty() || RecordSep == QLatin1String("#13#10") ? CRLF : RecordSep;
    format.memoWidth = MemoWidth > 0 ? MemoWidth : DefaultMemoWidth;
    format.hasRows = !DataSet->IsEmpty();
    return format;
}

} // namespace

bool ExportDatasourceToText(TovkDatasource *DataSource, const QString &FileName, const QString &InitialDir,
    const QString &DecimalSep, QString FieldSep, QString LineBreak, TovkTextFormat TextFormat, QString TextQualifier,
    bool WithHeader, bool Append, bool WithProtocol, bool DoubleQuotes, QString Title, const QString &ProtocolFor)
{
    Q_UNUSED(DecimalSep);
    ExportTarget target;
    if (const std::optional<bool> ended = startExport(DataSource, FileName, InitialDir, Append, TextFormat, target))
        return *ended;
    TDataSet *dataSet = DataSource->DataSet();
    const Delimited format = delimitedFormat(FieldSep, LineBreak, TextQualifier, DoubleQuotes);
    if (IsEmptyText(Title))
        Title = QStringLiteral("Datasource-Export");
    std::unique_ptr<TovkTextProtokoll> protocol
        = openProtocol(WithProtocol, DataSource, protocolFor(target, ProtocolFor), Title);
    const QList<TField *> fields = visibleFields(dataSet);
    if (WithHeader)
        target.write(format.line(fields, [&format](const TField *Field) { return format.label(Field); }));
    writeRecords(dataSet, target, protocol.get(),
        [&]() { return format.line(fields, [&format](const TField *Field) { return format.value(Field); }); });
    target.close();
    return true;
}

bool ExportDatasourceFixed(TovkDatasource *DataSource, const QString &FileName, const QString &InitialDir,
    const QString &DecimalSep, QString FieldSep, QString RecordSep, int MemoWidth, bool WithHeader, bool Append,
    bool WithProtocol, QString *WriteError, const QString &ProtocolFor)
{
    Q_UNUSED(DecimalSep);
    ExportTarget target;
    if (const std::optional<bool> ended = startExport(DataSource, FileName, InitialDir, Append, tf_Auto, target))
        return *ended;
    TDataSet *dataSet = DataSource->DataSet();
    const Fixed format = fixedFormat(FieldSep, RecordSep, MemoWidth, dataSet);
    std::unique_ptr<TovkTextProtokoll> protocol = openProtocol(
        WithProtocol, DataSource, protocolFor(target, ProtocolFor), QStringLiteral("Datasource-Export (Fix)"));
    const QList<TField *> fields = visibleFields(dataSet);
    try {
        if (WithHeader)
            target.write(format.line(fields, labelOf));
        writeRecords(dataSet, target, protocol.get(), [&]() { return format.line(fields, valueOf); });
    } catch (const Exception &E) {
        if (WriteError)
            *WriteError = E.message();
        else
            ShowError(E.message());
    }
    target.close(!WriteError || WriteError->isEmpty());
    if (protocol) {
        protocol->Close();
        protocol->ShowSummary();
    }
    return true;
}
