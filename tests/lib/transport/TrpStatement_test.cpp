// The check of a block's statement: what a condition may hold, the two sub-selects over known tables among it, and
// what a statement that runs as it stands may hold.
#include "lib/transport/TrpStatement.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QStringList columnsOf(const QString &Table)
{
    if (Table.compare(QStringLiteral("vis_s1711"), Qt::CaseInsensitive) == 0)
        return { "ID", "SID", "S17_SID" };
    if (Table.compare(QStringLiteral("vis_s0440"), Qt::CaseInsensitive) == 0)
        return { "ID", "S04_ID", "OBJ_ID" };
    return {};
}

TEST(TrpStatementCheck, SubSelectsOverKnownTablesAreCheckedLikeTheCondition)
{
    struct Case {
        const char *sql;
        const char *condition; // empty: refused
        const char *values;
    };
    const Case cases[] = {
        { "SELECT * FROM VIS_S04\r\nWHERE EXISTS ( SELECT NULL from vis_s0440, vis_s1711\r\n where vis_s1711.id = "
          "vis_s0440.obj_id and vis_s1711.sid = '5' and vis_s0440.s04_id = vis_s04.id )",
            "EXISTS ( SELECT NULL FROM vis_s0440, vis_s1711 WHERE vis_s1711.\"id\" = vis_s0440.\"obj_id\" and "
            "vis_s1711.\"sid\" = :TRP_W1 and vis_s0440.\"s04_id\" = vis_s04.\"id\" )",
            "5" },
        { "SELECT * FROM VIS_S0440 WHERE EXISTS (SELECT NULL FROM vis_s1711 WHERE id = vis_s0440.obj_id AND sid = 7 )",
            "EXISTS ( SELECT NULL FROM vis_s1711 WHERE \"id\" = vis_s0440.\"obj_id\" AND \"sid\" = 7 )", "" },
        { "select * from vis_s04 where id in (select s.s04_id from vis_s0440 s where s.obj_id = 'a''b') and id <> 'x'",
            "\"id\" IN ( SELECT s.\"s04_id\" FROM vis_s0440 s WHERE s.\"obj_id\" = :TRP_W1 ) and \"id\" <> :TRP_W2",
            "a'b|x" },
        { "select * from vis_s04 where id in (select null from vis_s0440)", "", "" },
        { "select * from vis_s04 where exists (select null from pg_authid)", "", "" },
        { "select * from vis_s04 where exists (select null from vis_s0440 where upper(obj_id) = 'A')", "", "" },
        { "select * from vis_s04 where exists (select null from vis_s0440 where geheim = 1)", "", "" },
        { "select * from vis_s04 where exists (select null from vis_s0440 x, (select 1) y)", "", "" },
        { "select * from vis_s04 where id = (select id from vis_s0440)", "", "" },
        { "select * from vis_s04 where exists (select null from vis_s0440 where s04_id = vis_s04.id) or 1 = 1",
            "EXISTS ( SELECT NULL FROM vis_s0440 WHERE \"s04_id\" = vis_s04.\"id\" ) or 1 = 1", "" },
        // A column in quotes, as a name the server reserves must be; a quote left open runs into what follows.
        { "select * from vis_s04 v where \"bez\" = 'a' or v.\"id\" is null order by \"bez\"",
            "\"bez\" = :TRP_W1 or v.\"id\" is null", "a" },
        { "select * from vis_s04 where id = 'a' or \"id\"\"", "", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        TrpStatement statement;
        const bool parsed = statement.parse(QString::fromLatin1(c.sql));
        const QStringList own = columnsOf(statement.Table);
        const bool ok = parsed && statement.bindCondition(own.isEmpty() ? QStringList { "ID", "BEZ" } : own, columnsOf);
        EXPECT_EQ(ok, *c.condition != 0) << statement.Error.toStdString();
        if (!ok)
            continue;
        EXPECT_EQ(statement.Condition, QString::fromLatin1(c.condition));
        QStringList values;
        for (const QVariant &v : std::as_const(statement.Values))
            values << v.toString();
        EXPECT_EQ(values.join(u'|'), QString::fromLatin1(c.values));
    }
    // Without a source of columns no sub-select passes.
    TrpStatement statement;
    ASSERT_TRUE(statement.parse(QStringLiteral("select * from vis_s04 where exists (select null from vis_s0440)")));
    EXPECT_FALSE(statement.bindCondition({ "ID" }));
}

// A statement that runs as it stands: columns of the table in the select list, and no text that the check passes
// over while the dialect sections or the macros read it.
TEST(TrpStatementCheck, ARunnableStatementShowsAllThatRuns)
{
    const std::pair<const char *, bool> cases[] = {
        { "select * from t", true },
        { "select distinct t.*, id, bez b, x.bez as c from t x where id = 'a'", true },
        { "select id, bez from t order by bez", true },
        { "select setval('s', 4), * from t", false },
        { "select id, upper(bez) from t", false },
        { "select id geheim, geheim from t", false },
        { "select \"id\" from t", false },
        { "select id as from t", false },
        { "select id from t where bez = 'a' -- x", false },
        { "select id from t where bez = 'a' /* ::sql_end:: */", false },
        { "select id from t where bez = '<:GloUser:>'", false },
    };
    for (const auto &[sql, runnable] : cases) {
        TrpStatement statement;
        ASSERT_TRUE(statement.parse(QString::fromLatin1(sql))) << sql;
        EXPECT_EQ(statement.checkRunnable({ "ID", "BEZ" }), runnable) << sql << statement.Error.toStdString();
    }
}

} // namespace
