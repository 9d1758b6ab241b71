/*
 * Cuts SQL text into tokens that hold a type, a start and a length, each starting where the one
 * before ended. At every position lexOra tries the token kinds in a fixed order, comments and
 * quoted text before words and symbols, and the scan helpers answer with the position just after
 * the token. OraTokens runs this once in its constructor, drops blanks and comments, and answers
 * by index into what is left. Its tokens are offsets into the text it keeps, so text and tokens
 * belong together.
 */
#include "platform/odac/OraLexer.h"

#include "platform/core/DollarQuote.h"
#include "platform/core/SqlQuotedEnd.h"

#include <algorithm>

namespace {

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

// "$" and "#" may continue a word but not start one, so "a$b$" stays one word and its dollar signs
// open no dollar-quoted body.
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// ASCII only, unlike isIdentChar: a parameter name ends at the first letter outside A-Z and a-z.
bool isParamChar(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '$'
        || u == '#';
}

// An Oracle block comment ends at the first "*/": a "/*" inside opens nothing. One that is never closed runs to the
// end of the text.
int scanBlockComment(const QString &s, int i, bool *closed = nullptr)
{
    const qsizetype close = s.indexOf(QLatin1String("*/"), i + 2);
    if (closed)
        *closed = close >= 0;
    return close < 0 ? int(s.size()) : int(close + 2);
}

int scanNumber(const QString &s, int i)
{
    int j = i;
    while (j < s.size() && s.at(j).isDigit())
        ++j;
    // A dot belongs to the number only with a digit after it: "1..10" gives "1", two dots and
    // "10".
    if (j + 1 < s.size() && s.at(j) == QLatin1Char('.') && s.at(j + 1).isDigit()) {
        ++j;
        while (j < s.size() && s.at(j).isDigit())
            ++j;
    }
    // The exponent is tried with k and taken over into j only once a digit is found: "1e-3" is one
    // number, while "1e" gives the number "1" and the word "e".
    if (j + 1 < s.size() && (s.at(j) == QLatin1Char('e') || s.at(j) == QLatin1Char('E'))) {
        int k = j + 1;
        if (k < s.size() && (s.at(k) == QLatin1Char('+') || s.at(k) == QLatin1Char('-')))
            ++k;
        if (k < s.size() && s.at(k).isDigit()) {
            j = k;
            while (j < s.size() && s.at(j).isDigit())
                ++j;
        }
    }
    return j;
}

// ":name" or ": name"; returns the end or 0 when the colon starts no parameter.
int scanParam(const QString &s, int i)
{
    // Keeps casts and assignments whole: the colon of "::" or ":=" starts no parameter, nor does
    // one directly behind another colon.
    const bool afterColon = i > 0 && s.at(i - 1) == QLatin1Char(':');
    if (afterColon || (i + 1 < s.size() && (s.at(i + 1) == QLatin1Char(':') || s.at(i + 1) == QLatin1Char('='))))
        return 0;
    int j = i + 1;
    while (j < s.size() && (s.at(j) == QLatin1Char(' ') || s.at(j) == QLatin1Char('\t')))
        ++j;
    const int nameStart = j;
    while (j < s.size() && isParamChar(s.at(j)))
        ++j;
    return j > nameStart ? j : 0;
}

int scanSymbol(const QString &s, int i)
{
    // Operators not listed here come out as single characters: "->>" gives three tokens.
    static const char *const pairs[] = { "::", ":=", "<=", ">=", "<>", "!=", "||", "=>" };
    if (i + 1 < s.size()) {
        const QStringView two = QStringView(s).mid(i, 2);
        for (const char *p : pairs)
            if (two == QLatin1String(p))
                return i + 2;
    }
    return i + 1;
}

} // namespace

QList<OraToken> lexOra(const QString &s)
{
    QList<OraToken> tokens;
    // A statement has about one token per three characters; growing the list step by step costs more than lexing.
    tokens.reserve(std::min<qsizetype>(s.size() / 3 + 1, 4096));
    int i = 0;
    int subscripts = 0; // open "[": a colon inside is an array slice, never a parameter
    while (i < s.size()) {
        const QChar c = s.at(i);
        // A null character at the end of the text matches none of the two-character openings, so
        // the tests below need no bounds check.
        const QChar next = i + 1 < s.size() ? s.at(i + 1) : QChar();
        OraTokenType type;
        int end;
        if (c.isSpace()) {
            type = OraTokenType::Space;
            end = i + 1;
            while (end < s.size() && s.at(end).isSpace())
                ++end;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            type = OraTokenType::LineComment;
            end = int(lineCommentEnd(s, i));
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            type = OraTokenType::BlockComment;
            end = scanBlockComment(s, i);
        } else if (opensEscapeString(s, i)) {
            // Has to come before the word branch, which would otherwise take the prefix letter as
            // a word and leave the quote to the plain string rules.
            type = OraTokenType::String;
            end = int(escapeStringEnd(s, i + 1));
        } else if (c == QLatin1Char('\'')) {
            type = OraTokenType::String;
            end = int(quotedEnd(s, i, c));
        } else if (c == QLatin1Char('"')) {
            type = OraTokenType::QuotedIdent;
            end = int(quotedEnd(s, i, c));
        } else if (const qsizetype bodyEnd = dollarQuoteEnd(s, i); bodyEnd >= 0) {
            type = OraTokenType::DollarBody;
            end = int(bodyEnd);
        } else if (isIdentStart(c)) {
            type = OraTokenType::Word;
            end = i + 1;
            while (end < s.size() && isIdentChar(s.at(end)))
                ++end;
        } else if (c.isDigit()) {
            type = OraTokenType::Number;
            end = scanNumber(s, i);
        } else if (c == QLatin1Char(':') && subscripts == 0 && scanParam(s, i) > 0) {
            type = OraTokenType::Param;
            end = scanParam(s, i);
        } else {
            type = OraTokenType::Symbol;
            end = scanSymbol(s, i);
            // In "x[lo:hi]" the count is 1 at the colon, which becomes a symbol, and "hi" a word.
            // A stray "]" leaves the count at 0; below that, no later parameter would be
            // recognised.
            if (c == QLatin1Char('['))
                ++subscripts;
            else if (c == QLatin1Char(']') && subscripts > 0)
                --subscripts;
        }
        tokens.append(OraToken { type, i, end - i });
        i = end;
    }
    return tokens;
}

