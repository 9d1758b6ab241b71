/*
 * Reads and rewrites the clauses of an SQL statement by their places in the text. Most routines
 * first prepare the statement, resolving dialect sections and stripping comments, and then search
 * that prepared text, so places found there do not fit the caller's original. Table and alias
 * readers ask for a hint first and then take the from-clause apart; the writers splice new text
 * over a clause. Spans are 0-based with an exclusive end, while Pos is 1-based. The only state
 * kept between calls is a store of clause places for each thread.
 */
#include "lib/data/SqlStatementText.h"

#include "lib/data/SqlDialect.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "platform/core/LineBreak.h"
#include "platform/core/RecentAnswers.h"
#include "platform/core/SqlClauses.h"
#include "platform/core/SystemCase.h"

#include <utility>

namespace {

// The clauses the routines know; each ends where the next begins.
const QStringList clauseEnds = { "from", "where", "group by", "order by" };

// Each break becomes one blank, so the length stays the same and the callers can split at blanks
// alone.
QString blankLineBreaks(QString text)
{
    return text.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\t', u' ');
}

// The span without the blanks at both ends.
SqlSpan trimmed(const QString &text, SqlSpan span)
{
    while (span.start < span.end && text.at(span.start).isSpace())
        ++span.start;
    while (span.end > span.start && text.at(span.end - 1).isSpace())
        --span.end;
    return span;
}

// An empty span removes nothing, which makes this an insertion at its start.
QString spliced(const QString &text, SqlSpan span, const QString &with)
{
    return text.left(span.start) + with + text.mid(span.end);
}

// The trimmed clause text of a prepared statement; invalid when the keyword is absent.
SqlSpan clauseText(const QString &sql, const QString &keyword)
{
    const SqlSpan span = sqlClauseSpan(sql, keyword, clauseEnds);
    return span.isValid() ? trimmed(sql, span) : span;
}

// A clause's place hangs on the text and the keyword alone; the same statements are asked for their from-clause
// again and again (each time a data set takes its text).
SqlSpan keptClauseSpan(const QString &sql, const QString &keyword)
{
    using Question = std::pair<QString, QString>;
    // One store per thread needs no lock. A missing clause is remembered too, as an invalid span.
    thread_local RecentAnswers<Question, SqlSpan, 16> kept;
    Question asked { sql, keyword };
    if (const SqlSpan *answer = kept.find(asked))
        return *answer;
    return kept.keep(std::move(asked), sqlClauseSpan(sql, keyword, clauseEnds));
}

// AND binds tighter than OR, so a condition with an outer "or" needs brackets before it is joined
// to another by "and".
bool hasOuterOr(const QString &text)
{
    return sqlKeywordSpan(text, QStringLiteral("or")).isValid();
}

QString fromItem(const QString &SQL, int Index)
{
    QString from;
    sql_clause(SQL, QStringLiteral("from"), true, true, from);
    // Commas in brackets do not separate: in "(select a, b from t) x, kunde k" item 2 is "kunde
    // k".
    return blankLineBreaks(getTokenOutsideBrackets(from, QStringLiteral(","), Index)).trimmed();
}

// Whether text appended to the statement would stand in the "--" comment of its last line.
bool endsInLineComment(const QString &sql)
{
    // If the scan does not end on the added x, something hides it. An open literal could do so as
    // well, hence the further test that a "--" stands behind the last line break.
    const QString probe = sql + QStringLiteral(" x");
    qsizetype last = -1;
    for (SqlCodeScan scan(probe); scan.next();)
        last = scan.start();
    return last != probe.size() - 1
        && sql.lastIndexOf(QLatin1String("--")) > qMax(sql.lastIndexOf(u'\n'), sql.lastIndexOf(u'\r'));
}

// A statement without where-clause gets one before group by or order by; a text without select is a condition.
QString withNewWhere(const QString &sql, const QString &condition)
{
    const bool isQuery = sqlKeywordSpan(sql, QStringLiteral("select")).isValid();
    const QString joint = isQuery ? QStringLiteral(" where ")
        : IsEmptyText(sql)        ? QStringLiteral(" ")
                                  : QStringLiteral(" and ");
    const QString indent = condition.startsWith(u'(') ? QStringLiteral(" ") : QStringLiteral("  ");
    const QString addition = joint + CRLF + indent + condition + u' ';
    // group by is looked for first because it precedes order by; a where-clause put before order
    // by would otherwise land behind group by.
    SqlSpan before = sqlKeywordSpan(sql, QStringLiteral("group by"));
    if (!before.isValid())
        before = sqlKeywordSpan(sql, QStringLiteral("order by"));
    // Without the extra line break the comment would swallow the word "where" and leave the
    // condition on the next line without it.
    if (!before.isValid())
        return sql + (endsInLineComment(sql) ? CRLF : QString()) + addition;
    return spliced(sql, { before.start, before.start }, addition);
}

// The condition as it joins an existing where-clause.
QString joiningCondition(const QString &condition)
{
    const bool bracket = hasOuterOr(condition);
    QString lead = bracket ? QStringLiteral(" (") : QStringLiteral("  ");
    // The first character of lead is a blank in both forms, so only spacing is lost and the
    // bracket stays: "(a) or (b)" becomes "((a) or (b))".
    if (condition.startsWith(u'('))
        lead.remove(0, 1);
    return lead + condition + (bracket ? QStringLiteral(")") : QString());
}

} // namespace

