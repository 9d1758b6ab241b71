// update.ini as the updater runs it: a new, empty database is brought up to date through the built libovksys.so
// and the update.ini beside it in the program folder that the build makes, the exports bound and called in the
// updater's order with the updater's texts (SysDll, SysDllText). The result is the database that db/build-database
// makes: the test template.
#include "apps/update/SysDll.h"
#include "apps/update/SysDllText.h"

#include "lib/foundation/qzvFiles.h"
#include "tests/lib/data/ConnectionTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char *const Tables = "SELECT string_agg(c.table_schema || '.' || c.table_name || '.' || c.column_name || ' '"
                           " || c.data_type, ',' ORDER BY c.table_schema, c.table_name, c.ordinal_position)"
                           " FROM information_schema.columns c"
                           " WHERE c.table_schema NOT IN ('pg_catalog', 'information_schema')";
const char *const Versions = "SELECT string_agg(db_version || '|' || gkz2 || '|' || kat_version, ',') FROM vis_s00";

class UpdateIniBuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        user = fresh.scalar(QStringLiteral("SELECT current_user"));
        writeConnectionFile(dir.filePath(QStringLiteral("conn.ini")), user, fresh.conninfo());
        StrToAnsiBuffer(connIni, dir.filePath(QStringLiteral("conn.ini")));
        StrToAnsiBuffer(updateIni, QDir(programDir).filePath(QStringLiteral("update.ini")));
        StrToAnsiBuffer(logFile, dir.filePath(QStringLiteral("update.log")));
        QString error;
        ASSERT_TRUE(dll.load(error)) << error.toStdString();
    }

    QString param(const char *name)
    {
        QByteArray buffer;
        StrToAnsiBuffer(buffer, QString::fromLatin1(name));
        return SysDllAnswer(dll.GetParam(buffer.constData()));
    }
    // The run up to the question whether a structure update is due: its answer.
    int connectAndAsk()
    {
        EXPECT_EQ(dll.Connect(connIni.constData(), "", logFile.constData()), 0);
        EXPECT_EQ(param("IsMSSQL"), QStringLiteral("0"));
        EXPECT_EQ(param("USER"), user);
        EXPECT_EQ(param("DATABASE"), fresh.name());
        EXPECT_EQ(param("SERVER_NAME"), conninfoHost(fresh.conninfo()));
        return dll.StructUpdateRequired(connIni.constData(), updateIni.constData());
    }
    // The structure dialog's connection test with the confirmed password, then the permission.
    void confirmPassword()
    {
        dll.Disconnect();
        QByteArray credentials;
        CredentialsBuffer(credentials, user, QStringLiteral("Geheim123"));
        EXPECT_EQ(dll.Connect(connIni.constData(), credentials.constData(), logFile.constData()), 0);
        wipe(credentials);
        QByteArray lines;
        StrToAnsiBuffer(lines, QStringLiteral("StructUpdateAllowed=1"));
        EXPECT_EQ(dll.SetParams(lines.constData()), 0);
    }
    int update()
    {
        const int code = dll.ExecIniScript(updateIni.constData());
        dll.Disconnect();
        return code;
    }

    const QString programDir = QFileInfo(QStringLiteral(OVKSYS_LIBRARY)).absolutePath();
    TestDatabase fresh { TestDatabase::Start::Empty };
    TestDatabase built;
    QTemporaryDir dir;
    QString user;
    SysDll dll { programDir };
    QByteArray connIni;
    QByteArray updateIni;
    QByteArray logFile;
};

TEST_F(UpdateIniBuild, ANewDatabaseBecomesTheOneBuildDatabaseMakesAndIsThenCurrent)
{
    ASSERT_EQ(connectAndAsk(), 1);
    confirmPassword();
    ASSERT_EQ(update(), 0);
    EXPECT_EQ(fresh.scalar(QString::fromLatin1(Tables)), built.scalar(QString::fromLatin1(Tables)));
    EXPECT_EQ(fresh.scalar(QString::fromLatin1(Versions)), built.scalar(QString::fromLatin1(Versions)));
    const QString ini = QDir(programDir).filePath(QStringLiteral("update.ini"));
    EXPECT_EQ(fresh.scalar(QString::fromLatin1(Versions)),
        readIni(ini, QStringLiteral("App"), QStringLiteral("DB_Version")) + QStringLiteral("|01|")
            + readIni(ini, QStringLiteral("App"), QStringLiteral("Kat_Version")));

    // Current now: no structure update, no password.
    EXPECT_EQ(connectAndAsk(), 0);
    EXPECT_EQ(update(), 0);
}

} // namespace
