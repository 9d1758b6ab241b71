#pragma once

// Field setters that write only values that change, so that an unchanged record does not enter the change log.

#include <QString>
#include <QVariant>

class TDataSet;
class TField;

// False for no field, an automatic-increment, calculated, lookup or read-only field and, with NotNullOnly, a null
// field; otherwise whether the field's text and Value's text differ.
bool field_value_differs(const TField *Field, const QVariant &Value, bool NotNullOnly);
// Puts the data set into edit mode and assigns Value when it differs; always true.
bool set_field_value(TDataSet *DataSet, const QString &FieldName, const QVariant &Value, bool NotNullOnly);
// Assigns Text when it differs: to a blob or memo field as its string, to a date or time field as the date-time
// it gives ("d.m.y[ h[:n[:s]]]", blank: empty; before 31.12.1920: 31.12.1920), to others through the
// field's text conversion. Raises EConvertError for a date text that cannot be read. Always true.
bool set_field_text(TField *Field, const QString &Text);
// Appends the upper-cased names of all fields, each followed by ";", and drops the last ";".
void field_names_list(const TDataSet *DataSet, QString &Text);
