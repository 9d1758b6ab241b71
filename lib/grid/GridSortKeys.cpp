#include "lib/grid/GridSortKeys.h"

#include "lib/grid/GridCollator.h"
#include "lib/grid/GridRowProxy.h"
#include "platform/dataset/DataSetTableModel.h"

#include <QAbstractItemModel>
#include <QCollator>
#include <QDateTime>

#include <algorithm>
#include <numeric>

int GridValueRole()
{
    return DataSetTableModel::ValueRole;
}

namespace {

template <class T> int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

QVariant cellValue(const QAbstractItemModel &model, int row, int column)
{
    return model.data(model.index(row, column), GridValueRole());
}

} // namespace

bool GridIsIntegerValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        return true;
    default:
        return false;
    }
}

GridColumnKeys::Key GridColumnKeys::numericKey(const QVariant &value)
{
    Key key;
    if (GridIsIntegerValue(value) || value.typeId() == QMetaType::Bool) {
        key.kind = Kind::Integer;
        key.integer = value.toLongLong();
        return key;
    }
    switch (value.typeId()) {
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        key.kind = Kind::Number;
        key.number = value.toDouble();
        break;
    case QMetaType::QDateTime:
        key.kind = Kind::Integer;
        key.integer = value.toDateTime().toMSecsSinceEpoch();
        break;
    case QMetaType::QDate:
        key.kind = Kind::Integer;
        key.integer = value.toDate().toJulianDay();
        break;
    case QMetaType::QTime:
        key.kind = Kind::Integer;
        key.integer = value.toTime().msecsSinceStartOfDay();
        break;
    default:
        key.kind = Kind::Text;
        break;
    }
    return key;
}

GridColumnKeys::GridColumnKeys(const QAbstractItemModel &model, int column)
{
    const int rows = model.rowCount();
    m_keys.resize(size_t(rows));
    const QAbstractItemModel *base = GridRowProxy::baseModelOf(&model);
    const std::vector<int> baseRows = GridRowProxy::baseRowsOf(model);
    for (int row = 0; row < rows; ++row) {
        const QVariant value = cellValue(*base, baseRows[size_t(row)], column);
        if (value.isNull())
            continue;
        Key &key = m_keys[size_t(row)];
        key = numericKey(value);
        if (key.kind == Kind::Text) {
            if (m_texts.empty()) {
                m_texts.reserve(size_t(rows - row));
                m_prefixes.reserve(size_t(rows - row));
            }
            key.text = int(m_texts.size());
            m_texts.push_back(value.toString());
            m_prefixes.emplace_back(m_texts.back());
        }
        m_mixed = m_mixed || (m_kind != Kind::Null && m_kind != key.kind);
        m_kind = key.kind;
    }
}

int GridColumnKeys::compareKeys(const Key &ka, const Key &kb, bool &bothTexts)
{
    bothTexts = false;
    if (ka.kind == Kind::Integer && kb.kind == Kind::Integer)
        return threeWay(ka.integer, kb.integer);
    const bool numericA = ka.kind == Kind::Integer || ka.kind == Kind::Number;
    const bool numericB = kb.kind == Kind::Integer || kb.kind == Kind::Number;
    if (numericA && numericB) {
        const double da = ka.kind == Kind::Integer ? double(ka.integer) : ka.number;
        const double db = kb.kind == Kind::Integer ? double(kb.integer) : kb.number;
        return threeWay(da, db);
    }
    if (ka.kind != kb.kind)
        return threeWay(int(ka.kind), int(kb.kind));
    bothTexts = ka.kind == Kind::Text;
    return 0;
}

int GridColumnKeys::compareTexts(const TextKey &a, const TextKey &b) const
{
    const int c = a.prefix.compare(b.prefix);
    return c != 0 ? c : GermanGridCollator().compare(m_texts[size_t(a.text)], m_texts[size_t(b.text)]);
}

int GridColumnKeys::compare(int a, int b) const
{
    const Key &ka = m_keys[size_t(a)];
    const Key &kb = m_keys[size_t(b)];
    bool bothTexts = false;
    const int c = compareKeys(ka, kb, bothTexts);
    return bothTexts ? compareTexts(textKey(ka), textKey(kb)) : c;
}

int GridColumnKeys::compareValues(const QVariant &a, const QVariant &b)
{
    const Key ka = a.isNull() ? Key() : numericKey(a);
    const Key kb = b.isNull() ? Key() : numericKey(b);
    bool bothTexts = false;
    const int c = compareKeys(ka, kb, bothTexts);
    return bothTexts ? GermanGridCollator().compare(a.toString(), b.toString()) : c;
}

template <class Value, class Compare>
std::vector<int> GridColumnKeys::sortedByEntries(Qt::SortOrder order, Value value, Compare compare) const
{
    struct Entry {
        decltype(value(Key())) key;
        int row;
    };
    std::vector<int> nulls;
    std::vector<Entry> entries;
    entries.reserve(m_keys.size());
    for (size_t row = 0; row < m_keys.size(); ++row) {
        if (m_keys[row].kind == Kind::Null)
            nulls.push_back(int(row));
        else
            entries.push_back({ value(m_keys[row]), int(row) });
    }
    const bool ascending = order == Qt::AscendingOrder;
    std::sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        const int c = compare(a.key, b.key);
        if (c != 0)
            return ascending ? c < 0 : c > 0;
        return a.row < b.row;
    });
    std::vector<int> rows;
    rows.reserve(m_keys.size());
    if (ascending)
        rows.insert(rows.end(), nulls.begin(), nulls.end());
    for (const Entry &entry : entries)
        rows.push_back(entry.row);
    if (!ascending)
        rows.insert(rows.end(), nulls.begin(), nulls.end());
    return rows;
}

