/*
 * Helpers for data sets: testing field types, resetting, locating a record by one field, copying a
 * record and searching or replacing in a field. GetFieldValues and SetFieldValues pass a record on
 * as two parallel lists in which an empty name marks a field to leave out; CopyRecordFields joins
 * the two. Resetting, locating and searching hold a scope guard that keeps the controls off while
 * rows change or the cursor moves.
 */
#include "lib/source/DatasourceRoutines.h"

#include "lib/data/DataSetGuards.h"
#include "lib/foundation/Digits.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/Exception.h"
#include "platform/core/SystemCase.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/FieldValue.h"
#include "platform/odac/OraQuery.h"

#include <QScopeGuard>

namespace {

// The data set's controls stay quiet until the guard goes, also after an exception.
auto controlsDisabled(TDataSet *dataSet)
{
    // The caller must keep the returned guard in a named variable; as a temporary it would enable
    // the controls again at once.
    dataSet->DisableControls();
    return qScopeGuard([dataSet] { dataSet->EnableControls(); });
}

// Raises instead of returning null, so both forms of FieldLocate use the field untested.
TField *locateField(TDataSet *dataSet, const QString &fieldName)
{
    if (!dataSet)
        throw Exception(QStringLiteral("Fehler in FieldLocate: Dataset ist nil"));
    if (!dataSet->Active())
        throw Exception(QStringLiteral("Fehler in FieldLocate: Dataset ist nicht aktiv ") + ComponentPathText(dataSet));
    if (fieldName.trimmed().isEmpty())
        throw Exception(QStringLiteral("Fehler in FieldLocate: kein Feld angegeben ") + ComponentPathText(dataSet));
    TField *field = dataSet->FindField(fieldName);
    if (!field)
        throw Exception(QStringLiteral("Fehler in FieldLocate: Feld nicht vorhanden: ") + fieldName + u' '
            + ComponentPathText(dataSet));
    return field;
}

// The value's text in the form the field would show it; a value the field cannot hold has no such text.
bool sameText(const TField *field, const QVariant &value)
{
    try {
        return field->AsString() == valueText(storageValue(value, field->DataType()), field->DataType());
    } catch (const Exception &) {
        // Counts as different, so SetFieldValues goes on to assign the value and leaves the
        // verdict to the field.
        return false;
    }
}

bool writable(const TField *field)
{
    return field->DataType() != TFieldType::ftAutoInc && field->FieldKind() == TFieldKind::fkData && !field->ReadOnly();
}

} // namespace

bool IsDataSourceActive(const TDataSource *DataSource)
{
    return DataSource && DataSource->DataSet() && DataSource->DataSet()->Active();
}

// A null field answers false, as in the other field tests below.
bool IsBlobField(const TField *Field)
{
    return Field && isBlobType(Field->DataType());
}

bool IsStringField(const TField *Field)
{
    return Field && isStringType(Field->DataType());
}

bool IsIntegerField(const TField *Field)
{
    return Field && isIntegerType(Field->DataType());
}

bool IsNumericField(const TField *Field)
{
    return Field && isNumericType(Field->DataType());
}

bool IsDateTimeField(const TField *Field)
{
    return Field && IsDateTimeType(Field->DataType());
}

bool IsDateTimeType(TFieldType DataType)
{
    return isDateTimeType(DataType);
}

void ResetDataset(TDataSet *DataSet, bool RemoveFields)
{
    if (!DataSet)
        return;
    auto guard = controlsDisabled(DataSet);
    // Unsaved input is dropped here, not posted.
    if (DataSet->State() == TDataSetState::dsEdit || DataSet->State() == TDataSetState::dsInsert)
        DataSet->Cancel();
    // A client data set loses its rows, whereas a query keeps them and gives up only its cached
    // updates.
    auto *cds = qobject_cast<TClientDataSet *>(DataSet);
    if (cds && cds->Active())
        cds->EmptyDataSet();
    if (auto *query = qobject_cast<TOraQuery *>(DataSet); query && query->Active() && query->CachedUpdates)
        query->CancelUpdates();
    DataSet->setFilter(QString());
    DataSet->setFiltered(false);
    if (cds) {
        cds->setIndexName(QString());
        cds->setIndexFieldNames(QString());
    }
    // Field objects can only go while the data set is closed.
    if (RemoveFields && !DataSet->Active())
        DataSet->ClearFields();
}

bool FieldLocate(TDataSet *DataSet, const QString &FieldName, const QVariant &Value)
{
    if (Value.isNull() || Value.toString().trimmed().isEmpty())
        return false;
    const TField *field = locateField(DataSet, FieldName);
    // If the current record already matches, the cursor stays; among duplicates Locate could move
    // to another row. An empty data set has no current record to compare.
    if (!DataSet->IsEmpty() && field->Value() == Value)
        return true;
    auto guard = controlsDisabled(DataSet);
    return DataSet->Locate(FieldName, QVariantList { Value }, TLocateOption::loCaseInsensitive);
}

