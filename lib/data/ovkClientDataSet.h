#pragma once

// The framework's client data set: framework field classes for every field type, field callbacks run on
// scrolling, named notifications before open, after open and after close, a scroll counter that suspends the
// after-scroll work, column-sort indexes, fields defined in code, a lookup through the lookup cache, a locate
// that refuses empty record keys, the update-error dialog as reconcile handler and a dump of the current record.

#include "lib/data/ovkDBFields.h"
#include "lib/foundation/ovkStringList.h"
#include "platform/core/Exception.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/LocalConnection.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TovkCacheControl;

// The sorted string list's refusal of a second entry of the same name.
TAVEK_EXCEPTION_CLASS(EStringListError, Exception)

// The type of all notifications; Sender is the data set.
using TovkDatasetNotifyEvent = TovkMethodEvent<QObject *>;

// What a notification list keeps for each entry.
class TNotifyEventStorer {
public:
    TovkDatasetNotifyEvent NotifyEvent;
};

class TovkClientDataSet : public TClientDataSet, public IovkCallBackFieldList {
    Q_OBJECT
public:
    // The update-error dialog's handler: the action for a record that could not be written.
    using TReconcileHandler
        = std::function<TReconcileAction(TDataSet *DataSet, TUpdateKind UpdateKind, EReconcileError &E)>;
    // The lookup cache's LookupTableField of Cache (the global cache when Cache is nullptr) with the result
    // separator ";", first row taken silently when the key is not unique, empty values kept. False when there is
    // no such cache.
    using TCachedLookup = std::function<bool(TovkCacheControl *Cache, const QString &TableName,
        const QString &KeyFields, const QString &KeyValues, const QString &ResultFields, QString &Text)>;

    // The update-error handler: from the start it records the error and skips the record; the dialogs library puts
    // its dialog in its place (a test may put another; without any a refused record is skipped). The lookup cache
    // is installed by the cache, without it lookups search the data set.
    static TReconcileHandler ReconcileHandler;
    static TCachedLookup CachedLookup;

    explicit TovkClientDataSet(QObject *Owner = nullptr);
    ~TovkClientDataSet() override;

    // Fields that have change callbacks: field name with the field (exact names, in order of registration).
    TovkStringList CallbackFields;
    // The lookup cache used by Lookup; nullptr unless set.
    TovkCacheControl *CacheControl = nullptr;
    // The table whose key the lookups resolve.
    QString TableName;
    // Depth of detachscroll.
    qint32 scrollactive = 0;
    QString LastSQL;
    QString InternLastSQL;
    QString InternLastParam;
    QString InternLastParamsSQLServer;
    bool CursorLocationUseServer = false;
    // The connection works in Unicode: CLOB columns become wide memo fields.
    bool bIsUnicode = false;

    // Rows delivered by the last fetch from the provider.
    qint32 InternalRecordCount() const { return fInternalRecordCount; }

    // --- Notifications; names compared without regard to case, called in the sorted order of their names.
    // A name that is there already raises after an internal warning.
    void AddBeforeOpen(const QString &CallerName, const TovkDatasetNotifyEvent &CallbackEvent);
    void AddAfterOpen(const QString &CallerName, const TovkDatasetNotifyEvent &CallbackEvent);
    void AddAfterClose(const QString &CallerName, const TovkDatasetNotifyEvent &CallbackEvent);
    // Removes the entry when its method is CallbackEvent's (whatever object); otherwise only warns.
    void DelBeforeOpen(const QString &CallerName, const TovkDatasetNotifyEvent &CallbackEvent);
    void DelAfterOpen(const QString &CallerName, const TovkDatasetNotifyEvent &CallbackEvent);
    void DelAfterClose(const QString &CallerName, const TovkDatasetNotifyEvent &CallbackEvent);

    // --- Field callbacks
    void AddCallBackField(TField *Field) override;
    // Runs the callbacks of every registered field, in order of registration.
    void DoCallBack();

