#pragma once

// Entries of the windows of the filters' floor.

class ScreenShot;

void screenTimeSpanDialog(ScreenShot &Shot);
