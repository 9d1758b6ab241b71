/*
 * Exports main rows together with the rows that depend on them, as blocks of a transport file or
 * straight into a second database. A text definition names the main table first and then the
 * dependents, each with its key, the parent column it refers to, an export position and a
 * condition. init must succeed before transportExportReplica; it fills parallel lists indexed by
 * entry number, and each entry has its own data source. For each main row, a dependent is queried
 * with a value from its parent's current row, and emitRows passes the result to the file or the
 * direct connection. Failures return false and leave their text in GloError.
 */
#include "lib/transport/TransReplicaLib.h"

#include "lib/data/GloParams.h"
#include "lib/data/SqlStatementText.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/KeyColumns.h"
#include "lib/foundation/KeyValueText.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "lib/transport/TransportExport.h"
#include "lib/transport/TrpExportStatement.h"
#include "lib/transport/TrpFileSeries.h"
#include "lib/transport/TrpProgress.h"
#include "lib/transport/TrpStatement.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SqlQuote.h"
#include "platform/core/SystemCase.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Params.h"
#include "platform/ini/ovkIniFile.h"
#include "platform/odac/OraSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>

namespace {

// One ready-made definition, found by getTransReplicaDef through a case-insensitive match on
// table.
struct BuiltInDef {
    const char *table;
    // Entries are separated by ";", and each reads "table key
    // refField=parentTable.parentField#position#condition", where everything after the key may be
    // left out. The first entry is the main table.
    const char *def;
};

// The lookup name need not be a table: TRANSREPLI_RIKON and TRANSREPLI_BETRIEBE select definitions
// whose main tables are vis_s1711 and vis_D0101.
const BuiltInDef builtInDefs[] = {
    { "vis_s01", "vis_s01 sid;vis_s0101 sid s01_sid=vis_s01.sid;vis_s0102 sid s01_sid=vis_s01.sid" },
    { "vis_s0104", "vis_s0104 sid" },
    { "vis_s04", "vis_s04 id;vis_s0440 id s04_id=vis_s04.id" },
    { "vis_s06", "vis_s06 id" },
    { "vis_s17", "vis_s17 sid;vis_s1710 sid s17_sid=vis_s17.sid;vis_s1711 sid s17_sid=vis_s17.sid" },
    { "vis_s1711",
        "vis_s1711 sid#2;vis_s17 sid sid=vis_s1711.s17_sid#1;vis_s1710 sid s17_sid=vis_s17.sid#3;vis_s1730 sid "
        "s1711_sid=vis_s1711.sid#5;vis_s1731 sid s1711_sid=vis_s1711.sid#6;vis_s10 sid sid=vis_s1711.s10_01_sid#7;"
        "vis_s5240 sid obj_sid=vis_s1711.sid#4#tabellenname='VIS_S1711'" },
    { "vis_s1730", "vis_s1730 sid;vis_s1731 sid s1730_sid=vis_s1730.sid" },
    { "vis_s30", "vis_s30 sid;vis_s301001 id s30_sid=vis_s30.sid" },
    { "vis_s50",
        "vis_s50 sid;vis_s5001 id s50_sid=vis_s50.sid;vis_s5002 id s50_sid=vis_s50.sid;vis_s5003 id "
        "s50_sid=vis_s50.sid;vis_s5004 id s50_sid=vis_s50.sid" },
    { "vis_s52", "vis_s52 sid;vis_s5201 sid s52_sid=vis_s52.sid" },
    { "vis_s5200",
        "vis_s5200 sid#1;vis_s5240 sid s5200_sid=vis_s5200.sid#2#tabellenname='VIS_S1711';vis_s1711 sid "
        "sid=vis_s5240.obj_sid#4;vis_s1710 sid s17_sid=vis_s17.sid#5;vis_s17 sid sid=vis_s1711.s17_sid#3" },
    { "vis_a0088", "vis_a0088 sid" },
    { "vis_a0089", "vis_a0089 sid" },
    { "vis_a0107", "vis_a0107 sid;vis_a010701 sid a0107_sid=vis_a0107.sid;vis_a010702 sid a0107_sid=vis_a0107.sid" },
    { "TRANSREPLI_RIKON",
        "vis_s1711 sid#2;vis_s1710 sid s17_sid=vis_s17.sid#3;vis_s17 sid sid=vis_s1711.s17_sid#1;vis_s5240 sid "
        "obj_sid=vis_s1711.sid#4#tabellenname='VIS_S1711'" },
    { "TRANSREPLI_BETRIEBE",
        "vis_D0101 id;vis_D010200 id d0101_id=vis_d0101.id;vis_D010104 id d0101_id=vis_d0101.id;vis_D010101 id "
        "d0101_id=vis_d0101.id;vis_D010102 id d0101_id=vis_d0101.id;vis_D010110 id d0101_id=vis_d0101.id" },
};

// Selects the vis_s04 rows tied to one vis_s1711 row through vis_s0440, which refers to vis_s1711
// by id although the parameter is the sid. The single parameter matters, because requestRows binds
// one value.
const QString S04Statement = QStringLiteral("SELECT * FROM VIS_S04") + CRLF
    + QStringLiteral("WHERE EXISTS ( SELECT NULL from vis_s0440, vis_s1711") + CRLF
    + QStringLiteral("                               where vis_s1711.id = vis_s0440.obj_id") + CRLF
    + QStringLiteral("                                and vis_s1711.sid = :sid") + CRLF
    + QStringLiteral("                                and vis_s0440.s04_id = vis_s04.id )");
// The link rows that belong to S04Statement's result, so both statements can run with the same
// sid.
const QString S0440Statement = QStringLiteral("SELECT * FROM VIS_S0440") + CRLF
    + QStringLiteral("WHERE EXISTS (SELECT NULL FROM vis_s1711") + CRLF
    + QStringLiteral("                               WHERE id = vis_s0440.obj_id") + CRLF
    + QStringLiteral("                               AND sid = :sid     )");

// Returns false so that a caller can record the reason and leave in one statement.
bool fail(const QString &Text)
{
    setGloText(QStringLiteral("GloError"), Text);
    return false;
}

// Opens the rows of SQL with its one parameter bound to Value (none when Value is null). A numeric key's parameter
// is marked numeric, so that the block's header writes it as a number. False with GloError set.
bool requestRows(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &SQL,
    const QString &Caption, const QString &Value, bool Numeric)
{
    // A non-numeric value is refused before the query runs, because the parameter is later marked
    // as an integer.
    if (Numeric && !Value.isNull() && !sqlIsNumber(Value))
        return fail(QStringLiteral("Ungültiger Schlüsselwert: ") + Value);
    // The character 2 separates the values, so that a ";" inside the value stays part of it.
    const QString values = Value.isNull() ? QString() : Value + QChar(2);
    // Zero means success; otherwise the request's message is moved to GloError, where callers of
    // this code look for it.
    if (data_request(Connection, DataSource, SQL, Caption, values, true) != 0)
        return fail(gloText(QStringLiteral("GloReconcileText")));
    if (Numeric) {
        TParams &params = DataSource->clientDataSet()->Params;
        for (int i = 0; i < params.Count(); ++i)
            params[i].DataType = TFieldType::ftInteger;
    }
    return true;
}

// A column that does not exist and a NULL both give a null string, so callers need a single
// isEmpty test to see that there is nothing to refer to.
QString keyValue(TovkDatasource *DataSource, const QString &Field)
{
    const TField *field = DataSource->DataSet()->FindField(Field);
    return field && !field->IsNull() ? field->AsString() : QString();
}

// Takes a null data source as well, which is what source() returns when entryOf found no entry.
bool hasCurrentRow(TovkDatasource *DataSource)
{
    return DataSource && DataSource->DataSet() && DataSource->DataSet()->Active() && !DataSource->DataSet()->IsEmpty();
}

// A condition of a definition: only what the import's check of a header takes, on the table's own columns.
bool checkCondition(TovkCustomConnection *Connection, const QString &Table, const QString &Condition)
{
    if (Condition.trimmed().isEmpty())
        return true;
    // The condition is put into a complete select on its own table because the check works on
    // whole statements.
    TrpStatement check;
    if (!trpCheckStatement(
            Connection, QStringLiteral("select * from ") + Table + QStringLiteral(" where ") + Condition, check))
        return fail(check.Error);
    return true;
}

} // namespace

