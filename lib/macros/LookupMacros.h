#pragma once

// The macros that read the database: matchd and lookup (a value of a table by its key), lookup_sql (a field of the
// first row of a statement), get_sql (the stored SQL of a report data set) and upper. Key values are bound, never
// written into the statement; table and field names must be plain names. Values read are data.

#include "lib/macros/MacroSplice.h"

#include <QString>

#include <optional>

// nullopt when Name is no lookup macro; a value with an empty text when the macro gives none. Body is the macro's
// body as written (for get_sql's messages). get_sql gives the stored text as it is (the expander expands it) and
// stops the expansion when its two keys belong to different reports or the text is not found.
std::optional<MacroValue> lookupMacroValue(const QString &Name, const QString &Options, const QString &Body);

// The options of a lookup macro: split at the commas outside brackets and quotes, each trimmed.
QStringList lookupOptions(const QString &Options);
