#pragma once

// The program tavek-screens: logs on to a database with a connection file and renders every window of the screen
// list into one PNG each, with the gallery page beside them.
//
//     tavek-screens --connection FILE DIR
//
// The windows speak German and use a host of their own whose settings live in a temporary folder, so that the
// user's settings stay untouched. Meant for the offscreen platform: modal windows are closed once they are taken.

#include <QStringList>

class QTextStream;

enum ScreensExit { ScreensExitOk = 0, ScreensExitMissing = 1, ScreensExitUsage = 2, ScreensExitNoSession = 3 };

// Runs the program with its arguments (the program name first); the application object must exist.
int runScreens(const QStringList &Arguments, QTextStream &Err);
