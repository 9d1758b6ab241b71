#pragma once

// A grid's view kept in an ini file of its own, under the grid's name: the view and column sections of a layout
// (GridLayout.h), without its "ovkOptions". Other sections of the file stay as they are.

#include <QString>

class TovkDBGrid;

void loadGridViewFromIniFile(TovkDBGrid &Grid, const QString &FileName);
// Replaces the grid's sections in the file; a file that cannot be written warns.
void saveGridViewToIniFile(TovkDBGrid &Grid, const QString &FileName);
// Erases the grid's own sections: its view section and its column sections, and those of the older format ("\"
// + form name + "_" + grid name and the sections below it); another grid's sections stay, whatever its name begins
// with. Nothing for a grid without a form.
void deleteGridIniSettings(const TovkDBGrid &Grid, const QString &FileName);
