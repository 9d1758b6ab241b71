#pragma once

// An in-memory data set for the data-set tests: ID, NAME, DELETED, BETRAG, DATUM.
#include "platform/core/Exception.h"
#include "platform/dataset/DataSet.h"
#include "tests/support/QtPrinters.h"

#include <QDateTime>

#include <functional>
#include <memory>

// The message of the framework exception the action raises, "" when it raises none.
inline QString failure(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &e) {
        return e.message();
    }
    return QString();
}

struct FixtureRow {
    QVariant id, name, deleted, betrag, datum;
};

// Its rows come in as fetched (unmodified, OldValue = value) at the first open.
class FixtureDataSet : public TDataSet {
public:
    using TDataSet::TDataSet;
    QList<FixtureRow> rows;

protected:
    void InternalOpen() override
    {
        for (const FixtureRow &row : rows)
            AppendRecord({ row.id, row.name, row.deleted, row.betrag, row.datum });
        rows.clear();
    }
};

inline std::unique_ptr<TDataSet> makeDataSet(const QList<FixtureRow> &rows, QObject *owner = nullptr)
{
    auto ds = std::make_unique<FixtureDataSet>(owner);
    ds->setName(QStringLiteral("cds"));
    ds->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    ds->FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftWideString, 50);
    ds->FieldDefs().Add(QStringLiteral("DELETED"), TFieldType::ftInteger);
    ds->FieldDefs().Add(QStringLiteral("BETRAG"), TFieldType::ftFloat);
    ds->FieldDefs().Add(QStringLiteral("DATUM"), TFieldType::ftDateTime);
    ds->rows = rows;
    ds->CreateDataSet();
    return ds;
}

// Rows 1..n named "A".."": deleted 0, betrag = id.
inline std::unique_ptr<TDataSet> makeNumbered(int n, QObject *owner = nullptr)
{
    QList<FixtureRow> rows;
    for (int i = 1; i <= n; ++i)
        rows.append({ i, QString(QChar(u'A' + i - 1)), 0, double(i), QVariant() });
    return makeDataSet(rows, owner);
}

// The IDs of the view in view order, read without moving the cursor.
inline QList<int> viewIds(const TDataSet &ds)
{
    QList<int> ids;
    const TField *id = ds.FieldByName(QStringLiteral("ID"));
    for (int i = 0; i < ds.viewCount(); ++i)
        ids.append(ds.fieldValue(i, id).toInt());
    return ids;
}

inline int currentId(const TDataSet &ds)
{
    return ds.FieldByName(QStringLiteral("ID"))->AsInteger();
}
