// The selection SQL of table and SQL matches, compared as text, and run on the cluster: search texts and the
// client key stay data, the positional parameters are bound, and a failing statement gives -15.
#include "lib/selection/MatchControl.h"

#include "lib/source/ovkDatasource.h"
#include "tests/lib/selection/MatchFixture.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

class MatchSQL : public MatchFixture {
protected:
    static void SetUpTestSuite()
    {
        // Each row serves a case: 1 has a SUCHB unlike its BEZ, 2 a quote in the code, 3 macro
        // delimiters and another client, 4 is marked deleted with -2, 5 holds backslashes.
        createDatabase(
            "CREATE TABLE t_match (sid integer, code varchar(20), bez varchar(60), suchb varchar(60),"
            " mandant integer, deleted integer);"
            "INSERT INTO t_match VALUES (1, '12', 'Eins', 'ZWOELF', 7, 0), (2, 'a''b', 'Apostroph', NULL, 7, 0),"
            " (3, 'x', 'X''::A::Z', NULL, 8, 0), (4, 'old', 'Alt', NULL, 7, -2),"
            " (5, 'pfad', 'C:\\Daten\\', NULL, 7, 0);");
    }
    void SetUp() override
    {
        MatchFixture::SetUp();
        control.SetFilterFB = false;
        control.RefTableName = QStringLiteral("t_match");
        control.FieldList = QStringLiteral("CODE;BEZ");
        control.ResultFields = QStringLiteral("SID");
    }
    // The statement of a match for the search text.
    QString where(const QString &searchText)
    {
        control.Suchbegriff = searchText;
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(control.PrepareSQLString(), 0);
        return control.SQLWhere();
    }
    // A match run without dialog; its result values.
    QString matched(const QString &searchText)
    {
        const int code = control.Match(nullptr, nullptr, searchText, false);
        // Code and values in one string: "0|3" is a successful match that chose SID 3.
        return QString::number(code) + u'|' + control.ResultValues;
    }
};

TEST_F(MatchSQL, ATableMatchWithARecordKindSelectsFromTheKindsAlias)
{
    control.RefTableName = QStringLiteral("vis_s0104");
    control.RefSKZ = 3;
    control.SearchField = QStringLiteral("BEZ");
    EXPECT_EQ(control.PrepareSQLString(), 0);
    // The alias is the table name without "vis_" plus the record kind in two digits: vis_s0104
    // with kind 3 gives s0104_03. The same kind also becomes a condition on SKZ.
    EXPECT_EQ(control.ActTableAlias(), "s0104_03");
    EXPECT_EQ(control.SQLBase(), "SELECT CODE,BEZ " + CRLF + CRLF + ",SID" + CRLF + "FROM vis_s0104 s0104_03" + CRLF);
    EXPECT_EQ(control.SQLWhere(), "(s0104_03.DELETED > -1)" + CRLF + " and (s0104_03.SKZ = 3)");
}

TEST_F(MatchSQL, ASearchTextWithALeadingOrTrailingLessThanSearchesSuchbOnly)
{
    control.RefTableName = QStringLiteral("t_match");
    // Switches off the DELETED condition that otherwise comes first, so the expected text is the
    // search condition alone.
    control.ovkStandardFieldParams()->setEnabled(false);
    EXPECT_EQ(where(QStringLiteral("<zwo")), "(( UPPER (match.SUCHB) LIKE 'ZWO%') )");
    EXPECT_EQ(where(QStringLiteral("zwo<")), "(( UPPER (match.SUCHB) LIKE 'ZWO%') )");
    // Inside the text the sign is an ordinary character: it stays in the pattern, and BEZ and
    // SUCHB are both compared.
    EXPECT_EQ(where(QStringLiteral("zw<o")),
        "(( UPPER (match.BEZ) LIKE 'ZW<O%') " + CRLF + " OR ( UPPER (match.SUCHB) LIKE 'ZW<O%') )");
}

TEST_F(MatchSQL, ANumericSearchComparesTheNumberFieldAlone)
{
    control.ovkStandardFieldParams()->setEnabled(false);
    control.NumSearchable = true;
    // With digits as search text, CODE takes the place of BEZ and SUCHB; row 1 has the code 12.
    EXPECT_EQ(where(QStringLiteral("12")), "(( UPPER (match.CODE) LIKE '12%') )");
    EXPECT_EQ(matched(QStringLiteral("12")), "0|1");
}

