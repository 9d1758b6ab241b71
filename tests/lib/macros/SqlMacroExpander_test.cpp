// The macro expander on texts and on the real cluster: setters before getters on every expansion and only for
// script variables, optional lines, blocks around inner macros, the stored SQL parameters on and off, and values
// from users, ini files and records that stay data in the SQL they enter.
#include "lib/macros/SqlMacroExpander.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvDates.h"
#include "lib/macros/MacroHooks.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/InternalWarning.h"
#include "platform/core/LineBreak.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

QStringList g_warnings;
void recordWarning(const QString &text)
{
    g_warnings << text;
}

// The usual call of a data request: optional lines deleted, constants and values, comment lines stripped. The
// comment stripper ends the text with a line end; the cases leave it out.
QString expanded(const QString &text)
{
    QString copy = text;
    strReplaceGloVar(copy, false, nullptr, true, true, false, true);
    if (copy.endsWith(CRLF))
        copy.chop(2);
    return copy;
}

QString lines(std::initializer_list<const char *> parts)
{
    QStringList list;
    for (const char *part : parts)
        list << QString::fromUtf8(part);
    return list.join(CRLF);
}

class SqlMacroExpander : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        createDatabase(R"(
            CREATE TABLE t_names (id integer, name varchar(40));
            INSERT INTO t_names VALUES (1, 'a'), (2, 'O''Brien'), (3, 'x\y'), (4, '1 or 1=1');
            INSERT INTO vis_s0010 (id, abschnitt, param, wert, fb, deleted) VALUES
              ('1', 'SQLPARAMS', 'MYCOND', 'x > 1', '%', 0),
              ('2', 'SQLPARAMS', 'GONE', 'gone', '%', -2),
              ('3', 'SQLPARAMS', 'RESTING', 'resting', '%', -1),
              ('4', 'OTHER', 'OTHERCOND', 'other', '%', 0),
              ('5', 'SQLPARAMS', 'QONLY', 'q only', 'Q', 0),
              ('-1', 'SQLPARAMS', 'NOKEY', 'no key', '%', 0);
        )");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        SetDefaultConnection(conn.get());
        g_warnings.clear();
        previousWarnings = setInternalWarningHandler(recordWarning);
    }
    void TearDown() override
    {
        setInternalWarningHandler(previousWarnings);
        SetDefaultConnection(nullptr);
        RequestFixture::TearDown();
    }
    QString scalar(const QString &sql) const { return db->scalar(sql); }

    InternalWarningHandler previousWarnings = nullptr;
};

TEST_F(SqlMacroExpander, SetterActsBeforeTheGetterOfTheSameText)
{
    const QString text = lines({ "select '::GetTempParam(3, x)::' from dual", "::SetTempParam(3, 'abc')::" });
    EXPECT_EQ(expanded(text), lines({ "select 'abc' from dual", "--" }));
    EXPECT_EQ(glo("TempVar_3"), "abc");
}

TEST_F(SqlMacroExpander, SettersActOnEveryExpansionAlsoInCapitals)
{
    const QString text = QStringLiteral("::SETTEMPPARAM(4, y)::");
    EXPECT_EQ(expanded(text), "--");
    setGlo("TempVar_4", QStringLiteral("changed"));
    EXPECT_EQ(expanded(text), "--");
    EXPECT_EQ(glo("TempVar_4"), "y");
    EXPECT_EQ(expanded(QStringLiteral("::set_glo_var(Auswahl, 5)::")), "--");
    EXPECT_EQ(GlobalContext->GetTraceParam(QStringLiteral("Auswahl"), QString()), "5");
}

