// The tool panel at the left edge of a grid: its place per alignment, its buttons and their glyphs.
#include "lib/grid/GridToolPanel.h"

#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkImageList.h"
#include "lib/controls/ovkPanel.h"
#include "lib/grid/ovkAction.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedDebugMode.h"
#include "tests/support/ScriptedIO.h"

#include <QLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Builds the tool panel beside a plain widget standing in for the grid and checks geometry,
// alignment, tab order, actions and glyphs. CreateGridToolPanel comes first, as it sets the panel
// pointer that the button and glyph calls take. Buttons follow, and AdjustToolButtonGlyphs then
// paints those that exist. The fixtures share one form, grid and panel pointer, and tests that
// compare aligned geometry activate the layout themselves, since no event loop runs to do it.
const QString AlignWarning
    = QStringLiteral("TovkDBGrid.InitToolBar : fuer dieses Alignment bitte das Grid auf ein Panel setzen  ");

// A form with one control, the grid, in it.
class ToolPanel : public testing::Test {
protected:
    ToolPanel()
    {
        form.resize(400, 300);
        grid = new QWidget(&form);
        grid->setObjectName(QStringLiteral("grdListe"));
        // A plain QWidget takes no focus by default; with this policy the grid is a tab stop like
        // the widgets around it in the tab order test.
        grid->setFocusPolicy(Qt::StrongFocus);
    }
    // The texts recorded under IntWarn since the last clear, in a list, so that a comparison also
    // catches a warning given twice.
    QStringList warnings() const { return io.texts(QStringLiteral("IntWarn")); }

    // Internal warnings reach the scripted service as under a debugger.
    ScopedDebugMode debugMode;
    InstalledScriptedIO io;
    QWidget form;
    // Owned by the form, which deletes it as its child.
    QWidget *grid;
    TovkPanel *panel = nullptr;
};

TEST_F(ToolPanel, followsTheControlsFormerAlignment)
{
    // Top and bottom are kept for the panel but warn. A client control gets a panel at the left,
    // while a right-aligned one gets an unaligned panel and no warning.
    struct Case {
        TAlign former;
        TAlign panelAlign;
        bool warned;
    } cases[] = {
        { alNone, alNone, false },
        { alTop, alTop, true },
        { alBottom, alBottom, true },
        { alLeft, alLeft, false },
        { alRight, alNone, false },
        { alClient, alLeft, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.former));
        // Drops the warnings of the case before, which would otherwise count for this one.
        io.clear();
        QWidget parent;
        parent.resize(400, 300);
        auto *control = new QWidget(&parent);
        control->setObjectName(QStringLiteral("grdListe"));
        control->setGeometry(10, 20, 200, 100);
        // The alignment is really set, not only passed on, so that the check for alNone below
        // shows that creating the panel takes it away.
        setControlAlign(control, c.former);
        CreateGridToolPanel(control, panel, c.former);
        EXPECT_EQ(panel->parentWidget(), &parent);
        EXPECT_EQ(panel->objectName(), QStringLiteral("GridToolPanel_grdListe"));
        EXPECT_EQ(panel->MasterControl, control);
        EXPECT_EQ(panel->Align(), c.panelAlign);
        EXPECT_EQ(controlAlign(control), alNone);
        EXPECT_EQ(warnings(), c.warned ? QStringList { AlignWarning } : QStringList());
    }
}

TEST_F(ToolPanel, makesRoomLeftOfAnUnalignedControl)
{
    grid->setGeometry(10, 20, 200, 100);
    CreateGridToolPanel(grid, panel, alNone);
    // The left edge moves by 28, the panel's width of 27 and a gap of 1, and the width shrinks by
    // as much: 10 + 28 = 38 and 200 - 28 = 172. The right edge stays at 210.
    EXPECT_EQ(grid->geometry(), QRect(38, 20, 172, 100));
    EXPECT_EQ(panel->geometry(), QRect(10, 20, 27, 100));
}

TEST_F(ToolPanel, aClientControlAlignedAgainFillsTheRestBesideThePanel)
{
    setControlAlign(grid, alClient);
    form.layout()->activate();
    CreateGridToolPanel(grid, panel, alClient);
    // Creating the panel left the control unaligned, so the caller has to align it again before it
    // fills the rest.
    setControlAlign(grid, alClient);
    form.layout()->activate();
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 27, 300));
    // Between aligned neighbours there is no gap: the grid starts at 27 and keeps 400 - 27 = 373.
    EXPECT_EQ(grid->geometry(), QRect(27, 0, 373, 300));
}

TEST_F(ToolPanel, buttonsTakeTheControlsPlaceInTheTabOrder)
{
    auto *before = new QWidget(&form);
    auto *after = new QWidget(&form);
    before->setFocusPolicy(Qt::StrongFocus);
    after->setFocusPolicy(Qt::StrongFocus);
    // Sets the chain to before, grid, after; by creation alone the grid would come first.
    QWidget::setTabOrder(before, grid);
    QWidget::setTabOrder(grid, after);
    CreateGridToolPanel(grid, panel, alNone);
    TovkBitBtn *first = CreateGridToolButton(panel, QStringLiteral("New"), grid->objectName(), nullptr, 0);
    TovkBitBtn *second = CreateGridToolButton(panel, QStringLiteral("Del"), grid->objectName(), nullptr, 0);
    // Each new button goes in directly before the grid, so the buttons keep the order of their
    // creation.
    EXPECT_EQ(before->nextInFocusChain(), first);
    EXPECT_EQ(first->nextInFocusChain(), second);
    EXPECT_EQ(second->nextInFocusChain(), grid);
    EXPECT_EQ(grid->nextInFocusChain(), after);
}

