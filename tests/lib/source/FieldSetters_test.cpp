// Field setters on a client data set read from the real cluster: only changed values enter the change log.
#include "lib/source/FieldSetters.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/dataset/Field.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

// Writes values into the one record of t_set through the field setters and reads them back from
// the same client data set. SetUp loads the record through data_request, so the setters work on
// fields the server described, among them a timestamp and a text column. Whether a setter touched
// the record shows in the data set's state: dsBrowse means no edit was begun, dsEdit that one is
// open. The edits are not saved by these tests, so the row inserted once for the suite serves all
// of them.
class FieldSetters : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        createDatabase("CREATE TABLE t_set (id integer PRIMARY KEY, bez varchar(20), datum timestamp(0), notiz text);"
                       "INSERT INTO t_set VALUES (1, 'eins', '2026-03-01 00:00:00', 'alt');");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        ds = newThrowAwayDataSource(conn.get());
        // A return of 0 is success; the assertion stops the test here, since the tests need the
        // loaded record.
        ASSERT_EQ(data_request(conn.get(), ds.get(), QStringLiteral("select id, bez, datum, notiz from t_set"),
                      QString(), QString(), true),
            0);
    }
    TDataSet *data() const { return ds->DataSet(); }
    TField *field(const char *name) const { return data()->FieldByName(QString::fromLatin1(name)); }

    std::unique_ptr<TovkDatasource> ds;
};

TEST_F(FieldSetters, AnUnchangedValueLeavesTheRecordAlone)
{
    EXPECT_TRUE(set_field_value(data(), QStringLiteral("bez"), QStringLiteral("eins"), false));
    EXPECT_TRUE(set_field_text(field("NOTIZ"), QStringLiteral("alt")));
    EXPECT_EQ(data()->State(), TDataSetState::dsBrowse);
    // A field name the data set lacks counts as success and begins no edit; likewise a null field
    // never differs.
    EXPECT_TRUE(set_field_value(data(), QStringLiteral("fehlt"), QStringLiteral("x"), false));
    EXPECT_FALSE(field_value_differs(nullptr, QStringLiteral("x"), false));

    EXPECT_TRUE(set_field_value(data(), QStringLiteral("bez"), QStringLiteral("zwei"), false));
    EXPECT_EQ(data()->State(), TDataSetState::dsEdit);
    EXPECT_EQ(field("BEZ")->AsString(), "zwei");
}

TEST_F(FieldSetters, DateTextsAreReadWithTheirTimeAndBeforeTheNullDateBecomeTheNullDate)
{
    struct Case {
        const char *text;
        const char *stored;
    };
    // All cases write to the same field in turn, so their order matters: the last one leaves
    // 24.12.2026 18:00:00, the value the refusals below expect to find untouched. A blank text
    // clears the field, and an hour alone is taken as the full hour.
    const Case cases[] = {
        { "01.01.1900", "31.12.1920" },
        { "24.12.2026 18:30", "24.12.2026 18:30:00" },
        { " ", "" },
        { "24.12.2026 8:05", "24.12.2026 08:05:00" },
        { "5.3.2026 18:30:15", "05.03.2026 18:30:15" },
        { "24.12.2026 18", "24.12.2026 18:00:00" },
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(set_field_text(field("DATUM"), QString::fromLatin1(c.text)));
        EXPECT_EQ(field("DATUM")->AsString(), QString::fromLatin1(c.stored)) << c.text;
    }
    // A time that cannot be read refuses the text and leaves the value, rather than storing the date at midnight.
    for (const char *text : { "24.12.2026 25:00", "24.12.2026 18:60", "24.12.2026 abends", "31.04.2026 10:00" }) {
        // The texts fail in turn on hour 25, minute 60, a word in place of the time, and a day
        // that April does not have.
        EXPECT_THROW(set_field_text(field("DATUM"), QString::fromLatin1(text)), EConvertError) << text;
        EXPECT_EQ(field("DATUM")->AsString(), "24.12.2026 18:00:00") << text;
    }
}

TEST_F(FieldSetters, FieldNamesAreListedUpperCased)
{
    QString text = QStringLiteral("X;");
    // The names are appended to what the text already holds, with semicolons between them and none
    // at the end.
    field_names_list(data(), text);
    EXPECT_EQ(text, "X;ID;BEZ;DATUM;NOTIZ");
}

} // namespace
