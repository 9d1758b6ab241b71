#include "lib/transport/TrpRecordRows.h"

#include "platform/dataset/Field.h"

TrpRecordRows::TrpRecordRows(const TDataSet &Structure)
{
    for (int i = 0; i < Structure.FieldCount(); ++i) {
        const TField *field = Structure.Fields(i);
        FieldDefs().Add(field->FieldName(), field->DataType(), field->Size());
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
