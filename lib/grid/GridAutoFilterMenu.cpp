/*
 * Turns a left press on a column header's filter button into a menu built afresh from the grid's
 * current filter values. Header events come in through an event filter, the press position is
 * resolved to a model column, and the menu entries call back into the grid. The grid holds the
 * filters, so no filter state is kept here.
 */
#include "lib/grid/GridAutoFilterMenu.h"

#include "lib/controls/EventGuard.h"
#include "lib/grid/ovkDBGrid.h"

#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>

namespace {

// The header's decoration (the filter button) sits at the left of the section.
constexpr int BUTTON_WIDTH = 20;
const QString ALL_VALUES = QStringLiteral("(Alle)");
const QString BLANK_VALUE = QStringLiteral("(Leer)");

} // namespace

GridAutoFilterMenu::GridAutoFilterMenu(TovkDBGrid *grid)
    : QObject(grid)
    , m_grid(grid)
{
    // A header is a scroll area, so its mouse events arrive at the viewport; the positions handled
    // below are therefore in viewport coordinates.
    grid->view()->horizontalHeader()->viewport()->installEventFilter(this);
}

QMenu *GridAutoFilterMenu::menuFor(int column, QWidget *parent) const
{
    auto *menu = new QMenu(parent);
    TovkDBGrid *grid = m_grid;
    // The handler runs after this method has returned, so it captures grid and column by value;
    // with the menu as context it ends with the menu.
    QObject::connect(menu->addAction(ALL_VALUES), &QAction::triggered, menu, [grid, column] {
        runGuarded(grid, QStringLiteral("TovkDBGrid.autoFilter"), [&] { grid->clearColumnFilter(column); });
    });
    const QStringList allowed = grid->columnFilters().value(column);
    for (const QString &value : grid->columnFilterChoices(column)) {
        // An ampersand of the value is shown, not taken as the entry's mnemonic.
        QAction *action
            = menu->addAction(value.isEmpty() ? BLANK_VALUE : QString(value).replace(u'&', QStringLiteral("&&")));
        action->setCheckable(true);
        action->setChecked(allowed.contains(value));
        // The handler takes the raw value, not the entry's text: a blank cell filters by the empty
        // text, and "A&B" is not passed on as "A&&B".
        QObject::connect(action, &QAction::triggered, menu, [grid, column, value] {
            runGuarded(
                grid, QStringLiteral("TovkDBGrid.autoFilter"), [&] { grid->setColumnFilter(column, { value }); });
        });
    }
    return menu;
}

// Gives the model column whose button lies at the position, or -1. For a section starting at x
// 100, x 119 still hits the button and x 120 does not.
int GridAutoFilterMenu::buttonColumnAt(const QPoint &position) const
{
    const QHeaderView *header = m_grid->view()->horizontalHeader();
    const int column = header->logicalIndexAt(position);
    if (column < 0 || position.x() - header->sectionViewportPosition(column) >= BUTTON_WIDTH)
        return -1;
    return column;
}

bool GridAutoFilterMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress || !m_grid->isAutoFilterOn())
        return QObject::eventFilter(watched, event);
    const auto *press = static_cast<QMouseEvent *>(event);
    const int column = buttonColumnAt(press->position().toPoint());
    if (column < 0 || press->button() != Qt::LeftButton)
        return QObject::eventFilter(watched, event);
    runGuarded(m_grid, QStringLiteral("TovkDBGrid.autoFilterButton"), [&] {
        QMenu *menu = menuFor(column, m_grid);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(press->globalPosition().toPoint());
    });
    // Reporting the press as handled keeps it from the header, which would otherwise take it as a
    // click on the section.
    return true;
}
