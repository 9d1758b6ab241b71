// Rows read lazily from the query's result: every type reads back as the eager conversion of every cell reads
// it (values, NULLs, texts, display texts; in one result, in batches, through a provider to a client data set), and
// editing, sorting, filtering and indexes work on rows that still live in the result.
#include "platform/core/Exception.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetProvider.h"
#include "platform/dataset/FieldValue.h"
#include "platform/dataset/StdFields.h"
#include "platform/odac/OraCursor.h"
#include "platform/odac/OraQuery.h"
#include "platform/odac/OraRowSource.h"
#include "platform/odac/OraSession.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <span>
#include <vector>

namespace {

constexpr int TypeRows = 10000;

// Every type the data sets map, with NULL, '', umlauts, the euro sign, NUMBER(15,2) at its ends, more than 15
// digits, dates in the skipped and the repeated hour of the clock-change nights, BC and infinite dates, bytea and
// CLOB. Each column cycles through its cases at a length of its own, so that the rows mix them.
const char *const TypesTable
    = "CREATE DOMAIN clob AS text;"
      "CREATE TABLE lazy_types (id integer PRIMARY KEY, t varchar(40), c clob, n numeric(15,2), "
      "  big numeric(30,4), whole numeric(25,0), i bigint, s smallint, k numeric(10,0), f float8, d timestamp(0), "
      "  dt date, b bytea, flag boolean, tm time(0), fix char(3));"
      "INSERT INTO lazy_types SELECT i,"
      "  (ARRAY[NULL, '', 'Grüße aus Köln', '€ 5,00 für Ä', 'Zeile ' || i])[i % 5 + 1],"
      "  CASE WHEN i % 7 = 0 THEN NULL ELSE repeat('Text ' || i || E'\\r\\n', i % 4) || 'ÄÖÜß€' END,"
      "  (ARRAY[9999999999999.99, -9999999999999.99, 0.01, -0.01, 0, 0.10, 1234.50, NULL, i * 0.25,"
      "    1000000000000])[i % 10 + 1],"
      "  (ARRAY[12345678901234567.8901, 0.0001, 0.00001, 0.00012345, 123.4560, 100000000000000, 1000000000000000,"
      "    -99999999999999.9, 999999999999999.1, NULL, 0.5])[i % 11 + 1],"
      "  (ARRAY[1234567890123456789012345, 0, -1, NULL])[i % 4 + 1],"
      "  (ARRAY[9223372036854775807, -9223372036854775808, 0, NULL, i * CAST(1000000007 AS bigint)])[i % 5 + 1],"
      "  (ARRAY[32767, -32768, 0, NULL])[i % 4 + 1],"
      "  (ARRAY[2147483647, -2147483648, 9999999999, NULL])[i % 4 + 1],"
      "  CAST((ARRAY['NaN', 'Infinity', '-Infinity', '-0', '0.1', '1e-05', '0.0001', '123456789012345678', '1.5',"
      "    '2.5e15', '123456789012345', NULL, '-7.25'])[i % 13 + 1] AS float8),"
      "  (ARRAY[timestamp '2024-03-31 02:30:00', '2024-10-27 02:30:00', '2024-10-27 00:00:00',"
      "    '2023-03-26 02:00:00', '1899-12-30 00:00:00', '0001-01-01 12:00:00', '9999-12-31 23:59:59',"
      "    '0044-03-15 10:00:00 BC', 'infinity', NULL])[i % 10 + 1] + CASE WHEN i % 3 = 0"
      "    THEN i * interval '1 hour 7 minutes 13 seconds' ELSE interval '0' END,"
      "  (ARRAY[date '2024-03-31', '2024-02-29', '0001-01-01', '-infinity', NULL])[i % 5 + 1],"
      "  CASE WHEN i % 6 = 0 THEN NULL WHEN i % 6 = 1 THEN CAST('' AS bytea) ELSE decode(md5(CAST(i AS text)), 'hex') "
      "END,"
      "  (ARRAY[true, false, NULL])[i % 3 + 1],"
      "  (ARRAY[time '02:30:00', '00:00:00', NULL])[i % 3 + 1],"
      "  (ARRAY['ab', 'äöü', NULL])[i % 3 + 1]"
      "  FROM generate_series(1, 10000) i";

// The data set that converts every cell at open, as the data sets did before they kept the result.
class EagerDataSet : public TDataSet {
public:
    EagerDataSet(TOraSession &session, const QString &sql)
        : m_session(session)
        , m_sql(sql)
    {
    }

protected:
    void InternalOpen() override
    {
        OraCursor cursor(&m_session);
        cursor.open(m_session.prepare(m_sql), nullptr, false, 0);
        FieldDefs().Clear();
        for (const OraFieldDesc &f : cursor.fields())
            FieldDefs().Add(f.name, f.type, f.size);
        QList<OraRow> rows;
        while (cursor.fetch(rows)) { }
        for (const OraRow &row : std::as_const(rows))
            AppendRecord(row);
    }

private:
    TOraSession &m_session;
    QString m_sql;
};

bool sameValue(const QVariant &a, const QVariant &b)
{
    return a.typeId() == b.typeId() && a.isNull() == b.isNull() && compareFieldValues(a, b) == 0;
}

// Walks both data sets row by row and compares every field's value, whether it is NULL, and its texts.
void expectSameRows(TDataSet &lazy, TDataSet &eager)
{
    ASSERT_EQ(lazy.FieldCount(), eager.FieldCount());
    int rows = 0;
    int mismatches = 0;
    for (lazy.First(), eager.First(); !eager.Eof() && mismatches < 10; lazy.Next(), eager.Next(), ++rows) {
        for (int c = 0; c < eager.FieldCount(); ++c) {
            const TField *l = lazy.Fields(c);
            const TField *e = eager.Fields(c);
            ASSERT_EQ(l->DataType(), e->DataType()) << e->FieldName().toStdString();
            const QString where = e->FieldName() + QStringLiteral(" of row ") + QString::number(rows + 1);
            if (!sameValue(l->Value(), e->Value()) || l->IsNull() != e->IsNull()) {
                ADD_FAILURE() << where.toStdString() << ": " << ::testing::PrintToString(l->Value()) << " instead of "
                              << ::testing::PrintToString(e->Value());
                ++mismatches;
            }
            if (l->AsString() != e->AsString() || l->DisplayText() != e->DisplayText() || l->Text() != e->Text()) {
                ADD_FAILURE() << where.toStdString() << ": " << ::testing::PrintToString(l->DisplayText())
                              << " instead of " << ::testing::PrintToString(e->DisplayText()) << ", AsString "
                              << ::testing::PrintToString(l->AsString()) << " instead of "
                              << ::testing::PrintToString(e->AsString());
                ++mismatches;
            }
        }
    }
    EXPECT_EQ(rows, TypeRows);
    EXPECT_TRUE(lazy.Eof());
}

class OraRowSourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        db->exec(TypesTable);
        db->exec("CREATE TABLE lazy_edit (id integer PRIMARY KEY, t varchar(20), n numeric(15,2));");
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        db->exec("TRUNCATE lazy_edit;"
                 "INSERT INTO lazy_edit SELECT i, 'Zeile ' || i, i * 1.25 FROM generate_series(1, 5) i");
        session.Server = db->conninfo();
        session.Connect();
        query.Session = &session;
    }

    // The ids of a statement's rows in its order, read straight from the database.
    QList<int> idsOf(const QString &sql)
    {
        QList<int> ids;
        const OraResult result = session.execute(session.prepare(sql), nullptr);
        for (int r = 0; r < result.rowCount(); ++r)
            ids.append(result.textValue(r, 0).toInt());
        return ids;
    }

    QList<int> viewIds(TDataSet &dataSet)
    {
        QList<int> ids;
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
            ids.append(dataSet.FieldByName("ID")->AsInteger());
        return ids;
    }

    static TestDatabase *db;
    TOraSession session;
    TOraQuery query;
};
TestDatabase *OraRowSourceTest::db = nullptr;

