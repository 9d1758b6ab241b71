/*
 * Imports a transport file block by block: the records of a block are bulk-loaded into a temporary
 * table and then merged into the target table with one statement. Execute opens the file and turns
 * exceptions into a result, Execute_Loader loops over the blocks, and importBlock takes one block
 * through creating, loading, merging and dropping. The reader f is shared by all steps and has to
 * stand at a block boundary whenever a block ends. Abbruch (cancelled) and bError (load failed)
 * stop the loop and keep a half-loaded block from being merged. Each block is committed on its
 * own, so earlier blocks stay when a later one fails.
 */
#include "lib/transport/TrpLoaderImport.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/files/ovkTextFile.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/transport/TrpCopyRows.h"
#include "lib/transport/TrpStatement.h"
#include "lib/transport/TrpTarget.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SqlQuote.h"
#include "platform/core/SystemCase.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"
#include "platform/odac/OraLoader.h"
#include "platform/odac/OraSession.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

TOraSession *sessionOf(TovkCustomConnection *Connection)
{
    // The cast gives null for a null connection as well as for one of another class, so callers
    // have a single case to test.
    auto *odac = dynamic_cast<TovkODACConnection *>(Connection);
    return odac ? odac->Session() : nullptr;
}

QString quoted(const QString &Text)
{
    return u'"' + Text + u'"';
}

bool keepLoaderTables()
{
    // Without a GlobalContext there is no setting to ask, and the tables are dropped.
    return GlobalContext
        && GlobalContext->GetConfigBool(QStringLiteral("Options"), QStringLiteral("KeepLoaderTables"), false);
}

} // namespace

bool CanUseLoaderImport(TovkCustomConnection *Connection, const TovkTransImpHeader &Header)
{
    // The session test has to come first: it is false for a null connection, so isOracle() is not
    // reached then.
    return sessionOf(Connection) && Connection->isOracle() && Header.VersionHigh >= 2
        && (Header.ImportMode == 7 || Header.ImportMode == 8 || Header.ImportMode == 9);
}

bool TransportImportLoader(
    TovkCustomConnection *Connection, const QString &FileName, bool bProtokoll, const QString &ProtFileName)
{
    // The constructor throws for an unsuitable connection. That happens outside Execute and its
    // handler, so the exception reaches the caller instead of becoming a false result.
    TovkTransportImport import(Connection);
    import.FileName = FileName;
    if (bProtokoll)
        import.sProtFileName = !ProtFileName.isEmpty()
            ? ProtFileName
            : ProtokollFileName(FileName, gloText(QStringLiteral("GloProtPath")), false);
    // A cancelled import (99) counts as not done, just like a failed one (-1).
    return import.Execute() == 0;
}

void ReadTransportHeader(const QString &FileName, TovkTransImpHeader &Header)
{
    // Only a file that cannot be opened throws here. Faults in the header itself end up in
    // Header.sErrors, so the caller has to ask isValid().
    TTRP_Reader reader;
    reader.setFileName(FileName);
    if (reader.Open() != 0)
        throw Exception(QStringLiteral("Fehler beim Öffnen der Transport-Datei: ") + quoted(FileName));
    Header.Reset();
    Header.ReadFromReader(reader);
}

QList<int> ReadTransportBlockModes(const QString &FileName)
{
    // Finding the next header means passing over every value of the records before it, as the file
    // has no index of its blocks. The walk ends at the first invalid header or read error, and the
    // list then holds the modes found up to there.
    TTRP_Reader reader;
    reader.setFileName(FileName);
    if (reader.Open() != 0)
        throw Exception(QStringLiteral("Fehler beim Öffnen der Transport-Datei: ") + quoted(FileName));
    QList<int> modes;
    while (!reader.Eof() && !reader.txtIsError()) {
        TovkTransImpHeader header;
        header.ReadFromReader(reader);
        if (!header.isValid())
            break;
        modes << header.ImportMode;
        // Must come before the values are skipped, because the width of their length prefixes
        // depends on the block's version.
        reader.GetOptionsFromHeader(header);
        const qsizetype fields = header.FieldNames.split(u';').size();
        // A block of mode 5 is taken to have no records, whatever count its header gives.
        for (int r = 0; header.ImportMode != 5 && r < header.RecCount && !reader.txtIsError(); ++r) {
            // One value per entry of the field list: "ID;NAME" means two skips per record, then
            // the two characters that end the record.
            for (qsizetype f = 0; f < fields; ++f)
                reader.SkipFieldValue();
            reader.txtRead(2);
        }
    }
    return modes;
}