bool isOpenBlockComment(const QString &sql, const OraToken &token)
{
    if (token.type != OraTokenType::BlockComment || token.end() != sql.size())
        return false;
    bool closed = false;
    scanBlockComment(sql, token.start, &closed);
    return !closed;
}

QString oraFoldedName(const QString &name)
{
    QString folded = name;
    for (QChar &c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return folded;
}

// The comparison is exact, so the empty text that keyword() gives for a non-word matches none of
// the words unless the list holds an empty one.
bool isOneOf(const QString &word, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (word == QLatin1String(w))
            return true;
    return false;
}

// Indexes count significant tokens only and do not match positions in the list from lexOra.
OraTokens::OraTokens(const QString &sql)
    : m_sql(sql)
{
    const QList<OraToken> all = lexOra(sql);
    m_tokens.reserve(all.size());
    for (const OraToken &t : all)
        if (!t.isTrivia())
            m_tokens.append(t);
}

// The index must be in range; keyword, isKeyword and isSymbol check it themselves.
QString OraTokens::text(int i) const
{
    const OraToken &t = m_tokens.at(i);
    return m_sql.mid(t.start, t.length);
}

QString OraTokens::keyword(int i) const
{
    // An index outside the list gives an empty text, so callers can look before the first or past
    // the last token.
    if (i < 0 || i >= size() || m_tokens.at(i).type != OraTokenType::Word)
        return {};
    QString word = text(i);
    for (QChar &c : word)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 32);
    return word;
}

// Compared in place: the rules ask this of most tokens, and a text of its own for each question costs more than the
// rest of the rewrite.
bool OraTokens::isKeyword(int i, const char *word) const
{
    // Agrees with comparing keyword(i) to word: a non-word has the empty keyword, which equals
    // only an empty word.
    if (i < 0 || i >= size() || m_tokens.at(i).type != OraTokenType::Word)
        return *word == '\0';
    const OraToken &t = m_tokens.at(i);
    const QChar *c = m_sql.constData() + t.start;
    int k = 0;
    for (; k < t.length && word[k] != '\0'; ++k) {
        char16_t u = c[k].unicode();
        // Only the token's side is raised to upper case, so word has to be given in upper case to
        // match.
        if (u >= 'a' && u <= 'z')
            u = char16_t(u - 32);
        if (u != char16_t(static_cast<unsigned char>(word[k])))
            return false;
    }
    // Both must end together: "IN" is not matched by "INTO", nor the other way round.
    return k == t.length && word[k] == '\0';
}

bool OraTokens::isSymbol(int i, const char *symbol) const
{
    if (i < 0 || i >= size() || m_tokens.at(i).type != OraTokenType::Symbol)
        return false;
    const OraToken &t = m_tokens.at(i);
    return QStringView(m_sql).mid(t.start, t.length) == QLatin1String(symbol);
}

// Expects open to be the index of a "(". For "f(a,(b))" and open 1 the depth goes 1, 2, 1, 0 and
// the result is 7. Brackets inside strings or quoted names are part of other tokens and do not
// count.
int OraTokens::matchingClose(int open) const
{
    int depth = 0;
    for (int i = open; i < size(); ++i) {
        if (isSymbol(i, "("))
            ++depth;
        else if (isSymbol(i, ")") && --depth == 0)
            return i;
    }
    return -1;
}

std::vector<int> OraTokens::depths() const
{
    std::vector<int> d(static_cast<size_t>(size()));
    int depth = 0;
    for (int i = 0; i < size(); ++i) {
        // Lowered before the depth is stored and raised after it, so both brackets carry the depth
        // outside them: "a(b)c" gives 0, 0, 1, 0, 0.
        if (isSymbol(i, ")"))
            --depth;
        d[size_t(i)] = depth;
        if (isSymbol(i, "("))
            ++depth;
    }
    return d;
}

QString OraTokens::paramName(int i) const
{
    // Dropping the first character removes the colon, and trimming covers the ": name" form; the
    // token's type is not checked, so it must be a Param.
    return text(i).mid(1).trimmed();
}
