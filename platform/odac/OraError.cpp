#include "platform/odac/OraError.h"

#include "platform/core/SqlQuote.h"
#include "platform/odac/OraLexer.h"
#include <libpq-fe.h>

#include <sys/socket.h>

namespace {

struct SqlStateMapping {
    const char *sqlState;
    int code;
};

// Oracle's numbers for the PostgreSQL errors the framework tells apart.
constexpr SqlStateMapping sqlStateMap[] = {
    { "42P01", 942 },
    { "23505", 1 },
    { "42601", 900 },
    { "23502", 1400 },
    { "22001", 12899 },
    { "22P02", 1722 },
    { "22007", 1843 },
    { "22008", 1843 },
    { "42703", 904 },
    { "42883", 6550 },
    { "40P01", 60 },
    { "55P03", 54 },
    { "57014", 1013 },
    { "P0002", 1403 },
    { "P0003", 1422 },
    { "P0001", 20000 },
    { "28P01", 1017 },
    { "28000", 1017 },
    { "08006", 3113 },
    { "08003", 3113 },
    { "40001", 8177 },
};

// Any other server error: one fixed number below the application range, so callers still see a database error.
constexpr int otherServerError = 600;

QString field(const PGresult *result, int code)
{
    const char *value = result ? PQresultErrorField(result, code) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

QString asciiUpper(QString text)
{
    for (QChar &c : text)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 32);
    return text;
}

QString constraintText(const PGresult *result)
{
    return asciiUpper(field(result, PG_DIAG_SCHEMA_NAME) + QLatin1Char('.') + field(result, PG_DIAG_CONSTRAINT_NAME));
}

// The first line of the message: Oracle's own wording where callers look for it, else the server's text.
QString firstLine(int code, const QByteArray &sqlState, const PGresult *result, const QString &primary)
{
    switch (code) {
    case 1:
        return QStringLiteral("unique constraint (%1) violated").arg(constraintText(result));
    case 2291:
        return QStringLiteral("integrity constraint (%1) violated - parent key not found").arg(constraintText(result));
    case 2292:
        return QStringLiteral("integrity constraint (%1) violated - child record found").arg(constraintText(result));
    case 942:
        return QStringLiteral("table or view does not exist");
    case otherServerError:
        return QStringLiteral("%1 (SQLSTATE %2)").arg(primary, QString::fromLatin1(sqlState));
    default:
        return primary;
    }
}

struct WrittenTable {
    QString verb; // INSERT, UPDATE, DELETE, MERGE or COPY; empty for any other statement
    QString table; // the target's name as the server keeps it, without its schema
};

bool isWritingVerb(const QString &keyword)
{
    static const QStringList verbs { QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
        QStringLiteral("MERGE"), QStringLiteral("COPY") };
    return verbs.contains(keyword);
}

// A name as the server keeps it: unquoted names folded to lower case, quoted ones as written.
QString identifierAt(const OraTokens &tokens, int i)
{
    if (i >= tokens.size())
        return {};
    const QString text = tokens.text(i);
    if (tokens.at(i).type == OraTokenType::QuotedIdent)
        return sqlUnquotedIdentifier(text);
    return tokens.keyword(i).toLower();
}

WrittenTable writtenTable(const QString &sql)
{
    const OraTokens tokens(sql);
    int i = 0;
    // WITH ... AS (...), ...: the statement proper follows the common table expressions.
    if (tokens.isKeyword(0, "WITH")) {
        for (i = 1; i < tokens.size() && !isWritingVerb(tokens.keyword(i)) && !tokens.isKeyword(i, "SELECT"); ++i) {
            if (tokens.isSymbol(i, "(") && (i = tokens.matchingClose(i)) < 0)
                return {};
        }
    }
    const QString verb = tokens.keyword(i);
    if (!isWritingVerb(verb))
        return {};
    for (++i; tokens.isKeyword(i, "INTO") || tokens.isKeyword(i, "FROM") || tokens.isKeyword(i, "ONLY"); ++i) { }
    // schema.table: the last part names the table.
    while (tokens.isSymbol(i + 1, "."))
        i += 2;
    return { verb, identifierAt(tokens, i) };
}

// libpq keeps the socket of its last attempt: connected to a peer when a server answered.
bool reachedServer(const PGconn *conn)
{
    const int socket = PQsocket(conn);
    sockaddr_storage peer {};
    socklen_t length = sizeof peer;
    return socket >= 0 && getpeername(socket, reinterpret_cast<sockaddr *>(&peer), &length) == 0;
}

// A host libpq resolves to an address, unlike a socket folder ("/...") or an abstract socket ("@...").
bool isHostName(const char *host)
{
    return host && *host && *host != '/' && *host != '@';
}

int logOnErrorCode(const PGconn *conn)
{
    if (PQconnectionNeedsPassword(conn) || PQconnectionUsedPassword(conn))
        return 1017;
    if (reachedServer(conn))
        return 12560;
    // No host at all: the options (a service name, say) were refused before any host was tried.
    const char *host = PQhost(conn);
    const char *address = PQhostaddr(conn);
    if (!host || !*host || (isHostName(host) && (!address || !*address)))
        return 12154;
    return 12541;
}

} // namespace

