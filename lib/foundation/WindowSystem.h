#pragma once

// What the window system tells and shows: key states and screenshots.

#include <QString>

// True where the program runs with widgets: only then may it open a window or ask the user.
bool HasWindows();
// False where the program has no window system.
bool IsCtrlDown();
bool IsShiftDown();
// Empty where the program has no screen.
QString SaveScreenshot(const QString &fileName = QString());
