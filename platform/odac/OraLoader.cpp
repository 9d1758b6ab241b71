#include "platform/odac/OraLoader.h"

#include "platform/core/SqlQuote.h"
#include "platform/core/SystemCase.h"
#include "platform/odac/OraBinding.h"
#include "platform/odac/OraError.h"
#include "platform/odac/OraSession.h"
#include "platform/odac/OraSession_p.h"
#include "platform/odac/OraTypeMap.h"
#include <libpq-fe.h>

#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace {

constexpr qsizetype copyPieceBytes = 1 << 16;

// Backslash, tab, LF and CR.
bool needsCopyEscape(char c)
{
    return c == '\\' || (uchar(c) < 14 && (c == '\t' || c == '\n' || c == '\r'));
}

// The first byte that needs an escape, or end. Eight bytes at a time: the bit tricks find a byte below 0x0E (tab,
// LF and CR are among them) or a backslash; the bytes of such a word are then looked at one by one.
const char *findCopyEscape(const char *pos, const char *end)
{
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 topBits = 0x8080808080808080ULL;
    constexpr quint64 backslashes = ones * uchar('\\');
    for (; end - pos >= 8; pos += 8) {
        quint64 word;
        std::memcpy(&word, pos, sizeof word);
        const quint64 noBackslash = word ^ backslashes;
        if ((((word - ones * 0x0E) & ~word) | ((noBackslash - ones) & ~noBackslash)) & topBits)
            break;
    }
    while (pos < end && !needsCopyEscape(*pos))
        ++pos;
    return pos;
}

char copyEscapeLetter(char c)
{
    switch (c) {
    case '\t':
        return 't';
    case '\n':
        return 'n';
    case '\r':
        return 'r';
    default:
        return c;
    }
}

// A run of bytes at the end of out: sized and copied, without the general insertion's checks.
void appendRun(QByteArray &out, const char *pos, qsizetype size)
{
    const qsizetype at = out.size();
    out.resize(at + size);
    std::memcpy(out.data() + at, pos, size_t(size));
}

// Runs without escapes go out as they are.
void appendEscapedCopyText(QByteArray &out, QByteArrayView raw)
{
    const char *pos = raw.data();
    const char *const end = pos + raw.size();
    while (pos < end) {
        const char *run = findCopyEscape(pos, end);
        appendRun(out, pos, run - pos);
        if (run == end)
            break;
        out.append('\\');
        out.append(copyEscapeLetter(*run));
        pos = run + 1;
    }
}

QByteArray escapeCopyText(const QByteArray &raw)
{
    // Most values have nothing to escape.
    const char *end = raw.constData() + raw.size();
    if (findCopyEscape(raw.constData(), end) == end)
        return raw;
    QByteArray out;
    out.reserve(raw.size() + 8);
    appendEscapedCopyText(out, raw);
    return out;
}

// Names as the server folds unquoted ones.
QByteArray foldedIdentifier(const QString &name)
{
    return sqlQuotedIdentifier(name.toLower()).toUtf8();
}

} // namespace

bool isPlainCopyText(QByteArrayView utf8)
{
    return !utf8.isEmpty() && findCopyEscape(utf8.data(), utf8.data() + utf8.size()) == utf8.data() + utf8.size();
}

// Eight bytes at a time: the first byte below the blank and the first backslash of a word set their top bits in the
// differences, a byte from 0x80 on has it set itself.
bool isPlainAsciiCopyText(QByteArrayView bytes)
{
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 topBits = 0x8080808080808080ULL;
    constexpr quint64 backslashes = ones * uchar('\\');
    if (bytes.isEmpty())
        return false;
    const char *pos = bytes.data();
    const char *const end = pos + bytes.size();
    for (; end - pos >= 8; pos += 8) {
        quint64 word;
        std::memcpy(&word, pos, sizeof word);
        const quint64 noBackslash = word ^ backslashes;
        if ((((word - ones * 0x20) & ~word) | ((noBackslash - ones) & ~noBackslash) | word) & topBits)
            return false;
    }
    return std::all_of(pos, end, [](char c) { return uchar(c) >= 0x20 && uchar(c) < 0x80 && c != '\\'; });
}

void appendCopyTextOfUtf8(QByteArray &out, QByteArrayView utf8)
{
    if (utf8.isEmpty())
        out.append("\\N");
    else
        appendEscapedCopyText(out, utf8);
}

QByteArray copyTextValue(const QVariant &value)
{
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return "\\N";
    if (value.typeId() == QMetaType::QByteArray)
        return "\\\\x" + value.toByteArray().toHex();
    return escapeCopyText(serverText(value));
}

TOraLoader::TOraLoader(QObject *owner)
    : QObject(owner)
{
}

void TOraLoader::CreateColumns()
{
    TParams params;
    params.CreateParam(TFieldType::ftString, QStringLiteral("tab")).setAsString(TableName.toLower());
    const OraResult r = Session->execute(
        QStringLiteral(
            "select a.attname, format_type(a.atttypid, null), "
            "       information_schema._pg_char_max_length(a.atttypid, a.atttypmod), "
            "       information_schema._pg_numeric_precision(a.atttypid, a.atttypmod), "
            "       information_schema._pg_numeric_scale(a.atttypid, a.atttypmod) "
            "from pg_attribute a "
            "where a.attrelid = to_regclass(:tab) and a.attnum > 0 and not a.attisdropped order by a.attnum"),
        &params);
    if (r.rowCount() == 0)
        throw EOraError(942, oraMessage(942, QStringLiteral("table or view does not exist"), { TableName }));
    Columns.clear();
    const auto number
        = [&r](int row, int column) { return r.isNullAt(row, column) ? -1 : r.textValue(row, column).toInt(); };
    for (int i = 0; i < r.rowCount(); ++i) {
        const OraColumnType type = oraColumnType(r.textValue(i, 1), number(i, 2), number(i, 3), number(i, 4),
            Session->Options.UseUnicode, Session->ClobAsWideMemo);
        // Named as data sets name a column; COPY names it as the table does, whatever its case.
        Columns.append(TDPColumn { strUpperSys(r.textValue(i, 0)), type.type, type.size, r.textValue(i, 0) });
    }
}

