#pragma once

// The replication as the transport dialog drives it: the main table and key of a replication definition, and the
// rows of one object (its main row by key, or all rows of a data source) written as blocks into the run's file
// series. Definitions with dependent tables are refused here: their rows would be left out without a word.

#include "lib/transport/TrpFormat.h"

#include <QString>

class TovkCustomConnection;
class TovkDatasource;
class TrpFileSeries;

class TransieReplica {
public:
    // False with GloError set (and the reason shown) for a definition without a usable first entry or with
    // dependent entries.
    bool init(TovkCustomConnection *Connection, const QString &TableDef);
    bool valid() const { return !sMainTable.isEmpty(); }

    // Rows given: all their rows (a data set borrowed or a statement run); else the main row whose key is
    // KeyValue. False with GloError set.
    bool exportRows(TovkDatasource *Rows, const QString &KeyValue, const TTRP_Options &Options, TrpFileSeries &Series,
        bool bLast, const QString &ExportName);

    QString sTransReplicaDef;
    QString sMainTable;
    QString sMainPrimKey;

private:
    TovkCustomConnection *m_connection = nullptr;
};

// The definition of a table without one of its own: the table with its key alone.
QString transieDefaultDef(const QString &Table, const QString &Key);
// The key value as it stands in a statement: a number for a sid key, else a quoted text.
QString transieKeyLiteral(const QString &KeyField, const QString &Value);
