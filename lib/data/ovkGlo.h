#pragma once

// The macros of SQL texts, ini texts and edit masks: constants, setters and getters, filter macros and the access
// conditions behind them, stored SQL parameters, running numbers and large-text calls.

#include "lib/data/AccessConditions.h"
#include "lib/data/Clob2Str.h"
#include "lib/data/EstablishmentMacros.h"
#include "lib/data/FilterMacros.h"
#include "lib/data/GloConstants.h"
#include "lib/data/MacroHooks.h"
#include "lib/data/RunningNumberMacros.h"
#include "lib/data/SqlMacroExpander.h"
#include "lib/data/StoredSqlParams.h"
