#pragma once

// The framework's image list: images of one size, reached by index.

#include <QList>
#include <QObject>
#include <QPixmap>

class TovkImageList : public QObject {
    Q_OBJECT
public:
    explicit TovkImageList(QObject *parent = nullptr);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void setWidth(int width) { m_width = width; }
    void setHeight(int height) { m_height = height; }

    // Brought to the list's size; returns the new index.
    int Add(const QPixmap &image);
    int Count() const { return int(m_images.size()); }
    QPixmap image(int index) const { return m_images.value(index); }
    void Clear() { m_images.clear(); }

private:
    int m_width = 16;
    int m_height = 16;
    QList<QPixmap> m_images;
};

// Reads the icon of an icon file (.ico in several sizes, or PNG) and adds it to the list, whose size becomes 16
// (bSmall) or 32 pixels; the image of that size is taken when the file has one. A file without icons changes
// nothing.
void LoadIconsFromFile(const QString &FileName, TovkImageList *ImageList, bool bSmall);
