/*
 * Runs context operations against an in-memory host and checks which interface is asked for, which
 * call arrives and what comes back. The entries of contextCases go through two parameterised
 * tests, one with a host that offers the interface and one with a host that withholds it. The host
 * records queries and calls in order, and its reference count shows that operations give back what
 * they take. The single tests after the table cover stored writes, lookup results, events, errors
 * and rejected arguments. A context adds no reference to its host, so hosts are declared before
 * contexts and outlive them.
 */
#include "lib/foundation/ovkContext.h"

#include "host/ovkMemoryHost.h"
#include "platform/core/Exception.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Gives UTF-8, so that messages with umlauts can be compared with the plain literals in the tables
// and a failed check prints readable text.
std::string str(const QString &AText)
{
    return AText.toStdString();
}

// Lower case, for the result column; the recorded calls spell the same values True and False.
QString boolStr(bool AValue)
{
    return AValue ? QStringLiteral("true") : QStringLiteral("false");
}

// Adds nothing to its base: the tests only check that this very object comes back from the
// lookups.
class LookupAnswer : public InterfacedObject<IovkLookupResult> { };

// The parameter list of the member has to fit TovkContextEvent, or bind would not accept it. The
// body is empty, as these tests only register, remove and compare handlers.
struct Handler {
    void onEvent(
        QObject *, TovkContextEventType, TovkContextEventParam, const QStringList &, QVariant &, qint32 &, bool &)
    {
    }
};
// At namespace scope, so the lambdas of the table can take its address without a capture, and it
// outlives the local hosts that keep a handler bound to it.
Handler handler;

// A host with something stored for each read of the table.
InterfacePtr<MemoryHost> makeHost()
{
    InterfacePtr<MemoryHost> host(new MemoryHost);
    // The case of the name does not matter when reading: the table finds this entry as GloUser and
    // as gLoUsEr.
    host->setGloParam(QStringLiteral("GloUser"), QStringLiteral("Anna"));
    // Numbers and booleans are stored as text too; the typed reads turn 12 into a number and 1
    // into true.
    host->setGloParam(QStringLiteral("GloMandantSID"), QStringLiteral("12"));
    host->setGloParam(QStringLiteral("GloIsAdmin"), QStringLiteral("1"));
    host->setSetting(
        QStringLiteral("Fristen"), QStringLiteral("LM"), QStringLiteral("RisikoArt"), QStringLiteral("R2"));
    host->setSetting(QStringLiteral("Termine"), QStringLiteral("LM"), QStringLiteral("Tage"), QStringLiteral("30"));
    host->setSetting(QStringLiteral("Termine"), QStringLiteral("LM"), QStringLiteral("JN"), QStringLiteral("1"));
    host->setParam(QStringLiteral("VORLIN"), QStringLiteral("Result"), QStringLiteral("Message"), QStringLiteral("ok"));
    host->setParam(QStringLiteral("VORLIN"), QStringLiteral("Result"), QStringLiteral("BTS_ID"), QStringLiteral("77"));
    // Main and Params are the two names that the trace operations fill in by themselves; their
    // callers give only the entry name, here X.
    host->setParam(QStringLiteral("Main"), QStringLiteral("Params"), QStringLiteral("X"), QStringLiteral("traced"));
    host->setParam(QStringLiteral("Main"), QStringLiteral("Params"), QStringLiteral("N"), QStringLiteral("9"));
    host->setConfig(QStringLiteral("path"), QStringLiteral("resources"), QStringLiteral("/res"));
    host->setConfig(QStringLiteral("VORLIN"), QStringLiteral("D0303_SAVE_AS_PDF"), QStringLiteral("1"));
    host->setConfig(QStringLiteral("App"), QStringLiteral("Port"), QStringLiteral("5432"));
    host->setConfigID(QStringLiteral("App"), QStringLiteral("Port"), QStringLiteral("ID-7"));
    // FB values are bit sets: going by the cases below, H is 1, W is 2 and F is 4, so 5 reads as
    // HF. Level and access reach the host as its own numbers, 16 and 16 for flMandant and faQuery.
    host->setFB(16, 16, 5);
    // All bits set is read as a single percent sign rather than a row of letters; 32 and 48 are
    // what flUser and faWrite become.
    host->setFB(32, 48, 0xFFFFFFFFu);
    // The list is stored as codes, 9 for the text 1 and 402 for 23; the by-code read turns them
    // back and joins them with a semicolon.
    host->setZB(16, 16, { CodeToZB(QStringLiteral("1")), CodeToZB(QStringLiteral("23")) });
    host->setCallAnswer(QStringLiteral("S.31"), QStringLiteral("done"));
    return host;
}

