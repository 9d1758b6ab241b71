/*
 * Keeps a tree view within a fixed number of open levels while its owner decides on drags, presses
 * and keys. expandLevels and expandAncestors check the depth themselves with m_opening set; an
 * expansion from elsewhere is checked by the handler of the expanded signal and undone by
 * closeTooDeep. Scrolling and typed search open their way through expandAncestors. Owner calls run
 * inside runGuarded with a result preset to false, so a call that fails counts as declined, and
 * declined mouse presses and keys go on to Qt's handling.
 */
#include "lib/grid/DBTreeView.h"

#include "lib/controls/EventGuard.h"
#include "lib/foundation/qzvMessages.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>

DBTreeView::DBTreeView(DBTreeViewOwner &owner, QWidget *parent)
    : QTreeView(parent)
    , m_owner(owner)
{
    // However else a node was opened (a click, a key), one too deep is closed again.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        // The closing is queued so that the view first finishes the expansion it is signalling.
        // The persistent index follows the node if rows move before the call runs, and turns
        // invalid if the node is removed.
        if (!m_opening && !mayOpen(index))
            QMetaObject::invokeMethod(
                this, [this, node = QPersistentModelIndex(index)] { closeTooDeep(node); }, Qt::QueuedConnection);
    });
}

namespace {

void tellTooDeep()
{
    ShowInfo(QStringLiteral("Der Baum hat mehr als %1 Ebenen. Tiefere Ebenen können nicht geöffnet werden.")
                 .arg(DBTreeView::MaxOpenLevels));
}

} // namespace

int DBTreeView::levelOf(const QModelIndex &index) const
{
    // Top-level nodes are level 0 and an invalid index gives -1. The deepest level that can be
    // shown is thus 999, and mayOpen lets nodes up to level 998 open.
    int level = -1;
    for (QModelIndex node = index; node.isValid(); node = node.parent())
        ++level;
    return level;
}

void DBTreeView::closeTooDeep(const QModelIndex &index)
{
    // Checked afresh because the node may have been removed, moved higher or closed since the call
    // was queued.
    if (!index.isValid() || mayOpen(index) || !isExpanded(index))
        return;
    collapse(index);
    runGuarded(this, QStringLiteral("TovkDBTreeList.Expanded"), [] { tellTooDeep(); });
}

bool DBTreeView::expandLevels(const QModelIndex &root)
{
    if (!model())
        return true;
    QList<QModelIndex> level;
    // Children hang on the node of column 0, so an index from another column is first moved there.
    if (root.isValid())
        level.append(root.siblingAtColumn(0));
    else
        for (int row = 0; row < model()->rowCount(); ++row)
            level.append(model()->index(row, 0));
    int depth = root.isValid() ? levelOf(root) : 0;
    // With a layout pending the view only notes each opened node, and lays them out once at the end.
    scheduleDelayedItemsLayout();
    // Keeps the expanded handler from checking each node again; the old value comes back however
    // the method is left.
    const QScopedValueRollback<bool> opening(m_opening, true);
    bool whole = true;
    while (!level.isEmpty() && whole) {
        QList<QModelIndex> next;
        for (const QModelIndex &node : std::as_const(level)) {
            if (!model()->hasChildren(node))
                continue;
            // All nodes in level share one depth, so the first one with children at depth 999
            // settles it: none of them may open, and the search ends. Leaves at that depth are
            // passed over above and do not count as too deep.
            if (depth >= MaxOpenLevels - 1) {
                whole = false;
                break;
            }
            expand(node);
            for (int row = 0; row < model()->rowCount(node); ++row)
                next.append(model()->index(row, 0, node));
        }
        level = std::move(next);
        ++depth;
    }
    executeDelayedItemsLayout();
    if (!whole)
        tellTooDeep();
    return whole;
}

bool DBTreeView::expandAncestors(const QModelIndex &index)
{
    QList<QModelIndex> ancestors;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        ancestors.prepend(parent);
    // A node on level n has n ancestors. With 999 of them all are opened and the node can be
    // shown; with 1000 the result is false, yet the upper 999 have still been opened.
    const bool shown = ancestors.size() < MaxOpenLevels;
    const QScopedValueRollback<bool> opening(m_opening, true);
    for (qsizetype i = 0; i < ancestors.size() && i < MaxOpenLevels - 1; ++i)
        if (!isExpanded(ancestors.at(i)))
            expand(ancestors.at(i));
    return shown;
}

void DBTreeView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // Qt's own scrolling opens the ancestors from the bottom up, which lays out every open level below the top at
    // once; it opens none while dragging or when nodes may not be opened, and then neither does this.
    if (index.isValid() && state() == NoState && itemsExpandable() && !expandAncestors(index))
        return;
    QTreeView::scrollTo(index, hint);
}

QModelIndex DBTreeView::nextInTreeOrder(const QModelIndex &index) const
{
    const QAbstractItemModel *nodes = model();
    const QModelIndex node = index.siblingAtColumn(0);
    if (nodes->rowCount(node) > 0)
        return nodes->index(0, index.column(), node);
    // Without children the way leads to the next sibling, or to that of the nearest ancestor that
    // has one. Behind the last node of the tree the climb runs out and the search wraps to the
    // first row.
    for (QModelIndex at = node; at.isValid(); at = at.parent()) {
        const QModelIndex parent = at.parent();
        if (at.row() + 1 < nodes->rowCount(parent))
            return nodes->index(at.row() + 1, index.column(), parent);
    }
    return nodes->index(0, index.column());
}

