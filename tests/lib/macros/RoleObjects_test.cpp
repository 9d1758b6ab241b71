// The role object on the real cluster: the object of the active role, else the standard object, else "-1"; the code
// bound and the role a number.
#include "lib/macros/RoleObjects.h"

#include "lib/macros/MacroHooks.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

class RoleObjects : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        createDatabase(R"(
            INSERT INTO vis_s5200 (sid, code, deleted) VALUES (1, 'S.10', 0), (2, 'S.10', 0), (3, 'S.20', 0),
                                                              (4, 'O''Brien', 0), (5, 'S.30', -2);
            INSERT INTO vis_s5201 (id, s5200_sid, s52_sid, deleted) VALUES ('a', 2, 7, 0), ('b', 4, 7, 0),
                                                                           ('c', 5, 7, 0);
        )");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        SetDefaultConnection(conn.get());
        before = installMacroHooks();
        setGlo("GloUserActiveRole", QStringLiteral("7"));
    }
    void TearDown() override
    {
        installDataRequestHooks(before);
        SetDefaultConnection(nullptr);
        RequestFixture::TearDown();
    }

    DataRequestHooks before;
};

TEST_F(RoleObjects, TheObjectOfTheActiveRoleElseTheStandardObject)
{
    const struct {
        const char *code;
        const char *sid;
    } cases[] = { { "S.10", "2" }, { "S.20", "3" }, { "O'Brien", "4" }, { "S.30", "-1" }, { "S.99", "-1" },
        { "S.10' or '1'='1", "-1" } };
    for (const auto &c : cases)
        EXPECT_EQ(getRoleObjectSID(conn.get(), QString::fromUtf8(c.code)), c.sid) << c.code;
}

// Without an active role (none, or no number) there is nothing to ask the server: the clerk gets no SQL-error
// window for a statement that would still hold the role's macro.
TEST_F(RoleObjects, WithoutAnActiveRoleOnlyTheStandardObjectIsFound)
{
    setGlo("GloReconcileActive", QStringLiteral("1"));
    for (const char *role : { "7 or 1=1", "", " " }) {
        setGlo("GloUserActiveRole", QString::fromUtf8(role));
        EXPECT_EQ(getRoleObjectSID(conn.get(), QStringLiteral("S.20")), "3") << role;
        EXPECT_EQ(getRoleObjectSID(conn.get(), QStringLiteral("O'Brien")), "-1") << role;
        EXPECT_TRUE(sqlErrors.isEmpty()) << role;
        sqlErrors.clear();
    }
}

} // namespace
