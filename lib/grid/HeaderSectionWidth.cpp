/*
 * A visible section's size is returned directly; a hidden one is shown, measured and hidden again,
 * so its visibility ends as it began.
 */
#include "lib/grid/HeaderSectionWidth.h"

#include <QHeaderView>

int headerSectionWidth(QHeaderView &Header, int Section)
{
    if (!Header.isSectionHidden(Section))
        return Header.sectionSize(Section);
    const bool updates = Header.updatesEnabled();
    Header.setUpdatesEnabled(false);
    Header.showSection(Section);
    const int width = Header.sectionSize(Section);
    Header.hideSection(Section);
    // A caller that had already switched updates off gets them back off.
    Header.setUpdatesEnabled(updates);
    return width;
}
