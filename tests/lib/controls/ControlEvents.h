#pragma once

// Events sent straight to a control, as the user would cause them: focus changes and keys.

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

inline void sendFocus(QWidget *w, QEvent::Type type, Qt::FocusReason reason = Qt::TabFocusReason)
{
    QFocusEvent event(type, reason);
    QApplication::sendEvent(w, &event);
}

// True when the control took the key.
inline bool sendKey(QWidget *w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &event);
    return event.isAccepted();
}

// Types each character of Text as a key of its own (the key code of Latin letters and digits is the upper case
// character).
inline void typeText(QWidget *w, const QString &text)
{
    for (const QChar ch : text)
        sendKey(w, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
}
