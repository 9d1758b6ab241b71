/*
 * Fits an SQL text to the connected server by plain text replacement. The section routine first
 * sorts the section names into kept and dropped ones and then rewrites their markers; the portable
 * names are a separate step that the connection-based routine does not take. The connection
 * decides the kind of server, a global parameter its main version.
 */
#include "lib/data/SqlDialect.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvStrings.h"

#include <QStringList>

namespace {

// A section name in neither list keeps its markers in the text.
struct SectionChoice {
    QStringList kept;
    QStringList dropped;
};

SectionChoice sectionsFor(SqlDialectKind Kind, const QString &VersionMain)
{
    const QStringList ora { QStringLiteral("ora"), QStringLiteral("ora9"), QStringLiteral("ora10") };
    const QStringList sql { QStringLiteral("sql"), QStringLiteral("sql2000"), QStringLiteral("sql2005") };
    if (Kind == SqlDialectKind::SqlServer) {
        if (VersionMain == QLatin1String("8"))
            return { { QStringLiteral("sql"), QStringLiteral("sql2000") },
                QStringList { QStringLiteral("sql2005") } + ora };
        if (VersionMain == QLatin1String("9"))
            return { { QStringLiteral("sql"), QStringLiteral("sql2005") },
                QStringList { QStringLiteral("sql2000") } + ora };
        // Which of the two versioned sections a newer server gets is open: their markers stay.
        return { { QStringLiteral("sql") }, ora };
    }
    if (VersionMain == QLatin1String("9"))
        return { { QStringLiteral("ora"), QStringLiteral("ora9") }, QStringList { QStringLiteral("ora10") } + sql };
    // Any main version other than "9" ends here, an empty one included.
    return { { QStringLiteral("ora"), QStringLiteral("ora10") }, QStringList { QStringLiteral("ora9") } + sql };
}

QString marker(const QString &Name, const char *Suffix)
{
    return QStringLiteral("::") + Name + QLatin1String(Suffix) + QStringLiteral("::");
}

void replaceMarkers(QString &SQL, const QString &Name, const QString &Line, const QString &Begin, const QString &End)
{
    // The closing "::" is part of the marker, so "::ora::" does not match within "::ora9::" and
    // the order of the names does not matter.
    SQL.replace(marker(Name, ""), Line, Qt::CaseInsensitive);
    SQL.replace(marker(Name, "_begin"), Begin, Qt::CaseInsensitive);
    SQL.replace(marker(Name, "_end"), End, Qt::CaseInsensitive);
}

const QString GuidCall = QStringLiteral("sys_guid()");
const QString OracleGuid = QStringLiteral("rawtohex(sys_guid())");

// sys_guid() as a whole word outside quotes becomes the hex form; one already written in it stays as written.
QString oracleGuids(const QString &SQL)
{
    // The written hex forms step aside as a character that no SQL text holds, and come back unchanged.
    const QChar hold(0xFFFF);
    // Holds each form in its original spelling, in the order of the text.
    QStringList written;
    QString text = SQL;
    for (qsizetype at = text.indexOf(OracleGuid, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(OracleGuid, at + 1, Qt::CaseInsensitive)) {
        // The spelling must be saved before the replacement overwrites it. The form shrinks to one
        // character, so the search goes on right behind it.
        written << text.mid(at, OracleGuid.size());
        text.replace(at, OracleGuid.size(), hold);
    }
    // Had the written forms stayed in the text, their inner sys_guid() would be wrapped again,
    // giving rawtohex(rawtohex(sys_guid())).
    text = strReplaceWord(text, GuidCall, OracleGuid);
    // Each pass fills the first hold character left, so the forms return to their own places in
    // order.
    for (const QString &form : written)
        text.replace(text.indexOf(hold), 1, form);
    return text;
}

} // namespace

QString applyDialectSections(const QString &SQL, SqlDialectKind Kind, const QString &VersionMain)
{
    // Every section marker opens with "::": most texts hold none.
    if (!SQL.contains(QStringView(u"::")))
        return SQL;
    const SectionChoice choice = sectionsFor(Kind, VersionMain);
    QString text = SQL;
    for (const QString &name : choice.kept)
        replaceMarkers(text, name, QString(), QString(), QString());
    for (const QString &name : choice.dropped)
        replaceMarkers(text, name, QStringLiteral("--"), QStringLiteral("/*"), QStringLiteral("*/"));
    return text;
}

QString replacePortableNames(const QString &SQL, SqlDialectKind Kind)
{
    const QString macro = QStringLiteral("::sys_guid::");
    if (Kind == SqlDialectKind::SqlServer) {
        // The function call gives the identifier without hyphens, while the macro below becomes
        // the plain newID().
        QString text = strReplaceWord(SQL, GuidCall, QStringLiteral("replace( newID(), '-', '' )"));
        text.replace(macro, QStringLiteral("newID()"), Qt::CaseInsensitive);
        return strReplaceWord(text, QStringLiteral("sysDate"), QStringLiteral("getDate()"));
    }
    return oracleGuids(SQL).replace(macro, OracleGuid, Qt::CaseInsensitive);
}

SqlDialectKind dialectOf(const TovkCustomConnection *Connection)
{
    return Connection && Connection->isADO() ? SqlDialectKind::SqlServer : SqlDialectKind::Oracle;
}

void sql_dialect_sections(const TovkCustomConnection *Connection, QString &SQL)
{
    // Without a context the version is empty: the Oracle kind then takes the "ora10" sections, and
    // SQL Server leaves the markers of its versioned sections standing.
    SQL = applyDialectSections(SQL, dialectOf(Connection), gloText(QStringLiteral("GloDBVersionMain")));
}
