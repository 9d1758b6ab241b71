#pragma once

// Entries of the windows of the forms' floor.

class ScreenShot;

void screenStandardForm(ScreenShot &Shot);
void screenInfoDialog(ScreenShot &Shot);
void screenDataForm(ScreenShot &Shot);
