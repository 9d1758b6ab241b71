// The Oracle forms the framework writes and what PostgreSQL receives for them.
#include "platform/odac/OraError.h"
#include "platform/odac/OraStatement.h"

#include <gtest/gtest.h>

namespace {

// Pins down how Oracle SQL text is turned into what PostgreSQL receives, mostly by comparing whole
// output strings. The table-driven cases and the PreparedStatement tests call prepareOraStatement
// with a catalog and check the sent text, the statement kind, the parameter names, the select
// flags, the refusals and the way back from a server position to the caller's text. The
// ScriptSplit tests check where splitOraScript cuts a script into units, and the last tests check
// the Oracle numbers and message layout for SQLSTATEs. The tests share no mutable state; the table
// and its catalog are rebuilt or constant, so they can run in any order.
OraCatalog packageCatalog()
{
    // oracleConcat is left at its default here, so "||" stays as written in the table, as in "v :=
    // v || 'x'" of block_texts_and_comments_untouched.
    OraCatalog catalog;
    // The schema list decides where brackets are added, not where PERFORM is: "Ovk_sys.
    // set_EnabledHistTrigger( 1 )" gets its PERFORM although Ovk_sys is not listed. In
    // "v.getd0101_id" the qualifier v is an alias and no listed schema, so the column stays a
    // column even though the function name matches.
    catalog.packageSchemas = { QStringLiteral("vorlin") };
    // As the server holds the unquoted names: KONST_ÄNDERUNG is "konst_Änderung".
    catalog.packageFunctions = { QStringLiteral("vorlin.getd0101_id"), QStringLiteral("vorlin.const_dubl_btr"),
        QStringLiteral("vorlin.konst_Änderung") };
    // The names are stored folded, while the statements spell them freely: vorlin.GetD0101_ID has
    // to match vorlin.getd0101_id, and the sent text keeps the caller's spelling. Only ASCII
    // letters may be folded for the match, or KONST_ÄNDERUNG would miss its entry with the capital
    // umlaut.
    return catalog;
}

struct RewriteCase {
    // Becomes the last part of the test's name, so it must be unique in the table and consist of
    // ASCII letters, digits and underscores, as GoogleTest requires.
    const char *name;
    // UTF-8 text; the umlaut case depends on its being decoded as such.
    const char *in;
    // The complete expected text, compared character by character: blanks, line ends and the
    // letter case of untouched parts count too.
    const char *sent;
};

class Rewrite : public ::testing::TestWithParam<RewriteCase> { };

TEST_P(Rewrite, SendsThePostgreSqlForm)
{
    const auto &c = GetParam();
    // One catalog serves the whole table, so a case for one rule also shows that the other rules
    // leave its text alone. A new entry in packageCatalog() can therefore change the result of
    // cases that seem unrelated.
    const OraPreparedStatement st = prepareOraStatement(QString::fromUtf8(c.in), packageCatalog());
    // Comparing a std::string with the char pointer compares contents. Two bare char pointers
    // under EXPECT_EQ would compare addresses.
    EXPECT_EQ(st.sent.toStdString(), c.sent);
}

// Long texts are adjacent literals that the compiler joins. A comma lost between the second and
// third member would merge input and expectation and leave sent null. For rownum the bound is
// turned into a row count: "rownum < 101" gives LIMIT 100, "rownum <= 5" gives LIMIT 5. The
// condition goes together with the AND or WHERE that tied it in, and LIMIT moves to the end of
// that statement, which inside a block is before its own semicolon.
const RewriteCase rewriteCases[] = {
    // R2 anonymous blocks
    { "block_call_gets_perform", "begin\n  vorlin.start_import( 5 );\nend;",
        "DO $ovk1$\nbegin\n  PERFORM vorlin.start_import( 5 );\nend;\n$ovk1$" },
    { "block_dotted_call_with_blanks", "BEGIN Ovk_sys. set_EnabledHistTrigger( 1 ); END",
        "DO $ovk1$\nBEGIN PERFORM Ovk_sys. set_EnabledHistTrigger( 1 ); END\n$ovk1$" },
    { "block_assignment_untouched", "declare x integer; begin x := 1; end;",
        "DO $ovk1$\ndeclare x integer; begin x := 1; end;\n$ovk1$" },
    { "block_tag_avoids_body", "begin null; /* $ovk1$ */ end;", "DO $ovk2$\nbegin null; /* $ovk1$ */ end;\n$ovk2$" },
    { "block_cr_only_lines", "begin\rvorlin.x;\rend;", "DO $ovk1$\nbegin\rPERFORM vorlin.x;\rend;\n$ovk1$" },
    // the SQL inside a block gets the rewrites of a statement of its own; PL/SQL, texts and comments stay
    { "block_listagg_into", "begin select listagg(x, ',') within group (order by x) into v from t; end;",
        "DO $ovk1$\nbegin select string_agg(CAST(x AS text), COALESCE(',', '') order by x) into v from t; "
        "end;\n$ovk1$" },
    { "block_departments_of_the_import",
        "DECLARE vFB vis_d0101.fb%TYPE; \rBEGIN \r  SELECT LISTAGG( a0101_06.FB ) WITHIN GROUP ( ORDER BY a0101_06.fb "
        ") fb "
        "\r  INTO vFB \r  FROM vis_a0101 a0101_06 \r  WHERE a0101_06.deleted = 0 \r  AND a0101_06.skz = 6 \r  AND 1 = "
        "1 ; "
        "\r  vorlin.Set_Mandant_fb(vFB); \rEND; ",
        "DO $ovk1$\nDECLARE vFB vis_d0101.fb%TYPE; \rBEGIN \r  SELECT string_agg(CAST(a0101_06.FB AS text), '' ORDER "
        "BY "
        "a0101_06.fb) fb \r  INTO vFB \r  FROM vis_a0101 a0101_06 \r  WHERE a0101_06.deleted = 0 \r  AND a0101_06.skz "
        "= 6 "
        "\r  AND 1 = 1 ; \r  PERFORM vorlin.Set_Mandant_fb(vFB); \rEND; \n$ovk1$" },
    { "block_listagg_in_cursor_for_loop",
        "begin for r in (select listagg(x) within group (order by x) s from t) loop vorlin.use(r.s); end loop; end;",
        "DO $ovk1$\nDECLARE r record; begin for r in (select string_agg(CAST(x AS text), '' order by x) s from t) "
        "loop PERFORM "
        "vorlin.use(r.s); end loop; end;\n$ovk1$" },
    { "block_cursor_declaration_and_open_for",
        "declare cursor c is select id from t where rownum < 3; k sys_refcursor; begin open k for select id from t "
        "a where a.id = 1 for update of a.id; end;",
        "DO $ovk1$\ndeclare cursor c is select id from t LIMIT 2; k sys_refcursor; begin open k for select id from t "
        "a where a.id = 1 for update of a; end;\n$ovk1$" },
    { "block_dml_statements",
        "BEGIN IF n > 0 THEN delete t where id = n; ELSE MERGE INTO d USING s ON (d.id = s.id) WHEN MATCHED THEN "
        "UPDATE SET d.a = s.a WHERE d.a <> s.a; END IF; END;",
        "DO $ovk1$\nBEGIN IF n > 0 THEN delete FROM t where id = n; ELSE MERGE INTO d USING s ON (d.id = s.id) WHEN "
        "MATCHED AND (d.a <> s.a) THEN UPDATE SET a = s.a; END IF; END;\n$ovk1$" },
    // the record of a query loop is declared once, in the outermost block
    { "block_loop_records_declared",
        "declare n int; begin for a in (select 1 x) loop for b in (select 2 y) loop null; end loop; end loop; "
        "for A in (select 3 x) loop null; end loop; for i in 1..2 loop null; end loop; end;",
        "DO $ovk1$\ndeclare a record; b record; n int; begin for a in (select 1 x) loop for b in (select 2 y) loop "
        "null; end loop; end loop; for A in (select 3 x) loop null; end loop; for i in 1..2 loop null; end loop; "
        "end;\n$ovk1$" },
    { "block_loop_record_declared_by_the_caller",
        "DECLARE r t%ROWTYPE; BEGIN FOR r IN (SELECT * FROM t) LOOP NULL; END LOOP; END;",
        "DO $ovk1$\nDECLARE r t%ROWTYPE; BEGIN FOR r IN (SELECT * FROM t) LOOP NULL; END LOOP; END;\n$ovk1$" },
    { "block_exists_subquery", "begin if exists (select 1 from t where rownum <= 1) then null; end if; end;",
        "DO $ovk1$\nbegin if exists (select 1 from t LIMIT 1) then null; end if; end;\n$ovk1$" },
    { "block_texts_and_comments_untouched",
        "begin v := 'listagg(x) within group (order by x)'; /* select listagg(x) within group (order by x) */ "
        "execute $q$delete t where rownum < 2$q$; for i in 1..3 loop v := v || 'x'; end loop; end;",
        "DO $ovk1$\nbegin v := 'listagg(x) within group (order by x)'; /* select listagg(x) within group (order by x) "
        "*/ execute $q$delete t where rownum < 2$q$; for i in 1..3 loop v := v || 'x'; end loop; end;\n$ovk1$" },
    // R3 sysdate
    { "bare_sysdate", "select sysdate from dual", "select sysdate() from dual" },
    { "sysdate_in_update", "update t set upd_date = SYSDATE where id = :id",
        "update t set upd_date = SYSDATE() where id = $1" },
    { "sysdate_call_kept", "select sysdate() from dual", "select sysdate() from dual" },
    { "sysdate_column_kept", "select t.sysdate from t", "select t.sysdate from t" },
    // R4 package functions without brackets
    { "package_function", "select vorlin.GetD0101_ID from dual", "select vorlin.GetD0101_ID() from dual" },
    { "package_constant_in_condition", "select * from t where a = vorlin.CONST_DUBL_BTR",
        "select * from t where a = vorlin.CONST_DUBL_BTR()" },
    { "package_constant_with_umlaut", "select vorlin.KONST_ÄNDERUNG from dual",
        "select vorlin.KONST_ÄNDERUNG() from dual" },
    { "alias_column_untouched", "select v.getd0101_id from vorlin_x v", "select v.getd0101_id from vorlin_x v" },
    { "package_call_with_brackets_kept", "select vorlin.GetD0101_ID() from dual",
        "select vorlin.GetD0101_ID() from dual" },
    // R5 TABLE()
    { "table_function", "SELECT * FROM TABLE(ovkUtils.Get_FB2Kurzb(col))", "SELECT * FROM ovkUtils.Get_FB2Kurzb(col)" },
    // R6 FOR UPDATE over outer joins
    { "for_update_outer_join",
        "select n.* from ein_d_meldung n LEFT JOIN ein_d_protokoll prt on prt.id = n.id for update",
        "select n.* from ein_d_meldung n LEFT JOIN ein_d_protokoll prt on prt.id = n.id for update OF n" },
    { "for_update_of_column", "select * from t a where a.id = 1 for update of a.id",
        "select * from t a where a.id = 1 for update of a" },
    { "for_update_plain_kept", "select * from t where id = 1 for update", "select * from t where id = 1 for update" },
    { "for_update_of_bare_column", "select * from t a where a.id = 1 for update of id",
        "select * from t a where a.id = 1 for update of a" },
    { "for_update_of_bare_column_without_alias", "select * from own.vis_t where id = 1 for update of bez nowait",
        "select * from own.vis_t where id = 1 for update of vis_t nowait" },
    { "for_update_of_alias_kept", "select * from t a join u b on b.id = a.id for update of b",
        "select * from t a join u b on b.id = a.id for update of b" },
    // R7 rownum
    { "rownum_only_condition", "select id from t where rownum < 101", "select id from t LIMIT 100" },
    { "rownum_after_and", "select id from t where deleted = 0 and rownum < 101",
        "select id from t where deleted = 0 LIMIT 100" },
    { "rownum_before_and", "select id from t where rownum <= 5 and deleted = 0",
        "select id from t where deleted = 0 LIMIT 5" },
    { "rownum_after_bracketed_or", "select id from t where (a = 1 or a = 2) and rownum < 101",
        "select id from t where (a = 1 or a = 2) LIMIT 100" },
    { "rownum_before_order_by", "select id from t where rownum < 3 order by id",
        "select id from t order by id LIMIT 2" },
    // R8 DELETE without FROM
    { "delete_without_from", "delete plan_table where statement_id = 'x'",
        "delete FROM plan_table where statement_id = 'x'" },
    { "delete_with_from_kept", "DELETE FROM t WHERE id = 1", "DELETE FROM t WHERE id = 1" },
    // R11 MERGE
    { "merge_matched_where",
        "MERGE INTO dest DEST USING tmp TEMP ON (DEST.id = TEMP.id) WHEN MATCHED THEN UPDATE SET DEST.a = TEMP.a, "
        "DEST.b = TEMP.b WHERE DEST.c <> TEMP.c WHEN NOT MATCHED THEN INSERT (id) VALUES (TEMP.id)",
        "MERGE INTO dest DEST USING tmp TEMP ON (DEST.id = TEMP.id) WHEN MATCHED AND (DEST.c <> TEMP.c) THEN UPDATE "
        "SET "
        "a = TEMP.a, b = TEMP.b WHEN NOT MATCHED THEN INSERT (id) VALUES (TEMP.id)" },
    // R12 LISTAGG
    { "listagg_ordered", "select listagg(code, ', ') within group (order by code) from t",
        "select string_agg(CAST(code AS text), COALESCE(', ', '') order by code) from t" },
    { "listagg_no_separator", "select LISTAGG(code) WITHIN GROUP (ORDER BY sid) from t",
        "select string_agg(CAST(code AS text), '' ORDER BY sid) from t" },
    // a window aggregate takes no ORDER BY of its own: the order goes into the window, over the whole partition
    { "listagg_over_partition", "select listagg(code, ',') within group (order by code) over (partition by grp) from t",
        "select string_agg(CAST(code AS text), COALESCE(',', '')) over (partition by grp order by code ROWS BETWEEN "
        "UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING) from t" },
    { "listagg_over_empty_window", "select listagg(code) within group (order by sid) over () from t",
        "select string_agg(CAST(code AS text), '') over (order by sid ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED "
        "FOLLOWING) from t" },
    // R13 trailing semicolon
    { "drop_table_semicolon", "DROP TABLE x;", "DROP TABLE x" },
    // nothing may change inside quotes, comments and dollar bodies
    { "quoted_texts_untouched", "select 'sysdate :a rownum', \"sysdate\" from t -- sysdate :b\n",
        "select 'sysdate :a rownum', \"sysdate\" from t -- sysdate :b\n" },
    { "dollar_body_untouched", "create function f() returns int as $$ select sysdate; $$ language sql",
        "create function f() returns int as $$ select sysdate; $$ language sql" },
    { "block_comment_untouched", "select /* :x sysdate */ 1 from dual", "select /* :x sysdate */ 1 from dual" },
    // the server ends a "--" comment at a carriage return as well: what follows on a CR-joined line is SQL
    { "line_comment_ends_at_a_carriage_return", "select :a -- note: sysdate\r, sysdate from t where rownum < 3",
        "select $1 -- note: sysdate\r, sysdate() from t LIMIT 2" },
    { "line_comment_in_a_cr_only_block", "begin\r-- Zuordnung\rvorlin.x;\rend;",
        "DO $ovk1$\nbegin\r-- Zuordnung\rPERFORM vorlin.x;\rend;\n$ovk1$" },
    // a block comment ends at the first "*/" as on Oracle; an inner "/*" is split, as PostgreSQL nests comments
    { "block_comment_ends_at_first_close", "select /* a /* :x */ sysdate :y */ 1 from t where a = :z",
        "select /* a / * :x */ sysdate() $1 */ 1 from t where a = $2" },
    { "lone_opener_in_comment", "select /* alt: /* name */ 1 from t where a = :z",
        "select /* alt: / * name */ 1 from t where a = $1" },
    { "opener_sharing_the_closing_star", "select /* a /*/ :x from t", "select /* a / */ $1 from t" },
    { "lone_opener_in_block_comment", "begin /* alt: /* name */ null; end;",
        "DO $ovk1$\nbegin /* alt: / * name */ null; end;\n$ovk1$" },
    { "escape_string_with_quote", "select E'it\\'s :x sysdate' from t where a = :y",
        "select E'it\\'s :x sysdate' from t where a = $1" },
    { "escape_string_ending_in_backslash", "select e'\\\\', :y from t", "select e'\\\\', $1 from t" },
    { "plain_string_backslash_is_a_character", "select '\\', :y from t", "select '\\', $1 from t" },
    { "array_slices_are_no_parameters", "select a[1:2], a[:n], a[2 : 3] from t where b = :y",
        "select a[1:2], a[:n], a[2 : 3] from t where b = $1" },
    // parameters
    { "blank_after_colon", "update t set x = 1 where d_bts_id = : ID", "update t set x = 1 where d_bts_id = $1" },
    { "repeated_name_is_one", "select * from t where a = :A or b = :a or c = :B",
        "select * from t where a = $1 or b = $1 or c = $2" },
    { "cast_and_assign_are_no_parameters", "select CAST(x AS text) from t where y = :p",
        "select CAST(x AS text) from t where y = $1" },
    // EXPLAIN PLAN: the inner statement rewritten, then handed to the plan procedure as a literal
    { "explain_plan_with_id", "EXPLAIN PLAN SET statement_id = '42' FOR\r\nselect nvl(a, 'x') from t where rownum < 3;",
        "CALL explain_plan_into('42', 'select nvl(a, ''x'') from t LIMIT 2')" },
    { "explain_plan_without_id", "explain plan for delete t where a = sysdate",
        "CALL explain_plan_into(NULL, 'delete FROM t where a = sysdate()')" },
};

// The generator names each test after its case, so one form can be run alone, for instance with
// the filter Forms/Rewrite.SendsThePostgreSqlForm/bare_sysdate. Without it the tests would carry
// only their index, which shifts whenever a case is inserted.
INSTANTIATE_TEST_SUITE_P(
    Forms, Rewrite, ::testing::ValuesIn(rewriteCases), [](const auto &info) { return std::string(info.param.name); });

// With Oracle's concatenation in the database, each "||" outside texts, comments and dollar bodies becomes its
// operator, in blocks too; without it nothing changes.
TEST(PreparedStatement, ConcatenationGoesToOraclesOperator)
{
    // No package schemas or functions are set, so the operator is the only thing the catalog adds
    // to the usual rewrites.
    OraCatalog catalog;
    catalog.oracleConcat = true;
    // The replacement brings a blank on either side of its own. So "a||b" ends up with single
    // blanks around the operator, while "a || b" keeps its blanks as well and shows two on each
    // side. In the EXPLAIN PLAN case the operator appears inside the literal, because the inner
    // statement is rewritten before it is quoted.
    const struct {
        const char *in;
        const char *sent;
    } cases[] = {
        { "select a||b from t where c = :c", "select a OPERATOR(ora_concat.||) b from t where c = $1" },
        { "select '||' || x /* || */, $$||$$ from t -- ||",
            "select '||'  OPERATOR(ora_concat.||)  x /* || */, $$||$$ from t -- ||" },
        { "begin v := a || b; end;", "DO $ovk1$\nbegin v := a  OPERATOR(ora_concat.||)  b; end;\n$ovk1$" },
        { "explain plan for select a || b from t",
            "CALL explain_plan_into(NULL, 'select a  OPERATOR(ora_concat.||)  b from t')" },
    };
    // The input is printed on failure, since all the cases run under one test name.
    for (const auto &c : cases)
        EXPECT_EQ(prepareOraStatement(QString::fromUtf8(c.in), catalog).sent.toStdString(), c.sent) << c.in;
    // An empty catalog leaves oracleConcat off, so the operator form has to be asked for
    // explicitly.
    EXPECT_EQ(prepareOraStatement("select a || b from t", {}).sent, "select a || b from t");
}

TEST(PreparedStatement, ParameterNamesInOrderOfFirstOccurrence)
{
    // Names are matched without regard to case, and the first spelling is the one kept: :BETA
    // joins :Beta, which leaves two names for three placeholders. The order matters because the
    // placeholders are numbered the same way, so Beta stands for $1 and alpha for $2.
    const auto st = prepareOraStatement("select * from t where b = :Beta and a = :alpha and c = :BETA", {});
    EXPECT_EQ(st.paramNames, (QStringList { "Beta", "alpha" }));
}

TEST(PreparedStatement, KindsOfStatements)
{
    // Mixed case, a trailing semicolon and an extra word such as WORK must not change the kind.
    // "begin null; end;" is a Block because a body follows, whereas a bare "begin" is refused in
    // the next test.
    struct Case {
        const char *sql;
        // Plain covers queries and data changes alike; whether the statement is a query is told by
        // isSelect, not by the kind.
        OraStatementKind kind;
    } const cases[] = {
        { "commit", OraStatementKind::Commit },
        { "COMMIT WORK;", OraStatementKind::Commit },
        { "rollback;", OraStatementKind::Rollback },
        { "ALTER SESSION SET recyclebin = OFF", OraStatementKind::NoOp },
        { "create table x (a int)", OraStatementKind::Ddl },
        { "drop table x;", OraStatementKind::Ddl },
        { "truncate table x", OraStatementKind::Ddl },
        { "comment on table x is 'y'", OraStatementKind::Ddl },
        { "begin null; end;", OraStatementKind::Block },
        { "declare x int; begin null; end;", OraStatementKind::Block },
        { "select 1 from dual", OraStatementKind::Plain },
        { "update t set a = 1", OraStatementKind::Plain },
    };
    // An empty catalog is enough, as none of these statements names a package function.
    for (const auto &c : cases)
        EXPECT_EQ(prepareOraStatement(c.sql, {}).kind, c.kind) << c.sql;
}

// Several refusals turn on a small difference. "begin" or "begin transaction" without a body would
// open a transaction on PostgreSQL instead of running a block, and "end;" would commit one. A
// block with ":p" is refused because a DO statement takes no parameters.
TEST(PreparedStatement, RefusesFormsThatWouldBreakTheTransaction)
{
    // "rownum > 5" has no LIMIT that matches it. In EXPLAIN PLAN the inner statement travels as a
    // literal, where a placeholder could not be bound, so ":p" is refused there. The other EXPLAIN
    // PLAN forms name a target table, wrap a block or end before FOR, without any statement to
    // explain.
    for (const char *sql :
        { "begin", "BEGIN;", "begin transaction", "end;", "START TRANSACTION", "savepoint a",
            "set transaction read only", "rollback to savepoint a", "begin x := :p; end;",
            "select * from t where rownum > 5", "select * from (select * from t where rownum < 5)",
            "explain plan set statement_id = '1' for select * from t where a = :p", "explain plan into t2 for select 1",
            "explain plan for begin null; end;", "explain plan set statement_id = '1'" })
        EXPECT_THROW(prepareOraStatement(sql, {}), EOraError) << sql;
}

// LIMIT cuts the result, rownum the rows one WHERE reads: they agree only for a plain query whose condition is a
// conjunction. Any other form is refused rather than answered differently.
TEST(PreparedStatement, RefusesRownumWhereLimitWouldChangeTheResult)
{
    // In "a <= 3 or a > 5 and rownum < 2" AND binds tighter than OR, so rownum restricts only the
    // second branch while LIMIT would cut both. "count(*) ... rownum < 10" counts at most 9 rows,
    // but LIMIT 9 would cut the single result row and leave the full count. "rownum < 3 + 1"
    // allows 3 rows; taking only the 3 as the bound would give LIMIT 2. DELETE has no LIMIT in
    // PostgreSQL at all.
    for (const char *sql : { "select * from t where a <= 3 or a > 5 and rownum < 2",
             "select * from t where rownum < 2 or a = 1", "select a from t where rownum < 3 union select a from u",
             "select a from u union all select a from t where rownum < 3",
             "select a from t where rownum < 3 intersect select a from u",
             "select a from t where rownum < 3 minus select a from u",
             "select a from t where rownum < 3 except select a from u",
             "select a, count(*) from t where rownum < 3 group by a", "select distinct a from t where rownum < 3",
             "select count(*) from t where rownum < 10", "select max(a) from t where x = 1 and rownum <= 5",
             "select * from t where rownum < 3 + 1", "delete from t where rownum < 3",
             // malformed around the condition: nothing may be read outside the statement
             "where rownum < 2", "rownum < 2", "select * from t where rownum < 3 and", "select * from t where rownum <",
             "select * from t where x = 1 and rownum" }) {
        // EXPECT_THROW would accept any EOraError, so the exception is caught by hand to look at
        // its message as well.
        try {
            prepareOraStatement(sql, {});
            // Reached only when the call returns normally. The failure is recorded and the loop
            // goes on, so one run lists all the forms that slipped through.
            ADD_FAILURE() << "not refused: " << sql;
        } catch (const EOraError &e) {
            // The prefix proves that the statement was refused for its rownum and not, say, as a
            // transaction command. Rewording the start of that message breaks this test.
            EXPECT_TRUE(e.message().startsWith("rownum wird nur")) << sql << ": " << e.message().toStdString();
        }
    }
}

TEST(PreparedStatement, SelectFlags)
{
    EXPECT_TRUE(prepareOraStatement("select 1 from dual", {}).isSelect);
    // A statement opening with WITH counts as a query by what it delivers, not by its first word.
    EXPECT_TRUE(prepareOraStatement("with q as (select 1 from dual) select * from q", {}).isSelect);
    EXPECT_FALSE(prepareOraStatement("update t set a = 1", {}).isSelect);
    EXPECT_TRUE(prepareOraStatement("select * from t for update", {}).hasForUpdate);
    // Only a FOR UPDATE of the outermost query sets the flag; one inside a bracketed subquery does
    // not.
    EXPECT_FALSE(prepareOraStatement("select * from (select * from t for update) q", {}).hasForUpdate);
}

// The rewrites pass their tokens on while the text stays the same: a text of the same length as the one before,
// the same text again and a text that every rewrite changes in turn are each read afresh.
TEST(PreparedStatement, EachTextIsReadForItself)
{
    // This text has 27 characters, and so has the sent form of the next one, "update t1 set a =
    // sysdate()". Length alone therefore cannot tell whether tokens still belong to a text.
    EXPECT_EQ(prepareOraStatement("select a from t1 for update", {}).sent, "select a from t1 for update");
    EXPECT_EQ(prepareOraStatement("update t1 set a = sysdate", {}).sent, "update t1 set a = sysdate()");
    // The same text a second time, now asking for a flag: the answer must come from this UPDATE
    // and not from the SELECT before it.
    EXPECT_FALSE(prepareOraStatement("update t1 set a = sysdate", {}).isSelect);
    // Back to the first text after two others, so its flag has to be found again rather than taken
    // from the UPDATE.
    EXPECT_TRUE(prepareOraStatement("select a from t1 for update", {}).hasForUpdate);
    // Three changes meet in one statement: sysdate gets brackets, listagg becomes string_agg and
    // the final semicolon goes. Each one shifts the offsets of what follows, so tokens read before
    // a change no longer fit after it.
    QString grown = QStringLiteral("select sysdate, listagg(x) within group (order by x) from t;");
    EXPECT_EQ(
        prepareOraStatement(grown, {}).sent, "select sysdate(), string_agg(CAST(x AS text), '' order by x) from t");
    // Here the text after sysdate grows by two characters before the rownum condition is cut out,
    // and "rownum < 4" must still be found in full and become LIMIT 3.
    EXPECT_EQ(prepareOraStatement("select x, sysdate from t where rownum < 4", {}).sent,
        "select x, sysdate() from t LIMIT 3");
    // "select " takes 7 characters, so index 7 is the first letter of sysdate. The string keeps
    // its length and differs in this one letter from the text prepared above, so leftovers of that
    // text would show up as a small s.
    grown[7] = u'S';
    // The first 10 characters are "select " and "Sys", which is just enough to see the changed
    // letter.
    EXPECT_EQ(prepareOraStatement(grown, {}).sent.left(10), "select Sys");
}

TEST(PreparedStatement, PositionsMapBackToTheCallersText)
{
    // The server reports 1-based positions in the text it received.
    const QString sql = QStringLiteral("select sysdate, :a, bogus from t");
    // Two rewrites stand before the word looked for: sysdate grows by 2 characters, while ":a" and
    // "$1" are equally long. So "bogus" is at offset 20 in the caller's text and at offset 22 in
    // the sent one.
    const auto st = prepareOraStatement(sql, {});
    // The offsets below are searched in the sent text, so the test stops here if that text is not
    // the expected one.
    ASSERT_EQ(st.sent, "select sysdate(), $1, bogus from t");
    // Adding 1 turns the offset into a server position: 22 becomes 23, and sourceOffset(23) has to
    // give 20.
    const int sentPos = int(st.sent.indexOf("bogus")) + 1;
    EXPECT_EQ(st.sourceOffset(sentPos), sql.indexOf("bogus"));
    // A position on a placeholder leads to the colon of the parameter it replaced.
    EXPECT_EQ(st.sourceOffset(int(st.sent.indexOf("$1")) + 1), sql.indexOf(":a"));
    // Valid positions run from 1 to the length of the sent text. 0 and the first position past the
    // end both give -1, which callers must tell apart from offset 0, the first character.
    EXPECT_EQ(st.sourceOffset(0), -1);
    EXPECT_EQ(st.sourceOffset(int(st.sent.size()) + 1), -1);

    // Before "bogus" the sent text gains the 10 characters of "DO $ovk1$" with its line feed and
    // the 8 of "PERFORM ". The caller knows neither, so both have to be taken off again to arrive
    // at offset 22.
    const QString block = QStringLiteral("begin\n  vorlin.run;\n  bogus;\nend;");
    const auto b = prepareOraStatement(block, packageCatalog());
    EXPECT_EQ(b.sourceOffset(int(b.sent.indexOf("bogus")) + 1), block.indexOf("bogus"));
}

TEST(PreparedStatement, PositionsInABlockWithRewrittenSqlMapBack)
{
    // The rewrite both removes and adds text here: "where rownum < 2" disappears and LIMIT 1
    // appears before the semicolon. "bogus" lies behind both changes and "from t" before them, so
    // the two checks cover either side.
    const QString block = QStringLiteral("begin\n  select id into v from t where rownum < 2;\n  bogus;\nend;");
    const auto b = prepareOraStatement(block, {});
    // If LIMIT were missing, indexOf would give -1 and the last check would ask for position 0, so
    // the test stops at once and prints the text.
    ASSERT_TRUE(b.sent.contains("LIMIT 1;")) << b.sent.toStdString();
    EXPECT_EQ(b.sourceOffset(int(b.sent.indexOf("bogus")) + 1), block.indexOf("bogus"));
    EXPECT_EQ(b.sourceOffset(int(b.sent.indexOf("from t")) + 1), block.indexOf("from t"));
    // the LIMIT added at the statement's end points at the statement's end, not at the block's
    EXPECT_EQ(b.sourceOffset(int(b.sent.indexOf("LIMIT")) + 1), block.indexOf(";"));
}

TEST(PreparedStatement, PositionsAtOrPastTheEndMapToTheTextsLength)
{
    // The first two texts end in a sysdate whose added brackets have no counterpart in the source,
    // and the third is turned around by the listagg rewrite. In such places an offset computed by
    // simple addition can run past the end of the caller's text.
    for (const char *sql : { "begin x := sysdate", "select sysdate from dual where a = sysdate",
             "select listagg(a) within group (order by a) from t" }) {
        const QString text = QString::fromUtf8(sql);
        const auto st = prepareOraStatement(text, {});
        // Walks through each valid position, including those inside inserted text. The length
        // itself is allowed as a result and means just behind the last character.
        for (int pos = 1; pos <= st.sent.size(); ++pos)
            ASSERT_LE(st.sourceOffset(pos), text.size()) << sql << " at " << pos;
    }
    const auto block = prepareOraStatement("begin x := sysdate", {});
    // The last position lies in the closing $ovk1$, which the caller never wrote. It maps to the
    // end of "begin x := sysdate", which is 18 characters long.
    EXPECT_EQ(block.sourceOffset(int(block.sent.size())), 18);
}

// The server counts characters; a character outside the Basic Multilingual Plane is two UTF-16 units here.
TEST(PreparedStatement, ServerPositionsCountCharactersNotUtf16Units)
{
    // The two emoji are 2 characters for the server but 4 UTF-16 units in a QString, so from there
    // on the two ways of counting differ by 2.
    const QString sql = QString::fromUtf8("select '\U0001F600\U0001F600', sysdate, bogus from t");
    const auto st = prepareOraStatement(sql, {});
    // "bogus" starts at unit 26 of the sent text. toUcs4 counts the part before it as 24
    // characters, which makes the server position 25.
    const int characterPos = int(st.sent.left(st.sent.indexOf("bogus")).toUcs4().size()) + 1;
    // The way back passes both corrections: position 25 is unit 26, and without the two brackets
    // of sysdate() it is unit 24 of the caller's text.
    EXPECT_EQ(st.sourceOffset(characterPos), sql.indexOf("bogus"));
    // The last character of the sent text is the unchanged "t", so it leads to the last unit of
    // the source and not past it.
    EXPECT_EQ(st.sourceOffset(int(st.sent.toUcs4().size())), sql.size() - 1);
}

TEST(ScriptSplit, StatementsBlocksAndDollarBodies)
{
    // Semicolons in the comment, the quoted text and the dollar body must not cut. A plain
    // statement loses its closing semicolon, while a block and the procedure keep theirs, since it
    // belongs to their syntax, and end at the "/" line. The lone semicolon and the closing comment
    // yield no unit.
    const QString script
        = QStringLiteral("create table a (x int);\n"
                         "-- a comment ; with a semicolon\n"
                         "insert into a values (1);\n"
                         "begin\n  vorlin.x;\n  vorlin.y;\nend;\n/\n"
                         "create or replace function f() returns int as $$ begin return 1; end; $$ language plpgsql;\n"
                         "create or replace procedure p is begin null; end;\n/\n"
                         "select 'a;b' from dual\n/\n"
                         "  ;\n"
                         "/* only a comment */\n");
    const auto units = splitOraScript(script);
    QStringList texts;
    for (const auto &u : units)
        texts << u.text;
    EXPECT_EQ(texts,
        (QStringList { "create table a (x int)", "-- a comment ; with a semicolon\ninsert into a values (1)",
            "begin\n  vorlin.x;\n  vorlin.y;\nend;",
            "create or replace function f() returns int as $$ begin return 1; end; $$ language plpgsql",
            "create or replace procedure p is begin null; end;", "select 'a;b' from dual" }));
    // A unit is an exact slice of the script, with comments and line ends as written, so start
    // plus an offset in the unit gives the place in the script. Trimming or normalising the text
    // without moving start would break this.
    for (const auto &u : units)
        EXPECT_EQ(script.mid(u.start, u.text.size()), u.text);
}

// A comment left open swallows the rest: it stays a unit of its own for the server to refuse, never dropped.
TEST(ScriptSplit, ACommentLeftOpenAtTheEndIsKept)
{
    // The semicolon behind the second insert lies inside the open comment and ends nothing. The
    // last unit therefore runs to the very end of the script and keeps its semicolon and line
    // feed.
    const QString script = QStringLiteral("insert into a values (1);\n/* Rest\ninsert into a values (2);\n");
    QStringList texts;
    for (const auto &u : splitOraScript(script))
        texts << u.text;
    EXPECT_EQ(texts, (QStringList { "insert into a values (1)", "/* Rest\ninsert into a values (2);\n" }));
}

// A script whose lines are joined by CR alone: a comment line hides none of the statements after it.
TEST(ScriptSplit, ACommentEndsAtACarriageReturn)
{
    // A comment before a statement stays part of that statement's unit, while "-- neu" after the
    // last one has no statement to join and is dropped.
    const QString script = QStringLiteral("-- Bereinigung\rdelete from a;\rinsert into a values (1); -- neu\r");
    QStringList texts;
    for (const auto &u : splitOraScript(script))
        texts << u.text;
    EXPECT_EQ(texts, (QStringList { "-- Bereinigung\rdelete from a", "insert into a values (1)" }));
}

// A "/" alone on its line ends a block whatever ends the lines: LF, CR LF as a script edited on Windows has them, or
// CR alone; a "/" with more on its line is a division.
TEST(ScriptSplit, TheSlashLineIsFoundWithEveryLineEnd)
{
    // "  / " has blanks around the slash and still ends the procedure. "/ 2 from dual" begins a
    // line with a slash but goes on, so it stays in its statement, which only the last "/" closes.
    const QStringList lines { "begin", "  vorlin.x;", "end;", "/", "create or replace procedure p is", "begin",
        "  null;", "end;", "  / ", "select 4", "/ 2 from dual", "/" };
    const struct {
        const char *name;
        QString eol;
    } cases[] = { { "LF", QStringLiteral("\n") }, { "CR LF", QStringLiteral("\r\n") }, { "CR", QStringLiteral("\r") } };
    for (const auto &[name, eol] : cases) {
        // join puts the line end only between the lines, so one more is added to close the final
        // "/" line.
        const QString script = lines.join(eol) + eol;
        QStringList texts;
        for (const auto &u : splitOraScript(script))
            texts << u.text;
        const QStringList expected { lines.mid(0, 3).join(eol), lines.mid(4, 4).join(eol), lines.mid(9, 2).join(eol) };
        EXPECT_EQ(texts, expected) << name;
    }
}

// Only stored code written in Oracle's style, with a body of statements, runs to the "/" line; PostgreSQL's
// own CREATE TYPE, CREATE TRIGGER and functions with a quoted body end at their ";".
TEST(ScriptSplit, OnlyOracleStyleStoredCodeRunsToTheSlash)
{
    // The word IS or AS alone does not mark Oracle code: "return a is null" ends at its semicolon.
    // In a "begin atomic" body the inner semicolons do not cut, and the END of a CASE must not be
    // taken for the END of the body. These units lose their last semicolon and so close with
    // "end", while the Oracle ones close with "end;" or ");" because the "/" ends them. In the
    // first script the "/" follows a statement already ended and adds no empty unit.
    struct Case {
        const char *script;
        // Texts in script order; a missing, additional or differently cut unit makes the whole
        // list differ.
        QStringList units;
    } const cases[] = {
        { "create type t_bez as (bez varchar(40), kurz varchar(10));\ninsert into a values (1);\n/\n",
            { "create type t_bez as (bez varchar(40), kurz varchar(10))", "insert into a values (1)" } },
        { "CREATE TYPE farbe AS ENUM ('rot', 'gruen');\nselect 1 from dual;",
            { "CREATE TYPE farbe AS ENUM ('rot', 'gruen')", "select 1 from dual" } },
        { "create trigger trg_a before insert on a for each row execute function trg_a();\nselect 1 from dual;",
            { "create trigger trg_a before insert on a for each row execute function trg_a()", "select 1 from dual" } },
        { "create or replace trigger trg_a before insert on a for each row when (new.x is null) "
          "execute procedure trg_a();\nselect 1 from dual;",
            { "create or replace trigger trg_a before insert on a for each row when (new.x is null) execute procedure "
              "trg_a()",
                "select 1 from dual" } },
        { "create function f(a int) returns int language sql as 'select a + 1';\nselect f(1) from dual;",
            { "create function f(a int) returns int language sql as 'select a + 1'", "select f(1) from dual" } },
        { "create function f(a int) returns int language sql return a + 1;\nselect f(1) from dual;",
            { "create function f(a int) returns int language sql return a + 1", "select f(1) from dual" } },
        { "create function f(a int) returns boolean language sql return a is null;\ninsert into a values (1);\n",
            { "create function f(a int) returns boolean language sql return a is null", "insert into a values (1)" } },
        { "create procedure p() language sql\nbegin atomic\n  insert into a values (1);\n  delete from a where x = "
          "2;\nend;"
          "\nselect 1;",
            { "create procedure p() language sql\nbegin atomic\n  insert into a values (1);\n  delete from a where x = "
              "2;\nend",
                "select 1" } },
        { "create function f(a int) returns int language sql begin atomic select case when a is null then 0 else a end "
          "as b; end;\nselect 1;",
            { "create function f(a int) returns int language sql begin atomic select case when a is null then 0 else a "
              "end as b; end",
                "select 1" } },
        // Oracle's stored code with a body
        { "create or replace trigger trg_b before insert on b for each row\nbegin\n  :new.x := 1;\nend;\n/\n"
          "select 1 from dual;",
            { "create or replace trigger trg_b before insert on b for each row\nbegin\n  :new.x := 1;\nend;",
                "select 1 from dual" } },
        { "create trigger trg_c after delete on c for each row declare n integer; begin n := 1; end;\n/\nselect 1;",
            { "create trigger trg_c after delete on c for each row declare n integer; begin n := 1; end;",
                "select 1" } },
        { "create or replace function g return number is\nbegin\n  return 1;\nend;\n/\nselect 1;",
            { "create or replace function g return number is\nbegin\n  return 1;\nend;", "select 1" } },
        { "create package body p as procedure x is begin null; end; end p;\n/\nselect 1;",
            { "create package body p as procedure x is begin null; end; end p;", "select 1" } },
        { "create or replace type t_obj as object (a number, member function f return number);\n/\nselect 1;",
            { "create or replace type t_obj as object (a number, member function f return number);", "select 1" } },
        { "create type body t_obj as member function f return number is begin return 1; end; end;\n/\nselect 1;",
            { "create type body t_obj as member function f return number is begin return 1; end; end;", "select 1" } },
    };
    for (const auto &c : cases) {
        QStringList texts;
        for (const auto &u : splitOraScript(QString::fromUtf8(c.script)))
            texts << u.text;
        EXPECT_EQ(texts, c.units) << c.script;
    }
}

TEST(OraErrorCodes, SqlStatesMapToOracleNumbers)
{
    // Short name for the side used in the rows where the foreign key side is not the point.
    constexpr auto referencing = ForeignKeySide::Referencing;
    // 23503 appears twice because its state alone does not decide the number: the referencing side
    // gives 2291, the referenced side 2292. States beginning with O2 carry an application's own
    // number in their last three digits, so O2001 gives 20000 + 1 = 20001 and O2999 gives 20999.
    // P0001, which a plain RAISE EXCEPTION uses, has no number to carry and gives 20000.
    struct Case {
        const char *state;
        ForeignKeySide side;
        int code;
    } const cases[] = {
        { "42P01", referencing, 942 },
        { "23505", referencing, 1 },
        { "23503", referencing, 2291 },
        { "23503", ForeignKeySide::Referenced, 2292 },
        { "55P03", referencing, 54 },
        { "57014", referencing, 1013 },
        { "O2001", referencing, 20001 },
        { "O2999", referencing, 20999 },
        { "P0001", referencing, 20000 },
        { "42601", referencing, 900 },
        { "XX000", referencing, 600 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(oraCodeForSqlState(c.state, c.side), c.code) << c.state;
}

TEST(OraErrorCodes, MessageLayout)
{
    // The number is padded to five digits, so 942 becomes 00942. Each detail follows on a line of
    // its own, and the empty second one is left out instead of leaving a blank line.
    EXPECT_EQ(oraMessage(942, "table or view does not exist", { "relation \"x\" does not exist", "" }),
        "ORA-00942: table or view does not exist\nrelation \"x\" does not exist\n");
    // Without details the message is a single line that still ends in a line feed, and a
    // five-digit number needs no padding.
    EXPECT_EQ(oraMessage(20001, "Meldung gesperrt"), "ORA-20001: Meldung gesperrt\n");
}

} // namespace
