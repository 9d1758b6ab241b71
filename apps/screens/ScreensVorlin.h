#pragma once

// Entries of the windows of the import plug-in.

class ScreenShot;

void screenDistrictDialog(ScreenShot &Shot);
