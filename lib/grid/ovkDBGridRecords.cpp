// The data grid's records by key: the focused node, record ids, soft and hard deletion helpers and ExecForAll.
#include "lib/data/DataSetGuards.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/Field.h"

#include <QItemSelectionModel>
#include <QTableView>

namespace {

// Joins what ExecForAll needs per selected record: the view index to pass on and the key to find
// the record again.
struct KeyedNode {
    QModelIndex node;
    QVariant key;
};

} // namespace

// Null both without a model and when the data source is of another class, so callers have to test
// the result.
TovkDatasource *TovkDBGrid::ovkSource() const
{
    const DataSetTableModel *m = model();
    return m ? qobject_cast<TovkDatasource *>(m->dataSource()) : nullptr;
}

// The index must come from the view's own model, because a row number of another model would point
// to a different record. Anything else gives -1, which keyOfRow accepts.
int TovkDBGrid::dataRowOf(const QModelIndex &node) const
{
    return node.isValid() && node.model() == m_view->model() ? sourceRowOf(node.row()) : -1;
}

QString TovkDBGrid::KeyField() const
{
    return checkOk("KeyField") ? fKeyField : QString();
}

// Starts from the data set's current record, not from the view's current cell. The index is
// invalid if that record has no row in the view at the moment.
QModelIndex TovkDBGrid::FocusedNode() const
{
    if (!checkOk("FocusedNode"))
        return QModelIndex();
    const int row = viewRowOf(model()->currentRow());
    return row >= 0 ? m_view->model()->index(row, 0) : QModelIndex();
}

QVariant TovkDBGrid::GetNodeID(const QModelIndex &_Node) const
{
    return keyOfRow(dataRowOf(_Node));
}

// Reads the key from the given row without moving the data set. With fKeyField "ID" the result is
// the plain value, say 17; with "ID;POS" it is a list such as (17, 3). An unknown field
// contributes an empty value, so the remaining values keep their places. Rows out of range give an
// invalid variant.
QVariant TovkDBGrid::keyOfRow(int row) const
{
    const TDataSet *ds = dataSet();
    if (!ds || row < 0 || row >= ds->viewCount() || fKeyField.trimmed().isEmpty())
        return QVariant();
    QVariantList values;
    for (const QString &name : fKeyField.split(u';', Qt::SkipEmptyParts)) {
        const TField *field = ds->FindField(name.trimmed());
        values << (field ? ds->fieldValue(row, field) : QVariant());
    }
    return values.size() == 1 ? values.first() : QVariant(values);
}

bool TovkDBGrid::getDataChangedBusy() const
{
    const TovkDatasource *source = ovkSource();
    return source && source->DataSourceBusy();
}

// Calls the procedure for each record, or for the selected ones through execForSelected. In the
// run over all records it gets an invalid index and an empty key and has to read the record from
// the source.
void TovkDBGrid::ExecForAll(bool _OnlySelected, const TovkGridExecForAllProc &_Procedure)
{
    TovkDatasource *source = ovkSource();
    if (!source || !source->IsActive() || !_Procedure)
        return;
    if (_OnlySelected) {
        execForSelected(source, _Procedure);
        return;
    }
    const ControlsDisabled frozen(source->DataSet());
    bool abort = false;
    // By bookmark: a record the procedure writes may move in the order of the data set.
    visitEveryRowOnce(source->DataSet(), [&] {
        // Setting abort does not end the visit itself; the remaining rows are passed without
        // calling the procedure.
        if (!abort)
            _Procedure(source, QModelIndex(), QVariant(), abort);
    });
}

void TovkDBGrid::execForSelected(TovkDatasource *source, const TovkGridExecForAllProc &procedure)
{
    // Keys first: the frozen model no longer follows the data set once the procedure changes it.
    QList<KeyedNode> nodes;
    for (const int row : selectedSourceRows())
        nodes.append({ m_view->model()->index(viewRowOf(row), 0), keyOfRow(row) });
    const ControlsDisabled frozen(source->DataSet());
    bool abort = false;
    for (const KeyedNode &keyed : nodes) {
        // A record without a key, or one that can no longer be located, perhaps because an earlier
        // call deleted it, is reported and skipped. The others are still handled.
        if (keyed.key.isNull() || !source->locate(fKeyField, keyed.key)) {
            IntWarning(QStringLiteral("ExecForAll :  Node nicht gefunden"), this);
            continue;
        }
        // The source stands on the located record here, which the procedure relies on.
        procedure(source, keyed.node, keyed.key, abort);
        if (abort)
            break;
    }
}
