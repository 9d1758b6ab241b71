#include "platform/odac/OraSessionCatalog.h"

#include "platform/core/SqlQuote.h"
#include "platform/odac/OraLexer.h"

#include <libpq-fe.h>

#include <vector>

namespace {

// Routines ('f'), tables and other relations ('r') and schemas ('n') outside the server's own schemas, with
// whether an extension brought them (orafce's schemas are no package of ours).
constexpr char catalogSql[] = R"(
SELECT 'f', lower(n.nspname), lower(p.proname), p.pronargs = 0, p.provolatile = 'v',
       EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = CAST('pg_proc' AS regclass) AND d.objid = p.oid
               AND d.deptype = 'e')
  FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
 WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg\_%'
UNION ALL
SELECT 'r', lower(n.nspname), lower(c.relname), false, false, false
  FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
 WHERE c.relkind IN ('r', 'v', 'm', 'S', 'f', 'p') AND n.nspname NOT IN ('pg_catalog', 'information_schema')
   AND n.nspname NOT LIKE 'pg\_%'
UNION ALL
SELECT 'n', lower(n.nspname), '', false, false,
       EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = CAST('pg_namespace' AS regclass) AND d.objid = n.oid
               AND d.deptype = 'e')
  FROM pg_namespace n
 WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg\_%'
)";

bool isName(const OraTokens &t, int i)
{
    const auto type = i >= 0 && i < t.size() ? t.at(i).type : OraTokenType::Space;
    return type == OraTokenType::Word || type == OraTokenType::QuotedIdent;
}

// A name as the server folds it: unquoted with its ASCII letters in lower case, quoted as written.
QString foldedName(const OraTokens &t, int i)
{
    const QString text = t.text(i);
    return t.at(i).type == OraTokenType::QuotedIdent ? sqlUnquotedIdentifier(text) : oraFoldedName(text);
}

// The dotted name that ends at token i ("pkg.f" for "pkg . f").
QString qualifiedNameEndingAt(const OraTokens &t, int i)
{
    QString name = foldedName(t, i);
    while (t.isSymbol(i - 1, ".") && isName(t, i - 2)) {
        i -= 2;
        name = foldedName(t, i) + QLatin1Char('.') + name;
    }
    return name;
}

// The last significant token, before a closing ";".
int lastTableToken(const OraTokens &t)
{
    int last = t.size() - 1;
    if (last >= 0 && t.isSymbol(last, ";"))
        --last;
    return last;
}

bool mentions(const OraTokens &t, const char *word)
{
    for (int i = 0; i < t.size(); ++i)
        if (t.isKeyword(i, word))
            return true;
    return false;
}

bool mentionsCommitDrop(const OraTokens &t)
{
    for (int i = 0; i + 2 < t.size(); ++i)
        if (t.isKeyword(i, "ON") && t.isKeyword(i + 1, "COMMIT") && t.isKeyword(i + 2, "DROP"))
            return true;
    return false;
}

// The index of the table's name after TABLE [IF [NOT] EXISTS] starting at token i, when it is one plain word
// (no schema, no quotes); else -1.
int plainTableName(const OraTokens &t, int i)
{
    if (!t.isKeyword(i, "TABLE"))
        return -1;
    ++i;
    if (t.isKeyword(i, "IF")) {
        i += t.isKeyword(i + 1, "NOT") ? 3 : 2;
        if (!t.isKeyword(i - 1, "EXISTS"))
            return -1;
    }
    if (i >= t.size() || t.at(i).type != OraTokenType::Word || t.isSymbol(i + 1, ".") || t.isSymbol(i + 1, ","))
        return -1;
    return i;
}

bool isLockingClause(const OraTokens &t, int i)
{
    return t.isKeyword(i, "FOR")
        && (t.isKeyword(i + 1, "UPDATE") || t.isKeyword(i + 1, "SHARE") || t.isKeyword(i + 1, "NO")
            || t.isKeyword(i + 1, "KEY"));
}

} // namespace

OraResult oraCatalogQuery(PGconn *conn, const char *sql, const QList<QByteArray> &values)
{
    std::vector<const char *> pointers;
    for (const QByteArray &v : values)
        pointers.push_back(v.constData());
    return OraResult(PQexecParams(conn, sql, int(pointers.size()), nullptr, pointers.data(), nullptr, nullptr, 0));
}

