/*
 * Turns the cells of a column into typed keys and orders row numbers by them. The GridColumnKeys
 * constructor reads the column once from the model below the proxies; numbers, dates and times
 * become integer or double keys, while a text key is an index into parallel lists of prefixes,
 * UTF-8 bytes and strings. sortedRows then picks a method by the kind of the keys and by how few
 * distinct values there are, and sorts over several columns go through compare. Rows with equal
 * keys stay in row order, descending too.
 */
#include "lib/grid/GridSortKeys.h"

#include "lib/grid/GridColumnRead.h"
#include "lib/grid/GridPrefixSort.h"
#include "lib/grid/GridRowProxy.h"
#include "platform/core/GermanCollator.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/FieldValue.h"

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

// The most distinct values a column sorts by buckets.
constexpr int maxBuckets = 1024;
// The most memory the buffers of a text sort stay with between sorts.
constexpr size_t keptSortBytes = size_t(8) << 20;

// An empty text shows as NULL does and the data set takes the two for one value: it is Null here too, so that a
// group or sort does not part them.
bool isNullKey(const QVariant &value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

template <class T> int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

// ULongLong is left out because its upper half does not fit the signed 64-bit key; numericKey
// makes it a double instead.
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

// Dates become Julian days, and times and timestamps milliseconds, so they sort as plain integers:
// 00:00:01 gives 1000. For Text only the kind is set; addKey adds the index. Both addKey and
// compareValues sort out Null values before calling this.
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
    // Each row starts with a default key, which is Null; addKey replaces it only for a cell that
    // has a value.
    m_keys.resize(size_t(rows));
    const QAbstractItemModel *base = GridRowProxy::baseModelOf(&model);
    // Proxies that have lost their model below (a grid between two data sources) hold no rows.
    if (!base)
        return;
    TextIndexes indexes;
    int row = 0;
    // The row number is merely counted up across the blocks, so this needs one cell per row,
    // delivered in row order.
    GridReadColumnCells(*base, column, GridRowProxy::baseRowsOf(model), [&](const TCellRead *cells, size_t count) {
        for (size_t i = 0; i < count; ++i)
            addKey(cells[i], row++, indexes, rows);
    });
}

void GridColumnKeys::addKey(const TCellRead &cell, int row, TextIndexes &indexes, int rows)
{
    // A cell carries either a value or, when that pointer is null, its UTF-8 bytes. Null and empty
    // cells return here and so have no say in the column's kind below.
    if (cell.value ? isNullKey(*cell.value) : cell.utf8.isEmpty())
        return;
    Key &key = m_keys[size_t(row)];
    if (!cell.value) {
        key.kind = Kind::Text;
        key.text = textIndex(cell.utf8, indexes, size_t(rows - row));
    } else {
        key = numericKey(*cell.value);
        if (key.kind == Kind::Text)
            key.text = textIndex(cell.value->toString(), indexes, size_t(rows - row));
    }
    // Once set, the flag stays: Integer, Null, Integer is still one kind, but Integer followed by
    // Number makes the column mixed.
    m_mixed = m_mixed || (m_kind != Kind::Null && m_kind != key.kind);
    m_kind = key.kind;
}

bool GridColumnKeys::staysDistinct(TextIndexes &indexes, size_t rowsLeft)
{
    // Called for a text not yet in the index, before it is added. The 1024th distinct text still
    // goes in (1023 < 1024); the 1025th drops the index, and from then on each row gets an entry
    // of its own, even for a repeated text.
    m_textsDistinct = indexes.ofValue.size() + indexes.ofUtf8.size() < maxBuckets;
    if (!m_textsDistinct) {
        indexes = TextIndexes();
        // Texts read as values keep the list of texts in step; fetched ones leave it for the collator.
        if (m_texts.size() == m_prefixes.size())
            m_texts.reserve(m_texts.size() + rowsLeft);
        // Each remaining row adds at most one entry, so this room lasts to the end of the column.
        m_utf8.reserve(m_utf8.size() + rowsLeft);
        m_prefixes.reserve(m_prefixes.size() + rowsLeft);
    }
    return m_textsDistinct;
}

