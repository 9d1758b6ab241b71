#pragma once

// The macros of SQL texts, ini texts and edit masks: constants, setters and getters, filter macros and the access
// conditions behind them, action, lookup and role macros, stored SQL parameters, running numbers and large-text
// calls; and the global routines of the unit: the user's ini file, layouts and parameters, the ovk_sys context calls,
// the role object, the establishment library and small helpers.

#include "lib/data/Clob2Str.h"
#include "lib/macros/ActionMacros.h"
#include "lib/macros/BeaCalls.h"
#include "lib/macros/EstablishmentMacros.h"
#include "lib/macros/GloConstants.h"
#include "lib/macros/GloRoutines.h"
#include "lib/macros/LookupMacros.h"
#include "lib/macros/MacroHooks.h"
#include "lib/macros/PluginCalls.h"
#include "lib/macros/RoleMacros.h"
#include "lib/macros/RoleObjects.h"
#include "lib/macros/RunningNumberMacros.h"
#include "lib/macros/SqlMacroExpander.h"
#include "lib/macros/StoredSqlParams.h"
#include "lib/macros/UserIniFile.h"
#include "lib/macros/UserLayouts.h"
#include "lib/macros/UserParams.h"
#include "lib/runlog/PackageContext.h"
#include "lib/source/AccessConditions.h"
#include "lib/source/FilterMacros.h"
