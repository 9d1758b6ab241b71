#pragma once

// The value of one macro in the second pass of the expander: the value macros of the log-on, the filter macros,
// the getters and the field of a data source. Getters and fields give data (from users, ini files and records);
// the rest gives SQL.

#include "lib/data/MacroSplice.h"

#include <QString>

#include <optional>

class TovkDatasource;

struct MacroValue {
    QString text;
    MacroValueKind kind = MacroValueKind::Sql;
};

// GetConfig gives the configured text as it is; the expander expands it. nullopt when Name matches no macro; a value
// with an empty text when the macro gives none. SQL is the text being expanded (its establishment alias matters to the
// filter macros).
std::optional<MacroValue> macroValue(
    const QString &Name, const QString &Options, const QString &SQL, TovkDatasource *DataSource, bool ReplaceValues);
