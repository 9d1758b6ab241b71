// The data tree list's walk over its nodes, expanding to a level and deleting an entry.
#include "lib/data/DataSetGuards.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSetTreeModel.h"

// Walks the tree in two phases. collectVisits first lists the nodes with their keys and parent
// values; ExecForAll then moves the data set to each listed key and runs the callback.
// ExpandToLevel is such a walk with TLevelExpander as its callback. DoDelEntry does not walk: it
// notes by key where focus and scroll position belong, deletes the entry and looks those nodes up
// again.
TLevelExpander::TLevelExpander(TovkDBTreeList &Tree, int Level)
    : iLevel(Level)
    , m_tree(Tree)
{
}

void TLevelExpander::DoExpandToLevel(
    TovkDatasource *, const QModelIndex &_Node, const QVariant &, const QVariant &, bool &)
{
    if (m_tree.treeModel()->levelOf(_Node) <= iLevel)
        m_tree.MakeVisible(_Node);
}

// --- Walking -------------------------------------------------------------------------------------------------------

// The visits below the start in the order the callback gets them, taken from the tree before the first callback
// runs. The nodes still to visit are kept in a list, not on the call stack, so that a tree of any depth is walked.
void TovkDBTreeList::collectVisits(
    const QModelIndex &start, bool recursive, bool childrenFirst, int maxDepth, QList<Visit> &visits) const
{
    struct Pending {
        QModelIndex node;
        int depth;
        bool childrenTaken;
    };
    QList<Pending> pending { { start, 0, false } };
    while (!pending.isEmpty()) {
        // Taken from the end, so the list works as a stack and what was pushed last is visited
        // first.
        Pending current = pending.takeLast();
        // The start has depth 0 and -1 means no limit. With maxDepth 1 the start descends (1 >= 1)
        // but its children do not (1 >= 2 fails), so the walk ends with the children.
        const bool descend = recursive && !current.childrenTaken && (maxDepth == -1 || maxDepth >= current.depth + 1);
        // With childrenFirst a node that still has to descend is held back. It comes round again
        // with childrenTaken set, which makes descend false, and is listed then, so no node is
        // listed twice.
        if (!childrenFirst || !descend)
            visits.append({ current.node, m_model->keyOf(current.node), m_model->parentValueOf(current.node),
                current.depth == 0 });
        if (!descend)
            continue;
        // Must be pushed before the children: lying below them on the stack, the node is taken
        // only after its whole subtree.
        if (childrenFirst)
            pending.append({ current.node, current.depth, true });
        // Pushed from the last row to the first, so that row 0 is taken first and siblings keep
        // their order.
        for (int row = m_model->rowCount(current.node) - 1; row >= 0; --row)
            pending.append({ m_model->index(row, 0, current.node), current.depth + 1, false });
    }
}

void TovkDBTreeList::ExecForAll(bool _bAlle, bool _bRekursiv, const TovkTreeExecForAllProc &_Procedure,
    bool _SubnodesOnly, int _MaxRecurseDepth, const QModelIndex &_StartNode, bool _ExecChildsFirst)
{
    TDataSet *ds = dataSet();
    const QModelIndex focused = FocusedNode();
    // A focused node is needed even with _bAlle, since the focus is put back at the end.
    if (!ds || !ds->Active() || !focused.isValid() || !_Procedure)
        return;
    QList<QModelIndex> starts;
    if (_bAlle)
        for (int row = 0; row < m_model->rowCount(); ++row)
            starts.append(m_model->index(row, 0));
    else
        starts.append(_StartNode.isValid() ? _StartNode.siblingAtColumn(0) : focused);
    QList<Visit> visits;
    for (const QModelIndex &start : std::as_const(starts))
        collectVisits(start, _bRekursiv, _ExecChildsFirst, _MaxRecurseDepth, visits);
    // Kept as a key, not as an index, because the callback may change the tree before the focus is
    // restored.
    const QVariant focusedKey = m_model->keyOf(focused);
    {
        const ControlsDisabled frozen(ds);
        // Declared after frozen and so destroyed before it: focus and record are back in place
        // while the controls are still disabled. It also runs when the callback throws.
        const auto refocus = qScopeGuard([&] {
            setFocusedNode(nodeOfKey(focusedKey));
            locateKey(focusedKey);
        });
        bool abort = false;
        for (const Visit &visit : std::as_const(visits)) {
            // Only the start itself is left out; its descendants are separate entries in the list
            // and still get their call.
            if (visit.start && _SubnodesOnly)
                continue;
            // The list was made beforehand, so a record may be gone by now, for instance through
            // an earlier callback. The walk then goes on with the next node.
            if (!locateKey(visit.key)) {
                IntWarning(QStringLiteral("ExecForAll :  Node nicht gefunden"), this);
                continue;
            }
            _Procedure(ovkSource(), visit.node, visit.key, visit.parentKey, abort);
            // Ends the whole walk, including the start nodes not yet reached.
            if (abort)
                break;
        }
    }
}

void TovkDBTreeList::ExpandToLevel(int _iLevel)
{
    TLevelExpander expander(*this, _iLevel);
    ExecForAll(
        true, true,
        [&expander](TovkDatasource *source, const QModelIndex &node, const QVariant &key, const QVariant &parent,
            bool &abort) { expander.DoExpandToLevel(source, node, key, parent, abort); },
        false, _iLevel);
}

// --- Deleting ------------------------------------------------------------------------------------------------------

// The next sibling, else the previous one, else the parent; nothing for a lone top-level node.
QModelIndex TovkDBTreeList::nodeToFocusAfterDelete(const QModelIndex &node) const
{
    const QModelIndex next = node.siblingAtRow(node.row() + 1);
    if (next.isValid())
        return next;
    const QModelIndex previous = node.siblingAtRow(node.row() - 1);
    return previous.isValid() ? previous : node.parent();
}

void TovkDBTreeList::DoDelEntry(bool _HardDelete)
{
    TovkDatasource *source = ovkSource();
    if (!fovkTreeOptions.testFlag(ovkCanDelete) || !source || !hasRecord()) {
        ShowInfo(QStringLiteral("In diesem Tree ist das Löschen nicht zugelassen"));
        return;
    }
    const QModelIndex current = m_model->currentIndex();
    // Both keys must be read before the deletion, while the node still has its neighbours and
    // parent.
    const QVariant focusKey = m_model->keyOf(nodeToFocusAfterDelete(current));
    const QVariant topKey = m_model->keyOf(TopVisibleNode());
    if (_HardDelete)
        source->Delete(false);
    else
        source->SetDeleted();
    setTopVisibleNode(nodeOfKey(topKey));
    const QModelIndex focus = nodeOfKey(focusKey);
    // No valid index means there was no neighbour or parent, or its key is no longer found; the
    // focus is then left alone.
    if (focus.isValid()) {
        setFocusedNode(focus);
        locateKey(focusKey);
    }
}
