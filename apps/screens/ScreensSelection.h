#pragma once

// Entries of the windows of the selection floor.

class ScreenShot;

void screenMatchDialog(ScreenShot &Shot);
void screenLoginDialog(ScreenShot &Shot);
void screenLoginNewDialog(ScreenShot &Shot);
