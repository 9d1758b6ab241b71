// The filter model's conditions, parameter lines and descriptions as text, and its conditions run on the cluster:
// entered values stay data whatever they hold, columns of any type compare as text under upper and LIKE, and a
// date range takes every time of its last day.
#include "lib/filters/ovkFilterModel.h"

#include "lib/foundation/qzvDates.h"
#include "lib/macros/MacroHooks.h"
#include "lib/source/DataRequestHooks.h"
#include "lib/source/SqlValueLookups.h"
#include "tests/lib/source/RequestFixture.h"

#include <memory>

namespace {

// The model ends its lines with this pair, so the expected texts are built from it and a bare line
// feed would not match.
const QString CRLF = QStringLiteral("\r\n");

// Fills both stores of a value. FValue feeds the ::value:: placeholder, while setValues splits the
// text at semicolons into the items that make up the column condition and the parN values. A test
// that sets only one of them sees only that half change.
std::unique_ptr<TStringFilterCriteria> stringCriteria(
    const QString &values, bool like = true, bool caseSensitive = false)
{
    auto criteria
        = std::make_unique<TStringFilterCriteria>(QStringLiteral("NAME"), QStringLiteral("TXT"), QStringLiteral("T"));
    // The group name adds the second, prefixed form of the parameter lines, as in FA01.NAME beside
    // NAME.
    criteria->FFilterGroupName = QStringLiteral("FA01");
    criteria->FUseLikeStatement = like;
    criteria->FCaseSensitive = caseSensitive;
    criteria->FValue = values;
    criteria->setValues(values, QStringLiteral(";"));
    return criteria;
}

// Builds a criterion of two cases whose index and value coincide: case 0 holds "0" and case 1
// holds "1". No case is active until setActiveCase is called, so a fresh one gives no condition.
std::unique_ptr<TCaseFilterCriteria> checkBox(const QString &field = QStringLiteral("AKTIV"))
{
    auto criteria
        = std::make_unique<TCaseFilterCriteria>(QStringLiteral("aktiv"), field, QStringLiteral("D"), true, false);
    criteria->addCase(QStringLiteral("aktiv"), QStringLiteral("0"), QString(), QString());
    criteria->addCase(QStringLiteral("aktiv"), QStringLiteral("1"), QString(), QString());
    return criteria;
}

// A begin or end of 0 means that side is open. The end is given as the last day wanted; the
// criterion itself moves it on by a day.
std::unique_ptr<TDateFilterCriteria> dateCriteria(TDateTime begin, TDateTime end, bool single = false)
{
    auto criteria
        = std::make_unique<TDateFilterCriteria>(QStringLiteral("fa01.DAT"), QStringLiteral("TS"), QStringLiteral("T"));
    criteria->FValueDateBegin = begin;
    criteria->FValueDateEnd = end;
    criteria->FSingleDate = single;
    return criteria;
}

// Takes the day first, as the expected texts such as 01.02.2011 are written, and turns the order
// round for encodeDateTime.
TDateTime d(int day, int month, int year)
{
    return encodeDateTime(year, month, day);
}

QStringList params(const TFilterCriteria &criteria)
{
    QStringList lines;
    criteria.getSqlParams(&lines);
    return lines;
}

} // namespace

TEST(FilterModel, ACheckBoxComparesItsColumnWithTheCaseValue)
{
    auto criteria = checkBox();
    // Without an active case the text is empty, which the model takes as no condition at all.
    EXPECT_EQ(criteria->getSqlText(), QString());
    criteria->setActiveCase(1);
    EXPECT_EQ(criteria->getSqlText(), QStringLiteral("D.AKTIV=1"));
    criteria->setActiveCase(0);
    EXPECT_EQ(criteria->getSqlText(), QStringLiteral("D.AKTIV=0"));
    // Only the indexes 0 and 1 exist. A refused index returns false and leaves the case chosen
    // before in force, which the next check reads.
    EXPECT_FALSE(criteria->setActiveCase(2));
    EXPECT_EQ(criteria->FCaseSelection, 0);
    // -1 is a permitted choice and means no case, so it returns true and the condition disappears
    // again.
    EXPECT_TRUE(criteria->setActiveCase(-1));
    EXPECT_EQ(criteria->getSqlText(), QString());

    // A value that is no number is quoted.
    auto yes = std::make_unique<TCaseFilterCriteria>(
        QStringLiteral("ja"), QStringLiteral("FLAG"), QStringLiteral("T"), false, false);
    // A case that has a name but no value, SQL or description is refused with -1 and takes up no
    // index, so the next one added becomes case 0.
    EXPECT_EQ(yes->addCase(QStringLiteral("ja"), QString(), QString(), QString()), -1);
    EXPECT_EQ(yes->addCase(QStringLiteral("ja"), QStringLiteral("J"), QString(), QString()), 0);
    yes->setActiveCase(0);
    EXPECT_EQ(yes->getSqlText(), QStringLiteral("T.FLAG='J'"));
}

