// The standard form in the layout designer: which controls it takes, attaching and detaching, highlighting a
// control by name, and moving and hiding flagged panels with the mouse.
#include "lib/forms/ovkStdForm.h"

#include "lib/controls/AlignLayout.h"
#include "lib/controls/ControlColors.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkLabel.h"
#include "lib/controls/ovkMaskEdit.h"
#include "lib/controls/ovkPageControl.h"
#include "lib/controls/ovkPanel.h"
#include "lib/controls/ovkRadioButton.h"
#include "lib/controls/ovkScrollBox.h"
#include "lib/controls/ovkTabControl.h"
#include "lib/forms/DesignerControls.h"
#include "lib/forms/PanelArrangement.h"
#include "lib/grid/ovkDBGrid.h"
#include "tests/support/ScopedDebugMode.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Lifts the two mode flags to public access, so that a test can switch hide or move mode on
// directly. Because Q_OBJECT stands in a .cpp file, the generated .moc must be included at the end
// of this one, or the meta-object code is not linked.
class TfrmDesignProbe : public TfrmovkStdForm {
    Q_OBJECT
public:
    using TfrmovkStdForm::bHideMode;
    using TfrmovkStdForm::bMoveMode;
    using TfrmovkStdForm::TfrmovkStdForm;
};

