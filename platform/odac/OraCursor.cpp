#include "platform/odac/OraCursor.h"

#include "platform/core/Exception.h"
#include "platform/core/SystemCase.h"
#include "platform/odac/OraError.h"
#include "platform/odac/OraSession.h"
#include "platform/odac/OraTypeMap.h"
#include <libpq-fe.h>

#include <QDateTime>
#include <QHash>

#include <limits>
#include <optional>

namespace {

enum Kind { Text, Integer, Float, Timestamp, Bytes, Flag };

Kind kindOf(TFieldType type)
{
    if (isIntegerType(type))
        return Integer;
    if (type == TFieldType::ftFloat || type == TFieldType::ftCurrency || type == TFieldType::ftBCD
        || type == TFieldType::ftFMTBcd)
        return Float;
    if (isDateTimeType(type))
        return Timestamp;
    if (type == TFieldType::ftOraBlob || type == TFieldType::ftBlob || type == TFieldType::ftBytes
        || type == TFieldType::ftVarBytes)
        return Bytes;
    if (type == TFieldType::ftBoolean)
        return Flag;
    return Text;
}

int digitsAt(const char *p, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 10 + (p[i] - '0');
    return value;
}

// "yyyy-mm-dd[ hh:mi:ss[.ffffff]]" as the server writes dates with DateStyle ISO. A timestamp(0) is a
// wall-clock time: held as UTC so that no local clock change (a skipped spring hour) touches it.
QDateTime parseTimestamp(const char *p, int length)
{
    if (length < 10)
        return {};
    const QDate date(digitsAt(p, 4), digitsAt(p + 5, 2), digitsAt(p + 8, 2));
    if (length < 19)
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    return QDateTime(date, QTime(digitsAt(p + 11, 2), digitsAt(p + 14, 2), digitsAt(p + 17, 2)), Qt::UTC);
}

// The server's texts for the numbers that are none (numeric and float8 alike).
std::optional<double> specialNumber(const QByteArray &text)
{
    if (text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

QVariant integerCell(const QByteArray &text)
{
    if (specialNumber(text))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(text)));
    return text.toLongLong();
}

QVariant floatCell(const QByteArray &text)
{
    if (const auto special = specialNumber(text))
        return *special;
    return text.toDouble();
}

QByteArray unescapeBytea(const char *text)
{
    size_t length = 0;
    unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &length);
    QByteArray bytes(reinterpret_cast<const char *>(raw), qsizetype(length));
    PQfreemem(raw);
    return bytes;
}

QVariant cellValue(const OraResult &result, int row, int column, Kind kind)
{
    if (result.isNullAt(row, column))
        return QVariant();
    const char *p = PQgetvalue(result.get(), row, column);
    const int length = PQgetlength(result.get(), row, column);
    switch (kind) {
    case Integer:
        return integerCell(QByteArray::fromRawData(p, length));
    case Float:
        return floatCell(QByteArray::fromRawData(p, length));
    case Timestamp:
        return parseTimestamp(p, length);
    case Bytes:
        return unescapeBytea(p);
    case Flag:
        return *p == 't';
    default:
        return QString::fromUtf8(p, length);
    }
}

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

QString uniqueName(const QString &name, QHash<QString, int> &used)
{
    const int n = used.value(name, 0);
    used.insert(name, n + 1);
    return n == 0 ? name : name + QLatin1Char('_') + QString::number(n);
}

} // namespace

QVariant oraCellValue(const OraResult &result, int row, int column, TFieldType type)
{
    return cellValue(result, row, column, kindOf(type));
}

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
    m_fetchRows = fetchRows > 0 ? fetchRows : 500;
    m_exhausted = false;
    m_rowsAffected = 0;
    const bool cursor = uniDirectional && statement.isSelect && !statement.hasForUpdate;
    if (cursor) {
        m_cursorName = m_session->uniqueName("ovk_c");
        m_session->executeWrapped(statement,
            QStringLiteral("DECLARE %1 NO SCROLL CURSOR WITH HOLD FOR ").arg(m_cursorName), QString(), params);
        m_session->registerCursor(m_cursorName);
        m_pending = fetchBatch();
    } else {
        m_pending = m_session->execute(statement, params);
        m_exhausted = true;
    }
    describe(m_pending);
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
    m_session->closeCursor(name);
}

// A failing batch (a division by zero in a later row) must not take the caller's transaction with it.
OraResult OraCursor::fetchBatch()
{
    m_session->checkCursor(m_cursorName);
    OraResult batch;
    m_session->underSavepoint([&] {
        batch = m_session->command(
            QStringLiteral("FETCH FORWARD %1 FROM %2").arg(m_fetchRows).arg(m_cursorName).toUtf8());
    });
    return batch;
}

bool OraCursor::fetch(QList<OraRow> &rows)
{
    if (!m_open)
        return false;
    if (m_pending.isNull()) {
        if (m_exhausted || m_cursorName.isEmpty())
            return false;
        m_pending = fetchBatch();
    }
    const OraResult batch = m_pending;
    m_pending = OraResult();
    if (!m_cursorName.isEmpty() && batch.rowCount() < m_fetchRows)
        m_exhausted = true;
    if (batch.rowCount() == 0)
        return false;
    takeRows(batch, rows);
    return true;
}

void OraCursor::takeRows(const OraResult &result, QList<OraRow> &rows)
{
    const int columns = result.columnCount();
    rows.reserve(rows.size() + result.rowCount());
    for (int r = 0; r < result.rowCount(); ++r) {
        OraRow row(columns);
        for (int c = 0; c < columns; ++c)
            row[c] = cellValue(result, r, c, Kind(m_kinds[c]));
        rows.append(std::move(row));
    }
    if (!m_cursorName.isEmpty())
        m_rowsAffected += result.rowCount();
}

void OraCursor::describe(const OraResult &result)
{
    m_fields.clear();
    m_kinds.clear();
    QHash<QString, int> used;
    for (int c = 0; c < result.columnCount(); ++c) {
        const unsigned table = PQftable(result.get(), c);
        const int tableColumn = PQftablecol(result.get(), c);
        const QString typeName = m_session->typeName(PQftype(result.get(), c));
        QString declared = typeName;
        OraFieldDesc field;
        if (table != 0 && tableColumn > 0) {
            const auto column = m_session->tableColumn(table, tableColumn);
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
        field.name = uniqueName(strUpperSys(result.columnName(c)), used);
        field.type = type.type;
        field.size = type.size;
        m_fields.append(field);
        m_kinds.append(kindOf(type.type));
    }
}

qint64 OraCursor::countRows(TOraSession *session, const OraPreparedStatement &statement, const TParams *params)
{
    const OraResult r
        = session->executeWrapped(statement, QStringLiteral("SELECT count(*) FROM ("), QStringLiteral(") q"), params);
    return r.rowCount() == 1 ? r.textValue(0, 0).toLongLong() : 0;
}
