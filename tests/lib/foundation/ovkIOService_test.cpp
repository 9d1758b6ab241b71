/*
 * Runs the message service through its batch counter, its plain output and its reference counting,
 * then through the global slot that holds the installed service. ScriptedIO is used where messages
 * are read back or a service is installed, and TovkCustomIO itself where its own output and
 * default answers matter. The services belong to the tests, on the stack or by delete, so a count
 * of 0 means that nobody refers to them and not that they are gone.
 */
#include "lib/foundation/ovkIOService.h"

#include "lib/foundation/qzvMessages.h"
#include "tests/support/ScriptedIO.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(TovkCustomIO, nestedBatchStaysActiveUntilTheLastEnd)
{
    ScriptedIO io;
    EXPECT_FALSE(io.BatchActive());
    io.BatchStart();
    io.BatchStart();
    io.BatchEnd();
    EXPECT_TRUE(io.BatchActive());
    io.BatchEnd();
    EXPECT_FALSE(io.BatchActive());
    EXPECT_TRUE(io.messages().isEmpty());
}

TEST(TovkCustomIO, batchEndWithoutStartWarnsAndKeepsTheDepth)
{
    ScriptedIO io;
    // If this call counted, the depth would be -1 and the start below would just bring it back to
    // 0, leaving the service inactive.
    io.BatchEnd();
    EXPECT_EQ(io.batchDepth(), 0);
    ASSERT_EQ(io.messages().size(), 1);
    EXPECT_EQ(io.messages()[0].kind, "IntWarn");
    EXPECT_EQ(io.messages()[0].text, "Unzulaessiger Aufruf von BatchEnd");
    EXPECT_EQ(io.messages()[0].code, "TovkCustomIO.BatchEnd");
    // The underflow did not count: one start makes the service unattended again, one end ends it.
    io.BatchStart();
    EXPECT_TRUE(io.BatchActive());
    io.BatchEnd();
    EXPECT_FALSE(io.BatchActive());
    EXPECT_EQ(io.messages().size(), 1);
}

TEST(TovkCustomIO, baseWritesPlainLinesAndNeverAsks)
{
    TovkCustomIO io;
    struct Case {
        std::function<void()> call;
        const char *line;
    };
    const Case cases[] = {
        { [&] { io.Info("Hallo", "c"); }, "Info : Hallo\n" },
        { [&] { io.Warn("Vorsicht", "c"); }, "Warnung : Vorsicht\n" },
        { [&] { io.IntWarn("intern", "c", "f", nullptr, nullptr); }, "IntWarnung : intern\n" },
        { [&] { io.Error("kaputt", "c", "f", nullptr, true); }, "Fehler : kaputt\n" },
        { [&] { io.Debug("roh", "c", "f", nullptr); }, "roh\n" },
        { [&] { io.MsgToWindow("Fenster", 1); }, "" },
    };
    for (const Case &c : cases) {
        // A capture has to be ended before the next one starts, as gtest allows one at a time;
        // GetCapturedStdout does that in the same pass.
        testing::internal::CaptureStdout();
        c.call();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    }
    EXPECT_EQ(io.AskUser("?", ovkIO_Confirmation, ovkIO_YesNo), 99);
    EXPECT_TRUE(io.frageJN("?", "c", 0));
    EXPECT_EQ(io.frageJNA("?", "c", 0), 99);
}

TEST(TovkCustomIO, answersQueriesAndIsFreedByItsOwner)
{
    auto *io = new TovkCustomIO;
    {
        const InterfacePtr<IovkIOService> service = queryInterface<IovkIOService>(io->rootInterface());
        ASSERT_TRUE(service);
        EXPECT_EQ(service.get(), static_cast<IovkIOService *>(io));
        EXPECT_TRUE(queryInterface<IInterface>(service.get()));
    }
    // The last reference has gone, the object is still there until its owner frees it.
    EXPECT_EQ(io->refCount(), 0);
    EXPECT_FALSE(io->BatchActive());
    delete io;
}

TEST(TovkCustomIO, installingCountsReferences)
{
    ScriptedIO first;
    ScriptedIO second;
    SetIOService(&first);
    EXPECT_EQ(first.refCount(), 1);
    {
        const InterfacePtr<IovkIOService> installed = GetGlobalIOService();
        EXPECT_EQ(installed.get(), &first);
        EXPECT_EQ(first.refCount(), 2);
    }
    // Replacing drops the slot's reference to the first service, 1 to 0, and takes one on the
    // second.
    SetIOService(&second);
    EXPECT_EQ(first.refCount(), 0);
    EXPECT_EQ(second.refCount(), 1);
    ClearIOService();
    EXPECT_EQ(second.refCount(), 0);
    EXPECT_FALSE(GetGlobalIOService());
}

TEST(TovkCustomIO, aFreedServiceDoesNotStayInstalled)
{
    {
        // The service goes out of scope while installed, with no ClearIOService, so its own end
        // has to empty the slot; otherwise the slot would point to a dead stack object.
        ScriptedIO io;
        SetIOService(&io);
        EXPECT_EQ(GetGlobalIOService().get(), &io);
    }
    EXPECT_FALSE(GetGlobalIOService());
}

} // namespace
