// The window placement of a standard form on two screens side by side, the right one 400 pixels lower
// (two-screens.json): a placement whose top edge, where the window is taken hold of, lies beside both screens
// comes onto one, while one on the right screen stays where it was.
#include "lib/forms/ovkStdForm.h"

#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"

#include <QApplication>
#include <QScreen>

#include <gtest/gtest.h>

TEST(StdFormPlacementScreens, aWindowWhoseTopEdgeLiesBesideEveryScreenComesOntoOne)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    ScopedHost host;
    InstalledScriptedIO io;
    host->setGloParam(QStringLiteral("GloUserSID"), QStringLiteral("5"));
    const struct {
        const char *placement;
        QPoint stays;
    } cases[] = {
        // Above the right screen and beside the left one; only its lower part is on the right screen.
        { "400;500;900;100;Normal", QPoint() },
        { "400;500;900;100;Maximized", QPoint() },
        // On the right screen.
        { "400;300;900;500;Normal", QPoint(900, 500) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.placement);
        TfrmovkStdForm form;
        form.setObjectName(QStringLiteral("frmKunde"));
        form.ovkStdFormParamsObj()->Formstyle = stdffs_Normal;
        host->setParam(QStringLiteral("Formulare"), QStringLiteral("View"), QStringLiteral("frmKunde"),
            QString::fromLatin1(c.placement));
        form.show();
        QApplication::processEvents();
        form.setWindowState(Qt::WindowNoState);
        QApplication::processEvents();
        const QRect frame = form.frameGeometry();
        EXPECT_NE(QGuiApplication::screenAt(frame.topLeft()), nullptr)
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        if (!c.stays.isNull())
            EXPECT_EQ(frame.topLeft(), c.stays);
    }
}
