// The data source's typed readers and writers of the current row and the helpers that set a field in many rows.
#include "lib/source/ovkDatasource.h"

#include "lib/data/DataSetGuards.h"
#include "lib/data/DataSetInfo.h"
#include "lib/data/ovkDBFields.h"
#include "lib/foundation/TextFill.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "platform/core/SystemCase.h"
#include "platform/dataset/BlobFields.h"
#include "platform/dataset/ClientDataSet.h"

#include <QScopeGuard>

#include <cmath>

namespace {

// Text fields whose line breaks a data set other than a client data set hands over as they are stored.
bool readsLineBreaks(TFieldType type)
{
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftWideString:
    case TFieldType::ftFixedWideChar:
    case TFieldType::ftMemo:
    case TFieldType::ftWideMemo:
    case TFieldType::ftBlob:
    case TFieldType::ftOraClob:
        return true;
    default:
        return false;
    }
}

// Blanks around a name and empty parts are dropped, so "ID; ;NAME;" gives ID and NAME. A blank
// list gives no names at all.
QStringList fieldList(const QString &sFields)
{
    QStringList names;
    for (const QString &item : sFields.split(u';'))
        if (!item.trimmed().isEmpty())
            names << item.trimmed();
    return names;
}

} // namespace

// The by-name readers and writers look up their field here, so a missing data set ends in an
// exception that names the field and the component. FindField is the variant that returns nullptr
// instead.
TField *TovkDatasource::fieldByName(const QString &sFieldName) const
{
    if (!DataSet())
        throw Exception(
            QStringLiteral("TovkDatasource: Dataset ist nil, Feld ") + sFieldName + u' ' + ComponentPathText(this));
    return DataSet()->FieldByName(sFieldName);
}

QVariant TovkDatasource::asVariant(const QString &sFieldName) const
{
    return fieldByName(sFieldName)->Value();
}

int TovkDatasource::asInteger(const QString &sFieldName) const
{
    return fieldByName(sFieldName)->AsInteger();
}

double TovkDatasource::asFloat(const QString &sFieldName) const
{
    return fieldByName(sFieldName)->AsFloat();
}

TDateTime TovkDatasource::asDateTime(const QString &sFieldName) const
{
    return fieldByName(sFieldName)->AsDateTime();
}

// The whole part of the value is the day and the fraction the time, so 45000.75 becomes 45000.
TDateTime TovkDatasource::asDate(const QString &sFieldName) const
{
    return std::trunc(asDateTime(sFieldName));
}

// Integer text is true only for the value 1, so "2" and "-1" are false. Other text is true only as
// a single J or Y in either case; it is not trimmed here, so "J " is false.
bool TovkDatasource::asBool(const QString &sFieldName) const
{
    const QString text = asString(sFieldName);
    if (strIsInteger(text))
        return text.trimmed().toLongLong() == 1;
    const QString upper = strUpperSys(text);
    return upper == QLatin1String("J") || upper == QLatin1String("Y");
}

// Text from a client data set is returned as it is; for other data sets the text-like types get
// their line breaks normalized first. The trimming and case-changing readers build on this result.
QString TovkDatasource::asString(const QString &sFieldName) const
{
    const TField *field = fieldByName(sFieldName);
    if (!qobject_cast<TClientDataSet *>(DataSet()) && readsLineBreaks(field->DataType()))
        return normalizedLineBreaks(field->AsString());
    return field->AsString();
}

QString TovkDatasource::asStringTrim(const QString &sFieldName) const
{
    return strTrimRight(asString(sFieldName));
}

QString TovkDatasource::asStringUpper(const QString &sFieldName) const
{
    return strUpperSys(asString(sFieldName));
}

QString TovkDatasource::asStringLower(const QString &sFieldName) const
{
    return strLowerSys(asString(sFieldName));
}

// Common path of the typed writers: an unchanged value returns before edit(), so the row does not
// enter edit state for nothing. Force skips that test and writes even an equal value. The edit
// must come before the write.
template <class Unchanged, class Write>
void TovkDatasource::writeField(
    const QString &sFieldName, const char *Operation, bool Force, Unchanged unchanged, Write write)
{
    TField *field = fieldByName(sFieldName);
    if (!Force && unchanged(field))
        return;
    // The text names the field and the writer, for example "edit NAME (asString)".
    edit(QStringLiteral("edit ") + sFieldName + QStringLiteral(" (") + QLatin1String(Operation) + u')');
    write(field);
}

void TovkDatasource::asVariant(const QString &sFieldName, const QVariant &Value, bool Force)
{
    writeField(
        sFieldName, "asVariant", Force, [&](TField *f) { return f->Value() == Value; },
        [&](TField *f) { f->setValue(Value); });
}

