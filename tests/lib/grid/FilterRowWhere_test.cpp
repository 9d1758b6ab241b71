// The condition of a filter row: the text table of the cell kinds, the cells that cannot be read, and the conditions
// run on the real cluster, both as SQL and as the data-set filter of a data source, selecting the expected rows.
#include "lib/grid/FilterRowWhere.h"

#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/FilterExpression.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

#include <QLocale>
#include <QScopeGuard>

namespace {

// The names are upper case because CaseFields looks them up that way. In SQL they stand unquoted,
// so case does not matter there and NAME finds the column name of t_fr. TAG has no column in t_fr,
// so it can only serve the text cases.
const QString NAME = QStringLiteral("NAME");
const QString ANZAHL = QStringLiteral("ANZAHL");
const QString BETRAG = QStringLiteral("BETRAG");
const QString DATUM = QStringLiteral("DATUM");
const QString TAG = QStringLiteral("TAG");

// Builds a cell the way the row would hand it over, with the type taken from the field name so
// that a case cannot pair a field with the wrong type. The lookup is exact: a name missing from
// the table silently gets the zero value of TFieldType, so a new field needs an entry here and in
// CaseFields.
FilterRowCell cell(const QString &field, const QString &text, bool checkBox = false)
{
    static const QHash<QString, TFieldType> types { { NAME, TFieldType::ftWideString },
        { ANZAHL, TFieldType::ftInteger }, { BETRAG, TFieldType::ftFloat }, { DATUM, TFieldType::ftDateTime },
        { TAG, TFieldType::ftDate } };
    return { field, text, types.value(field), checkBox };
}

// The fields of the cases for the filter language.
class CaseFields : public FilterFields {
public:
    // Upper-casing the argument makes the lookup ignore case, which works only while the stored
    // names are upper case. An unknown name gives -1.
    int fieldIndex(const QString &name) const override { return m_names.indexOf(name.toUpper()); }
    // Asks cell() for the type, so the parser and the condition builder see the same type for a
    // field. The index must come from a successful fieldIndex(), since at() does not accept -1.
    TFieldType fieldType(int index) const override { return cell(m_names.at(index), QString()).MasterType; }

private:
    QStringList m_names { NAME, ANZAHL, BETRAG, DATUM, TAG };
};

// The expected text is compared character by character, so the doubled and trailing blanks in the
// cases count.
struct WhereCase {
    const char *title;
    QList<FilterRowCell> cells;
    QString where;
};

// The information expected for each unreadable number, whatever was typed; its lines end in CRLF.
QString numberInformation()
{
    return QStringLiteral("Falsches Zahlenformat:\r\n>=9999\r\n<=9999\r\n>9999\r\n<9999\r\n9999");
}

} // namespace

