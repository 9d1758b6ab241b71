// scripts/connection-file, as an administrator and the demo run it: the connection file that the system library's
// ini conversion makes from a user, an alias and a password on standard input is one the library logs on with, and
// the application ini file names it.
#include "lib/foundation/qzvCipher.h"
#include "lib/foundation/qzvFiles.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

const QByteArray Mark("\xEF\xBB\xBF");

TEST(ConnectionFileScript, WritesAConnectionFileTheLibraryLogsOnWith)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TestDatabase db;
    const QString user = db.scalar(QStringLiteral("SELECT current_user"));
    const QString appIni = dir.filePath(QStringLiteral("update.ini"));
    writeFile(appIni, "[App]\r\nDB_Version=1\r\n");

    QProcess script;
    script.start(sourcePath(QStringLiteral("scripts/connection-file")),
        { QFileInfo(QStringLiteral(OVKSYS_LIBRARY)).absolutePath(), appIni, user, db.conninfo() });
    ASSERT_TRUE(script.waitForStarted());
    script.write("Ge heim;7\n");
    script.closeWriteChannel();
    ASSERT_TRUE(script.waitForFinished(60000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().constData();

    const QString connIni = dir.filePath(QStringLiteral("tavekip_conn.ini"));
    EXPECT_EQ(QString::fromUtf8(script.readAllStandardOutput()).trimmed(), connIni);
    EXPECT_EQ(readIni(appIni, QStringLiteral("App"), QStringLiteral("Connection")), connIni);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(connIni) & others, QFile::Permissions());
    EXPECT_EQ(DecryptStr(readIni(connIni, QStringLiteral("Login"), QStringLiteral("Passw")), QString()),
        QStringLiteral("Ge heim;7"));
    EXPECT_FALSE(readFile(connIni).contains("Ge heim"));

    void *handle = dlopen(OVKSYS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto connect = reinterpret_cast<int (*)(const char *, const char *, const char *)>(dlsym(handle, "Connect"));
    auto disconnect = reinterpret_cast<void (*)()>(dlsym(handle, "Disconnect"));
    ASSERT_TRUE(connect && disconnect);
    const QByteArray marked = Mark + connIni.toUtf8();
    EXPECT_EQ(connect(marked.constData(), "", ""), 0);
    disconnect();
    dlclose(handle);
}

} // namespace