bool AllLoaderModes(const QList<int> &Modes)
{
    // all_of is true for an empty list, so a file without a readable block has to be ruled out
    // separately.
    return !Modes.isEmpty() && std::all_of(Modes.begin(), Modes.end(), [](int M) { return M >= 7 && M <= 9; });
}

TovkTransportImport::TovkTransportImport(TovkCustomConnection *Connection)
    : m_connection(Connection)
    , m_session(sessionOf(Connection))
{
    if (!m_session)
        throw Exception(QStringLiteral("TovkTransportImport.SetConnection : falscher Klassentyp fuer die Connection: ")
            + ComponentPathText(Connection));
}

TovkTransportImport::~TovkTransportImport() = default;

void TovkTransportImport::RaiseError(const QString &Text)
{
    // Does not return. The callers rely on that and go on without a check of their own, as
    // importBlock does when it uses m_record. The log line is written first, so the text is kept
    // even if a caller swallows the exception.
    ProtLine(QStringLiteral("Fehler: ") + Text);
    throw Exception(Text);
}

void TovkTransportImport::ProtLine(const QString &Text)
{
    // An empty file name switches the log off; an empty text writes a blank line without a time
    // stamp.
    if (!sProtFileName.isEmpty())
        FileAppendLine(sProtFileName, Text.isEmpty() ? QString() : NowStr() + u' ' + Text);
}

QString TovkTransportImport::stepMessage(const QString &Text) const
{
    return QStringLiteral("Verarbeite Block ") + QString::number(ActBlock) + QStringLiteral(" - ") + Text;
}

void TovkTransportImport::ShowStep(const QString &Text, bool bStep)
{
    m_steps.setInfo(stepMessage(Text));
    // Without bStep only the text changes: the display does not advance and a cancel is not looked
    // for.
    if (!bStep)
        return;
    m_steps.step();
    // The flag is only ever raised here; Execute_Loader clears it at the start of a run. Raising
    // it interrupts nothing by itself, the loops have to look at it.
    if (cancelled())
        Abbruch = true;
}

// The user's cancel in the display, or the caller's through GloCancel.
bool TovkTransportImport::cancelled() const
{
    return m_steps.canceled() || m_rows.canceled() || gloBool(QStringLiteral("GloCancel"));
}

void TovkTransportImport::ExecStatement(const QString &SQL, const QString &ProtText)
{
    if (!ProtText.trimmed().isEmpty())
        ProtLine(ProtText);
    try {
        m_session->execute(SQL);
    } catch (const Exception &E) {
        // The statement is put into the message because the server's text alone does not show
        // which of the generated statements failed.
        RaiseError(QStringLiteral("Fehler beim Ausführen eines SQL-Statements ") + CRLF + SQL + CRLF + E.message());
    }
}

void TovkTransportImport::Open()
{
    f = std::make_unique<TTRP_Reader>();
    f->setFileName(FileName);
    if (f->Open() != 0)
        RaiseError(QStringLiteral("Fehler beim Öffnen der Transport-Datei: ") + quoted(FileName));
}

void TovkTransportImport::Close()
{
    f.reset();
}

