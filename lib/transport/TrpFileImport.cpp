#include "lib/transport/TrpFileImport.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/ChoiceQuestion.h"
#include "lib/foundation/KeyColumns.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/ovkDatasource.h"
#include "lib/transport/TrpKeyLookup.h"
#include "lib/transport/TrpRecord.h"
#include "lib/transport/TrpRecordRows.h"
#include "lib/transport/TrpTarget.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SqlQuote.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/FieldValue.h"
#include "platform/odac/OraError.h"
#include "platform/odac/OraQuery.h"
#include "platform/odac/OraResult.h"
#include "platform/odac/OraRowWriter.h"
#include "platform/odac/OraSession.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>

namespace {

// The Oracle number of a unique-key violation (SQLSTATE 23505).
constexpr int UniqueViolation = 1;

const QString id = QStringLiteral("ID");

bool sameName(const QString &A, const QString &B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// The destination's name of a field of the file.
QString destName(const QString &Name)
{
    if (sameName(Name, QStringLiteral("MAIN_ID")))
        return id;
    if (sameName(Name, QStringLiteral("MAIN_D0101_ID")))
        return QStringLiteral("D0101_ID");
    return Name;
}

bool sameValue(const TField *A, const TField *B)
{
    if (A->IsNull() || B->IsNull())
        return A->IsNull() == B->IsNull();
    if (isBinaryFieldType(A->DataType()) || isBinaryFieldType(B->DataType()))
        return A->Value().toByteArray() == B->Value().toByteArray();
    // A number's text has 15 digits; the file brings the 17 that tell its numbers apart.
    if (isFloatFieldType(A->DataType()) && isFloatFieldType(B->DataType()))
        return compareDoubleValues(A->AsFloat(), B->AsFloat()) == 0;
    return A->AsString() == B->AsString();
}

void bindField(TParams &Params, const QString &Name, const TField *Field)
{
    Params.CreateParam(Field->DataType(), Name).setValue(Field->Value());
}

// The value's type as a bound value of it has it (OraBinding); a NULL takes its field's. None for texts, which the
// column types.
enum class BoundType : char { Text, Integer, Float, Timestamp, Bytes };

BoundType boundType(const TParam &Param)
{
    const QVariant &value = Param.Value();
    const TFieldType type = Param.DataType;
    const int valueType = value.isNull() ? QMetaType::UnknownType : value.typeId();
    if (valueType == QMetaType::Int || valueType == QMetaType::LongLong || valueType == QMetaType::UInt
        || valueType == QMetaType::ULongLong || (value.isNull() && isIntegerType(type)))
        return BoundType::Integer;
    if (valueType == QMetaType::Double || (value.isNull() && isFloatFieldType(type)))
        return BoundType::Float;
    if (valueType == QMetaType::QDateTime || valueType == QMetaType::QDate || (value.isNull() && isDateTimeType(type)))
        return BoundType::Timestamp;
    if (valueType == QMetaType::QByteArray || (value.isNull() && isBinaryFieldType(type)))
        return BoundType::Bytes;
    return BoundType::Text;
}

QString boundTypeName(BoundType Type)
{
    switch (Type) {
    case BoundType::Integer:
        return QStringLiteral("bigint");
    case BoundType::Float:
        // Not double precision: the server turns that into a numeric column's value with 15 digits only, and the
        // bound text has the digits that give the number back.
        return QStringLiteral("numeric");
    case BoundType::Timestamp:
        return QStringLiteral("timestamp");
    case BoundType::Bytes:
        return QStringLiteral("bytea");
    case BoundType::Text:
        break;
    }
    return QString();
}

// A parameter of a write with its type in the text: a statement the server prepares once without types then takes
// each value as the bound value of that type, converted to the column as before.
QString typedParam(const QString &Name, const TParam &Param)
{
    const QString type = boundTypeName(boundType(Param));
    return type.isEmpty() ? u':' + Name : QStringLiteral("CAST(:%1 AS %2)").arg(Name, type);
}

} // namespace

QString ImportModeName(int Mode)
{
    switch (Mode) {
    case -1:
        return QStringLiteral("Vorschau");
    case 0:
        return QStringLiteral("Alle Datensätze (zusätzlich) anhängen");
    case 1:
        return QStringLiteral("Alle Datensätze die vorhanden sind ignorieren, restliche anhängen");
    case 2:
    case 4:
        return QStringLiteral("Alle Datensätze die vorhanden sind löschen, alle Datensätze anhängen");
    case 3:
        return QStringLiteral("Alle Datensätze die vorhanden sind updaten, restliche anhängen");
    case 5:
        return QStringLiteral("Alle Datensätze die vorhanden sind löschen");
    case 6:
        return QStringLiteral("Vorhandene aktualisieren (immer), restliche anhängen");
    default:
        return QStringLiteral("unbekannter Import-Modus: ") + QString::number(Mode);
    }
}

QString ImportModeNameShort(int Mode)
{
    return Mode >= 0 && Mode <= 3 ? ImportModeName(Mode) : QString();
}

TrpFileImport::TrpFileImport(TovkCustomConnection *Connection, const QString &FileName)
    : m_connection(Connection)
    , m_fileName(FileName)
{
    if (auto *odac = dynamic_cast<TovkODACConnection *>(Connection))
        m_session = odac->Session();
}

TrpFileImport::~TrpFileImport() = default;

QString TrpFileImport::Execute()
{
    if (!m_session)
        return QStringLiteral("Die Verbindung ist keine Oracle-Verbindung");
    setGloBool(QStringLiteral("GloCancel"), false);
    m_reader.setFileName(m_fileName);
    if (m_reader.Open() != 0)
        return QStringLiteral("Fehler beim Öffnen der Transport-Datei: \"") + m_fileName + u'"';
    // A file without a single block imports nothing: that is no import of a transport file.
    if (m_reader.Eof())
        stop(noTransportFileError());
    m_blockMode = ImportMode >= -1 ? ImportMode : 3;
    Protocol.Init(QStringLiteral("Transport-Import"), m_fileName, QString(), gloText(QStringLiteral("GloUserCaption")),
        QString(), true);
    if (!ProtFileName.isEmpty()) {
        Protocol.setFileName(ProtFileName);
        Protocol.Open();
    }
    // Modes 0 and 1 switch the reconcile window off for their blocks; the caller gets its setting back.
    const QString reconcileActive = gloText(QStringLiteral("GloReconcileActive"));
    TrpProgress progress(bProgress);
    m_progress = &progress;
    // A failure outside a block's records (a refused commit, a connection lost between blocks) is the file's error
    // as well: the protocol gets it and the caller's settings come back.
    try {
        progress.run(QStringLiteral("Import: ") + m_fileName, QString(), m_reader.Size(), [this] {
            while (!m_stop && !m_reader.Eof())
                importBlock();
        });
    } catch (const Exception &E) {
        stop(E.message());
    }
    m_progress = nullptr;
    setGloText(QStringLiteral("GloReconcileActive"), reconcileActive);
    if (!m_error.isEmpty())
        protocolError();
    Protocol.Close();
    m_reader.Close();
    return m_error;
}

void TrpFileImport::protocolError()
{
    // Without a protocol the reason of a failed import would be gone once its message is closed.
    if (!Protocol.isOpen()) {
        Protocol.Title = QStringLiteral("Transport-Import (") + ImportModeName(m_blockMode) + u')';
        Protocol.setFileName(ProtokollFileName(m_fileName, gloText(QStringLiteral("GloProtPath")), false));
        Protocol.Open();
    }
    int count = gloInt(QStringLiteral("GloReconcileNum"));
    if (count == 0) {
        count = 1;
        setGloInt(QStringLiteral("GloReconcileNum"), count);
    }
    Protocol.WriteErr(m_error, count);
}

void TrpFileImport::stop(const QString &Text)
{
    m_error = Text;
    m_stop = true;
}

QString TrpFileImport::recordText(int Index) const
{
    return CRLF + QStringLiteral("Record %1/%2").arg(Index).arg(recordCount()) + CRLF + m_header.SQL;
}

void TrpFileImport::importBlock()
{
    m_finishBlock = false;
    m_canceled = false;
    m_header.Reset();
    m_header.ReadFromReader(m_reader);
    if (!m_header.isValid())
        return stop(m_header.sErrors);
    m_progress->setInfo(m_header.SQL);
    m_reader.GetOptionsFromHeader(m_header);
    int mode = ImportMode >= -1 ? ImportMode : m_header.ImportMode;
    if (mode == 7 || mode == 8 || mode == 9)
        mode = mode == 7 ? 1 : (mode == 8 ? 3 : 6);
    if (mode > 9)
        return stop(QStringLiteral("ungültiger TransportImport-Modus: ") + QString::number(mode));
    if (mode < -1)
        mode = 3;
    m_blockMode = mode == 4 || mode == 6 ? 3 : mode;
    Protocol.WriteLine(QStringLiteral("Import-Modus        : ") + ImportModeNameShort(mode));
    Protocol.writeSQL(m_header.SQL);
    if (mode != 4)
        m_written = false;
    if (!prepareBlock(mode))
        return;

    // One transaction per block; inside a caller's transaction the block is a savepoint of it.
    const bool ownTransaction = !m_session->InTransaction();
    QByteArray blockSavepoint;
    if (ownTransaction)
        m_session->StartTransaction();
    else
        blockSavepoint = m_session->beginSavepoint();
    try {
        switch (mode) {
        case -1:
            previewBlock();
            m_stop = true;
            break;
        case 0:
        case 1:
        case 2:
            appendBlock(mode);
            break;
        case 3:
        case 6:
            updateBlock(false, mode == 6 || bIgnoreUpdDate);
            break;
        case 4:
            updateBlock(true, bIgnoreUpdDate);
            break;
        case 5:
            m_written = true;
            if (!softDelete(m_statement.Condition, m_statement.Values))
                break;
            skipRecords();
            break;
        }
    } catch (const Exception &E) {
        stop(E.message());
    }
    // A damaged record count leaves records unread: the block's deletions must not stay without its rows.
    if (m_error.isEmpty() && mode != -1 && !atBlockBoundary(m_reader))
        stop(unreadRecordsError(recordCount(), m_header.SQL));
    const bool keep = mode != -1 && (m_error.isEmpty() || m_finishBlock || m_canceled);
    if (ownTransaction)
        keep ? m_session->Commit() : m_session->Rollback();
    else
        m_session->endSavepoint(blockSavepoint, !keep);
}

bool TrpFileImport::prepareBlock(int Mode)
{
    m_fileFields = m_header.FieldNames.split(u';', Qt::SkipEmptyParts);
    m_copiedFields.clear();
    m_insertTexts.clear();
    m_readNames.clear();
    if (!m_statement.parse(m_header.SQL)) {
        stop(m_statement.Error);
        return false;
    }
    QString error;
    m_source = openTargetStructure(*m_session, m_statement.Table, error);
    if (!m_source || !m_statement.bindCondition(targetColumns(*m_source), [this](const QString &Table) {
            return transportableColumns(*m_session, Table);
        })) {
        stop(error.isEmpty() ? m_statement.Error : error);
        return false;
    }
    m_columns = writableColumns(*m_session, m_statement.Table);
    m_current = m_source.get();
    if (Mode == -1 || Mode == 5)
        return true;
    if (Mode == 0 || Mode == 1)
        setGloBool(QStringLiteral("GloReconcileActive"), false);
    return Mode == 1 || findKeyField();
}

bool TrpFileImport::findKeyField()
{
    m_keyField = m_header.KeyField;
    if (m_keyField.isEmpty())
        TableKeyColumn(m_statement.Table, m_keyField);
    auto inFile = [this](const QString &Name) { return m_fileFields.contains(Name, Qt::CaseInsensitive); };
    if (!inFile(m_keyField))
        m_keyField = inFile(id) ? id : (inFile(QStringLiteral("MAIN_ID")) ? QStringLiteral("MAIN_ID") : QString());
    if (m_keyField.isEmpty())
        stop(QStringLiteral("In der Transportdatei wurde kein Schlüsselfeld (ID, MAIN_ID) gefunden: ") + CRLF
            + m_header.SQL + CRLF + m_header.FieldNames);
    return !m_keyField.isEmpty();
}

void TrpFileImport::readRecord(int Index, const QStringList &Excluded, CancelQuestion Question)
{
    QCoreApplication::processEvents();
    if (!mayReadRecord(Index, Question))
        return;
    if (const std::optional<QString> error = readValues(Index, Excluded))
        stop(*error);
}

bool TrpFileImport::mayReadRecord(int Index, CancelQuestion Question, const std::function<void()> &BeforeCancel)
{
    const bool canceled = gloBool(QStringLiteral("GloCancel"));
    if (!canceled)
        showPosition(Index);
    if (BeforeCancel && (canceled || (Question != CancelQuestion::None && m_progress->canceled()))) {
        BeforeCancel();
        if (m_stop)
            return false;
    }
    if (canceled) {
        stop(QStringLiteral("Abbruch durch Benutzer") + recordText(Index));
        return false;
    }
    return goOnAfterCancel(Question);
}

std::optional<QString> TrpFileImport::readValues(int Index, const QStringList &Excluded)
{
    // The source's fields of the block's names, resolved once per block.
    if (m_readNames.isEmpty() || Excluded != m_readExcluded) {
        m_readNames = m_header.FieldNames.split(u';');
        m_readFields = TransportRecordFields(m_source.get(), m_readNames, Excluded);
        m_readExcluded = Excluded;
    }
    m_source->Edit();
    QString error;
    TransportReadRecord(m_source.get(), m_readNames, m_readFields, error, m_reader);
    m_source->Post();
    if (error.isEmpty())
        return std::nullopt;
    return error + recordText(Index);
}

// The bar follows the reader every ProgressRows records: a step repaints the window.
void TrpFileImport::showPosition(int Index)
{
    if (Index % ProgressRows == 1)
        m_progress->setPos(m_reader.txtPos());
}

// Only the preview and the update blocks look at the display's cancel; the others stop on GloCancel alone.
bool TrpFileImport::goOnAfterCancel(CancelQuestion Question)
{
    if (Question == CancelQuestion::None || !m_progress->canceled())
        return true;
    // Batch mode goes on without a question; the cancel stays for the caller to see.
    if (Question == CancelQuestion::Choice && gloBool(QStringLiteral("GloExecBatch")))
        return true;
    const int choice = Question == CancelQuestion::YesNo
        ? (AskYesNo(QStringLiteral("Wollen Sie den Import abbrechen?")) ? 3 : 1)
        : askCancelChoice();
    // Closing the dialog without a choice goes on as well.
    if (choice != 2 && choice != 3) {
        m_progress->resume();
        return true;
    }
    m_finishBlock = choice == 2;
    m_canceled = true;
    stop(QStringLiteral("Abbruch durch Benutzer"));
    return false;
}

int TrpFileImport::askCancelChoice() const
{
    if (AskCancelChoice)
        return AskCancelChoice();
    return AskChoiceOfThree(QStringLiteral("Transport-Import"), QStringLiteral("Wollen Sie den Import abbrechen?"),
        QStringLiteral("Import fortsetzen;Importblock beenden;Import abbrechen"),
        QStringLiteral("Import fortsetzen;Import für die aktuelle Tabelle abschließen und dann automatisch den Import "
                       "abbrechen;Import sofort abbrechen (Tabellendaten sind unvollständig)"));
}

void TrpFileImport::skipRecords()
{
    // Records follow by the header's mode, whatever mode the block is imported in.
    for (int i = 1; i <= recordCount() && !m_stop; ++i)
        readRecord(i, {});
}

void TrpFileImport::previewBlock()
{
    if (!dsPreview || !dsPreview->clientDataSet())
        return stop(QStringLiteral("Datasource für Vorschau-Modus ist nil"));
    TClientDataSet *preview = dsPreview->clientDataSet();
    preview->Close();
    preview->FieldDefs().Clear();
    for (int i = 0; i < m_source->FieldCount(); ++i) {
        const TField *field = m_source->Fields(i);
        preview->FieldDefs().Add(field->FieldName(), field->DataType(), field->Size());
    }
    preview->CreateDataSet();
    for (int i = 1; i <= recordCount() && !m_stop; ++i) {
        showPosition(i);
        if (!goOnAfterCancel(CancelQuestion::YesNo))
            break;
        preview->Append();
        QString error;
        TransportReadRecord(preview, m_header.FieldNames, {}, error, m_reader);
        preview->Post();
        if (!error.isEmpty())
            stop(error + recordText(i));
    }
}

void TrpFileImport::appendBlock(int Mode)
{
    if (Mode == 2 && !m_statement.Condition.isEmpty()) {
        TParams params;
        bindConditionValues(params, m_statement.Values);
        m_session->execute(QStringLiteral("DELETE FROM ") + m_statement.tableAndAlias() + QStringLiteral(" WHERE ")
                + m_statement.Condition,
            &params);
    } else if (Mode == 2) {
        m_session->execute(QStringLiteral("DELETE FROM ") + m_statement.Table);
    }
    const QStringList excluded = Mode == 0 ? QStringList { m_keyField } : QStringList();
    for (int i = 1; i <= recordCount() && !m_stop; ++i) {
        readRecord(i, excluded);
        if (m_stop)
            break;
        ++Protocol.linesGes;
        // A record is one statement, and every statement of the session runs under a savepoint of its own: a
        // refused record is undone alone.
        try {
            execute(insertWrite(excluded, false));
            ++Protocol.linesApp;
        } catch (const EOraError &E) {
            if (Mode == 1 && E.ErrorCode() == UniqueViolation) {
                ++Protocol.linesIgn;
                continue;
            }
            QString text = E.message() + recordText(i);
            if (!m_keyField.isEmpty() && m_source->FindField(m_keyField))
                text += CRLF + m_keyField + u'=' + m_source->FieldByName(m_keyField)->AsString();
            if (askAfterAppendError(text) == Answer::Stop)
                stop(text);
        }
    }
}

TrpFileImport::Answer TrpFileImport::askAfterAppendError(const QString &Text)
{
    if (!AskYesNo(QStringLiteral("Beim Import trat ein Fehler auf:") + CRLF + Text + CRLF + CRLF
            + QStringLiteral("Wollen Sie den Import fortsetzen?")))
        return Answer::Stop;
    Protocol.WriteErr(Text, 1);
    return Answer::Go;
}

bool TrpFileImport::softDelete(
    const QString &Condition, const QVariantList &Values, const std::optional<QString> &RefShown)
{
    try {
        softDeleteRows(*m_session, m_statement, Condition, Values);
    } catch (const EOraError &E) {
        if (!RefShown)
            stop(QStringLiteral("Fehler bei data_delete: ") + E.message() + CRLF + QStringLiteral("Table: ")
                + m_statement.Table + CRLF + QStringLiteral("Where: ") + m_statement.Condition);
        else
            stop(QStringLiteral("Fehler bei exec_sql: ") + E.message() + CRLF + m_statement.Table + QStringLiteral(", ")
                + *RefShown);
        return false;
    }
    return true;
}

void TrpFileImport::updateBlock(bool DeleteByRef, bool AlwaysUpdate)
{
    const bool hasRef = DeleteByRef && !m_header.RefField.trimmed().isEmpty();
    bool skipExisting = DeleteByRef && hasRef && !m_written;
    if (!m_firstUpdateBlock) {
        skipExisting = false;
        m_firstUpdateBlock = true;
    }
    if (DeleteByRef && !skipExisting) {
        AlwaysUpdate = true;
        const QString refField = m_header.RefField.trimmed();
        if (refField.isEmpty() || m_header.RefValue.isEmpty()) {
            if (!softDelete(m_statement.Condition, m_statement.Values, m_statement.Condition))
                return;
        } else if (!IsEmptyID(m_header.RefValue)) {
            if (!isPlainIdentifier(refField) || !m_columns.contains(refField, Qt::CaseInsensitive))
                return stop(QStringLiteral("Referenzfeld der Transportdatei unbekannt: ") + refField);
            // A failure names the reference with the parameter its key kind takes instead of the value.
            const bool byId = refField.compare(QStringLiteral("id"), Qt::CaseInsensitive) == 0
                || refField.contains(QStringLiteral("_id"), Qt::CaseInsensitive);
            if (!softDelete(sqlQuotedIdentifier(catalogueColumn(m_columns, refField)) + QStringLiteral(" = :TRP_W1"),
                    { m_header.RefValue }, refField + (byId ? QStringLiteral(" = :id") : QStringLiteral(" = :sid"))))
                return;
        }
    }
    startBatches();
    for (m_record = 1; m_record <= recordCount() && !m_stop; ++m_record) {
        QCoreApplication::processEvents();
        // A cancel is answered after the records read before it are imported, as when each went alone.
        if (!mayReadRecord(m_record, CancelQuestion::Choice, [&] { importPending(skipExisting, AlwaysUpdate); }))
            break;
        std::optional<QString> failure;
        try {
            failure = readValues(m_record, {});
        } catch (const Exception &E) {
            failure = E.message();
        }
        if (failure) {
            importPending(skipExisting, AlwaysUpdate);
            if (!m_stop)
                stop(*failure);
            break;
        }
        queueRecord(skipExisting, AlwaysUpdate);
    }
    importPending(skipExisting, AlwaysUpdate);
}

QString TrpFileImport::lookupColumn() const
{
    return sameName(m_keyField, QStringLiteral("MAIN_ID")) ? id : m_keyField;
}

void TrpFileImport::startBatches()
{
    m_current = m_source.get();
    m_pending = std::make_unique<TrpRecordRows>(*m_source);
    m_pendingRecords.clear();
    m_pendingKeys.clear();
    m_pendingForms.clear();
    m_lookup.reset();
    const QString destKey = lookupColumn();
    const TField *key = m_source->FindField(m_keyField);
    // An update finds its row by ID: other keys stay apart only where that is the key itself.
    const bool updatesByKey = sameName(destKey, id) || !m_columns.contains(id, Qt::CaseInsensitive);
    // Rows are given to keys by their values: MAIN_ID of another type than ID is compared by the server alone.
    const TField *column = m_source->FindField(destKey);
    if (key && column && key->DataType() == column->DataType() && updatesByKey && isPlainIdentifier(destKey)
        && m_columns.contains(destKey, Qt::CaseInsensitive) && !writesKeyColumn(destKey))
        m_lookup = TrpKeyLookup::forKey(*m_session, m_statement.Table, destKey, key->DataType());
}

// A lookup of many keys holds only while no write of the batch changes a key column.
bool TrpFileImport::writesKeyColumn(const QString &DestKey) const
{
    for (const auto &[source, dest] : copiedFields({ m_keyField }, true)) {
        if (sameName(dest, DestKey))
            return true;
    }
    return m_header.iKatalogModus == 1
        && (sameName(DestKey, QStringLiteral("UPD_USER")) || sameName(DestKey, QStringLiteral("UPD_DATE")));
}

std::optional<QString> TrpFileImport::batchKey() const
{
    if (!m_lookup)
        return std::nullopt;
    const TField *key = m_source->FieldByName(m_keyField);
    if (IsEmptyID(key->AsString()))
        return QString();
    return TrpKeyLookup::sharedForm(key->Value());
}

void TrpFileImport::queueRecord(bool SkipExisting, bool AlwaysUpdate)
{
    const std::optional<QString> form = batchKey();
    const bool needsLookup = form && !form->isNull();
    if (!m_pendingRecords.isEmpty() && (!form || (needsLookup && m_pendingForms.contains(*form))))
        importPending(SkipExisting, AlwaysUpdate);
    if (m_stop)
        return;
    if (m_pendingRecords.isEmpty())
        m_pendingStart = m_reader.txtPos();
    m_pending->keep(*m_source);
    m_pendingRecords << m_record;
    if (needsLookup) {
        m_pendingForms.insert(*form);
        m_pendingKeys << m_source->FieldByName(m_keyField)->Value();
    }
    if (!form || m_pendingRecords.size() >= BatchRecords || m_reader.txtPos() - m_pendingStart >= BatchBytes)
        importPending(SkipExisting, AlwaysUpdate);
}

void TrpFileImport::importPending(bool SkipExisting, bool AlwaysUpdate)
{
    if (m_pendingRecords.isEmpty())
        return;
    const QList<int> records = std::exchange(m_pendingRecords, {});
    const QVariantList keys = std::exchange(m_pendingKeys, {});
    m_pendingForms.clear();
    m_pending->showKept();
    // The batch's records take turns as the current one; reading goes on where it was.
    const int reading = std::exchange(m_record, 0);
    if (!m_stop) {
        std::vector<UpdateStep> steps = decideBatch(records, keys, SkipExisting, AlwaysUpdate);
        writeSteps(steps);
    }
    m_record = reading;
    m_pending->EmptyDataSet();
}

std::vector<TrpFileImport::UpdateStep> TrpFileImport::decideBatch(
    const QList<int> &Records, const QVariantList &Keys, bool SkipExisting, bool AlwaysUpdate)
{
    bool looked = false;
    if (!Keys.isEmpty()) {
        // A refused lookup is undone alone; each record then asks by itself and reports the error in its turn.
        try {
            m_lookup->run(Keys);
            looked = true;
        } catch (const EOraError &) {
        }
    }
    std::vector<UpdateStep> steps;
    steps.reserve(size_t(Records.size()));
    m_current = m_pending.get();
    int i = 0;
    for (m_pending->First(); !m_pending->Eof(); m_pending->Next()) {
        m_record = Records.at(i++);
        steps.push_back(decideRecord(SkipExisting, AlwaysUpdate, looked));
        if (steps.back().kind == UpdateStep::Kind::Stop)
            break;
    }
    m_current = m_source.get();
    return steps;
}

TrpFileImport::UpdateStep TrpFileImport::decideRecord(bool SkipExisting, bool AlwaysUpdate, bool Looked)
{
    UpdateStep step;
    step.record = m_record;
    const auto stopStep = [&step](const QString &Text) {
        step.kind = UpdateStep::Kind::Stop;
        step.text = Text;
        return step;
    };
    const QString destKey = lookupColumn();
    const TField *key = m_current->FindField(m_keyField);
    if (!key || !isPlainIdentifier(destKey) || !m_columns.contains(destKey, Qt::CaseInsensitive))
        return stopStep(QStringLiteral("Schlüsselfeld fehlt in der Zieltabelle: ") + m_keyField + recordText(m_record));
    if (IsEmptyID(key->AsString())) {
        step.kind = UpdateStep::Kind::NoKey;
        return step;
    }
    int count = 0;
    QString error;
    TDataSet *found = findRows(key, destKey, Looked, count, error);
    if (!found)
        return stopStep(error);
    TDataSet &dest = *found;
    bool exists = count > 0;
    // Several rows by a key other than ID: the one with the record's ID, and none when no row has it.
    const TField *sourceId = m_current->FindField(id);
    if (count > 1 && !sameName(destKey, id) && sourceId && dest.FindField(id))
        exists = dest.Locate(id, sourceId->Value(), {});
    QStringList fields;
    if (exists) {
        if (SkipExisting)
            return step;
        const TField *sourceSid = m_current->FindField(QStringLiteral("SID"));
        if (sameName(m_keyField, QStringLiteral("SID")) && sourceId && sourceSid && dest.FindField(id)
            && dest.FindField(QStringLiteral("SID"))
            && (!sameValue(sourceId, dest.FieldByName(id))
                || !sameValue(sourceSid, dest.FieldByName(QStringLiteral("SID"))))) {
            return stopStep(
                QStringLiteral("Die Schlüssel ID/SID sind nicht synchron. Der Import kann nicht fortgesetzt werden. ")
                + CRLF + QStringLiteral("Quell-ID/SID: ") + sourceId->AsString() + u' ' + sourceSid->AsString() + CRLF
                + QStringLiteral("Ziel -ID/SID: ") + dest.FieldByName(id)->AsString() + u' '
                + dest.FieldByName(QStringLiteral("SID"))->AsString());
        }
        fields = changedFields(&dest);
        bool update = true;
        const TField *sourceDate = m_current->FindField(QStringLiteral("UPD_DATE"));
        const TField *destDate = dest.FindField(QStringLiteral("UPD_DATE"));
        if (!AlwaysUpdate && sourceDate && destDate && !sameValue(sourceDate, destDate))
            update
                = destDate->IsNull() || (!sourceDate->IsNull() && destDate->AsDateTime() <= sourceDate->AsDateTime());
        if (!update) {
            step.kind = UpdateStep::Kind::OlderDate;
            return step;
        }
        if (fields.isEmpty()) {
            step.kind = UpdateStep::Kind::Equal;
            return step;
        }
    }
    step.kind = UpdateStep::Kind::Write;
    step.appended = !exists;
    step.write = step.appended ? insertWrite({}, true) : updateWrite(&dest, fields);
    step.text = key->AsString();
    return step;
}

QString TrpFileImport::writeText(const UpdateStep &Step) const
{
    QString text = recordText(Step.record) + CRLF + m_keyField + u'=' + Step.text;
    if (Step.appended)
        text += CRLF
            + QStringLiteral(
                "Es wurden ggf. nicht alle Felder übertragen die für ein Einfügen des Datensatzes nötig sind.");
    return text;
}

TDataSet *TrpFileImport::findRows(const TField *Key, const QString &DestKey, bool Looked, int &Count, QString &Error)
{
    if (Looked) {
        Count = m_lookup->position(Key->Value());
        // Several rows of the key: the record's ID is looked for among them alone.
        if (Count <= 1)
            return &m_lookup->rows();
    }
    // One lookup query per block, opened again with each record's key.
    const QString lookup = QStringLiteral("SELECT * FROM ") + m_statement.Table + QStringLiteral(" WHERE ")
        + foldedColumn(DestKey) + QStringLiteral(" = :TRP_KEY");
    if (!m_dest || m_dest->SQL() != lookup) {
        m_dest = std::make_unique<TOraQuery>();
        m_dest->Session = m_session;
        m_dest->setSQL(lookup);
    }
    m_dest->Close();
    m_dest->Params.ParamByName(QStringLiteral("TRP_KEY")).setValue(Key->Value());
    try {
        m_dest->Open();
    } catch (const EOraError &E) {
        Error = QStringLiteral("Fehler bei data_request: ") + E.message() + CRLF + m_header.SQL;
        return nullptr;
    }
    Count = m_dest->RecordCount();
    return m_dest.get();
}

// The writes of the batch go to the server together, each under a savepoint of its own; the steps are then finished
// in the records' order, as when each record went alone. A refused write stops the others after it: they go again
// once its error is answered. The batch is first tried under one savepoint for all its writes; when the server
// refuses one of them, that try is undone whole and the writes go again each under its own.
void TrpFileImport::writeSteps(std::vector<UpdateStep> &Steps)
{
    std::vector<OraQueuedWrite> queue;
    for (UpdateStep &step : Steps) {
        if (step.kind == UpdateStep::Kind::Write)
            step.queued = queueWrite(step, queue);
    }
    OraWritePipeline pipeline(*m_session);
    OraPipelineOutcome outcome;
    if (!sendWhole(queue, outcome))
        outcome = sendFrom(pipeline, queue, 0);
    for (const UpdateStep &step : Steps) {
        m_record = step.record;
        if (step.kind != UpdateStep::Kind::Write) {
            finishStep(step);
        } else if (step.queued < 0) {
            std::optional<EOraError> error;
            try {
                execute(step.write);
            } catch (const EOraError &E) {
                error = E;
            }
            finishWrite(step, error);
        } else if (step.queued == outcome.failed) {
            finishWrite(step, outcome.error);
            if (!m_stop)
                outcome = sendFrom(pipeline, queue, size_t(step.queued) + 1);
        } else {
            // An update that found no row (deleted since the look-up) wrote nothing of the record.
            finishWrite(
                step, outcome.missed.contains(step.queued) ? std::optional(OraRowWriter::rowNotFound()) : std::nullopt);
        }
        ++Protocol.linesGes;
        if (m_stop)
            break;
    }
}

// The write's place in the queue; -1 when the server takes no prepared statement of it: it then goes alone and
// reports as it always did.
int TrpFileImport::queueWrite(const UpdateStep &Step, std::vector<OraQueuedWrite> &Queue)
{
    const OraPreparedStatement &statement = translated(Step.write.sql);
    QByteArray name;
    try {
        name = m_session->preparedWrite(statement.sent);
    } catch (const EOraError &) {
        return -1;
    }
    const int place = int(Queue.size());
    Queue.push_back(OraQueuedWrite { place, name, statement.sent, QString(),
        OraBinding(statement.paramNames, &Step.write.params), Step.write.mustTouchRow, false });
    return place;
}

bool TrpFileImport::sendWhole(const std::vector<OraQueuedWrite> &Queue, OraPipelineOutcome &Outcome)
{
    if (Queue.size() < 2)
        return false;
    m_session->ensureTransaction();
    try {
        OraWritePipeline whole(*m_session, false);
        Outcome = whole.send(Queue, 0);
        return Outcome.failed < 0;
    } catch (const EOraError &) {
        // A lost connection: the writes one by one report it as they always did.
        return false;
    }
}

OraPipelineOutcome TrpFileImport::sendFrom(
    OraWritePipeline &Pipeline, const std::vector<OraQueuedWrite> &Queue, size_t From)
{
    if (From >= Queue.size())
        return {};
    m_session->ensureTransaction();
    try {
        return Pipeline.send(Queue, From);
    } catch (const EOraError &E) {
        // The connection is gone: the first write not answered reports it.
        OraPipelineOutcome outcome;
        outcome.failed = int(From);
        outcome.error = E;
        return outcome;
    }
}

void TrpFileImport::finishStep(const UpdateStep &Step)
{
    switch (Step.kind) {
    case UpdateStep::Kind::Stop:
        stop(Step.text);
        return;
    case UpdateStep::Kind::NoKey:
        ++Protocol.linesNoK;
        break;
    case UpdateStep::Kind::OlderDate:
        ++Protocol.linesIDa;
        break;
    case UpdateStep::Kind::Equal:
        ++Protocol.linesIEq;
        break;
    case UpdateStep::Kind::Ignore:
    case UpdateStep::Kind::Write:
        break;
    }
    ++Protocol.linesIgn;
}

void TrpFileImport::finishWrite(const UpdateStep &Step, std::optional<EOraError> Error)
{
    while (Error) {
        if (askAfterSaveError(Error->message() + writeText(Step)) != Answer::Go)
            return;
        Error.reset();
        try {
            execute(Step.write);
        } catch (const EOraError &E) {
            Error = E;
        }
    }
    ++(Step.appended ? Protocol.linesApp : Protocol.linesUpd);
    if (!Step.appended)
        m_written = true;
}

TrpFileImport::Answer TrpFileImport::askAfterSaveError(const QString &Text)
{
    int choice = 3;
    if (!gloBool(QStringLiteral("GloExecBatch")))
        choice = AskChoiceOfThree(QStringLiteral("Fehler beim Import ") + NowStr(),
            QStringLiteral("Beim Import trat ein Fehler auf:") + CRLF + Text,
            QStringLiteral("Wiederholen;Überspringen;Import Abbrechen"),
            QStringLiteral("aktuelle Zeile erneut speichern;aktuelle Zeile verwerfen und mit nächster Zeile "
                           "fortsetzen;Import abbrechen"));
    if (choice == 1)
        return Answer::Go;
    if (choice == 2) {
        Protocol.WriteErr(Text, 1);
        return Answer::Skip;
    }
    stop(Text);
    return Answer::Stop;
}

// Pairs of the file's field and the destination's column as the catalogue names it, in file order, that both sides
// have. They stay the same for all records of a block: worked out once per block and set of excluded fields.
const QList<std::pair<QString, QString>> &TrpFileImport::copiedFields(const QStringList &Excluded, bool MapNames) const
{
    return m_copiedFields.at(copiedFieldsEntry(Excluded, MapNames)).pairs;
}

size_t TrpFileImport::copiedFieldsEntry(const QStringList &Excluded, bool MapNames) const
{
    for (size_t i = 0; i < m_copiedFields.size(); ++i) {
        if (m_copiedFields[i].mapNames == MapNames && m_copiedFields[i].excluded == Excluded)
            return i;
    }
    CopiedFields entry { Excluded, MapNames, {} };
    for (const QString &name : m_fileFields) {
        const QString dest = MapNames ? destName(name) : name;
        if (Excluded.contains(dest, Qt::CaseInsensitive) || Excluded.contains(name, Qt::CaseInsensitive)
            || !m_current->FindField(name))
            continue;
        const QString column = catalogueColumn(m_columns, dest);
        if (column.isEmpty())
            continue;
        // A column the list names twice ("NAME;name", ID and MAIN_ID) takes the later value, as a copy field by
        // field does; the server takes a column once per write.
        const auto earlier = std::find_if(entry.pairs.begin(), entry.pairs.end(),
            [&column](const std::pair<QString, QString> &Pair) { return Pair.second == column; });
        if (earlier != entry.pairs.end())
            earlier->first = name;
        else
            entry.pairs.append({ name, column });
    }
    m_copiedFields.push_back(std::move(entry));
    return m_copiedFields.size() - 1;
}

void TrpFileImport::bindCopied(TParams &Params, const QString &Name, const QString &Source, const QString &Dest) const
{
    if (m_header.iKatalogModus == 1 && sameName(Dest, QStringLiteral("UPD_USER")))
        Params.CreateParam(TFieldType::ftInteger, Name).setValue(-1);
    else if (m_header.iKatalogModus == 1 && sameName(Dest, QStringLiteral("UPD_DATE")))
        Params.CreateParam(TFieldType::ftDateTime, Name).setValue(QDateTime::currentDateTime());
    else
        bindField(Params, Name, m_current->FieldByName(Source));
}

TrpFileImport::Write TrpFileImport::insertWrite(const QStringList &Excluded, bool MapNames) const
{
    const size_t entry = copiedFieldsEntry(Excluded, MapNames);
    const QList<std::pair<QString, QString>> &fields = m_copiedFields.at(entry).pairs;
    Write write;
    // The text differs from record to record only by the bound types of the values.
    QByteArray shape(1, char(entry));
    shape.reserve(fields.size() + 1);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        bindCopied(write.params, paramName(i), fields.at(i).first, fields.at(i).second);
        shape += char(boundType(write.params.Items(int(i))));
    }
    auto found = m_insertTexts.constFind(shape);
    if (found == m_insertTexts.cend()) {
        QStringList columns, values;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            columns << sqlQuotedIdentifier(fields.at(i).second);
            values << typedParam(paramName(i), write.params.Items(int(i)));
        }
        found = m_insertTexts.insert(shape,
            QStringLiteral("INSERT INTO ") + m_statement.Table + QStringLiteral(" (")
                + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + values.join(QStringLiteral(", "))
                + u')');
    }
    write.sql = found.value();
    return write;
}

