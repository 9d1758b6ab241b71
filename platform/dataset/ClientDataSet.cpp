/*
 * Fetches a whole result from an application server into memory, keeps posts and deletes as
 * pending changes in the record store, and sends them back as one delta. Opening turns the
 * packet's columns into field definitions and then appends its rows, one value per column; the
 * provider's flags are copied onto default fields afterwards. ApplyUpdates builds the delta beside
 * a parallel list of record ids, merges the rows that went through and passes the failed ones to
 * reconcile, which asks the handler row by row. Ids tie the reply to the rows, because a revert
 * can drop a record that a pointer would still name.
 */
#include "platform/dataset/ClientDataSet.h"

#include "platform/core/DollarQuote.h"
#include "platform/core/SqlQuotedEnd.h"

#include "platform/dataset/DataSetProvider.h"
#include "platform/dataset/FieldValue.h"
#include "platform/dataset/LocalConnection.h"
#include "platform/dataset/PacketDataSet.h"

#include <QSet>

namespace {

// Letters and digits of any script count, so a name with an accented letter is read whole; a dot,
// a comma or a blank ends it.
bool isParamChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// Index just past a quoted part, a dollar-quoted text or a comment starting at i, or i when none starts there: the
// stretches the server passes over, so that the parameters found are those the statement has.
qsizetype skipQuotedOrComment(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    // At the last character the follower is a null QChar, so the two-character tests below fail
    // without reading past the end.
    const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
    // Tested at the character before the quote: once the scan stood on the quote itself, the plain
    // rule would apply and could end the string at an escaped quote inside it.
    if (opensEscapeString(text, i))
        return escapeStringEnd(text, i + 1);
    if (c == u'\'' || c == u'"')
        return quotedEnd(text, i, c);
    if (c == u'-' && next == u'-')
        return lineCommentEnd(text, i);
    if (c == u'/' && next == u'*') {
        const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? text.size() : end + 2;
    }
    if (c == u'$') {
        // A $ that opens no dollar quote returns i, and the caller then passes it like any other
        // character.
        const qsizetype end = dollarQuoteEnd(text, i);
        return end < 0 ? i : end;
    }
    return i;
}

// The columns an edit left alone share their data with the originals: most are told apart without a comparison.
bool valuesDiffer(const QVariant &a, const QVariant &b)
{
    // The null states are compared apart from the values, so a change between NULL and a value
    // counts whatever compareFieldValues makes of the pair.
    return !sameFieldData(a, b) && (a.isNull() != b.isNull() || compareFieldValues(a, b) != 0);
}

// An unmodified status would also give ukModify; buildDelta therefore passes in only records from
// the store's list of changes.
TUpdateKind updateKindOf(TUpdateStatus status)
{
    switch (status) {
    case TUpdateStatus::usInserted:
        return TUpdateKind::ukInsert;
    case TUpdateStatus::usDeleted:
        return TUpdateKind::ukDelete;
    default:
        return TUpdateKind::ukModify;
    }
}

// A row's own lists go into the change record shared, not copied; only the values it writes are copied.
TChangeRecord changeOf(const TRecord &record)
{
    TChangeRecord change;
    change.UpdateKind = updateKindOf(record.status);
    const int columns = record.columnCount();
    change.OldValues = record.originalValues();
    // Where the record's own list of originals does not span the columns, each one is asked for
    // singly, so OldValues has one item per column.
    if (change.OldValues.size() != columns) {
        change.OldValues.resize(columns);
        for (int i = 0; i < columns; ++i)
            change.OldValues[i] = record.originalValue(i);
    }
    // Resizing leaves invalid items, which mean "unassigned" in a change record. A delete returns
    // with the whole list in that state.
    change.NewValues.resize(columns);
    if (change.UpdateKind == TUpdateKind::ukDelete)
        return change;
    const QVariantList current = record.currentValues();
    for (int i = 0; i < columns && i < current.size(); ++i) {
        const QVariant &value = current.at(i);
        // An insert sends its non-NULL columns: (7, NULL, "a") assigns items 0 and 2. A
        // modification sends what differs: from (7, "a") to (7, "b") only item 1 is assigned.
        const bool written = change.UpdateKind == TUpdateKind::ukInsert ? !value.isNull()
                                                                        : valuesDiffer(value, change.OldValues.at(i));
        // A column cleared to NULL has to arrive as written, and a bare invalid value would read
        // as unassigned; hence the conversion.
        if (written)
            change.NewValues[i] = assignedValue(value);
    }
    return change;
}

// Tests isValid, not isNull: a written NULL is a valid QVariant and counts as assigned.
bool anyAssigned(const QVariantList &values)
{
    return std::any_of(values.begin(), values.end(), [](const QVariant &v) { return v.isValid(); });
}

// Assigned items of Values replace the record's values (and its originals with AsOriginal).
void takeValues(TRecord &record, const QVariantList &values, bool current, bool original)
{
    // Leaves before the writable lists are asked for, so a record that takes nothing keeps its
    // lists as they are.
    if (!anyAssigned(values))
        return;
    // An inserted row has no originals to take.
    QVariantList *originals
        = original && !(record.ownOriginal && record.original.isEmpty()) ? &record.writableOriginal() : nullptr;
    QVariantList *currents = current ? &record.writableValues() : nullptr;
    for (int i = 0; i < values.size() && i < record.columnCount(); ++i) {
        if (!values.at(i).isValid())
            continue;
        // A written NULL travels as a valid QVariant holding nullptr, while records keep NULL as
        // an invalid one.
        const QVariant stored = values.at(i).isNull() ? QVariant() : values.at(i);
        if (currents)
            (*currents)[i] = stored;
        if (originals && i < originals->size())
            (*originals)[i] = stored;
    }
}

} // namespace