const QString TypesSql = QStringLiteral("select * from lazy_types order by id");

TEST_F(OraRowSourceTest, EveryTypeReadsBackAsTheEagerConversionInOneResultAndInBatches)
{
    EagerDataSet eager(session, TypesSql);
    eager.Open();
    struct Case {
        const char *name;
        bool uniDirectional;
    };
    for (const Case c : { Case { "one result", false }, Case { "batches of a held cursor", true } }) {
        SCOPED_TRACE(c.name);
        query.Close();
        query.setSQL(TypesSql);
        query.UniDirectional = c.uniDirectional;
        query.FetchAll = !c.uniDirectional;
        query.FetchRows = 777;
        query.Open();
        query.Last();
        expectSameRows(query, eager);
    }
}

// A column the result does not have reads as no text, as a NULL does.
TEST_F(OraRowSourceTest, AColumnTheResultLacksReadsAsNoText)
{
    OraCursor cursor(&session);
    cursor.open(session.prepare(QStringLiteral("select id, t from lazy_edit order by id")), nullptr, false, 0);
    const TRowSourcePtr rows = cursor.fetchSource();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->text(0, 1, cursor.fields().at(1).type), "Zeile 1");
    for (const int outside : { -1, 2 })
        EXPECT_TRUE(rows->text(0, outside, TFieldType::ftString).isNull()) << outside;
}

