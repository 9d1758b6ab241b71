// Clauses read from the statement's outermost level only: brackets, literals, quoted names, comments and dollar
// bodies never hold a keyword that counts.
#include "platform/core/SqlClauses.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Keywords that end a clause. The clause's own keyword may be among them, since the search for an
// end begins behind it.
const QStringList ends = { "from", "where", "group by", "order by" };

QString clauseOf(const QString &sql, const QString &keyword)
{
    const SqlSpan span = sqlClauseSpan(sql, keyword, ends);
    return span.isValid() ? sql.mid(span.start, span.length()).trimmed() : QStringLiteral("<none>");
}

TEST(SqlClauses, ClauseRunsToTheNextOutermostKeyword)
{
    struct Case {
        const char *sql;
        const char *keyword;
        const char *clause;
    } const cases[] = {
        { "select a, b from t where x = 1 order by a", "select", "a, b" },
        { "select a, b from t where x = 1 order by a", "from", "t" },
        { "select a, b from t where x = 1 order by a", "where", "x = 1" },
        { "select a, b from t where x = 1 order by a", "order by", "a" },
        { "select a from t where x = 1 group by a order by a", "where", "x = 1" },
        { "select (select max(b) from u) m from t", "select", "(select max(b) from u) m" },
        { "select a from t where a in (select b from u where c = 'where')", "where",
            "a in (select b from u where c = 'where')" },
        { "select 'from' a, \"from\" b, -- from\n c /* from */ from t", "from", "t" },
        { "select $$ from $$ a from t", "select", "$$ from $$ a" },
        { "select * from t where", "where", "" },
        { "select * from t\r\nwhere x = 1\r\norder\r\n  by a", "where", "x = 1" },
        { "select * from t where x = 1; select 1", "where", "x = 1" },
        { "select * from t", "where", "<none>" },
        { "select a.fromage from t", "select", "a.fromage" },
        { "SELECT a FROM t WHERE b = 1 GROUP BY a", "where", "b = 1" },
        { "select * from t where a = E'it\\'s' and b = 'x' order by a", "where", "a = E'it\\'s' and b = 'x'" },
        { "select * from t where a = e'\\' order by \\'' order by a", "where", "a = e'\\' order by \\''" },
        { "select * from t -- alle\rwhere x = 1\rorder by a", "where", "x = 1" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(clauseOf(c.sql, c.keyword), c.clause) << c.sql << " / " << c.keyword;
}

// With its leading bracket the text has "select" one level down, so it is not found. Cut off that
// bracket and "where" lies at the outermost level, while the ")" now without a partner ends the
// clause at "b = 1".
TEST(SqlClauses, AClauseOfAFragmentEndsAtTheBracketThatClosesIt)
{
    const QString sql = "(select a from t where b = 1) x";
    SqlSpan span = sqlKeywordSpan(sql, "select");
    EXPECT_FALSE(span.isValid());
    const QString inner = sql.mid(1);
    EXPECT_EQ(clauseOf(inner, "where"), "b = 1");
}

TEST(SqlClauses, KeywordSpanIsFoundFromAnIndexOn)
{
    const QString sql = "select a from t union select b from u";
    const SqlSpan first = sqlKeywordSpan(sql, "select");
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(first.start, 0);
    EXPECT_EQ(first.end, 6);
    // Starting at index 1 passes over the "select" at 0, so the one behind "union" is found. A
    // keyword that does not occur and one made of blanks both give a start of -1.
    EXPECT_EQ(sqlKeywordSpan(sql, "select", 1).start, sql.lastIndexOf("select"));
    EXPECT_EQ(sqlKeywordSpan(sql, "group  by").start, -1);
    EXPECT_EQ(sqlKeywordSpan(sql, "  ").start, -1);
}

// The literal '(' yields no piece, so its bracket is not counted. A bracket is reported with the
// depth outside it when it opens and inside it when it closes: "(" has 0, ")" has 1 and the "y"
// behind it 0 again.
TEST(SqlClauses, ScanPassesOverLiteralsAndCountsBrackets)
{
    const QString sql = "f('(', x) y";
    SqlCodeScan scan(sql);
    QStringList pieces;
    QList<int> depths;
    while (scan.next()) {
        pieces << scan.text().toString();
        depths << scan.depth();
    }
    EXPECT_EQ(pieces, (QStringList { "f", "(", ",", "x", ")", "y" }));
    EXPECT_EQ(depths, (QList<int> { 0, 0, 1, 1, 1, 0 }));
}

} // namespace
