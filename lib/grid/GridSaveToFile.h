#pragma once

// Saving what a grid shows into a file. The file is written to a temporary file beside the target, which replaces
// the target only once the writer succeeded (winReplaceFile.h): a failed write leaves an older file as it was, and
// the file keeps the older file's mode.

#include "lib/grid/GridExportSource.h"
#include "platform/win/winReplaceFile.h"

#include <QString>

// False for something at the name that a file cannot replace: a folder, or a file in a folder we may not change.
bool IsReplaceableFile(const QString &fileName);

// 0 when the target now holds what the writer wrote; -1 after showing the error (through the user-interaction
// service) when the target cannot be replaced or the writer failed.
int ReplaceFileByWriter(const QString &fileName, const FileWriter &writer);

// The grid's save2File: types 0, 1 and 2 are xlsx, HTML and XML; another type shows "<Owner>.save2File -
// unbekannter Ausgabetyp : <type>" and gives -2. Owner is the saving control's class name. BlankedCharacters, when
// given, gets the number of characters an XML file carries as blanks (GridExportWriter.h).
int GridSave2File(const GridExportSource &source, const QString &fileName, int type, const QString &owner,
    int *blankedCharacters = nullptr);
