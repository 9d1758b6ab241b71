#pragma once

#include <QList>
#include <QString>

#include <vector>

// The tokens of an SQL text as the statement pipeline sees them. Quotes, comments and dollar-quoted bodies
// are single tokens, so nothing inside them is ever taken for a keyword, a parameter or a statement end.
enum class OraTokenType {
    Word, // identifier or keyword
    QuotedIdent, // "..."
    String, // '...' with '' inside
    DollarBody, // $tag$ ... $tag$
    LineComment, // -- ... up to the line end
    BlockComment, // /* ... */, ending at the first "*/" as on Oracle
    Number,
    Param, // :name, also ": name"
    Symbol, // operators and punctuation; "::", ":=", "<=", ">=", "<>", "!=", "||", "=>" are one token
    Space,
};

struct OraToken {
    OraTokenType type;
    int start = 0;
    int length = 0;

    int end() const { return start + length; }
    bool isTrivia() const
    {
        return type == OraTokenType::Space || type == OraTokenType::LineComment || type == OraTokenType::BlockComment;
    }
};

QList<OraToken> lexOra(const QString &sql);

// A block comment that the text ends inside: the server refuses it, so it is no harmless comment.
bool isOpenBlockComment(const QString &sql, const OraToken &token);

// An unquoted name as the server folds it: its ASCII letters in lower case, every other character as it is ("Ä"
// stays "Ä").
QString oraFoldedName(const QString &name);

// True when word equals one of words (as keyword() gives them: upper case).
bool isOneOf(const QString &word, std::initializer_list<const char *> words);

// Convenience over a lexed text: the significant tokens (no blanks, no comments) with their words.
class OraTokens {
public:
    explicit OraTokens(const QString &sql);

    const QString &sql() const { return m_sql; }
    int size() const { return int(m_tokens.size()); }
    const OraToken &at(int i) const { return m_tokens.at(i); }
    QString text(int i) const;
    // The word in upper case (ASCII), or an empty text for anything but a word.
    QString keyword(int i) const;
    bool isKeyword(int i, const char *word) const;
    bool isSymbol(int i, const char *symbol) const;
    // Index of the token that closes the bracket opened at i, or -1.
    int matchingClose(int open) const;
    // The bracket depth before each token: 0 for the outermost statement.
    std::vector<int> depths() const;
    // The parameter name of a Param token (without ':' and blanks).
    QString paramName(int i) const;

private:
    QString m_sql;
    QList<OraToken> m_tokens;
};
