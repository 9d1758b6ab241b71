#pragma once

// The clauses of an SQL statement read from its text: where a keyword stands at the statement's outermost level
// and how far the clause behind it runs. Literals, quoted names, comments and dollar-quoted bodies are passed
// over whole, and nothing inside brackets (a sub-select, a function call) counts. The SQL text routines of the
// framework and the Oracle-access layer's choice of the table to write both read clauses through here.

#include <QString>
#include <QStringList>
#include <QStringView>

// A stretch of the text by 0-based indexes; invalid (start -1) for none.
struct SqlSpan {
    qsizetype start = -1;
    qsizetype end = -1;

    bool isValid() const { return start >= 0; }
    qsizetype length() const { return end - start; }
};

// Walks the code of an SQL text piece by piece: a word (letters, digits, "_", "$", "#") or a single other
// character. Blanks, literals, quoted names, comments and dollar-quoted bodies are skipped.
class SqlCodeScan {
public:
    explicit SqlCodeScan(const QString &sql, qsizetype from = 0);

    // Moves to the next piece; false at the text's end.
    bool next();
    qsizetype start() const { return m_start; }
    qsizetype end() const { return m_end; }
    QStringView text() const { return QStringView(*m_sql).mid(m_start, m_end - m_start); }
    bool isWord() const { return m_word; }
    bool isChar(QChar ch) const { return !m_word && m_end == m_start + 1 && m_sql->at(m_start) == ch; }
    // Brackets open before this piece; negative behind a ")" that closes none.
    int depth() const { return m_depth; }

private:
    qsizetype skipNonCode(qsizetype i) const;

    const QString *m_sql;
    qsizetype m_pos;
    qsizetype m_start = 0;
    qsizetype m_end = 0;
    bool m_word = false;
    int m_depth = 0;
    int m_depthAfter = 0;
};

// Where the keyword first stands at the outermost level from index From on. A keyword of several words
// ("group by") matches those words with any blanks, line breaks or comments between. Case is ignored.
SqlSpan sqlKeywordSpan(const QString &sql, const QString &keyword, qsizetype from = 0);

// The clause behind the keyword: from behind its first outermost occurrence up to the first of EndKeywords behind
// it, an outermost ";", a ")" that closes no bracket of the clause, or the text's end. Invalid when the keyword
// is absent.
SqlSpan sqlClauseSpan(const QString &sql, const QString &keyword, const QStringList &endKeywords);