// The placeholder names are matched whatever their case, since both ::par:: and ::Value:: are
// filled. The value 2 is a number and goes in without quotes, giving status = 2 or 2 = 2.
TEST(FilterModel, ACaseSqlTakesTheCaseValueForParAndValue)
{
    TCaseFilterCriteria radio(QStringLiteral("1group1"), QString(), QString(), false, true);
    radio.FFilterGroupName = QStringLiteral("FA01");
    radio.addCase(QStringLiteral("alle"), QString(), QStringLiteral("1=1"), QStringLiteral("Alle"));
    radio.addCase(
        QStringLiteral("offen"), QStringLiteral("2"), QStringLiteral("status = ::par:: or ::Value:: = 2"), QString());
    radio.setActiveCase(1);
    EXPECT_EQ(radio.getSqlText(), QStringLiteral("status = 2 or 2 = 2"));
    // The lines carry the name of the active case, offen, and not the criterion's own name
    // 1group1. Each comes plain and with the group, and both again with a leading #.
    EXPECT_EQ(params(radio),
        (QStringList { "offen.VALUE=2", "FA01.offen.VALUE=2", "#offen.VALUE=2", "#FA01.offen.VALUE=2" }));
    radio.setActiveCase(0);
    EXPECT_EQ(params(radio).first(), QStringLiteral("alle.VALUE=1")) << "an empty case value counts as 1";
}

TEST(FilterModel, ACheckBoxWritesItsStateAsParameters)
{
    auto criteria = checkBox();
    criteria->FFilterGroupName = QStringLiteral("FA01");
    // This value is written while no case is active, and the extra lines then end in _N. With a
    // case active they end in _1; as index and value are both 1 here, the test does not show which
    // of the two the suffix follows.
    criteria->FValueNoCase = QStringLiteral("9");
    EXPECT_EQ(params(*criteria),
        (QStringList { "aktiv.VALUE=9", "FA01.aktiv.VALUE=9", "#aktiv.VALUE=9", "#FA01.aktiv.VALUE=9",
            "#aktiv.VALUE_N=9", "#FA01.aktiv.VALUE_N=9" }));
    criteria->setActiveCase(1);
    EXPECT_EQ(params(*criteria),
        (QStringList { "aktiv.VALUE=1", "FA01.aktiv.VALUE=1", "#aktiv.VALUE=1", "#FA01.aktiv.VALUE=1",
            "#aktiv.VALUE_1=1", "#FA01.aktiv.VALUE_1=1" }));
}

