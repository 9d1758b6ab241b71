#pragma once

// Internal warnings from units that sit below the message routines. They report here; the message routines
// install the handler that shows or logs the warning. Until then the warning goes to qWarning.

#include <QString>

using InternalWarningHandler = void (*)(const QString &text);

void reportInternalWarning(const QString &text);
// Installs the handler for the whole process and returns the previous one; nullptr restores the default.
InternalWarningHandler setInternalWarningHandler(InternalWarningHandler handler);
// Writes the warning to qWarning.
void defaultInternalWarningHandler(const QString &text);
