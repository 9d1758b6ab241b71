#pragma once

// The macros that do something: run a plug-in or a host object, open a document or a file, copy, delete or wait
// for a file, read or write an ini file, start a program. They belong to scripts that the statement runner
// executes: only an expansion with Execute lets them act (and leave "--", so that the rest of their line is an SQL
// comment); any other expansion leaves them in the text untouched. Programs are started with an argument list,
// never through a shell.

#include "lib/macros/MacroSplice.h"

#include <QString>

#include <optional>

// nullopt when Name is no action macro; a value with an empty text when the macro gives none. exec_s30 gives "--"
// also without Execute.
std::optional<MacroValue> actionMacroValue(const QString &Name, const QString &Options, bool Execute);
