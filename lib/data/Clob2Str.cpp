/*
 * Rewrites the clob2str calls of a statement in place, one per pass, until the search finds none.
 */
#include "lib/data/Clob2Str.h"

#include "lib/data/SqlFunctionCall.h"

QString firstCallArgument(const QString &Args)
{
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < Args.size(); ++i) {
        const QChar ch = Args.at(i);
        // A doubled quote inside a literal toggles twice and so stays inside it. From "nvl(a,
        // 'x,y'), 10" the result is "nvl(a, 'x,y')".
        if (ch == u'\'')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (ch == u'(')
            ++depth;
        else if (ch == u')')
            --depth;
        else if (ch == u',' && depth == 0)
            return Args.left(i).trimmed();
    }
    return Args.trimmed();
}

QString strReplaceClob2Str(TovkCustomConnection *Connection, QString &SQL)
{
    Q_UNUSED(Connection) // SQL Server's convert() form is not built: there is no SQL Server here
    for (;;) {
        QString whole;
        QString args;
        const int close = sql_function_args(SQL, QStringLiteral("clob2str"), whole, args);
        if (close <= 0)
            return SQL;
        // The found position lies just behind the call: in "select clob2str(x)" it is 18, the call
        // is 11 long, so it starts at 7. The new text no longer holds that name, which ends the
        // loop; a call nested in the argument is met on a later pass.
        const qsizetype start = close - whole.size();
        SQL.replace(start, whole.size(),
            QStringLiteral("ovkutils.varchar4000( ") + firstCallArgument(args) + QStringLiteral(" )"));
    }
}
