#pragma once

// Keys as the window system delivers them: the shortcuts and mnemonics of the active window see a key first, the
// focused widget gets it when none of them takes it.

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// Qt Gui's entry for key simulation: offers the key to the shortcut map; true when a shortcut took it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(
    QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods, const QString &text, bool autorep, ushort count);

// Makes the window the active one, as a click on it would; shortcuts of a window only work while it is active.
inline void activateWindow(QWidget *Window)
{
    Window->show();
    Window->activateWindow();
    QApplication::setActiveWindow(Window);
    QApplication::processEvents();
}

inline void typeWindowKey(QWidget *Target, int Key, Qt::KeyboardModifiers Modifiers, const QString &Text = QString())
{
    if (qt_sendShortcutOverrideEvent(Target, 0, Key, Modifiers, Text, false, 1))
        return;
    QKeyEvent press(QEvent::KeyPress, Key, Modifiers, Text);
    QApplication::sendEvent(Target, &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Modifiers, Text);
    QApplication::sendEvent(Target, &release);
}
