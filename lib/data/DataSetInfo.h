#pragma once

// Questions about a data set for status lines and checks: its record position as text, whether it has given
// fields, the names of its fields, and whether a field holds dates or times.

#include <QList>
#include <QString>

class TDataSet;
class TDataSource;
class TField;

// "3/10 Sätze" at record 3 of 10; "3/ ? Sätze" while more records may come; "10 Sätze" without a current record;
// "" when the data set is closed.
QString RecordPosText(const TDataSet *DataSet);
// Whether a record count is final: not when records come in packets of PacketRecords (0 counts as such) and the
// count is a whole multiple of the packet size short of the end. A negative packet size fetches all at once.
bool recordCountIsFinal(int PacketRecords, int RecordCount, bool Eof);

// True for a date, time or date-time field; false without a field.
bool IsDateTypeField(const TField *Field);

// True when every item of the ";"-list (items trimmed) names a field of the data set, also for an empty list;
// false for a blank item or without a data set.
bool DatasetHasFields(const QString &FieldList, const TDataSet *Dataset);
// DatasetHasFields on the data source's data set; false without a data source.
bool DatasourceHasFields(const QString &FieldList, const TDataSource *Datasource);

// The field names joined by ";" in field order; empty for no fields.
QString FieldNamesText(const QList<TField *> &Fields);
