// The plug-in frame: a call sets up context, service, cloned connection, lookup cache and progress manager and
// leaves none of them behind, also when the module raises; the parameter readers; the INFO self-description; and
// the frame's test plug-in loaded as a library, with its queries passed on to the outer host.
#include "lib/plugin/ovkDllHandler.h"

#include "host/ovkMemoryHost.h"
#include "lib/cache/ovkCacheControl.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/ovkIOService.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/macros/ovkDLL.h"
#include "lib/plugin/DialogHooks.h"
#include "lib/plugin/PlugInParams.h"
#include "lib/plugin/ovkPlugInModule.h"
#include "lib/runlog/Progress.h"
#include "platform/core/Exception.h"
#include "tests/lib/data/ConnectionTestSupport.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The result points into the buffer of the given string and owns nothing. It is valid only while
// that string lives and stays unchanged; a temporary lasts until the end of the full expression,
// which covers the calls below.
const char16_t *text(const QString &AText)
{
    return reinterpret_cast<const char16_t *>(AText.utf16());
}

// What a call saw of the process-wide references while its module ran.
struct SeenGlobals {
    // The flags start as false, so a module that did not run fails the checks instead of passing
    // them.
    bool context = false;
    bool defaultIsModuleConnection = false;
    bool cacheOnModuleConnection = false;
    bool progressManager = false;
    IovkIOService *service = nullptr;
    QString updUser;
    QString paramsText;
};

// A module whose work the test gives.
class WorkModule : public TovkDllModule {
public:
    using TovkDllModule::TovkDllModule;
    // The frame creates the module from its class, so a test cannot reach the object beforehand
    // and leaves its work in this static place. It is shared by the tests, which is why SetUp and
    // TearDown both clear it.
    static inline std::function<bool(WorkModule *)> work;
    // Without work from the test the base class decides the result.
    bool DoExecute() override { return work ? work(this) : TovkDllModule::DoExecute(); }
};

// Checks the five process-wide references a call may set. It is used after successful, raising and
// refused calls alike.
void expectNoGlobalLeft()
{
    EXPECT_FALSE(GlobalContext);
    EXPECT_EQ(GetDefaultConnection(), nullptr);
    EXPECT_EQ(GetGlobalCacheControl(), nullptr);
    EXPECT_TRUE(MyProgressManager.isNull());
    EXPECT_FALSE(GetGlobalIOService());
}

// The database is shared by the suite, while the host, its connection and the handler are new for
// each test. The handler is called with the host's root interface, as a loading program would do
// it.
class DllHandler : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        db->exec(QStringLiteral("CREATE TABLE t_frame (code varchar(20), bez varchar(40));"
                                "INSERT INTO t_frame VALUES ('a', 'Anton'), ('b', 'Berta');"));
        // The connection of each test logs on as the user the test database runs under.
        user = db->scalar(QStringLiteral("SELECT current_user"));
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        {
            // Logging on gets a host of its own. The block ends before the host under test is
            // made, so that one does not stay behind as a process-wide reference.
            ScopedHost logOnHost;
            logOnTo(hostConnection, db->conninfo(), user, dir.path());
        }
        host = InterfacePtr<MemoryHost>(new MemoryHost);
        host->setConnection(&hostConnection);
        // The host is given the fixture's own service object, so tests can compare its address and
        // read the texts shown through it.
        host->setIOService(InterfacePtr<IovkIOService>(&io));
        host->setGloParam(QStringLiteral("GloUserSID"), QStringLiteral("42"));
        host->setGloParam(QStringLiteral("GloUser"), QStringLiteral("Tester"));
        WorkModule::work = nullptr;
    }
    void TearDown() override
    {
        // A test's work may refer to local variables of its body, which are gone by now.
        WorkModule::work = nullptr;
        // The host was given pointers to the connection and the service, so it is released while
        // both still exist.
        host.reset();
    }

    // Runs one call through the handler. Exceptions pass through to the test, unlike with
    // ExecutePlugIn.
    bool call(const QString &params, TovkDllModuleClass moduleClass = moduleClassOf<WorkModule>())
    {
        return handler.Execute(moduleClass, host->rootInterface(), text(params));
    }

    static TestDatabase *db;
    static QString user;
    QTemporaryDir dir;
    TovkODACConnection hostConnection;
    ScriptedIO io;
    InterfacePtr<MemoryHost> host;
    TovkDllHandler handler;
};

