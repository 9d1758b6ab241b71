#include "lib/source/FieldSetters.h"

#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/DatasourceRoutines.h"
#include "platform/core/Exception.h"
#include "platform/core/SystemCase.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

namespace {

void toEditMode(TDataSet *DataSet)
{
    if (DataSet->State() != TDataSetState::dsEdit && DataSet->State() != TDataSetState::dsInsert)
        DataSet->Edit();
}

// The date-time of a German text with or without time.
TDateTime germanDateTime(const QString &Text)
{
    for (const char *picture : { "dd.mm.yyyy hh:nn:ss", "dd.mm.yyyy hh:nn", "dd.mm.yyyy" }) {
        const TDateTime value = StrToDateTimeEx(QString::fromLatin1(picture), Text.trimmed());
        if (value != -1)
            return value;
    }
    throw EConvertError(QStringLiteral("'%1' ist kein gültiges Datum und Uhrzeit").arg(Text));
}

} // namespace

bool field_value_differs(const TField *Field, const QVariant &Value, bool NotNullOnly)
{
    if (!Field || Field->DataType() == TFieldType::ftAutoInc || Field->FieldKind() == TFieldKind::fkCalculated
        || Field->FieldKind() == TFieldKind::fkLookup || Field->ReadOnly())
        return false;
    if (NotNullOnly && Field->IsNull())
        return false;
    return Field->AsString() != Value.toString();
}

bool set_field_value(TDataSet *DataSet, const QString &FieldName, const QVariant &Value, bool NotNullOnly)
{
    TField *field = DataSet->FindField(FieldName);
    if (field_value_differs(field, Value, NotNullOnly)) {
        toEditMode(DataSet);
        field->setValue(Value);
    }
    return true;
}

bool set_field_text(TField *Field, const QString &Text)
{
    if (!field_value_differs(Field, Text, false))
        return true;
    toEditMode(Field->DataSet());
    if (IsBlobField(Field)) {
        Field->setAsString(Text);
    } else if (IsDateTimeField(Field)) {
        if (IsEmptyText(Text)) {
            Field->setValue(QVariant());
            return true;
        }
        const TDateTime value = germanDateTime(Text);
        Field->setAsDateTime(value < NullDateLow ? NullDateLow : value);
    } else {
        Field->setText(Text);
    }
    return true;
}

void field_names_list(const TDataSet *DataSet, QString &Text)
{
    for (int i = 0; i < DataSet->FieldCount(); ++i)
        Text += strUpperSys(DataSet->Fields(i)->FieldName()) + u';';
    if (Text.endsWith(u';'))
        Text.chop(1);
}
