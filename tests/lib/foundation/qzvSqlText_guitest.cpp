/*
 * Checks the helpers that work on live widgets: centring and fitting forms, screen positions, text
 * widths, finding windows and asking for a computer name. Expected positions are worked out from
 * the actual screen at run time, so they hold for different display sizes. The name prompt blocks
 * its caller, so answerInputDialog must be called before it; the queued answer then runs in the
 * prompt's own event loop.
 */
#include "lib/foundation/qzvSqlText.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QInputDialog>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QRect screenRect()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// Answers the next modal input dialog with Text, or cancels it when Text is null.
void answerInputDialog(const QString &text)
{
    // A zero timer fires once events are processed again, which here happens inside the modal
    // dialog.
    QTimer::singleShot(0, [text] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // A null string cancels, whereas an empty but non-null one would be entered and accepted.
        if (text.isNull()) {
            dialog->reject();
            return;
        }
        dialog->setTextValue(text);
        dialog->accept();
    });
}

} // namespace

TEST(qzvSqlTextGui, FormsAreCentredInTheirParentOrOnTheScreen)
{
    QWidget parent;
    parent.resize(400, 300);
    auto *child = new QWidget(&parent);
    child->resize(100, 50);
    int left = -1;
    int top = -1;
    FormCenterPos(child, left, top);
    // (400 - 100) / 2 = 150 across and (300 - 50) / 2 = 125 down.
    EXPECT_EQ(left, 150);
    EXPECT_EQ(top, 125);
    child->resize(500, 50);
    FormCenterPos(child, left, top);
    // (400 - 500) / 2 would be -50; a child wider than its parent is put at 0 instead.
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 125);

    QWidget window;
    window.resize(201, 101);
    CenterForm(&window);
    const QRect screen = screenRect();
    EXPECT_EQ(window.x(), screen.x() + (screen.width() - 201) / 2);
    EXPECT_EQ(window.y(), screen.y() + (screen.height() - 101) / 2);
}

TEST(qzvSqlTextGui, FormsAreFittedIntoTheDesktop)
{
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    QWidget tooBig;
    tooBig.setGeometry(desktop.x() + 100, desktop.y() + 100, desktop.width() + 50, desktop.height() + 50);
    FitFormToDesktop(&tooBig, 60);
    EXPECT_EQ(tooBig.width(), desktop.width() - 60);
    EXPECT_EQ(tooBig.height(), desktop.height() - 60);
    // Shrunk, it still reached beyond the edge, so it was centred.
    EXPECT_EQ(tooBig.x(), screenRect().x() + 30);
    EXPECT_EQ(tooBig.y(), screenRect().y() + 30);

    QWidget shrunkInside;
    shrunkInside.setGeometry(desktop.x() + 10, desktop.y() + 10, desktop.width() + 50, 200);
    FitFormToDesktop(&shrunkInside, 60);
    // Starting at 10 with the desktop width less 60 it ends 50 short of the edge, so it is shrunk
    // but not moved.
    EXPECT_EQ(shrunkInside.geometry(), QRect(desktop.x() + 10, desktop.y() + 10, desktop.width() - 60, 200));

    QWidget tiny;
    tiny.setGeometry(desktop.x(), desktop.y(), 50, 300);
    FitFormToDesktop(&tiny, 60);
    EXPECT_EQ(tiny.width(), desktop.width() - 60); // narrower than twice the margin
    EXPECT_EQ(tiny.height(), 300);

    QWidget fitting;
    fitting.setGeometry(desktop.x() + 5, desktop.y() + 5, 300, 200);
    FitFormToDesktop(&fitting, 60);
    EXPECT_EQ(fitting.geometry(), QRect(desktop.x() + 5, desktop.y() + 5, 300, 200));
}

TEST(qzvSqlTextGui, ScreenPositionsAndTextWidths)
{
    QWidget window;
    window.setGeometry(100, 80, 300, 200);
    auto *child = new QWidget(&window);
    child->setGeometry(10, 20, 50, 50);
    int x = 0;
    int y = 0;
    ControlScreenPos(child, x, y);
    EXPECT_EQ(QPoint(x, y), window.mapToGlobal(QPoint(10, 20)));

    const QFont font(QStringLiteral("Arial"), 10);
    EXPECT_EQ(TextWidthOf(font, QString()), 0);
    // Real widths depend on the installed fonts, so just their order is checked.
    EXPECT_GT(TextWidthOf(font, QStringLiteral("WWWW")), TextWidthOf(font, QStringLiteral("i")));
}

TEST(qzvSqlTextGui, AppWindowsAreFoundByClassOrTitle)
{
    QWidget main;
    main.setWindowTitle(QStringLiteral("Tavek Hauptfenster"));
    main.show();
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Bericht"));
    dialog.show();

    // The title matches by a part of it and without regard to case; with false the class name is
    // compared instead.
    EXPECT_TRUE(ActivateAppWindow(QStringLiteral("tavek haupt"), true));
    EXPECT_TRUE(ActivateAppWindow(QStringLiteral("QDialog"), false));
    EXPECT_FALSE(ActivateAppWindow(QStringLiteral("Fehlt"), true));
}

TEST(qzvSqlTextGui, ComputerNameIsAskedFor)
{
    answerInputDialog(QStringLiteral(" server1 "));
    EXPECT_EQ(BrowseForComputer(nullptr, QStringLiteral("Rechner wählen")), QStringLiteral("server1"));
    answerInputDialog(QString());
    EXPECT_EQ(BrowseForComputer(nullptr, QStringLiteral("Rechner wählen")), QString());
}
