#pragma once

#include "platform/dataset/Field.h"
#include "platform/dataset/FieldDefs.h"
#include "platform/dataset/IndexDefs.h"
#include "platform/dataset/RecordStore.h"
#include "platform/dataset/RecordView.h"

#include <QByteArray>
#include <QFlags>
#include <QIODevice>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FilterExpression;
class TDataSource;
class TDataLink;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey };

// What a data set tells its data sources (and through them the links).
enum class TDataEvent {
    deFieldChange, // a field was written (Field)
    deRecordChange, // the current record changed as a whole
    deDataSetChange, // the view or its content changed
    deDataSetScroll, // another record became current (Distance)
    deLayoutChange, // the fields changed
    deUpdateRecord, // controls write their pending input
    deUpdateState, // the state changed (links work out active/editing themselves)
    deCheckBrowseMode, // an edit is about to be posted or cancelled
    deFocusControl, // the control of Field should take the focus
};

enum class TLocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

enum class TFilterOption { foCaseInsensitive = 0x1, foNoPartialCompare = 0x2 };
Q_DECLARE_FLAGS(TFilterOptions, TFilterOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFilterOptions)

enum class TBlobStreamMode { bmRead, bmWrite, bmReadWrite };

// Opaque record identity; stable across filter and index changes.
using TBookmark = QByteArray;

using TDataSetNotifyEvent = std::function<void(TDataSet *DataSet)>;

// A data set: one cursor engine over a record store. The view holds the rows that pass the filter and the master
// range, ordered by the active index; the cursor stands on one view row; Edit and Insert work on an edit buffer
// that Post stores. Subclasses fill the store (InternalOpen, FetchMoreRows) and write rows elsewhere
// (InternalPost, InternalDelete). Every subclass declares Q_OBJECT, so that className() answers its own name.
class TDataSet : public QObject {
    Q_OBJECT
public:
    explicit TDataSet(QObject *Owner = nullptr);
    ~TDataSet() override;

    QString className() const { return QString::fromLatin1(metaObject()->className()); }
    QString Name() const { return objectName(); }
    void setName(const QString &Name) { setObjectName(Name); }
    QObject *Owner() const { return parent(); }
    // Called once the owner has set the properties; nothing to do here.
    virtual void Loaded() { }

    // --- Open and close
    void Open();
    void Close();
    bool Active() const { return m_state != TDataSetState::dsInactive; }
    void setActive(bool Active);
    // Closes the data set and opens it empty with fields from FieldDefs (made from the persistent fields when
    // there are no definitions).
    void CreateDataSet();
    TFieldDefs &FieldDefs() { return m_fieldDefs; }
    const TFieldDefs &FieldDefs() const { return m_fieldDefs; }

    // --- Fields (names compared without regard to case)
    int FieldCount() const { return int(m_fields.size()); }
    TField *Fields(int Index) const { return m_fields.at(Index); }
    TField *FindField(const QString &FieldName) const;
    // Raises EDatabaseError "Field 'X' not found".
    TField *FieldByName(const QString &FieldName) const;
    // True when the fields were made at open (no persistent fields).
    bool DefaultFields() const { return m_defaultFields; }
    // Frees every field object; only on a closed data set.
    void ClearFields();

