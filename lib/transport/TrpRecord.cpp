#include "lib/transport/TrpRecord.h"

#include "lib/files/ovkTextFile.h"
#include "lib/foundation/qzvCipher.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/transport/TrpReader.h"
#include "lib/transport/TrpWriter.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DbTypes.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/FieldValue.h"
#include "platform/win/winAnsi.h"
#include "platform/win/winTempFiles.h"

#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryFile>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

bool isStreamedBlob(const TField *Field, bool StreamBlobs)
{
    return StreamBlobs && Field->DataType() == TFieldType::ftOraBlob;
}

// The UU text of the blob's bytes goes through a private temporary file, never through memory as a whole.
void writeBlobStream(TDataSet *DataSet, TField *Field, TTRP_Writer &Writer)
{
    QTemporaryFile encoded(privateTempFolder() + QStringLiteral("/trpXXXXXX"));
    if (privateTempFolder().isEmpty() || !encoded.open())
        throw EFOpenError(QStringLiteral("Temporäre Datei kann nicht angelegt werden. ") + encoded.errorString());
    const std::unique_ptr<QIODevice> source = DataSet->CreateBlobStream(Field, TBlobStreamMode::bmRead);
    UUEncodeStream(*source, encoded);
    // The file keeps the end of the text in its buffer: a disk that refuses it shows only here.
    if (!encoded.flush())
        throw Exception(QStringLiteral("Temporäre Datei kann nicht geschrieben werden. ") + encoded.errorString());
    Writer.txtWrite(Writer.GetLaengenPrefix(encoded.size()));
    Writer.WriteStream(encoded);
}

// Byte data outside streamed blobs travels as text of one character per byte (the ANSI code page maps every
// byte), so that no encoding of the block alters a byte.
bool isByteText(const TField *Field)
{
    return isBinaryFieldType(Field->DataType());
}

// The significant digits of the shortest text that reads back as the value.
int shortestDigits(double Value)
{
    char text[32];
    const char *end = std::to_chars(text, text + sizeof text, Value).ptr;
    int digit = 0;
    int first = -1;
    int last = -1;
    for (const char *c = text; c < end && *c != 'e'; ++c) {
        if (*c < '0' || *c > '9')
            continue;
        if (*c != '0') {
            first = first < 0 ? digit : first;
            last = digit;
        }
        ++digit;
    }
    return first < 0 ? 0 : last - first + 1;
}

// A number's text shows 15 digits, which alter a value that needs 16 or 17 (0.30000000000000004, a numeric(16,2));
// such a value goes out with the digits that bring back the same number.
QString floatText(const TField *Field)
{
    if (Field->IsNull())
        return Field->AsString();
    const double value = Field->AsFloat();
    if (!std::isfinite(value) || shortestDigits(value) <= 15)
        return Field->AsString();
    return QString::number(value, 'g', QLocale::FloatingPointShortest).replace(u'.', u',');
}

QString exportText(const TField *Field)
{
    if (isByteText(Field))
        return Field->IsNull() ? QString() : stringFromAnsi(Field->Value().toByteArray());
    if (isFloatFieldType(Field->DataType()))
        return floatText(Field);
    // The stored text: a text field reads its line breaks as CR LF, which would turn a lone CR or LF of the value
    // into two characters.
    if (isTextFieldType(Field->DataType()))
        return valueText(Field->Value(), Field->DataType());
    return Field->AsString();
}

// The value's bytes as text of the block's encoding; empty with Error (what is wrong with the value) set when they
// are not valid in it.
QString decodedText(const QByteArray &Bytes, bool Utf8, QString &Error)
{
    // Bytes below 0x80 are the same characters in UTF-8 and in the ANSI code page.
    if (std::all_of(Bytes.begin(), Bytes.end(), [](char c) { return c >= 0; }))
        return QString::fromLatin1(Bytes);
    if (!Utf8)
        return stringFromAnsi(Bytes);
    // A value that begins with a byte-order mark keeps it.
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(Bytes);
    if (decoder.hasError()) {
        Error = QStringLiteral("ist kein gültiger UTF-8-Text");
        return QString();
    }
    return text;
}

// Byte data takes one byte per character.
void setByteField(TField *Field, const QString &Text, QString &Error)
{
    const QByteArray bytes = ansiFromString(Text);
    if (stringFromAnsi(bytes) != Text) {
        Error = QStringLiteral("enthält Zeichen, die kein Byte sind");
        return;
    }
    if (bytes.isEmpty()) {
        if (!Field->IsNull())
            Field->Clear();
    } else if (Field->IsNull() || Field->Value().toByteArray() != bytes) {
        Field->setValue(bytes);
    }
}

