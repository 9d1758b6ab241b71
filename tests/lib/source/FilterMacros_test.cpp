// Filter macros in SQL texts: their options, the alias of the establishment table, the rights of the chosen level
// and the rows they let through on the real cluster.
#include "lib/source/FilterMacros.h"

#include "lib/data/Sqlparams.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvDates.h"
#include "lib/macros/SqlMacroExpander.h"
#include "platform/core/LineBreak.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// The text with its macros expanded, values on, no action.
QString expandedMacros(const QString &text)
{
    // Expansion replaces the macros in copy itself, so params is set up on that copy first and the
    // caller's text stays as it was.
    QString copy = text;
    TSqlParams params(copy, QStringLiteral("::"));
    params.initParams();
    expandSqlMacros(params, copy, nullptr, true, false);
    return copy;
}

// The table is built once for the suite and only read by the tests, while the host with its
// parameters is new for each test. Some tests run the expanded SQL and compare the ids it returns;
// the others call filterMacroValue directly and compare the generated text, including its spaces
// and line breaks.
class FilterMacros : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        // Each row stands for a case: a has the wildcard '%' and no abmeldung, b a date before the
        // null date, d one far in the future. Only c has a past abmeldung that counts, and only c
        // is marked deleted with -2.
        db->exec(QStringLiteral(R"(
            DROP TABLE IF EXISTS vis_d0101 CASCADE; -- a shape of its own in place of the register's
            CREATE TABLE vis_d0101 (id varchar(10), zb varchar(10), fb0 varchar(20), mandant integer,
                                    deleted integer, abmeldung timestamp(0));
            INSERT INTO vis_d0101 VALUES
              ('a', '12',  '%', -1,  0, NULL),
              ('b', '345', 'H',  7,  0, '01.01.1900'),
              ('c', '99',  'W',  8, -2, '01.01.2000'),
              ('d', '12',  'Q',  7,  0, '01.01.9000');
        )"));
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override { host->setGloParam(QStringLiteral("FB_FIELD"), QStringLiteral("FB0")); }

    // The ids that an SQL over vis_d0101 with its macros expanded gives.
    static QString visible(const QString &where)
    {
        // Over no rows string_agg gives NULL; coalesce makes it an empty text, so a filter that
        // lets nothing through can be compared like the rest.
        const QString sql = QStringLiteral("select coalesce(string_agg(id, ',' order by id), '') from vis_d0101 d0101 "
                                           "where ")
            + where;
        return db->scalar(expandedMacros(sql));
    }

    static TestDatabase *db;
    ScopedHost host;
};

TestDatabase *FilterMacros::db = nullptr;

