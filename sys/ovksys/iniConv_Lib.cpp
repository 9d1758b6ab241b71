#include "sys/ovksys/iniConv_Lib.h"

#include "sys/ovksys/SysLibHelpers.h"
#include "sys/ovksys/ovkOldConnectIni.h"

#include "lib/foundation/qzvCipher.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvTextPos.h"

#include <QFile>
#include <QFileInfo>

const QString kVarnelSrvClassId = QStringLiteral("{3F2B7C61-0D4A-4E8B-9A15-6C2E8D7B5A40}");

namespace {

const QString kLogin = QStringLiteral("Login");
const QString kDebug = QStringLiteral("Debug");

// The files of the conversion, all beside the application's ini file; the application keeps the connection file's
// full name.
struct ConversionFiles {
    explicit ConversionFiles(const QString &appIni)
        : appIni(appIni)
        , folder(IncludeBackslash(QFileInfo(appIni).absolutePath()))
        , connIni(folder + QStringLiteral("tavekip_conn.ini"))
        , templ(folder + QStringLiteral("tavekip_conn.templ"))
        , udlTarget(folder + QStringLiteral("tavekip_conn.udl"))
    {
    }
    QString appIni;
    QString folder;
    QString connIni;
    QString templ;
    QString udlTarget;
};

// The old server program as registered for the user, else for the machine; empty when neither knows it.
QString serverProgram()
{
    const QString key
        = QStringLiteral("\\SOFTWARE\\Classes\\CLSID\\") + kVarnelSrvClassId + QStringLiteral("\\LocalServer32\\");
    const QString path = RegReadFullPath(QStringLiteral("HKEY_CURRENT_USER") + key);
    return IsEmptyText(path) ? RegReadFullPath(QStringLiteral("HKEY_LOCAL_MACHINE") + key) : path;
}

// The alias file that the application selects: empty without a selection; false when the selection names no
// existing file.
bool aliasIniOf(const QString &appIni, const QString &serverIni, QString &aliasIni)
{
    const QString alias = readIni(appIni, QStringLiteral("VarnelSrv"), QStringLiteral("VarnelSrvIniAlias"));
    if (IsEmptyText(alias))
        return true;
    aliasIni = readIni(serverIni, QStringLiteral("IniAlias"), alias);
    return !IsEmptyText(aliasIni) && FileExists(aliasIni);
}

// An existing connection file is updated in place; a new one starts from the template when there is one.
bool prepareConnIni(const ConversionFiles &files)
{
    if (!FileExists(files.templ) || FileExists(files.connIni))
        return true;
    return FileCopy(files.templ, files.connIni, true);
}

// The connection file holds the password: only its owner may read it, whether it is new, came from the template or
// was there before. The ini writer keeps the modes of the file it replaces.
bool restrictToOwner(const QString &connIni)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(connIni);
    if (!file.exists() && !file.open(QIODevice::WriteOnly, ownerOnly))
        return false;
    return file.setPermissions(ownerOnly);
}

// Only an alias file can name the UDL file; otherwise it lies beside the server program.
bool copyUdlFile(const TovkOldConnectIni &old, const QString &serverDir, const ConversionFiles &files)
{
    const QString source = IsEmptyText(old.sUdlFile) ? serverDir + QStringLiteral("VarnelSrv.udl") : old.sUdlFile;
    return FileExists(source) && FileCopy(source, files.udlTarget, true);
}

