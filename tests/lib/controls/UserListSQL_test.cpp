/*
 * Checks the SQL text that selects a user's stored IDs and the favourites filters that wrap the
 * same subselect. The user comes as an argument or, if that is empty, from the global parameter
 * GloUserSID; the key of the favourites list comes from a stored parameter that the filter repairs
 * when it is unusable. The fixture sets user 7 before each test and leaves the list unset. Results
 * are compared as strings, so blanks, line breaks and upper case matter.
 */
#include "lib/controls/UserListSQL.h"

#include "platform/core/Exception.h"
#include "tests/support/ScopedHost.h"

#include <gtest/gtest.h>

namespace {

// The complete filter for user 7 with the default list 1035001. Several tests expect it from
// different inputs.
const QString Favourites7 = QStringLiteral("(D0101.ID IN (SELECT ID_VALUE FROM VIS_S5011 WHERE  S50_SID = 7\r\n"
                                           " AND MODUS = 1 \r\n"
                                           " AND TABELLENNAME = 'VIS_D0101'\r\n"
                                           " AND S5010_04_SID = 1035001))");

class UserListSQLTest : public ::testing::Test {
protected:
    ScopedHost host;

    void SetUp() override { host->setGloParam(QStringLiteral("GloUserSID"), QStringLiteral("7")); }
    void setList(const QString &value)
    {
        host->setParam(QStringLiteral("Main"), QStringLiteral("Params"), QStringLiteral("S5010_04_SID"), value);
    }
    // The optional tells a parameter that was never stored from one stored as empty.
    std::optional<QString> storedList() const
    {
        return host->storedParam(QStringLiteral("Main"), QStringLiteral("Params"), QStringLiteral("S5010_04_SID"));
    }
};

TEST_F(UserListSQLTest, favouritesOfTheCurrentUserWithTheDefaultList)
{
    QString filter;
    // Empty arguments fall back to the table VIS_D0101, the alias D0101 and the global user.
    GetFavoritesFilter(QString(), QString(), QString(), filter);
    EXPECT_EQ(filter, Favourites7);
    // The default is also written back, so the parameter holds a usable key from then on.
    EXPECT_EQ(storedList(), QStringLiteral("1035001"));
}

TEST_F(UserListSQLTest, aListThatIsNoKeyOfDigitsIsReset)
{
    // The key goes into the SQL without quotes, so nothing but digits is accepted. Even "-1" is
    // replaced by the default, although it is an integer.
    for (const QString &bad :
        { QStringLiteral("-1"), QStringLiteral("1 OR 1=1"), QStringLiteral("12a"), QStringLiteral("  ") }) {
        setList(bad);
        QString filter;
        GetFavoritesFilter(QStringLiteral("VIS_D0101"), QStringLiteral("D0101"), QStringLiteral("7"), filter);
        EXPECT_EQ(filter, Favourites7) << bad.toStdString();
    }
}

TEST_F(UserListSQLTest, aStoredListIsKept)
{
    setList(QStringLiteral("42"));
    QString filter;
    // A given user wins over the global one, 9 instead of 7, and the alias "x" is put in as "X".
    GetFavoritesFilter(QString(), QStringLiteral("x"), QStringLiteral("9"), filter);
    EXPECT_TRUE(filter.startsWith(QStringLiteral("(X.ID IN (SELECT ID_VALUE FROM VIS_S5011 WHERE  S50_SID = 9\r\n")));
    EXPECT_TRUE(filter.endsWith(QStringLiteral(" AND S5010_04_SID = 42))")));
}

TEST_F(UserListSQLTest, notFavouritesNegatesTheFavouritesOfTheCurrentUser)
{
    QString filter;
    GetNotFavoritesFilter(filter);
    EXPECT_EQ(filter, QStringLiteral("(not ") + Favourites7 + QStringLiteral(")"));
}

TEST_F(UserListSQLTest, otherTablesHaveNoListAndTheirNameIsQuoted)
{
    QString sql;
    // Another table gets no condition on the list, and its name is turned into upper case.
    GetUserListSQL(QStringLiteral("vis_a0001"), QStringLiteral("7"), true, QString(), sql);
    EXPECT_EQ(sql,
        QStringLiteral("SELECT ID_VALUE FROM VIS_S5011 WHERE  S50_SID = 7\r\n AND MODUS = 1 \r\n"
                       " AND TABELLENNAME = 'VIS_A0001'"));
    // Only the exact upper-case name brings the establishment list in.
    GetUserListSQL(QStringLiteral("vis_d0101"), QStringLiteral("7"), true, QString(), sql);
    EXPECT_FALSE(sql.contains(QStringLiteral("S5010_04_SID")));
    // The quote in the name is doubled, so it stays inside the string literal.
    GetUserListSQL(QStringLiteral("x'y"), QStringLiteral("7"), true, QString(), sql);
    EXPECT_TRUE(sql.endsWith(QStringLiteral(" AND TABELLENNAME = 'X''Y'")));
}

TEST_F(UserListSQLTest, fieldsAndTheFullListSelect)
{
    QString sql;
    // The given fields take the place of ID_VALUE and are turned into upper case.
    GetUserListSQL(QStringLiteral("VIS_A0001"), QStringLiteral("7"), true, QStringLiteral("count(*)"), sql);
    EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT COUNT(*) FROM VIS_S5011 WHERE  S50_SID = 7\r\n")));
    // With the flag off, the full select comes back: the entries joined with the table that
    // supplies their display text. The conditions on user, mode and table stay the same.
    GetUserListSQL(QStringLiteral("VIS_A0001"), QStringLiteral("7"), false, QString(), sql);
    EXPECT_EQ(sql,
        QStringLiteral("SELECT \r\n  S5011.ID \r\n ,S5011.LFDNR \r\n ,S5011.ID_VALUE \r\n ,D0101.DISPLAY AS BEZ \r\n"
                       "FROM \r\n  VIS_S5011 S5011 \r\n ,VIS_VD0101 D0101 \r\nWHERE \r\n"
                       "     D0101.ID = S5011.ID_VALUE \r\n AND  S50_SID = 7\r\n AND MODUS = 1 \r\n"
                       " AND TABELLENNAME = 'VIS_A0001'"));
}

TEST_F(UserListSQLTest, aUserThatIsNoIntegerIsRefused)
{
    QString sql;
    // The user key also stands unquoted in the SQL. There is no default for it, so anything but an
    // integer throws.
    for (const QString &user : { QStringLiteral("7 OR 1=1"), QStringLiteral("1.5"), QStringLiteral("-") }) {
        EXPECT_THROW(GetUserListSQL(QStringLiteral("VIS_D0101"), user, true, QString(), sql), EovkException)
            << user.toStdString();
    }
    // With the global user empty as well, the fallback has nothing to offer and the filter throws.
    host->setGloParam(QStringLiteral("GloUserSID"), QString());
    EXPECT_THROW(GetFavoritesFilter(QString(), QString(), QString(), sql), EovkException);
}

} // namespace