TEST_F(FilterMacros, RightsOfTheChosenLevelLetRowsThrough)
{
    // Each right belongs to one pair of level and action. The plain Zb macro uses user and query,
    // code 12, and finds a and d; level=m with al=2 reaches the codes 345 and 99, thus b and c.
    GlobalContext->SetZBByCode(zlUser, zaQuery, QStringLiteral("12"));
    GlobalContext->SetZBByCode(zlMenu, zaWrite, QStringLiteral("345;99"));
    GlobalContext->SetFBByCode(flMenu, faQuery, QStringLiteral("H"));
    GlobalContext->SetFBByCode(flData, faRead, QStringLiteral("Q"));
    // A level without rights, such as level=l, lets no row through rather than all of them. For
    // Fb, the right H finds b, and a comes along through its '%' until useProz=0 switches the
    // wildcard off.
    struct Case {
        const char *where;
        const char *rows;
    } const cases[] = {
        { "::GLO_Zb_Filter::", "a,d" },
        { "::GLO_Zb_Filter(level=m, al=2)::", "b,c" },
        { "::GLO_Zb_Filter(level=l)::", "" },
        { "::GLO_Fb_Filter::", "a,b" },
        { "::GLO_Fb_Filter(useProz=0)::", "b" },
        { "::GLO_Fb_Filter(level=d, al=1, useProz=0)::", "d" },
        { "::GLO_Fb_Filter(level=o)::", "" },
        { "::GLO_Fb_Filter(FB=W)::", "a" },
        { "::Deleted_Filter::", "a,b,d" },
        { "::isAngemeldet_Filter::", "a,b,d" },
        { "::isAbgemeldet_Filter::", "c" },
        { "::GLO_Zb_Filter:: and ::Deleted_Filter:: and ::isAngemeldet_Filter::", "a,d" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(visible(QString::fromLatin1(c.where)), c.rows) << c.where;
}

TEST_F(FilterMacros, ColumnsFollowTheEstablishmentAlias)
{
    const QString sql = QStringLiteral("select * from vis_d0101 d0101, t x where ");
    // The column set in FB_FIELD applies only to the alias of vis_d0101; any other alias, like x,
    // keeps FB. With noalias=1 the column stays FB0 but loses its prefix.
    EXPECT_EQ(*filterMacroValue(QStringLiteral("FB"), QStringLiteral("alias=d0101"), sql, true), "d0101.FB0");
    EXPECT_EQ(*filterMacroValue(QStringLiteral("FB"), QStringLiteral("alias=x"), sql, true), "x.FB");
    EXPECT_EQ(*filterMacroValue(QStringLiteral("fb"), QStringLiteral("alias=d0101, noalias=1"), sql, true), "FB0");
    EXPECT_EQ(*filterMacroValue(QStringLiteral("FB"), QString(), QStringLiteral("select 1 from t"), true), "FB");
    // Without an alias option the alias is taken from the SQL text and written in upper case,
    // whereas one given as an option keeps its spelling.
    EXPECT_EQ(*filterMacroValue(QStringLiteral("Fachb"), QString(), sql, true), "D0101.FACHB");
    EXPECT_EQ(*filterMacroValue(QStringLiteral("Deleted_Filter"), QString(), QStringLiteral("select 1 from t"), true),
        "(deleted > -2) ");
    EXPECT_EQ(*filterMacroValue(QStringLiteral("a010106_fb"), QString(), sql, true),
        "(SELECT * FROM TABLE(ovkUtils.Get_FB2Kurzb(D0101.FB0)))");
    // An unknown name gives an empty optional, which is different from a known macro whose value
    // is an empty text.
    EXPECT_FALSE(filterMacroValue(QStringLiteral("Nix"), QString(), sql, true));
}

TEST_F(FilterMacros, AliasBoundMacrosWithoutAliasOrWithABadOneGiveNoValue)
{
    for (const char *name : { "GLO_Zb_Filter", "GLO_Fb_Filter", "Abmeldung_Filter", "datum_in_zeitraum" })
        EXPECT_EQ(*filterMacroValue(QString::fromLatin1(name), QString(), QStringLiteral("select 1 from t"), true), "")
            << name;
    // An alias that is more than a plain name makes the whole value empty, so none of its text
    // reaches the SQL.
    EXPECT_EQ(
        *filterMacroValue(QStringLiteral("Deleted_Filter"), QStringLiteral("alias=x or 1=1"), QString(), true), "");
    // A macro with an empty value is left standing in the text; cutting it out would leave a bare
    // where behind.
    const QString text = QStringLiteral("select 1 from t where ::GLO_Zb_Filter::");
    EXPECT_EQ(expandedMacros(text), text);
}

TEST_F(FilterMacros, DeregistrationModesAndTheUsersStatus)
{
    const QString sql = QStringLiteral("select 1 from vis_d0101 d");
    EXPECT_EQ(*filterMacroValue(QStringLiteral("Abmeldung_Filter"), QStringLiteral("modus=2"), sql, true), "");
    // The check macro follows this stored status: 2 gives a condition that is true for every row,
    // 1 gives the one for deregistered rows.
    host->setParam(QStringLiteral("D0101"), QStringLiteral("Filter"),
        QStringLiteral("AbgemeldeteBetriebeAnzeigenStatus"), QStringLiteral("2"));
    EXPECT_EQ(*filterMacroValue(QStringLiteral("Check_Abmeldung_Filter"), QString(), sql, true), "(1=1)");
    // Status and macro are the same as above; the false in the last argument alone empties the
    // value.
    EXPECT_EQ(*filterMacroValue(QStringLiteral("Check_Abmeldung_Filter"), QString(), sql, false), "");
    host->setParam(QStringLiteral("D0101"), QStringLiteral("Filter"),
        QStringLiteral("AbgemeldeteBetriebeAnzeigenStatus"), QStringLiteral("1"));
    // ab_field replaces the column name. The lower bound keeps out the null date and anything
    // before it, and today still counts as deregistered.
    EXPECT_EQ(*filterMacroValue(QStringLiteral("Check_Abmeldung_Filter"), QStringLiteral("ab_field=ende"), sql, true),
        "(D.ende > '31.12.1920' and D.ende <= '" + TodayStr() + "')");
    // The alias d010101x changes the column as well: abgemeldet here, but abmeldung for vis_d0101.
    EXPECT_EQ(*filterMacroValue(QStringLiteral("isAbgemeldet_Filter"), QStringLiteral("alias=d010101x"), sql, true),
        "(d010101x.abgemeldet > '31.12.1920' and d010101x.abgemeldet <= '" + TodayStr() + "')");
}

TEST_F(FilterMacros, TimeSpanConditionsCarryTheirPlaceholders)
{
    const QString sql = QStringLiteral("select 1 from t");
    // The digit of zr1 is carried over to both placeholders. The span includes its start and
    // excludes its end, so adjoining spans do not share a date.
    EXPECT_EQ(*filterMacroValue(QStringLiteral("datum_in_zeitraum"), QStringLiteral("alias=x, zr=zr1"), sql, true),
        "( x.datum >= ::ZRVON1:: and x.datum < ::ZRBIS1:: )");
    // A missing abmeldung counts as 01.01.9999 and a missing anmeldung as 31.12.1920, so an open
    // side never shuts a row out.
    EXPECT_EQ(*filterMacroValue(QStringLiteral("An_Abmeldung_Filter"), QStringLiteral("alias=x, zr=zr2"), sql, true),
        "  ( nvl( x.abmeldung,'01.01.9999') >= ::ZRVON2:: or x.abmeldung < '31.12.1920' )" + CRLF
            + "  and ( nvl( x.anmeldung,'31.12.1920') < ::ZRBIS2:: )");
    const QString active
        = *filterMacroValue(QStringLiteral("gueltig_von_bis_filter"), QStringLiteral("alias=g"), sql, true);
    // Only the beginning and the end of the value are compared; what stands between them is not
    // fixed by this test.
    EXPECT_TRUE(active.startsWith("(      g.gueltig_von <  ::ZRBIS::" + CRLF
        + "  and  g.gueltig_bis >= ::ZRVON::" + CRLF + "  and (g.gueltig_bis >= ::ZRBIS_EQ:: or g.aktiv = 1  ) )"))
        << active.toStdString();
    EXPECT_TRUE(active.trimmed().endsWith(" and " + CRLF + "  g.deleted = 0")) << active.toStdString();
    // With aktiv=0 the condition on g.aktiv is gone from the beginning, and nvl makes missing
    // bounds open ones.
    const QString all
        = *filterMacroValue(QStringLiteral("gueltig_von_bis_filter"), QStringLiteral("alias=g, aktiv=0"), sql, true);
    EXPECT_TRUE(all.startsWith("(      nvl( g.gueltig_von ,'31.12.1920') <  ::ZRBIS::  and  nvl( g.gueltig_bis "
                               ",'01.01.9999') >= ::ZRVON:: )"))
        << all.toStdString();
}

} // namespace
