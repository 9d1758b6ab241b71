#pragma once

// The value lookups of the macros and the cached data sets of the user layouts served by the process-wide lookup
// cache while one exists; without it lookup_value reads by a direct select and there are no cached data sets.

// Installs them into the value lookups (once at start, with the other lookup-cache hooks).
void installCacheValueLookups();
