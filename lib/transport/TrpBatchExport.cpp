/*
 * Turns a batch file into transport files in three steps: its Files section is parsed into
 * entries, the entries' old files are deleted, and each entry is then exported on its own. An
 * entry's second part does double duty, as the ini section holding its settings and, where that
 * section has no Sql, as the table to select from. The export re-reads the batch file for each
 * entry, checks the statement, opens its rows and hands them either to the plain export or to the
 * table's replication. Because exports append to their file, the deletion has to come before the
 * first of them.
 */
#include "lib/transport/TrpBatchExport.h"

#include "lib/data/GloParams.h"
#include "lib/data/SqlStatementText.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/files/Md5SideFiles.h"
#include "lib/files/TempCopies.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/macros/GloRoutines.h"
#include "lib/source/DataRequest.h"
#include "lib/source/TextDialogs.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "lib/transport/TransReplicaLib.h"
#include "lib/transport/TransportExport.h"
#include "lib/transport/TrpExportStatement.h"
#include "lib/transport/TrpStatement.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/DataSet.h"
#include "platform/ini/ovkIniFile.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// Sets GloError without showing anything and returns false, so a caller can set the reason and
// leave in one statement.
bool fail(const QString &Text)
{
    setGloText(QStringLiteral("GloError"), Text);
    return false;
}

bool isSkz(const QString &Text)
{
    // At most nine digits, so the number always fits a 32-bit integer: "-12" passes, while "12a"
    // and an empty text do not.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,9}$"));
    return number.match(Text).hasMatch();
}

// The entry's statement, checked as the import checks a header: one plain table, a condition of its columns.
bool entryStatement(TovkCustomConnection *Connection, const TMemIniFile &Ini, const TrpBatchEntry &Entry,
    QString &Statement, QString &Table)
{
    // The section's name and skz go into a statement only when the section holds none; otherwise the name is just
    // the section's (a TRS run names it after its file).
    if (!readIniMultiLine(Ini, Entry.table, QStringLiteral("Sql"), Statement)) {
        if (!isPlainIdentifier(Entry.table))
            return fail(QStringLiteral("Ungültiger Tabellenname in der Stapeldatei: ") + Entry.table);
        if (!Entry.skz.isEmpty() && !isSkz(Entry.skz))
            return fail(QStringLiteral("Ungültige Angabe für skz in der Stapeldatei: ") + Entry.skz);
        Statement = QStringLiteral("select * from ") + Entry.table;
        if (!Entry.skz.isEmpty())
            sql_add_where(QString(Statement), QStringLiteral("skz = ") + Entry.skz, false, Statement);
    }
    // A statement from the section and one built here pass the same check. The table handed back
    // is the statement's own and can differ from the section's name: a section Tabelle2 with
    // "select * from Tabelle1" yields Tabelle1.
    TrpStatement check;
    if (!trpCheckStatement(Connection, Statement, check))
        return fail(check.Error);
    Table = check.Table;
    return true;
}

// With GloUseODAC the rows come through a forward-only direct query that counts its rows, else through a data
// request.
bool openRows(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &Statement)
{
    // Both ways of opening leave their reason here, so a failure is shown and stored in GloError
    // with the same text, followed by the statement.
    QString reason;
    if (useODAC(Connection)) {
        try {
            DataSource->SetDataMode(dm_UniDir_RO);
            DataSource->setSQL(Statement);
            DataSource->setDatasetOption(QStringLiteral("QueyRecCount"), QStringLiteral("1"));
            DataSource->open();
            return true;
        } catch (const Exception &E) {
            reason = E.message();
        }
    } else if (data_request(Connection, DataSource, Statement, QString(), QString(), true) == 0) {
        return true;
    } else {
        reason = gloText(QStringLiteral("GloReconcileText"));
    }
    const QString text = QStringLiteral("Fehler bei Transportreplikation: ") + reason + CRLF + Statement;
    ShowError(text);
    return fail(text);
}

} // namespace

QList<TrpBatchEntry> trpBatchExportEntries(const QString &BatchFile)
{
    const TMemIniFile ini(BatchFile);
    QStringList lines;
    ini.ReadSectionValues(QStringLiteral("Files"), lines);
    const QString folder = QFileInfo(BatchFile).absolutePath();
    QList<TrpBatchEntry> entries;
    for (const QString &line : std::as_const(lines)) {
        // Without a "=" indexOf gives -1 and the whole line is kept; without a "--" left(-1)
        // likewise keeps the whole value. "2 = datei2.trp;Tabelle2;7 -- x" becomes
        // "datei2.trp;Tabelle2;7". A file name holding "--" would be cut there.
        QString value = line.mid(line.indexOf(u'=') + 1);
        value = value.left(value.indexOf(QStringLiteral("--"))).trimmed();
        if (value.section(u';', 0, 0).trimmed().isEmpty())
            continue;
        // The folder is put before the whole value, which works because the file name is its first
        // part; only then is it split at the semicolons. A missing table or skz becomes an empty
        // text.
        const QString absolute = AbsoluteFileName(value, folder);
        entries.append({ trpExportFileName(absolute.section(u';', 0, 0).trimmed()),
            absolute.section(u';', 1, 1).trimmed(), absolute.section(u';', 2, 2).trimmed() });
    }
    return entries;
}

