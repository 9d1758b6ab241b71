// Access conditions: their texts, and the rows they let through on the real cluster for users with different
// rights. Rights and parameters that are no digits, letters or numbers never reach the SQL.
#include "lib/source/AccessConditions.h"

#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvDates.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// The suite shares one database whose rows no test changes, while gtest builds a new fixture
// object, and with it a new host, for each test. A test therefore sets every parameter it depends
// on itself, and new rows in t_rows change the expected id lists of several tests at once.
class AccessConditions : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        // The rows of vis_s5011 for area 99 belong to another session or to modus 1. If a
        // condition lost its session or its modus predicate, row c would turn up in results where
        // it is not expected. Area 12345 of row d is listed for session S-1 in modus 0, so d can
        // come in through the id table alone.
        db->exec(QStringLiteral(R"(
            CREATE TABLE t_rows (id varchar(10), zb varchar(10), fb varchar(20), mandant integer, deleted integer,
                                 abmeldung timestamp(0));
            INSERT INTO t_rows VALUES
              ('a', '12',    '%',  -1,  0, NULL),
              ('b', '345',   'H',   7,  0, '01.01.1900'),
              ('c', '99',    'W',   8, -1, '01.01.2000'),
              ('d', '12345', 'HW',  7, -2, '01.01.9000'),
              ('e', '1',     'Q',   9,  0, NULL);
            INSERT INTO vis_s5011 (id, id_value, modus, session_id, tabellenname) VALUES
              ('1', '345', 0, 'S-1', 'ZB_FILTER'), ('2', '12345', 0, 'S-1', 'ZB_FILTER'),
              ('3', '99', 0, 'S-2', 'ZB_FILTER'), ('4', '99', 1, 'S-1', 'ZB_FILTER');
        )"));
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }

    // The ids of t_rows (alias r) that pass the condition.
    static QString visible(const QString &condition)
    {
        // The ordering inside string_agg makes the result independent of the scan order, and
        // coalesce turns the NULL of an empty result into an empty text. The condition is appended
        // as it is, so an empty one would leave a bare "where" and a syntax error.
        return db->scalar(
            QStringLiteral("select coalesce(string_agg(id, ',' order by id), '') from t_rows r where ") + condition);
    }
    void setGlo(const char *name, const QString &value) const { host->setGloParam(QString::fromLatin1(name), value); }

    static TestDatabase *db;
    ScopedHost host;
};

TestDatabase *AccessConditions::db = nullptr;

TEST_F(AccessConditions, AccessAreaTextsByNumberOfOwnAreasAndLists)
{
    // Set in small letters on purpose: the expected texts hold 'S-1', which is also how the
    // session stands in vis_s5011.
    setGlo("GloSessionGUID", QStringLiteral("s-1"));
    struct Case {
        const char *gloZB;
        const char *list;
        bool like;
        const char *condition;
    } const cases[] = {
        { "12", "", false, "(   r.ZB = '12' )" },
        { "12;345", "", false, "( ( r.ZB = '12') or ( r.ZB = '345'))" },
        { "12;345;123456", "", false,
            "(   r.ZB in ( SELECT ID_VALUE FROM VIS_S5011 WHERE MODUS = 0 AND SESSION_ID = 'S-1' AND TABELLENNAME = "
            "'ZB_FILTER')   or ( r.ZB = '12')   or ( r.ZB = '345') )" },
        { "12", "", true, "( ( r.ZB LIKE '12%')  )" },
        { "12", "1;99", false, "( ( r.ZB = '1')   or  ( r.ZB = '99')  )" },
        { "", "", false, "(1 = 2)" },
    };
    // A list takes the place of the own areas: area 12 with list "1;99" yields comparisons with 1
    // and 99 and none with 12. In the case with 123456 the id table is asked and 12 and 345 are
    // compared as well, but 123456 gets no comparison of its own. Without areas and without a list
    // the condition is false, not empty.
    for (const Case &c : cases) {
        setGlo("GloZB", QString::fromLatin1(c.gloZB));
        EXPECT_EQ(getZBCondition(QStringLiteral("r.ZB"), c.like, QString::fromLatin1(c.list)), c.condition)
            << c.gloZB << " / " << c.list;
    }
}

