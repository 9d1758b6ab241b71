#pragma once

// The number of rows a select gives, read by one count query: the select list becomes " count(*) as Anzahl " and
// the order-by part goes.

#include <QString>

class TovkCustomConnection;
class TParams;

// Direct: run as the already preprocessed main SQL of a forward-only direct query; otherwise as a data request
// ("Anzahl holen"). 0 when the count cannot be read. StandardFilters is taken for the standard-field switches.
// Params: the values of the statement's bind parameters, so that the count sees the rows the statement sees.
int GetSqlRecordCount(TovkCustomConnection *Connection, const QString &SQL, bool StandardFilters, bool Direct,
    const TParams *Params = nullptr);
