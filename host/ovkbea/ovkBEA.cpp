// The establishment library ovkBEA as this installation has it: the register itself lies outside the system, so
// every call fails cleanly. It tells why through the user parameters "BEA"/"Result", where its callers read its
// answer, chooses no establishment and answers false.

#include "lib/foundation/ovkInterfaces.h"

#include <QString>

#define EXPORT extern "C" __attribute__((visibility("default")))

// Plain C types and no exception across the border.
EXPORT bool Execute(IInterface *AIntf, const char16_t *)
{
    void *found = nullptr;
    if (!AIntf || AIntf->QueryInterface(IovkParams::IID, &found) != S_OK)
        return false;
    auto *params = static_cast<IovkParams *>(found);
    try {
        // Texts on the heap: a host may keep them after this library is unloaded.
        const QString module = QString::fromUtf8("BEA");
        const QString chapter = QString::fromUtf8("Result");
        params->SetParam(module, chapter, QString::fromUtf8("D0101_ID"), QString());
        params->SetParam(module, chapter, QString::fromUtf8("Message"),
            QString::fromUtf8("Das Betriebsregister steht in dieser Installation nicht zur Verfügung."));
    } catch (...) {
        // The caller sees the failure; its message may be missing.
    }
    params->_Release();
    return false;
}
