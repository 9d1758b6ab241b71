/*
 * Adds the framework's own work to a client data set. Opening, closing, scrolling and deleting
 * pass through overrides that run the base class's work first and then the named notifications or
 * the callbacks of the registered fields. The scroll counter holds back the after-scroll work
 * until the last detach is undone. Column sorting goes from addIndexField to createIndex, which
 * puts one new index in place of the family's older ones. Lookup asks the installed cache function
 * first and falls back to the base search. Refused records reach the static ReconcileHandler,
 * which all data sets share.
 */
#include "lib/data/ovkClientDataSet.h"

#include "lib/data/GloParams.h"
#include "lib/data/OraErrorText.h"
#include "lib/data/ReconcileHook.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/FieldValue.h"

#include <algorithm>
#include <vector>

namespace {

const QString kDebugKind = QStringLiteral("DEBUG_DATASET");

// The class library's comma text: items joined by ",", those holding blanks, control characters, quotes or
// commas in double quotes (quotes doubled).
QString commaText(const QStringList &items)
{
    // A single empty item is written as a pair of quotes, because the joined text would otherwise
    // be the same as that of an empty list.
    if (items.size() == 1 && items.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList parts;
    for (const QString &item : items) {
        // The whole item is quoted, not just its value: NAME=Main Street becomes "NAME=Main
        // Street", and a quote inside is doubled.
        const bool quote = std::any_of(
            item.begin(), item.end(), [](QChar ch) { return ch.unicode() <= u' ' || ch == u'"' || ch == u','; });
        parts.append(quote ? u'"' + QString(item).replace(u'"', QLatin1String("\"\"")) + u'"' : item);
    }
    return parts.join(u',');
}

// The key values as the lookup cache takes them: one text, or the texts of several values joined by ";".
QString keyValuesText(const QVariant &values)
{
    // A single value is passed on as its own text; only lists are joined, so 12 and A become 12;A.
    if (values.typeId() != QMetaType::QVariantList && values.typeId() != QMetaType::QStringList)
        return values.toString();
    QStringList texts;
    for (const QVariant &value : values.toList())
        texts.append(value.toString());
    return texts.join(u';');
}

bool isNullValue(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

// Two nulls count as equal and a null differs from any value, so compareFieldValues is only
// reached with two real values.
bool valuesDiffer(const QVariant &a, const QVariant &b)
{
    if (isNullValue(a) || isNullValue(b))
        return isNullValue(a) != isNullValue(b);
    return compareFieldValues(a, b) != 0;
}

QString providerFlagLetters(TProviderFlags flags)
{
    QString letters;
    if (flags.testFlag(TProviderFlag::pfInUpdate))
        letters += u'U';
    if (flags.testFlag(TProviderFlag::pfInWhere))
        letters += u'W';
    if (flags.testFlag(TProviderFlag::pfInKey))
        letters += u'K';
    if (flags.testFlag(TProviderFlag::pfHidden))
        letters += u'H';
    return letters;
}

// "NAME(*) [WideString/TovkWideStringField UW]: " padded to 40, then the value.
QString fieldDumpLine(const TField &field)
{
    QString head = field.FieldName();
    // The mark (*) shows that the field's current value is no longer the one it had before the
    // change.
    if (valuesDiffer(field.OldValue(), field.Value()))
        head += QStringLiteral("(*)");
    head += QStringLiteral(" [") + fieldTypeName(field.DataType()) + u'/' + field.className() + u' '
        + providerFlagLetters(field.ProviderFlags()) + QStringLiteral("]: ");
    // Texts stand in quotes so that an empty text can be told from (NULL) and outer blanks stay
    // visible. A memo is cut to its first line, which keeps the dump at one line per field.
    QString value;
    if (field.IsNull())
        value = QStringLiteral("(NULL)");
    else if (qobject_cast<const TStringField *>(&field))
        value = u'\'' + field.Text() + u'\'';
    else if (qobject_cast<const TMemoField *>(&field))
        value = u'\'' + strFirstLine(field.Text()) + u'\'';
    else
        value = field.Text();
    return strFillRight(head, 40, QStringLiteral(" ")) + value;
}

// The number of an index family's member: the item after the first "_".
int indexNumber(const QString &indexName)
{
    QString number = getToken(indexName, QStringLiteral("_"), 2);
    bool ok = false;
    const int n = DefaultIfEmpty(number, QStringLiteral("0")).toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(number));
    return n;
}

} // namespace

// ---- notification lists ----------------------------------------------------------------------------------

// A sorted list of caller names, compared without regard to case; a second entry of a name is refused.
class TovkClientDataSet::NotifyList {
public:
    struct Entry {
        QString name;
        std::unique_ptr<TNotifyEventStorer> storer;
    };