TEST_F(AccessConditions, AccessAreasLetThroughTheRowsOfTheUser)
{
    setGlo("GloSessionGUID", QStringLiteral("s-1"));
    struct Case {
        const char *gloZB;
        const char *list;
        bool like;
        const char *rows;
    } const cases[] = {
        { "12", "", false, "a" },
        { "12;345", "", false, "a,b" },
        // The id table of the session (modus 0) plus the short codes themselves.
        { "12;1;777777", "", false, "a,b,d,e" },
        { "1", "", true, "a,d,e" },
        { "12", "99", false, "c" },
        { "", "", false, "" },
    };
    // With LIKE, area 1 becomes the prefix '1%' and finds 12, 12345 and 1, which are rows a, d and
    // e. For "12;1;777777" rows b and d come from the id table and a and e from the short codes; c
    // stays out because its id entries are of another session or modus.
    for (const Case &c : cases) {
        setGlo("GloZB", QString::fromLatin1(c.gloZB));
        EXPECT_EQ(visible(getZBCondition(QStringLiteral("r.ZB"), c.like, QString::fromLatin1(c.list))), c.rows)
            << c.gloZB << " / " << c.list;
    }
}

TEST_F(AccessConditions, HostileAccessAreaItemsAndListsStayOutOfTheSql)
{
    // The areas are split at the semicolon and a bad item is dropped whole. Of the first text only
    // 345 remains, so row b is found and row a is not, although the bad item begins with 12.
    setGlo("GloZB", QStringLiteral("12' or '1'='1;345"));
    EXPECT_EQ(visible(getZBCondition(QStringLiteral("r.ZB"), false)), "b");
    // With no usable item left the result is no rows, rather than no restriction. The same holds
    // for the list in the LIKE variant below.
    setGlo("GloZB", QStringLiteral("1 or 1=1"));
    EXPECT_EQ(visible(getZBCondition(QStringLiteral("r.ZB"), false)), "");
    EXPECT_EQ(visible(getZBCondition(QStringLiteral("r.ZB"), true, QStringLiteral("' or ''='"))), "");
    // Rows a, b and e are those of the three short codes. Row d would need a matching session in
    // the id table, and row c would show that the session text had widened the condition.
    setGlo("GloZB", QStringLiteral("12;345;1"));
    setGlo("GloSessionGUID", QStringLiteral("x' or '1'='1"));
    EXPECT_EQ(visible(getZBCondition(QStringLiteral("r.ZB"), false)), "a,b,e");
    // A filter of the wrong form yields no rows and does not fall back to GloZB, which would still
    // give a, b and e. A well-formed one replaces the areas: 12 and 99 give a and c, although 99
    // is not in GloZB.
    setGlo("GloGKZ_Filter", QStringLiteral("('12') or 1=1"));
    EXPECT_EQ(visible(getZBCondition(QStringLiteral("r.ZB"), false)), "");
    setGlo("GloGKZ_Filter", QStringLiteral("('12','99')"));
    EXPECT_EQ(visible(getZBCondition(QStringLiteral("r.ZB"), false)), "a,c");
}

TEST_F(AccessConditions, SuperAdministratorWithoutAreasSeesArea99AlsoAtTheMakersSite)
{
    setGlo("GloIsSuperAdmin", QStringLiteral("1"));
    // An empty value and negative numbers all count as having no own areas. The list "12;345" is
    // then ignored too, otherwise rows a and b would appear.
    for (const char *zb : { "", "-1", "-7" }) {
        setGlo("GloZB", QString::fromLatin1(zb));
        EXPECT_EQ(getZBCondition(QStringLiteral("r.ZB"), false), "(r.ZB = '99')") << zb;
        EXPECT_EQ(visible(getZBCondition(QStringLiteral("r.ZB"), false, QStringLiteral("12;345"))), "c") << zb;
        // Lives until the end of the loop pass, so the checks at the top of the next pass run
        // without the switch.
        const ScopedEnv maker("IS_TAVEK", "1");
        EXPECT_EQ(visible(getZBCondition(QStringLiteral("r.ZB"), false, QStringLiteral("12;345"))), "c")
            << "the maker's switch widens nothing, " << zb;
    }
    // GloIsSuperAdmin is still set here, so this shows that a real area takes precedence over it
    // and that area 99 is not added.
    setGlo("GloZB", QStringLiteral("12"));
    EXPECT_EQ(visible(getZBCondition(QStringLiteral("r.ZB"), false)), "a") << "with own areas the areas count";
}

