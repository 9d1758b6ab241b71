#include "lib/transport/TrpRecordRows.h"

#include "platform/dataset/Field.h"

TrpRecordRows::TrpRecordRows(const TDataSet &Structure)
{
    for (int i = 0; i < Structure.FieldCount(); ++i) {
        const TField *field = Structure.Fields(i);
        // A numeric(10,0) column reads as an integer field, yet holds ten digits: a record takes every value of it.
        const TFieldType type = field->DataType() == TFieldType::ftInteger ? TFieldType::ftLargeint : field->DataType();
        FieldDefs().Add(field->FieldName(), type, field->Size());
    }
    CreateDataSet();
}

void TrpRecordRows::keep(const TDataSet &Record)
{
    QVariantList values;
    values.reserve(Record.FieldCount());
    for (int i = 0; i < Record.FieldCount(); ++i)
        values << Record.Fields(i)->Value();
    AppendRecord(values);
}
