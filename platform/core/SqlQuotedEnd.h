#pragma once

// The quoted stretches of SQL text that every scanner passes over whole: '...' and "..." (a doubled quote stays
// inside) and E'...' (a backslash escapes the character after it as well).

#include <QString>

// The index behind the stretch that the quote at index i opens; the text's length when it is not closed.
qsizetype quotedEnd(const QString &sql, qsizetype i, QChar quote);
// The same for an E'...' literal whose quote is at index i.
qsizetype escapeStringEnd(const QString &sql, qsizetype i);
// Whether the "E" or "e" at index i opens an E'...' literal: a quote follows and it ends no word ("like'a%'").
bool opensEscapeString(const QString &sql, qsizetype i);
