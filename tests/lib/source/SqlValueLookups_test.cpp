// One-value lookups and throw-away data sources on the real cluster.
#include "lib/source/SqlValueLookups.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

#include <QPointer>

namespace {

// The tests share one small table and just read it, so their order does not matter and no SetUp
// has to restore rows.
class SqlValueLookups : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // The second row exists but holds NULLs, which lets the tests tell an empty value from a
        // missing row.
        createDatabase("CREATE TABLE t_val (id integer, bez varchar(20), datum timestamp(0));"
                       "INSERT INTO t_val VALUES (1, 'eins', '2026-03-01 12:30:00'), (2, NULL, NULL);");
    }
};

TEST_F(SqlValueLookups, ThrowAwayDataSourceIsANamedPairOnP0FreedTogether)
{
    TovkDatasource *ds = nullptr;
    ASSERT_TRUE(DsInit(conn.get(), ds, QStringLiteral("p0"), true));
    ASSERT_NE(ds, nullptr);
    EXPECT_EQ(ds->Name(), "dsDsInit");
    ASSERT_NE(ds->clientDataSet(), nullptr);
    EXPECT_EQ(ds->clientDataSet()->Name(), "cdsDsInit");
    EXPECT_EQ(ds->clientDataSet()->ProviderName(), "p0");
    EXPECT_EQ(ds->getConnection(), conn.get());
    // A source made by DsInit has its standard-field switches off, whereas the pair made by
    // create_cds_pair further down has them on and carries no name.
    EXPECT_FALSE(ds->ovkStandardFieldParams()->Enabled());
    // The guarded pointer turns null when its object is destroyed, so it can be asked after DsFree
    // whether the data set went with the source.
    const QPointer<TovkClientDataSet> cds = ds->clientDataSet();
    DsFree(ds);
    EXPECT_EQ(ds, nullptr);
    EXPECT_TRUE(cds.isNull());
    // ds is already null here; freeing it again must do nothing.
    DsFree(ds);

    TovkClientDataSet *pairCds = nullptr;
    create_cds_pair(conn.get(), ds, pairCds);
    EXPECT_EQ(ds->clientDataSet(), pairCds);
    EXPECT_EQ(ds->Name(), "");
    EXPECT_TRUE(ds->ovkStandardFieldParams()->Enabled());
    DsFree(ds);
}

TEST_F(SqlValueLookups, TheFirstValueOrTheDefault)
{
    struct Case {
        const char *sql;
        QVariant expected;
    };
    // In order: a value, a NULL, no row, a failing statement and a blank one. The last four all
    // give the default, so a caller cannot tell them apart by the value.
    const Case cases[] = {
        { "select bez from t_val where id = 1", QStringLiteral("eins") },
        { "select bez from t_val where id = 2", QStringLiteral("leer") },
        { "select bez from t_val where id = 3", QStringLiteral("leer") },
        { "select bez from t_fehlt", QStringLiteral("leer") },
        { "  ", QStringLiteral("leer") },
    };
    for (const Case &c : cases) {
        QVariant value;
        GetSqlValueEx(conn.get(), nullptr, QString::fromLatin1(c.sql), value, QStringLiteral("leer"));
        EXPECT_EQ(value, c.expected) << c.sql;
    }
    // This form takes a data source supplied by the caller, and the caller frees it; here the
    // unique_ptr does.
    std::unique_ptr<TovkDatasource> own = newThrowAwayDataSource(conn.get());
    QVariant value;
    GetSqlValue(own.get(), QStringLiteral("select count(*) from t_val"), 0, value);
    EXPECT_EQ(value.toInt(), 2);
}

TEST_F(SqlValueLookups, ANamedFieldOfTheFirstRowAsValueOrText)
{
    QVariant value;
    // The blank in front of the field name must not prevent the match.
    GetSqlFieldValueV(conn.get(), QStringLiteral("select id, bez from t_val order by id"), QStringLiteral(" bez"),
        value, QStringLiteral("leer"));
    EXPECT_EQ(value, QVariant(QStringLiteral("eins")));
    // The row is found but has no such field, and that gives the default instead of an error.
    GetSqlFieldValueV(conn.get(), QStringLiteral("select id, bez from t_val order by id"), QStringLiteral("fehlt"),
        value, QStringLiteral("leer"));
    EXPECT_EQ(value, QVariant(QStringLiteral("leer")));
    // The old content makes the NULL case visible: the text has to be overwritten with an empty
    // one, not left at "alt".
    QString text = QStringLiteral("alt");
    GetSqlFieldValue(conn.get(), QStringLiteral("select datum from t_val where id = 2"), QStringLiteral("datum"), text);
    EXPECT_EQ(text, "");
    GetSqlFieldValue(conn.get(), QStringLiteral("select datum from t_val where id = 1"), QStringLiteral("datum"), text);
    // A date comes back as day.month.year with the time, so the stored 2026-03-01 turns into
    // 01.03.2026.
    EXPECT_EQ(text, "01.03.2026 12:30:00");
}

} // namespace