    // The entry's position, or -1.
    qsizetype indexOf(const QString &name) const
    {
        // The search gives the first entry that does not sort before the name, which may be a
        // different name or the end, so equality is tested separately.
        const auto it = lowerBound(name);
        return it != entries.end() && it->name.compare(name, Qt::CaseInsensitive) == 0 ? it - entries.begin() : -1;
    }

    void add(const QString &name, const TovkDatasetNotifyEvent &event)
    {
        // The one search serves both the duplicate test and the insert position. The refusal comes
        // before anything is changed, so the entry already there stays as it was.
        const auto it = lowerBound(name);
        if (it != entries.end() && it->name.compare(name, Qt::CaseInsensitive) == 0)
            throw EStringListError(QStringLiteral("String list does not allow duplicates"));
        auto storer = std::make_unique<TNotifyEventStorer>();
        storer->NotifyEvent = event;
        entries.insert(it, Entry { name, std::move(storer) });
    }

    // Must stay sorted without regard to case, because lowerBound searches by halving. New entries
    // therefore go in through add only; erasing one keeps the order.
    std::vector<Entry> entries;

private:
    std::vector<Entry>::const_iterator lowerBound(const QString &name) const
    {
        return std::lower_bound(entries.begin(), entries.end(), name,
            [](const Entry &entry, const QString &key) { return entry.name.compare(key, Qt::CaseInsensitive) < 0; });
    }
};

// ---- construction ----------------------------------------------------------------------------------------

TovkClientDataSet::TReconcileHandler TovkClientDataSet::ReconcileHandler
    = [](TDataSet *DataSet, TUpdateKind UpdateKind, EReconcileError &E) {
          // The dialog is asked for at each error, not once at the start, so one that is installed
          // later is used from then on.
          if (const TReconcileDialog &dialog = reconcileDialog())
              return dialog(DataSet, UpdateKind, E);
          // Without a dialog the error is only kept in the global values and the record is
          // skipped, so the update goes on without a question to the user.
          RecordReconcileError(&E);
          return TReconcileAction::raSkip;
      };
TovkClientDataSet::TCachedLookup TovkClientDataSet::CachedLookup;

TovkClientDataSet::TovkClientDataSet(QObject *Owner)
    : TClientDataSet(Owner)
{
    // Routes the base class's error event into cdsReconcileError, where the shared handler chooses
    // the action.
    OnReconcileError = [this](TDataSet *DataSet, EReconcileError &E, TUpdateKind UpdateKind, TReconcileAction &Action) {
        cdsReconcileError(DataSet, E, UpdateKind, Action);
    };
    CallbackFields.setCaseSensitive(true);
}

// Defined here and not in the header, because the unique_ptr members need the complete NotifyList
// to delete it.
TovkClientDataSet::~TovkClientDataSet() = default;

// With an empty ReconcileHandler, Action keeps the value the caller passed in.
void TovkClientDataSet::cdsReconcileError(
    TDataSet *DataSet, EReconcileError &E, TUpdateKind UpdateKind, TReconcileAction &Action)
{
    if (ReconcileHandler)
        Action = ReconcileHandler(DataSet, UpdateKind, E);
}

void RecordReconcileError(const EReconcileError *Error)
{
    if (Error)
        setGloText(QStringLiteral("GloReconcileText"), Error->message());
    // The code is taken from the stored text, not from Error. With a null Error it is therefore
    // worked out from the text recorded before.
    setGloInt(QStringLiteral("GloReconcileCode"), ora_error_code(gloText(QStringLiteral("GloReconcileText"))));
}

// ---- notifications ---------------------------------------------------------------------------------------

void TovkClientDataSet::addNotification(std::unique_ptr<NotifyList> &List, const QString &Kind,
    const QString &CallerName, const TovkDatasetNotifyEvent &CallbackEvent)
{
    // Lists are made with their first entry; the other methods take a null list as an empty one.
    if (!List)
        List = std::make_unique<NotifyList>();
    // The warning names the caller that registered twice, then the exception goes on to that
    // caller. The first registration stays in force.
    try {
        List->add(CallerName, CallbackEvent);
    } catch (const EStringListError &) {
        IntWarning(Kind + QStringLiteral(" faild (") + CallerName + u')', this);
        throw;
    }
}

// A list that was never created holds no name.
void TovkClientDataSet::delNotification(const std::unique_ptr<NotifyList> &List, const QString &ListText,
    const QString &CallerName, const TovkDatasetNotifyEvent &CallbackEvent, bool WarnNotFound)
{
    const qsizetype index = List ? List->indexOf(CallerName) : -1;
    if (index < 0) {
        if (WarnNotFound)
            IntWarning(ListText + QStringLiteral(" : CallerName not found ") + CallerName);
        return;
    }
    // The name alone is not enough to remove an entry: with another method it stays registered and
    // only a warning is given.
    if (!List->entries.at(index).storer->NotifyEvent.sameCode(CallbackEvent)) {
        IntWarning(ListText + QStringLiteral(" : CallbackEvent not valid ") + CallerName);
        return;
    }
    List->entries.erase(List->entries.begin() + index);
}

// From a copy: a notification may add or remove notifications.
void TovkClientDataSet::runNotifications(const std::unique_ptr<NotifyList> &List)
{
    if (!List)
        return;
    QList<TovkDatasetNotifyEvent> events;
    for (const NotifyList::Entry &entry : List->entries)
        events.append(entry.storer->NotifyEvent);
    // As the events were copied before, a notification removed during this run is still called
    // once more, and one added is first called at the next run.
    for (const TovkDatasetNotifyEvent &event : events)
        event(this);
}

void TovkClientDataSet::AddBeforeOpen(const QString &CallerName, const TovkDatasetNotifyEvent &CallbackEvent)
{
    addNotification(fBeforeOpenList, QStringLiteral("AddBeforeOpen"), CallerName, CallbackEvent);
}

void TovkClientDataSet::AddAfterOpen(const QString &CallerName, const TovkDatasetNotifyEvent &CallbackEvent)
{
    addNotification(fAfterOpenList, QStringLiteral("AddAfterOpen"), CallerName, CallbackEvent);
}

void TovkClientDataSet::AddAfterClose(const QString &CallerName, const TovkDatasetNotifyEvent &CallbackEvent)
{
    addNotification(fAfterCloseList, QStringLiteral("AddAfterClose"), CallerName, CallbackEvent);
}

void TovkClientDataSet::DelBeforeOpen(const QString &CallerName, const TovkDatasetNotifyEvent &CallbackEvent)
{
    delNotification(fBeforeOpenList, QStringLiteral("DelBeforeOpen: fBeforeOpenList"), CallerName, CallbackEvent, true);
}

// A name that is not registered is passed over silently here and in DelAfterClose, whereas
// DelBeforeOpen warns.
void TovkClientDataSet::DelAfterOpen(const QString &CallerName, const TovkDatasetNotifyEvent &CallbackEvent)
{
    delNotification(fAfterOpenList, QStringLiteral("DelAfterOpen: fAfterOpenList"), CallerName, CallbackEvent, false);
}

void TovkClientDataSet::DelAfterClose(const QString &CallerName, const TovkDatasetNotifyEvent &CallbackEvent)
{
    delNotification(
        fAfterCloseList, QStringLiteral("DelAfterClose: fAfterCloseList"), CallerName, CallbackEvent, false);
}

// ---- field callbacks -------------------------------------------------------------------------------------

void TovkClientDataSet::AddCallBackField(TField *Field)
{
    // The field name decides, not the object: a second field with a name already registered is not
    // added and the first one stays.
    if (CallbackFields.IndexOf(Field->FieldName()) >= 0)
        return;
    CallbackFields.AddObject(Field->FieldName(), Field);
    // A persistent field may be freed before the data set closes; it must not stay behind in the list.
    connect(Field, &QObject::destroyed, m_fieldWatch.get(), [this](QObject *field) { forgetCallBackField(field); });
}

// Called while the field is being destroyed, when only its QObject part is left. The pointer may
// therefore be compared but not used as a field.
void TovkClientDataSet::forgetCallBackField(QObject *Field)
{
    // Runs backwards so that a deletion does not shift the entries still to be looked at.
    for (int i = CallbackFields.Count() - 1; i >= 0; --i)
        if (CallbackFields.Objects(i) == Field)
            CallbackFields.Delete(i);
}

void TovkClientDataSet::DoCallBack()
{
    // Registered fields that do not implement TovkFieldCallBacks are passed over.
    for (int i = 0; i < CallbackFields.Count(); ++i)
        if (auto *field = dynamic_cast<TovkFieldCallBacks *>(CallbackFields.Objects(i)))
            field->DoCallback();
}

// ---- scrolling -------------------------------------------------------------------------------------------

void TovkClientDataSet::detachscroll()
{
    ++scrollactive;
}

// Calls may be nested: after two detaches the first attach goes from 2 to 1 and runs nothing, the
// second goes from 1 to 0 and runs the work. The counter does not fall below 0, and an attach
// without a detach runs the work too.
void TovkClientDataSet::attachscroll()
{
    if (scrollactive > 0)
        --scrollactive;
    if (scrollactive < 1)
        DoAfterScroll();
}

void TovkClientDataSet::DoAfterScroll()
{
    // Leaves before the base call, so the after-scroll event is held back together with the field
    // callbacks.
    if (scrollactive > 0)
        return;
    TClientDataSet::DoAfterScroll();
    DoCallBack();
}

// ---- event work ------------------------------------------------------------------------------------------

void TovkClientDataSet::DoBeforeOpen()
{
    TClientDataSet::DoBeforeOpen();
    runNotifications(fBeforeOpenList);
}

void TovkClientDataSet::DoAfterOpen()
{
    TClientDataSet::DoAfterOpen();
    runNotifications(fAfterOpenList);
}

void TovkClientDataSet::DoAfterClose()
{
    TClientDataSet::DoAfterClose();
    // Dynamic fields are gone with the close.
    if (DefaultFields() || FieldCount() == 0)
        CallbackFields.Clear();
    // Runs after the clearing, so that fields which a notification registers, for instance by
    // opening the data set again, are not thrown out.
    runNotifications(fAfterCloseList);
}

void TovkClientDataSet::DoAfterDelete()
{
    TClientDataSet::DoAfterDelete();
    // Called directly and not through DoAfterScroll, so the field callbacks run after a delete
    // even while scrolling is detached.
    DoCallBack();
}

TDataPacket TovkClientDataSet::DoGetRecords(int Count, int &RecsOut)
{
    TDataPacket packet = TClientDataSet::DoGetRecords(Count, RecsOut);
    // The base call fills RecsOut, so it is read only afterwards. Each fetch overwrites the
    // number; it is not a running total.
    fInternalRecordCount = RecsOut;
    return packet;
}

// ---- field classes ---------------------------------------------------------------------------------------

TFieldClass TovkClientDataSet::GetFieldClass(TFieldType DataType) const
{
    // Used for the fields AddField makes as well. Types without a framework class are left to the
    // base class.
    switch (DataType) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
        return fieldClassOf<TovkStringField>();
    case TFieldType::ftSmallint:
        return fieldClassOf<TovkSmallintField>();
    case TFieldType::ftInteger:
        return fieldClassOf<TovkIntegerField>();
    case TFieldType::ftWord:
        return fieldClassOf<TovkWordField>();
    case TFieldType::ftBoolean:
        return fieldClassOf<TovkBooleanField>();
    case TFieldType::ftFloat:
        return fieldClassOf<TovkFloatField>();
    case TFieldType::ftCurrency:
        return fieldClassOf<TovkCurrencyField>();
    case TFieldType::ftBCD:
        return fieldClassOf<TovkBCDField>();
    case TFieldType::ftDate:
        return fieldClassOf<TovkDateField>();
    case TFieldType::ftTime:
        return fieldClassOf<TovkTimeField>();
    case TFieldType::ftDateTime:
        return fieldClassOf<TovkDateTimeField>();
    case TFieldType::ftBytes:
        return fieldClassOf<TovkBytesField>();
    case TFieldType::ftVarBytes:
        return fieldClassOf<TovkVarBytesField>();
    case TFieldType::ftAutoInc:
        return fieldClassOf<TovkAutoIncField>();
    case TFieldType::ftBlob:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftParadoxOle:
    case TFieldType::ftDBaseOle:
    case TFieldType::ftTypedBinary:
    case TFieldType::ftOraBlob:
        return fieldClassOf<TovkBlobField>();
    case TFieldType::ftMemo:
        return fieldClassOf<TovkMemoField>();
    case TFieldType::ftGraphic:
        return fieldClassOf<TovkGraphicField>();
    case TFieldType::ftWideString:
    case TFieldType::ftFixedWideChar:
        return fieldClassOf<TovkWideStringField>();
    case TFieldType::ftLargeint:
        return fieldClassOf<TovkLargeIntField>();
    case TFieldType::ftOraClob:
        // bIsUnicode must be set before the fields are made, since a field keeps the class it was
        // created with.
        return bIsUnicode ? fieldClassOf<TovkWideMemoField>() : fieldClassOf<TovkMemoField>();
    case TFieldType::ftWideMemo:
        return fieldClassOf<TovkWideMemoField>();
    case TFieldType::ftGuid:
        return fieldClassOf<TovkGuidField>();
    default:
        return TClientDataSet::GetFieldClass(DataType);
    }
}