// A block of a column's texts reads as each cell's text read alone: NULLs, empty texts, texts in rows of any order,
// columns of other kinds and columns the result lacks.
TEST_F(OraRowSourceTest, ABlockOfTextsReadsAsEachCellAlone)
{
    OraCursor cursor(&session);
    cursor.open(session.prepare(TypesSql), nullptr, false, 0);
    const TRowSourcePtr rows = cursor.fetchSource();
    ASSERT_TRUE(rows);
    std::vector<int> block;
    for (int i = 0; i < 200; ++i)
        block.push_back((i * 37) % rows->rowCount());
    struct Case {
        const char *name;
        int column;
    };
    const Case cases[] = { { "before the first column", -1 }, { "integer", 0 }, { "varchar with NULL and ''", 1 },
        { "clob", 2 }, { "numeric", 3 }, { "char", 15 }, { "past the last column", 16 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::optional<QByteArrayView>> texts(block.size(), QByteArrayView("unset"));
        rows->utf8Texts(c.column, block.data(), block.size(), texts.data());
        for (size_t i = 0; i < block.size(); ++i)
            ASSERT_EQ(texts[i], rows->utf8Text(block[i], c.column)) << "row " << block[i];
    }
    // The varchar column's block holds its NULLs, empty texts and others.
    std::vector<std::optional<QByteArrayView>> texts(block.size());
    rows->utf8Texts(1, block.data(), block.size(), texts.data());
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const auto &t) { return !t; }));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const auto &t) { return t && t->isEmpty(); }));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const auto &t) { return t && *t == "Grüße aus Köln"; }));
}

// The packet shares the provider's result, batches of a held cursor in a sorted view too.
TEST_F(OraRowSourceTest, AClientDataSetSharesTheProvidersResultAndReadsTheSame)
{
    struct Case {
        const char *name;
        bool uniDirectional;
        const char *order;
    };
    for (const Case c : { Case { "one result", false, "" }, Case { "sorted batches", true, "N;I" } }) {
        SCOPED_TRACE(c.name);
        EagerDataSet eager(session, TypesSql);
        eager.setIndexFieldNames(c.order);
        eager.Open();
        query.Close();
        query.setSQL(TypesSql);
        query.UniDirectional = c.uniDirectional;
        query.FetchAll = !c.uniDirectional;
        query.FetchRows = 777;
        query.setIndexFieldNames(c.order);
        TDataSetProvider provider;
        provider.setDataSet(&query);
        TClientDataSet client;
        client.SetProvider(&provider);
        client.Open();
        EXPECT_FALSE(query.Active());
        expectSameRows(client, eager);
    }
}

// A field that shows its text in brackets, as a GetText handler of a form would.
class BracketedField : public TStringField {
public:
    using TStringField::TStringField;

protected:
    QString GetText(bool DisplayText) const override { return QLatin1Char('[') + GetAsString() + QLatin1Char(']'); }
};

