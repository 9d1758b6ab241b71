/*
 * Helpers for help files, filter definitions, department rights and captions, which take their
 * settings from the global parameters and the shared GlobalContext. They do not build on one
 * another. The two setters of data rights change GlobalContext for the whole program, and the
 * functions that use it also cope with its absence.
 */
#include "lib/macros/GloRoutines.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/SiteSwitches.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/LineBreak.h"

void openHelpFile(const QString &Name)
{
    // Joined without a separator, so GloHelpPath must already end with one.
    const QString file = gloText(QStringLiteral("GloHelpPath")) + Name + QStringLiteral(".pdf");
    if (FileExists(file))
        ShellOpen(file);
    else
        CheckFileExists(file);
}

// Path may be opened only after true: once a folder is configured it holds the expected name even
// when the result is false.
bool getFilterDefFile(const QString &Sub, const QString &Code, QString &Path)
{
    const QString folder = GlobalContext
        ? GlobalContext->GetConfig(QStringLiteral("path"), QStringLiteral("resources"), QString())
        : QString();
    if (IsEmptyText(folder))
        return false;
    const QString name = Sub + u'_' + Code + QStringLiteral(".ini");
    Path = IncludeBackslash(folder) + Sub + u'/' + name;
    // The code comes from definitions and users: it must not lead out of the folder.
    if (!isConfinedFileName(Sub) || !isConfinedFileName(Code))
        return false;
    // Returns the name as it is spelled on disk, so a code in other letter case also works on a
    // case-sensitive file system.
    const QString found = findFileIgnoringCase(IncludeBackslash(folder) + Sub, name);
    if (found.isEmpty())
        return false;
    Path = found;
    return true;
}

// Blank letters are passed on as %. The rights are set at admin level, but the text returned is
// read back at query level.
QString setFBDataAdmin(const QString &Letters)
{
    if (!GlobalContext)
        return QString();
    GlobalContext->SetFBByCode(flData, faAdmin, IsEmptyText(Letters) ? QStringLiteral("%") : Letters);
    return GlobalContext->GetFBByCode(flData, faQuery);
}

QString setFBDataAdminAll()
{
    if (!GlobalContext)
        return QString();
    // As an unsigned 32-bit number -1 is 4294967295, a mask with every bit set.
    GlobalContext->SetFB(flData, faAdmin, quint32(-1));
    return GlobalContext->GetFBByCode(flData, faQuery);
}

bool isMakerUser()
{
    return gloBool(QStringLiteral("isTAVEK")) || IsMakerSite();
}

bool useODAC(TovkCustomConnection *Connection)
{
    // The connection is tested before isOracle is called on it, so null gives false.
    return gloBool(QStringLiteral("GloUseODAC")) && Connection && Connection->isOracle();
}

QString getFBShortText(const QString &Letters)
{
    // Text with a hyphen is returned as it stands, as is any text while there is no context.
    if (Letters.contains(u'-') || !GlobalContext)
        return Letters;
    const QString text = GlobalContext->GetFBShortByCode(Letters, QStringLiteral("-"));
    return text == u"Alle" ? QStringLiteral("(Alle Fachbereiche)") : text;
}

QString getUserCaption()
{
    // The checks run from the highest level down, so a user with all three flags gets three stars
    // and not one. Without a flag the name still ends with the blank.
    QString stars;
    if (gloBool(QStringLiteral("GloIsTAVEKAdmin")))
        stars = QStringLiteral("***");
    else if (gloBool(QStringLiteral("GloIsSuperAdmin")))
        stars = QStringLiteral("**");
    else if (gloBool(QStringLiteral("GloIsAdmin")))
        stars = QStringLiteral("*");
    return gloText(QStringLiteral("GloUser")) + u' ' + stars;
}

QString getFileInfoText()
{
    return QStringLiteral("Dateidatum  : ") + FileDateTimeStr(QString()) + CRLF + QStringLiteral("Dateiversion: ")
        + GetFileVersionStr();
}

QString getAboutContactText()
{
    return QStringList { QStringLiteral("TAVEK Software"), QStringLiteral("Musterstraße 1"),
        QStringLiteral("12345 Musterstadt"), QStringLiteral("Telefon: 0000 000000-0"),
        QStringLiteral("Telefax: 0000 000000-9"), QStringLiteral("E-Mail: info@tavek.invalid"),
        QStringLiteral("Internet: www.tavek.invalid") }
        .join(CRLF);
}
