#pragma once

// The keys of the staging tables as the import reads them from its rows.

#include <QString>

class TovkDatasource;

// The key in Field of the current row as it is stored. Text fields read a lone CR or LF as CR LF, which names no row
// or another one; an id of the staging tables comes from outside and may hold either.
QString stagedKey(const TovkDatasource *Row, const QString &Field);
