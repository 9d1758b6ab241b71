// The data tree list's structure changes: cut, copy and paste of nodes, dragging inside the tree, the move
// operation and moving a node among its siblings.
#include "lib/controls/ControlFocus.h"
#include "lib/controls/EventGuard.h"
#include "lib/data/DataSetGuards.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/source/DatasourceRoutines.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSetTreeModel.h"

#include <QDropEvent>
#include <QScopeGuard>
#include <QSet>
#include <QTreeView>

#include <optional>
#include <vector>

// What the move operation reads from the tree before it writes a row.
struct TovkDBTreeList::MovePlan {
    TovkTreeAttachMode mode = tlamInsert;
    bool copy = false;
    QVariant movedKey;
    QVariant oldParentKey; // -1 for a top-level node
    QVariant targetKey;
    QVariant newParentValue; // what the moved row's parent field gets
    QVariant topKey;
    QList<QVariant> followingKeys; // the target and its following siblings, a moved (not copied) node left out
    int targetSiblingIndex = 0;
    int targetChildCount = 0;
    int position = -1;
};

// --- Cut, copy and paste -------------------------------------------------------------------------------------------

void TovkDBTreeList::repaintTree()
{
    m_view->viewport()->update();
}

void TovkDBTreeList::CutCurrentNode()
{
    const QModelIndex node = FocusedNode();
    m_clipKey = node.isValid() && ChangeStructEnabled ? m_model->keyOf(node) : QVariant();
    m_clipCut = !m_clipKey.isNull();
    repaintTree();
}

void TovkDBTreeList::CopyCurrentNode()
{
    const QModelIndex node = FocusedNode();
    m_clipCut = false;
    m_clipKey = node.isValid() && ChangeStructEnabled ? m_model->keyOf(node) : QVariant();
    repaintTree();
    if (m_clipKey.isNull())
        return;
    if (!locateKey(m_clipKey)) {
        IntWarning(QStringLiteral("CopyCurrentNode : Datensatz konnte nicht lokalisiert werden"), this);
        return;
    }
    GetFieldValues(dataSet(), m_clipFieldNames, m_clipFieldValues,
        QStringLiteral("ID;") + KeyField() + u';' + ParentField() + u';' + sequenceFieldName());
}

void TovkDBTreeList::PasteNode()
{
    // What was typed into the open cell goes into its row before the rows change under the editor.
    ctrlCommitCellEditor(m_view);
    const QModelIndex target = FocusedNode();
    if (m_clipKey.isNull() || !target.isValid() || !ChangeStructEnabled)
        return;
    const QVariant key = m_clipKey;
    const bool copy = !m_clipCut;
    // The clipboard is used up whatever happens.
    const auto cleared = qScopeGuard([this] {
        m_clipKey = QVariant();
        m_clipCut = false;
        repaintTree();
    });
    bool done = false;
    if (OnBeforeClipPaste)
        OnBeforeClipPaste(this, done);
    if (done)
        return;
    const QModelIndex source = nodeOfKey(key);
    MoveNodes(target, tlamInsert, source.isValid() ? QModelIndexList { source } : QModelIndexList {}, copy);
    if (OnAfterClipPaste)
        OnAfterClipPaste(this, done);
}

// --- Dragging ------------------------------------------------------------------------------------------------------

// A node cannot go in front of or below itself or one of its own descendants.
bool TovkDBTreeList::canDropOn(const QModelIndex &target) const
{
    const QModelIndex dragged = FocusedNode();
    return target.isValid() && dragged.isValid() && target != dragged && !m_model->isAncestorOf(dragged, target);
}

bool TovkDBTreeList::treeDragMove(QDragMoveEvent *event)
{
    const QModelIndex target = m_view->indexAt(event->position().toPoint()).siblingAtColumn(0);
    const bool accepted = event->source() == m_view && canDropOn(target);
    if (QModelIndex(m_dropTarget) != target) {
        m_dropTarget = accepted ? QPersistentModelIndex(target) : QPersistentModelIndex();
        repaintTree();
    }
    return accepted;
}

