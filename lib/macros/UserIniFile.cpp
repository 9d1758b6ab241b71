/*
 * Works out where the user's ini file lies and, along the way, sets up the session from ini files.
 * Two files are involved: a starting file, beside the program or in a given folder, and the
 * resulting file, possibly in a folder per user. The global user path is set before the resulting
 * file's environment is applied, and the run_db entries come from the starting file.
 */
#include "lib/macros/UserIniFile.h"

#include "lib/data/ConfigEnvironment.h"
#include "lib/data/GloParams.h"
#include "lib/foundation/CommandLine.h"
#include "lib/foundation/Directories.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/LineBreak.h"

namespace {

QString configuredFolder(const QString &Default)
{
    const QString folder = GlobalContext
        ? GlobalContext->GetConfig(QStringLiteral("userini"), QStringLiteral("inipath"), QString())
        : QString();
    return IsEmptyText(folder) ? Default : ReplaceEnvVars(folder);
}

bool configuredPerUser(bool Default)
{
    return GlobalContext
        ? GlobalContext->GetConfigBool(QStringLiteral("userini"), QStringLiteral("userfolder"), Default)
        : Default;
}

QString iniFolder()
{
    QString folder;
    // A parameter that is present but empty counts as missing and leads to the program's folder.
    if (!GetCmdLineParam(QStringLiteral("inipath"), folder) || IsEmptyText(folder))
        folder = GetAppDir();
    return folder;
}

void setRunDb(const QString &IniFile)
{
    QStringList values;
    readIniSectionValues(IniFile, QStringLiteral("run_db"), values, false);
    // Each entry ends in exactly one added semicolon at most: "a" becomes "a;" and "a;" stays.
    for (QString &value : values) {
        value = value.trimmed();
        if (!value.endsWith(u';'))
            value += u';';
    }
    setGloText(QStringLiteral("GloRunDB"), values.join(CRLF));
}

} // namespace

bool applyUserIniEnvironment(const QString &IniFile)
{
    return IniToEnvironment(IniFile, QStringLiteral("Env"), QStringLiteral("Run"));
}

QString getUserIniFile(const QString &Name, bool MustExist, bool PerUserDefault)
{
    QString folder = iniFolder();
    // Leaving here happens before any global value or environment entry is changed.
    if (!EnsureDirectory(folder, false, true))
        return QString();
    QString name = QString(Name).replace(u'\\', u'/');
    // A path within Name overrides the folder found above: "conf\app.ini" gives folder "conf" and
    // name "app".
    if (name.contains(u'/')) {
        folder = GetFileDir(name);
        name = GetFileName(name);
    }
    name = RemoveFileExt(name);
    const QString iniFile = IncludeBackslash(folder) + name + QStringLiteral(".ini");

    QString base = GetAppDir();
    bool perUser = PerUserDefault;
    // The configured folder and per-user switch are consulted unless a required starting file is
    // missing; then the program's folder and PerUserDefault apply.
    if (!MustExist || FileExists(iniFile)) {
        base = configuredFolder(base);
        perUser = configuredPerUser(PerUserDefault);
    }
    base = IncludeBackslash(base);
    if (perUser) {
        base += GetWinUserName() + u'/';
        EnsureDirectory(base, false, true);
    }
    setGloText(QStringLiteral("GloUserPath"), base);
    const QString result = base + name + QStringLiteral(".ini");
    applyUserIniEnvironment(result);
    // This reads iniFile, not result, and overwrites GloRunDB on every call that gets this far.
    setRunDb(iniFile);
    return result;
}
