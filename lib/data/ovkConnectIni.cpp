/*
 * Reads the connection file into the public fields that the database connection works with, and
 * words them for diagnostics. The constructor fills in the defaults for the log path and file
 * first, then reinit lays the file's values over them, so the current field values serve as
 * defaults for most keys. Reading goes through iniValue and iniFlag, which apply the same rule for
 * empty values. The login entries are checked one after the other as they are read, and the first
 * faulty one ends the reading.
 */
#include "lib/data/ovkConnectIni.h"

#include "lib/data/ovkSecretMask.h"
#include "platform/core/LineBreak.h"

#include "lib/foundation/qzvCipher.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/ini/ovkIniFile.h"

#include <QRegularExpression>

namespace {

const QString kDefaultProtPath = QStringLiteral("Protfile");
const QString kDefaultProtFile = QStringLiteral("Varnel");

// A relative log folder lies below the program's folder.
QString protPathOf(const QString &path)
{
    // The closing backslash is needed because protFileOf appends the file name directly.
    return IncludeBackslash(AbsoluteFileName(path, GetAppDir()));
}

// The log files are named after this text, the date and ".txt"; the blank separates name and date.
QString protFileOf(const QString &protPath, const QString &name)
{
    // With the path "C:\App\Protfile\" and the name "Varnel" this gives "C:\App\Protfile\Varnel ".
    return protPath + strTrim(name) + QLatin1Char(' ');
}

QString infoLine(const QString &name, const QString &value)
{
    // The line break stands in front, so lines can simply be joined; an extra CRLF between two of
    // them makes a blank line.
    return CRLF + strPadRightBlank(name, 24) + QStringLiteral(": ") + value;
}

QString flagLine(const QString &name, bool value)
{
    return infoLine(name, value ? QStringLiteral("True") : QStringLiteral("False"));
}

// An empty value counts as a missing key.
QString iniValue(const TCustomIniFile &ini, const QString &section, const QString &key, const QString &defaultValue)
{
    // Asked with an empty default, a missing key and an empty value come back alike, and one test
    // covers both.
    const QString value = ini.ReadString(section, key, QString());
    return value.isEmpty() ? defaultValue : value;
}

// On only for the value "1".
bool iniFlag(const TCustomIniFile &ini, const QString &section, const QString &key, bool defaultValue)
{
    // The default goes through the same comparison as a text. A value such as "True" therefore
    // switches off even a flag whose default is on.
    return iniValue(ini, section, key, defaultValue ? QStringLiteral("1") : QStringLiteral("0")) == u"1";
}

[[noreturn]] void raiseFileError(const QString &what)
{
    RaiseError(QStringLiteral("Fehler in Connectiondatei: ") + what);
}

} // namespace

// sProtFile is built from sProtPath, which works because the class declares sProtPath first.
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
    const TMemIniFile file(_sInifile);
    // Taken as an empty file, it would be reported as a file without a user.
    if (file.Unreadable())
        RaiseError(QStringLiteral("Die angegebene Connectiondatei ") + _sInifile
            + QStringLiteral(" kann nicht gelesen werden"));
    // Set only once the file is known to be readable, so after a warning or a read error the name
    // still belongs to the values held.
    sIniFile = _sInifile;
    const QString login = QStringLiteral("Login");
    // Only a login of the database's own kind has to name user, password and database.
    const bool oracleLogin = !iniFlag(file, login, QStringLiteral("UseUdl"), false)
        && iniFlag(file, login, QStringLiteral("Oracle"), true);

    sIniUser = iniValue(file, login, QStringLiteral("user"), sIniUser);
    // With neither UseUdl nor Oracle in the file, oracleLogin is true and the user is required. A
    // user kept from an earlier reading satisfies the check.
    if (oracleLogin && IsEmptyText(sIniUser))
        raiseFileError(QStringLiteral("es wurde kein User angegeben"));

    // The current password is no fallback here: sIniPassw holds the deciphered text, which must
    // not go through DecryptStr again.
    const QString storedPassw = iniValue(file, login, QStringLiteral("passw"), QString());
    if (oracleLogin && IsEmptyText(storedPassw))
        raiseFileError(QStringLiteral("es wurde kein Passwort angegeben"));
    sIniPassw = DecryptStr(storedPassw, QString());
    // An empty result is taken as a failed deciphering; for the other kinds of login it is
    // accepted.
    if (oracleLogin && IsEmptyText(sIniPassw))
        raiseFileError(QStringLiteral("das  angegebene Passwort konnte nicht entschlüsselt werden"));

    sIniAlias = iniValue(file, login, QStringLiteral("alias"), QString());
    if (oracleLogin && IsEmptyText(sIniAlias))
        raiseFileError(QStringLiteral("es wurde keine Datenbank angegeben"));

    const QString debug = QStringLiteral("Debug");
    bOraUseUnicode = iniFlag(file, QStringLiteral("Options"), QStringLiteral("UseUnicode"), bOraUseUnicode);
    bProtUse = iniFlag(file, debug, QStringLiteral("ProtUse"), bProtUse);
    bProt2File = iniFlag(file, debug, QStringLiteral("Prot2File"), bProt2File);
    sProtPath = protPathOf(iniValue(file, debug, QStringLiteral("ProtPath"), sProtPath));
    // The path has to be settled before this line. The default is the bare name and not the
    // current sProtFile, which already contains a path and the closing blank.
    sProtFile = protFileOf(sProtPath, iniValue(file, debug, QStringLiteral("ProtFile"), kDefaultProtFile));

    bShowDatarequestSql = iniFlag(file, debug, QStringLiteral("showDatarequestSql"), bShowDatarequestSql);
    bShowBeforeExecuteSql = iniFlag(file, debug, QStringLiteral("showBeforeExecuteSql"), bShowBeforeExecuteSql);
    bShowBeforeOpenSql = iniFlag(file, debug, QStringLiteral("showBeforeOpenSql"), bShowBeforeOpenSql);
    bShowAfterOpenSql = iniFlag(file, debug, QStringLiteral("showAfterOpenSql"), bShowAfterOpenSql);
}

QString TovkConnectIni::getInfo() const
{
    // The password has no line at all, and the alias passes through aliasWithoutSecrets because it
    // may carry secrets of its own.
    return CRLF + infoLine(QStringLiteral("IniFile"), sIniFile) + infoLine(QStringLiteral("IniUser"), sIniUser)
        + infoLine(QStringLiteral("IniAlias"), aliasWithoutSecrets(sIniAlias)) + CRLF
        + flagLine(QStringLiteral("AutoLogin"), bAutoLogin) + flagLine(QStringLiteral("OraUseUnicode"), bOraUseUnicode)
        + CRLF + flagLine(QStringLiteral("ProtUse"), bProtUse) + infoLine(QStringLiteral("ProtFile"), sProtFile)
        + infoLine(QStringLiteral("ProtPath"), sProtPath) + flagLine(QStringLiteral("Prot2File"), bProt2File)
        + flagLine(QStringLiteral("ShowDatarequestSql"), bShowDatarequestSql)
        + flagLine(QStringLiteral("ShowBeforeExecuteSql"), bShowBeforeExecuteSql)
        + flagLine(QStringLiteral("ShowBeforeOpenSql"), bShowBeforeOpenSql)
        + flagLine(QStringLiteral("ShowAfterOpenSql"), bShowAfterOpenSql) + CRLF;
}
