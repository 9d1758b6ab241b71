// The lookup and role macros on the real cluster: matchd by a direct select without the lookup cache (deleted rows
// skipped, several fields, the default), lookup without cache, lookup_sql, get_sql with its stop, upper, the role
// conditions, and hostile values (quotes, ";", macro markers) that stay data.
#include "lib/macros/LookupMacros.h"

#include "lib/data/Sqlparams.h"
#include "lib/macros/MacroHooks.h"
#include "lib/macros/SqlMacroExpander.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/DataSet.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedDebugMode.h"

namespace {

// strReplaceGloVar changes its argument in place, so the work is done on a copy and the caller can
// still compare with the macro it passed.
QString expanded(const QString &text)
{
    QString copy = text;
    strReplaceGloVar(copy, false, nullptr, true, true, false, false);
    return copy;
}

// The macros reach the database through the default connection and the installed hooks. Both are
// process-wide settings, so TearDown puts back the earlier hooks and clears the connection before
// the base class finishes.
class LookupMacros : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // Sid 2 exists twice with the deleted row first, and sid 3 only as a deleted row.
        // Statement 10 belongs to s17_sid 1 like entry 110, while entry 120 belongs to 2. The
        // object named old has a deleted entry for role 7 and a live one for role 9.
        createDatabase(R"(
            CREATE TABLE t_lk (sid integer, code varchar(40), name varchar(40), bez varchar(40), skz integer,
                               deleted integer DEFAULT 0);
            INSERT INTO t_lk VALUES (1, 'A', 'alpha', 'x;y', 1, 0), (2, 'B', 'beta-alt', 'b', 1, -2),
                                    (2, 'B', 'beta', 'b', 1, 0), (3, 'C', 'gone', 'c', 2, -2),
                                    (4, 'O''Brien', 'irisch', 'i', 1, 0), (5, 'x'' or ''1''=''1', 'quote', 'q', 1, 0);
            INSERT INTO vis_s1710 (sid, s17_sid, inhalt) VALUES
                (10, 1, 'select name /* Block */ from t_lk -- Zeile' || chr(13) || chr(10) ||
                        'where sid = ::GloUserSID::' || chr(13) || chr(10) || 'and ::#TempVar_Fehlt::'),
                (11, 1, 'select 1 from dual'), (20, 2, 'select 2 from dual');
            INSERT INTO vis_s1711 (sid, s17_sid, code) VALUES (110, 1, 'R1'), (120, 2, 'R2');
            CREATE TABLE t_obj (id varchar(32), name varchar(20));
            INSERT INTO t_obj VALUES ('o1', 'role7'), ('o2', 'role8'), ('o3', 'free'), ('o4', 'old');
            INSERT INTO vis_s5241 (id, ref_id, s52_sid, deleted) VALUES
                ('1', 'o1', 7, 0), ('2', 'o2', 8, 0), ('3', 'o4', 7, -2), ('4', 'o4', 9, 0);
        )");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        SetDefaultConnection(conn.get());
        before = installMacroHooks();
    }
    void TearDown() override
    {
        installDataRequestHooks(before);
        SetDefaultConnection(nullptr);
        RequestFixture::TearDown();
    }
    // The names of t_obj that a condition lets through, sorted.
    QString objectsPassing(const QString &condition) const
    {
        // The alias o has to match the alias given in the role macros. The fixed sort order makes
        // the joined names comparable.
        return db->scalar(QStringLiteral("SELECT string_agg(name, ',' ORDER BY name) FROM t_obj o WHERE ") + condition);
    }

    DataRequestHooks before;
};

