#pragma once

// What the data grid and the data tree list share, one header per idea.

#include "lib/grid/GridToolPanel.h"
#include "lib/grid/IdFieldLabel.h"
#include "lib/grid/ovkAction.h"
#include "lib/grid/ovkGridOptions.h"
#include "lib/grid/ovkTreeFieldParams.h"
