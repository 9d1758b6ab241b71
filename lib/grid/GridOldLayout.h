#pragma once

// Layout texts of the older format: the ini text "[\<path>]" for the grid, "[\<path>\Band\Band<n>]" for its band
// and "[\<path>\Columns\<path>_Col_<field>]" per column, sections ended by an empty line. What can be read is
// applied line by line; a section header that cannot be read stops there, keeping what was applied.

#include <QString>
#include <QStringList>

class TovkDBGrid;

void applyOldGridLayout(TovkDBGrid &Grid, const QStringList &Lines, const QString &Path);
