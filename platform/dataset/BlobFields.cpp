/*
 * Moves blob contents between a field's value and files, devices or an in-memory stream. The field
 * classes differ here only in the data type their constructors set. Reading goes through bytesOf,
 * and the loading paths store empty content as a null value. TBlobStream works on its own buffer,
 * and the field changes only when the stream is closed.
 */
#include "platform/dataset/BlobFields.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DatabaseError.h"

#include <QFile>

namespace {

// Text comes out as UTF-8; other values give what QVariant converts to bytes.
QByteArray bytesOf(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray();
}

} // namespace

TBytesField::TBytesField(QObject *Owner)
    : TBinaryField(Owner)
{
    setDataType(TFieldType::ftBytes);
}

TVarBytesField::TVarBytesField(QObject *Owner)
    : TBytesField(Owner)
{
    // The base constructor has already set ftBytes, so this call has to come after it.
    setDataType(TFieldType::ftVarBytes);
}

TBlobField::TBlobField(QObject *Owner)
    : TField(Owner)
{
    setDataType(TFieldType::ftBlob);
}

QByteArray TBlobField::blobBytes() const
{
    return bytesOf(Value());
}

void TBlobField::LoadFromFile(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    LoadFromStream(file);
}

void TBlobField::SaveToFile(const QString &FileName) const
{
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFOpenError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
    // A short write (a full disk) would leave a cut-off copy that passes for the blob.
    const QByteArray bytes = blobBytes();
    // write() may only fill QFile's buffer, so a full disk can show as late as the flush.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw EFOpenError(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, file.errorString()));
}

void TBlobField::LoadFromStream(QIODevice &Stream)
{
    // Reads from the stream's current position, not from its start.
    const QByteArray bytes = Stream.readAll();
    setValue(bytes.isEmpty() ? QVariant() : QVariant(bytes));
}

void TBlobField::SaveToStream(QIODevice &Stream) const
{
    Stream.write(blobBytes());
}

QString TBlobField::GetText(bool DisplayText) const
{
    return QStringLiteral("(BLOB)");
}

TMemoField::TMemoField(QObject *Owner)
    : TBlobField(Owner)
{
    setDataType(TFieldType::ftMemo);
}

TWideMemoField::TWideMemoField(QObject *Owner)
    : TMemoField(Owner)
{
    setDataType(TFieldType::ftWideMemo);
}

TGraphicField::TGraphicField(QObject *Owner)
    : TBlobField(Owner)
{
    setDataType(TFieldType::ftGraphic);
}

// Write mode starts with an empty buffer that already counts as changed, so closing it without a
// write sets the field to null. The other modes start with the field's bytes and store nothing
// unless something is written.
TBlobStream::TBlobStream(TField *Field, TBlobStreamMode Mode)
    : m_field(Field)
    , m_dirty(Mode == TBlobStreamMode::bmWrite)
{
    // Must precede open(), since QBuffer refuses setData while it is open.
    if (Mode != TBlobStreamMode::bmWrite)
        setData(bytesOf(Field->Value()));
    open(Mode == TBlobStreamMode::bmRead ? QIODevice::ReadOnly : QIODevice::ReadWrite);
}

TBlobStream::~TBlobStream()
{
    // Storing the value may throw, and an exception leaving a destructor would end the program. A
    // caller that needs to see the error calls close() itself.
    try {
        close();
    } catch (...) {
    }
}

void TBlobStream::close()
{
    if (isOpen() && m_dirty && m_field) {
        // Cleared before the field is set: if setValue throws, the stream is still open, and the
        // destructor's close() then does not store a second time.
        m_dirty = false;
        m_field->setValue(data().isEmpty() ? QVariant() : QVariant(data()));
    }
    QBuffer::close();
}

qint64 TBlobStream::writeData(const char *data, qint64 len)
{
    // Marks the buffer as changed for close(), even when the same bytes are written again.
    m_dirty = true;
    return QBuffer::writeData(data, len);
}