// An asterisk becomes % and a question mark becomes _, and LIKE adds a closing %, so mül*er turns
// into 'MÜL%ER%'. Several items are joined with OR inside one pair of brackets. The <: and :>
// marks remain in this text and are expanded later, when the statement is run.
TEST(FilterModel, StringValuesBecomeQuotedPatternsUnderUpperAndCast)
{
    auto criteria = stringCriteria(QStringLiteral("mül*er;Ba?"));
    EXPECT_EQ(criteria->getSqlText(),
        QStringLiteral(
            "( <:upper(CAST(T.TXT AS text)):> LIKE 'MÜL%ER%' OR <:upper(CAST(T.TXT AS text)):> LIKE 'BA_%' )"));
    // Without LIKE the pattern signs and the closing % fall away, but the cast and upper stay, so
    // the value is compared as the text '5' and not as a number.
    criteria = stringCriteria(QStringLiteral("5"), false);
    EXPECT_EQ(criteria->getSqlText(), QStringLiteral("<:upper(CAST(T.TXT AS text)):> = '5'"));
    // Case-sensitive equality is the one form here that uses the bare column, with neither cast
    // nor upper.
    criteria = stringCriteria(QStringLiteral("Ab"), false, true);
    EXPECT_EQ(criteria->getSqlText(), QStringLiteral("T.TXT = 'Ab'"));
    // LIKE works on text, so the cast has to stay even when upper is dropped; otherwise a numeric
    // or timestamp column would fail.
    criteria = stringCriteria(QStringLiteral("Ab"), true, true);
    EXPECT_EQ(criteria->getSqlText(), QStringLiteral("CAST(T.TXT AS text) LIKE 'Ab%'"));
    criteria = stringCriteria(QStringLiteral(" ;"));
    EXPECT_EQ(criteria->getSqlText(), QString()) << "blank items give no term";
    // A quoted passage or brackets hold their separators.
    criteria->setValues(QStringLiteral("O'Brien;x' or 1=1; (a;b) "), QStringLiteral(";"));
    // The quote in O'Brien opens a passage that ends at x', so the first semicolon is held. The
    // second one separates, and the third stands in brackets. The blanks round (a;b) are trimmed,
    // which leaves two items.
    EXPECT_EQ(criteria->FValueStrings, (QStringList { "O'Brien;x' or 1=1", "(a;b)" }));
}

// Quotes are doubled only in the condition; the parameter line keeps the entered text, merely put
// into upper case. A double colon is split into two joined literals, so a::b becomes ('A:' ||
// ':B%') and the statement never contains a :: that could be read as the start of a placeholder.
TEST(FilterModel, EnteredTextsStayDataInConditionsAndParameters)
{
    const struct {
        const char *value;
        bool like;
        const char *condition;
        const char *firstParam;
    } cases[] = {
        { "O'Brien", true, "<:upper(CAST(T.TXT AS text)):> LIKE 'O''BRIEN%'", "NAME=O'BRIEN" },
        { "a::b", true, "<:upper(CAST(T.TXT AS text)):> LIKE ('A:' || ':B%')", "NAME=A::B" },
        { "x' or 1=1", true, "<:upper(CAST(T.TXT AS text)):> LIKE 'X'' OR 1=1%'", "NAME=X' OR 1=1" },
        { "1) or (1=1", true, "<:upper(CAST(T.TXT AS text)):> LIKE '1) OR (1=1%'", "NAME=1) OR (1=1" },
        { "5", false, "<:upper(CAST(T.TXT AS text)):> = '5'", "NAME=5" },
    };
    for (const auto &c : cases) {
        const auto criteria = stringCriteria(QString::fromUtf8(c.value), c.like);
        EXPECT_EQ(criteria->getSqlText(), QString::fromUtf8(c.condition)) << c.value;
        // value(0) gives an empty string when no line was written, so a missing line shows as a
        // failed comparison and does not abort the test.
        EXPECT_EQ(params(*criteria).value(0), QString::fromUtf8(c.firstParam)) << c.value;
    }
    // A column or table that is no identifier is refused when the criterion is made.
    EXPECT_THROW(TStringFilterCriteria(QStringLiteral("n"), QStringLiteral("x;y"), QString()), EovkException);
    // The table name is checked as strictly as the column name. Both stand unquoted in the
    // condition, so they must be plain identifiers from the start.
    EXPECT_THROW(TCaseFilterCriteria(QStringLiteral("n"), QStringLiteral("x"), QStringLiteral("t t"), false, false),
        EovkException);
}

