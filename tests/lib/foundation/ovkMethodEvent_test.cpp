/*
 * Checks events that bind a method to an object: when two of them count as equal, how a stored one
 * is found again, and that an empty one can be called. Equality needs both the object and the
 * method to match, while sameCode looks at the method alone. The listeners write down what they
 * hear, which shows the handlers that were really reached.
 */
#include "lib/foundation/ovkMethodEvent.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using TNameEvent = TovkMethodEvent<const QString &>;

struct Listener {
    QStringList heard;
    void onFirst(const QString &AName) { heard << QStringLiteral("first ") + AName; }
    void onSecond(const QString &AName) { heard << QStringLiteral("second ") + AName; }
};

// Shared by the tests and not cleared between them: a further call of a handler on anna would
// change the list that the removal test compares.
Listener anna;
Listener bert;

TEST(ovkMethodEvent, sameMethodAsksForTheSameCodeOnTheSameObject)
{
    const TNameEvent annaFirst = TNameEvent::bind<&Listener::onFirst>(&anna);
    const struct {
        const char *what;
        TNameEvent a, b;
        bool same, sameCode;
    } cases[] = {
        { "one method of one object, bound twice", annaFirst, TNameEvent::bind<&Listener::onFirst>(&anna), true, true },
        { "the same method of another object", annaFirst, TNameEvent::bind<&Listener::onFirst>(&bert), false, true },
        { "another method of the same object", annaFirst, TNameEvent::bind<&Listener::onSecond>(&anna), false, false },
        { "a bound and an empty event", annaFirst, TNameEvent(), false, false },
        { "two empty events", TNameEvent(), TNameEvent(), true, true },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SameMethod(c.a, c.b), c.same) << c.what;
        EXPECT_EQ(SameMethod(c.b, c.a), c.same) << c.what;
        EXPECT_EQ(c.a == c.b, c.same) << c.what;
        EXPECT_EQ(c.a.sameCode(c.b), c.sameCode) << c.what;
    }
}

TEST(ovkMethodEvent, aStoredHandlerIsFoundAgainAndRemovedAlone)
{
    Listener listener;
    QList<TNameEvent> handlers { TNameEvent::bind<&Listener::onFirst>(&listener),
        TNameEvent::bind<&Listener::onSecond>(&listener), TNameEvent::bind<&Listener::onFirst>(&anna) };
    // The event to look for is bound anew, so the match rests on object and method. Of the three,
    // listener's onSecond shares just the object and anna's onFirst just the method, and both have
    // to stay.
    handlers.removeIf(
        [&](const TNameEvent &stored) { return SameMethod(stored, TNameEvent::bind<&Listener::onFirst>(&listener)); });
    for (const TNameEvent &handler : handlers)
        handler(QStringLiteral("x"));
    EXPECT_EQ(listener.heard, QStringList { QStringLiteral("second x") });
    EXPECT_EQ(anna.heard, QStringList { QStringLiteral("first x") });
}

TEST(ovkMethodEvent, anEmptyEventDoesNothingWhenCalled)
{
    const TNameEvent none;
    EXPECT_FALSE(none);
    none(QStringLiteral("x"));
    EXPECT_TRUE(TNameEvent::bind<&Listener::onFirst>(&bert));
}

} // namespace
