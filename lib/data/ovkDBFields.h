#pragma once

// The framework's field classes: one for each field class that the client data set makes, so that every field
// of a framework data set is of a framework class. String, wide string, integer, memo and wide memo fields carry
// change callbacks; the text classes read line breaks as CR LF; date fields hide placeholder dates.

#include "lib/foundation/ovkMethodEvent.h"
#include "platform/dataset/BlobFields.h"
#include "platform/dataset/StdFields.h"

#include <QList>
#include <QObject>
#include <QVariant>

// Every line break (CR, LF or CR LF) as CR LF.
QString normalizedLineBreaks(const QString &text);

// Called with the field and its current value.
using TFieldCallBack = TovkMethodEvent<QObject *, const QVariant &>;

// A data set that keeps the fields with change callbacks (the framework's client data set): a field registers
// there when it gets a callback. The fields know their data set only through this.
class IovkCallBackFieldList {
public:
    // Registers Field unless a field of exactly that name is registered.
    virtual void AddCallBackField(TField *Field) = 0;

protected:
    ~IovkCallBackFieldList() = default;
};

// The change callbacks of a field: run whenever its value is set and whenever the owning client data set
// scrolls, deletes a record or is told to run them.
class TovkFieldCallBacks {
public:
    TovkFieldCallBacks(const TovkFieldCallBacks &) = delete;
    TovkFieldCallBacks &operator=(const TovkFieldCallBacks &) = delete;

    // Entries in the order of addition; a removed entry stays as an empty one.
    const QList<TFieldCallBack> &CallBacks() const { return m_callBacks; }
    qint32 CallbackCount() const { return qint32(m_callBacks.size()); }

    // The same method may be added more than once; each addition is called. Registers the field with its
    // client data set.
    void AddFieldCallBack(const TFieldCallBack &FieldCallBack);
    // Empties every entry bound to the same method, on whatever object.
    void DeleteCallBack(const TFieldCallBack &FieldCallBack);
    void DoCallback();

protected:
    explicit TovkFieldCallBacks(TField *Field)
        : m_field(Field)
    {
    }
    virtual ~TovkFieldCallBacks() = default;
    // What the callbacks receive as value.
    virtual QVariant CallbackValue() const = 0;

private:
    TField *m_field;
    QList<TFieldCallBack> m_callBacks;
};

class TovkStringField : public TStringField, public TovkFieldCallBacks {
    Q_OBJECT
public:
    explicit TovkStringField(QObject *Owner = nullptr);

protected:
    QString GetAsString() const override;
    void Change() override;
    // The text as the ANSI code page holds it.
    QVariant CallbackValue() const override;
};

class TovkWideStringField : public TWideStringField, public TovkFieldCallBacks {
    Q_OBJECT
public:
    explicit TovkWideStringField(QObject *Owner = nullptr);

protected:
    QString GetAsString() const override;
    // Stores the text without trailing blanks and control characters.
    void SetAsString(const QString &Text) override;
    void Change() override;
    QVariant CallbackValue() const override;
};

class TovkSmallintField : public TSmallintField {
    Q_OBJECT
public:
    using TSmallintField::TSmallintField;
};

class TovkIntegerField : public TIntegerField, public TovkFieldCallBacks {
    Q_OBJECT
public:
    explicit TovkIntegerField(QObject *Owner = nullptr);

protected:
    void Change() override;
    QVariant CallbackValue() const override;
};

class TovkMemoField : public TMemoField, public TovkFieldCallBacks {
    Q_OBJECT
public:
    explicit TovkMemoField(QObject *Owner = nullptr);

protected:
    QString GetAsString() const override;
    int GetDefaultWidth() const override { return 100; }
    void Change() override;
    // The text as the ANSI code page holds it.
    QVariant CallbackValue() const override;
};

class TovkWideMemoField : public TWideMemoField, public TovkFieldCallBacks {
    Q_OBJECT
public:
    explicit TovkWideMemoField(QObject *Owner = nullptr);

protected:
    QString GetAsString() const override;
    int GetDefaultWidth() const override { return 100; }
    void Change() override;
    QVariant CallbackValue() const override;
};

// The display text is empty for dates before day zero and for 01.01.9999; the edit text is never changed.
class TovkDateField : public TDateField {
    Q_OBJECT
public:
    using TDateField::TDateField;

protected:
    QString GetText(bool DisplayText) const override;
};

class TovkTimeField : public TTimeField {
    Q_OBJECT
public:
    using TTimeField::TTimeField;
};

// The display text is empty for dates before day zero and for 01.01.9999; the edit text is never changed.
class TovkDateTimeField : public TDateTimeField {
    Q_OBJECT
public:
    using TDateTimeField::TDateTimeField;

protected:
    QString GetText(bool DisplayText) const override;
};

class TovkWordField : public TWordField {
    Q_OBJECT
public:
    using TWordField::TWordField;
};

class TovkLargeIntField : public TLargeintField {
    Q_OBJECT
public:
    using TLargeintField::TLargeintField;
};

class TovkBooleanField : public TBooleanField {
    Q_OBJECT
public:
    using TBooleanField::TBooleanField;
};

class TovkFloatField : public TFloatField {
    Q_OBJECT
public:
    using TFloatField::TFloatField;
};

class TovkCurrencyField : public TCurrencyField {
    Q_OBJECT
public:
    using TCurrencyField::TCurrencyField;
};

class TovkBCDField : public TBCDField {
    Q_OBJECT
public:
    using TBCDField::TBCDField;
};

class TovkBytesField : public TBytesField {
    Q_OBJECT
public:
    using TBytesField::TBytesField;
};

class TovkVarBytesField : public TVarBytesField {
    Q_OBJECT
public:
    using TVarBytesField::TVarBytesField;
};

class TovkAutoIncField : public TAutoIncField {
    Q_OBJECT
public:
    using TAutoIncField::TAutoIncField;
};

class TovkBlobField : public TBlobField {
    Q_OBJECT
public:
    using TBlobField::TBlobField;
};

class TovkGraphicField : public TGraphicField {
    Q_OBJECT
public:
    using TGraphicField::TGraphicField;
};

class TovkGuidField : public TGuidField {
    Q_OBJECT
public:
    using TGuidField::TGuidField;
};
