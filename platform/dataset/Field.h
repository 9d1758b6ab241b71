#pragma once

#include "platform/core/DateTimeValue.h"
#include "platform/dataset/DbTypes.h"

#include <QFlags>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class TDataSet;
class TField;

enum class TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc };

enum class TProviderFlag { pfInUpdate = 0x1, pfInWhere = 0x2, pfInKey = 0x4, pfHidden = 0x8 };
Q_DECLARE_FLAGS(TProviderFlags, TProviderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TProviderFlags)

using TFieldNotifyEvent = std::function<void(TField *Sender)>;

// The "class" a data set makes its fields from: a function that creates a field of one class.
using TFieldClass = TField *(*)(QObject *Owner);

template <class T> TFieldClass fieldClassOf()
{
    return [](QObject *Owner) -> TField * { return new T(Owner); };
}

// One column of a data set's current record. The owner (QObject parent) is the data set for fields made at open,
// or the data set's owner for persistent fields, which outlive Close. Every subclass declares Q_OBJECT, so that
// className() answers its own name.
class TField : public QObject {
    Q_OBJECT
public:
    explicit TField(QObject *Owner = nullptr);
    ~TField() override;
    // From the kept field blocks (FieldBlocks.h); placement forms for Qt's meta types.
    static void *operator new(size_t Size);
    static void operator delete(void *Block, size_t Size);
    static void *operator new(size_t, void *Place) noexcept { return Place; }
    static void operator delete(void *, void *) noexcept { }

    QString className() const { return QString::fromLatin1(metaObject()->className()); }
    QString Name() const { return objectName(); }
    void setName(const QString &Name) { setObjectName(Name); }
    QObject *Owner() const { return parent(); }

    TDataSet *DataSet() const { return m_dataSet; }
    // Attaches the field to a closed data set (after its other fields); nullptr detaches it.
    void setDataSet(TDataSet *DataSet);
    // Position among the data set's fields, -1 without data set.
    int Index() const;

    QString FieldName() const { return m_fieldName; }
    void setFieldName(const QString &Name) { m_fieldName = Name; }
    QString DisplayLabel() const { return m_displayLabel; }
    void setDisplayLabel(const QString &Label) { m_displayLabel = Label; }
    // The display label, else the field name.
    QString DisplayName() const;
    bool Visible() const { return m_visible; }
    void setVisible(bool Visible) { m_visible = Visible; }
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool ReadOnly) { m_readOnly = ReadOnly; }
    bool Required() const { return m_required; }
    void setRequired(bool Required) { m_required = Required; }
    int Size() const { return m_size; }
    void setSize(int Size) { m_size = Size; }
    TFieldType DataType() const { return m_dataType; }
    void setDataType(TFieldType Type) { m_dataType = Type; }
    TFieldKind FieldKind() const { return m_fieldKind; }
    void setFieldKind(TFieldKind Kind) { m_fieldKind = Kind; }
    QString KeyFields() const { return m_keyFields; }
    void setKeyFields(const QString &Fields) { m_keyFields = Fields; }
    TProviderFlags ProviderFlags() const { return m_providerFlags; }
    void setProviderFlags(TProviderFlags Flags) { m_providerFlags = Flags; }
    int DisplayWidth() const { return m_displayWidth >= 0 ? m_displayWidth : GetDefaultWidth(); }
    void setDisplayWidth(int Width) { m_displayWidth = Width; }
    bool IsBlob() const { return isBlobType(m_dataType); }
    // Writable: not read-only and the data set can be modified.
    bool CanModify() const;

    // Values of the current record (or the row a view is reading). Writes need Edit or Insert.
    bool IsNull() const;
    QVariant Value() const;
    void setValue(const QVariant &Value);
    QVariant AsVariant() const { return Value(); }
    void setAsVariant(const QVariant &Value) { setValue(Value); }
    QString AsString() const { return GetAsString(); }
    void setAsString(const QString &Text) { SetAsString(Text); }
    // A value beyond int raises EConvertError instead of losing its high bits.
    int AsInteger() const;
    void setAsInteger(int Value) { setValue(Value); }
    qint64 AsLargeInt() const;
    void setAsLargeInt(qint64 Value) { setValue(Value); }
    double AsFloat() const;
    void setAsFloat(double Value) { setValue(Value); }
    // Days since 30.12.1899; 0 for NULL.
    TDateTime AsDateTime() const;
    void setAsDateTime(TDateTime Value);
    bool AsBoolean() const;
    void setAsBoolean(bool Value) { setValue(Value); }
    // The edit text and the display text.
    QString Text() const { return GetText(false); }
    void setText(const QString &Text) { SetText(Text); }
    QString DisplayText() const { return GetText(true); }
    void Clear() { setValue(QVariant()); }

    // The value as fetched or last applied (NULL for an inserted row). NewValue and CurValue are unassigned
    // (an invalid QVariant) unless a change or reconcile record supplies them; such a record reports a NULL
    // there as QVariant::fromValue(nullptr), which is null but valid.
    QVariant OldValue() const;
    QVariant NewValue() const;
    void setNewValue(const QVariant &Value);
    QVariant CurValue() const;

    TFieldNotifyEvent OnChange;

protected:
    virtual QString GetAsString() const;
    // TField's GetAsString(), and whether the text may hold a line break (see TRowSource::textWithBreakHint): for
    // a subclass that rewrites line breaks.
    QString AsStringWithBreakHint(bool &MayHoldBreak) const;
    // An empty text stores NULL in a non-text field; a text that does not convert raises EConvertError.
    virtual void SetAsString(const QString &Text);
    virtual QString GetText(bool DisplayText) const;
    virtual void SetText(const QString &Text);
    // Runs after every write of the field's value; fires OnChange.
    virtual void Change();
    virtual int GetDefaultWidth() const { return 10; }

private:
    friend class TDataSet;

    // Makes Owner the parent without the child events Qt sends it on adding and removing: nothing watches a data
    // set's children, and a short read by key makes and frees a field per column at every open.
    void joinOwnerQuietly(QObject *Owner);

    TDataSet *m_dataSet = nullptr;
    int m_fieldNo = -1; // column in the data set's records
    QString m_fieldName;
    QString m_displayLabel;
    QString m_keyFields;
    bool m_visible = true;
    bool m_readOnly = false;
    bool m_required = false;
    int m_size = 0;
    int m_displayWidth = -1;
    TFieldType m_dataType = TFieldType::ftUnknown;
    TFieldKind m_fieldKind = TFieldKind::fkData;
    TProviderFlags m_providerFlags = TProviderFlags(TProviderFlag::pfInUpdate) | TProviderFlag::pfInWhere;
};
