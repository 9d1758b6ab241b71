// The users' saved layouts on the real cluster: stored in the user's row (found again, not doubled), an empty layout
// marking the rows deleted, codes bound as data, read back through the cached data set only when a lookup cache
// lends one, and the default while the saved row is older than its template.
#include "lib/macros/UserLayouts.h"

#include "lib/cache/CacheLookups.h"
#include "lib/cache/ValueLookups.h"
#include "lib/cache/ovkCacheControl.h"
#include "lib/macros/MacroHooks.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"
#include "tests/lib/source/LendingLookupCache.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

#include <map>

namespace {

// SetUp stores this statement as GloS5010_SQL. Its condition leaves out rows whose deleted column
// is not 0, such as those an empty layout has marked.
const QString layoutsSql = QStringLiteral("select * from vis_s5010 where deleted = 0");

class UserLayouts : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // Row 110 stands for the template in the age test. Its upd_date is fixed, so the expected
        // orig_date can be written out in full. The row is made once for the suite, and SetUp does
        // not renew it.
        createDatabase(R"(
            INSERT INTO vis_s1711 (sid, s17_sid, code, upd_date) VALUES (110, 1, 'R1', '2026-03-01 10:00:00');
        )");
    }
    void SetUp() override
    {
        // The base fixture runs first, because the next line already takes its connection.
        RequestFixture::SetUp();
        SetDefaultConnection(conn.get());
        // The call hands back the hooks that were installed before, and TearDown puts them in
        // place again.
        before = installMacroHooks();
        setGlo("GloUserSID", QStringLiteral("5"));
        setGlo("GloS5010_SQL", layoutsSql);
        // Several tests count or aggregate over the whole table without a condition, so a row left
        // by an earlier test would change their results.
        db->exec(QStringLiteral("DELETE FROM vis_s5010"));
    }
    void TearDown() override
    {
        // The lending cache was built on the raw pointer of conn, so it goes before the base
        // fixture takes its connection down.
        cache.reset();
        // Empty lookups replace what installCacheValueLookups may have installed, so the next test
        // starts without a process-wide cache.
        installValueLookups({});
        installDataRequestHooks(before);
        SetDefaultConnection(nullptr);
        RequestFixture::TearDown();
    }
    // A lookup cache that lends data sets read by the data requests, as the cache does.
    void installCache() { cache = std::make_unique<LendingLookupCache>(conn.get()); }
    // Asks for the saved layout with "default" as the fallback, so that this word in a result
    // means no saved layout was used. An empty s1711 leaves the template out.
    QString layout(int kind, const QString &code, const QString &s1711 = QString())
    {
        return getUserLayout(
            conn.get(), kind, code, QStringLiteral("default"), QString(), s1711, QString(), QStringLiteral("layout"));
    }

    DataRequestHooks before;
    std::unique_ptr<LendingLookupCache> cache;
};

// Both saves use kind 3 and code Liste, so the second must find the row of the first. The joined
// text shows it: one row, the newer layout <b/>, the name Liste, user 5 and kind 3.
TEST_F(UserLayouts, ALayoutIsStoredInTheUsersRowAndFoundAgainOnTheNextSave)
{
    ASSERT_TRUE(saveUserLayout(conn.get(), 3, QStringLiteral("Liste"), QStringLiteral("<a/>"), QString(), QString()));
    ASSERT_TRUE(saveUserLayout(conn.get(), 3, QStringLiteral("Liste"), QStringLiteral("<b/>"), QString(), QString()));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) || '|' || max(layout) || '|' || max(bez) || '|' || "
                                        "max(s50_sid) || '|' || max(skz) FROM vis_s5010")),
        "1|<b/>|Liste|5|3");
    // With an empty code the row is named Userlayout, and the key 7 handed over after the layout
    // lands in s5200_sid.
    ASSERT_TRUE(saveUserLayout(conn.get(), 3, QString(), QStringLiteral("<c/>"), QStringLiteral("7"), QString()));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT bez || '|' || s5200_sid FROM vis_s5010 WHERE layout = '<c/>'")),
        "Userlayout|7");
}

TEST_F(UserLayouts, AnEmptyLayoutMarksTheUsersRowsDeleted)
{
    ASSERT_TRUE(saveUserLayout(conn.get(), 3, QStringLiteral("Liste"), QStringLiteral("<a/>"), QString(), QString()));
    // The second save carries no layout text. The row stays in the table with its old text <a/>,
    // and only the marking and the deleting user 5 are added.
    ASSERT_TRUE(saveUserLayout(conn.get(), 3, QStringLiteral("Liste"), QString(), QString(), QString()));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) || '|' || max(deleted) || '|' || max(layout) || '|' || "
                                        "max(del_user) FROM vis_s5010")),
        "1|-2|<a/>|5");
}

TEST_F(UserLayouts, CodesAreBoundAndKeysMustBeNumbers)
{
    // Pasted into the statement, the quote would end the literal, the condition would match other
    // rows and the dashes would cut off the rest. The marker at the end shows that macro
    // replacement leaves the code alone too.
    const QString hostile = QStringLiteral("x' or '1'='1; --::TODAY::");
    ASSERT_TRUE(saveUserLayout(conn.get(), 3, QStringLiteral("Liste"), QStringLiteral("<a/>"), QString(), QString()));
    ASSERT_TRUE(saveUserLayout(conn.get(), 3, hostile, QStringLiteral("<h/>"), QString(), QString()));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM vis_s5010")), "2") << "the other row was not taken";
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT code FROM vis_s5010 WHERE layout = '<h/>'")), hostile);
    // The key is text that does not read as a number, so the save answers false instead of
    // writing. The same goes for the user's key further down.
    EXPECT_FALSE(saveUserLayout(
        conn.get(), 3, QStringLiteral("Liste"), QStringLiteral("<x/>"), QStringLiteral("1 or 1=1"), QString()));
    setGlo("GloUserSID", QStringLiteral("5 or 1=1"));
    EXPECT_FALSE(saveUserLayout(conn.get(), 3, QStringLiteral("Liste"), QStringLiteral("<x/>"), QString(), QString()));
    // A false answer alone would not show that nothing was written, so the table is asked for the
    // layout text of both refused saves.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM vis_s5010 WHERE layout = '<x/>'")), "0");
}

