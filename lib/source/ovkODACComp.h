#pragma once

// The direct query classes and the loader of a framework connection.

#include "lib/source/ovkDirectDataset.h"
#include "lib/source/ovkODACQuery.h"
#include "lib/source/ovkOraLoader.h"