TestDatabase *DllHandler::db = nullptr;
QString DllHandler::user;

// --- The call ----------------------------------------------------------------------------------------------------

TEST_F(DllHandler, ACallSetsUpItsGlobalsAroundTheModuleAndLeavesNoneBehind)
{
    SeenGlobals seen;
    QString count;
    // The references exist only during the call, so they are noted from inside the module and
    // checked afterwards.
    WorkModule::work = [&](WorkModule *module) {
        seen.context = bool(GlobalContext);
        seen.defaultIsModuleConnection = GetDefaultConnection() == module->Connection();
        seen.cacheOnModuleConnection
            = GetGlobalCacheControl() && GetGlobalCacheControl()->Connection() == module->Connection();
        seen.progressManager = !MyProgressManager.isNull();
        seen.service = GetGlobalIOService().get();
        seen.updUser = module->Connection()->getUpdUser();
        seen.paramsText = module->ParamsText();
        // Looks up code b in t_frame and takes its bez, which must be Berta. This shows that the
        // cache can really read and is not merely set.
        count = GetGlobalCacheControl()->LookupTableField(QStringLiteral("t_frame"), QStringLiteral("code"),
            QStringLiteral("b"), QStringLiteral("bez"), QStringLiteral(";"), cnue_AcceptSilent, false);
        return true;
    };
    // The lines are divided in three ways: by CR LF, by LF and by CR alone. The module sees four
    // lines, each closed with CR LF, the last one included.
    EXPECT_TRUE(call(QStringLiteral("A=1\r\nB=2\nC=3\rD=4")));
    EXPECT_TRUE(seen.context);
    EXPECT_TRUE(seen.defaultIsModuleConnection);
    EXPECT_TRUE(seen.cacheOnModuleConnection);
    EXPECT_TRUE(seen.progressManager);
    EXPECT_EQ(seen.service, static_cast<IovkIOService *>(&io));
    EXPECT_EQ(seen.updUser, "42");
    EXPECT_EQ(seen.paramsText, "A=1\r\nB=2\r\nC=3\r\nD=4\r\n");
    EXPECT_EQ(count, "Berta") << "the lookup cache reads through the cloned connection";
    expectNoGlobalLeft();
    EXPECT_TRUE(hostConnection.Connected()) << "the clone never logs the host's session off";
}

TEST_F(DllHandler, TheModuleResultIsTheCallsResult)
{
    WorkModule::work = [](WorkModule *) { return false; };
    EXPECT_FALSE(call(QString()));
    WorkModule::work = nullptr;
    EXPECT_TRUE(call(QString())) << "without handler a module succeeds";
}

TEST_F(DllHandler, ARaisingModuleLeavesNoGlobalBehindAndTheNextCallRuns)
{
    // The exception leaves the handler unchanged, and the references must be gone by the time it
    // arrives here.
    WorkModule::work = [](WorkModule *) -> bool { throw EovkException(QStringLiteral("kaputt")); };
    EXPECT_EQ(exceptionMessageOf([&] { call(QString()); }), "kaputt");
    expectNoGlobalLeft();
    // The module now reports whether it has a progress manager, so the true result shows that the
    // second call was set up anew.
    WorkModule::work = [](WorkModule *) { return !MyProgressManager.isNull(); };
    EXPECT_TRUE(call(QString()));
    expectNoGlobalLeft();
}

TEST_F(DllHandler, AHostWithoutTheCallbackFailsBeforeAnythingChanges)
{
    // The host now refuses the callback interface. The call has to fail on this query before it
    // fetches the service or creates a module, which the record of the host's calls confirms.
    host->withhold(IovkDllCallback::IID);
    bool ran = false;
    WorkModule::work = [&](WorkModule *) { return ran = true; };
    EXPECT_EQ(exceptionMessageOf([&] { call(QString()); }), intfCastErrorText());
    EXPECT_FALSE(ran);
    EXPECT_FALSE(host->calls().join(u' ').contains(QStringLiteral("GetIOService")));
    expectNoGlobalLeft();
}

