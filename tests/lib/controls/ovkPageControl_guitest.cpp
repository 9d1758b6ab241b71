// The page control: the page of a tab with hidden tabs, the painted tabs, Alt + accelerator, page save, enabling
// its controls and designer mode.
#include "lib/controls/ovkPageControl.h"

#include "lib/controls/ControlColors.h"
#include "lib/controls/FormRoles.h"
#include "lib/controls/ovkEdit.h"
#include "lib/controls/ovkImageList.h"
#include "tests/lib/controls/ControlEvents.h"
#include "tests/support/Named.h"
#include "tests/support/ScopedDebugMode.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/WindowKeys.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A standard form as the page control sees it: it counts the pages it is asked to load and whether its window
// updates were held meanwhile.
class ProbeStandardForm : public QWidget, public IovkStandardForm {
public:
    void panelClick(TovkPanel *, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) override { }
    void scrollboxClick(TovkScrollBox *, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) override { }
    int refreshDetailsPages(int iPage) override
    {
        loaded << iPage;
        // Noted during the call, because the lock is already released again when a test looks at
        // the form.
        loadedWhileLocked = locks > 0;
        // An arbitrary but recognisable result: a test that gets 7 back knows that the form was
        // really asked, while -1 means that nothing was loaded.
        return 7;
    }
    // Locks are counted, so a test can also see that each one was released: the count must be back
    // at 0.
    void lockwindow() override { ++locks; }
    void unlockwindow() override { --locks; }
    TovkImageList *smallIcons() const override { return nullptr; }

    QList<int> loaded;
    int locks = 0;
    bool loadedWhileLocked = false;
};

QColor imageColor(int Index)
{
    // Steps of 90 degrees in hue give the indexes 0, 1 and 2 clearly different colours. The result
    // is converted to RGB because QColor's comparison also looks at the colour model, and pixels
    // read from an image are RGB.
    return QColor::fromHsv(Index * 90 % 360, 255, 200).toRgb();
}

class PageControl : public testing::Test {
protected:
    // Three pages "&Allgemein", "&Bemerkung" and "&Dokumente", each with an edit and an image of its own colour.
    static void addPages(TovkPageControl &pages, TovkImageList &images)
    {
        const char *const captions[] = { "&Allgemein", "&Bemerkung", "&Dokumente" };
        for (int i = 0; i < 3; ++i) {
            auto *page = new QWidget;
            auto *layout = new QVBoxLayout(page);
            // The button gives each page a control that can take the focus, which the keyboard
            // tests need.
            layout->addWidget(new QPushButton(QStringLiteral("Knopf"), page));
            pages.addTab(page, QString::fromLatin1(captions[i]));
            QPixmap image(16, 16);
            image.fill(imageColor(i));
            images.Add(image);
            // Page i gets image i, so a painted colour tells which page's image was used.
            pages.setPageImageIndex(i, i);
        }
        pages.setImages(&images);
    }

    static void showPages(TovkPageControl &pages, TovkImageList &images)
    {
        // The size is fixed before showing, so that the tab row is laid out when its tabs are
        // clicked or grabbed.
        addPages(pages, images);
        pages.resize(400, 200);
        pages.show();
    }

