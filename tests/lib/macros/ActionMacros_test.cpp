// The action macros: inert (left in the text, nothing done) in every expansion without execute, acting in the
// statement runner's expansion; values spliced into a script never start an action; plug-in lines with hex values,
// an empty plug-in file shown instead of loaded, documents and host objects through the context.
#include "lib/macros/ActionMacros.h"

#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/macros/ActionOptions.h"
#include "lib/macros/MacroHooks.h"
#include "lib/macros/PluginCalls.h"
#include "lib/macros/SqlMacroExpander.h"
#include "lib/runlog/ovkExceSQLRunner.h"
#include "platform/core/LineBreak.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The expansion rewrites its argument in place, so it works on a copy and the caller's text stays
// available for comparison. Only the execute flag varies between the tests; the other switches are
// fixed here.
QString expandedWith(const QString &text, bool execute)
{
    QString copy = text;
    strReplaceGloVar(copy, false, nullptr, true, true, execute, false);
    return copy;
}

class ActionMacros : public RequestFixture {
protected:
    static void SetUpTestSuite() { createDatabase("CREATE TABLE t_run (x integer);"); }
    // The connection comes from the base fixture, so that is set up first. The default connection
    // and the macro hooks are shared beyond this object, which is why both are put back in
    // TearDown.
    void SetUp() override
    {
        RequestFixture::SetUp();
        SetDefaultConnection(conn.get());
        before = installMacroHooks();
    }
    // Undoes SetUp in reverse order: the hooks and the raw default connection pointer are reset
    // before the base fixture is torn down, so neither carries over into the next test.
    void TearDown() override
    {
        installDataRequestHooks(before);
        SetDefaultConnection(nullptr);
        RequestFixture::TearDown();
    }
    // Writes the file into the test's folder and returns its path. The default content is one
    // byte, so a file is empty only where a test asks for it, as the plug-in tests do.
    QString file(const char *name, const QByteArray &content = "x") const
    {
        const QString path = dir.path() + u'/' + QString::fromLatin1(name);
        writeFile(path, content);
        return path;
    }

    // The hooks that were in place before SetUp, kept for TearDown.
    DataRequestHooks before;
};

// Two things are checked for the inert case: the text comes back unchanged, and none of the traces
// an action would leave (a deleted, copied, written or touched file, a host call) is there.
TEST_F(ActionMacros, WithoutExecuteEveryActionStaysInTheTextAndDoesNothing)
{
    const QString victim = file("victim.txt");
    const QString ini = file("a.ini", "[S]\r\nK=gelesen\r\n");
    const QString copy = dir.path() + QStringLiteral("/copy.txt");
    const QString written = dir.path() + QStringLiteral("/w.ini");
    const QString macros[] = {
        QStringLiteral("::filedelete(") + victim + QStringLiteral(")::"),
        QStringLiteral("::readini(") + ini + QStringLiteral(", S, K, d)::"),
        QStringLiteral("::writeini(") + written + QStringLiteral(", S, K, v)::"),
        QStringLiteral("::filecopy(") + victim + QStringLiteral(", ") + copy + QStringLiteral(", 1)::"),
        QStringLiteral("::execAndWait(/bin/touch, ") + dir.path() + QStringLiteral("/touched)::"),
        QStringLiteral("::exec_s17(sid=5)::"),
        QStringLiteral("::exec_s31(a=1)::"),
        QStringLiteral("::wait(1)::"),
    };
    for (const QString &macro : macros) {
        const QString text = QStringLiteral("select 1 from dual ") + macro;
        EXPECT_EQ(expandedWith(text, false), text);
    }
    EXPECT_TRUE(QFile::exists(victim));
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(QFile::exists(written));
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/touched")));
    EXPECT_TRUE(host->calls().filter(QStringLiteral("ExecDocument")).isEmpty());
    EXPECT_TRUE(host->calls().filter(QStringLiteral("CallObjekt")).isEmpty());
}

// Unlike the actions above, this macro is replaced in both modes. Its replacement starts an SQL
// comment, so the rest of its line is commented out too.
TEST_F(ActionMacros, ExecS30GivesTheCommentAlsoWithoutExecute)
{
    EXPECT_EQ(expandedWith(QStringLiteral("::exec_s30:: rest"), false), "-- rest");
    EXPECT_EQ(expandedWith(QStringLiteral("::exec_s30:: rest"), true), "-- rest");
}

