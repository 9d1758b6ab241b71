/*
 * Delivers a data set's rows as a packet and writes a delta's changes back one by one. GetRecords
 * hands command text and parameters to overridable hooks, opens the data set if needed, copies its
 * data fields and rows, and then shows them to OnGetData. ApplyUpdates moves one delta data set
 * from change to change, with Begin and End hooks around the whole run and around each change. The
 * base ignores parameters and refuses command text and writes, so a subclass supplies those. A
 * change that fails with an Exception becomes an error record and does not end the run by itself.
 */
#include "platform/dataset/DataSetProvider.h"

#include "platform/dataset/LocalConnection.h"
#include "platform/dataset/PacketDataSet.h"

#include <memory>

TDataSetProvider::TDataSetProvider(QObject *Owner)
    : QObject(Owner)
{
    if (auto *connection = qobject_cast<TLocalConnection *>(Owner))
        connection->RegisterProvider(this);
}

TDataSetProvider::~TDataSetProvider()
{
    // When the connection's own QObject destructor deletes this child, the cast gives null, so
    // nothing is called on the half-destroyed connection.
    if (auto *connection = qobject_cast<TLocalConnection *>(parent()))
        connection->UnRegisterProvider(this);
}

QVariant TDataSetProvider::DataRequest(const QVariant &Input)
{
    return OnDataRequest ? OnDataRequest(this, Input) : QVariant();
}

void TDataSetProvider::SetCommandText(const QString &CommandText)
{
    Q_UNUSED(CommandText);
    throw EDatabaseError(QStringLiteral("%1: the dataset takes no command text").arg(Name()));
}

void TDataSetProvider::SetParams(const TParams &Params)
{
    Q_UNUSED(Params);
}

void TDataSetProvider::GetParams(TParams &Params) const
{
    // Params stays as the caller sent it.
    Q_UNUSED(Params);
}

namespace {

TPacketField packetFieldOf(const TField *field)
{
    TPacketField f;
    f.Name = field->FieldName();
    f.DataType = field->DataType();
    f.Size = field->Size();
    f.ProviderFlags = field->ProviderFlags();
    f.ReadOnly = field->ReadOnly();
    f.FieldKind = field->FieldKind();
    return f;
}

} // namespace

TDataPacket TDataSetProvider::GetRecords(const QString &CommandText, TParams &Params)
{
    TDataSet *dataSet = DataSet();
    if (!dataSet)
        throw EDatabaseError(QStringLiteral("%1: Missing DataSet property").arg(Name()));
    if (!CommandText.isEmpty()) {
        if (!Options.testFlag(TProviderOption::poAllowCommandText))
            throw EDatabaseError(QStringLiteral("%1: CommandText changes are not allowed").arg(Name()));
        SetCommandText(CommandText);
    }
    SetParams(Params);
    const bool opened = !dataSet->Active();
    dataSet->Open();
    TDataPacket packet;
    QList<const TField *> fields;
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        const TField *field = dataSet->Fields(i);
        if (field->FieldKind() != TFieldKind::fkData)
            continue;
        // Both lists grow in the same step, so a position means the same field in the packet's
        // columns and in the list given to ViewRows.
        fields.append(field);
        packet.Fields.append(packetFieldOf(field));
    }
    dataSet->First();
    packet.Rows = dataSet->ViewRows(fields);
    GetParams(Params);
    if (opened)
        dataSet->Close();
    if (OnGetData && (!GetDataWanted || GetDataWanted(this))) {
        // The view lives for this call only; a handler must not keep the pointer.
        TPacketDataSet view;
        view.setName(dataSet->Name());
        view.OpenPacket(packet);
        OnGetData(this, &view);
    }
    return packet;
}

TDataSetProvider::TRowWrite TDataSetProvider::RowWriteOf(TDataSet *Delta, TUpdateKind UpdateKind)
{
    TRowWrite write;
    VisitRowWrite(
        Delta, UpdateKind,
        [&write](int, TField *Field, const QVariant &OldValue) {
            write.KeyFields.append(Field);
            write.KeyValues.append(OldValue);
        },
        [&write](int, TField *Field, const QVariant &Value) {
            write.Fields.append(Field);
            write.Values.append(Value);
        });
    return write;
}

void TDataSetProvider::ResolveRecord(TDataSet *Delta, TUpdateKind UpdateKind)
{
    Q_UNUSED(Delta);
    Q_UNUSED(UpdateKind);
    throw EDatabaseError(QStringLiteral("%1: the provider cannot write changes").arg(Name()));
}

void TDataSetProvider::DescribeError(const Exception &E, TUpdateError &Error) const
{
    Error.Message = E.message();
}

TUpdateError TDataSetProvider::ErrorRecord(int Index, const Exception &E, TDeltaDataSet &Delta)
{
    TUpdateError error;
    error.Index = Index;
    DescribeError(E, error);
    // The failure may have left the delta in an edit or on another change; both are put right
    // before the subclass reads the row's current values.
    if (Delta.State() != TDataSetState::dsBrowse)
        Delta.Cancel();
    if (Delta.ChangeIndex() != Index)
        Delta.GotoChange(Index);
    error.CurValues = ReadCurrentValues(&Delta);
    return error;
}

TApplyResult TDataSetProvider::ApplyUpdates(const TDeltaPacket &Delta, int MaxErrors)
{
    TApplyResult result;
    TDeltaDataSet delta;
    delta.setName(DataSet() ? DataSet()->Name() : Name());
    delta.OpenDelta(Delta);
    BeginApply();
    for (int i = 0; i < Delta.Changes.size(); ++i) {
        // With MaxErrors 1 and failures at changes 0 and 2, the check stops the run before change
        // 3, and ProcessedCount is 3, failed changes included.
        if (MaxErrors >= 0 && result.ErrorCount > MaxErrors)
            break;
        result.ProcessedCount = i + 1;
        const TUpdateKind kind = Delta.Changes.at(i).UpdateKind;
        delta.GotoChange(i);
        BeginRecord();
        try {
            bool applied = false;
            if (BeforeUpdateRecord)
                BeforeUpdateRecord(this, DataSet(), &delta, kind, applied);
            // Ends an edit the handler left open, so that ResolveRecord reads settled values; an
            // error raised here counts against this change.
            delta.CheckBrowseMode();
            if (!applied)
                ResolveRecord(&delta, kind);
            EndRecord(true);
        } catch (const Exception &e) {
            // Comes before ErrorRecord, so a subclass can undo the failed write before the current
            // values are read.
            EndRecord(false);
            result.Errors.append(ErrorRecord(i, e, delta));
            ++result.ErrorCount;
        }
    }
    EndApply();
    return result;
}