// For ab;c? the value lines hold the whole entry as AB;C_, with the separator kept. par1 and par2
// hold the single items, and par holds the first item as a pattern, AB%. The $value form writes
// the characters as hexadecimal codes and has no # variant.
TEST(FilterModel, AStringCriterionWritesEachValueInItsForms)
{
    const auto criteria = stringCriteria(QStringLiteral("ab;c?"));
    EXPECT_EQ(params(*criteria),
        (QStringList { "NAME=AB;C_", "FA01.NAME=AB;C_", "#NAME=AB;C_", "#FA01.NAME=AB;C_", "NAME.value=AB;C_",
            "FA01.NAME.value=AB;C_", "#NAME.value=AB;C_", "#FA01.NAME.value=AB;C_", "NAME.$value=41423B435F",
            "FA01.NAME.$value=41423B435F", "NAME.par1=AB", "FA01.NAME.par1=AB", "#NAME.par1=AB", "#FA01.NAME.par1=AB",
            "NAME.par2=C_", "FA01.NAME.par2=C_", "#NAME.par2=C_", "#FA01.NAME.par2=C_", "NAME.par=AB%",
            "FA01.NAME.par=AB%", "#NAME.par=AB%", "#FA01.NAME.par=AB%" }));
}

TEST(FilterModel, OwnSqlIsFilledWithTheEnteredValuesOnce)
{
    auto criteria = stringCriteria(QString());
    // The placeholder stands inside quotes here, so the value goes in without a second pair. It is
    // filled as the pattern AB% because LIKE is still on.
    criteria->FSqlText = QStringLiteral("T.TXT like '::par::'");
    EXPECT_EQ(criteria->getSqlText(), QString()) << "no value, no condition";
    criteria->FValue = QStringLiteral("ab");
    criteria->setValues(QStringLiteral("ab"), QStringLiteral(";"));
    EXPECT_EQ(criteria->getSqlText(), QStringLiteral("T.TXT like 'AB%'"));

    criteria = stringCriteria(QStringLiteral("O'Brien"), false, true);
    // The first placeholder is quoted in the SQL and the second is not, yet both have to end as
    // the same literal 'O''Brien'.
    criteria->FSqlText = QStringLiteral("T.TXT = '::par1::' or T.TXT = ::value::");
    EXPECT_EQ(criteria->getSqlText(), QStringLiteral("T.TXT = 'O''Brien' or T.TXT = 'O''Brien'"));
    TFilterModel model(QStringLiteral("m"));
    // release() hands the criterion over to the model and leaves the local pointer null, so it has
    // to be assigned anew before its next use.
    model.addFilterCriteria(criteria.release());
    EXPECT_EQ(model.getCompleteSqltext(),
        "(" + CRLF + "(" + CRLF + "T.TXT = 'O''Brien' or T.TXT = 'O''Brien'" + CRLF + ")" + CRLF + ")");

    // A user's value cannot form a macro of its own.
    criteria = stringCriteria(QStringLiteral("::GloUser::"), false, true);
    criteria->FSqlText = QStringLiteral("T.TXT = ::par1::");
    // Both double colons of the entry are split, giving three literals joined by ||. The brackets
    // keep them one operand of the comparison.
    EXPECT_EQ(criteria->getSqlText(), QStringLiteral("T.TXT = (':' || ':GloUser:' || ':')"));
    // The alternative SQL of a picked record wins while it is in use.
    criteria->FAltSqlText = QStringLiteral("T.ID = ::NAME.par1::");
    // FSqlText is still set at this point, so the check below shows which of the two texts is used
    // while this switch is on. The alternative text names the placeholder in full, with the
    // criterion's name before par1.
    criteria->FUseAltSql = true;
    EXPECT_EQ(criteria->getSqlText(), QStringLiteral("T.ID = (':' || ':GloUser:' || ':')"));
}

