/*
 * Turns one search text into a comparison for each listed field. The value is made once, as
 * pattern or exact text, then put in upper case if asked and quoted, before the loop pairs it with
 * the fields. The joined comparisons are returned alone or handed to sql_add_where.
 */
#include "lib/data/SqlSearchCondition.h"

#include "lib/data/SqlStatementText.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SqlQuote.h"
#include "platform/core/SystemCase.h"

namespace {

bool isSingleWildcard(const QString &text)
{
    return text.size() == 1 && QStringView(u"#%*?").contains(text.at(0));
}

// The value to compare with; Exact when the text ends in its only ".".
QString searchValue(const QString &searchText, bool like, bool &exact)
{
    // "Meier." is compared exactly as "Meier"; in "Dr. M." the first dot comes earlier, so the
    // text stays a pattern.
    const qsizetype dot = searchText.indexOf(u'.');
    exact = dot >= 0 && dot == searchText.size() - 1;
    if (exact)
        return searchText.left(dot);
    QString value = strToLikePattern(searchText, true);
    // A closing "_" keeps the length fixed: "M?" becomes "M_" and finds two characters, not
    // everything that starts with M.
    if (like && !value.endsWith(u'%') && !value.endsWith(u'_'))
        value += u'%';
    return value;
}

QString fieldPrefix(const QString &sql, const QString &alias)
{
    QString prefix = alias;
    // The alias is tried before the table name, because SQL no longer accepts the table's own name
    // as a qualifier once it has an alias.
    if (prefix.isEmpty())
        sql_table_alias(sql, 1, false, prefix);
    if (prefix.isEmpty())
        sql_table_name(sql, 1, false, prefix);
    return prefix.isEmpty() ? prefix : prefix + u'.';
}

} // namespace

void sql_search_condition(const QString &SQL, const QString &Fields, const QString &SearchText, const QString &Alias,
    bool Like, bool Upper, bool OnlyCondition, QString &Result)
{
    QStringList conditions;
    if (!IsEmptyText(SearchText) && !isSingleWildcard(SearchText.trimmed())) {
        bool exact = false;
        const QString value = searchValue(SearchText, Like, exact);
        const bool like = Like && !exact;
        const QString compared = Upper ? strUpperSys(value) : value;
        const QString literal = like ? sqlLikeQuoted(compared) : sqlQuoted(compared);
        const QString op = like ? QStringLiteral(" LIKE ") : QStringLiteral(" = ");
        const QString prefix = fieldPrefix(SQL, Alias);
        QStringList fields;
        strSplit(&fields, Fields, QStringLiteral(";"), true, true);
        for (const QString &field : std::as_const(fields)) {
            if (field.isEmpty())
                continue;
            const QString name = field.contains(u'.') ? field : prefix + field;
            // Both forms leave one bracket open for the ") " below, as in "( UPPER (k.Name) =
            // 'MEIER') " and "(k.Name = 'Meier') ".
            const QString operand = Upper ? QString(QStringLiteral("( UPPER (") + name + u')') : QString(u'(' + name);
            conditions << operand + op + literal + QStringLiteral(") ");
        }
    }
    const QString joined = conditions.join(CRLF + QStringLiteral(" OR "));
    // Where a where-clause exists, sql_add_where puts its own brackets around an OR chain; a
    // condition returned alone gets them here.
    if (OnlyCondition)
        Result = joined.isEmpty() ? QString() : u'(' + joined + u')';
    else
        sql_add_where(SQL, joined, true, Result);
}
