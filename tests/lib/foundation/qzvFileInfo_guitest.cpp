/*
 * Checks that SetPropOrd and GetPropVariant reach the state of a real QLineEdit through property
 * names in any letter case. A table writes each value and reads it back, then the widget itself is
 * asked, so a matching pair of wrong accessors would not pass.
 */
#include "lib/foundation/qzvFileInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

TEST(qzvFileInfoGui, PropertiesOfWidgetsByTheClassLibrarysNames)
{
    QWidget form;
    auto *edit = new QLineEdit(&form);
    edit->setGeometry(1, 2, 30, 40);

    struct Case {
        const char *name;
        int value;
        QVariant read;
    };
    const Case cases[] = {
        { "Left", 11, QVariant(11) },
        { "top", 12, QVariant(12) },
        { "WIDTH", 50, QVariant(50) },
        { "Height", 60, QVariant(60) },
        { "Visible", 0, QVariant(false) },
        { "Enabled", 0, QVariant(false) },
        { "ReadOnly", 1, QVariant(true) },
        { "TabStop", 0, QVariant(false) },
        { "Tag", 5, QVariant(5) },
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(SetPropOrd(edit, QString::fromLatin1(c.name), c.value)) << c.name;
        EXPECT_EQ(GetPropVariant(edit, QString::fromLatin1(c.name)), c.read) << c.name;
    }
    // Each write has to leave the other three numbers alone, or the earlier ones would be lost by
    // now.
    EXPECT_EQ(edit->geometry(), QRect(11, 12, 50, 60));
    EXPECT_TRUE(edit->isHidden());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(edit->isReadOnly());
    // TabStop clears only the Tab bit; focus by click must survive.
    EXPECT_FALSE(edit->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(edit->focusPolicy() & Qt::ClickFocus);

    EXPECT_TRUE(SetPropOrd(edit, QStringLiteral("Visible"), 1));
    // The form is never shown, so isVisible() would stay false; isHidden() reflects the widget's
    // own flag.
    EXPECT_FALSE(edit->isHidden());
    EXPECT_TRUE(SetPropOrd(edit, QStringLiteral("TabStop"), 1));
    EXPECT_TRUE(edit->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(SetPropOrd(edit, QStringLiteral("maxlength"), 8));
    EXPECT_EQ(edit->maxLength(), 8);
    EXPECT_FALSE(SetPropOrd(edit, QStringLiteral("Caption"), 1));
    // An unknown name yields the caller's default.
    EXPECT_EQ(GetPropVariant(edit, QStringLiteral("Caption"), QStringLiteral("none")), QVariant("none"));
}
