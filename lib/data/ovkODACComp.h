#pragma once

// The direct query classes and the loader of a framework connection.

#include "lib/data/ovkDirectDataset.h"
#include "lib/data/ovkODACQuery.h"
#include "lib/data/ovkOraLoader.h"
