/*
 * Reads small ini files through TovkOldConnectIni and checks the public fields that result. The
 * constructor reads a first file, and reinit() lays a further one over the same object, where some
 * fields keep their earlier value and others fall back to a default. Defaults, spelling of names,
 * flags, the enciphered password and the rules for a second file are each covered. The fixture
 * writes the files to a temporary folder and redirects the configuration folder, so that the
 * registry values read come from the test alone.
 */
#include "sys/ovksys/ovkOldConnectIni.h"

#include "platform/win/winAnsi.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestCipher.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class OldConnectIni : public testing::Test {
protected:
    void SetUp() override
    {
        // With no usable temporary folder the test stops here, before a file is written to a wrong
        // place.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(config.isValid());
    }

    // Writes the lines as a Windows ini text and returns the file's name.
    QString writeIni(const QString &name, const QStringList &lines) const
    {
        const QString fileName = dir.filePath(name);
        // The text is joined with CR LF, ends with one and is converted to the ANSI code page, as
        // a file written under Windows would be.
        writeFile(fileName, ansiFromString(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        return fileName;
    }

    QTemporaryDir dir;
    QTemporaryDir config;
    // Has to stay below config, whose path it uses: members are built in the order of declaration.
    // They are destroyed in reverse, so the variable is reset before the folder it names is
    // removed.
    const ScopedEnv configHome { "XDG_CONFIG_HOME", QFile::encodeName(config.path()) };
};

} // namespace

TEST_F(OldConnectIni, AMissingFileReadsNothingAndKeepsTheDefaults)
{
    // The constructor accepts a missing file without an exception. Only reinit() reports it, by
    // returning false.
    TovkOldConnectIni old(dir.filePath(QStringLiteral("fehlt.ini")));
    EXPECT_FALSE(old.reinit(dir.filePath(QStringLiteral("fehlt.ini"))));
    EXPECT_EQ(old.sIniUser, QString());
    EXPECT_EQ(old.sIniPassw, QString());
    EXPECT_EQ(old.sIniAlias, QString());
    EXPECT_FALSE(old.bUseUdl);
    EXPECT_TRUE(old.bORA);
    EXPECT_TRUE(old.bMsSqlServer);
    EXPECT_EQ(old.iCommandTimeout, 30);
    EXPECT_EQ(old.sProtPath, QString());
    EXPECT_EQ(old.sProtFile, QStringLiteral("Varnel"));
    EXPECT_FALSE(old.bProt2File);
    EXPECT_FALSE(old.bShowDatarequestSql);
    EXPECT_TRUE(old.bShowAfterOpenSql);
    EXPECT_FALSE(old.bHistory);
    EXPECT_EQ(old.iSplashtime, 2);
    EXPECT_EQ(old.iProtLfdnrLen, 5);
    EXPECT_EQ(old.iSqlConvertMode, 1);
    EXPECT_EQ(old.iMaxStringFieldSize, 2000);
    EXPECT_EQ(old.iReadBuffer, 100);
    EXPECT_TRUE(old.bRecordUpdateUser);
    EXPECT_FALSE(old.bDefOrder2Provider);
}

TEST_F(OldConnectIni, ReadsNamesWithoutRegardToCaseAndDeciphersThePassword)
{
    ASSERT_TRUE(QDir().mkpath(config.filePath(QStringLiteral("tavek/registry"))));
    // The registry is read from one ini file per root key below the configuration folder. The
    // section is the key path, and the value ends up in sMDACVersion.
    writeFile(config.filePath(QStringLiteral("tavek/registry/HKEY_LOCAL_MACHINE.ini")),
        "[Software\\Microsoft\\DataAccess]\r\nFullInstallVer=2.81.1117.0\r\n");
    // Sections and names are deliberately written in mixed case, and the password is stored
    // enciphered, so plain text in the result proves that it was deciphered.
    const QString file = writeIni(QStringLiteral("VarnelSrv.ini"),
        { QStringLiteral("[LOGIN]"), QStringLiteral("USER=scott"),
            QStringLiteral("Passw=") + EncryptStrForTest(QStringLiteral("tiger")), QStringLiteral("ALIAS=tavek"),
            QStringLiteral("[App]"), QStringLiteral("useudl=1"), QStringLiteral("[sqlserver]"),
            QStringLiteral("commandtimeout=90"), QStringLiteral("[debug]"), QStringLiteral("protpath=C:\\Prot"),
            QStringLiteral("protfile=Server"), QStringLiteral("prot2file=1"), QStringLiteral("SHOWAFTEROPENSQL=0"),
            QStringLiteral("[server]"), QStringLiteral("history=1"), QStringLiteral("[Oracle]"),
            QStringLiteral("ReadBuffer=500") });
    const TovkOldConnectIni old(file);
    EXPECT_EQ(old.sIniUser, QStringLiteral("scott"));
    EXPECT_EQ(old.sIniPassw, QStringLiteral("tiger"));
    EXPECT_EQ(old.sIniAlias, QStringLiteral("tavek"));
    EXPECT_TRUE(old.bUseUdl);
    // No line of the file names bORA. It goes off together with bUseUdl being on, while the tests
    // that leave bUseUdl off find it still true.
    EXPECT_FALSE(old.bORA);
    EXPECT_EQ(old.iCommandTimeout, 90);
    EXPECT_EQ(old.sProtPath, QStringLiteral("C:\\Prot"));
    EXPECT_EQ(old.sProtFile, QStringLiteral("Server"));
    EXPECT_TRUE(old.bProt2File);
    EXPECT_FALSE(old.bShowAfterOpenSql);
    EXPECT_TRUE(old.bHistory);
    EXPECT_EQ(old.iReadBuffer, 500);
    EXPECT_EQ(old.sMDACVersion, QStringLiteral("2.81.1117.0"));
}

