#pragma once

// The hints of a processing kept in a notice's ERROR_MESSAGE: one block headed "Hinweise:" that each processing
// replaces, below whatever else the notice says.

#include <QString>

// The stored text with Text as its hints block; Stored unchanged when Text is blank.
QString withHints(const QString &Stored, const QString &Text);
