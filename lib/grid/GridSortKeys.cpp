#include "lib/grid/GridSortKeys.h"

#include "platform/dataset/DataSetTableModel.h"

#include <QAbstractItemModel>
#include <QCollator>
#include <QDateTime>

#include <algorithm>
#include <numeric>

const QCollator &GermanGridCollator()
{
    static const QCollator collator = [] {
        QCollator c { QLocale(QStringLiteral("de_DE")) };
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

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
    m_texts.resize(size_t(rows));
    const QCollator &collator = GermanGridCollator();
    for (int row = 0; row < rows; ++row) {
        const QVariant value = cellValue(model, row, column);
        if (value.isNull())
            continue;
        Key &key = m_keys[size_t(row)];
        key = numericKey(value);
        if (key.kind == Kind::Text)
            m_texts[size_t(row)].emplace(collator.sortKey(value.toString()));
    }
}

int GridColumnKeys::compare(int a, int b) const
{
    const Key &ka = m_keys[size_t(a)];
    const Key &kb = m_keys[size_t(b)];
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
    if (ka.kind == Kind::Text)
        return m_texts[size_t(a)]->compare(*m_texts[size_t(b)]);
    return 0;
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
