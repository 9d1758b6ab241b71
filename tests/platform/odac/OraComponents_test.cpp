// Scripts, stored procedures and single statements on a session.
#include "platform/odac/OraError.h"
#include "platform/odac/OraSQL.h"
#include "platform/odac/OraScript.h"
#include "platform/odac/OraSession.h"
#include "platform/odac/OraStoredProc.h"
#include "tests/support/ExpectOraError.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The database is shared by the whole suite, while every test gets a new session and script.
// Changes made through the session are checked through db, which sees them only once they are
// committed.
class OraComponents : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        // The flag routines keep their value in the setting ovk_sys.flag. The last argument of
        // set_config is false, so the value lasts for the session and not just for the
        // transaction; with true, current_setting returns NULL instead of failing when the flag
        // was never set.
        db->exec("CREATE TABLE probe (id integer PRIMARY KEY, txt varchar(20));"
                 // a package of its own in place of the schema's context calls
                 "DROP SCHEMA IF EXISTS ovk_sys CASCADE;"
                 "CREATE SCHEMA ovk_sys;"
                 "CREATE FUNCTION ovk_sys.set_flag(p_value varchar) RETURNS void LANGUAGE plpgsql AS "
                 "$$ BEGIN PERFORM set_config('ovk_sys.flag', p_value, false); END $$;"
                 "CREATE FUNCTION ovk_sys.get_flag() RETURNS varchar LANGUAGE sql AS "
                 "$$ SELECT current_setting('ovk_sys.flag', true) $$;"
                 "CREATE FUNCTION ovk_sys.\"LogIt\"(p_text varchar) RETURNS void LANGUAGE sql AS "
                 "$$ SELECT set_config('ovk_sys.flag', 'log ' || p_text, false) $$;"
                 "CREATE PROCEDURE ovk_sys.add_probe(p_id integer) LANGUAGE sql AS "
                 "$$ INSERT INTO probe VALUES (p_id, 'proc') $$;"
                 // Output arguments before the input argument.
                 "CREATE FUNCTION ovk_sys.out_first(OUT p_old varchar, OUT p_len integer, p_text varchar) "
                 "LANGUAGE sql AS $$ SELECT current_setting('ovk_sys.flag', true), "
                 "  length(set_config('ovk_sys.flag', 'out ' || p_text, false)) $$;"
                 "CREATE PROCEDURE ovk_sys.add_probe_out(OUT p_count integer, p_id integer) LANGUAGE plpgsql AS "
                 "$$ BEGIN INSERT INTO probe VALUES (p_id, 'out'); SELECT count(*) INTO p_count FROM probe; END $$;");
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        // Rows committed by an earlier test would otherwise break the counts and collide on the
        // primary key. Only the table is emptied: functions a test creates stay for the rest of
        // the suite.
        db->exec("TRUNCATE probe");
        session.Server = db->conninfo();
        session.Connect();
        script.Session = &session;
    }

    // Static because SetUpTestSuite runs before any fixture object exists.
    static TestDatabase *db;
    // Declared before the script, which keeps a pointer to it, so the session is destroyed after
    // the script.
    TOraSession session;
    TOraScript script;
};
TestDatabase *OraComponents::db = nullptr;

TEST_F(OraComponents, ScriptRunsStatementsBlocksAndNativeBodies)
{
    // Three ways to end a statement: a semicolon for plain SQL, a line with "/" for the block, and
    // the semicolon after the closing $$ for the function. The semicolons inside the block and the
    // function body must not split them.
    script.SQL = "insert into probe values (1, 'a');\n"
                 "begin\n  ovk_sys.set_flag('x');\nend;\n/\n"
                 "create or replace function probe_count() returns bigint as $$ select count(*) from probe; $$ "
                 "language sql;\n"
                 "insert into probe values (2, 'b');\n";
    script.Execute();
    // The script does not make its changes visible to others, so the commit has to come before db
    // looks at the table.
    session.Commit();
    EXPECT_EQ(db->scalar("select probe_count()"), "2");
}

TEST_F(OraComponents, ScriptErrorReportsStatementAndOffsetThenStops)
{
    script.SQL = "insert into probe values (1, 'a');\n"
                 "insert into probe values (2, 'b');\n"
                 "select 1,\n       bogus from dual;\n"
                 "insert into probe values (3, 'c');\n";
    QString failed;
    // The handler notes the statement but leaves the action as it was, and in that case the script
    // stops and Execute throws.
    script.OnError
        = [&failed](TOraScript *, const Exception &, const QString &statement, TErrorAction &) { failed = statement; };
    EXPECT_THROW(script.Execute(), EOraError);
    EXPECT_EQ(failed, "select 1,\n       bogus from dual");
    // The offset counts from 1 and from the start of the whole script, not of the failing
    // statement. The two inserts take 35 characters each, so "bogus" is at 88, although it is
    // character 18 of its own statement.
    EXPECT_EQ(script.ErrorOffset(), script.SQL.indexOf("bogus") + 1);
    // PostgreSQL normally gives up the whole transaction after an error, and a commit would then
    // keep nothing. The two rows show that a failing statement costs only itself, and the missing
    // third that nothing ran after it.
    session.Commit();
    EXPECT_EQ(db->scalar("select count(*) from probe"), "2") << "earlier statements stay done";
}

TEST_F(OraComponents, ScriptErrorActionContinueRunsTheRest)
{
    script.SQL = "insert into probe values (1, 'a');\ninsert into probe values (1, 'dup');\n"
                 "insert into probe values (2, 'b');";
    // The action is passed by reference. With eaContinue the duplicate key is skipped and Execute
    // returns normally, which leaves the rows 1 and 2.
    script.OnError = [](TOraScript *, const Exception &, const QString &, TErrorAction &action) {
        action = TErrorAction::eaContinue;
    };
    script.Execute();
    session.Commit();
    EXPECT_EQ(db->scalar("select count(*) from probe"), "2");
}