int TovkTransportImport::Execute()
{
    LastError.clear();
    // The result is 0 for a finished import, 99 for a cancelled one and -1 for a failure. An
    // exception is logged and shown to the user here, while a load failure that only set bError
    // comes back as -1 without a message box, its text being in LastError.
    int result = -1;
    try {
        Open();
        ProtLine(QStringLiteral("Beginne TransportImport der Datei ") + quoted(FileName));
        ProtLine(QStringLiteral("Datenbank-Version: ") + m_connection->DBVersion());
        result = Execute_Loader();
        ProtLine(QStringLiteral("Beende TransportImport der Datei ") + quoted(FileName));
        ProtLine(QString());
    } catch (const Exception &E) {
        LastError = E.message();
        ProtLine(LastError);
        ShowError(QStringLiteral("Fehler beim Transport-Import der Datei ") + quoted(FileName) + CRLF + E.message());
        result = -1;
    }
    // Reached after success and after a handled failure alike, so the file does not stay open
    // until the next run.
    Close();
    return result;
}

int TovkTransportImport::Execute_Loader()
{
    Abbruch = false;
    bError = false;
    // A cancel left over from an earlier operation is not this run's.
    setGloBool(QStringLiteral("GloCancel"), false);
    if (gloText(QStringLiteral("GloSSID")).trimmed().isEmpty())
        RaiseError(QStringLiteral("SessionID ist leer"));
    // Seeded only when blank: the counter runs on over several imports, so that a new temporary
    // table does not get the name of one that was left standing.
    if (gloText(QStringLiteral("WKD_IMP_Count")).trimmed().isEmpty())
        setGloInt(QStringLiteral("WKD_IMP_Count"), 0);
    // A file without a single block merges nothing: that is no import of a transport file.
    if (f->Eof())
        RaiseError(noTransportFileError());
    // The three steps are the ShowStep calls with bStep set: load, merge and clean-up.
    m_steps.run(QStringLiteral("TransportImport"), QStringLiteral("Import-Schritt"), 3, [this] {
        ProtLine(QStringLiteral("Beginne Datei-Import"));
        ActBlock = 0;
        // Each turn consumes one whole block. Both kinds of block check that the reader stands at
        // a boundary, so the next turn starts at an identity field or the loop ends at the end of
        // the file.
        while (!f->Eof() && !Abbruch && !bError)
            importBlock();
        ProtLine(QStringLiteral("Beende Datei-Import"));
    });
    // A failure outranks a cancel when both flags are set.
    return bError ? -1 : (Abbruch ? 99 : 0);
}

void TovkTransportImport::importBlock()
{
    ++ActBlock;
    m_header.Reset();
    m_header.ReadFromReader(*f);
    if (!m_header.isValid())
        RaiseError(QStringLiteral("fehlerhafter TransportHeader: ") + m_header.sErrors);
    if (m_header.FieldNames.split(u';', Qt::SkipEmptyParts).isEmpty())
        RaiseError(QStringLiteral("Transportdatei fehlerhaft: Es wurden keine Felder gefunden."));
    if (m_header.SQL.trimmed().isEmpty())
        RaiseError(QStringLiteral("Die SQL-Anweisung im Header ist leer"));
    TrpStatement statement;
    if (!statement.parse(m_header.SQL))
        RaiseError(statement.Error);
    if (statement.Table.isEmpty())
        RaiseError(QStringLiteral("Der Name der Zieltabelle kann nicht aus der Header-SQL ermittelt werden"));
    // The reader still has the settings of the previous block, or its defaults; they must change
    // before the first value of this block is read.
    f->GetOptionsFromHeader(m_header);
    m_table = statement.Table;
    m_orderBy = statement.OrderBy;
    ShowStep(QStringLiteral("Vorbereitung"), false);
    // Each block walks the three steps anew.
    m_steps.setPos(0);

    QString error;
    m_record = openTargetStructure(*m_session, m_table, error);
    if (!m_record)
        RaiseError(error);
    // Leaves before the counter is raised, since a delete-only block needs no temporary table.
    if (m_header.ImportMode == 5)
        return deleteBlock(statement);
    const int count = gloInt(QStringLiteral("WKD_IMP_Count")) + 1;
    setGloInt(QStringLiteral("WKD_IMP_Count"), count);
    // With GloSSID 12 and a count of 3 the name is WKD_IMP_12_3.
    sTempTableName
        = QStringLiteral("WKD_IMP_") + gloText(QStringLiteral("GloSSID")).trimmed() + u'_' + QString::number(count);
    // The name goes unquoted into the statements below, so anything but a plain identifier would
    // change their meaning.
    if (!isPlainIdentifier(sTempTableName))
        RaiseError(QStringLiteral("ungültiger Name der Temp-Tabelle: ") + sTempTableName);
    // Stands outside the try block: when creating the table fails there is nothing to drop.
    CreateTempTable();
    try {
        // With the key in place before the load, two records with the same ID or a record without
        // one are rejected by the temporary table and do not get as far as the merge.
        ExecStatement(QStringLiteral("ALTER TABLE ") + sTempTableName + QStringLiteral(" ADD ") + CRLF
                + QStringLiteral("CONSTRAINT ") + sTempTableName + QStringLiteral("_PK PRIMARY KEY (ID)") + CRLF,
            QStringLiteral("Erzeuge Primärkey für Temp-Tabelle"));
        load();
        if (!Abbruch && !bError)
            MergeTempToDest();
    } catch (...) {
        // Catches every kind of exception so that the table goes in each case, then passes the
        // original on unchanged. A cancelled load or one that set bError returns normally and
        // reaches the drop after the try block.
        dropTempTable();
        throw;
    }
    dropTempTable();
}

