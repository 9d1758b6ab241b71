// Popup menus built at run time: unique captions, lines of keys, searching and enabling.
#include "lib/controls/PopupMenus.h"

#include "tests/support/ScriptedIO.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// Lists the item texts in menu order. A separator counts as an item with the text it was given, so
// one comparison covers content and order.
QStringList captions(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *item : menu.actions())
        texts.append(item->text());
    return texts;
}

} // namespace

TEST(PopupMenus, addMenuRefusesARepeatedCaptionButNotASeparator)
{
    QObject owner;
    QMenu popup;
    // The arguments after the caption are position, tag and image index. Position -1 appends and 0
    // inserts at the top, so "Neu", added last, is expected before "Öffnen".
    EXPECT_TRUE(addMenu(&owner, &popup, QStringLiteral("Öffnen"), -1, 1, 3, nullptr));
    EXPECT_FALSE(addMenu(&owner, &popup, QStringLiteral("Öffnen"), -1, 2, 3, nullptr));
    // The caption "-" makes a separator and is exempt from the check for repeated captions. Both
    // calls must add an item.
    EXPECT_TRUE(addMenu(&owner, &popup, QStringLiteral("-"), -1, 0, -1, nullptr));
    EXPECT_TRUE(addMenu(&owner, &popup, QStringLiteral("-"), -1, 0, -1, nullptr));
    EXPECT_TRUE(addMenu(&owner, &popup, QStringLiteral("Neu"), 0, 4, -1, nullptr));
    EXPECT_EQ(captions(popup),
        QStringList({ QStringLiteral("Neu"), QStringLiteral("Öffnen"), QStringLiteral("-"), QStringLiteral("-") }));
    EXPECT_EQ(menuItemTag(popup.actions().at(1)), 1);
    EXPECT_EQ(menuItemImageIndex(popup.actions().at(1)), 3);
    EXPECT_TRUE(popup.actions().at(2)->isSeparator());
    // The owner passed in is the parent of the item, not the popup that shows it, so the item
    // lives as long as the owner.
    EXPECT_EQ(popup.actions().at(1)->parent(), &owner);
}

TEST(PopupMenus, aClickHandlerThatRaisesIsReportedNotPassedOn)
{
    InstalledScriptedIO io;
    QMenu popup;
    QObject *sender = nullptr;
    // The handler notes its sender before it throws, which proves that it ran and which item it
    // was given.
    addMenu(&popup, &popup, QStringLiteral("Drucken"), -1, 0, -1, [&sender](QObject *s) {
        sender = s;
        throw EovkException(QStringLiteral("kaputt"));
    });
    // An exception that left the handler would end the test here. It has to arrive as exactly one
    // "Error" message that carries the exception's text.
    popup.actions().at(0)->trigger();
    EXPECT_EQ(sender, popup.actions().at(0));
    ASSERT_EQ(io.texts(QStringLiteral("Error")).size(), 1);
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).at(0).contains(QStringLiteral("kaputt")));
}

TEST(PopupMenus, menuFromLinesMakesOneItemPerKey)
{
    QMenu popup;
    // The list starts with an old entry to show that menuFromLines replaces the keys instead of
    // appending to them.
    QStringList keys(QStringLiteral("old"));
    // A line is key;image index;caption, and a further semicolon belongs to the caption, as in
    // "Beta; zwei". In "A;x;" the index is no number and gives -1, and the empty caption falls
    // back to the key. The line with a blank key is dropped, so five lines give four items.
    const QString text = QStringLiteral("B;1;Beta; zwei\r\nA;x;\r\n-;;\r\n ;2;ohne Schlüssel\r\nC;;Alpha");
    EXPECT_EQ(menuFromLines(&popup, keys, text, false, nullptr, &popup), 4);
    EXPECT_EQ(
        keys, QStringList({ QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("-"), QStringLiteral("C") }));
    EXPECT_EQ(captions(popup),
        QStringList(
            { QStringLiteral("Beta; zwei"), QStringLiteral("A"), QStringLiteral("-"), QStringLiteral("Alpha") }));
    const QList<QAction *> items = popup.actions();
    // The tag is the item's index in keys. The separator carries -1 but its key still takes index
    // 2, so "C" has tag 3.
    EXPECT_EQ(menuItemTag(items.at(0)), 0);
    EXPECT_EQ(menuItemImageIndex(items.at(0)), 1);
    EXPECT_EQ(menuItemImageIndex(items.at(1)), -1);
    EXPECT_EQ(menuItemTag(items.at(2)), -1);
    EXPECT_EQ(menuItemTag(items.at(3)), 3);
}

