/*
 * Finds keywords and clause bounds in SQL text with a small scanner instead of a parser.
 * SqlCodeScan yields words and single characters together with the bracket depth before each.
 * sqlKeywordSpan tries the keyword at each word of depth 0, and sqlClauseSpan scans on from behind
 * that match with a depth counted from 0 again. A scan holds only a pointer to the caller's
 * string, which must outlive it, and copies of a scan serve as lookahead.
 */
#include "platform/core/SqlClauses.h"

#include "platform/core/DollarQuote.h"
#include "platform/core/SqlQuotedEnd.h"

namespace {

QStringList keywordWords(const QString &keyword)
{
    return keyword.split(u' ', Qt::SkipEmptyParts);
}

// True when the words stand from the scan's current piece on; the scan then stands on the last of them.
bool matchesWords(SqlCodeScan &scan, const QStringList &words)
{
    // The words are tried on a copy, so a failed match ("group" without "by") leaves the caller's
    // scan on its piece.
    SqlCodeScan probe = scan;
    for (qsizetype w = 0; w < words.size(); ++w) {
        if ((w > 0 && !probe.next()) || !probe.isWord() || probe.text().compare(words.at(w), Qt::CaseInsensitive) != 0)
            return false;
    }
    scan = probe;
    return true;
}

} // namespace

SqlCodeScan::SqlCodeScan(const QString &sql, qsizetype from)
    : m_sql(&sql)
    , m_pos(from)
{
}

qsizetype SqlCodeScan::skipNonCode(qsizetype i) const
{
    const QChar ch = m_sql->at(i);
    const QChar after = i + 1 < m_sql->size() ? m_sql->at(i + 1) : QChar();
    if (ch.isSpace())
        return i + 1;
    if (ch == u'\'' || ch == u'"')
        return quotedEnd(*m_sql, i, ch);
    // This must be asked before next() reads a word: the "E" would pass as a word of its own, and
    // the quote behind it would open a plain literal that ends at the first \'.
    if (opensEscapeString(*m_sql, i))
        return escapeStringEnd(*m_sql, i + 1);
    if (ch == u'-' && after == u'-')
        return lineCommentEnd(*m_sql, i);
    if (ch == u'/' && after == u'*') {
        const qsizetype close = m_sql->indexOf(QLatin1String("*/"), i + 2);
        return close < 0 ? m_sql->size() : close + 2;
    }
    if (const qsizetype end = dollarQuoteEnd(*m_sql, i); end > 0)
        return end;
    return i;
}

bool SqlCodeScan::next()
{
    // A bracket changes the depth only for the piece after it: in "a (b) c" the five pieces report
    // 0, 0, 1, 1, 0, so both brackets of a pair report different depths.
    m_depth = m_depthAfter;
    for (qsizetype skipped = m_pos; m_pos < m_sql->size(); m_pos = skipped) {
        skipped = skipNonCode(m_pos);
        if (skipped == m_pos)
            break;
    }
    if (m_pos >= m_sql->size())
        return false;
    m_start = m_pos;
    m_word = isSqlWordChar(m_sql->at(m_pos));
    if (m_word) {
        while (m_pos < m_sql->size() && isSqlWordChar(m_sql->at(m_pos)))
            ++m_pos;
    } else {
        const QChar ch = m_sql->at(m_pos++);
        m_depthAfter += ch == u'(' ? 1 : ch == u')' ? -1 : 0;
    }
    m_end = m_pos;
    return true;
}

SqlSpan sqlKeywordSpan(const QString &sql, const QString &keyword, qsizetype from)
{
    const QStringList words = keywordWords(keyword);
    if (words.isEmpty())
        return {};
    SqlCodeScan scan(sql, from);
    while (scan.next()) {
        if (scan.depth() != 0 || !scan.isWord())
            continue;
        // Kept before the match moves the scan: for "group by" the span runs from the "g" to
        // behind the "y".
        const qsizetype start = scan.start();
        if (matchesWords(scan, words))
            return { start, scan.end() };
    }
    return {};
}

SqlSpan sqlClauseSpan(const QString &sql, const QString &keyword, const QStringList &endKeywords)
{
    const SqlSpan at = sqlKeywordSpan(sql, keyword);
    if (!at.isValid())
        return {};
    QList<QStringList> ends;
    for (const QString &end : endKeywords)
        ends << keywordWords(end);
    SqlCodeScan scan(sql, at.end);
    while (scan.next()) {
        const bool outermost = scan.depth() == 0;
        // A ")" that closes a bracket of the clause reports depth 1 or more, so one at depth 0 is
        // unmatched and ends the clause.
        if (outermost && (scan.isChar(u';') || scan.isChar(u')')))
            return { at.end, scan.start() };
        if (!outermost || !scan.isWord())
            continue;
        for (const QStringList &words : ends) {
            // With the match made on a copy, scan.start() is still the first word of the end
            // keyword, not its last.
            SqlCodeScan probe = scan;
            if (matchesWords(probe, words))
                return { at.end, scan.start() };
        }
    }
    return { at.end, sql.size() };
}
