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
#include "platform/odac/OraStatement.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class TClientDataSet;
class TDataSet;
class TOraQuery;
class TOraSession;
class TParams;
class TovkCustomConnection;
class TovkDatasource;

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

    void importBlock();
    bool prepareBlock(int Mode);
    // ProgressRows records share one step of the display.
    static constexpr int ProgressRows = 100;
    enum class CancelQuestion { None, YesNo, Choice };
    void readRecord(int Index, const QStringList &Excluded, CancelQuestion Question = CancelQuestion::None);
    void showPosition(int Index);
    bool goOnAfterCancel(CancelQuestion Question);
    int askCancelChoice() const;
    void skipRecords();
    void previewBlock();
    void appendBlock(int Mode);
    void updateBlock(bool DeleteByRef, bool AlwaysUpdate);
    void updateRecord(bool SkipExisting, bool AlwaysUpdate);
    bool softDelete(const QString &Condition, const QVariantList &Values);
    bool findKeyField();
    // Inserts the source record; Excluded fields stay out. MapNames writes MAIN_ID into ID and MAIN_D0101_ID into
    // D0101_ID, as the update of a replicated row does.
    void insertRow(const QStringList &Excluded, bool MapNames);
    QList<std::pair<QString, QString>> copiedFields(const QStringList &Excluded, bool MapNames) const;
    // The source's value, or in catalogue mode the stamp of UPD_USER and UPD_DATE.
    void bindCopied(TParams &Params, const QString &Name, const QString &Source, const QString &Dest) const;
    // The fields whose values differ; empty when the row is the same.
    QStringList changedFields(TDataSet *Dest) const;
    void updateRow(TDataSet *Dest, const QStringList &Fields);
    // Runs a write of the import; each distinct text is prepared once per file.
    void execute(const QString &SQL, const TParams &Params);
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
    std::unique_ptr<TOraQuery> m_dest;
    QHash<QString, OraPreparedStatement> m_statements;
    QString m_keyField;
    QString m_error;
    bool m_stop = false;
    bool m_finishBlock = false;
    // The user stopped the block: the records saved before stay.
    bool m_canceled = false;
    TrpProgress *m_progress = nullptr;
    bool m_firstUpdateBlock = false;
    bool m_written = false;
    int m_record = 0;
};