EOraError::EOraError(int errorCode, const QString &message, int errorOffset)
    : Exception(message)
    , m_code(errorCode)
    , m_offset(errorOffset)
{
}

int oraCodeForSqlState(const QByteArray &sqlState, ForeignKeySide side)
{
    if (sqlState == "23503")
        return side == ForeignKeySide::Referenced ? 2292 : 2291;
    // Packages raise their application errors with SQLSTATE O2nnn, Oracle's ORA-20nnn.
    if (sqlState.size() == 5 && sqlState.startsWith("O2"))
        return 20000 + sqlState.mid(2).toInt();
    for (const auto &m : sqlStateMap)
        if (sqlState == m.sqlState)
            return m.code;
    return otherServerError;
}

QString oraMessage(int code, const QString &text, const QStringList &moreLines)
{
    QString message = QStringLiteral("ORA-%1: %2\n").arg(code, 5, 10, QLatin1Char('0')).arg(text);
    for (const QString &line : moreLines)
        if (!line.isEmpty())
            message += line + QLatin1Char('\n');
    return message;
}

ForeignKeySide foreignKeySide(const QString &sentSql, const QString &referencingTable)
{
    const WrittenTable written = writtenTable(sentSql);
    if (written.verb == QLatin1String("DELETE"))
        return ForeignKeySide::Referenced;
    if (written.verb == QLatin1String("UPDATE") || written.verb == QLatin1String("MERGE"))
        return written.table == referencingTable ? ForeignKeySide::Referencing : ForeignKeySide::Referenced;
    return ForeignKeySide::Referencing;
}

EOraError oraErrorFromResult(const PGresult *result, const QString &sentSql)
{
    const QByteArray sqlState = field(result, PG_DIAG_SQLSTATE).toLatin1();
    const QString primary = field(result, PG_DIAG_MESSAGE_PRIMARY);
    const QString detail = field(result, PG_DIAG_MESSAGE_DETAIL);
    // For a foreign key the server names the referencing table, whichever side was changed.
    const int code = oraCodeForSqlState(sqlState, foreignKeySide(sentSql, field(result, PG_DIAG_TABLE_NAME)));
    const QString first = firstLine(code, sqlState, result, primary);
    QStringList more;
    if (first != primary)
        more << primary;
    more << detail << field(result, PG_DIAG_MESSAGE_HINT);
    bool ok = false;
    const int position = field(result, PG_DIAG_STATEMENT_POSITION).toInt(&ok);
    // The offset here is 1-based in the sent text; the session maps it back to the caller's text.
    return EOraError(code, oraMessage(code, first, more), ok ? position : -1);
}

EOraError oraErrorFromLogOn(const PGconn *conn)
{
    const int code = logOnErrorCode(conn);
    return EOraError(code, oraMessage(code, QString::fromUtf8(PQerrorMessage(conn)).trimmed()));
}

EOraError oraConnectionLost(const PGconn *conn)
{
    return EOraError(3113,
        oraMessage(3113, QStringLiteral("end-of-file on communication channel"),
            { QString::fromUtf8(PQerrorMessage(conn)).trimmed() }));
}

EOraError oraNotConnected()
{
    return EOraError(3114, oraMessage(3114, QStringLiteral("not connected to ORACLE")));
}