struct ContextCase {
    // Also becomes part of the test name, so it must be unique and consist of letters, digits and
    // underscores.
    const char *name;
    TGUID iid; // the interface the operation asks for
    // Returns text whatever the operation's own type is, so one comparison fits the whole table.
    std::function<QString(const TovkContext &)> run;
    std::string call; // the one call that reaches the host
    std::string result;
};

const QString S = QString(); // an empty argument, for brevity

// An entry gives the exact text of the recorded call: interface, method, text in quotes, booleans
// as True or False, lists in square brackets. Operations without a result use the comma operator,
// which makes the call first and then yields S. Where arguments and recorded call differ, the
// context has converted something: GetTraceParam becomes GetParam with Main and Params in front, a
// QVariant picks the setter for its type, and the log operations share Log with the levels 1, 2, 4
// and 6 and fill unused arguments with empty texts and zeros.
const ContextCase contextCases[] = {
    { "GloParam", IovkGloParams::IID, [](const TovkContext &c) { return c.GloParam("GloUser", "x"); },
        R"(IovkGloParams.GloParam("GloUser", "x"))", "Anna" },
    { "GloParamIgnoresCase", IovkGloParams::IID, [](const TovkContext &c) { return c.GloParam("gLoUsEr", S); },
        R"(IovkGloParams.GloParam("gLoUsEr", ""))", "Anna" },
    { "GloParamInt", IovkGloParams::IID,
        [](const TovkContext &c) { return QString::number(c.GloParamInt("GloMandantSID", -1)); },
        R"(IovkGloParams.GloParamInt("GloMandantSID", -1))", "12" },
    { "GloParamBool", IovkGloParams::IID,
        [](const TovkContext &c) { return boolStr(c.GloParamBool("GloIsAdmin", false)); },
        R"(IovkGloParams.GloParamBool("GloIsAdmin", False))", "true" },
    { "SetGloParam", IovkGloParams::IID,
        [](const TovkContext &c) { return c.SetGloParam("GloError", QStringLiteral("E1")), S; },
        R"(IovkGloParams.SetGloParam("GloError", "E1"))", "" },
    { "SetGloParamInt", IovkGloParams::IID, [](const TovkContext &c) { return c.SetGloParamInt("GloSSID", 7), S; },
        R"(IovkGloParams.SetGloParamInt("GloSSID", 7))", "" },
    { "SetGloParamBool", IovkGloParams::IID,
        [](const TovkContext &c) { return c.SetGloParamBool("GloExecBatch", true), S; },
        R"(IovkGloParams.SetGloParamBool("GloExecBatch", True))", "" },
    { "SetGloParamVariantInt", IovkGloParams::IID,
        [](const TovkContext &c) { return c.SetGloParam("GloSSID", QVariant(-3)), S; },
        R"(IovkGloParams.SetGloParamInt("GloSSID", -3))", "" },
    { "SetGloParamVariantWord", IovkGloParams::IID,
        [](const TovkContext &c) { return c.SetGloParam("GloSSID", QVariant::fromValue<quint16>(65535)), S; },
        R"(IovkGloParams.SetGloParamInt("GloSSID", 65535))", "" },
    { "SetGloParamVariantText", IovkGloParams::IID,
        [](const TovkContext &c) { return c.SetGloParam("GloUser", QVariant(QStringLiteral("Bert"))), S; },
        R"(IovkGloParams.SetGloParam("GloUser", "Bert"))", "" },
    { "SetGloParamVariantBool", IovkGloParams::IID,
        [](const TovkContext &c) { return c.SetGloParam("GloIsAdmin", QVariant(false)), S; },
        R"(IovkGloParams.SetGloParamBool("GloIsAdmin", False))", "" },
    { "Setting", IovkSettings::IID, [](const TovkContext &c) { return c.Setting("Fristen", "LM", "RisikoArt", "R1"); },
        R"(IovkSettings.Setting("Fristen", "LM", "RisikoArt", "R1"))", "R2" },
    { "SettingInt", IovkSettings::IID,
        [](const TovkContext &c) { return QString::number(c.SettingInt("Termine", "LM", "Tage", 14)); },
        R"(IovkSettings.SettingInt("Termine", "LM", "Tage", 14))", "30" },
    { "SettingBool", IovkSettings::IID,
        [](const TovkContext &c) { return boolStr(c.SettingBool("Termine", "LM", "JN", false)); },
        R"(IovkSettings.SettingBool("Termine", "LM", "JN", False))", "true" },
    { "GetParam", IovkParams::IID, [](const TovkContext &c) { return c.GetParam("VORLIN", "Result", "Message", S); },
        R"(IovkParams.GetParam("VORLIN", "Result", "Message", ""))", "ok" },
    { "GetParamInt", IovkParams::IID,
        [](const TovkContext &c) { return QString::number(c.GetParamInt("VORLIN", "Result", "BTS_ID", -1)); },
        R"(IovkParams.GetParamInt("VORLIN", "Result", "BTS_ID", -1))", "77" },
    { "GetParamBoolDefault", IovkParams::IID,
        [](const TovkContext &c) { return boolStr(c.GetParamBool("Formulare", "F", "Zoom", true)); },
        R"(IovkParams.GetParamBool("Formulare", "F", "Zoom", True))", "true" },
    { "SetParam", IovkParams::IID,
        [](const TovkContext &c) { return c.SetParam("VORLIN", "Result", "Message", "Fertig"), S; },
        R"(IovkParams.SetParam("VORLIN", "Result", "Message", "Fertig"))", "" },
    { "SetParamInt", IovkParams::IID, [](const TovkContext &c) { return c.SetParamInt("M", "C", "I", 4), S; },
        R"(IovkParams.SetParamInt("M", "C", "I", 4))", "" },
    { "SetParamBool", IovkParams::IID, [](const TovkContext &c) { return c.SetParamBool("M", "C", "I", true), S; },
        R"(IovkParams.SetParamBool("M", "C", "I", True))", "" },
    { "DeleteParam", IovkParams::IID, [](const TovkContext &c) { return c.DeleteParam("M", "C", "I"), S; },
        R"(IovkParams.DeleteParam("M", "C", "I"))", "" },
    { "GetTraceParam", IovkParams::IID, [](const TovkContext &c) { return c.GetTraceParam("X", "d"); },
        R"(IovkParams.GetParam("Main", "Params", "X", "d"))", "traced" },
    { "GetTraceParamInt", IovkParams::IID,
        [](const TovkContext &c) { return QString::number(c.GetTraceParamInt("N", 0)); },
        R"(IovkParams.GetParamInt("Main", "Params", "N", 0))", "9" },
    { "GetTraceParamBool", IovkParams::IID,
        [](const TovkContext &c) { return boolStr(c.GetTraceParamBool("B", true)); },
        R"(IovkParams.GetParamBool("Main", "Params", "B", True))", "true" },
    { "SetTraceParam", IovkParams::IID, [](const TovkContext &c) { return c.SetTraceParam("X", "v"), S; },
        R"(IovkParams.SetParam("Main", "Params", "X", "v"))", "" },
    { "SetTraceParamInt", IovkParams::IID, [](const TovkContext &c) { return c.SetTraceParamInt("N", 3), S; },
        R"(IovkParams.SetParamInt("Main", "Params", "N", 3))", "" },
    { "SetTraceParamBool", IovkParams::IID, [](const TovkContext &c) { return c.SetTraceParamBool("B", false), S; },
        R"(IovkParams.SetParamBool("Main", "Params", "B", False))", "" },
    { "GetConfig", IovkConfig::IID, [](const TovkContext &c) { return c.GetConfig("path", "resources", S); },
        R"(IovkConfig.GetConfig("path", "resources", ""))", "/res" },
    { "GetConfigBool", IovkConfig::IID,
        [](const TovkContext &c) { return boolStr(c.GetConfigBool("VORLIN", "D0303_SAVE_AS_PDF", false)); },
        R"(IovkConfig.GetConfigBool("VORLIN", "D0303_SAVE_AS_PDF", False))", "true" },
    { "GetConfigInt", IovkConfig::IID,
        [](const TovkContext &c) { return QString::number(c.GetConfigInt("App", "Port", 1)); },
        R"(IovkConfig.GetConfigInt("App", "Port", 1))", "5432" },
    { "ConfigExists", IovkConfigEx::IID,
        [](const TovkContext &c) { return boolStr(c.ConfigExists("Developer", "MatchDefPath")); },
        R"(IovkConfigEx.ConfigExists("Developer", "MatchDefPath"))", "false" },
    { "ConfigExistsEx", IovkConfigEx::IID,
        [](const TovkContext &c) { return QString::number(c.ConfigExistsEx("App", "Port")); },
        R"(IovkConfigEx.ConfigExistsEx("App", "Port"))", "0" },
    { "FlushConfig", IovkConfigEx::IID, [](const TovkContext &c) { return c.FlushConfig("App"), S; },
        R"(IovkConfigEx.FlushConfig("App"))", "" },
    { "GetConfigEx", IovkConfigEx::IID,
        [](const TovkContext &c) -> QString {
            // The recorded call shows the value passed in and the result shows the one after the
            // call, so the old text is seen to be replaced by /res. The return code is 0 because
            // the entry exists.
            QString value = QStringLiteral("before");
            const qint32 rc = c.GetConfigEx("path", "resources", value);
            return QString::number(rc) + QLatin1Char(':') + value;
        },
        R"(IovkConfigEx.GetConfigEx("path", "resources", "before"))", "0:/res" },
    { "GetConfigExBool", IovkConfigEx::IID,
        [](const TovkContext &c) -> QString {
            // Starts as true because the entry is missing: the code is -1 and the variable has to
            // keep its value.
            bool value = true;
            const qint32 rc = c.GetConfigExBool("App", "Missing", value);
            return QString::number(rc) + QLatin1Char(':') + boolStr(value);
        },
        R"(IovkConfigEx.GetConfigExBool("App", "Missing", True))", "-1:true" },
    { "GetConfigExInt", IovkConfigEx::IID,
        [](const TovkContext &c) -> QString {
            qint32 value = 0;
            const qint32 rc = c.GetConfigExInt("App", "Port", value);
            return QString::number(rc) + QLatin1Char(':') + QString::number(value);
        },
        R"(IovkConfigEx.GetConfigExInt("App", "Port", 0))", "0:5432" },
    { "GetConfigExID", IovkConfigID::IID,
        [](const TovkContext &c) -> QString {
            QString id;
            const qint32 rc = c.GetConfigExID("App", "Port", id);
            return QString::number(rc) + QLatin1Char(':') + id;
        },
        R"(IovkConfigID.GetConfigExID("App", "Port", ""))", "0:ID-7" },
    { "GetConfigID", IovkConfigID::IID, [](const TovkContext &c) { return c.GetConfigID("App", "Port"); },
        R"(IovkConfigID.GetConfigID("App", "Port"))", "ID-7" },
    { "GetFB", IovkFB::IID, [](const TovkContext &c) { return QString::number(c.GetFB(flMandant, faQuery)); },
        R"(IovkFB.GetFB(16, 16))", "5" },
    { "SetFB", IovkFB::IID, [](const TovkContext &c) { return c.SetFB(flData, faAdmin, 6), S; },
        R"(IovkFB.SetFB(6, 80, 64))", "" },
    { "GetFBByCode", IovkFB::IID, [](const TovkContext &c) { return c.GetFBByCode(flMandant, faQuery); },
        R"(IovkFB.GetFB(16, 16))", "HF" },
    { "GetFBByCodeAllRights", IovkFB::IID, [](const TovkContext &c) { return c.GetFBByCode(flUser, faWrite); },
        R"(IovkFB.GetFB(32, 48))", "%" },
    { "GetFBByCodeNoRights", IovkFB::IID, [](const TovkContext &c) { return c.GetFBByCode(flObject, faRead); },
        R"(IovkFB.GetFB(64, 32))", "" },
    { "SetFBByCode", IovkFB::IID, [](const TovkContext &c) { return c.SetFBByCode(flMenu, faRead, "FH"), S; },
        R"(IovkFB.SetFB(5, 48, 32))", "" },
    { "SetFBByCodeAll", IovkFB::IID, [](const TovkContext &c) { return c.SetFBByCode(flMenu, faRead, "x%"), S; },
        R"(IovkFB.SetFB(4294967295, 48, 32))", "" },
    { "GetFBShortByCode", IovkFBExt::IID, [](const TovkContext &c) { return c.GetFBShortByCode("FH", ","); },
        R"(IovkFBExt.GetFBShortEx(5, ","))", "H,F" },
    { "GetFBLongByCode", IovkFBExt::IID, [](const TovkContext &c) { return c.GetFBLongByCode("W", "-"); },
        R"(IovkFBExt.GetFBLongEx(2, "-"))", "W" },
    { "GetZB", IovkZB::IID,
        [](const TovkContext &c) -> QString {
            QStringList codes;
            // GetZB hands out the codes as numbers, unlike GetZBByCode; 9 and 402 are the entries
            // made in makeHost.
            for (const quint32 code : c.GetZB(zlMandant, zaQuery))
                codes.append(QString::number(code));
            return codes.join(QLatin1Char(','));
        },
        R"(IovkZB.GetZB(16, 16))", "9,402" },
    { "SetZB", IovkZB::IID, [](const TovkContext &c) { return c.SetZB(zlMenu, zaAdmin, { 266 }), S; },
        R"(IovkZB.SetZB([266], 48, 64))", "" },
    { "GetZBByCode", IovkZB::IID, [](const TovkContext &c) { return c.GetZBByCode(zlMandant, zaQuery); },
        R"(IovkZB.GetZB(16, 16))", "1;23" },
    { "GetZBByCodeEmpty", IovkZB::IID, [](const TovkContext &c) { return c.GetZBByCode(zlUser, zaWrite); },
        R"(IovkZB.GetZB(32, 48))", "" },
    { "SetZBByCode", IovkZB::IID, [](const TovkContext &c) { return c.SetZBByCode(zlUser, zaWrite, ";1;;23;"), S; },
        R"(IovkZB.SetZB([9, 402], 32, 48))", "" },
    { "CallObjekt", IovkCallObjekt::IID, [](const TovkContext &c) { return c.CallObjekt("S.31", "[CallParams]"); },
        R"(IovkCallObjekt.CallObjekt("S.31", "[CallParams]"))", "done" },
    { "ExecDocumentBySID", IovkExecDocument::IID, [](const TovkContext &c) { return c.ExecDocument(4711), S; },
        R"(IovkExecDocument.ExecDocument(4711))", "" },
    { "ExecDocumentBySuchb", IovkExecDocument::IID, [](const TovkContext &c) { return c.ExecDocument("REP1"), S; },
        R"(IovkExecDocument.ExecDocument("REP1"))", "" },
    { "KatLookupBySID", IovkLookup::IID,
        [](const TovkContext &c) { return boolStr(bool(c.KatLookup("vis_s01", 3, 12, "TEXT"))); },
        R"(IovkLookup.KatLookup("vis_s01", 3, 12, "TEXT"))", "false" },
    { "KatLookupByCode", IovkLookup::IID,
        [](const TovkContext &c) { return boolStr(bool(c.KatLookup("vis_s01", 3, QStringLiteral("A1"), "TEXT"))); },
        R"(IovkLookup.KatLookup("vis_s01", 3, "A1", "TEXT"))", "false" },
    { "Lookup", IovkLookup::IID,
        [](const TovkContext &c) { return boolStr(bool(c.Lookup("vis_d0101", "7", "ID", "NAME"))); },
        R"(IovkLookup.Lookup("vis_d0101", "7", "ID", "NAME"))", "false" },
    { "LogInfo", IovkLog::IID, [](const TovkContext &c) { return c.LogInfo("C", "M", "a", "b", "c", "d"), S; },
        R"(IovkLog.Log(1, "C", "M", "a", "b", "c", "d", 0, 0, 0, 0, "", "", "", ""))", "" },
    { "LogWarn", IovkLog::IID, [](const TovkContext &c) { return c.LogWarn("C", "M", "a", "b", "c", "d"), S; },
        R"(IovkLog.Log(2, "C", "M", "a", "b", "c", "d", 0, 0, 0, 0, "", "", "", ""))", "" },
    { "LogError", IovkLog::IID, [](const TovkContext &c) { return c.LogError("S00_NOT_FOUND", "weg"), S; },
        R"(IovkLog.Log(4, "S00_NOT_FOUND", "weg", "", "", "", "", 0, 0, 0, 0, "", "", "", ""))", "" },
    { "LogDebug", IovkLog::IID, [](const TovkContext &c) { return c.LogDebug("DEBUG", "M", "i"), S; },
        R"(IovkLog.Log(6, "DEBUG", "M", "i", "", "", "", 0, 0, 0, 0, "", "", "", ""))", "" },
    { "RegisterEventHandler", IovkContextEvents::IID,
        [](const TovkContext &c) -> QString {
            return c.RegisterEventHandler(TovkContextEvent::bind<&Handler::onEvent>(&handler)), S;
        },
        R"(IovkContextEvents.RegisterEventHandler())", "" },
    { "UnregisterEventHandler", IovkContextEvents::IID,
        [](const TovkContext &c) -> QString {
            return c.UnregisterEventHandler(TovkContextEvent::bind<&Handler::onEvent>(&handler)), S;
        },
        R"(IovkContextEvents.UnregisterEventHandler())", "" },
    { "ExceptionNotify", IovkExceptionNotify::IID,
        [](const TovkContext &c) -> QString {
            CrashExceptionRecord record;
            // The recorded call shows LogText and the value of handled before the call. makeHost
            // sets no exception answer, so handled comes back as false.
            record.LogText = QStringLiteral("boom");
            bool handled = false;
            c.ExceptionNotify(record, handled);
            return boolStr(handled);
        },
        R"(IovkExceptionNotify.ExceptionNotify("boom", False))", "false" },
    { "ExceptionActionNotify", IovkExceptionNotify::IID,
        [](const TovkContext &c) -> QString {
            CrashExceptionRecord record;
            // Passed in as true and expected back as true, which shows that a host without an
            // answer leaves the variable alone.
            bool execute = true;
            c.ExceptionActionNotify(record, 3, execute);
            return boolStr(execute);
        },
        R"(IovkExceptionNotify.ExceptionActionNotify("", 3, True))", "true" },
};