// Null is tested apart from the value, so that writing 0 into a null field counts as a change and
// is stored.
void TovkDatasource::asInteger(const QString &sFieldName, int Value, bool Force)
{
    writeField(
        sFieldName, "asInteger", Force, [&](TField *f) { return !f->IsNull() && f->AsInteger() == Value; },
        [&](TField *f) { f->setAsInteger(Value); });
}

// The comparison goes through the asBool reader, so a field holding "J" already counts as true and
// keeps its text. Only a real change or Force replaces it with 1 or 0.
void TovkDatasource::asBool(const QString &sFieldName, bool Value, bool Force)
{
    writeField(
        sFieldName, "asBool", Force, [&](TField *f) { return !f->IsNull() && asBool(sFieldName) == Value; },
        [&](TField *f) { f->setAsInteger(Value ? 1 : 0); });
}

void TovkDatasource::asString(const QString &sFieldName, const QString &Value, bool Force)
{
    // Trimmed before the comparison, so "abc  " written over "abc" is no change and leaves the row
    // alone.
    const QString text = strTrimRight(Value);
    writeField(
        sFieldName, "asString", Force, [&](TField *f) { return f->AsString() == text; },
        [&](TField *f) { f->setAsString(text); });
}

void TovkDatasource::asFloat(const QString &sFieldName, double Value, bool Force)
{
    writeField(
        sFieldName, "asFloat", Force, [&](TField *f) { return !f->IsNull() && f->AsFloat() == Value; },
        [&](TField *f) { f->setAsFloat(Value); });
}

void TovkDatasource::writeDateTime(const QString &sFieldName, const char *Operation, TDateTime Value, bool Force)
{
    // 0 is no date: the field becomes null, and the row is in edit state even when it was null already.
    writeField(
        sFieldName, Operation, Force, [&](TField *f) { return Value != 0 && !f->IsNull() && f->AsDateTime() == Value; },
        [&](TField *f) {
            if (Value != 0)
                f->setAsDateTime(Value);
            else if (!f->IsNull())
                f->Clear();
        });
}

void TovkDatasource::asDate(const QString &sFieldName, TDateTime Value, bool Force)
{
    writeDateTime(sFieldName, "asDate", Value, Force);
}

void TovkDatasource::asDateTime(const QString &sFieldName, TDateTime Value, bool Force)
{
    writeDateTime(sFieldName, "asDateTime", Value, Force);
}

// A field that is already null is left alone; with Force the row enters edit state even then.
void TovkDatasource::ClearField(const QString &sFieldName, bool Force)
{
    TField *field = fieldByName(sFieldName);
    if (!Force && field->IsNull())
        return;
    edit();
    field->Clear();
}

// An inactive data source counts as empty before the field is looked up. Text of blanks only is
// empty as well, but a stored 0 is not.
bool TovkDatasource::FieldEmpty(const QString &sFieldName) const
{
    if (!IsActive())
        return true;
    const TField *field = fieldByName(sFieldName);
    return field->IsNull() || field->AsString().trimmed().isEmpty();
}

// "-1" stands for no key, the same value CopyAll writes to TV_OWN when the owner was not among the
// copied rows. "0" counts as a key.
bool TovkDatasource::IDFieldEmpty(const QString &sFieldName) const
{
    return FieldEmpty(sFieldName) || fieldByName(sFieldName)->AsString().trimmed() == QLatin1String("-1");
}

bool TovkDatasource::validRecord() const
{
    return !asString(QStringLiteral("id")).trimmed().isEmpty();
}

// A blob is judged by its size, so one of zero length is empty. Other fields are empty only when
// null, which is stricter than FieldEmpty: blank text is not empty here.
bool TovkDatasource::isBlobEmpty(const QString &sFieldname) const
{
    const TField *field = fieldByName(sFieldname);
    if (const auto *blob = qobject_cast<const TBlobField *>(field))
        return blob->BlobSize() == 0;
    return field->IsNull();
}

// In an inserted row any field that is not null counts as changed. In a modified row old and new
// value are compared; any other status means no change.
bool TovkDatasource::fieldChanged(const QString &sField) const
{
    const TField *field = fieldByName(sField);
    const TUpdateStatus status = DataSet()->UpdateStatus();
    if (status == TUpdateStatus::usInserted)
        return !field->IsNull();
    if (status != TUpdateStatus::usModified)
        return false;
    const QVariant oldValue = field->OldValue();
    const QVariant value = field->Value();
    // Null against a value is settled first: 5 to null is a change, null to null is not.
    if (oldValue.isNull() != value.isNull())
        return true;
    return !value.isNull() && oldValue != value;
}

