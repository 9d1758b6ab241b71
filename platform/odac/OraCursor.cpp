#include "platform/odac/OraCursor.h"

#include "platform/core/Exception.h"
#include "platform/core/SystemCase.h"
#include "platform/odac/OraError.h"
#include "platform/odac/OraSession.h"
#include "platform/odac/OraTypeMap.h"
#include <libpq-fe.h>

#include <QDateTime>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace {

// Length, precision and scale from a type modifier.
void modifierParts(const QString &typeName, int modifier, int &length, int &precision, int &scale)
{
    length = precision = scale = -1;
    if (modifier < 4)
        return;
    if (typeName == QLatin1String("numeric")) {
        precision = ((modifier - 4) >> 16) & 0xffff;
        scale = (modifier - 4) & 0xffff;
    } else {
        length = modifier - 4;
    }
}

// The columns' names, a repeated one with the first "_n" that no column has and no name given before it, so that a
// column named A_1 keeps its name beside A, A. A result has few columns: a scan of them costs less than hashing.
QStringList uniqueNames(const QStringList &names)
{
    QStringList unique;
    unique.reserve(names.size());
    for (qsizetype c = 0; c < names.size(); ++c) {
        const QString &name = names.at(c);
        if (std::find(names.cbegin(), names.cbegin() + c, name) == names.cbegin() + c) {
            unique.append(name);
            continue;
        }
        QString numbered;
        for (int n = 1; numbered.isEmpty() || names.contains(numbered) || unique.contains(numbered); ++n)
            numbered = name + QLatin1Char('_') + QString::number(n);
        unique.append(numbered);
    }
    return unique;
}

// What a result's description is made from besides the catalogue: per column its table and table column, its
// type and type modifier and its name, and the session's options that choose the field types.
using ResultShape = QVarLengthArray<char, 1024>;
void formShape(ResultShape &shape, const OraResult &result, bool useUnicode, bool clobAsWideMemo)
{
    // Written on the stack: it is formed at every open, the catalogue's answer to a short read by key included.
    shape.append(char(useUnicode));
    shape.append(char(clobAsWideMemo));
    for (int c = 0; c < result.columnCount(); ++c) {
        const int numbers[] = { int(PQftable(result.get(), c)), PQftablecol(result.get(), c),
            int(PQftype(result.get(), c)), PQfmod(result.get(), c) };
        const char *name = PQfname(result.get(), c);
        shape.append(reinterpret_cast<const char *>(numbers), qsizetype(sizeof numbers));
        shape.append(name, qsizetype(strlen(name)) + 1);
    }
}

} // namespace

OraCursor::OraCursor(TOraSession *session)
    : m_session(session)
{
}

OraCursor::~OraCursor()
{
    try {
        close();
    } catch (const std::exception &) {
        // A cursor that cannot be closed is gone with its connection.
    }
}

void OraCursor::open(const OraPreparedStatement &statement, const TParams *params, bool uniDirectional, int fetchRows)
{
    close();
    m_fetchRows = fetchRows > 0 ? fetchRows : 5000;
    m_exhausted = false;
    m_rowsAffected = 0;
    const bool cursor = uniDirectional && statement.isSelect && !statement.hasForUpdate;
    if (cursor) {
        m_cursorName = m_session->uniqueName("ovk_c");
        const bool reader = m_session->beginReader(statement);
        try {
            m_session->executeWrapped(statement,
                QStringLiteral("DECLARE %1 NO SCROLL CURSOR WITH HOLD FOR ").arg(m_cursorName), QString(), params);
            m_session->registerCursor(m_cursorName);
            takeFetched(m_session->fetchCursor(m_cursorName, m_fetchRows));
            describe(m_pending);
        } catch (...) {
            if (reader)
                m_session->abandonReader(m_cursorName);
            throw;
        }
        if (reader)
            m_session->holdReader(m_cursorName, m_exhausted);
    } else {
        m_pending = m_session->execute(statement, params);
        m_exhausted = true;
        describe(m_pending);
    }
    // Rows a held cursor hands out are counted as they are fetched.
    m_rowsAffected = cursor ? 0 : m_pending.rowsAffected();
    m_open = true;
}

