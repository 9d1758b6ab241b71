#pragma once

// Reading the Oracle number and the message line out of an error text ("ORA-nnnnn: text" LF ...), as the database
// layer words every server error. The number comes from the SQLSTATE there; here it is only read back.

#include <QString>

// The number after the first "ORA-" up to the next ":"; 99 without "ORA-", without ":" after it or without a
// number between them.
int ora_error_code(const QString &Message);
// From behind that ":" up to the first line feed after it, untrimmed; empty without "ORA-", ":" or line feed.
QString ora_error_text(const QString &Message);
// ORA-04068 or ORA-04061: the server dropped the state of a package the session used; the statement will run
// when sent again.
bool is_package_state_error(const QString &Message);
