#pragma once

#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/PacketDataSet.h"
#include "platform/dataset/Params.h"

#include <QFlags>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class Exception;
class TDataSetProvider;
class TDeltaDataSet;

enum class TProviderOption { poAllowCommandText = 0x1, poRetainServerOrder = 0x2 };
Q_DECLARE_FLAGS(TProviderOptions, TProviderOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TProviderOptions)

// Updates and deletes find their row by the pfInKey fields' old values.
enum class TUpdateMode { upWhereKeyOnly };

using TDataRequestEvent = std::function<QVariant(TDataSetProvider *Sender, const QVariant &Input)>;
using TGetDataEvent = std::function<void(TDataSetProvider *Sender, TDataSet *DataSet)>;
using TBeforeUpdateRecordEvent = std::function<void(
    TDataSetProvider *Sender, TDataSet *SourceDS, TDataSet *DeltaDS, TUpdateKind UpdateKind, bool &Applied)>;
using TRemoteEvent = std::function<void(TDataSetProvider *Sender, QVariant &OwnerData)>;

// The server side of client data sets: delivers the rows of its data set and applies change records.
// Writing a change is left to a subclass (ResolveRecord), so this layer knows no database.
// A provider owned by a TLocalConnection registers there and is found by its Name.
class TDataSetProvider : public QObject {
    Q_OBJECT
public:
    explicit TDataSetProvider(QObject *Owner = nullptr);
    ~TDataSetProvider() override;

    QString className() const { return QString::fromLatin1(metaObject()->className()); }
    QString Name() const { return objectName(); }
    void setName(const QString &Name) { setObjectName(Name); }
    QObject *Owner() const { return parent(); }

    TDataSet *DataSet() const { return m_dataSet; }
    void setDataSet(TDataSet *DataSet) { m_dataSet = DataSet; }
    TProviderOptions Options;
    TUpdateMode UpdateMode = TUpdateMode::upWhereKeyOnly;
    bool ResolveToDataSet = false;

    TDataRequestEvent OnDataRequest;
    TGetDataEvent OnGetData;
    // Asked before OnGetData fires: a handler with nothing to do this time answers false, and the view of the rows
    // it would get is not built. Unset: OnGetData always fires.
    std::function<bool(TDataSetProvider *Sender)> GetDataWanted;
    TBeforeUpdateRecordEvent BeforeUpdateRecord;
    TRemoteEvent BeforeExecute;

    // OnDataRequest's answer; an unassigned QVariant without handler.
    virtual QVariant DataRequest(const QVariant &Input);
    // Every row of the data set. A non-empty CommandText replaces the data set's statement (needs
    // poAllowCommandText); Params go to the data set by name and come back as the data set holds them.
    // The data set is closed again when this call opened it. Errors of the data set raise.
    virtual TDataPacket GetRecords(const QString &CommandText, TParams &Params);
    // Applies the changes in order, each on its own (BeforeUpdateRecord, then ResolveRecord); a failing
    // change becomes an error record and the next one goes on. MaxErrors -1: no limit; otherwise the apply
    // stops once more than MaxErrors changes failed.
    virtual TApplyResult ApplyUpdates(const TDeltaPacket &Delta, int MaxErrors);

protected:
    // The data set takes CommandText as its statement; the base has none to take and raises.
    virtual void SetCommandText(const QString &CommandText);
    // Parameter values for and from the data set; the base has none.
    virtual void SetParams(const TParams &Params);
    virtual void GetParams(TParams &Params) const;

    // Around the whole apply and around each change (transaction and savepoints in a database subclass).
    // EndApply runs after the last change, also when changes failed; an exception there fails the apply.
    virtual void BeginApply() { }
    virtual void EndApply() { }
    virtual void BeginRecord() { }
    virtual void EndRecord(bool Succeeded) { }
    // Writes the change the delta stands on; raises on failure. The base cannot write and raises.
    virtual void ResolveRecord(TDataSet *Delta, TUpdateKind UpdateKind);
    // The row's values now in the database after ResolveRecord failed (by delta column; unassigned items for
    // unknown columns), or an empty list when not known.
    virtual QVariantList ReadCurrentValues(TDataSet *Delta) { return {}; }
    // Fills the error record of a failed change; the base takes the message.
    virtual void DescribeError(const Exception &E, TUpdateError &Error) const;
    // The whole error record of change Index: described, the delta's pending edit dropped, and the row's current
    // values read with the delta on that change.
    TUpdateError ErrorRecord(int Index, const Exception &E, TDeltaDataSet &Delta);

    // What a change writes, decided from the delta's fields:
    // insert: data fields with pfInUpdate, not ReadOnly, value not NULL; modify: such fields whose NewValue is
    // assigned (value = NewValue); delete: none. Key: the pfInKey fields with their OldValue.
    struct TRowWrite {
        QList<TField *> Fields;
        QVariantList Values;
        QList<TField *> KeyFields;
        QVariantList KeyValues;
    };
    static TRowWrite RowWriteOf(TDataSet *Delta, TUpdateKind UpdateKind);
    // The same decision told field by field, with no list made: Key(position, field, old value) for each key field,
    // Written(position, field, value) for each written field (a written NULL as an invalid value). The values live
    // for the call only.
    template <typename KeyFn, typename WrittenFn>
    static void VisitRowWrite(TDataSet *Delta, TUpdateKind UpdateKind, KeyFn &&Key, WrittenFn &&Written);

private:
    QPointer<TDataSet> m_dataSet;
};

template <typename KeyFn, typename WrittenFn>
void TDataSetProvider::VisitRowWrite(TDataSet *Delta, TUpdateKind UpdateKind, KeyFn &&Key, WrittenFn &&Written)
{
    // The delta of an apply hands its items in place: the values are not copied out field by field.
    const auto *delta = qobject_cast<const TDeltaDataSet *>(Delta);
    const std::optional<TDeltaDataSet::Items> items
        = delta ? std::optional<TDeltaDataSet::Items>(delta->CurrentItems()) : std::nullopt;
    static const QVariant null;
    const auto written = [&](int Position, TField *Field, const QVariant &NewValue) {
        if (NewValue.isValid())
            Written(Position, Field, NewValue.isNull() ? null : NewValue);
    };
    for (int i = 0; i < Delta->FieldCount(); ++i) {
        TField *field = Delta->Fields(i);
        if (field->FieldKind() != TFieldKind::fkData)
            continue;
        const TProviderFlags flags = field->ProviderFlags();
        if (flags.testFlag(TProviderFlag::pfInKey)) {
            if (items)
                Key(i, field, items->Old(i));
            else
                Key(i, field, field->OldValue());
        }
        if (UpdateKind == TUpdateKind::ukDelete || !flags.testFlag(TProviderFlag::pfInUpdate) || field->ReadOnly())
            continue;
        if (UpdateKind == TUpdateKind::ukInsert && !field->IsNull())
            Written(i, field, field->Value());
        else if (UpdateKind == TUpdateKind::ukModify && items)
            written(i, field, items->New(i));
        else if (UpdateKind == TUpdateKind::ukModify)
            written(i, field, field->NewValue());
    }
}
