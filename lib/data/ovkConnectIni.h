#pragma once

// The settings of the installation's connection file: the database login (user, enciphered password, alias) and
// the switches of the SQL log.
//
// [Login]   UseUdl, Oracle, User, Passw (enciphered), Alias
// [Options] UseUnicode
// [Debug]   ProtUse, Prot2File, ProtPath, ProtFile, showDatarequestSql, showBeforeExecuteSql,
//           showBeforeOpenSql, showAfterOpenSql
//
// An empty value counts as a missing key; a flag is on only when its value is exactly "1".

#include <QString>

class TovkConnectIni {
public:
    // Sets the defaults and, with _bUseIniFile, reads _sInifile (see reinit).
    TovkConnectIni(const QString &_sInifile, bool _bUseIniFile);

    // Reads the file again. Keys that are missing keep the current values, except that Passw and Alias become
    // empty and ProtFile becomes "Varnel". A blank name raises; a missing file only gives an internal warning and
    // changes nothing; a file that cannot be read raises and changes nothing. A login that needs a user, password
    // and database raises when one of them is missing; the values read before that stay.
    void reinit(const QString &_sInifile);

    // The settings for diagnostics, one "Name: value" line each; the password and any other secret never appear.
    QString getInfo() const;

    QString sIniFile;
    QString sIniUser;
    QString sIniPassw;
    QString sIniAlias;
    bool bAutoLogin = false;
    bool bOraUseUnicode = false;
    bool bProtUse = false;
    bool bProt2File = false;
    QString sProtPath;
    QString sProtFile;
    bool bShowDatarequestSql = false;
    bool bShowBeforeExecuteSql = false;
    bool bShowBeforeOpenSql = false;
    bool bShowAfterOpenSql = true;
};
