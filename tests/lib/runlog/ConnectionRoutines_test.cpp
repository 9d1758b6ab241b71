// Small routines on a connection of the real cluster: GUIDs, the field test, soft deletion.
#include "lib/runlog/ConnectionRoutines.h"

#include "platform/core/Exception.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

#include <QRegularExpression>

namespace {

// Checks GUID creation and the field test without a database, then soft deletion against a table
// made once for the suite. The deletion tests set the user through GloUserSID before calling
// soft_delete and read the table back over a separate handle. Both leave row 1 undeleted, so
// neither depends on the other's order.
TEST(ConnectionRoutines, ANewGuidIs32HexDigits)
{
    const QString guid = new_guid_hex();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(guid).hasMatch()) << guid.toStdString();
    EXPECT_NE(guid, new_guid_hex());
    // Without a connection the field test returns -2 instead of throwing.
    EXPECT_EQ(table_fields_exist(nullptr, QStringLiteral("t"), QStringLiteral("a")), -2);
}

class SoftDelete : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        createDatabase("CREATE TABLE t_soft (id integer PRIMARY KEY, deleted integer DEFAULT 0,"
                       " del_date timestamp(0), del_user integer);"
                       "INSERT INTO t_soft (id) VALUES (1), (2), (3);");
    }
};

TEST_F(SoftDelete, MarksTheRowsOfTheConditionWithTheUser)
{
    setGlo("GloUserSID", QStringLiteral("7"));
    EXPECT_TRUE(soft_delete(conn.get(), QStringLiteral("t_soft s"), QStringLiteral("s.id > 1")));
    // The coalesce is needed because joining a NULL with || gives NULL, which string_agg skips:
    // untouched row 1 would vanish from the result instead of showing 1:0:0:false.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(id || ':' || deleted || ':' || coalesce(del_user, 0)"
                                        " || ':' || (del_date IS NOT NULL), ',' ORDER BY id) FROM t_soft")),
        "1:0:0:false,2:-2:7:true,3:-2:7:true");
}

TEST_F(SoftDelete, RefusesATableOrUserThatWouldChangeTheStatement)
{
    setGlo("GloUserSID", QStringLiteral("7"));
    EXPECT_THROW(soft_delete(conn.get(), QStringLiteral("t_soft set id = 0 --"), QString()), EovkException);
    // Starts with a valid number, but the comma would add a second assignment to the update.
    setGlo("GloUserSID", QStringLiteral("7, deleted = 0"));
    EXPECT_THROW(soft_delete(conn.get(), QStringLiteral("t_soft"), QStringLiteral("id = 1")), EovkException);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT deleted FROM t_soft WHERE id = 1")), "0");
}

} // namespace