void TovkDBTreeList::treeDrop(QDropEvent *event)
{
    const QModelIndex target = m_view->indexAt(event->position().toPoint()).siblingAtColumn(0);
    if (event->source() != m_view || !canDropOn(target))
        return;
    MoveNodes(target, tlamAddChild, { FocusedNode() }, false);
}

void TovkDBTreeList::treeDragEnded()
{
    m_dropTarget = QPersistentModelIndex();
    repaintTree();
}

// --- The move operation --------------------------------------------------------------------------------------------

void TovkDBTreeList::MoveNodes(
    const QModelIndex &_Target, TovkTreeAttachMode _AttachMode, const QModelIndexList &_Nodes, bool _Copy)
{
    TDataSet *ds = dataSet();
    if (!ds)
        return;
    if (!ctrlHeld())
        _AttachMode = tlamInsert;
    // Step 1. The guards end the hourglass and enable the controls also when a step fails.
    const HourglassScope hourglass;
    MovePlan plan;
    plan.topKey = m_model->keyOf(TopVisibleNode());
    bool positioned = false;
    {
        const ControlsDisabled frozen(ds);
        // Step 2.
        positioned = prepareMove(plan, _Target, _AttachMode, _Nodes, _Copy) && locateKey(plan.targetKey);
        if (positioned) {
            writeMovePositions(plan);
            if (_Copy)
                copyMovedRow(plan);
            else if (writeSequence(plan.movedKey, plan.position))
                ds->Post();
        }
        // Step 3: the moved rows get their new parent.
        if (!_Copy && _Target.isValid())
            for (const QModelIndex &node : _Nodes)
                if (!wouldOwnItself(node, _Target, plan.newParentValue))
                    writeNewParent(m_model->keyOf(node), plan.newParentValue);
    }
    // Step 4: the controls are enabled again (the tree is rebuilt), then the tree fields follow.
    if (positioned)
        recalcAfterMove(plan);
    // Step 5.
    repaintTree();
    setTopVisibleNode(nodeOfKey(plan.topKey));
    repaintTree();
}

bool TovkDBTreeList::prepareMove(
    MovePlan &plan, const QModelIndex &target, TovkTreeAttachMode mode, const QModelIndexList &nodes, bool copy)
{
    plan.mode = mode;
    plan.copy = copy;
    plan.newParentValue = mode == tlamInsert ? parentValueInFrontOf(target) : m_model->keyOf(target);
    if (nodes.isEmpty() || !target.isValid())
        return false;
    const QModelIndex moved = nodes.first().siblingAtColumn(0);
    // In front of its own next sibling, the node stays where it is.
    if (mode == tlamInsert && moved.parent() == target.parent() && moved.row() + 1 == target.row())
        return false;
    if (!copy && wouldOwnItself(moved, target, plan.newParentValue))
        return false;
    plan.movedKey = m_model->keyOf(moved);
    plan.oldParentKey = parentKeyOrRoot(moved);
    plan.targetKey = m_model->keyOf(target);
    plan.targetSiblingIndex = target.row();
    plan.targetChildCount = m_model->rowCount(target);
    // A copied node stays where it is: it moves on with the siblings behind the target like any other.
    for (int row = target.row(); row < m_model->rowCount(target.parent()); ++row) {
        const QModelIndex sibling = m_model->index(row, 0, target.parent());
        if (copy || sibling != moved)
            plan.followingKeys.append(m_model->keyOf(sibling));
    }
    return true;
}

// A node cannot move in front of or below itself or its own descendants: the rows would form a cycle. The owners in
// the data count as well: through a row the filter hides, a row shown at the top may lie below the node.
bool TovkDBTreeList::wouldOwnItself(const QModelIndex &node, const QModelIndex &target, const QVariant &newParent) const
{
    if (node.siblingAtColumn(0) == target.siblingAtColumn(0) || m_model->isAncestorOf(node, target))
        return true;
    TDataSet *ds = dataSet();
    const QString key = m_model->keyOf(node).toString();
    // Owners that already form a ring end the walk when they come round again.
    QSet<QString> walked;
    for (QVariant owner = newParent; !isRootValue(owner); owner = ds->LookupStored(KeyField(), owner, ParentField())) {
        const QString text = owner.toString();
        if (text == key)
            return true;
        if (walked.contains(text))
            return false;
        walked.insert(text);
    }
    return false;
}

