#pragma once

// Which modifiers a key came with. The number pad's keys carry the keypad modifier: its Enter is Enter all the same.

#include <QKeyEvent>

// The modifiers held with the key, the keypad's own left out.
inline Qt::KeyboardModifiers heldModifiers(const QKeyEvent &event)
{
    return event.modifiers() & ~Qt::KeypadModifier;
}

// The key was pressed alone.
inline bool pressedAlone(const QKeyEvent &event)
{
    return heldModifiers(event) == Qt::NoModifier;
}
