/*
 * Gives access to a field's value by passing reads and writes to the data set the field is
 * attached to; the field keeps no value itself. Typed getters convert what Value returns, and
 * setters go through setValue, which converts to the field's data type, except setNewValue, which
 * hands its value over unconverted. Without a data set, value reads give null, empty, zero or
 * false, and writes raise EDatabaseError.
 */
#include "platform/dataset/Field.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/FieldBlocks.h"
#include "platform/dataset/FieldValue.h"

// Subclasses with members of their own are of other sizes and go to the allocator.
void *TField::operator new(size_t Size)
{
    return Size == sizeof(TField) ? takeFieldBlock(Size) : ::operator new(Size);
}

void TField::operator delete(void *Block, size_t Size)
{
    // Must make the same choice as operator new, so that a block goes back where it came from. The
    // size is that of the complete object, since QObject's destructor is virtual.
    if (Size == sizeof(TField))
        giveFieldBlock(Block);
    else
        ::operator delete(Block);
}

TField::TField(QObject *Owner)
    : QObject(Owner)
{
}

void TField::joinOwnerQuietly(QObject *Owner)
{
    // With this flag off, Qt sends the owner no child event for the field. It is not switched on
    // again, so a later change of parent is quiet too.
    d_ptr->sendChildEvents = false;
    setParent(Owner);
}

TField::~TField()
{
    if (m_dataSet)
        m_dataSet->detachField(this);
}

void TField::setDataSet(TDataSet *DataSet)
{
    if (DataSet == m_dataSet)
        return;
    // The new data set is joined before the old one is left, so an exception from attachField
    // leaves the field's own members as they were.
    if (DataSet)
        DataSet->attachField(this);
    if (m_dataSet)
        m_dataSet->detachField(this);
    m_dataSet = DataSet;
    m_fieldNo = -1;
}

int TField::Index() const
{
    // Gives -1 without a data set and also when the field is not in its list.
    return m_dataSet ? m_dataSet->m_fields.indexOf(const_cast<TField *>(this)) : -1;
}

QString TField::DisplayName() const
{
    return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel;
}

bool TField::CanModify() const
{
    return !m_readOnly && m_dataSet && m_dataSet->CanModify();
}

QVariant TField::Value() const
{
    return m_dataSet ? m_dataSet->GetFieldValue(this) : QVariant();
}

bool TField::IsNull() const
{
    return !m_dataSet || m_dataSet->IsFieldNull(this);
}

void TField::setValue(const QVariant &Value)
{
    if (!m_dataSet)
        throw EDatabaseError(QStringLiteral("Field '%1' has no dataset").arg(DisplayName()));
    m_dataSet->SetFieldValue(this, storageValue(Value, m_dataType));
}

int TField::AsInteger() const
{
    const QVariant v = Value();
    // Null reads as 0, so only IsNull tells it from a stored zero.
    return v.isNull() ? 0 : storageValue(v, TFieldType::ftInteger).toInt();
}

qint64 TField::AsLargeInt() const
{
    const QVariant v = Value();
    return v.isNull() ? 0 : storageValue(v, TFieldType::ftLargeint).toLongLong();
}

double TField::AsFloat() const
{
    const QVariant v = Value();
    return v.isNull() ? 0 : storageValue(v, TFieldType::ftFloat).toDouble();
}

TDateTime TField::AsDateTime() const
{
    const QVariant v = Value();
    return v.isNull() ? 0 : dateTimeFromQDateTime(storageValue(v, TFieldType::ftDateTime).toDateTime());
}

void TField::setAsDateTime(TDateTime Value)
{
    // Converted twice: to ftDateTime here, then by setValue to the field's own type.
    setValue(storageValue(Value, TFieldType::ftDateTime));
}

bool TField::AsBoolean() const
{
    const QVariant v = Value();
    if (v.isNull())
        return false;
    // Text is judged by its first character alone: "Yes", "true" and "10" give true, "No" and "0"
    // false. The empty test has to come first because at(0) needs a character.
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString();
        return !text.isEmpty() && QStringLiteral("YyTt1").contains(text.at(0));
    }
    return storageValue(v, TFieldType::ftBoolean).toBool();
}

QVariant TField::OldValue() const
{
    return m_dataSet ? m_dataSet->GetOldValue(this) : QVariant();
}

QVariant TField::NewValue() const
{
    return m_dataSet ? m_dataSet->GetNewValue(this) : QVariant();
}

void TField::setNewValue(const QVariant &Value)
{
    if (!m_dataSet)
        throw EDatabaseError(QStringLiteral("Field '%1' has no dataset").arg(DisplayName()));
    m_dataSet->SetNewValue(this, Value);
}

QVariant TField::CurValue() const
{
    return m_dataSet ? m_dataSet->GetCurValue(this) : QVariant();
}

QString TField::GetAsString() const
{
    return m_dataSet ? m_dataSet->GetFieldText(this) : QString();
}

QString TField::AsStringWithBreakHint(bool &MayHoldBreak) const
{
    if (m_dataSet)
        return m_dataSet->GetFieldText(this, MayHoldBreak);
    // The output is set on this path too, so the caller can read it whether or not there is a data
    // set.
    MayHoldBreak = false;
    return QString();
}

void TField::SetAsString(const QString &Text)
{
    // The text is converted like any other value, so "12" for an ftInteger field passes through
    // storageValue before the data set gets it.
    setValue(Text);
}

QString TField::GetText(bool DisplayText) const
{
    return GetAsString();
}

void TField::SetText(const QString &Text)
{
    SetAsString(Text);
}

void TField::Change()
{
    if (OnChange)
        OnChange(this);
}
