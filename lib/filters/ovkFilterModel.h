#pragma once

// The filter model: its criteria (case, date, string and compare) and the model that joins them.

#include "lib/filters/CaseFilterCriteria.h"
#include "lib/filters/CompareFilterCriteria.h"
#include "lib/filters/DateFilterCriteria.h"
#include "lib/filters/FilterCriteria.h"
#include "lib/filters/FilterModel.h"
#include "lib/filters/StringFilterCriteria.h"