TEST_F(UserLayouts, WithoutLookupCacheTheDefaultComes)
{
    // The row is really there, so the default below comes from the missing cache and not from a
    // missing layout.
    ASSERT_TRUE(saveUserLayout(conn.get(), 3, QStringLiteral("Liste"), QStringLiteral("<a/>"), QString(), QString()));
    EXPECT_EQ(layout(3, QStringLiteral("Liste")), "default");
}

TEST_F(UserLayouts, TheCachedDataSetGivesTheSavedLayoutOfTheUser)
{
    installCache();
    // This first read happens while the table is still empty. The saves that follow must have the
    // data set read again, or the old empty one would go on giving the default.
    EXPECT_EQ(layout(3, QStringLiteral("Liste")), "default");
    const QString hostile = QStringLiteral("O'Brien");
    ASSERT_TRUE(saveUserLayout(conn.get(), 3, QStringLiteral("Liste"), QStringLiteral("<a/>"), QString(), QString()));
    ASSERT_TRUE(saveUserLayout(conn.get(), 3, hostile, QStringLiteral("<o/>"), QString(), QString()));
    EXPECT_EQ(layout(3, QStringLiteral("Liste")), "<a/>") << "the save read the cached data set again";
    EXPECT_EQ(layout(3, hostile), "<o/>");
    // The code is the same but the kind is 2, so the row of kind 3 does not match.
    EXPECT_EQ(layout(2, QStringLiteral("Liste")), "default");
    // The helper cannot name a user, so the function is called directly with user 6, while the row
    // belongs to user 5 from GloUserSID.
    EXPECT_EQ(getUserLayout(conn.get(), 3, QStringLiteral("Liste"), QStringLiteral("default"), QString(), QString(),
                  QStringLiteral("6"), QStringLiteral("layout")),
        "default")
        << "another user";
}

TEST_F(UserLayouts, CodesWithMacroMarkersFindTheirSavedLayoutAgain)
{
    installCache();
    // The codes hold double colons, angle brackets with a colon, a quote and a letter outside
    // ASCII. Saving and looking up must treat them alike, or the row would be written and not
    // found again.
    for (const char *code : { "Liste::Adressen", "Übersicht <:2026:>", "O'Brien::" }) {
        // The code is part of the layout text, so a hit on the row of another code in the list
        // would show as a wrong text.
        const QString layoutText = QStringLiteral("<l n=\"%1\"/>").arg(QString::fromUtf8(code));
        ASSERT_TRUE(saveUserLayout(conn.get(), 3, QString::fromUtf8(code), layoutText, QString(), QString())) << code;
        EXPECT_EQ(layout(3, QString::fromUtf8(code)), layoutText) << code;
    }
}

TEST_F(UserLayouts, ALayoutOlderThanItsTemplateGivesTheDefault)
{
    installCache();
    ASSERT_TRUE(
        saveUserLayout(conn.get(), 1, QStringLiteral("R1"), QStringLiteral("<r/>"), QString(), QStringLiteral("110")));
    // The save copied the template's upd_date into orig_date, and that copy is what the age is
    // judged by.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT to_char(orig_date, 'YYYY-MM-DD HH24:MI:SS') FROM vis_s5010")),
        "2026-03-01 10:00:00");
    EXPECT_EQ(layout(1, QStringLiteral("R1"), QStringLiteral("110")), "<r/>");
    // The template is now dated 2 March 08:00, later than the 1 March 10:00 kept in the layout's
    // row, so the same lookup turns from <r/> to the default.
    db->exec(QStringLiteral("UPDATE vis_s1711 SET upd_date = '2026-03-02 08:00:00' WHERE sid = 110"));
    EXPECT_EQ(layout(1, QStringLiteral("R1"), QStringLiteral("110")), "default");
    // The template row belongs to the whole suite, so its date is put back for the tests that
    // follow.
    db->exec(QStringLiteral("UPDATE vis_s1711 SET upd_date = '2026-03-01 10:00:00' WHERE sid = 110"));
}

TEST_F(UserLayouts, TheProcessLookupCacheLendsItsDataSetWhileItExists)
{
    // Lookups now go to the process-wide cache control, which is not set yet. That is why the
    // first read below still gives the default although the layout is saved.
    installCacheValueLookups();
    ASSERT_TRUE(saveUserLayout(conn.get(), 3, QStringLiteral("Liste"), QStringLiteral("<a/>"), QString(), QString()));
    EXPECT_EQ(layout(3, QStringLiteral("Liste")), "default") << "no cache yet";
    TovkCacheControl cache;
    cache.setConnection(conn.get());
    SetGlobalCacheControl(&cache);
    EXPECT_EQ(layout(3, QStringLiteral("Liste")), "<a/>");
    ASSERT_TRUE(saveUserLayout(conn.get(), 3, QStringLiteral("Liste"), QStringLiteral("<b/>"), QString(), QString()));
    EXPECT_EQ(layout(3, QStringLiteral("Liste")), "<b/>") << "the save had the cached data set read again";
    // The cache is a local object, so the process-wide pointer must be cleared before the test
    // ends, or it would point to a destroyed object.
    SetGlobalCacheControl(nullptr);
}

} // namespace
