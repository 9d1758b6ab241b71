/*
 * Exercises MemoryHost, which keeps parameters, configuration, rights and log entries in memory
 * and records what was asked of it. A test makes its own host and hands it at once to an
 * InterfacePtr, so no state passes between tests and the last reference frees the object. Values
 * go in through setters and come back through the interface methods, often in another case or as
 * another type. Queries, calls and log entries pile up in order until clearRecords() empties the
 * record.
 */
#include "host/ovkMemoryHost.h"

#include "lib/foundation/ovkIOService.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives gtest a std::string, which compares with a raw literal and prints readably on failure.
std::string str(const QString &AText)
{
    return AText.toStdString();
}

TEST(MemoryHost, globalParametersIgnoreCaseAndConvertOnRead)
{
    const InterfacePtr<MemoryHost> host(new MemoryHost);
    host->SetGloParamInt(QStringLiteral("GloSSID"), 42);
    host->SetGloParamBool(QStringLiteral("GloIsAdmin"), true);
    host->SetGloParam(QStringLiteral("GloLastSQL"), QStringLiteral("select 1"));
    // Differs from the name above only in case, so it replaces that value instead of adding a
    // second entry.
    host->SetGloParam(QStringLiteral("GloLastSql"), QStringLiteral("select 2"));

    EXPECT_EQ(host->GloParam(QStringLiteral("glossid"), QString()), "42");
    EXPECT_EQ(host->GloParamInt(QStringLiteral("GLOSSID"), 0), 42);
    // Values are readable as text whatever setter wrote them: true comes back as "1", 42 as "42".
    EXPECT_EQ(host->GloParam(QStringLiteral("GloIsAdmin"), QString()), "1");
    EXPECT_TRUE(host->GloParamBool(QStringLiteral("gloisadmin"), false));
    EXPECT_EQ(host->GloParam(QStringLiteral("GloLastSQL"), QString()), "select 2");
    // Texts that do not convert answer the default.
    EXPECT_EQ(host->GloParamInt(QStringLiteral("GloLastSQL"), -7), -7);
    EXPECT_TRUE(host->GloParamBool(QStringLiteral("GloLastSQL"), true));
    EXPECT_EQ(host->GloParam(QStringLiteral("GloUnknown"), QStringLiteral("d")), "d");
}

TEST(MemoryHost, readsBooleansFromNumbersAndWords)
{
    const InterfacePtr<MemoryHost> host(new MemoryHost);
    // Equal columns mean that the text decides; differing columns mean that it does not convert
    // and the default comes through, as for "ja" and the empty text.
    const struct {
        const char *text;
        bool whenTrueDefault;
        bool whenFalseDefault;
    } cases[] = {
        { "1", true, true },
        { "0", false, false },
        { "-5", true, true },
        { "TRUE", true, true },
        { "false", false, false },
        { "ja", true, false },
        { "", true, false },
    };
    for (const auto &c : cases) {
        host->setConfig(QStringLiteral("C"), QStringLiteral("I"), QString::fromUtf8(c.text));
        EXPECT_EQ(host->GetConfigBool(QStringLiteral("C"), QStringLiteral("I"), true), c.whenTrueDefault) << c.text;
        EXPECT_EQ(host->GetConfigBool(QStringLiteral("C"), QStringLiteral("I"), false), c.whenFalseDefault) << c.text;
    }
}

TEST(MemoryHost, userParametersAreWrittenReadAndRemoved)
{
    const InterfacePtr<MemoryHost> host(new MemoryHost);
    const QString m = QStringLiteral("VORLIN"), c = QStringLiteral("Result"), i = QStringLiteral("Message");
    host->SetParam(m, c, i, QStringLiteral("Fertig"));
    EXPECT_EQ(host->GetParam(QStringLiteral("vorlin"), QStringLiteral("RESULT"), i, QString()), "Fertig");
    host->SetParam(m, c, i, QString()); // an empty value clears the entry
    // storedParam tells a missing entry from a stored text, which GetParam would hide behind its
    // default.
    EXPECT_FALSE(host->storedParam(m, c, i));
    host->SetParamBool(m, c, i, false);
    // False is stored as "0" and does not count as empty, so it does not clear the entry.
    EXPECT_EQ(host->storedParam(m, c, i), QStringLiteral("0"));
    host->SetParamInt(m, c, i, 12);
    EXPECT_EQ(host->GetParamInt(m, c, i, 0), 12);
    host->DeleteParam(m, c, i);
    EXPECT_EQ(host->GetParam(m, c, i, QStringLiteral("d")), "d");
}

