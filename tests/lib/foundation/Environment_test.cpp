/*
 * Puts one harmless and seven secret-looking variables into the process environment, then checks
 * that the listing names them all but masks the values of the secret ones. The variables stay set
 * until the process ends.
 */
#include "lib/foundation/Environment.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QString CRLF = QStringLiteral("\r\n");

} // namespace

TEST(Environment, TextHidesSecrets)
{
    const struct {
        const char *name, *value;
        // The name decides, not the value: lower case as in "tavek_passwd" and a longer word as in
        // "PGPASSFILE_TAVEK" are recognised too.
        bool hidden;
    } cases[] = {
        { "TAVEK_TEST_PLAIN", "sichtbar", false },
        { "TAVEK_DB_PASSWORD", "geheim1", true },
        { "tavek_passwd", "geheim2", true },
        { "TAVEK_CLIENT_SECRET", "geheim3", true },
        { "TAVEK_API_TOKEN", "geheim4", true },
        { "PGPASSFILE_TAVEK", "geheim5", true },
        { "TAVEK_DB_PWD", "geheim6", true },
        { "TAVEK_SIGNING_KEY", "geheim7", true },
    };
    for (const auto &c : cases)
        ASSERT_TRUE(SetEnvVar(QLatin1String(c.name), QLatin1String(c.value)));
    EXPECT_EQ(GetEnvVar(QStringLiteral("TAVEK_TEST_PLAIN")), QStringLiteral("sichtbar"));
    // An unset variable reads as an empty text.
    EXPECT_EQ(GetEnvVar(QStringLiteral("TAVEK_NOT_SET")), QString());
    EXPECT_FALSE(SetEnvVar(QString(), QStringLiteral("x")));

    const QStringList lines = GetEnvText().split(CRLF);
    for (const auto &c : cases) {
        const QString name = QLatin1String(c.name);
        const QString shown = name + u'=' + (c.hidden ? QStringLiteral("***") : QLatin1String(c.value));
        EXPECT_TRUE(lines.contains(shown)) << c.name;
        // Searches the whole listing and not just the variable's own line, so a secret value
        // turning up anywhere fails the test.
        EXPECT_EQ(GetEnvText().contains(QLatin1String(c.value)), !c.hidden) << c.name;
    }
}
