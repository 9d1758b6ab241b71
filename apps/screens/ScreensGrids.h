#pragma once

// Entries of the windows of the grids' floor.

class ScreenShot;
class TDataSet;

// A few establishments of a supervision office, as a list form shows them.
void fillEstablishments(TDataSet &Data);

void screenDataGrid(ScreenShot &Shot);
void screenGridOptions(ScreenShot &Shot);
// The export dialog as the grid's export command opens it.
void screenExportDialog(ScreenShot &Shot);
// The export dialog for a text file with its details, and the selection of its field separator.
void screenExportDetails(ScreenShot &Shot);
void screenExportPickList(ScreenShot &Shot);
