/*
 * Sets origins as bits of one mask and gives typed access to the filter items.
 */
#include "lib/source/ovkFilterItem.h"

TFilterOriginSet::TFilterOriginSet(std::initializer_list<TFilterOrigin> Origins)
{
    for (TFilterOrigin origin : Origins)
        m_bits |= bit(origin);
}

TovkFilterItemList::TovkFilterItemList()
{
    setOwnsObjects(true);
}

TovkFilterItem *TovkFilterItemList::getFilterItem(int Index) const
{
    // The cast is unchecked: nothing but TovkFilterItem objects may be stored in this list.
    return static_cast<TovkFilterItem *>(Objects(Index));
}

void TovkFilterItemList::putFilterItem(int Index, TovkFilterItem *Item)
{
    setObjects(Index, Item);
}
