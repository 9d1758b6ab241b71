// Statement texts edited by their clauses: the edits land at the clause found at the outermost level, never at
// another place where the same text stands.
#include "lib/data/SqlFunctionCall.h"
#include "lib/data/SqlSearchCondition.h"
#include "lib/data/SqlStatementText.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The edits insert their line breaks in this form, whatever line breaks the statement itself uses.
const QString crlf = QStringLiteral("\r\n");

// The text starts empty, so a keyword that is not found shows as an empty clause.
QString clause(const QString &sql, const QString &keyword)
{
    QString text;
    sql_clause(sql, keyword, true, true, text);
    return text;
}

TEST(SqlStatementText, ClausesOfAStatement)
{
    struct Case {
        const char *sql;
        const char *keyword;
        const char *clause;
    } const cases[] = {
        { "select a, b from t where x = 1 order by a", "where", "x = 1" },
        { "select a, b from t where x = 1 order by a", " FROM ", "t" },
        { "select a, b from t where x = 1 order by a", "select", "a, b" },
        { "select (select max(y) from u) m, b from t", "select", "(select max(y) from u) m, b" },
        { "select a from t -- where x\nwhere y = 2 /* order by */ group by a", "where", "y = 2" },
        { "insert into Vis_D0101 (a) values (1)", "into", "vis_d0101" },
        { "update vis_d0101\r\nset a = 1", "update", "vis_d0101" },
        { "select a from t", "where", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(clause(c.sql, c.keyword), c.clause) << c.sql << " / " << c.keyword;
}

TEST(SqlStatementText, ClausePositionAndLength)
{
    // Start values that the function does not return here, so that a result of 0 proves that it
    // was written.
    int pos = -1;
    int len = -1;
    QString text;
    sql_clause_of("select a from t where x = 1 order by a", "where", pos, text, len);
    // The position counts from 1: 22 is the blank behind "where", and the length 7 covers " x = 1
    // " with both blanks. The text itself comes back trimmed, so its own length of 5 must not be
    // used for cutting the clause out.
    EXPECT_EQ(pos, 22);
    EXPECT_EQ(len, 7);
    EXPECT_EQ(text, "x = 1");
    sql_clause_of("select a from t", "where", pos, text, len);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(len, 0);
    // A table behind into is delivered with position 0 although it was found. Whoever tests for a
    // missing clause has to look at the text, not at the position.
    sql_clause_of("insert into t values (1)", "into", pos, text, len);
    EXPECT_EQ(text, "t");
    EXPECT_EQ(pos, 0);
}

TEST(SqlStatementText, AClauseIsFoundAnewInAChangedTextOrForAnotherKeyword)
{
    // The thread keeps the places of its last clauses: a text differing in one character, or another keyword,
    // is searched anew, also after more other texts than it keeps.
    struct Case {
        const char *sql;
        const char *keyword;
        const char *clause;
    } const cases[] = {
        { "select a from t where x = 1", "where", "x = 1" },
        { "select a from t where x = 1", "from", "t" },
        { "select a from t where x = 12", "where", "x = 12" },
        { "select a from u where x = 1", "from", "u" },
        { "select a from (t) where x = 1", "from", "(t)" },
        { "select a from t", "where", "" },
    };
    // The second round asks for the same clauses after 40 other texts have gone through, so a
    // remembered place that was reused for the wrong text would show here. Rows 1 and 3 differ in
    // their last character alone, rows 1 and 2 in the keyword alone.
    for (int round = 0; round < 2; ++round) {
        for (const auto &c : cases)
            EXPECT_EQ(clause(c.sql, c.keyword), c.clause) << c.sql << " / " << c.keyword;
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(clause(QStringLiteral("select a from t%1").arg(i), QStringLiteral("from")),
                QStringLiteral("t%1").arg(i));
    }
}

TEST(SqlStatementText, TablesAndAliases)
{
    struct Case {
        const char *sql;
        int index;
        const char *table;
        const char *tableWithSchema;
        const char *alias;
        const char *aliasOrItem;
    } const cases[] = {
        { "select * from own.vis_d0101 d", 1, "vis_d0101", "own.vis_d0101", "d", "d" },
        { "select * from t", 1, "t", "t", "", "t" },
        { "select * from a x,\r\n  b y where x.id = y.id", 2, "b", "b", "y", "y" },
        // A comma inside a function call of the from-clause does not start the next item.
        { "select * from table(f(1, 2)) x, b y", 2, "b", "b", "y", "y" },
        { "select * from (select a, b from u) s, t", 2, "t", "t", "", "t" },
        { "select * from t /*#TABLE=vis_s50*/ /*#ALIAS=s*/", 1, "vis_s50", "vis_s50", "s", "s" },
    };
    // Each statement is asked four ways: the name without and with its schema, then the alias
    // alone and the alias with the table name as substitute. For "from t" the strict alias is
    // empty and the substitute is "t".
    for (const auto &c : cases) {
        QString name;
        sql_table_name(c.sql, c.index, false, name);
        EXPECT_EQ(name, c.table) << c.sql;
        sql_table_name(c.sql, c.index, true, name);
        EXPECT_EQ(name, c.tableWithSchema) << c.sql;
        QString alias;
        sql_table_alias(c.sql, c.index, false, alias);
        EXPECT_EQ(alias, c.alias) << c.sql;
        sql_table_alias(c.sql, c.index, true, alias);
        EXPECT_EQ(alias, c.aliasOrItem) << c.sql;
    }
}

// The table is looked for without its schema, without surrounding blanks and in any case, so "t1"
// finds "Own.T1" and its alias "Erste" comes back as written. With the fallback a table without
// alias yields its own name from the statement, "t2" even when "T2" was asked for. A table that is
// missing yields nothing, fallback or not.
TEST(SqlStatementText, AliasOfATable)
{
    struct Case {
        const char *sql;
        const char *table;
        bool fallback;
        const char *alias;
    } const cases[] = {
        { "select * from Own.T1 Erste, t2 Zweite", "t1", false, "Erste" },
        { "select * from t1 a, t2 b", " T2 ", false, "b" },
        { "select * from t1 a, t2", "t2", false, "" },
        { "select * from t1 a, t2", "T2", true, "t2" },
        { "select * from t1 a", "t3", true, "" },
        { "select 1", "t1", true, "" },
    };
    for (const auto &c : cases) {
        // Filled beforehand, because the function has to clear the alias when it finds none.
        QString alias = "stale";
        sql_alias_of_table(c.sql, c.table, c.fallback, alias);
        EXPECT_EQ(alias, c.alias) << c.sql << " / " << c.table;
    }
}

// The name is compared as a whole and in any case, with a table prefix left aside: "t.name" has
// NAME, "t.vorname" has not. A name that stands in the where-clause does not count, and an empty
// name is not found.
TEST(SqlStatementText, SelectHas)
{
    EXPECT_TRUE(sql_select_has("select t.name, ort from t", "NAME"));
    EXPECT_FALSE(sql_select_has("select t.vorname from t where name = 1", "name"));
    EXPECT_FALSE(sql_select_has("select a from t", ""));
}

// Shared by the tests that edit a statement; in the one that replaces the select list the
// condition holds the new list. The result is a QString because the expected texts are put
// together with crlf.
struct EditCase {
    const char *sql;
    const char *condition;
    QString result;
};

// The new condition goes behind an existing where-clause with "and", or in a new where-clause
// ahead of group by or order by, or at the end. A text without select counts as a bare condition:
// "x = 1" is continued with "and", and an empty text becomes the condition alone. A blank
// condition changes nothing.
TEST(SqlStatementText, AddWhere)
{
    // An "or" on either side is put in brackets, as "and" binds more tightly: "a = 1 or a = 2 and
    // b = 1" would apply the new condition to the second half alone. "(b = 1) or (c = 2)" starts
    // and ends with a bracket and still needs an outer pair, since those two brackets do not
    // belong together. A condition that is one bracket already is not wrapped again.
    const EditCase cases[] = {
        { "select * from t group by a", "b = 1", "select * from t  where " + crlf + "  b = 1 group by a" },
        { "select * from t group by a", "(b = 1)", "select * from t  where " + crlf + " (b = 1) group by a" },
        { "select * from t order by a", "b = 1", "select * from t  where " + crlf + "  b = 1 order by a" },
        { "select * from t", "b = 1", "select * from t where " + crlf + "  b = 1 " },
        { "select * from t where a = 1 or a = 2", "b = 1",
            "select * from t where (a = 1 or a = 2)" + crlf + " and   b = 1 " },
        { "select * from t where a = 1", "b = 1 or c = 2",
            "select * from t where a = 1" + crlf + " and  (b = 1 or c = 2) " },
        { "select * from t where a = 1", "(b = 1) or (c = 2)",
            "select * from t where a = 1" + crlf + " and ((b = 1) or (c = 2)) " },
        { "x = 1", "y = 2", "x = 1 and " + crlf + "  y = 2 " },
        { "", "y = 2", " " + crlf + "  y = 2 " },
        { "select * from t where a = 1", " ", "select * from t where a = 1" },
        // The condition joins the where-clause found, not an equal text in the select list or a sub-select.
        { "select a = 1 x from t where a = 1", "b = 2", "select a = 1 x from t where a = 1" + crlf + " and   b = 2 " },
        { "select (select c from u where a = 1) z from t where a = 1", "b = 2",
            "select (select c from u where a = 1) z from t where a = 1" + crlf + " and   b = 2 " },
        // One-letter clauses stand inside "select" as text.
        { "select * from t where s", "b = 2", "select * from t where s" + crlf + " and   b = 2 " },
        { "select * from t where e order by a", "b = 2",
            "select * from t where e" + crlf + " and   b = 2 order by a " },
        // A where at the very end, or one with an empty clause, takes the condition itself.
        { "select * from t where", "b = 2", "select * from t where   b = 2" },
        { "select * from t where order by a", "b = 2", "select * from t where   b = 2 order by a" },
        { "select * from t where a in (select b from u where c = 1)", "d = 2",
            "select * from t where a in (select b from u where c = 1)" + crlf + " and   d = 2 " },
        // A where only inside a sub-select leaves the outer statement without where-clause.
        { "select * from t, (select b from u where c = 1) v", "d = 2",
            "select * from t, (select b from u where c = 1) v where " + crlf + "  d = 2 " },
        { "select * from t where\r\na = 1\r\ngroup by a", "b = 2",
            "select * from t where\r\na = 1" + crlf + " and   b = 2\r\ngroup by a " },
    };
    // The expected texts are compared to the last blank. The blank at the end comes from the edit,
    // and it stands at the end of the whole statement even when the condition went in before an
    // order by.
    for (const auto &c : cases) {
        QString result;
        sql_add_where(c.sql, c.condition, false, result);
        EXPECT_EQ(result, c.result) << c.sql << " + " << c.condition;
    }
}

// A where inside a comment is no where-clause, whether the comment is kept or removed, so both
// calls have to add a new one.
TEST(SqlStatementText, AddWhereKeepsOrStripsComments)
{
    // Stripping comments leaves every line ending in CR LF.
    QString result;
    // With stripping, the comment and its old line break go, and the new where-clause lands in
    // front of the group by that stood on the next line.
    sql_add_where("select * from t -- where a = 1\ngroup by a", "b = 1", true, result);
    EXPECT_EQ(result, "select * from t " + crlf + " where " + crlf + "  b = 1 group by a" + crlf);
    // Without stripping, the comment stays where it was and the where-clause follows it on the
    // same line, which a block comment allows.
    sql_add_where("select * from t /* where a = 1 */", "b = 1", false, result);
    EXPECT_EQ(result, "select * from t /* where a = 1 */ where " + crlf + "  b = 1 ");
}

// Text appended directly behind "-- alle Zeilen" would become part of that comment and the
// condition would have no effect. This holds for a whole statement as well as for a bare condition
// that is continued with "and".
TEST(SqlStatementText, AddWhereToAStatementEndingInALineCommentStartsOnANewLine)
{
    // The decision needs the state at the end of the text and not a mere search for "--". In
    // "select '--' x from t" the characters belong to a literal, and behind "-- alle\n" the
    // comment is already over, so neither row gets another line break.
    const EditCase cases[] = {
        { "select * from t -- alle Zeilen", "b = 1",
            "select * from t -- alle Zeilen" + crlf + " where " + crlf + "  b = 1 " },
        { "a = 1 -- aktiv", "b = 1", "a = 1 -- aktiv" + crlf + " and " + crlf + "  b = 1 " },
        // A "--" inside a literal or a comment that a line break ended needs nothing.
        { "select '--' x from t", "b = 1", "select '--' x from t where " + crlf + "  b = 1 " },
        { "select * from t -- alle\n", "b = 1", "select * from t -- alle\n where " + crlf + "  b = 1 " },
    };
    for (const auto &c : cases) {
        QString result;
        sql_add_where(c.sql, c.condition, false, result);
        EXPECT_EQ(result, c.result) << c.sql << " + " << c.condition;
    }
}

// Both routines strip comments, which leaves every line ending in CR LF.
TEST(SqlStatementText, ReplaceWhere)
{
    // The clause is exchanged at the place where it was found: the equal "a = 1" in the select
    // list stays, and for the clause "s" the word "select" is left alone. A statement without
    // where-clause gets one, behind the line break that the stripping left at its end. A where
    // with nothing behind it takes the new condition directly.
    const EditCase cases[] = {
        { "select * from t where a = 1 order by a", "b = 2", "select * from t where b = 2 order by a" + crlf },
        { "select a = 1 from t where a = 1", "b = 2", "select a = 1 from t where b = 2" + crlf },
        { "select * from t where s", "b = 2", "select * from t where b = 2" + crlf },
        { "select * from t", "b = 2", "select * from t" + crlf + " where " + crlf + "  b = 2 " },
        { "select * from t where", "b = 2", "select * from t where   b = 2" + crlf },
    };
    for (const auto &c : cases) {
        QString result;
        sql_replace_where(c.sql, c.condition, result);
        EXPECT_EQ(result, c.result) << c.sql;
    }
}

// The list is exchanged as a whole, including a sub-select with a from of its own, and the outer
// from is kept. For the list "s" the first letter of "select" must not be taken for it.
TEST(SqlStatementText, ReplaceSelect)
{
    // An empty new list gives the statement back as it was, without the line break at the end that
    // the other replacements have. When there is no old list, as in "SELECT FROM T" or a text that
    // starts with FROM, "select" and the new list are put in front of the from, and the rest comes
    // out in lower case.
    const EditCase cases[] = {
        { "select a, b from t where x = 1", "count(*)", "select  count(*)  from t where x = 1" + crlf },
        { "select s from t", "count(*)", "select  count(*)  from t" + crlf },
        { "select (select a from u) from t", "1", "select  1  from t" + crlf },
        { "select a from t", "", "select a from t" },
        { "SELECT FROM T", "x", "select " + crlf + "x from t" },
        { "FROM T", "x", "select " + crlf + "x from t" },
    };
    for (const auto &c : cases) {
        QString result;
        sql_replace_select(c.sql, c.condition, result);
        EXPECT_EQ(result, c.result) << c.sql;
    }
}

// Each field gives one comparison, joined with "or" inside an outer pair of brackets, so that the
// whole can be put behind an "and". The prefix is the alias handed in, else the alias in the
// statement, else the table name; a field written with its own prefix, such as u.name, keeps it.
TEST(SqlStatementText, SearchCondition)
{
    // "*" becomes "%" and "?" becomes "_". With like, a text without a wildcard gets "%" at its
    // end, "ab" becoming 'ab%', while "a%" is not given a second one. A final dot asks for the
    // exact value: "4711." is compared with = '4711' even though like is on. Quotes are doubled,
    // and a text of blanks or a lone "*" restricts nothing, so it gives no condition.
    struct Case {
        const char *sql;
        const char *fields;
        const char *text;
        const char *alias;
        bool like;
        bool upper;
        QString condition;
    } const cases[] = {
        { "select * from t", "name;ort", "Mül*", "", true, true,
            "(( UPPER (t.name) LIKE 'MÜL%') " + crlf + " OR ( UPPER (t.ort) LIKE 'MÜL%') )" },
        { "select * from t", "name; ort", "4711.", "", true, true,
            "(( UPPER (t.name) = '4711') " + crlf + " OR ( UPPER (t.ort) = '4711') )" },
        { "select * from own.t x", "name", "a?c", "", false, false, "((x.name = 'a_c') )" },
        { "select * from t x", "u.name", "ab", "", true, false, "((u.name LIKE 'ab%') )" },
        { "select * from t x", "name", "ab", "y", true, false, "((y.name LIKE 'ab%') )" },
        { "select * from t", "name", "O'Brien", "", false, false, "((t.name = 'O''Brien') )" },
        { "select * from t", "name", "a%", "", true, false, "((t.name LIKE 'a%') )" },
        { "select * from t", "name", "*", "", true, false, "" },
        { "select * from t", "name", "  ", "", true, false, "" },
    };
    for (const auto &c : cases) {
        QString result;
        // The flag before the result asks for the condition alone; with false it is built into the
        // statement.
        sql_search_condition(c.sql, c.fields, QString::fromUtf8(c.text), c.alias, c.like, c.upper, true, result);
        EXPECT_EQ(result, c.condition) << c.text;
    }
    QString result;
    // For a single field the outer brackets are left off here, and the existing where-clause is
    // continued with "and".
    sql_search_condition("select * from t where a = 1", "name", "x", "", false, false, false, result);
    EXPECT_EQ(result, "select * from t where a = 1" + crlf + " and  (t.name = 'x') " + crlf + " ");
}

// The result is the position of the closing bracket, counted from 1: in "to_char(nvl(a, 0)) x" the
// call nvl starts at 9 and its bracket closes at 17.
TEST(SqlStatementText, FunctionArguments)
{
    // Brackets inside literals are not counted, so the ')' among the arguments of decode does not
    // end the call, and a function name inside a literal is no call: of the two "nvl(" in row 4
    // the second is taken. A call that is never closed is treated like one that is missing, with 0
    // and two empty texts.
    struct Case {
        const char *text;
        const char *name;
        int result;
        const char *whole;
        const char *args;
    } const cases[] = {
        { "to_char(nvl(a, 0)) x", "nvl", 17, "nvl(a, 0)", "a, 0" },
        { "select decode(a, ')', 1, 2) from t", "decode", 27, "decode(a, ')', 1, 2)", "a, ')', 1, 2" },
        { "select f('(') from t", "f", 13, "f('(')", "'('" },
        { "select 'nvl(' || nvl(a, b) from t", "nvl", 26, "nvl(a, b)", "a, b" },
        { "select nvl(a, 0 from t", "nvl", 0, "", "" },
        { "select a from t", "nvl", 0, "", "" },
    };
    for (const auto &c : cases) {
        QString whole;
        QString args;
        EXPECT_EQ(sql_function_args(c.text, c.name, whole, args), c.result) << c.text;
        EXPECT_EQ(whole, c.whole) << c.text;
        EXPECT_EQ(args, c.args) << c.text;
    }
}

} // namespace
