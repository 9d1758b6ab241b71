/*
 * Gives each field class its data type and tells for which fields a reader may take the stored
 * value without asking the field for its text. The constructors run from base to derived, so the
 * type set last, by the most derived class, is the one that stays. Both checks look at the exact
 * class, the field kind and the data type together.
 */
#include "platform/dataset/StdFields.h"

#include <typeinfo>

TStringField::TStringField(QObject *Owner)
    : TField(Owner)
{
    setDataType(TFieldType::ftString);
}

TWideStringField::TWideStringField(QObject *Owner)
    : TStringField(Owner)
{
    setDataType(TFieldType::ftWideString);
}

TGuidField::TGuidField(QObject *Owner)
    : TStringField(Owner)
{
    setDataType(TFieldType::ftGuid);
    // GetDefaultWidth() of the base takes a size above 0 as the width, so this replaces its
    // fallback of 20.
    setSize(38);
}

bool ShowsTextValueAsIs(const TField &Field)
{
    // The exact class by its type: a subclass without Q_OBJECT of its own would pass a check of its meta object.
    const std::type_info &kind = typeid(Field);
    // typeid of a reference to a polymorphic object gives its real class, so a class derived from
    // one of these three compares unequal.
    const bool plain = kind == typeid(TStringField) || kind == typeid(TWideStringField) || kind == typeid(TGuidField);
    return plain && Field.FieldKind() == TFieldKind::fkData && isTextFieldType(Field.DataType());
}

bool ShowsEveryDate(const TField &Field)
{
    const std::type_info &kind = typeid(Field);
    // TTimeField derives from TDateTimeField but is a class of its own here, so it does not pass.
    const bool plain = kind == typeid(TDateTimeField) || kind == typeid(TDateField);
    const TFieldType type = Field.DataType();
    return plain && Field.FieldKind() == TFieldKind::fkData
        && (type == TFieldType::ftDateTime || type == TFieldType::ftDate);
}

TIntegerField::TIntegerField(QObject *Owner)
    : TNumericField(Owner)
{
    setDataType(TFieldType::ftInteger);
}

TSmallintField::TSmallintField(QObject *Owner)
    : TIntegerField(Owner)
{
    setDataType(TFieldType::ftSmallint);
}

TWordField::TWordField(QObject *Owner)
    : TIntegerField(Owner)
{
    setDataType(TFieldType::ftWord);
}

TAutoIncField::TAutoIncField(QObject *Owner)
    : TIntegerField(Owner)
{
    setDataType(TFieldType::ftAutoInc);
}

TLargeintField::TLargeintField(QObject *Owner)
    : TNumericField(Owner)
{
    setDataType(TFieldType::ftLargeint);
}

TFloatField::TFloatField(QObject *Owner)
    : TNumericField(Owner)
{
    setDataType(TFieldType::ftFloat);
}

// The base constructor has set ftFloat by the time the body runs; ftCurrency then replaces it.
TCurrencyField::TCurrencyField(QObject *Owner)
    : TFloatField(Owner)
{
    setDataType(TFieldType::ftCurrency);
}

TBCDField::TBCDField(QObject *Owner)
    : TNumericField(Owner)
{
    setDataType(TFieldType::ftBCD);
}

TFMTBCDField::TFMTBCDField(QObject *Owner)
    : TNumericField(Owner)
{
    setDataType(TFieldType::ftFMTBcd);
}

TBooleanField::TBooleanField(QObject *Owner)
    : TField(Owner)
{
    setDataType(TFieldType::ftBoolean);
}

TDateTimeField::TDateTimeField(QObject *Owner)
    : TField(Owner)
{
    setDataType(TFieldType::ftDateTime);
}

TDateField::TDateField(QObject *Owner)
    : TDateTimeField(Owner)
{
    setDataType(TFieldType::ftDate);
}

TTimeField::TTimeField(QObject *Owner)
    : TDateTimeField(Owner)
{
    setDataType(TFieldType::ftTime);
}