// ---- indexes ---------------------------------------------------------------------------------------------

bool TovkClientDataSet::existIndex(const QString &IndexName)
{
    // Brings the definitions up to date first, so that the search does not run over an old list.
    IndexDefs().Update();
    const QString name = strLowerSys(IndexName);
    for (int i = 0; i < IndexDefs().Count(); ++i)
        if (strLowerSys(IndexDefs()[i].Name) == name)
            return true;
    return false;
}

// IdxName must be in lower case, because it is compared unchanged with lowered index names;
// addIndexField passes it that way. Every index whose name begins with it counts as family, so one
// family's prefix must not begin another's name.
void TovkClientDataSet::createIndex(const QString &IdxName, const QString &IdxFields, const QString &DescFields)
{
    IndexDefs().Update();
    QString oldName;
    for (int i = IndexDefs().Count() - 1; i >= 0; --i) {
        if (strLowerSys(IndexDefs()[i].Name).startsWith(IdxName)) {
            oldName = IndexDefs()[i].Name;
            break;
        }
    }
    // After sort_3 comes sort_4; with no member yet oldName is empty and the result is sort_1. The
    // new name differs from the old one, so both can exist until the switch is done.
    const QString newName = IdxName + u'_' + QString::number(indexNumber(oldName) + 1);
    AddIndex(newName, IdxFields, {}, DescFields);
    // Made current before the older members are deleted, so that the index in use is not the one
    // being removed.
    setIndexName(newName);
    // The position moves on only when nothing was deleted, since a deletion brings the next
    // definition to the same place.
    for (int i = 0; i < IndexDefs().Count();) {
        const QString name = IndexDefs()[i].Name;
        if (strLowerSys(name).startsWith(IdxName) && name != newName)
            DeleteIndex(name);
        else
            ++i;
    }
}

