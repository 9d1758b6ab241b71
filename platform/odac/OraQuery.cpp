/*
 * Runs a statement through the session, turns its result into data set rows and carries edits back
 * to one table. Opening fills the field definitions and appends the cursor's batches; a
 * unidirectional query without FetchAll keeps its cursor open for FetchMoreRows, any other reads
 * to the end. Edits go through one OraRowWriter, at once from InternalPost and InternalDelete or
 * later from ApplyUpdates, and LocalUpdate stops both ways. Session must be set before a statement
 * runs.
 */
#include "platform/odac/OraQuery.h"

#include "platform/dataset/DatabaseError.h"
#include "platform/odac/OraError.h"
#include "platform/odac/OraRowWriter.h"
#include "platform/odac/OraSession.h"

namespace {

// Whether the definitions are the ones the columns make (a query opened again mostly reads the columns it read).
bool definedAs(const TFieldDefs &defs, const QList<OraFieldDesc> &columns)
{
    if (defs.Count() != columns.size())
        return false;
    for (int i = 0; i < defs.Count(); ++i) {
        const TFieldDef &def = defs[i];
        const OraFieldDesc &column = columns.at(i);
        if (def.DataType != column.type || def.Size != column.size || def.Required || def.Name != column.name)
            return false;
    }
    return true;
}

} // namespace

TOraQuery::TOraQuery(QObject *Owner)
    : TDataSet(Owner)
{
}

TOraQuery::~TOraQuery()
{
    // Closing needs the subclass still alive; the base destructor would be too late.
    if (Active())
        Close();
}

void TOraQuery::setSQL(const QString &Sql)
{
    // The same text again leaves an open query open and its parameters untouched.
    if (Sql == m_sql)
        return;
    Close();
    m_sql = Sql;
    m_columns.clear();
    m_prepared = false;
    try {
        // Through the session the translation is kept for the runs that follow.
        Params.setNames((Session ? Session->prepare(Sql) : prepareOraStatement(Sql, {})).paramNames);
    } catch (const Exception &) {
        // A refused form is reported when the statement runs.
        Params.Clear();
    }
}

OraPreparedStatement TOraQuery::prepared() const
{
    if (!Session)
        throw EDatabaseError(QStringLiteral("%1: Session nicht gesetzt").arg(Name()));
    return Session->prepare(m_sql);
}

// Keeps the offset of a failing statement for ErrorOffset.
template <class Action> auto TOraQuery::remembering(Action action) -> decltype(action())
{
    // Cleared first: after a success, or an exception that is no EOraError, HasErrorPosition()
    // answers false.
    m_errorOffset = -1;
    try {
        return action();
    } catch (const EOraError &error) {
        m_errorOffset = error.ErrorOffset();
        throw;
    }
}

void TOraQuery::Execute()
{
    if (BeforeExecute)
        BeforeExecute(this);
    // prepared() is evaluated before the call is made, so a missing Session raises its
    // EDatabaseError here.
    remembering([this] { m_rowsAffected = Session->execute(prepared(), &Params).rowsAffected(); });
}

void TOraQuery::InternalOpen()
{
    // The writer was built from the former cursor's fields and the count belongs to the former
    // run; both are made anew when asked for.
    m_writer.reset();
    m_countedRows = -1;
    m_cursor = std::make_unique<OraCursor>(Session);
    // FetchAll is true by default, so UniDirectional alone still reads every row at open.
    const bool uni = UniDirectional && !FetchAll;
    remembering([&] { m_cursor->open(prepared(), &Params, uni, FetchRows); });
    // A copy of its own, because InternalClose drops the cursor while ResultColumns() must still
    // answer.
    m_columns = m_cursor->fields();
    if (!definedAs(FieldDefs(), m_cursor->fields())) {
        FieldDefs().Clear();
        for (const OraFieldDesc &f : m_cursor->fields())
            FieldDefs().Add(f.name, f.type, f.size);
    }
    if (uni) {
        appendBatch();
    } else {
        while (appendBatch()) { }
    }
    m_rowsAffected = m_cursor->rowsAffected();
    // Closed but not destroyed: writer() still takes the fields from it, while FetchMoreRows finds
    // it closed and adds nothing.
    if (!uni)
        m_cursor->close();
}

// The rows stay in the result: a record holds its row number until it is written.
bool TOraQuery::appendBatch()
{
    const TRowSourcePtr batch = m_cursor->fetchSource();
    if (!batch)
        return false;
    AppendRows(batch);
    return true;
}

bool TOraQuery::FetchMoreRows()
{
    if (!m_cursor || !m_cursor->isOpen())
        return false;
    const bool more = appendBatch();
    m_rowsAffected = m_cursor->rowsAffected();
    return more;
}

void TOraQuery::InternalClose()
{
    m_cursor.reset();
    m_writer.reset();
}

int TOraQuery::GetRecordCount() const
{
    if (!UniDirectional || FetchAll)
        return TDataSet::GetRecordCount();
    if (!QueryRecCount)
        return -1;
    // -1 means not counted yet. The count is a query of its own, so it runs at the first call
    // after an open and is then kept.
    if (m_countedRows < 0)
        m_countedRows = OraCursor::countRows(Session, prepared(), &Params);
    return int(m_countedRows);
}

bool TOraQuery::GetCanModify() const
{
    // KeyFields alone is enough, since writer() then takes the first table of the SQL.
    return TDataSet::GetCanModify() && (LocalUpdate || !m_updatingTable.isEmpty() || !KeyFields.isEmpty());
}

