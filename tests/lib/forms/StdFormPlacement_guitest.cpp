// The window placement of a standard form offscreen: read when it is shown, written when it closes, in the user
// parameters or, stand-alone, in the ini file; a maximised form keeps its normal placement, a placement on a
// monitor that is gone comes back onto the screen, a maximised one that does not fit the screen (from a larger
// one, or of no size) fits it when restored, and a container form is placed by its owner.
#include "lib/forms/ovkStdForm.h"

#include "lib/foundation/qzvFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Together these three address the stored placement. The last part is the form's object name, so a
// form under test must carry Key as its name to find what store() wrote.
const QString Module = QStringLiteral("Formulare");
const QString Chapter = QStringLiteral("View");
const QString Key = QStringLiteral("frmKunde");

class StdFormPlacement : public ::testing::Test {
protected:
    // The form is prepared but not shown, which leaves each test free to store a placement or
    // change the style before the placement is read.
    void SetUp() override
    {
        host->setGloParam(QStringLiteral("GloUserSID"), QStringLiteral("5"));
        form.setObjectName(Key);
        form.ovkStdFormParamsObj()->Formstyle = stdffs_Normal;
    }
    // An empty string stands for a placement that was never written, which the stand-alone test
    // relies on.
    QString stored() const { return host->storedParam(Module, Chapter, Key).value_or(QString()); }
    // The text is width;height;x;y;state, with the size before the position: 300;200;40;50 is a
    // window of 300 by 200 at (40, 50).
    void store(const QString &Placement) const { host->setParam(Module, Chapter, Key, Placement); }
    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    QTemporaryDir dir;
    ScopedHost host;
    InstalledScriptedIO io;
    // Declared after the host and the scripted answers, so it is destroyed while both are still in
    // place.
    TfrmovkStdForm form;
};

} // namespace

TEST_F(StdFormPlacement, aNormalPlacementRoundTrips)
{
    store(QStringLiteral("300;200;40;50;Normal"));
    form.show();
    EXPECT_EQ(QRect(form.pos(), form.size()), QRect(40, 50, 300, 200));
    EXPECT_FALSE(form.isMaximized());
    // Only the position changes, so the first two numbers must come back as they were read.
    form.move(60, 70);
    form.close();
    EXPECT_EQ(stored(), QStringLiteral("300;200;60;70;Normal"));
}

TEST_F(StdFormPlacement, aMaximisedFormKeepsItsNormalPlacement)
{
    store(QStringLiteral("300;200;40;50;Maximized"));
    form.show();
    EXPECT_TRUE(form.isMaximized());
    // Closed while maximised: the four numbers must be those of the normal window, not of the
    // screen it fills.
    form.close();
    EXPECT_EQ(stored(), QStringLiteral("300;200;40;50;Maximized"));
}

TEST_F(StdFormPlacement, aMaximisedFormWithNothingStoredWritesItsNormalPlacement)
{
    form.resize(320, 240);
    form.show();
    // Taken before maximising, because pos() and size() describe the enlarged window afterwards.
    const QRect normal(form.pos(), form.size());
    form.setWindowState(Qt::WindowMaximized);
    form.close();
    EXPECT_EQ(stored(),
        QStringLiteral("%1;%2;%3;%4;Maximized")
            .arg(normal.width())
            .arg(normal.height())
            .arg(normal.x())
            .arg(normal.y()));
}

TEST_F(StdFormPlacement, aStandAloneInstallationUsesItsIniFile)
{
    const QString ini = dir.filePath(QStringLiteral("tavek.ini"));
    host->setGloParam(QStringLiteral("GloStandAlone"), QStringLiteral("1"));
    host->setGloParam(QStringLiteral("GloIniFile"), ini);
    form.resize(300, 200);
    form.show();
    form.move(20, 30);
    form.close();
    EXPECT_EQ(readIni(ini, Chapter, Key), QStringLiteral("300;200;20;30;Normal"));
    // The user parameters must stay empty, so the placement goes to the ini file instead of to
    // both places.
    EXPECT_EQ(stored(), QString());
}

TEST_F(StdFormPlacement, aContainerFormIsNeverPlacedFromTheStore)
{
    store(QStringLiteral("300;200;40;50;Normal"));
    // The style is changed after SetUp but before show, when the placement would be read. The
    // stored 300 by 200 must not replace the 250 by 150 set here.
    form.ovkStdFormParamsObj()->Formstyle = stdffs_Container;
    form.resize(250, 150);
    form.show();
    EXPECT_EQ(form.size(), QSize(250, 150));
}

TEST_F(StdFormPlacement, aPlacementOnAMonitorThatIsGoneComesBackOntoTheScreen)
{
    const struct {
        const char *placement;
        bool maximized;
    } cases[] = {
        { "300;200;5000;4000;Normal", false },
        { "300;200;2500;100;Maximized", true },
        { "3000;2000;2500;2500;Maximized", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.placement);
        // A new form for each case, since the placement is read when a form is shown and an
        // earlier case would leave its geometry behind.
        TfrmovkStdForm shown;
        shown.setObjectName(Key);
        shown.ovkStdFormParamsObj()->Formstyle = stdffs_Normal;
        store(QString::fromUtf8(c.placement));
        shown.show();
        EXPECT_EQ(shown.isMaximized(), c.maximized);
        // For a maximised form the interesting rectangle is the one it would return to, as its
        // current one fills the screen anyway.
        const QRect normal = shown.isMaximized() ? shown.normalGeometry() : QRect(shown.pos(), shown.size());
        EXPECT_TRUE(screenArea().contains(normal.topLeft()))
            << normal.x() << "," << normal.y() << " " << normal.width() << "x" << normal.height();
    }
}

TEST_F(StdFormPlacement, aMaximisedFormWhoseNormalPlacementDoesNotFitTheScreenFitsItWhenRestored)
{
    const QRect area = screenArea();
    // The first is three times the screen in both directions. The second is half its size but
    // starts 40 pixels from the right edge: on an area 800 wide from 0, it starts at 759 and would
    // reach 1158.
    const QString placements[] = {
        QStringLiteral("%1;%2;20;30;Maximized").arg(area.width() * 3).arg(area.height() * 3),
        QStringLiteral("%1;%2;%3;%4;Maximized")
            .arg(area.width() / 2)
            .arg(area.height() / 2)
            .arg(area.right() - 40)
            .arg(area.bottom() - 20),
        // No size at all, written so or as words.
        QStringLiteral("0;0;0;0;Maximized"),
        QStringLiteral("Breite;Höhe;links;oben;Maximized"),
    };
    for (const QString &placement : placements) {
        SCOPED_TRACE(placement.toStdString());
        TfrmovkStdForm shown;
        shown.setObjectName(Key);
        shown.ovkStdFormParamsObj()->Formstyle = stdffs_Normal;
        store(placement);
        shown.show();
        // Showing and changing the window state can take effect through events, so these are
        // handled before the state or the geometry is read.
        QApplication::processEvents();
        ASSERT_TRUE(shown.isMaximized());
        shown.setWindowState(Qt::WindowNoState);
        QApplication::processEvents();
        const QRect frame = shown.frameGeometry();
        // The frame is checked instead of the client area, so the title bar and borders have to
        // fit as well.
        EXPECT_TRUE(area.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        // Lower bounds for the placements without a size: a restored window of 0 by 0 would lie
        // within the screen and pass the check above.
        EXPECT_GE(shown.width(), 120);
        EXPECT_GE(shown.height(), 60);
    }
}
