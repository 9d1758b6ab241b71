#include "lib/data/ovkConnectIni.h"

#include "lib/data/ovkSecretMask.h"

#include "lib/foundation/qzvCipher.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"

#include <QRegularExpression>

namespace {

const QString kDefaultProtPath = QStringLiteral("Protfile");
const QString kDefaultProtFile = QStringLiteral("Varnel");
const QString kCrLf = QStringLiteral("\r\n");

// A relative log folder lies below the program's folder.
QString protPathOf(const QString &path)
{
    return IncludeBackslash(AbsoluteFileName(path, GetAppDir()));
}

// The log files are named after this text, the date and ".txt"; the blank separates name and date.
QString protFileOf(const QString &protPath, const QString &name)
{
    return protPath + strTrim(name) + QLatin1Char(' ');
}

QString infoLine(const QString &name, const QString &value)
{
    return kCrLf + strPadRightBlank(name, 24) + QStringLiteral(": ") + value;
}

QString flagLine(const QString &name, bool value)
{
    return infoLine(name, value ? QStringLiteral("True") : QStringLiteral("False"));
}

[[noreturn]] void raiseFileError(const QString &what)
{
    RaiseError(QStringLiteral("Fehler in Connectiondatei: ") + what);
}

} // namespace

TovkConnectIni::TovkConnectIni(const QString &_sInifile, bool _bUseIniFile)
    : sIniFile(_sInifile)
    , sProtPath(protPathOf(kDefaultProtPath))
    , sProtFile(protFileOf(sProtPath, kDefaultProtFile))
{
    if (_bUseIniFile)
        reinit(_sInifile);
}

void TovkConnectIni::reinit(const QString &_sInifile)
{
    if (IsEmptyText(_sInifile))
        RaiseError(QStringLiteral("Es wurde keine Connectiondatei angegeben"));
    if (!FileExists(_sInifile)) {
        IntWarning(QStringLiteral("Die angegebene Connectiondatei ") + _sInifile + QStringLiteral(" existiert nicht"));
        return;
    }
    const QString &file = _sInifile;
    sIniFile = file;
    // Only a login of the database's own kind has to name user, password and database.
    const bool oracleLogin = !readIniBool(file, QStringLiteral("Login"), QStringLiteral("UseUdl"), false)
        && readIniBool(file, QStringLiteral("Login"), QStringLiteral("Oracle"), true);

    sIniUser = readIni(file, QStringLiteral("login"), QStringLiteral("user"), sIniUser);
    if (oracleLogin && IsEmptyText(sIniUser))
        raiseFileError(QStringLiteral("es wurde kein User angegeben"));

    const QString storedPassw = readIni(file, QStringLiteral("login"), QStringLiteral("passw"));
    if (oracleLogin && IsEmptyText(storedPassw))
        raiseFileError(QStringLiteral("es wurde kein Passwort angegeben"));
    sIniPassw = DecryptStr(storedPassw, QString());
    if (oracleLogin && IsEmptyText(sIniPassw))
        raiseFileError(QStringLiteral("das  angegebene Passwort konnte nicht entschlüsselt werden"));

    sIniAlias = readIni(file, QStringLiteral("login"), QStringLiteral("alias"));
    if (oracleLogin && IsEmptyText(sIniAlias))
        raiseFileError(QStringLiteral("es wurde keine Datenbank angegeben"));

    bOraUseUnicode = readIniBool(file, QStringLiteral("Options"), QStringLiteral("UseUnicode"), bOraUseUnicode);
    bProtUse = readIniBool(file, QStringLiteral("Debug"), QStringLiteral("ProtUse"), bProtUse);
    bProt2File = readIniBool(file, QStringLiteral("Debug"), QStringLiteral("Prot2File"), bProt2File);
    sProtPath = protPathOf(readIni(file, QStringLiteral("Debug"), QStringLiteral("ProtPath"), sProtPath));
    sProtFile
        = protFileOf(sProtPath, readIni(file, QStringLiteral("Debug"), QStringLiteral("ProtFile"), kDefaultProtFile));

    const QString debug = QStringLiteral("Debug");
    bShowDatarequestSql = readIniBool(file, debug, QStringLiteral("showDatarequestSql"), bShowDatarequestSql);
    bShowBeforeExecuteSql = readIniBool(file, debug, QStringLiteral("showBeforeExecuteSql"), bShowBeforeExecuteSql);
    bShowBeforeOpenSql = readIniBool(file, debug, QStringLiteral("showBeforeOpenSql"), bShowBeforeOpenSql);
    bShowAfterOpenSql = readIniBool(file, debug, QStringLiteral("showAfterOpenSql"), bShowAfterOpenSql);
}

QString TovkConnectIni::getInfo() const
{
    return kCrLf + infoLine(QStringLiteral("IniFile"), sIniFile) + infoLine(QStringLiteral("IniUser"), sIniUser)
        + infoLine(QStringLiteral("IniAlias"), aliasWithoutSecrets(sIniAlias)) + kCrLf
        + flagLine(QStringLiteral("AutoLogin"), bAutoLogin) + flagLine(QStringLiteral("OraUseUnicode"), bOraUseUnicode)
        + kCrLf + flagLine(QStringLiteral("ProtUse"), bProtUse) + infoLine(QStringLiteral("ProtFile"), sProtFile)
        + infoLine(QStringLiteral("ProtPath"), sProtPath) + flagLine(QStringLiteral("Prot2File"), bProt2File)
        + flagLine(QStringLiteral("ShowDatarequestSql"), bShowDatarequestSql)
        + flagLine(QStringLiteral("ShowBeforeExecuteSql"), bShowBeforeExecuteSql)
        + flagLine(QStringLiteral("ShowBeforeOpenSql"), bShowBeforeOpenSql)
        + flagLine(QStringLiteral("ShowAfterOpenSql"), bShowAfterOpenSql) + kCrLf;
}
