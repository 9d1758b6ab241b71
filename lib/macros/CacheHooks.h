#pragma once

// The lookup cache installed where the units below it look for one: the client data set's lookup, the check of
// the establishment macros and the global cache reset of the single statements. Installed once at start by the
// host program and by the plug-in frame.

#include "lib/source/DataRequestHooks.h"

// Installs the three and returns the data-request hooks installed before; the cache reset runs the reset installed
// before it after emptying the global lookup cache.
DataRequestHooks installLookupCacheHooks();
