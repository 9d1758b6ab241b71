// The program tavek-screens end to end: on the fixture's database it leaves a picture of every window of its list
// and the gallery page that shows them all in a new folder.
#include "apps/screens/ScreenList.h"

#include "tests/lib/data/ConnectionTestSupport.h"
#include "tests/support/HostLogin.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(TavekScreens, LeavesAPictureOfEveryWindowAndTheGalleryInANewFolder)
{
    TestDatabase db;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString connectionFile = dir.filePath(QStringLiteral("conn.ini"));
    writeConnectionFile(connectionFile, db.scalar(QStringLiteral("SELECT current_user")), db.conninfo());
    const QString config = dir.filePath(QStringLiteral("config/tavek"));
    addHostLogin(db, db.scalar(QStringLiteral("SELECT current_user")), config);
    const QString pictures = dir.filePath(QStringLiteral("bilder/neu"));

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../../../bin/tavek-screens"),
        { QStringLiteral("--connection"), connectionFile, QStringLiteral("--config"), config, pictures });
    // A guard against a window that never closes, not a measure of speed.
    ASSERT_TRUE(process.waitForFinished(240000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    const QString gallery = QFileInfo(pictures + QStringLiteral("/index.html")).absoluteFilePath();
    QFile page(gallery);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    for (const ScreenEntry &entry : screenEntries()) {
        const QString file = entry.name + QStringLiteral(".png");
        const QImage picture(pictures + u'/' + file);
        EXPECT_FALSE(picture.isNull()) << file.toStdString();
        EXPECT_GT(picture.width(), 100) << file.toStdString();
        EXPECT_GT(picture.height(), 50) << file.toStdString();
        EXPECT_TRUE(html.contains(u'"' + file + u'"')) << file.toStdString();
    }
}

} // namespace