// Takes the family's last index as the present sort, changes its field lists and has createIndex
// build the successor. With NAME sorting and bIdxAlter set, NAME turns descending and at the next
// call ascending again; CITY without bIDxCol gives NAME;CITY. With no index in the family the sort
// starts with the field alone, ascending.
void TovkClientDataSet::addIndexField(const QString &IdxName, const QString &FieldName, bool bIdxAlter, bool bIDxCol)
{
    const QString field = strUpperSys(FieldName);
    const QString prefix = strLowerSys(IdxName);
    QString fields = field;
    QString descFields;
    IndexDefs().Update();
    for (int i = IndexDefs().Count() - 1; i >= 0; --i) {
        const TIndexDef &def = IndexDefs()[i];
        if (!strLowerSys(def.Name).startsWith(prefix))
            continue;
        QString defFields = def.Fields;
        QString defDesc = def.DescFields;
        // A sort that already consists of this column alone is kept, so that bIdxAlter can still
        // toggle it. Any other sort is dropped, and the column is added below as a new one.
        if (bIDxCol && strUpperSys(defFields) != field) {
            defFields.clear();
            defDesc.clear();
        }
        // An index that is descending as a whole is turned into an explicit list of descending
        // fields, because createIndex passes on lists only and the option would be lost.
        if (def.Options.testFlag(TIndexOption::ixDescending))
            defDesc = defFields;
        // A column new to the sort joins at the end, ascending, whatever bIdxAlter says. For one
        // already there, a call without bIdxAlter empties the whole descending list, so all
        // columns become ascending.
        if (strPosWord(field, defFields) == 0)
            defFields = addFieldName(defFields, field, QStringLiteral(";"));
        else if (!bIdxAlter)
            defDesc.clear();
        else if (strPosWord(field, defDesc) > 0)
            defDesc = delFieldName(defDesc, field, QStringLiteral(";"));
        else
            defDesc = addFieldName(defDesc, field, QStringLiteral(";"));
        fields = defFields;
        descFields = defDesc;
        break;
    }
    createIndex(prefix, fields, descFields);
}

