#pragma once

// The grid's summaries in the column sections of a layout. A footer item stands in the section of its column as
// "FooterSummary<n>" (kind) and "FooterSummaryFormat<n>", n its place in the footer. A group item stands in the
// section of its group column as "GroupSummary<n>", "GroupSummaryField<n>" (the field summed) and
// "GroupSummaryFormat<n>". An item whose kind or field cannot be read is left out.

#include <QStringList>

class TCustomIniFile;
class TovkDBGrid;

// ColumnSections: the section of each model column, empty for a column that has none.
void storeGridSummaries(const TovkDBGrid &Grid, const QStringList &ColumnSections, TCustomIniFile &Ini);
// Replaces the grid's footer and group items by those of the layout.
void restoreGridSummaries(TovkDBGrid &Grid, const QStringList &ColumnSections, const TCustomIniFile &Ini);
