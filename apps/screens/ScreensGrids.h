#pragma once

// Entries of the windows of the grids' floor.

class ScreenShot;

void screenDataGrid(ScreenShot &Shot);
void screenGridOptions(ScreenShot &Shot);
// The export dialog as the grid's export command opens it.
void screenExportDialog(ScreenShot &Shot);
