// Display values looked up by key on the real cluster: hostile key values are bound and found as the texts they
// are, names are checked, inactive rows are passed over and deleted ones never shown; with the process lookup
// cache the cache answers.
#include "lib/source/ValueLookup.h"

#include "lib/cache/ovkCacheControl.h"
#include "lib/source/DataRequestHooks.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/ScopedDebugMode.h"

namespace {

// Looks up rows of one small table through lookup_value and lookup_cached and compares the text
// that comes back. The table is filled once for the suite, so a test that changes it has to put
// the old value back. Around each test a macro hook is installed and the former hooks are restored
// afterwards. The cache test additionally sets a process-wide cache control and takes it away
// again.
class ValueLookup : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // The deleted column separates the cases: 0 is an active row, -1 an inactive one that is
        // still given when no active row matches, -2 one that is never given.
        createDatabase("CREATE TABLE t_look (sid integer, code varchar(40), skz integer, bez varchar(40),"
                       " kurz varchar(20), deleted integer);"
                       "INSERT INTO t_look VALUES"
                       " (1, 'x'' or ''1''=''1', 10, 'Quote', 'q', 0),"
                       " (2, 'a;b', 10, 'Semikolon', 's;k', 0),"
                       " (3, '--', 10, 'Strich', 'st', 0),"
                       " (4, '::ZZZ::', 10, 'Makro', 'm', 0),"
                       " (5, 'doppelt', 10, 'alt', 'a', -2),"
                       " (6, 'doppelt', 10, 'neu', 'n', 0),"
                       " (7, 'weg', 10, 'weg1', 'w', -1),"
                       " (8, 'weg', 10, 'weg2', 'w', -1),"
                       " (10, 'fort', 10, 'fort', 'f', -2),"
                       " (9, 'Strich', 20, 'Zwanzig', 'z', 0);");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        // A macro that a value spliced into the statement would meet.
        DataRequestHooks hooks;
        // If the expansion reached the key values, the key ::ZZZ:: would turn into -- and find row
        // 3 with Strich instead of row 4 with Makro.
        hooks.expandMacros = [](const QString &SQL) { return QString(SQL).replace(QStringLiteral("::ZZZ::"), "--"); };
        before = installDataRequestHooks(hooks);
    }
    void TearDown() override
    {
        // Put back so that later tests do not run with this macro.
        installDataRequestHooks(before);
        RequestFixture::TearDown();
    }

    // The hooks in force before the test, as installDataRequestHooks returned them.
    DataRequestHooks before;
};