    // The user's click on the tab of the page; a double click is a click followed by a second press.
    static void clickTab(TovkPageControl &pages, int iPage, bool Double = false)
    {
        QTabBar *bar = pages.findChild<QTabBar *>();
        // QTabBar counts hidden tabs too, so the page number can be used directly as the index
        // here.
        const QPointF pos = bar->tabRect(iPage).center();
        const auto send = [bar, &pos](QEvent::Type type, Qt::MouseButtons buttons) {
            QMouseEvent event(type, pos, bar->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(bar, &event);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        // On release the button is named as the cause but is no longer among the pressed ones, as
        // Qt reports it.
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        if (Double) {
            send(QEvent::MouseButtonDblClick, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, Qt::NoButton);
        }
    }

    // Grabbing paints the tab row at once, so a test can force a paint without waiting for the
    // event loop.
    static QImage tabImage(TovkPageControl &pages) { return pages.findChild<QTabBar *>()->grab().toImage(); }

    // The colour in the middle of the image of the page's tab, as painted.
    static QColor paintedImageColor(TovkPageControl &pages, int iPage)
    {
        const QRect tab = pages.findChild<QTabBar *>()->tabRect(iPage);
        // The image is 16 pixels wide and high, so its middle lies 8 from its edge. It starts 6
        // from the left and 4 from the top of the tab: for a tab at (0, 0) the pixel read is (14,
        // 12).
        return tabImage(pages).pixelColor(tab.left() + 2 + 4 + 8, tab.top() + 2 + 2 + 8);
    }

    ScopedHost host;
    InstalledScriptedIO io;
};

TEST_F(PageControl, aTabBelongsToThePageWithThatTabIndexElseToThePageOfThatNumber)
{
    // Tab indexes count the shown tabs only. With the middle page hidden, tab index 1 is the third
    // page. With only the middle page shown, no page has tab index 1, so the number is taken as a
    // page number and gives page 1. Numbers outside the pages give -1.
    const struct {
        std::initializer_list<bool> visible;
        int tabIndex;
        int page;
    } cases[] = {
        { { true, true, true }, 0, 0 },
        { { true, true, true }, 2, 2 },
        { { true, false, true }, 0, 0 },
        { { true, false, true }, 1, 2 },
        // No page has tab index 2: the third page by number.
        { { true, false, true }, 2, 2 },
        { { false, false, true }, 0, 2 },
        { { false, true, false }, 0, 1 },
        { { false, true, false }, 1, 1 },
        { { true, true, true }, 3, -1 },
        { { true, false, true }, 5, -1 },
        { { true, true, true }, -1, -1 },
    };
    for (const auto &c : cases) {
        TovkPageControl pages;
        int i = 0;
        for (const bool visible : c.visible) {
            pages.addTab(new QWidget, QStringLiteral("Seite %1").arg(i));
            // The index moves on here, after the tab was added under the same number.
            pages.setTabVisible(i++, visible);
        }
        EXPECT_EQ(pages.tabPageIndex(c.tabIndex), c.page) << c.tabIndex;
    }
}

TEST_F(PageControl, aPageWithAHiddenTabHasNoTabIndexAndThoseAfterItOneLess)
{
    TovkPageControl pages;
    for (int i = 0; i < 3; ++i)
        pages.addTab(new QWidget, QStringLiteral("Seite %1").arg(i));
    pages.setTabVisible(1, false);
    EXPECT_EQ(pages.pageTabIndex(0), 0);
    // A hidden page gives -1, the same answer as a page number beyond the last one.
    EXPECT_EQ(pages.pageTabIndex(1), -1);
    EXPECT_EQ(pages.pageTabIndex(2), 1);
    EXPECT_EQ(pages.pageTabIndex(3), -1);
}

TEST_F(PageControl, withTheSecondTabHiddenTheThirdTabShowsTheThirdPagesImage)
{
    TovkPageControl pages;
    TovkImageList images;
    showPages(pages, images);
    pages.setTabVisible(1, false);
    // Hiding a page must not shift the images: the third page keeps colour 2 and does not take
    // colour 1 of the hidden page before it.
    EXPECT_EQ(paintedImageColor(pages, 2), imageColor(2));
    EXPECT_EQ(paintedImageColor(pages, 0), imageColor(0));
}

TEST_F(PageControl, theImageOfADisabledPageIsGreyed)
{
    TovkPageControl pages;
    TovkImageList images;
    showPages(pages, images);
    pages.setTabEnabled(2, false);
    const QColor painted = paintedImageColor(pages, 2);
    EXPECT_NE(painted, imageColor(2));
    // A saturation of 0 means equal red, green and blue, so the image is grey and not just darker.
    EXPECT_EQ(painted.saturation(), 0);
}

TEST_F(PageControl, theActiveTabTakesTheCaptionColoursOfTheActiveOrInactiveWindow)
{
    // The palette belongs to the whole application, so it is kept here and put back at the end.
    // The inner block destroys the page control before that.
    const QPalette original = QApplication::palette();
    QPalette palette = original;
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(10, 20, 200));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(150, 150, 150));
    QApplication::setPalette(palette);
    {
        TovkPageControl pages;
        for (int i = 0; i < 2; ++i)
            pages.addTab(new QWidget, QStringLiteral("Seite"));
        activateWindow(&pages);
        const auto activeFill = [&pages] {
            const QRect tab = pages.findChild<QTabBar *>()->tabRect(0);
            // Three pixels in from the corner lies the plain fill of the tab, away from its
            // caption.
            return tabImage(pages).pixelColor(tab.left() + 3, tab.top() + 3);
        };
        // The window stays active here. Taking the focus from the page control is what switches
        // the tab to the inactive caption colour, and giving it back switches to the active one.
        pages.clearFocus();
        EXPECT_EQ(activeFill(), colorToQColor(clInactiveCaption));
        pages.setFocus();
        EXPECT_EQ(activeFill(), colorToQColor(clActiveCaption));
        // The designer sees the tabs without the caption colours.
        pages.SetDesignerMode(nullptr, nullptr);
        EXPECT_EQ(activeFill(), colorToQColor(clBtnFace));
    }
    QApplication::setPalette(original);
}

