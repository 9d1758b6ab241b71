#pragma once

// Helpers of the connection tests: a connection that keeps its SQL-log lines, connection files and text patterns.

#include "lib/data/ovkDBConnect.h"
#include "platform/win/winAnsi.h"
#include "tests/support/TestCipher.h"
#include "tests/support/TestFiles.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Keeps the SQL-log lines: numbered ones as "N " + text, detail lines as "D " + text.
class RecordingConnection : public TovkODACConnection {
public:
    using TovkODACConnection::TovkODACConnection;
    QStringList lines;
    void markExternal() { bExternalConn = true; }
    QString queuedNames() const { return m_paramQueue.names(); }
    QString queuedValues() const { return m_paramQueue.values(); }

protected:
    void protNumbered(const QString &Text) override { lines << QStringLiteral("N ") + Text; }
    void protDetail(const QString &Text) override { lines << QStringLiteral("D ") + Text; }
};

// A connection file whose password is "Geheim123", enciphered; `more` lines follow the login section.
inline void writeConnectionFile(
    const QString &fileName, const QString &login, const QString &alias, const QStringList &more = {})
{
    const QStringList lines = QStringList { QStringLiteral("[Login]"), QStringLiteral("User=") + login,
        QStringLiteral("Passw=") + EncryptStrForTest(QStringLiteral("Geheim123")), QStringLiteral("Alias=") + alias }
        + more;
    writeFile(fileName, ansiFromString(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

// The host of a libpq connection string (the cluster's socket folder in the tests), as a log-on shows its server.
inline QString conninfoHost(const QString &conninfo)
{
    return QRegularExpression(QStringLiteral("(?:^|\\s)host=(\\S+)")).match(conninfo).captured(1);
}

inline void expectMatch(const QString &text, const QString &pattern)
{
    EXPECT_TRUE(
        QRegularExpression(QRegularExpression::anchoredPattern(pattern), QRegularExpression::DotMatchesEverythingOption)
            .match(text)
            .hasMatch())
        << text.toStdString() << "\n  does not match\n"
        << pattern.toStdString();
}

// Logs Conn on to the test database as its owner, through a connection file in Folder; `more` lines follow the
// login section.
inline void logOnTo(TovkCustomConnection &conn, const QString &conninfo, const QString &user, const QString &folder,
    const QStringList &more = {})
{
    const QString fileName = folder + QStringLiteral("/conn.ini");
    writeConnectionFile(fileName, user, conninfo, more);
    ASSERT_EQ(conn.Init(fileName), 0);
    conn.Connect();
    ASSERT_TRUE(conn.Connected());
}