// A # in a placeholder marks it as optional: with no value for ort, its whole line goes and the
// lines round it stay. The compare criterion refers to a value of another criterion, which is why
// the test asks the model and not the single criterion for the text.
TEST(FilterModel, LinesWithAnUnfilledOptionalPlaceholderAreDropped)
{
    TFilterModel model(QStringLiteral("m"));
    auto name = stringCriteria(QString());
    name->FFilterName = QStringLiteral("ort");
    model.addFilterCriteria(name.release());
    auto number = std::make_unique<TCompareFilterCriteria>(QStringLiteral("anzahl"), QString(), QString());
    number->FOperator = QStringLiteral(">");
    number->FSqlText = QStringLiteral("1=1") + CRLF + QStringLiteral("and T.ORT = ::#ort.value::") + CRLF
        + QStringLiteral("and T.NUM ::anzahl.OPERATOR:: ::anzahl.VALUE::");
    number->FValue = QStringLiteral("3");
    // The plain pointer is taken before release(), as the value is changed later while the model
    // holds the criterion.
    TCompareFilterCriteria *compare = number.get();
    model.addFilterCriteria(number.release());
    EXPECT_EQ(
        model.getCompleteSqltext(), "(" + CRLF + "(" + CRLF + "1=1" + CRLF + "and T.NUM > 3" + CRLF + ")" + CRLF + ")");
    auto *ort = static_cast<TStringFilterCriteria *>(model.getFilterCriteria(0));
    // Only FValue is set, not the items. That fills ::#ort.value::, but ort still adds no
    // condition of its own, so the result keeps a single inner bracket.
    ort->FValue = QStringLiteral("Kiel");
    EXPECT_EQ(model.getCompleteSqltext(),
        "(" + CRLF + "(" + CRLF + "1=1" + CRLF + "and T.ORT = 'KIEL'" + CRLF + "and T.NUM > 3" + CRLF + ")" + CRLF
            + ")");
    // Inside own SQL a value that is no number is quoted as text. The column condition of the same
    // class throws instead, as the next test shows.
    compare->FValue = QStringLiteral("1) or (1=1");
    EXPECT_TRUE(model.getCompleteSqltext().contains(QStringLiteral("T.NUM > '1) or (1=1'")));
}

// The prefix fa01. of the name does not appear in the parameter lines, which start with NUM.
TEST(FilterModel, CompareValuesMustBeNumbers)
{
    TCompareFilterCriteria criteria(QStringLiteral("fa01.NUM"), QStringLiteral("NUM"), QStringLiteral("T"));
    criteria.FValue = QStringLiteral("2.5");
    EXPECT_EQ(criteria.getSqlText(), QString()) << "no operator";
    criteria.FOperator = QStringLiteral(">=");
    EXPECT_EQ(criteria.getSqlText(), QStringLiteral("( T.NUM >= 2.5 )"));
    // In NUM.OPERATOR=>= the first equals sign ends the name and the rest, >=, is the value.
    EXPECT_EQ(
        params(criteria), (QStringList { "NUM.VALUE=2.5", "#NUM.VALUE=2.5", "NUM.OPERATOR=>=", "#NUM.OPERATOR=>=" }));
    criteria.FValue = QStringLiteral("1) or (1=1");
    EXPECT_THROW(criteria.getSqlText(), EovkException);
    criteria.FOperator = QStringLiteral("; drop");
    // The value is still the one that threw just before. The empty result shows that the operator
    // is looked at first, and that an unknown one means no condition and no exception.
    EXPECT_EQ(criteria.getSqlText(), QString());
}

// The upper bound is exclusive and one day after the end, so every time of the last day is
// included. For 28.02.2011 it is 01.03.2011, which also checks the change of month.
TEST(FilterModel, DatesRunFromTheBeginToBeforeTheDayAfterTheEnd)
{
    EXPECT_EQ(dateCriteria(d(1, 2, 2011), 0)->getSqlText(),
        QStringLiteral(" ( T.TS >= '01.02.2011' ) AND ( T.TS < '01.01.9999' ) "));
    EXPECT_EQ(dateCriteria(d(1, 2, 2011), d(28, 2, 2011))->getSqlText(),
        QStringLiteral(" ( T.TS >= '01.02.2011' ) AND ( T.TS < '01.03.2011' ) "));
    EXPECT_EQ(dateCriteria(d(28, 2, 2011), 0, true)->getSqlText(),
        QStringLiteral(" ( T.TS >= '28.02.2011' ) AND ( T.TS < '01.03.2011' ) "));
    // These two dates are the outer limits that stand for an open side, so entering both is the
    // same as entering nothing.
    EXPECT_EQ(dateCriteria(d(31, 12, 1920), d(1, 1, 9999))->getSqlText(), QString());
    EXPECT_EQ(params(*dateCriteria(0, d(28, 2, 2011))),
        (QStringList { "DAT_VON.VALUE=31.12.1920", "#DAT_VON.VALUE=31.12.1920", "DAT_BIS.VALUE=01.03.2011",
            "#DAT_BIS.VALUE=01.03.2011" }));
    // With both sides open the names are still written, with empty values, but the forms with #
    // are left out.
    EXPECT_EQ(params(*dateCriteria(0, 0)), (QStringList { "DAT_VON.VALUE=", "DAT_BIS.VALUE=" }));
    auto own = dateCriteria(d(1, 2, 2011), d(28, 2, 2011));
    // DATETO is already the day after the end, so own SQL has to compare with < and not with <=.
    own->FSqlText = QStringLiteral("dat >= '::DateFrom::' and dat < '::DATETO::'");
    EXPECT_EQ(own->getSqlText(), QStringLiteral("dat >= '01.02.2011' and dat < '01.03.2011'"));
}

