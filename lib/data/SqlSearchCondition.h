#pragma once

// The search condition of a list: one search text compared with several fields, joined by " OR ".

#include <QString>

// Fields is a ";"-list; a field without "." gets Alias, else the alias or name of the statement's first table, in
// front. A SearchText whose only "." is its last character is compared exactly; otherwise it becomes a LIKE
// pattern ("?" one character, runs of "#", "%", "*" any text), with Like followed by "%". With OnlyCondition the
// bracketed condition alone is the result, otherwise the statement with the condition added. Nothing is built for
// a blank search text or a single wildcard.
void sql_search_condition(const QString &SQL, const QString &Fields, const QString &SearchText, const QString &Alias,
    bool Like, bool Upper, bool OnlyCondition, QString &Result);
