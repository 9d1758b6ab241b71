#pragma once

// SQL statements edited as text, without a full parser: the clauses behind select, from, where, group by and
// order by at the statement's outermost level, the tables and aliases of the from-clause, and a condition added
// to the where-clause or a list put in place of the select list. Positions are 1-based. Hint comments
// "/*#TABLE=...*/" and "/*#ALIAS=...*/" override the table and alias found in the text.
//
// The edits splice at the clause that was found, never at another place where the same text appears (a
// sub-select, a column whose name is part of "select").

#include <QString>

// The statement prepared for reading its clauses: the dialect sections of the default connection applied
// (ApplyDialect), comments removed with hints kept (StripComments).
QString sql_prepared(const QString &SQL, bool ApplyDialect, bool StripComments);

// The trimmed clause behind Keyword of the prepared statement.
void sql_clause(const QString &SQL, const QString &Keyword, bool ApplyDialect, bool StripComments, QString &Text);
// The clause behind Keyword without preparation: Pos is the 1-based position behind the keyword and Len the
// clause's length up to the next clause; both 0 when there is none. For "into", "update" and "table" the clause
// is the word behind the keyword, with Pos and Len 0.
void sql_clause_of(const QString &SQL, const QString &Keyword, int &Pos, QString &Text, int &Len);

// The table of the Index-th (1-based) item of the from-clause; "schema.table" gives "table" unless KeepSchema.
void sql_table_name(const QString &SQL, int Index, bool KeepSchema, QString &Name);
// The alias of the Index-th table; with FallbackToTable the whole item when it has none.
void sql_table_alias(const QString &SQL, int Index, bool FallbackToTable, QString &Alias);
// The alias under which Table stands in the from-clause; with FallbackToTable the table when it has none.
void sql_alias_of_table(const QString &SQL, const QString &Table, bool FallbackToTable, QString &Alias);
// Text stands as a whole word in the select list.
bool sql_select_has(const QString &SQL, const QString &Text);

// Adds Condition to the where-clause: an existing clause is bracketed when it holds an "or" and joined with
// " and ", a missing one is inserted before group by or order by. A text without "select" is taken for a
// condition and gets " and " Condition.
void sql_add_where(const QString &SQL, const QString &Condition, bool StripComments, QString &Result);
// Puts Condition in place of the where-clause, or adds it when the clause is empty.
void sql_replace_where(const QString &SQL, const QString &Condition, QString &Result);
// Puts NewList in place of the select list.
void sql_replace_select(const QString &SQL, const QString &NewList, QString &Result);
// " count(*) as Anzahl " in place of the select list, the outermost order-by part cut off.
QString sql_count_statement(const QString &SQL);