TEST_F(PageControl, aTabIndexBeyondThePagesDrawsNothingAndWarnsOnce)
{
    ScopedDebugMode debug;
    TovkPageControl pages;
    for (int i = 0; i < 3; ++i)
        pages.addTab(new QWidget, QStringLiteral("Seite"));
    QImage canvas(100, 30, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // DrawTab is called directly with an index that none of the three pages has, once as an
    // inactive and once as an active tab. Both calls together may give one warning only.
    pages.DrawTab(painter, 5, QRect(0, 0, 100, 30), false);
    pages.DrawTab(painter, 5, QRect(0, 0, 100, 30), true);
    // The painter has to finish with the image before its pixels are read.
    painter.end();
    EXPECT_EQ(canvas.pixelColor(50, 15), QColor(Qt::white));
    ASSERT_EQ(io.texts(QStringLiteral("IntWarn")).size(), 1);
    EXPECT_TRUE(
        io.texts(QStringLiteral("IntWarn")).at(0).startsWith(QStringLiteral("TovkPageControl.DrawTab : count")));
}

TEST_F(PageControl, aFailingDrawHandlerIsReportedOnceAndLeavesNoPaintEvent)
{
    ScopedDebugMode debug;
    TovkPageControl pages;
    pages.addTab(new QWidget, QStringLiteral("Seite"));
    int calls = 0;
    pages.OnDrawTab = [&calls](TovkPageControl *, QPainter &, int, const QRect &, bool) {
        ++calls;
        // An exception must not travel through Qt's event handling, so the control has to catch it
        // while painting.
        throw std::runtime_error("Zeichenfehler");
    };
    pages.resize(300, 100);
    pages.show();
    // Two grabs paint the tab at least twice, and showing the control may add more. So the calls
    // are checked with "at least", while the report must come exactly once.
    tabImage(pages);
    tabImage(pages);
    EXPECT_GE(calls, 2);
    ASSERT_EQ(io.texts(QStringLiteral("IntWarn")).size(), 1);
    EXPECT_TRUE(io.texts(QStringLiteral("IntWarn")).at(0).contains(QStringLiteral("Zeichenfehler")));
}

TEST_F(PageControl, altAndTheAcceleratorSelectTheFirstShownEnabledPageWithIt)
{
    TovkPageControl pages;
    TovkImageList images;
    addPages(pages, images);
    // Shares the accelerator B with "&Bemerkung", which stands before it and wins as long as it is
    // enabled.
    pages.addTab(new QWidget, QStringLiteral("&Bilder"));
    pages.addTab(new QWidget, QStringLiteral("&Verlauf"));
    pages.setTabVisible(4, false);
    activateWindow(&pages);
    QWidget *focused = pages.widget(0)->findChild<QPushButton *>();
    focused->setFocus();
    // The cases run on one control and build on each other: V expects page 0 because the A before
    // it went there.
    const struct {
        int key;
        int page;
    } cases[] = {
        { Qt::Key_B, 1 },
        { Qt::Key_D, 2 },
        { Qt::Key_A, 0 },
        // Hidden: the page stays.
        { Qt::Key_V, 0 },
    };
    for (const auto &c : cases) {
        typeWindowKey(focused, c.key, Qt::AltModifier);
        EXPECT_EQ(pages.currentIndex(), c.page) << c.key;
    }
    pages.setTabEnabled(1, false);
    typeWindowKey(focused, Qt::Key_B, Qt::AltModifier);
    // With page 1 disabled the search goes on to the next page with a B, which is page 3.
    EXPECT_EQ(pages.currentIndex(), 3);
}

// Ctrl+Tab and Ctrl+Shift+Tab anywhere in the control, and the arrows on its tab row, take the shown, enabled tabs
// in turn and pass over a page whose tab is hidden, as a wizard hides the pages it has not reached; with no other
// tab shown the page stays.
TEST_F(PageControl, ctrlTabAndTheArrowsOfTheTabRowTakeTheShownTabsInTurn)
{
    TovkPageControl pages;
    TovkImageList images;
    addPages(pages, images);
    pages.addTab(new QWidget, QStringLiteral("&Verlauf"));
    // Page 1 is hidden and page 3 disabled, which leaves pages 0 and 2 to move between.
    pages.setTabVisible(1, false);
    pages.setTabEnabled(3, false);
    activateWindow(&pages);
    QWidget *button = pages.widget(0)->findChild<QPushButton *>();
    QWidget *tabRow = pages.findChild<QTabBar *>();
    // A case without a focus widget goes on from wherever the key before it left the focus.
    // Ctrl+Tab wraps round at both ends, from 2 to 0 and back from 0 to 2. The arrows do not: the
    // second Right stays on page 2.
    const struct {
        QWidget *focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } cases[] = {
        { button, Qt::Key_Tab, Qt::ControlModifier, 2 },
        { nullptr, Qt::Key_Tab, Qt::ControlModifier, 0 },
        { nullptr, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2 },
        { nullptr, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0 },
        { tabRow, Qt::Key_Right, Qt::NoModifier, 2 },
        { tabRow, Qt::Key_Right, Qt::NoModifier, 2 },
        { tabRow, Qt::Key_Left, Qt::NoModifier, 0 },
    };
    for (const auto &c : cases) {
        if (c.focus)
            c.focus->setFocus();
        typeWindowKey(QApplication::focusWidget(), c.key, c.modifiers);
        EXPECT_EQ(pages.currentIndex(), c.page) << c.key;
    }
    // Now page 0 is the only one left that can be chosen.
    pages.setTabVisible(2, false);
    button->setFocus();
    typeWindowKey(button, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages.currentIndex(), 0);
}

TEST_F(PageControl, aDisabledPageCannotBeSelected)
{
    TovkPageControl pages;
    TovkImageList images;
    addPages(pages, images);
    pages.setTabEnabled(2, false);
    activateWindow(&pages);
    clickTab(pages, 2);
    EXPECT_EQ(pages.currentIndex(), 0);
    // The accelerator of a disabled page is not taken, and the result false says so.
    EXPECT_FALSE(pages.DialogChar(QLatin1Char('d')));
    EXPECT_EQ(pages.currentIndex(), 0);
    // The same kind of click works on an enabled page, so the refusal above is not due to the way
    // the click is sent.
    clickTab(pages, 1);
    EXPECT_EQ(pages.currentIndex(), 1);
}

// Puts the control on a form that can load pages and switches page save on. Nothing is loaded and
// no flags exist until a test clicks or calls refreshDetails.
class PageSave : public PageControl {
protected:
    void SetUp() override
    {
        // The form is the parent: it deletes the control, and it is the standard form the control
        // asks to load its pages.
        pages = new TovkPageControl(&form);
        addPages(*pages, images);
        pages->bUsePageSave = true;
        form.resize(400, 300);
        pages->resize(400, 300);
        form.show();
    }

    ProbeStandardForm form;
    TovkImageList images;
    TovkPageControl *pages = nullptr;
};

TEST_F(PageSave, aPageIsLoadedOnceUntilTheDetailsAreRefreshed)
{
    // Loads the current page, passes on the form's result and starts the flags afresh. There is
    // one character for each page, so "100" says that only the first of three is loaded.
    EXPECT_EQ(pages->refreshDetails(), 7);
    EXPECT_EQ(pages->sPageSave, QStringLiteral("100"));
    clickTab(*pages, 1);
    // Page 0 already has its flag and is not loaded again, and neither is page 1 on the next
    // click.
    clickTab(*pages, 0);
    clickTab(*pages, 1);
    EXPECT_EQ(form.loaded, (QList<int> { 0, 1 }));
    EXPECT_TRUE(form.loadedWhileLocked);
    EXPECT_EQ(form.locks, 0);
    // The refresh happens on page 1: it loads that page again and drops the flag of page 0, so the
    // click after it loads page 0 too.
    pages->refreshDetails();
    clickTab(*pages, 0);
    EXPECT_EQ(form.loaded, (QList<int> { 0, 1, 1, 0 }));
}

TEST_F(PageSave, withoutFlagsEveryChangeLoadsThePage)
{
    // refreshDetails was not called, so the flag text is empty and no page can be marked as
    // loaded.
    clickTab(*pages, 1);
    clickTab(*pages, 0);
    clickTab(*pages, 1);
    EXPECT_EQ(form.loaded, (QList<int> { 1, 0, 1 }));
    EXPECT_EQ(pages->sPageSave, QString());
}

TEST_F(PageSave, anAcceleratorLoadsAsAClickDoesButAPageChosenByTheProgramDoesNot)
{
    pages->refreshDetails();
    pages->DialogChar(QLatin1Char('b'));
    // Changing the page from the program loads nothing, so page 2 is shown but still has no flag.
    pages->setCurrentIndex(2);
    EXPECT_EQ(form.loaded, (QList<int> { 0, 1 }));
    // The first call finds page 2 without a flag, loads it and sets the flag. The second finds the
    // flag and returns -1. With true the page is loaded regardless of the flag.
    EXPECT_EQ(pages->refreshActivePage(false), 7);
    EXPECT_EQ(pages->refreshActivePage(false), -1);
    EXPECT_EQ(pages->refreshActivePage(true), 7);
}

TEST_F(PageSave, withoutPageSaveAChangeLoadsNothing)
{
    pages->bUsePageSave = false;
    clickTab(*pages, 1);
    EXPECT_TRUE(form.loaded.isEmpty());
}

TEST_F(PageSave, theFlagOfAPageOutsideTheFlagTextCannotBeSet)
{
    pages->refreshDetails();
    // The flag text has three characters. An index beyond it is refused for setting and for
    // clearing, and the text does not grow.
    EXPECT_FALSE(pages->setPageSave(5, true));
    EXPECT_FALSE(pages->setPageSave(5, false));
    EXPECT_EQ(pages->sPageSave, QStringLiteral("100"));
    EXPECT_TRUE(pages->setPageSave(2, true));
    EXPECT_TRUE(pages->pageSave(2));
    // Setting flag 2 turned "100" into "101", and clearing flag 0 leaves "001".
    EXPECT_TRUE(pages->setPageSave(0, false));
    EXPECT_EQ(pages->sPageSave, QStringLiteral("001"));
}

TEST_F(PageControl, onAFormThatIsNoStandardFormNoPageIsLoaded)
{
    QWidget form;
    auto *pages = new TovkPageControl(&form);
    for (int i = 0; i < 2; ++i)
        pages->addTab(new QWidget, QStringLiteral("Seite"));
    // With no standard form to ask, the result is -1, yet the flag of the current page is set all
    // the same.
    EXPECT_EQ(pages->refreshDetails(), -1);
    EXPECT_EQ(pages->sPageSave, QStringLiteral("10"));
    EXPECT_EQ(pages->refreshActivePage(true), -1);
}

TEST_F(PageControl, controlsEnableSwitchesTheControlsOfAllPagesWhenTheStateChanges)
{
    TovkPageControl pages;
    auto *first = new QWidget;
    auto *button = new QPushButton(QStringLiteral("Knopf"), first);
    auto *second = new QWidget;
    auto *edit = new TovkEdit(second);
    pages.addTab(first, QStringLiteral("Eins"));
    pages.addTab(second, QStringLiteral("Zwei"));
    EXPECT_TRUE(pages.bCtrlsEnable);
    pages.ControlsEnable(false);
    EXPECT_FALSE(pages.bCtrlsEnable);
    EXPECT_FALSE(button->isEnabled());
    // An edit becomes read-only, while a button is disabled. The edit sits on the second page,
    // which is not shown, so the switch reaches hidden pages as well.
    EXPECT_TRUE(edit->isReadOnly());
    // Unchanged state: a control switched on meanwhile stays as it is.
    button->setEnabled(true);
    pages.ControlsEnable(false);
    EXPECT_TRUE(button->isEnabled());
    pages.ControlsEnable(true);
    EXPECT_TRUE(pages.bCtrlsEnable);
    EXPECT_FALSE(edit->isReadOnly());
}

TEST_F(PageControl, inDesignerModeATabReportsTheActivePageAndTheRestTheControl)
{
    QWidget form;
    auto *pages = new TovkPageControl(&form);
    TovkImageList images;
    addPages(*pages, images);
    pages->resize(400, 300);
    form.show();
    QList<QPair<QObject *, QWidget *>> clicks;
    QList<QPair<QObject *, QWidget *>> doubleClicks;
    // The first handler receives clicks, the second double clicks. Both are told the form as
    // sender and the chosen page or the control itself.
    pages->SetDesignerMode(
        [&clicks](QObject *Sender, QWidget *Control) {
            clicks.append({ Sender, Control });
        },
        [&doubleClicks](QObject *Sender, QWidget *Control) {
            doubleClicks.append({ Sender, Control });
        });
    clickTab(*pages, 1);
    // Designer mode reports the click but still changes the page.
    EXPECT_EQ(pages->currentIndex(), 1);
    // This press goes to the control itself and not to its tab row, so the control is reported
    // instead of a page.
    sendLeftPress(pages);
    // The double click adds one entry to each list: its first press counts as a click, its second
    // only as a double click. That makes three clicks in all.
    clickTab(*pages, 2, true);
    EXPECT_EQ(clicks,
        (QList<QPair<QObject *, QWidget *>> {
            { &form, pages->widget(1) }, { &form, pages }, { &form, pages->widget(2) } }));
    EXPECT_EQ(doubleClicks, (QList<QPair<QObject *, QWidget *>> { { &form, pages->widget(2) } }));
    pages->ResetDesignerMode();
    // After the reset a click reaches neither handler, so the count stays at 3.
    clickTab(*pages, 0);
    EXPECT_EQ(clicks.size(), 3);
}

} // namespace
