#pragma once

// Entries of the windows of the editors' floor.

class ScreenShot;

void screenTextEditor(ScreenShot &Shot);
void screenTextBlockCatalogue(ScreenShot &Shot);
// The text editor in its SQL mode, with the source editor.
void screenSourceEditor(ScreenShot &Shot);