// GoogleTest finds this function through the namespace of the argument type; without it, a failure
// would print the bytes of the struct instead of the case name.
void PrintTo(const ContextCase &ACase, std::ostream *AOut)
{
    *AOut << ACase.name;
}

class ContextOperation : public ::testing::TestWithParam<ContextCase> { };

TEST_P(ContextOperation, asksOneInterfaceAndMakesOneCall)
{
    const ContextCase &c = GetParam();
    const InterfacePtr<MemoryHost> host = makeHost();
    const TovkContext context(host->rootInterface());
    // Taken after the context exists, so the comparison below covers only references the operation
    // takes for itself and has to release.
    const qint32 refsBefore = host->refCount();

    EXPECT_EQ(str(c.run(context)), c.result);
    EXPECT_EQ(host->queries(), QStringList { MemoryHost::interfaceName(c.iid) });
    // Joined by line breaks, so a second call would add a line and fail the comparison.
    EXPECT_EQ(str(host->calls().join(QLatin1Char('\n'))), c.call);
    EXPECT_EQ(host->refCount(), refsBefore);
}

TEST_P(ContextOperation, raisesTheCastErrorAndCallsNothingWhenTheHostLacksTheInterface)
{
    const ContextCase &c = GetParam();
    const InterfacePtr<MemoryHost> host = makeHost();
    // The host now refuses a query for this interface but still records it, which is why one query
    // is expected below.
    host->withhold(c.iid);
    const TovkContext context(host->rootInterface());
    const qint32 refsBefore = host->refCount();

    try {
        c.run(context);
        // Reached only if the operation returned normally. It marks the test as failed without
        // leaving it, so the checks below still run.
        ADD_FAILURE() << "no exception";
    } catch (const EIntfCastError &e) {
        EXPECT_EQ(e.message(), intfCastErrorText());
    }
    EXPECT_EQ(host->queries(), QStringList { MemoryHost::interfaceName(c.iid) });
    // The refusal has to come before any call, so a failed operation leaves nothing behind in the
    // host.
    EXPECT_TRUE(host->calls().isEmpty());
    EXPECT_EQ(host->refCount(), refsBefore);
}