namespace {

// The distinct integers of a column, each with its bucket, in a small open-addressed table.
class IntegerBuckets {
public:
    static constexpr int maxBuckets = 1024;
    // The value's bucket; -1 once there would be more than maxBuckets.
    int bucketOf(qint64 value)
    {
        for (size_t slot = hash(value);; slot = (slot + 1) & (slots - 1)) {
            if (m_bucket[slot] < 0) {
                if (int(m_values.size()) == maxBuckets)
                    return -1;
                m_bucket[slot] = int(m_values.size());
                m_values.push_back(value);
                return m_bucket[slot];
            }
            if (m_values[size_t(m_bucket[slot])] == value)
                return m_bucket[slot];
        }
    }
    const std::vector<qint64> &values() const { return m_values; }

private:
    static constexpr size_t slots = 2 * maxBuckets;
    static size_t hash(qint64 value) { return size_t((quint64(value) * 0x9e3779b97f4a7c15ULL) >> 53); }
    std::vector<int> m_bucket = std::vector<int>(slots, -1);
    std::vector<qint64> m_values;
};

} // namespace

std::optional<std::vector<int>> GridColumnKeys::sortedByBuckets(Qt::SortOrder order) const
{
    IntegerBuckets buckets;
    std::vector<int> bucketOfRow(m_keys.size(), -1);
    for (size_t row = 0; row < m_keys.size(); ++row) {
        if (m_keys[row].kind == Kind::Null)
            continue;
        bucketOfRow[row] = buckets.bucketOf(m_keys[row].integer);
        if (bucketOfRow[row] < 0)
            return std::nullopt;
    }
    const std::vector<qint64> &values = buckets.values();
    std::vector<int> ranked(values.size());
    std::iota(ranked.begin(), ranked.end(), 0);
    const bool ascending = order == Qt::AscendingOrder;
    std::sort(ranked.begin(), ranked.end(), [&](int a, int b) {
        return ascending ? values[size_t(a)] < values[size_t(b)] : values[size_t(a)] > values[size_t(b)];
    });
    // Null is one more bucket, first when ascending, last when descending.
    const int nullRank = ascending ? 0 : int(values.size());
    std::vector<int> rankOfBucket(values.size());
    for (size_t rank = 0; rank < ranked.size(); ++rank)
        rankOfBucket[size_t(ranked[rank])] = int(rank) + (ascending ? 1 : 0);
    const auto rankOf = [&](int bucket) { return size_t(bucket < 0 ? nullRank : rankOfBucket[size_t(bucket)]); };
    std::vector<int> start(values.size() + 2, 0);
    for (const int bucket : bucketOfRow)
        ++start[rankOf(bucket) + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<int> rows(m_keys.size());
    for (size_t row = 0; row < m_keys.size(); ++row)
        rows[size_t(start[rankOf(bucketOfRow[row])]++)] = int(row);
    return rows;
}

std::vector<int> GridColumnKeys::sortedRows(Qt::SortOrder order) const
{
    if (onlyKind() == Kind::Integer)
        if (std::optional<std::vector<int>> rows = sortedByBuckets(order))
            return std::move(*rows);
    switch (onlyKind()) {
    case Kind::Text:
        return sortedByEntries(
            order, [this](const Key &k) { return textKey(k); },
            [this](const TextKey &a, const TextKey &b) { return compareTexts(a, b); });
    case Kind::Integer:
        return sortedByEntries(
            order, [](const Key &k) { return k.integer; }, [](qint64 a, qint64 b) { return threeWay(a, b); });
    case Kind::Number:
        return sortedByEntries(
            order, [](const Key &k) { return k.number; }, [](double a, double b) { return threeWay(a, b); });
    case Kind::Null:
        break;
    }
    std::vector<int> rows(m_keys.size());
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(),
        [&](int a, int b) { return order == Qt::AscendingOrder ? compare(a, b) < 0 : compare(a, b) > 0; });
    return rows;
}

std::vector<GridColumnKeys> GridKeysOf(const QAbstractItemModel &model, const QList<int> &columns)
{
    std::vector<GridColumnKeys> keys;
    keys.reserve(size_t(columns.size()));
    for (const int column : columns)
        keys.emplace_back(model, column);
    return keys;
}

std::vector<int> GridSortedRows(
    int rowCount, const std::vector<GridColumnKeys> &keys, const QList<Qt::SortOrder> &orders)
{
    if (keys.size() == 1)
        return keys.front().sortedRows(orders.value(0, Qt::AscendingOrder));
    std::vector<int> rows(static_cast<size_t>(rowCount));
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        for (size_t i = 0; i < keys.size(); ++i) {
            const int c = keys[i].compare(a, b);
            if (c != 0)
                return orders.value(qsizetype(i), Qt::AscendingOrder) == Qt::AscendingOrder ? c < 0 : c > 0;
        }
        return false;
    });
    return rows;
}