QString TovkClientDataSet::addFieldName(const QString &List, const QString &Field, const QString &Separator)
{
    // With an empty list the text starts with the separator, which the trim takes off: ;NAME
    // becomes NAME.
    return strTrimLeftStr(List + Separator + Field, Separator);
}

// Drops each item equal to Field, so A;B;C without B gives A;C. Whole items are compared, so NAME
// does not touch NAME2.
QString TovkClientDataSet::delFieldName(const QString &List, const QString &Field, const QString &Separator)
{
    QStringList kept;
    for (const QString &item : List.split(Separator))
        if (!sameTextAZ(item, Field))
            kept.append(item);
    return strTrimRightStr(strTrimLeftStr(kept.join(Separator), Separator), Separator);
}

// ---- fields defined in code ------------------------------------------------------------------------------

void TovkClientDataSet::StartCreateFields()
{
    if (Active())
        Close();
    FieldDefs().Clear();
}

void TovkClientDataSet::AddFieldDef(TFieldType FieldType, const QString &FieldName, int Size)
{
    FieldDefs().Add(FieldName, FieldType, Size);
}

void TovkClientDataSet::FinishCreateFields()
{
    CreateDataSet();
}

TField *TovkClientDataSet::AddField(TFieldType FieldType, const QString &FieldName, int Size)
{
    const TFieldClass fieldClass = GetFieldClass(FieldType);
    // Tested before anything is created, so a failure leaves no half-made field behind.
    if (!fieldClass)
        throw EDatabaseError(QStringLiteral("Field '%1' is of an unknown type").arg(FieldName));
    TField *field = fieldClass(Owner() ? Owner() : this);
    field->setName(Name() + QStringLiteral("ovkField_") + FieldName);
    field->setFieldName(FieldName);
    field->setFieldKind(TFieldKind::fkData);
    field->setSize(Size);
    field->setDataType(FieldType);
    // Joins the data set last, when name, kind, size and type are set.
    field->setDataSet(this);
    return field;
}

