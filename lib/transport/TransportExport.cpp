/*
 * Writes the rows of an open data source as one transport block: a header with the statement, the
 * field list and the import settings, then the records. exportBlock checks its input and builds
 * the complete header before a file is opened, so a refused export touches nothing. The block goes
 * into the caller's writer or into a file series of its own, which is committed only when no error
 * came up. Between the steps a failure travels as a text, empty meaning success, and ends in
 * GloError through fail().
 */
#include "lib/transport/TransportExport.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/files/ovkTextFile.h"
#include "lib/foundation/ovkProgressBar.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/source/ovkDatasource.h"
#include "lib/transport/TrpExportStatement.h"
#include "lib/transport/TrpFileSeries.h"
#include "lib/transport/TrpProgress.h"
#include "lib/transport/TrpRecord.h"
#include "lib/transport/TrpWriter.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/win/winAnsi.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QStringList>

#include <memory>
#include <optional>

namespace {

// Display and events every that many records.
constexpr int DisplayRows = 100;

// Returned like any other error reason, so a cancel takes the failure path: no commit, and the
// text ends up in GloError.
const QString CanceledText = QStringLiteral("Abbruch durch Benutzer");

// The arguments of one export call. The pointers are borrowed; a null Writer means that
// exportBlock opens and commits the file itself. It is filled by position, so the order of the
// members must match the braces in TransportExportDataset; two swapped flags would still compile.
struct ExportArgs {
    TovkDatasource *DataSource;
    QString FileName;
    TTRP_Options Options;
    TovkTextProtokoll *Protocol;
    TTRP_Writer *Writer;
    TovkProgressBar *ProgressBar;
    bool bCurrentOnly, bShowSummary, bProgressDialog, bLast;
    QString ProtName, RefValue, RefField, KeyField;
    bool bProtokoll, bAppend;
};

// Returns false in every case, so that a check can set GloError and leave in one statement.
bool fail(const QString &Reason)
{
    setGloText(QStringLiteral("GloError"),
        QStringLiteral("Der Export konnte nicht durchgeführt werden.") + CRLF + u'(' + Reason + u')');
    return false;
}

// Ten digits padded with zeros on the left: 2 becomes "0000000002".
QString countField(int Count)
{
    return QString::number(Count).rightJustified(10, u'0');
}

QString fieldList(TDataSet *DataSet)
{
    QStringList names;
    for (int i = 0; i < DataSet->FieldCount(); ++i)
        names << DataSet->Fields(i)->FieldName();
    return names.join(u';');
}

// The header's texts after the count field, each named for the error of one the file cannot carry.
struct HeaderText {
    // UTF-8 bytes, since names such as "Schlüsselfeld" hold umlauts; the error text reads them
    // with fromUtf8.
    const char *name;
    QString text;
};

// Returns nullopt with Error set when the header cannot carry a field name or a text.
std::optional<QString> headerBlock(const ExportArgs &A, const QString &Statement, int Count, QString &Error)
{
    // The field list is split at ";": a name holding one would shift every value after it into the next column.
    TDataSet *ds = A.DataSource->DataSet();
    for (int i = 0; i < ds->FieldCount(); ++i) {
        if (ds->Fields(i)->FieldName().contains(u';')) {
            Error = QStringLiteral("Der Feldname \"") + ds->Fields(i)->FieldName()
                + QStringLiteral("\" enthält das Trennzeichen \";\" der Feldliste");
            return std::nullopt;
        }
    }
    // The order is part of the format: the names on the left serve the error text and are not
    // written, so only the position tells the values apart.
    const QList<HeaderText> texts = {
        { "SQL-Anweisung", Statement },
        { "Feldliste", fieldList(A.DataSource->DataSet()) },
        { "Importmodus", QString::number(A.Options.iImportMode) },
        { "Protokoll", A.bProtokoll ? QStringLiteral("1") : QStringLiteral("0") },
        { "Schlüsselfeld", A.KeyField },
        { "Referenzfeld", A.RefField },
        { "Referenzwert", A.RefValue },
        { "Katalogmodus", QString::number(A.Options.iKatalogMode) },
    };
    QString header = countField(Count);
    for (const HeaderText &t : texts) {
        // The header travels in the ANSI code page in every version.
        if (!isAnsiText(t.text)) {
            Error = QStringLiteral("Der Text \"") + QString::fromUtf8(t.name)
                + QStringLiteral("\" des Blockkopfs enthält Zeichen, die der ANSI-Zeichensatz nicht darstellen kann");
            return std::nullopt;
        }
        header += LengthPrefix10(t.text);
    }
    // Appended after the eight texts, so the header of trp_2_1 simply ends one field earlier. The
    // comparison relies on the versions being declared in ascending order.
    if (A.Options.TRP_Version >= trp_2_2)
        header += LengthPrefix10(QStringLiteral("utf8"));
    // The identity field stands in front of the outer length prefix, while the closing CRLF is
    // inside it.
    return TRP_IdentityField(A.Options.TRP_Version) + LengthPrefix10(header + CRLF);
}

// A list of single versions rather than a range: a new one is refused until it is entered here.
bool isWritableVersion(TTRP_Version Version)
{
    return Version == trp_2_1 || Version == trp_2_2 || Version == trp_2_3;
}

// The record loop with its display; the reason of a failure or a cancel, empty when all records went out.
class RecordLoop {
public:
    RecordLoop(
        const ExportArgs &Args, TTRP_Writer &Writer, TovkTextProtokoll *Protocol, TrpProgress &Progress, int Records)
        : m_args(Args)
        , m_writer(Writer)
        , m_protocol(Protocol)
        , m_progress(Progress)
        , m_records(Records)
    {
    }

