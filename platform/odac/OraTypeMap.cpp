/*
 * Chooses the dataset field type and size for a column from its PostgreSQL type name. Names are
 * compared exactly and in lower case, apart from a prefix test for timestamps. Length decides
 * between a sized string and a CLOB, precision and scale pick the number type, and the two flags
 * switch to the wide variants.
 */
#include "platform/odac/OraTypeMap.h"

namespace {

bool isCharacterType(const QString &t)
{
    return t == QLatin1String("character varying") || t == QLatin1String("varchar") || t == QLatin1String("varchar2")
        || t == QLatin1String("nvarchar2");
}

// Unbounded texts: a table column declared text (or the clob domain) is Oracle's CLOB.
OraColumnType clobType(bool useUnicode, bool clobAsWideMemo)
{
    // The wide memo needs both flags; with just one of them set the column stays an Oracle CLOB.
    return { useUnicode && clobAsWideMemo ? TFieldType::ftWideMemo : TFieldType::ftOraClob, 0 };
}

OraColumnType numericType(int precision, int scale)
{
    // A numeric without declared precision may hold fractions, so it reads as a float, like one
    // with a scale.
    if (scale != 0 || precision < 0)
        return { TFieldType::ftFloat, 0 };
    if (precision <= 10)
        return { TFieldType::ftInteger, 0 };
    // 18 digits fit in 64 bits; numeric(19,0) could exceed them and falls through to the float.
    if (precision <= 18)
        return { TFieldType::ftLargeint, 0 };
    return { TFieldType::ftFloat, 0 };
}

} // namespace

OraColumnType oraColumnType(
    const QString &t, int length, int precision, int scale, bool useUnicode, bool clobAsWideMemo)
{
    const TFieldType stringType = useUnicode ? TFieldType::ftWideString : TFieldType::ftString;
    // varchar(20) gives a string of size 20; a varchar without a length (-1) is unbounded and
    // becomes a CLOB.
    if (isCharacterType(t))
        return length > 0 ? OraColumnType { stringType, length } : clobType(useUnicode, clobAsWideMemo);
    if (t == QLatin1String("text") || t == QLatin1String("clob"))
        return clobType(useUnicode, clobAsWideMemo);
    if (t == QLatin1String("character") || t == QLatin1String("bpchar"))
        return { useUnicode ? TFieldType::ftFixedWideChar : TFieldType::ftFixedChar, std::max(length, 1) };
    if (t == QLatin1String("bytea") || t == QLatin1String("blob"))
        return { TFieldType::ftOraBlob, 0 };
    if (t == QLatin1String("smallint"))
        return { TFieldType::ftSmallint, 0 };
    if (t == QLatin1String("integer"))
        return { TFieldType::ftInteger, 0 };
    if (t == QLatin1String("bigint"))
        return { TFieldType::ftLargeint, 0 };
    if (t == QLatin1String("numeric") || t == QLatin1String("number"))
        return numericType(precision, scale);
    if (t == QLatin1String("real") || t == QLatin1String("double precision"))
        return { TFieldType::ftFloat, 0 };
    // The prefix covers timestamps with and without time zone. A date gets the same type, as
    // Oracle's DATE carries a time of day.
    if (t.startsWith(QLatin1String("timestamp")) || t == QLatin1String("date"))
        return { TFieldType::ftDateTime, 0 };
    if (t == QLatin1String("boolean"))
        return { TFieldType::ftBoolean, 0 };
    // Anything else (expressions of unknown type) reads as a text as Oracle's VARCHAR2 would.
    return { stringType, 4000 };
}
