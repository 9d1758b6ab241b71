// The standard form's object: its row of the object table through the lookup cache, the write rights of
// function-right letters and the object log-in.
#include "lib/forms/ovkStdForm.h"

#include "lib/data/GloParams.h"
#include "lib/forms/LoginMandantDialog.h"
#include "lib/forms/ObjectLogin.h"
#include "lib/foundation/RightsLetters.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/macros/RoleObjects.h"
#include "lib/source/ValueLookup.h"
#include "platform/core/SqlQuote.h"
#include "platform/core/SystemCase.h"

namespace {

// Answers questions about the form's object and guards the way to it. The object getters all end
// in getObjektVal, which reads one row by its SID and takes the form's own object when none is
// given. The right methods treat a right as a set of letters and cut the sets with each other
// until those that permit writing remain. checkObjektLogin stands apart and repeats its dialog
// until the log-in is valid or the user gives up.
const QString ObjectTable = QStringLiteral("VIS_S5200");
const QString ObjectCacheFields
    = QStringLiteral("sid;deleted;code;s17_sid;options;options_ext;maintable;mainalias;mainalias_le;relationen;"
                     "helpfile;filter_dialogs");

QString rights(TovkFBLevel Level, TovkFBAccess Access)
{
    // Without a global context there are no letters, which callers treat as no rights found.
    return GlobalContext ? GlobalContext->GetFBByCode(Level, Access) : QString();
}

} // namespace

// --- Object data -----------------------------------------------------------------------------------------------------

QString TfrmovkStdForm::getObjektVal(const QString &sSID, const QString &sField)
{
    const QString sid = IsEmptyText(sSID) ? stdFormParamsObj->sObjektSID : sSID;
    if (!Fconnection || IsEmptyID(sid))
        return QString();
    return lookup_value(Fconnection, ObjectTable, QString(), sid, QStringLiteral("sid"), sField);
}

QString TfrmovkStdForm::getObjektValByCode(const QString &sCode, const QString &sField)
{
    if (IsEmptyID(sCode) || !Fconnection)
        return QString();
    return getObjektVal(getRoleObjectSID(Fconnection, sCode), sField);
}

void TfrmovkStdForm::initObjectCache()
{
    // The result is dropped on purpose: the call is there to have these fields of the form's own
    // object looked up together.
    getObjektVal(QString(), ObjectCacheFields);
}

QString TfrmovkStdForm::getObjektCode(const QString &sSID)
{
    const QString sid = IsEmptyText(sSID) ? stdFormParamsObj->sObjektSID : sSID;
    // A missing object gives "-1" here, whereas getObjektVal would give empty text.
    return IsEmptyID(sid) ? QStringLiteral("-1") : getObjektVal(sid, QStringLiteral("code"));
}

QString TfrmovkStdForm::getObjektBez(const QString &sSID)
{
    return getObjektVal(sSID, QStringLiteral("bez"));
}

QString TfrmovkStdForm::getCodeObjektBez(const QString &sCode)
{
    return getObjektValByCode(IsEmptyText(sCode) ? stdFormParamsObj->sObjektCode : sCode, QStringLiteral("bez"));
}

// --- Function-right texts --------------------------------------------------------------------------------------------

bool TfrmovkStdForm::isFBStringWrite(const QString &sFB)
{
    // The user's write letters need only exist; which letters count is decided by the menu below.
    if (IsEmptyText(sFB) || IsEmptyText(rights(flUser, faWrite)))
        return false;
    // With sFB "ABC", menu letters "BCD" and menu write letters "C", first "BC" and then "C"
    // remains, so writing is allowed.
    const QString ofMenu = strIntersectChars(sFB, stdFormParamsObj->sMenuFB);
    return !strIntersectChars(ofMenu, rights(flMenu, faWrite)).isEmpty();
}

QString TfrmovkStdForm::getFBStringWrite(const QString &sID)
{
    // The column's name comes from a parameter: only a plain identifier may name it.
    const QString field = gloText(QStringLiteral("FB_FIELD")).trimmed();
    if (!Fconnection || !sqlIsIdentifier(field))
        return QString();
    // Without an ID the record comes from the trace parameter D0101_ID, provided there is a global
    // context.
    const QString id
        = IsEmptyText(sID) && GlobalContext ? GlobalContext->GetTraceParam(QStringLiteral("D0101_ID"), QString()) : sID;
    QString letters
        = lookup_value(Fconnection, QStringLiteral("vis_d0101"), QString(), id, QStringLiteral("id"), field);
    const QString menuWrite = rights(flMenu, faWrite);
    // With no write letters for the menu, the record's letters come back uncut.
    if (IsEmptyText(letters) || IsEmptyText(menuWrite))
        return letters;
    // Empty menu letters skip this cut, since cutting with an empty set would leave nothing.
    if (!IsEmptyText(stdFormParamsObj->sMenuFB))
        letters = strIntersectChars(letters, stdFormParamsObj->sMenuFB);
    return strIntersectChars(letters, menuWrite);
}

// --- Object log-in ---------------------------------------------------------------------------------------------------

int TfrmovkStdForm::checkObjektLogin()
{
    // 0 lets the caller go on and 1 means the dialog was cancelled. A form without the parameter
    // Login_Pre needs no log-in.
    const QString prefix = strUpperSys(getparam(QStringLiteral("Login_Pre")).trimmed());
    if (prefix.isEmpty())
        return 0;
    QString caption = getparam(QStringLiteral("Login_Bez"));
    if (IsEmptyText(caption))
        caption = QStringLiteral("Login ") + prefix;
    const int count = getparamInt(QStringLiteral("Login_Num"), -1);
    // User and client are kept outside the loop, so a refused attempt reopens with what was
    // entered; the password starts empty each round.
    QString user;
    QString client = QStringLiteral("SYSTEM");
    for (;;) {
        QString password;
        if (!ShowLoginMandant(Fconnection, user, password, client, caption))
            return 1;
        // The name is checked against the prefix first, so a name that does not fit is refused
        // without validating its password.
        if (isObjectLoginUser(user, prefix, count)
            && objectLoginValid(Fconnection, dsTempIntern, user, client, password))
            return 0;
        ShowInfo(ObjectLoginRefused);
    }
}
