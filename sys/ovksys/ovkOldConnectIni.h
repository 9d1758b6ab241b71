#pragma once

// The settings file of the old server program (VarnelSrv.ini, or an alias file of the same form): the database
// login, the UDL file and the program's switches. Names are matched without regard to case; a flag is on only for
// the value "1"; an empty value counts as a missing key.

#include <QString>

class TovkOldConnectIni {
public:
    // Sets the defaults and reads the file; a UDL file named in it is then forgotten, since only an alias file may
    // name the UDL file that is used.
    explicit TovkOldConnectIni(const QString &_sInifile);

    // Reads the file over the current values: a missing key keeps its field. Passw and Alias count only when they
    // hold something else than "..."; a password is deciphered. False, with nothing read, for a missing file.
    bool reinit(const QString &_sInifile);

    // [login]
    QString sIniUser;
    QString sIniPassw;
    QString sIniAlias;
    bool bMsSqlStartServer = false;
    bool bMsSqlServer = true;
    bool bAutoLogin = false;
    // [app]
    bool bUseUdl = false;
    bool bORA = true;
    QString sUdlFile;
    int iSplashtime = 2;
    int iProtMaxLines = 0;
    int iProtLfdnrLen = 5;
    bool bProtUse = false;
    // [SqlServer]
    int iCommandTimeout = 30;
    bool bCursorLocationUseServer = true;
    bool bCheckMDAC = true;
    // [Debug]
    QString sProtPath;
    QString sProtFile = QStringLiteral("Varnel");
    bool bProt2File = false;
    bool bShowDatarequestSql = false;
    bool bShowBeforeExecuteSql = false;
    bool bShowBeforeOpenSql = false;
    bool bShowAfterOpenSql = true;
    bool bConnectBeep = false;
    bool bShowHistorie = false;
    bool bWriteIni = false;
    bool bWriteCloseIni = false;
    bool bDebugProviderFlags = false;
    bool bDebugRequestProvider = false;
    bool bDebugUpdateChanges = false;
    // [Server]
    bool bHistory = false;
    bool bRecordUpdateUser = true;
    bool bRecordUpdateDate = true;
    bool bSetProviderflags = true;
    bool bKeyFields2Provider = true;
    bool bRetainOrder2Provider = true;
    bool bDefOrder2Provider = false;
    int iSqlConvertMode = 1;
    bool bReadonly = false;
    // [Oracle]
    int iIntegerPrecision = 10;
    int iMaxStringFieldSize = 2000;
    int iReadBuffer = 100;
    bool bUseOCI7 = false;
    // [Memory]
    int iReconnectRequests = 0;
    int iWorkFlushRequests = 0;
    int iReconnectOnUpdateError = 0;
    // The installed data-access components' version (registry).
    QString sMDACVersion;
};