TEST(PopupMenus, menuFromLinesSortsByCaption)
{
    QMenu popup;
    QStringList keys;
    // Keys are reordered together with the items, so tag 0 still leads to the key of the first
    // item shown.
    EXPECT_EQ(menuFromLines(&popup, keys, QStringLiteral("b;;Zeta\r\na;;Alpha"), true, nullptr, &popup), 2);
    EXPECT_EQ(keys, QStringList({ QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_EQ(menuItemTag(popup.actions().at(0)), 0);
}

TEST(PopupMenus, menuFromLinesSortsCaptionsInGermanOrder)
{
    QMenu popup;
    QStringList keys;
    // By character code, "apotheke" and "Ärzte" would follow "Zahnarzt". The expected order
    // ignores case and places Ä with A.
    const QString text = QStringLiteral("z;;Zahnarzt\r\na;;Ärzte\r\np;;apotheke\r\nb;;Bäcker");
    EXPECT_EQ(menuFromLines(&popup, keys, text, true, nullptr, &popup), 4);
    EXPECT_EQ(captions(popup),
        QStringList({ QStringLiteral("apotheke"), QStringLiteral("Ärzte"), QStringLiteral("Bäcker"),
            QStringLiteral("Zahnarzt") }));
    EXPECT_EQ(
        keys, QStringList({ QStringLiteral("p"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("z") }));
}

TEST(PopupMenus, findMenuSearchesDepthFirstWithoutAmpersands)
{
    QMenu root;
    QAction *file = root.addMenu(QStringLiteral("&Datei"))->menuAction();
    QMenu *sub = file->menu();
    QAction *open = sub->addAction(QStringLiteral("Ö&ffnen"));
    QAction *recent = sub->addMenu(QStringLiteral("Zuletzt"))->menuAction();
    QAction *deep = recent->menu()->addAction(QStringLiteral("Liste"));
    // The search tests the item it is given before it goes down into the submenus. Case is
    // ignored, and the ampersand of "&Datei" does not count.
    EXPECT_EQ(findMenu(file, QStringLiteral("datei")), file);
    // Blanks around the wanted caption are ignored, and below an ampersand in the wanted text is
    // dropped as well.
    EXPECT_EQ(findMenu(file, QStringLiteral(" Öffnen ")), open);
    EXPECT_EQ(findMenu(file, QStringLiteral("&Liste")), deep);
    EXPECT_EQ(findMenu(file, QStringLiteral("fehlt")), nullptr);
    EXPECT_TRUE(freeMenu(file));
}

TEST(PopupMenus, enableMenuSwitchesTheFirstTopLevelItemOfTheCaption)
{
    QMenu popup;
    QAction *first = popup.addAction(QStringLiteral("&Löschen"));
    QAction *second = popup.addAction(QStringLiteral("Löschen"));
    // Both items read "Löschen" once the ampersand is ignored. Only the first is switched, and the
    // result tells whether one was found.
    EXPECT_TRUE(enableMenu(&popup, QStringLiteral("Löschen"), false));
    EXPECT_FALSE(first->isEnabled());
    EXPECT_TRUE(second->isEnabled());
    EXPECT_FALSE(enableMenu(&popup, QStringLiteral("Neu"), false));
}
