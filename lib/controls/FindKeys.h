#pragma once

// The search keys of the framework's text editors.

#include <QKeyEvent>

// The key that carries "<" on German keyboards; with Shift it gives ">".
inline bool isFindKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Less || event->key() == Qt::Key_Greater;
}
