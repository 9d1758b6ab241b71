/*
 * Stores the two row-visibility switches and, while the standard fields are enabled, has the data
 * source synchronise its filters.
 */
#include "lib/data/ovkStandardFieldParams.h"

#include "lib/data/ovkDatasource.h"

void TovkStandardFieldParams::setShowDeleted(bool Value)
{
    fShowDeleted = Value;
    if (fEnabled && fDataSource)
        fDataSource->FilterSync();
}

void TovkStandardFieldParams::setShowInactive(bool Value)
{
    fShowInactive = Value;
    if (fEnabled)
        fDataSource->FilterSync();
}