TEST_F(DllHandler, AHostWithoutTheServiceInterfaceGetsNoServiceInstalled)
{
    host->withhold(IovkDllCallbackIO::IID);
    // Starts as true, so that false afterwards can only come from the module having run without a
    // service.
    bool hadService = true;
    WorkModule::work = [&](WorkModule *) {
        hadService = bool(GetGlobalIOService());
        return true;
    };
    EXPECT_TRUE(call(QString()));
    EXPECT_FALSE(hadService);
}

// The shared selection dialog goes once at the end of every call, also a failed one, while the module still lives.
TEST_F(DllHandler, TheSharedSelectionDialogIsReleasedAtTheEndOfEveryCall)
{
    const TDialogHooks before = dialogHooks();
    QList<bool> moduleAlive;
    // A copy of the installed routines is changed in one place, and the others stay as they were.
    TDialogHooks hooks = before;
    // The default connection is the module's own, so while it is set the module has not been
    // destroyed yet.
    hooks.freeMatchDialog = [&] { moduleAlive << (GetDefaultConnection() != nullptr); };
    setDialogHooks(hooks);
    EXPECT_TRUE(call(QString()));
    WorkModule::work = [](WorkModule *) -> bool { throw EovkException(QStringLiteral("kaputt")); };
    EXPECT_ANY_THROW(call(QString()));
    // The routine writes to a local list, so the former routines come back before the test ends.
    setDialogHooks(before);
    // Two entries for two calls mean one release each, the first after a success and the second
    // after an exception.
    EXPECT_EQ(moduleAlive, QList<bool>({ true, true }));
}

TEST_F(DllHandler, AModuleNeedsTheContext)
{
    // The module is created outside a call, so there is no context. The constructor raises and the
    // delete is not reached.
    EXPECT_EQ(exceptionMessageOf([] { delete moduleClassOf<WorkModule>()(); }), "Zugriff auf Kontext nicht möglich.");
}

TEST_F(DllHandler, OutputLinesGoToTheHostAlsoEmptyOnes)
{
    WorkModule::work = [](WorkModule *module) {
        module->AddOutputLn(QStringLiteral("eins"));
        // The empty line must arrive as an entry of its own and not be dropped, and the last line
        // checks letters outside ASCII.
        module->AddOutputLn(QString());
        module->AddOutputLn(QStringLiteral("drei äöü"));
        return true;
    };
    EXPECT_TRUE(call(QString()));
    EXPECT_EQ(host->outputLines(), QStringList({ "eins", "", "drei äöü" }));
}

TEST_F(DllHandler, TheExportBodyAnswersFalseAndShowsWhatWasRaised)
{
    WorkModule::work = [](WorkModule *) -> bool { throw EovkException(QStringLiteral("kaputt")); };
    // ExecutePlugIn keeps the exception from crossing the library border: it answers false and
    // shows the text as an error through the host's service, after which the references are gone
    // as usual.
    EXPECT_FALSE(ExecutePlugIn(handler, moduleClassOf<WorkModule>(), host->rootInterface(), text(QString())));
    EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList({ "kaputt" }));
    expectNoGlobalLeft();
}

// --- Parameter readers -------------------------------------------------------------------------------------------

TEST(PlugInParams, GetParamTakesTheCallParamsSectionThenAnyPlainLine)
{
    // Nummer is empty in the section, so the search goes on to the plain lines and finds 5 at the
    // top. Name is found in the section with its blanks removed, and Farbe is found although it
    // stands under another header.
    const QStringList lines = plugInParamLines(QStringLiteral("Nummer=5\r\n[CallParams.Params]\r\nNummer=\r\n"
                                                              "Name = Otto \r\n[Andere]\r\nFarbe=blau\r\n"));
    EXPECT_EQ(plugInParam(lines, QStringLiteral("NUMMER")), "5");
    EXPECT_EQ(plugInParam(lines, QStringLiteral("name")), "Otto");
    EXPECT_EQ(plugInParam(lines, QStringLiteral("Farbe")), "blau");
    EXPECT_EQ(plugInParam(lines, QStringLiteral("fehlt")), "");
}

