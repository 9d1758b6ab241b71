#pragma once

// The label of a grid's leading ID column.

class TDataSource;

// A visible first field named "ID" (trimmed, case ignored) whose label is blank or "ID" in the same comparison
// gets the label "id"; every other data set is left alone.
void AdjustIdFieldLabel(const TDataSource *DataSource);