// The text a field shows for the text of its value: its handler's where it has one.
QString shownText(const TField *field, const QString &text)
{
    return dynamic_cast<const BracketedField *>(field) ? QLatin1Char('[') + text + QLatin1Char(']') : text;
}

// Every field's texts and NULL of the row the data set reads, against its value: the general path.
void expectTextsOfValues(const TDataSet &dataSet, const char *where)
{
    for (int c = 0; c < dataSet.FieldCount(); ++c) {
        const TField *field = dataSet.Fields(c);
        const QString expected = valueText(field->Value(), field->DataType());
        ASSERT_EQ(field->IsNull(), field->Value().isNull()) << where << " " << field->FieldName().toStdString();
        ASSERT_EQ(field->AsString(), expected) << where << " " << field->FieldName().toStdString();
        ASSERT_EQ(field->DisplayText(), shownText(field, expected)) << where << " " << field->FieldName().toStdString();
    }
}

// The texts a view reads of every step-th row without moving, against the texts of the values it reads.
void expectViewTextsOfValues(const TDataSet &dataSet, int step, const char *where)
{
    for (int row = 0; row < dataSet.viewCount(); row += step)
        for (int c = 0; c < dataSet.FieldCount(); ++c) {
            const TField *field = dataSet.Fields(c);
            ASSERT_EQ(dataSet.fieldText(row, field),
                shownText(field, valueText(dataSet.fieldValue(row, field), field->DataType())))
                << "row " << row << " " << where << ", " << field->FieldName().toStdString();
        }
}

// The texts read straight from the result give what converting the value gives, for every column type (NULL,
// dates, decimals, whole numbers of the server and of numeric columns), for a field of another type than its
// column, a calculated field and a field with a text handler of its own: while browsing, for the row being edited
// and for the other rows a view reads meanwhile, and beside a pending insert.
TEST_F(OraRowSourceTest, FieldTextsAreTheTextsOfTheirValuesWhileBrowsingAndEditing)
{
    QObject owner;
    const QStringList columns { "ID", "T", "C", "N", "BIG", "WHOLE", "I", "S", "K", "F", "D", "DT", "B", "FLAG", "TM",
        "FIX" };
    query.Close();
    query.setSQL(TypesSql);
    query.Open();
    QList<TFieldType> types;
    for (const QString &name : columns)
        types.append(query.FieldByName(name)->DataType());
    query.Close();
    for (int c = 0; c < columns.size(); ++c) {
        TField *field = nullptr;
        if (columns.at(c) == "T") {
            field = new BracketedField(&owner);
        } else if (columns.at(c) == "I") {
            field = new TStringField(&owner);
        } else {
            field = new TField(&owner);
            field->setDataType(types.at(c));
        }
        field->setFieldName(columns.at(c));
        field->setDataSet(&query);
    }
    TField *calculated = new TStringField(&owner);
    calculated->setFieldName("CALC");
    calculated->setFieldKind(TFieldKind::fkCalculated);
    calculated->setDataSet(&query);

    query.Open();
    ASSERT_EQ(query.FieldByName("I")->DataType(), TFieldType::ftString);
    for (query.First(); !query.Eof(); query.Next())
        expectTextsOfValues(query, "browsing");

    query.LocalUpdate = true;
    query.setRecNo(3);
    query.Edit();
    query.FieldByName("N")->setAsString("12,5");
    query.FieldByName("D")->Clear();
    expectTextsOfValues(query, "the edited row");
    EXPECT_EQ(query.FieldByName("N")->AsString(), "12,5");
    EXPECT_EQ(query.FieldByName("D")->AsString(), "");
    expectViewTextsOfValues(query, 1, "while editing");
    query.Cancel();

    query.Insert();
    expectTextsOfValues(query, "the pending row");
    expectViewTextsOfValues(query, 997, "beside an insert");
    query.Cancel();
    // The fields go with their owner, after the data set has let them go.
    query.Close();
}