INSTANTIATE_TEST_SUITE_P(AllOperations, ContextOperation, ::testing::ValuesIn(contextCases),
    [](const ::testing::TestParamInfo<ContextCase> &info) { return info.param.name; });

TEST(TovkContext, aHostWithoutConfigurationStillAnswersGlobalParameters)
{
    const InterfacePtr<MemoryHost> host = makeHost();
    // A refused interface matters only when an operation asks for it: building the context queries
    // nothing, and GloParam still works.
    host->withhold(IovkConfig::IID);
    const TovkContext context(host->rootInterface());

    EXPECT_EQ(context.GloParam(QStringLiteral("GloUser"), QString()), "Anna");
    EXPECT_THROW(context.GetConfig(QStringLiteral("path"), QStringLiteral("resources"), QString()), EIntfCastError);
    // Queries are kept in the order they were made, refused ones included; only GloParam got as
    // far as a call.
    EXPECT_EQ(host->queries(), (QStringList { "IovkGloParams", "IovkConfig" }));
    EXPECT_EQ(host->calls().size(), 1);
}

TEST(TovkContext, writesReachTheHostsStore)
{
    const InterfacePtr<MemoryHost> host = makeHost();
    const TovkContext context(host->rootInterface());

    context.SetGloParamInt(QStringLiteral("GloSSID"), 5);
    // Written as a number under GloSSID, read as text under glossid: the host ignores case and
    // gives the 5 as text.
    EXPECT_EQ(context.GloParam(QStringLiteral("glossid"), QString()), "5");
    context.SetFBByCode(flUser, faAdmin, QStringLiteral("HW"));
    // HW is 1 plus 2, and flUser and faAdmin reach the host as 32 and 64.
    EXPECT_EQ(host->storedFB(32, 64), 3u);
    context.SetZBByCode(zlMenu, zaRead, QStringLiteral("12"));
    // The text 12 becomes the one code 266, stored under 48 and 32 for zlMenu and zaRead.
    EXPECT_EQ(host->storedZB(48, 32), TovkZBList { 266 });
}

