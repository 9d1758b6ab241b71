#pragma once

// Macro occurrences replaced in a text. SQL values (written by the statement's author or configured as SQL)
// replace their macro as they are; data values (from records, users, staged rows and ini files) become SQL data
// wherever the macro stands, as the SQL lexer sees the place: inside a string literal with their quotes doubled,
// inside a quoted name with its double quotes doubled, inside a comment or hint unable to end it, anywhere else as
// a number when they are a number and as a quoted literal otherwise. No macro delimiter survives in them, so a
// value cannot form a macro of its own. Inside the options of an action macro a data value is an argument, no SQL.

#include <QString>

#include <functional>
#include <optional>

// Argument: a data value that enters a parameter text of "name=value" lines (the lines of a plug-in call), no SQL.
enum class MacroValueKind { Sql, Data, Argument };

// The value one macro gives. StopsExpansion: the macro failed so that the whole text stays as it was.
struct MacroValue {
    QString text;
    MacroValueKind kind = MacroValueKind::Sql;
    bool stopsExpansion = false;
};

// A value read from data, or, when it is empty and Default is not blank, the default as the statement's author
// wrote it.
MacroValue dataOrDefault(const QString &Value, const QString &Default);

// An occurrence of a macro at Pos of Text that stays as it is.
using MacroLeft = std::function<bool(const QString &Text, qsizetype Pos)>;

// Every occurrence of Open + Body + Close in Text, ignoring case, but those that Left keeps.
QString replaceMacro(const QString &Text, const QString &Open, const QString &Body, const QString &Close,
    const QString &Value, MacroValueKind Kind, const MacroLeft &Left = {});
// The plain form "::Body::" and then the block form "<:Body:>".
QString replaceMacroBothForms(
    const QString &Text, const QString &Body, const QString &Value, MacroValueKind Kind, const MacroLeft &Left = {});
// The value as it is spliced at Pos of Text; nullopt when it cannot go there safely and the macro stays.
std::optional<QString> splicedValue(const QString &Text, qsizetype Pos, const QString &Value, MacroValueKind Kind);