TEST_F(SqlMacroExpander, SettersNeverWriteTheParametersOfTheLogOn)
{
    setGlo("GloZB", QStringLiteral("12"));
    setGlo("GloIsSuperAdmin", QStringLiteral("0"));
    setGlo("GloUserSID", QStringLiteral("7"));
    const char *const refused[] = { "::set_glo_param(GloZB, -1)::", "::SetGloParam(GloIsSuperAdmin, 1)::",
        "::SetGloParam(glousersid, 1)::", "::set_glo_var(GloZB, -1)::", "::SetTraceParam(GloUserSID, 1)::",
        "::set_glo_param(TempVar_, 1)::", "::SetTempParam(, 1)::" };
    for (const char *setter : refused) {
        g_warnings.clear();
        EXPECT_EQ(expanded(QString::fromLatin1(setter)), "--") << setter;
        EXPECT_EQ(g_warnings.size(), 1) << setter;
    }
    EXPECT_EQ(glo("GloZB"), "12");
    EXPECT_EQ(glo("GloIsSuperAdmin"), "0");
    EXPECT_EQ(glo("GloUserSID"), "7");
    EXPECT_EQ(GlobalContext->GetTraceParam(QStringLiteral("GloZB"), QStringLiteral("unset")), "unset");
    expanded(QStringLiteral("::set_glo_param(TempVar_Jahr, 2024)::"));
    EXPECT_EQ(glo("TempVar_Jahr"), "2024");
}

TEST_F(SqlMacroExpander, OptionalLinesGoWhenTheirMacroFindsNoValue)
{
    const QString text
        = lines({ "select x from t", "where a = ::GloUserSID::", "and b = ::#GloUserSID::", "and c = 1" });
    EXPECT_EQ(expanded(text), lines({ "select x from t", "where a = ", "and c = 1" }));
    setGlo("GloUserSID", QStringLiteral("5"));
    EXPECT_EQ(expanded(text), lines({ "select x from t", "where a = 5", "and b = 5", "and c = 1" }));
    QString kept = text;
    setGlo("GloUserSID", QString());
    strReplaceGloVar(kept, false, nullptr, false, true, false, true);
    EXPECT_EQ(kept, lines({ "select x from t", "where a = ", "and b = ::#GloUserSID::", "and c = 1", "" }));
    strReplaceGloVar(kept, true, nullptr, false, true, false, true);
    EXPECT_EQ(kept, lines({ "select x from t", "where a = ", "and c = 1", "" })) << "leftover lines";
}

// The lines that stay keep their own line ends: a value's line breaks (the LF of a memo, a lone CR) reach the server
// as they were, instead of every line being joined anew with CR LF once an optional line went.
TEST_F(SqlMacroExpander, DeletingOptionalLinesKeepsTheLineBreaksOfValues)
{
    const QString text = lines({ "select '::GetTempParam(1,)::' as v", "  ::#GetTempParam(9,)::", "from dual" });
    for (const char *value : { "Hauptstraße 1\n53111 Bonn", "a\rb", "a\r\nb" }) {
        setGlo("TempVar_1", QString::fromUtf8(value));
        const QString result = expanded(text);
        EXPECT_EQ(result, QString("select '" + QString::fromUtf8(value) + "' as v\r\nfrom dual")) << value;
        EXPECT_EQ(scalar(result), QString::fromUtf8(value)) << value;
    }
}