    // The records gather in the writer and go out in large pieces, also those before a failure.
    QString run()
    {
        m_writer.hold();
        QString error;
        try {
            error = loop();
        } catch (...) {
            // A writer lent by the caller lives on after this block, so it must not stay on hold
            // when an exception passes through. The exception is turned into a reason in
            // writeBlock.
            m_writer.release();
            throw;
        }
        m_writer.release();
        return error;
    }

private:
    QString loop()
    {
        TDataSet *ds = m_args.DataSource->DataSet();
        // The cursor stays on the caller's row, and neither the count check nor the display
        // applies.
        if (m_args.bCurrentOnly)
            return writeRecord();
        // Starts at the first row wherever the cursor stands. The caller's position is not kept:
        // after a full run the data set is at its end.
        ds->First();
        int n = 0;
        while (!ds->Eof()) {
            if (QString error = writeRecord(); !error.isEmpty())
                return error;
            // With 250 records the display and the check for a cancel come after records 100 and
            // 200; the final count is shown after the loop.
            if (++n % DisplayRows == 0 && !display(n))
                return CanceledText;
            ds->Next();
        }
        // A forward-only source is counted by a query of its own: a second session may have changed the rows in
        // between, and the header would announce records the block lacks or hides.
        if (n != m_records)
            return QStringLiteral("Die Anzahl der Datensätze hat sich während des Exports geändert (gezählt: %1, "
                                  "geschrieben: %2)")
                .arg(m_records)
                .arg(n);
        showCount(m_records);
        return QString();
    }

    QString writeRecord()
    {
        TDataSet *ds = m_args.DataSource->DataSet();
        QString error;
        // A failure without a reason gets a text here, because an empty string would count as
        // success in loop().
        if (!TransportExportRecord(ds, ds->FieldCount() - 1, m_writer, m_protocol, error) && error.isEmpty())
            error = QStringLiteral("Der Datensatz konnte nicht geschrieben werden");
        return error;
    }

    void showCount(int N)
    {
        m_progress.setPos(N);
        if (m_args.ProgressBar) {
            m_args.ProgressBar->setValue(N);
            m_args.ProgressBar->setHint(
                QString::number(N) + u'/' + QString::number(m_records) + QStringLiteral(" Sätze"));
        }
    }

    // False when the user or GloCancel ends the export.
    bool display(int N)
    {
        // Lets a click on the cancel button arrive before the state is read.
        QCoreApplication::processEvents();
        if (m_progress.canceled()) {
            if (AskYesNo(QStringLiteral("Wollen Sie den Vorgang abbrechen?")))
                return false;
            // The user said No: without this the canceled state would raise the question again 100
            // records later.
            m_progress.resume();
        }
        showCount(N);
        // GloCancel ends the export without a question, unlike the cancel of the progress dialog.
        return !gloBool(QStringLiteral("GloCancel"));
    }

