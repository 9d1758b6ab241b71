/*
 * Fills the public fields of the settings object from an ini file. The constructor runs reinit
 * over the defaults set in the class, and a later reinit lays another file over the values already
 * there, because each read offers the field's current value as its default. A few fields depart
 * from this: bORA is derived, the log's name starts again from a fixed one, and the component
 * version comes from the registry.
 */
#include "sys/ovksys/ovkOldConnectIni.h"

#include "lib/foundation/qzvCipher.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvSqlText.h"

namespace {

// Passw and Alias are taken only when the file holds something else than this.
const QString kUnset = QStringLiteral("...");
const QString kDefaultProtFile = QStringLiteral("Varnel");

// The framework's ini readers over one file, each with the field's current value as default.
class OldIniReader {
public:
    explicit OldIniReader(const QString &fileName)
        : m_file(fileName)
    {
    }

    void text(const char *section, const char *key, QString &field) const
    {
        field = readIni(m_file, QLatin1String(section), QLatin1String(key), field);
    }
    void flag(const char *section, const char *key, bool &field) const
    {
        field = readIniBool(m_file, QLatin1String(section), QLatin1String(key), field);
    }
    void number(const char *section, const char *key, int &field) const
    {
        field = readIniInt(m_file, QLatin1String(section), QLatin1String(key), field);
    }
    // The value when it is set, else an empty text.
    QString unlessUnset(const char *section, const char *key) const
    {
        // The marker is also the default of the read, so a missing key and a literal "..." both
        // end up as an empty text.
        const QString value = readIni(m_file, QLatin1String(section), QLatin1String(key), kUnset);
        return value == kUnset ? QString() : value;
    }

private:
    QString m_file;
};

} // namespace

TovkOldConnectIni::TovkOldConnectIni(const QString &_sInifile)
{
    // The result is not used: with a missing file the object simply keeps its defaults.
    reinit(_sInifile);
    // Must follow reinit, which may just have filled the name. A later reinit does keep the name
    // it reads, and bUseUdl stays as read in both cases.
    sUdlFile.clear();
}

bool TovkOldConnectIni::reinit(const QString &_sInifile)
{
    // Tested before any field is touched, so a failed call leaves the earlier settings whole.
    if (!FileExists(_sInifile))
        return false;
    const OldIniReader ini(_sInifile);

    // The user has no such marker: a "..." here would be taken as the name.
    ini.text("login", "user", sIniUser);
    const QString passw = ini.unlessUnset("login", "passw");
    // Without a new password the one from an earlier file stays, and nothing is deciphered.
    if (!passw.isEmpty())
        sIniPassw = DecryptStr(passw, QString());
    const QString alias = ini.unlessUnset("login", "alias");
    if (!alias.isEmpty())
        sIniAlias = alias;
    ini.flag("login", "msSqlStartServer", bMsSqlStartServer);
    ini.flag("login", "msSqlServer", bMsSqlServer);
    ini.flag("login", "AutoLogin", bAutoLogin);

    ini.flag("app", "UseUdl", bUseUdl);
    // Derived again on each read, so the two flags stay opposites: UseUdl on gives bORA false, and
    // a file without the key leaves both as they were.
    bORA = !bUseUdl;
    ini.text("app", "UdlFile", sUdlFile);
    ini.number("app", "Splashtime", iSplashtime);
    ini.number("app", "ProtMaxLines", iProtMaxLines);
    ini.number("app", "ProtLfdnrLen", iProtLfdnrLen);
    ini.flag("app", "ProtUse", bProtUse);

    ini.number("SqlServer", "CommandTimeout", iCommandTimeout);
    ini.flag("SqlServer", "CursorLocationUseServer", bCursorLocationUseServer);
    ini.flag("SqlServer", "CheckMDAC", bCheckMDAC);

    ini.text("Debug", "ProtPath", sProtPath);
    // The log's name falls back to the program's own, whatever an earlier file said.
    sProtFile = kDefaultProtFile;
    // If a first file says "abc" and a second has no ProtFile, the name is "Varnel" again, whereas
    // sProtPath keeps the first file's path.
    ini.text("Debug", "ProtFile", sProtFile);
    ini.flag("Debug", "Prot2File", bProt2File);
    ini.flag("Debug", "showDatarequestSql", bShowDatarequestSql);
    ini.flag("Debug", "showBeforeExecuteSql", bShowBeforeExecuteSql);
    ini.flag("Debug", "showBeforeOpenSql", bShowBeforeOpenSql);
    ini.flag("Debug", "showAfterOpenSql", bShowAfterOpenSql);
    ini.flag("Debug", "ConnectBeep", bConnectBeep);
    ini.flag("Debug", "showHistorie", bShowHistorie);
    ini.flag("Debug", "WriteIni", bWriteIni);
    ini.flag("Debug", "WriteCloseIni", bWriteCloseIni);
    ini.flag("Debug", "DebugProviderFlags", bDebugProviderFlags);
    ini.flag("Debug", "DebugRequestProvider", bDebugRequestProvider);
    ini.flag("Debug", "DebugUpdateChanges", bDebugUpdateChanges);

    ini.flag("Server", "History", bHistory);
    ini.flag("Server", "RecordUpdateUser", bRecordUpdateUser);
    ini.flag("Server", "RecordUpdateDate", bRecordUpdateDate);
    ini.flag("Server", "SetProviderflags", bSetProviderflags);
    ini.flag("Server", "KeyFields2Provider", bKeyFields2Provider);
    ini.flag("Server", "RetainOrder2Provider", bRetainOrder2Provider);
    ini.flag("Server", "DefOrder2Provider", bDefOrder2Provider);
    ini.number("Server", "sqlConvertMode", iSqlConvertMode);
    ini.flag("Server", "readonly", bReadonly);

    ini.number("Oracle", "IntegerPrecision", iIntegerPrecision);
    ini.number("Oracle", "MaxStringFieldSize", iMaxStringFieldSize);
    ini.number("Oracle", "ReadBuffer", iReadBuffer);
    ini.flag("Oracle", "UseOCI7", bUseOCI7);

    ini.number("Memory", "ReconnectRequests", iReconnectRequests);
    ini.number("Memory", "WorkFlushRequests", iWorkFlushRequests);
    ini.number("Memory", "ReconnectOnUpdateError", iReconnectOnUpdateError);

    // Not part of the ini file; it is read afresh on every successful call.
    sMDACVersion
        = RegReadFullPath(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\DataAccess\\FullInstallVer"));
    // True means that the file was there, not that it held any of the keys.
    return true;
}