TEST_F(LookupMacros, MatchdReadsByADirectSelectWithoutTheCache)
{
    // The second argument narrows the search by skz: row 1 has skz 1, so asking for 2 gives the
    // default. Several fields come back as one literal joined by semicolons; x;y contains one
    // itself and is quoted first, so 1;'x;y' becomes '1;''x;y''' once its quotes are doubled.
    // Numbers and the default stand without quotes, and a blank default leaves the macro in place.
    const struct {
        const char *macro;
        const char *value;
    } cases[] = {
        { "::matchd(t_lk, , 1, sid, name, none)::", "'alpha'" },
        { "::matchd(t_lk, , 2, sid, name, none)::", "'beta'" }, // the deleted row is skipped
        { "::matchd(t_lk, 2, 3, sid, name, none)::", "none" }, // a deleted row is never shown
        { "::matchd(t_lk, , A;alpha, code;name, sid;bez, none)::", "'1;''x;y'''" },
        { "::matchd(t_lk, , ;beta, code;name, sid, none)::", "2" }, // a blank key value is left out
        { "::matchd(t_lk, 2, 1, sid, name, keiner)::", "keiner" },
        { "::matchd(t_lk, , 99, sid, name, )::", "::matchd(t_lk, , 99, sid, name, )::" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(expanded(QString::fromUtf8(c.macro)), QString::fromUtf8(c.value)) << c.macro;
}

TEST_F(LookupMacros, HostileKeyValuesAndNamesStayData)
{
    // A null value marks the users for whom the macro stays. The first user equals the code of row
    // 5 character for character, so a hit proves that the whole text was compared as one value.
    const struct {
        const char *user;
        const char *value;
    } users[] = {
        { "x' or '1'='1", "'quote'" },
        { "1; drop table t_lk", "none" },
        { "::TODAY::", "none" },
        // Block markers break the block, an odd quote keeps the options from splitting: the macro stays.
        { "a:>b<:c", nullptr },
        { "O'Brien", nullptr },
        { "A' --", nullptr },
    };
    const QString macro = QStringLiteral("<:matchd(t_lk, , ::GloUser::, code, name, none):>");
    for (const auto &u : users) {
        const QString user = QString::fromUtf8(u.user);
        setGlo("GloUser", user);
        // Even where matchd is not carried out, the inner GloUser macro has been replaced, so the
        // expected text is the macro with the user filled in.
        const QString stays = QString(macro).replace(QStringLiteral("::GloUser::"), user);
        EXPECT_EQ(expanded(macro), u.value ? QString::fromUtf8(u.value) : stays) << u.user;
    }
    // Each line puts SQL into a different argument: the table, the skz value, the field read and
    // the key field. All four give the default.
    const char *const names[] = { "<:matchd(t_lk; drop table t_lk, , 1, sid, name, none):>",
        "<:matchd(t_lk, 1 or 1=1, 1, sid, name, none):>", "<:matchd(t_lk, , 1, sid, name from t_lk --, none):>",
        "<:matchd(t_lk, , 1, sid = 1 or sid, name, none):>" };
    for (const char *macro : names)
        EXPECT_EQ(expanded(QString::fromUtf8(macro)), "none") << macro;
    // All six inserted rows, deleted ones included, must still be there after the drop attempts
    // above.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_lk")), "6");
}

TEST_F(LookupMacros, AValueReadBecomesLiteralDataWhereverItStands)
{
    // Quotes already standing around the macro are not doubled up: with or without them the result
    // is the same single literal.
    EXPECT_EQ(expanded(QStringLiteral("where a = '::matchd(t_lk, , 4, sid, code, none)::'")), "where a = 'O''Brien'");
    EXPECT_EQ(expanded(QStringLiteral("where a = ::matchd(t_lk, , 4, sid, code, none)::")), "where a = 'O''Brien'");
}

TEST_F(LookupMacros, LookupWithoutTheCacheWarnsAndGivesTheDefault)
{
    ScopedDebugMode debugMode;
    EXPECT_EQ(expanded(QStringLiteral("::lookup(t_lk, , 1, sid, name, ohne)::")), "ohne");
    // The size is asserted and not just expected, because first() on an empty list is not allowed
    // and the test has to stop before it.
    ASSERT_EQ(io.texts(QStringLiteral("IntWarn")).size(), 1);
    EXPECT_TRUE(io.texts(QStringLiteral("IntWarn")).first().startsWith("lookup nicht moeglich ohne CacheManager"));
}

TEST_F(LookupMacros, LookupSqlTakesTheFieldOfTheFirstRowAndSplitsOutsideBrackets)
{
    // The comma in (2, 4) lies within brackets and does not end the first argument. Of the rows
    // for 2 and 4 only the live beta passes the conditions, and the field name NAME matches in any
    // case.
    EXPECT_EQ(expanded(QStringLiteral(
                  "<:lookup_sql(select name from t_lk where sid in (2, 4) and deleted = 0 and sid < 3, NAME, "
                  "none):>")),
        "'beta'");
    EXPECT_EQ(expanded(QStringLiteral("<:lookup_sql(select name from t_lk where sid = 99, name, leer):>")), "leer");
    // A field that the result does not have is treated like a missing row: the default is given.
    EXPECT_EQ(expanded(QStringLiteral("<:lookup_sql(select name from t_lk where sid = 1, fehlt, leer):>")), "leer");
    setGlo("GloD0101_ID", QStringLiteral("4"));
    EXPECT_EQ(expanded(QStringLiteral("<:lookup_sql(select name from t_lk where sid = ::D0101_ID::, name, leer):>")),
        "'irisch'")
        << "the inner macro is expanded by the data request";
}

TEST_F(LookupMacros, GetSqlGivesTheStoredStatementExpandedWithItsOptionalLines)
{
    setGlo("GloUserSID", QStringLiteral("4"));
    QString text = QStringLiteral("::get_sql(10, 110)::");
    // Called directly because the fourth argument is false here, where expanded() passes true. In
    // the stored text the block comment is gone and leaves two blanks, the line comment stays, and
    // a line break is added at the end.
    strReplaceGloVar(text, false, nullptr, false, true, false, false);
    EXPECT_EQ(
        text, "select name  from t_lk -- Zeile" + CRLF + "where sid = 4" + CRLF + "and ::#TempVar_Fehlt::" + CRLF);
}

TEST_F(LookupMacros, GetSqlOfTwoReportsStopsTheWholeExpansion)
{
    setGlo("GloUserSID", QStringLiteral("4"));
    // GloUserSID stands before the failing macro and TODAY after it. Both must remain as they
    // were, since a stop may not leave a half-expanded statement behind.
    const QString text = QStringLiteral("select ::GloUserSID:: from dual where ::get_sql(10, 120):: and ::TODAY::");
    QString copy = text;
    // The parameters are built from the copy, and initParams has to run before expandSqlMacros
    // uses them.
    TSqlParams params(copy, QStringLiteral("::"));
    params.initParams();
    EXPECT_FALSE(expandSqlMacros(params, copy, nullptr, true, false));
    EXPECT_EQ(copy, text);
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList({ "Fehler beim Evaluieren von ::get_sql(10, 120)::, S1710 und S1711 haben unterschiedliche "
                      "S17_SID." }));
}

TEST_F(LookupMacros, GetSqlWithoutStoredRowStops)
{
    // Neither id exists in its table, which also stops the expansion, but with a message of its
    // own and not the one about differing S17_SID values.
    const QString text = QStringLiteral("x ::get_sql(99, 98)::");
    QString copy = text;
    TSqlParams params(copy, QStringLiteral("::"));
    params.initParams();
    EXPECT_FALSE(expandSqlMacros(params, copy, nullptr, true, false));
    EXPECT_EQ(copy, text);
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList({ "Fehler beim Evaluieren von ::get_sql(99, 98)::, kein Eintrag gefunden." }));
}

