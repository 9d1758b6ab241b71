// The data tree list's derived tree fields (TV_LVL, TV_HC, TV_POS, TV_CODE), the hierarchical CODE of a new row
// and the view sort by the sequence field.
#include "lib/controls/ControlFocus.h"
#include "lib/data/DataSetGuards.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/TreeCodes.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSetTreeModel.h"
#include "platform/dataset/DbTypes.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTreeView>

namespace {

// Fields looked up by name at run time. A missing TV field is skipped when the tree fields are
// written, whereas CalcCode stops with a warning unless both CODE and TV_CODE are loaded.
const QString TV_LVL = QStringLiteral("TV_LVL");
const QString TV_HC = QStringLiteral("TV_HC");
const QString TV_POS = QStringLiteral("TV_POS");
const QString TV_CODE = QStringLiteral("TV_CODE");
const QString CODE = QStringLiteral("CODE");
const QString CODEN = QStringLiteral("CODEN");

} // namespace

// --- Tree fields ---------------------------------------------------------------------------------------------------

TovkDBTreeList::NodeFacts TovkDBTreeList::factsOf(const QModelIndex &node) const
{
    return factsOf(node, m_model->levelOf(node));
}

// The level comes from the caller because recalcSiblings already knows it while descending. The
// parent code stays unset here; recalcSiblings may add it afterwards.
TovkDBTreeList::NodeFacts TovkDBTreeList::factsOf(const QModelIndex &node, int level) const
{
    NodeFacts facts;
    facts.key = m_model->keyOf(node);
    facts.parentKey = m_model->parentValueOf(node);
    facts.level = level;
    facts.hasChildren = m_model->hasChildren(node);
    facts.position = node.row();
    facts.siblingCount = m_model->rowCount(node.parent());
    return facts;
}

void TovkDBTreeList::CalcTreeFields(const QModelIndex &_Node, const TovkTreeFieldCodeSet &_FieldCodeSet)
{
    if (_Node.isValid() && dataSet())
        calcNodeFields(factsOf(_Node), _FieldCodeSet);
}

// True means the row was located, not that a field changed. recalcSiblings relies on this before
// it reads the row's TV_CODE for the children.
bool TovkDBTreeList::calcNodeFields(const NodeFacts &facts, const TovkTreeFieldCodeSet &_FieldCodeSet)
{
    if (!locateKey(facts.key)) {
        IntWarning(QStringLiteral("TovkDBTreeList.CalcTreeFields : Datensatz nicht gefunden (Hinweis : LoadAllRecords "
                                  "evtl. setzen \?\?)"),
            this);
        return false;
    }
    // An empty set stands for the four computed fields. TV_OWN is left out because asking for it
    // only produces a warning.
    writeTreeFields(facts,
        _FieldCodeSet.isEmpty() ? TovkTreeFieldCodeSet { tbtfc_TV_LVL, tbtfc_TV_HC, tbtfc_TV_POS, tbtfc_TV_CODE }
                                : _FieldCodeSet);
    return true;
}

void TovkDBTreeList::writeTreeFields(const NodeFacts &facts, const TovkTreeFieldCodeSet &set)
{
    const TDataSet *ds = dataSet();
    if (set.contains(tbtfc_TV_LVL))
        setFieldIfDiffers(TV_LVL, facts.level);
    if (set.contains(tbtfc_TV_HC))
        setFieldIfDiffers(TV_HC, facts.hasChildren ? 1 : 0);
    if (set.contains(tbtfc_TV_POS))
        setFieldIfDiffers(TV_POS, facts.position);
    // Has to come after TV_POS, because treeCodeOf reads the position back from the row. If only
    // TV_CODE is requested, the code is built from the TV_POS already stored.
    if (set.contains(tbtfc_TV_CODE) && ds->FindField(TV_CODE) && ds->FindField(TV_POS))
        setFieldIfDiffers(TV_CODE, treeCodeOf(facts));
    if (set.contains(tbtfc_TV_OWN))
        IntWarning(
            QStringLiteral("TovkDBTreeList.CalcTreeFields : Neuberechnung TV_OWN ist nicht geplant/implementiert"),
            this);
}

