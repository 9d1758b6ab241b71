#pragma once

// What the window system tells and shows: key states and screenshots.

#include <QString>

// False where the program has no window system.
bool IsCtrlDown();
bool IsShiftDown();
// Empty where the program has no screen, or for a blank name when there is no private temporary folder.
QString SaveScreenshot(const QString &fileName = QString());
