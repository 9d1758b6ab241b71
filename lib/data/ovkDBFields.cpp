#include "lib/data/ovkDBFields.h"

#include "lib/foundation/qzvStrings.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/DataSet.h"
#include "platform/win/winAnsi.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Whether a character below 0x0e, the first printable one, is among the text's: both breaks lie below it.
bool hasControlCharacter(const char16_t *chars, qsizetype size)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight characters at a time: a saturating subtraction leaves zero exactly where a character is below 0x0e.
    // A text of eight or more ends with its last eight, overlapping what was already looked at.
    if (size >= 8) {
        const __m128i limit = _mm_set1_epi16(0x0d);
        const auto any = [&limit](const char16_t *at) {
            const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
            return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(eight, limit), _mm_setzero_si128())) != 0;
        };
        for (; i + 8 <= size; i += 8)
            if (any(chars + i))
                return true;
        return i < size && any(chars + size - 8);
    }
#endif
    // Four characters at a time with one test for a character below 0x0e (a lane borrows only from a lane that
    // is below it), the rest one by one.
    constexpr quint64 lanes = 0x0001000100010001;
    for (; i + 4 <= size; i += 4) {
        quint64 four;
        std::memcpy(&four, chars + i, sizeof four);
        if (((four - lanes * 0x0e) & ~four & (lanes * 0x8000)) != 0)
            return true;
    }
    for (; i < size; ++i)
        if (chars[i] < u'\x0e')
            return true;
    return false;
}

QString crlfLineBreaks(QStringView text)
{
    QString result;
    result.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == u'\r' || ch == u'\n') {
            result += CRLF;
            if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            result += ch;
        }
    }
    return result;
}

// A text with a control character: looked at one by one, rewritten where it has a break. Kept out of the way of
// the texts without one.
Q_NEVER_INLINE void normalizeControlledText(QString &text)
{
    for (const QChar ch : std::as_const(text)) {
        if (ch == u'\r' || ch == u'\n') {
            text = crlfLineBreaks(text);
            return;
        }
    }
}

// Every text a text field reads passes here, and most hold no break. The text is changed only where it has one:
// the text fields read theirs into the text they return.
void normalizeLineBreaks(QString &text)
{
    const QStringView chars(text);
    if (hasControlCharacter(chars.utf16(), chars.size()))
        normalizeControlledText(text);
}

} // namespace

QString normalizedLineBreaks(const QString &text)
{
    QString normalized = text;
    normalizeLineBreaks(normalized);
    return normalized;
}

namespace {

// The text as the ANSI code page holds it (characters it lacks become "?").
QVariant ansiTextValue(const QString &text)
{
    return stringFromAnsi(ansiFromString(text));
}

// Placeholder dates (before day zero, 01.01.9999) are shown as no date.
QString dateDisplayText(const TField &field, const QString &text, bool displayText)
{
    if (displayText && (field.AsDateTime() < 0 || text == QLatin1String("01.01.9999")))
        return QString();
    return text;
}

} // namespace

// ---- callbacks -------------------------------------------------------------------------------------------

void TovkFieldCallBacks::AddFieldCallBack(const TFieldCallBack &FieldCallBack)
{
    m_callBacks.append(FieldCallBack);
    if (auto *dataSet = dynamic_cast<IovkCallBackFieldList *>(m_field->DataSet()))
        dataSet->AddCallBackField(m_field);
}

void TovkFieldCallBacks::DeleteCallBack(const TFieldCallBack &FieldCallBack)
{
    for (TFieldCallBack &entry : m_callBacks)
        if (entry.sameCode(FieldCallBack))
            entry = TFieldCallBack();
}

void TovkFieldCallBacks::DoCallback()
{
    // By index: a callback may add or remove callbacks.
    for (qsizetype i = 0; i < m_callBacks.size(); ++i) {
        const TFieldCallBack entry = m_callBacks.at(i);
        if (entry)
            entry(m_field, CallbackValue());
    }
}

// ---- text fields -----------------------------------------------------------------------------------------

TovkStringField::TovkStringField(QObject *Owner)
    : TStringField(Owner)
    , TovkFieldCallBacks(this)
{
}

QString TovkStringField::GetAsString() const
{
    // A text the data set formed without a line break is not looked at again.
    bool mayHoldBreak = true;
    QString text = AsStringWithBreakHint(mayHoldBreak);
    if (mayHoldBreak)
        normalizeLineBreaks(text);
    return text;
}

void TovkStringField::Change()
{
    TStringField::Change();
    DoCallback();
}

QVariant TovkStringField::CallbackValue() const
{
    return ansiTextValue(AsString());
}

TovkWideStringField::TovkWideStringField(QObject *Owner)
    : TWideStringField(Owner)
    , TovkFieldCallBacks(this)
{
}

QString TovkWideStringField::GetAsString() const
{
    // A text the data set formed without a line break is not looked at again.
    bool mayHoldBreak = true;
    QString text = AsStringWithBreakHint(mayHoldBreak);
    if (mayHoldBreak)
        normalizeLineBreaks(text);
    return text;
}

void TovkWideStringField::SetAsString(const QString &Text)
{
    TWideStringField::SetAsString(strTrimRight(Text));
}

void TovkWideStringField::Change()
{
    TWideStringField::Change();
    DoCallback();
}

QVariant TovkWideStringField::CallbackValue() const
{
    return AsString();
}

TovkMemoField::TovkMemoField(QObject *Owner)
    : TMemoField(Owner)
    , TovkFieldCallBacks(this)
{
}

QString TovkMemoField::GetAsString() const
{
    // A text the data set formed without a line break is not looked at again.
    bool mayHoldBreak = true;
    QString text = AsStringWithBreakHint(mayHoldBreak);
    if (mayHoldBreak)
        normalizeLineBreaks(text);
    return text;
}

void TovkMemoField::Change()
{
    TMemoField::Change();
    DoCallback();
}

QVariant TovkMemoField::CallbackValue() const
{
    return ansiTextValue(AsString());
}

TovkWideMemoField::TovkWideMemoField(QObject *Owner)
    : TWideMemoField(Owner)
    , TovkFieldCallBacks(this)
{
}

QString TovkWideMemoField::GetAsString() const
{
    // A text the data set formed without a line break is not looked at again.
    bool mayHoldBreak = true;
    QString text = AsStringWithBreakHint(mayHoldBreak);
    if (mayHoldBreak)
        normalizeLineBreaks(text);
    return text;
}

void TovkWideMemoField::Change()
{
    TWideMemoField::Change();
    DoCallback();
}

QVariant TovkWideMemoField::CallbackValue() const
{
    return AsString();
}

// ---- integer field ---------------------------------------------------------------------------------------

TovkIntegerField::TovkIntegerField(QObject *Owner)
    : TIntegerField(Owner)
    , TovkFieldCallBacks(this)
{
}

void TovkIntegerField::Change()
{
    TIntegerField::Change();
    DoCallback();
}

QVariant TovkIntegerField::CallbackValue() const
{
    return AsInteger();
}

// ---- date fields -----------------------------------------------------------------------------------------

QString TovkDateField::GetText(bool DisplayText) const
{
    return dateDisplayText(*this, TDateField::GetText(DisplayText), DisplayText);
}

QString TovkDateTimeField::GetText(bool DisplayText) const
{
    return dateDisplayText(*this, TDateTimeField::GetText(DisplayText), DisplayText);
}
