/*
 * Turns a root handle, a key path and a value name into the ini file, section and line that stand
 * for them. It only works out the location and touches no file.
 */
#include "platform/win/winRegistry.h"

#include <QDir>
#include <QStandardPaths>

QString winRegHiveName(HKEY root)
{
    // In the order of the predefined handles, beginning with HKEY_CLASSES_ROOT.
    static const char *const names[] = { "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
        "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA" };
    if (root < HKEY_CLASSES_ROOT || root > HKEY_DYN_DATA)
        return QString();
    // The handles are consecutive, so the difference is the index: 0x80000001 - 0x80000000 = 1
    // gives "HKEY_CURRENT_USER".
    return QString::fromLatin1(names[root - HKEY_CLASSES_ROOT]);
}

WinRegValueLocation winRegValueLocation(HKEY root, const QString &key, const QString &valueName)
{
    const QString hive = winRegHiveName(root);
    QString section = key;
    while (section.startsWith(QLatin1Char('\\')))
        section.remove(0, 1);
    while (section.endsWith(QLatin1Char('\\')))
        section.chop(1);
    // Tested after the trimming, so a key of nothing but backslashes is invalid too.
    if (hive.isEmpty() || section.isEmpty())
        return {};
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString fileName = QDir(folder).filePath(QStringLiteral("tavek/registry/") + hive + QStringLiteral(".ini"));
    return { fileName, section, valueName.isEmpty() ? QStringLiteral("@") : valueName };
}