// The copy has to come before the delete, as both use the same source file. Each action is
// replaced by the start of an SQL comment, which keeps the script around it valid.
TEST_F(ActionMacros, WithExecuteTheFileActionsActAndLeaveTheComment)
{
    const QString victim = file("victim.txt");
    const QString copy = dir.path() + QStringLiteral("/copy.txt");
    const QString written = dir.path() + QStringLiteral("/w.ini");
    EXPECT_EQ(expandedWith(
                  QStringLiteral("::filecopy(") + victim + QStringLiteral(", ") + copy + QStringLiteral(")::"), true),
        "--");
    EXPECT_EQ(readFile(copy), "x");
    EXPECT_EQ(expandedWith(QStringLiteral("::filedelete(") + victim + QStringLiteral(")::"), true), "--");
    EXPECT_FALSE(QFile::exists(victim));
    EXPECT_EQ(expandedWith(QStringLiteral("::writeini(") + written + QStringLiteral(", S, K, wert)::"), true), "--");
    EXPECT_EQ(readIni(written, QStringLiteral("S"), QStringLiteral("K")), "wert");
}

// The value is written as an SQL literal: O'Brien gets quotes and a doubled apostrophe, quotes
// already around the macro are not added a second time, and 42 stays a bare number.
TEST_F(ActionMacros, ReadIniGivesTheValueAsDataAndNoValueWhenEmpty)
{
    const QString ini = file("a.ini", "[S]\r\nK=O'Brien\r\nN=42\r\n");
    EXPECT_EQ(
        expandedWith(QStringLiteral("x = ::readini(") + ini + QStringLiteral(", S, K, )::"), true), "x = 'O''Brien'");
    EXPECT_EQ(
        expandedWith(QStringLiteral("x = '::readini(") + ini + QStringLiteral(", S, K, )::'"), true), "x = 'O''Brien'");
    EXPECT_EQ(expandedWith(QStringLiteral("x = ::readini(") + ini + QStringLiteral(", S, N, )::"), true), "x = 42");
    // The key is not in the file and the last argument is empty, so there is no value to insert
    // and the macro stays as written.
    const QString missing = QStringLiteral("x = ::readini(") + ini + QStringLiteral(", S, Fehlt, )::");
    EXPECT_EQ(expandedWith(missing, true), missing);
}

// The <: :> form lets a ::getter:: stand inside the action's options. The getter is resolved
// first, so the delete receives the path stored under Opfer.
TEST_F(ActionMacros, FileActionOptionsTakeGettersButNoOtherMacros)
{
    const QString victim = file("victim.txt");
    GlobalContext->SetTraceParam(QStringLiteral("Opfer"), victim);
    EXPECT_EQ(expandedWith(QStringLiteral("<:filedelete(::get_glo_var(Opfer, x)::):>"), true), "--");
    EXPECT_FALSE(QFile::exists(victim));
}

// Arguments are separated before the values go in. With the user code A,B the source stays one
// argument, A,B.txt; splitting after the replacement would cut it at the comma and move the target
// out of its place.
TEST_F(ActionMacros, FileActionArgumentsTakeValuesAsTheyAreAndKeepTheirPlace)
{
    const QString folder = dir.path() + u'/';
    file("AB.txt", "ab");
    file("A,B.txt", "a,b");
    GlobalContext->SetTraceParam(QStringLiteral("Quelle"), folder + QStringLiteral("A,B.txt"));
    const struct {
        const char *kz;
        QString macro;
        QByteArray copied;
    } cases[] = {
        { "AB",
            QStringLiteral("<:filecopy(") + folder + QStringLiteral("::USER_KZ::.txt, ") + folder
                + QStringLiteral("copy.txt):>"),
            "ab" },
        { "A,B",
            QStringLiteral("<:filecopy(") + folder + QStringLiteral("::USER_KZ::.txt, ") + folder
                + QStringLiteral("copy.txt):>"),
            "a,b" },
        { "AB", QStringLiteral("<:filecopy(::get_glo_var(Quelle, x)::, ") + folder + QStringLiteral("copy.txt):>"),
            "a,b" },
    };
    for (const auto &c : cases) {
        // Without this, a case that copies nothing could pass on the file left by the case before
        // it.
        QFile::remove(folder + QStringLiteral("copy.txt"));
        setGlo("GloD010200_KZ", QString::fromUtf8(c.kz));
        EXPECT_EQ(expandedWith(c.macro, true), "--") << c.macro.toStdString();
        EXPECT_EQ(readFile(folder + QStringLiteral("copy.txt")), c.copied) << c.macro.toStdString();
    }
    // The same rule checked on the argument list itself: the comma inside the value does not split
    // it, and the blank before b is dropped.
    QString options = QStringLiteral("::get_glo_var(Quelle, x)::, b");
    EXPECT_EQ(expandedActionArguments(options), (QStringList { folder + QStringLiteral("A,B.txt"), "b" }));
}

