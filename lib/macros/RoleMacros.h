#pragma once

// The role macros: the user's active role, all the user's roles, and the conditions that admit a row assigned to
// the role (or roles) in VIS_S5241 or assigned to no role at all. The role keys come from the log-on and enter the
// SQL only as numbers; anything else gives no value.

#include <QString>

#include <optional>

// nullopt when Name is no role macro; an empty text when the macro gives no value. SQL is the text being expanded
// (its establishment alias is the default alias).
std::optional<QString> roleMacroValue(const QString &Name, const QString &Options, const QString &SQL);
