#pragma once

#include "platform/dataset/Field.h"

// The field classes for texts, numbers, booleans and dates. Texts print in German forms (see FieldValue.h).

class TStringField : public TField {
    Q_OBJECT
public:
    explicit TStringField(QObject *Owner = nullptr);

protected:
    int GetDefaultWidth() const override { return Size() > 0 ? Size() : 20; }
};

class TWideStringField : public TStringField {
    Q_OBJECT
public:
    explicit TWideStringField(QObject *Owner = nullptr);
};

class TGuidField : public TStringField {
    Q_OBJECT
public:
    explicit TGuidField(QObject *Owner = nullptr);
};

// Whether the field's display text is its value as it is whenever that value is a text: a data field of a text
// type whose class is one of the three above exactly, since a subclass may form its text otherwise (line breaks,
// masks) and a lookup or calculated field's text is not its row's. Lets a reader of many cells read each once.
bool ShowsTextValueAsIs(const TField &Field);

class TNumericField : public TField {
    Q_OBJECT
public:
    using TField::TField;
};

class TIntegerField : public TNumericField {
    Q_OBJECT
public:
    explicit TIntegerField(QObject *Owner = nullptr);

protected:
    int GetDefaultWidth() const override { return 11; }
};

class TSmallintField : public TIntegerField {
    Q_OBJECT
public:
    explicit TSmallintField(QObject *Owner = nullptr);

protected:
    int GetDefaultWidth() const override { return 6; }
};

class TWordField : public TIntegerField {
    Q_OBJECT
public:
    explicit TWordField(QObject *Owner = nullptr);

protected:
    int GetDefaultWidth() const override { return 5; }
};

class TAutoIncField : public TIntegerField {
    Q_OBJECT
public:
    explicit TAutoIncField(QObject *Owner = nullptr);
};

class TLargeintField : public TNumericField {
    Q_OBJECT
public:
    explicit TLargeintField(QObject *Owner = nullptr);

protected:
    int GetDefaultWidth() const override { return 15; }
};

class TFloatField : public TNumericField {
    Q_OBJECT
public:
    explicit TFloatField(QObject *Owner = nullptr);
};

class TCurrencyField : public TFloatField {
    Q_OBJECT
public:
    explicit TCurrencyField(QObject *Owner = nullptr);
};

class TBCDField : public TNumericField {
    Q_OBJECT
public:
    explicit TBCDField(QObject *Owner = nullptr);
};

class TFMTBCDField : public TNumericField {
    Q_OBJECT
public:
    explicit TFMTBCDField(QObject *Owner = nullptr);
};

class TBooleanField : public TField {
    Q_OBJECT
public:
    explicit TBooleanField(QObject *Owner = nullptr);

protected:
    int GetDefaultWidth() const override { return 5; }
};

class TDateTimeField : public TField {
    Q_OBJECT
public:
    explicit TDateTimeField(QObject *Owner = nullptr);

protected:
    int GetDefaultWidth() const override { return 18; }
};

class TDateField : public TDateTimeField {
    Q_OBJECT
public:
    explicit TDateField(QObject *Owner = nullptr);

protected:
    int GetDefaultWidth() const override { return 10; }
};

// Whether the field shows a text for every valid date it holds: a data field of a date type whose class is the
// date-time or date class exactly, whose text is the date's German form, while a subclass may hide placeholder days.
bool ShowsEveryDate(const TField &Field);

class TTimeField : public TDateTimeField {
    Q_OBJECT
public:
    explicit TTimeField(QObject *Owner = nullptr);

protected:
    int GetDefaultWidth() const override { return 10; }
};
