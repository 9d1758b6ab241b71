#pragma once

// Entries of the windows of the editors' floor.

class ScreenShot;

void screenTextEditor(ScreenShot &Shot);
void screenTextBlockCatalogue(ScreenShot &Shot);
void screenInputDialog(ScreenShot &Shot);
void screenFileMatchMenu(ScreenShot &Shot);
// The transport dialog: for a clerk, for a maker in TRS mode, and opened for a batch file only.
void screenTransportDialog(ScreenShot &Shot);
void screenTransportDialogTrs(ScreenShot &Shot);
void screenTransportDialogBatch(ScreenShot &Shot);
// The text editor in its SQL mode, with the source editor.
void screenSourceEditor(ScreenShot &Shot);
