// The host's answer to the form callback: settings of every kind round-trip through the user's parameters, process
// 32 opens what the host knows and allows the rest, the active form comes from the published parameters, and what
// the host cannot answer is recorded and left alone.
#include "host/HostCallBack.h"

#include "lib/foundation/ovkContext.h"
#include "tests/lib/forms/CallerForm.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedHost.h"

#include <gtest/gtest.h>

namespace {

// The record of unanswered calls is shared between tests, so it is emptied before and after each
// one; otherwise the counts below would include foreign calls.
class HostCallBack : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearUnansweredHostCalls();
        form.setCallBack(&hostCallBack);
    }
    void TearDown() override { clearUnansweredHostCalls(); }

    // Declared before the form, the host is built first and destroyed last, so it exists for the
    // form's whole life.
    ScopedHost host;
    CallerForm form;
};

TEST_F(HostCallBack, SettingsOfEveryKindComeBackAsTheyWereWritten)
{
    const QString chapter = QStringLiteral("Ansicht");
    form.WriteBoolean(chapter, QStringLiteral("B"), true);
    form.WriteInteger(chapter, QStringLiteral("I"), -17);
    // 0.1 has no exact binary form; the exact comparison below holds only if the stored value
    // keeps enough digits to give the same double.
    form.WriteFloat(chapter, QStringLiteral("F"), 0.1);
    form.WriteString(chapter, QStringLiteral("S"), QStringLiteral("Größe; 2"));
    // In Central Europe this time falls into the hour skipped when summer time starts, so a detour
    // through local time could shift it.
    const TDateTime when = encodeDateTime(2026, 3, 29, 2, 30, 15);
    form.WriteDateTime(chapter, QStringLiteral("D"), when);
    // The explicit length is needed because the first byte is zero, where a C string would end.
    const QByteArray bytes("\x00\x01\xffzz", 5);
    EXPECT_EQ(form.WriteBinary(chapter, QStringLiteral("X"), bytes), 0);

    EXPECT_TRUE(form.ReadBoolean(chapter, QStringLiteral("B"), false));
    EXPECT_EQ(form.ReadInteger(chapter, QStringLiteral("I"), 0), -17);
    EXPECT_EQ(form.ReadFloat(chapter, QStringLiteral("F"), 0), 0.1);
    EXPECT_EQ(form.ReadString(chapter, QStringLiteral("S"), QString()), "Größe; 2");
    EXPECT_EQ(form.ReadDateTime(chapter, QStringLiteral("D"), 0), when);
    QByteArray buffer(5, '-');
    EXPECT_EQ(form.ReadBinary(chapter, QStringLiteral("X"), buffer), 5);
    EXPECT_EQ(buffer, bytes);
    // The buffer's size limits the read: of five stored bytes, two arrive and 2 is returned.
    QByteArray small(2, '-');
    EXPECT_EQ(form.ReadBinary(chapter, QStringLiteral("X"), small), 2);
    EXPECT_EQ(small, bytes.left(2));

    EXPECT_EQ(host->GetParam(QStringLiteral("frmCaller"), chapter, QStringLiteral("I"), QString()), "-17")
        << "kept under the form's component name";
    EXPECT_EQ(form.ReadInteger(chapter, QStringLiteral("fehlt"), 9), 9);
    EXPECT_EQ(form.ReadString(QStringLiteral("Andere"), QStringLiteral("S"), QStringLiteral("d")), "d");
    EXPECT_TRUE(unansweredHostCalls().isEmpty());
}

TEST_F(HostCallBack, FormCodeAllowsUnknownObjectsAndAsksKnownOnes)
{
    TovkCallParams block;
    EXPECT_EQ(form.CallFormCode(QStringLiteral("S.7"), block, false), 0);
    QList<bool> asked;
    // Registered as "s.8" and called as " S.8": the lookup ignores case and the leading blank. The
    // handler holds a reference to asked, so it must be unregistered before this test ends.
    registerHostObject(QStringLiteral("s.8"), [&asked](TovkCallParams &Block, bool CheckOnly) {
        asked << CheckOnly;
        Block.sResult = QStringLiteral("42");
        return 1;
    });
    EXPECT_EQ(form.CallFormCode(QStringLiteral(" S.8"), block, true), 1);
    EXPECT_EQ(block.sResult, "42");
    unregisterHostObject(QStringLiteral("S.8"));
    EXPECT_EQ(form.CallFormCode(QStringLiteral("S.8"), block, false), 0);
    // Still one entry: the call after unregistering got 0 without reaching the handler.
    EXPECT_EQ(asked, QList<bool>({ true }));
}

TEST_F(HostCallBack, TheActiveFormIsTheOneThatPublishedItselfLast)
{
    host->setGloParam(QStringLiteral("GloObjFormname"), QStringLiteral("frmBetriebe"));
    host->setGloParam(QStringLiteral("GloObjCode"), QStringLiteral("S.7"));
    EXPECT_EQ(form.zenorGetActiveFormname(), "frmBetriebe");
    EXPECT_EQ(form.zenorGetActiveFormCode(), "S.7");
}

TEST_F(HostCallBack, StatusTextsAreKeptPerSection)
{
    form.zenorSetStatusMessage(2, QStringLiteral("Gespeichert"));
    EXPECT_EQ(hostStatusText(2), "Gespeichert");
    EXPECT_EQ(hostStatusText(1), "");
}

TEST_F(HostCallBack, OtherProcessesAreRecordedAndLeftAlone)
{
    EXPECT_EQ(form.zenorCallModule(QStringLiteral("LIB")), 42);
    form.zenorRefreshFavoriten(true, QStringLiteral("3"), true);
    const QList<HostCallRecord> calls = unansweredHostCalls();
    // ASSERT stops the test here, because the indexing below needs both records.
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].procId, 7);
    EXPECT_EQ(calls[1].procId, 37);
    // Index 1 is the second argument of the refresh call, the text "3".
    EXPECT_EQ(calls[1].params.value(1).toString(), "3");
}

} // namespace