TEST(TovkContext, passesTheHostsLookupResultOn)
{
    const InterfacePtr<MemoryHost> host(new MemoryHost);
    const InterfacePtr<IovkLookupResult> answer(new LookupAnswer);
    host->setLookupResult(answer);
    const TovkContext context(host->rootInterface());

    EXPECT_EQ(context.KatLookup(QStringLiteral("T"), 1, 2, QStringLiteral("F")), answer);
    EXPECT_EQ(context.KatLookup(QStringLiteral("T"), 1, QStringLiteral("C"), QStringLiteral("F")), answer);
    EXPECT_EQ(
        context.Lookup(QStringLiteral("T"), QStringLiteral("v"), QStringLiteral("f"), QStringLiteral("r")), answer);
}

TEST(TovkContext, handsTheHostsAnswerBackThroughVarArguments)
{
    const InterfacePtr<MemoryHost> host(new MemoryHost);
    // Makes the host answer true to both notifications, while the variables start as false, so a
    // true can only come from the host.
    host->setExceptionAnswer(true);
    const TovkContext context(host->rootInterface());
    bool handled = false;
    bool execute = false;
    context.ExceptionNotify(CrashExceptionRecord(), handled);
    context.ExceptionActionNotify(CrashExceptionRecord(), 1, execute);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(execute);
}