// A delete-only block marks the rows of its condition deleted, as the record-by-record import does; it has no
// records to load.
void TovkTransportImport::deleteBlock(TrpStatement &Statement)
{
    // Zero is also the record count that the boundary error below reports.
    GesamtCount = 0;
    if (!Statement.bindCondition(
            targetColumns(*m_record), [this](const QString &Table) { return transportableColumns(*m_session, Table); }))
        RaiseError(Statement.Error);
    // Checked before anything is deleted: a block that carries records after all is refused while
    // the target is still untouched.
    if (!atBlockBoundary(*f))
        RaiseError(unreadRecordsError(GesamtCount, m_header.SQL));
    try {
        softDeleteRows(*m_session, Statement, Statement.Condition, Statement.Values);
    } catch (const Exception &E) {
        RaiseError(QStringLiteral("Fehler bei data_delete: ") + E.message() + CRLF + QStringLiteral("Table: ") + m_table
            + CRLF + QStringLiteral("Where: ") + Statement.Condition);
    }
    m_session->Commit();
}

void TovkTransportImport::CreateTempTable()
{
    // Two lists are needed to tell three cases apart: a writable column is kept, one that exists
    // but is not writable is passed over silently, and one that does not exist is passed over with
    // a line in the log.
    const QStringList present = targetColumns(*m_record);
    const QStringList columns = writableColumns(*m_session, m_table);
    m_kept.clear();
    for (const QString &name : m_header.FieldNames.split(u';', Qt::SkipEmptyParts)) {
        const QString column = catalogueColumn(columns, name);
        // A generated column is there, but the server computes its value.
        if (column.isEmpty() && present.contains(name, Qt::CaseInsensitive))
            continue;
        // A column the list names twice is loaded once, with the later value (TrpCopyRows).
        if (!column.isEmpty() && !m_kept.contains(column))
            m_kept << column;
        else if (column.isEmpty())
            ProtLine(QStringLiteral("Spalte ist nicht mehr in der Zieltabelle vorhanden und wird ignoriert: ")
                + quoted(name));
    }
    // The primary key of the temporary table and the join of the merge both rest on ID, so a block
    // without it cannot be imported this way.
    if (catalogueColumn(m_kept, QStringLiteral("ID")).isEmpty())
        RaiseError(QStringLiteral("ID-Spalte wurde nicht gefunden"));
    QString sql = QStringLiteral("CREATE TEMP TABLE ") + sTempTableName + QStringLiteral(" as ") + CRLF
        + QStringLiteral("  SELECT ") + CRLF;
    for (int i = 0; i < m_kept.size(); ++i)
        sql += (i == 0 ? QStringLiteral("  ") : QStringLiteral("  ,")) + sqlQuotedIdentifier(m_kept.at(i)) + CRLF;
    // The condition holds for no row, so the statement copies the names and types of the columns
    // and no data.
    sql += QStringLiteral("  FROM ") + m_table + CRLF + QStringLiteral("  WHERE 1 = 2") + CRLF;
    ExecStatement(sql, QStringLiteral("Lege Temp-Tabelle ") + quoted(sTempTableName) + QStringLiteral(" an"));
}