// ---- other -----------------------------------------------------------------------------------------------

// The data set has no refresh of its own: it is fetched again, which pending changes would not survive.
void TovkClientDataSet::OpenRefresh()
{
    if (Active()) {
        // Comes before the count, so that an edit still in progress is settled first and its
        // change is counted. The exception below leaves the data set open with its changes.
        CheckBrowseMode();
        if (ChangeCount() > 0)
            throw EDatabaseError(QStringLiteral("Must apply updates before refreshing data"));
        Close();
    }
    Open();
}

QVariant TovkClientDataSet::Lookup(const QString &KeyFields, const QVariant &KeyValues, const QString &ResultFields)
{
    // A null key for a single field gives a null result without any search; for several fields the
    // base class decides.
    if (isNullValue(KeyValues)) {
        if (KeyFields.contains(u';'))
            return TClientDataSet::Lookup(KeyFields, KeyValues, ResultFields);
        return QVariant();
    }
    if (IsEmptyText(TableName) || !CachedLookup)
        return TClientDataSet::Lookup(KeyFields, KeyValues, ResultFields);
    QString text;
    // False means that there is no such cache, not that nothing was found, so the data set itself
    // is searched.
    if (!CachedLookup(CacheControl, TableName, KeyFields, keyValuesText(KeyValues), ResultFields, text))
        return TClientDataSet::Lookup(KeyFields, KeyValues, ResultFields);
    // A cached result is a text whatever the field's type, with several result fields joined by
    // ";". An empty text is returned as null.
    return IsEmptyText(text) ? QVariant() : QVariant(text);
}