void OraSessionCatalog::load(PGconn *conn)
{
    const OraResult r = oraCatalogQuery(conn, catalogSql);
    // A lost connection keeps what was known; the statement itself will report the loss.
    if (r.isNull() || PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        return;
    m_rewrite = {};
    m_translations.clear();
    m_projectSchemas.clear();
    m_known.clear();
    m_writers.clear();
    for (int i = 0; i < r.rowCount(); ++i) {
        const char kind = *PQgetvalue(r.get(), i, 0);
        const QString schema = r.textValue(i, 1);
        const QString name = r.textValue(i, 2);
        const QString qualified = schema + QLatin1Char('.') + name;
        const bool zeroArguments = *PQgetvalue(r.get(), i, 3) == 't';
        const bool isVolatile = *PQgetvalue(r.get(), i, 4) == 't';
        const bool ofExtension = *PQgetvalue(r.get(), i, 5) == 't';
        if (kind == 'n') {
            if (!ofExtension)
                m_projectSchemas.insert(schema);
            continue;
        }
        if (qualified == QLatin1String("ora_concat.null_safe_concat"))
            m_rewrite.oracleConcat = true;
        m_known.insert(qualified);
        if (kind == 'f' && zeroArguments && schema != QLatin1String("public")) {
            m_rewrite.packageSchemas.insert(schema);
            m_rewrite.packageFunctions.insert(qualified);
        }
        if (kind == 'f' && isVolatile && !ofExtension) {
            m_writers.insert(qualified);
            if (schema == QLatin1String("public"))
                m_writers.insert(name);
        }
    }
    m_loaded = true;
}

void OraSessionCatalog::drop()
{
    m_loaded = false;
    m_stillUnknown.clear();
    m_typeNames.clear();
    m_translations.clear();
    m_temporaryTables.clear();
    dropTableCaches();
}

void OraSessionCatalog::dropTableCaches()
{
    m_tableColumns.clear();
    m_temporaryTableOids.clear();
    m_descriptions.clear();
    m_columnNames.clear();
    m_foundTables.clear();
    forgetPreparedWrites();
}

QByteArray OraSessionCatalog::preparedWrite(const QString &sql) const
{
    const auto found = m_preparedWrites.constFind(sql);
    return found == m_preparedWrites.constEnd() || found->stale ? QByteArray() : found->name;
}

QByteArray OraSessionCatalog::stalePreparedWrite(const QString &sql) const
{
    const auto found = m_preparedWrites.constFind(sql);
    return found != m_preparedWrites.constEnd() && found->stale ? found->name : QByteArray();
}

void OraSessionCatalog::forgetPreparedWrites()
{
    for (PreparedWrite &w : m_preparedWrites)
        w.stale = true;
}

std::optional<OraSessionCatalog::FoundTable> OraSessionCatalog::foundTable(const QString &tableName) const
{
    const auto found = m_foundTables.constFind(tableName);
    if (found == m_foundTables.constEnd())
        return std::nullopt;
    return *found;
}

void OraSessionCatalog::afterDdl(const QString &sql)
{
    if (onlyTemporaryTable(sql))
        dropTemporaryTableCaches();
    else
        drop();
}

// The columns of the other tables stay as they were; the results described and the look-ups by name go, as a
// temporary table may hide a table of the same name.
void OraSessionCatalog::dropTemporaryTableCaches()
{
    for (const unsigned oid : std::as_const(m_temporaryTableOids))
        m_tableColumns.remove(oid);
    m_temporaryTableOids.clear();
    m_descriptions.clear();
    m_columnNames.clear();
    m_foundTables.clear();
    forgetPreparedWrites();
}

// CREATE [GLOBAL|LOCAL] TEMP[ORARY] TABLE name ..., and ALTER TABLE or DROP TABLE of a temporary table this session
// created, each by its plain name. A table dropped at commit, a renamed one or a qualified name is not followed.
bool OraSessionCatalog::onlyTemporaryTable(const QString &sql)
{
    const OraTokens t(sql);
    const int last = lastTableToken(t);
    int i = 1;
    if (t.isKeyword(0, "CREATE")) {
        if (t.isKeyword(i, "GLOBAL") || t.isKeyword(i, "LOCAL"))
            ++i;
        if (!t.isKeyword(i, "TEMP") && !t.isKeyword(i, "TEMPORARY"))
            return false;
        i = plainTableName(t, i + 1);
        if (i < 0 || mentionsCommitDrop(t))
            return false;
        m_temporaryTables.insert(t.text(i).toLower());
        return true;
    }
    const bool alter = t.isKeyword(0, "ALTER");
    if (!alter && !t.isKeyword(0, "DROP"))
        return false;
    i = plainTableName(t, 1);
    if (i < 0 || !m_temporaryTables.contains(t.text(i).toLower()))
        return false;
    if (alter)
        return !mentions(t, "RENAME");
    // DROP TABLE name [CASCADE | RESTRICT]: one table only.
    if (i + 1 <= last && !(i + 1 == last && (t.isKeyword(last, "CASCADE") || t.isKeyword(last, "RESTRICT"))))
        return false;
    m_temporaryTables.remove(t.text(i).toLower());
    return true;
}

void OraSessionCatalog::ensureLoaded(PGconn *conn)
{
    if (!m_loaded)
        load(conn);
}

// False when the text names "schema.name" in a project schema that is neither a known routine nor a known table.
bool OraSessionCatalog::knowsNamesOf(const QString &sql)
{
    // Without a dot the text names nothing qualified, and most texts of a script are such.
    if (!sql.contains(QLatin1Char('.')))
        return true;
    const OraTokens t(sql);
    bool known = true;
    for (int i = 0; i + 2 < t.size(); ++i) {
        if (!isName(t, i) || !t.isSymbol(i + 1, ".") || !isName(t, i + 2) || t.isSymbol(i - 1, "."))
            continue;
        const QString schema = foldedName(t, i);
        if (!m_projectSchemas.contains(schema))
            continue;
        const QString name = schema + QLatin1Char('.') + foldedName(t, i + 2);
        if (!m_known.contains(name) && !m_stillUnknown.contains(name)) {
            // Remembered so that an alias that happens to be a schema's name reloads only once.
            m_stillUnknown.insert(name);
            known = false;
        }
    }
    return known;
}

const OraCatalog &OraSessionCatalog::rewriteNames(PGconn *conn, const QString &sql)
{
    ensureLoaded(conn);
    if (!knowsNamesOf(sql))
        load(conn);
    return m_rewrite;
}

OraPreparedStatement OraSessionCatalog::translate(PGconn *conn, const QString &sql)
{
    if (auto known = m_translations.find(sql))
        return *std::move(known);
    OraPreparedStatement statement = prepareOraStatement(sql, rewriteNames(conn, sql));
    // Names that failed to load are retried next time; DDL drops the cache as soon as it has run.
    if (m_loaded && statement.kind != OraStatementKind::Ddl)
        m_translations.insert(sql, statement);
    return statement;
}

bool OraSessionCatalog::mayWrite(PGconn *conn, const OraPreparedStatement &statement)
{
    if (statement.kind != OraStatementKind::Plain || !statement.isSelect || statement.hasForUpdate)
        return true;
    if (const auto known = m_translations.mayWrite(statement.sent))
        return *known;
    const bool writes = scanMayWrite(conn, statement);
    if (m_loaded)
        m_translations.insertMayWrite(statement.sent, writes);
    return writes;
}

bool OraSessionCatalog::scanMayWrite(PGconn *conn, const OraPreparedStatement &statement)
{
    const OraTokens t(statement.sent);
    for (int i = 0; i < t.size(); ++i) {
        const QString word = t.keyword(i);
        if (word == QLatin1String("INSERT") || word == QLatin1String("UPDATE") || word == QLatin1String("DELETE")
            || word == QLatin1String("MERGE") || word == QLatin1String("INTO") || isLockingClause(t, i))
            return true;
    }
    ensureLoaded(conn);
    return callsWritingRoutine(statement.sent);
}

bool OraSessionCatalog::callsWritingRoutine(const QString &sent) const
{
    const OraTokens t(sent);
    for (int i = 0; i + 1 < t.size(); ++i)
        if (isName(t, i) && t.isSymbol(i + 1, "(") && m_writers.contains(qualifiedNameEndingAt(t, i)))
            return true;
    return false;
}

QString OraSessionCatalog::typeName(PGconn *conn, unsigned typeOid)
{
    const auto it = m_typeNames.constFind(typeOid);
    if (it != m_typeNames.constEnd())
        return *it;
    const OraResult r = oraCatalogQuery(conn, "SELECT format_type($1, NULL)", { QByteArray::number(typeOid) });
    const QString name = r.rowCount() == 1 ? r.textValue(0, 0) : QString();
    m_typeNames.insert(typeOid, name);
    return name;
}

OraSessionCatalog::TableColumn OraSessionCatalog::tableColumn(
    PGconn *conn, unsigned tableOid, int column, unsigned resultType, const QString &resultName)
{
    const auto table = m_tableColumns.constFind(tableOid);
    if (table != m_tableColumns.constEnd() && table->contains(column)) {
        const TableColumn known = table->value(column);
        if ((resultType == 0 || known.resultType == resultType)
            && (resultName.isEmpty() || known.name == resultName || known.aliases.contains(resultName)))
            return known;
    }
    // A table not read yet, a column added since it was, or one whose type or name was changed since.
    QHash<int, TableColumn> columns;
    const OraResult r = oraCatalogQuery(conn,
        "SELECT a.attnum, a.attname, format_type(a.atttypid, NULL), c.relpersistence = 't', "
        "(WITH RECURSIVE b(oid, typtype, typbasetype) AS ("
        "SELECT t.oid, t.typtype, t.typbasetype FROM pg_type t WHERE t.oid = a.atttypid UNION ALL "
        "SELECT t.oid, t.typtype, t.typbasetype FROM pg_type t JOIN b ON t.oid = b.typbasetype WHERE b.typtype = 'd') "
        "SELECT oid FROM b WHERE typtype <> 'd') "
        "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
        "WHERE a.attrelid = $1 AND a.attnum > 0 AND NOT a.attisdropped",
        { QByteArray::number(tableOid) });
    for (int i = 0; i < r.rowCount(); ++i) {
        columns.insert(r.textValue(i, 0).toInt(),
            TableColumn { r.textValue(i, 1), r.textValue(i, 2), r.textValue(i, 4).toUInt() });
        if (*PQgetvalue(r.get(), i, 3) == 't')
            m_temporaryTableOids.insert(tableOid);
    }
    // The table's other columns may have changed as well; those that did not keep the aliases seen for them.
    const bool known = table != m_tableColumns.constEnd();
    bool changed = !known || table->size() != columns.size();
    for (auto read = columns.begin(); known && read != columns.end(); ++read) {
        const auto before = table->constFind(read.key());
        if (before != table->constEnd() && before->name == read->name && before->declaredType == read->declaredType
            && before->resultType == read->resultType)
            read->aliases = before->aliases;
        else
            changed = true;
    }
    if (changed)
        m_descriptions.clear();
    const auto found = columns.find(column);
    if (found != columns.end() && !resultName.isEmpty() && found->name != resultName)
        found->aliases.insert(resultName);
    m_tableColumns.insert(tableOid, columns);
    return columns.value(column);
}

QSet<QString> OraSessionCatalog::columnNames(PGconn *conn, const QString &tableName)
{
    const auto known = m_columnNames.constFind(tableName);
    if (known != m_columnNames.constEnd())
        return *known;
    const OraResult r = oraCatalogQuery(conn,
        "SELECT upper(attname) FROM pg_attribute WHERE attrelid = to_regclass($1) AND attnum > 0 AND NOT attisdropped",
        { tableName.toUtf8() });
    // A failed query (a lost connection, an aborted transaction) is not remembered as "no columns".
    if (r.isNull() || PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        return {};
    QSet<QString> columns;
    for (int i = 0; i < r.rowCount(); ++i)
        columns.insert(r.textValue(i, 0));
    // A name that finds no table is asked again, as another session may create it meanwhile.
    if (!columns.isEmpty())
        m_columnNames.insert(tableName, columns);
    return columns;
}
