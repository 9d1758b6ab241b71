#include "lib/transport/TrpCopyRows.h"
#include "platform/odac/OraBinding.h"

#include "lib/foundation/qzvCipher.h"
#include "lib/transport/TrpReader.h"
#include "lib/transport/TrpRecord.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DbTypes.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/FieldValue.h"
#include "platform/odac/OraLoader.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// Bytes below 0x80 without a zero are the same text in UTF-8 and in the ANSI code page. Eight bytes at a time: a
// zero byte sets its top bit in the difference, a byte from 0x80 has it set itself.
bool isPlainAscii(QByteArrayView Bytes)
{
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 topBits = 0x8080808080808080ULL;
    const char *pos = Bytes.data();
    const char *const end = pos + Bytes.size();
    for (; end - pos >= 8; pos += 8) {
        quint64 word;
        std::memcpy(&word, pos, sizeof word);
        if ((word | (word - ones)) & topBits)
            return false;
    }
    return std::all_of(pos, end, [](char c) { return c > 0; });
}

// A text value's bytes that are its UTF-8 as they stand: plain, or valid UTF-8 of a UTF-8 block, and without a zero
// character (the text a text field takes from them would be the same, and would become the same bytes again).
bool isUtf8AsItStands(QByteArrayView Bytes, bool Utf8)
{
    if (isPlainAscii(Bytes))
        return true;
    return Utf8 && !std::memchr(Bytes.data(), 0, size_t(Bytes.size())) && Bytes.isValidUtf8();
}

// The digits-only runs of a plain form; false at anything else.
bool readDigits(QByteArrayView Text, qsizetype Pos, qsizetype Count, int &Value)
{
    Value = 0;
    for (qsizetype i = Pos; i < Pos + Count; ++i) {
        const char c = Text[i];
        if (c < '0' || c > '9')
            return false;
        Value = Value * 10 + (c - '0');
    }
    return true;
}

char *putDigits(char *Out, int Value, int Count)
{
    for (int i = Count - 1; i >= 0; --i) {
        Out[i] = char('0' + Value % 10);
        Value /= 10;
    }
    return Out + Count;
}

// The plain forms an export writes go straight into COPY's text form, without the detour through QDateTime and
// QVariant; each gives the same text as the general conversion. Any other text returns false and takes that.
// "dd.MM.yyyy" or "dd.MM.yyyy hh:mm:ss", a valid date-time from the year 1000 on.
bool appendPlainDateTime(QByteArrayView Text, QByteArray &Copy)
{
    const bool withTime = Text.size() == 19;
    if ((Text.size() != 10 && !withTime) || Text[2] != '.' || Text[5] != '.')
        return false;
    if (withTime && (Text[10] != ' ' || Text[13] != ':' || Text[16] != ':'))
        return false;
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!readDigits(Text, 0, 2, day) || !readDigits(Text, 3, 2, month) || !readDigits(Text, 6, 4, year))
        return false;
    if (withTime
        && (!readDigits(Text, 11, 2, hour) || !readDigits(Text, 14, 2, minute) || !readDigits(Text, 17, 2, second)))
        return false;
    if (year < 1000 || !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return false;
    // "yyyy-MM-dd hh:mm:ss"
    char text[19];
    char *out = putDigits(text, year, 4);
    *out++ = '-';
    out = putDigits(out, month, 2);
    *out++ = '-';
    out = putDigits(out, day, 2);
    *out++ = ' ';
    out = putDigits(out, hour, 2);
    *out++ = ':';
    out = putDigits(out, minute, 2);
    *out++ = ':';
    putDigits(out, second, 2);
    Copy.append(text, sizeof text);
    return true;
}

