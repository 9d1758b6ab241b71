/*
 * Rebuilds an image list from numbered icon files so that a caller can address an image by the
 * number in its file name. The folder is first read into a map sorted by index; the list is then
 * filled by walking from 0 to the highest index, with a transparent image wherever nothing was
 * loaded.
 */
#include "lib/controls/IconLibrary.h"

#include "lib/controls/ovkImageList.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QPixmap>
#include <QRegularExpression>

namespace {

constexpr int SmallEdge = 16;

// The icon files of the folder by their index.
QMap<int, QString> iconFiles(const QString &Folder)
{
    // At most four digits match, so toInt cannot overflow and the filling loop ends at 9999 at the
    // latest.
    static const QRegularExpression name(QStringLiteral("^(\\d{1,4})\\.(xpm|png|ico)$"));
    QMap<int, QString> files;
    const QDir dir(Folder);
    for (const QString &entry : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = name.match(entry);
        // "22.xpm" and "022.png" share the key 22; the entry listed later replaces the earlier
        // one.
        if (match.hasMatch())
            files.insert(match.captured(1).toInt(), dir.filePath(entry));
    }
    return files;
}

} // namespace

QString iconLibraryFolder(const QString &Library)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tavek/icons/") + Library);
}

void LoadIconFolder(const QString &Folder, TovkImageList *ImageList)
{
    if (!ImageList)
        return;
    const QMap<int, QString> files = iconFiles(Folder);
    // Tested before Clear, so a folder without icon files does not cost the list its present
    // images.
    if (files.isEmpty())
        return;
    ImageList->Clear();
    ImageList->setWidth(SmallEdge);
    ImageList->setHeight(SmallEdge);
    QPixmap blank(SmallEdge, SmallEdge);
    blank.fill(Qt::transparent);
    for (int index = 0; index <= files.lastKey(); ++index) {
        const int before = ImageList->Count();
        if (files.contains(index))
            LoadIconsFromFile(files.value(index), ImageList, true);
        if (ImageList->Count() == before)
            ImageList->Add(blank);
    }
}
