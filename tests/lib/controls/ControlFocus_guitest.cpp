// Focusing controls across pages, refusing disabled ones, the previous control and the active control of a grid.
#include "lib/controls/ControlFocus.h"

#include "lib/controls/ComponentFinding.h"
#include "lib/controls/ovkPanel.h"
#include "tests/support/Named.h"
#include "tests/support/ScriptedIO.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// frmFocus: edtFirst, pcPages (tsOne (edtOne), tsTwo (edtTwo, edtOff disabled)).
class FocusForm : public testing::Test {
protected:
    FocusForm()
    {
        form.setObjectName(QStringLiteral("frmFocus"));
        form.resize(400, 300);
        first = named(new QLineEdit(&form), "edtFirst");
        pages = named(new QTabWidget(&form), "pcPages");
        pages->setGeometry(0, 40, 400, 260);
        auto *one = named(new QWidget, "tsOne");
        two = named(new QWidget, "tsTwo");
        pages->addTab(one, QStringLiteral("Eins"));
        // The first page added became the current one, so tsTwo and its edits start out hidden.
        pages->addTab(two, QStringLiteral("Zwei"));
        editOne = named(new QLineEdit(one), "edtOne");
        editTwo = named(new QLineEdit(two), "edtTwo");
        off = named(new QLineEdit(two), "edtOff");
        off->setEnabled(false);
        form.show();
    }

    // Declared before the form, so it is built first and destroyed last and stays installed while
    // the controls are torn down.
    InstalledScriptedIO io;
    QWidget form;
    QLineEdit *first;
    QTabWidget *pages;
    QWidget *two;
    QLineEdit *editOne;
    QLineEdit *editTwo;
    QLineEdit *off;
};

} // namespace

TEST_F(FocusForm, ctrlSetFocusActivatesTheInactivePageAndFocusesTheControl)
{
    // With the second page already in front, the test would not show that the call switches pages.
    ASSERT_EQ(pages->currentIndex(), 0);
    EXPECT_TRUE(ctrlSetFocus(editTwo));
    EXPECT_EQ(pages->currentWidget(), two);
    // The form remembers its focus widget even when its window is not active, so this check does
    // not depend on the window system, unlike QApplication::focusWidget().
    EXPECT_EQ(form.focusWidget(), editTwo);
}

TEST_F(FocusForm, ctrlSetFocusOnADisabledControlGivesFalseQuietly)
{
    EXPECT_FALSE(ctrlSetFocus(off));
    EXPECT_NE(form.focusWidget(), off);
    // The refusal is told by the return value alone; no message may reach the user.
    EXPECT_TRUE(io.messages().isEmpty());
}

TEST_F(FocusForm, ctrlCanFocusRefusesLabelsReadOnlyEditsAndHiddenTabs)
{
    EXPECT_TRUE(ctrlCanFocus(first, nullptr, true));
    auto *label = named(new QLabel(&form), "lblName");
    label->show();
    EXPECT_FALSE(ctrlCanFocus(label, nullptr, false));
    first->setReadOnly(true);
    EXPECT_FALSE(ctrlCanFocus(first, nullptr, false));
    EXPECT_FALSE(ctrlCanFocus(first, &form, false));
    pages->setTabVisible(1, false);
    // Here the page itself is asked about, after its tab was hidden.
    EXPECT_FALSE(ctrlCanFocus(two, nullptr, false));
}

TEST_F(FocusForm, ctrlFindPreviousGivesNilForTheFirstControlOfTheTabOrder)
{
    // value(0) gives null for an empty list instead of reading past its end. The assertion fixes
    // the order that the next check relies on.
    ASSERT_EQ(tabOrderList(&form).value(0), first);
    EXPECT_EQ(ctrlFindPrevious(first), nullptr);
    // The tab widget takes part in the order itself, so it comes between edtFirst and the first
    // edit on its page.
    EXPECT_EQ(ctrlFindPrevious(editOne), pages);
}

TEST_F(FocusForm, ctrlFindPreviousOfAClassSkipsTheControlsOwnParent)
{
    auto *panel = named(new TovkPanel(two), "pnlOuter");
    auto *inside = named(new QLineEdit(panel), "edtInside");
    panel->setGeometry(0, 100, 200, 50);
    // A child added after its parent was first shown stays hidden until it is shown itself, and a
    // hidden panel would keep the edit from taking the focus.
    panel->show();
    ctrlSetFocus(inside);
    // The panel that holds the edit is its parent; no other panel comes before it.
    EXPECT_EQ(ctrlFindPrevious(inside, &TovkPanel::staticMetaObject), nullptr);
}

TEST(ControlFocus, formGetActiveControlGivesTheViewForItsInPlaceEditor)
{
    QWidget form;
    form.resize(300, 200);
    auto *view = new QTableView(&form);
    view->resize(300, 200);
    QStandardItemModel model(2, 2);
    view->setModel(&model);
    form.show();
    // QApplication::focusWidget() gives null while no window of the program is active.
    QApplication::setActiveWindow(&form);
    view->setFocus();
    // Opens the cell's editor, a separate widget inside the view that takes over the focus.
    view->edit(model.index(0, 0));
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    // If the focus had stayed on the view, the last check would pass without an editor being
    // involved.
    ASSERT_NE(editor, view);
    EXPECT_EQ(formGetActiveControl(&form), view);
}