TEST(MemoryHost, configurationExFormsTellWhetherAnEntryExists)
{
    const InterfacePtr<MemoryHost> host(new MemoryHost);
    host->setConfig(QStringLiteral("App"), QStringLiteral("Port"), QStringLiteral("5432"));
    host->setConfig(QStringLiteral("App"), QStringLiteral("Name"), QStringLiteral("x"));

    EXPECT_TRUE(host->ConfigExists(QStringLiteral("app"), QStringLiteral("port")));
    // The result is a status, 0 for found and -1 for missing, and must not be read as a boolean.
    EXPECT_EQ(host->ConfigExistsEx(QStringLiteral("App"), QStringLiteral("Port")), 0);
    EXPECT_EQ(host->ConfigExistsEx(QStringLiteral("App"), QStringLiteral("None")), -1);

    qint32 number = 3;
    // The entry exists, but "x" is no number: that is -1 too, and the caller's 3 stays untouched.
    EXPECT_EQ(host->GetConfigExInt(QStringLiteral("App"), QStringLiteral("Name"), number), -1);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(host->GetConfigExInt(QStringLiteral("App"), QStringLiteral("Port"), number), 0);
    EXPECT_EQ(number, 5432);
    QString text = QStringLiteral("kept");
    EXPECT_EQ(host->GetConfigEx(QStringLiteral("App"), QStringLiteral("None"), text), -1);
    EXPECT_EQ(text, "kept");
    QString id = QStringLiteral("kept");
    // "5432" is not accepted as an ID, so the Ex form fails and keeps the variable, while
    // GetConfigID answers an empty text.
    EXPECT_EQ(host->GetConfigExID(QStringLiteral("App"), QStringLiteral("Port"), id), -1);
    EXPECT_EQ(id, "kept");
    EXPECT_EQ(host->GetConfigID(QStringLiteral("App"), QStringLiteral("Port")), "");
}

TEST(MemoryHost, rightsAreKeptPerLevelAndAccess)
{
    const InterfacePtr<MemoryHost> host(new MemoryHost);
    // The two levels after the value form an ordered key: 32, 16 holds the 5, while 16, 32 was not
    // set and answers 0.
    host->SetFB(5, 32, 16);
    EXPECT_EQ(host->GetFB(32, 16), 5u);
    EXPECT_EQ(host->GetFB(16, 32), 0u);
    EXPECT_EQ(host->GetFBShort(0xFFFFFFFFu), "%");
    EXPECT_EQ(host->GetFBLong(5), "HF");
    // 5 has bits 0 and 2 set, which pick the first and third letters, H and F, of the full list
    // below. That list has 16 letters although all 32 bits are set.
    EXPECT_EQ(host->GetFBShortEx(5, QStringLiteral(", ")), "H, F");
    EXPECT_EQ(host->GetFBLongEx(0xFFFFFFFFu, QString()), "HWFDPTRLAUKQGNMO");
    host->SetZB({ 266, 9 }, 48, 64);
    EXPECT_EQ(host->GetZB(48, 64), (TovkZBList { 266, 9 }));
    EXPECT_TRUE(host->GetZB(16, 16).isEmpty());
}

TEST(MemoryHost, recordsQueriesAndCallsWithTheirArguments)
{
    const InterfacePtr<MemoryHost> host(new MemoryHost);
    // Must come before the query. The refused query still appears in queries() below.
    host->withhold(IovkConfig::IID);
    IInterface *root = host->rootInterface();

    EXPECT_FALSE(queryInterface<IovkConfig>(root));
    EXPECT_TRUE(queryInterface<IovkConfigEx>(root)); // withholding is per interface
    const InterfacePtr<IovkLog> log = queryInterface<IovkLog>(root);
    log->Log(4, QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("1"), QString(), QString(), QString(), 1, 2, 3,
        4, QStringLiteral("bem"), QStringLiteral("T"), QStringLiteral("7"), QStringLiteral("O"));
    // The two overloads stay apart in the record: the text is written with quotes, the number
    // without.
    host->ExecDocument(QStringLiteral("12"));
    host->ExecDocument(12);
    host->SetZB({ 266 }, 16, 32);

    // Only queryInterface calls are listed; the methods called directly on host add nothing here.
    EXPECT_EQ(host->queries(), (QStringList { "IovkConfig", "IovkConfigEx", "IovkLog" }));
    EXPECT_EQ(host->calls(),
        (QStringList { R"(IovkLog.Log(4, "C", "B", "1", "", "", "", 1, 2, 3, 4, "bem", "T", "7", "O"))",
            R"(IovkExecDocument.ExecDocument("12"))", R"(IovkExecDocument.ExecDocument(12))",
            R"(IovkZB.SetZB([266], 16, 32))" }));
    // Stops the test here if the list is empty, because the checks below index its first entry.
    ASSERT_EQ(host->logEntries().size(), 1);
    EXPECT_EQ(host->logEntries()[0].Level, 4);
    EXPECT_EQ(host->logEntries()[0].Count3, 3);
    EXPECT_EQ(host->logEntries()[0].RefObj, "O");

    host->clearRecords();
    EXPECT_TRUE(host->queries().isEmpty());
    EXPECT_TRUE(host->calls().isEmpty());
    // An identifier without a known name is answered as its own text in braces.
    EXPECT_EQ(MemoryHost::interfaceName(TGUID::parse("{00000000-0000-0000-0000-000000000001}")),
        "{00000000-0000-0000-0000-000000000001}");
}

