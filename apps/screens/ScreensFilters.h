#pragma once

// Entries of the windows of the filters' floor.

class ScreenShot;

void screenTimeSpanDialog(ScreenShot &Shot);
void screenFilterDialog(ScreenShot &Shot);
// The compare, date and match frames of the filter dialog, one under the other.
void screenFilterFrames(ScreenShot &Shot);
