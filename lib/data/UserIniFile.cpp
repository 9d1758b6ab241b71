/*
 * Works out the path of the user's ini file and applies what the ini files ask for at start.
 * getUserIniFile first locates the program's own ini file, takes from the global configuration
 * where the user's file lies, and publishes that folder in GloUserPath. Environment variables and
 * start commands then come from the user's file, the log-on statements in GloRunDB from the
 * program's.
 */
#include "lib/data/UserIniFile.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/CommandLine.h"
#include "lib/foundation/Directories.h"
#include "lib/foundation/Environment.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/LineBreak.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every "%NAME%" replaced by the environment variable NAME (empty when it is not set).
QString withEnvironment(const QString &Text)
{
    QString result;
    qsizetype from = 0;
    for (;;) {
        // "%A%/x" gives the value of A and "/x". A "%" without a partner stays, and inserted
        // values are not searched again.
        const qsizetype open = Text.indexOf(u'%', from);
        const qsizetype close = open < 0 ? -1 : Text.indexOf(u'%', open + 1);
        if (close < 0)
            return result + Text.mid(from);
        result += Text.mid(from, open - from) + GetEnvVar(Text.mid(open + 1, close - open - 1));
        from = close + 1;
    }
}

QString configuredFolder(const QString &Default)
{
    const QString folder = GlobalContext
        ? GlobalContext->GetConfig(QStringLiteral("userini"), QStringLiteral("inipath"), QString())
        : QString();
    return IsEmptyText(folder) ? Default : withEnvironment(folder);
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
    if (!GetCmdLineParam(QStringLiteral("inipath"), folder) || IsEmptyText(folder))
        folder = GetAppDir();
    return folder;
}

bool mayBeSet(const QString &Variable)
{
    // The dynamic linker of programs started later reads LD_... variables.
    return !Variable.isEmpty() && !Variable.startsWith(QStringLiteral("LD_"), Qt::CaseInsensitive);
}

void setRunDb(const QString &IniFile)
{
    QStringList values;
    readIniSectionValues(IniFile, QStringLiteral("run_db"), values, false);
    for (QString &value : values) {
        value = value.trimmed();
        // A line "commit" becomes "commit;", one that already ends in ";" stays.
        if (!value.endsWith(u';'))
            value += u';';
    }
    setGloText(QStringLiteral("GloRunDB"), values.join(CRLF));
}

} // namespace

bool isTrustedUserFile(const QString &FileName)
{
    // stat follows a symbolic link, so owner and mode are those of its target; a file that cannot
    // be examined is refused.
    struct stat info { };
    if (::stat(QFile::encodeName(FileName).constData(), &info) != 0)
        return false;
    const bool owner = info.st_uid == ::getuid() || info.st_uid == 0;
    return owner && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool applyUserIniEnvironment(const QString &IniFile)
{
    if (!FileExists(IniFile) || !isTrustedUserFile(IniFile))
        return false;
    QStringList keys;
    QStringList values;
    readIniSectionPairs(IniFile, QStringLiteral("Env"), keys, values, false);
    // Each value is expanded when its turn comes, so it can use a variable set by an earlier line.
    // The whole section is done before Run, whose programs inherit the variables.
    for (int i = 0; i < keys.size(); ++i) {
        if (mayBeSet(keys.at(i).trimmed()))
            SetEnvVar(keys.at(i).trimmed(), withEnvironment(values.value(i)));
    }
    QStringList commands;
    readIniSectionValues(IniFile, QStringLiteral("Run"), commands, false);
    for (const QString &command : commands) {
        QString program, params, params2;
        SplitCommandLine(command, program, params, params2);
        if (!program.isEmpty())
            ShellOpenParams(program, params);
    }
    return true;
}

QString getUserIniFile(const QString &Name, bool MustExist, bool PerUserDefault)
{
    QString folder = iniFolder();
    // Returns before GloUserPath or GloRunDB is touched, so both keep their former content.
    if (!EnsureDirectory(folder, false, true))
        return QString();
    QString name = QString(Name).replace(u'\\', u'/');
    // "conf\app.ini" gives the folder "conf" and the name "app"; this folder then replaces the one
    // from iniFolder.
    if (name.contains(u'/')) {
        folder = GetFileDir(name);
        name = GetFileName(name);
    }
    name = RemoveFileExt(name);
    const QString iniFile = IncludeBackslash(folder) + name + QStringLiteral(".ini");

    QString base = GetAppDir();
    bool perUser = PerUserDefault;
    // With MustExist and no program ini file the configuration is not asked: the program's folder
    // and PerUserDefault hold.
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
    setRunDb(iniFile);
    return result;
}
