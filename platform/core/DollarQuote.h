#pragma once

// PostgreSQL's dollar-quoted bodies ($$ ... $$, $tag$ ... $tag$), which every scanner of SQL text skips as a whole.

#include <QString>

// A letter, digit, "_" or "$": a character that can stand inside an SQL name.
bool isIdentifierChar(QChar ch);
// When a dollar quote ($$ or $tag$) opens at index i (0-based): the index behind its closing delimiter, or the
// text's length when it is not closed. -1 when no dollar quote opens there. Inside a name ("v$session") or before
// a digit ("$1") a dollar sign opens nothing.
qsizetype dollarQuoteEnd(const QString &text, qsizetype i);