    const ExportArgs &m_args;
    TTRP_Writer &m_writer;
    TovkTextProtokoll *m_protocol;
    TrpProgress &m_progress;
    int m_records;
};

// Called only once the series is open, so an export refused earlier leaves no protocol. The name
// falls back to that of the data source.
std::unique_ptr<TovkTextProtokoll> openProtocol(const ExportArgs &A, const QString &Statement)
{
    auto protocol = std::make_unique<TovkTextProtokoll>();
    protocol->setFileName(ProtokollFileName(A.FileName, gloText(QStringLiteral("GloProtPath")), false));
    protocol->bAppend = A.bAppend;
    const QString name = A.ProtName.isEmpty() ? A.DataSource->Name() : A.ProtName;
    protocol->Init(QStringLiteral("Transport-Export"), name, A.FileName, gloText(QStringLiteral("GloUserCaption")),
        Statement, A.bLast);
    protocol->Open();
    return protocol;
}

// Handles only the protocol opened by this export. With the caller's protocol the pointer is null
// and nothing is closed.
void closeProtocol(std::unique_ptr<TovkTextProtokoll> &Protocol, const ExportArgs &A, const QString &Error)
{
    if (!Protocol)
        return;
    // Has to come before Close, so that the reason still gets into the protocol.
    if (!Error.isEmpty())
        Protocol->WriteErr(Error, 1);
    Protocol->Close();
    // In a sequence of blocks the summary waits for the one marked bLast.
    if (A.bShowSummary && A.bLast)
        Protocol->ShowSummary();
    Protocol.reset();
}

// Shortens the statement for the progress dialog: "SELECT *" CR LF "FROM t" gives "SELECT *", the
// outer trimmed() removing the CR.
QString firstLine(const QString &Text)
{
    return Text.trimmed().section(u'\n', 0, 0).trimmed();
}

// Header and records into the writer; the reason of a failure, empty on success.
QString writeBlock(const ExportArgs &A, TTRP_Writer &Writer, TovkTextProtokoll *Protocol, const QString &Header,
    const QString &Statement, int Count)
{
    TDataSet *ds = A.DataSource->DataSet();
    TrpProgress progress(A.bProgressDialog);
    // Count is one less than the number of records, so Count + 1 is the value the bar reaches at
    // the end.
    if (A.ProgressBar)
        A.ProgressBar->setMaximum(Count + 1);
    QString error;
    ds->DisableControls();
    // Controls come back on every way out, also when an exception other than Exception leaves the
    // function.
    const auto enable = qScopeGuard([ds] { ds->EnableControls(); });
    try {
        progress.run(
            QStringLiteral("Export: ") + A.FileName, firstLine(Statement) + QStringLiteral("..."), Count + 1, [&] {
                Writer.txtWrite(Header);
                // Import mode 5 sends the header alone, without records.
                if (A.Options.iImportMode != 5)
                    error = RecordLoop(A, Writer, Protocol, progress, Count + 1).run();
            });
    } catch (const Exception &e) {
        // Turned into a text so that exportBlock still reaches closeProtocol and fail.
        error = e.message();
    }
    return error;
}

bool exportBlock(const ExportArgs &A)
{
    // display() would otherwise stop this export on a cancel left from an earlier one.
    setGloBool(QStringLiteral("GloCancel"), false);
    if (!A.DataSource || !A.DataSource->DataSet())
        return fail(QStringLiteral("Datasource ist nil"));
    TDataSet *ds = A.DataSource->DataSet();
    if (!ds->Active())
        return fail(QStringLiteral("Datasource ist nicht geöffnet"));
    if (!isWritableVersion(A.Options.TRP_Version))
        return fail(QStringLiteral("TRP-Version wird beim Schreiben nicht unterstuetzt: ")
            + QString::number(int(A.Options.TRP_Version)));
    // Without a key the header would select every row of the table for the import.
    if (A.bCurrentOnly && A.KeyField.trimmed().isEmpty())
        return fail(QStringLiteral("Schlüsselfeld nicht gefunden: ") + A.KeyField);
    // Parameters are taken only from a TovkClientDataSet; for other data sets the statement is
    // built without them.
    const auto *cds = qobject_cast<TovkClientDataSet *>(ds);
    QString statement;
    QString error;
    // The key field is handed over only for the export of the current row; for a full export it
    // stays blank.
    if (!trpExportStatement(A.DataSource->InternLastSQL(), cds ? &cds->Params : nullptr, ds,
            A.bCurrentOnly ? A.KeyField : QString(), statement, error, A.DataSource->getConnection()))
        return fail(error);
    // The header carries the number of records minus one: three rows give 2, the current row alone
    // gives 0. An empty data set gives -1, and the loop, which gets count + 1, then expects 0
    // records.
    const int count = A.bCurrentOnly ? 0 : A.DataSource->recordcount() - 1;
    const std::optional<QString> header = headerBlock(A, statement, count, error);
    if (!header)
        return fail(error);

    TrpFileSeries series;
    TTRP_Writer *writer = A.Writer;
    if (writer) {
        // The lent writer is switched to the version of this block, as the header was built for
        // it. Opening and committing remain with its owner.
        setWriterVersion(*writer, A.Options.TRP_Version);
    } else {
        if (!series.open(A.FileName, A.bAppend, A.Options.TRP_Version, error))
            return fail(error);
        writer = &series.writer();
    }
    std::unique_ptr<TovkTextProtokoll> ownProtocol;
    if (!A.Writer && A.bProtokoll)
        ownProtocol = openProtocol(A, statement);
    // A protocol opened here goes before the one passed in.
    TovkTextProtokoll *protocol = ownProtocol ? ownProtocol.get() : A.Protocol;
    error = writeBlock(A, *writer, protocol, *header, statement, count);
    // Commits before the protocol is closed, so that a failed commit is written there too and
    // makes the export fail.
    if (error.isEmpty() && !A.Writer)
        series.commit(error);
    closeProtocol(ownProtocol, A, error);
    if (!error.isEmpty())
        return fail(error);
    // Clears an older error as well, which is why a caller that runs several exports has to
    // remember failures itself.
    setGloText(QStringLiteral("GloError"), QString());
    return true;
}

} // namespace