int GridColumnKeys::textIndex(QString text, TextIndexes &indexes, size_t rowsLeft)
{
    const int index = int(m_prefixes.size());
    if (m_textsDistinct) {
        const auto known = indexes.ofValue.constFind(text);
        if (known != indexes.ofValue.cend())
            return *known;
        if (staysDistinct(indexes, rowsLeft))
            indexes.ofValue.insert(text, index);
    }
    m_prefixes.emplace_back(text);
    m_utf8.emplace_back();
    // Texts that came as bytes did not grow m_texts. With three entries and one string so far, the
    // resize fills up to three, and the new string lands at index 3 like its prefix. The text is
    // moved last because the index and the prefix above still read it.
    m_texts.resize(size_t(index));
    m_texts.push_back(std::move(text));
    return index;
}

int GridColumnKeys::textIndex(QByteArrayView utf8, TextIndexes &indexes, size_t rowsLeft)
{
    const int index = int(m_prefixes.size());
    if (m_textsDistinct) {
        // Room for all the texts the index may take: growing it step by step rehashes them again and again.
        if (indexes.ofUtf8.isEmpty())
            indexes.ofUtf8.reserve(qsizetype(std::min(rowsLeft, size_t(maxBuckets))));
        // The bytes stay in the data set for as long as the index is needed.
        const QByteArray bytes = QByteArray::fromRawData(utf8.data(), utf8.size());
        const auto known = indexes.ofUtf8.constFind(bytes);
        if (known != indexes.ofUtf8.cend())
            return *known;
        if (staysDistinct(indexes, rowsLeft))
            indexes.ofUtf8.insert(bytes, index);
    }
    m_prefixes.push_back(GridTextPrefix::fromUtf8(utf8));
    // m_texts is not touched here; textAt makes the string if a comparison ever needs it.
    m_utf8.push_back(utf8);
    return index;
}

const QString &GridColumnKeys::textAt(int text) const
{
    // The list gets its full size on the first call. The second textAt in collateTexts therefore
    // cannot move the string whose reference the first one returned.
    if (m_texts.size() < m_prefixes.size())
        m_texts.resize(m_prefixes.size());
    QString &made = m_texts[size_t(text)];
    const QByteArrayView utf8 = m_utf8[size_t(text)];
    // A null string stands for one not decoded yet. Texts that came as values have no bytes and
    // are returned as they are.
    if (made.isNull() && !utf8.isEmpty())
        made = QString::fromUtf8(utf8);
    return made;
}

// Decides every pair except two texts: for those it sets bothTexts, and the 0 it returns is no
// result; the caller must compare the texts itself.
int GridColumnKeys::compareKeys(const Key &ka, const Key &kb, bool &bothTexts)
{
    bothTexts = false;
    // Two integers are compared as such, because as doubles 9007199254740992 and 9007199254740993
    // would be equal.
    if (ka.kind == Kind::Integer && kb.kind == Kind::Integer)
        return threeWay(ka.integer, kb.integer);
    const bool numericA = ka.kind == Kind::Integer || ka.kind == Kind::Number;
    const bool numericB = kb.kind == Kind::Integer || kb.kind == Kind::Number;
    if (numericA && numericB) {
        const double da = ka.kind == Kind::Integer ? double(ka.integer) : ka.number;
        const double db = kb.kind == Kind::Integer ? double(kb.integer) : kb.number;
        return compareDoubleValues(da, db);
    }
    // Keys of different kinds, at most one of them numeric, are ordered by the numbers of the
    // kinds. Two Null keys reach the end and count as equal.
    if (ka.kind != kb.kind)
        return threeWay(int(ka.kind), int(kb.kind));
    bothTexts = ka.kind == Kind::Text;
    return 0;
}

int GridColumnKeys::collateTexts(int a, int b) const
{
    return GermanCollator().compare(textAt(a), textAt(b));
}