// The node's own part behind the parent's code; the parent's row is visited and left again.
QString TovkDBTreeList::treeCodeOf(const NodeFacts &facts)
{
    TDataSet *ds = dataSet();
    // Read while the data set still stands on the node's own row; further down the cursor may move
    // to the parent.
    const QString own = treePositionCode(ds->FieldByName(TV_POS)->AsInteger(), facts.siblingCount);
    // Keys are compared as text. A node that names itself as parent, or has the root value there,
    // gets only its own part as code.
    if (facts.key.toString() == facts.parentKey.toString() || isRootValue(facts.parentKey))
        return own;
    // A top-level node whose parent is in the tree is the row of a cycle shown at the top: that parent lies below it.
    if (facts.level == 0 && nodeOfKey(facts.parentKey).isValid())
        return own;
    // Handed down by recalcSiblings, which has just written the parent's row, so two cursor moves
    // per node are saved.
    if (facts.parentCode)
        return *facts.parentCode + own;
    const bool found = locateKey(facts.parentKey);
    // The parent's TV_CODE must already be up to date, hence the parents-first order in
    // recalcSiblings. The cursor then has to return to the node's row, since the caller writes to
    // the current row and would otherwise overwrite the parent's code. An unknown parent gives a
    // warning and the node's own part alone.
    const QString parentCode = found ? ds->FieldByName(TV_CODE)->AsString() : QString();
    if (found)
        locateKey(facts.key);
    else
        IntWarning(QStringLiteral("TovkDBTreeList.CalcTV_Code : Parent-Knoten konnte nicht lokalisiert werden: ")
                + facts.parentKey.toString(),
            this);
    return parentCode + own;
}

// Posted at once; nothing is written when the field is missing or holds the value already.
void TovkDBTreeList::setFieldIfDiffers(const QString &fieldName, const QVariant &value)
{
    TDataSet *ds = dataSet();
    TField *field = ds->FindField(fieldName);
    // Compared as text, so a stored 3 equals a new 3 whatever the field type, and no needless post
    // happens. A null field never counts as equal and is written.
    if (!field || (!field->IsNull() && field->AsString() == value.toString()))
        return;
    ds->Edit();
    field->setAsVariant(value);
    ds->Post();
}

void TovkDBTreeList::CalcLevelAll()
{
    TDataSet *ds = dataSet();
    if (!ds)
        return;
    ctrlCommitCellEditor(m_view);
    // Focus and top row are kept as keys, because the tree is rebuilt when the controls are
    // enabled again and the nodes must then be looked up anew.
    const QVariant focusedKey = m_model->keyOf(FocusedNode());
    const QVariant topKey = m_model->keyOf(TopVisibleNode());
    {
        const HourglassScope hourglass;
        const ControlsDisabled frozen(ds);
        // Starting at the first top-level node covers its siblings and everything below them, so
        // the whole tree. An empty tree gives an invalid index and nothing is done.
        recalcSiblings(m_model->index(0, 0));
    }
    setFocusedNode(nodeOfKey(focusedKey));
    locateKey(focusedKey);
    setTopVisibleNode(nodeOfKey(topKey));
}

// --- Hierarchical code ---------------------------------------------------------------------------------------------

