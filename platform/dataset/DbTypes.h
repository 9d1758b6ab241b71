#pragma once

#include <QString>

// Field and parameter data types of the data-set family.
enum class TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftOraBlob,
    ftOraClob,
    ftGuid,
    ftFMTBcd,
    ftFixedWideChar,
    ftWideMemo,
};

// The type's name as the class library prints it ("String", "Integer", "WideMemo", ...).
QString fieldTypeName(TFieldType type);

bool isBlobType(TFieldType type);
bool isStringType(TFieldType type);
bool isIntegerType(TFieldType type);
bool isNumericType(TFieldType type);
bool isDateTimeType(TFieldType type);
// Types whose values are texts (strings, fixed chars, memos, CLOBs, GUIDs) and bytes (bytes, blobs, graphics).
bool isTextFieldType(TFieldType type);
bool isBinaryFieldType(TFieldType type);
// Types whose values are doubles: floats, currency and the decimal types.
bool isFloatFieldType(TFieldType type);
