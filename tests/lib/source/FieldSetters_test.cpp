// Field setters on a client data set read from the real cluster: only changed values enter the change log.
#include "lib/source/FieldSetters.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/Field.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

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
    EXPECT_TRUE(set_field_value(data(), QStringLiteral("fehlt"), QStringLiteral("x"), false));
    EXPECT_FALSE(field_value_differs(nullptr, QStringLiteral("x"), false));

    EXPECT_TRUE(set_field_value(data(), QStringLiteral("bez"), QStringLiteral("zwei"), false));
    EXPECT_EQ(data()->State(), TDataSetState::dsEdit);
    EXPECT_EQ(field("BEZ")->AsString(), "zwei");
}

TEST_F(FieldSetters, DateTextsBeforeTheNullDateBecomeTheNullDate)
{
    struct Case {
        const char *text;
        const char *stored;
    };
    const Case cases[] = {
        { "01.01.1900", "31.12.1920" },
        { "24.12.2026 18:30", "24.12.2026 18:30:00" },
        { " ", "" },
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(set_field_text(field("DATUM"), QString::fromLatin1(c.text)));
        EXPECT_EQ(field("DATUM")->AsString(), QString::fromLatin1(c.stored)) << c.text;
    }
}

TEST_F(FieldSetters, FieldNamesAreListedUpperCased)
{
    QString text = QStringLiteral("X;");
    field_names_list(data(), text);
    EXPECT_EQ(text, "X;ID;BEZ;DATUM;NOTIZ");
}

} // namespace