const QString &TrpFileImport::paramName(qsizetype Index) const
{
    while (m_paramNames.size() <= Index)
        m_paramNames << QStringLiteral("TRP_P%1").arg(m_paramNames.size() + 1);
    return m_paramNames.at(Index);
}

QStringList TrpFileImport::changedFields(TDataSet *Dest) const
{
    QStringList changed;
    bool stamped = false;
    for (const auto &[source, dest] : copiedFields({ m_keyField }, true)) {
        if (m_header.iKatalogModus == 1
            && (sameName(dest, QStringLiteral("UPD_USER")) || sameName(dest, QStringLiteral("UPD_DATE")))) {
            stamped = true;
            continue;
        }
        if (!sameValue(m_current->FieldByName(source), Dest->FieldByName(dest)))
            changed << source;
    }
    if (stamped && !changed.isEmpty()) {
        for (const QString &stamp : { QStringLiteral("UPD_USER"), QStringLiteral("UPD_DATE") }) {
            if (m_fileFields.contains(stamp, Qt::CaseInsensitive) && m_columns.contains(stamp, Qt::CaseInsensitive))
                changed << stamp;
        }
    }
    return changed;
}

const OraPreparedStatement &TrpFileImport::translated(const QString &SQL)
{
    auto found = m_statements.find(SQL);
    if (found == m_statements.end())
        found = m_statements.insert(SQL, m_session->prepare(SQL));
    return found.value();
}