void TOraLoader::PutColumnData(int column, int row, const QVariant &value)
{
    m_pushed[row][column] = value;
}

QByteArray TOraLoader::copyStatement() const
{
    QByteArray columns;
    for (const TDPColumn &c : Columns)
        columns += (columns.isEmpty() ? "" : ", ")
            + (c.ColumnName.isEmpty() ? foldedIdentifier(c.Name) : sqlQuotedIdentifier(c.ColumnName).toUtf8());
    QByteArray table;
    for (const QString &part : TableName.split(QLatin1Char('.')))
        table += (table.isEmpty() ? "" : ".") + foldedIdentifier(part.trimmed());
    return "COPY " + table + " (" + columns + ") FROM STDIN";
}

// The row and its line end into line, which keeps its memory from row to row.
void TOraLoader::nextRow(int row, QByteArray &line, bool &isEOF)
{
    line.resize(0);
    if (OnGetRowText) {
        OnGetRowText(this, row, line, isEOF);
        line += '\n';
        return;
    }
    for (int column = 0; column < Columns.size(); ++column) {
        QVariant value;
        if (OnGetColumnData) {
            OnGetColumnData(this, column, row, value, isEOF);
            if (isEOF)
                return;
        } else {
            value = m_pushed[row][column];
        }
        line += (column ? "\t" : "") + copyTextValue(value);
    }
    line += '\n';
}

void TOraLoader::Load()
{
    try {
        if (CommitsAlone && Session->transactionSerial() == 0) {
            Session->command(copyStatement());
            sendRows();
        } else {
            // The transaction, the savepoint and the start of the COPY take one round trip.
            const QByteArray savepoint = Session->beginSavepointWith(copyStatement());
            try {
                sendRows();
            } catch (...) {
                Session->endSavepoint(savepoint, true);
                throw;
            }
            Session->endSavepoint(savepoint, false);
        }
    } catch (...) {
        m_pushed.clear();
        throw;
    }
    m_pushed.clear();
}

void TOraLoader::putCopyData(PGconn *conn, const QByteArray &data)
{
    if (!data.isEmpty() && PQputCopyData(conn, data.constData(), int(data.size())) != 1)
        failLoad(QString::fromUtf8(PQerrorMessage(conn)));
}

void TOraLoader::sendRows()
{
    PGconn *conn = OraSessionAccess::handle(*Session);
    const int pushedRows = m_pushed.empty() ? 0 : m_pushed.rbegin()->first;
    try {
        // Rows go to the server in pieces of many rows: one call and one write to the socket per piece.
        QByteArray line;
        QByteArray piece;
        for (int row = 1;; ++row) {
            bool isEOF = !OnGetColumnData && !OnGetRowText && row > pushedRows;
            if (!isEOF)
                nextRow(row, line, isEOF);
            if (isEOF)
                break;
            piece += line;
            if (piece.size() >= copyPieceBytes) {
                putCopyData(conn, piece);
                piece.resize(0);
            }
        }
        putCopyData(conn, piece);
    } catch (...) {
        // The row source failed: leave COPY mode before the savepoint is rolled back.
        abortCopy();
        throw;
    }
    if (PQputCopyEnd(conn, nullptr) != 1)
        failLoad(QString::fromUtf8(PQerrorMessage(conn)));
    OraResult result(PQgetResult(conn));
    while (PGresult *more = PQgetResult(conn))
        PQclear(more);
    if (PQresultStatus(result.get()) == PGRES_COMMAND_OK)
        return;
    // No row is at fault when the connection went.
    if (PQstatus(conn) != CONNECTION_OK)
        throw oraConnectionLost(conn);
    EOraError error = oraErrorFromResult(result.get());
    // The server names the failing line and column: "COPY t, line 3, column txt: ...", in its own language
    // ("COPY t, Zeile 3, Spalte txt: ..."): the number and the name are taken by their places, not by the words.
    const QString context = QString::fromUtf8(PQresultErrorField(result.get(), PG_DIAG_CONTEXT));
    static const QRegularExpression where(QStringLiteral("^COPY [^,]*, \\S+ (\\d+)(?:, \\S+ (\\w+))?"));
    const auto m = where.match(context);
    int column = -1;
    for (int i = 0; i < Columns.size(); ++i)
        if (Columns.at(i).Name.compare(m.captured(2), Qt::CaseInsensitive) == 0)
            column = i;
    error.setErrorOffset(-1);
    if (OnError)
        OnError(this, m.hasMatch() ? m.captured(1).toInt() : 0, column, error);
    throw error;
}

void TOraLoader::abortCopy()
{
    PQputCopyEnd(OraSessionAccess::handle(*Session), "abgebrochen");
    while (PGresult *more = PQgetResult(OraSessionAccess::handle(*Session)))
        PQclear(more);
}

void TOraLoader::failLoad(const QString &message)
{
    throw EOraError(3113, oraMessage(3113, QStringLiteral("end-of-file on communication channel"), { message }));
}