// Stops at the first entry that fails: files of earlier entries are gone by then, those of later
// ones are untouched.
bool deleteBatchExportFiles(const QList<TrpBatchEntry> &Entries)
{
    for (const TrpBatchEntry &entry : Entries) {
        QString copy = entry.file;
        QString original;
        bool ok = FileDelete(entry.file) && FileDelete(md5FileName(entry.file));
        // Without copying, the call deletes an old copy in the temporary folder.
        ok = ok && copyFileToTempPathInit(copy, original, false, false);
        // An unchanged name means there is no separate copy, and the side file beside the original
        // was already deleted above.
        ok = ok && (copy == entry.file || FileDelete(md5FileName(copy)));
        if (!ok) {
            const QString text = QStringLiteral("Fehler beim Löschen der Datei ") + entry.file;
            ShowError(text);
            return fail(text);
        }
    }
    return true;
}

bool exportBatchEntry(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &BatchFile,
    const TrpBatchEntry &Entry, int DefaultImportMode, bool bLast)
{
    const TMemIniFile ini(BatchFile);
    QString statement;
    QString table;
    if (!entryStatement(Connection, ini, Entry, statement, table))
        return false;
    TTRP_Options options;
    // The settings come from the section named in the entry, even when its Sql reads another
    // table; a section without Modus takes the caller's default.
    options.iImportMode = ini.ReadInteger(Entry.table, QStringLiteral("Modus"), DefaultImportMode);
    options.iKatalogMode = ini.ReadInteger(Entry.table, QStringLiteral("KatalogModus"), 0);
    options.TRP_Version = StrToTRPVersion(ini.ReadString(Entry.table, QStringLiteral("TRP_Version"), QString()));
    // This switch holds for the whole batch file, not for one entry, and only the value "1" turns
    // replication off.
    const bool plain
        = ini.ReadString(QStringLiteral("options"), QStringLiteral("NoTransReplicaDef"), QStringLiteral("0")).trimmed()
        == QStringLiteral("1");
    // Owns the data source made when the caller passes none; it must live until the export has
    // returned, as DataSource points to it.
    std::unique_ptr<TovkDatasource> own;
    if (!DataSource) {
        own = newThrowAwayDataSource(Connection, QStringLiteral("p0"), true);
        DataSource = own.get();
    }
    if (!openRows(Connection, DataSource, statement))
        return false;
    // An empty block still carries the table's structure.
    if (DataSource->DataSet()->IsEmpty()
        && !openRows(
            Connection, DataSource, QStringLiteral("select * from ") + table + QStringLiteral(" where id = '-1'")))
        return false;
    // No writer is passed, so the entry becomes a block series of its own, and the final true
    // appends it to the file.
    if (plain)
        return TransportExport(DataSource, Entry.file, options, nullptr, nullptr, nullptr, false, false, true, bLast,
            Entry.table, QString(), QString(), QString(), nullptr, true, true);
    // The replication is set up for the statement's table, while the export call below is given
    // the section's name.
    TTransReplica replica;
    replica.TRP_Version = options.TRP_Version;
    if (!replica.init(Connection, table))
        return false;
    return replica.transportExportReplica(
        DataSource, Entry.file, options, QString(), Entry.table, true, true, bLast, true, nullptr);
}

void showBatchExportHelp(const QString &BatchFile)
{
    // In the second sample line skz stands for a number: without a Sql in the section,
    // entryStatement refuses the word itself.
    const QStringList lines = { QStringLiteral("Eine Transport-Stapeldatei (TRS) hat folgenden Aufbau:"), QString(),
        QStringLiteral("[Files]"), QStringLiteral("1 = datei1.trp;Tabelle1      -- Kommentar1"),
        QStringLiteral("2 = datei2.trp;Tabelle2;skz  -- Kommentar2"),
        QStringLiteral("3 = datei3.trp;Tabelle3      -- Kommentar3"), QStringLiteral("..."),
        QStringLiteral("[Tabelle1]"),
        QStringLiteral("; abweichende SQL-Anweisung, falls leer dann 'select * from Tabelle1'"),
        QStringLiteral("Sql = select * from Tabelle1 where a = b"), QString(), QStringLiteral("[Tabelle2]"),
        QStringLiteral("; abweichende SQL-Anweisung, falls leer dann 'select * from Tabelle2'"),
        QStringLiteral("Sql#1 = select * from Tabelle1"), QStringLiteral("Sql#2 = where a = b"),
        QStringLiteral("Modus = 3"), QStringLiteral("...") };
    ShowMemoDialog(
        QStringLiteral("In der Datei ") + BatchFile + QStringLiteral(" wurden keine gültigen Einträge gefunden"),
        lines.join(CRLF), false, 0, 0);
}
