/*
 * Keeps the rows whose display texts are allowed by the column filters and hands their source row
 * numbers to the base class. The setters change the filter state and call refresh, while rebuild
 * works out the rows from that state. Offered and tested texts are both read from the source's
 * display role, so a text from distinctTexts matches in accepts.
 */
#include "lib/grid/GridAutoFilterProxy.h"

#include "lib/grid/GridSortKeys.h"
#include "platform/core/GermanCollator.h"

#include <QApplication>
#include <QCollator>
#include <QHash>
#include <QStyle>

#include <algorithm>

GridAutoFilterProxy::GridAutoFilterProxy(QObject *parent)
    : GridRowProxy(parent)
{
}

void GridAutoFilterProxy::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    refresh();
}

// Replaces the column's earlier set. An empty list is stored as an empty set, which allows no
// text, so an active filter then hides every row; lifting the filter takes clearColumnFilter or
// clearAll.
void GridAutoFilterProxy::setColumnFilter(int column, const QStringList &allowedTexts)
{
    m_filters.insert(column, QSet<QString>(allowedTexts.begin(), allowedTexts.end()));
    refresh();
}

void GridAutoFilterProxy::clearColumnFilter(int column)
{
    if (m_filters.remove(column) > 0)
        refresh();
}

void GridAutoFilterProxy::clearAll()
{
    m_filters.clear();
    refresh();
}

QStringList GridAutoFilterProxy::columnFilter(int column) const
{
    QStringList texts = m_filters.value(column).values();
    // A set has no fixed order, so the texts are sorted to give the same list each time.
    std::sort(texts.begin(), texts.end(),
        [](const QString &a, const QString &b) { return GermanCollator().compare(a, b) < 0; });
    return texts;
}

QMap<int, QStringList> GridAutoFilterProxy::columnFilters() const
{
    QMap<int, QStringList> filters;
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it)
        filters.insert(it.key(), columnFilter(it.key()));
    return filters;
}

void GridAutoFilterProxy::setButtonsShown(bool shown)
{
    if (shown == m_buttonsShown)
        return;
    m_buttonsShown = shown;
    // With no columns the last section would be -1; qMax keeps it at 0.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, qMax(columnCount() - 1, 0));
}

QVariant GridAutoFilterProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (m_buttonsShown && orientation == Qt::Horizontal && role == Qt::DecorationRole) {
        // The filtered icon marks filters in force: while the proxy is inactive, a column with a
        // stored filter shows the plain arrow.
        const bool filtered = m_active && m_filters.contains(section);
        return QApplication::style()->standardIcon(filtered ? QStyle::SP_FileDialogDetailedView : QStyle::SP_ArrowDown);
    }
    return GridRowProxy::headerData(section, orientation, role);
}

QStringList GridAutoFilterProxy::distinctTexts(int column) const
{
    // Each text with the value it shows: numbers and dates are offered in the order of their values, as a sort of the
    // column puts them, texts in the grid's German order.
    QHash<QString, QVariant> seen;
    // Reads the source rows, not the shown ones, so texts hidden by the present filter can still
    // be chosen. Without a source the list is empty.
    const QAbstractItemModel *model = source();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QModelIndex cell = model->index(row, column);
        const QString text = cell.data(Qt::DisplayRole).toString();
        // Rows sharing a text are represented by the value of the first of them.
        if (!seen.contains(text))
            seen.insert(text, cell.data(GridValueRole()));
    }
    QStringList texts = seen.keys();
    const QCollator &collator = GermanCollator();
    std::sort(texts.begin(), texts.end(), [&](const QString &a, const QString &b) {
        int c = GridColumnKeys::compareValues(seen.value(a), seen.value(b));
        if (c == 0)
            c = collator.compare(a, b);
        // Different texts can tie in both comparisons. The plain string comparison then settles
        // their order, which the hash would otherwise leave to chance.
        return c != 0 ? c < 0 : a < b;
    });
    return texts;
}

// Columns combine with "and", the texts of one column with "or". If column 1 allows "A" and "B"
// and column 3 allows "x", a row with "B" and "x" passes and one with "B" and "y" does not. The
// source must be set, which rebuild checks first.
bool GridAutoFilterProxy::accepts(int sourceRow) const
{
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it)
        if (!it.value().contains(source()->index(sourceRow, it.key()).data(Qt::DisplayRole).toString()))
            return false;
    return true;
}

void GridAutoFilterProxy::rebuild()
{
    if (!m_active || m_filters.isEmpty() || !source()) {
        passThrough();
        return;
    }
    std::vector<int> shown;
    const int rows = source()->rowCount();
    for (int row = 0; row < rows; ++row)
        if (accepts(row))
            shown.push_back(row);
    setRows(std::move(shown));
}
