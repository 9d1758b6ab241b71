#pragma once

#include <QList>
#include <QString>

class OraTokens;

// One item of a FROM clause as written: a table with its schema and alias, or a sub-select or function call
// (no table) with its alias.
struct OraFromItem {
    QString schema; // the qualifier as written ("own", "a.b"); empty when none
    QString table; // empty for a sub-select or a function call
    QString alias;

    // The name the statement refers to the item by.
    QString name() const { return alias.isEmpty() ? table : alias; }
};

// The items of the outermost FROM clause: the first FROM outside brackets up to the clause that follows it,
// split at the commas and joins outside brackets. A FROM inside a sub-select never counts, so a sub-select in
// the select list does not decide which table a statement reads.
QList<OraFromItem> outerFromItems(const OraTokens &tokens);