    // --- State
    TDataSetState State() const { return m_state; }
    bool Modified() const { return m_modified; }
    bool CanModify() const { return GetCanModify(); }
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool ReadOnly) { m_readOnly = ReadOnly; }
    TUpdateStatus UpdateStatus() const;

    // --- Navigation: each move posts or cancels a pending edit first (CheckBrowseMode).
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    // Returns the number of rows actually moved (negative backwards).
    int MoveBy(int Distance);
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    // 1-based position in the view; 0 without a current row, -1 while inserting.
    int RecNo() const;
    // Moves to a position in 1..RecordCount; other values are ignored.
    void setRecNo(int Value);
    int RecordCount() const { return GetRecordCount(); }
    bool IsEmpty() const;
    // The values of Fields in every row of the view, all rows fetched, read straight from the rows; when Fields
    // are the columns in order, unchanged rows are handed over as rows of the sources they share. The cursor
    // stays. Browse state only.
    TRowSet ViewRows(const QList<const TField *> &Fields);

    // --- Editing
    // Edit on an empty view inserts.
    void Edit();
    void Insert() { beginInsert(false); }
    void Append() { beginInsert(true); }
    void Post();
    void Cancel();
    void Delete();
    // Edit or Insert: controls write their input, then Post when modified, else Cancel.
    void CheckBrowseMode();
    // Asks the links to write their pending input into the fields.
    void UpdateRecord();

    // --- Bookmarks
    TBookmark GetBookmark() const;
    // Raises EDatabaseError "Record not found" for a bookmark outside the view.
    void GotoBookmark(const TBookmark &Bookmark);
    bool BookmarkValid(const TBookmark &Bookmark) const;
    // Compares the view positions (-1, 0, 1); an invalid bookmark sorts first.
    int CompareBookmarks(const TBookmark &A, const TBookmark &B) const;

    // --- Controls: notifications to the links are held back while disabled, one DataSetChanged follows.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // --- Filter: parsed when set on an open filtered data set; a syntax error raises "Illegal filter expression".
    QString Filter() const { return m_filterText; }
    void setFilter(const QString &Text);
    bool Filtered() const { return m_filtered; }
    void setFiltered(bool Filtered);
    TFilterOptions FilterOptions() const { return m_filterOptions; }
    void setFilterOptions(TFilterOptions Options);

    // --- Searching; KeyValues is one value or a QVariantList, texts convert to the field's type.
    virtual bool Locate(const QString &KeyFields, const QVariant &KeyValues, TLocateOptions Options);
    // No move, no events; one result field gives its value, several a QVariantList; NULL when not found.
    virtual QVariant Lookup(const QString &KeyFields, const QVariant &KeyValues, const QString &ResultFields);
    // Lookup over every stored row, also the ones the filter or the master's range hides; posted values only.
    QVariant LookupStored(const QString &KeyFields, const QVariant &KeyValues, const QString &ResultFields);
    // Exact match on the first fields of the active index; raises without an active index.
    bool FindKey(const QVariantList &KeyValues);

    // --- Indexes: setting one of IndexName/IndexFieldNames clears the other; "" is physical order.
    QString IndexFieldNames() const { return m_indexFieldNames; }
    void setIndexFieldNames(const QString &Names);
    QString IndexName() const { return m_indexName; }
    void setIndexName(const QString &Name);
    TIndexDefs &IndexDefs() { return m_indexDefs; }
    const TIndexDefs &IndexDefs() const { return m_indexDefs; }
    // A temporary index (gone after Close); a duplicate name raises.
    void AddIndex(
        const QString &Name, const QString &Fields, TIndexOptions Options = {}, const QString &DescFields = QString());
    void DeleteIndex(const QString &Name);

    // --- Master-detail: the view holds the rows whose first index fields equal the master's MasterFields.
    TDataSource *MasterSource() const;
    void setMasterSource(TDataSource *Source);
    QString MasterFields() const { return m_masterFields; }
    void setMasterFields(const QString &Names);

    // --- Blobs: bmWrite truncates; writing needs Edit or Insert. The field gets the data when the stream closes.
    std::unique_ptr<QIODevice> CreateBlobStream(TField *Field, TBlobStreamMode Mode);

    // --- Row access for views: any view row (the pending insert included) without moving and without events.
    int viewCount() const { return m_view.size(); }
    // The cursor's view row, -1 without one.
    int currentViewIndex() const { return m_cursor; }
    QVariant fieldValue(int ViewIndex, const TField *Field) const;
    QString displayText(int ViewIndex, const TField *Field) const;
    QString fieldText(int ViewIndex, const TField *Field) const;
    // fieldValue() of many view rows in one pass, handed to Visit in the order of ViewIndexes; Visit may take each
    // value over instead of copying it.
    void readValues(const TField *Field, const std::vector<int> &ViewIndexes,
        const std::function<void(QVariant &&Value)> &Visit) const;
    // readValues() for a reader that takes texts as their UTF-8 bytes: a row that still holds its fetched text
    // hands that text (see TCellRead) and makes no value for it. A block of cells at a time, so that a pass over
    // many rows makes no call per cell.
    void readCellBlocks(const TField *Field, const std::vector<int> &ViewIndexes,
        const std::function<void(const TCellRead *Cells, size_t Count)> &Visit) const;
    // The field's text in the row read as the UTF-8 its source holds it in, the value being QString::fromUtf8 of it
    // (see TCellRead); none for a NULL, the row being edited, a row with values of its own and a source of values.
    std::optional<QByteArrayView> FetchedUtf8Text(const TField *Field) const;
    TBookmark bookmarkAt(int ViewIndex) const;
    int viewIndexOf(const TBookmark &Bookmark) const;

    // --- Events
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent OnNewRecord;