// Both getters return the text of a delete macro while the runner is executing actions. The file
// must survive, and the script must still run without error.
TEST_F(ActionMacros, ValuesSplicedIntoAScriptNeverStartAnAction)
{
    const QString victim = file("victim.txt");
    const QString hostile = QStringLiteral("::filedelete(") + victim + QStringLiteral(")::");
    GlobalContext->SetTraceParam(QStringLiteral("Wert"), hostile);
    setGlo("TempVar_W", hostile);
    // Both sides of <> expand to the same text, so the condition is false and no row is inserted.
    // A value changed on one side only would add a row.
    const QString script = QStringLiteral("insert into t_run select 1 from dual where '::get_glo_var(Wert, a)::' <> "
                                          "'::GetTempParam(W, b)::';");
    EXPECT_EQ(exec_statements(conn.get(), script, false, false, false, false, true, false, true), 0);
    EXPECT_TRUE(QFile::exists(victim));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_run")), "0") << "the values stayed equal data";
}

// One script takes both ways. The data request hook comes first, because the runner then really
// deletes the file.
TEST_F(ActionMacros, TheStatementRunnerExecutesAndADataRequestDoesNot)
{
    const QString victim = file("victim.txt");
    // The line break matters: the macro becomes the start of a comment, which would otherwise
    // swallow the insert, and the row with 7 would be missing.
    const QString script = QStringLiteral("::filedelete(") + victim + QStringLiteral(")::") + CRLF
        + QStringLiteral("insert into t_run values (7);");
    const auto &expand = dataRequestHooks().expandMacros;
    EXPECT_TRUE(expand(script).contains(QStringLiteral("::filedelete(")));
    EXPECT_TRUE(QFile::exists(victim));
    EXPECT_EQ(exec_statements(conn.get(), script, false, false, false, false, true, false, true), 0);
    EXPECT_FALSE(QFile::exists(victim));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_run WHERE x = 7")), "1");
}

TEST_F(ActionMacros, ExecAndWaitStartsTheProgramWithArgumentsAndNoShell)
{
    // Read by a shell without its quotes, the semicolon would start a second command, touch,
    // creating the file shell. As a single argument it is just an odd path.
    const QString marker = dir.path() + QStringLiteral("/a b;touch ") + dir.path() + QStringLiteral("/shell");
    EXPECT_EQ(expandedWith(QStringLiteral("::execAndWait(/usr/bin/touch, \"") + marker + QStringLiteral("\")::"), true),
        "--");
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/shell"))) << "no shell read the argument";
}

// A usable sid wins over kurzb (4711, not 9), a sid of -1 falls back to kurzb (12), and with both
// empty no document is opened. Three expansions therefore give two calls.
TEST_F(ActionMacros, ExecS17OpensTheDocumentOfTheKeyOrOfTheShortCode)
{
    host->clearRecords();
    expandedWith(QStringLiteral("::exec_s17(sid=4711, kurzb=9)::"), true);
    expandedWith(QStringLiteral("::exec_s17(sid=-1, kurzb=12)::"), true);
    expandedWith(QStringLiteral("::exec_s17(sid=, kurzb=)::"), true);
    EXPECT_EQ(host->calls().filter(QStringLiteral("ExecDocument")),
        QStringList({ "IovkExecDocument.ExecDocument(4711)", "IovkExecDocument.ExecDocument(12)" }));
}