// A line break that a value brings into a literal does not end the line: deleting the line of an optional or
// leftover macro takes the whole line with the literal, instead of the literal's second half with its closing quote,
// which left the literal open so that it ran into the next line and a value there became SQL.
TEST_F(SqlMacroExpander, LineBreaksOfValuesEndNoLineThatIsDeleted)
{
    setGlo("TempVar_1", QStringLiteral("x\n"));
    setGlo("TempVar_2", QStringLiteral(" or 1=1 --"));
    const QString optional = lines({ "select count(*) from t_names",
        "where name = '::GetTempParam(1,)::' ::#GetTempParam(9,)::", "or name = '::GetTempParam(2,)::'" });
    EXPECT_EQ(expanded(optional), lines({ "select count(*) from t_names", "or name = ' or 1=1 --'" }));
    QString leftover = lines({ "select count(*) from t_names where name = 'a'",
        "and name = '::GetTempParam(1,)::' ::Nix::", "or name = '::GetTempParam(2,)::'" });
    strReplaceGloVar(leftover, true, nullptr, true, true, false, false);
    EXPECT_EQ(leftover, lines({ "select count(*) from t_names where name = 'a'", "or name = ' or 1=1 --'" }));
    EXPECT_EQ(scalar(leftover), "1");
    setGlo("TempVar_2", QStringLiteral("*/ or 1=1 --"));
    EXPECT_EQ(expanded(lines({ "select count(*) /*+ ::GetTempParam(1,):: */ from t_names ::#Nix::",
                  "where name = '::GetTempParam(2,)::'" })),
        "where name = '*/ or 1=1 --'")
        << "a hint";
    // A macro that stays decides nothing with the quote in its options, a line comment's quote neither.
    setGlo("TempVar_1", QStringLiteral("x\r"));
    EXPECT_EQ(
        expanded(lines({ "select '::GetTempParam(1,)::' as \"a\nb\" ::#Nix(it's)::", "from dual" })), "from dual");
    EXPECT_EQ(expanded(lines({ "select 1 ::#Nix(it's)::", "from dual" })), "from dual");
    // The lines of a dollar-quoted body are lines of their own; a value's line break inside its literals is not.
    setGlo("TempVar_1", QStringLiteral("x\n"));
    EXPECT_EQ(
        expanded(lines({ "do $$ begin", "perform 1 ::#Nix::;", "perform '::GetTempParam(1,)::' ::#Nix::;", "end $$" })),
        lines({ "do $$ begin", "end $$" }));
    // A literal that no quote closes holds no line.
    EXPECT_EQ(expanded(lines({ "select 'a", "b ::#Nix::", "from dual" })), lines({ "select 'a", "from dual" }));
    // Parameter lines are no SQL: an apostrophe there opens nothing.
    EXPECT_EQ(expandParameterLines(lines({ "name=O'Brien", "opt=::#GetTempParam(9,)::", "other=x" })),
        lines({ "name=O'Brien", "other=x", "" }));
}

TEST_F(SqlMacroExpander, UnknownMacrosStayAndKnownOnesAreReplacedEverywhere)
{
    EXPECT_EQ(expanded(QStringLiteral("::Nix:: ::Nix:: ::TODAY:: ::today::")),
        "::Nix:: ::Nix:: " + TodayStr() + u' ' + TodayStr());
    EXPECT_EQ(expanded(QStringLiteral("select 1 from dual -- ::TODAY::")), "select 1 from dual -- " + TodayStr());
    EXPECT_EQ(expanded(QStringLiteral("select 'a:b' from dual")), "select 'a:b' from dual");
}

TEST_F(SqlMacroExpander, BlockIsEvaluatedWithItsInnerMacroUnexpanded)
{
    setGlo("TempVar_K", QStringLiteral("abc"));
    setGlo("GloD0101_ID", QStringLiteral("D1"));
    EXPECT_EQ(
        expanded(QStringLiteral("select <:get_glo_param(TempVar_K, ::D0101_ID::):> from t where id = '::D0101_ID::'")),
        "select 'abc' from t where id = 'D1'");
    EXPECT_EQ(expanded(QStringLiteral("select <:GetTempParam(K2, none):> from dual")), "select none from dual")
        << "the default as written";
}