int GridColumnKeys::compare(int a, int b) const
{
    const Key &ka = m_keys[size_t(a)];
    const Key &kb = m_keys[size_t(b)];
    bool bothTexts = false;
    const int c = compareKeys(ka, kb, bothTexts);
    if (!bothTexts)
        return c;
    // Rows of one distinct text (a column of few of them) are equal without asking the collator.
    return ka.text == kb.text ? 0 : compareTexts(ka.text, kb.text);
}

// Orders two single values by the same Null and number rules as the keys of a column, without
// building one; texts go directly to the collator.
int GridColumnKeys::compareValues(const QVariant &a, const QVariant &b)
{
    const Key ka = isNullKey(a) ? Key() : numericKey(a);
    const Key kb = isNullKey(b) ? Key() : numericKey(b);
    bool bothTexts = false;
    const int c = compareKeys(ka, kb, bothTexts);
    return bothTexts ? GermanCollator().compare(a.toString(), b.toString()) : c;
}

template <class Entry, class Make>
void GridColumnKeys::entriesOf(std::vector<Entry> &entries, Make make, std::vector<int> &nulls) const
{
    // The entries are cleared because sortedByPrefixes passes a buffer still holding its previous
    // sort. The nulls are only appended to, so the caller has to pass an empty list.
    entries.clear();
    entries.reserve(m_keys.size());
    for (size_t row = 0; row < m_keys.size(); ++row) {
        if (m_keys[row].kind == Kind::Null)
            nulls.push_back(int(row));
        else
            entries.push_back(make(m_keys[row], int(row)));
    }
}

template <class Entry>
std::vector<int> GridColumnKeys::rowsWithNulls(
    const std::vector<Entry> &sorted, const std::vector<int> &nulls, bool ascending) const
{
    // The Null rows keep their row order at either end. Keys 5, Null, 3, Null give rows 1, 3, 2, 0
    // ascending and 0, 2, 1, 3 descending.
    std::vector<int> rows;
    rows.reserve(m_keys.size());
    if (ascending)
        rows.insert(rows.end(), nulls.begin(), nulls.end());
    for (const Entry &entry : sorted)
        rows.push_back(entry.row);
    if (!ascending)
        rows.insert(rows.end(), nulls.begin(), nulls.end());
    return rows;
}

template <class Value, class Compare>
std::vector<int> GridColumnKeys::sortedByEntries(Qt::SortOrder order, Value value, Compare compare) const
{
    // The key is copied next to its row number, so the sort compares without going back to m_keys.
    struct Entry {
        decltype(value(Key())) key;
        int row;
    };
    std::vector<int> nulls;
    std::vector<Entry> entries;
    entriesOf(
        entries,
        [&value](const Key &key, int row) {
            return Entry { value(key), row };
        },
        nulls);
    const bool ascending = order == Qt::AscendingOrder;
    std::sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        const int c = compare(a.key, b.key);
        if (c != 0)
            return ascending ? c < 0 : c > 0;
        // std::sort does not keep equal elements in order, so the row number decides; it is not
        // reversed when descending.
        return a.row < b.row;
    });
    return rowsWithNulls(entries, nulls, ascending);
}

std::vector<int> GridColumnKeys::sortedByPrefixes(Qt::SortOrder order) const
{
    struct Entry {
        GridTextPrefix prefix;
        int row;
    };
    // Kept from one sort of the thread to the next while they are not large: the pages of fresh buffers cost
    // about as much as the sort itself.
    thread_local std::vector<Entry> entries;
    thread_local std::vector<Entry> other;
    std::vector<int> nulls;
    entriesOf(
        entries,
        [this](const Key &key, int row) {
            return Entry { m_prefixes[size_t(key.text)], row };
        },
        nulls);
    const bool ascending = order == Qt::AscendingOrder;
    const auto less = [&](const Entry &a, const Entry &b) {
        int c = a.prefix.compare(b.prefix);
        if (c == 0) {
            // Equal prefixes do not prove equal texts, so the collator has the last word, unless
            // both rows share one text entry.
            const int textA = m_keys[size_t(a.row)].text;
            const int textB = m_keys[size_t(b.row)].text;
            c = textA == textB ? 0 : collateTexts(textA, textB);
        }
        if (c != 0)
            return ascending ? c < 0 : c > 0;
        return a.row < b.row;
    };
    GridSortByPrefixes(
        entries, other, ascending, [](const Entry &entry) -> const GridTextPrefix & { return entry.prefix; }, less);
    std::vector<int> rows = rowsWithNulls(entries, nulls, ascending);
    if ((entries.capacity() + other.capacity()) * sizeof(Entry) > keptSortBytes) {
        entries = {};
        other = {};
    }
    return rows;
}

