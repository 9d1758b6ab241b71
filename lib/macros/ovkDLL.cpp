/*
 * Loads a plug-in library, compares its version answers with this library's own and runs its
 * Execute export. Execute opens the library on demand, passes this object as the callback
 * interface along with the parameter text, and closes the library afterwards if AutoClose is set.
 * During the call the plug-in sends lines through OutputLine and fetches the application,
 * connection and IO service through the Get methods. The handle alone decides whether the loader
 * is active, so load and unload must keep it exact.
 */
#include "lib/macros/ovkDLL.h"

#include "lib/foundation/ovkContext.h"
#include "lib/foundation/ovkIOService.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/macros/PluginFolder.h"
#include "platform/core/LineBreak.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dlfcn.h>
#include <string>
#include <utility>

namespace {

constexpr quint16 ciMemoryManager = 21;
constexpr quint16 ciCompiler = 22;
constexpr quint16 ciAccessKind = 23;
constexpr quint16 cvDOA = 122;
constexpr quint16 cvODAC = 123;
constexpr quint16 cvConnection = 124;

// A null answer from a plug-in becomes an empty text and can be compared like any other version.
QString textOf(const char16_t *AText)
{
    return AText ? QString::fromUtf16(AText) : QString();
}

// Gives null when the export is missing, so callers must test it. Nothing checks that F fits the
// real signature of the export.
template <class F> F exportOf(void *AHandle, const char *AName)
{
    return reinterpret_cast<F>(dlsym(AHandle, AName));
}

void callIfExported(void *AHandle, const char *AName)
{
    if (auto proc = exportOf<void (*)()>(AHandle, AName))
        proc();
}

// The process's application object, handed to plug-ins by address.
QObject *applicationObject = nullptr;

} // namespace

extern "C" quint16 CompileInfo(quint16 AInfo)
{
    switch (AInfo) {
    case ciMemoryManager:
        return 1;
    case ciCompiler:
        return 2012;
    case ciAccessKind:
        return 2;
    default:
        return 65535;
    }
}

extern "C" const char16_t *getCompVersion(quint16 AInfo)
{
    static const char16_t connection[] = u"1.5";
    static const char16_t access[] = u"10.2.7";
    static const char16_t none[] = u"";
    switch (AInfo) {
    case cvConnection:
        return connection;
    case cvDOA:
    case cvODAC:
        return access;
    default:
        return none;
    }
}

TovkDLL::TovkDLL(QObject *AOwner)
    : QObject(AOwner)
    , InterfacedObject<IovkDllCallbackIO>(RefCounting::OwnerFrees)
{
}

TovkDLL::~TovkDLL()
{
    // The test is needed because unload expects a loaded library.
    if (m_handle)
        unload();
}

void TovkDLL::SetConnection(QObject *AValue)
{
    // The old watch goes first; otherwise the end of the former connection would clear the pointer
    // to the new one.
    disconnect(m_connectionWatch);
    m_connection = AValue;
    if (AValue)
        m_connectionWatch = connect(AValue, &QObject::destroyed, this, [this] { m_connection = nullptr; });
}

void TovkDLL::SetFileName(const QString &AValue)
{
    if (Active())
        throw EovkDLLError(QStringLiteral("%1: Eigenschaft %2 kann im aktiven Zustand nicht geändert werden.")
                               .arg(name(), QStringLiteral("FileName")));
    m_fileName = AValue;
}

void TovkDLL::SetActive(bool AValue)
{
    // Asking for the present state does nothing, so a second Open does not load twice and a second
    // Close does not reach unload without a handle.
    if (AValue == Active())
        return;
    if (AValue)
        load();
    else
        unload();
}

// Fails in two ways: a missing file, a file outside the plug-in folder or an incompatible library
// raises EovkDLLError, while a failed dlopen only shows a warning and leaves the loader inactive.
// CheckActive turns the latter into an exception.
void TovkDLL::load()
{
    const QString file = pluginFileName(m_fileName);
    const QFileInfo info(file);
    if (!info.exists())
        throw EovkDLLError(
            QStringLiteral("Die Funktionsbibliothek %1 konnte nicht gefunden werden.").arg(info.fileName()));
    // Code runs with the program's rights: only what was installed into the plug-in folder may be loaded.
    if (!isInPluginFolder(file))
        throw EovkDLLError(
            QStringLiteral("Die Funktionsbibliothek %1 liegt nicht im Plug-in-Ordner %2 und wird nicht geladen.")
                .arg(file, pluginFolder()));

    errno = 0;
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a call. RTLD_LOCAL
    // keeps the plug-in's symbols out of the resolution of libraries loaded later, which matters
    // as its exports bear the same names as ours.
    void *handle = dlopen(QFile::encodeName(info.canonicalFilePath()).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const int error = errno;
        IntWarning(QStringLiteral("Failed to load DLL with Windows-Error: ") + QString::fromLocal8Bit(dlerror())
            + QLatin1Char(' ') + QString::number(error));
        return;
    }
    // The handle is stored before the check, because unload works on it when the check fails. By
    // then dxInitialize has run, and unload pairs it with dxFinalize.
    m_handle = handle;
    callIfExported(handle, "dxInitialize");

    if (!m_checkCompatibility)
        return;
    QString message;
    if (CheckPluginCompatibility(handle, message) != 0) {
        unload();
        throw EovkDLLError(
            QStringLiteral("Ungültige DLL: %1").arg(name()) + CRLF + QStringLiteral("Fehler: %1").arg(message));
    }
}