void TrpFileImport::execute(const Write &W)
{
    const OraResult result = m_session->execute(translated(W.sql), &W.params);
    if (W.mustTouchRow && result.rowsAffected() == 0)
        throw OraRowWriter::rowNotFound();
}

TrpFileImport::Write TrpFileImport::updateWrite(TDataSet *Dest, const QStringList &Fields) const
{
    QStringList sets;
    Write write;
    for (const QString &source : Fields) {
        const QString dest = catalogueColumn(m_columns, destName(source));
        const QString &param = paramName(sets.size());
        bindCopied(write.params, param, source, dest);
        sets << sqlQuotedIdentifier(dest) + QStringLiteral(" = ") + typedParam(param, write.params.ParamByName(param));
    }
    // The row found, by its ID where the table has one.
    const bool hasId = Dest->FindField(id) != nullptr;
    const QString where = hasId ? id : (sameName(m_keyField, QStringLiteral("MAIN_ID")) ? id : m_keyField);
    const QString key = QStringLiteral("TRP_KEY");
    bindField(write.params, key, Dest->FieldByName(where));
    write.mustTouchRow = true;
    write.sql = QStringLiteral("UPDATE ") + m_statement.Table + QStringLiteral(" SET ")
        + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + foldedColumn(where) + QStringLiteral(" = ")
        + typedParam(key, write.params.ParamByName(key));
    return write;
}