TEST_F(ToolPanel, buttonsStackFromTheTopAndRunTheirAction)
{
    grid->setGeometry(30, 0, 300, 300);
    CreateGridToolPanel(grid, panel, alNone);
    // The action's handler holds this by reference, so it is declared before the action and
    // outlives it.
    int runs = 0;
    TovkAction insert(
        &form, QStringLiteral("actNew"), QString(), QStringLiteral("Neu"), QString(), 0, [&](QObject *) { ++runs; },
        nullptr);
    TovkAction remove(&form, QStringLiteral("actDel"), QString(), QString(), QString(), 1, nullptr, nullptr);
    TovkBitBtn *first = CreateGridToolButton(panel, QStringLiteral("New"), grid->objectName(), &insert, 24);
    TovkBitBtn *second = CreateGridToolButton(panel, QStringLiteral("Del"), grid->objectName(), &remove, 0);
    // Places the buttons now; without it their geometry would still be the one from before the
    // layout ran.
    panel->layout()->activate();
    EXPECT_EQ(first->objectName(), QStringLiteral("ToolButton_grdListeNew"));
    EXPECT_EQ(second->objectName(), QStringLiteral("ToolButton_grdListeDel"));
    EXPECT_EQ(first->MasterControl, panel);
    EXPECT_EQ(first->Action(), &insert);
    // The action's caption appears only as the tool tip, and the button itself stays without text.
    EXPECT_EQ(first->text(), QString());
    EXPECT_EQ(first->toolTip(), QStringLiteral("Neu"));
    const QRect inside = panel->contentsRect();
    EXPECT_EQ(first->geometry(), QRect(inside.topLeft(), QSize(inside.width(), 24)));
    // QRect::bottom() is the last row inside the rectangle, so the next button starts one below: a
    // button of height 24 at y = 0 ends at 23 and the second starts at 24.
    EXPECT_EQ(second->y(), first->geometry().bottom() + 1);
    first->click();
    EXPECT_EQ(runs, 1);
    // The button follows its action's state after creation too, not just at the moment it is
    // linked.
    insert.setEnabled(false);
    EXPECT_FALSE(first->isEnabled());
}

// Two images: red at 0, blue at 1.
class ToolGlyphs : public ToolPanel {
protected:
    ToolGlyphs()
    {
        CreateGridToolPanel(grid, panel, alNone);
        for (const QColor color : { QColor(Qt::red), QColor(Qt::blue) }) {
            QPixmap image(16, 16);
            image.fill(color);
            // The order of adding gives the index: red becomes 0 and blue 1, which the actions
            // below refer to.
            images.Add(image);
        }
    }
    // The index also serves as the button's name suffix, so different indices give different
    // object names. The action belongs to the form and lives as long as it.
    TovkBitBtn *buttonFor(int imageIndex)
    {
        auto *action = new TovkAction(&form, QString(), QString(), QString(), QString(), imageIndex, nullptr, nullptr);
        return CreateGridToolButton(panel, QString::number(imageIndex), grid->objectName(), action, 0);
    }
    static QColor glyphPixel(const TovkBitBtn *button)
    {
        // One corner pixel is enough to tell the images apart, as each is filled with a single
        // colour.
        return button->icon().pixmap(button->iconSize()).toImage().pixelColor(0, 0);
    }

    TovkImageList images;
};

TEST_F(ToolGlyphs, paintEachActionsImageOnceWithALowGlyphForTheContextMenuButton)
{
    TovkBitBtn *red = buttonFor(0);
    // Index 99 lies beyond the two images; this button is expected to get a lower icon of 16 x 10
    // with a transparent corner.
    TovkBitBtn *menu = buttonFor(99);
    bool done = false;
    AdjustToolButtonGlyphs(done, &images, panel);
    EXPECT_TRUE(done);
    EXPECT_EQ(red->iconSize(), QSize(16, 16));
    EXPECT_EQ(glyphPixel(red), QColor(Qt::red));
    EXPECT_EQ(menu->iconSize(), QSize(16, 10));
    EXPECT_EQ(glyphPixel(menu).alpha(), 0);
    // Added once done is true: the second call returns without painting, so this button stays
    // without an icon although image 1 exists.
    TovkBitBtn *later = buttonFor(1);
    AdjustToolButtonGlyphs(done, &images, panel);
    EXPECT_TRUE(later->icon().isNull());
}

TEST_F(ToolGlyphs, withoutImagesNothingIsPaintedAndALaterCallStillPaints)
{
    TovkBitBtn *blue = buttonFor(1);
    bool done = false;
    // Without a list done must stay false, or the later call with images would skip the buttons
    // for good.
    AdjustToolButtonGlyphs(done, nullptr, panel);
    EXPECT_FALSE(done);
    EXPECT_TRUE(blue->icon().isNull());
    AdjustToolButtonGlyphs(done, &images, panel);
    EXPECT_EQ(glyphPixel(blue), QColor(Qt::blue));
}

} // namespace