TEST(FilterRowWhere, eachCellKindGivesItsCondition)
{
    // A single word is anchored at the start, so Mei*er becomes 'Mei%er%', while several words are
    // each looked for anywhere. The split comes before the reading of the minus: in the text
    // ending in --, the last word is --, its first minus negates and the second stays as the
    // pattern '%-%'. A decimal is matched within a millionth either way, 1,5 giving 1.499999 to
    // 1.500001. Periods are half-open, so .12.2020 runs from 01.12.2020 to before 01.01.2021;
    // where the next start would be in year 10000, the upper bound is left out.
    const QList<WhereCase> cases {
        { "one word matches texts beginning with it", { cell(NAME, QStringLiteral("Mei*er")) },
            QStringLiteral("(NAME like 'Mei%er%'  )") },
        { "a leading wildcard matches containing or beginning", { cell(NAME, QStringLiteral("*abc")) },
            QStringLiteral("(NAME like '%abc%'  OR NAME like 'abc%'  )") },
        { "several words each contained, minus negates", { cell(NAME, QStringLiteral("-abc def")) },
            QStringLiteral(" not(NAME like '%abc%'  ) AND (NAME like '%def%'  )") },
        { "(leer) in any case", { cell(NAME, QStringLiteral(" (Leer) ")) },
            QStringLiteral("(NAME = '' OR NAME IS NULL ) ") },
        { "a quote is doubled", { cell(NAME, QStringLiteral("O'Brien")) },
            QStringLiteral("(NAME like 'O''Brien%'  )") },
        { "double quotes hold words together", { cell(NAME, QStringLiteral("\"Fa. Meier\"")) },
            QStringLiteral("(NAME like 'Fa. Meier%'  )") },
        { "? is one character, runs of # % * any", { cell(NAME, QStringLiteral("M?i#%*r")) },
            QStringLiteral("(NAME like 'M_i%r%'  )") },
        { "a leading plus goes", { cell(NAME, QStringLiteral("+abc")) }, QStringLiteral("(NAME like 'abc%'  )") },
        { "hostile input stays a literal", { cell(NAME, QStringLiteral("'; drop table x; --")) },
            QStringLiteral("(NAME like '%'';%'  ) AND (NAME like '%drop%'  ) AND (NAME like '%table%'  ) AND "
                           "(NAME like '%x;%'  ) AND  not(NAME like '%-%'  )") },
        { "integer comparison", { cell(ANZAHL, QStringLiteral(">=10")) }, QStringLiteral("ANZAHL >= 10") },
        { "integer equal, blanks removed", { cell(ANZAHL, QStringLiteral(" 1 0 ")) }, QStringLiteral("ANZAHL = 10") },
        { "a leading plus on a number goes", { cell(ANZAHL, QStringLiteral("+7")) }, QStringLiteral("ANZAHL = 7") },
        { "decimal comma gives the range with a point", { cell(BETRAG, QStringLiteral("1,5")) },
            QStringLiteral("( BETRAG > 1.499999 AND BETRAG < 1.500001 )") },
        { "decimal point likewise", { cell(BETRAG, QStringLiteral("1.5")) },
            QStringLiteral("( BETRAG > 1.499999 AND BETRAG < 1.500001 )") },
        { "an integer text on a float field is a range", { cell(BETRAG, QStringLiteral("10")) },
            QStringLiteral("( BETRAG > 9.999999 AND BETRAG < 10.000001 )") },
        { "a decimal on an integer field is a range", { cell(ANZAHL, QStringLiteral("1,5")) },
            QStringLiteral("( ANZAHL > 1.499999 AND ANZAHL < 1.500001 )") },
        { "comparison with a negative decimal", { cell(BETRAG, QStringLiteral("<=-2,25")) },
            QStringLiteral("BETRAG <= -2.25") },
        { "comparison with a bare fraction", { cell(BETRAG, QStringLiteral("<,5")) }, QStringLiteral("BETRAG < 0.5") },
        { "year up to the next first of January", { cell(DATUM, QStringLiteral(".2020")) },
            QStringLiteral("(DATUM >= '01.01.2020 00:00:00' and DATUM < '01.01.2021 00:00:00' ) ") },
        { "month up to the next first of the month", { cell(DATUM, QStringLiteral(".12.2020")) },
            QStringLiteral("(DATUM >= '01.12.2020' and DATUM < '01.01.2021' ) ") },
        { "February of a leap year", { cell(DATUM, QStringLiteral(". 02.2024")) },
            QStringLiteral("(DATUM >= '01.02.2024' and DATUM < '01.03.2024' ) ") },
        { "a day on a date-time field is the whole day", { cell(DATUM, QStringLiteral("31.12.2020")) },
            QStringLiteral("DATUM >= '31.12.2020' AND DATUM < '01.01.2021'") },
        { "a day on a date field is equal", { cell(TAG, QStringLiteral("31.12.2020")) },
            QStringLiteral("TAG = '31.12.2020'") },
        { "the last year of the calendar has no next one", { cell(DATUM, QStringLiteral(".9999")) },
            QStringLiteral("(DATUM >= '01.01.9999 00:00:00' ) ") },
        { "nor its last month", { cell(DATUM, QStringLiteral(".12.9999")) },
            QStringLiteral("(DATUM >= '01.12.9999' ) ") },
        { "nor its last day", { cell(DATUM, QStringLiteral("31.12.9999")) }, QStringLiteral("DATUM >= '31.12.9999'") },
        { "the day before it has", { cell(DATUM, QStringLiteral("30.12.9999")) },
            QStringLiteral("DATUM >= '30.12.9999' AND DATUM < '31.12.9999'") },
        { "cells joined by AND", { cell(ANZAHL, QStringLiteral("10")), cell(NAME, QStringLiteral("abc")) },
            QStringLiteral("ANZAHL = 10 AND (NAME like 'abc%'  )") },
        { "a day joins what came before in brackets",
            { cell(NAME, QStringLiteral("abc")), cell(DATUM, QStringLiteral("31.12.2020")) },
            QStringLiteral("((NAME like 'abc%'  )) ") + CRLF
                + QStringLiteral(" and (DATUM >= '31.12.2020' AND DATUM < '01.01.2021')") },
        { "blank cells give nothing", { cell(NAME, QStringLiteral("  ")), cell(ANZAHL, QString()) }, QString() },
        { "check box checked", { cell(ANZAHL, QStringLiteral("1"), true) }, QStringLiteral("ANZAHL = 1") },
        { "check box unchecked", { cell(ANZAHL, QStringLiteral("0"), true) }, QStringLiteral("ANZAHL = 0") },
    };
    const CaseFields fields;
    // Numbers are written the same whatever the process's number format.
    const QLocale previous;
    // German writes a decimal comma, so a number formatted through the default locale would show
    // up as 1,499999 and fail the comparison. The previous locale has to be read before this call,
    // because a default-constructed QLocale copies the current default.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The default locale belongs to the whole process, so it is put back on every way out of the
    // test, or later tests would run in German. The guard is destroyed before previous, which it
    // holds by reference.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(previous); });
    for (const WhereCase &c : cases) {
        SCOPED_TRACE(c.title);
        const FilterRowCondition condition = filterRowCondition(c.cells);
        // Blank cells count as valid too: no condition is not the same as an unreadable one.
        EXPECT_TRUE(condition.isValid());
        EXPECT_EQ(condition.Where, c.where);
        // Blank cells give an empty text, which leaves nothing to parse. Every other condition
        // must also be accepted by the filter language, because the same text serves as SQL and as
        // a data-set filter.
        if (!c.where.isEmpty()) {
            EXPECT_NO_THROW(FilterExpression::parse(condition.Where, fields, true));
        }
    }
}

