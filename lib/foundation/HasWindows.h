#pragma once

// True where the program runs with widgets: only then may it open a window or ask the user.
bool HasWindows();
