/*
 * Walks from the data source to its data set's field 0 and rewrites that field's label, returning
 * early when there is no source, data set or field.
 */
#include "lib/grid/IdFieldLabel.h"

#include "lib/foundation/qzvStrings.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"

void AdjustIdFieldLabel(const TDataSource *DataSource)
{
    const TDataSet *dataSet = DataSource ? DataSource->DataSet() : nullptr;
    if (!dataSet || dataSet->FieldCount() == 0)
        return;
    TField *field = dataSet->Fields(0);
    const QString id = QStringLiteral("ID");
    if (!field->Visible() || !SameTextTrim(field->FieldName(), id))
        return;
    // A label "Number" stays, while " Id " becomes "id".
    if (field->DisplayLabel().trimmed().isEmpty() || SameTextTrim(field->DisplayLabel(), id))
        field->setDisplayLabel(QStringLiteral("id"));
}
