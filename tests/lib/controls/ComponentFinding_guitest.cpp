// Finding components in forms and frames, and the forms and pages of controls.
#include "lib/controls/ComponentFinding.h"

#include "tests/support/Named.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// frmMain: fraOuter (fraInner (edtDeep), edtOuter), btnOk, tmrRefresh.
class FramedForm : public testing::Test {
protected:
    // The order of creation matters: Qt keeps children in that order, and the listing test expects
    // its names in the same sequence.
    FramedForm()
    {
        form.setObjectName(QStringLiteral("frmMain"));
        outer = named(new TFrame(&form), "fraOuter");
        inner = named(new TFrame(outer), "fraInner");
        deep = named(new QLineEdit(inner), "edtDeep");
        named(new QLineEdit(outer), "edtOuter");
        named(new QPushButton(&form), "btnOk");
        named(new QTimer(&form), "tmrRefresh");
    }

    // Owns the whole tree through Qt parenting; the pointers below are only shortcuts into it.
    QWidget form;
    TFrame *outer;
    TFrame *inner;
    QLineEdit *deep;
};

} // namespace

TEST_F(FramedForm, formFindControlFindsAControlInAFrameOfAFrame)
{
    // Blanks around the name and its case do not matter, and the search goes down through both
    // frames. It may also start at a frame instead of the form.
    EXPECT_EQ(formFindControl(&form, QStringLiteral(" EDTdeep ")), deep);
    EXPECT_EQ(formFindControl(outer, QStringLiteral("edtDeep")), deep);
}

TEST_F(FramedForm, formFindControlGivesNilForANonVisualComponent)
{
    // The timer is a child of the form but no widget, so it gives the same null as a name that
    // does not exist.
    EXPECT_EQ(formFindControl(&form, QStringLiteral("tmrRefresh")), nullptr);
    EXPECT_EQ(formFindControl(&form, QStringLiteral("fehlt")), nullptr);
}

TEST_F(FramedForm, formListComponentsPrefixesWithTheFrameThatOwnsThem)
{
    TovkComponentList list;
    // An entry from before the call; it is missing from the expected names, so the call has to
    // replace the list's content.
    list.add(QStringLiteral("old"), nullptr);
    formListComponents(&form, list, true, QString());
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names.append(list.name(i));
    // Depth first, with each frame ahead of its content. The prefix is the nearest frame alone:
    // "fraInner.edtDeep", not "fraOuter.fraInner.edtDeep". Components directly on the form get
    // none.
    EXPECT_EQ(names,
        QStringList(
            { QStringLiteral("fraOuter"), QStringLiteral("fraOuter.fraInner"), QStringLiteral("fraInner.edtDeep"),
                QStringLiteral("fraOuter.edtOuter"), QStringLiteral("btnOk"), QStringLiteral("tmrRefresh") }));
    EXPECT_EQ(list.getComponent(2), deep);
}

TEST_F(FramedForm, ctrlGetFormWalksUpToTheForm)
{
    EXPECT_EQ(ctrlGetForm(deep), &form);
    // The form does not count as lying on itself, so callers get null here.
    EXPECT_EQ(ctrlGetForm(&form), nullptr);
}

TEST(ComponentFinding, ctrlGetTabSheetSkipsPagesWithATag)
{
    QWidget form;
    auto *pages = new QTabWidget(&form);
    auto *sheet = new QWidget;
    pages->addTab(sheet, QStringLiteral("Allgemein"));
    auto *edit = new QLineEdit(sheet);
    EXPECT_EQ(ctrlGetTabSheet(edit), sheet);
    // A Tag of 1 on the page is enough to turn the result from the page into null.
    sheet->setProperty("Tag", 1);
    EXPECT_EQ(ctrlGetTabSheet(edit), nullptr);
    // The tab widget keeps its pages in an inner stack, so the walk has to pass more than the
    // direct parent.
    EXPECT_EQ(ctrlGetParentOfClass(edit, QTabWidget::staticMetaObject), pages);
}

TEST(ComponentFinding, formClassNames)
{
    TFrame frame;
    frame.setObjectName(QStringLiteral("Frame"));
    EXPECT_EQ(formGetClassBaseName(&frame), QStringLiteral("Frame"));
    EXPECT_TRUE(formHasClassName(&frame));
    // The name now differs from the base name by one digit, which is enough to make the answer
    // false.
    frame.setObjectName(QStringLiteral("Frame1"));
    EXPECT_FALSE(formHasClassName(&frame));
}
