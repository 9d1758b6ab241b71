#pragma once

// One table and one set of key fields of the lookup cache: the rows already asked for, by their key values, with
// the values of every result field asked for so far.

#include "lib/source/CacheNotUnique.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class TovkCustomConnection;
class TovkDatasource;

// The values of one key-values text, in the order of the item's field list, and the rows the read found.
class TovkCacheResultList {
public:
    QStringList Values;
    int iRecCount = 0;
};

class TTableKeyItem {
public:
    // Reads through provider "p0" of the connection; DebugInfo is the owning cache's description of the last
    // lookup, appended to the messages.
    TTableKeyItem(
        TovkCustomConnection *Connection, const QString &DebugInfo, const QString &TableName, const QString &KeyFields);
    ~TTableKeyItem();
    TTableKeyItem(const TTableKeyItem &) = delete;
    TTableKeyItem &operator=(const TTableKeyItem &) = delete;

    // The entry of the key values (compared ignoring case), or nullptr.
    TovkCacheResultList *entry(const QString &KeyValues);
    void forget(const QString &KeyValues);

    // One key field gives the data source one parameter: an integer "SID"/"..._SID" one, else a text one "ID".
    void CheckParamNames();
    // Reads the rows of the key values into their entry (made when there is none); the row count, -1 after a
    // reported failure. A read that raises leaves no entry behind.
    int LoadKeyValue(const QString &KeyValues, TovkCacheNotUQErrMode Mode);

    QStringList FKeyFieldList;
    QStringList FFieldList;
    QString FTableName;
    int fStatist_Hits = 0;
    int fStatist_Reads = 0;

private:
    int load(const QString &KeyValues, TovkCacheNotUQErrMode Mode);
    QString statement(const QStringList &Values, QString &ParamValues) const;
    // The data source's switch, set from the table as soon as the table can be read.
    bool hasDeleted() const;
    void learnDeleted();

    const QString &DebugInfo;
    std::unique_ptr<TovkDatasource> FDataSource;
    bool m_deletedKnown = false;
    std::map<QString, TovkCacheResultList> FValueList;
};