void TovkDBTreeList::CalcCode(const QModelIndex &)
{
    // Works on the data set's current row; the node argument is not used.
    TDataSet *ds = dataSet();
    TovkDatasource *source = ovkSource();
    if (!ds || !source)
        return;
    if (!ds->FindField(CODE)) {
        IntWarning(QStringLiteral("TovkDBTreeList.CalcCode : das Feld CODE ist nicht geladen"), this);
        return;
    }
    if (!ds->FindField(TV_CODE)) {
        IntWarning(QStringLiteral("TovkDBTreeList.CalcCode : das Feld TV_CODE ist nicht geladen"), this);
        return;
    }
    ds->CheckBrowseMode();
    // The parent lookup below moves the cursor, and the new code must go into the row that was
    // current on entry.
    const TBookmark own = ds->GetBookmark();
    const TField *parentField = ds->FieldByName(ParentField());
    QVariant parentValue = parentField->AsVariant();
    QString parentCode;
    // A null, empty or root value means top level. Without a root value, every non-empty value
    // counts as a parent.
    const bool hasParent = !parentValue.isNull() && !parentValue.toString().isEmpty()
        && (RootValue().isNull() || parentValue.toString() != RootValue().toString());
    if (hasParent && locateKey(parentValue)) {
        // The cursor is on the parent's row here, so this is the parent's CODE, not the row's own.
        parentCode = ds->FieldByName(CODE)->AsString();
    } else if (hasParent) {
        IntWarning(
            QStringLiteral("Parent-Knoten zu Parent-Wert nicht gefunden : '") + parentValue.toString() + u'\'', this);
        // With its parent not found, the row is numbered like a top-level one: null parent value
        // and empty parent code.
        parentValue = QVariant();
    }
    const QString filter = siblingCodeFilter(
        ParentField(), parentValue, isNumericType(parentField->DataType()), parentCode, RootValue());
    QStringList codes;
    {
        const ControlsDisabled frozen(ds);
        if (!source->setFilter(filter, true))
            return;
        // Created only once the filter is set, so a refused filter is not reset. It runs before
        // the controls are enabled again, as it is destroyed first.
        const auto popped = qScopeGuard([source] { source->resetFilter(); });
        const TField *code = ds->FieldByName(CODE);
        for (int row = 0; row < ds->viewCount(); ++row)
            codes << ds->fieldValue(row, code).toString();
    }
    if (ds->BookmarkValid(own))
        ds->GotoBookmark(own);
    const std::optional<QString> next = nextSiblingCode(parentCode, codes);
    // With no code left on this level, the row stays unchanged.
    if (!next) {
        ShowInfo(QStringLiteral("Es kann kein weiterer Code vergeben werden, alle Nummern dieser Ebene sind belegt."));
        return;
    }
    ds->Edit();
    ds->FieldByName(CODE)->setAsString(*next);
    bool isNumber = false;
    const int number = next->toInt(&isNumber);
    // CODEN is optional and takes the code as a number: "0102" becomes 102. A code with letters or
    // beyond the int range leaves it as it was.
    if (TField *coden = ds->FindField(CODEN); coden && isNumber)
        coden->setAsInteger(number);
    ds->Post();
}

// --- Sorting -------------------------------------------------------------------------------------------------------

QString TovkDBTreeList::sequenceFieldName() const
{
    return m_treeFieldParams->SortFieldName;
}

void TovkDBTreeList::SortByTVPos()
{
    // An existing sort order is kept. The flag makes a nested call return at once, and the
    // rollback clears it on every way out.
    if (m_sorting || !m_model->sortKeys().isEmpty())
        return;
    const QScopedValueRollback<bool> guard(m_sorting, true);
    const TovkTreeFieldParams &params = *m_treeFieldParams;
    const TDataSet *ds = dataSet();
    if (!params.Enabled || !params.SortFieldEnabled || params.SortFieldName.isEmpty() || !ds
        || !ds->FindField(params.SortFieldName))
        return;
    m_model->setSortKeys({ { params.SortFieldName, Qt::AscendingOrder } });
    const int column = FindColumnByFieldName(params.SortFieldName);
    if (column >= 0)
        m_view->header()->setSortIndicator(column, Qt::AscendingOrder);
}

// The sequence field orders the view ascending; a hidden field has no column of its own but sorts all the same.
bool TovkDBTreeList::IsSortFieldActive() const
{
    const DataSetTreeModel::SortKey wanted { sequenceFieldName(), Qt::AscendingOrder };
    // A match at any place among the sort keys counts, not just the first. Without sort keys the
    // answer is false, and LfdNrUpDown then refuses to move nodes.
    for (const DataSetTreeModel::SortKey &key : m_model->sortKeys())
        if (key.fieldName.compare(wanted.fieldName, Qt::CaseInsensitive) == 0 && key.order == wanted.order)
            return true;
    return false;
}
