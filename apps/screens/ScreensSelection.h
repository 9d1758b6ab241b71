#pragma once

// Entries of the windows of the selection floor.

class ScreenShot;

void screenMatchDialog(ScreenShot &Shot);
