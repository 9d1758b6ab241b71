#pragma once

#include "platform/dataset/DbTypes.h"

#include <QString>

// The field type of a database column, from PostgreSQL's name of its type (format_type without
// modifiers, e.g. "character varying", "varchar2", "numeric", "timestamp without time zone").
struct OraColumnType {
    TFieldType type = TFieldType::ftUnknown;
    int size = 0;
};

// precision and scale are -1 when the type has none; length is the declared character length or -1.
OraColumnType oraColumnType(
    const QString &typeName, int length, int precision, int scale, bool useUnicode, bool clobAsWideMemo);