OraRowWriter &TOraQuery::writer()
{
    // Kept until the query is opened or closed again, so UpdatingTable and KeyFields count as they
    // stood at the first write.
    if (!m_writer) {
        const QString table = m_updatingTable.isEmpty() ? OraRowWriter::firstTableOf(m_sql) : m_updatingTable;
        const QStringList keys = KeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        m_writer = std::make_unique<OraRowWriter>(
            Session, m_cursor ? m_cursor->fields() : QList<OraFieldDesc>(), table, keys);
    }
    return *m_writer;
}

// The row in result-column order, as the writer reads it: persistent fields may be declared in another order,
// and a column without a field keeps its stored value.
OraRow TOraQuery::currentValues(bool old) const
{
    const TRecord *record = CurrentRecord();
    OraRow values = record ? (old ? record->originalValues() : record->currentValues()) : OraRow();
    // Without a current record this gives a row of nulls, one per field definition.
    values.resize(FieldDefs().Count());
    if (old)
        return values;
    for (int i = 0; i < FieldCount(); ++i) {
        const TField *field = Fields(i);
        const int column = FieldDefs().IndexOf(field->FieldName());
        if (field->FieldKind() == TFieldKind::fkData && column >= 0)
            values[column] = field->Value();
    }
    return values;
}

void TOraQuery::InternalPost()
{
    // With CachedUpdates the change stays in the store until ApplyUpdates.
    if (LocalUpdate || CachedUpdates)
        return;
    const OraRow values = currentValues(false);
    QList<bool> written(values.size());
    if (State() == TDataSetState::dsInsert) {
        // Null columns are not marked as written: 5, null, "x" gives true, false, true.
        for (int i = 0; i < values.size(); ++i)
            written[i] = !values[i].isNull();
        writer().insertRow(values, written);
        return;
    }
    const OraRow old = currentValues(true);
    // Marks the changed columns: 1, "a" edited to 1, "b" gives false, true.
    for (int i = 0; i < values.size(); ++i)
        written[i] = values[i] != old[i];
    writer().updateRow(old, values, written);
}

void TOraQuery::InternalDelete()
{
    if (LocalUpdate || CachedUpdates)
        return;
    writer().deleteRow(currentValues(true));
}

void TOraQuery::writeChange(const TRecord &record)
{
    const OraRow values = record.currentValues();
    const OraRow old = record.originalValues();
    QList<bool> written(values.size());
    switch (record.status) {
    case TUpdateStatus::usInserted:
        for (int i = 0; i < values.size(); ++i)
            written[i] = !values[i].isNull();
        writer().insertRow(values, written);
        break;
    case TUpdateStatus::usModified:
        // value() gives a null value past the end, so an original row shorter than the current one
        // is allowed.
        for (int i = 0; i < values.size(); ++i)
            written[i] = values[i] != old.value(i);
        writer().updateRow(old, values, written);
        break;
    case TUpdateStatus::usDeleted:
        // The original values identify the row, whatever was edited before the deletion.
        writer().deleteRow(old);
        break;
    default:
        break;
    }
}

void TOraQuery::ApplyUpdates()
{
    CheckBrowseMode();
    if (LocalUpdate)
        return;
    const QList<TRecord *> changes = Store().changes();
    if (!changes.isEmpty()) {
        // All or nothing: a failing row undoes the rows written before it, and every change stays pending.
        Session->ensureTransaction();
        Session->underSavepoint([&] {
            for (const TRecord *record : changes)
                writeChange(*record);
        });
    }
    // Reached once every write has succeeded. Merging inside the loop above would drop changes
    // from the pending ones that a later failure undoes in the database.
    for (TRecord *record : changes)
        Store().merge(record);
    StoreChanged();
}

void TOraQuery::CommitUpdates()
{
    // Sends nothing to the database: the pending changes just become the stored state.
    Store().mergeAll();
    StoreChanged();
}

void TOraQuery::CancelUpdates()
{
    // A running edit is ended first, so that it cannot be posted onto rows already reverted.
    if (State() == TDataSetState::dsEdit || State() == TDataSetState::dsInsert)
        Cancel();
    Store().revertAll();
    StoreChanged();
}

bool TOraQuery::UpdatesPending() const
{
    return Store().changeCount() > 0;
}

void TOraQuery::RefreshRecord()
{
    CheckActive();
    CheckBrowseMode();
    TRecord *record = CurrentRecord();
    if (!record || SQLRefresh.trimmed().isEmpty())
        return;
    // A query of its own, so this one's cursor and rows stay as they are during the read.
    TOraQuery reader;
    reader.Session = Session;
    reader.setSQL(SQLRefresh);
    for (int i = 0; i < reader.Params.Count(); ++i) {
        TParam &param = reader.Params.Items(i);
        if (param.Name.compare(QLatin1String("MAIN_ID"), Qt::CaseInsensitive) == 0)
            param.setValue(FieldByName(QStringLiteral("ID"))->Value());
        else if (const TParam *own = Params.FindParam(param.Name))
            param = *own;
    }
    reader.Open();
    if (reader.IsEmpty())
        return;
    QVariantList &values = record->writableValues();
    QVariantList &original = record->writableOriginal();
    // Columns are matched by name, so SQLRefresh may return fewer of them or in another order;
    // those it lacks keep their values.
    for (int i = 0; i < FieldCount(); ++i) {
        const TField *read = reader.FindField(Fields(i)->FieldName());
        const int column = FieldDefs().IndexOf(Fields(i)->FieldName());
        if (!read || column < 0)
            continue;
        values[column] = read->Value();
        // A row with a pending change keeps its original values, which writeChange later compares
        // with the current ones.
        if (record->status == TUpdateStatus::usUnmodified)
            original[column] = read->Value();
    }
    StoreChanged(record);
}
