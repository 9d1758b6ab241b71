// The grid's commands on its view: sorting, grouping, sums and the auto filter.
#include "lib/grid/ovkDBGrid.h"

bool TovkDBGrid::AutofilterActive() const
{
    return false;
}

void TovkDBGrid::clearAutoFilter() { }

int TovkDBGrid::sourceRowAt(int viewRow) const
{
    return viewRow;
}

bool TovkDBGrid::columnSortedAscending(int) const
{
    return false;
}