TEST(TovkContext, unregisteringRemovesTheSameHandler)
{
    const InterfacePtr<MemoryHost> host(new MemoryHost);
    const TovkContext context(host->rootInterface());
    Handler other;
    const TovkContextEvent mine = TovkContextEvent::bind<&Handler::onEvent>(&handler);
    // Binds the same method to another object. The two events differ only in that object, which
    // must be enough to tell them apart when one is removed.
    const TovkContextEvent theirs = TovkContextEvent::bind<&Handler::onEvent>(&other);
    context.RegisterEventHandler(mine);
    context.RegisterEventHandler(theirs);
    context.UnregisterEventHandler(mine);
    EXPECT_EQ(host->eventHandlers(), QList<TovkContextEvent> { theirs });
}

TEST(TovkContext, hostErrorsPassThroughUnchanged)
{
    // Implements just this one interface and fails in GloParam; the other methods are there to
    // complete the class and are not called.
    struct FailingParams : InterfacedObject<IovkGloParams> {
        QString GloParam(const QString &, const QString &) override { throw EConvertError(QStringLiteral("kaputt")); }
        qint32 GloParamInt(const QString &, qint32) override { return 0; }
        bool GloParamBool(const QString &, bool) override { return false; }
        void SetGloParam(const QString &, const QString &) override { }
        void SetGloParamInt(const QString &, qint32) override { }
        void SetGloParamBool(const QString &, bool) override { }
    };
    const InterfacePtr<FailingParams> host(new FailingParams);
    const TovkContext context(host->rootInterface());
    try {
        context.GloParam(QStringLiteral("X"), QString());
        ADD_FAILURE() << "no exception";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), "kaputt");
    }
    // The reference taken for the call is given back even though the call ended in an exception,
    // leaving only the one held by host.
    EXPECT_EQ(host->refCount(), 1);
}

