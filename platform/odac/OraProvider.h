#pragma once

#include "platform/dataset/DataSetProvider.h"

#include <QByteArray>
#include <QHash>

#include <memory>
#include <vector>

class OraRowWriter;
class OraWritePipeline;
struct OraPreparedWrite;
class TDeltaDataSet;
class TOraQuery;
class TOraSession;

// The provider of the Oracle access components: its data set is a query (TOraQuery, TSmartQuery).
// Fetching runs the query with the client's command text and parameters. Applying writes each change to
// the query's UpdatingTable (else the first table of its SQL) with bound values, under a savepoint of its
// own; a change that fails is undone alone and reported with the database's message. Without an explicit
// transaction (StartTransaction) the apply ends with a commit, also when changes failed.
// The writes go out as prepared statements in libpq's pipeline mode, a few hundred rows per round trip; a failed
// row is undone back to its savepoint and the rows after it are sent again.
class TOraProvider : public TDataSetProvider {
    Q_OBJECT
public:
    explicit TOraProvider(QObject *Owner = nullptr);
    ~TOraProvider() override;

    // DataSet as a query; nullptr when it is none.
    TOraQuery *Query() const;

    TApplyResult ApplyUpdates(const TDeltaPacket &Delta, int MaxErrors) override;

protected:
    void SetCommandText(const QString &CommandText) override;
    void SetParams(const TParams &Params) override;
    void GetParams(TParams &Params) const override;
    void BeginApply() override;
    void EndApply() override;
    QVariantList ReadCurrentValues(TDataSet *Delta) override;
    void DescribeError(const Exception &E, TUpdateError &Error) const override;

private:
    TOraQuery &query() const;
    TOraSession &session() const;
    OraRowWriter &writer(TDataSet *Delta);
    void applyChange(int Change, TUpdateKind UpdateKind);
    void runHandler(TUpdateKind UpdateKind, bool &Applied);
    void handlerDone();
    void holdSavepoint();
    void queueWrite(int Change, TUpdateKind UpdateKind);
    void decideWrite(TUpdateKind UpdateKind);
    const OraPreparedWrite &statementFor(TUpdateKind UpdateKind);
    const OraPreparedWrite &lookUpStatement(TUpdateKind UpdateKind);
    void sendQueued();
    // Prepares the queued writes from `from` on anew; false when one cannot be.
    bool prepareAgain(size_t from);
    void recordFailure(int Change, const Exception &E, const QString &Context, bool RowNotFound);
    void recordFailures();
    bool stopped() const;

    std::unique_ptr<OraRowWriter> m_writer; // for the apply running
    bool m_commitAtEnd = false;
    QString m_context; // the statement of the change that failed
    bool m_rowNotFound = false; // the last change touched no row

    // The apply running: its result, its changes, the writes waiting to be sent and the statements of this apply
    // by kind and written fields.
    struct Apply;
    std::unique_ptr<Apply> m_apply;
};
