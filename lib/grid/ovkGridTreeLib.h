#pragma once

// What the data grid and the data tree list share, one header per idea.

#include "lib/grid/ovkGridOptions.h"
