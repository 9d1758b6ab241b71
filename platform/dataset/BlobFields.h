#pragma once

#include "platform/dataset/Field.h"

#include <QBuffer>
#include <QPointer>

enum class TBlobStreamMode;

// Fixed and variable byte strings.
class TBinaryField : public TField {
    Q_OBJECT
public:
    using TField::TField;
};

class TBytesField : public TBinaryField {
    Q_OBJECT
public:
    explicit TBytesField(QObject *Owner = nullptr);
};

class TVarBytesField : public TBytesField {
    Q_OBJECT
public:
    explicit TVarBytesField(QObject *Owner = nullptr);
};

// Binary large objects; memo classes hold text (their streams and files carry it as UTF-8).
class TBlobField : public TField {
    Q_OBJECT
public:
    explicit TBlobField(QObject *Owner = nullptr);

    // Raises EFOpenError when the file cannot be read or written.
    void LoadFromFile(const QString &FileName);
    void SaveToFile(const QString &FileName) const;
    void LoadFromStream(QIODevice &Stream);
    void SaveToStream(QIODevice &Stream) const;
    // The number of bytes held.
    int BlobSize() const { return blobBytes().size(); }
    // The value as bytes (text as UTF-8); empty for NULL.
    QByteArray blobBytes() const;

protected:
    // Binary content is not shown as text.
    QString GetText(bool DisplayText) const override;
};

class TMemoField : public TBlobField {
    Q_OBJECT
public:
    explicit TMemoField(QObject *Owner = nullptr);

protected:
    QString GetText(bool DisplayText) const override { return GetAsString(); }
};

class TWideMemoField : public TMemoField {
    Q_OBJECT
public:
    explicit TWideMemoField(QObject *Owner = nullptr);
};

class TGraphicField : public TBlobField {
    Q_OBJECT
public:
    explicit TGraphicField(QObject *Owner = nullptr);
};

// The stream of TDataSet::CreateBlobStream: reads the field's bytes; what is written goes into the field when the
// stream closes (bmWrite starts empty, so closing without writing clears the field). Close it explicitly to see
// errors; the destructor closes silently.
class TBlobStream : public QBuffer {
    Q_OBJECT
public:
    TBlobStream(TField *Field, TBlobStreamMode Mode);
    ~TBlobStream() override;
    void close() override;

protected:
    qint64 writeData(const char *data, qint64 len) override;

private:
    QPointer<TField> m_field;
    bool m_dirty = false;
};
