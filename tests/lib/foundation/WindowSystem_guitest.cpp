/*
 * Takes screenshots through SaveScreenshot, once to a given path and once under a name it
 * generates, and checks the resulting files.
 */
#include "lib/foundation/WindowSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(WindowSystemGui, ScreenshotOfThePrimaryScreen)
{
    QTemporaryDir dir;
    // The folder sub does not exist yet, so saving has to create it first.
    const QString name = dir.filePath(QStringLiteral("sub/shot.bmp"));
    EXPECT_EQ(SaveScreenshot(name), name);
    const QImage image(name);
    EXPECT_FALSE(image.isNull());

    const QString generated = SaveScreenshot();
    ASSERT_FALSE(generated.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(generated));
    EXPECT_TRUE(QFileInfo(generated).fileName().contains(
        QRegularExpression(QStringLiteral("^screen \\d\\d_\\d\\d_\\d{4} \\d{6}\\.bmp$"))))
        << generated.toStdString();
    QFile::remove(generated);
}
