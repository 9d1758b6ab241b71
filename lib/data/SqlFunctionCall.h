#pragma once

// A function call found in an SQL text by the function's name.

#include <QString>

// Finds FunctionName as a whole word outside quotes and reads its call up to the matching ")"; brackets inside
// literals do not count. Whole is the call from the name through the ")", Args what stands between the brackets,
// trimmed. The result is the 1-based position of the closing ")", 0 when there is no complete call.
int sql_function_args(const QString &Text, const QString &FunctionName, QString &Whole, QString &Args);