// Scans once from left to right. In "select :id, x::int, ':no' where a = : ID" the first colon
// gives id, the cast and the quoted part are passed over, and the last name equals id without
// regard to case, so the result is just id.
QStringList commandParamNames(const QString &CommandText)
{
    QStringList names;
    const QString &t = CommandText;
    qsizetype i = 0;
    while (i < t.size()) {
        const qsizetype skipped = skipQuotedOrComment(t, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        if (t.at(i) != QLatin1Char(':')) {
            ++i;
            continue;
        }
        // Both colons of a cast are passed together; otherwise the second would start a name and
        // x::int would yield a parameter int.
        if (i + 1 < t.size() && t.at(i + 1) == QLatin1Char(':')) {
            i += 2;
            continue;
        }
        qsizetype start = i + 1;
        while (start < t.size() && (t.at(start) == QLatin1Char(' ') || t.at(start) == QLatin1Char('\t')))
            ++start;
        qsizetype end = start;
        while (end < t.size() && isParamChar(t.at(end)))
            ++end;
        const QString name = t.mid(start, end - start);
        // The first spelling is the one kept: :Id followed by :ID gives Id.
        if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
            names.append(name);
        i = std::max(end, i + 1);
    }
    return names;
}

// ---- application server around a provider --------------------------------------------------------------

class TClientDataSet::ProviderAppServer : public TAppServer {
public:
    explicit ProviderAppServer(TDataSetProvider *provider)
        : m_provider(provider)
    {
    }
    // The pointer turns null when the provider is destroyed, so a binding to a dead provider
    // counts as none.
    bool alive() const { return m_provider != nullptr; }
    // The provider name is ignored here, since this server wraps a single provider.
    TDataPacket AS_GetRecords(const QString &, const QString &CommandText, TParams &Params) override
    {
        return provider()->GetRecords(CommandText, Params);
    }
    QVariant AS_DataRequest(const QString &, const QVariant &Data) override { return provider()->DataRequest(Data); }
    TApplyResult AS_ApplyUpdates(const QString &, const TDeltaPacket &Delta, int MaxErrors) override
    {
        return provider()->ApplyUpdates(Delta, MaxErrors);
    }

private:
    // The requests reach the provider through this check, so one destroyed after the server was
    // handed out raises a database error instead of being called through a null pointer.
    TDataSetProvider *provider() const
    {
        if (!m_provider)
            throw EDatabaseError(QStringLiteral("Missing data provider or data packet"));
        return m_provider;
    }

    QPointer<TDataSetProvider> m_provider;
};

// ---- binding ---------------------------------------------------------------------------------------------

TClientDataSet::TClientDataSet(QObject *Owner)
    : TDataSet(Owner)
{
}

// Closing happens here and not in the base destructor because InternalClose is virtual: by then
// the overrides of this class would no longer be reached.
TClientDataSet::~TClientDataSet()
{
    if (Active())
        Close();
}

// Forgets a directly set provider as well as the remote server taken, but keeps the remote
// connection itself. Setting a different provider name after SetProvider therefore undoes
// SetProvider.
void TClientDataSet::dropAppServer()
{
    m_remoteTaken = false;
    m_providerServer.reset();
}

void TClientDataSet::setRemoteServer(TLocalConnection *Server)
{
    if (Server == m_remoteServer)
        return;
    m_remoteServer = Server;
    dropAppServer();
}

void TClientDataSet::setProviderName(const QString &Name)
{
    if (Name == m_providerName)
        return;
    m_providerName = Name;
    dropAppServer();
}

void TClientDataSet::SetProvider(TDataSetProvider *Provider)
{
    // A null provider leaves the data set with its remote server, if it has one.
    dropAppServer();
    if (Provider)
        m_providerServer = std::make_unique<ProviderAppServer>(Provider);
}

// Only reports; unlike AppServer it does not take the remote server, so it stays false for a
// remote binding not used yet.
bool TClientDataSet::HasAppServer() const
{
    return (m_providerServer && m_providerServer->alive()) || (m_remoteTaken && m_remoteServer);
}

TAppServer *TClientDataSet::AppServer()
{
    // A provider set directly goes before the remote server. When it has been destroyed, the
    // request falls through to the remote one.
    if (m_providerServer && m_providerServer->alive())
        return m_providerServer.get();
    if (m_remoteServer) {
        m_remoteTaken = true;
        return m_remoteServer->AppServer();
    }
    throw EDatabaseError(QStringLiteral("Missing data provider or data packet"));
}

// ---- requests and open -----------------------------------------------------------------------------------

QVariant TClientDataSet::DataRequest(const QVariant &Data)
{
    return AppServer()->AS_DataRequest(m_providerName, Data);
}

void TClientDataSet::setCommandText(const QString &Text)
{
    if (Text == m_commandText)
        return;
    m_commandText = Text;
    Params.setNames(commandParamNames(Text));
}

TDataPacket TClientDataSet::DoGetRecords(int Count, int &RecsOut)
{
    Q_UNUSED(Count);
    // The server works on a copy. What it writes there is kept only when the data set had no
    // parameters, so values set by the caller survive the fetch.
    TParams params(Params);
    TDataPacket packet = AppServer()->AS_GetRecords(m_providerName, m_commandText, params);
    if (Params.Count() == 0)
        Params.Assign(params);
    RecsOut = int(packet.Rows.size());
    return packet;
}

void TClientDataSet::InternalOpen()
{
    m_packetFields.clear();
    // CreateDataSet opens without a fetch: the field definitions stay as they are and the store
    // stays empty.
    if (CreatingDataSet())
        return;
    int delivered = 0;
    const TDataPacket packet = DoGetRecords(-1, delivered);
    // The old definitions go only after the fetch has succeeded. The new ones follow packet order,
    // so definition i describes value i of each row.
    FieldDefs().Clear();
    for (const TPacketField &field : packet.Fields)
        FieldDefs().Add(field.Name, field.DataType, field.Size);
    m_packetFields = packet.Fields;
    AppendRows(packet.Rows);
}

// Fields made at open take the provider's flags; persistent fields keep their own.
void TClientDataSet::InternalInitFields()
{
    if (!DefaultFields())
        return;
    for (const TPacketField &packetField : std::as_const(m_packetFields)) {
        if (TField *field = FindField(packetField.Name)) {
            field->setProviderFlags(packetField.ProviderFlags);
            field->setReadOnly(packetField.ReadOnly);
        }
    }
}

void TClientDataSet::InternalClose()
{
    m_packetFields.clear();
}

// ---- change log ------------------------------------------------------------------------------------------

int TClientDataSet::ChangeCount() const
{
    return Active() ? Store().changeCount() : 0;
}

void TClientDataSet::CancelUpdates()
{
    if (!Active())
        return;
    // An edit in progress is dropped first; a row still being inserted is not in the store and
    // would be missed by the revert.
    Cancel();
    // The row the cursor stands on stays current unless the revert drops it (a row inserted since).
    const quint64 current = CurrentRecord() ? CurrentRecord()->id : 0;
    Store().revertAll();
    StoreChanged(Store().find(current));
}

void TClientDataSet::EmptyDataSet()
{
    CheckActive();
    // The edit state may point at stored records, so it has to be ended before the store is
    // emptied.
    Cancel();
    Store().clear();
    StoreChanged();
}

TPacketField TClientDataSet::packetFieldOf(int Column) const
{
    const TFieldDef &def = FieldDefs()[Column];
    TPacketField packetField;
    // Starts from the provider's description, then lets the current definition set name, type and
    // size. Columns the provider never described, as after CreateDataSet, keep the defaults of
    // TPacketField.
    for (const TPacketField &f : m_packetFields)
        if (f.Name.compare(def.Name, Qt::CaseInsensitive) == 0)
            packetField = f;
    packetField.Name = def.Name;
    packetField.DataType = def.DataType;
    packetField.Size = def.Size;
    packetField.FieldKind = TFieldKind::fkData;
    // The field's flags win over the provider's, so flags set on a persistent field or changed
    // after opening reach the delta.
    if (const TField *field = FindField(def.Name))
        packetField.ProviderFlags = field->ProviderFlags();
    return packetField;
}

// Fills two parallel lists: RecordIds[i] belongs to Changes[i]. ApplyUpdates and reconcile lead an
// error's Index back to its record through them.
TDeltaPacket TClientDataSet::buildDelta(QList<quint64> &RecordIds) const
{
    TDeltaPacket delta;
    for (int i = 0; i < FieldDefs().Count(); ++i)
        delta.Fields.append(packetFieldOf(i));
    const QList<TRecord *> changes = Store().changes();
    delta.Changes.reserve(changes.size());
    RecordIds.reserve(changes.size());
    for (const TRecord *record : changes) {
        delta.Changes.append(changeOf(*record));
        RecordIds.append(record->id);
    }
    return delta;
}

int TClientDataSet::ApplyUpdates(int MaxErrors)
{
    CheckActive();
    // Posts or cancels an edit in progress, so that its values are in the delta.
    CheckBrowseMode();
    if (ChangeCount() == 0)
        return 0;
    QList<quint64> ids;
    const TDeltaPacket delta = buildDelta(ids);
    const TApplyResult result = AppServer()->AS_ApplyUpdates(m_providerName, delta, MaxErrors);
    QSet<int> failed;
    for (const TUpdateError &error : result.Errors)
        failed.insert(error.Index);
    const quint64 current = CurrentRecord() ? CurrentRecord()->id : 0;
    // With five changes, ProcessedCount 3 and an error at index 1, changes 0 and 2 are merged, 1
    // goes to reconcile, and 3 and 4 stay pending because they were not tried.
    for (int i = 0; i < result.ProcessedCount && i < ids.size(); ++i)
        if (TRecord *record = failed.contains(i) ? nullptr : Store().find(ids.at(i)))
            Store().merge(record);
    StoreChanged(Store().find(current));
    // Comes after the merge and the new view, so a handler that looks at this data set finds the
    // applied rows already unmodified.
    reconcile(delta, ids, result);
    return result.ErrorCount;
}

// Shows the handler a delta of just the failing change. What it writes to NewValue lands in that
// view's change record, which is read back afterwards as Corrected.
TReconcileAction TClientDataSet::askReconcile(
    const TDeltaPacket &Delta, const TUpdateError &Error, QVariantList &Corrected)
{
    TDeltaPacket row;
    row.Fields = Delta.Fields;
    row.Changes.append(Delta.Changes.at(Error.Index));
    TDeltaDataSet view;
    view.setName(Name());
    view.setReadOnlyView(true);
    view.OpenDelta(row, { Error.CurValues });
    for (int i = 0; i < view.FieldCount(); ++i)
        if (const TField *field = FindField(view.Fields(i)->FieldName()))
            view.Fields(i)->setDisplayLabel(field->DisplayLabel());
    EReconcileError e(Error.Message, Error.ErrorCode, Error.Context);
    TReconcileAction action = TReconcileAction::raSkip;
    if (OnReconcileError)
        OnReconcileError(&view, e, row.Changes.first().UpdateKind, action);
    // Begins as the change's own new values, so raCorrect after a handler that wrote nothing
    // stores the same values again.
    Corrected = view.Changes().first().NewValues;
    return action;
}

// Each failed change as its handler decides; raAbort leaves this and the later ones as they are.
void TClientDataSet::reconcile(const TDeltaPacket &Delta, const QList<quint64> &RecordIds, const TApplyResult &Result)
{
    if (Result.Errors.isEmpty())
        return;
    const quint64 current = CurrentRecord() ? CurrentRecord()->id : 0;
    for (const TUpdateError &error : Result.Errors) {
        // The index comes from the server's reply and is used to address the delta, so one outside
        // it is passed over.
        if (error.Index < 0 || error.Index >= RecordIds.size())
            continue;
        QVariantList corrected;
        const TReconcileAction action = askReconcile(Delta, error, corrected);
        if (action == TReconcileAction::raAbort)
            break;
        // Looked up after the handler has run, since the handler may have removed the row from the
        // store.
        TRecord *record = Store().find(RecordIds.at(error.Index));
        if (!record)
            continue;
        switch (action) {
        case TReconcileAction::raCorrect:
            // Only current values are replaced; the originals stay, and the next apply still
            // compares with the row as fetched.
            takeValues(*record, corrected, true, false);
            break;
        case TReconcileAction::raCancel:
            Store().revert(record);
            break;
        case TReconcileAction::raRefresh:
            Store().revert(record);
            // The revert may have dropped the row, as it does with an inserted one, so it is
            // looked up again. Without values re-read from the database the row simply keeps its
            // originals.
            if ((record = Store().find(RecordIds.at(error.Index))) && anyAssigned(error.CurValues))
                takeValues(*record, error.CurValues, true, true);
            break;
        case TReconcileAction::raMerge:
            // Only the originals move: fetched 5, edited to 7 and now 6 in the database leaves 7
            // pending against an original of 6.
            takeValues(*record, error.CurValues, false, true);
            break;
        default:
            break;
        }
    }
    // One rebuild serves the whole loop; the current row is found by id, as reverts may have
    // dropped it.
    StoreChanged(Store().find(current));
}