protected:
    // Each fires its event.
    virtual void DoBeforeOpen();
    virtual void DoAfterOpen();
    virtual void DoBeforeClose();
    virtual void DoAfterClose();
    virtual void DoBeforeInsert();
    virtual void DoAfterInsert();
    virtual void DoBeforeEdit();
    virtual void DoAfterEdit();
    virtual void DoBeforePost();
    virtual void DoAfterPost();
    virtual void DoBeforeCancel();
    virtual void DoAfterCancel();
    virtual void DoBeforeDelete();
    virtual void DoAfterDelete();
    virtual void DoBeforeScroll();
    virtual void DoAfterScroll();
    virtual void DoOnNewRecord();

    // Hands a notification to the data sources, or holds it back while controls are disabled.
    virtual void DataEvent(TDataEvent Event, TField *Field = nullptr, int Distance = 0);
    // The field class for a data type; nullptr for types without fields (cursor, unknown).
    virtual TFieldClass GetFieldClass(TFieldType DataType) const;

    // Fills FieldDefs and the store (AppendRecord); an exception leaves the data set closed.
    virtual void InternalOpen() { }
    // At open, once the fields exist and are bound to the columns.
    virtual void InternalInitFields() { }
    virtual void InternalClose() { }
    // A cursor that fetches on demand appends the next rows here and returns true while there were any.
    virtual bool FetchMoreRows() { return false; }
    // Called by Post before the buffer is stored (fields read the new values, OldValue the old ones) and by
    // Delete before the row goes; an exception stops the post or delete and keeps the state.
    virtual void InternalPost() { }
    virtual void InternalDelete() { }
    // False: posted rows count as applied at once (no change log), deleted rows vanish.
    virtual bool LogsChanges() const { return true; }
    virtual int GetRecordCount() const;
    virtual bool GetCanModify() const { return !m_readOnly; }
    // Field value access; a delta or reconcile data set supplies its own.
    virtual QVariant GetFieldValue(const TField *Field) const;
    // Whether GetFieldValue is NULL, without making the value. Not virtual, as GetFieldText.
    bool IsFieldNull(const TField *Field) const;
    // valueText() of GetFieldValue, formed by the row's source where the row is unchanged. Read for every cell a
    // reader shows, so it is not virtual: a data set that supplies its own values would have to make it so.
    QString GetFieldText(const TField *Field) const;
    // GetFieldText(), and whether the text may hold a line break (see TRowSource::textWithBreakHint).
    QString GetFieldText(const TField *Field, bool &MayHoldBreak) const;
    virtual void SetFieldValue(TField *Field, const QVariant &Value);
    virtual QVariant GetOldValue(const TField *Field) const;
    virtual QVariant GetNewValue(const TField *Field) const;
    virtual void SetNewValue(TField *Field, const QVariant &Value);
    virtual QVariant GetCurValue(const TField *Field) const;

    // For subclasses that fill or change the store. The view holds rows by address: remove, revert or merge
    // rows only while browsing, and call StoreChanged right after.
    TRecordStore &Store() { return m_store; }
    const TRecordStore &Store() const { return m_store; }
    // A fetched row: one value per field definition, in the stored forms of FieldValue.h.
    TRecord *AppendRecord(const QVariantList &Values) { return m_store.appendFetched(Values); }
    // Every row of a source, or rows handed over from another data set.
    void AppendRows(const TRowSourcePtr &Source) { m_store.appendSource(Source); }
    void AppendRows(const TRowSet &Rows) { m_store.appendRows(Rows); }
    void FetchAllRows();
    // True inside CreateDataSet: the rows are not fetched from anywhere.
    bool CreatingDataSet() const { return m_creating; }
    // After the store changed behind the cursor (emptied, reverted, merged): view rebuilt, cursor on Current
    // when it is still in the view, else on the first row; links get DataSetChanged.
    void StoreChanged(const TRecord *Current = nullptr);
    TRecord *CurrentRecord() const;

    void CheckActive() const;
    void CheckInactive() const;
    void CheckCanModify() const;