// The cells (nullptr: NULL) in their order as one column of the server's type.
OraResult cellsAs(TOraSession &session, const char *serverType, const QList<const char *> &cells)
{
    QStringList values;
    for (const char *cell : cells)
        values.append(cell ? QStringLiteral("'%1'").arg(QString::fromLatin1(cell)) : QStringLiteral("NULL"));
    return session.execute(
        QStringLiteral("select CAST(v AS %1) from unnest(ARRAY[%2]::text[]) with ordinality AS t(v, n) order by n")
            .arg(QLatin1String(serverType), values.join(u',')));
}

// A decimal's or a date's text written straight from the server's characters is the text its value reads as
// (TRowSource::text), for the forms the server writes and for odd ones that go the long way: NULL, empty, signs,
// zero, 15 and 16 significant digits, fraction zeros, years before 1000 and past 9999, BC, leap days, invalid dates,
// fractions of a second, zones and midnight.
TEST_F(OraRowSourceTest, DecimalAndDateTextsFromTheServersCharactersAreTheTextsOfTheirValues)
{
    struct Case {
        TFieldType type;
        QList<const char *> cells; // nullptr: NULL
    };
    const QList<Case> cases {
        { TFieldType::ftFloat,
            { nullptr, "", "0", "-0", "0.00", "-0.00", "12.50", "-12.50", "1000", "1000.000", "-7", "0.5", "-0.5",
                "123456789012345", "1234567890123456", "-123456789012345", "12345678901234.5", "1234567890123.45",
                "123456789012345.6", "99999999999999.99", "-99999999999999.99", "0.0001", "0.00001", "-0.00012",
                "0.000123456789012345", "0.0001234567890123456", "0.10", "5.000000000000000000000000000",
                "1.0000000000000000000001", "1.00000000000000000000010", "NaN", "Infinity", "-Infinity", "1e5", "12.",
                ".5", "-", "+1", "1,5", "00.5", "01", "1.2.3", "1.5x", "abc" } },
        { TFieldType::ftBCD, { "12.50", "0.00", "-0.01", "123456789012.34" } },
        { TFieldType::ftDateTime,
            { nullptr, "", "2024-01-01 00:01:00", "2024-01-01 00:00:00", "2024-01-01", "2000-02-29 12:00:00",
                "1900-02-29 12:00:00", "2023-02-29", "2024-02-30 10:00:00", "2024-13-01", "2024-00-10", "2024-01-00",
                "0000-01-01", "0001-01-01 12:00:00", "0999-12-31 23:59:59", "9999-12-31 23:59:59",
                "10000-01-01 00:00:00", "0044-03-15 10:00:00 BC", "2024-01-01 10:00:00.5", "2024-01-01 10:00:00.123456",
                "2024-01-01 10:00:00+01", "2024-01-01 10:00:00-05:30", "2024-01-01 00:00:00+02", "2024-01-01 24:00:00",
                "2024-01-01 23:60:00", "2024-01-01 23:59:60", "2024-01-01T10:00:00", "2024/01/01", "2024-1-01",
                "infinity", "-infinity", "2024-01-01 10:00", "2024-01-01 1a:00:00", "2024-01-01 10:00:00 x" } },
        { TFieldType::ftDate,
            { nullptr, "2024-02-29", "2023-02-29", "2024-01-01 10:00:00", "2024-01-01 24:00:00", "1920-12-31",
                "0010-05-05", "2024-04-31", "12024-01-01", "2024-01-01 BC" } },
    };
    for (const Case &c : cases) {
        const OraResult result = cellsAs(session, "text", c.cells);
        const OraRowSource source(result, { c.type });
        ASSERT_EQ(source.rowCount(), c.cells.size());
        for (int row = 0; row < source.rowCount(); ++row)
            EXPECT_EQ(source.text(row, 0, c.type), source.TRowSource::text(row, 0, c.type))
                << (c.cells.at(row) ? c.cells.at(row) : "NULL") << " as " << int(c.type);
    }
    // The German forms themselves.
    const OraResult result = session.execute(QStringLiteral(
        "select CAST(-12.50 AS numeric(12,2)), CAST(0 AS numeric(12,2)), CAST(timestamp '2000-02-29 12:03:04' AS "
        "timestamp(0)), CAST(timestamp '1920-12-31' AS timestamp(0)), date '2024-02-29'"));
    const OraRowSource source(result,
        { TFieldType::ftFloat, TFieldType::ftFloat, TFieldType::ftDateTime, TFieldType::ftDateTime,
            TFieldType::ftDate });
    EXPECT_EQ(source.text(0, 0, TFieldType::ftFloat), "-12,5");
    EXPECT_EQ(source.text(0, 1, TFieldType::ftFloat), "0");
    EXPECT_EQ(source.text(0, 2, TFieldType::ftDateTime), "29.02.2000 12:03:04");
    EXPECT_EQ(source.text(0, 3, TFieldType::ftDateTime), "31.12.1920");
    EXPECT_EQ(source.text(0, 4, TFieldType::ftDate), "29.02.2024");
}

