/*
 * Drives IsMakerSite through two environment variables and IsDebugMode through an override of the
 * debugger check. Both inputs apply to the whole process. Each test therefore puts them back at
 * its end, the first through a guard object, the second by passing nullopt.
 */
#include "lib/foundation/SiteSwitches.h"
#include "platform/win/winSystem.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <optional>

#include <gtest/gtest.h>

namespace {

// Sets or removes environment variables for the length of a test and restores them afterwards.
class EnvironmentGuard {
public:
    // Must run before the first call of set, since it records the values found at that moment. An
    // unset variable is kept as nullopt, so the destructor removes it again.
    explicit EnvironmentGuard(std::initializer_list<const char *> names)
    {
        for (const char *name : names)
            m_saved.append({ name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt });
    }
    ~EnvironmentGuard()
    {
        for (const auto &[name, value] : m_saved)
            set(name, value);
    }
    static void set(const char *name, const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

private:
    // Holds the name pointers without copying the characters, so the names must outlive the guard,
    // as string literals do.
    QList<QPair<const char *, std::optional<QByteArray>>> m_saved;
};

} // namespace

TEST(SiteSwitches, MakerSiteSwitch)
{
    EnvironmentGuard guard({ "USERDOMAIN", "IS_TAVEK" });
    struct Case {
        std::optional<QByteArray> userDomain;
        std::optional<QByteArray> isTavek;
        bool expected;
    };
    // Either variable is enough: TAVEK wins over a 0, and 1 wins over OTHER. Blanks around the
    // value and the case of the domain do not matter, but TAVEKX and 11 fail.
    const Case cases[] = {
        { std::nullopt, std::nullopt, false },
        { QByteArray(" tavek "), std::nullopt, true },
        { QByteArray("TAVEK"), QByteArray("0"), true },
        { QByteArray("TAVEKX"), std::nullopt, false },
        { QByteArray("OTHER"), QByteArray("1"), true },
        { std::nullopt, QByteArray(" 1 "), true },
        { std::nullopt, QByteArray("yes"), false },
        { std::nullopt, QByteArray("11"), false },
        { QByteArray(""), QByteArray(""), false },
    };
    for (const Case &c : cases) {
        EnvironmentGuard::set("USERDOMAIN", c.userDomain);
        EnvironmentGuard::set("IS_TAVEK", c.isTavek);
        EXPECT_EQ(IsMakerSite(), c.expected)
            << c.userDomain.value_or("<unset>").constData() << " / " << c.isTavek.value_or("<unset>").constData();
    }
}

TEST(SiteSwitches, DebugModeFollowsTheDebuggerCheck)
{
    overrideDebuggerPresent(true);
    EXPECT_TRUE(IsDebugMode());
    overrideDebuggerPresent(false);
    EXPECT_FALSE(IsDebugMode());
    overrideDebuggerPresent(std::nullopt);
}
