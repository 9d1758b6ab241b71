/*
 * Runs the plug-in loader against real shared libraries and checks both what it reports and
 * whether the process still holds the library afterwards. A name such as plugins\testplugin.dll is
 * mapped to a file in the plug-in folder, which is opened, compared with this program's
 * compatibility answers, executed and closed again. The output lines come back through the
 * loader's callback, and queries it cannot answer go on to the host of the running call. The
 * loader() helper prepares a closed loader, and isLoaded() asks the dynamic linker rather than
 * trusting Active().
 */
#include "lib/macros/ovkDLL.h"

#include "lib/foundation/ovkIOService.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/macros/PluginFolder.h"
#include "platform/core/LineBreak.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// The library compatible with this one, lying outside the plug-in folder.
QString outsideLibrary()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/outside/libtestpluginoutside.so");
}

// Whether the process still holds the library (RTLD_NOLOAD loads nothing).
bool isLoaded(const QString &AFile)
{
    // With RTLD_NOLOAD a handle comes back only for a library that is already loaded, but it still
    // adds a reference. Without the dlclose below, the question itself would keep the library in
    // memory and spoil later checks.
    void *handle = dlopen(QFile::encodeName(AFile).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// A file in the plug-in folder that lives as long as the object.
class FolderEntry {
public:
    explicit FolderEntry(const QString &AName)
        : m_path(pluginFolder() + QLatin1Char('/') + AName)
    {
        // A file left by an aborted run is removed first, since a link cannot be created over an
        // existing name.
        QFile::remove(m_path);
    }
    ~FolderEntry() { QFile::remove(m_path); }
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// The loader is returned closed, with its default settings for the check and the automatic
// closing. The object name is set because the expected messages contain it.
std::unique_ptr<TovkDLL> loader(const QString &AFileName, const QStringList &AParams = QStringList())
{
    auto dll = std::make_unique<TovkDLL>();
    dll->setObjectName(QStringLiteral("ovkDLL1"));
    dll->SetFileName(AFileName);
    dll->SetParams(AParams);
    return dll;
}

} // namespace

// These answers are the ones a plug-in is compared with, and they match the defaults built into
// the test plug-in. Unknown codes give 65535 or an empty text.
TEST(CompatibilityExports, AnswerAsThisLibraryWasBuilt)
{
    EXPECT_EQ(CompileInfo(21), 1);
    EXPECT_EQ(CompileInfo(22), 2012);
    EXPECT_EQ(CompileInfo(23), 2);
    EXPECT_EQ(CompileInfo(0), 65535);
    EXPECT_EQ(QString::fromUtf16(getCompVersion(124)), QStringLiteral("1.5"));
    EXPECT_EQ(QString::fromUtf16(getCompVersion(122)), QStringLiteral("10.2.7"));
    EXPECT_EQ(QString::fromUtf16(getCompVersion(123)), QStringLiteral("10.2.7"));
    EXPECT_EQ(QString::fromUtf16(getCompVersion(0)), QString());
}

TEST(TovkDLL, CompatibilityCodesOfEachDifference)
{
    // Each row names a library, the code its comparison must give and the message. The first row
    // is the matching library with code 0 and no message; the version texts in a message put this
    // program's answer first.
    const struct {
        const char *library;
        qint32 code;
        QString message;
    } cases[] = {
        { "testplugin", 0, QString() },
        { "testpluginnocompat", -1,
            QStringLiteral("Kompatibilitätsfunktionen \"CompileInfo\" / \"VersionStr\"  wurden nicht gefunden") },
        { "testplugin401", 401, QStringLiteral("Der verwendete Speichermanager stimmt nicht überein") },
        { "testplugin402", 402, QStringLiteral("Die verwendete Compilerversion stimmt nicht überein") },
        { "testplugin403", 403,
            QStringLiteral("Die Version der Connection-Komponente stimmt nicht überein: 1.5 <> 1.6") },
        { "testplugin404", 404,
            QStringLiteral("Die verwendete ORACLE-Zugriffskomponente stimmt nicht überein ( DOA / ODAC )") },
        { "testplugin405", 405,
            QStringLiteral(
                "Die Versionen der ORACLE-Zugriffskomponente stimmten nicht überein, EXE: 10.2.7 DLL: 10.2.8") },
    };
    for (const auto &c : cases) {
        const QString name = QStringLiteral("plugins\\%1.dll").arg(QLatin1String(c.library));
        auto dll = loader(name);
        // With the check off even a library that does not match stays open, so that the comparison
        // can be called directly on its handle.
        dll->SetCheckCompatibility(false);
        dll->Open();
        ASSERT_TRUE(dll->Active()) << c.library;
        // The old text must be gone afterwards, also for code 0, where the expected message is
        // empty.
        QString message = QStringLiteral("stale");
        EXPECT_EQ(dll->CheckPluginCompatibility(dll->Handle(), message), c.code) << c.library;
        EXPECT_EQ(message, c.message) << c.library;
        dll->Close();

        // With the check on, the library is refused and unloaded again.
        if (c.code == 0)
            continue;
        // The same loader is used again after Close. Now Execute makes the comparison itself and
        // raises with the message found above.
        dll->SetCheckCompatibility(true);
        EXPECT_EQ(exceptionMessageOf([&] { dll->Execute(); }),
            QStringLiteral("Ungültige DLL: ovkDLL1") + CRLF + QStringLiteral("Fehler: ") + c.message)
            << c.library;
        EXPECT_FALSE(dll->Active());
        // The library must be out of the process as well, not just marked inactive in the loader.
        EXPECT_FALSE(isLoaded(pluginFileName(name))) << c.library;
    }
}

TEST(TovkDLL, ExecuteHandsTheParametersOverAndCollectsTheOutput)
{
    auto dll = loader(QStringLiteral("plugins\\testplugin.dll"), { QStringLiteral("a=1"), QStringLiteral("b") });
    EXPECT_TRUE(dll->Execute());
    // The plug-in sends the two parameters back as separate lines and adds its own last line.
    // GloParams=0 says that no host was running that could offer global parameters.
    EXPECT_EQ(
        dll->Output(), (QStringList { QStringLiteral("a=1"), QStringLiteral("b"), QStringLiteral("GloParams=0") }));
    EXPECT_FALSE(dll->Active());
    EXPECT_FALSE(isLoaded(pluginFileName(QStringLiteral("plugins\\testplugin.dll"))));

    // A second call loads again; the output holds only its own lines.
    dll->SetParams({ QStringLiteral("c") });
    EXPECT_TRUE(dll->Execute());
    EXPECT_EQ(dll->Output(), (QStringList { QStringLiteral("c"), QStringLiteral("GloParams=0") }));
    EXPECT_FALSE(isLoaded(pluginFileName(QStringLiteral("plugins\\testplugin.dll"))));
}

TEST(TovkDLL, WithoutAutoCloseTheLibraryStaysLoaded)
{
    auto dll = loader(QStringLiteral("plugins\\testplugin.dll"));
    // Execute now leaves the library open, so the test has to close it itself.
    dll->SetAutoClose(false);
    EXPECT_TRUE(dll->Execute());
    EXPECT_TRUE(dll->Active());
    // The name is locked while the library is open. The refused change leaves the old name in
    // place, as the line after it shows.
    EXPECT_EQ(exceptionMessageOf([&] { dll->SetFileName(QStringLiteral("other")); }),
        QStringLiteral("ovkDLL1: Eigenschaft FileName kann im aktiven Zustand nicht geändert werden."));
    EXPECT_EQ(dll->FileName(), QStringLiteral("plugins\\testplugin.dll"));
    dll->Close();
    EXPECT_FALSE(isLoaded(pluginFileName(QStringLiteral("plugins\\testplugin.dll"))));
}

TEST(TovkDLL, QueriesItDoesNotAnswerGoToTheHostOfTheRunningCall)
{
    // The loader is made before the host exists and used again after it has gone. The last output
    // line changes from 1 to 0, so the host is looked up at the time of the call and not kept.
    auto dll = loader(QStringLiteral("plugins\\testplugin.dll"));
    {
        ScopedHost host;
        EXPECT_TRUE(dll->Execute());
        EXPECT_EQ(dll->Output().last(), QStringLiteral("GloParams=1"));
    }
    EXPECT_TRUE(dll->Execute());
    EXPECT_EQ(dll->Output().last(), QStringLiteral("GloParams=0"));
}

TEST(TovkDLL, WithoutTheCheckALibraryWithoutCompatibilityExportsRuns)
{
    auto dll = loader(QStringLiteral("plugins\\testpluginnocompat.dll"), { QStringLiteral("x") });
    // The library lacks both compatibility functions, which would give code -1 with the check on.
    dll->SetCheckCompatibility(false);
    EXPECT_TRUE(dll->Execute());
    EXPECT_EQ(dll->Output(), (QStringList { QStringLiteral("x"), QStringLiteral("GloParams=0") }));
}

TEST(TovkDLL, LibraryWithoutExecuteIsReportedAndUnloaded)
{
    auto dll = loader(QStringLiteral("plugins\\testpluginnoexecute.dll"));
    EXPECT_EQ(
        exceptionMessageOf([&] { dll->Execute(); }), QStringLiteral("ovkDLL1: Einstiegspunkt Execute nicht gefunden."));
    // The library had been opened before the entry point was found missing, so the failing call
    // has to close it again.
    EXPECT_FALSE(dll->Active());
    EXPECT_FALSE(isLoaded(pluginFileName(QStringLiteral("plugins\\testpluginnoexecute.dll"))));
}

TEST(TovkDLL, MissingFileNamesTheFileWithoutItsFolder)
{
    auto dll = loader(QStringLiteral("plugins\\missing.dll"));
    // The message holds the mapped name libmissing.so, not the name that was set.
    EXPECT_EQ(exceptionMessageOf([&] { dll->Execute(); }),
        QStringLiteral("Die Funktionsbibliothek libmissing.so konnte nicht gefunden werden."));
}

TEST(TovkDLL, LibraryThePlatformRefusesWarnsAndIsNotActive)
{
    PrivateRuntimeDir runtime;
    DebugLogCapture monitor;
    // The warning is counted in the captured log below, so a log that cannot be found should fail
    // here and not look like a missing warning.
    ASSERT_TRUE(FindDebugLogWindow());
    FolderEntry broken(QStringLiteral("libbroken.so"));
    // The file exists under the expected name but holds plain text, so the dynamic linker refuses
    // it after the search for the file has succeeded.
    writeFile(broken.path(), "no library");
    auto dll = loader(QStringLiteral("plugins\\broken.dll"));
    // Open does not raise here. It logs one warning and leaves the loader inactive, while Execute
    // raises because of that state.
    dll->Open();
    EXPECT_FALSE(dll->Active());
    EXPECT_EQ(
        monitor.lines().filter(QStringLiteral("interne Warnung: Failed to load DLL with Windows-Error: ")).size(), 1)
        << monitor.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(exceptionMessageOf([&] { dll->Execute(); }), QStringLiteral("ovkDLL1 ist nicht aktiv."));
}

TEST(TovkDLL, LibrariesOutsideThePluginFolderAreRefused)
{
    ASSERT_TRUE(QFileInfo::exists(outsideLibrary()));
    FolderEntry link(QStringLiteral("liblinked.so"));
    ASSERT_TRUE(QFile::link(outsideLibrary(), link.path()));
    const QString outsideFolder = QFileInfo(outsideLibrary()).canonicalPath();
    // The path starts with the plug-in folder and then climbs out of it, so comparing the
    // beginnings of the two paths would accept it.
    const QString dotted = pluginFolder() + QStringLiteral("/../../../macros/outside/libtestpluginoutside.so");
    ASSERT_TRUE(QFileInfo::exists(dotted));

    // Three ways lead to the same outside library: its full path, a link lying in the plug-in
    // folder, and the path with the dots. The file exists in each case, so the refusal is about
    // the place.
    for (const QString &name : { outsideLibrary(), QStringLiteral("plugins\\linked.dll"), dotted }) {
        auto dll = loader(name);
        const QString file = pluginFileName(name);
        EXPECT_EQ(exceptionMessageOf([&] { dll->Execute(); }),
            QStringLiteral("Die Funktionsbibliothek %1 liegt nicht im Plug-in-Ordner %2 und wird nicht geladen.")
                .arg(file, pluginFolder()))
            << name.toStdString();
        EXPECT_FALSE(dll->Active());
        // The question goes to the real path, so a library loaded through the link or the dots
        // would be noticed too.
        EXPECT_FALSE(isLoaded(outsideFolder + QStringLiteral("/libtestpluginoutside.so")));
    }
}

TEST(TovkDLL, ConnectionIsForgottenWhenItIsDestroyed)
{
    TovkDLL dll;
    auto connection = std::make_unique<QObject>();
    dll.SetConnection(connection.get());
    // GetConnection gives the address of a pointer, so its result is read through once more. After
    // the object is destroyed both ways of asking must give null.
    EXPECT_EQ(*dll.GetConnection(), connection.get());
    connection.reset();
    EXPECT_EQ(dll.Connection(), nullptr);
    EXPECT_EQ(*dll.GetConnection(), nullptr);
}

TEST(TovkDLL, CallbacksHandOverTheApplicationAndTheInstalledService)
{
    TovkDLL dll;
    EXPECT_EQ(*dll.GetApplication(), QCoreApplication::instance());
    InterfacePtr<IovkIOService> service;
    {
        InstalledScriptedIO io;
        dll.GetIOService(service);
        EXPECT_TRUE(service);
        EXPECT_EQ(service, GetGlobalIOService());
        // The reference is dropped while the scripted service still exists. It also leaves the
        // variable empty for the last check.
        service.reset();
    }
    dll.GetIOService(service);
    EXPECT_FALSE(service);
}
