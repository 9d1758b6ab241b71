/*
 * Works out the text that a database macro leaves in a statement. lookupMacroValue picks the
 * branch by the macro's name, ignoring case, and cuts the options up with lookupOptions; an option
 * that was not written reads as an empty string through value(n). Single values come from the
 * lookup functions, whole statements run in firstRowField, and both use the default connection.
 * Values read by matchd, lookup and lookup_sql go through dataOrDefault and count as data, while
 * get_sql and upper give SQL.
 */
#include "lib/macros/LookupMacros.h"

#include "lib/data/SqlDialect.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ValueLookup.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

namespace {

bool isName(const QString &Name, const char *Macro)
{
    return Name.compare(QLatin1String(Macro), Qt::CaseInsensitive) == 0;
}

// The field of the first row of SQL on a data source of its own (provider p0); the data request expands the macros
// of SQL. Empty when the statement fails or finds no row, the field is missing or null.
QString firstRowField(const QString &SQL, const QString &FieldName, const QString &Caption, const QStringList &Values)
{
    TovkCustomConnection *connection = GetDefaultConnection();
    if (!connection || IsEmptyText(SQL) || IsEmptyText(FieldName))
        return QString();
    // Failure ends in an empty string either way: a result other than 0 returns at once, and an
    // Exception is shown and goes no further. For lookup_sql the macro's default then takes over,
    // for get_sql the empty text stops the expansion.
    try {
        TovkDatasource source;
        source.setConnection(connection, QStringLiteral("p0"));
        source.SetDataMode(dm_Default);
        if (data_request(connection, &source, SQL, Caption, boundValues(Values), true) != 0)
            return QString();
        TDataSet *data = source.DataSet();
        TField *field = data->IsEmpty() ? nullptr : data->FindField(FieldName.trimmed());
        return field ? field->AsString() : QString();
    } catch (const Exception &e) {
        ShowException(e, nullptr, Caption);
        return QString();
    }
}

QString s17Of(const QString &Table, const QString &Key)
{
    return lookup_value(GetDefaultConnection(), Table, QString(), Key, QStringLiteral("sid"), QStringLiteral("s17_sid"),
        true, QStringLiteral(";"), false);
}

MacroValue stop(const QString &Body, const char *Reason)
{
    // The user sees the macro as it was written; the returned value has no text, only the flag
    // that keeps the whole statement unexpanded.
    ShowInfo(
        QStringLiteral("Fehler beim Evaluieren von ::") + Body + QStringLiteral("::, ") + QString::fromUtf8(Reason));
    MacroValue value;
    value.stopsExpansion = true;
    return value;
}

// The stored SQL of a report data set, in the connection's dialect and without block comments.
MacroValue storedReportSql(const QStringList &Options, const QString &Body)
{
    const QString s1710 = Options.value(0);
    // Two lookups that both come back empty compare as equal and pass here; the check for an empty
    // text below is what stops them.
    if (s17Of(QStringLiteral("vis_s1710"), s1710) != s17Of(QStringLiteral("vis_s1711"), Options.value(1)))
        return stop(Body, "S1710 und S1711 haben unterschiedliche S17_SID.");
    QString sql = firstRowField(QStringLiteral("select inhalt from vis_s1710 where sid = :sid"),
        QStringLiteral("inhalt"), QStringLiteral("SQLParam get_sql"), { s1710 });
    if (sql.isEmpty())
        return stop(Body, "kein Eintrag gefunden.");
    sql_dialect_sections(GetDefaultConnection(), sql);
    SQLStripComments(sql, true, true);
    return { sql, MacroValueKind::Sql };
}

} // namespace

QStringList lookupOptions(const QString &Options)
{
    QStringList options;
    // Commas in brackets do not separate: "tab, nvl(a,b), x" gives the three options "tab",
    // "nvl(a,b)" and "x".
    strSplitOutside(&options, Options, QStringLiteral(","), true);
    for (QString &option : options)
        option = option.trimmed();
    return options;
}

std::optional<MacroValue> lookupMacroValue(const QString &Name, const QString &Options, const QString &Body)
{
    const bool matchd = isName(Name, "matchd");
    if (matchd || isName(Name, "lookup")) {
        const QStringList o = lookupOptions(Options);
        const QString value = matchd ? lookup_value(GetDefaultConnection(), o.value(0), o.value(1), o.value(2),
                                  o.value(3), o.value(4), true, QStringLiteral(";"), false)
                                     : lookup_cached(GetDefaultConnection(), o.value(0), o.value(1), o.value(2),
                                         o.value(3), o.value(4), QStringLiteral(";"), true, true, false);
        // The sixth option is the default; with five or fewer it is empty, and an empty result
        // stays empty.
        return dataOrDefault(value, o.value(5));
    }
    if (isName(Name, "lookup_sql")) {
        const QStringList o = lookupOptions(Options);
        // Options are statement, field name, default. A comma outside brackets and quotes ends the
        // statement, so "select a, b from t" would arrive as "select a".
        return dataOrDefault(firstRowField(o.value(0), o.value(1), QString(), {}), o.value(2));
    }
    if (isName(Name, "get_sql"))
        return storedReportSql(lookupOptions(Options), Body);
    // The options are taken whole, so commas in them survive: "name" becomes "upper( name )", as
    // SQL.
    if (isName(Name, "upper"))
        return MacroValue { QStringLiteral("upper( ") + Options.trimmed() + QStringLiteral(" )") };
    return std::nullopt;
}
