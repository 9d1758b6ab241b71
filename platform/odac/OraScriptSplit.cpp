#include "platform/core/LineBreak.h"
#include "platform/odac/OraLexer.h"
#include "platform/odac/OraStatement.h"

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// A "/" standing alone on its line ends a block as in SQL*Plus.
bool isSlashLine(const QString &s, const OraToken &t)
{
    if (t.type != OraTokenType::Symbol || s.at(t.start) != QLatin1Char('/'))
        return false;
    int before = t.start;
    while (before > 0 && isBlank(s.at(before - 1)))
        --before;
    if (before > 0 && !isLineBreak(s.at(before - 1)))
        return false;
    int after = t.end();
    while (after < s.size() && isBlank(s.at(after)))
        ++after;
    return after == s.size() || isLineBreak(s.at(after));
}

QString upperWord(const QString &s, const OraToken &t)
{
    return t.type == OraTokenType::Word ? s.mid(t.start, t.length).toUpper() : QString();
}

// The significant tokens of a unit up to its first ";" outside brackets (the header of stored code), as upper-case
// words, "(" and ")" for brackets and "'" for a quoted text or body; nothing else is needed to tell the forms apart.
QStringList headerWords(const QString &s, const QList<OraToken> &tokens, int first)
{
    QStringList words;
    int depth = 0;
    for (int i = first; i < tokens.size(); ++i) {
        const OraToken &t = tokens.at(i);
        if (t.isTrivia())
            continue;
        const QChar c = s.at(t.start);
        if (t.type == OraTokenType::Symbol && c == QLatin1Char(';') && depth == 0)
            break;
        if (t.type == OraTokenType::Symbol && c == QLatin1Char('('))
            ++depth;
        if (t.type == OraTokenType::Symbol && c == QLatin1Char(')'))
            --depth;
        const bool quoted = t.type == OraTokenType::String || t.type == OraTokenType::DollarBody;
        words << (quoted ? QStringLiteral("'") : t.type == OraTokenType::Symbol ? QString(c) : upperWord(s, t));
    }
    return words;
}

bool opensAtomicBody(const QStringList &words, int i)
{
    return words.at(i) == QLatin1String("BEGIN") && words.value(i + 1) == QLatin1String("ATOMIC");
}

// FUNCTION/PROCEDURE ... IS|AS followed by declarations or BEGIN; PostgreSQL's AS takes a quoted body, its RETURN
// after RETURNS starts an expression that ends at ";" ("return a is null"), and its BEGIN ATOMIC body ends at END.
bool routineHasBody(const QStringList &words, int from)
{
    int depth = 0;
    bool returns = false;
    for (int i = from; i < words.size(); ++i) {
        depth += words.at(i) == QLatin1String("(") ? 1 : words.at(i) == QLatin1String(")") ? -1 : 0;
        if (depth != 0)
            continue;
        if (words.at(i) == QLatin1String("RETURNS"))
            returns = true;
        else if ((returns && words.at(i) == QLatin1String("RETURN")) || opensAtomicBody(words, i))
            return false;
        else if (words.at(i) == QLatin1String("IS") || words.at(i) == QLatin1String("AS"))
            return i + 1 < words.size() && words.at(i + 1) != QLatin1String("'");
    }
    return false;
}

int routineKindAt(const QStringList &words)
{
    if (words.value(0) != QLatin1String("CREATE"))
        return -1;
    const int k = words.value(1) == QLatin1String("OR") && words.value(2) == QLatin1String("REPLACE") ? 3 : 1;
    return words.value(k) == QLatin1String("FUNCTION") || words.value(k) == QLatin1String("PROCEDURE") ? k : -1;
}

// PostgreSQL's CREATE FUNCTION/PROCEDURE ... BEGIN ATOMIC: its statements' ";" end nothing before the END that
// closes the body.
bool startsAtomicBody(const QString &s, const QList<OraToken> &tokens, int first)
{
    const QStringList words = headerWords(s, tokens, first);
    const int kind = routineKindAt(words);
    if (kind < 0)
        return false;
    int depth = 0;
    for (int i = kind + 1; i < words.size(); ++i) {
        depth += words.at(i) == QLatin1String("(") ? 1 : words.at(i) == QLatin1String(")") ? -1 : 0;
        if (depth == 0 && opensAtomicBody(words, i))
            return true;
    }
    return false;
}

