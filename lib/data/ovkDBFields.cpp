#include "lib/data/ovkDBFields.h"

#include "lib/foundation/qzvStrings.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/DataSet.h"
#include "platform/win/winAnsi.h"

#include <cstring>

namespace {

// Every text a text field reads passes here, and most hold no break. Both breaks lie below the first printable
// character: four characters at a time are ruled out with one test for a character below it (a lane borrows
// only from a lane that is below it); only a text with such a character is looked at one by one.
bool hasLineBreak(QStringView text)
{
    constexpr quint64 lanes = 0x0001000100010001;
    const char16_t *chars = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = 0;
    bool control = false;
    for (; i + 4 <= size && !control; i += 4) {
        quint64 four;
        std::memcpy(&four, chars + i, sizeof four);
        control = ((four - lanes * 0x0e) & ~four & (lanes * 0x8000)) != 0;
    }
    for (; i < size && !control; ++i)
        control = chars[i] < u'\x0e';
    if (!control)
        return false;
    for (const QChar ch : text)
        if (ch == u'\r' || ch == u'\n')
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

// The field's own text is moved through unchanged, without a copy, when it has no line break.
QString withNormalizedLineBreaks(QString text)
{
    if (!hasLineBreak(text))
        return text;
    return crlfLineBreaks(text);
}

} // namespace

QString normalizedLineBreaks(const QString &text)
{
    return withNormalizedLineBreaks(text);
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
    return withNormalizedLineBreaks(TStringField::GetAsString());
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
    return withNormalizedLineBreaks(TWideStringField::GetAsString());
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
    return withNormalizedLineBreaks(TMemoField::GetAsString());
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
    return withNormalizedLineBreaks(TWideMemoField::GetAsString());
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