// Variants that the host's setters cannot take: the message names the parameter, the operation and the type code.
TEST(TovkContext, setGloParamRejectsUnsupportedVariantsWithoutCallingTheHost)
{
    // The number in brackets is the type code: 20 for the 64-bit integer, 5 for the double, 0 for
    // an empty variant, 1 for null and 7 for a date. The host's integer setter takes 32 bits,
    // which 1 shifted left by 40 would not fit.
    const struct {
        QVariant value;
        const char *message;
    } cases[] = {
        { QVariant(qint64(1) << 40), "GloSSID: Ungültiger Parametertyp bei SetGloParam Ermittlung (20)." },
        { QVariant(1.5), "GloSSID: Ungültiger Parametertyp bei SetGloParam Ermittlung (5)." },
        { QVariant(), "GloSSID: Ungültiger Parametertyp bei SetGloParam Ermittlung (0)." },
        { QVariant::fromValue(nullptr), "GloSSID: Ungültiger Parametertyp bei SetGloParam Ermittlung (1)." },
        { QVariant(QDate(2024, 1, 2)), "GloSSID: Ungültiger Parametertyp bei SetGloParam Ermittlung (7)." },
    };
    for (const auto &c : cases) {
        const InterfacePtr<MemoryHost> host(new MemoryHost);
        const TovkContext context(host->rootInterface());
        try {
            context.SetGloParam(QStringLiteral("GloSSID"), c.value);
            ADD_FAILURE() << c.message;
        } catch (const EovkException &e) {
            EXPECT_EQ(str(e.message()), c.message);
        }
        // Not even a query: the type is checked before the context asks for IovkGloParams.
        EXPECT_TRUE(host->queries().isEmpty());
        EXPECT_TRUE(host->calls().isEmpty());
    }
}