// An optional minus, digits and an optional decimal comma with digits; at most 17 digits, so the number is finite.
bool appendPlainDecimal(QByteArrayView Text, QByteArray &Copy)
{
    // Seventeen digits, a minus and a comma at the most.
    char number[19];
    if (Text.isEmpty() || Text.size() > qsizetype(sizeof number))
        return false;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    qsizetype digits = 0, commas = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        number[i] = c;
        if (isDigit(c))
            ++digits;
        else if (c == ',' && i > 0 && isDigit(Text[i - 1]) && commas++ == 0)
            number[i] = '.';
        else if (c != '-' || i != 0)
            return false;
    }
    if (digits == 0 || digits > 17 || !isDigit(Text.back()))
        return false;
    // Most amounts are their own shortest text: no detour through a double.
    if (appendShortDecimalText(Text, ',', Copy))
        return true;
    double value = 0;
    const char *end = number + Text.size();
    const auto [stop, error] = std::from_chars(number, end, value);
    if (error != std::errc() || stop != end)
        return false;
    // The server's spelling of a number holds nothing to escape.
    Copy.append(serverNumberText(value));
    return true;
}

// The plain form of a date-time or decimal field appended to Copy; false for any other field or text.
bool appendPlainForm(QByteArrayView Bytes, TFieldType Type, QByteArray &Copy)
{
    if (!isPlainAscii(Bytes))
        return false;
    if (Type == TFieldType::ftDateTime)
        return appendPlainDateTime(Bytes, Copy);
    return isFloatFieldType(Type) && appendPlainDecimal(Bytes, Copy);
}

TrpCopyRows::Route routeOf(const TField *Field, int Column)
{
    using Route = TrpCopyRows::Route;
    if (!Field)
        return Route::Skipped;
    const TFieldType type = Field->DataType();
    if (Column < 0 || type == TFieldType::ftOraBlob || TransportFieldIsByteText(Field))
        return Route::ThroughField;
    return isTextFieldType(type) ? Route::Text : Route::Converted;
}

} // namespace

TrpCopyRows::TrpCopyRows(TDataSet &Record, const QString &FieldNames, const QList<TDPColumn> &Columns)
    : m_record(Record)
    , m_spans(Columns.size())
{
    QList<TField *> columnFields;
    for (const TDPColumn &column : Columns)
        columnFields << Record.FieldByName(column.Name);
    const QStringList names = FieldNames.split(u';');
    QList<TField *> fields;
    for (const QString &name : names)
        fields << Record.FindField(name);
    for (qsizetype i = 0; i < names.size(); ++i) {
        Slot slot;
        slot.name = names.at(i);
        slot.field = fields.at(i);
        slot.column = slot.field ? int(columnFields.indexOf(slot.field)) : -1;
        // A field named twice takes its second value as the field would, compared with the first.
        slot.route
            = fields.count(slot.field) > 1 && slot.column >= 0 ? Route::ThroughField : routeOf(slot.field, slot.column);
        m_slots << slot;
    }
}

void TrpCopyRows::readRow(TTRP_Reader &Reader, QByteArray &Line, QString &ErrorText)
{
    ErrorText.clear();
    m_spans.fill(Span());
    m_texts.resize(0);
    // The field compares each value with its own before it takes it; an empty field has nothing to format.
    for (const Slot &slot : std::as_const(m_slots))
        if (slot.route == Route::ThroughField && slot.column >= 0)
            slot.field->Clear();
    const qsizetype count = m_slots.size();
    for (qsizetype i = 0; i < count && ErrorText.isEmpty(); ++i) {
        const Slot &slot = m_slots.at(i);
        QString refused;
        if (slot.route == Route::Skipped)
            Reader.SkipFieldValue();
        else
            refused = readValue(slot, Reader);
        ErrorText = TransportFieldError(slot.name, refused, Reader, i, count);
    }
    Reader.txtSkip(2);
    joinColumns(Line);
}

