#pragma once

// The macro expander and the large-text conversion installed into the data requests' seam. The data requests sit
// below the expander (which reads stored parameters through them), so the program installs it once at start.

#include "lib/source/DataRequestHooks.h"

// Installs both into the current hooks and returns the hooks installed before; running-number macros then draw
// from the number table on the default connection.
DataRequestHooks installMacroHooks();
