// Loading the icon of an icon file into an image list.
#include "lib/controls/ovkImageList.h"

#include <QBuffer>
#include <QDataStream>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One single-image icon file of the edge length in the colour, as Qt writes it.
QByteArray singleIcon(int edge, Qt::GlobalColor colour)
{
    QImage image(edge, edge, QImage::Format_ARGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return buffer.data();
}

// An icon file with the images of several single-image files: the header, one directory entry of 16 bytes per
// image (its data offset moved), then the images' data.
QByteArray iconFile(const QList<QByteArray> &singles)
{
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(singles.size());
    quint32 offset = 6 + 16 * quint32(singles.size());
    QByteArray data;
    for (const QByteArray &single : singles) {
        const QByteArray image = single.mid(22);
        out.writeRawData(single.constData() + 6, 12);
        out << offset;
        offset += quint32(image.size());
        data += image;
    }
    return header + data;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

} // namespace

TEST(LoadIconsFromFile, takesTheImageOfTheWantedSizeFromAnIconFile)
{
    QTemporaryDir dir;
    const QString file
        = writeFile(dir, QStringLiteral("zwei.ico"), iconFile({ singleIcon(32, Qt::red), singleIcon(16, Qt::blue) }));
    for (bool small : { true, false }) {
        TovkImageList list;
        LoadIconsFromFile(file, &list, small);
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.Width(), small ? 16 : 32);
        EXPECT_EQ(list.image(0).size(), QSize(list.Width(), list.Width()));
        EXPECT_EQ(list.image(0).toImage().pixelColor(4, 4), QColor(small ? Qt::blue : Qt::red));
    }
}

TEST(LoadIconsFromFile, readsAPngAndLeavesTheListAloneForAFileWithoutIcons)
{
    QTemporaryDir dir;
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::green);
    const QString png = dir.filePath(QStringLiteral("bild.png"));
    ASSERT_TRUE(image.save(png));
    TovkImageList list;
    LoadIconsFromFile(png, &list, false);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.image(0).size(), QSize(32, 32));

    TovkImageList untouched;
    untouched.setWidth(24);
    LoadIconsFromFile(writeFile(dir, QStringLiteral("leer.ico"), QByteArray("kein Icon")), &untouched, true);
    LoadIconsFromFile(dir.filePath(QStringLiteral("fehlt.ico")), &untouched, true);
    EXPECT_EQ(untouched.Count(), 0);
    EXPECT_EQ(untouched.Width(), 24);
}
