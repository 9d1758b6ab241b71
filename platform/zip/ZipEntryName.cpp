/*
 * Turns an archive entry's name into a relative path by its text alone, without looking at the
 * file system.
 */
#include "platform/zip/ZipEntryName.h"

#include <QStringList>

namespace {

bool hasDrive(const QString &name)
{
    return name.size() >= 2 && name.at(1) == u':' && name.at(0).isLetter();
}

} // namespace

QString zipConfinedPath(const QString &entryName)
{
    QString name = entryName;
    // Has to precede the checks, so that \x counts as absolute and a\..\b is split at its "..".
    name.replace(u'\\', u'/');
    if (name.startsWith(u'/') || hasDrive(name) || name.contains(QChar(0)))
        return QString();
    const bool folder = name.endsWith(u'/');
    QStringList parts;
    for (const QString &part : name.split(u'/', Qt::SkipEmptyParts)) {
        // Refused even where it would stay inside, as in a/../b.
        if (part == QLatin1String(".."))
            return QString();
        if (part != QLatin1String("."))
            parts.append(part);
    }
    if (parts.isEmpty())
        return QString();
    return parts.join(u'/') + (folder ? QStringLiteral("/") : QString());
}
