#pragma once

// The table a block is imported into. Only an ordinary table of the database's own schemas takes a block: the
// catalogue and the compatibility schemas never do, whatever a file names.

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class TClientDataSet;
class TDataSet;
class TOraSession;
class TParams;
class TrpStatement;

// An empty data set with the table's columns and one row to read records into; none, with Error set, for a table
// that cannot take a block.
std::unique_ptr<TClientDataSet> openTargetStructure(TOraSession &Session, const QString &Table, QString &Error);
// The columns of a table that a block's sub-select may read (upper case); none for a table that cannot take a
// block. Raises EOraError.
QStringList transportableColumns(TOraSession &Session, const QString &Table);
// The field names of a data set, in upper case as data sets present them.
QStringList targetColumns(const TDataSet &DataSet);
// The columns of the table's structure that an import writes (upper case): the generated ones, which the server
// computes and refuses to take, stay out. Raises EOraError.
QStringList writableColumns(TOraSession &Session, const TDataSet &Structure, const QString &Table);
// Binds the values of a checked condition as :TRP_W1, :TRP_W2, ...
void bindConditionValues(TParams &Params, const QVariantList &Values);
// Marks the rows of the condition deleted (deleted = -2, the date and the session's user), every row when the
// condition is empty. Raises EOraError.
void softDeleteRows(
    TOraSession &Session, const TrpStatement &Statement, const QString &Condition, const QVariantList &Values);
