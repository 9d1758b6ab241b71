#pragma once

#include "platform/dataset/DbTypes.h"

#include <QString>

// A result column as the data sets see it.
struct OraFieldDesc {
    QString name; // upper case; a repeated name gets "_1", "_2", ...
    TFieldType type = TFieldType::ftUnknown;
    int size = 0;
    unsigned tableOid = 0; // the table the column comes from, 0 for an expression
    QString columnName; // its name in that table (not the alias)
};
