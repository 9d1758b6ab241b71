#include "platform/odac/OraStatement.h"

#include "platform/core/TextCharacters.h"
#include "platform/odac/OraError.h"
#include "platform/odac/OraFromClause.h"
#include "platform/odac/OraLexer.h"
#include "platform/odac/OraTextEdit.h"

#include <QHash>

#include <algorithm>

#include <functional>
#include <optional>

namespace {

using Rule = std::function<void(const OraTokens &, OraTextEdit &)>;

// The tokens of a text. Most rules change nothing and hand the same text to the next one, which then is not lexed
// again. The text kept holds its data, so the same data and size mean the same text.
OraTokens lexedOnce(const QString &text)
{
    thread_local QString last;
    thread_local std::optional<OraTokens> tokens;
    if (!tokens || text.constData() != last.constData() || text.size() != last.size()) {
        tokens.emplace(text);
        last = text;
    }
    return *tokens;
}

// Runs one rewrite over the current text: lex it, collect edits, apply them with the offsets carried along.
OraMappedText runRule(const OraMappedText &in, const Rule &rule)
{
    const OraTokens tokens = lexedOnce(in.text);
    OraTextEdit edit;
    rule(tokens, edit);
    return edit.isEmpty() ? in : edit.apply(in);
}

// PostgreSQL nests block comments, Oracle ends one at the first "*/": a "/*" inside a comment ("/* alt: /* name */")
// would leave it open on the server. A blank splits each such "/*".
OraMappedText commentsEndAsOnOracle(const OraMappedText &in)
{
    OraTextEdit edit;
    for (const OraToken &token : lexOra(in.text)) {
        if (token.type != OraTokenType::BlockComment)
            continue;
        // The "*" of the closing "*/" may belong to an inner "/*" as well ("/* a /*/").
        for (int i = token.start + 2; i + 1 < token.end(); ++i)
            if (in.text.at(i) == QLatin1Char('/') && in.text.at(i + 1) == QLatin1Char('*'))
                edit.insert(i + 1, QStringLiteral(" "));
    }
    return edit.isEmpty() ? in : edit.apply(in);
}

[[noreturn]] void refuse(const QString &text)
{
    throw EOraError(0, text);
}

// Index of the last significant token, skipping one trailing ";".
int lastSignificant(const OraTokens &t)
{
    int last = t.size() - 1;
    if (last >= 0 && t.isSymbol(last, ";"))
        --last;
    return last;
}

OraStatementKind statementKind(const OraTokens &t)
{
    const QString first = t.keyword(0);
    const QString second = t.keyword(1);
    const int last = lastSignificant(t);
    if (first == QLatin1String("COMMIT") || first == QLatin1String("ROLLBACK")) {
        const bool plain = last == 0 || (last == 1 && second == QLatin1String("WORK"));
        if (!plain)
            refuse(QStringLiteral("Transaktionssteuerung in dieser Form wird nicht unterstützt: %1").arg(t.sql()));
        return first == QLatin1String("COMMIT") ? OraStatementKind::Commit : OraStatementKind::Rollback;
    }
    // Transaction control of PostgreSQL's own would break the session's bookkeeping.
    const bool bareBegin
        = first == QLatin1String("BEGIN") && (last == 0 || isOneOf(second, { "TRANSACTION", "WORK", "ISOLATION" }));
    if (bareBegin || isOneOf(first, { "END", "START", "SAVEPOINT", "RELEASE", "ABORT" })
        || (first == QLatin1String("SET") && second == QLatin1String("TRANSACTION")))
        refuse(QStringLiteral("Transaktionssteuerung in dieser Form wird nicht unterstützt: %1").arg(t.sql()));
    if (first == QLatin1String("BEGIN") || first == QLatin1String("DECLARE"))
        return OraStatementKind::Block;
    if (first == QLatin1String("ALTER") && second == QLatin1String("SESSION"))
        return OraStatementKind::NoOp;
    if (isOneOf(first, { "CREATE", "ALTER", "DROP", "TRUNCATE", "GRANT", "REVOKE", "RENAME", "COMMENT" }))
        return OraStatementKind::Ddl;
    return OraStatementKind::Plain;
}

// A trailing ";" of a single statement.
void stripTrailingSemicolon(const OraTokens &t, OraTextEdit &edit)
{
    const int last = t.size() - 1;
    if (last > 0 && t.isSymbol(last, ";"))
        edit.remove(t.at(last).start, t.at(last).end());
}

// A bare sysdate is a function call on PostgreSQL.
void sysdateCalls(const OraTokens &t, OraTextEdit &edit)
{
    for (int i = 0; i < t.size(); ++i)
        if (t.isKeyword(i, "SYSDATE") && !t.isSymbol(i + 1, "(") && !t.isSymbol(i - 1, "."))
            edit.insert(t.at(i).end(), QStringLiteral("()"));
}

// Package functions and constants are written without brackets on Oracle.
void packageFunctionCalls(const OraTokens &t, OraTextEdit &edit, const OraCatalog &catalog)
{
    for (int i = 0; i + 2 < t.size(); ++i) {
        if (t.at(i).type != OraTokenType::Word || !t.isSymbol(i + 1, ".") || t.at(i + 2).type != OraTokenType::Word)
            continue;
        if (t.isSymbol(i - 1, ".") || t.isSymbol(i + 3, "(") || t.isSymbol(i + 3, "."))
            continue;
        const QString schema = oraFoldedName(t.text(i));
        if (catalog.packageSchemas.contains(schema)
            && catalog.packageFunctions.contains(schema + QLatin1Char('.') + oraFoldedName(t.text(i + 2))))
            edit.insert(t.at(i + 2).end(), QStringLiteral("()"));
    }
}

// Oracle's "||" takes NULL as an empty text and numbers and dates as their texts. The operator is replaced by itself
// alone: OPERATOR(...) has the precedence of "||" on PostgreSQL, so the operands stay as they are.
void oracleConcatenation(const OraTokens &t, OraTextEdit &edit)
{
    for (int i = 0; i < t.size(); ++i)
        if (t.isSymbol(i, "||"))
            edit.replace(t.at(i).start, t.at(i).end(), QStringLiteral(" OPERATOR(ora_concat.||) "));
}

// FROM TABLE(f(x)): a set-returning function is a FROM item by itself.
void tableFunctions(const OraTokens &t, OraTextEdit &edit)
{
    for (int i = 1; i + 1 < t.size(); ++i) {
        if (!t.isKeyword(i, "TABLE") || !t.isSymbol(i + 1, "("))
            continue;
        if (!(t.isKeyword(i - 1, "FROM") || t.isKeyword(i - 1, "JOIN") || t.isSymbol(i - 1, ",")))
            continue;
        const int close = t.matchingClose(i + 1);
        if (close < 0)
            continue;
        edit.remove(t.at(i).start, t.at(i + 1).end());
        edit.remove(t.at(close).start, t.at(close).end());
    }
}

bool hasOuterJoin(const OraTokens &t)
{
    for (int i = 0; i < t.size(); ++i) {
        if (isOneOf(t.keyword(i), { "LEFT", "RIGHT", "FULL" }))
            return true;
        if (t.isSymbol(i, "(") && t.isSymbol(i + 1, "+") && t.isSymbol(i + 2, ")"))
            return true;
    }
    return false;
}

// The name by which the first FROM item of the outermost query is referenced.
QString firstFromName(const OraTokens &t)
{
    return outerFromItems(t).value(0).name();
}

// The tables Oracle's "FOR UPDATE OF" list locks, as PostgreSQL names them: "t.col" is t; a name of a FROM item
// stays; a bare column is taken for one of the first FROM item (its table is not known without the catalogue).
QStringList lockedTables(const OraTokens &t, int first, int last)
{
    QStringList names;
    for (const OraFromItem &item : outerFromItems(t))
        names << item.name();
    QStringList tables;
    const auto add = [&tables](const QString &name) {
        if (!name.isEmpty() && !tables.contains(name, Qt::CaseInsensitive))
            tables << name;
    };
    for (int j = first; j <= last; ++j) {
        if (t.at(j).type != OraTokenType::Word && t.at(j).type != OraTokenType::QuotedIdent)
            continue;
        if (t.isSymbol(j + 1, ".")) {
            add(t.text(j));
            j += 2;
        } else {
            add(names.contains(t.text(j), Qt::CaseInsensitive) ? t.text(j) : firstFromName(t));
        }
    }
    return tables;
}

// FOR UPDATE over an outer join: PostgreSQL refuses to lock the nullable side, so lock the first FROM item.
// FOR UPDATE OF names tables on PostgreSQL, columns on Oracle.
void forUpdateOf(const OraTokens &t, OraTextEdit &edit)
{
    const auto depth = t.depths();
    for (int i = 0; i + 1 < t.size(); ++i) {
        if (depth[size_t(i)] != 0 || !t.isKeyword(i, "FOR") || !t.isKeyword(i + 1, "UPDATE"))
            continue;
        if (t.isKeyword(i + 2, "OF")) {
            int last = i + 3;
            while (last + 1 < t.size() && !isOneOf(t.keyword(last + 1), { "NOWAIT", "SKIP", "WAIT" })
                && !t.isSymbol(last + 1, ";"))
                ++last;
            if (last < t.size())
                edit.replace(
                    t.at(i + 3).start, t.at(last).end(), lockedTables(t, i + 3, last).join(QStringLiteral(", ")));
        } else if (hasOuterJoin(t)) {
            const QString alias = firstFromName(t);
            if (!alias.isEmpty())
                edit.insert(t.at(i + 1).end(), QStringLiteral(" OF ") + alias);
        }
        return;
    }
}

[[noreturn]] void refuseRownum(const OraTokens &t)
{
    refuse(QStringLiteral("rownum wird nur als Bedingung \"rownum < n\" der äußeren Abfrage unterstützt: %1")
               .arg(t.sql()));
}

// The outermost WHERE: its keyword and the index after its condition; where < 0 when there is none.
struct WhereClause {
    int where = -1;
    int end = -1;
};

WhereClause outerWhere(const OraTokens &t, const std::vector<int> &depth)
{
    WhereClause clause;
    for (int i = 0; i < t.size() && clause.where < 0; ++i)
        if (depth[size_t(i)] == 0 && t.isKeyword(i, "WHERE"))
            clause.where = i;
    if (clause.where < 0)
        return clause;
    clause.end = clause.where + 1;
    while (clause.end < t.size()
        && !(depth[size_t(clause.end)] == 0
            && (t.isSymbol(clause.end, ";")
                || isOneOf(t.keyword(clause.end),
                    { "GROUP", "ORDER", "HAVING", "FOR", "LIMIT", "OFFSET", "FETCH", "UNION", "INTERSECT", "MINUS",
                        "EXCEPT", "WINDOW", "CONNECT", "START" }))))
        ++clause.end;
    return clause;
}

// LIMIT cuts the result; rownum counts the rows the WHERE lets through before they are combined, grouped or
// made distinct or aggregated, and an OR beside it lets other rows through unlimited. Only a plain query agrees.
bool limitMeansRownum(const OraTokens &t, const std::vector<int> &depth, const WhereClause &clause)
{
    if (!(t.isKeyword(0, "SELECT") || t.isKeyword(0, "WITH")))
        return false;
    for (int i = 0; i < t.size(); ++i) {
        if (depth[size_t(i)] != 0)
            continue;
        if (isOneOf(t.keyword(i), { "UNION", "INTERSECT", "MINUS", "EXCEPT", "GROUP", "HAVING", "DISTINCT" }))
            return false;
        // An aggregate of the select list would count all rows, not the first n.
        if (i < clause.where && t.isSymbol(i + 1, "(")
            && isOneOf(t.keyword(i), { "COUNT", "SUM", "AVG", "MIN", "MAX", "LISTAGG", "STRING_AGG" }))
            return false;
        if (t.isKeyword(i, "OR") && i > clause.where && i < clause.end)
            return false;
    }
    return true;
}

// A top-level "rownum < n" or "rownum <= n" conjunct of the outermost WHERE of a plain query becomes LIMIT.
void rownumLimit(const OraTokens &t, OraTextEdit &edit)
{
    int i = 0;
    while (i < t.size() && !t.isKeyword(i, "ROWNUM"))
        ++i;
    if (i == t.size())
        return;
    const auto depth = t.depths();
    const WhereClause clause = outerWhere(t, depth);
    const int number = i + 2;
    const bool less = t.isSymbol(i + 1, "<");
    const bool conjunctStart = t.isKeyword(i - 1, "WHERE") || t.isKeyword(i - 1, "AND");
    const bool conjunctEnd = number + 1 == clause.end || (t.isKeyword(number + 1, "AND") && number + 2 < clause.end);
    if (depth[size_t(i)] != 0 || i <= clause.where || number >= clause.end || !conjunctStart || !conjunctEnd
        || !(less || t.isSymbol(i + 1, "<=")) || t.at(number).type != OraTokenType::Number
        || !limitMeansRownum(t, depth, clause))
        refuseRownum(t);
    for (int j = number + 1; j < t.size(); ++j)
        if (t.isKeyword(j, "ROWNUM"))
            refuseRownum(t);
    // The conjunct goes with its AND; alone it takes the WHERE along.
    if (t.isKeyword(i - 1, "AND"))
        edit.remove(t.at(i - 2).end(), t.at(number).end());
    else if (t.isKeyword(number + 1, "AND"))
        edit.remove(t.at(i).start, t.at(number + 2).start);
    else
        edit.remove(t.at(clause.where - 1).end(), t.at(number).end());
    const long long n = t.text(number).toLongLong();
    edit.insert(t.at(lastSignificant(t)).end(), QStringLiteral(" LIMIT %1").arg(less ? n - 1 : n));
}

// DELETE t WHERE ... is DELETE FROM t WHERE ... on PostgreSQL.
void deleteFrom(const OraTokens &t, OraTextEdit &edit)
{
    if (t.isKeyword(0, "DELETE") && t.size() > 1 && !t.isKeyword(1, "FROM"))
        edit.insert(t.at(1).start, QStringLiteral("FROM "));
}

// The next top-level token at or after `from` that ends a MERGE branch.
int mergeBranchEnd(const OraTokens &t, const std::vector<int> &depth, int from)
{
    int i = from;
    while (i < t.size() && !(depth[size_t(i)] == 0 && (t.isKeyword(i, "WHEN") || t.isSymbol(i, ";"))))
        ++i;
    return i;
}

// Oracle MERGE: SET targets carry no qualifier on PostgreSQL, and the WHERE of the matched branch becomes
// part of its WHEN condition.
void mergeMatchedBranch(const OraTokens &t, OraTextEdit &edit)
{
    if (!t.isKeyword(0, "MERGE"))
        return;
    const auto depth = t.depths();
    for (int i = 0; i + 4 < t.size(); ++i) {
        if (!(t.isKeyword(i, "WHEN") && t.isKeyword(i + 1, "MATCHED") && t.isKeyword(i + 2, "THEN")
                && t.isKeyword(i + 3, "UPDATE") && t.isKeyword(i + 4, "SET")))
            continue;
        const int end = mergeBranchEnd(t, depth, i + 5);
        int where = -1;
        for (int j = i + 5; j < end; ++j) {
            const bool assignmentStart = t.isKeyword(j - 1, "SET") || (t.isSymbol(j - 1, ",") && depth[size_t(j)] == 0);
            if (assignmentStart && t.at(j).type == OraTokenType::Word && t.isSymbol(j + 1, ".")
                && t.isSymbol(j + 3, "="))
                edit.remove(t.at(j).start, t.at(j + 1).end());
            if (depth[size_t(j)] == 0 && t.isKeyword(j, "WHERE"))
                where = j;
        }
        if (where < 0 || where + 1 >= end)
            continue;
        const int condStart = t.at(where + 1).start;
        const int condEnd = t.at(end - 1).end();
        edit.insert(t.at(i + 1).end(),
            QStringLiteral(" AND (") + t.sql().mid(condStart, condEnd - condStart) + QLatin1Char(')'));
        edit.remove(t.at(where - 1).end(), condEnd);
    }
}

// The comma-separated top-level items between two brackets, as token ranges [first, last].
QList<QPair<int, int>> bracketItems(const OraTokens &t, int open, int close)
{
    QList<QPair<int, int>> items;
    const auto depth = t.depths();
    const int inner = depth[size_t(open)] + 1;
    int first = open + 1;
    for (int i = open + 1; i <= close; ++i) {
        if (i == close || (t.isSymbol(i, ",") && depth[size_t(i)] == inner)) {
            if (i > first)
                items.append({ first, i - 1 });
            first = i + 1;
        }
    }
    return items;
}

QString tokenRangeText(const OraTokens &t, QPair<int, int> range)
{
    return t.sql().mid(t.at(range.first).start, t.at(range.second).end() - t.at(range.first).start);
}

// LISTAGG(e, sep) WITHIN GROUP (ORDER BY o): orafce's listagg is no ordered-set aggregate. As a window
// function (OVER) the aggregate takes no ORDER BY of its own on PostgreSQL: the order moves into the window,
// whose frame then has to span the whole partition, as Oracle's does.
void listaggToStringAgg(const OraTokens &t, OraTextEdit &edit)
{
    for (int i = 0; i + 1 < t.size(); ++i) {
        if (!t.isKeyword(i, "LISTAGG") || !t.isSymbol(i + 1, "("))
            continue;
        const int close = t.matchingClose(i + 1);
        const auto args = close > 0 ? bracketItems(t, i + 1, close) : QList<QPair<int, int>>();
        if (args.isEmpty())
            continue;
        const QString separator = args.size() > 1 ? QStringLiteral("COALESCE(%1, '')").arg(tokenRangeText(t, args[1]))
                                                  : QStringLiteral("''");
        QString orderBy;
        int end = close;
        if (t.isKeyword(close + 1, "WITHIN") && t.isKeyword(close + 2, "GROUP") && t.isSymbol(close + 3, "(")) {
            const int groupClose = t.matchingClose(close + 3);
            if (groupClose > close + 4) {
                orderBy = tokenRangeText(t, { close + 4, groupClose - 1 });
                end = groupClose;
            }
        }
        const QString aggregate
            = QStringLiteral("string_agg(CAST(%1 AS text), %2").arg(tokenRangeText(t, args[0]), separator);
        const int windowClose
            = t.isKeyword(end + 1, "OVER") && t.isSymbol(end + 2, "(") ? t.matchingClose(end + 2) : -1;
        if (windowClose < 0) {
            edit.replace(t.at(i).start, t.at(end).end(),
                aggregate + (orderBy.isEmpty() ? QString() : QLatin1Char(' ') + orderBy) + QLatin1Char(')'));
            continue;
        }
        edit.replace(t.at(i).start, t.at(end).end(), aggregate + QLatin1Char(')'));
        if (!orderBy.isEmpty())
            edit.insert(t.at(windowClose).start,
                (windowClose == end + 3 ? QString() : QStringLiteral(" ")) + orderBy
                    + QStringLiteral(" ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING"));
    }
}

// The rewrites of one SQL statement without its ";", standing alone or inside a block.
OraMappedText rewriteSqlStatement(OraMappedText text)
{
    text = runRule(text, listaggToStringAgg);
    text = runRule(text, mergeMatchedBranch);
    text = runRule(text, deleteFrom);
    text = runRule(text, rownumLimit);
    text = runRule(text, forUpdateOf);
    return text;
}

bool isPlKeyword(const QString &word)
{
    return isOneOf(word,
        { "NULL", "RETURN", "EXIT", "CONTINUE", "END", "IF", "ELSIF", "ELSE", "LOOP", "WHILE", "FOR", "BEGIN",
            "DECLARE", "RAISE", "PERFORM", "SELECT", "INSERT", "UPDATE", "DELETE", "MERGE", "EXECUTE", "OPEN", "CLOSE",
            "FETCH", "CASE", "WHEN", "GOTO", "COMMIT", "ROLLBACK", "CALL", "GET", "ASSERT", "MOVE", "WITH", "LOCK",
            "TRUNCATE", "EXCEPTION", "THEN", "CREATE", "DROP", "ALTER", "GRANT", "REVOKE", "COMMENT", "SAVEPOINT",
            "SET" });
}

// Index of the token after "name", "name.name" or "name(...)" when it is a whole call statement at `i`, else -1.
int bareCallEnd(const OraTokens &t, int i)
{
    if (t.at(i).type != OraTokenType::Word || isPlKeyword(t.keyword(i)))
        return -1;
    int j = i + 1;
    while (t.isSymbol(j, ".") && j + 1 < t.size() && t.at(j + 1).type == OraTokenType::Word)
        j += 2;
    if (t.isSymbol(j, "(")) {
        j = t.matchingClose(j);
        if (j < 0)
            return -1;
        ++j;
    }
    return t.isSymbol(j, ";") ? j : -1;
}

// Token i begins a statement of a block.
bool startsPlStatement(const OraTokens &t, int i)
{
    return t.isSymbol(i - 1, ";") || isOneOf(t.keyword(i - 1), { "BEGIN", "THEN", "ELSE", "LOOP" });
}

// Inside a block, a procedure call standing alone is PERFORM on PostgreSQL.
void performBareCalls(const OraTokens &t, OraTextEdit &edit)
{
    for (int i = 1; i < t.size(); ++i)
        if (startsPlStatement(t, i) && bareCallEnd(t, i) > 0)
            edit.insert(t.at(i).start, QStringLiteral("PERFORM "));
}

// The names the outermost DECLARE section declares.
QStringList declaredUpFront(const OraTokens &t)
{
    QStringList names;
    if (t.isKeyword(0, "DECLARE"))
        for (int i = 1; i < t.size() && !t.isKeyword(i, "BEGIN"); ++i)
            if ((i == 1 || t.isSymbol(i - 1, ";")) && t.at(i).type == OraTokenType::Word)
                names << t.text(i);
    return names;
}

// Oracle declares the record of a query loop (FOR r IN (SELECT ...) LOOP) by itself; PL/pgSQL wants it declared
// (a variable of that name declared up front serves as well).
void declareLoopRecords(const OraTokens &t, OraTextEdit &edit)
{
    const QStringList declared = declaredUpFront(t);
    QStringList names;
    for (int i = 1; i + 3 < t.size(); ++i) {
        const QString name = t.text(i + 1);
        if (startsPlStatement(t, i) && t.isKeyword(i, "FOR") && t.at(i + 1).type == OraTokenType::Word
            && t.isKeyword(i + 2, "IN") && t.isSymbol(i + 3, "(") && !names.contains(name, Qt::CaseInsensitive)
            && !declared.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    if (names.isEmpty())
        return;
    const QString records = names.join(QStringLiteral(" record; ")) + QStringLiteral(" record;");
    if (t.isKeyword(0, "DECLARE"))
        edit.insert(t.at(0).end(), QLatin1Char(' ') + records);
    else
        edit.insert(t.at(0).start, QStringLiteral("DECLARE ") + records + QLatin1Char(' '));
}

// Token i begins SQL inside a block: a statement of its own, the query of a cursor (CURSOR c IS ...,
// OPEN c FOR ...) or a bracketed query (FOR r IN (SELECT ...) LOOP, EXISTS (SELECT ...)).
bool startsEmbeddedSql(const OraTokens &t, int i)
{
    if (isOneOf(t.keyword(i), { "SELECT", "WITH" }))
        return startsPlStatement(t, i) || t.isSymbol(i - 1, "(") || isOneOf(t.keyword(i - 1), { "IS", "FOR" });
    return isOneOf(t.keyword(i), { "INSERT", "UPDATE", "DELETE", "MERGE" }) && startsPlStatement(t, i);
}

// The index of the ";" that ends the SQL starting at `first`, or of the bracket that encloses it.
int embeddedSqlEnd(const OraTokens &t, int first)
{
    int depth = 0;
    for (int i = first; i < t.size(); ++i) {
        if (t.isSymbol(i, "("))
            ++depth;
        else if ((t.isSymbol(i, ")") && --depth < 0) || (depth == 0 && t.isSymbol(i, ";")))
            return i;
    }
    return t.size();
}

// The SQL a block holds gets the rewrites a statement of its own gets; the PL/SQL around it stays as it is.
OraMappedText rewriteEmbeddedSql(const OraMappedText &in)
{
    const OraTokens t(in.text);
    OraMappedText out { QString(), {}, in.sourceLength };
    int copied = 0;
    for (int i = 0; i < t.size(); ++i) {
        if (!startsEmbeddedSql(t, i))
            continue;
        const int end = embeddedSqlEnd(t, i);
        const int from = t.at(i).start;
        const int to = t.at(end - 1).end();
        out.append(in.slice(copied, from));
        out.append(rewriteSqlStatement(in.slice(from, to)));
        copied = to;
        i = end;
    }
    out.append(in.slice(copied, int(in.text.size())));
    return out;
}

void refuseBlockParameters(const OraTokens &t)
{
    for (int i = 0; i < t.size(); ++i)
        if (t.at(i).type == OraTokenType::Param)
            refuse(QStringLiteral("Ein PL/SQL-Block kann keine Parameter binden: %1").arg(t.text(i)));
}

OraMappedText wrapInDo(const OraMappedText &block)
{
    int n = 1;
    while (block.text.contains(QStringLiteral("$ovk%1$").arg(n)))
        ++n;
    const QString tag = QStringLiteral("$ovk%1$").arg(n);
    OraTextEdit edit;
    edit.insert(0, QStringLiteral("DO ") + tag + QLatin1Char('\n'));
    edit.insert(int(block.text.size()), QLatin1Char('\n') + tag);
    return edit.apply(block);
}

// :name becomes $n; a name used twice is one parameter, compared without regard to case.
OraMappedText numberParameters(const OraMappedText &in, QStringList &names)
{
    const OraTokens t(in.text);
    OraTextEdit edit;
    QHash<QString, int> numbers;
    for (int i = 0; i < t.size(); ++i) {
        if (t.at(i).type != OraTokenType::Param)
            continue;
        const QString name = t.paramName(i);
        const QString key = name.toUpper();
        if (!numbers.contains(key)) {
            names.append(name);
            numbers.insert(key, int(names.size()));
        }
        edit.replace(t.at(i).start, t.at(i).end(), QLatin1Char('$') + QString::number(numbers.value(key)));
    }
    return edit.isEmpty() ? in : edit.apply(in);
}

bool endsWithForUpdate(const OraTokens &t)
{
    const auto depth = t.depths();
    for (int i = 0; i + 1 < t.size(); ++i)
        if (depth[size_t(i)] == 0 && t.isKeyword(i, "FOR") && t.isKeyword(i + 1, "UPDATE"))
            return true;
    return false;
}

QString quotedLiteral(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// EXPLAIN PLAN [SET STATEMENT_ID = 'id'] FOR statement: PostgreSQL has no such statement; explain_plan_into
// (db/schema) plans the rewritten statement and writes the steps into plan_table as Oracle would.
OraPreparedStatement explainPlan(const OraTokens &t, const OraCatalog &catalog)
{
    int i = 2;
    QString id = QStringLiteral("NULL");
    if (t.isKeyword(i, "SET") && t.isKeyword(i + 1, "STATEMENT_ID") && t.isSymbol(i + 2, "=") && i + 3 < t.size()
        && t.at(i + 3).type == OraTokenType::String) {
        id = t.text(i + 3);
        i += 4;
    }
    if (!t.isKeyword(i, "FOR") || i + 1 >= t.size())
        refuse(QStringLiteral("EXPLAIN PLAN in dieser Form wird nicht unterstützt: %1").arg(t.sql()));
    const int innerStart = t.at(i + 1).start;
    const OraPreparedStatement inner = prepareOraStatement(t.sql().mid(innerStart), catalog);
    if (inner.kind != OraStatementKind::Plain)
        refuse(QStringLiteral("EXPLAIN PLAN in dieser Form wird nicht unterstützt: %1").arg(t.sql()));
    // PostgreSQL plans a statement with parameters only together with their values.
    if (!inner.paramNames.isEmpty())
        refuse(QStringLiteral("EXPLAIN PLAN kann keine Parameter binden: %1").arg(t.sql()));
    OraPreparedStatement prepared;
    prepared.sent = QStringLiteral("CALL explain_plan_into(") + id + QStringLiteral(", ") + quotedLiteral(inner.sent)
        + QLatin1Char(')');
    prepared.sourcePos.assign(size_t(prepared.sent.size()), innerStart);
    prepared.sourceLength = int(t.sql().size());
    return prepared;
}

} // namespace

int OraPreparedStatement::sourceOffset(int sentPos1) const
{
    if (sentPos1 < 1)
        return -1;
    // The character's first UTF-16 unit: a character outside the Basic Multilingual Plane takes two.
    const int unit = int(unitsOfCharacters(sent, sentPos1 - 1));
    if (unit >= int(sourcePos.size()))
        return -1;
    return std::min(sourcePos[size_t(unit)], sourceLength);
}

OraPreparedStatement prepareOraStatement(const QString &sql, const OraCatalog &catalog)
{
    // libpq sends a statement only up to its first NUL: what follows it, a where-clause perhaps, would never run.
    if (sql.contains(QChar(0)))
        refuse(QStringLiteral("Eine SQL-Anweisung mit dem Zeichen NUL (0x00) kann nicht ausgeführt werden."));
    OraPreparedStatement prepared;
    const OraTokens original(sql);
    if (original.isKeyword(0, "EXPLAIN") && original.isKeyword(1, "PLAN"))
        return explainPlan(original, catalog);
    prepared.kind = statementKind(original);
    if (prepared.kind == OraStatementKind::Commit || prepared.kind == OraStatementKind::Rollback
        || prepared.kind == OraStatementKind::NoOp)
        return prepared;

    const bool block = prepared.kind == OraStatementKind::Block;
    OraMappedText text = commentsEndAsOnOracle(OraMappedText::identity(sql));
    if (block) {
        text = rewriteEmbeddedSql(text);
    } else {
        text = runRule(text, stripTrailingSemicolon);
        text = rewriteSqlStatement(text);
    }
    text = runRule(text, tableFunctions);
    text = runRule(text, sysdateCalls);
    text = runRule(text, [&catalog](const OraTokens &t, OraTextEdit &e) { packageFunctionCalls(t, e, catalog); });
    if (catalog.oracleConcat)
        text = runRule(text, oracleConcatenation);
    if (block) {
        refuseBlockParameters(OraTokens(text.text));
        text = runRule(text, performBareCalls);
        text = runRule(text, declareLoopRecords);
        text = wrapInDo(text);
    } else {
        text = numberParameters(text, prepared.paramNames);
    }

    const OraTokens result = lexedOnce(text.text);
    prepared.isSelect = !block && (result.isKeyword(0, "SELECT") || result.isKeyword(0, "WITH"));
    prepared.hasForUpdate = prepared.isSelect && endsWithForUpdate(result);
    prepared.sent = text.text;
    prepared.sourcePos = std::move(text.sourcePos);
    prepared.sourceLength = text.sourceLength;
    return prepared;
}
