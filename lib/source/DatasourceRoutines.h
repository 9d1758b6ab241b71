#pragma once

// The routines behind the data source's record helpers, usable on any data set: field kinds, the reset of a data
// set, locating a row by one field, copying field values between rows, and search and replace in a field.

#include "platform/dataset/DbTypes.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class TDataSet;
class TDataSource;
class TField;

// A data set is attached and open.
bool IsDataSourceActive(const TDataSource *DataSource);

// Field kinds; false without a field.
bool IsBlobField(const TField *Field);
bool IsStringField(const TField *Field);
bool IsIntegerField(const TField *Field);
bool IsNumericField(const TField *Field);
bool IsDateTimeField(const TField *Field);
bool IsDateTimeType(TFieldType DataType);

// Pending edits cancelled, an open client data set emptied (an open direct query also drops its cached updates),
// filter and client index cleared, with RemoveFields the field objects removed. Nothing without a data set.
void ResetDataset(TDataSet *DataSet, bool RemoveFields);

// Moves to the row whose field holds Value (without case); true at once when the current row holds it. A null or
// blank value gives false; a missing or closed data set, a blank or unknown field name raise.
bool FieldLocate(TDataSet *DataSet, const QString &FieldName, const QVariant &Value);
// The same by text: the current row's trimmed text compared exactly; a number field searched with a text that is
// no number looks for "-1" after a warning.
bool FieldLocate(TDataSet *DataSet, const QString &FieldName, const QString &Text);

// The current row's field names and values, by field position; fields whose names stand as whole words in
// Excluded are left empty.
void GetFieldValues(const TDataSet *DataSet, QStringList &Names, QVariantList &Values, const QString &Excluded = {});
// Writes each value into the field of that name when the field exists, is a writable data field other than an
// auto-increment one and its text differs; the data set goes into edit state before a write.
void SetFieldValues(TDataSet *DataSet, const QStringList &Names, const QVariantList &Values);
// The current row of Source into Dest (appended first with Append), every field but those of the ";"-list
// NoCopyFields, by the write rule of SetFieldValues; with Post the row is posted. True.
bool CopyRecordFields(TDataSet *Source, TDataSet *Dest, bool Append, const QString &NoCopyFields, bool Post);

// Searches the field's text from the current row (the next one with FromNext) for the pattern (with its compare
// mode); stops on the first match, or with Replace replaces the bare pattern (without case) in every matching
// row. True when a row matched; otherwise the position is kept.
bool FindInField(TDataSource *DataSource, const QString &FieldName, const QString &Pattern, const QString &Replacement,
    bool Replace, bool FromNext, bool IgnoreCase);