// All keys in one write, so that a failure leaves an older connection file whole; the ini writer has shown why.
bool writeConnIni(const ConversionFiles &files, const TovkOldConnectIni &old, const QString &storedPassw)
{
    const QString udlFile = old.bUseUdl ? files.udlTarget : QString();
    return writeIniValues(files.connIni,
        { { kLogin, QStringLiteral("User"), old.sIniUser }, { kLogin, QStringLiteral("Passw"), storedPassw },
            { kLogin, QStringLiteral("Alias"), old.sIniAlias },
            { kLogin, QStringLiteral("UseUdl"), BoolToStr01(old.bUseUdl) },
            { kLogin, QStringLiteral("UdlFile"), udlFile },
            { QStringLiteral("Options"), QStringLiteral("CommandTimeout"), QString::number(old.iCommandTimeout) },
            { kDebug, QStringLiteral("ShowDatarequestSql"), BoolToStr01(old.bShowDatarequestSql) },
            { kDebug, QStringLiteral("showBeforeOpenSql"), BoolToStr01(old.bShowBeforeOpenSql) },
            { kDebug, QStringLiteral("showBeforeExecuteSql"), BoolToStr01(old.bShowBeforeExecuteSql) },
            { kDebug, QStringLiteral("showAfterOpenSql"), BoolToStr01(old.bShowAfterOpenSql) },
            { kDebug, QStringLiteral("Prot2File"), BoolToStr01(old.bProt2File) },
            { kDebug, QStringLiteral("ProtPath"), old.sProtPath },
            { kDebug, QStringLiteral("ProtFile"), old.sProtFile } });
}

// An enciphered text is the hex of a Base64 text that deciphers to something. A plain password of hex digits alone
// (12345678) deciphers as well, to a wrong text, but its bytes spell no Base64.
bool isEnciphered(const QString &raw)
{
    const QByteArray hex = raw.trimmed().toLatin1();
    if (hex.size() % 2 != 0 || !IsHexText(QString::fromLatin1(hex)))
        return false;
    const QByteArray::FromBase64Result base64
        = QByteArray::fromBase64Encoding(QByteArray::fromHex(hex), QByteArray::AbortOnBase64DecodingErrors);
    if (!base64)
        return false;
    QString deciphered = DecryptStr(raw, QString());
    const bool enciphered = !IsEmptyText(deciphered);
    zeroText(deciphered);
    return enciphered;
}

// The password as the connection file stores it. An enciphered text moves over unchanged. A password that the old
// settings hold in plain text, which the connection file could never decipher, is enciphered: so an administrator
// without an enciphered text gets a connection file that logs on.
QString storedPassword(const QString &raw)
{
    if (IsEmptyText(raw))
        return raw;
    return isEnciphered(raw) ? raw : EncryptStr(raw, QString());
}

// Both keys or neither: an application ini never names the new connection file of a failed conversion.
bool writeAppIni(const ConversionFiles &files, const TovkOldConnectIni &old)
{
    const QString app = QStringLiteral("App");
    return writeIniValues(files.appIni,
        { { app, QStringLiteral("Connection"), files.connIni },
            { app, QStringLiteral("History"), BoolToStr01(old.bHistory) } });
}

} // namespace

int ConvertOldConnectIni(const QString &AppIni)
{
    const ConversionFiles files(AppIni);
    if (!FileExists(files.appIni) || !FileIsWritableExclusive(files.appIni))
        return kIniConvertFailed;

    const QString program = serverProgram();
    if (IsEmptyText(program))
        return kIniConvertFailed;
    const QString serverDir = GetFileDir(program);
    const QString serverIni = serverDir + QStringLiteral("VarnelSrv.ini");
    if (!FileExists(serverIni))
        return kIniConvertFailed;

    QString aliasIni;
    if (!aliasIniOf(files.appIni, serverIni, aliasIni) || !prepareConnIni(files))
        return kIniConvertFailed;

    TovkOldConnectIni old(serverIni);
    if (!aliasIni.isEmpty())
        old.reinit(aliasIni);
    if (!copyUdlFile(old, serverDir, files))
        return kIniConvertFailed;

    QString rawPassw = readIni(aliasIni.isEmpty() ? serverIni : aliasIni, kLogin, QStringLiteral("Passw"));
    const QString storedPassw = storedPassword(rawPassw);
    zeroText(rawPassw);
    // Made private only now, so that a failed conversion leaves no empty connection file behind.
    const bool newConnIni = !FileExists(files.connIni);
    if (!restrictToOwner(files.connIni))
        return kIniConvertFailed;
    if (!writeConnIni(files, old, storedPassw)) {
        // Empty, it would pass for a connection file without a user and keep a later template out.
        if (newConnIni)
            QFile::remove(files.connIni);
        return kIniConvertFailed;
    }
    if (!writeAppIni(files, old))
        return kIniConvertFailed;

    ShowInfo(QStringLiteral("Konvertierung erfolgreich"));
    return kIniConvertOk;
}