void TovkDLL::unload()
{
    // The handle is cleared first, so Active is already false while dxFinalize runs. That call
    // must come before dlclose, which may unmap its code.
    void *handle = std::exchange(m_handle, nullptr);
    callIfExported(handle, "dxFinalize");
    dlclose(handle);
}

qint32 TovkDLL::CheckPluginCompatibility(void *AHandle, QString &AMessage) const
{
    AMessage.clear();
    // Mind the case: compileInfo and compVersion ask the plug-in, CompileInfo and getCompVersion
    // answer for this library. The first difference found decides the code returned.
    const auto compileInfo = exportOf<TovkCompileInfoExport>(AHandle, "CompileInfo");
    const auto compVersion = exportOf<TovkCompVersionExport>(AHandle, "getCompVersion");
    if (!compileInfo || !compVersion) {
        AMessage = QStringLiteral("Kompatibilitätsfunktionen \"CompileInfo\" / \"VersionStr\"  wurden nicht gefunden");
        return -1;
    }
    if (compileInfo(ciMemoryManager) != CompileInfo(ciMemoryManager)) {
        AMessage = QStringLiteral("Der verwendete Speichermanager stimmt nicht überein");
        return 401;
    }
    if (compileInfo(ciCompiler) != CompileInfo(ciCompiler)) {
        AMessage = QStringLiteral("Die verwendete Compilerversion stimmt nicht überein");
        return 402;
    }
    const QString ownConnection = textOf(getCompVersion(cvConnection));
    const QString connection = textOf(compVersion(cvConnection));
    // Versions must be equal as texts: 1.5 against 1.5.0 already gives 403.
    if (connection != ownConnection) {
        AMessage = QStringLiteral("Die Version der Connection-Komponente stimmt nicht überein: ") + ownConnection
            + QStringLiteral(" <> ") + connection;
        return 403;
    }
    const quint16 kind = CompileInfo(ciAccessKind);
    if (compileInfo(ciAccessKind) != kind) {
        AMessage = QStringLiteral("Die verwendete ORACLE-Zugriffskomponente stimmt nicht überein ( DOA / ODAC )");
        return 404;
    }
    if (kind != 1 && kind != 2)
        return 0;
    // The access kind selects which version is asked for. This library answers 2, so code 123 is
    // compared, and a plug-in answering 10.2.6 against 10.2.7 gets 405.
    const quint16 versionInfo = kind == 1 ? cvDOA : cvODAC;
    const QString ownAccess = textOf(getCompVersion(versionInfo));
    const QString access = textOf(compVersion(versionInfo));
    if (access != ownAccess) {
        AMessage = QStringLiteral("Die Versionen der ORACLE-Zugriffskomponente stimmten nicht überein, EXE: ")
            + ownAccess + QStringLiteral(" DLL: ") + access;
        return 405;
    }
    return 0;
}

void TovkDLL::CheckActive()
{
    // The second test below covers both a loader without AutoOpen and a dlopen that failed with a
    // warning only.
    if (!Active() && m_autoOpen)
        load();
    if (!Active())
        throw EovkDLLError(QStringLiteral("%1 ist nicht aktiv.").arg(name()));
}

bool TovkDLL::Execute()
{
    // Cleared before anything can fail, so Output never shows lines of an earlier call.
    m_output.clear();
    CheckActive();
    // AutoClose also closes a library that was opened by hand before the call.
    const auto closeAfter = [this] {
        if (m_autoClose && Active())
            unload();
    };
    bool result = false;
    try {
        // Each line gets a line break, the last one too; without parameters the text is empty.
        const QString text = m_params.isEmpty() ? QString() : m_params.join(CRLF) + CRLF;
        std::u16string buffer(reinterpret_cast<const char16_t *>(text.utf16()), text.size());
        const auto execute = exportOf<TovkExecuteExport>(m_handle, "Execute");
        if (!execute)
            throw EovkDLLError(QStringLiteral("%1: Einstiegspunkt Execute nicht gefunden.").arg(name()));
        result = execute(rootInterface(), buffer.c_str());
    } catch (...) {
        closeAfter();
        throw;
    }
    closeAfter();
    return result;
}

void TovkDLL::OutputLine(const char16_t *AText)
{
    m_output.append(textOf(AText));
}

QObject **TovkDLL::GetApplication()
{
    // The plug-in receives the address of the pointer, which therefore cannot be a local variable.
    // It is refreshed at each request and shared by all loaders.
    applicationObject = QCoreApplication::instance();
    return &applicationObject;
}

QObject **TovkDLL::GetConnection()
{
    // The address is valid as long as this loader lives; the pointer behind it follows
    // SetConnection and turns null when the connection is destroyed.
    return &m_connection;
}

void TovkDLL::GetIOService(InterfacePtr<IovkIOService> &AService)
{
    AService = GetGlobalIOService();
}

HRESULT TovkDLL::QueryInterface(const TGUID &AIID, void **AObj)
{
    const HRESULT own = InterfacedObject<IovkDllCallbackIO>::QueryInterface(AIID, AObj);
    if (own == S_OK || !AObj || !GlobalContext)
        return own;
    return GlobalContext->controller()->QueryInterface(AIID, AObj);
}
