#include "platform/odac/OraProvider.h"

#include "platform/dataset/PacketDataSet.h"
#include "platform/odac/OraError.h"
#include "platform/odac/OraQuery.h"
#include "platform/odac/OraRowWriter.h"
#include "platform/odac/OraSession.h"
#include "platform/odac/OraWritePipeline.h"

#include <algorithm>
#include <optional>

namespace {

// Rows per round trip: enough to hide the wire, few enough that the server's answers never fill the socket.
constexpr size_t rowsPerSync = 250;

OraWriteKind writeKind(TUpdateKind kind)
{
    switch (kind) {
    case TUpdateKind::ukInsert:
        return OraWriteKind::Insert;
    case TUpdateKind::ukModify:
        return OraWriteKind::Update;
    case TUpdateKind::ukDelete:
        break;
    }
    return OraWriteKind::Delete;
}

// Whether the field bears the column's name, alone or numbered as a repeated one ("BEZ_1"); not an alias of another.
bool namedAfter(const QString &field, const QString &column)
{
    if (field.compare(column, Qt::CaseInsensitive) == 0)
        return true;
    if (field.size() < column.size() + 2 || field.at(column.size()) != u'_'
        || !field.startsWith(column, Qt::CaseInsensitive))
        return false;
    const QStringView number = QStringView(field).mid(column.size() + 1);
    return std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

struct TOraProvider::Apply {
    // A row the server refused or that found no row, found while a handler ran: recorded once it has returned.
    struct Failure {
        int change;
        EOraError error;
        QString context;
        bool rowNotFound;
    };

    TApplyResult result;
    TDeltaDataSet delta;
    int maxErrors = -1;
    size_t rowsPerSync = 1;
    std::unique_ptr<OraWritePipeline> pipeline;
    std::vector<OraQueuedWrite> queue;
    QList<Failure> failures;
    QHash<QByteArray, OraPreparedWrite> statements; // by kind, written fields and key fields
    QByteArray statementId; // of the write being queued
    // The write being queued, decided from the delta's fields: the fields it writes and its key fields (by
    // position), their values by position. Kept for the whole apply.
    std::vector<int> written;
    std::vector<QVariant> valueOf;
    std::vector<int> keyFields;
    std::vector<QVariant> oldValueOf;
    std::vector<const QVariant *> values; // as the statement binds them
    // The statement of the write queued last, with what it was chosen by.
    struct LastStatement {
        TUpdateKind kind;
        std::vector<int> written;
        std::vector<int> keyFields;
        OraPreparedWrite statement;
    };
    std::optional<LastStatement> last;
    QStringList keys; // the key fields the writer has
    bool savepointHeld = false; // the current change's savepoint, opened for its handler's statements
    int savepointTransaction = 0; // the transaction it belongs to
    bool preparedAgain = false; // the statements were prepared anew after another session's DDL
};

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

// The target table: the query's updating table, else the first table of its SQL; fields that are no column
// of it are never written.
OraRowWriter &TOraProvider::writer(TDataSet *Delta)
{
    if (!m_writer) {
        // The query's result tells which table column each field was read from: two columns whose names differ in
        // case alone ("bez", "Bez") cannot be told apart by the field names BEZ and BEZ_1.
        const QList<OraFieldDesc> &read = query().ResultColumns();
        QList<OraFieldDesc> fields;
        for (int i = 0; i < Delta->FieldCount(); ++i) {
            const TField *field = Delta->Fields(i);
            OraFieldDesc desc;
            desc.name = field->FieldName();
            desc.type = field->DataType();
            desc.size = field->Size();
            for (const OraFieldDesc &column : read) {
                if (column.name == desc.name && namedAfter(desc.name, column.columnName)) {
                    desc.tableOid = column.tableOid;
                    desc.columnName = column.columnName;
                }
            }
            fields << desc;
        }
        QString table = query().UpdatingTable().trimmed();
        if (table.isEmpty())
            table = OraRowWriter::firstTableOf(query().SQL(), true);
        m_writer = std::make_unique<OraRowWriter>(OraRowWriter::forFieldNames(&session(), fields, table));
    }
    return *m_writer;
}

TApplyResult TOraProvider::ApplyUpdates(const TDeltaPacket &Delta, int MaxErrors)
{
    m_apply = std::make_unique<Apply>();
    Apply &a = *m_apply;
    a.delta.setName(DataSet() ? DataSet()->Name() : Name());
    a.delta.OpenDelta(Delta);
    a.maxErrors = MaxErrors;
    // A limit on failures is checked row by row, as each row is written.
    a.rowsPerSync = MaxErrors < 0 ? rowsPerSync : 1;
    BeginApply();
    a.pipeline = std::make_unique<OraWritePipeline>(session());
    for (int i = 0; i < Delta.Changes.size() && !stopped(); ++i) {
        a.result.ProcessedCount = i + 1;
        applyChange(i, Delta.Changes.at(i).UpdateKind);
        if (a.queue.size() >= a.rowsPerSync)
            sendQueued();
        recordFailures();
    }
    sendQueued();
    recordFailures();
    EndApply();
    const TApplyResult result = a.result;
    m_apply.reset();
    return result;
}

bool TOraProvider::stopped() const
{
    return m_apply->maxErrors >= 0 && m_apply->result.ErrorCount + m_apply->failures.size() > m_apply->maxErrors;
}

void TOraProvider::applyChange(int Change, TUpdateKind UpdateKind)
{
    Apply &a = *m_apply;
    a.delta.GotoChange(Change);
    try {
        bool applied = false;
        runHandler(UpdateKind, applied);
        a.delta.CheckBrowseMode();
        if (!applied)
            queueWrite(Change, UpdateKind);
        if (a.savepointHeld) {
            a.savepointHeld = false;
            session().endSavepoint(OraWritePipeline::savepoint(), false);
        }
    } catch (const Exception &e) {
        // A lost connection ends the apply; its transaction is gone.
        if (!session().Connected())
            throw;
        if (a.delta.State() != TDataSetState::dsBrowse)
            a.delta.Cancel();
        // The rows before this one first, so that the errors keep the order of the changes.
        sendQueued();
        if (a.savepointHeld) {
            a.savepointHeld = false;
            session().endSavepoint(OraWritePipeline::savepoint(), true);
        }
        recordFailures();
        recordFailure(Change, e, QString(), false);
    }
}

// A handler's own statements come after the rows before its change and run inside that change's savepoint.
void TOraProvider::runHandler(TUpdateKind UpdateKind, bool &Applied)
{
    if (!BeforeUpdateRecord)
        return;
    session().setBeforeNextStatement([this] { holdSavepoint(); });
    try {
        BeforeUpdateRecord(this, DataSet(), &m_apply->delta, UpdateKind, Applied);
    } catch (...) {
        handlerDone();
        throw;
    }
    handlerDone();
}

// A handler that committed or rolled back has ended its change's savepoint with the transaction.
void TOraProvider::handlerDone()
{
    Apply &a = *m_apply;
    session().setBeforeNextStatement(nullptr);
    if (a.savepointHeld && session().transactionSerial() != a.savepointTransaction)
        a.savepointHeld = false;
}

void TOraProvider::holdSavepoint()
{
    sendQueued();
    session().ensureTransaction();
    session().command("SAVEPOINT " + OraWritePipeline::savepoint());
    m_apply->savepointHeld = true;
    m_apply->savepointTransaction = session().transactionSerial();
}

// What the change writes, without lists: the written fields by position with their values, and the key fields.
void TOraProvider::decideWrite(TUpdateKind UpdateKind)
{
    Apply &a = *m_apply;
    const size_t fields = size_t(a.delta.FieldCount());
    a.valueOf.resize(fields);
    a.oldValueOf.resize(fields);
    a.written.clear();
    a.keyFields.clear();
    VisitRowWrite(
        &a.delta, UpdateKind,
        [&a](int Position, TField *, const QVariant &OldValue) {
            a.keyFields.push_back(Position);
            a.oldValueOf[size_t(Position)] = OldValue;
        },
        [&a](int Position, TField *, const QVariant &Value) {
            a.written.push_back(Position);
            a.valueOf[size_t(Position)] = Value;
        });
}

void TOraProvider::queueWrite(int Change, TUpdateKind UpdateKind)
{
    Apply &a = *m_apply;
    decideWrite(UpdateKind);
    const OraPreparedWrite &statement = statementFor(UpdateKind);
    if (statement.plan.empty)
        return;
    // A field the statement names but the change does not write is NULL; the key by its old values.
    a.values.clear();
    for (int i : statement.plan.valueFields) {
        const bool written = std::find(a.written.begin(), a.written.end(), i) != a.written.end();
        a.values.push_back(written ? &a.valueOf[size_t(i)] : nullptr);
    }
    for (int i : statement.plan.keyFields)
        a.values.push_back(std::find(a.keyFields.begin(), a.keyFields.end(), i) != a.keyFields.end()
                ? &a.oldValueOf[size_t(i)]
                : &a.delta.OldItem(i));
    a.queue.push_back(OraQueuedWrite { Change, statement.name, statement.plan.sql, statement.plan.shown,
        OraBinding(a.values), statement.plan.mustTouchRow, a.savepointHeld });
    a.savepointHeld = false;
    if (!a.pipeline->isOpen())
        session().ensureTransaction();
    a.pipeline->add(a.queue.back());
}

// One prepared statement per kind, written fields and key of this apply.
const OraPreparedWrite &TOraProvider::statementFor(TUpdateKind UpdateKind)
{
    Apply &a = *m_apply;
    // Row after row mostly writes the same fields: the statement of the row before is taken without a look-up.
    if (a.last && a.last->kind == UpdateKind && a.last->written == a.written && a.last->keyFields == a.keyFields)
        return a.last->statement;
    const OraPreparedWrite &statement = lookUpStatement(UpdateKind);
    a.last = Apply::LastStatement { UpdateKind, a.written, a.keyFields, statement };
    return a.last->statement;
}

const OraPreparedWrite &TOraProvider::lookUpStatement(TUpdateKind UpdateKind)
{
    Apply &a = *m_apply;
    const int fields = a.delta.FieldCount();
    QByteArray &id = a.statementId;
    id.fill('0', 1 + fields);
    id[0] = char('0' + int(UpdateKind));
    for (int i : a.written)
        id[1 + i] = '1';
    for (int i : a.keyFields)
        id += ',' + QByteArray::number(i);
    const auto found = a.statements.constFind(id);
    if (found != a.statements.constEnd())
        return *found;
    QList<bool> flags(fields, false);
    for (int i : a.written)
        flags[i] = true;
    QStringList keys;
    for (int i : a.keyFields)
        keys << a.delta.Fields(i)->FieldName();
    // Finding the table and preparing are statements of their own.
    sendQueued();
    OraRowWriter &w = writer(&a.delta);
    if (keys != a.keys) {
        w.setKeyFields(keys);
        a.keys = keys;
    }
    OraPreparedWrite statement;
    statement.plan = w.plan(writeKind(UpdateKind), flags);
    if (!statement.plan.empty)
        statement.name = session().preparedWrite(statement.plan.sql);
    return *a.statements.insert(id, statement);
}

// Waits for the queued writes; a refused row is undone and the rows after it go again. Every row queued is sent:
// it counts as processed already.
void TOraProvider::sendQueued()
{
    Apply &a = *m_apply;
    size_t from = 0;
    // The queued writes are in the pipeline already; those that go again are added anew.
    for (bool added = true; from < a.queue.size(); added = false) {
        const OraPipelineOutcome outcome = added ? a.pipeline->finish(a.queue, 0) : a.pipeline->send(a.queue, from);
        for (int k : outcome.missed) {
            const OraQueuedWrite &w = a.queue[size_t(k)];
            a.failures.append({ w.change, OraRowWriter::rowNotFound(), w.shown, true });
        }
        if (outcome.failed < 0)
            break;
        const OraQueuedWrite &w = a.queue[size_t(outcome.failed)];
        // Prepared before another session's DDL changed a column's type: the writes from this one on are prepared
        // anew and go again, once per apply. Not a write whose savepoint held its handler's work: that went with it.
        if (outcome.preparedBeforeDdl && !w.savepointHeld && !a.preparedAgain && prepareAgain(size_t(outcome.failed))) {
            from = size_t(outcome.failed);
            continue;
        }
        a.failures.append({ w.change, *outcome.error, w.shown, false });
        from = size_t(outcome.failed) + 1;
    }
    a.queue.clear();
}

bool TOraProvider::prepareAgain(size_t from)
{
    Apply &a = *m_apply;
    a.preparedAgain = true;
    session().forgetPreparedWrites();
    a.statements.clear();
    a.last.reset();
    try {
        for (size_t i = from; i < a.queue.size(); ++i)
            a.queue[i].statement = session().preparedWrite(a.queue[i].sql);
    } catch (const EOraError &) {
        // The table has changed more than a column's type: the write fails as it did.
        if (!session().Connected())
            throw;
        return false;
    }
    return true;
}

void TOraProvider::recordFailures()
{
    // Reading a row again needs the connection to itself.
    if (!m_apply->failures.isEmpty())
        sendQueued();
    const QList<Apply::Failure> failures = std::exchange(m_apply->failures, {});
    for (const Apply::Failure &f : failures)
        recordFailure(f.change, f.error, f.context, f.rowNotFound);
}

// The error record of a change, as the reconcile step reads it.
void TOraProvider::recordFailure(int Change, const Exception &E, const QString &Context, bool RowNotFound)
{
    Apply &a = *m_apply;
    m_context = Context;
    m_rowNotFound = RowNotFound;
    a.result.Errors.append(ErrorRecord(Change, E, a.delta));
    ++a.result.ErrorCount;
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
