// Arranging the aligned child panels of a panel, and the panel's designed size.
#include "lib/controls/ovkPanel.h"

#include <gtest/gtest.h>

// Checks that Arrange() splits a panel's width among its left and right children and its height
// among its top and bottom ones. The share is the extent divided by the number of children in that
// direction. An alClient child counts in both directions, and a half is rounded to the even
// number: 250 / 4 = 62.5 gives 62. A lone left child keeps its width. The remaining tests cover
// which children count, the OnArrange callback and the size that Loaded() records.
TEST(ovkPanel, arrangeSharesTheSizeAmongTheAlignedChildPanels)
{
    struct Case {
        const char *name;
        int width, height;
        QList<TAlign> children;
        // An alClient child has -1 here so that the indexes still match children; the check loop
        // skips it.
        QList<int> sizes; // width of left and right, height of top and bottom children, in order
    } cases[] = {
        { "three left", 300, 200, { alLeft, alLeft, alLeft }, { 100, 100, 100 } },
        { "left and client", 300, 200, { alLeft, alClient }, { 150, -1 } },
        { "one left keeps its width", 300, 200, { alLeft }, { 70 } },
        { "two left and client", 250, 200, { alLeft, alLeft, alClient }, { 83, 83, -1 } },
        { "half to even", 250, 200, { alLeft, alRight, alLeft, alClient }, { 62, 62, 62, -1 } },
        { "top and bottom", 300, 200, { alTop, alBottom }, { 100, 100 } },
        { "left and top with client", 300, 200, { alLeft, alTop, alClient }, { 150, 100, -1 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TovkPanel panel;
        panel.resize(c.width, c.height);
        QList<TovkPanel *> children;
        for (TAlign align : c.children) {
            auto *child = new TovkPanel(&panel);
            child->resize(70, 40);
            child->setAlign(align);
            children.append(child);
        }
        panel.Arrange();
        for (qsizetype i = 0; i < children.size(); ++i) {
            const TAlign align = children.at(i)->Align();
            if (align == alClient)
                continue;
            const int size = align == alLeft || align == alRight ? children.at(i)->width() : children.at(i)->height();
            EXPECT_EQ(size, c.sizes.at(i)) << "child " << i;
        }
    }
}

TEST(ovkPanel, arrangeCountsOnlyAlignedPanelsAndThenFiresOnArrange)
{
    TovkPanel panel;
    panel.resize(300, 200);
    auto *left = new TovkPanel(&panel);
    left->setAlign(alLeft);
    auto *other = new QWidget(&panel);
    setControlAlign(other, alLeft);
    QObject *sender = nullptr;
    panel.OnArrange = [&sender](QObject *s) { sender = s; };
    left->resize(70, 40);
    panel.Arrange();
    // The plain QWidget is aligned left too, but is no TovkPanel. If it counted, there would be
    // two children and this width would become 300 / 2 = 150.
    EXPECT_EQ(left->width(), 70);
    EXPECT_EQ(sender, &panel);
}

TEST(ovkPanel, loadedRecordsTheDesignedSize)
{
    TovkPanel panel;
    panel.resize(320, 90);
    panel.Loaded();
    // Resizing after Loaded() must leave the recorded 320 x 90 untouched.
    panel.resize(10, 10);
    EXPECT_EQ(panel.OrgWidth, 320);
    EXPECT_EQ(panel.OrgHeight, 90);
}
