#include "lib/data/ConfigEnvironment.h"

#include "lib/data/Sqlparams.h"
#include "lib/foundation/Environment.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvTextPos.h"

#include <QStringList>

QString ReplaceEnvVars(const QString &Text)
{
    TSqlParams params(Text, QStringLiteral("%"));
    if (params.initParams() == 0)
        return Text;
    for (const QString &name : params.names)
        params.setValue(name, GetEnvVar(name));
    return params.replaceParams();
}

QString GetConfigEnv(const QString &Chapter, const QString &Ident, const QString &Default)
{
    if (!GlobalContext)
        return Default;
    const QString value = GlobalContext->GetConfig(Chapter, Ident, Default);
    return IsEmptyText(value) ? value : ReplaceEnvVars(value);
}

void IniToEnvironment(const QString &IniFile, const QString &EnvSection, const QString &StartSection)
{
    QStringList keys;
    QStringList values;
    readIniSectionPairs(IniFile, EnvSection, keys, values, false);
    for (int i = 0; i < keys.size(); ++i)
        SetEnvVar(keys.at(i), ReplaceEnvVars(values.at(i)));
    if (IsEmptyText(StartSection))
        return;
    QStringList commandLines;
    readIniSectionValues(IniFile, StartSection, commandLines, false);
    for (const QString &commandLine : commandLines) {
        QString program;
        QString params;
        QString params2;
        SplitCommandLine(commandLine, program, params, params2);
        ShellOpenParams(program, params);
    }
}