// The model sets one pair of brackets round each condition and one round the whole, so joining
// with OR cannot change how a condition inside is read.
TEST(FilterModel, ConditionsAreBracketedAndJoined)
{
    TFilterModel model(QStringLiteral("m"));
    EXPECT_EQ(model.addFilterCriteria(nullptr), -1);
    EXPECT_EQ(model.getCompleteSqltext(), QString());
    auto a = checkBox();
    a->setActiveCase(1);
    model.addFilterCriteria(a.release());
    // This check box has no active case. It adds neither an empty bracket nor a second AND, but it
    // does take index 1, so the next criterion gets index 2.
    model.addFilterCriteria(checkBox().release());
    auto b = checkBox(QStringLiteral("B"));
    b->setActiveCase(0);
    EXPECT_EQ(model.addFilterCriteria(b.release()), 2);
    const QString both
        = "(" + CRLF + "(" + CRLF + "D.AKTIV=1" + CRLF + ")" + " AND " + "(" + CRLF + "D.B=0" + CRLF + ")" + CRLF + ")";
    EXPECT_EQ(model.getCompleteSqltext(), both);
    model.FConjunction = false;
    EXPECT_TRUE(model.getCompleteSqltext().contains(QStringLiteral(") OR (")));
    // The name is found although it was given as aktiv, so upper and lower case do not matter. The
    // group is empty because none was set.
    EXPECT_EQ(model.getFilterbyName(QStringLiteral("AKTIV"), QString()), model.getFilterCriteria(0));
    EXPECT_EQ(model.getFilterCriteria(3), nullptr);
    model.clear();
    EXPECT_EQ(model.GetCount(), 0);
}

// Descriptions of one group are gathered even when another group comes between them, and betrieb
// counts as Betrieb. Later lines replace the group name with blanks of equal width, so the colons
// stand under each other. A description of "." or a blank value gives no line.
TEST(FilterModel, DescriptionsAreGroupedByTheirGroup)
{
    TFilterModel model(QStringLiteral("m"));
    const auto described = [&](const char *group, const char *description, const char *value) {
        auto criteria = stringCriteria(QString::fromUtf8(value));
        criteria->FGroupDescription = QString::fromUtf8(group);
        criteria->FFilterDescription = QString::fromUtf8(description);
        criteria->FDisplayValue = QString::fromUtf8(value);
        model.addFilterCriteria(criteria.release());
    };
    described("Betrieb", "Name", "Mül*");
    described("Adresse", "Straße", "Hafen");
    described("betrieb", "Ort", "Kiel");
    described("Betrieb", ".", "ohne");
    described("Betrieb", "Leer", " ");
    auto hidden = checkBox();
    hidden->FFilterDescription = QStringLiteral("Aktiv");
    hidden->setActiveCase(0);
    model.addFilterCriteria(hidden.release());
    QStringList lines;
    EXPECT_TRUE(model.getFilterDescriptions(&lines));
    EXPECT_EQ(lines,
        (QStringList { "Betrieb : Name : Mül*", "        : Ort : Kiel", "Adresse : Straße : Hafen", "NICHT Aktiv" }));
    // Without a list to fill the call returns false, even though there are descriptions to report.
    EXPECT_FALSE(model.getFilterDescriptions(nullptr));
}

