#pragma once

// The options of an action macro made ready for use: constants first, then the getters get_glo_var and
// get_glo_param; whatever else looks like a macro becomes empty, so that an option never starts an action of its own.

#include <QString>

// Expands Options in place and returns them.
QString expandActionOptions(QString &Options);