// Columns of the server's numeric types with a scale and of its date types are read without a look at every digit
// (the server writes nothing else there): their texts are still the texts of their values, for NULL, signs, zero,
// NaN, long fractions, BC, infinite and five-digit years, years before 1900, leap days, midnight, fractions of a
// second and zones.
TEST_F(OraRowSourceTest, TextsOfTheServersNumericAndDateColumnsAreTheTextsOfTheirValues)
{
    struct Case {
        const char *serverType;
        QList<TFieldType> types;
        QList<const char *> cells; // nullptr: NULL
    };
    const QList<Case> cases {
        { "numeric(12,2)", { TFieldType::ftFloat, TFieldType::ftBCD },
            { nullptr, "0", "-0", "12.5", "-12.5", "1000", "0.01", "-0.01", "0.1", "5", "123.456", "9999999999.99",
                "-9999999999.99", "NaN" } },
        { "numeric(20,6)", { TFieldType::ftFloat },
            { "0.000001", "-0.0001", "0.000123", "12345678901234.5", "12345678901234.123456", "-1.000001", "0",
                "99999999999999.999999", "NaN" } },
        { "numeric(5,5)", { TFieldType::ftFloat }, { "0.12345", "-0.00001", "0" } },
        { "numeric(10,0)", { TFieldType::ftFloat }, { "123", "-7", "0" } },
        { "timestamp(0)", { TFieldType::ftDateTime, TFieldType::ftDate },
            { nullptr, "2024-01-01 00:00:00", "2024-01-01 10:00:00", "2000-02-29 12:00:00", "1899-12-30 00:00:00",
                "0001-01-01 12:00:00", "9999-12-31 23:59:59", "0044-03-15 10:00:00 BC", "0001-01-01 00:00:00 BC",
                "infinity", "-infinity", "10000-01-01 00:00:00" } },
        { "timestamp(3)", { TFieldType::ftDateTime },
            { "2024-01-01 10:00:00.123", "2024-01-01 00:00:00.5", "1850-06-01 10:00:00.25 BC" } },
        { "timestamptz", { TFieldType::ftDateTime, TFieldType::ftDate },
            { nullptr, "2024-01-01 10:00:00+01", "2024-07-01 00:00:00+02", "1890-01-01 12:00:00+01",
                "2024-01-01 10:00:00.75+01", "0044-03-15 10:00:00+01 BC", "infinity" } },
        { "date", { TFieldType::ftDate, TFieldType::ftDateTime },
            { nullptr, "2024-02-29", "1920-12-31", "0001-01-01", "0044-03-15 BC", "infinity", "-infinity",
                "10000-01-01" } },
    };
    for (const Case &c : cases) {
        const OraResult result = cellsAs(session, c.serverType, c.cells);
        for (const TFieldType type : c.types) {
            const OraRowSource source(result, { type });
            ASSERT_EQ(source.rowCount(), c.cells.size());
            for (int row = 0; row < source.rowCount(); ++row)
                EXPECT_EQ(source.text(row, 0, type), source.TRowSource::text(row, 0, type))
                    << (c.cells.at(row) ? c.cells.at(row) : "NULL") << " as " << c.serverType << ", " << int(type);
        }
    }
}

