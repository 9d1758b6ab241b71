/*
 * Colours a text in which INI lines may carry an SQL value, borrowing the looks of two other
 * lexers. styleText cuts the requested range into lines, styleLine tells comments and sections
 * from key lines, and styleIni and styleSql write the styles of their parts. SQL styles are
 * shifted by SqlStyleOffset, and source() undoes the shift when a colour, paper or font is asked
 * for. Each setStyling call continues where the last one ended, so the lengths must add up to the
 * line's size. Nothing carries over between lines: an SQL string or comment left open ends with
 * its line.
 */
#include "lib/controls/SynEditFilterIniLexer.h"

namespace {

// Bytes from 0x80 up count as letters, which keeps a UTF-8 character such as "ä" within one word;
// the cast matters because std::isalnum is undefined for negative values other than EOF.
bool isWordByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || u >= 0x80;
}

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Only the line is lowered, so the word must be given in lower case.
qsizetype indexOfNoCase(const QByteArray &line, QByteArrayView word)
{
    return line.toLower().indexOf(word);
}

} // namespace

// The keywords are copied here once; the two lexers are merely pointed to and must live as long as
// this one is used.
TSynFilterIniLexer::TSynFilterIniLexer(QsciLexerProperties *Ini, QsciLexerSQL *Sql, QObject *parent)
    : QsciLexerCustom(parent)
    , FIni(Ini)
    , FSql(Sql)
{
    for (const QByteArray &word : QByteArray(FSql->keywords(1)).split(' '))
        if (!word.isEmpty())
            FKeywords.insert(word);
}

const QsciLexer *TSynFilterIniLexer::source(int style, int &sourceStyle) const
{
    if (style >= SqlStyleOffset) {
        sourceStyle = style - SqlStyleOffset;
        return FSql;
    }
    sourceStyle = style;
    return FIni;
}

QString TSynFilterIniLexer::description(int style) const
{
    int s = 0;
    const QsciLexer *lexer = source(style, s);
    // Only the styles this lexer writes; the others stay unnamed, so the editor leaves them alone.
    static constexpr int ini[] = { QsciLexerProperties::Default, QsciLexerProperties::Comment,
        QsciLexerProperties::Section, QsciLexerProperties::Assignment, QsciLexerProperties::Key };
    static constexpr int sql[] = { QsciLexerSQL::Default, QsciLexerSQL::Comment, QsciLexerSQL::CommentLine,
        QsciLexerSQL::Number, QsciLexerSQL::Keyword, QsciLexerSQL::DoubleQuotedString, QsciLexerSQL::SingleQuotedString,
        QsciLexerSQL::Operator, QsciLexerSQL::Identifier };
    // The same number can occur in both lists, so the lexer decides which one is searched.
    const bool used = lexer == FSql ? std::find(std::begin(sql), std::end(sql), s) != std::end(sql)
                                    : std::find(std::begin(ini), std::end(ini), s) != std::end(ini);
    return used ? lexer->description(s) : QString();
}

QColor TSynFilterIniLexer::color(int style) const
{
    int s = 0;
    return source(style, s)->color(s);
}

QColor TSynFilterIniLexer::paper(int style) const
{
    int s = 0;
    return source(style, s)->paper(s);
}

QFont TSynFilterIniLexer::font(int style) const
{
    int s = 0;
    return source(style, s)->font(s);
}

bool TSynFilterIniLexer::eolFill(int style) const
{
    int s = 0;
    return source(style, s)->eolFill(s);
}

qsizetype TSynFilterIniLexer::sqlValueStart(const QByteArray &line)
{
    const qsizetype sql = indexOfNoCase(line, "sql");
    const qsizetype filter = indexOfNoCase(line, "match_filter");
    // The earlier of the two words wins; "match_filter=a=b" gives key 0, the first "=" at 12 and
    // the result 13.
    qsizetype key = sql < 0 ? filter : (filter < 0 ? sql : std::min(sql, filter));
    if (key < 0)
        return -1;
    const qsizetype equals = line.indexOf('=', key);
    // A "=" beyond a line break belongs to another line and does not count.
    if (equals < 0 || std::any_of(line.begin() + key, line.begin() + equals, isLineEnd))
        return -1;
    return equals + 1;
}