namespace {

// The distinct integers of a column, each with its bucket, in a small open-addressed table.
class IntegerBuckets {
public:
    // The value's bucket; -1 once there would be more than maxBuckets.
    int bucketOf(qint64 value)
    {
        // Goes from the hashed slot to the next until it meets the value or a free slot (-1),
        // which means the value is new. At most 1024 of the 2048 slots are ever taken, so a free
        // one is always found.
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
    // Must be a power of two for the mask in bucketOf, and must match the shift in hash: 64 - 53
    // leaves 11 bits, which is 0 to 2047. The first slot is used unmasked, so changing maxBuckets
    // means changing the shift too.
    static constexpr size_t slots = 2 * maxBuckets;
    static size_t hash(qint64 value) { return size_t((quint64(value) * 0x9e3779b97f4a7c15ULL) >> 53); }
    std::vector<int> m_bucket = std::vector<int>(slots, -1);
    std::vector<qint64> m_values;
};

// The rows ordered by the rank of their bucket (ranks ascending; equal values share one), rows of one rank in
// their order. Null (bucket -1) is one more rank, first when ascending, last when descending.
std::vector<int> rowsByRank(
    const std::vector<int> &bucketOfRow, const std::vector<int> &rankOfBucket, int ranks, Qt::SortOrder order)
{
    const bool ascending = order == Qt::AscendingOrder;
    // Turns a bucket into its place in the output. With two ranks, ascending gives Null 0 and the
    // ranks 1 and 2; descending gives rank 1 place 0, rank 0 place 1 and Null place 2.
    const auto rankOf = [&](int bucket) {
        if (bucket < 0)
            return ascending ? size_t(0) : size_t(ranks);
        const int rank = rankOfBucket[size_t(bucket)];
        return size_t(ascending ? rank + 1 : ranks - 1 - rank);
    };
    // A counting sort: each row is counted one place further on, so after the partial sum start[p]
    // is the number of rows before place p. Ascending buckets 1, -1, 0, 1 with ranks 0 and 1 give
    // starts 0, 1, 2, 4 and the rows 1, 2, 0, 3.
    std::vector<int> start(size_t(ranks) + 2, 0);
    for (const int bucket : bucketOfRow)
        ++start[rankOf(bucket) + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<int> rows(bucketOfRow.size());
    // Going through the rows in order is what keeps rows of one rank in row order.
    for (size_t row = 0; row < bucketOfRow.size(); ++row)
        rows[size_t(start[rankOf(bucketOfRow[row])]++)] = int(row);
    return rows;
}

} // namespace

// Reads the integer of every key that is not Null, so it is only for columns of that kind. With
// more than maxBuckets distinct values it gives up, and sortedRows sorts by entries instead.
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
    std::sort(ranked.begin(), ranked.end(), [&](int a, int b) { return values[size_t(a)] < values[size_t(b)]; });
    std::vector<int> rankOfBucket(values.size());
    // Inverts the sorted list: values 30, 10, 20 are ranked as buckets 1, 2, 0, which gives the
    // buckets the ranks 2, 0, 1.
    for (size_t rank = 0; rank < ranked.size(); ++rank)
        rankOfBucket[size_t(ranked[rank])] = int(rank);
    return rowsByRank(bucketOfRow, rankOfBucket, int(values.size()), order);
}

std::vector<int> GridColumnKeys::sortedByTextBuckets(Qt::SortOrder order) const
{
    // Each distinct text is its own bucket; texts the collator finds equal (differing in case only) share a rank.
    std::vector<int> ranked(m_prefixes.size());
    std::iota(ranked.begin(), ranked.end(), 0);
    std::sort(ranked.begin(), ranked.end(), [&](int a, int b) { return compareTexts(a, b) < 0; });
    std::vector<int> rankOfBucket(m_prefixes.size());
    int ranks = 0;
    for (size_t i = 0; i < ranked.size(); ++i) {
        // Equal texts are neighbours after the sort, so comparing with the one before is enough to
        // see where a new rank begins.
        if (i > 0 && compareTexts(ranked[i - 1], ranked[i]) != 0)
            ++ranks;
        rankOfBucket[size_t(ranked[i])] = ranks;
    }
    std::vector<int> bucketOfRow(m_keys.size());
    for (size_t row = 0; row < m_keys.size(); ++row)
        bucketOfRow[row] = m_keys[row].kind == Kind::Null ? -1 : m_keys[row].text;
    // Here ranks is the highest rank given, so the count is one more, but 0 for a column without
    // texts.
    return rowsByRank(bucketOfRow, rankOfBucket, ranked.empty() ? 0 : ranks + 1, order);
}

std::vector<int> GridColumnKeys::sortedRows(Qt::SortOrder order) const
{
    // The cheap ways come first: with few distinct values only those are sorted, and the rows are
    // merely counted into place.
    if (onlyKind() == Kind::Integer)
        if (std::optional<std::vector<int>> rows = sortedByBuckets(order))
            return std::move(*rows);
    if (onlyKind() == Kind::Text && m_textsDistinct)
        return sortedByTextBuckets(order);
    switch (onlyKind()) {
    case Kind::Text:
        return sortedByPrefixes(order);
    case Kind::Integer:
        return sortedByEntries(
            order, [](const Key &k) { return k.integer; }, [](qint64 a, qint64 b) { return threeWay(a, b); });
    case Kind::Number:
        return sortedByEntries(
            order, [](const Key &k) { return k.number; }, [](double a, double b) { return compareDoubleValues(a, b); });
    case Kind::Null:
        break;
    }
    // Reached when onlyKind() gives Null: the rows are compared key by key, and the stable sort
    // leaves equal ones in row order.
    std::vector<int> rows(m_keys.size());
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(),
        [&](int a, int b) { return order == Qt::AscendingOrder ? compare(a, b) < 0 : compare(a, b) > 0; });
    return rows;
}

