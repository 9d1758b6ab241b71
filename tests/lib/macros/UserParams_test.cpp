// User parameters: the context's for a user with a record key, the ini file of GloIniFile for one without.
#include "lib/macros/UserParams.h"

#include "lib/foundation/qzvFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class UserParams : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Only the path is set here. The file does not exist until something is written, which the
        // second test relies on.
        host->setGloParam(QStringLiteral("GloIniFile"), ini());
    }
    QString ini() const { return dir.path() + QStringLiteral("/user.ini"); }

    QTemporaryDir dir;
    ScopedHost host;
    InstalledScriptedIO io;
};

TEST_F(UserParams, AUserWithoutRecordKeyReadsAndWritesTheIniFile)
{
    // Empty, blank and negative keys count as no record key, also with blanks around or after the
    // minus sign.
    for (const char *user : { "", " ", "-1", "-7", " - 3" }) {
        // The value follows the key, for example v-7 for -7, so a value left by a different
        // negative key would not pass.
        const QString value = QStringLiteral("v") + QString::fromLatin1(user).trimmed();
        host->setGloParam(QStringLiteral("GloUserSID"), QString::fromLatin1(user));
        setUserParam(QStringLiteral("Modul"), QStringLiteral("Kapitel"), QStringLiteral("Wert"), value);
        EXPECT_EQ(readIni(ini(), QStringLiteral("Kapitel"), QStringLiteral("Wert")), value) << user;
        EXPECT_EQ(getUserParam(QStringLiteral("Modul"), QStringLiteral("Kapitel"), QStringLiteral("Wert"), "d"), value)
            << user;
        // The host's store must stay untouched, or the value could have gone to both places.
        EXPECT_FALSE(host->storedParam(QStringLiteral("Modul"), QStringLiteral("Kapitel"), QStringLiteral("Wert")));
    }
    EXPECT_EQ(getUserParam(QStringLiteral("Modul"), QStringLiteral("Kapitel"), QStringLiteral("Fehlt"), "d"), "d");
}

TEST_F(UserParams, AUserWithRecordKeyUsesTheContext)
{
    host->setGloParam(QStringLiteral("GloUserSID"), QStringLiteral("12"));
    setUserParam(QStringLiteral("Modul"), QStringLiteral("Kapitel"), QStringLiteral("Wert"), QStringLiteral("ctx"));
    EXPECT_EQ(host->storedParam(QStringLiteral("Modul"), QStringLiteral("Kapitel"), QStringLiteral("Wert")), "ctx");
    EXPECT_EQ(getUserParam(QStringLiteral("Modul"), QStringLiteral("Kapitel"), QStringLiteral("Wert"), "d"), "ctx");
    // No file was created, so the write did not reach the ini file as well.
    EXPECT_FALSE(QFile::exists(ini()));
}

} // namespace
