/*
 * Turns row keys into a form that compares by text but holds plain whole numbers as numbers, and
 * finds the first row of a key. TreeRowKey::of() picks the form; TreeKeyRows::build() collects the
 * keys of all rows, and rowOf() looks one up in the array or hash that build() filled.
 */
#include "platform/dataset/TreeRowKey.h"

#include <algorithm>
#include <limits>

namespace {

// Up to 18 digits: every such text is the text of exactly one qint64 and the other way round.
constexpr qint64 plainLimit = 1000000000000000000LL;

// "0" or an optional minus and digits without a leading zero: the text QString::number writes.
bool plainNumber(const QString &text, qint64 &number)
{
    const qsizetype start = text.startsWith(u'-') ? 1 : 0;
    const qsizetype digits = text.size() - start;
    // "0" and "-42" pass; "", "-", "-0", "007" and 19 digits do not and stay texts, since turning
    // them into a number would lose their spelling or leave the range.
    if (digits < 1 || digits > 18 || (text[start] == u'0' && (digits > 1 || start == 1)))
        return false;
    qint64 value = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
    }
    number = start ? -value : value;
    return true;
}

bool integerValue(const QVariant &value, qint64 &number)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        number = value.toLongLong();
        return number > -plainLimit && number < plainLimit;
    case QMetaType::ULongLong: {
        const qulonglong unsignedValue = value.toULongLong();
        // The number is usable only when the result is true; a larger unsigned value may have
        // wrapped here.
        number = qint64(unsignedValue);
        return unsignedValue < qulonglong(plainLimit);
    }
    default:
        return false;
    }
}

} // namespace

TreeRowKey TreeRowKey::of(const QVariant &value)
{
    TreeRowKey key;
    if (value.isNull())
        return key;
    qint64 number = 0;
    // Filled only when integerValue() fails, so an integer key makes no text. A double 5.0 has the
    // text "5" and gets the same key as the integer 5.
    QString text;
    // An integer beyond the plain numbers is held as its text, as a text of it is.
    if (integerValue(value, number) || plainNumber(text = value.toString(), number)) {
        key.m_kind = Kind::Number;
        key.m_number = number;
    } else if (!text.isNull()) {
        key.m_kind = Kind::Text;
        key.m_text = std::move(text);
    }
    // Number keys leave m_text empty and text keys leave m_number 0, which lets the defaulted
    // comparison work on all members.
    return key;
}

// m_lowest may keep its old value, as rowOf() reads it only while m_rowOfNumber is filled.
void TreeKeyRows::clear()
{
    m_rowOfNumber.clear();
    m_numbers.clear();
    m_texts.clear();
    m_repeated = false;
}

template <class Key> void TreeKeyRows::addFirst(QHash<Key, int> &rows, const Key &key, int row)
{
    if (rows.contains(key))
        m_repeated = true;
    else
        rows.insert(key, row);
}

void TreeKeyRows::build(int count, const std::function<TreeRowKey(int row)> &keyAt)
{
    clear();
    std::vector<std::pair<qint64, int>> numbers;
    numbers.reserve(size_t(count));
    qint64 lowest = std::numeric_limits<qint64>::max();
    qint64 highest = std::numeric_limits<qint64>::min();
    for (int row = 0; row < count; ++row) {
        const TreeRowKey key = keyAt(row);
        if (key.m_kind == TreeRowKey::Kind::Number) {
            numbers.emplace_back(key.m_number, row);
            lowest = std::min(lowest, key.m_number);
            highest = std::max(highest, key.m_number);
        } else if (key.m_kind == TreeRowKey::Kind::Text) {
            addFirst(m_texts, key.m_text, row);
        }
    }
    indexNumbers(numbers, lowest, highest);
}

void TreeKeyRows::indexNumbers(const std::vector<std::pair<qint64, int>> &numbers, qint64 lowest, qint64 highest)
{
    // Without numbers the limits still hold their start values, and their difference would
    // overflow.
    if (numbers.empty())
        return;
    // Plain numbers stay below 10^18 either way: the span cannot overflow.
    if (highest - lowest < qint64(numbers.size()) * 4 + 64) {
        // The array stays in proportion to the rows. Keys 1 to 100 span 99, below 464, and take
        // 100 entries; the two keys 1 and 1000 span 999, not below 72, and go to the hash.
        m_lowest = lowest;
        m_rowOfNumber.assign(size_t(highest - lowest + 1), -1);
        for (const auto &[number, row] : numbers) {
            int &first = m_rowOfNumber[size_t(number - lowest)];
            // The pairs come in row order, so an entry already set belongs to an earlier row and
            // is kept.
            m_repeated = m_repeated || first >= 0;
            if (first < 0)
                first = row;
        }
        return;
    }
    m_numbers.reserve(qsizetype(numbers.size()));
    for (const auto &[number, row] : numbers)
        addFirst(m_numbers, number, row);
}

int TreeKeyRows::rowOf(const TreeRowKey &key) const
{
    if (key.m_kind == TreeRowKey::Kind::Text)
        return m_texts.value(key.m_text, -1);
    if (key.m_kind != TreeRowKey::Kind::Number)
        return -1;
    if (m_rowOfNumber.empty())
        return m_numbers.value(key.m_number, -1);
    // With m_lowest = 5 the key 7 is at index 2. Keys outside the array give -1, as do the gaps
    // inside it.
    const qint64 at = key.m_number - m_lowest;
    return at >= 0 && at < qint64(m_rowOfNumber.size()) ? m_rowOfNumber[size_t(at)] : -1;
}
