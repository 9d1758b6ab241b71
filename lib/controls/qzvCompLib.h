#pragma once

// The component and form helpers that forms and controls of every subsystem use, gathered under the unit's name;
// each concept lives in its own header.

#include "lib/controls/CompanionAccess.h" // the edit companion of any control by its keys
#include "lib/controls/ComponentFinding.h" // components, forms, frames, parents and tab order
#include "lib/controls/ControlFocus.h" // shown, focusable, focus and the active control
#include "lib/controls/ControlState.h" // enabling, visibility and colours
#include "lib/controls/FormPlacement.h" // window placement kept per user
#include "lib/controls/FormSettings.h" // connection, flat buttons and pages, properties from a text, details
#include "lib/controls/PopupMenus.h" // popup menus built and searched at run time