// The temporary table was made of the kept columns in their order, each with its target column's type: its columns
// are known without asking the catalogue again.
QList<TDPColumn> TovkTransportImport::loaderColumns() const
{
    QList<TDPColumn> columns;
    for (const QString &name : std::as_const(m_kept)) {
        const TField *field = m_record->FieldByName(strUpperSys(name));
        columns.append(TDPColumn { strUpperSys(name), field->DataType(), field->Size(), name });
    }
    return columns;
}

void TovkTransportImport::load()
{
    TOraLoader loader;
    loader.Session = m_session;
    loader.TableName = sTempTableName;
    ProtLine(QStringLiteral("Erzeuge Loader-Spalten"));
    loader.Columns = loaderColumns();
    // Gets the file's full field list as well as the loader's columns, because the two differ when
    // CreateTempTable has left columns out.
    m_rowReader = std::make_unique<TrpCopyRows>(*m_record, m_header.FieldNames, loader.Columns);
    // The loader pulls its data: Load asks for one row after another through this callback until
    // IsEOF is set.
    loader.OnGetRowText
        = [this](TOraLoader *, int Row, QByteArray &Line, bool &IsEOF) { loaderRowText(Row, Line, IsEOF); };
    // Only writes to the log. Whether the block counts as failed is decided by the exception
    // caught around Load below.
    loader.OnError = [this](TOraLoader *, int Row, int Column, const Exception &E) {
        ProtLine(QStringLiteral("Fehler beim Rohdaten-Import (Zeile:") + QString::number(Row)
            + QStringLiteral(" Spalte: ") + QString::number(Column) + QStringLiteral(": ") + E.message());
    };
    GesamtCount = m_header.RecCount;
    ShowStep(QStringLiteral("Rohdatenimport"), true);
    ProtLine(QStringLiteral("Beginne Rohdatenimport"));
    // The values go through the record's fields; it stays in edit mode while the block loads.
    m_record->Edit();
    m_rows.run(QString(), stepMessage(QStringLiteral("Rohdatenimport")), GesamtCount, [&] {
        // An Exception becomes bError here, so that the record still leaves edit mode below;
        // importBlock then skips the merge and drops the table.
        try {
            loader.Load();
        } catch (const Exception &E) {
            ProtLine(QStringLiteral("Fehler beim Rohdaten-Import: ") + E.message());
            LastError = E.message();
            bError = true;
        }
    });
    m_record->Cancel();
    ProtLine(QStringLiteral("Beende  Rohdatenimport-Import"));
    // A damaged record count leaves records unread: the block is not merged with part of its rows.
    if (!bError && !Abbruch && !atBlockBoundary(*f))
        RaiseError(unreadRecordsError(GesamtCount, m_header.SQL));
}

void TovkTransportImport::loaderRowText(int Row, QByteArray &Line, bool &IsEOF)
{
    // Rows count from 1: with two records, rows 1 and 2 are read and the request for row 3 ends
    // the load. A count of 0 ends it at the first request, before anything is read from the file.
    if (Row > GesamtCount) {
        IsEOF = true;
        return;
    }
    QString error;
    m_rowReader->readRow(*f, Line, error);
    if (!error.isEmpty())
        RaiseError(QStringLiteral("Fehler in ReadDataBlock: ") + error + CRLF
            + QStringLiteral("Record %1/%2").arg(Row).arg(GesamtCount) + CRLF + m_header.SQL);
    // Done on every thousandth row to keep the cost low: 2500 records update the display at 1000
    // and 2000. Handling events here is what lets the user's cancel arrive while the load is
    // running.
    if (Row % 1000 == 0) {
        m_rows.setPos(Row);
        QCoreApplication::processEvents();
        if (cancelled()) {
            Abbruch = true;
            // Ends the load as if the data were complete. The rows sent so far are not merged,
            // because importBlock looks at Abbruch, and the boundary check is skipped, since the
            // reader now stands inside the block.
            IsEOF = true;
        }
    }
}

