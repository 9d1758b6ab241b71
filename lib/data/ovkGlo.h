#pragma once

// The macros of SQL texts, ini texts and edit masks: constants, setters and getters, filter macros and the access
// conditions behind them, action, lookup and role macros, stored SQL parameters, running numbers and large-text
// calls; and the global routines of the unit: the user's ini file, layouts and parameters, the ovk_sys context calls,
// the role object, the establishment library and small helpers.

#include "lib/data/AccessConditions.h"
#include "lib/data/ActionMacros.h"
#include "lib/data/BeaCalls.h"
#include "lib/data/Clob2Str.h"
#include "lib/data/EstablishmentMacros.h"
#include "lib/data/FilterMacros.h"
#include "lib/data/GloConstants.h"
#include "lib/data/GloRoutines.h"
#include "lib/data/LookupMacros.h"
#include "lib/data/MacroHooks.h"
#include "lib/data/PackageContext.h"
#include "lib/data/PluginCalls.h"
#include "lib/data/RoleMacros.h"
#include "lib/data/RoleObjects.h"
#include "lib/data/RunningNumberMacros.h"
#include "lib/data/SqlMacroExpander.h"
#include "lib/data/StoredSqlParams.h"
#include "lib/data/UserIniFile.h"
#include "lib/data/UserLayouts.h"
#include "lib/data/UserParams.h"
