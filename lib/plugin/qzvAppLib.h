#pragma once

// The application helpers around the data layer: throw-away data sources, one-value lookups, record counts,
// deletion by query, date conditions and environment variables in configuration texts. Each idea has a header of
// its own.

#include "lib/data/ConfigEnvironment.h"
#include "lib/data/SqlConditions.h"
#include "lib/source/DeleteBySql.h"
#include "lib/source/SqlRecordCount.h"
#include "lib/source/SqlValueLookups.h"
#include "lib/source/ThrowAwayDataSource.h"
