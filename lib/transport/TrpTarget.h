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
// The field names of a data set, in upper case as data sets present them ("GRÖßE").
QStringList targetColumns(const TDataSet &DataSet);
// The columns of the table that an import writes, named as the catalogue names them ("größe", "Maß"): the generated
// ones, which the server computes and refuses to take, stay out. Raises EOraError.
QStringList writableColumns(TOraSession &Session, const QString &Table);
// The column of Columns (as the catalogue names them) that a name of a file or data set means: the first that differs
// from it at most in case, character by character as the data sets compare names ("GRÖßE" is "größe", "GRÖSSE" is
// not); blank when none.
QString catalogueColumn(const QStringList &Columns, const QString &Name);
// Binds the values of a checked condition as :TRP_W1, :TRP_W2, ...
void bindConditionValues(TParams &Params, const QVariantList &Values);
// Marks the rows of the condition deleted (deleted = -2, the date and the session's user), every row when the
// condition is empty. Raises EOraError.
void softDeleteRows(
    TOraSession &Session, const TrpStatement &Statement, const QString &Condition, const QVariantList &Values);
