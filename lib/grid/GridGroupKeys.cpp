/*
 * Opens and closes groups from the keyboard by filtering the view's events before the view handles
 * them. A key press is taken only if it is one of the four keys and the current row is a group
 * row.
 */
#include "lib/grid/GridGroupKeys.h"

#include "lib/controls/EventGuard.h"
#include "lib/grid/ovkDBGrid.h"

#include <QKeyEvent>
#include <QTableView>

namespace {

// Open (1), close (0) or neither (-1).
int expandingOf(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Right:
    case Qt::Key_Plus:
        return 1;
    case Qt::Key_Left:
    case Qt::Key_Minus:
        return 0;
    default:
        return -1;
    }
}

} // namespace

GridGroupKeys::GridGroupKeys(TovkDBGrid *grid)
    : QObject(grid)
    , m_grid(grid)
{
    // The grid must have its view by now.
    grid->view()->installEventFilter(this);
}

bool GridGroupKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const int expanding = expandingOf(*static_cast<QKeyEvent *>(event));
    const int row = m_grid->view()->currentIndex().row();
    if (expanding < 0 || !m_grid->isGroupRow(row))
        return QObject::eventFilter(watched, event);
    runGuarded(m_grid, QStringLiteral("TovkDBGrid.groupKey"), [&] { m_grid->setGroupExpanded(row, expanding == 1); });
    // Returned even when the group already stands as asked, so that the view does not move the
    // current cell as well.
    return true;
}