std::vector<int> GridColumnKeys::firstSortedRows(Qt::SortOrder order, int count) const
{
    const bool ascending = order == Qt::AscendingOrder;
    // A negative count gives no rows, and one beyond the end gives them all.
    const size_t wanted = std::min(size_t(std::max(count, 0)), m_keys.size());
    std::vector<int> rows;
    if (onlyKind() != Kind::Text) {
        rows.resize(m_keys.size());
        std::iota(rows.begin(), rows.end(), 0);
        std::partial_sort(rows.begin(), rows.begin() + ptrdiff_t(wanted), rows.end(), [&](int a, int b) {
            const int c = compare(a, b);
            return c != 0 ? (ascending ? c < 0 : c > 0) : a < b;
        });
        rows.resize(wanted);
        return rows;
    }
    // Texts: the Null rows apart, the others compared by their texts alone, the prefixes inline.
    if (wanted == 0)
        return rows;
    const auto less = [&](int a, int b) {
        const int textA = m_keys[size_t(a)].text;
        const int textB = m_keys[size_t(b)].text;
        const int c = textA == textB ? 0 : compareTexts(textA, textB);
        return c != 0 ? (ascending ? c < 0 : c > 0) : a < b;
    };
    std::vector<int> nulls;
    std::vector<int> texts;
    size_t textRows = 0;
    // The last of the first wanted rows among those kept so far: a row whose prefix alone orders it after that
    // one is not among the first, and is passed over with one prefix comparison.
    const GridTextPrefix *bar = nullptr;
    for (size_t row = 0; row < m_keys.size(); ++row) {
        if (m_keys[row].kind == Kind::Null) {
            nulls.push_back(int(row));
            continue;
        }
        ++textRows;
        if (bar) {
            const int c = m_prefixes[size_t(m_keys[row].text)].compare(*bar);
            // An equal prefix decides nothing, so such a row is kept for the full comparison.
            if (ascending ? c > 0 : c < 0)
                continue;
        }
        texts.push_back(int(row));
        // With 50 rows wanted the list grows to 100 and is cut back to the best 50, unsorted.
        // nth_element puts the last of those at index 49, so back() after the cut is the new bar.
        // Cutting only at double the size spreads its cost over the rows added since.
        if (texts.size() == 2 * wanted) {
            std::nth_element(texts.begin(), texts.begin() + ptrdiff_t(wanted - 1), texts.end(), less);
            texts.resize(wanted);
            bar = &m_prefixes[size_t(m_keys[size_t(texts.back())].text)];
        }
    }
    const auto takeNulls = [&] {
        rows.insert(rows.end(), nulls.begin(), nulls.begin() + ptrdiff_t(std::min(nulls.size(), wanted - rows.size())));
    };
    if (ascending)
        takeNulls();
    // textRows also counts the rows passed over. That is no risk for the range: rows are dropped
    // only once wanted of them are held, so texts has at least fromTexts entries. With 5 wanted
    // and 2 Null rows ascending, 3 texts follow.
    const size_t fromTexts = std::min(textRows, wanted - rows.size());
    std::partial_sort(texts.begin(), texts.begin() + ptrdiff_t(fromTexts), texts.end(), less);
    rows.insert(rows.end(), texts.begin(), texts.begin() + ptrdiff_t(fromTexts));
    if (!ascending)
        takeNulls();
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

namespace {

// The order of GridSortedRows as a comparison of two rows: the keys, then the rows' own order.
auto sortedRowLess(const std::vector<GridColumnKeys> &keys, const QList<Qt::SortOrder> &orders)
{
    // The lambda holds references, so keys and orders must outlive it. An order missing from the
    // list counts as ascending.
    return [&keys, &orders](int a, int b) {
        for (size_t i = 0; i < keys.size(); ++i) {
            const int c = keys[i].compare(a, b);
            if (c != 0)
                return orders.value(qsizetype(i), Qt::AscendingOrder) == Qt::AscendingOrder ? c < 0 : c > 0;
        }
        return a < b;
    };
}

} // namespace

std::vector<int> GridFirstSortedRows(
    int rowCount, const std::vector<GridColumnKeys> &keys, const QList<Qt::SortOrder> &orders, int count)
{
    // A single column takes its rows from the keys and ignores rowCount, so the two must agree.
    if (keys.size() == 1)
        return keys.front().firstSortedRows(orders.value(0, Qt::AscendingOrder), count);
    std::vector<int> rows(size_t(std::max(rowCount, 0)));
    std::iota(rows.begin(), rows.end(), 0);
    const auto first = rows.begin() + std::clamp(count, 0, int(rows.size()));
    std::partial_sort(rows.begin(), first, rows.end(), sortedRowLess(keys, orders));
    rows.erase(first, rows.end());
    return rows;
}

// Finds where GridSortedRows would put a row by counting the rows that come before it, at one
// comparison per row and without sorting. Ascending keys 5, 3, 5 give row 2 position 2: row 1 is
// smaller, and row 0 is equal but earlier.
int GridSortedPosition(
    int rowCount, const std::vector<GridColumnKeys> &keys, const QList<Qt::SortOrder> &orders, int row)
{
    const auto less = sortedRowLess(keys, orders);
    int before = 0;
    for (int other = 0; other < rowCount; ++other)
        before += less(other, row) ? 1 : 0;
    return before;
}

std::vector<int> GridSortedRows(
    int rowCount, const std::vector<GridColumnKeys> &keys, const QList<Qt::SortOrder> &orders)
{
    if (keys.size() == 1)
        return keys.front().sortedRows(orders.value(0, Qt::AscendingOrder));
    std::vector<int> rows(static_cast<size_t>(rowCount));
    std::iota(rows.begin(), rows.end(), 0);
    // The comparison ends with the row number, so no two rows are equal and std::sort has just one
    // possible result; without keys the rows stay as they are.
    std::sort(rows.begin(), rows.end(), sortedRowLess(keys, orders));
    return rows;
}
