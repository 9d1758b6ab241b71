// The splitter's neighbour on each side, its Position with MinSize, dragging (never out of its container), and the
// old ini operations.
#include "lib/controls/ovkSplitter.h"

#include "tests/support/ScopedDebugMode.h"
#include "tests/support/ScriptedIO.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A 400 x 300 container with a neighbour of 120 pixels on the side, the splitter beside it and a client area.
struct SplitterSetup {
    // Neighbour and splitter get the same side, which is what makes the one the neighbour of the
    // other; the client takes what is left. The three are children of the container, so Qt deletes
    // them with it.
    explicit SplitterSetup(TAlign side)
    {
        container.resize(400, 300);
        neighbour = new QWidget(&container);
        neighbour->resize(120, 120);
        setControlAlign(neighbour, side);
        splitter = new TovkSplitter(&container);
        splitter->setAlign(side);
        client = new QWidget(&container);
        setControlAlign(client, alClient);
    }

    // The point is relative to the splitter and is mapped to the screen at the moment of the call,
    // so the same local point means another screen position once the splitter has moved.
    void mouse(QEvent::Type type, QPoint local) const
    {
        // In Qt the button that changed is passed separately from the buttons still held, so a
        // release names the left button but reports none as down.
        QMouseEvent event(type, local, splitter->mapToGlobal(local), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(splitter, &event);
    }

    // Reads the widget itself and not Position(), so that a test can check the effect of
    // setPosition() independently.
    int neighbourSize() const
    {
        const TAlign side = splitter->Align();
        return side == alLeft || side == alRight ? neighbour->width() : neighbour->height();
    }

    QWidget container;
    QWidget *neighbour;
    TovkSplitter *splitter;
    QWidget *client;
};

const char *sideName(TAlign side)
{
    switch (side) {
    case alTop:
        return "top";
    case alBottom:
        return "bottom";
    case alLeft:
        return "left";
    default:
        return "right";
    }
}

} // namespace

TEST(ovkSplitter, positionIsTheNeighboursSizeOnEachSideAndNeverBelowMinSize)
{
    for (TAlign side : { alTop, alBottom, alLeft, alRight }) {
        SCOPED_TRACE(sideName(side));
        SplitterSetup setup(side);
        setup.splitter->MinSize = 30;
        EXPECT_EQ(setup.splitter->neighbour(), setup.neighbour);
        EXPECT_EQ(setup.splitter->Position(), 120);
        // 10 is below MinSize, so the neighbour ends at 30; the 200 further down is above it and
        // is taken as it is.
        setup.splitter->setPosition(10);
        EXPECT_EQ(setup.neighbourSize(), 30);
        setup.splitter->setPosition(200);
        EXPECT_EQ(setup.neighbourSize(), 200);
        EXPECT_EQ(setup.splitter->Position(), 200);
    }
}

TEST(ovkSplitter, theSplitterStaysBesideItsNeighbourWhenTheNeighbourGrows)
{
    SplitterSetup setup(alLeft);
    setup.splitter->setPosition(150);
    EXPECT_EQ(setup.splitter->x(), 150);
    // The splitter is 5 pixels wide, so the client begins at 150 + 5 = 155.
    EXPECT_EQ(setup.client->x(), 155);
}

TEST(ovkSplitter, withoutNeighbourPositionIsZeroAndWritesAreIgnored)
{
    QWidget container;
    container.resize(400, 300);
    auto *splitter = new TovkSplitter(&container);
    splitter->setAlign(alLeft);
    EXPECT_EQ(splitter->neighbour(), nullptr);
    EXPECT_EQ(splitter->Position(), 0);
    // There is no widget to resize, so the write has no effect and Position() still reads 0.
    splitter->setPosition(80);
    EXPECT_EQ(splitter->Position(), 0);

    // A splitter that is not aligned has no side and so no neighbour.
    SplitterSetup setup(alLeft);
    setup.splitter->setAlign(alNone);
    EXPECT_EQ(setup.splitter->neighbour(), nullptr);
}

TEST(ovkSplitter, aHiddenOrDisabledControlIsNoNeighbour)
{
    SplitterSetup setup(alLeft);
    // The neighbour keeps its alignment and size here; being disabled is enough for the splitter
    // to pass it over.
    setup.neighbour->setEnabled(false);
    EXPECT_EQ(setup.splitter->neighbour(), nullptr);
}

TEST(ovkSplitter, draggingResizesTheNeighbour)
{
    SplitterSetup setup(alRight);
    setup.mouse(QEvent::MouseButtonPress, QPoint(2, 2));
    // Moving a right-aligned splitter to the left widens its neighbour.
    setup.mouse(QEvent::MouseMove, QPoint(-28, 2));
    setup.mouse(QEvent::MouseButtonRelease, QPoint(-28, 2));
    // From x 2 to x -28 the mouse goes 30 pixels left, so 120 + 30 = 150. Move and release report
    // the same point, and the distance must count once: adding it twice would give 180.
    EXPECT_EQ(setup.neighbour->width(), 150);
}

TEST(ovkSplitter, draggingPastTheContainersEdgeKeepsTheSplitterAndMinSizeOfTheRestInView)
{
    // Container 400 x 300, neighbour 120: the splitter is let go far beyond the opposite edge.
    const struct {
        TAlign side;
        QPoint beyond;
        // Largest neighbour size: the container's extent less 5 for the splitter and 30 for the
        // client, so 365 across and 265 down. MinSize is not set in this test, so the 30 is the
        // value a new splitter starts with.
        int most;
    } cases[] = {
        { alLeft, QPoint(2000, 2), 400 - 5 - 30 },
        { alRight, QPoint(-2000, 2), 400 - 5 - 30 },
        { alTop, QPoint(2, 2000), 300 - 5 - 30 },
        { alBottom, QPoint(2, -2000), 300 - 5 - 30 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(sideName(c.side));
        SplitterSetup setup(c.side);
        setup.mouse(QEvent::MouseButtonPress, QPoint(2, 2));
        setup.mouse(QEvent::MouseMove, c.beyond);
        setup.mouse(QEvent::MouseButtonRelease, c.beyond);
        EXPECT_EQ(setup.splitter->Position(), c.most);
        EXPECT_TRUE(setup.container.rect().contains(setup.splitter->geometry()));
        // The client is squeezed in the drag direction alone; its other side keeps the container's
        // full 300 or 400 pixels, so the smaller of the two is the one to check.
        EXPECT_EQ(qMin(setup.client->width(), setup.client->height()), 30);
    }
}

TEST(ovkSplitter, theOldIniOperationsOnlyWarn)
{
    ScopedDebugMode debugMode;
    InstalledScriptedIO io;
    TovkSplitter splitter;
    splitter.LoadIni();
    splitter.SaveIni();
    splitter.DelIni();
    // The texts are compared exactly and in call order, including the two blanks at the end of
    // each.
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")),
        QStringList({ QStringLiteral("TovkSplitter: Aufruf der veralteten LoadIni-Methode  "),
            QStringLiteral("TovkSplitter: Aufruf der veralteten SaveIni-Methode  "),
            QStringLiteral("TovkSplitter: Aufruf der veralteten DelIni-Methode  ") }));
}
