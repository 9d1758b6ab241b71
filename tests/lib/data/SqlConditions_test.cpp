// Date literals and range conditions as texts, and the bound field-value condition run on the real cluster with
// hostile values.
#include "lib/data/SqlConditions.h"

#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/dataset/Field.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

// The upper bound depends on whether it carries a time. 31.03.2026 at midnight means the whole day
// and becomes "< 01.04.2026"; with 12:30 it becomes "<=" at that very moment. 31.12.2026 rolls
// over into "< 01.01.2027".
TEST(SqlConditions, DateRangeConditionTakesTheWholeDayOrTheTimeGiven)
{
    struct Case {
        TDateTime from;
        TDateTime to;
        bool sqlServer;
        const char *condition;
    };
    const TDateTime march1 = encodeDateTime(2026, 3, 1);
    const TDateTime march31 = encodeDateTime(2026, 3, 31);
    const TDateTime march31Noon = encodeDateTime(2026, 3, 31, 12, 30);
    const TDateTime march1Eight = encodeDateTime(2026, 3, 1, 8, 0, 5);
    // A date of 0 leaves its side of the range open, so one bound gives a single comparison
    // without brackets and two zeros give an empty text. The server flag changes how a time is
    // converted: to_date for Oracle, convert with style 104 for SQL Server.
    const Case cases[] = {
        { march1, march31, false, " (F >= '01.03.2026') and (F < '01.04.2026') " },
        { march1, march31Noon, false,
            " (F >= '01.03.2026') and (F <= to_date( '31.03.2026 12:30:00', 'dd.mm.yyyy hh24:mi:ss')) " },
        { march1Eight, 0, false, "F >= to_date( '01.03.2026 08:00:05', 'dd.mm.yyyy hh24:mi:ss')" },
        { 0, encodeDateTime(2026, 12, 31), false, "F < '01.01.2027'" },
        { 0, march31Noon, true, "F <= convert( datetime, '31.03.2026 12:30:00', 104)" },
        { 0, 0, false, "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(DateRangeCondition(nullptr, QStringLiteral("F"), c.sqlServer, c.from, c.to),
            QString::fromLatin1(c.condition));
}

// The field name goes into the condition as it stands, so anything but an identifier has to raise
// instead of becoming part of the SQL.
TEST(SqlConditions, DateRangeConditionRefusesAFieldThatIsNoIdentifier)
{
    EXPECT_THROW(
        DateRangeCondition(nullptr, QStringLiteral("1=1 or d"), false, encodeDateTime(2026, 3, 1), 0), EovkException);
}

// The flag asks for the quotes. DateStr drops a time of day, here 17:05, while DateTimeStrSql
// drops it at midnight.
TEST(SqlConditions, DateTextsInTheGermanFormTheMidnightWithoutTime)
{
    EXPECT_EQ(DateStr(nullptr, false, encodeDateTime(2026, 3, 1, 17, 5)), "01.03.2026");
    EXPECT_EQ(DateStr(nullptr, true, encodeDateTime(2026, 3, 1)), "'01.03.2026'");
    EXPECT_EQ(DateTimeStrSql(nullptr, true, encodeDateTime(2026, 3, 1, 17, 5, 9)), "'01.03.2026 17:05:09'");
    EXPECT_EQ(DateTimeStrSql(nullptr, false, encodeDateTime(2026, 3, 1)), "01.03.2026");
}

class FieldValueConditionOnDb : public RequestFixture {
protected:
    // Runs once for the whole suite, so the tests share this table and must leave its rows as they
    // are.
    static void SetUpTestSuite()
    {
        // Each code would change a statement if it were pasted into it: row 1 holds x' or '1'='1,
        // row 2 looks like a placeholder, row 3 has a semicolon and a comment start.
        createDatabase("CREATE TABLE t_fvc (id integer, code varchar(40));"
                       "INSERT INTO t_fvc VALUES (1, 'x'' or ''1''=''1'), (2, '::ZZZ::'), (3, 'a;b -- c'), (4, 'n');");
    }
    // The ids of t_fvc under the condition with its value bound.
    QString idsWhere(const QString &Condition, const QString &Value)
    {
        // A data source of its own, because the caller is still stepping through the rows of
        // another one.
        std::unique_ptr<TovkDatasource> ds = newThrowAwayDataSource(conn.get());
        // The value goes in as a separate argument, closed by character 2, and not as part of the
        // statement text. EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_EQ(data_request(conn.get(), ds.get(), QStringLiteral("select id from t_fvc where ") + Condition,
                      QString(), Value + QChar(2), true),
            0);
        QStringList ids;
        for (ds->DataSet()->First(); !ds->DataSet()->Eof(); ds->DataSet()->Next())
            ids << ds->DataSet()->Fields(0)->AsString();
        return ids.join(u';');
    }
};

TEST_F(FieldValueConditionOnDb, ComparesWithAPlaceholderAndHandsTheValueToBind)
{
    std::unique_ptr<TovkDatasource> source = newThrowAwayDataSource(conn.get());
    ASSERT_EQ(data_request(conn.get(), source.get(), QStringLiteral("select id, code from t_fvc order by id"),
                  QString(), QString(), true),
        0);
    TDataSet *rows = source->DataSet();
    // For every row the condition built from its own field must find that row and no other. Row 1
    // would yield several ids if its quotes took effect.
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString id = rows->FieldByName(QStringLiteral("ID"))->AsString();
        QString value;
        const QString byCode = FieldValueCondition(rows->FieldByName(QStringLiteral("CODE")), value);
        EXPECT_EQ(byCode, "CODE = :CODE");
        EXPECT_EQ(idsWhere(byCode, value), id) << value.toStdString();
        const QString byId = FieldValueCondition(rows->FieldByName(QStringLiteral("ID")), value);
        EXPECT_EQ(value, id);
        EXPECT_EQ(idsWhere(byId, value), id);
    }
    // Without a field both results are empty; the old value must not survive and be bound to the
    // next statement.
    QString value = QStringLiteral("alt");
    EXPECT_EQ(FieldValueCondition(nullptr, value), "");
    EXPECT_EQ(value, "");
}

} // namespace