// The parent value of a node put in front of the target. A top-level target whose parent is a node of the tree is
// the row of a parent cycle that is shown at the top: its parent lies below it, so the node gets the root value.
QVariant TovkDBTreeList::parentValueInFrontOf(const QModelIndex &target) const
{
    const QVariant value = m_model->parentValueOf(target);
    if (target.parent().isValid() || isRootValue(value) || !nodeOfKey(value).isValid())
        return value;
    return RootValue();
}

// Insert: the moved node takes the target's number and the target and its followers move up by one. Below: the
// target becomes a folder and the node goes behind its children.
void TovkDBTreeList::writeMovePositions(MovePlan &plan)
{
    TDataSet *ds = dataSet();
    if (plan.mode == tlamInsert) {
        const TField *sequence = ds->FindField(sequenceFieldName());
        plan.position = sequence && !sequence->IsNull() ? sequence->AsInteger() : plan.targetSiblingIndex;
        int next = plan.position;
        for (const QVariant &key : std::as_const(plan.followingKeys))
            if (writeSequence(key, ++next))
                ds->Post();
        return;
    }
    if (SetParentToFolderAfterMove)
        if (TovkDatasource *source = ovkSource())
            source->setFolder();
    plan.position = plan.targetChildCount;
}

// Copy: a new row beside the target that takes the copied values; the tree fields are worked out for it.
void TovkDBTreeList::copyMovedRow(MovePlan &plan)
{
    TDataSet *ds = dataSet();
    TovkDatasource *source = ovkSource();
    if (!source || !locateKey(plan.targetKey))
        return;
    source->appendovkTree(tam_AsSibling, tcd_Normal);
    if (IsSortFieldActive() && plan.position >= 0) {
        plan.movedKey = ds->FieldByName(KeyField())->AsVariant();
        ds->Edit();
        ds->FieldByName(ParentField())->setAsVariant(plan.newParentValue);
        if (TField *sequence = ds->FindField(sequenceFieldName()))
            sequence->setAsInteger(plan.position);
        ds->Post();
    }
    SetFieldValues(ds, m_clipFieldNames, m_clipFieldValues);
    if (ds->State() != TDataSetState::dsBrowse)
        ds->Post();
}

// Leaves the row in edit state when it wrote; false when the row or field is missing or already holds the value.
bool TovkDBTreeList::writeSequence(const QVariant &key, int value)
{
    TDataSet *ds = dataSet();
    TField *sequence = ds->FindField(sequenceFieldName());
    if (!sequence || !locateKey(key) || (!sequence->IsNull() && sequence->AsInteger() == value))
        return false;
    ds->Edit();
    sequence->setAsInteger(value);
    return true;
}

void TovkDBTreeList::writeNewParent(const QVariant &key, const QVariant &parentValue)
{
    TDataSet *ds = dataSet();
    TField *parent = ds->FindField(ParentField());
    if (!parent || !locateKey(key) || parent->AsVariant() == parentValue)
        return;
    ds->Edit();
    parent->setAsVariant(parentValue);
    ds->Post();
}

void TovkDBTreeList::recalcAfterMove(const MovePlan &plan)
{
    TDataSet *ds = dataSet();
    const ControlsDisabled frozen(ds);
    const QModelIndex moved = nodeOfKey(plan.movedKey);
    recalcSiblings(moved);
    // The new parent has children now.
    if (moved.parent().isValid())
        CalcTreeFields(moved.parent(), { tbtfc_TV_HC });
    if (plan.copy)
        return;
    QModelIndex oldSibling = m_model->index(0, 0);
    if (!isRootValue(plan.oldParentKey)) {
        const QModelIndex oldParent = nodeOfKey(plan.oldParentKey);
        CalcTreeFields(oldParent, { tbtfc_TV_HC });
        oldSibling = m_model->index(0, 0, oldParent);
    }
    if (oldSibling.isValid() && oldSibling.parent() != moved.parent())
        recalcSiblings(oldSibling);
}

