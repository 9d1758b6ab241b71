/*
 * Runs one plug-in call on a database connection cloned from the host's. GlobalContext must be set
 * before the constructor runs, since the host's interface, the connection text and the update user
 * come from it. Execute then puts the lookup cache and the progress manager in place, splits the
 * parameter text into FParams and calls DoExecute. The parameter readers search those lines, so
 * outside a running call they give only defaults or empty text.
 */
#include "lib/plugin/ovkDllModule.h"

#include "lib/cache/ovkCacheControl.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/dialogs/WinProgressManager.h"
#include "lib/foundation/ovkContext.h"
#include "lib/plugin/PlugInParams.h"
#include "platform/core/Exception.h"

#include <string>

namespace {

InterfacePtr<IovkDllCallback> hostCallback()
{
    return interfaceCast<IovkDllCallback>(GlobalContext->controller());
}

} // namespace

TovkDllModule::TovkDllModule(QObject *AOwner)
    : QObject(AOwner)
{
    if (!GlobalContext)
        throw EovkException(QStringLiteral("Zugriff auf Kontext nicht möglich."));
    // The host hands the address of its connection variable; the object is the host's, of the same class.
    QObject *hostObject = *hostCallback()->GetConnection();
    auto *host = hostObject && hostObject->inherits("TovkCustomConnection")
        ? static_cast<TovkCustomConnection *>(hostObject)
        : nullptr;
    FConnection = new TovkODACConnection(this);
    FConnection->CloneConnection(
        host, GlobalContext->GetConfig(QStringLiteral("App"), QStringLiteral("Connection"), QString()));
    FConnection->setProtUse(host->getProtUse());
    FConnection->setUpdUser(GlobalContext->GloParam(QStringLiteral("GloUserSID"), QString()));
}

TovkDllModule::~TovkDllModule()
{
    // The components go before the parameter list, the latest first: the lookup cache reads through the
    // connection, so the connection goes last.
    const QObjectList components = children();
    // The child list shrinks with each deletion, so the loop walks the copy taken above.
    for (auto it = components.crbegin(); it != components.crend(); ++it)
        delete *it;
}

QString TovkDllModule::ParamsText() const
{
    QString text;
    for (const QString &line : FParams)
        text += line + QStringLiteral("\r\n");
    return text;
}

bool TovkDllModule::Execute(const QString &AParams)
{
    // The cache is a child of the module made after the connection, so the destructor deletes it
    // first.
    auto *cache = new TovkCacheControl(this);
    SetGlobalCacheControl(cache);
    cache->setConnection(FConnection);
    CreateProgressManager();
    // Runs on return and on an exception alike, so no parameter lines outlive the call; the
    // progress manager is freed only if it still exists.
    struct CallEnd {
        QStringList &params;
        ~CallEnd()
        {
            params.clear();
            if (MyProgressManager)
                FreeProgressManager();
        }
    } callEnd { FParams };
    FParams = plugInParamLines(AParams);
    return DoExecute();
}

QString TovkDllModule::GetParam(const QString &AName) const
{
    return plugInParam(FParams, AName);
}

QString TovkDllModule::ReadParam(const QString &ASection, const QString &AName, const QString &ADefault) const
{
    return readPlugInParam(FParams, ASection, AName, ADefault);
}

qint32 TovkDllModule::ReadParamInt(const QString &ASection, const QString &AName, qint32 ADefault) const
{
    bool ok = false;
    // Text that is no number or exceeds 32 bits gives ADefault: with default 5, " 12 " gives 12
    // and "12a" gives 5.
    const qint32 value = ReadParam(ASection, AName, QString::number(ADefault)).trimmed().toInt(&ok);
    return ok ? value : ADefault;
}

bool TovkDllModule::ReadParamBool(const QString &ASection, const QString &AName, bool ADefault) const
{
    // Only the numbers 1 and 0 decide; 2 or the word "true" gives ADefault.
    switch (ReadParamInt(ASection, AName, ADefault ? 1 : 0)) {
    case 1:
        return true;
    case 0:
        return false;
    default:
        return ADefault;
    }
}

QString TovkDllModule::ReadParamSection(const QString &AName) const
{
    return readPlugInParamSection(FParams, AName);
}

bool TovkDllModule::DoExecute()
{
    bool successful = true;
    if (OnExecute)
        OnExecute(this, successful);
    return successful;
}

void TovkDllModule::AddOutputLn(const QString &AValue)
{
    // The copy is zero-terminated and lives until OutputLine returns.
    const std::u16string line(reinterpret_cast<const char16_t *>(AValue.utf16()), AValue.size());
    hostCallback()->OutputLine(line.c_str());
}
