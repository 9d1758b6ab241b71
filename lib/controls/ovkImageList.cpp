/*
 * Keeps pixmaps of one size for access by index and fills such a list from an icon file. Loading
 * decodes the file's images, picks the one nearest to 16 or 32 pixels, gives the list that size
 * and then adds the picture, scaled if it does not fit.
 */
#include "lib/controls/ovkImageList.h"

#include <QImageReader>

#include <cstdlib>

namespace {

// Every image of the file, in file order.
QList<QImage> readImages(const QString &fileName)
{
    QList<QImage> images;
    QImageReader reader(fileName);
    QImage image;
    while (reader.read(&image)) {
        images.append(image);
        if (!reader.jumpToNextImage())
            break;
    }
    return images;
}

// The image whose size is nearest to the wanted edge, an exact one first.
QImage nearestImage(const QList<QImage> &images, int edge)
{
    const auto distance
        = [edge](const QImage &image) { return std::abs(image.width() - edge) + std::abs(image.height() - edge); };
    QImage best = images.first();
    for (const QImage &image : images) {
        // A tie keeps the earlier image: for edge 32, squares of 24 and 40 pixels both have
        // distance 16.
        if (distance(image) < distance(best))
            best = image;
    }
    return best;
}

} // namespace

TovkImageList::TovkImageList(QObject *parent)
    : QObject(parent)
{
}

int TovkImageList::Add(const QPixmap &image)
{
    const QSize size(m_width, m_height);
    m_images.append(image.size() == size ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return int(m_images.size()) - 1;
}

void LoadIconsFromFile(const QString &FileName, TovkImageList *ImageList, bool bSmall)
{
    if (!ImageList)
        return;
    const QList<QImage> images = readImages(FileName);
    if (images.isEmpty())
        return;
    const int edge = bSmall ? 16 : 32;
    // Add scales to the list's current size, so the edge is set first; pixmaps added earlier keep
    // theirs.
    ImageList->setWidth(edge);
    ImageList->setHeight(edge);
    ImageList->Add(QPixmap::fromImage(nearestImage(images, edge)));
}