TEST(PlugInParams, ReadParamReadsSectionsAndKeysIgnoringCase)
{
    // Zahl appears three times: behind a semicolon, in Satz with blanks around it, and in Zwei.
    // The right answers are 12 and 3, so the semicolon line is passed over, blanks are removed and
    // the section limits the search.
    const QStringList lines = plugInParamLines(
        QStringLiteral("Vorne=1\n[Satz]\n;Zahl=7\n Zahl = 12 \nJa=1\nNein=0\nAnders=2\nText=abc\n[Zwei]\nZahl=3\n"));
    struct Case {
        const char *section;
        const char *name;
        const char *expected;
    };
    // Vorne stands before the first header and belongs to no section, so asking for it in Satz
    // gives the default. An unknown section does the same.
    const Case cases[] = { { "satz", "ZAHL", "12" }, { "Zwei", "Zahl", "3" }, { "Satz", "Vorne", "default" },
        { "Satz", ";Zahl", "default" }, { "Keine", "Zahl", "default" } };
    for (const Case &c : cases)
        EXPECT_EQ(readPlugInParam(lines, QLatin1String(c.section), QLatin1String(c.name), QStringLiteral("default")),
            QLatin1String(c.expected))
            << c.section << "/" << c.name;
}

TEST(PlugInParams, SectionsAreRawLinesUpToTheNextHeader)
{
    // The section text keeps leading blanks and the semicolon line, which the reader of single
    // values would remove or skip. The line ends are turned from LF into CR LF.
    const QStringList lines = plugInParamLines(QStringLiteral("vor\n[A]\n  x = 1\n;k\n[B]\ny\n"));
    EXPECT_EQ(readPlugInParamSection(lines, QStringLiteral("A")), "  x = 1\r\n;k\r\n");
    EXPECT_EQ(readPlugInParamSection(lines, QStringLiteral("B")), "y\r\n");
    EXPECT_EQ(readPlugInParamSection(lines, QStringLiteral("a")), "y\r\n") << "exact names; the scan ends on the last";
}

TEST_F(DllHandler, TypedReadersFallBackToTheirDefaults)
{
    struct Seen {
        qint32 number, badNumber, missing;
        bool yes, no, other, missingBool;
    } seen {};
    WorkModule::work = [&](WorkModule *m) {
        const QString s = QStringLiteral("S");
        // The defaults differ from the values in the text, so it is visible which one was used.
        // T=abc is no number and gives 9. J=1 and K=0 each win over the opposite default, while
        // N=17 is neither 1 nor 0 and gives the default true.
        seen = { m->ReadParamInt(s, QStringLiteral("N"), 9), m->ReadParamInt(s, QStringLiteral("T"), 9),
            m->ReadParamInt(s, QStringLiteral("X"), 9), m->ReadParamBool(s, QStringLiteral("J"), false),
            m->ReadParamBool(s, QStringLiteral("K"), true), m->ReadParamBool(s, QStringLiteral("N"), true),
            m->ReadParamBool(s, QStringLiteral("X"), true) };
        return true;
    };
    EXPECT_TRUE(call(QStringLiteral("[S]\nN=17\nT=abc\nJ=1\nK=0\n")));
    EXPECT_EQ(seen.number, 17);
    EXPECT_EQ(seen.badNumber, 9);
    EXPECT_EQ(seen.missing, 9);
    EXPECT_TRUE(seen.yes);
    EXPECT_FALSE(seen.no);
    EXPECT_TRUE(seen.other);
    EXPECT_TRUE(seen.missingBool);
}

// --- The self-description ----------------------------------------------------------------------------------------