bool FieldLocate(TDataSet *DataSet, const QString &FieldName, const QString &Text)
{
    if (Text.trimmed().isEmpty())
        return false;
    const TField *field = locateField(DataSet, FieldName);
    if (!DataSet->IsEmpty() && field->AsString().trimmed() == Text)
        return true;
    auto guard = controlsDisabled(DataSet);
    QString searched = Text;
    // Integer and float fields get a text they can take: "abc" is reported and searched as "-1".
    if ((IsIntegerField(field) || field->DataType() == TFieldType::ftFloat) && !strIsNumber(Text, 0, true, true)) {
        IntWarning(QStringLiteral("FieldLocate: uebergebener Wert wird geloescht, da nicht gueltig: ") + Text);
        searched = QStringLiteral("-1");
    }
    return DataSet->Locate(FieldName, QVariantList { searched }, TLocateOption::loCaseInsensitive);
}

// Both lists get one entry for each field, so an index means the same field in both; an excluded
// field keeps its place with an empty name and a null value.
void GetFieldValues(const TDataSet *DataSet, QStringList &Names, QVariantList &Values, const QString &Excluded)
{
    Names.clear();
    Values.clear();
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
        const TField *field = DataSet->Fields(i);
        const bool excluded = !Excluded.isEmpty() && strPosWord(field->FieldName(), Excluded) > 0;
        Names << (excluded ? QString() : field->FieldName());
        Values << (excluded ? QVariant() : field->Value());
    }
}

void SetFieldValues(TDataSet *DataSet, const QStringList &Names, const QVariantList &Values)
{
    for (int i = 0; i < Names.size() && i < Values.size(); ++i) {
        TField *field = Names.at(i).isEmpty() ? nullptr : DataSet->FindField(Names.at(i));
        // Equal values are passed over, so a record in which nothing differs is never put into
        // edit mode.
        if (!field || !writable(field) || sameText(field, Values.at(i)))
            continue;
        // Editing begins at the first real difference and stays open; posting is left to the
        // caller.
        if (DataSet->State() != TDataSetState::dsEdit && DataSet->State() != TDataSetState::dsInsert)
            DataSet->Edit();
        field->setValue(Values.at(i));
    }
}

bool CopyRecordFields(TDataSet *Source, TDataSet *Dest, bool Append, const QString &NoCopyFields, bool Post)
{
    QStringList names;
    QVariantList values;
    // Read before the Append, so a record can also be duplicated within one data set, where
    // appending moves off the source row.
    GetFieldValues(Source, names, values);
    if (Append)
        Dest->Append();
    // The outer semicolons make whole names match: "ID;NAME" becomes ";ID;NAME;", which contains
    // ";NAME;" but not ";NAM;".
    const QString excluded = u';' + strUpperSys(NoCopyFields) + u';';
    // Only the name is cleared, so names and values stay in step.
    for (QString &name : names)
        if (excluded.contains(u';' + strUpperSys(name) + u';'))
            name.clear();
    SetFieldValues(Dest, names, values);
    if (Post)
        Dest->Post();
    return true;
}

bool FindInField(TDataSource *DataSource, const QString &FieldName, const QString &Pattern, const QString &Replacement,
    bool Replace, bool FromNext, bool IgnoreCase)
{
    bool found = false;
    if (!IsDataSourceActive(DataSource) || !DataSource->DataSet()->FindField(FieldName))
        return found;
    TDataSet *dataSet = DataSource->DataSet();
    TField *field = dataSet->FieldByName(FieldName);
    // Taken before FromNext moves the cursor, so a search without a hit ends on the row where it
    // began.
    const int recNo = dataSet->RecNo();
    auto guard = controlsDisabled(dataSet);
    // Leaves out the current row, so a repeated search does not stop at the same hit again.
    if (FromNext)
        dataSet->Next();
    QString bare = Pattern;
    TovkCompareMode mode = bcm_exact;
    // Leaves the text to look for in bare and the kind of match in mode; MatchSearchPattern needs
    // the two together.
    ParseSearchPattern(bare, mode, IgnoreCase);
    if (Replace) {
        // In an order by the field a row moves as it is replaced.
        visitRowsOnceFromCurrent(dataSet, [&] {
            // Tested before Edit, so rows that do not match are neither edited nor posted.
            if (!MatchSearchPattern(bare, field->AsString(), mode, IgnoreCase))
                return;
            found = true;
            dataSet->Edit();
            // A pattern of wildcards alone leaves no text to replace; Qt would put the replacement between all
            // characters.
            if (!bare.isEmpty())
                field->setAsString(field->AsString().replace(bare, Replacement, Qt::CaseInsensitive));
            dataSet->Post();
        });
    } else {
        // Runs from here to the end without starting over at the top, and leaves the cursor on the
        // first hit for the caller.
        for (; !dataSet->Eof(); dataSet->Next())
            if (MatchSearchPattern(bare, field->AsString(), mode, IgnoreCase)) {
                found = true;
                break;
            }
    }
    if (!found)
        dataSet->setRecNo(recNo);
    return found;
}
