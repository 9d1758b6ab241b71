// Single protocol entries on the real cluster: one run with one row in VIS_D91 under GloSGUID.
#include "lib/runlog/DBProtocol.h"

#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

// Fixture for single protocol rows in vis_d91. The database is created once for the suite and the
// table is emptied before each test, so the tests can count all rows and read the columns without
// a WHERE clause.
class DBProtocol : public RequestFixture {
protected:
    static void SetUpTestSuite() { createDatabase("SELECT 1;"); }
    void SetUp() override
    {
        RequestFixture::SetUp();
        db->exec(QStringLiteral("TRUNCATE vis_d91"));
    }
};

TEST_F(DBProtocol, OneEntryIsOneRowUnderTheSessionGuid)
{
    setGlo("GloSGUID", QStringLiteral("SITZUNG-1"));
    ASSERT_TRUE(WriteDBProtocol(conn.get(), 4, QStringLiteral("CODE_X"), QStringLiteral("Bezeichnung"),
        QStringLiteral("13.12.2026 10:00:00"), QStringLiteral("Bemerkung"), QStringLiteral("i1"), 1,
        QStringLiteral("i2"), 2, QStringLiteral("i3"), 3, QStringLiteral("i4"), 4, QStringLiteral("VIS_T01"),
        QStringLiteral("42"), QStringLiteral("OBJ")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM vis_d91")), QStringLiteral("1"));
    // concat_ws leaves out NULL arguments, so a column that stayed NULL would shorten the text and
    // fail the comparison. The fifth value is the GloSGUID set above, and tv_own is -1 because the
    // row has no owner row.
    EXPECT_EQ(db->scalar(QStringLiteral(
                  "SELECT concat_ws('|', code, bez, bem, mlevel, ref_code, info_1, info_2, info_3, info_4, count_1, "
                  "count_2, count_3, count_4, ref_table, ref_id, ref_obj, tv_own) FROM vis_d91")),
        QStringLiteral("CODE_X|Bezeichnung|Bemerkung|4|SITZUNG-1|i1|i2|i3|i4|1|2|3|4|VIS_T01|42|OBJ|-1"));
    // The time text is not stored: the row carries its own stamp.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM vis_d91 WHERE bez LIKE '%2026%' OR bem LIKE '%2026%'")),
        QStringLiteral("0"));
}

TEST_F(DBProtocol, WithoutAConnectionNothingIsWritten)
{
    // A null connection gives false, not an exception, so a caller has to look at the result.
    EXPECT_FALSE(WriteDBProtocol(nullptr, 1, QStringLiteral("C"), QString(), QString(), QString(), QString(), 0,
        QString(), 0, QString(), 0, QString(), 0, QString(), QString(), QString()));
}

} // namespace