void OraCursor::close()
{
    m_pending = OraResult();
    m_open = false;
    if (m_cursorName.isEmpty())
        return;
    const QString name = m_cursorName;
    m_cursorName.clear();
    if (m_session)
        m_session->closeCursor(name);
}

OraResult OraCursor::nextBatch()
{
    if (!m_open)
        return {};
    if (m_pending.isNull()) {
        if (m_exhausted || m_cursorName.isEmpty())
            return {};
        // The session went while the read was under way: its cursor went with it.
        if (!m_session)
            throw oraNotConnected();
        takeFetched(m_session->fetchCursor(m_cursorName, m_fetchRows));
    }
    const OraResult batch = m_pending;
    m_pending = OraResult();
    if (batch.rowCount() == 0)
        return {};
    if (!m_cursorName.isEmpty())
        m_rowsAffected += batch.rowCount();
    return batch;
}

void OraCursor::takeFetched(const OraFetched &fetched)
{
    m_pending = fetched.rows;
    m_exhausted = fetched.last;
}

bool OraCursor::fetch(QList<OraRow> &rows)
{
    const OraResult batch = nextBatch();
    if (batch.isNull())
        return false;
    const int columns = batch.columnCount();
    rows.reserve(rows.size() + batch.rowCount());
    for (int r = 0; r < batch.rowCount(); ++r) {
        OraRow row(columns);
        for (int c = 0; c < columns; ++c)
            row[c] = oraCellValue(batch, r, c, m_types.at(c));
        rows.append(std::move(row));
    }
    return true;
}

TRowSourcePtr OraCursor::fetchSource()
{
    const OraResult batch = nextBatch();
    return batch.isNull() ? nullptr : std::make_shared<OraRowSource>(batch, m_types);
}

void OraCursor::describe(const OraResult &result)
{
    OraResultDescriptions &described = m_session->resultDescriptions();
    ResultShape formed;
    formShape(formed, result, m_session->Options.UseUnicode, m_session->ClobAsWideMemo);
    // Looked up in place; the cache keeps a copy of its own.
    const QByteArray shape = QByteArray::fromRawData(formed.constData(), formed.size());
    if (const OraResultDescription *known = described.find(shape)) {
        m_fields = known->fields;
        m_types = known->types;
        return;
    }
    m_fields.clear();
    m_types.clear();
    QStringList names;
    names.reserve(result.columnCount());
    for (int c = 0; c < result.columnCount(); ++c)
        names.append(strUpperSys(result.columnName(c)));
    names = uniqueNames(names);
    for (int c = 0; c < result.columnCount(); ++c) {
        const unsigned table = PQftable(result.get(), c);
        const int tableColumn = PQftablecol(result.get(), c);
        const unsigned typeOid = PQftype(result.get(), c);
        const QString typeName = m_session->typeName(typeOid);
        QString declared = typeName;
        OraFieldDesc field;
        if (table != 0 && tableColumn > 0) {
            const auto column = m_session->tableColumn(table, tableColumn, typeOid, result.columnName(c));
            declared = column.declaredType;
            field.tableOid = table;
            field.columnName = column.name;
        } else if (typeName == QLatin1String("text") || typeName == QLatin1String("character varying")) {
            // An unbounded text from an expression is Oracle's VARCHAR2, not a CLOB.
            declared = QStringLiteral("expression");
        }
        int length, precision, scale;
        modifierParts(typeName, PQfmod(result.get(), c), length, precision, scale);
        const OraColumnType type = oraColumnType(
            declared, length, precision, scale, m_session->Options.UseUnicode, m_session->ClobAsWideMemo);
        field.name = names.at(c);
        field.type = type.type;
        field.size = type.size;
        m_fields.append(field);
        m_types.append(type.type);
    }
    described.insert(QByteArray(shape.constData(), shape.size()), { m_fields, m_types });
}

qint64 OraCursor::countRows(TOraSession *session, const OraPreparedStatement &statement, const TParams *params)
{
    const OraResult r
        = session->executeWrapped(statement, QStringLiteral("SELECT count(*) FROM ("), QStringLiteral(") q"), params);
    return r.rowCount() == 1 ? r.textValue(0, 0).toLongLong() : 0;
}
