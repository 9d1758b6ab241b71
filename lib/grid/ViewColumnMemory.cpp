/*
 * Carries column state across a model reset in two steps: keep reads the header under the field
 * names set earlier, and restore takes the new names and applies what was kept under them. The
 * names must match the header's sections in number and order, or the state is neither read nor
 * applied.
 */
#include "lib/grid/ViewColumnMemory.h"

#include <QHeaderView>

#include <algorithm>
#include <utility>

void ViewColumnMemory::clear()
{
    m_kept.clear();
    m_fields.clear();
}

void ViewColumnMemory::keep(const QHeaderView &header)
{
    if (header.count() == 0 || header.count() != m_fields.size())
        return;
    m_kept.clear();
    for (int column = 0; column < header.count(); ++column) {
        const bool hidden = header.isSectionHidden(column);
        // A hidden section reports no usable width, so -1 marks it as unknown and restore leaves
        // the size alone.
        if (!m_fields.at(column).isEmpty())
            m_kept.insert(
                m_fields.at(column), { hidden, hidden ? -1 : header.sectionSize(column), header.visualIndex(column) });
    }
}

void ViewColumnMemory::restore(QHeaderView &header, const QStringList &fields)
{
    // Set before the early return, so that the next keep has the names of the present columns even
    // when nothing is restored.
    m_fields = fields;
    if (m_kept.isEmpty() || header.count() != m_fields.size())
        return;
    QList<std::pair<int, int>> order;
    for (int column = 0; column < m_fields.size(); ++column) {
        const auto kept = m_kept.constFind(m_fields.at(column));
        if (m_fields.at(column).isEmpty() || kept == m_kept.cend())
            continue;
        header.setSectionHidden(column, kept->hidden);
        // Sections in other resize modes get their size from the header or the program.
        if (kept->width > 0 && header.sectionResizeMode(column) == QHeaderView::Interactive)
            header.resizeSection(column, kept->width);
        order.append({ kept->visual, column });
    }
    std::sort(order.begin(), order.end());
    // Kept places are closed up: with 0, 3 and 5 left after fields have gone, the columns move to
    // 0, 1 and 2. Going upwards leaves the places already filled as they are.
    for (int visual = 0; visual < order.size(); ++visual)
        header.moveSection(header.visualIndex(order.at(visual).second), visual);
}
