#pragma once

// The value of one macro in the second pass of the expander: the value macros of the log-on, the filter macros,
// the getters, the field of a data source, the action, lookup and role macros. Getters, fields and lookups give data
// (from users, ini files and records), or their default as the statement's author wrote it; GetConfig gives the
// configured text, which is SQL; the rest gives SQL.

#include "lib/macros/MacroSplice.h"

#include <QString>

#include <optional>

class TovkDatasource;

// GetConfig and get_sql give their texts as they are; the expander expands them. nullopt when Name matches no
// macro; a value with an empty text when the macro gives none. SQL is the text being expanded (its establishment
// alias matters to the filter and role macros); Body the macro's body as written; Execute lets action macros act.
std::optional<MacroValue> macroValue(const QString &Name, const QString &Options, const QString &Body,
    const QString &SQL, TovkDatasource *DataSource, bool ReplaceValues, bool Execute);
