#pragma once

#include "platform/dataset/DbTypes.h"
#include "platform/odac/OraFieldDesc.h"
#include "platform/odac/OraResult.h"
#include "platform/odac/OraRowSource.h"
#include "platform/odac/OraStatement.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>

class TOraSession;
struct OraFetched;
class TParams;

using OraRow = QVector<QVariant>;

// Reads the rows of one query. Scrollable reads fetch everything at open; a unidirectional read goes through
// a cursor held across commits and fetches in batches. A statement with FOR UPDATE is always read whole, so
// that every row is locked at open as on Oracle.
class OraCursor {
public:
    explicit OraCursor(TOraSession *session);
    ~OraCursor();
    OraCursor(const OraCursor &) = delete;
    OraCursor &operator=(const OraCursor &) = delete;

    void open(const OraPreparedStatement &statement, const TParams *params, bool uniDirectional, int fetchRows);
    void close();
    bool isOpen() const { return m_open; }
    const QList<OraFieldDesc> &fields() const { return m_fields; }
    // Appends the next batch to rows, each value converted; false once the rows are exhausted (then nothing was
    // appended).
    bool fetch(QList<OraRow> &rows);
    // The next batch as it came, converted when read; nullptr once the rows are exhausted.
    TRowSourcePtr fetchSource();
    // Rows the server counted for a statement without result set, or fetched so far.
    qint64 rowsAffected() const { return m_rowsAffected; }

    // The number of rows the statement yields, by a count query with the same parameters.
    static qint64 countRows(TOraSession *session, const OraPreparedStatement &statement, const TParams *params);

private:
    void describe(const OraResult &result);
    OraResult nextBatch();
    void takeFetched(const OraFetched &fetched);

    // A query may outlive its session; its held cursor then went with the session's connection.
    QPointer<TOraSession> m_session;
    QString m_cursorName;
    int m_fetchRows = 0;
    bool m_open = false;
    bool m_exhausted = false;
    OraResult m_pending; // rows read at open, handed out by the first fetch
    QList<OraFieldDesc> m_fields;
    QList<TFieldType> m_types;
    qint64 m_rowsAffected = 0;
};
