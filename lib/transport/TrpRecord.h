#pragma once

// One record of a transport block: written from a data set's current record, read into one.

#include <QString>
#include <QStringList>

class TDataSet;
class TField;
class TovkTextProtokoll;
class TTRP_Reader;
class TTRP_Writer;

// Writes fields 0 to LastFieldIndex of the current record; false at the end of the data set and after an error
// (reported, the record possibly written in part). Counts the record in the protocol when one is given.
bool TransportExportRecord(TDataSet *DataSet, int LastFieldIndex, TTRP_Writer &Writer, TovkTextProtokoll *Protocol);
// The same with the error in Error instead of shown. A text value that a block without UTF-8 cannot carry is an
// error naming the field, never a "?".
bool TransportExportRecord(
    TDataSet *DataSet, int LastFieldIndex, TTRP_Writer &Writer, TovkTextProtokoll *Protocol, QString &Error);

// Reads the next record of the block into the current record, which the caller has appended or put into edit mode.
// FieldNames is the block's field list (";"); values of excluded fields and of fields the data set lacks are
// skipped. ErrorText is empty on success, else the reader's error and the field's position. A text that a field
// cannot take raises.
void TransportReadRecord(
    TDataSet *DataSet, const QString &FieldNames, const QStringList &Excluded, QString &ErrorText, TTRP_Reader &Reader);
// The same with the field list resolved once per block: Names split at ";", Fields from TransportRecordFields.
void TransportReadRecord(TDataSet *DataSet, const QStringList &Names, const QList<TField *> &Fields, QString &ErrorText,
    TTRP_Reader &Reader);
// The data set's field of each name, none for an excluded name or one the data set lacks.
QList<TField *> TransportRecordFields(TDataSet *DataSet, const QStringList &Names, const QStringList &Excluded);

// The pieces of TransportReadRecord, for readers that resolve the field list once per block.
// The text a text field takes from a value's bytes; empty with Error set when the bytes are not valid in the block's
// encoding or the text holds a zero character (the database would cut it there).
QString TransportFieldText(const QByteArray &Bytes, bool Utf8, QString &Error);
// Byte data, which travels as one character per byte rather than as text.
bool TransportFieldIsByteText(const TField *Field);
// Reads the next value into Field; Refused says what is wrong with a value that would arrive altered.
void TransportReadField(TDataSet *DataSet, TField *Field, TTRP_Reader &Reader, QString &Refused);
// The record's error for field Index of Count: the refused value, else the reader's error; empty when neither.
// A value that could not be read leaves the rest of the record unplaced.
QString TransportFieldError(
    const QString &Name, const QString &Refused, const TTRP_Reader &Reader, qsizetype Index, qsizetype Count);
