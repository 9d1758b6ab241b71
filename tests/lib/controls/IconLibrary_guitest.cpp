// The icon libraries of the installation: each file goes to the index its name gives, an index without a usable
// file stays empty, and every icon the installation ships can be read.
#include "lib/controls/IconLibrary.h"

#include "lib/controls/ovkImageList.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Whether the image has a pixel that is not transparent.
bool drawn(const QPixmap &Image)
{
    const QImage pixels = Image.toImage();
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (pixels.pixelColor(x, y).alpha() > 0)
                return true;
    return false;
}

const QString Shipped = sourcePath(QStringLiteral("share/icons/ic42"));

TEST(IconLibrary, EachImageSitsAtTheIndexItsFileNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(Shipped + QStringLiteral("/1.xpm"), dir.filePath(QStringLiteral("1.xpm"))));
    ASSERT_TRUE(QFile::copy(Shipped + QStringLiteral("/15.xpm"), dir.filePath(QStringLiteral("3.xpm"))));
    // No image in it, and a name that is no index: both leave nothing.
    QFile broken(dir.filePath(QStringLiteral("2.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("kein Bild");
    broken.close();
    ASSERT_TRUE(QFile::copy(Shipped + QStringLiteral("/1.xpm"), dir.filePath(QStringLiteral("x.xpm"))));

    TovkImageList images;
    LoadIconFolder(dir.path(), &images);
    ASSERT_EQ(images.Count(), 4);
    EXPECT_EQ(images.Width(), 16);
    const QList<bool> drawnAt { drawn(images.image(0)), drawn(images.image(1)), drawn(images.image(2)),
        drawn(images.image(3)) };
    EXPECT_EQ(drawnAt, (QList<bool> { false, true, false, true }));
    EXPECT_EQ(images.image(0).size(), QSize(16, 16));
}

TEST(IconLibrary, AMissingFolderLeavesTheListAsItIs)
{
    TovkImageList images;
    LoadIconFolder(QStringLiteral("/nonexistent/ic42"), &images);
    EXPECT_EQ(images.Count(), 0);
}

TEST(IconLibrary, EveryShippedIconIsDrawn)
{
    const QStringList files = QDir(Shipped).entryList({ QStringLiteral("*.xpm") });
    ASSERT_FALSE(files.isEmpty());
    TovkImageList images;
    LoadIconFolder(Shipped, &images);
    for (const QString &file : files)
        EXPECT_TRUE(drawn(images.image(file.section(u'.', 0, 0).toInt()))) << file.toStdString();
}

} // namespace