// Levels and access kinds are converted (access first) before the host is asked.
TEST(TovkContext, outOfRangeLevelsRaiseBeforeTheHostIsAsked)
{
    // The third entry is wrong in both arguments, -1 and 4, and the message names the access 4,
    // which shows the order of the conversion. The last one fails on its text: codes are separated
    // by semicolons, so 1,2 is taken as one piece and rejected.
    const struct {
        std::function<void(const TovkContext &)> run;
        const char *message;
    } cases[] = {
        { [](const TovkContext &c) { c.GetFB(TovkFBLevel(5), faQuery); }, "Unbekannter FB Level 5." },
        { [](const TovkContext &c) { c.SetFB(flUser, TovkFBAccess(9), 1); }, "Unbekannter FB Zugriff 9." },
        { [](const TovkContext &c) { c.GetFB(TovkFBLevel(-1), TovkFBAccess(4)); }, "Unbekannter FB Zugriff 4." },
        { [](const TovkContext &c) { c.GetZB(TovkZBLevel(3), zaRead); }, "Unbekannter ZB Level 3." },
        { [](const TovkContext &c) { c.SetZB(zlUser, TovkZBAccess(4), {}); }, "Unbekannter ZB Zugriff 4." },
        { [](const TovkContext &c) { c.SetZBByCode(zlUser, zaRead, QStringLiteral("1,2")); },
            "Ungültiger ZB-String \"1,2\"" },
    };
    for (const auto &c : cases) {
        const InterfacePtr<MemoryHost> host(new MemoryHost);
        const TovkContext context(host->rootInterface());
        try {
            c.run(context);
            ADD_FAILURE() << c.message;
        } catch (const EovkException &e) {
            EXPECT_EQ(str(e.message()), c.message);
        }
        // With no query made, a bad argument is reported as such even when the host lacks the
        // interface.
        EXPECT_TRUE(host->queries().isEmpty()) << c.message;
    }
}

TEST(TovkContext, delegatesQueriesAndCountingToItsController)
{
    const InterfacePtr<MemoryHost> host(new MemoryHost);
    TovkContext context(host->rootInterface());
    // The context does not count as an owner, so the count stays 1 and the host has to outlive the
    // context.
    EXPECT_EQ(host->refCount(), 1);
    {
        // The query goes to the context but is answered by the host, which counts the new
        // reference: 2 inside this block, 1 after it.
        const InterfacePtr<IovkParams> params = queryInterface<IovkParams>(&context);
        ASSERT_TRUE(params);
        // The host offers several interfaces at once, so its pointer is converted to the
        // IovkParams part before the addresses are compared.
        EXPECT_EQ(params.get(), static_cast<IovkParams *>(host.get()));
        EXPECT_EQ(host->refCount(), 2);
        EXPECT_EQ(context.controller(), host->rootInterface());
    }
    EXPECT_EQ(host->refCount(), 1);
}

TEST(GlobalContext, isEmptyUntilSetAndClearedWhenFreed)
{
    // Relies on earlier tests leaving the global empty, so a test that sets it has to reset it, as
    // this one does.
    EXPECT_FALSE(GlobalContext);
    const InterfacePtr<MemoryHost> host(new MemoryHost);
    GlobalContext = std::make_unique<TovkContext>(host->rootInterface());
    EXPECT_EQ(GlobalContext->GloParam(QStringLiteral("GloUser"), QStringLiteral("nobody")), "nobody");
    // Has to happen before host goes out of scope, since the context does not keep the host alive.
    GlobalContext.reset();
    EXPECT_FALSE(GlobalContext);
    EXPECT_EQ(host->refCount(), 1);
}

} // namespace