class TwoFunctionModule : public TovkPlugInModule {
public:
    // The first function is left as it was added and the second is filled in, so the
    // self-description can be checked with and without values. Both take their names from their
    // position, counted from 0.
    explicit TwoFunctionModule(QObject *AOwner)
        : TovkPlugInModule(AOwner)
    {
        MaxDBVersion = TovkVersion(2, 0, 0, 0);
        MinDBVersion = TovkVersion(1, 5, 0, 0);
        Functions().Add();
        TovkPlugInFunction *second = Functions().Add();
        second->Access = pfaSysop;
        // The first two options appear in the self-description as Filter=1 and ListSql=1. The
        // first function has neither, and its text lacks both lines.
        second->Options = pfoNeedsListFilter | pfoNeedsListSql | pfoProtocol;
        second->Title = QStringLiteral("Titel");
        second->Description = QStringLiteral("Beschreibung");
        second->ProtocolOptions().GroupBy = QStringLiteral("INFO_1");
        second->ProtocolOptions().Info2Caption = QStringLiteral("Betrieb");
        // The function reports failure on purpose. Its result then differs from the module's, so a
        // case shows which of the two decided the outcome.
        second->OnExecute = [](QObject *Sender, bool &Successful) {
            Successful = false;
            ran << static_cast<TovkPlugInFunction *>(Sender)->DisplayName();
        };
        // This handler belongs to the module itself. It runs before a chosen function and its
        // result decides whether that function is reached.
        OnExecute = [](QObject *, bool &Successful) {
            ran << QStringLiteral("Modul");
            Successful = moduleResult;
        };
    }
    // The frame creates and destroys the module, so its record and its prepared result are static
    // and must be reset by the tests.
    static inline QStringList ran;
    static inline bool moduleResult = true;
};

TEST_F(DllHandler, InfoDescribesTheModuleAndEachFunction)
{
    TwoFunctionModule::ran.clear();
    EXPECT_TRUE(call(QStringLiteral("FUNCTION=INFO"), moduleClassOf<TwoFunctionModule>()));
    const QStringList lines = host->outputLines();
    // Six lines describe the module. Each of the two functions adds an empty line, a header and
    // one entry that holds its whole text with line breaks inside, which makes 6 + 2 * 3 = 12.
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines.mid(0, 2), QStringList({ "[General]", "Functions=2" }));
    // Only the form of the ID is checked here: braces around 36 characters of upper-case
    // hexadecimal digits and hyphens.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ID=\\{[0-9A-F-]{36}\\}$")).match(lines.at(2)).hasMatch())
        << lines.at(2).toStdString();
    EXPECT_EQ(lines.mid(3, 3), QStringList({ "Type=PlugIn", "MaxDBVersion=2.0.0.0", "MinDBVersion=1.5.0.0" }));
    EXPECT_EQ(lines.mid(6),
        QStringList({ "", "[Function0]",
            "Name=Function0\r\nFB=\r\nTitle=\r\nDescription=\r\nAccess=0\r\nProtGroupBy=\r\nInfo1Caption=\r\n"
            "Info2Caption=\r\nInfo3Caption=\r\nInfo4Caption=\r\n",
            "", "[Function1]",
            "Name=Function1\r\nFB=\r\nTitle=Titel\r\nDescription=Beschreibung\r\nFilter=1\r\nListSql=1\r\nAccess=2\r\n"
            "ProtGroupBy=INFO_1\r\nInfo1Caption=\r\nInfo2Caption=Betrieb\r\nInfo3Caption=\r\nInfo4Caption=\r\n" }));
    EXPECT_TRUE(TwoFunctionModule::ran.isEmpty()) << "INFO runs no handler";
}

TEST_F(DllHandler, TheFunctionParameterChoosesAFunctionAfterTheModulesHandler)
{
    struct Case {
        const char *params;
        bool moduleResult;
        bool result;
        const char *ran;
    };
    // Function1 is found only in its exact spelling. With function1 or info in lower case the
    // module's handler alone runs and its result stands. In the last case the module answers
    // false, so the chosen function is not run.
    const Case cases[] = {
        { "FUNCTION=Function1", true, false, "Modul;Function1" },
        { "FUNCTION=info", true, true, "Modul" },
        { "FUNCTION=function1", true, true, "Modul" },
        { "", true, true, "Modul" },
        { "FUNCTION=Function1", false, false, "Modul" },
    };
    for (const Case &c : cases) {
        TwoFunctionModule::ran.clear();
        TwoFunctionModule::moduleResult = c.moduleResult;
        EXPECT_EQ(call(QLatin1String(c.params), moduleClassOf<TwoFunctionModule>()), c.result) << c.params;
        EXPECT_EQ(TwoFunctionModule::ran.join(u';'), QLatin1String(c.ran)) << c.params;
    }
    // The value is static and would otherwise stay false for later users of this module.
    TwoFunctionModule::moduleResult = true;
}

