// The bit button's drop-down menu, the designer protocol of the controls without a companion, the label's
// layout and the scroll box's wheel.
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkLabel.h"
#include "lib/controls/ovkPanel.h"
#include "lib/controls/ovkRadioButton.h"
#include "lib/controls/ovkScrollBox.h"
#include "lib/controls/ovkTabControl.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Sends one synthetic mouse event to the widget near its top left corner, at (3, 3). sendEvent
// delivers it before returning, so a caller can check the effect on the next line without running
// an event loop.
void press(QWidget *widget, QEvent::Type type, Qt::KeyboardModifiers modifiers, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF local(3, 3);
    // Qt reports the buttons still held after the event, so a release has to carry NoButton while
    // a press carries the button itself.
    QMouseEvent event(type, local, widget->mapToGlobal(local), button,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : button, modifiers);
    QApplication::sendEvent(widget, &event);
}

// An abstract button emits clicked on the release, and only if the press before it put the button
// down, so both halves are sent, in this order and with the same modifiers.
void clickWith(QWidget *widget, Qt::KeyboardModifiers modifiers)
{
    press(widget, QEvent::MouseButtonPress, modifiers);
    press(widget, QEvent::MouseButtonRelease, modifiers);
}

} // namespace

TEST(ovkBitBtn, aButtonWithADropDownMenuPopsItUpInsteadOfClicking)
{
    QWidget form;
    form.resize(200, 100);
    auto *button = new TovkBitBtn(QStringLiteral("Mehr"), &form);
    button->setGeometry(10, 10, 80, 24);
    QMenu menu;
    menu.addAction(QStringLiteral("Eins"));
    button->setDropDownMenu(&menu);
    form.show();
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    clickWith(button, Qt::NoModifier);
    EXPECT_EQ(clicks, 0);
    // The menu is still open after the click has returned, so it has to be opened without
    // blocking; a nested menu loop would hold the test inside clickWith.
    EXPECT_TRUE(menu.isVisible());
    menu.hide();

    // With the menu taken away the same click counts again: clicks goes from 0 to exactly 1.
    button->setDropDownMenu(nullptr);
    clickWith(button, Qt::NoModifier);
    EXPECT_EQ(clicks, 1);
}

TEST(ovkBitBtn, theDropDownGlyphComesFromTheModulesBitmaps)
{
    // The ":/" path names a resource linked into the program. Checking it on its own tells a
    // resource that was not linked in from an icon that the button did not set.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/DROPDOWNBTN")));
    TovkBitBtn button;
    QMenu menu;
    button.setDropDownMenu(&menu);
    EXPECT_FALSE(button.icon().isNull());
}

TEST(ovkBitBtn, aDeletedDropDownMenuIsForgotten)
{
    TovkBitBtn button;
    auto *menu = new QMenu;
    button.setDropDownMenu(menu);
    // The menu has no parent, so the test deletes it itself. The button must notice this: a plain
    // stored pointer would still hold the old address and differ from nullptr.
    delete menu;
    EXPECT_EQ(button.DropDownMenu(), nullptr);
}

