#pragma once

// The rows of a block's table for many records at once: one query with the records' keys bound as one array,
// compared by the same operator as a lookup of one key. A row is given to the record whose key has the same shared
// form (sharedForm); the keys of one lookup must differ in it.

#include "platform/dataset/DbTypes.h"
#include "platform/odac/OraQuery.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class TOraSession;

class TrpKeyLookup {
public:
    // None when keys of that type are looked up one by one.
    static std::unique_ptr<TrpKeyLookup> forKey(
        TOraSession &Session, const QString &Table, const QString &KeyColumn, TFieldType KeyType);

    // The key as far as the server's equality could tell it from another (case and outer blanks dropped, numbers as
    // doubles): keys the server takes for equal always share it. None for a value this lookup cannot take.
    static std::optional<QString> sharedForm(const QVariant &Key);

    // Reads the rows of the keys. Raises EOraError.
    void run(const QVariantList &Keys);
    // The number of rows of the key; the rows stand on the first of them.
    int position(const QVariant &Key);
    TDataSet &rows() { return m_query; }

private:
    TrpKeyLookup(TOraSession &Session, const QString &Table, const QString &KeyColumn, const QString &ArrayType);

    TOraQuery m_query;
    QString m_keyColumn;
    QHash<QString, QList<int>> m_rows; // record numbers by the keys' shared form
};
