#pragma once

// The statements of the running numbers: the highest number in use, the site's dat_id, the range row (read with a
// lock unless peeking), a missing range created under the unique key, and the new counter. Reads go through the
// caller's client data set as data requests on the provider p0; writes are the connection's statements. Every
// value is bound; only the names (GloOwner, the numbered table and column) are put into the text, checked as
// identifiers.

#include "lib/source/ovkDatasource.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

class TovkClientDataSet;
class TovkCustomConnection;

// What selects a range, tidied as the number routine compares it.
struct RangeKey {
    QString table; // upper case
    QString field;
    QString skz;
    QString filter; // without trailing blanks
    QString code; // without trailing blanks
    QString mandant; // "-1" for all
    QString user; // "-1" for all
};

struct RangeRow {
    QString id;
    qint64 nextSid = 0;
    qint64 minSid = 0;
    qint64 maxSid = 0;
};

enum class RangeRead { Found, Missing, Failed };
enum class RangeCreate { Created, CreatedByOther, Failed };

class NumberTable {
public:
    // The data set is closed and bound to its connection's provider p0.
    explicit NumberTable(TovkClientDataSet *DataSet);
    ~NumberTable();
    NumberTable(const NumberTable &) = delete;
    NumberTable &operator=(const NumberTable &) = delete;

    // max(Field) of the key's table; false when the query failed.
    bool maxInUse(const RangeKey &Key, qint64 &Max);
    // The dat_id of every row of vis_S00 (none when the query failed).
    QStringList siteIds();
    // The first live range row of the key (on the site DatId unless it is "0"); locked unless Peek.
    RangeRead readRange(const RangeKey &Key, const QString &DatId, bool Lock, RangeRow &Row);
    // A new range row whose NEXT_SID and MIN_SID are Counter; a row another session made first is no error.
    RangeCreate createRange(const RangeKey &Key, const QString &DatId, qint64 Counter, const QString &Bez);
    // NEXT_SID of the row Id; the number of failed statements (0 or 1).
    int storeCounter(const QString &Id, qint64 Counter);
    // Ends the transaction that a locking read or a write began, unless the caller had opened one.
    void finish();

private:
    using Values = std::vector<std::pair<QString, QVariant>>;

    QString tableName(const QString &Name) const;
    int request(const QString &SQL, const QStringList &Values);
    // Rows touched, -1 when the statement failed (its error then is in GloReconcileText).
    qint64 write(const QString &SQL, const Values &Values);

    TovkClientDataSet *m_dataSet;
    TovkCustomConnection *m_connection;
    TovkDatasource m_source;
    bool m_callerTransaction = false;
    bool m_transactionBegun = false;
};
