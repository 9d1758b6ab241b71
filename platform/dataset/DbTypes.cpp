/*
 * Gives a field type its name and tells which groups it belongs to. The groups overlap: ftMemo is
 * both a blob and a text type, ftSmallint both integer and numeric, while ftUnknown and ftCursor
 * are in none. The tests depend on the argument alone, but the name table also depends on the
 * order of the enumeration.
 */
#include "platform/dataset/DbTypes.h"

QString fieldTypeName(TFieldType type)
{
    // Indexed by the enumerator's value, so the entries must stay in the order of TFieldType:
    // ftInteger is 3 and picks "Integer". A type inserted into the enumeration needs its name at
    // the same place here.
    static const char *const names[] = {
        "Unknown",
        "String",
        "Smallint",
        "Integer",
        "Word",
        "Boolean",
        "Float",
        "Currency",
        "BCD",
        "Date",
        "Time",
        "DateTime",
        "Bytes",
        "VarBytes",
        "AutoInc",
        "Blob",
        "Memo",
        "Graphic",
        "FmtMemo",
        "ParadoxOle",
        "DBaseOle",
        "TypedBinary",
        "Cursor",
        "FixedChar",
        "WideString",
        "Largeint",
        "OraBlob",
        "OraClob",
        "Guid",
        "FMTBcd",
        "FixedWideChar",
        "WideMemo",
    };
    return QString::fromLatin1(names[int(type)]);
}

bool isBlobType(TFieldType type)
{
    // Narrower than the text and binary groups together: ftGraphic and ftFmtMemo give false here.
    switch (type) {
    case TFieldType::ftBlob:
    case TFieldType::ftMemo:
    case TFieldType::ftOraBlob:
    case TFieldType::ftOraClob:
    case TFieldType::ftWideMemo:
        return true;
    default:
        return false;
    }
}

bool isStringType(TFieldType type)
{
    // ftFixedChar and ftGuid hold text but do not count as strings here; isTextFieldType accepts
    // them.
    return type == TFieldType::ftString || type == TFieldType::ftWideString;
}

bool isIntegerType(TFieldType type)
{
    switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
        return true;
    default:
        return false;
    }
}

bool isNumericType(TFieldType type)
{
    // Does not contain the whole integer group: ftAutoInc and ftLargeint give false, and so do
    // ftCurrency and ftBCD. Covering these as well takes isIntegerType and isFloatFieldType
    // together.
    switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftFloat:
        return true;
    default:
        return false;
    }
}

bool isDateTimeType(TFieldType type)
{
    return type == TFieldType::ftDate || type == TFieldType::ftTime || type == TFieldType::ftDateTime;
}

bool isFloatFieldType(TFieldType type)
{
    return type == TFieldType::ftFloat || type == TFieldType::ftCurrency || type == TFieldType::ftBCD
        || type == TFieldType::ftFMTBcd;
}

bool isTextFieldType(TFieldType type)
{
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftWideString:
    case TFieldType::ftFixedWideChar:
    case TFieldType::ftGuid:
    case TFieldType::ftMemo:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftWideMemo:
    case TFieldType::ftOraClob:
        return true;
    default:
        return false;
    }
}

bool isBinaryFieldType(TFieldType type)
{
    // Shares no type with isTextFieldType; of the large objects, ftOraBlob belongs here and
    // ftOraClob there.
    switch (type) {
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes:
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftParadoxOle:
    case TFieldType::ftDBaseOle:
    case TFieldType::ftTypedBinary:
    case TFieldType::ftOraBlob:
        return true;
    default:
        return false;
    }
}