// --- The test plug-in as a library --------------------------------------------------------------------------------

class FramePlugin : public DllHandler {
protected:
    void SetUp() override
    {
        // The base fixture has to log the connection on before the loader receives it.
        DllHandler::SetUp();
        loader.setObjectName(QStringLiteral("dllFrame"));
        loader.SetFileName(QStringLiteral("plugins\\frameplugin.dll"));
        loader.SetConnection(&hostConnection);
    }
    // Runs the plug-in with the lines, inside a call of the outer host (the loader passes on what it lacks).
    bool run(const QStringList &params)
    {
        // The loader is reused between runs of one test, so the parameters are replaced for each
        // of them.
        loader.SetParams(params);
        outer = std::make_unique<ScopedHost>();
        // The name differs from the Tester of the base fixture's host, so an answer of Aussen
        // shows which host was asked.
        outer->host().setGloParam(QStringLiteral("GloUser"), QStringLiteral("Aussen"));
        SetIOService(&io);
        // The result is kept until the service and the outer host are taken away again, so that
        // nothing of one run reaches the next.
        const bool result = loader.Execute();
        ClearIOService();
        outer.reset();
        return result;
    }

    TovkDLL loader;
    std::unique_ptr<ScopedHost> outer;
};

TEST_F(FramePlugin, InfoComesBackThroughTheLoader)
{
    ASSERT_TRUE(run({ QStringLiteral("FUNCTION=INFO") }));
    // The first six lines are compared, including the fixed ID of this plug-in, which shows that
    // the text crossed the library border unchanged.
    EXPECT_EQ(loader.Output().mid(0, 6),
        QStringList({ "[General]", "Functions=4", "ID={6A1D7E1C-2B0F-4C52-9E3A-51D3F0C0A001}", "Type=PlugIn",
            "MaxDBVersion=2.0.0.0", "MinDBVersion=1.5.0.0" }));
    EXPECT_FALSE(loader.Active()) << "unloaded after the call";
}

TEST_F(FramePlugin, ThePlugInReadsThroughTheClonedConnectionAndAsksTheOuterHost)
{
    ASSERT_TRUE(run({ QStringLiteral("FUNCTION=Daten"), QStringLiteral("Code=a") }));
    // Anzahl and Bez match the two rows of t_frame and the name for code a. User can come only
    // from the outer host, through the loader's passing on of the query.
    EXPECT_EQ(loader.Output(), QStringList({ "Anzahl=2", "Bez=Anton", "User=Aussen" }));
}

TEST_F(FramePlugin, ThePlugInWritesInTheHostsTransaction)
{
    // The transaction is opened on the host's connection before the run, and the plug-in's clone
    // writes inside it.
    hostConnection.startTransaction();
    ASSERT_TRUE(run({ QStringLiteral("FUNCTION=Schreiben"), QStringLiteral("Bez=Cäsar") }));
    // The count is read through the test database's own session, which does not see uncommitted
    // rows of another one.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_frame WHERE code = 'neu'")), "0")
        << "not committed by the plug-in";
    hostConnection.rollBack();
    // After the host's rollback the two rows from the suite's setup remain. Had the plug-in
    // written in a session of its own, the new row would not have gone with it.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_frame")), "2");
}

TEST_F(FramePlugin, ARaisingPlugInAnswersFalseShowsTheErrorAndRunsAgain)
{
    // The exception stays inside the library. The loader receives a plain false, and the text
    // reaches the service that run() installed.
    EXPECT_FALSE(run({ QStringLiteral("FUNCTION=Fehler") }));
    EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList({ "Absichtlich fehlgeschlagen" }));
    // The second run uses the same loader, so the failed one must have left it able to load again.
    // Its output holds just the two lines of this run.
    ASSERT_TRUE(run({ QStringLiteral("FUNCTION=Echo"), QStringLiteral("x=1") }));
    EXPECT_EQ(loader.Output(), QStringList({ "FUNCTION=Echo", "x=1" }));
}

} // namespace
