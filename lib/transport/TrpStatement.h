#pragma once

// The select statement of a block header, taken apart and checked before anything of it reaches the database:
// one SELECT on one table, an optional where-clause and order-by. The file's text is never expanded as macros
// and never sent as it stands: the importer sends its own statements on the table, and the where-clause goes
// along only as a checked condition whose string literals become bound values.

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class TrpStatement {
public:
    // False with Error set when the text is not one plain single-table SELECT.
    bool parse(const QString &SQL);
    // The columns of a table a sub-select names; none for a table that may not be read.
    using TableColumns = std::function<QStringList(const QString &Table)>;
    // Checks the where-clause against the table's columns and renders it with the parameters :TRP_W1, :TRP_W2, ...
    // for its string literals (Values in that order); an empty Condition when the statement has none.
    // The condition may name the columns (alone or after the table or its alias), literals, comparisons and the
    // words of logic, and the sub-selects "EXISTS (SELECT NULL|column FROM tables WHERE ...)" and
    // "column IN (SELECT column FROM tables WHERE ...)" over the tables ColumnsOf knows, checked alike; anything
    // else, a function call above all, is refused.
    bool bindCondition(const QStringList &Columns, const TableColumns &ColumnsOf = {});
    // The statement as it runs where its text is sent as it stands: the select list names "*" or the table's Columns
    // (each with an optional alias) alone, and the text holds nothing that the check passes over while a later layer
    // reads it: no comment and no macro bracket ("::", "<:", ":>"), which the dialect sections and the macros find
    // in comments and literals as well. False with Error set.
    bool checkRunnable(const QStringList &Columns);
    // The table and its alias, as the statements of the import name it.
    QString tableAndAlias() const;

    QString Table; // lower case, or in quotes as written
    QString Alias; // blank when none
    QString Condition;
    QVariantList Values;
    QString OrderBy; // the ordering alone, without a row limit (LIMIT, OFFSET, FETCH, FOR)
    QString Error;

private:
    QString m_sql;
    int m_from = -1; // token of the outermost FROM: the select list lies before it
    int m_whereFrom = -1; // token range of the where-clause
    int m_whereTo = -1;
};

// A name as a plain unquoted identifier.
bool isPlainIdentifier(const QString &Name);
// A table's name as a block's statement may give it: a plain identifier, or one name in double quotes, as a table
// named with a word the server reserves ("order") must be named.
bool isTransportTableName(const QString &Name);
// A column name of a statement or file as the server folds it when unquoted, quoted: a column named with a word the
// server reserves ("end", "user") is then the column, not a keyword or the login name.
QString foldedColumn(const QString &Name);
