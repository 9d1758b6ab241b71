/*
 * Fills placeholders in configuration texts from the process environment and lets an ini file
 * change that environment. IniToEnvironment() checks the file, sets the variables and only then
 * starts programs, so these run after the changes. Values pass through ReplaceEnvVars() on the
 * way, as do those of GetConfigEnv().
 */
#include "lib/data/ConfigEnvironment.h"

#include "lib/data/Sqlparams.h"
#include "lib/foundation/Environment.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvTextPos.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The loader's variables would let a file run code in every program started after it.
bool mayBeSet(const QString &Variable)
{
    return !Variable.isEmpty() && !Variable.startsWith(QStringLiteral("LD_"), Qt::CaseInsensitive);
}

// The placeholders come upper-cased, while the variables, set by ini files written for Windows, may be spelled in any
// case: a variable of the name in another case counts when none is spelled exactly so.
QString envValueAnyCase(const QString &Name)
{
    // An exact spelling wins even when its value is empty; only a name that is not set at all
    // leads to the slower search through all variables.
    if (qEnvironmentVariableIsSet(Name.toLocal8Bit().constData()))
        return GetEnvVar(Name);
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QStringList variables = environment.keys();
    for (const QString &variable : variables)
        if (variable.compare(Name, Qt::CaseInsensitive) == 0)
            return environment.value(variable);
    return QString();
}

} // namespace

QString ReplaceEnvVars(const QString &Text)
{
    TSqlParams params(Text, QStringLiteral("%"));
    if (params.initParams() == 0)
        return Text;
    for (const QString &name : params.names)
        params.setValue(name, envValueAnyCase(name));
    return params.replaceParams();
}

QString GetConfigEnv(const QString &Chapter, const QString &Ident, const QString &Default)
{
    // Without a context the default comes back as it stands, its placeholders not replaced.
    if (!GlobalContext)
        return Default;
    const QString value = GlobalContext->GetConfig(Chapter, Ident, Default);
    return IsEmptyText(value) ? value : ReplaceEnvVars(value);
}

bool isTrustedUserFile(const QString &FileName)
{
    struct stat info { };
    if (::stat(QFile::encodeName(FileName).constData(), &info) != 0)
        return false;
    // The file must belong to the current user or to root, and neither group nor others may write
    // to it: mode 0644 passes, 0664 does not. stat() follows links, so the target is judged, and a
    // file it cannot read the state of counts as false.
    const bool owner = info.st_uid == ::getuid() || info.st_uid == 0;
    return owner && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool IniToEnvironment(const QString &IniFile, const QString &EnvSection, const QString &StartSection)
{
    if (!FileExists(IniFile) || !isTrustedUserFile(IniFile))
        return false;
    QStringList keys;
    QStringList values;
    readIniSectionPairs(IniFile, EnvSection, keys, values, false);
    for (int i = 0; i < keys.size(); ++i) {
        const QString name = keys.at(i).trimmed();
        // Variables are set one by one in file order, so a value can use one set above it: after
        // A=/x, the line B=%A%/y gives "/x/y". Names that mayBeSet() refuses are skipped without
        // ending the loop.
        if (mayBeSet(name))
            SetEnvVar(name, ReplaceEnvVars(values.value(i)));
    }
    if (IsEmptyText(StartSection))
        return true;
    QStringList commandLines;
    readIniSectionValues(IniFile, StartSection, commandLines, false);
    for (const QString &commandLine : commandLines) {
        QString program;
        QString params;
        QString params2;
        SplitCommandLine(commandLine, program, params, params2);
        // A line that yields no program is passed over, and the remaining ones are still started.
        if (!program.isEmpty())
            ShellOpenParams(program, params);
    }
    return true;
}
