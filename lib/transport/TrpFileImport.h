#pragma once

// The record-by-record import of one transport file: block by block, each block in one transaction and each
// record under a savepoint of its own, so that a refused record is undone alone. The modes decide per block what
// happens to existing rows (see ImportModeName). Statements are the importer's own, on the block's checked table,
// with every value bound.

#include "lib/files/ovkTextFile.h"
#include "lib/transport/TrpHeader.h"
#include "lib/transport/TrpProgress.h"
#include "lib/transport/TrpReader.h"
#include "lib/transport/TrpStatement.h"
#include "platform/dataset/Params.h"
#include "platform/odac/OraStatement.h"
#include "platform/odac/OraWritePipeline.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TClientDataSet;
class TDataSet;
class TField;
class TOraQuery;
class TOraSession;
class TParams;
class TovkCustomConnection;
class TovkDatasource;
class TrpKeyLookup;
class TrpRecordRows;

QString ImportModeName(int Mode);
// The names of modes 0 to 3; empty for every other mode.
QString ImportModeNameShort(int Mode);

class TrpFileImport {
public:
    TrpFileImport(TovkCustomConnection *Connection, const QString &FileName);
    ~TrpFileImport();

    // -2 takes each block's mode from its header.
    int ImportMode = -2;
    TovkDatasource *dsPreview = nullptr;
    bool bIgnoreUpdDate = false;
    // A protocol file is written when the name is not blank; the counters are kept in any case.
    QString ProtFileName;
    TovkTextProtokoll Protocol;
    // Shows the file's progress on the process-wide progress manager, with a question after a cancel.
    bool bProgress = false;
    // The answer to the cancel question of an update block: 1 go on, 2 finish the block, 3 stop at once. The
    // choice dialog when not set.
    std::function<int()> AskCancelChoice;

    // The whole file; the error text is empty on success.
    QString Execute();

private:
    enum class Answer { Go, Skip, Stop };

    // A write of the import: its statement and the values bound to it; an update must find its row.
    struct Write {
        QString sql;
        TParams params;
        bool mustTouchRow = false;
    };

    // What one record of an update block comes to, decided before any write of its batch goes to the server.
    struct UpdateStep {
        enum class Kind { Ignore, NoKey, OlderDate, Equal, Stop, Write };
        Kind kind = Kind::Ignore;
        int record = 0;
        QString text; // Stop: the error; Write: the record's key, for writeText
        bool appended = false;
        Write write;
        int queued = -1; // its place among the writes sent together; -1 when it goes alone
    };

    void importBlock();
    // The error into the protocol, which is begun now when none was asked for.
    void protocolError();
    bool prepareBlock(int Mode);
    // ProgressRows records share one step of the display.
    static constexpr int ProgressRows = 100;
    enum class CancelQuestion { None, YesNo, Choice };
    void readRecord(int Index, const QStringList &Excluded, CancelQuestion Question = CancelQuestion::None);
    // After the events are seen to: false when the user stopped. BeforeCancel runs before a cancel is acted on.
    bool mayReadRecord(int Index, CancelQuestion Question, const std::function<void()> &BeforeCancel = {});
    // Reads the record into the source; the error text when the file is damaged.
    std::optional<QString> readValues(int Index, const QStringList &Excluded);
    void showPosition(int Index);
    bool goOnAfterCancel(CancelQuestion Question);
    int askCancelChoice() const;
    void skipRecords();
    void previewBlock();
    void appendBlock(int Mode);
    void updateBlock(bool DeleteByRef, bool AlwaysUpdate);
    // Without RefShown the deletion of a delete-only block; with it that of a block's reference, RefShown the
    // condition its failure names.
    bool softDelete(
        const QString &Condition, const QVariantList &Values, const std::optional<QString> &RefShown = std::nullopt);
    bool findKeyField();
    QString lookupColumn() const;

