#include "lib/grid/GridColumnTags.h"

#include "lib/grid/ovkDBGrid.h"
#include "platform/core/SystemCase.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/Field.h"

#include <QVariantMap>

namespace {

// A dynamic property of the grid, so that the grid needs no member for what only its forms read.
constexpr char TAGS_PROPERTY[] = "ovkColumnTags";

// The upper-case field name of the column; "" for a number that is no column.
QString columnKey(const TovkDBGrid *Grid, int Column)
{
    const DataSetTableModel *model = Grid ? Grid->dataModel() : nullptr;
    const TField *field = model ? model->fieldAt(Column) : nullptr;
    return field ? strUpperSys(field->FieldName()) : QString();
}

} // namespace

int gridColumnTag(const TovkDBGrid *Grid, int Column)
{
    const QString key = columnKey(Grid, Column);
    return key.isEmpty() ? 0 : Grid->property(TAGS_PROPERTY).toMap().value(key, 0).toInt();
}

void setGridColumnTag(TovkDBGrid *Grid, int Column, int Tag)
{
    const QString key = columnKey(Grid, Column);
    if (key.isEmpty())
        return;
    QVariantMap tags = Grid->property(TAGS_PROPERTY).toMap();
    tags.insert(key, Tag);
    Grid->setProperty(TAGS_PROPERTY, tags);
}