// A block whose value is data goes as a whole, also when a macro inside it gives SQL: the inner macro once took its
// value inside the block, which then was no longer found and stayed in the statement.
TEST_F(SqlMacroExpander, BlocksWithADataValueGoWholeAroundInnerSqlMacros)
{
    setGlo("GloUserActiveRole", QStringLiteral("2"));
    setGlo("TempVar_K", QStringLiteral("abc"));
    const DataRequestHooks before = installMacroHooks();
    struct Case {
        const char *text;
        const char *expected;
    } const cases[] = {
        { "select <:get_glo_param(TempVar_K, ::GloUserActiveRole::):> from dual", "select 'abc' from dual" },
        { "select <:lookup_sql(select name from t_names where id = ::GloUserActiveRole::, name, none):> from dual",
            "select 'O''Brien' from dual" },
        { "select <:lookup_sql(select name from t_names where id = ::GloUserActiveRole::, name, none):>, "
          "::GloUserActiveRole:: from dual",
            "select 'O''Brien', 2 from dual" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(expanded(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
    installDataRequestHooks(before);
}

TEST_F(SqlMacroExpander, StoredSqlParametersOnlyWhenSwitchedOn)
{
    const QString text
        = QStringLiteral("select ::MYCOND:: and <:mycond:> ::GONE:: ::RESTING:: ::OTHERCOND:: ::NOKEY::");
    GlobalContext->SetFBByCode(flData, faQuery, QStringLiteral("H"));
    EXPECT_EQ(expanded(text), text);
    setGlo("GloUseSQLParamsInS0010", QStringLiteral("1"));
    EXPECT_EQ(expanded(text), "select x > 1 and x > 1 ::GONE:: ::RESTING:: ::OTHERCOND:: ::NOKEY::");
    EXPECT_EQ(expanded(QStringLiteral("select ::QONLY::")), "select ::QONLY::") << "no function rights for Q";
    GlobalContext->SetFBByCode(flData, faQuery, QStringLiteral("Q"));
    EXPECT_EQ(expanded(QStringLiteral("select ::QONLY::")), "select q only");
    GlobalContext->SetFBByCode(flData, faQuery, QString());
    EXPECT_EQ(expanded(QStringLiteral("select ::MYCOND::")), "select ::MYCOND::") << "no function rights at all";
}

TEST_F(SqlMacroExpander, ValuesFromUsersIniFilesAndRecordsStayData)
{
    const QString inQuotes = QStringLiteral("select count(*) from t_names where name = '::GetTempParam(1,)::'");
    const QString bare = QStringLiteral("select count(*) from t_names where name = ::GetTempParam(1,)::");
    struct Case {
        const char *value;
        const char *quoted;
        const char *bare;
    } const cases[] = {
        { "O'Brien", "1", "1" },
        { "x' or '1'='1", "0", "0" },
        { "1 or 1=1", "1", "1" },
        { "x\\y", "1", "1" },
        { "a", "1", "1" },
    };
    for (const Case &c : cases) {
        setGlo("TempVar_1", QString::fromUtf8(c.value));
        EXPECT_EQ(scalar(expanded(inQuotes)), c.quoted) << c.value;
        EXPECT_EQ(scalar(expanded(bare)), c.bare) << c.value;
    }
    setGlo("TempVar_1", QStringLiteral("1 or 1=1"));
    EXPECT_EQ(expanded(QStringLiteral("where id = ::GetTempParam(1,)::")), "where id = '1 or 1=1'");
    setGlo("TempVar_1", QStringLiteral("42"));
    EXPECT_EQ(expanded(QStringLiteral("where id = ::GetTempParam(1,)::")), "where id = 42") << "numbers stay numbers";

    setGlo("GloUserSID", QStringLiteral("7"));
    setGlo("TempVar_1", QStringLiteral("::GloUserSID::"));
    EXPECT_EQ(scalar(expanded(QStringLiteral("select '::GetTempParam(1,)::' from dual"))), "::GloUserSID::")
        << "a value forms no macro";

    host->setParam(
        QStringLiteral("Main"), QStringLiteral("Params"), QStringLiteral("Wahl"), QStringLiteral("x') or ('1'='1"));
    EXPECT_EQ(
        scalar(expanded(QStringLiteral("select count(*) from t_names where (name = '::get_glo_var(Wahl, a)::')"))),
        "0");
}

TEST_F(SqlMacroExpander, ApostrophesOutsideLiteralsLeaveValuesOutside)
{
    struct Case {
        const char *text;
        const char *value;
        const char *expected;
    } const cases[] = {
        { "select count(*) -- it's\r\nfrom t_names where id = ::GetTempParam(1,)::", "1 or 1=1",
            "select count(*) -- it's\r\nfrom t_names where id = '1 or 1=1'" },
        { "select /*+ it's */ count(*) from t_names where id = ::GetTempParam(1,)::", "1 or 1=1",
            "select /*+ it's */ count(*) from t_names where id = '1 or 1=1'" },
        { "select count(*) as \"it's\" from t_names where id = ::GetTempParam(1,)::", "1 or 1=1",
            "select count(*) as \"it's\" from t_names where id = '1 or 1=1'" },
        { "select \"it's\" from t_names where name = '::GetTempParam(1,)::'", "x' or 'a'='a",
            "select \"it's\" from t_names where name = 'x'' or ''a''=''a'" },
        // The options of a macro that stays decide nothing.
        { "select id from t_names where ::Nix(it's):: = ::GetTempParam(1,)::", "1 or 1=1",
            "select id from t_names where ::Nix(it's):: = '1 or 1=1'" },
        // The default is SQL as written: the value stays inside the literal it opens.
        { "select id from t_names where ::get_glo_var(Nix, it's):: = ::GetTempParam(1,)::", "1' or '1'='1",
            "select id from t_names where it's = 1'' or ''1''=''1" },
        // Comments and hints keep the value inside them; names keep it as a name.
        { "select 1 from dual -- ::GetTempParam(1,)::", "x\r\nor 1=1", "select 1 from dual -- 'x  or 1=1'" },
        { "select /*+ ::GetTempParam(1,):: */ 1 from dual", "*/ 1 or 1=1 /*",
            "select /*+ '* / 1 or 1=1 / *' */ 1 from dual" },
        { "select 1 as \"::GetTempParam(1,)::\" from dual", "a\" from dual; --",
            "select 1 as \"a\"\" from dual; --\" from dual" },
        { "select E'a ::GetTempParam(1,):: b'", "\\' or 1=1 --", "select E'a \\\\'' or 1=1 -- b'" },
        // A dollar-quoted body is a text of its own, which the value cannot end.
        { "do $$ begin perform ::GetTempParam(1,)::; end $$", "1 or 1=1", "do $$ begin perform '1 or 1=1'; end $$" },
        { "do $$ begin perform 'a::GetTempParam(1,)::'; end $$", "x' or 'a'='a",
            "do $$ begin perform 'ax'' or ''a''=''a'; end $$" },
        { "do $$ begin perform ::GetTempParam(1,)::; end $$", "$$; drop table t_names; --",
            "do $$ begin perform ::GetTempParam(1,)::; end $$" },
    };
    for (const Case &c : cases) {
        setGlo("TempVar_1", QString::fromUtf8(c.value));
        EXPECT_EQ(expanded(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
    }
    setGlo("TempVar_1", QStringLiteral("1 or 1=1"));
    EXPECT_EQ(scalar(expanded(QStringLiteral("select count(*) -- it's\r\nfrom t_names where name = "
                                             "::GetTempParam(1,)::"))),
        "1");
}

TEST_F(SqlMacroExpander, NegativeNumbersAfterAMinusOpenNoComment)
{
    setGlo("TempVar_1", QStringLiteral("-5"));
    struct Case {
        const char *text;
        const char *expected;
    } const cases[] = {
        { "select 10 -::GetTempParam(1,):: + 1 from dual", "16" },
        { "select count(*) from t_names where id < 10 -::GetTempParam(1,):: and name = 'a'", "1" },
        { "select 10 - ::GetTempParam(1,):: + 1 from dual", "16" },
        { "select 10 *::GetTempParam(1,):: + 1 from dual", "-49" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(scalar(expanded(QString::fromUtf8(c.text))), QString::fromUtf8(c.expected)) << c.text;
}

TEST_F(SqlMacroExpander, DefaultsAndConfiguredSqlGoInAsWritten)
{
    setGlo("GloMandantSID", QStringLiteral("5"));
    setGlo("TempVar_V", QStringLiteral("O'Brien"));
    host->setConfig(QStringLiteral("SQL"), QStringLiteral("Mandant"), QStringLiteral("m = ::GloMandantSID::"));
    host->setConfig(QStringLiteral("Filter"), QStringLiteral("Code"), QStringLiteral("'K::GloUserSID::'"));
    setGlo("GloUserSID", QStringLiteral("7"));
    struct Case {
        const char *text;
        const char *expected;
    } const cases[] = {
        { "select ::get_glo_param(Nix, 'x')::", "select 'x'" },
        { "select ::get_glo_var(Nix, 'x')::", "select 'x'" },
        { "select ::GetTempParam(Nix, upper('x'))::", "select upper('x')" },
        { "select ::GetParam(Main, Params, Nix, 'x')::", "select 'x'" },
        { "select ::GetTempParam(V, 'x')::", "select 'O''Brien'" },
        { "select 1 from t where ::GetConfig(SQL, Mandant, x)::", "select 1 from t where m = 5" },
        { "select ::GetConfig(Filter, Code, x)::", "select 'K7'" },
        { "select ::GetConfig(Filter, Nix, 1 = 1)::", "select 1 = 1" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(expanded(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

// The alias of the establishment table only matters to the filter macros: where it is no plain name, the other
// macros of the statement still get their values.
TEST_F(SqlMacroExpander, AnAliasThatIsNoPlainNameStopsOnlyTheFilterMacros)
{
    setGlo("TempVar_V", QStringLiteral("abc"));
    struct Case {
        const char *text;
        const char *expected;
    } const cases[] = {
        { "select /*#D0101_ALIAS=d x*/ ::GetTempParam(V, 'x')::", "select /*#D0101_ALIAS=d x*/ 'abc'" },
        { "select /*#D0101_ALIAS=d x*/ ::get_glo_param(Nix, 'x')::", "select /*#D0101_ALIAS=d x*/ 'x'" },
        { "select ::GetTempParam(V, alias=d x)::", "select 'abc'" },
        { "select /*#D0101_ALIAS=d x*/ 1 where ::Deleted_Filter::",
            "select /*#D0101_ALIAS=d x*/ 1 where ::Deleted_Filter::" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(expanded(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

// A configured text that names itself, directly or through another entry, cannot be expanded to its end: the
// inner macro stays in the text (and the server refuses the statement) instead of the expansion running until the
// program's stack is gone.
TEST_F(SqlMacroExpander, ConfiguredTextsNamingThemselvesStayUnexpanded)
{
    host->setConfig(
        QStringLiteral("SQL"), QStringLiteral("Selbst"), QStringLiteral("a = ::GetConfig(SQL, Selbst, x)::"));
    host->setConfig(QStringLiteral("SQL"), QStringLiteral("Hin"), QStringLiteral("b = ::GetConfig(SQL, Her, y)::"));
    host->setConfig(QStringLiteral("SQL"), QStringLiteral("Her"), QStringLiteral("c = ::GetConfig(SQL, Hin, z)::"));
    for (const char *text :
        { "select 1 from t where ::GetConfig(SQL, Selbst, x)::", "select 1 from t where ::GetConfig(SQL, Hin, y)::" }) {
        const QString result = expanded(QString::fromUtf8(text));
        EXPECT_TRUE(result.startsWith(QStringLiteral("select 1 from t where "))) << text;
        EXPECT_TRUE(result.contains(QStringLiteral("::GetConfig(SQL, "))) << result.toStdString();
    }
}

TEST_F(SqlMacroExpander, FieldMacroReadsTheCurrentRecordAsData)
{
    TovkDatasource source;
    source.setConnection(conn.get());
    source.SetDataMode(dm_Default);
    ASSERT_EQ(data_request(conn.get(), &source, QStringLiteral("select name from t_names where id = 2"), QString(),
                  QString(), true),
        0);
    QString text
        = QStringLiteral("select count(*) from t_names where name = '::field(NAME, x)::' and 1 = ::field(NIX, 1)::");
    strReplaceGloVar(text, false, &source, true, true, false, false);
    EXPECT_EQ(text, "select count(*) from t_names where name = 'O''Brien' and 1 = 1");
    EXPECT_EQ(scalar(text), "1");
    EXPECT_EQ(expanded(QStringLiteral("::field(NAME, x)::")), "::field(NAME, x)::") << "no data source, no value";
    text = QStringLiteral("select ::field(NIX, 'x')::");
    strReplaceGloVar(text, false, &source, true, true, false, false);
    EXPECT_EQ(text, "select 'x'") << "the default as written";
}

TEST_F(SqlMacroExpander, DataRequestsExpandTheirStatements)
{
    TovkDatasource source;
    source.setConnection(conn.get());
    source.SetDataMode(dm_Default);
    const DataRequestHooks before = installMacroHooks();
    setGlo("TempVar_N", QStringLiteral("O'Brien"));
    ASSERT_EQ(data_request(conn.get(), &source,
                  QStringLiteral("select id, clob2str(name) as name from t_names where name = '::GetTempParam(N,)::'"),
                  QString(), QString(), true),
        0);
    EXPECT_EQ(source.recordcount(), 1);
    EXPECT_EQ(source.clientDataSet()->FindField(QStringLiteral("NAME"))->AsString(), "O'Brien");
    installDataRequestHooks(before);
}

TEST_F(SqlMacroExpander, ActionOptionsGetTheirGettersAndLoseOtherMacros)
{
    setGlo("TempVar_P", QStringLiteral("/tmp/x"));
    host->setParam(QStringLiteral("Main"), QStringLiteral("Params"), QStringLiteral("Datei"), QStringLiteral("a.txt"));
    QString options = QStringLiteral("::get_glo_param(TempVar_P, d)::/::get_glo_var(Datei, b)::, ::Nix::, ::YEAR::");
    EXPECT_EQ(expandActionOptions(options), "/tmp/x/a.txt, , " + QString::number(QDate::currentDate().year()));
    QString broken = QStringLiteral("a:get_glo_var(x)");
    EXPECT_EQ(expandActionOptions(broken), "a:get_glo_var(x)") << "no endless repetition";
}

// A getter's value that holds the getter itself, directly or through another, is expanded once, not until memory
// is gone: the inner getter stays, with an internal warning.
TEST_F(SqlMacroExpander, ActionOptionsWhoseGetterValueNamesItselfEnd)
{
    const auto setTrace = [this](const char *name, const char *value) {
        host->setParam(
            QStringLiteral("Main"), QStringLiteral("Params"), QString::fromLatin1(name), QString::fromLatin1(value));
    };
    setTrace("Selbst", "a::get_glo_var(Selbst,)::");
    setTrace("Hin", "b::get_glo_var(Her,)::");
    setTrace("Her", "c::get_glo_var(Hin,)::");
    setTrace("Weiter", "/tmp/::get_glo_var(Ziel,)::");
    setTrace("Ziel", "x.txt");
    struct Case {
        const char *options;
        const char *expected;
        int warnings;
    } const cases[] = {
        { "::get_glo_var(Selbst,)::", "a::get_glo_var(Selbst,)::", 1 },
        { "::get_glo_var(Hin,)::, 1", "bc::get_glo_var(Hin,)::, 1", 1 },
        { "::get_glo_var(Weiter,)::, ::get_glo_var(Ziel,)::", "/tmp/x.txt, x.txt", 0 },
    };
    for (const Case &c : cases) {
        g_warnings.clear();
        QString options = QString::fromLatin1(c.options);
        EXPECT_EQ(expandActionOptions(options), QString::fromLatin1(c.expected)) << c.options;
        EXPECT_EQ(g_warnings.size(), c.warnings) << c.options;
    }
}

} // namespace