// The line is sized once and its columns copied in.
void TrpCopyRows::joinColumns(QByteArray &Line) const
{
    static constexpr char null[] = { '\\', 'N' };
    qsizetype size = m_spans.isEmpty() ? 0 : m_spans.size() - 1;
    for (const Span &span : m_spans)
        size += span.start < 0 ? qsizetype(sizeof null) : span.size;
    Line.resize(size);
    char *out = Line.data();
    for (qsizetype column = 0; column < m_spans.size(); ++column) {
        if (column)
            *out++ = '\t';
        const Span &span = m_spans.at(column);
        const char *from = span.start < 0 ? null : m_texts.constData() + span.start;
        const qsizetype length = span.start < 0 ? qsizetype(sizeof null) : span.size;
        std::memcpy(out, from, size_t(length));
        out += length;
    }
}

// A column's COPY text; a value given twice keeps the later one.
void TrpCopyRows::setColumn(int Column, QByteArrayView CopyText)
{
    m_spans[Column] = Span { m_texts.size(), CopyText.size() };
    m_texts.append(CopyText);
}

void TrpCopyRows::setTextColumn(int Column, QByteArrayView Utf8)
{
    const qsizetype start = m_texts.size();
    appendCopyTextOfUtf8(m_texts, Utf8);
    m_spans[Column] = Span { start, m_texts.size() - start };
}

// A text is decoded straight into the row's bytes, where it stays when it is its own COPY text; any other is moved to
// m_decoded for the general way.
bool TrpCopyRows::takeTextAsItStands(int Column, QByteArrayView Encoded, bool Utf8)
{
    const qsizetype start = m_texts.size();
    UUDecodeBytesAppend(Encoded, m_texts);
    const QByteArrayView text = QByteArrayView(m_texts).sliced(start);
    // Most texts are plain ASCII: one look at their bytes.
    if (isPlainAsciiCopyText(text) || (isPlainCopyText(text) && isUtf8AsItStands(text, Utf8))) {
        m_spans[Column] = Span { start, text.size() };
        return true;
    }
    m_decoded.resize(text.size());
    std::memcpy(m_decoded.data(), text.data(), size_t(text.size()));
    m_texts.resize(start);
    return false;
}

// The value's COPY text goes into its column; what is wrong with a value that would arrive altered is returned.
QString TrpCopyRows::readValue(const Slot &Slot, TTRP_Reader &Reader)
{
    QString refused;
    if (Slot.route == Route::ThroughField)
        return readThroughField(Slot, Reader);
    const QByteArrayView encoded = Reader.txtReadNextBytes();
    if (Reader.txtIsError())
        return refused;
    if (Slot.route != Route::Text)
        UUDecodeBytesInto(encoded, m_decoded);
    else if (takeTextAsItStands(Slot.column, encoded, Reader.bUseUTF8))
        return refused;
    if (Slot.route == Route::Text && isUtf8AsItStands(m_decoded, Reader.bUseUTF8)) {
        setTextColumn(Slot.column, m_decoded);
        return refused;
    }
    if (Slot.route == Route::Converted) {
        const qsizetype start = m_texts.size();
        if (appendPlainForm(m_decoded, Slot.field->DataType(), m_texts)) {
            m_spans[Slot.column] = Span { start, m_texts.size() - start };
            return refused;
        }
    }
    const QString text = TransportFieldText(m_decoded, Reader.bUseUTF8, refused);
    if (!refused.isEmpty())
        return refused;
    if (Slot.route == Route::Text)
        setTextColumn(Slot.column, text.toUtf8());
    // An empty text leaves the field empty; any other is stored as the field type keeps it.
    else if (!text.isEmpty())
        setColumn(Slot.column, copyTextValue(storageValue(text, Slot.field->DataType())));
    return refused;
}

// Byte data, blobs and fields outside the columns are read into the field as the record-by-record reading does.
QString TrpCopyRows::readThroughField(const Slot &Slot, TTRP_Reader &Reader)
{
    QString refused;
    TransportReadField(&m_record, Slot.field, Reader, refused);
    if (Slot.column >= 0 && refused.isEmpty())
        setColumn(Slot.column, copyTextValue(Slot.field->Value()));
    return refused;
}