// --- On the cluster ------------------------------------------------------------------------------------------------

class FilterModelOnDatabase : public RequestFixture {
protected:
    // The table is made once for the suite, which works because the tests only read it. The times
    // lie on both sides of the day limits: 23:59 on 31.01., then midnight of 01.02. and of 01.03.
    // Row 6 has nulls in every column but its text.
    static void SetUpTestSuite()
    {
        createDatabase(
            "CREATE TABLE t (id integer, txt varchar(40), num numeric(10,2), ts timestamp(0), flag varchar(1));"
            "INSERT INTO t VALUES (1, 'O''Brien', 5, '31.01.2011 23:59', 'J'),"
            " (2, 'a::b', 7.5, '01.02.2011 00:00', 'N'), (3, 'x'' or 1=1', 50, '28.02.2011 15:00', 'J'),"
            " (4, '1) or (1=1', 5.5, '01.03.2011 00:00', 'N'), (5, 'M' || chr(252) || 'ller', 12, '15.02.2011 08:00', "
            "NULL), (6, 'C:\\Daten\\', NULL, NULL, NULL);");
    }
    // The statements' macros are expanded as in a plug-in call.
    void SetUp() override
    {
        RequestFixture::SetUp();
        // The hooks found here are kept, because TearDown must put them back before the base class
        // ends its own set-up.
        previousHooks = installMacroHooks();
    }
    void TearDown() override
    {
        installDataRequestHooks(previousHooks);
        RequestFixture::TearDown();
    }
    // The ids of the rows the model's condition selects, in order.
    QString selected(const TFilterModel &model)
    {
        QVariant value;
        // The condition is appended straight after WHERE, so the model needs at least one active
        // condition. string_agg over no rows is null, which comes back as an empty string and
        // means that nothing was selected.
        GetSqlValueEx(conn.get(), nullptr,
            QStringLiteral("SELECT string_agg(CAST(id AS text), ',' ORDER BY id) FROM t WHERE ")
                + model.getCompleteSqltext(),
            value, QString());
        EXPECT_TRUE(sqlErrors.isEmpty()) << (sqlErrors.isEmpty() ? "" : sqlErrors.first().text.toStdString());
        // Cleared so that an error of one statement is not reported again for the next.
        sqlErrors.clear();
        return value.toString();
    }
    // The model lives only for this call, so callers hand the criterion over with release() and
    // must not use it afterwards.
    QString selected(TFilterCriteria *criteria)
    {
        TFilterModel model(QStringLiteral("m"));
        model.addFilterCriteria(criteria);
        return selected(model);
    }
    // Sets the items but not FValue, which is enough for a column condition. A criterion with own
    // SQL that uses ::value:: needs FValue as well.
    static std::unique_ptr<TStringFilterCriteria> onColumn(const char *column, const char *values, bool like = true)
    {
        auto criteria
            = std::make_unique<TStringFilterCriteria>(QStringLiteral("n"), QLatin1String(column), QStringLiteral("t"));
        criteria->FUseLikeStatement = like;
        criteria->setValues(QString::fromUtf8(values), QStringLiteral(";"));
        return criteria;
    }

    DataRequestHooks previousHooks;
};

