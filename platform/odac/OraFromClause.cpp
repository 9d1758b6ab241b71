/*
 * Turns the token list of a statement into the tables and aliases its outermost FROM clause reads.
 * The clause is first found as a span of the text, then mapped to a range of tokens. One loop
 * walks that range: it hands each item start to a reader that consumes the whole item, then steps
 * over join words and conditions up to the next start.
 */
#include "platform/odac/OraFromClause.h"

#include "platform/core/SqlClauses.h"
#include "platform/odac/OraLexer.h"

namespace {

// Words that follow a FROM item and are never its alias.
bool isClauseWord(const QString &keyword)
{
    // Without LEFT here, "a LEFT JOIN b" would give a the alias LEFT.
    return isOneOf(keyword,
        { "JOIN", "LEFT", "RIGHT", "FULL", "INNER", "OUTER", "CROSS", "NATURAL", "ON", "USING", "WHERE", "GROUP",
            "ORDER", "HAVING", "FOR", "UNION", "INTERSECT", "MINUS", "EXCEPT", "CONNECT", "START", "LIMIT", "OFFSET",
            "FETCH", "WINDOW", "RETURNING" });
}

// Where the FROM clause of a query ends, besides an outermost ";" or the end of the text.
const QStringList fromClauseEnds = { "where", "group", "order", "having", "for", "union", "intersect", "minus",
    "except", "connect", "start", "limit", "offset", "fetch", "window", "returning" };

bool isName(const OraTokens &t, int i, int end)
{
    return i < end && (t.at(i).type == OraTokenType::Word || t.at(i).type == OraTokenType::QuotedIdent);
}

// Reads the item that starts at i; returns the index after it.
int readItem(const OraTokens &t, int i, int end, OraFromItem &item)
{
    if (t.isSymbol(i, "(")) {
        const int close = t.matchingClose(i);
        // An unclosed bracket takes the rest of the clause.
        i = close < 0 ? end : close + 1;
    } else if (isName(t, i, end)) {
        QStringList parts { t.text(i) };
        while (t.isSymbol(i + 1, ".") && isName(t, i + 2, end)) {
            i += 2;
            parts << t.text(i);
        }
        ++i;
        if (t.isSymbol(i, "(")) {
            const int close = t.matchingClose(i);
            i = close < 0 ? end : close + 1;
        } else {
            // "a.b.t" gives table t and schema "a.b".
            item.table = parts.takeLast();
            item.schema = parts.join(QLatin1Char('.'));
        }
    }
    if (t.isKeyword(i, "AS"))
        ++i;
    if (isName(t, i, end) && !isClauseWord(t.keyword(i)))
        item.alias = t.text(i++);
    return i;
}

} // namespace

QList<OraFromItem> outerFromItems(const OraTokens &t)
{
    const SqlSpan clause = sqlClauseSpan(t.sql(), QStringLiteral("from"), fromClauseEnds);
    QList<OraFromItem> items;
    if (!clause.isValid())
        return items;
    int i = 0;
    while (i < t.size() && t.at(i).start < clause.start)
        ++i;
    int end = i;
    while (end < t.size() && t.at(end).start < clause.end)
        ++end;
    int depth = 0;
    bool itemStarts = true;
    while (i < end) {
        if (itemStarts && depth == 0) {
            OraFromItem item;
            i = readItem(t, i, end, item);
            items << item;
            // Cleared even when readItem consumed nothing, so that the next pass moves on by a
            // token and the loop ends.
            itemStarts = false;
            continue;
        }
        // In "a JOIN b USING (x, y), c" the comma after x stands at depth 1 and starts no item;
        // the one before c does.
        itemStarts = depth == 0 && (t.isSymbol(i, ",") || t.isKeyword(i, "JOIN"));
        depth += t.isSymbol(i, "(") ? 1 : t.isSymbol(i, ")") ? -1 : 0;
        ++i;
    }
    return items;
}
