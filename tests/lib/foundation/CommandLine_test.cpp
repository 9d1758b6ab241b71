/*
 * Looks up switches in a made-up argument list and then in the process's own command line. A
 * lookup yields a found flag and a value, and the table checks both.
 */
#include "lib/foundation/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, Switches)
{
    const QStringList arguments
        = { QStringLiteral("/opt/tavek/update"), QStringLiteral("/INIPATH=C:\\X"), QStringLiteral("-Mode=Batch=1"),
              QStringLiteral(" user = Admin"), QStringLiteral("/quiet"), QStringLiteral("-m=Kurz") };
    const struct {
        const char *name;
        // Lets a one-letter argument match by the name's first letter: "mxyz" finds "-m=Kurz", but
        // "ixyz" does not find "/INIPATH".
        bool allowInitial;
        // Lower-cases the returned value; the name is compared without case either way.
        bool lowerValue;
        bool found;
        // Everything after the first '=': "-Mode=Batch=1" gives "Batch=1", and " user = Admin"
        // keeps the blank before "Admin".
        const char *value;
    } cases[] = {
        { "inipath", false, false, true, "C:\\X" },
        { "IniPath", false, true, true, "c:\\x" },
        { "mode", false, false, true, "Batch=1" },
        { "user", false, false, true, " Admin" },
        { "quiet", false, false, true, "" },
        { "inipath", true, false, true, "C:\\X" },
        { "mxyz", true, false, true, "Kurz" },
        { "mxyz", true, true, true, "kurz" },
        { "mxyz", false, false, false, "" },
        { "ixyz", true, false, false, "" },
        { "", false, false, false, "" },
    };
    for (const auto &c : cases) {
        // Preset, so that a failed lookup has to clear the variable and not just leave it alone.
        QString value = QStringLiteral("stale");
        EXPECT_EQ(GetCmdLineParam(arguments, QLatin1String(c.name), value, c.allowInitial, c.lowerValue), c.found)
            << c.name;
        EXPECT_EQ(value, QLatin1String(c.value)) << c.name;
    }

    // An argument without a key ends the search.
    QString value;
    EXPECT_FALSE(GetCmdLineParam({ QStringLiteral("prog"), QStringLiteral("=x"), QStringLiteral("/inipath=a") },
        QStringLiteral("inipath"), value, false, false));
    EXPECT_TRUE(GetCmdLineParam(
        { QStringLiteral("prog"), QStringLiteral("inipath=a") }, QStringLiteral("inipath"), value, false, false));
    EXPECT_EQ(value, QStringLiteral("a"));
    // The process's own command line holds no such switch.
    EXPECT_FALSE(GetCmdLineParam(QStringLiteral("no_such_switch_here"), value));
}
