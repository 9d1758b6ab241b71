#pragma once

// The filter macros of SQL texts (GLO_Zb_Filter, GLO_Fb_Filter, Deleted_Filter, ...): each names a condition of
// the access rules and takes its options as "key=value" items.

#include <QString>

#include <optional>

// The value of the filter macro Name with Options inside SQL; nullopt when Name is no filter macro, an empty
// text when the macro gives no value. Check_Abmeldung_Filter acts only with ReplaceValues.
std::optional<QString> filterMacroValue(
    const QString &Name, const QString &Options, const QString &SQL, bool ReplaceValues);

// The current user's function-area letters of a level letter ("B" user, "M" menu, "O" object, "D" data; any case)
// for the access kind Access (TovkFBAccess); empty for another letter or without context.
QString functionRights(const QString &Level, int Access);

// The alias of a macro's "key=value" options: the option alias, else the establishment alias of SQL (may be empty);
// nullopt when it is no plain name.
std::optional<QString> macroAlias(const QString &Options, const QString &SQL);