void TSynFilterIniLexer::styleText(int start, int end)
{
    if (!editor())
        return;
    // bytes() carries the terminating zero of the text range.
    const QByteArray text = editor()->bytes(start, end).chopped(1);
    startStyling(start);
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype to = text.indexOf('\n', from);
        to = to < 0 ? text.size() : to + 1;
        styleLine(text.mid(from, to - from));
        from = to;
    }
}

void TSynFilterIniLexer::styleLine(const QByteArray &line)
{
    const QByteArray trimmed = line.trimmed();
    // Tested before the search for SQL, so ";sql=1" is wholly a comment.
    if (trimmed.startsWith(';') || trimmed.startsWith('#')) {
        setStyling(int(line.size()), QsciLexerProperties::Comment);
        return;
    }
    if (trimmed.startsWith('[')) {
        setStyling(int(line.size()), QsciLexerProperties::Section);
        return;
    }
    const qsizetype sql = sqlValueStart(line);
    styleIni(line, sql < 0 ? line.size() : sql);
    if (sql >= 0)
        styleSql(line, sql);
}

void TSynFilterIniLexer::styleIni(const QByteArray &line, qsizetype end)
{
    // For "a=b" the runs are one key byte, one assignment byte and one default byte; for "sql=x"
    // end is 4, so no default run follows the "=".
    const qsizetype equals = line.left(end).indexOf('=');
    if (equals < 0) {
        setStyling(int(end), QsciLexerProperties::Default);
        return;
    }
    setStyling(int(equals), QsciLexerProperties::Key);
    setStyling(1, QsciLexerProperties::Assignment);
    if (end > equals + 1)
        setStyling(int(end - equals - 1), QsciLexerProperties::Default);
}

void TSynFilterIniLexer::styleSql(const QByteArray &line, qsizetype from)
{
    qsizetype i = from;
    const qsizetype n = line.size();
    while (i < n) {
        const char c = line.at(i);
        qsizetype j = i + 1;
        int style = QsciLexerSQL::Operator;
        if (isLineEnd(c) || c == ' ' || c == '\t') {
            while (j < n && (line.at(j) == ' ' || line.at(j) == '\t' || isLineEnd(line.at(j))))
                ++j;
            style = QsciLexerSQL::Default;
        } else if (c == '-' && j < n && line.at(j) == '-') {
            j = n;
            // The line end is left out and becomes a default run in the next round.
            while (j > i && isLineEnd(line.at(j - 1)))
                --j;
            style = QsciLexerSQL::CommentLine;
        } else if (c == '/' && j < n && line.at(j) == '*') {
            // The search starts after the opening star, so that star cannot also serve as the
            // closing one.
            const qsizetype close = line.indexOf("*/", j + 1);
            j = close < 0 ? n : close + 2;
            style = QsciLexerSQL::Comment;
        } else if (c == '\'' || c == '"') {
            // A doubled quote, as in 'it''s', makes two adjacent strings of the same style.
            const qsizetype close = line.indexOf(c, j);
            j = close < 0 ? n : close + 1;
            style = c == '\'' ? QsciLexerSQL::SingleQuotedString : QsciLexerSQL::DoubleQuotedString;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // Digits are handled before words because isWordByte accepts them too; "1.5e3" is one
            // number.
            while (j < n && (std::isalnum(static_cast<unsigned char>(line.at(j))) || line.at(j) == '.'))
                ++j;
            style = QsciLexerSQL::Number;
        } else if (isWordByte(c)) {
            while (j < n && isWordByte(line.at(j)))
                ++j;
            style = FKeywords.contains(line.mid(i, j - i).toLower()) ? QsciLexerSQL::Keyword : QsciLexerSQL::Identifier;
        }
        setStyling(int(j - i), SqlStyleOffset + style);
        i = j;
    }
}
