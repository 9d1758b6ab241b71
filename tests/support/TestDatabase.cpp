/*
 * Creates a PostgreSQL database per object through libpq, runs SQL on it and drops it in the
 * destructor. Creating and dropping go through a short-lived admin connection to the cluster,
 * since a session cannot drop the database it is connected to. Running SQL opens a new connection
 * for each call, so temporary tables and SET values do not carry over to the next one. Errors
 * travel as std::runtime_error, which the destructor turns into a test failure.
 */
#include "tests/support/TestDatabase.h"

#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

Connection connect(const QString &conninfo)
{
    // PQconnectdb returns an object even when the connection fails; it holds the error text, and
    // the unique_ptr frees it when the throw leaves.
    Connection conn(PQconnectdb(conninfo.toUtf8().constData()), &PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK)
        throw std::runtime_error(std::string("cannot connect to the test cluster: ") + PQerrorMessage(conn.get()));
    // Drops notices, such as the one that DROP DATABASE IF EXISTS gives for a missing database,
    // which libpq would print to stderr.
    PQsetNoticeProcessor(
        conn.get(), [](void *, const char *) {}, nullptr);
    return conn;
}

Result run(PGconn *conn, const QString &sql)
{
    // One string may hold several statements: PQexec runs them as one transaction unless they
    // contain transaction commands, and returns only the last result.
    Result res(PQexec(conn, sql.toUtf8().constData()), &PQclear);
    const auto status = PQresultStatus(res.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(std::string("SQL failed: ") + PQerrorMessage(conn) + " in: " + sql.toStdString());
    return res;
}

QString databaseSettingsScript()
{
    QFile file(sourcePath(QStringLiteral("db/schema/0002_database_settings.sql")));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("db/schema/0002_database_settings.sql not found");
    return QString::fromUtf8(file.readAll());
}

// A connection option's value as libpq reads it: plain, or quoted when it holds blanks, quotes or backslashes.
QString conninfoValue(const QString &value)
{
    // An empty value does not match either, so it is written as ''.
    static const QRegularExpression plain(QStringLiteral("^[^\\s'\\\\]+$"));
    if (plain.match(value).hasMatch())
        return value;
    QString quoted = value;
    // Backslashes are doubled first; the other way round, those added before the quotes would be
    // doubled too. The value it's becomes 'it\'s'.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The connection string with its database replaced, read and written by libpq's rules.
QString withDatabase(const QString &conninfo, const QString &database)
{
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(conninfo.toUtf8().constData(), &error);
    if (!options) {
        const std::string message = error ? error : "out of memory";
        PQfreemem(error);
        throw std::runtime_error("TAVEK_TEST_PG cannot be read: " + message);
    }
    QStringList parts;
    for (const PQconninfoOption *o = options; o->keyword; ++o) {
        // The parsed list also holds the options that were not given, with a null value. With b as
        // the new database, "host=/tmp dbname=a" becomes "host=/tmp dbname=b".
        if (o->val && *o->val && qstrcmp(o->keyword, "dbname") != 0)
            parts << QString::fromUtf8(o->keyword) + QLatin1Char('=') + conninfoValue(QString::fromUtf8(o->val));
    }
    PQconninfoFree(options);
    parts << QStringLiteral("dbname=") + conninfoValue(database);
    return parts.join(QLatin1Char(' '));
}

QString quoteIdent(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

} // namespace

QString TestDatabase::clusterConninfo()
{
    const QByteArray conninfo = qgetenv("TAVEK_TEST_PG");
    if (conninfo.isEmpty())
        throw std::runtime_error("TAVEK_TEST_PG is not set: run the tests through ctest");
    return QString::fromUtf8(conninfo);
}

TestDatabase::TestDatabase(Start start)
{
    QString program = QFileInfo(QCoreApplication::applicationFilePath()).baseName();
    if (program.isEmpty())
        program = QStringLiteral("test");
    // A program may hold more than one at a time.
    static int created = 0;
    // The process id keeps programs that run side by side apart. The cut to 40 characters leaves
    // room for it and the counter within PostgreSQL's 63 bytes for a name.
    m_name = QStringLiteral("t_%1_%2").arg(program.left(40).toLower()).arg(getpid());
    // The first object gets no suffix, the second gets _2, because created is already incremented
    // when it is read.
    if (created++ > 0)
        m_name += QStringLiteral("_%1").arg(created);
    auto admin = connect(clusterConninfo());
    run(admin.get(), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quoteIdent(m_name)));
    if (start == Start::Empty) {
        run(admin.get(), QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(quoteIdent(m_name)));
        return;
    }
    run(admin.get(), QStringLiteral("CREATE DATABASE %1 TEMPLATE tavek_template").arg(quoteIdent(m_name)));
    // CREATE DATABASE copies the template's contents but not settings attached to it by ALTER
    // DATABASE, so the settings script runs on the new database itself.
    exec(databaseSettingsScript());
}

TestDatabase::~TestDatabase()
{
    try {
        auto admin = connect(clusterConninfo());
        // FORCE ends sessions that a test left open; without it the drop would be refused.
        run(admin.get(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoteIdent(m_name)));
    } catch (const std::exception &e) {
        // An exception that left the destructor would end the whole test program.
        ADD_FAILURE() << e.what();
    }
}

QString TestDatabase::conninfo() const
{
    return withDatabase(clusterConninfo(), m_name);
}

void TestDatabase::exec(const QString &sql) const
{
    auto conn = connect(conninfo());
    run(conn.get(), sql);
}

QString TestDatabase::scalar(const QString &sql) const
{
    auto conn = connect(conninfo());
    auto res = run(conn.get(), sql);
    // No row and an SQL NULL give the same null string.
    if (PQntuples(res.get()) == 0 || PQgetisnull(res.get(), 0, 0))
        return {};
    return QString::fromUtf8(PQgetvalue(res.get(), 0, 0));
}