TEST_F(AccessConditions, ZBFilterNeedsTheEstablishmentAlias)
{
    // The filter looks for vis_d0101 in the statement. Without that table it lets everything
    // through; with it, the alias that follows the name is used, in capitals, or the table name
    // itself where there is no alias. An alias passed by the caller is used as written, and the
    // statement then need not contain the table.
    setGlo("GloZB", QStringLiteral("12"));
    EXPECT_EQ(getZBFilter(QStringLiteral("select * from vis_s0010")), "(1=1)");
    EXPECT_EQ(getZBFilter(QStringLiteral("select * from vis_d0101 x where 1=1")), "(   X.ZB = '12' )");
    EXPECT_EQ(getZBFilter(QStringLiteral("select * from vis_d0101")), "(   VIS_D0101.ZB = '12' )");
    EXPECT_EQ(getZBFilter(QStringLiteral("select * from t"), QStringLiteral("r")), "(   r.ZB = '12' )");
}

TEST_F(AccessConditions, FunctionAreaTexts)
{
    struct Case {
        const char *rights;
        const char *alias;
        bool useProz;
        const char *narrowing;
        const char *condition;
    } const cases[] = {
        { "HW", "r", true, "", "( ( r.FB = '%' )   or ( r.FB like '%H%')   or ( r.FB like '%W%')  )" },
        { "HW", "r", false, "", "(( r.FB like '%H%')   or ( r.FB like '%W%')  )" },
        { "%", "r", true, "", "( ( r.FB = '%' )   or ( r.FB like '%%%')  )" },
        { "HWQ", "r", false, "wq", "(( r.FB like '%W%')   or ( r.FB like '%Q%')  )" },
        { "H-", "", false, "", "(( FB like '%H%')  )" },
        { "", "r", true, "", "" },
    };
    // Each right becomes one LIKE term, and useProz puts the comparison with '%' in front. The
    // narrowing keeps the rights found in both texts whatever their case, so "HWQ" with "wq"
    // leaves W and Q. The hyphen in "H-" produces no term, and without rights the text is empty,
    // which callers must handle before placing it after "where".
    for (const Case &c : cases)
        EXPECT_EQ(getFBCondition(QString::fromLatin1(c.rights), QString::fromLatin1(c.alias), c.useProz,
                      QString::fromLatin1(c.narrowing), false),
            c.condition)
            << c.rights;
}

TEST_F(AccessConditions, FunctionAreasLetThroughTheRowsOfTheRights)
{
    struct Case {
        const char *rights;
        bool useProz;
        const char *rows;
    } const cases[] = {
        { "H", true, "a,b,d" },
        { "H", false, "b,d" },
        { "Q", false, "e" },
        { "%", false, "a,b,c,d,e" },
        // Quotes and operators are no rights letters.
        { "X') or ('1'='1", false, "" },
    };
    // Right H with useProz finds b and d by their letter and a by its '%'. Right % becomes LIKE
    // '%%%', which matches every row because no fb is NULL here.
    for (const Case &c : cases) {
        const QString condition
            = getFBCondition(QString::fromLatin1(c.rights), QStringLiteral("r"), c.useProz, QString(), false);
        // An empty condition cannot follow the "where" in visible(), so it is counted as no rows.
        EXPECT_EQ(visible(condition.isEmpty() ? QStringLiteral("1=2") : condition), c.rows) << c.rights;
    }
}

TEST_F(AccessConditions, EstablishmentTableUsesItsOwnFunctionAreaColumn)
{
    // FB_FIELD names the column that replaces FB. It takes effect either through the alias d0101
    // or, for another alias such as x, through the last argument.
    setGlo("FB_FIELD", QStringLiteral("FB0"));
    EXPECT_EQ(getFBCondition(QStringLiteral("H"), QStringLiteral("d0101"), false, QString(), false),
        "(( d0101.FB0 like '%H%')  )");
    EXPECT_EQ(
        getFBCondition(QStringLiteral("H"), QStringLiteral("x"), false, QString(), true), "(( x.FB0 like '%H%')  )");
}