// One bad cell discards the conditions of the good ones, whether they stand before it or after it.
// Otherwise the row would filter by only part of what was typed.
TEST(FilterRowWhere, aCellThatCannotBeReadMakesTheWholeRowInvalid)
{
    // Dates fail in two ways. 12.13.2020 and .13.2020 have an accepted form but name no real date,
    // so the message repeats the input. 2020 without its leading point has none of the accepted
    // forms, so the message lists them.
    const struct {
        const char *title;
        QList<FilterRowCell> cells;
        QString field;
        QString information;
    } cases[] {
        { "text on a number, after a good cell",
            { cell(NAME, QStringLiteral("x")), cell(ANZAHL, QStringLiteral("abc")) }, ANZAHL, numberInformation() },
        { "comparison without a number", { cell(ANZAHL, QStringLiteral(">=x")) }, ANZAHL, numberInformation() },
        { "two decimal commas", { cell(BETRAG, QStringLiteral("1,2,3")) }, BETRAG, numberInformation() },
        { "no such day", { cell(DATUM, QStringLiteral("12.13.2020")) }, DATUM,
            QStringLiteral("Die Eingabe kann nicht in ein Datum umgewandelt werden: 12.13.2020") },
        { "no such month", { cell(DATUM, QStringLiteral(".13.2020")) }, DATUM,
            QStringLiteral("Die Eingabe kann nicht in ein Datum umgewandelt werden: .13.2020") },
        { "no date form", { cell(DATUM, QStringLiteral("2020")), cell(NAME, QStringLiteral("x")) }, DATUM,
            QStringLiteral("Falsches Datumsformat:\r\n99.99.9999\r\n.99.9999\r\n.9999") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const FilterRowCondition condition = filterRowCondition(c.cells);
        EXPECT_FALSE(condition.isValid());
        // The field named is that of the unreadable cell, not simply the first cell: in the first
        // case NAME is fine and ANZAHL is reported.
        EXPECT_EQ(condition.InvalidField, c.field);
        EXPECT_EQ(condition.Information, c.information);
        EXPECT_TRUE(condition.Where.isEmpty());
    }
}

TEST(FilterRowWhere, aGrayedCheckBoxFiltersNothingYetKeepsItsSearchText)
{
    // The text 2 stands for the grayed state here, against 1 for checked and 0 for unchecked.
    // Without the check box flag the same text would be an ordinary number to compare with.
    const FilterRowCondition condition
        = filterRowCondition({ cell(NAME, QStringLiteral("abc")), cell(ANZAHL, QStringLiteral("2"), true) });
    EXPECT_EQ(condition.Where, QStringLiteral("(NAME like 'abc%'  )"));
    // The two lists run in parallel, so the text at a position belongs to the field at that
    // position. The grayed cell must appear in both although it adds nothing to Where.
    EXPECT_EQ(condition.SuchFelder, (QStringList { NAME, ANZAHL }));
    EXPECT_EQ(condition.SuchTexte, (QStringList { QStringLiteral("abc"), QStringLiteral("2") }));
}

TEST(FilterRowWhere, aLongSecondPatternIsCutBeforeItsQuotesAreDoubled)
{
    // The quote falls on the 255th character of the second pattern.
    const QString word = u'*' + QString(254, u'a') + QStringLiteral("'b");
    const FilterRowCondition condition = filterRowCondition({ cell(NAME, word) });
    // Looks only for the second pattern, the one for texts beginning with the word; the containing
    // pattern before it is not compared.
    EXPECT_TRUE(
        condition.Where.contains(QStringLiteral(" OR NAME like '") + QString(254, u'a') + QStringLiteral("''%'")));
    // Parsing the whole condition shows that the literals are closed in both patterns.
    EXPECT_NO_THROW(FilterExpression::parse(condition.Where, CaseFields(), true));
}

TEST(FilterRowWhere, BuildNumberConditionReadsTheMasterField)
{
    // Name and data type are all this field is given; it belongs to no data set.
    TField field;
    field.setFieldName(ANZAHL);
    field.setDataType(TFieldType::ftInteger);
    QString condition;
    EXPECT_TRUE(BuildNumberCondition(&field, QStringLiteral("-12"), condition));
    EXPECT_EQ(condition, QStringLiteral("ANZAHL = -12"));
    // Trailing letters make the whole text unreadable; the leading 12 is not taken as a number. A
    // null field is likewise answered with false.
    EXPECT_FALSE(BuildNumberCondition(&field, QStringLiteral("12a"), condition));
    EXPECT_FALSE(BuildNumberCondition(nullptr, QStringLiteral("12"), condition));
}

// --- On the cluster ------------------------------------------------------------------------------------------------

class FilterRowWhereOnDatabase : public RequestFixture {
protected:
    // Runs once for the suite, so the tests share these rows and must not change them.
    static void SetUpTestSuite()
    {
        // The rows sit on the edges of the conditions. Row 2 is the first moment of 31.12.2020 and
        // row 3 the first moment after that day; row 5 ends one second before 2020. Row 4 with
        // 1.49 lies just outside the range for 1,5. Row 5 also has the NULL name for (leer), and
        // rows 8 and 9 need the periods without an upper bound. Table x exists so that the text of
        // row 6 names a real table.
        createDatabase("CREATE TABLE t_fr (id integer PRIMARY KEY, name varchar(40), betrag numeric(10,2),"
                       " anzahl integer, datum timestamp(0));"
                       "CREATE TABLE x (id integer);"
                       "INSERT INTO t_fr VALUES (1, 'Meier', 1.50, 10, '2020-12-31 15:00'),"
                       " (2, 'Meiser', 2.00, 5, '2020-12-31 00:00'), (3, 'O''Brien', -2.25, 20, '2021-01-01 00:00'),"
                       " (4, 'Fa. Meier', 1.49, 10, '2020-06-15 12:00'), (5, NULL, 0, NULL, '2019-12-31 23:59:59'),"
                       " (6, '''; drop table x; --', 1.5, 7, '2020-02-29 10:00'),"
                       " (7, 'abcdef', 3, 7, '2020-01-01 00:00'), (8, 'Ende', 9, 1, '9999-01-01 00:00'),"
                       " (9, 'Schluss', 8, 2, '9999-12-31 15:00');");
    }
    void SetUp() override
    {
        // The base goes first because the connection it provides is used below.
        RequestFixture::SetUp();
        ds.setName(QStringLiteral("dsFilterRow"));
        ds.setConnection(conn.get());
        ds.SetDataMode(dm_Default);
        // A fatal check, so no test body runs on a data source that failed to load. The order by
        // id is needed as well: filteredIds() lists the rows as they come and is compared with an
        // ordered list.
        ASSERT_EQ(
            data_request(conn.get(), &ds, QStringLiteral("select * from t_fr order by id"), QString(), QString(), true),
            0);
    }
    // Lists the matching ids on the server, in the same comma-separated form as filteredIds().
    // string_agg gives NULL when no row matches, which the cases expect as an empty text.
    QString sqlIds(const QString &where) const
    {
        return db->scalar(
            QStringLiteral("SELECT string_agg(CAST(id AS text), ',' ORDER BY id) FROM t_fr WHERE ") + where);
    }
    // Applies the condition to the rows already loaded and lists what remains visible. The filter
    // is added under the id ROW and removed under the same id, so that one case does not narrow
    // the next.
    QString filteredIds(const QString &where)
    {
        // A non-fatal check, because the fatal ones return without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(ds.AddFilter(where, true, QStringLiteral("Filterzeile"), false, fo_FilterZeile, QString(), QString(),
                      nullptr, nullptr, QStringLiteral("ROW")),
            0);
        QStringList ids;
        TDataSet *data = ds.DataSet();
        // Starts from the first row explicitly, so the result does not depend on where the
        // previous pass left the cursor.
        for (data->First(); !data->Eof(); data->Next())
            ids << data->FieldByName(QStringLiteral("id"))->AsString();
        ds.DelFilterByID(QStringLiteral("ROW"));
        return ids.join(u',');
    }

    TovkDatasource ds;
};

