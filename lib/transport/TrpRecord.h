#pragma once

// One record of a transport block: written from a data set's current record, read into one.

#include <QString>
#include <QStringList>

class TDataSet;
class TovkTextProtokoll;
class TTRP_Reader;
class TTRP_Writer;

// Writes fields 0 to LastFieldIndex of the current record; false at the end of the data set and after an error
// (reported, the record possibly written in part). Counts the record in the protocol when one is given.
bool TransportExportRecord(TDataSet *DataSet, int LastFieldIndex, TTRP_Writer &Writer, TovkTextProtokoll *Protocol);

// Reads the next record of the block into the current record, which the caller has appended or put into edit mode.
// FieldNames is the block's field list (";"); values of excluded fields and of fields the data set lacks are
// skipped. ErrorText is empty on success, else the reader's error and the field's position. A text that a field
// cannot take raises.
void TransportReadRecord(
    TDataSet *DataSet, const QString &FieldNames, const QStringList &Excluded, QString &ErrorText, TTRP_Reader &Reader);