// NaN in a column of whole numbers fails the open, as converting every cell at open did, rather than the first
// read of that row.
TEST_F(OraRowSourceTest, NaNInAWholeNumberColumnFailsTheOpen)
{
    query.setSQL("select id, CAST(CASE WHEN id = 3 THEN CAST('NaN' AS numeric) ELSE id END AS numeric(10,0)) AS k "
                 "from lazy_edit order by id");
    EXPECT_THROW(query.Open(), EConvertError);
    EXPECT_FALSE(query.Active());
}

// A column read reads every type as the values do, over 10,000 rows in reverse order: one that takes texts as
// their UTF-8 bytes hands texts still in the result as bytes, everything else (NULL, numbers, dates, a row posted
// with a change, the row being edited, the rows of a client data set that share the result) as values.
TEST_F(OraRowSourceTest, AColumnReadReadsWhatTheValuesReadAsValuesOrAsBytes)
{
    TOraQuery shared;
    shared.Session = &session;
    shared.setSQL(TypesSql);
    TDataSetProvider provider;
    provider.setDataSet(&shared);
    TClientDataSet client;
    client.SetProvider(&provider);
    client.Open();

    query.setSQL(TypesSql);
    query.KeyFields = "ID";
    query.CachedUpdates = true;
    query.Open();
    query.setRecNo(3);
    query.Edit();
    query.FieldByName("T")->setAsString("gepostet Ä");
    query.Post();
    query.setRecNo(4);
    query.Edit();
    query.FieldByName("T")->setAsString("in Bearbeitung Ö");
    query.FieldByName("C")->setAsString("");
    for (TDataSet *dataSet : { static_cast<TDataSet *>(&query), static_cast<TDataSet *>(&client) }) {
        SCOPED_TRACE(dataSet == &query ? "query" : "client data set");
        std::vector<int> rows(size_t(dataSet->viewCount()));
        std::iota(rows.begin(), rows.end(), 0);
        std::reverse(rows.begin(), rows.end());
        for (int c = 0; c < dataSet->FieldCount(); ++c) {
            const TField *field = dataSet->Fields(c);
            SCOPED_TRACE(field->FieldName().toStdString());
            int texts = 0;
            int asBytes = 0;
            int mismatches = 0;
            size_t at = 0;
            // The next row of the pass reads what its value reads.
            const auto expectNext = [&](const QVariant &read) {
                const int row = rows[at++];
                if (!sameValue(read, dataSet->fieldValue(row, field)) && ++mismatches < 5)
                    ADD_FAILURE() << "row " << row << ": " << ::testing::PrintToString(read) << " instead of "
                                  << ::testing::PrintToString(dataSet->fieldValue(row, field));
            };
            dataSet->readCellBlocks(field, rows, [&](const TCellRead *cells, size_t count) {
                for (const TCellRead &cell : std::span(cells, count)) {
                    asBytes += cell.value ? 0 : 1;
                    texts += dataSet->fieldValue(rows[at], field).typeId() == QMetaType::QString ? 1 : 0;
                    expectNext(cell.value ? *cell.value : QVariant(QString::fromUtf8(cell.utf8)));
                }
            });
            EXPECT_EQ(at, rows.size());
            // Only the two rows with values of their own read their texts as values.
            EXPECT_GE(asBytes, texts - 2);
            at = 0;
            dataSet->readValues(field, rows, expectNext);
            EXPECT_EQ(at, rows.size());
        }
    }
    EXPECT_EQ(query.FieldByName("T")->AsString(), "in Bearbeitung Ö") << "the cursor's row and its edit stay";
}