TEST_F(FilterModelOnDatabase, EnteredTextsSelectTheirOwnRowsOnly)
{
    const struct {
        // The numeric column has two decimals, so as text the value 5 is 5.00. Entering 5 without
        // LIKE finds nothing, 5.00 finds row 1, and 5* finds 5.00, 50.00 and 5.50.
        const char *column;
        const char *values;
        bool like;
        const char *ids;
    } cases[] = {
        { "txt", "O'Brien", true, "1" },
        { "txt", "a::b", true, "2" },
        { "txt", "x' or 1=1", true, "3" },
        { "txt", "1) or (1=1", false, "4" },
        { "txt", "mül*", true, "5" },
        { "txt", "?::*;o'*", true, "1,2" },
        { "num", "5", false, "" },
        { "num", "5.00", false, "1" },
        { "num", "5*", true, "1,3,4" },
        { "ts", "2011-02-28*", true, "3" },
        { "txt", "c:\\daten\\", true, "6" },
        { "txt", "c:\\d*", true, "6" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(selected(onColumn(c.column, c.values, c.like).release()), QString::fromUtf8(c.ids)) << c.values;
}

TEST_F(FilterModelOnDatabase, CasesComparesAndDatesSelectTheirRows)
{
    auto flag = std::make_unique<TCaseFilterCriteria>(
        QStringLiteral("f"), QStringLiteral("flag"), QStringLiteral("t"), false, false);
    flag->addCase(QStringLiteral("f"), QStringLiteral("N"), QString(), QString());
    flag->addCase(QStringLiteral("f"), QStringLiteral("J"), QString(), QString());
    // Case 1 is the value J. The rows whose flag is null match neither case.
    flag->setActiveCase(1);
    EXPECT_EQ(selected(flag.release()), QStringLiteral("1,3"));

    auto number
        = std::make_unique<TCompareFilterCriteria>(QStringLiteral("n"), QStringLiteral("num"), QStringLiteral("t"));
    number->FOperator = QStringLiteral(">=");
    number->FValue = QStringLiteral("7.5");
    // The comparison is numeric, so 12 and 50 count as greater than 7.5, which a comparison as
    // text would get wrong.
    EXPECT_EQ(selected(number.release()), QStringLiteral("2,3,5"));

    const auto dates = [](TDateTime begin, TDateTime end, bool single) {
        auto criteria
            = std::make_unique<TDateFilterCriteria>(QStringLiteral("d"), QStringLiteral("ts"), QStringLiteral("t"));
        criteria->FValueDateBegin = begin;
        criteria->FValueDateEnd = end;
        criteria->FSingleDate = single;
        return criteria.release();
    };
    // Row 2 at midnight of the first day is in, as is row 3 at 15:00 on the last. Row 4, at
    // midnight of 01.03., is out.
    EXPECT_EQ(selected(dates(d(1, 2, 2011), d(28, 2, 2011), false)), QStringLiteral("2,3,5"));
    EXPECT_EQ(selected(dates(d(28, 2, 2011), 0, true)), QStringLiteral("3"));
    // An open begin with the end 31.01. finds row 1 at 23:59, but not row 2 one minute later.
    EXPECT_EQ(selected(dates(0, d(31, 1, 2011), false)), QStringLiteral("1"));
}

TEST_F(FilterModelOnDatabase, AModelOfSeveralCriteriaSelectsWhatAllAllow)
{
    TFilterModel model(QStringLiteral("m"));
    model.addFilterCriteria(onColumn("txt", "Müller;a::b;x' or 1=1").release());
    auto own = onColumn("txt", "");
    // FValue is set while the item list is empty. Its own SQL stays unused in that state, so the
    // first criterion alone decides.
    own->FValue = QStringLiteral("1=1");
    own->FSqlText = QStringLiteral("t.flag = 'N'") + CRLF + QStringLiteral("and t.txt <> ::#n.value::");
    model.addFilterCriteria(own.release());
    // No items: the own SQL gives no condition.
    EXPECT_EQ(selected(model), QStringLiteral("2,3,5"));
    auto *second = static_cast<TStringFilterCriteria *>(model.getFilterCriteria(1));
    second->setValues(QStringLiteral("x' or 1=1"), QStringLiteral(";"));
    second->FValue = QStringLiteral("x' or 1=1");
    // Own SQL compares the bare column, so the value has to keep its case; in upper case it would
    // differ from every stored text and exclude nothing.
    second->FCaseSensitive = true;
    // The names leave rows 2, 3 and 5, and the flag N leaves only row 2 of them. Its text differs
    // from the excluded value.
    EXPECT_EQ(selected(model), QStringLiteral("2"));
    // The placeholder follows FValue and not the items, which still hold the earlier text. Now row
    // 2 itself is excluded and nothing remains.
    second->FValue = QStringLiteral("a::b");
    EXPECT_EQ(selected(model), QString());
}
