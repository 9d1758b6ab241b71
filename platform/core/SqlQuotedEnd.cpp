/*
 * Finds where literals, quoted names and line comments end, by index and without copying text.
 * Each search for an end gives the text's length when none comes, so a scanner that continues from
 * the result stops there.
 */
#include "platform/core/SqlQuotedEnd.h"

qsizetype quotedEnd(const QString &sql, qsizetype i, QChar quote)
{
    for (qsizetype j = i + 1; j < sql.size(); ++j) {
        if (sql.at(j) != quote)
            continue;
        // In 'a''b' from index 0 the quotes at 2 and 3 are passed as a pair, and the one at 5
        // gives 6.
        if (j + 1 < sql.size() && sql.at(j + 1) == quote)
            ++j;
        else
            return j + 1;
    }
    return sql.size();
}

bool isSqlWordChar(QChar ch)
{
    return ch.isLetterOrNumber() || ch == u'_' || ch == u'$' || ch == u'#';
}

bool opensEscapeString(const QString &sql, qsizetype i)
{
    return (sql.at(i) == u'E' || sql.at(i) == u'e') && i + 1 < sql.size() && sql.at(i + 1) == u'\''
        && (i == 0 || !isSqlWordChar(sql.at(i - 1)));
}

qsizetype escapeStringEnd(const QString &sql, qsizetype i)
{
    for (qsizetype j = i + 1; j < sql.size(); ++j) {
        if (sql.at(j) == u'\\') {
            // A backslash as the last character moves j past the end, which ends the loop as an
            // unclosed literal.
            ++j;
        } else if (sql.at(j) == u'\'') {
            if (j + 1 < sql.size() && sql.at(j + 1) == u'\'')
                ++j;
            else
                return j + 1;
        }
    }
    return sql.size();
}

qsizetype lineCommentEnd(const QString &sql, qsizetype i)
{
    while (i < sql.size() && sql.at(i) != u'\n' && sql.at(i) != u'\r')
        ++i;
    return i;
}