// Writes only a changed value, so that an unchanged field does not count as modified.
void setFieldFromBytes(TField *Field, const QByteArray &Bytes, bool Utf8, QString &Error)
{
    if (isByteText(Field)) {
        const QString text = decodedText(Bytes, Utf8, Error);
        if (Error.isEmpty())
            setByteField(Field, text, Error);
        return;
    }
    const QString text = TransportFieldText(Bytes, Utf8, Error);
    if (!Error.isEmpty())
        return;
    // A number's text shows 15 digits, the value it held before may differ in the 16th or 17th.
    if (isFloatFieldType(Field->DataType())) {
        const QVariant value = storageValue(text, Field->DataType());
        if (value.isNull() != Field->IsNull() || (!value.isNull() && compareFieldValues(value, Field->Value()) != 0))
            Field->setValue(value);
        return;
    }
    if (Field->AsString() != text)
        Field->setAsString(text);
}

bool isExcluded(const QStringList &Excluded, const QString &Name)
{
    return Excluded.contains(Name, Qt::CaseInsensitive);
}

// Streamed blob: its UU text is decoded from the file straight into the field; an empty one clears it.
void readBlobStream(TDataSet *DataSet, TField *Field, TTRP_Reader &Reader)
{
    const int length = Reader.txtReadLength();
    if (Reader.txtIsError())
        return;
    if (length <= 0) {
        Field->Clear();
        return;
    }
    const std::unique_ptr<QIODevice> blob = DataSet->CreateBlobStream(Field, TBlobStreamMode::bmWrite);
    Reader.txtReadDecoded(length, *blob);
}

// A block without UTF-8 writes text in the ANSI code page, which would turn what it lacks into "?".
void checkAnsi(const TField *Field, const QString &Text)
{
    if (!isAnsiText(Text))
        throw Exception(QStringLiteral("Der Wert des Feldes ") + Field->FieldName()
            + QStringLiteral(" enthält Zeichen, die der ANSI-Zeichensatz nicht darstellen kann"));
}

// The text's bytes in the block's encoding into Bytes, whose room is kept from value to value.
void encodeText(const QString &Text, bool Utf8, QByteArray &Bytes)
{
    if (!Utf8) {
        Bytes = ansiFromString(Text);
        return;
    }
    // Stateless: a lone surrogate at the end goes out as toUtf8 writes it, not held back.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    Bytes.resize(encoder.requiredSpace(Text.size()));
    char *end = encoder.appendToBuffer(Bytes.data(), Text);
    Bytes.resize(end - Bytes.data());
}

// Whether UTF-8 bytes come back as they are through a QString: ASCII and the sequences of two and three bytes,
// but for the surrogates and the block after U+EFFF (byte-order mark, non-characters). What else a text holds,
// the general way through its value decides.
bool returnsAsItIs(QByteArrayView Bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(Bytes.data());
    const auto *end = p + Bytes.size();
    const auto follows = [&end](const uchar *at) { return at < end && (*at & 0xC0) == 0x80; };
    while (p < end) {
        if (*p < 0x80) {
            ++p;
        } else if (*p >= 0xC2 && *p <= 0xDF && follows(p + 1)) {
            p += 2;
        } else if (*p >= 0xE0 && *p <= 0xEE && follows(p + 1) && follows(p + 2)) {
            if ((*p == 0xE0 && p[1] < 0xA0) || (*p == 0xED && p[1] >= 0xA0))
                return false;
            p += 3;
        } else {
            return false;
        }
    }
    return true;
}

// The UTF-8 text of a text field's value as the row was fetched with it, where that is what encodeText would
// make of the value: such a value is neither made nor encoded again.
std::optional<QByteArrayView> fetchedText(const TDataSet *DataSet, const TField *Field, const TTRP_Writer &Writer)
{
    if (!Writer.bUseUTF8 || !isTextFieldType(Field->DataType()) || isByteText(Field))
        return std::nullopt;
    const std::optional<QByteArrayView> text = DataSet->FetchedUtf8Text(Field);
    return text && returnsAsItIs(*text) ? text : std::nullopt;
}

// A value: its length prefix and its UU text.
void appendValue(TTRP_Writer &Writer, QByteArrayView Bytes, QByteArray &Record)
{
    Writer.appendLengthPrefix(Record, UUEncodedLength(Bytes.size()));
    UUEncodeAppend(Bytes, Record);
}

