/*
 * Loads the system library on demand and keeps its handle and six function pointers in step: after
 * load returns true all of them are set, after a failure or unload all are null. Callers therefore
 * have to see load succeed before they call through a pointer.
 */
#include "apps/update/SysDll.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

#include <type_traits>

namespace {

// dlerror also clears the message it returns, so it is read once, right after the call that
// failed.
QString lastDlError()
{
    const char *text = dlerror();
    return text ? QString::fromLocal8Bit(text) : QString();
}

} // namespace

SysDll::SysDll(const QString &Folder)
    : m_folder(Folder)
{
}

SysDll::~SysDll()
{
    unload();
}

QString SysDll::fileName() const
{
    return QDir(QDir(m_folder).absolutePath()).filePath(QStringLiteral("libovksys.so"));
}

bool SysDll::load(QString &Error)
{
    // RTLD_NOW makes unresolved symbols fail here instead of in the middle of an update.
    if (m_handle)
        return true;
    // A path with a "/" makes dlopen take exactly this file, no search.
    m_handle = dlopen(QFile::encodeName(fileName()).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        Error = lastDlError();
        return false;
    }
    // Error keeps the first missing export only, provided the caller passes it in empty.
    auto bind = [this, &Error](auto &function, const char *name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(m_handle, name));
        if (!function && Error.isEmpty())
            Error = lastDlError();
        return function != nullptr;
    };
    // The call stands left of && so that each export is looked up even after one was missing.
    bool bound = bind(Connect, "Connect");
    bound = bind(Disconnect, "Disconnect") && bound;
    bound = bind(SetParams, "SetParams") && bound;
    bound = bind(GetParam, "GetParam") && bound;
    bound = bind(StructUpdateRequired, "StructUpdateRequired") && bound;
    bound = bind(ExecIniScript, "ExecIniScript") && bound;
    if (!bound)
        unload();
    return bound;
}

void SysDll::unload()
{
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
    Connect = nullptr;
    Disconnect = nullptr;
    SetParams = nullptr;
    GetParam = nullptr;
    StructUpdateRequired = nullptr;
    ExecIniScript = nullptr;
}
