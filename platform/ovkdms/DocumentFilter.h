#pragma once

// The condition on vis_d0303 that selects the documents of a record.

#include <QString>

// The documents of the establishment ID (IsEstablishment) or of the record ID; MDFilter adds, for an
// establishment, the documents filed for it as a record; Restricted leaves out deleted documents. The ID is
// a value of the condition, quoted.
QString documentFilter(const QString &ID, bool IsEstablishment, bool MDFilter, bool Restricted);