// "data" becomes "data.TRP" and "data.txt" becomes "data.txt.TRP"; "data.trp" stays as it is in
// upper or lower case.
QString trpExportFileName(const QString &FileName)
{
    if (FileName.endsWith(QStringLiteral(".trp"), Qt::CaseInsensitive))
        return FileName;
    return FileName + QStringLiteral(".TRP");
}

bool TransportExportDataset(TovkDatasource *DataSource, const QString &FileName, const TTRP_Options &Options,
    TovkTextProtokoll *Protocol, TTRP_Writer *Writer, TovkProgressBar *ProgressBar, bool bCurrentOnly,
    bool bShowSummary, bool bProgressDialog, bool bLast, const QString &ProtName, const QString &RefValue,
    const QString &RefField, const QString &KeyField, QWidget *, bool bProtokoll, bool bAppend)
{
    return exportBlock({ DataSource, trpExportFileName(FileName), Options, Protocol, Writer, ProgressBar, bCurrentOnly,
        bShowSummary, bProgressDialog, bLast, ProtName, RefValue, RefField, KeyField, bProtokoll, bAppend });
}

// Passes its arguments on unchanged, so both entry points behave alike.
bool TransportExport(TovkDatasource *DataSource, const QString &FileName, const TTRP_Options &Options,
    TovkTextProtokoll *Protocol, TTRP_Writer *Writer, TovkProgressBar *ProgressBar, bool bCurrentOnly,
    bool bShowSummary, bool bProgressDialog, bool bLast, const QString &ProtName, const QString &RefValue,
    const QString &RefField, const QString &KeyField, QWidget *Owner, bool bProtokoll, bool bAppend)
{
    return TransportExportDataset(DataSource, FileName, Options, Protocol, Writer, ProgressBar, bCurrentOnly,
        bShowSummary, bProgressDialog, bLast, ProtName, RefValue, RefField, KeyField, Owner, bProtokoll, bAppend);
}
