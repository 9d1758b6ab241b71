// libovksys.so: the nine exports of the system library. Each decodes its text arguments, hands the work to the
// library's session or to a data module of its own, and returns a code; no exception leaves an export.

#include "sys/ovksys/ovksysExports.h"

#include "platform/win/winAnsi.h"
#include "sys/ovksys/ExportGuard.h"
#include "sys/ovksys/ResultBuffer.h"
#include "sys/ovksys/SysLibHelpers.h"
#include "sys/ovksys/SysLibSession.h"
#include "sys/ovksys/iniConv_Lib.h"
#include "sys/ovksys/ovkDLLContext.h"
#include "sys/ovksys/ovkSysDM.h"

#define OVKSYS_EXPORT __attribute__((visibility("default")))

namespace {

// The library-wide state. Made on the first call (after the start-up of every unit of the library, which a
// global object made at load could not count on) and freed at unload; a session that the caller did not
// disconnect goes before the context that it reads.
struct Library {
    Library() { CreateDllContext(); }
    ~Library()
    {
        try {
            session.reset();
            FreeDllContext();
        } catch (...) {
            reportUnexpected("unload");
        }
    }
    std::unique_ptr<SysLibSession> session = std::make_unique<SysLibSession>();
};

// Static storage with no start-up of its own: GetParam can answer even when nothing else works.
ResultBuffer resultBuffer;

Library &lib()
{
    static Library library;
    return library;
}

// A decoded password, zeroed on every way out of the call.
class WipedText {
public:
    explicit WipedText(const char *Argument)
        : m_text(AnsiBufferToStr(Argument))
    {
    }
    ~WipedText() { zeroText(m_text); }
    WipedText(const WipedText &) = delete;
    WipedText &operator=(const WipedText &) = delete;
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// Refuses a value that does not fit the result buffer, with an error entry in the run log.
bool toResult(TdmovkSys &Module, const QString &Name, const QString &Value)
{
    if (resultBuffer.assign(ansiFromString(Value)))
        return true;
    Module.LogError(QStringLiteral("RESULT_TOO_LONG"),
        QStringLiteral("Der Wert passt nicht in den Ergebnispuffer der DLL"), Name,
        QString::number(ResultBuffer::Size - 1));
    return false;
}

// The one name GetParam answers in every state: why the set-up of the last Connect failed.
bool isConnectErrorName(const QString &Name)
{
    return Name.trimmed().compare(QStringLiteral("CONNECT_ERROR"), Qt::CaseInsensitive) == 0;
}

} // namespace

extern "C" {

OVKSYS_EXPORT std::int32_t Connect(const char *connectionFile, const char *connectParams, const char *logFile)
{
    return guardedExport("Connect", [&] {
        const WipedText params(connectParams);
        return lib().session->Connect(AnsiBufferToStr(connectionFile), params.text(), AnsiBufferToStr(logFile));
    });
}

OVKSYS_EXPORT void Disconnect()
{
    guardedExport("Disconnect", [] {
        lib().session->Disconnect();
        return 0;
    });
}

OVKSYS_EXPORT std::int32_t SetParams(const char *lines)
{
    return guardedExport("SetParams", [&] {
        TdmovkSys *module = lib().session->connected();
        return module ? module->SetParams(AnsiBufferToStr(lines)) : lib().session->state();
    });
}

OVKSYS_EXPORT const char *GetParam(const char *name)
{
    resultBuffer.clear();
    guardedExport("GetParam", [&] {
        const QString paramName = AnsiBufferToStr(name);
        if (isConnectErrorName(paramName)) {
            // A message: cut rather than refused, so that the caller learns at least its beginning.
            resultBuffer.assign(ansiFromString(lib().session->connectError()).left(ResultBuffer::Size - 1));
            return 0;
        }
        if (TdmovkSys *module = lib().session->connected()) {
            QString value;
            if (module->getParam(paramName, value) == 0 && !toResult(*module, paramName, value))
                resultBuffer.clear();
        }
        return 0;
    });
    return resultBuffer.data();
}

OVKSYS_EXPORT std::int32_t GetBL(const char **text)
{
    return guardedExport("GetBL", [&] {
        TdmovkSys *module = lib().session->connected();
        if (!module)
            return lib().session->state();
        QString state;
        const int result = module->getBL(state);
        if (result != 0)
            return result;
        if (!toResult(*module, QStringLiteral("GKZ2"), state))
            return ResultTooLong;
        if (text)
            *text = resultBuffer.data();
        return 0;
    });
}

OVKSYS_EXPORT std::int32_t ExecIniScript(const char *scriptFile)
{
    return guardedExport("ExecIniScript", [&] {
        TdmovkSys *module = lib().session->connected();
        return module ? module->ExecScript(AnsiBufferToStr(scriptFile)) : lib().session->state();
    });
}

OVKSYS_EXPORT std::int32_t StructUpdateRequired(const char *connectionFile, const char *scriptFile)
{
    return guardedExport("StructUpdateRequired", [&] {
        const QString script = AnsiBufferToStr(scriptFile);
        return SysLibSession::withOwnModule(AnsiBufferToStr(connectionFile), [&](TdmovkSys &Module) {
            try {
                return Module.StructUpdateRequired(script);
            } catch (const std::exception &E) {
                // Connected, but the check could not read (VIS_S00 refused to the log-on): an internal error as in
                // the update run, not a connection that could not be built. The check's own data module has no run
                // log, so the reason goes to the run log of the connected session.
                if (TdmovkSys *connected = lib().session->connected())
                    connected->LogError(QStringLiteral("INTERN"),
                        QStringLiteral("Interner Fehler in Funktion StructUpdateRequired"),
                        QString::fromUtf8(E.what()));
                return 101;
            }
        });
    });
}

OVKSYS_EXPORT std::int32_t ExecNativeScript(const char *connectionFile, const char *scriptFile)
{
    return guardedExport("ExecNativeScript", [&] {
        const QString script = AnsiBufferToStr(scriptFile);
        return SysLibSession::withOwnModule(
            AnsiBufferToStr(connectionFile), [&](TdmovkSys &Module) { return Module.ExecNativeScript(script); });
    });
}

OVKSYS_EXPORT std::int32_t RunIniConvert(const char *iniFile)
{
    return guardedExport("RunIniConvert", [&] { return ConvertOldConnectIni(AnsiBufferToStr(iniFile)); });
}
}
