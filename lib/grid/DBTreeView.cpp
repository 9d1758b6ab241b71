#include "lib/grid/DBTreeView.h"

#include "lib/controls/EventGuard.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>

DBTreeView::DBTreeView(DBTreeViewOwner &owner, QWidget *parent)
    : QTreeView(parent)
    , m_owner(owner)
{
}

void DBTreeView::keyboardSearch(const QString &search)
{
    if (m_incrementalSearch)
        QTreeView::keyboardSearch(search);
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
    if (handled)
        event->accept();
    else
        QTreeView::keyPressEvent(event);
}

void DBTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    runGuarded(
        this, QStringLiteral("TovkDBTreeList.ContextPopup"), [&] { m_owner.treeContextMenu(event->globalPos()); });
    event->accept();
}