TEST_F(MatchSQL, InactiveRowsAllowedAddTheAliasQualifiedDeletedColumn)
{
    control.InaktivFilterEnabled = true;
    // The limit moves from -1 to -2, so rows with -1 come in while row 4, with -2, stays out.
    EXPECT_EQ(where(QString()), "(match.DELETED > -2)");
    EXPECT_TRUE(control.SQLBase().contains(CRLF + ",match.DELETED as Match_Aktiv_Inaktiv" + CRLF));
}

TEST_F(MatchSQL, TheClientConditionTakesTheClientKeyOnlyAsANumber)
{
    control.ovkStandardFieldParams()->setEnabled(false);
    control.SetFilterMD = true;
    setGlo("GloMandantSID", QStringLiteral("7"));
    EXPECT_EQ(where(QString()), "(match.MANDANT = 7)");
    // A key that isn't a number turns into a condition no row meets. Dropping the condition
    // instead would show the rows of every client.
    setGlo("GloMandantSID", QStringLiteral("7 or 1=1"));
    EXPECT_EQ(where(QString()), "(1=2)");
}

TEST_F(MatchSQL, ConditionsComeInTheirOrder)
{
    control.Filter = QStringLiteral("match.sid > 0");
    control.sMatchDefFilter = QStringLiteral("match.sid < 9");
    control.sSQL_DlgFilter = QStringLiteral("match.sid <> 5");
    // The search condition comes last and has brackets of its own around the OR; without them a
    // hit in SUCHB would get past the filters before it.
    EXPECT_EQ(where(QStringLiteral("ei")),
        "(match.DELETED > -1)" + CRLF + " and (match.sid > 0)" + CRLF + " and (match.sid < 9)" + CRLF
            + " and (match.sid <> 5)" + CRLF + " and (( UPPER (match.BEZ) LIKE 'EI%') " + CRLF
            + " OR ( UPPER (match.SUCHB) LIKE 'EI%') )");
}

TEST_F(MatchSQL, ASearchTextWithQuotesAndMacroDelimitersStaysData)
{
    // The quote would end an SQL literal and "::a::" could be taken for a macro; the text must
    // still find row 3, whose BEZ begins with it.
    EXPECT_EQ(matched(QStringLiteral("x'::a::")), "0|3");
}

TEST_F(MatchSQL, ASearchTextWithBackslashesFindsTheTextAsTyped)
{
    // In LIKE a backslash escapes the next character. Unescaped, the pattern C:\DATEN\% would lose
    // its backslashes and look for a literal percent sign, so row 5 would not be found.
    EXPECT_EQ(matched(QStringLiteral("c:\\daten\\")), "0|5");
    EXPECT_EQ(matched(QStringLiteral("c:\\d")), "0|5");
}

TEST_F(MatchSQL, TheParametersOfAnSqlMatchAreBound)
{
    control.RefSQL = QStringList { QStringLiteral("select m.sid, m.code, m.bez from t_match m"),
        QStringLiteral("where m.code = :code and m.mandant = :mandant") };
    // Values go to the parameters by position: a'b to :code and 7 to :mandant, which is row 2.
    control.RefSQLParams = QStringLiteral("a'b;7");
    EXPECT_EQ(matched(QString()), "0|2");
    EXPECT_EQ(control.ActTableAlias(), "M");
    control.UseClientDataset = true;
    // The character with code 2 separates the values as well as the semicolon does; x and 8 select
    // row 3.
    control.RefSQLParams = QStringLiteral("x") + QChar(2) + QStringLiteral("8");
    EXPECT_EQ(matched(QString()), "0|3");
}

TEST_F(MatchSQL, ARefreshBeforeAnyMatchReadsIntoTheSharedDialogsDataSource)
{
    control.ResultFields = QStringLiteral("SID");
    control.Suchbegriff = QStringLiteral("eins");
    ASSERT_EQ(control.Refresh(), 0);
    // Stops the test here if there is no data source, since the next line dereferences it.
    ASSERT_NE(GetMatchDataSource(), nullptr);
    EXPECT_EQ(GetMatchDataSource()->recordcount(), 1);
}

TEST_F(MatchSQL, AFailingStatementGivesMinus15AndTheError)
{
    // The table has no column nicht_da, so the server refuses the statement.
    control.RefSQL = QStringList { QStringLiteral("select m.sid, m.nicht_da from t_match m") };
    EXPECT_EQ(control.Match(nullptr, nullptr, QString(), false), -15);
    const QStringList errors = io.texts(QStringLiteral("Error"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith("Fehler beim Ausführen der Match-SQL-Anweisung \r\n"))
        << errors.first().toStdString();
}

} // namespace
