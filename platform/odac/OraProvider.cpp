#include "platform/odac/OraProvider.h"

#include "platform/odac/OraError.h"
#include "platform/odac/OraQuery.h"
#include "platform/odac/OraRowWriter.h"
#include "platform/odac/OraSession.h"

TOraProvider::TOraProvider(QObject *Owner)
    : TDataSetProvider(Owner)
{
}

TOraProvider::~TOraProvider() = default;

TOraQuery *TOraProvider::Query() const
{
    return qobject_cast<TOraQuery *>(DataSet());
}

TOraQuery &TOraProvider::query() const
{
    TOraQuery *q = Query();
    if (!q)
        throw EDatabaseError(QStringLiteral("%1: the provider's dataset is no query").arg(Name()));
    return *q;
}

TOraSession &TOraProvider::session() const
{
    TOraSession *s = query().Session;
    if (!s)
        throw EDatabaseError(QStringLiteral("%1: Session nicht gesetzt").arg(query().Name()));
    return *s;
}

// ---- fetching --------------------------------------------------------------------------------------------

void TOraProvider::SetCommandText(const QString &CommandText)
{
    query().setSQL(CommandText);
}

void TOraProvider::SetParams(const TParams &Params)
{
    for (int i = 0; i < Params.Count(); ++i) {
        const TParam &param = Params.Items(i);
        if (TParam *target = query().Params.FindParam(param.Name)) {
            target->setValue(param.Value());
            if (target->DataType == TFieldType::ftUnknown)
                target->DataType = param.DataType;
        }
    }
}

void TOraProvider::GetParams(TParams &Params) const
{
    Params.Assign(query().Params);
}

// ---- applying --------------------------------------------------------------------------------------------

// Without the caller's transaction the apply is one transaction of its own, committed at the end.
void TOraProvider::BeginApply()
{
    m_writer.reset();
    m_commitAtEnd = !session().InTransaction();
}

void TOraProvider::EndApply()
{
    m_writer.reset();
    if (m_commitAtEnd)
        session().Commit();
}

void TOraProvider::BeginRecord()
{
    m_rowNotFound = false;
    m_context.clear();
    m_savepoint = session().beginSavepoint();
}

void TOraProvider::EndRecord(bool Succeeded)
{
    session().endSavepoint(m_savepoint, !Succeeded);
}

// The target table: the query's updating table, else the first table of its SQL; fields that are no column
// of it are never written.
OraRowWriter &TOraProvider::writer(TDataSet *Delta)
{
    if (!m_writer) {
        QList<OraFieldDesc> fields;
        for (int i = 0; i < Delta->FieldCount(); ++i) {
            const TField *field = Delta->Fields(i);
            OraFieldDesc desc;
            desc.name = field->FieldName();
            desc.type = field->DataType();
            desc.size = field->Size();
            fields << desc;
        }
        QString table = query().UpdatingTable().trimmed();
        if (table.isEmpty())
            table = OraRowWriter::firstTableOf(query().SQL(), true);
        m_writer = std::make_unique<OraRowWriter>(OraRowWriter::forFieldNames(&session(), fields, table));
        // Every row already runs under its own savepoint (BeginRecord).
        m_writer->setCallerHoldsSavepoint(true);
    }
    return *m_writer;
}

void TOraProvider::ResolveRecord(TDataSet *Delta, TUpdateKind UpdateKind)
{
    OraRowWriter &w = writer(Delta);
    const TRowWrite write = RowWriteOf(Delta, UpdateKind);
    QStringList keys;
    for (const TField *field : write.KeyFields)
        keys << field->FieldName();
    w.setKeyFields(keys);
    const int count = Delta->FieldCount();
    OraRow values(count), old(count);
    QList<bool> written(count, false);
    for (int i = 0; i < count; ++i)
        old[i] = Delta->Fields(i)->OldValue();
    for (int k = 0; k < write.Fields.size(); ++k) {
        const int i = write.Fields.at(k)->Index();
        values[i] = write.Values.at(k);
        written[i] = true;
    }
    try {
        switch (UpdateKind) {
        case TUpdateKind::ukInsert:
            w.insertRow(values, written);
            break;
        case TUpdateKind::ukModify:
            w.updateRow(old, values, written);
            break;
        case TUpdateKind::ukDelete:
            w.deleteRow(old);
            break;
        }
    } catch (const EOraError &) {
        m_context = w.lastStatement();
        m_rowNotFound = w.missedRow();
        throw;
    }
}

// After an update or delete that found no row: the row as the database holds it now, when it is there.
QVariantList TOraProvider::ReadCurrentValues(TDataSet *Delta)
{
    if (!m_rowNotFound || !m_writer)
        return {};
    OraRow old(Delta->FieldCount());
    for (int i = 0; i < Delta->FieldCount(); ++i)
        old[i] = Delta->Fields(i)->OldValue();
    try {
        const OraRow row = m_writer->readRow(old);
        return QVariantList(row.begin(), row.end());
    } catch (const Exception &) {
        return {};
    }
}

void TOraProvider::DescribeError(const Exception &E, TUpdateError &Error) const
{
    TDataSetProvider::DescribeError(E, Error);
    if (const auto *ora = dynamic_cast<const EOraError *>(&E))
        Error.ErrorCode = ora->ErrorCode();
    Error.Context = m_context;
}
