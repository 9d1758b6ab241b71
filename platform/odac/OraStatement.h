#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

// What the session must do with a statement after the Oracle forms are rewritten.
enum class OraStatementKind {
    Plain, // send as it is (query or DML, one statement)
    Block, // an anonymous block, sent as DO $ovkN$ ... $ovkN$; takes no bind parameters
    Ddl, // CREATE/ALTER/DROP/TRUNCATE/GRANT/REVOKE/RENAME/COMMENT: commit before and after
    Commit, // COMMIT [WORK] as a statement: not sent, the session commits
    Rollback, // ROLLBACK [WORK] as a statement: not sent, the session rolls back
    NoOp, // ALTER SESSION SET ...: succeeds without being sent
};

// Names the rewrite needs from the database: zero-argument functions of package schemas, lower case,
// as "schema.function" (read from pg_proc at log-on).
struct OraCatalog {
    QSet<QString> packageFunctions;
    QSet<QString> packageSchemas;
    // The database has Oracle's concatenation (schema ora_concat): "||" is sent as OPERATOR(ora_concat.||).
    bool oracleConcat = false;
};

// One SQL text prepared for PostgreSQL.
struct OraPreparedStatement {
    QString sent; // the text to send
    QStringList paramNames; // distinct :names in order of first occurrence, as first written; $1 is the first
    OraStatementKind kind = OraStatementKind::Plain;
    bool isSelect = false; // the first keyword is SELECT or WITH
    bool hasForUpdate = false; // ... FOR UPDATE [OF ...] at the end
    std::vector<int> sourcePos; // for each UTF-16 unit of `sent`, the 0-based offset in the caller's text
    int sourceLength = 0; // length of the caller's text

    // Maps a 1-based character position in `sent` (as PostgreSQL reports it: characters, not UTF-16 units) to
    // the 0-based offset in the caller's text, at most its length; -1 when pos is out of range.
    int sourceOffset(int sentPos1) const;
};

// Rewrites the Oracle forms and numbers the parameters. Throws EOraError for refused forms (bare
// BEGIN/END/START TRANSACTION/SAVEPOINT/SET TRANSACTION, a rownum that cannot be rewritten, bind
// parameters inside a block) and for a text with a NUL character.
OraPreparedStatement prepareOraStatement(const QString &sql, const OraCatalog &catalog);

// One statement of a script with its 0-based start offset in the script text.
struct OraScriptUnit {
    QString text;
    int start = 0;
};
// Splits a script as SQL*Plus would: ";" ends a statement, a line holding only "/" ends an anonymous block or
// stored code written in Oracle's style with a body (CREATE FUNCTION/PROCEDURE ... IS|AS followed by
// statements, PACKAGE, TRIGGER with DECLARE/BEGIN, TYPE ... AS OBJECT and TYPE BODY); a BEGIN ATOMIC body of
// PostgreSQL runs to its END; quotes, comments and dollar bodies are respected; blank and comment-only units are
// dropped, except a comment left open at the end.
QList<OraScriptUnit> splitOraScript(const QString &script);
