// A plug-in for the loader's tests. Its compatibility answers come from the build (one library per answer that
// differs from the framework's); Execute sends every parameter line back and tells whether the loader's
// interface offers global parameters.

#include "lib/foundation/ovkInterfaces.h"

#include <QtGlobal>

#include <string>

#ifndef MEMORY_MANAGER
#define MEMORY_MANAGER 1
#endif
#ifndef COMPILER
#define COMPILER 2012
#endif
#ifndef ACCESS_KIND
#define ACCESS_KIND 2
#endif
#ifndef CONNECTION_VERSION
#define CONNECTION_VERSION u"1.5"
#endif
#ifndef ACCESS_VERSION
#define ACCESS_VERSION u"10.2.7"
#endif

#define EXPORT extern "C" __attribute__((visibility("default")))

#ifndef WITHOUT_COMPATIBILITY
EXPORT quint16 CompileInfo(quint16 AInfo)
{
    switch (AInfo) {
    case 21:
        return MEMORY_MANAGER;
    case 22:
        return COMPILER;
    case 23:
        return ACCESS_KIND;
    default:
        return 65535;
    }
}

EXPORT const char16_t *getCompVersion(quint16 AInfo)
{
    switch (AInfo) {
    case 124:
        return CONNECTION_VERSION;
    case 122:
    case 123:
        return ACCESS_VERSION;
    default:
        return u"";
    }
}
#endif

#ifndef WITHOUT_EXECUTE
namespace {

void send(IovkDllCallback *ACallback, const std::u16string &ALine)
{
    ACallback->OutputLine(ALine.c_str());
}

} // namespace

// Plain C types and no exception across the border: a failing query answers false.
EXPORT bool Execute(IInterface *AIntf, const char16_t *AParams)
{
    void *found = nullptr;
    if (AIntf->QueryInterface(IovkDllCallback::IID, &found) != S_OK)
        return false;
    auto *callback = static_cast<IovkDllCallback *>(found);
    std::u16string line;
    for (const char16_t *p = AParams; *p; ++p) {
        if (*p == u'\r')
            continue;
        if (*p == u'\n') {
            send(callback, line);
            line.clear();
        } else {
            line += *p;
        }
    }
    void *params = nullptr;
    const bool hasParams = AIntf->QueryInterface(IovkGloParams::IID, &params) == S_OK;
    if (hasParams)
        static_cast<IovkGloParams *>(params)->_Release();
    send(callback, hasParams ? u"GloParams=1" : u"GloParams=0");
    callback->_Release();
    return true;
}
#endif