void TovkTransportImport::MergeTempToDest()
{
    // A cancel noticed at this point does not stop the merge of this block; it keeps the next
    // block from starting.
    ShowStep(QStringLiteral("Führe Merge-Befehl aus"), true);
    // Mode 7 only inserts rows whose ID is missing in the target, 9 also overwrites every matching
    // row, and 8 overwrites a matching row only when the file's version is newer.
    const int mode = m_header.ImportMode;
    QString sql = QStringLiteral("MERGE INTO ") + m_table + QStringLiteral(" DEST ") + CRLF;
    if (m_orderBy.isEmpty())
        sql += QStringLiteral("USING ") + sTempTableName + QStringLiteral(" TEMP ") + CRLF;
    else
        sql += QStringLiteral("USING (SELECT * FROM ") + sTempTableName + QStringLiteral(" order by ") + m_orderBy
            + QStringLiteral(" ) TEMP ") + CRLF;
    sql += QStringLiteral("ON ( DEST.ID = TEMP.ID ) ") + CRLF;
    if (mode == 8 || mode == 9) {
        sql += QStringLiteral("WHEN MATCHED THEN ") + CRLF + QStringLiteral("UPDATE SET ") + CRLF;
        bool first = true;
        // ID is left out of the assignments: it is the join column, so both sides are equal
        // already.
        for (const QString &name : m_kept) {
            if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
                continue;
            sql += (first ? QStringLiteral("   ") : QStringLiteral(" , ")) + QStringLiteral("DEST.")
                + sqlQuotedIdentifier(name) + QStringLiteral(" = TEMP.") + sqlQuotedIdentifier(name) + CRLF;
            first = false;
        }
        // The comparison is strict, so a row with the same UPD_DATE stays as it is. A target row
        // without a DEL_DATE is compared as 31.12.1920; a later deletion in the file therefore
        // gets through even when its UPD_DATE is not newer. A null DEL_DATE in the file does not
        // trigger an update by this condition.
        if (mode == 8) {
            sql += QStringLiteral("WHERE DEST.UPD_DATE < TEMP.UPD_DATE ") + CRLF;
            if (!catalogueColumn(m_kept, QStringLiteral("DEL_DATE")).isEmpty())
                sql += QStringLiteral("   OR nvl( DEST.DEL_DATE, '31.12.1920') < TEMP.DEL_DATE ") + CRLF;
        }
    }
    sql += QStringLiteral("WHEN NOT MATCHED THEN ") + CRLF + QStringLiteral("INSERT ( ") + CRLF;
    // Both lists grow in the same loop, which keeps each value at the position of its column.
    QString values;
    for (int i = 0; i < m_kept.size(); ++i) {
        const QString separator = i == 0 ? QStringLiteral("  ") : QStringLiteral(" ,");
        sql += separator + sqlQuotedIdentifier(m_kept.at(i)) + CRLF;
        values += separator + QStringLiteral("TEMP.") + sqlQuotedIdentifier(m_kept.at(i)) + CRLF;
    }
    sql += QStringLiteral(") values (") + CRLF + values + QStringLiteral(")");
    ExecStatement(sql, QStringLiteral("Merge Datensätze aus der Temp-Tabelle in die Zieltabelle"));
    // Comes before the temporary table is dropped, so the merged rows no longer depend on how the
    // clean-up goes.
    m_session->Commit();
}

void TovkTransportImport::dropTempTable()
{
    // A table that is kept does not collide with the next block's, which gets a new number.
    if (keepLoaderTables())
        return;
    // A cancel seen here still ends the run with 99, although this block may already be merged and
    // committed.
    ShowStep(QStringLiteral("Bereinigung"), true);
    try {
        ExecStatement(QStringLiteral("DROP TABLE ") + sTempTableName,
            QStringLiteral("Lösche Temp-Tabelle ") + quoted(sTempTableName));
    } catch (const Exception &) {
        // The block's own failure is the one to report.
    }
}