// Each condition is run both ways against one expected list, so a difference between the server
// and the data-set filter shows up as a failure of just one of the two checks.
TEST_F(FilterRowWhereOnDatabase, eachConditionSelectsTheExpectedRowsInSqlAndAsDataSetFilter)
{
    // Mei*er finds Meier and Meiser but not Fa. Meier, which only *Meier reaches. The drop table
    // text finds row 6 when double quotes hold it together. Without them its last word excludes
    // names containing a minus, row 6 among them, so nothing is left. The NULL anzahl of row 5
    // meets no comparison.
    const struct {
        QList<FilterRowCell> cells;
        QString ids;
    } cases[] {
        { { cell(NAME, QStringLiteral("Mei*er")) }, QStringLiteral("1,2") },
        { { cell(NAME, QStringLiteral("*Meier")) }, QStringLiteral("1,4") },
        { { cell(NAME, QStringLiteral("O'Brien")) }, QStringLiteral("3") },
        { { cell(NAME, QStringLiteral("(leer)")) }, QStringLiteral("5") },
        { { cell(NAME, QStringLiteral("abc def")) }, QStringLiteral("7") },
        { { cell(NAME, QStringLiteral("\"'; drop table x; --\"")) }, QStringLiteral("6") },
        { { cell(NAME, QStringLiteral("'; drop table x; --")) }, QString() },
        { { cell(BETRAG, QStringLiteral("1,5")) }, QStringLiteral("1,6") },
        { { cell(BETRAG, QStringLiteral("<=-2")) }, QStringLiteral("3") },
        { { cell(ANZAHL, QStringLiteral(">=10")) }, QStringLiteral("1,3,4") },
        { { cell(ANZAHL, QStringLiteral("10")) }, QStringLiteral("1,4") },
        { { cell(DATUM, QStringLiteral("31.12.2020")) }, QStringLiteral("1,2") },
        { { cell(DATUM, QStringLiteral(".12.2020")) }, QStringLiteral("1,2") },
        { { cell(DATUM, QStringLiteral(".2020")) }, QStringLiteral("1,2,4,6,7") },
        { { cell(DATUM, QStringLiteral(".02.2020")) }, QStringLiteral("6") },
        { { cell(DATUM, QStringLiteral(".9999")) }, QStringLiteral("8,9") },
        { { cell(DATUM, QStringLiteral(".12.9999")) }, QStringLiteral("9") },
        { { cell(DATUM, QStringLiteral("31.12.9999")) }, QStringLiteral("9") },
        { { cell(DATUM, QStringLiteral("01.01.9999")) }, QStringLiteral("8") },
        { { cell(NAME, QStringLiteral("Mei*")), cell(ANZAHL, QStringLiteral("10")) }, QStringLiteral("1") },
        { { cell(NAME, QStringLiteral("Mei*")), cell(DATUM, QStringLiteral("31.12.2020")) }, QStringLiteral("1,2") },
    };
    for (const auto &c : cases) {
        const FilterRowCondition condition = filterRowCondition(c.cells);
        // Set before the checks, so that a failure shows the generated condition; these cases have
        // no titles.
        SCOPED_TRACE(condition.Where.toStdString());
        // Fatal, because an invalid row has an empty condition and the SQL below would end after
        // WHERE.
        ASSERT_TRUE(condition.isValid());
        EXPECT_EQ(sqlIds(condition.Where), c.ids);
        EXPECT_EQ(filteredIds(condition.Where), c.ids);
    }
    // Table x never gets rows, so 0 means that it still exists and can be read after all the
    // conditions have run.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM x")), QStringLiteral("0"));
    // Backs up the case that expects no rows, where an empty list alone says little about whether
    // the statement ran.
    EXPECT_TRUE(sqlErrors.isEmpty());
}