QString sql_prepared(const QString &SQL, bool ApplyDialect, bool StripComments)
{
    QString sql = SQL;
    // Sections are resolved before comments are stripped, because dropped sections turn into
    // comments that the stripping can then remove. Without a default connection the markers stay.
    if (ApplyDialect)
        if (const auto *connection = GetDefaultConnection())
            sql_dialect_sections(connection, sql);
    if (StripComments)
        SQLStripComments(sql, true, false);
    return sql;
}

void sql_clause(const QString &SQL, const QString &Keyword, bool ApplyDialect, bool StripComments, QString &Text)
{
    // Place and length are discarded, since they count in the prepared text, which the caller does
    // not get.
    int pos = 0;
    int len = 0;
    sql_clause_of(sql_prepared(SQL, ApplyDialect, StripComments), Keyword, pos, Text, len);
}

void sql_clause_of(const QString &SQL, const QString &Keyword, int &Pos, QString &Text, int &Len)
{
    Pos = 0;
    Len = 0;
    Text.clear();
    const QString keyword = strLowerSys(Keyword.trimmed());
    if (keyword.isEmpty())
        return;
    // For these keywords the result is the one word that follows, in lower case, and Pos and Len
    // stay 0: "Update Kunde set" gives "kunde".
    if (keyword == u"into" || keyword == u"update" || keyword == u"table") {
        Text = strWordAfter(strLowerSys(blankLineBreaks(SQL)), keyword);
        return;
    }
    const SqlSpan span = keptClauseSpan(SQL, keyword);
    if (!span.isValid())
        return;
    // Pos and Len describe the clause with its surrounding blanks, whereas Text is trimmed and may
    // be shorter than Len.
    Pos = int(span.start) + 1;
    Len = int(span.length());
    Text = SQL.mid(span.start, span.length()).trimmed();
}

void sql_table_name(const QString &SQL, int Index, bool KeepSchema, QString &Name)
{
    // The hint is read from the statement as given, before any comment is stripped, and wins
    // whatever Index asks for.
    Name = SQLHintValue(QStringLiteral("TABLE"), SQL);
    if (!Name.isEmpty())
        return;
    Name = fromItem(SQL, Index).section(u' ', 0, 0);
    // "app.kunde" becomes "kunde"; without a dot lastIndexOf gives -1 and the whole name stays.
    if (!KeepSchema)
        Name = Name.mid(Name.lastIndexOf(u'.') + 1);
}

void sql_table_alias(const QString &SQL, int Index, bool FallbackToTable, QString &Alias)
{
    Alias = SQLHintValue(QStringLiteral("ALIAS"), SQL);
    if (!Alias.isEmpty())
        return;
    const QString item = fromItem(SQL, Index);
    Alias = getTokenOutsideBrackets(item, QStringLiteral(" "), 2).trimmed();
    if (Alias.isEmpty() && FallbackToTable)
        Alias = item;
}

