// Establishment macros: only while the lookup cache exists; the current establishment's codes from the log-on and
// from its records, escaped for masks or as data for SQL.
#include "lib/macros/EstablishmentMacros.h"

#include "lib/data/ovkDBConnect.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

// The tests start with a lookup cache check that answers true and B1 as current establishment; a
// test that needs another state changes it in its own body.
class EstablishmentMacros : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // Both numbers of B1 begin with 27601, so the car sign alone would not show which row was
        // read. The digits after it do: 9999999 for sid 6, 0000004 for sid 5.
        createDatabase(R"(
            DROP TABLE IF EXISTS vis_d0101, vis_d010102 CASCADE; -- shapes of their own in place of the register's
            CREATE TABLE vis_d0101 (id varchar(32), gkz varchar(20));
            CREATE TABLE vis_d010102 (d0101_id varchar(32), a010145_sid integer, nummer varchar(20));
            CREATE TABLE glo_va25 (code varchar(5), kfz_kz varchar(5));
            CREATE TABLE vis_va010145_10 (sid integer, code varchar(10));
            INSERT INTO vis_d0101 VALUES ('B1', '0731'), ('B2', 'x''1');
            INSERT INTO vis_va010145_10 VALUES (5, '0102'), (6, '0103');
            INSERT INTO glo_va25 VALUES ('27601', 'HVL');
            INSERT INTO vis_d010102 VALUES ('B1', 6, '2760199999999'), ('B1', 5, '2760100000042');
        )");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        SetDefaultConnection(conn.get());
        previous = installLookupCacheCheck([] { return true; });
        setGlo("GloD0101_ID", QStringLiteral("B1"));
    }
    void TearDown() override
    {
        installLookupCacheCheck(previous);
        SetDefaultConnection(nullptr);
        RequestFixture::TearDown();
    }
    std::function<bool()> previous;
};

TEST_F(EstablishmentMacros, NothingWithoutTheLookupCache)
{
    // An empty check function counts as no cache, so the macro stays although B1 has a code to
    // give.
    installLookupCacheCheck(nullptr);
    EXPECT_EQ(strReplaceD0101Var(QStringLiteral("::GKZ8::"), false), "::GKZ8::");
}

TEST_F(EstablishmentMacros, CodesOfTheCurrentEstablishment)
{
    // The stored 0731 is filled with zeros on the right to eight characters, while the five-digit
    // code is taken from the global as it is.
    setGlo("D0101_GKZ5", QStringLiteral("12345"));
    EXPECT_EQ(strReplaceD0101Var(QStringLiteral("::GKZ8::/<:D0101_GKZ5:>/::D0101_KFZ::"), false),
        "07310000/12345/::D0101_KFZ::")
        << "a blank car sign stays";
    setGlo("D0101_KFZ", QStringLiteral("HV"));
    EXPECT_EQ(strReplaceD0101Var(QStringLiteral("::D0101_KFZ::-::GKZ8::"), true), "\\H\\V-\\0\\7\\3\\1\\0\\0\\0\\0");
}

TEST_F(EstablishmentMacros, HitNumberParts)
{
    // Of 2760100000042, characters 1 to 5 lead through glo_va25 to HVL and characters 6 to 12 are
    // 0000004. The letters bring their own quotes, the digits stand bare.
    EXPECT_EQ(strReplaceD0101Var(QStringLiteral("::HIT_KFZ::-::HIT_6_12::"), false), "'HVL'-0000004");
    setGlo("GloD0101_ID", QStringLiteral("B9"));
    EXPECT_EQ(strReplaceD0101Var(QStringLiteral("::HIT_KFZ::"), false), "::HIT_KFZ::") << "no row, no value";
}

TEST_F(EstablishmentMacros, RecordValuesEnterSqlAsData)
{
    // B2 stores x'1, which is filled to eight characters as x'100000 before its quote is doubled.
    // Doubling first would leave one zero fewer.
    setGlo("GloD0101_ID", QStringLiteral("B2"));
    EXPECT_EQ(strReplaceD0101Var(QStringLiteral("select '::GKZ8::' from dual"), false), "select 'x''100000' from dual");
}

} // namespace
