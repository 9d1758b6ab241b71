#pragma once

// Entries of the windows of the updater.

class ScreenShot;

void screenUpdateMain(ScreenShot &Shot);
void screenStructureUpdate(ScreenShot &Shot);
