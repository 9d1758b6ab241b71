/*
 * Turns a script's library name into a file path under the program's plug-in folder and tests
 * whether a path really lies there. The renaming works on text alone and lets names of any other
 * form through, so only the separate test on resolved paths tells whether a file belongs to the
 * folder.
 */
#include "lib/macros/PluginFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object the process link gives the path; dropping its last piece turns
    // "/opt/x/bin/prog" into "/opt/x/bin".
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

} // namespace

QString pluginFolder()
{
    const QString folder = QDir::cleanPath(programFolder() + QStringLiteral("/../lib/tavek/plugins"));
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? folder : canonical;
}

QString pluginFileName(const QString &AName)
{
    // X itself must not hold a path: "plugins\..\x.dll" stays as it is and fails the folder check.
    static const QRegularExpression pattern(
        QStringLiteral("^plugins[\\\\/]([^\\\\/]+)\\.dll$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(AName);
    if (!match.hasMatch() || match.captured(1) == QLatin1String("..") || match.captured(1) == QLatin1String("."))
        return AName;
    return pluginFolder() + QStringLiteral("/lib") + match.captured(1) + QStringLiteral(".so");
}

bool isInPluginFolder(const QString &AFileName)
{
    const QString file = QFileInfo(AFileName).canonicalFilePath();
    const QString folder = QFileInfo(pluginFolder()).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so a missing file counts as
    // outside.
    if (file.isEmpty() || folder.isEmpty())
        return false;
    // The added slash keeps a sibling such as "plugins2/a.so" from passing as a prefix match.
    return file.startsWith(folder + QLatin1Char('/'));
}
