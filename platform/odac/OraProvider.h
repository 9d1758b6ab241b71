#pragma once

#include "platform/dataset/DataSetProvider.h"

#include <memory>

class OraRowWriter;
class TOraQuery;
class TOraSession;

// The provider of the Oracle access components: its data set is a query (TOraQuery, TSmartQuery).
// Fetching runs the query with the client's command text and parameters. Applying writes each change to
// the query's UpdatingTable (else the first table of its SQL) with bound values, under a savepoint of its
// own; a change that fails is undone alone and reported with the database's message. Without an explicit
// transaction (StartTransaction) the apply ends with a commit, also when changes failed.
class TOraProvider : public TDataSetProvider {
    Q_OBJECT
public:
    explicit TOraProvider(QObject *Owner = nullptr);
    ~TOraProvider() override;

    // DataSet as a query; nullptr when it is none.
    TOraQuery *Query() const;

protected:
    void SetCommandText(const QString &CommandText) override;
    void SetParams(const TParams &Params) override;
    void GetParams(TParams &Params) const override;
    void BeginApply() override;
    void EndApply() override;
    void BeginRecord() override;
    void EndRecord(bool Succeeded) override;
    void ResolveRecord(TDataSet *Delta, TUpdateKind UpdateKind) override;
    QVariantList ReadCurrentValues(TDataSet *Delta) override;
    void DescribeError(const Exception &E, TUpdateError &Error) const override;

private:
    TOraQuery &query() const;
    TOraSession &session() const;
    OraRowWriter &writer(TDataSet *Delta);

    std::unique_ptr<OraRowWriter> m_writer; // for the apply running
    bool m_commitAtEnd = false;
    QByteArray m_savepoint;
    QString m_context; // the statement of the change that failed
    bool m_rowNotFound = false; // the last change touched no row
};
