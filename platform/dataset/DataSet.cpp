/*
 * Runs a cursor over a sorted and filtered view of the records in a store, with the cycle of open,
 * navigate, edit, post and close on top. Opening gets rows from InternalOpen, binds fields to
 * columns, and only then sets range, filter and order, which look columns up through the fields.
 * Field reads pick the edit buffer for the row being edited and the record otherwise, and
 * m_readIndex points them at another row for a while. Edits stay in the buffer until posted, so
 * moves first call CheckBrowseMode, which posts or cancels. Changes go to the data sources through
 * DataEvent, and a detail follows its master through a link of its own.
 */
#include "platform/dataset/DataSet.h"

#include "platform/dataset/BlobFields.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/FieldValue.h"
#include "platform/dataset/FilterExpression.h"
#include "platform/dataset/StdFields.h"

#include <QHash>
#include <QPointer>
#include <QScopeGuard>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <optional>

namespace {

[[noreturn]] void raise(const QString &message)
{
    throw EDatabaseError(message);
}

bool isEditing(TDataSetState state)
{
    return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
}

void fire(const TDataSetNotifyEvent &event, TDataSet *dataSet)
{
    if (event)
        event(dataSet);
}

// A search value in the stored form of the field's type; nullopt when it cannot be one (then nothing matches).
std::optional<QVariant> searchKey(const QVariant &value, TFieldType type)
{
    if (value.isNull())
        return QVariant();
    // A blank text is neither a number nor a date: searching an integer column for "  " finds
    // nothing, not the rows holding NULL.
    if (!isTextFieldType(type) && value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return std::nullopt;
    try {
        // A numeric(10,0) column reads as an integer field, yet its values may pass 32 bits: a key is compared as
        // a whole number of 64 bits, which the stored values of every integer type are compared with.
        return storageValue(value, isIntegerType(type) ? TFieldType::ftLargeint : type);
    } catch (const EConvertError &) {
        return std::nullopt;
    }
}

// An empty text is stored as NULL, so a search takes the two for one value.
bool isNullOrEmptyText(const QVariant &value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

bool keyMatches(const QVariant &stored, const QVariant &key, TLocateOptions options)
{
    // NULL and empty text are settled before the partial match. Every text starts with an empty
    // one, so an empty key would otherwise match the whole column.
    if (isNullOrEmptyText(key) || isNullOrEmptyText(stored))
        return isNullOrEmptyText(key) && isNullOrEmptyText(stored);
    const Qt::CaseSensitivity cs
        = options.testFlag(TLocateOption::loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Partial matching applies to stored text only: "An" finds "Anna", while the number 1 does not
    // find 12.
    if (options.testFlag(TLocateOption::loPartialKey) && stored.typeId() == QMetaType::QString)
        return stored.toString().startsWith(key.toString(), cs);
    return compareFieldValues(stored, key, cs) == 0;
}

bool sameValues(const QVariantList &a, const QVariantList &b)
{
    if (a.size() != b.size())
        return false;
    // Null states are compared as well as values, so NULL and a value never pass as the same.
    for (int i = 0; i < a.size(); ++i)
        if (compareFieldValues(a.at(i), b.at(i)) != 0 || a.at(i).isNull() != b.at(i).isNull())
            return false;
    return true;
}

} // namespace

// ---- helpers ---------------------------------------------------------------------------------------------

// Points the fields at one view row for as long as it lives.
class TDataSet::ReadRowScope {
public:
    // Saves the previous read row instead of resetting it to -1, so a read made inside another
    // gives the outer one its row back.
    ReadRowScope(const TDataSet &dataSet, int viewIndex)
        : m_dataSet(dataSet)
        , m_saved(dataSet.m_readIndex)
    {
        dataSet.m_readIndex = viewIndex;
    }
    ~ReadRowScope() { m_dataSet.m_readIndex = m_saved; }

private:
    const TDataSet &m_dataSet;
    int m_saved;
};

// The filter language sees the fields by their record column, which stays put while fields come and go.
class TDataSet::FilterFieldsAdapter : public FilterFields {
public:
    explicit FilterFieldsAdapter(const TDataSet &dataSet)
        : m_dataSet(dataSet)
    {
    }
    // An unknown name and a field without a record column both give -1.
    int fieldIndex(const QString &name) const override
    {
        const TField *field = m_dataSet.FindField(name);
        return field ? field->m_fieldNo : -1;
    }
    TFieldType fieldType(int column) const override
    {
        // The type of the field bound to the column goes first; the definition answers for columns
        // that no field is bound to.
        for (const TField *field : m_dataSet.m_fields)
            if (field->m_fieldNo == column)
                return field->DataType();
        return m_dataSet.m_fieldDefs[column].DataType;
    }

private:
    const TDataSet &m_dataSet;
};

// Follows the master source of a detail data set.
class TDataSet::MasterLink : public TDataLink {
public:
    explicit MasterLink(TDataSet &detail)
        : m_detail(detail)
    {
    }

protected:
    // The four notifications lead to the same place. masterChanged compares the range values
    // first, so an event that leaves them alone costs only that comparison.
    void ActiveChanged() override { m_detail.masterChanged(); }
    void DataSetChanged() override { m_detail.masterChanged(); }
    void DataSetScrolled(int) override { m_detail.masterChanged(); }
    void RecordChanged(TField *) override { m_detail.masterChanged(); }

private:
    TDataSet &m_detail;
};

// ---- construction ----------------------------------------------------------------------------------------

TDataSet::TDataSet(QObject *Owner)
    : QObject(Owner)
    , m_masterLink(std::make_unique<MasterLink>(*this))
{
}

TDataSet::~TDataSet()
{
    // The link goes first, so that no event of the master reaches a half destroyed detail.
    m_masterLink.reset();
    m_state = TDataSetState::dsInactive;
    m_pending.reset();
    // Walks a copy, because a source told that its data set is gone may take itself out of the
    // list.
    for (TDataSource *source : QList<TDataSource *>(m_dataSources))
        source->dataSetGone();
    for (TField *field : QList<TField *>(m_fields)) {
        // Cut loose before deletion, so the field no longer refers to this data set while it is
        // destroyed. Persistent fields are only cut loose and live on.
        field->m_dataSet = nullptr;
        if (m_defaultFields)
            delete field;
    }
}

void TDataSet::CheckActive() const
{
    if (!Active())
        raise(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TDataSet::CheckInactive() const
{
    if (Active())
        raise(QStringLiteral("Cannot perform this operation on an open dataset"));
}

void TDataSet::CheckCanModify() const
{
    if (!CanModify())
        raise(QStringLiteral("Cannot modify a read-only dataset"));
}

// ---- fields ----------------------------------------------------------------------------------------------

TField *TDataSet::FindField(const QString &FieldName) const
{
    // Names of another length never match (case folding keeps the length): most fields are passed over at once.
    for (TField *field : m_fields)
        if (field->FieldName().size() == FieldName.size()
            && field->FieldName().compare(FieldName, Qt::CaseInsensitive) == 0)
            return field;
    return nullptr;
}

TField *TDataSet::FieldByName(const QString &FieldName) const
{
    TField *field = FindField(FieldName);
    if (!field)
        raise(QStringLiteral("Field '%1' not found").arg(FieldName));
    return field;
}

// Calculated and lookup fields hold no value in the records, so nothing can search or sort by them.
const TField *TDataSet::columnFieldByName(const QString &FieldName) const
{
    const TField *field = FieldByName(FieldName);
    if (field->m_fieldNo < 0)
        raise(QStringLiteral("Field '%1' is not a data field").arg(FieldName));
    return field;
}

void TDataSet::attachField(TField *Field)
{
    // Column numbers are given out at open, so a field joining later would have none.
    CheckInactive();
    m_fields.append(Field);
}

void TDataSet::detachField(TField *Field)
{
    m_fields.removeOne(Field);
}

void TDataSet::ClearFields()
{
    CheckInactive();
    destroyFields();
    m_defaultFields = false;
}

void TDataSet::destroyFields()
{
    // The list is copied and emptied first: the walk does not depend on m_fields while the fields
    // go.
    const QList<TField *> fields = m_fields;
    m_fields.clear();
    for (TField *field : fields) {
        field->m_dataSet = nullptr;
        delete field;
    }
}

// Types without a field class give nullptr, which createFields turns into an error naming the
// field.
TFieldClass TDataSet::GetFieldClass(TFieldType DataType) const
{
    switch (DataType) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
        return fieldClassOf<TStringField>();
    case TFieldType::ftWideString:
    case TFieldType::ftFixedWideChar:
        return fieldClassOf<TWideStringField>();
    case TFieldType::ftGuid:
        return fieldClassOf<TGuidField>();
    case TFieldType::ftSmallint:
        return fieldClassOf<TSmallintField>();
    case TFieldType::ftInteger:
        return fieldClassOf<TIntegerField>();
    case TFieldType::ftWord:
        return fieldClassOf<TWordField>();
    case TFieldType::ftAutoInc:
        return fieldClassOf<TAutoIncField>();
    case TFieldType::ftLargeint:
        return fieldClassOf<TLargeintField>();
    case TFieldType::ftFloat:
        return fieldClassOf<TFloatField>();
    case TFieldType::ftCurrency:
        return fieldClassOf<TCurrencyField>();
    case TFieldType::ftBCD:
        return fieldClassOf<TBCDField>();
    case TFieldType::ftFMTBcd:
        return fieldClassOf<TFMTBCDField>();
    case TFieldType::ftBoolean:
        return fieldClassOf<TBooleanField>();
    case TFieldType::ftDate:
        return fieldClassOf<TDateField>();
    case TFieldType::ftTime:
        return fieldClassOf<TTimeField>();
    case TFieldType::ftDateTime:
        return fieldClassOf<TDateTimeField>();
    case TFieldType::ftBytes:
        return fieldClassOf<TBytesField>();
    case TFieldType::ftVarBytes:
        return fieldClassOf<TVarBytesField>();
    case TFieldType::ftBlob:
    case TFieldType::ftParadoxOle:
    case TFieldType::ftDBaseOle:
    case TFieldType::ftTypedBinary:
    case TFieldType::ftOraBlob:
        return fieldClassOf<TBlobField>();
    case TFieldType::ftGraphic:
        return fieldClassOf<TGraphicField>();
    case TFieldType::ftMemo:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftOraClob:
        return fieldClassOf<TMemoField>();
    case TFieldType::ftWideMemo:
        return fieldClassOf<TWideMemoField>();
    default:
        return nullptr;
    }
}

void TDataSet::createFields()
{
    // Set before the first field is made: if a later column raises, releaseCursor sees default
    // fields and destroys those made so far.
    m_defaultFields = true;
    for (int i = 0; i < m_fieldDefs.Count(); ++i) {
        const TFieldDef &def = m_fieldDefs[i];
        const TFieldClass fieldClass = GetFieldClass(def.DataType);
        if (!fieldClass)
            raise(QStringLiteral("Field '%1' is of an unknown type").arg(def.Name));
        TField *field = fieldClass(nullptr);
        field->joinOwnerQuietly(this);
        field->setFieldName(def.Name);
        field->setDataType(def.DataType);
        field->setSize(def.Size);
        field->setRequired(def.Required);
        field->m_dataSet = this;
        // The position in the definitions is also the column in each record; reads, sorting and
        // searches address values by it.
        field->m_fieldNo = i;
        m_fields.append(field);
    }
}

void TDataSet::bindFields()
{
    m_defaultFields = false;
    // Numbers every field before any check. A field without a definition gets -1, which is fine
    // for calculated and lookup fields and an error only for data fields.
    for (TField *field : m_fields)
        field->m_fieldNo = m_fieldDefs.IndexOf(field->FieldName());
    for (TField *field : m_fields)
        if (field->m_fieldNo < 0 && field->FieldKind() == TFieldKind::fkData)
            raise(QStringLiteral("Field '%1' not found").arg(field->FieldName()));
}

void TDataSet::fieldDefsFromFields()
{
    // Only data fields become columns; the other kinds have no place in the records.
    for (const TField *field : m_fields)
        if (field->FieldKind() == TFieldKind::fkData)
            m_fieldDefs.Add(field->FieldName(), field->DataType(), field->Size(), field->Required());
}

// ---- open and close --------------------------------------------------------------------------------------

void TDataSet::setActive(bool Active)
{
    if (Active)
        Open();
    else
        Close();
}

void TDataSet::Open()
{
    if (Active())
        return;
    DoBeforeOpen();
    // The state stays inactive until this returns, so a failed open leaves the data set closed.
    openCursor();
    m_state = TDataSetState::dsBrowse;
    // A cursor that fetches on demand may have delivered only rows the filter or range hides.
    fetchUntilVisible(0);
    // Comes after the fetch: on the still empty view the cursor would be set to -1.
    resetToFirst();
    DataEvent(TDataEvent::deUpdateState);
    DataEvent(TDataEvent::deDataSetChange);
    DoAfterOpen();
    if (!IsEmpty())
        DoAfterScroll();
}

void TDataSet::openCursor()
{
    try {
        InternalOpen();
        if (m_fields.isEmpty())
            createFields();
        else
            bindFields();
        InternalInitFields();
        // No value means the master has no usable row. That is kept as m_rangeValid = false, and
        // inRange then refuses every row.
        const auto range = masterValues();
        m_rangeValid = range.has_value();
        m_rangeValues = range.value_or(QVariantList());
        // The filter text is parsed only now, because its names are resolved against the fields
        // just bound.
        if (m_filtered)
            m_filter = parseFilter(m_filterText, m_filterOptions);
        m_view.setOrder(orderKeys());
        rebuildView();
    } catch (...) {
        // A second failure while closing is swallowed, so the caller gets the exception that made
        // the open fail.
        try {
            InternalClose();
        } catch (...) {
        }
        releaseCursor();
        throw;
    }
}

void TDataSet::CreateDataSet()
{
    Close();
    // Explicit definitions win; persistent fields supply them only when there are none.
    if (m_fieldDefs.Count() == 0)
        fieldDefsFromFields();
    if (m_fieldDefs.Count() == 0)
        raise(QStringLiteral("Cannot create a dataset without fields"));
    m_creating = true;
    // The guard takes the flag back when Open raises too; a later plain Open would otherwise skip
    // its fetch.
    const auto done = qScopeGuard([this] { m_creating = false; });
    Open();
}

void TDataSet::Close()
{
    if (!Active())
        return;
    DoBeforeClose();
    // Runs while the state still counts as open. An edit in progress is not posted: releaseCursor
    // discards its buffer.
    InternalClose();
    releaseCursor();
    m_state = TDataSetState::dsInactive;
    DataEvent(TDataEvent::deUpdateState);
    DoAfterClose();
}

void TDataSet::releaseCursor()
{
    endEdit();
    m_pending.reset();
    // The view holds pointers to the store's records and to the pending one, and is emptied
    // without being read again.
    m_view.clear();
    m_store.clear();
    m_filter.reset();
    m_cursor = -1;
    m_bof = m_eof = true;
    m_indexDefs.removeTemporary();
    // If the active index was among the temporary ones, its name goes too; otherwise the next open
    // would fail looking for it.
    if (!m_indexName.isEmpty() && m_indexDefs.IndexOf(m_indexName) < 0)
        m_indexName.clear();
    if (m_defaultFields)
        destroyFields();
}

// ---- view and cursor -------------------------------------------------------------------------------------

TRecord *TDataSet::CurrentRecord() const
{
    // Gives nullptr on an empty view, where the cursor is -1. During an insert it gives the
    // pending record, which has its place in the view.
    return m_cursor >= 0 && m_cursor < m_view.size() ? m_view.at(m_cursor) : nullptr;
}

QStringList TDataSet::indexFields() const
{
    if (m_indexName.isEmpty())
        return fieldNameList(m_indexFieldNames);
    // An index name takes precedence over index field names. A name that is not defined gives no
    // fields.
    const int index = m_indexDefs.IndexOf(m_indexName);
    return index < 0 ? QStringList() : fieldNameList(m_indexDefs[index].Fields);
}

QList<TSortKey> TDataSet::orderKeys() const
{
    // Only a named index can sort a field downwards; with plain field names every key ascends.
    const TIndexDef *def = m_indexName.isEmpty() ? nullptr : &m_indexDefs.Find(m_indexName);
    QList<TSortKey> keys;
    for (const QString &name : indexFields())
        keys.append(TSortKey { columnFieldByName(name)->m_fieldNo, def && def->isDescending(name) });
    return keys;
}

bool TDataSet::rangeActive() const
{
    return MasterSource() && !fieldNameList(m_masterFields).isEmpty();
}

QList<int> TDataSet::rangeColumns() const
{
    const QStringList index = indexFields();
    const QStringList masters = fieldNameList(m_masterFields);
    QList<int> columns;
    for (int i = 0; i < masters.size(); ++i) {
        // Pairs master field i with index field i, and past the end of the index with the detail
        // field of the same name. For master fields A and B and an index on X alone, the columns
        // are those of X and B.
        const TField *field = FindField(i < index.size() ? index.at(i) : masters.at(i));
        columns.append(field ? field->m_fieldNo : -1);
    }
    return columns;
}

bool TDataSet::inRange(const TRecord &Record) const
{
    if (!rangeActive())
        return true;
    // A detail whose master has no current row shows nothing, rather than the rows of all masters.
    if (!m_rangeValid)
        return false;
    for (int i = 0; i < m_rangeColumns.size(); ++i) {
        const int column = m_rangeColumns.at(i);
        // A range column that was not found (-1) hides every row. A NULL master value matches rows
        // whose column is NULL or an empty text.
        if (column < 0 || !keyMatches(Record.value(column), m_rangeValues.value(i), {}))
            return false;
    }
    return true;
}

bool TDataSet::accepts(const TRecord &Record) const
{
    if (!inRange(Record))
        return false;
    // The filter asks for values by record column, so it sees the stored values and not those in
    // the edit buffer.
    return !m_filter || m_filter->matches([&Record](int column) { return Record.value(column); });
}

TRecordView::Accept TDataSet::acceptance() const
{
    // Without a range or a filter every record passes: none is asked, and a large fetch costs no call per row.
    if (!rangeActive() && !m_filter)
        return {};
    return [this](const TRecord &record) { return accepts(record); };
}

void TDataSet::rebuildView()
{
    // Computed anew each time, since a change of index or master fields changes the pairing of
    // columns.
    m_rangeColumns = rangeColumns();
    m_view.rebuild(m_store, acceptance());
}

void TDataSet::resetToFirst()
{
    // An empty view has cursor -1 and both ends set; otherwise only the beginning is.
    m_cursor = m_view.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.isEmpty();
}

// Leaves the scroll events to its callers. Both end flags are cleared even when the target is the
// first or last row: they tell of an arrival at an end, not of the position.
void TDataSet::moveTo(int ViewIndex)
{
    const TRecord *previous = CurrentRecord();
    const int previousIndex = m_cursor;
    m_cursor = ViewIndex;
    m_bof = m_eof = false;
    scrolledFrom(previous, previousIndex);
}

void TDataSet::scrolledFrom(const TRecord *Previous, int PreviousIndex)
{
    // Compares records and not positions: if the same record is still current, the controls are
    // told nothing.
    if (CurrentRecord() != Previous)
        DataEvent(TDataEvent::deDataSetScroll, nullptr, m_cursor - PreviousIndex);
}

// Rows only come in while browsing; the cursor keeps its row.
bool TDataSet::fetchMore()
{
    if (m_state != TDataSetState::dsBrowse)
        return false;
    const int before = m_store.size();
    // A fetch that reports success but adds no row counts as the end; the loop in
    // fetchUntilVisible would otherwise never finish.
    if (!FetchMoreRows() || m_store.size() == before)
        return false;
    showFetched(before);
    return true;
}

void TDataSet::showFetched(int Before)
{
    if (m_view.order().isEmpty()) {
        // New rows come last in physical order: the view grows at its end and the cursor keeps its place.
        m_view.appendFrom(m_store, Before, acceptance());
        return;
    }
    // In a sorted view new rows may land before the cursor, so the current row is found again by
    // its record.
    const TRecord *current = CurrentRecord();
    rebuildView();
    m_cursor = current ? m_view.indexOf(current) : -1;
}

bool TDataSet::fetchUntilVisible(int ViewIndex)
{
    // Fetched rows may all be hidden by the filter or the master range: fetch on until the row is in the view.
    while (ViewIndex >= m_view.size())
        if (!fetchMore())
            return false;
    return true;
}

// All batches first, then the view once: a sorted view would otherwise be sorted anew after every batch.
void TDataSet::FetchAllRows()
{
    if (m_state != TDataSetState::dsBrowse)
        return;
    const int before = m_store.size();
    const auto show = [this, before] {
        if (m_store.size() != before)
            showFetched(before);
    };
    try {
        // Ends when the source reports no more rows or a round adds none. The test compares with
        // the size after the round before, not with the size at the start.
        for (int had = before; FetchMoreRows() && m_store.size() != had; had = m_store.size()) { }
    } catch (...) {
        // The batches read before a failure (a lost connection) are in the store: the view shows them too.
        show();
        throw;
    }
    show();
}

TRowSet TDataSet::ViewRows(const QList<const TField *> &Fields)
{
    CheckActive();
    CheckBrowseMode();
    FetchAllRows();
    // True when the fields asked for are all the columns in record order. Only then can a fetched
    // row be passed on as it stands, without building a list of values.
    bool wholeRows = Fields.size() == m_fieldDefs.Count();
    for (int i = 0; wholeRows && i < Fields.size(); ++i)
        wholeRows = Fields.at(i)->m_fieldNo == i;
    TRowSet rows;
    rows.Rows.reserve(size_t(m_view.size()));
    // A sorted view of batches switches between sources often: each is listed once.
    QHash<const TRowSource *, int> sourceIndex;
    const TRowSource *lastSource = nullptr;
    int lastIndex = -1;
    for (int i = 0; i < m_view.size(); ++i) {
        const TRecord *record = m_view.at(i);
        // A row without values of its own is passed on as a reference: the index of its source and
        // its row number there. An edited row passes on its own list.
        if (wholeRows && !record->ownValues) {
            if (record->source != lastSource) {
                lastSource = record->source;
                const auto known = sourceIndex.constFind(lastSource);
                // A new source gets the next free index. For rows from sources P, Q, P the
                // references carry 0, 1, 0 and the source list holds two entries.
                lastIndex = known != sourceIndex.cend() ? *known : int(rows.Sources.size());
                if (known == sourceIndex.cend()) {
                    sourceIndex.insert(lastSource, lastIndex);
                    rows.Sources.append(m_store.sharedSource(lastSource));
                }
            }
            rows.Rows.push_back(TRowRef { lastIndex, record->row });
            continue;
        }
        if (wholeRows) {
            rows.appendValues(record->values);
            continue;
        }
        // With a subset or another order of fields the values are picked column by column.
        QVariantList row;
        row.reserve(Fields.size());
        for (const TField *field : Fields)
            row.append(record->value(field->m_fieldNo));
        rows.appendValues(row);
    }
    return rows;
}

void TDataSet::StoreChanged(const TRecord *Current)
{
    rebuildView();
    resetToFirst();
    const int index = Current ? m_view.indexOf(Current) : -1;
    // Position 0 and a record no longer in the view both stay as resetToFirst left them, on the
    // first row with the beginning set.
    if (index > 0) {
        m_cursor = index;
        m_bof = false;
    }
    DataEvent(TDataEvent::deDataSetChange);
}

int TDataSet::GetRecordCount() const
{
    // The row being inserted is in the view but not counted until it is posted.
    return m_view.size() - (m_pending ? 1 : 0);
}

bool TDataSet::IsEmpty() const
{
    return m_view.isEmpty();
}

int TDataSet::RecNo() const
{
    if (m_state == TDataSetState::dsInsert)
        return -1;
    // Counts from 1, so an empty view, with its cursor at -1, gives 0.
    return m_cursor + 1;
}

TUpdateStatus TDataSet::UpdateStatus() const
{
    if (m_state == TDataSetState::dsInsert)
        return TUpdateStatus::usInserted;
    const TRecord *record = CurrentRecord();
    return record ? record->status : TUpdateStatus::usUnmodified;
}

// ---- navigation ------------------------------------------------------------------------------------------

void TDataSet::First()
{
    CheckActive();
    CheckBrowseMode();
    DoBeforeScroll();
    const TRecord *previous = CurrentRecord();
    const int previousIndex = m_cursor;
    resetToFirst();
    scrolledFrom(previous, previousIndex);
    DoAfterScroll();
}

void TDataSet::Last()
{
    CheckActive();
    CheckBrowseMode();
    DoBeforeScroll();
    // The last row is known only when everything has been fetched. This comes before the previous
    // row is noted, since showing fetched rows can shift the cursor in a sorted view.
    FetchAllRows();
    const TRecord *previous = CurrentRecord();
    const int previousIndex = m_cursor;
    m_cursor = m_view.size() - 1;
    m_eof = true;
    m_bof = m_view.isEmpty();
    scrolledFrom(previous, previousIndex);
    DoAfterScroll();
}

// Returns the distance really moved, with its sign. From index 3 of 5 rows, MoveBy(4) reaches
// index 4, finds no further row, sets the end flag and returns 1.
int TDataSet::MoveBy(int Distance)
{
    CheckActive();
    CheckBrowseMode();
    if (Distance == 0)
        return 0;
    DoBeforeScroll();
    const TRecord *previous = CurrentRecord();
    const int previousIndex = m_cursor;
    const int step = Distance > 0 ? 1 : -1;
    int moved = 0;
    while (moved != Distance) {
        const int next = m_cursor + step;
        // Only a forward step can bring in more rows; going back, the first row is the limit.
        if (next < 0 || (step > 0 && !fetchUntilVisible(next)))
            break;
        m_cursor = next;
        moved += step;
    }
    const bool hitEnd = moved != Distance;
    // Nothing moved, so only the flag of the end that was hit changes; no scroll is reported.
    if (moved == 0) {
        (step > 0 ? m_eof : m_bof) = true;
        return 0;
    }
    // The flags need an attempt to go past an end: landing exactly on the last row leaves m_eof
    // false.
    m_eof = hitEnd && step > 0;
    m_bof = hitEnd && step < 0;
    scrolledFrom(previous, previousIndex);
    DoAfterScroll();
    return moved;
}

void TDataSet::setRecNo(int Value)
{
    CheckActive();
    CheckBrowseMode();
    // Numbers outside the view are ignored without an error. Nothing is fetched for them, so the
    // limit is the rows already there.
    if (Value < 1 || Value > m_view.size() || Value - 1 == m_cursor)
        return;
    DoBeforeScroll();
    moveTo(Value - 1);
    DoAfterScroll();
}

// ---- editing ---------------------------------------------------------------------------------------------

void TDataSet::Edit()
{
    CheckActive();
    if (isEditing(m_state))
        return;
    // There is no row to edit in an empty view, so a new one is started instead.
    if (m_view.isEmpty()) {
        Insert();
        return;
    }
    CheckCanModify();
    DoBeforeEdit();
    // The edit works on a copy, and the record keeps its values until the post. The state changes
    // only after BeforeEdit, so a handler that raises leaves the data set browsing.
    m_buffer = CurrentRecord()->currentValues();
    m_modified = false;
    m_state = TDataSetState::dsEdit;
    DataEvent(TDataEvent::deUpdateState);
    DoAfterEdit();
}

void TDataSet::beginInsert(bool Append)
{
    CheckActive();
    CheckBrowseMode();
    CheckCanModify();
    DoBeforeInsert();
    DoBeforeScroll();
    TRecord *current = CurrentRecord();
    // With five rows and the cursor on index 2, an insert takes index 2 and pushes that row down,
    // while an append takes index 5.
    const int index = Append || !current ? m_view.size() : m_cursor;
    m_insertBefore = Append ? nullptr : current;
    // The row Cancel goes back to: the current one for an insert, the last one for an append.
    m_insertReturn = Append ? (m_view.isEmpty() ? nullptr : m_view.at(m_view.size() - 1)) : current;
    // The new record has its place in the view at once but joins the store only when posted, so
    // cancelling leaves no trace in the store.
    m_pending = m_store.newRecord(m_fieldDefs.Count());
    m_view.insertAt(index, m_pending.get());
    m_cursor = index;
    m_bof = m_eof = false;
    m_buffer = m_pending->values;
    takeMasterValues();
    m_state = TDataSetState::dsInsert;
    DoOnNewRecord();
    // Cleared after OnNewRecord, so the master's values and defaults set by the handler do not
    // count as changes. A row left untouched is then cancelled by CheckBrowseMode and not posted.
    m_modified = false;
    DataEvent(TDataEvent::deDataSetChange);
    DataEvent(TDataEvent::deUpdateState);
    DoAfterInsert();
    DoAfterScroll();
}

// A new row of a detail belongs to the master it is made under: posted without the master's values it would leave
// the detail's view and be written to no master.
void TDataSet::takeMasterValues()
{
    if (!rangeActive() || !m_rangeValid)
        return;
    for (int i = 0; i < m_rangeColumns.size(); ++i) {
        const int column = m_rangeColumns.at(i);
        if (column < 0 || column >= m_buffer.size())
            continue;
        // Written straight into the buffer, past the read-only check and the change events of
        // SetFieldValue. A master value that cannot take the column's type leaves the column as it
        // is.
        if (const auto value = searchKey(m_rangeValues.value(i), m_fieldDefs[column].DataType))
            m_buffer[column] = *value;
    }
}

// Asks the linked controls to hand over what they have not yet written, so it must run before the
// buffer is stored.
void TDataSet::UpdateRecord()
{
    if (!isEditing(m_state))
        raise(QStringLiteral("Dataset not in edit or insert mode"));
    DataEvent(TDataEvent::deUpdateRecord);
}

void TDataSet::Post()
{
    CheckActive();
    UpdateRecord();
    postRecord();
}

void TDataSet::postRecord()
{
    DoBeforePost();
    // Comes before anything is stored: when it raises, the edit stays open with its buffer intact.
    InternalPost();
    const int oldIndex = m_cursor;
    TRecord *record = storeBuffer();
    // Has to follow storeBuffer, since it clears the buffer and the insert position used there.
    // The old view index is read beforehand for the repositioning.
    endEdit();
    repositionAfterPost(record, oldIndex);
    DataEvent(TDataEvent::deUpdateState);
    DataEvent(TDataEvent::deDataSetChange);
    DoAfterPost();
}

TRecord *TDataSet::storeBuffer()
{
    TRecord *record = nullptr;
    if (m_state == TDataSetState::dsInsert) {
        m_pending->values = m_buffer;
        // Ownership of the pending record passes to the store here. The view already holds this
        // record at the cursor, where repositionAfterPost looks for it.
        record = m_store.storeInserted(std::move(m_pending), m_insertBefore);
    } else {
        record = CurrentRecord();
        // An edit that set no field leaves the record alone, so no change is logged for it.
        if (m_modified)
            m_store.storeModified(record, m_buffer);
    }
    // Without a change log nothing may stay pending, so the record becomes unmodified at once.
    if (!LogsChanges() && record->status != TUpdateStatus::usUnmodified)
        m_store.merge(record);
    return record;
}

// The posted row moves to its place in the order, or leaves the view when the filter or range drops it; then the
// cursor stands on the row that now holds its old position. A row that keeps its place is not taken out and put
// back, which would move every row behind it.
void TDataSet::repositionAfterPost(TRecord *Record, int OldIndex)
{
    const bool accepted = accepts(*Record);
    if (accepted && m_view.at(OldIndex) == Record && m_view.holdsInPlace(OldIndex)) {
        m_cursor = OldIndex;
    } else {
        m_view.removeAt(OldIndex);
        // Removed first and then placed, so the record is never in the view twice. If the filter
        // drops the last of five rows, index 4 becomes 3.
        m_cursor = accepted ? m_view.place(Record) : std::min(OldIndex, m_view.size() - 1);
    }
    m_bof = m_eof = m_view.isEmpty();
}

void TDataSet::endEdit()
{
    // An inactive state is kept: releaseCursor also runs after a failed open, which must not end
    // up browsing.
    if (m_state != TDataSetState::dsInactive)
        m_state = TDataSetState::dsBrowse;
    m_buffer.clear();
    m_modified = false;
    m_insertBefore = m_insertReturn = nullptr;
}

void TDataSet::Cancel()
{
    if (!isEditing(m_state))
        return;
    DoBeforeCancel();
    if (m_state == TDataSetState::dsInsert) {
        // Taken out of the view before the record is freed, as the view holds only a pointer to
        // it.
        m_view.removeAt(m_cursor);
        m_pending.reset();
        // If the row to return to is not in the view, the cursor stays at the position of the
        // cancelled row, or on the last row when that was the end.
        const int back = m_insertReturn ? m_view.indexOf(m_insertReturn) : -1;
        m_cursor = back >= 0 ? back : std::min(m_cursor, m_view.size() - 1);
    }
    endEdit();
    m_bof = m_eof = m_view.isEmpty();
    DataEvent(TDataEvent::deUpdateState);
    DataEvent(TDataEvent::deDataSetChange);
    DoAfterCancel();
}

void TDataSet::Delete()
{
    CheckActive();
    // A row not yet posted exists only as the pending record, so deleting it is the same as
    // cancelling the insert.
    if (m_state == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    TRecord *record = CurrentRecord();
    if (!record)
        raise(QStringLiteral("Cannot perform this operation on an empty dataset"));
    CheckCanModify();
    const bool wasEditing = m_state == TDataSetState::dsEdit;
    DoBeforeDelete();
    DoBeforeScroll();
    InternalDelete();
    // The pending values go only with the row: a refused delete leaves the edit as it was.
    endEdit();
    const int index = m_cursor;
    m_view.removeAt(index);
    // With a change log the record stays in the store marked as deleted, so the delete can be sent
    // or reverted; otherwise it is removed for good.
    if (LogsChanges())
        m_store.storeDeleted(record);
    else
        m_store.remove(record);
    // The next row moves up under the cursor. After deleting the last row the new last one is
    // current, and an emptied view gives -1.
    m_cursor = std::min(index, m_view.size() - 1);
    m_bof = m_eof = m_view.isEmpty();
    if (wasEditing)
        DataEvent(TDataEvent::deUpdateState);
    DataEvent(TDataEvent::deDataSetChange);
    DoAfterDelete();
    DoAfterScroll();
}

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    if (!isEditing(m_state))
        return;
    DataEvent(TDataEvent::deCheckBrowseMode);
    UpdateRecord();
    // Tested after UpdateRecord, because a control handing over its text can be the first to
    // modify the row. If posting raises, the exception also stops the move that called this.
    if (m_modified)
        postRecord();
    else
        Cancel();
}

// ---- field values ----------------------------------------------------------------------------------------

TDataSet::FieldPlace TDataSet::fieldPlace(const TField *Field) const
{
    // A read row of -1 means none is set, and the cursor row is read.
    const int row = m_readIndex >= 0 ? m_readIndex : m_cursor;
    if (!Active() || Field->m_fieldNo < 0 || row < 0 || row >= m_view.size())
        return {};
    // Only the cursor row can be buffered; the other rows are read from their records during an
    // edit. A default result, with neither, reads as NULL.
    if (row == m_cursor && isEditing(m_state))
        return { true, nullptr };
    return { false, m_view.at(row) };
}

QVariant TDataSet::GetFieldValue(const TField *Field) const
{
    const FieldPlace place = fieldPlace(Field);
    if (place.buffered)
        return m_buffer.value(Field->m_fieldNo);
    return place.record ? place.record->value(Field->m_fieldNo) : QVariant();
}

bool TDataSet::IsFieldNull(const TField *Field) const
{
    const FieldPlace place = fieldPlace(Field);
    if (place.buffered)
        return m_buffer.value(Field->m_fieldNo).isNull();
    return !place.record || place.record->isNull(Field->m_fieldNo);
}

std::optional<QByteArrayView> TDataSet::FetchedUtf8Text(const TField *Field) const
{
    // A row being edited has no record here, and a row with its own values may differ from its
    // source. Both give no text, and the caller has to go by the value.
    const TRecord *record = fieldPlace(Field).record;
    if (!record || record->ownValues || !record->source->holdsUtf8Texts(Field->m_fieldNo, Field->DataType()))
        return std::nullopt;
    return record->source->utf8Text(record->row, Field->m_fieldNo);
}

namespace {

// The value's text where the row has none of its own (an edited row, no row), kept out of the path every cell
// takes.
Q_NEVER_INLINE QString convertedText(const TField *Field)
{
    return valueText(Field->Value(), Field->DataType());
}

} // namespace

// An unchanged row's text is still asked of its record; the row being edited converts its buffer's value.
QString TDataSet::fieldTextOutsideBrowsing(const TField *Field) const
{
    const int row = m_readIndex >= 0 ? m_readIndex : m_cursor;
    const bool fromRecord = Active() && !(row == m_cursor && isEditing(m_state));
    // The unsigned comparison also catches negative rows: -1 becomes a very large number and fails
    // the same test.
    if (!fromRecord || unsigned(row) >= unsigned(m_view.size()) || Field->m_fieldNo < 0)
        return convertedText(Field);
    return m_view.checkedAt(row)->text(Field->m_fieldNo, Field->DataType());
}

void TDataSet::SetFieldValue(TField *Field, const QVariant &Value)
{
    CheckActive();
    if (!isEditing(m_state))
        raise(QStringLiteral("Dataset not in edit or insert mode"));
    if (Field->ReadOnly() || Field->m_fieldNo < 0)
        raise(QStringLiteral("Field '%1' cannot be modified").arg(Field->DisplayName()));
    // The value is stored as given, so it has to be in the stored form of the field's type
    // already; SetNewValue converts before it calls this.
    m_buffer[Field->m_fieldNo] = Value;
    // Buffer and flag are set before the notifications, so handlers read the new value and a
    // CheckBrowseMode from one of them posts it.
    m_modified = true;
    Field->Change();
    DataEvent(TDataEvent::deFieldChange, Field);
}

QVariant TDataSet::GetOldValue(const TField *Field) const
{
    const int row = m_readIndex >= 0 ? m_readIndex : m_cursor;
    if (!Active() || Field->m_fieldNo < 0 || row < 0 || row >= m_view.size())
        return QVariant();
    // Read from the record even for the row being edited: the buffer holds only the new values.
    return m_view.at(row)->originalValue(Field->m_fieldNo);
}

QVariant TDataSet::GetNewValue(const TField *Field) const
{
    return QVariant();
}

void TDataSet::SetNewValue(TField *Field, const QVariant &Value)
{
    SetFieldValue(Field, storageValue(Value, Field->DataType()));
}

QVariant TDataSet::GetCurValue(const TField *Field) const
{
    return QVariant();
}

std::unique_ptr<QIODevice> TDataSet::CreateBlobStream(TField *Field, TBlobStreamMode Mode)
{
    CheckActive();
    // Reading is possible while browsing. The other modes need an edit, since closing the stream
    // puts its bytes into the field.
    if (Mode != TBlobStreamMode::bmRead && !isEditing(m_state))
        raise(QStringLiteral("Dataset not in edit or insert mode"));
    return std::make_unique<TBlobStream>(Field, Mode);
}

// ---- rows for views --------------------------------------------------------------------------------------

QVariant TDataSet::fieldValue(int ViewIndex, const TField *Field) const
{
    const ReadRowScope scope(*this, ViewIndex);
    return Field->Value();
}

namespace {

// A column read hints its rows to their sources this many at a time before it reads them. A fetched row's cells
// lie hundreds of bytes apart from the next row's: read one after the other, each row waits for its memory alone.
constexpr size_t prefetchedRows = 64;

} // namespace

// Only a hint that changes no result. Rows outside the view and rows with their own values are
// passed over, and a field without a column has nothing to prefetch.
void TDataSet::prefetchBlock(const std::vector<int> &ViewIndexes, size_t First, int Column) const
{
    if (Column < 0)
        return;
    const size_t end = std::min(ViewIndexes.size(), First + prefetchedRows);
    for (size_t i = First; i < end; ++i) {
        const int row = ViewIndexes[i];
        if (unsigned(row) >= unsigned(m_view.size()))
            continue;
        const TRecord *record = m_view.at(row);
        if (!record->ownValues)
            record->source->prefetch(record->row, Column);
    }
}

void TDataSet::readValues(
    const TField *Field, const std::vector<int> &ViewIndexes, const std::function<void(QVariant &&)> &Visit) const
{
    // One scope for the pass: it gives the read row back however the pass ends.
    const ReadRowScope scope(*this, m_readIndex);
    for (size_t i = 0; i < ViewIndexes.size(); ++i) {
        // Runs at 0, 64, 128 and so on, each time for the block about to be read.
        if (i % prefetchedRows == 0)
            prefetchBlock(ViewIndexes, i, Field->m_fieldNo);
        m_readIndex = ViewIndexes[i];
        Visit(Field->Value());
    }
}

void TDataSet::readCellBlocks(const TField *Field, const std::vector<int> &ViewIndexes,
    const std::function<void(const TCellRead *Cells, size_t Count)> &Visit) const
{
    // Visits the cells in blocks: 150 rows give calls with 64, 64 and 22. Each cell is either a
    // UTF-8 text of the source or a pointer to a value. The values sit in arrays that the next
    // block overwrites, so Visit must not keep the pointers.
    const int column = Field->m_fieldNo;
    const bool editing = isEditing(m_state);
    const bool readsSources = Active() && column >= 0;
    const ReadRowScope scope(*this, m_readIndex);
    // Rows of one result share their source: whether it hands texts is asked once per source.
    const TRowSource *asked = nullptr;
    bool holdsTexts = false;
    std::array<const TRowSource *, prefetchedRows> sources;
    std::array<int, prefetchedRows> sourceRows;
    std::array<std::optional<QByteArrayView>, prefetchedRows> texts;
    std::array<QVariant, prefetchedRows> values;
    std::array<TCellRead, prefetchedRows> cells;
    for (size_t first = 0; first < ViewIndexes.size(); first += prefetchedRows) {
        const size_t count = std::min(prefetchedRows, ViewIndexes.size() - first);
        const int *rows = ViewIndexes.data() + first;
        // GetFieldValue's rows that read their record's source (no edit buffer, no values of their own) and
        // whose source hands the column's texts; the others read their value.
        for (size_t i = 0; i < count; ++i) {
            const int row = rows[i];
            // Reset for every block, since the arrays still hold the entries of the one before. A
            // row left without a source is read through its field further down.
            sources[i] = nullptr;
            texts[i] = std::nullopt;
            if (!readsSources || unsigned(row) >= unsigned(m_view.size()) || (editing && row == m_cursor))
                continue;
            const TRecord *record = m_view.checkedAt(row);
            if (record->ownValues)
                continue;
            if (record->source != asked) {
                asked = record->source;
                holdsTexts = asked->holdsUtf8Texts(column, Field->DataType());
            }
            if (holdsTexts) {
                sources[i] = record->source;
                sourceRows[i] = record->row;
            } else {
                record->source->prefetch(record->row, column);
            }
        }
        // One call for each run of rows of one source.
        for (size_t i = 0; i < count;) {
            size_t end = i + 1;
            while (end < count && sources[end] == sources[i])
                ++end;
            // Rows without a source form runs too and are skipped. Sources P, P, none, P give two
            // calls, for two rows and for one.
            if (sources[i])
                sources[i]->utf8Texts(column, sourceRows.data() + i, end - i, texts.data() + i);
            i = end;
        }
        for (size_t i = 0; i < count; ++i) {
            // A row its source left without a text falls through to the field's value, like the
            // rows that had no source.
            if (texts[i]) {
                cells[i] = TCellRead { nullptr, *texts[i] };
                continue;
            }
            m_readIndex = rows[i];
            values[i] = Field->Value();
            cells[i] = TCellRead { &values[i], {} };
        }
        Visit(cells.data(), count);
    }
}

QString TDataSet::displayText(int ViewIndex, const TField *Field) const
{
    const ReadRowScope scope(*this, ViewIndex);
    return Field->DisplayText();
}

QString TDataSet::fieldText(int ViewIndex, const TField *Field) const
{
    const ReadRowScope scope(*this, ViewIndex);
    return Field->Text();
}

// ---- bookmarks -------------------------------------------------------------------------------------------

TBookmark TDataSet::bookmarkAt(int ViewIndex) const
{
    // The row being inserted gets an empty bookmark, because it has not been stored yet.
    if (ViewIndex < 0 || ViewIndex >= m_view.size() || m_view.at(ViewIndex) == m_pending.get())
        return TBookmark();
    // Remembers where the bookmark was taken. viewIndexOf tries this row first and usually spares
    // the search through the view.
    m_bookmarkRow = ViewIndex;
    return QByteArray::number(m_view.at(ViewIndex)->id);
}

int TDataSet::viewIndexOf(const TBookmark &Bookmark) const
{
    bool ok = false;
    // An empty bookmark, or one that is no number, fails the conversion and finds no row.
    const quint64 id = Bookmark.toULongLong(&ok);
    if (!ok)
        return -1;
    const auto holds = [&](int i) { return m_view.at(i)->id == id && m_view.at(i) != m_pending.get(); };
    // A row id is in the view once at most: where it matches, it is the row.
    if (m_bookmarkRow >= 0 && m_bookmarkRow < m_view.size() && holds(m_bookmarkRow))
        return m_bookmarkRow;
    for (int i = 0; i < m_view.size(); ++i)
        if (holds(i))
            return i;
    return -1;
}

TBookmark TDataSet::GetBookmark() const
{
    return bookmarkAt(m_cursor);
}

bool TDataSet::BookmarkValid(const TBookmark &Bookmark) const
{
    return viewIndexOf(Bookmark) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark &Bookmark)
{
    CheckActive();
    CheckBrowseMode();
    // Searched after CheckBrowseMode, since posting an edit can move rows or drop them from the
    // view.
    const int index = viewIndexOf(Bookmark);
    if (index < 0)
        raise(QStringLiteral("Record not found"));
    DoBeforeScroll();
    moveTo(index);
    DoAfterScroll();
}

int TDataSet::CompareBookmarks(const TBookmark &A, const TBookmark &B) const
{
    // Compares positions in the present order. A bookmark whose row is not in the view counts as
    // -1 and comes first; two such bookmarks are equal.
    const int a = viewIndexOf(A), b = viewIndexOf(B);
    return a < b ? -1 : a > b ? 1 : 0;
}

// ---- controls and notifications --------------------------------------------------------------------------

void TDataSet::DisableControls()
{
    ++m_disableCount;
}

void TDataSet::EnableControls()
{
    // A surplus call is ignored, and of nested calls only the outermost goes on. It then sends a
    // general refresh in place of the events held back meanwhile.
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    DataEvent(TDataEvent::deUpdateState);
    if (Active())
        DataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::DataEvent(TDataEvent Event, TField *Field, int Distance)
{
    // Events are dropped here, not queued. Detail data sets listen through data sources as well,
    // so they too catch up at EnableControls.
    if (ControlsDisabled())
        return;
    // A scroll reaches here for every row a reader passes: the copy stays on the stack, and the list is read
    // without a detach (which would allocate even for an empty one).
    QVarLengthArray<QPointer<TDataSource>, 4> sources;
    for (TDataSource *source : std::as_const(m_dataSources))
        sources.append(source);
    // Checked for each source, as the handlers of one may destroy the next or give it another data
    // set.
    for (const QPointer<TDataSource> &source : sources)
        if (source && source->DataSet() == this)
            source->dataEvent(Event, Field, Distance);
}

// ---- filter ----------------------------------------------------------------------------------------------

std::unique_ptr<FilterExpression> TDataSet::parseFilter(const QString &Text, TFilterOptions Options) const
{
    // A blank text means no filter, and accepts then lets every row in the range pass.
    if (Text.trimmed().isEmpty())
        return nullptr;
    const FilterFieldsAdapter fields(*this);
    return FilterExpression::parse(Text, fields, Options.testFlag(TFilterOption::foCaseInsensitive));
}

void TDataSet::setFilter(const QString &Text)
{
    if (!Active() || !m_filtered) {
        m_filterText = Text;
        return;
    }
    // Parsed before anything changes: a faulty text raises while the old filter and an edit in
    // progress are untouched.
    auto expression = parseFilter(Text, m_filterOptions);
    CheckBrowseMode();
    m_filterText = Text;
    applyFilter(std::move(expression));
}

void TDataSet::setFiltered(bool Filtered)
{
    if (Filtered == m_filtered)
        return;
    if (!Active()) {
        m_filtered = Filtered;
        return;
    }
    // Switching on uses the text kept so far, which may never have been parsed; an error in it
    // leaves the filter off.
    auto expression = Filtered ? parseFilter(m_filterText, m_filterOptions) : nullptr;
    CheckBrowseMode();
    m_filtered = Filtered;
    applyFilter(std::move(expression));
}

void TDataSet::setFilterOptions(TFilterOptions Options)
{
    if (Options == m_filterOptions)
        return;
    if (!Active() || !m_filtered) {
        m_filterOptions = Options;
        return;
    }
    // The options are part of the parsed expression, so a change needs a new parse.
    auto expression = parseFilter(m_filterText, Options);
    CheckBrowseMode();
    m_filterOptions = Options;
    applyFilter(std::move(expression));
}

// The new view starts on its first row, with scroll events.
void TDataSet::applyFilter(std::unique_ptr<FilterExpression> Expression)
{
    DoBeforeScroll();
    m_filter = std::move(Expression);
    rebuildView();
    resetToFirst();
    DataEvent(TDataEvent::deDataSetChange);
    DoAfterScroll();
}

// ---- searching -------------------------------------------------------------------------------------------

QList<const TField *> TDataSet::fieldsOf(const QStringList &Names) const
{
    QList<const TField *> fields;
    for (const QString &name : Names)
        fields.append(columnFieldByName(name));
    if (fields.isEmpty())
        raise(QStringLiteral("No key fields given"));
    return fields;
}

QVariantList TDataSet::keyValueList(const QVariant &KeyValues, int Count) const
{
    const bool isList = KeyValues.typeId() == QMetaType::QVariantList || KeyValues.typeId() == QMetaType::QStringList;
    // A single value stands for a list of one, so one key field takes a plain value. Two key
    // fields with one value raise an error.
    const QVariantList list = isList ? KeyValues.toList() : QVariantList { KeyValues };
    if (list.size() != Count)
        raise(QStringLiteral("Number of key values does not match the key fields"));
    return list;
}

std::optional<QVariantList> TDataSet::searchKeys(const QList<const TField *> &Fields, const QVariantList &Values) const
{
    QVariantList keys;
    for (int i = 0; i < Fields.size(); ++i) {
        const auto key = searchKey(Values.at(i), Fields.at(i)->DataType());
        // One value that cannot be of its field's type settles the whole search, since all fields
        // must match.
        if (!key)
            return std::nullopt;
        keys.append(*key);
    }
    return keys;
}

bool TDataSet::recordMatches(
    const TRecord &Record, const QList<const TField *> &Fields, const QVariantList &Keys, TLocateOptions Options)
{
    for (int i = 0; i < Fields.size(); ++i)
        if (!keyMatches(Record.value(Fields.at(i)->m_fieldNo), Keys.at(i), Options))
            return false;
    return true;
}

QVariant TDataSet::resultOf(const TRecord &Record, const QList<const TField *> &Results)
{
    // One result field gives the bare value; several give a list in the order asked for.
    if (Results.size() == 1)
        return Record.value(Results.first()->m_fieldNo);
    QVariantList list;
    for (const TField *field : Results)
        list.append(Record.value(field->m_fieldNo));
    return list;
}

int TDataSet::findRow(const QList<const TField *> &Fields, const QVariantList &Values, TLocateOptions Options) const
{
    // Keys are converted once, before the walk over the rows.
    const auto keys = searchKeys(Fields, Values);
    if (!keys)
        return -1;
    for (int row = 0; row < m_view.size(); ++row) {
        const TRecord *record = m_view.at(row);
        // The row being inserted is passed over: its record does not hold the values in the
        // buffer.
        if (record != m_pending.get() && recordMatches(*record, Fields, *keys, Options))
            return row;
    }
    return -1;
}

// Locate's moves: posts first; found: the row becomes current with scroll events; not found: BeforeScroll only.
bool TDataSet::locateRow(const QList<const TField *> &Fields, const QVariantList &Values, TLocateOptions Options)
{
    CheckBrowseMode();
    DoBeforeScroll();
    FetchAllRows();
    // Searched only after posting and fetching, so both the edited row and the rows not read
    // before can be found.
    const int row = findRow(Fields, Values, Options);
    if (row < 0)
        return false;
    moveTo(row);
    DoAfterScroll();
    return true;
}

bool TDataSet::Locate(const QString &KeyFields, const QVariant &KeyValues, TLocateOptions Options)
{
    CheckActive();
    const auto fields = fieldsOf(fieldNameList(KeyFields));
    return locateRow(fields, keyValueList(KeyValues, fields.size()), Options);
}

bool TDataSet::FindKey(const QVariantList &KeyValues)
{
    CheckActive();
    const QStringList index = indexFields();
    if (index.isEmpty())
        raise(QStringLiteral("No index currently active"));
    if (KeyValues.isEmpty() || KeyValues.size() > index.size())
        raise(QStringLiteral("Number of key values does not match the index fields"));
    // Fewer values than index fields are allowed and are matched with the leading ones: one value
    // for an index on A and B searches A alone.
    return locateRow(fieldsOf(index.mid(0, KeyValues.size())), KeyValues, {});
}

QVariant TDataSet::Lookup(const QString &KeyFields, const QVariant &KeyValues, const QString &ResultFields)
{
    CheckActive();
    const auto keys = fieldsOf(fieldNameList(KeyFields));
    const auto results = fieldsOf(fieldNameList(ResultFields));
    const QVariantList values = keyValueList(KeyValues, keys.size());
    // Neither posts nor moves the cursor. During an edit this fetches nothing, and the search
    // covers the rows already read with their stored values.
    FetchAllRows();
    const int row = findRow(keys, values, {});
    return row < 0 ? QVariant() : resultOf(*m_view.at(row), results);
}

QVariant TDataSet::LookupStored(const QString &KeyFields, const QVariant &KeyValues, const QString &ResultFields)
{
    CheckActive();
    const auto keys = fieldsOf(fieldNameList(KeyFields));
    const auto results = fieldsOf(fieldNameList(ResultFields));
    const QVariantList values = keyValueList(KeyValues, keys.size());
    FetchAllRows();
    const auto searched = searchKeys(keys, values);
    if (!searched)
        return QVariant();
    // Walks the store and not the view, so rows hidden by the filter or the master range are found
    // too. Deleted rows are passed over; they stay in the store only for the change log.
    for (const TRecord *record : m_store.records())
        if (record->status != TUpdateStatus::usDeleted && recordMatches(*record, keys, *searched, {}))
            return resultOf(*record, results);
    return QVariant();
}

// ---- indexes ---------------------------------------------------------------------------------------------

void TDataSet::setIndexFieldNames(const QString &Names)
{
    changeOrder(QString(), Names);
}

void TDataSet::setIndexName(const QString &Name)
{
    changeOrder(Name, QString());
}

// The current row stays current; links get DataSetChanged. Unknown names raise and change nothing.
void TDataSet::changeOrder(const QString &Name, const QString &FieldNames)
{
    const QString oldName = m_indexName, oldFieldNames = m_indexFieldNames;
    m_indexName = Name;
    m_indexFieldNames = FieldNames;
    // On a closed data set the names are just kept; they are checked at the next open.
    if (!Active())
        return;
    QList<TSortKey> keys;
    try {
        // The keys are resolved before an edit is posted, so a wrong name does not cost the user
        // the edit. A failure of either step puts both old names back.
        keys = orderKeys();
        CheckBrowseMode();
    } catch (...) {
        m_indexName = oldName;
        m_indexFieldNames = oldFieldNames;
        throw;
    }
    FetchAllRows();
    const TRecord *current = CurrentRecord();
    m_view.setOrder(keys);
    rebuildView();
    const int index = m_view.indexOf(current);
    // If the record that was current is not in the new view, the first row becomes current.
    m_cursor = index >= 0 ? index : (m_view.isEmpty() ? -1 : 0);
    m_bof = m_eof = m_view.isEmpty();
    DataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::AddIndex(const QString &Name, const QString &Fields, TIndexOptions Options, const QString &DescFields)
{
    // While open, the names are checked at once. While closed there may be no fields to check
    // against, so a wrong name shows only when the index is used.
    if (Active())
        fieldsOf(fieldNameList(Fields));
    m_indexDefs.Add(Name, Fields, Options, DescFields, true);
}

void TDataSet::DeleteIndex(const QString &Name)
{
    m_indexDefs.Find(Name);
    // The order is given up before the definition goes, because orderKeys looks the active index
    // up by name.
    if (m_indexName.compare(Name, Qt::CaseInsensitive) == 0)
        changeOrder(QString(), QString());
    m_indexDefs.Delete(m_indexDefs.IndexOf(Name));
}

// ---- master-detail ---------------------------------------------------------------------------------------

TDataSource *TDataSet::MasterSource() const
{
    return m_masterLink ? m_masterLink->DataSource() : nullptr;
}

void TDataSet::setMasterSource(TDataSource *Source)
{
    // A data set that followed itself would react to each of its own scroll events.
    if (Source && Source->DataSet() == this)
        raise(QStringLiteral("Circular datalinks are not allowed"));
    m_masterLink->setDataSource(Source);
    // Applied at once, so an open detail changes its range without waiting for the master's next
    // event.
    masterChanged();
}

void TDataSet::setMasterFields(const QString &Names)
{
    m_masterFields = Names;
    masterChanged();
}

// The master's values of MasterFields; nullopt while the master has no current row (the detail is then empty).
std::optional<QVariantList> TDataSet::masterValues() const
{
    // Without a master range the result is an empty list, which counts as valid and restricts
    // nothing.
    if (!rangeActive())
        return QVariantList();
    const TDataSet *master = MasterSource()->DataSet();
    if (!master || !master->Active() || master->IsEmpty())
        return std::nullopt;
    QVariantList values;
    for (const QString &name : fieldNameList(m_masterFields)) {
        const TField *field = master->FindField(name);
        // A master field that does not exist empties the detail instead of raising an error.
        if (!field)
            return std::nullopt;
        // Reads through the field, so while the master is edited its buffered value counts and the
        // detail follows a changed key before the post.
        values.append(field->Value());
    }
    return values;
}

// A new range puts the detail on its first row, with scroll events.
void TDataSet::masterChanged()
{
    if (!Active())
        return;
    const auto values = masterValues();
    // Equal values end here, so moving between master rows with the same key keeps the detail's
    // row and its edit.
    if (values.has_value() == m_rangeValid && (!m_rangeValid || sameValues(*values, m_rangeValues)))
        return;
    // The detail's edit was made under the old master row, so it is posted or cancelled before the
    // range changes.
    CheckBrowseMode();
    DoBeforeScroll();
    m_rangeValid = values.has_value();
    m_rangeValues = values.value_or(QVariantList());
    rebuildView();
    resetToFirst();
    DataEvent(TDataEvent::deDataSetChange);
    DoAfterScroll();
}

// ---- events ----------------------------------------------------------------------------------------------

void TDataSet::DoBeforeOpen()
{
    // The handlers run inside the call that triggers them. An exception from this one leaves Open
    // before any row is fetched.
    fire(BeforeOpen, this);
}

void TDataSet::DoAfterOpen()
{
    fire(AfterOpen, this);
}

void TDataSet::DoBeforeClose()
{
    // Runs while the data set is still open, so a handler can read the rows, or post an edit that
    // Close would discard.
    fire(BeforeClose, this);
}

void TDataSet::DoAfterClose()
{
    fire(AfterClose, this);
}

void TDataSet::DoBeforeInsert()
{
    // Runs after the checks and before the new record exists, so a handler that raises prevents
    // the insert.
    fire(BeforeInsert, this);
}

void TDataSet::DoAfterInsert()
{
    fire(AfterInsert, this);
}

void TDataSet::DoBeforeEdit()
{
    fire(BeforeEdit, this);
}

void TDataSet::DoAfterEdit()
{
    fire(AfterEdit, this);
}

void TDataSet::DoBeforePost()
{
    // The last chance to set fields: the buffer is stored after this, and an exception keeps the
    // edit open.
    fire(BeforePost, this);
}

void TDataSet::DoAfterPost()
{
    fire(AfterPost, this);
}

void TDataSet::DoBeforeCancel()
{
    fire(BeforeCancel, this);
}

void TDataSet::DoAfterCancel()
{
    fire(AfterCancel, this);
}

void TDataSet::DoBeforeDelete()
{
    // Runs while the row is still current and stored, so its values can be read; raising here
    // keeps the row.
    fire(BeforeDelete, this);
}

void TDataSet::DoAfterDelete()
{
    fire(AfterDelete, this);
}

void TDataSet::DoBeforeScroll()
{
    // Runs before the cursor moves. Some callers end without a move, as when Locate finds nothing,
    // and then no AfterScroll follows.
    fire(BeforeScroll, this);
}

void TDataSet::DoAfterScroll()
{
    fire(AfterScroll, this);
}

void TDataSet::DoOnNewRecord()
{
    // Runs in the insert state with the master's values already in the buffer, so a handler can
    // both read them and set defaults.
    fire(OnNewRecord, this);
}
