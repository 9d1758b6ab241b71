#pragma once

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Params.h"
#include "platform/odac/OraCursor.h"

#include <QStringList>

#include <functional>
#include <memory>

class TOraSession;
class OraRowWriter;

// A query of the Oracle access components as a data set. Scrollable queries read every row at open; a
// unidirectional one reads in batches of FetchRows through a cursor that survives commits. Posts and deletes
// are written at once to UpdatingTable (found by KeyFields), or collected until ApplyUpdates with
// CachedUpdates; LocalUpdate never writes.
class TOraQuery : public TDataSet {
    Q_OBJECT
public:
    explicit TOraQuery(QObject *Owner = nullptr);
    ~TOraQuery() override;

    TOraSession *Session = nullptr;
    TParams Params;
    bool UniDirectional = false;
    bool FetchAll = true;
    // Rows per round trip of a held cursor: a few thousand rows keep the round trips rare and the batch small.
    int FetchRows = 5000;
    // RecordCount of a unidirectional query from a count query instead of -1.
    bool QueryRecCount = false;
    bool CachedUpdates = false;
    bool LocalUpdate = false;
    QString KeyFields;
    std::function<void(TOraQuery *Sender)> BeforeExecute;

    QString SQL() const { return m_sql; }
    // A new text closes the query and derives Params from its :names, keeping the values of names that stay.
    void setSQL(const QString &Sql);
    QString UpdatingTable() const { return m_updatingTable; }
    // The result columns of the text as it was last opened, with the table column each comes from; kept when the
    // query is closed, empty after a new text.
    const QList<OraFieldDesc> &ResultColumns() const { return m_columns; }
    void setUpdatingTable(const QString &Table) { m_updatingTable = Table; }

    void Prepare() { m_prepared = true; }
    bool Prepared() const { return m_prepared; }
    void UnPrepare() { m_prepared = false; }
    // Runs a statement without result set.
    void Execute();
    qint64 RowsAffected() const { return m_rowsAffected; }

    // Offset of the last error in SQL (0-based); 0 when unknown.
    int ErrorOffset() const { return m_errorOffset > 0 ? m_errorOffset : 0; }
    bool HasErrorPosition() const { return m_errorOffset >= 0; }

    // Writes every pending change, all or none: when one fails, the others are undone as well, every change stays
    // pending, and the error is raised.
    void ApplyUpdates();
    void CommitUpdates();
    void CancelUpdates();
    bool UpdatesPending() const;

    // The statement that re-reads one row: the query's parameters, and :MAIN_ID bound to the current row's "ID".
    QString SQLRefresh;
    // Reads the current row again through SQLRefresh; what it reads becomes the row's current and original values.
    // A row the statement no longer finds stays as it is.
    void RefreshRecord();

protected:
    void InternalOpen() override;
    void InternalClose() override;
    bool FetchMoreRows() override;
    void InternalPost() override;
    void InternalDelete() override;
    bool LogsChanges() const override { return CachedUpdates; }
    int GetRecordCount() const override;
    bool GetCanModify() const override;

private:
    OraPreparedStatement prepared() const;
    template <class Action> auto remembering(Action action) -> decltype(action());
    OraRowWriter &writer();
    bool appendBatch();
    void writeChange(const TRecord &record);
    OraRow currentValues(bool old) const;

    QString m_sql;
    QString m_updatingTable;
    bool m_prepared = false;
    qint64 m_rowsAffected = 0;
    int m_errorOffset = -1;
    mutable qint64 m_countedRows = -1;
    std::unique_ptr<OraCursor> m_cursor;
    QList<OraFieldDesc> m_columns;
    std::unique_ptr<OraRowWriter> m_writer;
};

// The query whose updating table is set from outside (the provider's query).
class TSmartQuery : public TOraQuery {
    Q_OBJECT
public:
    using TOraQuery::TOraQuery;
};