TEST(MemoryHost, freesItselfWithTheLastReference)
{
    // Declared outside the block so that it outlives host and holds the last reference.
    InterfacePtr<IovkGloParams> params;
    {
        const InterfacePtr<MemoryHost> host(new MemoryHost);
        params = interfaceCast<IovkGloParams>(host.get());
        EXPECT_EQ(host->refCount(), 2);
    }
    params->SetGloParam(QStringLiteral("GloUser"), QStringLiteral("still here"));
    EXPECT_EQ(params->GloParam(QStringLiteral("GloUser"), QString()), "still here");
    params.reset(); // the sanitizer run catches a leak or a double free here
}

TEST(MemoryHost, protocolIsOpenBetweenOpenAndClose)
{
    const InterfacePtr<MemoryHost> host(new MemoryHost);
    EXPECT_FALSE(host->ProtIsOpen());
    host->ProtOpen(QStringLiteral("UPD"));
    EXPECT_TRUE(host->ProtIsOpen());
    host->ProtClose();
    EXPECT_FALSE(host->ProtIsOpen());
}

TEST(MemoryHost, answersTheLoaderCallbacks)
{
    const InterfacePtr<MemoryHost> host(new MemoryHost);
    // Any QObject will do, as only its address is compared.
    QObject connection;
    host->setConnection(&connection);
    const InterfacePtr<IovkDllCallbackIO> callback = interfaceCast<IovkDllCallbackIO>(host.get());

    callback->OutputLine(u"Zeile ä");
    EXPECT_EQ(host->outputLines(), QStringList { QStringLiteral("Zeile ä") });
    // The callback answers the address of a pointer, hence the extra dereference.
    EXPECT_EQ(*callback->GetConnection(), &connection);
    EXPECT_EQ(*callback->GetApplication(), QCoreApplication::instance());

    InterfacePtr<IovkIOService> service;
    callback->GetIOService(service);
    EXPECT_FALSE(service);
    // Held as a plain pointer and deleted by hand below, so both service and the host must drop
    // their references before that.
    const auto io = new TovkCustomIO;
    {
        host->setIOService(InterfacePtr<IovkIOService>(io));
        callback->GetIOService(service);
        EXPECT_EQ(service.get(), static_cast<IovkIOService *>(io));
        service.reset();
        host->setIOService(nullptr);
    }
    delete io;
}

TEST(MemoryHost, callAnswersAndTheCallsThemselves)
{
    const InterfacePtr<MemoryHost> host(new MemoryHost);
    // The answer belongs to the object's name, not to the method: CallObjekt and CallObjektCode
    // both give "ok", while the unprepared S.32 gives an empty text.
    host->setCallAnswer(QStringLiteral("S.31"), QStringLiteral("ok"));
    EXPECT_EQ(host->CallObjekt(QStringLiteral("S.31"), QStringLiteral("p")), "ok");
    EXPECT_EQ(host->CallObjektCode(QStringLiteral("S.31"), QString()), "ok");
    EXPECT_EQ(host->CallObjekt(QStringLiteral("S.32"), QString()), "");
    // Joining the list checks number, order and arguments at once; the call without a prepared
    // answer is recorded as well.
    EXPECT_EQ(str(host->calls().join(QLatin1Char('|'))),
        R"(IovkCallObjekt.CallObjekt("S.31", "p")|IovkCallObjekt.CallObjektCode("S.31", "")|)"
        R"(IovkCallObjekt.CallObjekt("S.32", ""))");
}

} // namespace
