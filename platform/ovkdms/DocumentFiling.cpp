#include "platform/ovkdms/DocumentFiling.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <libpq-fe.h>

#include <memory>

namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Text values bound as UTF-8, null for an empty text; one binary value (the file) may follow.
Result run(PGconn *Connection, const char *Sql, const QList<QString> &Texts, const QByteArray *Binary = nullptr)
{
    QList<QByteArray> values;
    for (const QString &text : Texts)
        values << text.toUtf8();
    std::vector<const char *> pointers;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (int i = 0; i < values.size(); ++i) {
        pointers.push_back(Texts.at(i).isEmpty() ? nullptr : values.at(i).constData());
        lengths.push_back(int(values.at(i).size()));
        formats.push_back(0);
    }
    if (Binary) {
        pointers.push_back(Binary->constData());
        lengths.push_back(int(Binary->size()));
        formats.push_back(1);
    }
    return Result(PQexecParams(Connection, Sql, int(pointers.size()), nullptr, pointers.data(), lengths.data(),
                      formats.data(), 0),
        &PQclear);
}

bool succeeded(const Result &R)
{
    const ExecStatusType status = PQresultStatus(R.get());
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

bool command(PGconn *Connection, const char *Sql)
{
    return succeeded(run(Connection, Sql, {}));
}

// The two rows; the new document's key, empty when a statement failed.
QString insertDocument(PGconn *Connection, const DocumentToFile &Document, const QByteArray &Content)
{
    const Result row = run(Connection,
        "INSERT INTO vis_d0303 (d0101_id, art, s1711_sid, tabelle, tabelle_id, bez, dateiname, bemerkung, "
        "imp_source, imp_id, parent_id) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) RETURNING id",
        { Document.ObjectID, Document.DocumentKind, Document.ReportSID, Document.TableName, Document.TableID,
            Document.Title, QFileInfo(Document.File).fileName(), Document.Remark, Document.ImportSource,
            Document.ImportID, Document.ParentID });
    if (!succeeded(row) || PQntuples(row.get()) != 1)
        return QString();
    const QString id = QString::fromUtf8(PQgetvalue(row.get(), 0, 0));
    const Result content
        = run(Connection, "INSERT INTO vis_d0303_datei (d0303_id, inhalt) VALUES ($1, $2)", { id }, &Content);
    return succeeded(content) ? id : QString();
}

} // namespace

FilingResult fileDocument(pg_conn *Connection, const DocumentToFile &Document, QString &DocumentID)
{
    DocumentID.clear();
    if (!Connection || PQstatus(Connection) != CONNECTION_OK || Document.ObjectID.trimmed().isEmpty())
        return FilingResult::BadArguments;
    QFile file(Document.File);
    if (!file.open(QIODevice::ReadOnly))
        return FilingResult::FileUnreadable;
    const QByteArray content = file.readAll();
    // A read that fails on the way gives only the part before it.
    if (file.error() != QFileDevice::NoError)
        return FilingResult::FileUnreadable;

    // Inside the caller's transaction the two rows go under a savepoint of their own, else in a transaction of
    // their own: either way both rows are filed or none.
    const bool inTransaction = PQtransactionStatus(Connection) == PQTRANS_INTRANS;
    if (!command(Connection, inTransaction ? "SAVEPOINT ovkdms_add" : "BEGIN"))
        return FilingResult::DatabaseError;
    const QString id = insertDocument(Connection, Document, content);
    if (id.isEmpty()) {
        command(Connection, inTransaction ? "ROLLBACK TO SAVEPOINT ovkdms_add" : "ROLLBACK");
        if (inTransaction)
            command(Connection, "RELEASE SAVEPOINT ovkdms_add");
        return FilingResult::DatabaseError;
    }
    if (!command(Connection, inTransaction ? "RELEASE SAVEPOINT ovkdms_add" : "COMMIT"))
        return FilingResult::DatabaseError;
    DocumentID = id;
    return FilingResult::Filed;
}
