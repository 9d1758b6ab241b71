/*
 * Makes sure that a directory exists. EnsureDirectory tests for it, stops at a missing drive or
 * share root, asks the user where wanted and leaves the work to CreateDirLevels.
 */
#include "lib/foundation/Directories.h"

#include "lib/foundation/FileNames.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

namespace {

// The drive or share part of a path written in the Windows form ("C:", "//server/share"); none otherwise.
QString driveOf(const QString &dir)
{
    if (dir.size() >= 2 && dir.at(1) == QLatin1Char(':') && dir.at(0).isLetter())
        return dir.left(2);
    if (!dir.startsWith(QLatin1String("//")))
        return QString();
    // For "//srv/data/x" the slashes found are at 5 and 10, which gives "//srv/data"; without the
    // second one the whole text is the share.
    const qsizetype server = dir.indexOf(QLatin1Char('/'), 2);
    const qsizetype share = server < 0 ? -1 : dir.indexOf(QLatin1Char('/'), server + 1);
    return share < 0 ? dir : dir.left(share);
}

} // namespace

bool EnsureDirectory(const QString &dir, bool askCreate, bool showErrors)
{
    if (QFileInfo(dir).isDir())
        return true;
    // Tested before the question, so the user is not asked about creating a root.
    if (IsDriveRoot(dir, driveOf(dir))) {
        if (showErrors)
            ShowError(QStringLiteral("Laufwerk oder Freigabe '") + dir + QStringLiteral("' existiert nicht."));
        return false;
    }
    if (askCreate
        && !AskYesNo(
            QStringLiteral("Das Verzeichnis '") + dir + QStringLiteral("' existiert nicht. Wollen Sie es anlegen?")))
        return false;
    if (!CreateDirLevels(dir) && showErrors)
        ShowError(QStringLiteral("Verzeichnis '") + dir + QStringLiteral("' kann nicht erstellt werden."));
    // The disk decides, not the result above: mkdir also reports EEXIST for a plain file of that
    // name.
    return QFileInfo(dir).isDir();
}

bool CreateDirLevels(const QString &dir)
{
    const QString path = IncludeBackslash(dir);
    if (path.isEmpty())
        return false;
    // Absolute paths start from the root, others from the current directory; each level is created in turn.
    QString current = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    const QStringList levels = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // "a/b" makes "a", then "a/b". Existing levels pass through EEXIST, and levels already made
    // stay when a later one fails.
    for (const QString &level : levels) {
        current += level;
        if (::mkdir(QFile::encodeName(current).constData(), 0777) != 0 && errno != EEXIST)
            return false;
        current += QLatin1Char('/');
    }
    return true;
}

bool IsDriveRoot(const QString &dir, const QString &drive)
{
    if (drive.isEmpty())
        return false;
    // Both sides get their closing "/" first, so that "C:" and "C:/" count as the same root.
    return strUpperSys(IncludeBackslash(dir.trimmed())) == strUpperSys(IncludeBackslash(drive.trimmed()));
}