// The tree fields of the node's siblings and of everything below them, parents first: a code begins with the
// parent's code, and a level or position that changed changes those of the rows below.
void TovkDBTreeList::recalcSiblings(const QModelIndex &node)
{
    if (!node.isValid() || !dataSet())
        return;
    // Each node's level is its parent's plus one, not a walk up to the top per node; its code begins with the
    // parent's, read where the parent's fields were just written.
    struct Pending {
        QModelIndex node;
        int level;
        std::optional<QString> parentCode;
    };
    std::vector<Pending> pending;
    const int level = m_model->levelOf(node);
    for (int row = m_model->rowCount(node.parent()) - 1; row >= 0; --row)
        pending.push_back({ m_model->index(row, 0, node.parent()), level, std::nullopt });
    // Where two rows share a key, each goes to the first row of it: the parent's row then holds what was last
    // written there, so the code is read there as ever.
    const TField *code = m_model->keysAreUnique() ? dataSet()->FindField(QStringLiteral("TV_CODE")) : nullptr;
    while (!pending.empty()) {
        Pending current = std::move(pending.back());
        pending.pop_back();
        NodeFacts facts = factsOf(current.node, current.level);
        facts.parentCode = std::move(current.parentCode);
        const bool written = calcNodeFields(facts, {});
        std::optional<QString> ownCode;
        if (written && code && facts.hasChildren)
            ownCode = code->AsString();
        for (int row = m_model->rowCount(current.node) - 1; row >= 0; --row)
            pending.push_back({ m_model->index(row, 0, current.node), current.level + 1, ownCode });
    }
}

// --- Moving among the siblings -------------------------------------------------------------------------------------

void TovkDBTreeList::LfdNrUp()
{
    LfdNrUpDown(mlmPrior);
}

void TovkDBTreeList::LfdNrDown()
{
    LfdNrUpDown(mlmNext);
}

void TovkDBTreeList::LfdNrUpDown(TovkMoveLfdnrMode _mlmMode)
{
    ctrlCommitCellEditor(m_view);
    const QModelIndex focused = FocusedNode();
    if (!IsSortFieldActive() || !focused.isValid()) {
        ShowInfo(QStringLiteral("Um Knoten verschieben zu können, sortieren Sie bitte nach dem Feld '")
            + sequenceFieldName() + QStringLiteral("'."));
        return;
    }
    if (_mlmMode != mlmPrior && _mlmMode != mlmNext) {
        IntWarning(QStringLiteral("LfdNrUpDown : ungueltiger Modus fuer mlmMode"), this);
        return;
    }
    TDataSet *ds = dataSet();
    TField *sequence = ds->FieldByName(sequenceFieldName());
    const QVariant ownKey = m_model->keyOf(focused);
    if (!locateKey(ownKey)) {
        IntWarning(QStringLiteral("LfdNrUpDown : Ausgangsknoten kann nicht lokalisiert werden !"), this);
        return;
    }
    const QVariant ownValue = sequence->AsVariant();
    const QModelIndex neighbour = focused.siblingAtRow(focused.row() + (_mlmMode == mlmPrior ? -1 : 1));
    if (!neighbour.isValid())
        return;
    const ControlsDisabled frozen(ds);
    if (!locateKey(m_model->keyOf(neighbour))) {
        IntWarning(QStringLiteral("LfdNrUpDown : Zielknoten kann nicht lokalisiert werden !"), this);
        return;
    }
    const QVariant neighbourValue = sequence->AsVariant();
    ds->Edit();
    sequence->setAsVariant(ownValue);
    ds->Post();
    if (!locateKey(ownKey)) {
        IntWarning(QStringLiteral("LfdNrUpDown : Ausgangsknoten kann nicht lokalisiert werden !"), this);
        return;
    }
    ds->Edit();
    sequence->setAsVariant(neighbourValue);
    ds->Post();
}