TEST_F(ActionMacros, ExecS31HandsTheLinesToTheHostObject)
{
    host->clearRecords();
    EXPECT_EQ(expandedWith(QStringLiteral("::exec_s31(modus=neu, , sid=3)::"), true), "--");
    const QStringList calls = host->calls().filter(QStringLiteral("CallObjekt("));
    // Stops the test here if there was no call, since first() needs a non-empty list.
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(calls.first().startsWith(QStringLiteral("IovkCallObjekt.CallObjekt(\"ovkS31.dll\"")));
    // This line and exec_from_object are not in the macro's options; they are added on the way to
    // the host.
    EXPECT_TRUE(calls.first().contains(QStringLiteral("ObjectCode=S.31")));
    EXPECT_TRUE(calls.first().contains(QStringLiteral("exec_from_object=1")));
    EXPECT_TRUE(calls.first().contains(QStringLiteral("sid=3")));
}

TEST_F(ActionMacros, AnEmptyPluginFileShowsItsDecodedLinesInsteadOfLoading)
{
    const QString plugin = file("leer.so", QByteArray());
    // The $$ prefix marks a hex value: 41 42 43 becomes ABC, and the prefix and the blanks around
    // the equals sign disappear.
    QStringList lines { QStringLiteral("plugin_name=") + plugin, QStringLiteral("$$Titel = 414243"),
        QStringLiteral("exec_object=x"), QStringLiteral("modus=1") };
    // The result is false because nothing was loaded. The lines are changed in place: plugin_name
    // and exec_object are taken out, and exec_batch=1 is appended.
    EXPECT_FALSE(execPlugin(lines, true));
    EXPECT_EQ(lines, QStringList({ "Titel=ABC", "modus=1", "exec_batch=1" }));
    ASSERT_EQ(memos.size(), 1);
    EXPECT_EQ(
        memos.first(), "Exec_Plugin|" + plugin + CRLF + CRLF + "Titel=ABC" + CRLF + "modus=1" + CRLF + "exec_batch=1");
}

TEST_F(ActionMacros, PluginLinesTakeValuesAsTheyAreAndNoLinesOfTheirOwn)
{
    const QString plugin = file("leer.so", QByteArray());
    // The first four values go in unchanged: no SQL quoting for O'Brien, and no hex decoding for
    // A1B2C3, which has no $$ prefix. A value with a line break could add a CanSave line of its
    // own, and one holding a macro could be expanded again, so for both the getter stays
    // unreplaced.
    struct Case {
        const char *value;
        const char *line;
    } const cases[] = {
        { "Müller, Hans", "name=Müller, Hans" },
        { "A1B2C3", "name=A1B2C3" },
        { "O'Brien", "name=O'Brien" },
        { "42", "name=42" },
        { "x\r\nCanSave=1", "name=::GetTempParam(N,)::" },
        { "::GloUserSID::", "name=::GetTempParam(N,)::" },
    };
    for (const Case &c : cases) {
        setGlo("TempVar_N", QString::fromUtf8(c.value));
        QStringList lines { QStringLiteral("plugin_name=") + plugin, QStringLiteral("name=::GetTempParam(N,)::") };
        EXPECT_FALSE(execPlugin(lines, false));
        EXPECT_EQ(lines, QStringList({ QString::fromUtf8(c.line) })) << c.value;
    }
}

// The direct call reports one error and returns false. Through the macro, the failure does not
// show in the text, which still becomes the comment.
TEST_F(ActionMacros, AMissingPluginFileIsShownAndFails)
{
    QStringList lines { QStringLiteral("plugin_name=") + dir.path() + QStringLiteral("/fehlt.so") };
    EXPECT_FALSE(execPlugin(lines, false));
    EXPECT_EQ(io.texts(QStringLiteral("Error")).size(), 1);
    EXPECT_EQ(
        expandedWith(QStringLiteral("::exec_plugin(plugin_name=") + dir.path() + QStringLiteral("/f.so)::"), true),
        "--");
}

} // namespace