    // The records of an update block go in batches: their rows looked up by one query, their writes sent together.
    // A batch ends before a record whose key it holds already, so that each record sees the writes before it.
    static constexpr int BatchRecords = 250;
    static constexpr qint64 BatchBytes = 8 << 20;
    void startBatches();
    bool writesKeyColumn(const QString &DestKey) const;
    // The key's shared form (TrpKeyLookup); a null text when the record needs no lookup, none when it goes alone.
    std::optional<QString> batchKey() const;
    void queueRecord(bool SkipExisting, bool AlwaysUpdate);
    void importPending(bool SkipExisting, bool AlwaysUpdate);
    std::vector<UpdateStep> decideBatch(
        const QList<int> &Records, const QVariantList &Keys, bool SkipExisting, bool AlwaysUpdate);
    UpdateStep decideRecord(bool SkipExisting, bool AlwaysUpdate, bool Looked);
    // The rows of the key: the batch's lookup, or a query of its own; none with Error when that fails.
    TDataSet *findRows(const TField *Key, const QString &DestKey, bool Looked, int &Count, QString &Error);
    void writeSteps(std::vector<UpdateStep> &Steps);
    int queueWrite(const UpdateStep &Step, std::vector<OraQueuedWrite> &Queue);
    // Sends all writes under one savepoint; false, with nothing of them left, when the server refused one. Outcome
    // names the updates that found no row.
    bool sendWhole(const std::vector<OraQueuedWrite> &Queue, OraPipelineOutcome &Outcome);
    OraPipelineOutcome sendFrom(OraWritePipeline &Pipeline, const std::vector<OraQueuedWrite> &Queue, size_t From);
    void finishStep(const UpdateStep &Step);
    // What follows the server's error in the report of a refused write.
    QString writeText(const UpdateStep &Step) const;
    // The write's outcome: the error of its first attempt, if any; a retry the user asks for goes alone.
    void finishWrite(const UpdateStep &Step, std::optional<EOraError> Error);

    // Inserts the source record; Excluded fields stay out. MapNames writes MAIN_ID into ID and MAIN_D0101_ID into
    // D0101_ID, as the update of a replicated row does.
    Write insertWrite(const QStringList &Excluded, bool MapNames) const;
    const QList<std::pair<QString, QString>> &copiedFields(const QStringList &Excluded, bool MapNames) const;
    size_t copiedFieldsEntry(const QStringList &Excluded, bool MapNames) const;
    const QString &paramName(qsizetype Index) const;
    // The source's value, or in catalogue mode the stamp of UPD_USER and UPD_DATE.
    void bindCopied(TParams &Params, const QString &Name, const QString &Source, const QString &Dest) const;
    // The fields whose values differ; empty when the row is the same.
    QStringList changedFields(TDataSet *Dest) const;
    Write updateWrite(TDataSet *Dest, const QStringList &Fields) const;
    const OraPreparedStatement &translated(const QString &SQL);
    // Runs a write of the import; each distinct text is translated once per file.
    void execute(const Write &W);
    Answer askAfterSaveError(const QString &Text);
    Answer askAfterAppendError(const QString &Text);
    QString recordText(int Index) const;
    void stop(const QString &Text);
    bool recordsFollow() const { return m_header.ImportMode != 5; }
    int recordCount() const { return recordsFollow() ? m_header.RecCount : 0; }

    TovkCustomConnection *m_connection;
    TOraSession *m_session = nullptr;
    QString m_fileName;
    TTRP_Reader m_reader;
    TovkTransImpHeader m_header;
    TrpStatement m_statement;
    QStringList m_fileFields;
    QStringList m_columns;
    std::unique_ptr<TClientDataSet> m_source;
    // The record being imported: the source, or a row of the batch.
    TDataSet *m_current = nullptr;
    std::unique_ptr<TrpRecordRows> m_pending;
    QList<int> m_pendingRecords;
    QVariantList m_pendingKeys;
    QSet<QString> m_pendingForms;
    qint64 m_pendingStart = 0;
    std::unique_ptr<TrpKeyLookup> m_lookup;
    std::unique_ptr<TOraQuery> m_dest;
    QHash<QString, OraPreparedStatement> m_statements;
    // The block's copied fields and insert texts, by the excluded fields (and the values' bound types).
    struct CopiedFields {
        QStringList excluded;
        bool mapNames = false;
        QList<std::pair<QString, QString>> pairs;
    };
    mutable std::deque<CopiedFields> m_copiedFields;
    mutable QHash<QByteArray, QString> m_insertTexts;
    mutable QStringList m_paramNames;
    // The block's field names and the source's field of each, for the excluded fields of m_readExcluded.
    QStringList m_readNames;
    QList<TField *> m_readFields;
    QStringList m_readExcluded;
    QString m_keyField;
    QString m_error;
    bool m_stop = false;
    // The mode the current block runs in (4 and 6 as the update mode they are); it names a protocol begun late.
    int m_blockMode = 3;
    bool m_finishBlock = false;
    // The user stopped the block: the records saved before stay.
    bool m_canceled = false;
    TrpProgress *m_progress = nullptr;
    bool m_firstUpdateBlock = false;
    bool m_written = false;
    int m_record = 0;
};
