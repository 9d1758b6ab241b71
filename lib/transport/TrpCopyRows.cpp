#include "lib/transport/TrpCopyRows.h"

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
#include <cstdio>

namespace {

// Bytes below 0x80 without a zero are the same text in UTF-8 and in the ANSI code page.
bool isPlainAscii(const QByteArray &Bytes)
{
    return std::all_of(Bytes.begin(), Bytes.end(), [](char c) { return c > 0; });
}

// The two digits-only runs of a plain form; false at anything else.
bool readDigits(QStringView Text, qsizetype Pos, qsizetype Count, int &Value)
{
    Value = 0;
    for (qsizetype i = Pos; i < Pos + Count; ++i) {
        const char16_t c = Text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        Value = Value * 10 + (c - u'0');
    }
    return true;
}

// The plain forms an export writes go straight into COPY's text form, without the detour through QDateTime and
// QVariant; each gives the same text as the general conversion. Any other text returns false and takes that.
// "dd.MM.yyyy" or "dd.MM.yyyy hh:mm:ss", a valid date-time from the year 1000 on.
bool plainDateTimeCopyText(const QString &Text, QByteArray &Copy)
{
    const QStringView t(Text);
    const bool withTime = t.size() == 19;
    if ((t.size() != 10 && !withTime) || t[2] != u'.' || t[5] != u'.')
        return false;
    if (withTime && (t[10] != u' ' || t[13] != u':' || t[16] != u':'))
        return false;
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!readDigits(t, 0, 2, day) || !readDigits(t, 3, 2, month) || !readDigits(t, 6, 4, year))
        return false;
    if (withTime && (!readDigits(t, 11, 2, hour) || !readDigits(t, 14, 2, minute) || !readDigits(t, 17, 2, second)))
        return false;
    if (year < 1000 || !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return false;
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    Copy = QByteArray(text, 19);
    return true;
}

// An optional minus, digits and an optional decimal comma with digits; at most 17 digits, so the number is finite.
bool plainDecimalCopyText(const QString &Text, QByteArray &Copy)
{
    QByteArray number = Text.toLatin1();
    qsizetype digits = 0, commas = 0;
    for (qsizetype i = 0; i < number.size(); ++i) {
        const char c = number.at(i);
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == ',' && i > 0 && number.at(i - 1) >= '0' && number.at(i - 1) <= '9' && commas++ == 0)
            number[i] = '.';
        else if (c != '-' || i != 0)
            return false;
    }
    if (digits == 0 || digits > 17 || !(number.back() >= '0' && number.back() <= '9'))
        return false;
    double value = 0;
    const auto [end, error] = std::from_chars(number.constData(), number.constData() + number.size(), value);
    if (error != std::errc() || end != number.constData() + number.size())
        return false;
    Copy = copyTextValue(value);
    return true;
}

// The COPY text of a non-empty text a field of the type takes; a text the type cannot take raises.
QByteArray convertedCopyText(const QString &Text, TFieldType Type)
{
    QByteArray copy;
    if (Type == TFieldType::ftDateTime && plainDateTimeCopyText(Text, copy))
        return copy;
    if (isFloatFieldType(Type) && plainDecimalCopyText(Text, copy))
        return copy;
    return copyTextValue(storageValue(Text, Type));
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
    , m_values(Columns.size())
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
    m_values.fill(QByteArray("\\N"));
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
    Reader.txtRead(2);
    Line.clear();
    for (qsizetype column = 0; column < m_values.size(); ++column) {
        if (column)
            Line += '\t';
        Line += m_values.at(column);
    }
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
    const QByteArray bytes = UUDecodeBytes(encoded);
    if (Slot.route == Route::Text && isPlainAscii(bytes)) {
        m_values[Slot.column] = copyTextOfUtf8(bytes);
        return refused;
    }
    const QString text = TransportFieldText(bytes, Reader.bUseUTF8, refused);
    if (!refused.isEmpty())
        return refused;
    if (Slot.route == Route::Text)
        m_values[Slot.column] = copyTextOfUtf8(text.toUtf8());
    // An empty text leaves the field empty; any other is stored as the field type keeps it.
    else if (!text.isEmpty())
        m_values[Slot.column] = convertedCopyText(text, Slot.field->DataType());
    return refused;
}

// Byte data, blobs and fields outside the columns are read into the field as the record-by-record reading does.
QString TrpCopyRows::readThroughField(const Slot &Slot, TTRP_Reader &Reader)
{
    QString refused;
    TransportReadField(&m_record, Slot.field, Reader, refused);
    if (Slot.column >= 0 && refused.isEmpty())
        m_values[Slot.column] = copyTextValue(Slot.field->Value());
    return refused;
}
