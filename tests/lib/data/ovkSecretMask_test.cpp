// Passwords never reach a log: the masking of aliases and statements.
#include "lib/data/ovkSecretMask.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Runs connection aliases and SQL statements through the two masking functions and compares each
// result with the exact text expected, so a change outside the password fails as much as a
// password left visible. Each test walks its own table of input and expected text, and a failure
// prints the input. The first two tables also hold inputs without a password, which must come back
// unchanged.
struct Case {
    const char *text;
    const char *shown;
};

TEST(SecretMask, Aliases)
{
    const Case cases[] = {
        { "host=db password=tiger dbname=tavek", "host=db password=*** dbname=tavek" },
        { "postgresql://scott:tiger@db/tavek", "postgresql://scott:***@db/tavek" },
        { "db/tavek", "db/tavek" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(aliasWithoutSecrets(c.text), QString::fromUtf8(c.shown)) << c.text;
}

TEST(SecretMask, Statements)
{
    // In 'ti''ger' the doubled quote belongs to the literal: a mask that ended there would leave
    // the rest of the password readable. The unquoted password ends before the semicolon, which
    // stays. U+017F, the long s, folds to a plain s, so the keyword is expected to match beyond
    // ASCII case.
    const Case cases[] = {
        { "ALTER USER scott PASSWORD 'ti''ger'", "ALTER USER scott PASSWORD ***" },
        { "create role x login password \"geheim\";", "create role x login password ***;" },
        { "alter user scott identified by tiger;", "alter user scott identified by ***;" },
        { "update vis_s50 set passwort = 'abc', name = 'x' where sid = 1",
            "update vis_s50 set passwort = ***, name = 'x' where sid = 1" },
        { "select passwort, name from vis_s50", "select passwort, name from vis_s50" },
        { "select * from vis_d0101 where bez = 'Passwort'", "select * from vis_d0101 where bez = 'Passwort'" },
        { "ALTER USER scott IDENTIFIED BY tiger", "ALTER USER scott IDENTIFIED BY ***" },
        { "update t set user_PassWd = 'x'", "update t set user_PassWd = ***" },
        { "alter user x pa\u017Fsword 'y'", "alter user x pa\u017Fsword ***" },
        { "select 'postgresql://scott:tiger@db/tavek' from dual",
            "select 'postgresql://scott:***@db/tavek' from dual" },
        { "update t set n = n + 1 where id = 5", "update t set n = n + 1 where id = 5" },
        // A connection string in a literal (dblink) that begins with its password.
        { "select dblink_connect('password=Tiger42 host=db')", "select dblink_connect('password=*** host=db')" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(sqlWithoutSecrets(c.text), QString::fromUtf8(c.shown)) << c.text;
}

TEST(SecretMask, PasswordsInEscapeUnicodeAndDollarQuotesAreMasked)
{
    // The prefix E or U& disappears with the literal. In $pw$tiger$$x$pw$ the inner $$ closes
    // nothing, so the mask has to run on to the second $pw$.
    const Case cases[] = {
        { "ALTER USER scott PASSWORD E'ti\\'ger'", "ALTER USER scott PASSWORD ***" },
        { "alter role scott password e'tiger' valid until 'infinity'",
            "alter role scott password *** valid until 'infinity'" },
        { "ALTER ROLE scott WITH PASSWORD $$ti'ger$$", "ALTER ROLE scott WITH PASSWORD ***" },
        { "alter role scott password $pw$tiger$$x$pw$;", "alter role scott password ***;" },
        { "alter user scott password U&'tiger'", "alter user scott password ***" },
        { "update vis_s50 set passwort = E'geh\\'eim', name = 'x'", "update vis_s50 set passwort = ***, name = 'x'" },
        { "update vis_s50 set passwort = $$geheim$$ where sid = 1", "update vis_s50 set passwort = *** where sid = 1" },
        { "UPDATE \"vis_s50\" SET \"PASSWORT\" = 'geheim'", "UPDATE \"vis_s50\" SET \"PASSWORT\" = ***" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(sqlWithoutSecrets(c.text), QString::fromUtf8(c.shown)) << c.text;
}

} // namespace