// Text values of a record are gathered and written at once; a streamed blob writes what came before.
void writeRecord(TDataSet *DataSet, int LastFieldIndex, TTRP_Writer &Writer)
{
    QByteArray &record = Writer.recordBytes;
    QByteArray &bytes = Writer.valueBytes;
    record.resize(0);
    for (int i = 0; i <= LastFieldIndex; ++i) {
        TField *field = DataSet->Fields(i);
        if (isStreamedBlob(field, Writer.bStreamBlobs) && !field->IsNull()) {
            Writer.writeBytes(record);
            record.resize(0);
            writeBlobStream(DataSet, field, Writer);
            continue;
        }
        if (const std::optional<QByteArrayView> fetched = fetchedText(DataSet, field, Writer)) {
            appendValue(Writer, *fetched, record);
            continue;
        }
        const QString text = exportText(field);
        if (!Writer.bUseUTF8 && !isByteText(field))
            checkAnsi(field, text);
        encodeText(text, Writer.bUseUTF8, bytes);
        appendValue(Writer, bytes, record);
    }
    record.append("\r\n", 2);
    Writer.writeBytes(record);
}

} // namespace

bool TransportExportRecord(TDataSet *DataSet, int LastFieldIndex, TTRP_Writer &Writer, TovkTextProtokoll *Protocol)
{
    if (DataSet->Eof())
        return false;
    try {
        writeRecord(DataSet, LastFieldIndex, Writer);
    } catch (const Exception &e) {
        ShowException(e, nullptr, QStringLiteral("TransportExportRecord()"));
        return false;
    }
    if (Protocol)
        ++Protocol->linesGes;
    return true;
}

bool TransportExportRecord(
    TDataSet *DataSet, int LastFieldIndex, TTRP_Writer &Writer, TovkTextProtokoll *Protocol, QString &Error)
{
    Error.clear();
    if (DataSet->Eof())
        return false;
    try {
        writeRecord(DataSet, LastFieldIndex, Writer);
    } catch (const Exception &e) {
        Error = e.message();
        return false;
    }
    if (Protocol)
        ++Protocol->linesGes;
    return true;
}

QString TransportFieldText(const QByteArray &Bytes, bool Utf8, QString &Error)
{
    const QString text = decodedText(Bytes, Utf8, Error);
    if (Error.isEmpty() && text.contains(QChar(0))) {
        Error = QStringLiteral("enthält ein Nullzeichen");
        return QString();
    }
    return text;
}

bool TransportFieldIsByteText(const TField *Field)
{
    return isByteText(Field);
}

void TransportReadField(TDataSet *DataSet, TField *Field, TTRP_Reader &Reader, QString &Refused)
{
    if (isStreamedBlob(Field, Reader.bStreamBlobs)) {
        readBlobStream(DataSet, Field, Reader);
        return;
    }
    const QByteArrayView value = Reader.txtReadNextBytes();
    if (!Reader.txtIsError())
        setFieldFromBytes(Field, UUDecodeBytes(value), Reader.bUseUTF8, Refused);
}

QString TransportFieldError(
    const QString &Name, const QString &Refused, const TTRP_Reader &Reader, qsizetype Index, qsizetype Count)
{
    if (Refused.isEmpty() && !Reader.txtIsError())
        return QString();
    const QString position = CRLF + QStringLiteral("Feld %1/%2").arg(Index + 1).arg(Count);
    if (!Refused.isEmpty())
        return QStringLiteral("Transportdatei fehlerhaft: Der Wert des Feldes ") + Name + u' ' + Refused + position;
    return Reader.txtGetError() + position;
}

QList<TField *> TransportRecordFields(TDataSet *DataSet, const QStringList &Names, const QStringList &Excluded)
{
    QList<TField *> fields;
    fields.reserve(Names.size());
    for (const QString &name : Names)
        fields << (isExcluded(Excluded, name) ? nullptr : DataSet->FindField(name));
    return fields;
}

void TransportReadRecord(
    TDataSet *DataSet, const QString &FieldNames, const QStringList &Excluded, QString &ErrorText, TTRP_Reader &Reader)
{
    const QStringList names = FieldNames.split(u';');
    TransportReadRecord(DataSet, names, TransportRecordFields(DataSet, names, Excluded), ErrorText, Reader);
}

void TransportReadRecord(
    TDataSet *DataSet, const QStringList &Names, const QList<TField *> &Fields, QString &ErrorText, TTRP_Reader &Reader)
{
    ErrorText.clear();
    const qsizetype count = Names.size();
    for (qsizetype i = 0; i < count && ErrorText.isEmpty(); ++i) {
        QString refused;
        if (!Fields.at(i))
            Reader.SkipFieldValue();
        else
            TransportReadField(DataSet, Fields.at(i), Reader, refused);
        ErrorText = TransportFieldError(Names.at(i), refused, Reader, i, count);
    }
    Reader.txtRead(2);
}
