#pragma once

// Date literals and conditions for the framework's SQL: dates in the German form the database reads
// ("dd.mm.yyyy", DateStyle DMY), date ranges of a column, and a column compared with a field's value through a
// bind parameter.

#include "platform/core/DateTimeValue.h"

#include <QString>

class TField;
class TovkCustomConnection;

// "dd.mm.yyyy", in single quotes with Quote.
QString DateStr(TovkCustomConnection *Connection, bool Quote, TDateTime Date);
// "dd.mm.yyyy hh:nn:ss", the date alone at exactly midnight; in single quotes with Quote.
QString DateTimeStrSql(TovkCustomConnection *Connection, bool Quote, TDateTime DateTime);

// Field between From and To (0: no bound). A bound with a time part compares with the date-time; a To without one
// takes the whole day. Both: " (lower) and (upper) "; one: that condition; none: empty. Raises EovkException when
// Field is no identifier.
QString DateRangeCondition(
    TovkCustomConnection *Connection, const QString &Field, bool SQLServer, TDateTime From, TDateTime To);

// The field's name compared with the placeholder of the same name (characters a placeholder cannot hold become
// "_"), Value receiving the field's value to bind. Empty for no field; raises EovkException for a field name that
// is no identifier.
QString FieldValueCondition(const TField *Field, QString &Value);
