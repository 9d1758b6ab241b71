#pragma once

// The one place where values become SQL text. Everything that puts a value into an SQL text instead of
// binding it goes through these helpers.

#include <QString>

// The value as an SQL string literal: enclosed in single quotes, every quote doubled. The macro layer reads
// "::", "<:" and ":>" anywhere in a statement, inside literals too; where the value holds such a pair the
// literal is split between its two characters and joined again with "||", so that no macro can form.
QString sqlQuoted(const QString &value);

// A LIKE pattern as an SQL string literal (sqlQuoted). The server reads a backslash in a pattern as the escape of
// the character after it, where Oracle's LIKE has no escape of its own; doubled, a backslash stands for itself.
QString sqlLikeQuoted(const QString &pattern);

// The name as a quoted SQL identifier: enclosed in double quotes, every double quote doubled. The name keeps its
// case and may hold any character.
QString sqlQuotedIdentifier(const QString &name);
// The name a quoted identifier (as the lexer gives it, quotes included) stands for: the enclosing quotes taken off,
// every doubled quote made single.
QString sqlUnquotedIdentifier(const QString &quoted);

// True when the trimmed text is a plain decimal number: optional sign, digits with an optional "." and an
// optional exponent.
bool sqlIsNumber(const QString &text);
// The trimmed number text; raises EovkException when it is no number.
QString sqlNumber(const QString &text);

// True when the name matches [A-Za-z_][A-Za-z0-9_$#.]*.
bool sqlIsIdentifier(const QString &name);
// The name unchanged; raises EovkException when it is no identifier.
QString sqlIdentifier(const QString &name);
