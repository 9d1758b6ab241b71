/*
 * Runs the establishment plug-in in one of two modes and turns its answer into a record key and a
 * message for the user. Both entry points go through execBea, which switches the object code, lets
 * runLibrary load and execute the library, and then reads the answers from the user parameters.
 */
#include "lib/macros/BeaCalls.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/macros/UserParams.h"
#include "lib/macros/ovkDLL.h"
#include "lib/runlog/PackageContext.h"

namespace {

QString result(const char *Ident)
{
    return getUserParam(QStringLiteral("BEA"), QStringLiteral("Result"), QString::fromLatin1(Ident), QString());
}

bool runLibrary(TovkCustomConnection *Connection, const QString &Mode)
{
    TovkDLL loader;
    try {
        loader.SetFileName(QStringLiteral("plugins\\ovkBEA.dll"));
        loader.SetConnection(Connection);
        loader.SetParams({ QStringLiteral("Mode=") + Mode, QStringLiteral("Bea_ID=-1"), QStringLiteral("CanSave=0"),
            QStringLiteral("CheckEditBetreiberMandant=1"), QStringLiteral("CanEditBetreiber=1") });
        // Clears the key of an earlier run, so that a run without a choice cannot hand back the
        // previous establishment.
        setUserParam(QStringLiteral("BEA"), QStringLiteral("Result"), QStringLiteral("D0101_ID"), QString());
        return loader.Execute();
    } catch (const Exception &) {
        // The library's own message tells why.
        return false;
    }
}

bool execBea(TovkCustomConnection *Connection, const QString &Mode, QString &D0101ID)
{
    HourglassScope hourglass;
    const QString objCode = gloText(QStringLiteral("GloDB_ObjCode"));
    dbSetObjCode(Connection, QStringLiteral("ovkBEA.DLL"));
    bool chosen = false;
    // runLibrary turns an Exception into false, so the object code is put back after such a
    // failure too.
    if (!runLibrary(Connection, Mode)) {
        ShowError(result("Message"));
    } else {
        // Overwritten as soon as the library succeeds, even by an empty key; after a failure the
        // caller's value stays.
        D0101ID = result("D0101_ID");
        if (!IsEmptyText(result("Message")))
            ShowInfo(result("Message"));
        chosen = !IsEmptyID(D0101ID);
    }
    dbSetObjCode(Connection, objCode);
    return chosen;
}

} // namespace

bool execBeaBT(TovkCustomConnection *Connection, QString &D0101ID)
{
    return execBea(Connection, QStringLiteral("BT"), D0101ID);
}

bool execBeaBS(TovkCustomConnection *Connection, QString &D0101ID)
{
    return execBea(Connection, QStringLiteral("BS"), D0101ID);
}