// A blank list means all fields of the data set. The answer is true only if at least one field was
// looked at and none holds a value.
bool TovkDatasource::datafieldsNull(const QString &sFields) const
{
    QList<const TField *> fields;
    if (sFields.trimmed().isEmpty()) {
        for (int i = 0; DataSet() && i < DataSet()->FieldCount(); ++i)
            fields << DataSet()->Fields(i);
    } else {
        for (const QString &name : fieldList(sFields))
            fields << fieldByName(name);
    }
    for (const TField *field : fields)
        if (!field->IsNull())
            return false;
    // With nothing to check, as for the list ";" or a blank list without a data set, the result is
    // false.
    return !fields.isEmpty();
}

bool TovkDatasource::FieldsExists(const QString &sFields) const
{
    return DatasourceHasFields(sFields, this);
}

TField *TovkDatasource::FindField(const QString &FieldName) const
{
    return DataSet() ? DataSet()->FindField(FieldName) : nullptr;
}

// Forced, so the row enters edit state even if the field was null; the result is read back from
// the field.
bool TovkDatasource::clearBlob(const QString &sFieldname)
{
    ClearField(sFieldname, true);
    return isBlobEmpty(sFieldname);
}

// Blanks only count as empty. The text passes through the asString reader and writer, so it
// arrives right-trimmed. The result is true whether or not anything was copied.
bool TovkDatasource::copyIfEmpty(const QString &sDest, const QString &sSource)
{
    if (asString(sDest).trimmed().isEmpty())
        asString(sDest, asString(sSource));
    return true;
}

// The source value is read and compared before edit(), so an equal value leaves this row
// untouched.
void TovkDatasource::copyField(const QString &sField1, TovkDatasource *dsSrc, const QString &sField2)
{
    TField *field = fieldByName(sField1);
    const QVariant value = dsSrc->asVariant(sField2);
    if (field->Value() == value)
        return;
    edit();
    field->setValue(value);
}

void TovkDatasource::copyField(const QString &sField1, TovkDatasource *dsSrc)
{
    copyField(sField1, dsSrc, sField1);
}

void TovkDatasource::copyFields(TovkDatasource *dsSrc, const QString &AFields)
{
    for (const QString &name : fieldList(AFields))
        copyField(name, dsSrc);
}

// Returns the number of rows visited, not of values changed: with 5 rows, 2 of them already
// holding the value, it returns 5. An inactive or empty data source gives 0 before the field is
// looked up.
template <class Differs, class Write>
int TovkDatasource::fillEveryRow(const QString &sField, Differs differs, Write write)
{
    if (!IsActive() || DataSet()->IsEmpty())
        return 0;
    TField *field = fieldByName(sField);
    int count = 0;
    disableControls();
    // Turns the controls on again on every way out, also when a write throws.
    auto enable = qScopeGuard([this] { enableControls(); });
    // In an order by the field a row moves as it is written.
    visitEveryRowOnce(DataSet(), [&] {
        // Comes before the comparison, so even a row that already holds the value enters edit
        // state.
        edit();
        if (differs(field))
            write(field);
        ++count;
    });
    // The cursor ends on the first row, not where it was before the call; writeInEveryRow restores
    // the position instead.
    first();
    return count;
}

int TovkDatasource::fillfield(const QString &sField, const QVariant &uVal)
{
    return fillEveryRow(
        sField, [&](TField *f) { return f->Value() != uVal; }, [&](TField *f) { f->setValue(uVal); });
}

int TovkDatasource::fillfieldStr(const QString &sField, const QString &sVal)
{
    return fillEveryRow(
        sField, [&](TField *f) { return f->AsString() != sVal; }, [&](TField *f) { f->setAsString(sVal); });
}

// Writes without comparing, so each row is edited even if it already holds the value. The field
// list may name several fields: "A;B" gets the same value in both.
template <class Write> bool TovkDatasource::writeInEveryRow(const QString &sFields, Write write)
{
    const QStringList names = fieldList(sFields);
    auto restore = positionKept();
    visitEveryRowOnce(DataSet(), [&] {
        edit();
        for (const QString &name : names)
            write(fieldByName(name));
    });
    return true;
}

bool TovkDatasource::asString2Rows(const QString &sField, const QString &sValue)
{
    return writeInEveryRow(sField, [&](TField *field) { field->setAsString(sValue); });
}

bool TovkDatasource::asInteger2Rows(const QString &sField, int iValue)
{
    return writeInEveryRow(sField, [&](TField *field) { field->setAsInteger(iValue); });
}

// Unlike the single-row writers, a 0 is handed on as a value here and does not clear the field.
bool TovkDatasource::asDate2Rows(const QString &sField, TDateTime dValue)
{
    return writeInEveryRow(sField, [&](TField *field) { field->setAsDateTime(dValue); });
}

bool TovkDatasource::asDateTime2Rows(const QString &sField, TDateTime dtValue)
{
    return writeInEveryRow(sField, [&](TField *field) { field->setAsDateTime(dtValue); });
}
