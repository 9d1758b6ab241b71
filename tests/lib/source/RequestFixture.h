#pragma once

// A test database with a logged-on connection, a host and a scripted user for the data-request tests. Each test
// program gives its own tables; the reconcile parameters start empty in every test.

#include "lib/data/ovkDBConnect.h"
#include "lib/source/TextDialogs.h"
#include "tests/lib/data/ConnectionTestSupport.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestDatabase.h"

#include <QList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// What the SQL-error window was shown, and the answer scripted for it.
struct ShownSqlError {
    QString caption;
    QString text;
    bool allowRetry = false;
    QString errorPos;
};

class RequestFixture : public ::testing::Test {
protected:
    static void createDatabase(const char *schemaSql, TestDatabase::Start start = TestDatabase::Start::FromTemplate)
    {
        db = new TestDatabase(start);
        if (*schemaSql)
            db->exec(QString::fromLatin1(schemaSql));
        user = db->scalar(QStringLiteral("SELECT current_user"));
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        conn = std::make_unique<TovkODACConnection>();
        logOnTo(*conn, db->conninfo(), user, dir.path());
        previousDialogs = installTextDialogs({
            [this](const QString &Caption, QString &SQLText, bool AllowRetry, const QString &ErrorPos) {
                sqlErrors.append({ Caption, SQLText, AllowRetry, ErrorPos });
                if (corrections.isEmpty())
                    return false;
                SQLText = corrections.takeFirst();
                return true;
            },
            [this](const QString &Caption, const QString &Text, bool, int, int) { memos << Caption + u'|' + Text; },
        });
    }
    void TearDown() override
    {
        installTextDialogs(previousDialogs);
        conn.reset();
    }

    QString glo(const char *name) const { return host->GloParam(QString::fromLatin1(name), QString()); }
    void setGlo(const char *name, const QString &value) const { host->setGloParam(QString::fromLatin1(name), value); }

    static TestDatabase *db;
    static QString user;
    QTemporaryDir dir;
    ScopedHost host;
    InstalledScriptedIO io;
    std::unique_ptr<TovkODACConnection> conn;
    TextDialogs previousDialogs;
    QList<ShownSqlError> sqlErrors;
    // Texts the user runs instead, one per SQL-error window; none: the window is closed.
    QStringList corrections;
    QStringList memos;
};

inline TestDatabase *RequestFixture::db = nullptr;
inline QString RequestFixture::user;
