#pragma once

// Small routines on a connection: a new GUID as hex digits, the test for a table's fields, the update stamping
// switch, and soft deletion of rows by condition.

#include <QString>

class TovkCustomConnection;

// 32 hexadecimal digits without braces and hyphens.
QString new_guid_hex();
// The connection's TableFieldsExists when it is connected, else -2.
int table_fields_exist(TovkCustomConnection *Connection, const QString &Table, const QString &Fields);
// Switches the provider's update stamping when connected.
void set_record_init(TovkCustomConnection *Connection, bool Value);
// Marks the rows of Table under Condition deleted (deleted = -2, now, GloUserSID or -1) through the statement
// runner with commit; true when it counted no error. Condition is the caller's SQL. Raises EovkException for a
// table (with an optional alias) that is no identifier and a user key that is no number.
bool soft_delete(TovkCustomConnection *Connection, const QString &Table, const QString &Condition);