TEST_F(OraComponents, ScriptFileKeepsItsUmlautsInEachEncoding)
{
    // A byte-order mark must not reach the server as part of the first statement. Without one, the
    // content has to decide: the bytes FC DF are not valid UTF-8. That literal is split because
    // the "e" would otherwise be read as a further hex digit of \xDF.
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        { "UTF-8 with a byte-order mark", "\xEF\xBB\xBFinsert into probe values (1, 'Grüße');\n" },
        { "UTF-8", "insert into probe values (1, 'Grüße');\n" },
        { "Windows-1252",
            "insert into probe values (1, 'Gr\xFC\xDF"
            "e');\n" },
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString fileName = dir.filePath("s.sql");
        writeFile(fileName, c.bytes);
        script.ExecuteFile(fileName);
        session.Commit();
        EXPECT_EQ(db->scalar("select txt from probe"), "Grüße") << c.name;
        // Each encoding inserts the same id, so the row has to go before the next round.
        session.execute("delete from probe");
        session.Commit();
    }
}

TEST_F(OraComponents, StoredProcedureWithOneParameter)
{
    TOraStoredProc proc;
    proc.Session = &session;
    proc.setStoredProcName("ovk_sys.set_flag");
    // Prepare looks up the routine and fills Params, so it must come before any access to
    // Params[0].
    proc.Prepare();
    ASSERT_EQ(proc.ParamCount(), 1);
    proc.Params[0].setAsString("on");
    proc.ExecProc();
    // The flag belongs to the connection that set it, so it is read back through the same session;
    // db would not see it.
    EXPECT_EQ(session.execute("select ovk_sys.get_flag from dual").textValue(0, 0), "on");

    // The object can be used again, but a new name needs a new Prepare. This name is in upper case
    // and belongs to a procedure, where the first was a function.
    proc.setStoredProcName("OVK_SYS.ADD_PROBE");
    proc.Prepare();
    proc.Params[0].setAsString("5");
    proc.ExecProc();
    EXPECT_EQ(session.execute("select txt from probe where id = 5").textValue(0, 0), "proc");
}

TEST_F(OraComponents, StoredProcedureWithAMixedCaseName)
{
    // The routine was created with a quoted mixed-case name. Both the exact spelling and an
    // all-capitals one must find it.
    for (const char *name : { "ovk_sys.LogIt", "OVK_SYS.LOGIT" }) {
        TOraStoredProc proc;
        proc.Session = &session;
        proc.setStoredProcName(name);
        proc.Prepare();
        ASSERT_EQ(proc.ParamCount(), 1) << name;
        // The routine's name doubles as the argument, so the flag read back proves that this
        // round's call ran and not the one before.
        proc.Params[0].setAsString(name);
        proc.ExecProc();
        EXPECT_EQ(session.execute("select ovk_sys.get_flag from dual").textValue(0, 0), QString("log ") + name);
    }
}

TEST_F(OraComponents, StoredProcedureNamesItsInputArgumentsWhenOutputsComeFirst)
{
    TOraStoredProc proc;
    proc.Session = &session;
    proc.setStoredProcName("ovk_sys.out_first");
    proc.Prepare();
    // Of the three arguments only the input one is listed. As it is not the first in the
    // declaration, its value has to be passed by name; by position it would meet an output
    // argument.
    ASSERT_EQ(proc.ParamCount(), 1);
    EXPECT_EQ(proc.Params[0].Name, "p_text");
    proc.Params[0].setAsString("eins");
    proc.ExecProc();
    EXPECT_EQ(session.execute("select ovk_sys.get_flag from dual").textValue(0, 0), "out eins");

    // The same rule for a procedure, which the server calls in a different way from a function.
    proc.setStoredProcName("ovk_sys.add_probe_out");
    proc.Prepare();
    ASSERT_EQ(proc.ParamCount(), 1);
    EXPECT_EQ(proc.Params[0].Name, "p_id");
    proc.Params[0].setAsString("7");
    proc.ExecProc();
    EXPECT_EQ(session.execute("select txt from probe where id = 7").textValue(0, 0), "out");
}

TEST_F(OraComponents, StoredProcedureWithoutParametersAndMissingRoutine)
{
    TOraStoredProc proc;
    proc.Session = &session;
    proc.setStoredProcName("ovk_sys.get_flag");
    // Runs without a Prepare, so ExecProc must manage on its own when there is nothing to fill in.
    proc.ExecProc();
    proc.setStoredProcName("ovk_sys.no_such_routine");
    // Setting an unknown name raises nothing; the error appears only when the routine is called.
    EXPECT_ORA_ERROR(proc.ExecProc(), 6550);
}

TEST_F(OraComponents, SqlStatementBindsItsParameters)
{
    TOraSQL sql;
    sql.Session = &session;
    sql.setSQL("insert into probe (id, txt) values (:id, :txt)");
    // Assigning the text is enough to create the parameters, without a separate Prepare.
    ASSERT_EQ(sql.Params.Count(), 2);
    // Parameter names are matched without regard to case: "ID" finds :id.
    sql.Params.ParamByName("ID").setAsInteger(9);
    sql.Params.ParamByName("txt").setAsString("neun");
    sql.Execute();
    EXPECT_EQ(sql.RowsAffected(), 1);
    // The row exists only inside the session's open transaction, so db still counts none until the
    // commit below.
    EXPECT_EQ(db->scalar("select count(*) from probe"), "0") << "no commit of its own";
    session.Commit();
    EXPECT_EQ(db->scalar("select txt from probe where id = 9"), "neun");
}

} // namespace