TEST_F(AccessConditions, ClientFilters)
{
    struct Case {
        const char *mandantSid;
        const char *rows;
    } const cases[] = {
        { "7", "a,b,d" },
        { "", "" },
        { "  ", "" },
        { "7 or 1=1", "" },
    };
    // Client 7 also sees row a, whose mandant is -1. A blank or malformed value closes the filter
    // completely: "7 or 1=1" does not even give the rows of client 7.
    for (const Case &c : cases) {
        setGlo("GloMandantSID", QString::fromLatin1(c.mandantSid));
        EXPECT_EQ(visible(getMandantFilter(QStringLiteral("r"))), c.rows) << c.mandantSid;
    }
    setGlo("GloMandantSID", QString());
    EXPECT_EQ(getMandantFilter(QStringLiteral("r")), "(1=2)");

    // Unlike the filter for a single client, this one is open while its parameter is not set. Once
    // set, it takes the list literally, so (7,9) leaves out row a with mandant -1, and a malformed
    // list lets nothing through.
    EXPECT_EQ(visible(getMandantListFilter(QStringLiteral("r"))), "a,b,c,d,e");
    setGlo("GloMD_Filter", QStringLiteral("(7,9)"));
    EXPECT_EQ(visible(getMandantListFilter(QStringLiteral("r"))), "b,d,e");
    setGlo("GloMD_Filter", QStringLiteral("(7) or (1=1)"));
    EXPECT_EQ(visible(getMandantListFilter(QStringLiteral("r"))), "");
}

TEST_F(AccessConditions, DeletedAndDeregistrationFilters)
{
    // Row c with -1 still passes and only row d with -2 is held back.
    EXPECT_EQ(getDeletedFilter(QStringLiteral("r")), "(r.deleted > -2) ");
    EXPECT_EQ(getDeletedFilter(QString()), "(deleted > -2) ");
    EXPECT_EQ(visible(getDeletedFilter(QStringLiteral("r"))), "a,b,c,e");
    // Mode 0 gives the rows not deregistered: a and e without a date, b because 1900 lies before
    // the limit of 31.12.1920, and d because its date is still to come. Mode 1 gives the
    // counterpart, row c, and mode 2 sets no condition at all.
    EXPECT_EQ(visible(getAbmeldungFilter(QStringLiteral("r"), 0, QString())), "a,b,d,e");
    EXPECT_EQ(visible(getAbmeldungFilter(QStringLiteral("r"), 1, QString())), "c");
    EXPECT_EQ(getAbmeldungFilter(QStringLiteral("r"), 2, QString()), "");
    EXPECT_EQ(getAbmeldungFilter(QStringLiteral("r"), 1, QString()),
        "(r.abmeldung > '31.12.1920' and r.abmeldung <= '" + TodayStr() + "')");
    // For this alias the date column is called abgemeldet instead of abmeldung; the limits stay
    // the same.
    EXPECT_EQ(getAbmeldungFilter(QStringLiteral("d010101x"), 1, QString()),
        "(d010101x.abgemeldet > '31.12.1920' and d010101x.abgemeldet <= '" + TodayStr() + "')");
}

TEST_F(AccessConditions, IdTableStatementIsUpperCased)
{
    // Both the session and the table name arrive in small letters and must come out in capitals,
    // as vis_s5011 stores them. An empty table name drops that predicate, and the second argument
    // selects ID_VALUE alone, the form that fits into an IN (...).
    setGlo("GloSessionGUID", QStringLiteral("ab12"));
    EXPECT_EQ(getIdTableSQL(QStringLiteral("zb_filter"), false),
        "SELECT * FROM VIS_S5011 WHERE MODUS = 0 AND SESSION_ID = 'AB12' AND TABELLENNAME = 'ZB_FILTER'");
    EXPECT_EQ(getIdTableSQL(QString(), true), "SELECT ID_VALUE FROM VIS_S5011 WHERE MODUS = 0 AND SESSION_ID = 'AB12'");
}

} // namespace
