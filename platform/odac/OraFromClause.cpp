#include "platform/odac/OraFromClause.h"

#include "platform/odac/OraLexer.h"

namespace {

// Words that follow a FROM item and are never its alias.
bool isClauseWord(const QString &keyword)
{
    return isOneOf(keyword,
        { "JOIN", "LEFT", "RIGHT", "FULL", "INNER", "OUTER", "CROSS", "NATURAL", "ON", "USING", "WHERE", "GROUP",
            "ORDER", "HAVING", "FOR", "UNION", "INTERSECT", "MINUS", "EXCEPT", "CONNECT", "START", "LIMIT", "OFFSET",
            "FETCH", "WINDOW", "RETURNING" });
}

bool endsFromClause(const OraTokens &t, int i)
{
    return t.isSymbol(i, ";")
        || isOneOf(t.keyword(i),
            { "WHERE", "GROUP", "ORDER", "HAVING", "FOR", "UNION", "INTERSECT", "MINUS", "EXCEPT", "CONNECT", "START",
                "LIMIT", "OFFSET", "FETCH", "WINDOW", "RETURNING" });
}

bool isName(const OraTokens &t, int i)
{
    return i < t.size() && (t.at(i).type == OraTokenType::Word || t.at(i).type == OraTokenType::QuotedIdent);
}

// Reads the item that starts at i; returns the index after it.
int readItem(const OraTokens &t, int i, OraFromItem &item)
{
    if (t.isSymbol(i, "(")) {
        const int close = t.matchingClose(i);
        i = close < 0 ? t.size() : close + 1;
    } else if (isName(t, i)) {
        QStringList parts { t.text(i) };
        while (t.isSymbol(i + 1, ".") && isName(t, i + 2)) {
            i += 2;
            parts << t.text(i);
        }
        ++i;
        if (t.isSymbol(i, "(")) {
            const int close = t.matchingClose(i);
            i = close < 0 ? t.size() : close + 1;
        } else {
            item.table = parts.takeLast();
            item.schema = parts.join(QLatin1Char('.'));
        }
    }
    if (t.isKeyword(i, "AS"))
        ++i;
    if (isName(t, i) && !isClauseWord(t.keyword(i)))
        item.alias = t.text(i++);
    return i;
}

} // namespace

QList<OraFromItem> outerFromItems(const OraTokens &t)
{
    const auto depth = t.depths();
    int i = 0;
    while (i < t.size() && !(depth[size_t(i)] == 0 && t.isKeyword(i, "FROM")))
        ++i;
    QList<OraFromItem> items;
    bool itemStarts = true;
    for (++i; i < t.size();) {
        if (depth[size_t(i)] < 0 || (depth[size_t(i)] == 0 && endsFromClause(t, i)))
            break;
        if (itemStarts && depth[size_t(i)] == 0) {
            OraFromItem item;
            i = readItem(t, i, item);
            items << item;
            itemStarts = false;
            continue;
        }
        itemStarts = depth[size_t(i)] == 0 && (t.isSymbol(i, ",") || t.isKeyword(i, "JOIN"));
        ++i;
    }
    return items;
}
