#pragma once

// clob2str(x[, ...]) in a statement: a large text read as a plain text column, in the form of the connection.

#include <QString>

class TovkCustomConnection;

// Every clob2str call replaced, first occurrence first, by the connection's conversion of its first argument.
QString strReplaceClob2Str(TovkCustomConnection *Connection, QString &SQL);
// The text up to the first comma outside brackets and quotes, trimmed.
QString firstCallArgument(const QString &Args);
