#pragma once

// The table a block is imported into. Only an ordinary table of the database's own schemas takes a block: the
// catalogue and the compatibility schemas never do, whatever a file names.

#include <QString>
#include <QStringList>

#include <memory>

class TClientDataSet;
class TDataSet;
class TOraSession;

// An empty data set with the table's columns and one row to read records into; none, with Error set, for a table
// that cannot take a block.
std::unique_ptr<TClientDataSet> openTargetStructure(TOraSession &Session, const QString &Table, QString &Error);
// The field names of a data set, in upper case as data sets present them.
QStringList targetColumns(const TDataSet &DataSet);
