/*
 * Writes one static German page with a figure for each list entry, in list order, and refers to
 * the pictures by bare file name, so page and pictures can move together as one folder.
 */
#include "apps/screens/Gallery.h"

#include "apps/screens/ScreenList.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

bool writeGallery(const QString &Folder, const QList<ScreenEntry> &Entries)
{
    QFile page(QDir(Folder).filePath(QStringLiteral("index.html")));
    if (!page.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&page);
    out << "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
        << "<title>Fenster des Systems</title>\n"
        << "<style>body{font-family:sans-serif;background:#eee}figure{display:inline-block;vertical-align:top;"
        << "margin:1em;padding:.5em;background:#fff}img{display:block;border:1px solid #999}</style>\n"
        << "</head>\n<body>\n<h1>Fenster des Systems</h1>\n";
    for (const ScreenEntry &entry : Entries)
        out << "<figure><figcaption>" << entry.title.toHtmlEscaped() << "</figcaption><img src=\""
            << QString(entry.name + QStringLiteral(".png")).toHtmlEscaped() << "\" alt=\""
            << entry.title.toHtmlEscaped() << "\"></figure>\n";
    out << "</body>\n</html>\n";
    // The stream buffers its text, so it is flushed before the file's error state is read;
    // otherwise a write that fails late, as on a full disk, would not yet show there.
    out.flush();
    return page.error() == QFileDevice::NoError;
}