// Decides by column name alone: "sid", "s17_sid" and "obj_sid" count as numeric, while "id",
// "s04_id" and "CODE" do not.
bool isNumericKey(const QString &Field)
{
    return Field.compare(QStringLiteral("sid"), Qt::CaseInsensitive) == 0
        || Field.endsWith(QStringLiteral("_sid"), Qt::CaseInsensitive);
}

// A non-blank Default wins unless bForce is set; then the built-in definitions are searched. For a
// table without one, bDefaultEntry decides between Default and a single entry made of table and
// key, such as "t1 id" for table t1 and key id.
QString getTransReplicaDef(
    const QString &Table, const QString &KeyField, bool bForce, bool bDefaultEntry, const QString &Default)
{
    const QString table = Table.trimmed();
    if (table.isEmpty() || !(bForce || Default.trimmed().isEmpty()))
        return Default;
    for (const BuiltInDef &def : builtInDefs) {
        if (table.compare(QLatin1String(def.table), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(def.def);
    }
    if (!bDefaultEntry)
        return Default;
    QString key = KeyField.trimmed();
    if (key.isEmpty())
        key = GetTableKeyColumn(table);
    return table + u' ' + key;
}

// Splits a definition into lists of equal length, one element per entry. Entries that are already
// filled take precedence and Def is then not read, so an entry supplied whole may contain a ";"
// that would otherwise split it.
void parseTransReplicaDef(
    const QString &Def, QStringList &Entries, QStringList &TableParts, QStringList &Conditions, QStringList &Orders)
{
    if (Entries.isEmpty()) {
        for (const QString &entry : Def.split(u';')) {
            if (!entry.trimmed().isEmpty())
                Entries << entry.trimmed();
        }
    }
    TableParts.clear();
    Conditions.clear();
    Orders.clear();
    for (const QString &entry : std::as_const(Entries)) {
        const QStringList items = entry.split(u'#');
        // For "vis_s5240 sid obj_sid=vis_s1711.sid#4#tabellenname='VIS_S1711'" the table part is
        // the text before the first "#", the order is "4" and the condition is the rest. Parts
        // that are left out become empty strings, which keeps the lists aligned.
        TableParts << items.value(0).trimmed();
        Orders << items.value(1).trimmed();
        // Everything from the third part on is joined again, so a "#" inside the condition
        // survives.
        Conditions << items.mid(2).join(u'#').trimmed();
    }
}

TTransReplica::TTransReplica()
    : sIniFile(QDir(gloText(QStringLiteral("GloUserPath"))).filePath(QStringLiteral("trans_rep.ini")))
{
}

TTransReplica::~TTransReplica() = default;

// Setting iChildNum to -1 marks the object as unusable, and transportExportReplica refuses to run
// in that state.
bool TTransReplica::defError(const QString &Table)
{
    iChildNum = -1;
    const QString text = QStringLiteral("Fehler in der TransReplica-Definition bei Tabelle ") + Table;
    setGloText(QStringLiteral("GloError"), text);
    ShowError(text);
    return false;
}

// Takes the definition from the first source that has one: sTableDef, then the INI section named
// after the table, then the built-in definition or a plain entry for the table.
bool TTransReplica::init(TovkCustomConnection *Connection, const QString &sTablename, const QString &sTableDef)
{
    m_connection = Connection;
    iChildNum = -1;
    QStringList entries;
    sTransReplicaDef = sTableDef.trimmed();
    if (sTransReplicaDef.isEmpty()) {
        QStringList lines;
        if (!sTablename.trimmed().isEmpty())
            TMemIniFile(sIniFile).ReadSectionValues(sTablename.trimmed(), lines);
        for (const QString &line : std::as_const(lines)) {
            // Cuts at the first "=", so the "=" of a reference stays in the value: "1=vis_s1710
            // sid s17_sid=vis_s17.sid" gives "vis_s1710 sid s17_sid=vis_s17.sid". A line without
            // "=" is taken whole, since indexOf then gives -1.
            const QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
            if (!value.isEmpty())
                entries << value;
        }
        if (entries.isEmpty())
            sTransReplicaDef = getTransReplicaDef(sTablename, QString(), true, true);
        else
            sTransReplicaDef = entries.join(u';');
    }
    // For INI lines the list is handed on as it is, so each line stays one entry; in the other
    // cases it is empty and sTransReplicaDef gets split.
    return initEntries(entries);
}

// Checks the entries one by one and fills the parallel lists. iChildNum is set at the very end, so
// a value of 0 or more means that every check has passed.
bool TTransReplica::initEntries(const QStringList &Entries)
{
    QStringList entries = Entries;
    QStringList tableParts, orders;
    parseTransReplicaDef(sTransReplicaDef, entries, tableParts, ssWheres, orders);
    ssTableStr = tableParts;
    ssTables.clear();
    ssPrimkeys.clear();
    ssRefkeys.clear();
    ssRefTables.clear();
    ssRefFields.clear();
    ssOrderNum.clear();
    aDs.clear();
    const int count = int(tableParts.size());
    // Maps an export position to an entry number; -1 marks a position not yet taken.
    ssExpOrder = QList<int>(count, -1);
    for (int i = 0; i < count; ++i) {
        const QStringList items = tableParts.at(i).split(u' ', Qt::SkipEmptyParts);
        const QString table = items.value(0);
        QString key = items.value(1);
        if (key.isEmpty() && isPlainIdentifier(table))
            key = GetTableKeyColumn(table);
        // Joining the remaining words drops blanks, so "s17_sid = vis_s17.sid" reads like
        // "s17_sid=vis_s17.sid". This splits into refField s17_sid, refTable vis_s17 and
        // parentField sid.
        const QString reference = items.mid(2).join(QString());
        const QString refField = reference.section(u'=', 0, 0);
        const QString parent = reference.section(u'=', 1);
        const QString refTable = parent.section(u'.', 0, 0);
        const QString parentField = parent.section(u'.', 1);
        // These names are later put into SQL text as they are, where no parameter can stand for
        // them, so only plain identifiers are accepted.
        bool ok = isPlainIdentifier(table) && isPlainIdentifier(key);
        if (!reference.isEmpty())
            ok = ok && isPlainIdentifier(refField) && isPlainIdentifier(refTable) && isPlainIdentifier(parentField);
        bool numberOk = true;
        // Positions count from 1, and an entry without one takes its place in the definition.
        // Mixing both can collide: with "#2" on the first entry and nothing on the second, both
        // claim position 2 and the definition is rejected.
        const int order = orders.at(i).isEmpty() ? i + 1 : orders.at(i).toInt(&numberOk);
        // Two entries at one position would drop one of them from the export.
        if (!ok || !numberOk || order < 1 || order > count || ssExpOrder.at(order - 1) >= 0)
            return defError(table.isEmpty() ? tableParts.at(i) : table);
        if (!checkCondition(m_connection, table, ssWheres.at(i))) {
            // defError overwrites GloError with its general text, so the specific reason is saved
            // first and put back afterwards.
            const QString reason = gloText(QStringLiteral("GloError"));
            defError(table);
            return fail(reason);
        }
        // The built-in vis_s1711 definition has the positions 2,1,3,5,6,7,4, which gives the entry
        // order 1,0,2,6,3,4,5: vis_s17 is written before the main row.
        ssExpOrder[order - 1] = i;
        ssTables << table;
        ssPrimkeys << key;
        ssRefkeys << refField;
        ssRefTables << refTable;
        ssRefFields << parentField;
        ssOrderNum << QString::number(order);
        // Each entry gets a data source of its own, so a parent's rows stay open while its
        // dependents are read.
        aDs.push_back(newThrowAwayDataSource(m_connection, QStringLiteral("p0"), true));
    }
    if (count == 0)
        return defError(sTransReplicaDef);
    // An object's dependents are read into the second entry (its template assignments) and the third (their
    // templates): with only the second, they would be passed over.
    if (count == 2 && ssTables.at(0).compare(QStringLiteral("vis_s5200"), Qt::CaseInsensitive) == 0)
        return defError(ssTables.at(0));
    // Every reference must name an entry of the definition.
    for (int i = 1; i < count; ++i) {
        if (!ssRefTables.at(i).isEmpty() && entryOf(ssRefTables.at(i)) < 0)
            return defError(ssTables.at(i));
    }
    sMainTable = ssTables.at(0);
    sMainPrimKey = ssPrimkeys.at(0);
    // 0 means a main table without dependents, which exportMainRows writes in one go instead of
    // row by row.
    iChildNum = count - 1;
    return true;
}

// If a table is listed twice, the first entry is the one that references resolve to.
int TTransReplica::entryOf(const QString &Table) const
{
    for (int i = 0; i < ssTables.size(); ++i) {
        if (ssTables.at(i).compare(Table, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Entry 0 is the caller's data source while one is borrowed. An index out of range, including the
// -1 from entryOf, gives null.
TovkDatasource *TTransReplica::source(int Entry) const
{
    if (Entry == 0 && m_borrowed)
        return m_borrowed;
    return Entry >= 0 && Entry < int(aDs.size()) ? aDs.at(size_t(Entry)).get() : nullptr;
}

// Reads the rows of entry j that refer to the parent's current row and writes them. The parent
// must therefore have been read before, either as an earlier export position or as the main row.
// An entry outside the dependents, or one without a parent row, counts as success and writes
// nothing.
bool TTransReplica::execExportReplica(int j, bool bProgress, bool bLast, const QString &sFile, const QString &)
{
    if (j <= 0 || j > iChildNum)
        return true;
    // An entry without a reference has an empty parent name, finds no parent and is passed over.
    TovkDatasource *parent = source(entryOf(ssRefTables.at(j)));
    if (!hasCurrentRow(parent))
        return true;
    const QString refField = ssRefkeys.at(j);
    const QString value = keyValue(parent, ssRefFields.at(j));
    TovkDatasource *rows = source(j);
    // No row refers to an empty value; the entry's own dependents then have no parent row either.
    if (value.isEmpty()) {
        // Closing removes the rows left from the previous main row, which dependents of this entry
        // would otherwise take as their parent.
        rows->DataSet()->Close();
        return true;
    }
    QString sql = QStringLiteral("select * from ") + ssTables.at(j) + QStringLiteral(" where ") + refField
        + QStringLiteral(" = :refvalue");
    // The input is passed as a copy because sql is also the variable that receives the result.
    if (!ssWheres.at(j).isEmpty())
        sql_add_where(QString(sql), ssWheres.at(j), false, sql);
    if (!requestRows(m_connection, rows, sql, QString(), value, isNumericKey(refField)))
        return false;
    // Dependents do not take over the caller's options: they are written with import mode 4 and
    // catalogue mode 0, whatever was chosen for the main rows.
    TTRP_Options options;
    options.iImportMode = 4;
    options.iKatalogMode = 0;
    options.TRP_Version = TRP_Version;
    Q_UNUSED(sFile);
    return emitRows(rows, options, false, bProgress, bLast, value, refField, ssPrimkeys.at(j));
}

bool TTransReplica::exportFound(
    TovkDatasource *DataSource, const TTRP_Options &Options, const QString &KeyField, const QString &RefValue)
{
    if (DataSource->DataSet()->IsEmpty())
        return true;
    return emitRows(DataSource, Options, false, false, false, RefValue, QString(), KeyField);
}

// Writes just the row the main data source stands on; the loop over the rows is in exportMainRows.
bool TTransReplica::exportMainRow(const TTRP_Options &Options, bool bLast)
{
    TovkDatasource *main = source(0);
    return emitRows(main, Options, true, false, bLast, keyValue(main, sMainPrimKey), QString(), sMainPrimKey);
}

// The object's template assignments, each with its template, the template's group and the assignment itself.
bool TTransReplica::exportObjectRow(const TTRP_Options &Options, bool bLast)
{
    // Entries 1 and 2 are used by number here, so a definition for vis_s5200 must list the
    // assignments second and the templates third. With the main entry alone there is nothing to
    // do.
    TovkDatasource *assignments = source(1);
    TovkDatasource *templates = source(2);
    if (!assignments || !templates)
        return true;
    // The assignments are read with this fixed statement rather than with the entry's own
    // reference and condition, and are limited to templates that meet the subquery.
    QString sql = QStringLiteral("select * from vis_s5240 where s5200_sid = :sid");
    sql_add_where(QString(sql), QStringLiteral("tabellenname='VIS_S1711'"), false, sql);
    sql_add_where(QString(sql),
        QStringLiteral("obj_sid in (select sid from vis_s1711 where typ = 1 and mandant = -1 and s50_sid = -1 and "
                       "AUSLIEFERUNG=1)"),
        false, sql);
    // Rows that go into the file are read without a caption: the header carries the statement as it ran.
    if (!requestRows(m_connection, assignments, sql, QString(), keyValue(source(0), sMainPrimKey), true))
        return false;
    TDataSet *rows = assignments->DataSet();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        // Makes the template the current row of entry 2, which the group's entry at position 3
        // needs as its parent.
        if (!requestRows(m_connection, templates, QStringLiteral("select * from vis_s1711 where sid = :sid"),
                QStringLiteral("Vorlage zum Objekt"), keyValue(assignments, QStringLiteral("obj_sid")), true))
            return false;
        // Without its template the assignment is left out too.
        if (templates->DataSet()->IsEmpty())
            continue;
        // In the built-in vis_s5200 definition, positions 3 to 5 are entries 4, 2 and 3: the group
        // vis_s17, the template vis_s1711 and then vis_s1710, which refers to the group. The
        // assignment follows last, after the rows it points to.
        for (int position = 3; position <= 5 && position <= ssExpOrder.size(); ++position) {
            if (!execExportReplica(ssExpOrder.at(position - 1), false, false, m_file, m_exportName))
                return false;
        }
        if (!emitRows(assignments, Options, true, false, bLast, keyValue(assignments, ssPrimkeys.at(1)), QString(),
                ssPrimkeys.at(1)))
            return false;
    }
    return true;
}

// The filter dialogs a template names and the descriptions it refers to.
bool TTransReplica::exportTemplateExtras(const TTRP_Options &Options)
{
    TovkDatasource *main = source(0);
    const QString sid = keyValue(main, QStringLiteral("sid"));
    // One data source serves all queries of this method, and each request replaces the rows of the
    // one before.
    std::unique_ptr<TovkDatasource> extra = newThrowAwayDataSource(m_connection, QStringLiteral("p0"), true);
    // The codes are a comma-separated list under FILTER_DIALOGS in the template's params column;
    // blank items are skipped.
    const QString codes = KeyValueGet(keyValue(main, QStringLiteral("params")), QStringLiteral("FILTER_DIALOGS"));
    for (const QString &item : codes.split(u',', Qt::SkipEmptyParts)) {
        const QString code = item.trimmed();
        if (code.isEmpty())
            continue;
        // Found by the upper-cased code, written with the stored one: the header compares CODE with a literal.
        if (!requestRows(m_connection, extra.get(),
                QStringLiteral("select * from vis_s5010 where SKZ=10 and S50_SID=-1 and upper(CODE) = :code"),
                QString(), strUpperSys(code), false))
            return false;
        if (extra->DataSet()->IsEmpty())
            continue;
        // Copied out before the data source is opened again with the second statement.
        const QString stored = keyValue(extra.get(), QStringLiteral("CODE"));
        if (!requestRows(m_connection, extra.get(),
                QStringLiteral("select * from vis_s5010 where SKZ=10 and S50_SID=-1 and CODE = :code"), QString(),
                stored, false)
            || !exportFound(extra.get(), Options, QStringLiteral("CODE"), stored))
            return false;
    }
    // The descriptions go out before the link rows that refer to them.
    for (const QString &sql : { S04Statement, S0440Statement }) {
        if (!requestRows(m_connection, extra.get(), sql, QString(), sid, true)
            || !exportFound(extra.get(), Options, QStringLiteral("SID"), sid))
            return false;
    }
    return true;
}

// Writes one main row with everything that belongs to it. For vis_s5200 the order comes from
// exportObjectRow; otherwise the export positions are followed, and entry 0 marks the place of the
// main row itself.
bool TTransReplica::exportDependents(const TTRP_Options &Options, bool bLast)
{
    if (sMainTable.compare(QStringLiteral("vis_s5200"), Qt::CaseInsensitive) == 0)
        return exportMainRow(Options, false) && exportObjectRow(Options, bLast);
    for (int position = 0; position < ssExpOrder.size(); ++position) {
        const int entry = ssExpOrder.at(position);
        // Only the final position of the walk can carry the caller's last flag.
        const bool last = bLast && position == ssExpOrder.size() - 1;
        const bool ok
            = entry == 0 ? exportMainRow(Options, last) : execExportReplica(entry, false, last, m_file, m_exportName);
        if (!ok)
            return false;
    }
    // These rows are not part of the definition, so they are added after its entries.
    if (sMainTable.compare(QStringLiteral("vis_s1711"), Qt::CaseInsensitive) == 0)
        return exportTemplateExtras(Options);
    return true;
}

// Exports either the rows already open in ds, with bUseDatasource, or the one main row whose key
// is sSID. The rows go to the direct database if bDirectConnect is set and to the file otherwise.
bool TTransReplica::transportExportReplica(TovkDatasource *ds, const QString &sFile, const TTRP_Options &TRP_Options,
    const QString &sSID, const QString &sExportName, bool bUseDatasource, bool bFileAppend, bool bLast, bool bProgress,
    TovkProgressBar *)
{
    if (iChildNum < 0) {
        const QString text = QStringLiteral("TTransReplica.transportExportReplica: Das Objekt wurde nicht mit einer "
                                            "gültigen TransReplica-Definition initialisiert");
        ShowError(text);
        return fail(text);
    }
    m_file = trpExportFileName(sFile);
    m_exportName = sExportName;
    m_borrowed = bUseDatasource ? ds : nullptr;
    // The borrowed data source belongs to the caller, so it is let go on every way out, including
    // the early returns.
    const auto giveBack = qScopeGuard([this] { m_borrowed = nullptr; });
    setGloBool(QStringLiteral("GloCancel"), false);
    TovkDatasource *main = source(0);
    if (!bUseDatasource
        && !requestRows(m_connection, main,
            QStringLiteral("select * from ") + sMainTable + QStringLiteral(" where ") + sMainPrimKey
                + QStringLiteral(" = :sid"),
            QString(), sSID, isNumericKey(sMainPrimKey)))
        return false;
    if (!main || !main->DataSet() || !main->DataSet()->Active())
        return fail(QStringLiteral("Datasource ist nicht geöffnet"));

    if (bDirectConnect)
        return exportIntoDirect(TRP_Options, sSID, bUseDatasource && bProgress, bLast);
    // One series for the whole call: nothing reaches the file unless every block was written.
    TrpFileSeries series;
    // A writer that is already set is used as it is, and committing is then left to whoever opened
    // it.
    if (!f) {
        QString error;
        if (!series.open(m_file, bFileAppend, TRP_Options.TRP_Version, error, true)) {
            ShowError(QStringLiteral("TTransReplica.transportExportReplica: Die Datei konnte nicht im "
                                     "Temporär-Verzeichnis erzeugt werden."));
            return fail(error);
        }
        f = &series.writer();
    }
    // True when this call opened the series, which makes it responsible for the commit and for
    // clearing f.
    const bool ownSeries = f == &series.writer();
    // Without this, f would keep pointing into the local series after the return. The guard is
    // declared after the series and so runs before the series is destroyed.
    const auto restore = qScopeGuard([this, ownSeries] {
        if (ownSeries)
            f = nullptr;
    });
    // Progress is shown only for borrowed rows; a single row looked up by sSID runs without it.
    const bool ok = exportMainRows(TRP_Options, sSID, bUseDatasource && bProgress, bLast);
    if (!ok || !ownSeries)
        return ok;
    QString error;
    if (!series.commit(error))
        return fail(error);
    return true;
}

// The direct database takes the call's writes together or not at all.
bool TTransReplica::exportIntoDirect(const TTRP_Options &Options, const QString &sSID, bool bProgress, bool bLast)
{
    TOraSession *direct = connDirect ? connDirect->Session() : nullptr;
    if (!direct)
        return fail(QStringLiteral("Die Direkt-Verbindung zur Replikationsdatenbank ist nicht geöffnet."));
    // A transaction that is already running is joined, and its commit or rollback stays with its
    // owner.
    const bool ownTransaction = !direct->InTransaction();
    if (ownTransaction)
        direct->StartTransaction();
    bool ok = false;
    try {
        ok = exportMainRows(Options, sSID, bProgress, bLast);
        if (ownTransaction)
            ok ? direct->Commit() : direct->Rollback();
    } catch (const Exception &E) {
        // The message is stored before the rollback, which can itself throw.
        ok = fail(E.message());
        if (ownTransaction && direct->InTransaction()) {
            try {
                direct->Rollback();
            } catch (const Exception &) {
                // The connection is gone, and the server's transaction with it.
            }
        }
    }
    return ok;
}

// Runs the whole export over the main rows, for the file and for the direct database alike. The
// result leaves the progress callback through the captured ok.
bool TTransReplica::exportMainRows(const TTRP_Options &Options, const QString &sSID, bool bProgress, bool bLast)
{
    TovkDatasource *main = source(0);
    bool ok = true;
    TrpProgress progress(bProgress);
    TDataSet *rows = main->DataSet();
    progress.run(m_exportName, main->InternLastSQL().trimmed(), rows->RecordCount(), [&] {
        // In mode 4 the main rows first go through a pass in mode 5, which clears the way for the
        // rows written afterwards; on the direct connection deleteInDirect does this work.
        if (Options.iImportMode == 4) {
            TTRP_Options deleting = Options;
            deleting.iImportMode = 5;
            ok = bDirectConnect ? deleteInDirect(main)
                                : TransportExport(main, m_file, deleting, fp, f, nullptr, false, false, false, false,
                                    m_exportName, sSID, QString(), sMainPrimKey, nullptr, false, true);
        }
        if (!ok)
            return;
        if (iChildNum == 0) {
            ok = emitRows(main, Options, false, false, bLast, QString(), QString(), QString());
            return;
        }
        // Keeps attached controls from following the cursor during the loop; the guard enables
        // them again even if an exception is thrown.
        rows->DisableControls();
        const auto enable = qScopeGuard([rows] { rows->EnableControls(); });
        const int count = rows->RecordCount();
        int n = 0;
        for (rows->First(); ok && !rows->Eof(); rows->Next()) {
            // n advances only when bLast is set, as it is needed only then. With three rows, the
            // flag reaches exportDependents as false, false, true.
            ok = exportDependents(Options, bLast && ++n == count);
            progress.step();
            QCoreApplication::processEvents();
            // Cancelling is looked at between main rows, so a row and its dependents are finished
            // first. If the user confirms, ok turns false and the caller neither commits its own
            // file series nor its own transaction.
            if (ok && progress.canceled()) {
                if (AskYesNo(QStringLiteral("Wollen Sie den Export abbrechen?"))) {
                    setGloBool(QStringLiteral("GloCancel"), true);
                    ok = fail(QStringLiteral("Abbruch durch Benutzer"));
                } else {
                    progress.resume();
                }
            }
        }
    });
    return ok;
}

// The single exit for rows. For the file, TransportExport writes a block; for the direct database,
// the table name is taken from the statement that produced the rows, and they are copied one at a
// time.
bool TTransReplica::emitRows(TovkDatasource *Rows, const TTRP_Options &Options, bool CurrentOnly, bool bProgress,
    bool bLast, const QString &RefValue, const QString &RefField, const QString &KeyField)
{
    if (!bDirectConnect)
        return TransportExport(Rows, m_file, Options, fp, f, nullptr, CurrentOnly, false, bProgress, bLast,
            m_exportName, RefValue, RefField, KeyField, nullptr, false, true);
    QString sql;
    QString error;
    TrpStatement statement;
    if (!trpDataSourceStatement(Rows, sql, error))
        return fail(error);
    if (!statement.parse(sql))
        return fail(statement.Error);
    TDataSet *rows = Rows->DataSet();
    // An empty KeyField, as passed for a main table without dependents, means the table's own key
    // column.
    QString key = KeyField.isEmpty() ? GetTableKeyColumn(statement.Table) : KeyField;
    // A key the rows lack (a template's descriptions go by "SID") finds them by ID, as the import of the block does.
    if (!rows->FindField(key) && rows->FindField(QStringLiteral("ID")))
        key = QStringLiteral("ID");
    if (!isPlainIdentifier(key) || !rows->FindField(key))
        return fail(QStringLiteral("Schlüsselfeld nicht gefunden: ") + key);
    const bool byId = key.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0;
    // A row with an empty key value is skipped and counts as success. The ID is passed along
    // separately unless it is the key already.
    auto copyCurrent = [&] {
        const QString value = keyValue(Rows, key);
        return value.isEmpty()
            || copyRowToDirect(statement.Table, key, value, byId ? QString() : keyValue(Rows, QStringLiteral("ID")));
    };
    // Leaves the cursor where it is, which the callers rely on while they loop over the same rows.
    if (CurrentOnly)
        return copyCurrent();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        if (!copyCurrent())
            return false;
    }
    return true;
}

// Prepares a replica and a data source for the caller to fill. If the definition is rejected,
// DataSource is left untouched, while Replica holds an object that transportExportReplica will
// refuse to use.
bool transportExportReplicaInit(TovkCustomConnection *Connection, std::unique_ptr<TovkDatasource> &DataSource,
    std::unique_ptr<TTransReplica> &Replica, const QString &Def)
{
    try {
        Replica = std::make_unique<TTransReplica>();
        if (Replica->init(Connection, QString(), Def)) {
            DataSource = newThrowAwayDataSource(Connection, QStringLiteral("p0"), true);
            // Rows marked as deleted or inactive are to be exported as well.
            DataSource->ovkStandardFieldParams()->setShowDeleted(true);
            DataSource->ovkStandardFieldParams()->setShowInactive(true);
            return true;
        }
        // Replaces the detailed reason from init with a general text that shows the definition.
        setGloText(QStringLiteral("GloError"),
            QStringLiteral("Es ist wurde keine gültige Transport-Export-Definition gefunden.") + CRLF + Def);
    } catch (const Exception &E) {
        ShowException(E, nullptr, QStringLiteral("transportExportReplicaInit()"));
    }
    return false;
}

// Releases both objects in any case and then reports the outcome. The result is bOk if a file name
// is given; with an empty name it is false and no message appears.
bool transportExportReplicaClose(std::unique_ptr<TovkDatasource> &DataSource, std::unique_ptr<TTransReplica> &Replica,
    const QString &FileName, bool bShowResult, bool bOk)
{
    bool result = false;
    try {
        DataSource.reset();
        Replica.reset();
        if (!FileName.isEmpty()) {
            result = bOk;
            if (bShowResult && bOk)
                ShowInfo(QStringLiteral("Die Transportdatei ") + FileName + QStringLiteral(" wurde erstellt."));
            else if (bShowResult)
                ShowInfo(QStringLiteral("Beim Transportexport in die Datei ") + FileName
                    + QStringLiteral(" traten Fehler auf:") + CRLF + CRLF + gloText(QStringLiteral("GloError")));
        }
    } catch (const Exception &E) {
        ShowException(E, nullptr, QStringLiteral("transportExportReplicaClose()"));
    }
    return result;
}