    // --- Scrolling: while detached, scrolling runs neither the after-scroll event nor the field callbacks.
    void detachscroll();
    // The last attachscroll runs the after-scroll work once.
    void attachscroll();

    // --- Indexes of a family: prefix, "_" and a number.
    bool existIndex(const QString &IndexName);
    // Adds the family's next member with these fields, makes it current and deletes the other members.
    void createIndex(const QString &IdxName, const QString &IdxFields, const QString &DescFields);
    // Sorts by one more column; bIdxAlter toggles the column between ascending and descending once it sorts,
    // bIDxCol starts the sort over with the column alone.
    void addIndexField(const QString &IdxName, const QString &FieldName, bool bIdxAlter, bool bIDxCol);
    static QString addFieldName(const QString &List, const QString &Field, const QString &Separator);
    static QString delFieldName(const QString &List, const QString &Field, const QString &Separator);

    // --- Fields defined in code
    void StartCreateFields();
    void AddFieldDef(TFieldType FieldType, const QString &FieldName, int Size);
    void FinishCreateFields();
    // A persistent field of the framework class for FieldType, owned by the data set's owner; a data set without
    // one owns the field itself, so that the field goes with it.
    TField *AddField(TFieldType FieldType, const QString &FieldName, int Size);

    // --- Other
    // Fetches an open data set again (pending changes must be applied first), opens a closed one.
    void OpenRefresh();
    QVariant Lookup(const QString &KeyFields, const QVariant &KeyValues, const QString &ResultFields) override;
    // A text that is no record key for a string field "ID" finds nothing and moves nothing.
    bool Locate(const QString &KeyFields, const QVariant &KeyValues, TLocateOptions Options) override;
    // The fields of the current record as a comma text of name=text items.
    QString DebugFields() const;
    // The record dump as detail lines.
    virtual void Debug();

    void cdsReconcileError(TDataSet *DataSet, EReconcileError &E, TUpdateKind UpdateKind, TReconcileAction &Action);

protected:
    TFieldClass GetFieldClass(TFieldType DataType) const override;
    TDataPacket DoGetRecords(int Count, int &RecsOut) override;
    void DoBeforeOpen() override;
    void DoAfterOpen() override;
    void DoAfterScroll() override;
    void DoAfterDelete() override;
    void DoAfterClose() override;

private:
    class NotifyList;

    void addNotification(std::unique_ptr<NotifyList> &List, const QString &Kind, const QString &CallerName,
        const TovkDatasetNotifyEvent &CallbackEvent);
    // Found with another method: the warning "<ListText> : CallbackEvent not valid <name>"; not found: the
    // warning "<ListText> : CallerName not found <name>" with WarnNotFound.
    void delNotification(const std::unique_ptr<NotifyList> &List, const QString &ListText, const QString &CallerName,
        const TovkDatasetNotifyEvent &CallbackEvent, bool WarnNotFound);
    void runNotifications(const std::unique_ptr<NotifyList> &List);
    void forgetCallBackField(QObject *Field);

    // Context of the connections that forget freed fields. Destroyed before the list it cleans, so that the
    // fields the base class's destructor frees find no connection left.
    std::unique_ptr<QObject> m_fieldWatch = std::make_unique<QObject>();
    std::unique_ptr<NotifyList> fBeforeOpenList;
    std::unique_ptr<NotifyList> fAfterOpenList;
    std::unique_ptr<NotifyList> fAfterCloseList;
    qint32 fInternalRecordCount = 0;
};

// Dumps any data set to the debug monitor: a title line with the given Detail, then one detail line per field.
void DebugDataSet(TDataSet *DataSet, bool Detail);

// Records a provider's error for a record in GloReconcileText (when there is one) and its Oracle number in
// GloReconcileCode, as every update-error handler does first.
void RecordReconcileError(const EReconcileError *Error);
