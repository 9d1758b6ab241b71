/*
 * Keeps one statement's text together with its parameters, derives their names when the text is
 * set, and hands both to the session to run, storing the affected row count.
 */
#include "platform/odac/OraSQL.h"

#include "platform/core/Exception.h"
#include "platform/odac/OraSession.h"
#include "platform/odac/OraStatement.h"

TOraSQL::TOraSQL(QObject *owner)
    : QObject(owner)
{
}

void TOraSQL::setSQL(const QString &sql)
{
    m_sql = sql;
    m_prepared = false;
    try {
        Params.setNames(prepareOraStatement(sql, {}).paramNames);
    } catch (const Exception &) {
        // A refused form is reported when the statement runs.
        Params.Clear();
    }
}

void TOraSQL::Execute()
{
    m_rowsAffected = Session->execute(m_sql, &Params).rowsAffected();
}
