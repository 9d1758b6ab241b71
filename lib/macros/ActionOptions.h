#pragma once

// The options of an action macro made ready for use: constants first, then the getters get_glo_var and
// get_glo_param; whatever else looks like a macro becomes empty, so that an option never starts an action of its own.
// Options are file names and program arguments, no SQL: values go in as they are.

#include <QString>
#include <QStringList>

// Expands Options in place and returns them.
QString expandActionOptions(QString &Options);
// The options split at the commas outside macros, each expanded on its own and trimmed, so that no value can end
// its argument or add one.
QStringList expandedActionArguments(const QString &Options);