private:
    friend class TField;
    friend class TDataSource;
    class MasterLink;
    class FilterFieldsAdapter;
    class ReadRowScope;

    // fields
    const TField *columnFieldByName(const QString &FieldName) const;
    // GetFieldText() where the row is not simply browsed: edited, pending, or none.
    QString fieldTextOutsideBrowsing(const TField *Field) const;
    // Where the value of a field in the row being read lives: the edit buffer, the row's record, or nowhere (no row
    // is read, and the value is NULL).
    struct FieldPlace {
        bool buffered = false;
        const TRecord *record = nullptr;
    };
    FieldPlace fieldPlace(const TField *Field) const;
    // Hints the column's cells of the block of view rows that starts at ViewIndexes[First] to their sources.
    void prefetchBlock(const std::vector<int> &ViewIndexes, size_t First, int Column) const;
    void attachField(TField *Field);
    void detachField(TField *Field);
    void createFields();
    void bindFields();
    void destroyFields();
    void fieldDefsFromFields();
    // open and close
    void openCursor();
    void releaseCursor();
    // view and cursor
    QStringList indexFields() const;
    QList<TSortKey> orderKeys() const;
    void changeOrder(const QString &Name, const QString &FieldNames);
    bool rangeActive() const;
    QList<int> rangeColumns() const;
    bool inRange(const TRecord &Record) const;
    bool accepts(const TRecord &Record) const;
    // accepts() for the view; none where it would pass every record.
    TRecordView::Accept acceptance() const;
    void rebuildView();
    void resetToFirst();
    void moveTo(int ViewIndex);
    void scrolledFrom(const TRecord *Previous, int PreviousIndex);
    bool fetchMore();
    // Puts the rows fetched since the store held `Before` rows into the view.
    void showFetched(int Before);
    bool fetchUntilVisible(int ViewIndex);
    // editing
    void beginInsert(bool Append);
    void takeMasterValues();
    void postRecord();
    TRecord *storeBuffer();
    void repositionAfterPost(TRecord *Record, int OldIndex);
    void endEdit();
    // filter, search, master
    std::unique_ptr<FilterExpression> parseFilter(const QString &Text, TFilterOptions Options) const;
    void applyFilter(std::unique_ptr<FilterExpression> Expression);
    QList<const TField *> fieldsOf(const QStringList &Names) const;
    QVariantList keyValueList(const QVariant &KeyValues, int Count) const;
    // The values searched for as stored; none when a value cannot match any row of its field.
    std::optional<QVariantList> searchKeys(const QList<const TField *> &Fields, const QVariantList &Values) const;
    static bool recordMatches(
        const TRecord &Record, const QList<const TField *> &Fields, const QVariantList &Keys, TLocateOptions Options);
    static QVariant resultOf(const TRecord &Record, const QList<const TField *> &Results);
    int findRow(const QList<const TField *> &Fields, const QVariantList &Values, TLocateOptions Options) const;
    bool locateRow(const QList<const TField *> &Fields, const QVariantList &Values, TLocateOptions Options);
    std::optional<QVariantList> masterValues() const;
    void masterChanged();

    TDataSetState m_state = TDataSetState::dsInactive;
    QList<TField *> m_fields;
    TFieldDefs m_fieldDefs;
    TIndexDefs m_indexDefs;
    TRecordStore m_store;
    TRecordView m_view;
    QList<TDataSource *> m_dataSources;
    std::unique_ptr<MasterLink> m_masterLink;

    int m_cursor = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    bool m_readOnly = false;
    bool m_defaultFields = false;
    bool m_creating = false;
    mutable int m_readIndex = -1; // a view row read by fieldValue()/displayText()
    // The view row of the bookmark handed out last: a bookmark mostly comes back to it (a grid's cursor follows
    // its current row that way), so it is looked at before the view is searched; its id tells whether it holds.
    mutable int m_bookmarkRow = -1;

    QVariantList m_buffer; // values being edited
    std::unique_ptr<TRecord> m_pending; // the row being inserted (in the view, not in the store)
    const TRecord *m_insertBefore = nullptr; // physical place of the pending row
    const TRecord *m_insertReturn = nullptr; // current row again after Cancel

    int m_disableCount = 0;

    QString m_filterText;
    bool m_filtered = false;
    TFilterOptions m_filterOptions;
    std::unique_ptr<FilterExpression> m_filter;

    QString m_indexFieldNames;
    QString m_indexName;

    QString m_masterFields;
    QVariantList m_rangeValues;
    QList<int> m_rangeColumns; // columns compared with m_rangeValues
    bool m_rangeValid = false; // false while the master has no current row: the view is empty
};

// Browsing, the common case, is told apart with one test: the row's text is asked of its record straight away.
inline QString TDataSet::GetFieldText(const TField *Field) const
{
    const int row = m_readIndex >= 0 ? m_readIndex : m_cursor;
    // Unsigned: no row (-1) is outside the view as well.
    if (m_state == TDataSetState::dsBrowse && unsigned(row) < unsigned(m_view.size()) && Field->m_fieldNo >= 0)
        return m_view.checkedAt(row)->text(Field->m_fieldNo, Field->DataType());
    return fieldTextOutsideBrowsing(Field);
}

inline QString TDataSet::GetFieldText(const TField *Field, bool &MayHoldBreak) const
{
    const int row = m_readIndex >= 0 ? m_readIndex : m_cursor;
    if (m_state == TDataSetState::dsBrowse && unsigned(row) < unsigned(m_view.size()) && Field->m_fieldNo >= 0)
        return m_view.checkedAt(row)->text(Field->m_fieldNo, Field->DataType(), MayHoldBreak);
    MayHoldBreak = true;
    return fieldTextOutsideBrowsing(Field);
}
