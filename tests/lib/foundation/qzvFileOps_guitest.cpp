/*
 * Checks that window placements and fonts survive the trip through their semicolon-separated
 * texts. A placement reads width;height;left;top;state and is stored in the ini section View under
 * the form's name; a font reads name;size;four styles;colour. The tests also fix what missing
 * items mean, which matters for texts that users' ini files already hold.
 */
#include "lib/foundation/qzvFileOps.h"

#include "lib/foundation/qzvFiles.h"

#include <QFont>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// --- Window placement ----------------------------------------------------------------------------------------------

TEST(qzvFileOpsGui, placementWithoutStateMovesIntoTheScreenAndMaximizes)
{
    QWidget form;
    // The fifth item is missing here, and that means maximized, not normal. The position -5;-5 is
    // moved to 0;0.
    EXPECT_TRUE(SetFormPlacement(&form, QStringLiteral("800;600;-5;-5")));
    EXPECT_EQ(form.size(), QSize(800, 600));
    EXPECT_EQ(form.pos(), QPoint(0, 0));
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);

    SetFormPlacement(&form, QStringLiteral("-1;;7;;normal"));
    // The state is accepted in lower case as well, and "normal" takes back the earlier maximizing.
    EXPECT_FALSE(form.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(form.pos(), QPoint(7, 0));
}

TEST(qzvFileOpsGui, aFormWithADialogBorderKeepsItsSize)
{
    QWidget dialog;
    // A fixed size makes minimum and maximum equal. The stored 300;250 is then ignored, and only
    // the position is applied.
    dialog.setFixedSize(200, 100);
    SetFormPlacement(&dialog, QStringLiteral("300;250;10;20;Normal"));
    EXPECT_EQ(dialog.size(), QSize(200, 100));
    EXPECT_EQ(dialog.pos(), QPoint(10, 20));
}

TEST(qzvFileOpsGui, placementRoundTripsThroughTheIniFile)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("user.ini"));
    QWidget form;
    form.resize(300, 200);
    form.move(10, 20);
    EXPECT_TRUE(SaveFormPlacement(&form, ini, QStringLiteral("frmTest")));
    EXPECT_EQ(readIni(ini, QStringLiteral("View"), QStringLiteral("frmTest")), QStringLiteral("300;200;10;20;Normal"));

    QWidget restored;
    // The key is found although its letter case differs from the one it was saved under.
    LoadFormPlacement(&restored, ini, QStringLiteral("FRMTEST"), QString(), true);
    EXPECT_EQ(restored.size(), QSize(300, 200));
    EXPECT_EQ(restored.pos(), QPoint(10, 20));
    EXPECT_FALSE(restored.windowState() & Qt::WindowMaximized);

    // A maximized form keeps the stored normal size.
    restored.setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(SaveFormPlacement(&restored, ini, QStringLiteral("frmTest")));
    // Only the state changes. Storing the full-screen size would leave the form that large after
    // it is restored.
    EXPECT_EQ(
        readIni(ini, QStringLiteral("View"), QStringLiteral("frmTest")), QStringLiteral("300;200;10;20;Maximized"));
    EXPECT_TRUE(SaveFormPlacement(&restored, ini, QStringLiteral("frmNew")));
    // With nothing stored the normal placement it had before it was maximised, never empty items.
    EXPECT_EQ(
        readIni(ini, QStringLiteral("View"), QStringLiteral("frmNew")), QStringLiteral("300;200;10;20;Maximized"));
    // Without an ini file name nothing can be saved, and the result says so.
    EXPECT_FALSE(SaveFormPlacement(&restored, QString(), QStringLiteral("frmNew")));
}

TEST(qzvFileOpsGui, loadWithoutStoredPlacementUsesTheDefault)
{
    QWidget form;
    LoadFormPlacement(&form, QString(), QStringLiteral("frmX"), QStringLiteral("320;240;30;40;Normal"), false);
    // The text gives the size first, QRect the position first.
    EXPECT_EQ(form.geometry(), QRect(30, 40, 320, 240));
}

// --- Fonts -----------------------------------------------------------------------------------------------------------

TEST(qzvFileOpsGui, fontTexts)
{
    QFont plain(QStringLiteral("Arial"), 10);
    // Empty style items mean off, and the text ends with a semicolon after the colour.
    EXPECT_EQ(FontToStr(&plain, 0), QStringLiteral("Arial;10;;;;;0;"));
    EXPECT_EQ(FontToStr(nullptr, 0), QString());

    QFont font(QStringLiteral("Courier New"), 8);
    font.setItalic(true);
    font.setStrikeOut(true);
    int color = -1;
    // Empty items switch styles off, so the italic and strikeout set above must disappear. The
    // letters written for bold, italic, underline and strikeout are F, K, U and D.
    StrToFont(&font, &color, QStringLiteral("Arial;12;F;;U;;255;"));
    EXPECT_EQ(font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(font.pointSize(), 12);
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(font.strikeOut());
    EXPECT_EQ(color, 255);
    EXPECT_EQ(FontToStr(&font, color), QStringLiteral("Arial;12;F;;U;;255;"));

    // Any text counts as a style; a missing colour is 0; an empty name changes nothing.
    StrToFont(&font, &color, QStringLiteral("Tahoma;9;x;y;;z"));
    EXPECT_EQ(FontToStr(&font, color), QStringLiteral("Tahoma;9;F;K;;D;0;"));
    // With no name the whole text is ignored, including its size 14 and colour 99.
    StrToFont(&font, &color, QStringLiteral(";14;F;F;F;F;99;"));
    EXPECT_EQ(FontToStr(&font, color), QStringLiteral("Tahoma;9;F;K;;D;0;"));

    QFont system(QStringLiteral("Arial"), 10);
    // The colour is a signed number, and a negative one must come back unchanged.
    StrToFont(&system, &color, FontToStr(&system, -16777208));
    EXPECT_EQ(color, -16777208);
}

} // namespace
