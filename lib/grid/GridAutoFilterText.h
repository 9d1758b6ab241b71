#pragma once

// The criteria of a grid's auto filter as the text after "Hex:" in an auto-filter text: a versioned record of our
// own (per column its field and the allowed display texts) in UTF-8, as hexadecimal digits. Columns are named by
// their fields, so criteria survive columns that moved, came or went.

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class TovkDBGrid;

// "Hex:" and the digits of the grid's column filters.
QString autoFilterCriteriaText(const TovkDBGrid &Grid);
// The column filters of the text by model column; nothing, with an internal warning, for a text that cannot be
// decoded. A field the grid lacks is left out with a warning.
std::optional<QMap<int, QStringList>> autoFilterCriteriaOf(const TovkDBGrid &Grid, const QString &Text);