void sql_alias_of_table(const QString &SQL, const QString &Table, bool FallbackToTable, QString &Alias)
{
    Alias = SQLHintValue(QStringLiteral("ALIAS"), SQL);
    if (!Alias.isEmpty())
        return;
    QString from;
    sql_clause(SQL, QStringLiteral("from"), true, true, from);
    from = blankLineBreaks(from);
    const QString table = strLowerSys(Table.trimmed());
    const int at = table.isEmpty() ? 0 : strPosWord(table, strLowerSys(from));
    // A table that the from-clause does not name leaves Alias empty, even with FallbackToTable.
    if (at == 0)
        return;
    const QString behind = from.mid(at - 1 + table.size());
    // For "kunde k, ort o" and the table "kunde" this leaves " k" and then "k". Without a comma,
    // left(-1) returns the whole rest.
    Alias = behind.left(behind.indexOf(u',')).section(u' ', 0, 0, QString::SectionSkipEmpty);
    if (Alias.isEmpty() && FallbackToTable)
        Alias = table;
}

bool sql_select_has(const QString &SQL, const QString &Text)
{
    QString list;
    sql_clause(SQL, QStringLiteral("select"), true, true, list);
    return strPosWord(Text, list) > 0;
}

void sql_add_where(const QString &SQL, const QString &Condition, bool StripComments, QString &Result)
{
    const QString sql = sql_prepared(SQL, true, StripComments);
    // A blank condition still gives the prepared statement, not SQL as it came in.
    if (IsEmptyText(Condition)) {
        Result = sql;
        return;
    }
    const SqlSpan where = sqlKeywordSpan(sql, QStringLiteral("where"));
    if (!where.isValid()) {
        Result = withNewWhere(sql, Condition);
        return;
    }
    const SqlSpan clause = clauseText(sql, QStringLiteral("where"));
    // A "where" with nothing behind it is replaced together with its keyword, as there is no
    // condition to join with "and".
    if (clause.length() == 0) {
        Result = spliced(sql, where, QStringLiteral("where ") + joiningCondition(Condition));
        return;
    }
    QString existing = sql.mid(clause.start, clause.length());
    // "a = 1 or b = 2" joined with "c = 3" needs these brackets, or the new condition would
    // restrict b = 2 alone.
    if (hasOuterOr(existing))
        existing = u'(' + existing + u')';
    Result = spliced(sql, clause, existing + CRLF + QStringLiteral(" and ") + joiningCondition(Condition)) + u' ';
}

void sql_replace_where(const QString &SQL, const QString &Condition, QString &Result)
{
    const QString sql = sql_prepared(SQL, true, true);
    const SqlSpan clause = clauseText(sql, QStringLiteral("where"));
    if (clause.isValid() && clause.length() > 0)
        Result = spliced(sql, clause, Condition);
    else
        sql_add_where(SQL, Condition, true, Result);
}

void sql_replace_select(const QString &SQL, const QString &NewList, QString &Result)
{
    if (NewList.isEmpty()) {
        Result = SQL;
        return;
    }
    const QString sql = sql_prepared(SQL, true, true);
    const SqlSpan list = clauseText(sql, QStringLiteral("select"));
    if (list.isValid() && list.length() > 0) {
        Result = spliced(sql, list, u' ' + NewList + u' ');
        return;
    }
    // Reached when select has no list or the text has no select. The span found here counts in the
    // lowered, trimmed copy, so the splice must use that copy too.
    const QString lowered = strLowerSys(sql).trimmed();
    const SqlSpan select = sqlKeywordSpan(lowered, QStringLiteral("select"));
    if (select.isValid())
        Result = spliced(lowered, select, QStringLiteral("select ") + CRLF + NewList);
    else
        Result = QStringLiteral("select ") + CRLF + NewList + u' ' + lowered;
}

QString sql_count_statement(const QString &SQL)
{
    QString count;
    sql_replace_select(SQL, QStringLiteral(" count(*) as Anzahl "), count);
    int pos = 0;
    int len = 0;
    QString orderBy;
    // The count statement is already prepared and this call searches it unchanged, so pos can be
    // used on count directly.
    sql_clause_of(count, QStringLiteral("order by"), pos, orderBy, len);
    // pos points behind the keyword, so the search runs backwards to the "order" that opens the
    // clause, however many blanks stand before "by". Everything from there on is cut, as one total
    // needs no order.
    if (pos > 0)
        count.truncate(count.lastIndexOf(QLatin1String("order"), pos - 1, Qt::CaseInsensitive));
    return count;
}
