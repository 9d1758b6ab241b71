#include "platform/odac/OraStoredProc.h"

#include "platform/odac/OraError.h"
#include "platform/odac/OraSession.h"

#include <algorithm>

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

namespace {

// One argument of a routine as the lookup lists it: its mode letter of pg_proc followed by its name.
struct Argument {
    bool input;
    QString name;
};

QList<Argument> argumentsOf(const QString &listed)
{
    QList<Argument> arguments;
    int inputs = 0;
    for (const QString &item : listed.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // i in, b in and out, v variadic; o and t (table columns) are outputs.
        const bool input
            = item.at(0) == QLatin1Char('i') || item.at(0) == QLatin1Char('b') || item.at(0) == QLatin1Char('v');
        inputs += input ? 1 : 0;
        const QString name = item.mid(1);
        arguments << Argument { input, name.isEmpty() && input ? QStringLiteral("P%1").arg(inputs) : name };
    }
    return arguments;
}

int inputCount(const QList<Argument> &arguments)
{
    return int(std::count_if(arguments.begin(), arguments.end(), [](const Argument &a) { return a.input; }));
}

} // namespace

void TOraStoredProc::resolve(bool preferOneArgument)
{
    const QStringList parts = m_name.toLower().split(QLatin1Char('.'));
    const QString routine = parts.last().trimmed();
    const QString schema = parts.size() >= 2 ? parts.at(parts.size() - 2).trimmed() : QString();
    TParams lookup;
    lookup.CreateParam(TFieldType::ftString, QStringLiteral("routine")).setAsString(routine);
    lookup.CreateParam(TFieldType::ftString, QStringLiteral("schema")).setAsString(schema);
    // Every argument of each overload with its mode: the names cover output arguments too, and those may come
    // first; without modes every argument is an input. The search path decides when no schema is named.
    const OraResult r = Session->execute(
        QStringLiteral("select quote_ident(n.nspname) || '.' || quote_ident(p.proname), p.prokind, "
                       "       array_to_string(array(select concat(coalesce(CAST(p.proargmodes[k] AS text), 'i'), "
                       "                                           p.proargnames[k]) "
                       "                             from generate_series(1, coalesce(array_length(p.proargmodes, 1), "
                       "                                                              p.pronargs)) k "
                       "                             order by k), ',') "
                       "from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
                       "where lower(p.proname) = :routine "
                       "  and (n.nspname = :schema or (:schema is null and n.nspname = any (current_schemas(false)))) "
                       "order by p.pronargs"),
        &lookup);
    int chosen = -1;
    for (int i = 0; i < r.rowCount(); ++i) {
        const int arguments = inputCount(argumentsOf(r.textValue(i, 2)));
        if (chosen < 0 || (preferOneArgument && arguments == 1))
            chosen = i;
        if (!preferOneArgument && arguments == 0)
            chosen = i;
    }
    if (chosen < 0)
        throw EOraError(6550,
            oraMessage(6550, QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(m_name.toUpper())));
    const QList<Argument> arguments = argumentsOf(r.textValue(chosen, 2));
    const bool procedure = r.textValue(chosen, 1) == QLatin1String("p");
    QStringList names, placeholders;
    for (const Argument &argument : arguments) {
        if (argument.input) {
            names << argument.name;
            placeholders << QLatin1Char(':') + argument.name;
        } else if (procedure) {
            // CALL takes a place for each output argument of a procedure.
            placeholders << QStringLiteral("NULL");
        }
    }
    Params.setNames(names);
    // The routine by the name the server quoted, never as the caller wrote it.
    const QString call
        = r.textValue(chosen, 0) + QLatin1Char('(') + placeholders.join(QStringLiteral(", ")) + QLatin1Char(')');
    m_callText = procedure ? QStringLiteral("CALL ") + call : QStringLiteral("SELECT ") + call;
}