TEST_F(OldConnectIni, FlagsAreOnOnlyForOne)
{
    const QString file = writeIni(QStringLiteral("VarnelSrv.ini"),
        { QStringLiteral("[app]"), QStringLiteral("UseUdl=true"), QStringLiteral("[Debug]"),
            QStringLiteral("showAfterOpenSql=2"), QStringLiteral("Prot2File=") });
    const TovkOldConnectIni old(file);
    // Only the text "1" switches a flag on; "true" counts as off.
    EXPECT_FALSE(old.bUseUdl);
    EXPECT_TRUE(old.bORA);
    // This flag is on by default, so the value 2 really switches it off and is not passed over as
    // invalid.
    EXPECT_FALSE(old.bShowAfterOpenSql);
    EXPECT_FALSE(old.bProt2File); // empty: the default
}

TEST_F(OldConnectIni, ThreeDotsKeepPasswordAndAlias)
{
    const QString first = writeIni(QStringLiteral("VarnelSrv.ini"),
        { QStringLiteral("[login]"), QStringLiteral("user=scott"),
            QStringLiteral("passw=") + EncryptStrForTest(QStringLiteral("tiger")), QStringLiteral("alias=tavek") });
    // A value of "..." stands for "leave as it is". The second file also has no user line, and the
    // user of the first file stays as well.
    const QString second = writeIni(QStringLiteral("alias.ini"),
        { QStringLiteral("[login]"), QStringLiteral("passw=..."), QStringLiteral("alias=...") });
    TovkOldConnectIni old(first);
    EXPECT_TRUE(old.reinit(second));
    EXPECT_EQ(old.sIniUser, QStringLiteral("scott"));
    EXPECT_EQ(old.sIniPassw, QStringLiteral("tiger"));
    EXPECT_EQ(old.sIniAlias, QStringLiteral("tavek"));
}

TEST_F(OldConnectIni, OnlyALaterFileNamesTheUdlFileAndProtFileFallsBackToVarnel)
{
    const QString server = writeIni(QStringLiteral("VarnelSrv.ini"),
        { QStringLiteral("[app]"), QStringLiteral("UdlFile=/srv/server.udl"), QStringLiteral("[Debug]"),
            QStringLiteral("ProtFile=Server"), QStringLiteral("ProtPath=/var/log/varnel") });
    TovkOldConnectIni old(server);
    // The first file does name a UdlFile, but the constructor does not take it over. The same
    // entry is accepted from the file given to reinit().
    EXPECT_EQ(old.sUdlFile, QString());
    EXPECT_EQ(old.sProtFile, QStringLiteral("Server"));

    const QString alias = writeIni(QStringLiteral("alias.ini"),
        { QStringLiteral("[App]"), QStringLiteral("UdlFile=/srv/alias.udl"), QStringLiteral("[login]"),
            QStringLiteral("user=alias") });
    EXPECT_TRUE(old.reinit(alias));
    EXPECT_EQ(old.sUdlFile, QStringLiteral("/srv/alias.udl"));
    EXPECT_EQ(old.sIniUser, QStringLiteral("alias"));
    // The second file names neither entry of the log, yet the two behave differently: the path of
    // the first file stays, while the file name goes from "Server" back to the default "Varnel".
    EXPECT_EQ(old.sProtPath, QStringLiteral("/var/log/varnel"));
    EXPECT_EQ(old.sProtFile, QStringLiteral("Varnel"));
}
