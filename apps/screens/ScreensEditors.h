#pragma once

// Entries of the windows of the editors' floor.

class ScreenShot;

void screenTextEditor(ScreenShot &Shot);
void screenTextBlockCatalogue(ScreenShot &Shot);
void screenInputDialog(ScreenShot &Shot);
void screenFileMatchMenu(ScreenShot &Shot);
