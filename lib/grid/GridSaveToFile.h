#pragma once

// Saving what a grid shows into a file, through ReplaceFileByWriter (FileReplace.h).

#include "lib/files/FileReplace.h"
#include "lib/grid/GridExportSource.h"

#include <QString>

// The grid's save2File: types 0, 1 and 2 are xlsx, HTML and XML; another type shows "<Owner>.save2File -
// unbekannter Ausgabetyp : <type>" and gives -2. Owner is the saving control's class name. BlankedCharacters, when
// given, gets the number of characters an XML file carries as blanks (GridExportWriter.h).
int GridSave2File(const GridExportSource &source, const QString &fileName, int type, const QString &owner,
    int *blankedCharacters = nullptr);