// Runs one table of controls and modifiers through the same steps: switch designer mode on, click,
// compare which callback ran, switch it off and click again. The outcome depends on the class: a
// single Ctrl click counts as DblClick on a label, a bit button or a radio button, but as Click on
// a panel.
TEST(DesignerProtocol, theControlsWithoutCompanionReportWithTheirParent)
{
    enum Report { None, Click, DblClick };
    struct Case {
        const char *name;
        std::function<QWidget *(QWidget *)> make;
        Qt::KeyboardModifiers modifiers;
        bool doubleClick;
        // The callback that has to run; None means that neither may be called.
        Report report;
        bool clicked; // for buttons: whether the button's own click still took place
    } cases[] = {
        { "label plain", [](QWidget *p) { return new TovkLabel(p); }, Qt::NoModifier, false, Click, false },
        { "label ctrl", [](QWidget *p) { return new TovkLabel(p); }, Qt::ControlModifier, false, DblClick, false },
        { "label double", [](QWidget *p) { return new TovkLabel(p); }, Qt::NoModifier, true, DblClick, false },
        { "panel ctrl", [](QWidget *p) { return new TovkPanel(p); }, Qt::ControlModifier, false, Click, false },
        { "panel double", [](QWidget *p) { return new TovkPanel(p); }, Qt::NoModifier, true, DblClick, false },
        { "tabs plain", [](QWidget *p) { return new TovkTabControl(p); }, Qt::NoModifier, false, Click, false },
        { "button plain", [](QWidget *p) { return new TovkBitBtn(p); }, Qt::NoModifier, false, None, true },
        { "button shift", [](QWidget *p) { return new TovkBitBtn(p); }, Qt::ShiftModifier, false, Click, false },
        { "button ctrl", [](QWidget *p) { return new TovkBitBtn(p); }, Qt::ControlModifier, false, DblClick, false },
        { "radio plain", [](QWidget *p) { return new TovkRadioButton(p); }, Qt::NoModifier, false, None, true },
        { "radio shift", [](QWidget *p) { return new TovkRadioButton(p); }, Qt::ShiftModifier, false, Click, false },
        { "radio ctrl", [](QWidget *p) { return new TovkRadioButton(p); }, Qt::ControlModifier, false, DblClick,
            false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget form;
        QWidget *control = c.make(&form);
        control->resize(60, 20);
        Report report = None;
        QObject *sender = nullptr;
        QWidget *reported = nullptr;
        // Makes one callback per kind. The kind is captured by value because it is a parameter
        // that ends when this lambda returns; the other three refer to locals of the current pass.
        const auto callback = [&](Report kind) {
            return [&report, &sender, &reported, kind](QObject *s, QWidget *c) {
                report = kind;
                sender = s;
                reported = c;
            };
        };
        // QWidget does not derive from DesignableControl, so only a dynamic cast can get from one
        // to the other. The assertion ends the whole test, as the calls below would go through a
        // null pointer.
        auto *designable = dynamic_cast<DesignableControl *>(control);
        ASSERT_NE(designable, nullptr);
        designable->SetDesignerMode(callback(Click), callback(DblClick));
        int clicks = 0;
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
        // The double click is sent alone, without the press and release that come before it in
        // real use, so the one report variable cannot be set by an earlier single click.
        if (c.doubleClick)
            press(control, QEvent::MouseButtonDblClick, c.modifiers);
        else
            clickWith(control, c.modifiers);
        EXPECT_EQ(report, c.report);
        if (c.report != None) {
            EXPECT_EQ(sender, &form);
            EXPECT_EQ(reported, control);
        }
        if (qobject_cast<QAbstractButton *>(control)) {
            // A report takes the place of the button's click: "button shift" expects Click and no
            // clicked signal, "button plain" expects None and the signal.
            EXPECT_EQ(clicks > 0, c.clicked);
        }

        designable->ResetDesignerMode();
        // Still holds the kind from the first click, so it must be cleared or the check below
        // would fail without a new report.
        report = None;
        clickWith(control, c.modifiers);
        EXPECT_EQ(report, None);
    }
}

TEST(ovkLabel, layoutMapsToTheVerticalAlignment)
{
    TovkLabel label;
    // Set to a value other than the left default, so the loop shows that changing the layout
    // leaves the horizontal part alone and that Alignment() gives that part without the vertical
    // flags.
    label.setHorizontalAlignment(Qt::AlignRight);
    for (TTextLayout layout : { tlTop, tlCenter, tlBottom }) {
        label.setTextLayout(layout);
        EXPECT_EQ(label.Layout(), layout);
        EXPECT_EQ(label.Alignment(), Qt::AlignRight);
    }
    // A layout value cast from 7 is not kept as it is but reads back as tlBottom.
    label.setTextLayout(TTextLayout(7));
    EXPECT_EQ(label.Layout(), tlBottom);
    EXPECT_TRUE(label.Transparent());
    EXPECT_EQ(label.BIDIMode(), bdLeftToRight);
}

TEST(ovkScrollBox, theWheelMovesOneStepMoreWithinTheRange)
{
    TovkScrollBox box;
    box.resize(100, 100);
    auto *content = new QWidget;
    // Content 1000 pixels high in a box of 100 gives the vertical bar a range to move in.
    content->setMinimumSize(80, 1000);
    box.setWidget(content);
    box.show();
    QScrollBar *bar = box.verticalScrollBar();
    // The turn is in eighths of a degree, so 120 is one notch of a usual wheel; positive turns
    // scroll up, negative ones down. The event goes to the viewport, where a scroll area receives
    // its wheel events.
    const auto wheel = [&box](int turn) {
        QWheelEvent event(QPointF(5, 5), box.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, turn), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box.viewport(), &event);
    };
    bar->setValue(0);
    wheel(120);
    EXPECT_EQ(bar->value(), 0);
    wheel(-120);
    const int down = bar->value();
    // Strictly greater: one notch has to move further than a single step of the bar.
    EXPECT_GT(down, bar->singleStep());
    bar->setValue(bar->maximum());
    wheel(-120);
    EXPECT_EQ(bar->value(), bar->maximum());
}
