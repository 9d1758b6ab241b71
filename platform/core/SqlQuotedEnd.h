#pragma once

// The stretches of SQL text that every scanner passes over whole: '...' and "..." (a doubled quote stays inside),
// E'...' (a backslash escapes the character after it as well) and "--" comments.

#include <QString>

// The index behind the stretch that the quote at index i opens; the text's length when it is not closed.
qsizetype quotedEnd(const QString &sql, qsizetype i, QChar quote);
// The same for an E'...' literal whose quote is at index i.
qsizetype escapeStringEnd(const QString &sql, qsizetype i);
// A character of an SQL word (a name or keyword): a letter, a digit, "_", "$" or "#".
bool isSqlWordChar(QChar ch);
// Whether the "E" or "e" at index i opens an E'...' literal: a quote follows and it ends no word ("like'a%'").
bool opensEscapeString(const QString &sql, qsizetype i);
// The index of the line break that ends the "--" comment at index i, or the text's length: the server ends it at a
// carriage return too, and some texts join their lines with CR alone.
qsizetype lineCommentEnd(const QString &sql, qsizetype i);
