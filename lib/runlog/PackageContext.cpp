/*
 * Sets session values in the database by wrapping one ovk_sys call in an anonymous block and
 * giving it to the statement runner. The values come from the global parameters or the caller, and
 * true means the runner counted no error. Text enters a block quoted, numbers only after a check.
 */
#include "lib/runlog/PackageContext.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/runlog/ovkExceSQLRunner.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SqlQuote.h"

namespace {

// The call brings its own semicolon; without it the block would not be valid.
QString block(const QString &Call)
{
    return QStringLiteral("BEGIN") + CRLF + QStringLiteral("  ") + Call + CRLF + QStringLiteral("END;");
}

bool run(TovkCustomConnection *Connection, const QString &Block)
{
    // The one connection test for all routines below, which therefore pass their connection on
    // unchecked.
    if (!Connection || !Connection->Connected())
        return false;
    return exec_statements(Connection, Block, false, false, false, false, false, false, true) == 0;
}

// A key of the log-on as it enters the call: a number, else nothing is sent.
bool numberOf(const char *Parameter, QString &Number)
{
    // The number goes into the block without quotes, so anything else must be refused. Blanks
    // around it are cut off first: " 42 " is sent as 42.
    Number = gloText(QString::fromLatin1(Parameter)).trimmed();
    return sqlIsNumber(Number);
}

} // namespace

bool dbSetD0101ID(TovkCustomConnection *Connection)
{
    return run(Connection,
        block(QStringLiteral("ovk_sys.set_d0101_id(") + sqlQuoted(gloText(QStringLiteral("GloD0101_ID")))
            + QStringLiteral(");")));
}

bool dbInitGlobalVars(TovkCustomConnection *Connection)
{
    QString mandant;
    QString user;
    const bool superAdmin = gloBool(QStringLiteral("GloIsSuperAdmin"));
    // A super administrator needs no client key, but the user key is still required. With client
    // 12 and user 34 the call reads ovk_sys.init_globalvars(12, 34).
    if (superAdmin)
        mandant = QStringLiteral("-1");
    else if (!numberOf("GloMandantSID", mandant))
        return false;
    if (!numberOf("GloUserSID", user))
        return false;
    return run(Connection,
        block(
            QStringLiteral("ovk_sys.init_globalvars(") + mandant + QStringLiteral(", ") + user + QStringLiteral(");")));
}

bool dbSetObjCode(TovkCustomConnection *Connection, const QString &ObjCode)
{
    if (gloText(QStringLiteral("GloDB_ObjCode")) == ObjCode)
        return true;
    // "ORD@7" is sent as "ORD"; a code without "@" is sent whole.
    const QString code = ObjCode.section(u'@', 0, 0);
    if (!run(Connection, block(QStringLiteral("Ovk_sys.set_objcode( ") + sqlQuoted(code) + QStringLiteral(" );"))))
        return false;
    // Stored only after the block has succeeded, so a failed call is not taken for done and the
    // next one sends the code again.
    setGloText(QStringLiteral("GloDB_ObjCode"), code);
    return true;
}

bool dbSetHistTrigger(TovkCustomConnection *Connection, bool On)
{
    return run(Connection,
        block(QStringLiteral("Ovk_sys. set_EnabledHistTrigger( ") + (On ? QStringLiteral("1") : QStringLiteral("0"))
            + QStringLiteral(" );")));
}
