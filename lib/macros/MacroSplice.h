#pragma once

// Macro occurrences replaced in a text. SQL values replace their macro as they are; data values (from records,
// users and ini files) become SQL data wherever the macro stands: inside a string literal with their quotes
// doubled, outside one as a number when they are a number and as a quoted literal otherwise. Either way no
// macro delimiter survives in them, so a value cannot form a macro of its own.

#include <QString>

enum class MacroValueKind { Sql, Data };

// The value one macro gives. StopsExpansion: the macro failed so that the whole text stays as it was.
struct MacroValue {
    QString text;
    MacroValueKind kind = MacroValueKind::Sql;
    bool stopsExpansion = false;
};

// Every occurrence of Open + Body + Close in Text, ignoring case.
QString replaceMacro(const QString &Text, const QString &Open, const QString &Body, const QString &Close,
    const QString &Value, MacroValueKind Kind);
// The plain form "::Body::" and then the block form "<:Body:>".
QString replaceMacroBothForms(const QString &Text, const QString &Body, const QString &Value, MacroValueKind Kind);
// The value as it is spliced at Pos of Text.
QString splicedValue(const QString &Text, qsizetype Pos, const QString &Value, MacroValueKind Kind);
