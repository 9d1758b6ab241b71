#pragma once

#include "platform/odac/OraResult.h"
#include "platform/odac/OraResultDescriptions.h"
#include "platform/odac/OraStatement.h"
#include "platform/odac/OraTranslationCache.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

#include "platform/odac/PgHandles.h"

// What a server connection knows of the database's catalogue: the names the rewrite needs, the routines and
// tables of the project's own schemas (those no extension brought), which of those routines may write, and the
// column types of tables read. Loaded at log-on, dropped after the session's own DDL, and reloaded when a
// statement names a routine or a column the cache does not know (created by another session meanwhile).
class OraSessionCatalog {
public:
    struct TableColumn {
        QString name;
        QString declaredType; // format_type of the declared type, domains by their own name ("clob")
        unsigned resultType = 0; // the type a result reports for it: a domain's base type
        QSet<QString> aliases; // other names results gave it since it was read
    };

    void load(PGconn *conn);
    // Forgets everything; the next use loads again.
    void drop();
    // After the session's own DDL that ran: a statement that only creates, alters or drops a temporary table of
    // this session changes no name of the project's schemas nor the columns of another table, so those stay and
    // only what is kept of temporary tables and by name goes; any other DDL drops everything.
    void afterDdl(const QString &sql);

    // The names the rewrite takes; reloaded first when the text names a routine or table of a project schema
    // that is not known yet.
    const OraCatalog &rewriteNames(PGconn *conn, const QString &sql);
    // The text rewritten with these names (prepareOraStatement), done once per text while the names stay.
    OraPreparedStatement translate(PGconn *conn, const QString &sql);
    // True when the statement may change data or locks, so it must run inside a transaction: anything but a
    // query, a query with a locking clause, a data-changing WITH, SELECT INTO, or a query that calls a volatile
    // routine of the project's schemas (package calls are "SELECT pkg.f(...)").
    bool mayWrite(PGconn *conn, const OraPreparedStatement &statement);

    // The name of the server's prepared statement for a write text, empty when it has none yet. Forgotten with the
    // rest, so that statements prepared before DDL are prepared again for the changed tables: under the name they
    // had (stalePreparedWrite), which stands for the old statement on the server until then, so that a long session
    // keeps one statement per write text.
    QByteArray preparedWrite(const QString &sql) const;
    QByteArray stalePreparedWrite(const QString &sql) const;
    void addPreparedWrite(const QString &sql, const QByteArray &name) { m_preparedWrites.insert(sql, { name }); }
    void removePreparedWrite(const QString &sql) { m_preparedWrites.remove(sql); }
    void forgetPreparedWrites();
    // A new server connection has none of them.
    void forgetServerStatements() { m_preparedWrites.clear(); }

    QString typeName(PGconn *conn, unsigned typeOid);
    // With the type and the name a result reports for the column (0 and empty: not known), a column whose type
    // another session changed since the table was read, or that it renamed, is read again; a name the column
    // still does not have is an alias, kept so that it is not read again for it.
    TableColumn tableColumn(
        PGconn *conn, unsigned tableOid, int column, unsigned resultType = 0, const QString &resultName = {});
    // Results described from these names and column types; they go whenever one of those is loaded again.
    OraResultDescriptions &descriptions() { return m_descriptions; }
    // The upper-cased column names of a table as the search path finds it (tableName a plain name, optionally
    // with its schema); empty when it names no table or view, which is not kept.
    QSet<QString> columnNames(PGconn *conn, const QString &tableName);
    // The table a name finds (its oid and the name the server gives back), as asked for before; a name that found
    // none is not kept, so a table created meanwhile is found.
    struct FoundTable {
        unsigned oid = 0;
        QString quotedName;
    };
    std::optional<FoundTable> foundTable(const QString &tableName) const;
    void rememberTable(const QString &tableName, const FoundTable &table) { m_foundTables.insert(tableName, table); }
    void forgetTable(const QString &tableName) { m_foundTables.remove(tableName); }

private:
    void ensureLoaded(PGconn *conn);
    void dropTableCaches();
    void dropTemporaryTableCaches();
    bool onlyTemporaryTable(const QString &sql);
    bool knowsNamesOf(const QString &sql);
    bool scanMayWrite(PGconn *conn, const OraPreparedStatement &statement);
    bool callsWritingRoutine(const QString &sent) const;

    bool m_loaded = false;
    OraCatalog m_rewrite;
    QSet<QString> m_projectSchemas; // lower case
    QSet<QString> m_known; // "schema.name" of routines and tables of project schemas
    QSet<QString> m_writers; // "schema.name" of volatile routines, the bare name where on the search path
    QSet<QString> m_stillUnknown; // names that a reload did not find either
    QHash<unsigned, QString> m_typeNames;
    QHash<unsigned, QHash<int, TableColumn>> m_tableColumns;
    QSet<unsigned> m_temporaryTableOids; // those of m_tableColumns that are temporary tables
    OraResultDescriptions m_descriptions;
    QHash<QString, QSet<QString>> m_columnNames; // by the table name asked for
    QHash<QString, FoundTable> m_foundTables; // by the table name asked for
    struct PreparedWrite {
        QByteArray name;
        bool stale = false;
    };
    QHash<QString, PreparedWrite> m_preparedWrites;
    QSet<QString> m_temporaryTables; // lower case: created by this session since the catalogue last dropped
    OraTranslationCache m_translations; // made with the names of this state: cleared when they load or drop
};

// One catalogue query with text parameters, outside the statement pipeline: it changes nothing, and it cannot
// fail on valid input (a caller whose input may be refused runs it under a savepoint).
OraResult oraCatalogQuery(PGconn *conn, const char *sql, const QList<QByteArray> &values = {});
