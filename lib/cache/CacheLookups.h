#pragma once

// The cached data sets of the user layouts served by the process-wide lookup cache while one exists; without it
// there are none.

// Installs them into the value lookups (once at start, with the other lookup-cache hooks).
void installCacheValueLookups();
