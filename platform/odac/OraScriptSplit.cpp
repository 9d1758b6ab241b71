#include "platform/odac/OraLexer.h"
#include "platform/odac/OraStatement.h"

namespace {

bool onlyBlanksBetween(const QString &s, int from, int to)
{
    for (int i = from; i < to; ++i)
        if (s.at(i) != QLatin1Char(' ') && s.at(i) != QLatin1Char('\t') && s.at(i) != QLatin1Char('\r'))
            return false;
    return true;
}

// A "/" standing alone on its line ends a block as in SQL*Plus.
bool isSlashLine(const QString &s, const OraToken &t)
{
    if (t.type != OraTokenType::Symbol || s.at(t.start) != QLatin1Char('/'))
        return false;
    const int lineStart = s.lastIndexOf(QLatin1Char('\n'), t.start - 1) + 1;
    int lineEnd = s.indexOf(QLatin1Char('\n'), t.end());
    lineEnd = lineEnd < 0 ? int(s.size()) : lineEnd;
    return onlyBlanksBetween(s, lineStart, t.start) && onlyBlanksBetween(s, t.end(), lineEnd);
}

QString upperWord(const QString &s, const OraToken &t)
{
    return t.type == OraTokenType::Word ? s.mid(t.start, t.length).toUpper() : QString();
}

// Units that run to the next "/" line: anonymous blocks and stored code written in Oracle's style.
bool startsSlashTerminated(const QString &s, const QList<OraToken> &tokens, int first)
{
    QStringList words;
    for (int i = first; i < tokens.size() && words.size() < 4; ++i)
        if (!tokens.at(i).isTrivia())
            words << upperWord(s, tokens.at(i));
    if (words.isEmpty())
        return false;
    if (words.first() == QLatin1String("BEGIN") || words.first() == QLatin1String("DECLARE"))
        return words.size() > 1 && words.at(1) != QLatin1String("TRANSACTION") && !words.at(1).isEmpty();
    if (words.first() != QLatin1String("CREATE"))
        return false;
    int k = 1;
    if (words.value(k) == QLatin1String("OR") && words.value(k + 1) == QLatin1String("REPLACE"))
        k += 2;
    static const QStringList stored = {QStringLiteral("FUNCTION"), QStringLiteral("PROCEDURE"),
                                       QStringLiteral("PACKAGE"), QStringLiteral("TRIGGER"), QStringLiteral("TYPE")};
    if (!stored.contains(words.value(k)))
        return false;
    // A body in dollar quotes is PostgreSQL's own form: its ";" ends it.
    for (int i = first; i < tokens.size(); ++i) {
        if (tokens.at(i).type == OraTokenType::DollarBody)
            return false;
        if (tokens.at(i).type == OraTokenType::Symbol && s.at(tokens.at(i).start) == QLatin1Char(';'))
            break;
    }
    return true;
}

void appendUnit(QList<OraScriptUnit> &units, const QString &s, const QList<OraToken> &tokens, int first, int endToken)
{
    int last = endToken - 1;
    while (last >= first && tokens.at(last).type == OraTokenType::Space)
        --last;
    bool significant = false;
    for (int i = first; i <= last; ++i)
        significant = significant || !tokens.at(i).isTrivia();
    if (!significant)
        return;
    const int start = tokens.at(first).start;
    units.append(OraScriptUnit{s.mid(start, tokens.at(last).end() - start), start});
}

} // namespace

QList<OraScriptUnit> splitOraScript(const QString &script)
{
    const QList<OraToken> tokens = lexOra(script);
    QList<OraScriptUnit> units;
    int first = -1;
    bool slashTerminated = false;
    for (int i = 0; i < tokens.size(); ++i) {
        const OraToken &t = tokens.at(i);
        if (first < 0) {
            if (t.type == OraTokenType::Space || isSlashLine(script, t))
                continue;
            first = i;
            slashTerminated = startsSlashTerminated(script, tokens, i);
        }
        const bool semicolon = t.type == OraTokenType::Symbol && script.at(t.start) == QLatin1Char(';');
        if (isSlashLine(script, t) || (semicolon && !slashTerminated)) {
            appendUnit(units, script, tokens, first, i);
            first = -1;
        }
    }
    if (first >= 0)
        appendUnit(units, script, tokens, first, int(tokens.size()));
    return units;
}