// A field of another type than its text column reads converted values: a column read hands it values, not the
// column's texts (a sort would otherwise order "10" before "5").
TEST_F(OraRowSourceTest, AColumnReadHandsAFieldOfAnotherTypeThanItsTextColumnItsValues)
{
    QObject owner;
    query.Close();
    query.setSQL("select CAST(id * 5 AS varchar(10)) AS t from lazy_edit order by id");
    auto *field = new TIntegerField(&owner);
    field->setFieldName("T");
    field->setDataSet(&query);
    query.Open();
    std::vector<int> rows(size_t(query.viewCount()));
    std::iota(rows.begin(), rows.end(), 0);
    ASSERT_EQ(rows.size(), 5u);
    size_t at = 0;
    query.readCellBlocks(field, rows, [&](const TCellRead *cells, size_t count) {
        for (const TCellRead &cell : std::span(cells, count)) {
            const int row = rows[at++];
            ASSERT_NE(cell.value, nullptr) << row;
            EXPECT_TRUE(sameValue(*cell.value, query.fieldValue(row, field)))
                << row << ": " << ::testing::PrintToString(*cell.value);
        }
    });
    EXPECT_EQ(at, rows.size());
}

TEST_F(OraRowSourceTest, EditCancelRevertAndApplyOnRowsInTheResult)
{
    query.setSQL("select id, t, n from lazy_edit order by id");
    query.KeyFields = "ID";
    query.CachedUpdates = true;
    query.Open();
    TField *t = query.FieldByName("T");
    TField *n = query.FieldByName("N");
    query.setRecNo(2);

    query.Edit();
    t->setAsString("geändert");
    EXPECT_EQ(t->AsString(), "geändert");
    query.Cancel();
    EXPECT_EQ(t->AsString(), "Zeile 2");
    EXPECT_EQ(n->AsString(), "2,5");
    EXPECT_EQ(query.UpdateStatus(), TUpdateStatus::usUnmodified);

    query.Edit();
    t->setAsString("geändert");
    query.Post();
    EXPECT_EQ(t->AsString(), "geändert");
    EXPECT_EQ(t->OldValue(), QVariant("Zeile 2"));
    EXPECT_EQ(n->AsString(), "2,5");
    EXPECT_EQ(query.UpdateStatus(), TUpdateStatus::usModified);

    query.CancelUpdates();
    query.setRecNo(2);
    EXPECT_EQ(t->AsString(), "Zeile 2");
    EXPECT_EQ(query.UpdateStatus(), TUpdateStatus::usUnmodified);
    EXPECT_FALSE(query.UpdatesPending());

    query.Edit();
    n->setAsString("7,75");
    query.Post();
    query.setRecNo(4);
    query.Delete();
    query.ApplyUpdates();
    EXPECT_FALSE(query.UpdatesPending());
    query.setRecNo(2);
    EXPECT_EQ(n->AsString(), "7,75");
    EXPECT_EQ(n->OldValue(), QVariant(7.75));
    EXPECT_EQ(idsOf("select id from lazy_edit where n = 7.75"), QList<int> { 2 });
    EXPECT_EQ(idsOf("select id from lazy_edit order by id"), (QList<int> { 1, 2, 3, 5 }));
}

TEST_F(OraRowSourceTest, SortFilterAndIndexReadTheRowsInTheResult)
{
    query.setSQL(TypesSql);
    query.Open();

    query.setIndexFieldNames("N;I");
    EXPECT_EQ(viewIds(query), idsOf("select id from lazy_types order by n nulls first, i nulls first, id"));

    query.AddIndex("byBigDesc", "BIG", {}, "BIG");
    query.setIndexName("byBigDesc");
    EXPECT_EQ(viewIds(query), idsOf("select id from lazy_types order by big desc nulls last, id"));

    query.setIndexFieldNames("");
    query.setFilter("T = 'Grüße aus Köln' and N > 1000");
    query.setFiltered(true);
    EXPECT_EQ(viewIds(query), idsOf("select id from lazy_types where t = 'Grüße aus Köln' and n > 1000 order by id"));

    // A row changed in the view takes its place in the order by its new value.
    query.setFiltered(false);
    query.setIndexFieldNames("I");
    ASSERT_TRUE(query.Locate("ID", 17, {}));
    query.LocalUpdate = true;
    query.Edit();
    query.FieldByName("I")->setAsString("5");
    query.Post();
    EXPECT_EQ(query.FieldByName("ID")->AsInteger(), 17);
    EXPECT_EQ(viewIds(query),
        idsOf("select id from lazy_types order by case when id = 17 then 5 else i end nulls first, id"));
}

} // namespace