TEST_F(LookupMacros, UpperWrapsTheExpression)
{
    EXPECT_EQ(expanded(QStringLiteral("where ::upper(a.name)::")), "where upper( a.name )");
}

TEST_F(LookupMacros, RoleConditionsAdmitRowsOfTheRoleAndRowsWithoutRole)
{
    setGlo("GloUserActiveRole", QStringLiteral("7"));
    setGlo("GloUserRoles", QStringLiteral("7, 8"));
    const QString active = expanded(QStringLiteral("::Check_GloUserRoles(alias=o)::"));
    EXPECT_EQ(active,
        "( " + CRLF + "       EXISTS (SELECT NULL FROM VIS_S5241 WHERE REF_ID = o.id and s52_sid = 7 AND DELETED = 0) "
            + CRLF + "       or " + CRLF
            + "       NOT EXISTS( SELECT NULL FROM VIS_S5241 WHERE REF_ID = o.id AND DELETED = 0) " + CRLF + "     )");
    // role7 passes through its live entry and free because it has none. old fails both halves: its
    // entry for role 7 is deleted, and its live one for role 9 rules out the second half.
    EXPECT_EQ(objectsPassing(active), "free,role7");
    EXPECT_EQ(objectsPassing(expanded(QStringLiteral("::Check_GloUserRolesAll(alias=o)::"))), "free,role7,role8");
    EXPECT_EQ(expanded(QStringLiteral("::GloUserActiveRole:: in (::GloUserRoles::)")), "7 in (7, 8)");
}

TEST_F(LookupMacros, RoleMacrosGiveNoValueForRolesThatAreNoNumbersOrAnAliasThatIsNoName)
{
    // Both globals are spoiled because the last macro reads the list of roles and the other two
    // the active role. A macro that stays is no valid condition, so no rows are let through by the
    // added 1=1.
    setGlo("GloUserActiveRole", QStringLiteral("7 or 1=1"));
    setGlo("GloUserRoles", QStringLiteral("7) or (1=1"));
    for (const char *macro :
        { "::GloUserActiveRole::", "::Check_GloUserRoles(alias=o)::", "::Check_GloUserRolesAll(alias=o)::" })
        EXPECT_EQ(expanded(QString::fromLatin1(macro)), QString::fromLatin1(macro));
    // The role is a number again, so that what follows can fail only because of the alias.
    setGlo("GloUserActiveRole", QStringLiteral("7"));
    const QString badAlias = QStringLiteral("::Check_GloUserRoles(alias=o.id) or (1=1)::");
    EXPECT_EQ(expanded(badAlias), badAlias);
    EXPECT_EQ(expanded(QStringLiteral("::Check_GloUserRoles::")), "::Check_GloUserRoles::") << "no alias";
}

} // namespace