TEST_F(ValueLookup, KeyValuesAndTheCodeAreBoundAsTheTextsTheyAre)
{
    struct Case {
        const char *skz;
        const char *keyValues;
        const char *keyFields;
        const char *result;
    };
    // Key values and key fields are split at semicolons and paired in order: doppelt;10 means code
    // = doppelt and skz = 10, where row 5 is deleted and row 6 gives neu. Both weg rows are
    // inactive, so the first one answers. An empty part as in Strich; still finds row 9, although
    // its skz is 20. Text that is no number, compared with sid, gives an empty result.
    const Case cases[] = {
        { "", "x' or '1'='1", "code", "Quote" },
        { "", "a;b", "code", "Semikolon" },
        { "", "--", "code", "Strich" },
        { "", "::ZZZ::", "code", "Makro" },
        { "", "' or 1=1 --", "code", "" },
        { "", "x'; delete from t_look; --", "code", "" },
        { "", "1", "SID", "Quote" },
        { "", "1 or 1=1", "sid", "" },
        { "20", "Strich", "code", "Zwanzig" },
        { "10 or 1=1", "Strich", "code", "" },
        { "", "doppelt;10", "code;skz", "neu" },
        { "", "weg", "code", "weg1" },
        { "", "fort", "code", "" },
        { "", "Strich;", "code;skz", "Zwanzig" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(lookup_value(conn.get(), QStringLiteral("t_look"), QString::fromUtf8(c.skz),
                      QString::fromUtf8(c.keyValues), QString::fromUtf8(c.keyFields), QStringLiteral("bez")),
            QString::fromUtf8(c.result))
            << c.keyValues << " / " << c.skz;
    // All ten rows are still there, so the delete inside a key value was never run.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_look")), "10");
}

TEST_F(ValueLookup, SeveralResultFieldsAreJoinedAndValuesWithSemicolonsQuoted)
{
    // The value s;k is put in quotes because it contains a semicolon, even though the parts are
    // joined with another separator here.
    EXPECT_EQ(lookup_value(conn.get(), QStringLiteral("t_look"), QString(), QStringLiteral("2"), QStringLiteral("sid"),
                  QStringLiteral("bez;kurz"), true, QStringLiteral("|")),
        "Semikolon|'s;k'");
    // Without a separator argument the parts are joined with a semicolon, and the blank in the
    // field list is ignored.
    EXPECT_EQ(lookup_value(conn.get(), QStringLiteral("t_look"), QString(), QStringLiteral("1"), QStringLiteral("sid"),
                  QStringLiteral("bez; kurz")),
        "Quote;q");
}

TEST_F(ValueLookup, NamesThatAreNoIdentifiersGiveAnInternalWarningAndNoStatement)
{
    struct Case {
        const char *table;
        const char *keyFields;
        const char *resultFields;
    };
    // Each case spoils one name: the table, the key field, the result field, and finally the
    // second name of a list.
    const Case cases[] = {
        { "t_look; delete from t_look", "code", "bez" },
        { "t_look", "code = code or code", "bez" },
        { "t_look", "code", "bez from t_look --" },
        { "t_look", "code;skz'", "bez" },
    };
    ScopedDebugMode debugMode;
    for (const Case &c : cases) {
        // Emptied per case, so that the count below means one warning for this call alone.
        io.clear();
        EXPECT_EQ(lookup_value(conn.get(), QString::fromUtf8(c.table), QString(), QStringLiteral("Strich;10"),
                      QString::fromUtf8(c.keyFields), QString::fromUtf8(c.resultFields)),
            "")
            << c.table << " / " << c.keyFields << " / " << c.resultFields;
        EXPECT_EQ(io.texts(QStringLiteral("IntWarn")).size(), 1) << c.table;
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_look")), "10");
}

TEST_F(ValueLookup, WithTheLookupCacheTheCacheAnswersUntilAllowCachedIsOff)
{
    const auto bez = [this](bool allowCached) {
        return lookup_value(conn.get(), QStringLiteral("t_look"), QStringLiteral("20"), QStringLiteral("9"),
            QStringLiteral("sid"), QStringLiteral("bez"), allowCached);
    };
    ScopedDebugMode debugMode;
    // No cache control is set yet: lookup_cached does not fall back to a request but warns and
    // returns an empty text.
    EXPECT_EQ(lookup_cached(conn.get(), QStringLiteral("t_look"), QString(), QStringLiteral("9"), QStringLiteral("sid"),
                  QStringLiteral("bez")),
        "");
    ASSERT_EQ(io.texts(QStringLiteral("IntWarn")).size(), 1);
    EXPECT_TRUE(io.texts(QStringLiteral("IntWarn")).first().startsWith("lookup nicht moeglich ohne CacheManager"));

    TovkCacheControl cache;
    cache.setConnection(conn.get());
    // The global pointer refers to a local object, so it must be null again before the test ends.
    SetGlobalCacheControl(&cache);
    EXPECT_EQ(bez(true), "Zwanzig");
    // Changes the row behind the cache's back, so that a cached answer and a fresh one differ.
    db->exec(QStringLiteral("UPDATE t_look SET bez = 'Neu' WHERE sid = 9"));
    EXPECT_EQ(bez(true), "Zwanzig") << "the cached entry";
    EXPECT_EQ(lookup_cached(conn.get(), QStringLiteral("t_look"), QStringLiteral("20"), QStringLiteral("9"),
                  QStringLiteral("sid"), QStringLiteral("bez")),
        "Zwanzig");
    EXPECT_EQ(bez(false), "Neu") << "the entry read again";
    SetGlobalCacheControl(nullptr);
    // The table is shared by the suite, and another test expects Zwanzig in this row.
    db->exec(QStringLiteral("UPDATE t_look SET bez = 'Zwanzig' WHERE sid = 9"));
}

} // namespace
