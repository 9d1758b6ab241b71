/*
 * Keeps one set of hooks, built on first use; installing swaps it whole and returns the old one.
 */
#include "lib/source/DataRequestHooks.h"

#include <utility>

namespace {

DataRequestHooks &installed()
{
    static DataRequestHooks hooks;
    return hooks;
}

} // namespace

DataRequestHooks installDataRequestHooks(DataRequestHooks Hooks)
{
    return std::exchange(installed(), std::move(Hooks));
}

const DataRequestHooks &dataRequestHooks()
{
    return installed();
}