void DBTreeView::keyboardSearch(const QString &search)
{
    // Qt's own search goes over the open nodes only and would miss every node below a collapsed one.
    if (!m_incrementalSearch || !model() || search.isEmpty())
        return;
    // Typing "a" and then "b" within the input interval searches for "ab"; after a longer pause
    // the "b" starts a new text.
    const bool adding = m_searchTyped.isValid() && !m_searchTyped.hasExpired(QApplication::keyboardInputInterval());
    m_searchText = adding ? m_searchText + search : search;
    m_searchTyped.start();
    const QModelIndex current = currentIndex();
    // A new text starts after the current node; a longer one may stay on it.
    const QModelIndex first = current.isValid() ? (adding ? current : nextInTreeOrder(current)) : model()->index(0, 0);
    if (!first.isValid())
        return;
    QModelIndex at = first;
    do {
        // Matching nodes too deep to be shown are passed over and the search goes on, so
        // expandAncestors succeeds for the node found.
        if (at.data(Qt::DisplayRole).toString().startsWith(m_searchText, Qt::CaseInsensitive)
            && levelOf(at) < MaxOpenLevels) {
            // When the longer text still fits the current node, nothing is opened or selected.
            if (at != current && expandAncestors(at))
                setCurrentIndex(at);
            return;
        }
        // Since the order wraps around, coming back to first means that the whole tree was
        // searched without a match.
        at = nextInTreeOrder(at);
    } while (at.isValid() && at != first);
}

void DBTreeView::dragAt(QDragMoveEvent *event)
{
    bool accepted = false;
    runGuarded(this, QStringLiteral("TovkDBTreeList.DragOver"), [&] { accepted = m_owner.treeDragMove(event); });
    if (accepted)
        event->acceptProposedAction();
    else
        event->ignore();
}

void DBTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    dragAt(event);
}

void DBTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    dragAt(event);
}

void DBTreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    QTreeView::dragLeaveEvent(event);
    runGuarded(this, QStringLiteral("TovkDBTreeList.EndDrag"), [&] { m_owner.treeDragEnded(); });
}

void DBTreeView::dropEvent(QDropEvent *event)
{
    runGuarded(this, QStringLiteral("TovkDBTreeList.DragDrop"), [&] { m_owner.treeDrop(event); });
    // Guarded separately from the drop, so the owner hears of the end even when treeDrop failed.
    runGuarded(this, QStringLiteral("TovkDBTreeList.EndDrag"), [&] { m_owner.treeDragEnded(); });
    // The owner wrote the move into the data; the view must not move anything itself.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

bool DBTreeView::ownerTakes(QMouseEvent *event)
{
    bool taken = false;
    runGuarded(this, QStringLiteral("TovkDBTreeList.MouseDown"), [&] { taken = m_owner.treeMousePress(event); });
    return taken;
}

void DBTreeView::mousePressEvent(QMouseEvent *event)
{
    if (!ownerTakes(event))
        QTreeView::mousePressEvent(event);
}

void DBTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!ownerTakes(event))
        QTreeView::mouseDoubleClickEvent(event);
}

void DBTreeView::keyPressEvent(QKeyEvent *event)
{
    bool handled = false;
    runGuarded(this, QStringLiteral("TovkDBTreeList.KeyDown"), [&] { handled = m_owner.treeKeyPress(event); });
    if (handled) {
        event->accept();
    } else if (event->key() == Qt::Key_Asterisk && currentIndex().isValid()) {
        // Qt's own "open everything below" lays the levels out by recursion.
        runGuarded(this, QStringLiteral("TovkDBTreeList.KeyDown"), [&] { expandLevels(currentIndex()); });
        event->accept();
    } else {
        QTreeView::keyPressEvent(event);
    }
}

void DBTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    runGuarded(
        this, QStringLiteral("TovkDBTreeList.ContextPopup"), [&] { m_owner.treeContextMenu(event->globalPos()); });
    event->accept();
}

void DBTreeView::setGridLines(bool on)
{
    if (on == m_gridLines)
        return;
    // The lines are painted in drawRow, so the visible rows must be repainted for the change to
    // show.
    m_gridLines = on;
    viewport()->update();
}

void DBTreeView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QTreeView::drawRow(painter, option, index);
    if (!m_gridLines)
        return;
    const QRect row = option.rect;
    painter->save();
    // The style hint returns the colour as an integer, which is read here as an RGBA value.
    painter->setPen(QColor::fromRgba(unsigned(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this))));
    painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    for (int section = 0; section < header()->count(); ++section) {
        if (header()->isSectionHidden(section))
            continue;
        // The last pixel inside the section: one at position 100 with width 50 gets its line at
        // 149. Viewport positions already include horizontal scrolling.
        const int right = header()->sectionViewportPosition(section) + header()->sectionSize(section) - 1;
        painter->drawLine(right, row.top(), right, row.bottom());
    }
    painter->restore();
}
