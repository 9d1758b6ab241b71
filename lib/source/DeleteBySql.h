#pragma once

// Deleting the rows that a select returns, in chunks, through the data source's client data set and its saving,
// so that the provider's update stamping and the error handling of the saving apply to every row.

#include <QString>

class TovkDatasource;

// Rows per round.
inline constexpr int DeleteChunkRows = 100;

// The select is sent as written (its literals keep their case), limited to DeleteChunkRows rows a round. True once
// a round finds no row; false for a blank statement, a failed request, or when rows remain after the expected
// rounds plus two. A failed saving is shown and the rounds go on.
bool DeleteAllBySql(TovkDatasource *DataSource, const QString &SQL);
