#pragma once

// A grid's view kept in an ini file of its own, under the grid's name: the view and column sections of a layout
// (GridLayout.h), without its "ovkOptions". Other sections of the file stay as they are.

#include <QString>

class TovkDBGrid;

void loadGridViewFromIniFile(TovkDBGrid &Grid, const QString &FileName);
// Replaces the grid's sections in the file; a file that cannot be written warns.
void saveGridViewToIniFile(TovkDBGrid &Grid, const QString &FileName);
// Erases every section beginning with "\" + form name + "_" + grid name or with form name + "." + grid name;
// nothing for a grid without a form.
void deleteGridIniSettings(const TovkDBGrid &Grid, const QString &FileName);