// A trigger with a body of its own: PostgreSQL's trigger executes a function instead.
bool triggerHasBody(const QStringList &words, int from)
{
    for (int i = from; i < words.size(); ++i)
        if (words.at(i) == QLatin1String("BEGIN") || words.at(i) == QLatin1String("DECLARE")
            || words.at(i) == QLatin1String("COMPOUND"))
            return true;
    return false;
}

// Oracle's object types and type bodies; PostgreSQL's composite, enum, range and base types end at ";".
bool isOracleType(const QStringList &words, int from)
{
    if (words.value(from) == QLatin1String("BODY"))
        return true;
    for (int i = from; i + 1 < words.size(); ++i) {
        if (words.at(i) == QLatin1String("UNDER"))
            return true;
        if (words.at(i) == QLatin1String("IS") || words.at(i) == QLatin1String("AS"))
            return words.at(i + 1) == QLatin1String("OBJECT") || words.at(i + 1) == QLatin1String("TABLE")
                || words.at(i + 1) == QLatin1String("VARRAY") || words.at(i + 1) == QLatin1String("VARYING");
    }
    return false;
}

// Units that run to the next "/" line: anonymous blocks and stored code written in Oracle's style with a body.
bool startsSlashTerminated(const QString &s, const QList<OraToken> &tokens, int first)
{
    const QStringList words = headerWords(s, tokens, first);
    if (words.isEmpty())
        return false;
    if (words.first() == QLatin1String("BEGIN") || words.first() == QLatin1String("DECLARE"))
        return words.size() > 1 && words.at(1) != QLatin1String("TRANSACTION") && !words.at(1).isEmpty();
    if (words.first() != QLatin1String("CREATE"))
        return false;
    if (const int routine = routineKindAt(words); routine > 0)
        return routineHasBody(words, routine + 1);
    int k = 1;
    if (words.value(k) == QLatin1String("OR") && words.value(k + 1) == QLatin1String("REPLACE"))
        k += 2;
    const QString kind = words.value(k);
    if (kind == QLatin1String("PACKAGE"))
        return true;
    if (kind == QLatin1String("TRIGGER"))
        return triggerHasBody(words, k + 1);
    if (kind == QLatin1String("TYPE"))
        return isOracleType(words, k + 1);
    return false;
}

void appendUnit(QList<OraScriptUnit> &units, const QString &s, const QList<OraToken> &tokens, int first, int endToken)
{
    int last = endToken - 1;
    while (last >= first && tokens.at(last).type == OraTokenType::Space)
        --last;
    // A comment left open swallows the rest of the script: the unit goes to the server, which refuses it, rather
    // than being dropped as a comment.
    bool significant = false;
    for (int i = first; i <= last; ++i)
        significant = significant || !tokens.at(i).isTrivia() || isOpenBlockComment(s, tokens.at(i));
    if (!significant)
        return;
    const int start = tokens.at(first).start;
    units.append(OraScriptUnit { s.mid(start, tokens.at(last).end() - start), start });
}

} // namespace

QList<OraScriptUnit> splitOraScript(const QString &script)
{
    const QList<OraToken> tokens = lexOra(script);
    QList<OraScriptUnit> units;
    int first = -1;
    bool slashTerminated = false;
    bool atomic = false;
    int atomicDepth = 0; // open BEGIN and CASE of an atomic body
    for (int i = 0; i < tokens.size(); ++i) {
        const OraToken &t = tokens.at(i);
        if (first < 0) {
            if (t.type == OraTokenType::Space || isSlashLine(script, t))
                continue;
            first = i;
            slashTerminated = startsSlashTerminated(script, tokens, i);
            atomic = !slashTerminated && startsAtomicBody(script, tokens, i);
            atomicDepth = 0;
        }
        if (atomic && t.type == OraTokenType::Word) {
            const QString word = upperWord(script, t);
            if (word == QLatin1String("BEGIN") || word == QLatin1String("CASE"))
                ++atomicDepth;
            else if (word == QLatin1String("END") && atomicDepth > 0)
                --atomicDepth;
        }
        const bool semicolon = t.type == OraTokenType::Symbol && script.at(t.start) == QLatin1Char(';');
        if (isSlashLine(script, t) || (semicolon && !slashTerminated && atomicDepth == 0)) {
            appendUnit(units, script, tokens, first, i);
            first = -1;
        }
    }
    if (first >= 0)
        appendUnit(units, script, tokens, first, int(tokens.size()));
    return units;
}