bool TovkClientDataSet::Locate(const QString &KeyFields, const QVariant &KeyValues, TLocateOptions Options)
{
    // Only a text key for the single field ID is tested; key lists, other fields and an ID field
    // that is no string type go straight to the base search.
    if (KeyValues.typeId() == QMetaType::QString && sameTextAZ(strTrim(KeyFields), QStringLiteral("ID"))) {
        const TField *id = FindField(QStringLiteral("ID"));
        if (id && isStringType(id->DataType()) && IsEmptyID(KeyValues.toString()))
            return false;
    }
    return TClientDataSet::Locate(KeyFields, KeyValues, Options);
}

QString TovkClientDataSet::DebugFields() const
{
    QStringList items;
    // Both texts are filled in by one arg call, so a value that itself holds %1 or %2 is not taken
    // for a placeholder.
    for (int i = 0; i < FieldCount(); ++i)
        items.append(QStringLiteral("%1=%2").arg(Fields(i)->FieldName(), Fields(i)->Text()));
    return commaText(items);
}

void TovkClientDataSet::Debug()
{
    DebugDataSet(this, true);
}

void DebugDataSet(TDataSet *DataSet, bool Detail)
{
    WriteLogLine(QStringLiteral("DataSet ") + DataSet->Name() + QStringLiteral(" (") + DataSet->className() + u')',
        kDebugKind, Detail);
    // A closed data set has no current record to read, so the dump ends after the title and this
    // line.
    if (!DataSet->Active()) {
        WriteLogLine(QStringLiteral("dataset not active"), kDebugKind, true);
        return;
    }
    for (int i = 0; i < DataSet->FieldCount(); ++i)
        WriteLogLine(fieldDumpLine(*DataSet->Fields(i)), kDebugKind, true);
}