// Delivers one left-button event straight to the widget and returns once its handlers have run, so
// a test can check the result on the next line. No hit testing takes place: the widget gets the
// event even if a child covers the spot. An event the widget ignores still travels up to its
// parents, as Qt does for mouse events.
void sendMouse(QWidget *w, QEvent::Type type)
{
    const QPointF pos(2, 2);
    // The buttons argument is the state after the event, so a release reports no button held while
    // a press or double click reports the left one.
    QMouseEvent event(type, pos, w->mapToGlobal(pos), Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A press and a release at the same spot make up what a button counts as one click, provided the
// spot (2, 2) lies inside it.
void click(QWidget *w)
{
    sendMouse(w, QEvent::MouseButtonPress);
    sendMouse(w, QEvent::MouseButtonRelease);
}

// The warnings' texts without the blanks and component path the message routines append.
QStringList warnings(const ScriptedIO &io)
{
    // Keeps what stands before the first double blank, so "text  path" becomes "text". A message
    // that itself contains a double blank would be cut there, which is why the test for a missing
    // control name reads the raw texts instead.
    QStringList texts;
    for (const QString &text : io.texts(QStringLiteral("IntWarn")))
        texts << text.section(QStringLiteral("  "), 0, 0);
    return texts;
}

// The parent owns the new control and deletes it, so callers keep a plain pointer. The object name
// is what the form's lookup by name and the expected messages refer to.
template <class T> T *named(QWidget *parent, const char *name)
{
    auto *control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

class DesignerFixture : public testing::Test {
protected:
    // The form is declared last: it is built after the debug mode, the scripted output and the
    // host are in place, and destroyed before they are taken down.
    ScopedDebugMode debugMode;
    InstalledScriptedIO io;
    ScopedHost host;
    TfrmDesignProbe form;
};

TEST_F(DesignerFixture, theDesignableClassesAndTheirWarnings)
{
    struct Case {
        const char *name;
        // Returns a QObject because the last case is not a widget at all; the parent passed in is
        // the form, which deletes the controls of all cases.
        std::function<QObject *(QWidget *)> make;
        bool designable;
        // Empty means that no warning may appear.
        QString warning;
    } cases[] = {
        { "panel", [](QWidget *p) { return new TovkPanel(p); }, true, {} },
        { "label", [](QWidget *p) { return new TovkLabel(p); }, true, {} },
        { "plain label", [](QWidget *p) { return new QLabel(p); }, true, {} },
        { "bit button", [](QWidget *p) { return new TovkBitBtn(p); }, true, {} },
        { "radio", [](QWidget *p) { return new TovkRadioButton(p); }, true, {} },
        { "tabs", [](QWidget *p) { return new TovkTabControl(p); }, true, {} },
        { "pages", [](QWidget *p) { return new TovkPageControl(p); }, true, {} },
        { "grid", [](QWidget *p) { return new TovkDBGrid(p); }, true, {} },
        { "frame", [](QWidget *p) { return new TFrame(p); }, true, {} },
        { "edit without label", [](QWidget *p) { return new TovkMaskEdit(p); }, true,
            QStringLiteral("ovk-Edit hat kein Label : edit without label") },
        { "push button", [](QWidget *p) { return new QPushButton(p); }, false, {} },
        { "plain widget", [](QWidget *p) { return new QWidget(p); }, false, {} },
        { "scroll box", [](QWidget *p) { return new TovkScrollBox(p); }, false, {} },
        { "combo", [](QWidget *p) { return new QComboBox(p); }, false,
            QStringLiteral("IsRechteDesignable : Komponentenklasse nicht beruecksichtigt : QComboBox") },
        { "data", [](QWidget *p) { return new QObject(p); }, false,
            QStringLiteral("Komponentenklasse nicht erlaubt - data: QObject") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the texts of the previous case, so that the comparison below sees those of this
        // control alone.
        io.clear();
        QObject *control = c.make(&form);
        // The name must be set before the check, since the warnings for the edit without a label
        // and for the plain object quote it.
        control->setObjectName(QString::fromLatin1(c.name));
        EXPECT_EQ(IsRechteDesignable(control, true), c.designable);
        EXPECT_EQ(warnings(io), c.warning.isEmpty() ? QStringList() : QStringList { c.warning });
        io.clear();
        // With false as the second argument the same control must be judged without a warning,
        // even in the cases that warned just before.
        IsRechteDesignable(control, false);
        EXPECT_TRUE(io.texts(QStringLiteral("IntWarn")).isEmpty());
    }
}

TEST_F(DesignerFixture, attachingLeavesTheButtonsAndTheListWorkingAndDetachingRestoresAll)
{
    auto *panel = named<TovkPanel>(&form, "pnlMain");
    panel->resize(50, 50);
    auto *label = named<TovkLabel>(&form, "lblName");
    auto *frame = named<TFrame>(&form, "fraAdresse");
    // Sits one level deeper, inside the frame, to show that attaching also reaches the controls of
    // embedded frames.
    auto *inFrame = named<TovkLabel>(frame, "lblOrt");
    auto *ok = named<TovkBitBtn>(&form, "btnOk");
    auto *list = named<TovkDBGrid>(&form, "gList");
    QList<QWidget *> clicked, doubled;
    // The two callbacks record the control they are told about, so both the number and the target
    // of the reports can be checked.
    form.AttachDesignerForm(
        nullptr, [&](QObject *, QWidget *c) { clicked << c; }, [&](QObject *, QWidget *c) { doubled << c; });
    EXPECT_TRUE(form.bDesignerMode);
    EXPECT_TRUE(panel->DesignerMode());
    EXPECT_TRUE(label->DesignerMode());
    EXPECT_TRUE(inFrame->DesignerMode());
    // The button and the grid stay out of designer mode, although IsRechteDesignable accepts both
    // classes.
    EXPECT_FALSE(ok->DesignerMode());
    EXPECT_FALSE(list->DesignerMode());

    int okClicks = 0;
    QObject::connect(ok, &QAbstractButton::clicked, [&] { ++okClicks; });
    // The button emits clicked only if the release falls inside it, so its size has to cover the
    // spot (2, 2) used by sendMouse.
    ok->resize(40, 20);
    click(ok);
    EXPECT_EQ(okClicks, 1);

    click(panel);
    EXPECT_EQ(clicked, QList<QWidget *> { panel });
    // Qt's default double-click handling presses again: the designer must hear of the double click once.
    sendMouse(panel, QEvent::MouseButtonDblClick);
    EXPECT_EQ(doubled, QList<QWidget *> { panel });
    // Still the one click from before: the double click must not be reported as a further click.
    EXPECT_EQ(clicked.size(), 1);

    form.DetachDesignerForm();
    EXPECT_FALSE(form.bDesignerMode);
    // The three controls have different classes, so the list names their common base to loop over
    // them.
    for (const DesignableControl *control : std::initializer_list<const DesignableControl *> { panel, label, inFrame })
        EXPECT_FALSE(control->DesignerMode());
    // After detaching, the callbacks are no longer reached, so the count stays at 1.
    click(panel);
    EXPECT_EQ(clicked.size(), 1);
}

TEST_F(DesignerFixture, theTabControlReportsADoubleClickOnce)
{
    auto *tabs = named<TovkTabControl>(&form, "tabArt");
    tabs->addTab(QStringLiteral("Eins"));
    tabs->resize(100, 24);
    int doubled = 0;
    // Only the double-click callback is given. Counting instead of setting a flag makes a second
    // report visible as 2.
    form.AttachDesignerForm(nullptr, nullptr, [&](QObject *, QWidget *) { ++doubled; });
    sendMouse(tabs, QEvent::MouseButtonDblClick);
    EXPECT_EQ(doubled, 1);
}

TEST_F(DesignerFixture, aControlIsHighlightedByItsLastNamePartAndComesBackAfterwards)
{
    // The highlight colours come from the host's global parameters, which hold the colour numbers
    // as decimal text.
    host->setGloParam(QStringLiteral("GloColor_Ctrl_Active_Back"), QString::number(clYellow));
    host->setGloParam(QStringLiteral("GloColor_Ctrl_Active_Text"), QString::number(clNavy));
    auto *label = named<TovkLabel>(&form, "lblName");
    setControlColor(label, clAqua);
    // Starting out disabled shows both halves: highlighting enables the label, and clearing has to
    // bring back the disabled state along with the old colour.
    label->setEnabled(false);

    // The form has no control named fraNichtDa; the label is found all the same because only the
    // part after the last dot counts.
    form.setControlDesigning(QStringLiteral("fraNichtDa.lblName"));
    EXPECT_EQ(form.DesignControl(), label);
    EXPECT_TRUE(label->isEnabled());
    EXPECT_EQ(controlColor(label), clYellow);
    EXPECT_EQ(controlFontColor(label), clNavy);

    form.ClearControlDesigning();
    EXPECT_EQ(form.DesignControl(), nullptr);
    EXPECT_FALSE(label->isEnabled());
    EXPECT_EQ(controlColor(label), clAqua);

    io.clear();
    form.setControlDesigning(QStringLiteral("lblNix"));
    // The first 56 characters end right after the two blanks before the control name. The name
    // itself is checked by the next expectation.
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")).value(0).left(56),
        QStringLiteral("TfrmovkStdForm.setControlDesigning : Control not found  lblNix").left(56));
    EXPECT_TRUE(io.texts(QStringLiteral("IntWarn")).value(0).contains(QStringLiteral("not found  lblNix")));
    EXPECT_EQ(form.DesignControl(), nullptr);
}

// Two move containers side by side, each with two movable panels stacked top to bottom.
class PanelFixture : public DesignerFixture {
protected:
    // The panels must exist before panelAlignment runs, as it arranges the children it finds.
    // Showing the form comes last and is needed because isVisible is false for every child of a
    // form that is not shown.
    void SetUp() override
    {
        form.resize(400, 300);
        left = container("pnlLinks", alLeft);
        right = container("pnlRechts", alClient);
        a = movable(left, "pnlA");
        b = movable(left, "pnlB");
        c = movable(right, "pnlC");
        d = movable(right, "pnlD");
        panelAlignment(left, 2);
        panelAlignment(right, 2);
        form.show();
    }
    TovkPanel *container(const char *name, TAlign align)
    {
        auto *panel = named<TovkPanel>(&form, name);
        // Makes the panel a place where a picked panel can be dropped.
        panel->MoveContainer = true;
        panel->resize(200, 300);
        panel->setAlign(align);
        return panel;
    }
    TovkPanel *movable(TovkPanel *parent, const char *name)
    {
        auto *panel = named<TovkPanel>(parent, name);
        // These flags make the panel react to clicks in move and hide mode. OrgHeight matches the
        // height set below.
        panel->CanMove = true;
        panel->CanHide = true;
        panel->OrgHeight = 40;
        panel->resize(200, 40);
        return panel;
    }
    // Lists the direct child panels in the order of the parent's child list. The move tests use
    // this order to see where a moved panel was inserted.
    static QList<QObject *> panelsOf(QWidget *parent)
    {
        QList<QObject *> panels;
        for (TovkPanel *panel : parent->findChildren<TovkPanel *>(Qt::FindDirectChildrenOnly))
            panels << panel;
        return panels;
    }

    TovkPanel *left = nullptr, *right = nullptr, *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

TEST_F(PanelFixture, aHideablePanelClickedTwiceIsAsBefore)
{
    form.bHideMode = true;
    panelsColor(a, clBtnFace);
    // The colour is read back rather than assumed to be clBtnFace, so the last check compares with
    // what the control really reported before the first click.
    const TColor before = controlColor(a);
    // A release alone is enough, as hiding is toggled on the release. The first turns IsHide on
    // and paints the panel red, the second undoes both.
    sendMouse(a, QEvent::MouseButtonRelease);
    EXPECT_TRUE(a->IsHide);
    EXPECT_EQ(controlColor(a), clRed);
    sendMouse(a, QEvent::MouseButtonRelease);
    EXPECT_FALSE(a->IsHide);
    EXPECT_EQ(controlColor(a), before);
}

TEST_F(PanelFixture, leavingHideModeHidesTheHiddenPanelsOnly)
{
    a->IsHide = true;
    // With 2 a panel marked as hidden stays on screen, where it can be clicked again. With 0 it
    // disappears, while b, which is not marked, stays.
    panelsSelect(left, 2);
    EXPECT_TRUE(a->isVisible());
    panelsSelect(left, 0);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
}

TEST_F(PanelFixture, pickingAndClickingTheSamePanelOnlyUnpicksIt)
{
    form.bMoveMode = true;
    setControlColor(a, clAqua);
    // The first release picks the panel and marks it olive. The second on the same panel must end
    // the move, bring back aqua and leave order and alignment alone.
    sendMouse(a, QEvent::MouseButtonRelease);
    EXPECT_EQ(form.panelMove(), a);
    EXPECT_EQ(controlColor(a), clOlive);
    sendMouse(a, QEvent::MouseButtonRelease);
    EXPECT_EQ(form.panelMove(), nullptr);
    EXPECT_EQ(controlColor(a), clAqua);
    EXPECT_EQ(panelsOf(left), (QList<QObject *> { a, b }));
    EXPECT_EQ(controlAlign(a), alTop);
    EXPECT_EQ(controlAlign(b), alClient);
}

TEST_F(PanelFixture, aMoveIntoAnotherParentRestacksBothParents)
{
    form.bMoveMode = true;
    sendMouse(a, QEvent::MouseButtonRelease);
    // Dropping on d puts a in front of it, so the right container goes from c, d to c, a, d. The
    // last panel of a stack takes alClient and those above it alTop, so b, now alone on the left,
    // has to fill its container.
    sendMouse(d, QEvent::MouseButtonRelease);
    EXPECT_EQ(form.panelMove(), nullptr);
    EXPECT_EQ(a->parentWidget(), right);
    EXPECT_EQ(panelsOf(right), (QList<QObject *> { c, a, d }));
    EXPECT_EQ(controlAlign(c), alTop);
    EXPECT_EQ(controlAlign(a), alTop);
    EXPECT_EQ(controlAlign(d), alClient);
    EXPECT_EQ(controlAlign(b), alClient);
    EXPECT_TRUE(a->isVisible());
    EXPECT_LT(c->y(), a->y());
    EXPECT_LT(a->y(), d->y());
    EXPECT_EQ(b->geometry(), left->contentsRect());
}

TEST_F(PanelFixture, aMoveDownWithinItsParentGoesBehindTheTarget)
{
    auto *e = movable(right, "pnlE");
    // The third panel was added after SetUp, so the stack has to be arranged again before the move
    // starts.
    panelAlignment(right, 2);
    form.bMoveMode = true;
    sendMouse(c, QEvent::MouseButtonRelease);
    // Starting from c, d, e, inserting c in front of d would change nothing. A move down within
    // the same parent therefore goes behind the target and gives d, c, e, unlike a drop from
    // another parent, which goes in front.
    sendMouse(d, QEvent::MouseButtonRelease);
    EXPECT_EQ(panelsOf(right), (QList<QObject *> { d, c, e }));
    EXPECT_EQ(controlAlign(e), alClient);
}

TEST_F(PanelFixture, aDropIntoAScrollBoxFillsIt)
{
    auto *box = named<TovkScrollBox>(&form, "sbxDetails");
    box->MoveContainer = true;
    setControlAlign(box, alBottom);
    box->resize(400, 100);
    // Lets the scroll box size its content to the viewport, so the content has a real area for the
    // dropped panel to fill.
    box->setWidgetResizable(true);
    // Needs no parent here, since setWidget hands the widget over to the scroll box.
    auto *content = new QWidget;
    box->setWidget(content);
    form.bMoveMode = true;
    sendMouse(a, QEvent::MouseButtonRelease);
    // The click lands on the content and comes up to the scroll box through its viewport.
    sendMouse(content, QEvent::MouseButtonRelease);
    EXPECT_EQ(form.panelMove(), nullptr);
    // The panel goes into the content widget and not directly into the scroll box; as the only
    // panel there it is aligned alClient.
    EXPECT_EQ(a->parentWidget(), content);
    EXPECT_EQ(controlAlign(a), alClient);
    EXPECT_EQ(a->geometry(), content->contentsRect());
}

} // namespace

#include "ovkStdFormDesigner_guitest.moc"
