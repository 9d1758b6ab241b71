// The session context of the package ovk_sys on the real cluster: the object code before "@", sent again when the
// stored part differs from the full code, keys of the log-on only as numbers, codes as literals.
#include "lib/runlog/PackageContext.h"

#include "lib/macros/MacroHooks.h"
#include "lib/source/DataRequest.h"
#include "lib/source/StatementExec.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

// Fixture for the functions that put the session context into ovk_sys settings. They belong to one
// database session, so writing and reading both go through conn. The table t_keep is there to show
// that no text passed as a value was run as a statement.
class PackageContext : public RequestFixture {
protected:
    static void SetUpTestSuite() { createDatabase("CREATE TABLE t_keep (x integer);"); }
    void SetUp() override
    {
        RequestFixture::SetUp();
        // The hooks in force until now are kept, so that TearDown can put them back and later
        // suites do not run with the macro hooks.
        before = installMacroHooks();
    }
    void TearDown() override
    {
        installDataRequestHooks(before);
        RequestFixture::TearDown();
    }
    // A setting of the connection's own session.
    QString setting(const char *name)
    {
        TovkDatasource source;
        source.setConnection(conn.get(), QStringLiteral("p0"));
        source.SetDataMode(dm_Default);
        // With true as second argument current_setting gives NULL for an unknown name instead of
        // an error, and coalesce turns that into 'unset'.
        const QString sql
            = QStringLiteral("select coalesce(current_setting('ovk_sys.%1', true), 'unset') as v from dual")
                  .arg(QString::fromLatin1(name));
        EXPECT_EQ(data_request(conn.get(), &source, sql, QString(), QString(), true), 0);
        return source.DataSet()->FindField(QStringLiteral("V"))->AsString();
    }
    void setSetting(const char *name, const char *value)
    {
        // false makes the value last for the session and not just for the transaction. The value
        // goes between the quotes unescaped, so pass none with a quote. A failing ASSERT leaves
        // this helper only, not the calling test.
        ASSERT_TRUE(exec_sql(conn.get(),
            QStringLiteral("select set_config('ovk_sys.%1', '%2', false) from dual")
                .arg(QString::fromLatin1(name), QString::fromLatin1(value))));
    }

    DataRequestHooks before;
};

TEST_F(PackageContext, TheObjectCodeIsSentWithoutItsSiteAndSentAgainForTheFullCode)
{
    ASSERT_TRUE(dbSetObjCode(conn.get(), QStringLiteral("S.12@haus")));
    EXPECT_EQ(setting("objcode"), "S.12");
    EXPECT_EQ(glo("GloDB_ObjCode"), "S.12");
    // The session value is changed behind the function's back, so reading "S.12" again proves that
    // a new call was sent.
    setSetting("objcode", "anders");
    ASSERT_TRUE(dbSetObjCode(conn.get(), QStringLiteral("S.12@haus")));
    EXPECT_EQ(setting("objcode"), "S.12") << "the stored part differs from the full code";
    setSetting("objcode", "anders");
    // Now the given code equals the stored "S.12", so nothing is sent and "anders" stays. With
    // "@haus" the comparison failed, as the stored part is shorter than the full code.
    ASSERT_TRUE(dbSetObjCode(conn.get(), QStringLiteral("S.12")));
    EXPECT_EQ(setting("objcode"), "anders") << "the same code is not sent";
}

TEST_F(PackageContext, CodesAndEstablishmentKeysEnterTheCallAsLiterals)
{
    // The quote would end a badly built literal and ::TODAY:: has the form of a macro. The text
    // must come back unchanged, and having no "@" it is not cut.
    const QString hostile = QStringLiteral("x'); drop table t_keep; --::TODAY::");
    ASSERT_TRUE(dbSetObjCode(conn.get(), hostile));
    EXPECT_EQ(setting("objcode"), hostile);
    setGlo("GloD0101_ID", QStringLiteral("O'Brien"));
    ASSERT_TRUE(dbSetD0101ID(conn.get()));
    EXPECT_EQ(setting("d0101_id"), "O'Brien");
    // If the drop had run, this query would find no table.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_keep")), "0");
}

TEST_F(PackageContext, GlobalVarsTakeNumbersOnlyAndASuperAdministratorSendsClientMinusOne)
{
    setGlo("GloMandantSID", QStringLiteral("3"));
    setGlo("GloUserSID", QStringLiteral("44"));
    ASSERT_TRUE(dbInitGlobalVars(conn.get()));
    EXPECT_EQ(setting("mandant"), "3");
    EXPECT_EQ(setting("user_sid"), "44");
    // GloMandantSID is still "3" here: the flag alone changes the client sent to -1.
    setGlo("GloIsSuperAdmin", QStringLiteral("1"));
    ASSERT_TRUE(dbInitGlobalVars(conn.get()));
    EXPECT_EQ(setting("mandant"), "-1");
    // A key that is not a number makes the whole call fail, and the session keeps the 44 of the
    // earlier call.
    setGlo("GloUserSID", QStringLiteral("1); drop table t_keep; --"));
    EXPECT_FALSE(dbInitGlobalVars(conn.get()));
    EXPECT_EQ(setting("user_sid"), "44");
}

TEST_F(PackageContext, TheHistoryTriggerSwitchAndNoCallWithoutConnection)
{
    ASSERT_TRUE(dbSetHistTrigger(conn.get(), false));
    EXPECT_EQ(setting("hist_trigger"), "0");
    ASSERT_TRUE(dbSetHistTrigger(conn.get(), true));
    EXPECT_EQ(setting("hist_trigger"), "1");
    EXPECT_FALSE(dbSetHistTrigger(nullptr, true));
    EXPECT_FALSE(dbSetObjCode(nullptr, QStringLiteral("neu")));
}

} // namespace
