#include "platform/odac/OraStoredProc.h"

#include "platform/odac/OraError.h"
#include "platform/odac/OraSession.h"

TOraStoredProc::TOraStoredProc(QObject *owner)
    : QObject(owner)
{
}

void TOraStoredProc::setStoredProcName(const QString &name)
{
    m_name = name.trimmed();
    m_prepared = false;
    m_callText.clear();
    Params.Clear();
}

void TOraStoredProc::Prepare()
{
    resolve(true);
    m_prepared = true;
}

void TOraStoredProc::ExecProc()
{
    if (!m_prepared)
        resolve(false);
    // A procedure call may write, whatever its volatility says.
    Session->ensureTransaction();
    Session->execute(m_callText, &Params);
}

void TOraStoredProc::resolve(bool preferOneArgument)
{
    const QStringList parts = m_name.toLower().split(QLatin1Char('.'));
    const QString routine = parts.last().trimmed();
    const QString schema = parts.size() >= 2 ? parts.at(parts.size() - 2).trimmed() : QString();
    TParams lookup;
    lookup.CreateParam(TFieldType::ftString, QStringLiteral("routine")).setAsString(routine);
    lookup.CreateParam(TFieldType::ftString, QStringLiteral("schema")).setAsString(schema);
    // Input arguments of each overload; the search path decides when no schema is named.
    const OraResult r = Session->execute(
        QStringLiteral("select quote_ident(n.nspname) || '.' || quote_ident(p.proname), p.prokind, "
                       "       array_to_string(array(select coalesce(nullif(p.proargnames[i], ''), 'P' || i) "
                       "                             from generate_series(1, p.pronargs) i), ',') "
                       "from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
                       "where lower(p.proname) = :routine "
                       "  and (n.nspname = :schema or (:schema is null and n.nspname = any (current_schemas(false)))) "
                       "order by p.pronargs"),
        &lookup);
    int chosen = -1;
    for (int i = 0; i < r.rowCount(); ++i) {
        const int arguments = r.textValue(i, 2).isEmpty() ? 0 : int(r.textValue(i, 2).split(',').size());
        if (chosen < 0 || (preferOneArgument && arguments == 1))
            chosen = i;
        if (!preferOneArgument && arguments == 0)
            chosen = i;
    }
    if (chosen < 0)
        throw EOraError(6550, oraMessage(6550, QStringLiteral("PLS-00201: identifier '%1' must be declared")
                                                   .arg(m_name.toUpper())));
    const QStringList names = r.textValue(chosen, 2).isEmpty() ? QStringList() : r.textValue(chosen, 2).split(',');
    Params.setNames(names);
    QStringList placeholders;
    for (const QString &name : names)
        placeholders << QLatin1Char(':') + name;
    // The routine by the name the server quoted, never as the caller wrote it.
    const QString call
        = r.textValue(chosen, 0) + QLatin1Char('(') + placeholders.join(QStringLiteral(", ")) + QLatin1Char(')');
    m_callText = r.textValue(chosen, 1) == QLatin1String("p") ? QStringLiteral("CALL ") + call
                                                             : QStringLiteral("SELECT ") + call;
}
