/*
 * Keeps one process-wide set of functions, which is swapped as a whole, the former set going back
 * to the caller.
 */
#include "lib/cache/ValueLookups.h"

#include <utility>

namespace {

ValueLookups &installed()
{
    static ValueLookups lookups;
    return lookups;
}

} // namespace

ValueLookups installValueLookups(ValueLookups Lookups)
{
    return std::exchange(installed(), std::move(Lookups));
}

bool hasCachedDataSets()
{
    const ValueLookups &lookups = installed();
    // Without a hasCachedDataSets function, an installed attach function is enough.
    return lookups.attachCachedDataSet && (!lookups.hasCachedDataSets || lookups.hasCachedDataSets());
}

const ValueLookups &valueLookups()
{
    return installed();
}
