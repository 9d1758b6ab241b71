/*
 * Gives a data source the data set that fits its mode and passes statements, parameters and
 * options on to it. The default mode works on a client data set; direct modes go through
 * directDataset, which raises when the attached data set lacks the interface. setSQL preprocesses
 * a statement and hands it to the query, and open fetches it and then syncs the filters. A new
 * statement or parameter resets the kept row count to -1, meaning not counted. Because a data set
 * can be borrowed from another data source, the mode, the remembered data set and the ownership
 * flags have to change together.
 */
#include "lib/source/ovkDatasource.h"

#include "lib/data/GloParams.h"
#include "lib/data/SqlDialect.h"
#include "lib/data/SqlStatementText.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/KeyColumns.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/source/DataRequestHooks.h"
#include "lib/source/ovkODACQuery.h"
#include "platform/core/Exception.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Params.h"

#include <QIODevice>

namespace {

// Delphi's Boolean texts: the words true and false in any case, or an integer (0 is false).
bool booleanText(const QString &text, bool &value)
{
    const QString word = text.trimmed();
    if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        value = true;
    else if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        value = false;
    else {
        // "-1" or "5" gives true and "0" false. A blank text, other words and a number too large
        // for 64 bits make the function return false, with value set to false as well.
        bool isNumber = false;
        value = word.toLongLong(&isNumber) != 0;
        return isNumber;
    }
    return true;
}

bool isForwardOnly(TovkDataMode mode)
{
    return mode == dm_UniDir_RO || mode == dm_UniDir_RW;
}

} // namespace

TovkDatasource::TovkDatasource(QObject *Owner)
    : TDataSource(Owner)
{
}

TovkDatasource::~TovkDatasource()
{
    // While it borrows another data source's data set, its own is the remembered one; the borrowed one stays.
    if (fOwnsDataset)
        delete (fOldRemembered ? fOldDataset : DataSet());
    // The made data set may have been deleted just above; the QPointer is null then, so it is not
    // freed twice.
    freeMadeDataSet();
}

void TovkDatasource::freeMadeDataSet()
{
    // A data set with a parent is left to that parent, which destroys its children.
    if (fMadeDataSet && !fMadeDataSet->parent())
        delete fMadeDataSet.data();
}

void TovkDatasource::setConnection(TovkCustomConnection *Connection, const QString &Provider)
{
    FConnection = Connection;
    // Before the first SetDataMode and in a direct mode there is no client data set; the
    // connection is then only stored, for SetDataMode to use.
    TovkClientDataSet *cds = clientDataSet();
    if (!cds)
        return;
    cds->setRemoteServer(Connection);
    // Falls back to false without a connection or its Ini, so a switch from an earlier connection
    // does not linger.
    cds->bIsUnicode = Connection && Connection->Ini() && Connection->Ini()->bOraUseUnicode;
    // A blank provider keeps the name already set, so the connection can be changed alone.
    if (!Provider.trimmed().isEmpty())
        cds->setProviderName(Provider);
}

TovkCustomConnection *TovkDatasource::getConnection() const
{
    // The remote server of the client data set wins over the stored connection, as it may have
    // been set on the data set directly.
    if (TovkClientDataSet *cds = clientDataSet())
        if (auto *server = qobject_cast<TovkCustomConnection *>(cds->RemoteServer()))
            return server;
    return FConnection;
}

IovkDirectDataset *TovkDatasource::directDataset(const char *Operation, const char *Separator) const
{
    // The data source frees its queries, so the interface is used without a reference.
    if (auto *direct = dynamic_cast<IovkDirectDataset *>(DataSet()))
        return direct;
    const QString className = DataSet() ? QString::fromLatin1(DataSet()->metaObject()->className()) : QString();
    throw Exception(QStringLiteral("TovkDatasource.") + QLatin1String(Operation) + QLatin1String(Separator)
        + QStringLiteral("ungueltige Dataset-Klasse (interface nicht unterstuetzt): ") + className + u' '
        + ComponentPathText(this) + u' ' + ComponentPathText(DataSet()));
}

void TovkDatasource::SetDataMode(TovkDataMode Value)
{
    // A borrowed data set belongs to its lender: back to the own one before it is replaced.
    if (fOldRemembered)
        resetDataset();
    // Tested after the borrowed data set is given back, so the comparison is with the own mode and
    // the own data set.
    if (Value == fDataMode && DataSet())
        return;
    // Set before the query is made. If makeDirectQuery raises, the mode is already the new one but
    // no data set is attached, so a repeated call with the same mode passes the test above and
    // tries again.
    fDataMode = Value;
    TDataSet *old = DataSet();
    // Detached before it is deleted, so the data source never points at a freed data set.
    setDataSet(nullptr);
    delete old;
    // Does something only when the data set made last was no longer the attached one; otherwise
    // the delete above has already cleared the QPointer.
    freeMadeDataSet();
    fOwnsDataset = true;
    FMainSQL.clear();
    FParsedSQL.clear();
    iRecordCount = -1;
    if (Value != dm_Default)
        return makeDirectQuery(Value);
    auto *cds = new TovkClientDataSet(Owner());
    fMadeDataSet = cds;
    setDataSet(cds);
    if (FConnection)
        cds->setRemoteServer(FConnection);
}

void TovkDatasource::makeDirectQuery(TovkDataMode Value)
{
    if (!FConnection)
        throw Exception(
            QStringLiteral("TovkDatasource.SetDataMode : falsche Initialisierungsreihenfolge, zuerst muss die "
                           "Connection gesetzt werden ")
            + ComponentPathText(this));
    // There is no SQL Server query here: another connection leaves the data source without a data set.
    if (FConnection->isOracle()) {
        // Made without a parent, so freeing it stays with this data source through fMadeDataSet
        // and fOwnsDataset.
        auto *query = new TovkODACQuery;
        fMadeDataSet = query;
        query->fUpdUser = gloText(QStringLiteral("GloUserSID"));
        setDataSet(query);
    }
    FConnection->AttachDataSet(DataSet());
    // Without an Oracle connection no data set is attached at this point and the call raises, so
    // Init and the mode switch run only on a query that has its connection.
    IovkDirectDataset *direct = directDataset("SetDataMode", " : ");
    direct->Init();
    direct->SetDataMode(Value);
}

TovkClientDataSet *TovkDatasource::clientDataSet() const
{
    return fDataMode == dm_Default ? qobject_cast<TovkClientDataSet *>(DataSet()) : nullptr;
}

void TovkDatasource::setSQL(const QString &Value)
{
    // An unchanged text leaves an open data set and its count alone. After a change of the SQL
    // filters the same text must go through again, because the filters are written into the parsed
    // statement.
    if (Value == FMainSQL && !bSQLFilterDirty)
        return;
    FMainSQL = Value;
    iRecordCount = -1;
    if (DataSet())
        DataSet()->Close();
    // With parsing off the text is sent unchanged; countRows relies on this for a statement that
    // is already preprocessed.
    FParsedSQL = FParseSQL ? preprocessed(Value) : Value;
    const bool readWrite = fDataMode == dm_UniDir_RW || fDataMode == dm_BiDir_RW;
    directDataset("setSQL")->SetSQL(FParsedSQL, readWrite);
}

QString TovkDatasource::preprocessed(const QString &SQL)
{
    // The portable names take the Oracle form whatever the connection.
    return preprocessStatement(FConnection, replacePortableNames(SQL, SqlDialectKind::Oracle));
}

QString TovkDatasource::preprocessStatement(TovkCustomConnection *Connection, const QString &SQL)
{
    QString statement = SQL;
    statement.replace(QLatin1Char('\t'), QLatin1Char(' '));
    sql_dialect_sections(Connection, statement);
    SQLStripComments(statement, true, false);
    // The filters go in before the macros and large objects are handled, so macros inside a filter
    // text are expanded as well.
    statement = PrepareInternSQL(statement);
    // Both hooks are optional; one that is not installed leaves the statement as it is.
    const DataRequestHooks &hooks = dataRequestHooks();
    if (hooks.expandMacros)
        statement = hooks.expandMacros(statement);
    if (hooks.convertLobs)
        statement = hooks.convertLobs(Connection, statement);
    return statement;
}

int TovkDatasource::open()
{
    if (!DataSet())
        return 0;
    if (fDataMode == dm_Default)
        DataSet()->Open();
    else
        fetch();
    // The filters are applied to open data, so this has to follow the opening. Its result is what
    // open returns: -1 when the data set refused the filters.
    return FilterSync();
}

void TovkDatasource::close()
{
    TDataSet *dataSet = DataSet();
    if (!dataSet) {
        IntWarning(QStringLiteral("TovkDatasource.close: Dataset ist nil"), this);
        return;
    }
    ResetDataset(dataSet, false);
    setLastSQL(QString());
    // With the main SQL forgotten, assigning the same statement after close is not taken for
    // unchanged by setSQL and reaches the query again.
    FMainSQL.clear();
    FParsedSQL.clear();
    dataSet->Close();
}

void TovkDatasource::fetch()
{
    directDataset("fetch")->fetch();
}

void TovkDatasource::Execute()
{
    directDataset("Execute")->Execute();
}

bool TovkDatasource::IsActive() const
{
    return DataSet() && DataSet()->Active();
}

int TovkDatasource::recordcount()
{
    if (!IsActive())
        return -1;
    // A forward-only query may report a negative count because it does not know its rows yet; only
    // then is the count query run. Otherwise the data set's own number is used.
    if (isForwardOnly(fDataMode) && DataSet()->RecordCount() < 0) {
        RefreshRecordCount(false);
        return iRecordCount;
    }
    return DataSet()->RecordCount();
}

void TovkDatasource::RefreshRecordCount(bool bForce)
{
    // -1 marks a count not yet taken, so repeated calls cost one query until setSQL, setParam or
    // setParamByName resets it.
    if (bForce || iRecordCount == -1) {
        // The count runs with the statement's bind values, else it counts the rows of null parameters.
        const auto *query = qobject_cast<TOraQuery *>(DataSet());
        iRecordCount = countRows(FConnection, FParsedSQL, query ? &query->Params : nullptr);
    }
}

int TovkDatasource::countRows(TovkCustomConnection *Connection, const QString &SQL, const TParams *Params)
{
    // The count runs on a data source of its own, so the caller's cursor does not move; the query
    // is freed when the counter goes out of scope.
    TovkDatasource counter;
    counter.setConnection(Connection);
    counter.SetDataMode(dm_UniDir_RO);
    // SQL has been preprocessed by the caller; it must not pass through macros and filters a
    // second time.
    counter.setbParseSQL(false);
    counter.setSQL(sql_count_statement(SQL));
    // A null Params skips the loop. The values go in after setSQL, since they belong to the
    // placeholders of that statement, and before open, which runs it.
    for (int i = 0; Params && i < Params->Count(); ++i)
        counter.setParamByName(Params->Items(i).Name, Params->Items(i).Value(), Params->Items(i).DataType);
    counter.open();
    // FindField is used so that a missing column gives 0 through the test below.
    const TField *field = counter.DataSet()->FindField(QStringLiteral("Anzahl"));
    return field && !counter.DataSet()->IsEmpty() ? field->AsInteger() : 0;
}

int TovkDatasource::changeCount()
{
    if (TovkClientDataSet *cds = clientDataSet()) {
        // ChangeCount is read after the post, so that a row still being edited is included.
        if (cds->State() == TDataSetState::dsEdit || cds->State() == TDataSetState::dsInsert)
            cds->Post();
        return cds->ChangeCount();
    }
    // For queries the result only tells whether something is pending: 1 with cached updates
    // waiting, however many there are, else 0.
    if (auto *query = qobject_cast<TovkODACQuery *>(DataSet()); query && query->CachedUpdates)
        return query->UpdatesPending() ? 1 : 0;
    const TDataSetState state = DataSet() ? DataSet()->State() : TDataSetState::dsInactive;
    return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert || state == TDataSetState::dsSetKey ? 1
                                                                                                                  : 0;
}

void TovkDatasource::detachscroll()
{
    if (TovkClientDataSet *cds = clientDataSet())
        cds->detachscroll();
}

void TovkDatasource::attachscroll()
{
    if (TovkClientDataSet *cds = clientDataSet())
        cds->attachscroll();
}

void TovkDatasource::setParam(int iIndex, const QVariant &vValue)
{
    directDataset("setParam")->setParam(iIndex, vValue);
    // Another bind value can select other rows, so the kept count no longer holds.
    iRecordCount = -1;
}

void TovkDatasource::setParamByName(const QString &sParam, const QVariant &vValue, TFieldType fieldType)
{
    directDataset("setParamByName")->setParamByName(sParam, vValue, fieldType);
    iRecordCount = -1;
}

TParam *TovkDatasource::FindParam(const QString &sName)
{
    // Writing through the returned TParam does not reset the kept count; setParamByName does.
    return directDataset("FindParam", " : ")->FindParam(sName);
}

void TovkDatasource::WriteLob(const QString &sName, QIODevice *Stream, TovkLobMode LobMode)
{
    directDataset("WriteLob")->WriteLob(sName, QString(), Stream, LobMode);
}

void TovkDatasource::WriteLob(const QString &sName, const QString &Text, TovkLobMode LobMode)
{
    directDataset("WriteLob")->WriteLob(sName, Text, nullptr, LobMode);
}

void TovkDatasource::setDatasetOption(const QString &sOption, const QString &sValue)
{
    // Called only for its check: a data set without the direct interface raises here, before the
    // option name is looked at.
    directDataset("setDatasetOption");
    const QString option = sOption.trimmed();
    if (option.compare(QLatin1String("CursorLocation"), Qt::CaseInsensitive) == 0) {
        // Only an ADO query has a cursor location; there is none here.
        if (FConnection && FConnection->isADO() && sValue != QLatin1String("UseServer")
            && sValue != QLatin1String("UseClient"))
            IntWarning(QStringLiteral("ungueltiger Wert fuer Parameter '") + sOption + QStringLiteral("' : '") + sValue
                    + u'\'',
                this);
        return;
    }
    if (option.compare(QLatin1String("QueyRecCount"), Qt::CaseInsensitive) != 0) {
        IntWarning(QStringLiteral("ungueltiger Parameter '") + sOption + u'\'', this);
        return;
    }
    bool value = false;
    // Accepted are true, false and integers; a text such as "yes" raises and leaves the query's
    // switch unchanged.
    if (!booleanText(sValue, value))
        throw Exception(QStringLiteral("TovkDatasource.setDatasetOption: ungueltiger boolscher Wert: ") + sValue);
    auto *query = qobject_cast<TovkODACQuery *>(DataSet());
    if (!query)
        throw Exception(QStringLiteral("TovkDatasource.setDatasetOption: ungueltige Dataset-Klasse (kein ODAC-Query): ")
            + QString::fromLatin1(DataSet()->metaObject()->className()) + u' ' + ComponentPathText(this) + u' '
            + ComponentPathText(DataSet()));
    query->QueryRecCount = value;
}

void TovkDatasource::clearParams()
{
    TovkClientDataSet *cds = clientDataSet();
    // Raises in a direct mode, whereas addParam quietly does nothing there.
    if (!cds)
        throw Exception(QStringLiteral("TovkDatasource.clearParams: nur fuer ClientDataset implementiert ")
            + ComponentPathText(this));
    cds->Params.Clear();
}

void TovkDatasource::addParam(const QString &sName, TFieldType ft, bool bClear)
{
    TovkClientDataSet *cds = clientDataSet();
    if (!cds || sName.trimmed().isEmpty())
        return;
    const QString name = sName.trimmed().toUpper();
    // A lone parameter of this name stays with its value and type, even with bClear or another ft.
    // The test compares with the upper-cased name: after addParam("main_id") the parameter is
    // MAIN_ID, and the same call again changes nothing.
    if (cds->Params.Count() == 1 && cds->Params[0].Name == name)
        return;
    if (bClear)
        cds->Params.Clear();
    cds->Params.CreateParam(ft, name);
}

QString TovkDatasource::LastSQL() const
{
    // Decided by the class of the attached data set, not by the mode; the same holds for the other
    // accessors of its SQL texts.
    const auto *cds = qobject_cast<TovkClientDataSet *>(DataSet());
    return cds ? cds->LastSQL : QString();
}

void TovkDatasource::setLastSQL(const QString &Value)
{
    if (auto *cds = qobject_cast<TovkClientDataSet *>(DataSet()))
        cds->LastSQL = Value;
}

QString TovkDatasource::InternLastSQL() const
{
    if (const auto *cds = qobject_cast<TovkClientDataSet *>(DataSet()))
        return cds->InternLastSQL;
    if (!DataSet())
        return QString();
    // A direct query keeps no such text itself, so the statement last handed to it by setSQL
    // stands in.
    if (fDataMode != dm_Default && dynamic_cast<IovkDirectDataset *>(DataSet()))
        return FParsedSQL;
    throw Exception(QStringLiteral("GetInternLastSQL: unerwarete Dataset-Klasse: ") + ComponentPathText(DataSet()));
}

QString TovkDatasource::InternLastParam() const
{
    const auto *cds = qobject_cast<TovkClientDataSet *>(DataSet());
    return cds ? cds->InternLastParam : QString();
}

void TovkDatasource::setInternLastSQL(const QString &Value)
{
    if (auto *cds = qobject_cast<TovkClientDataSet *>(DataSet()))
        cds->InternLastSQL = Value;
}

void TovkDatasource::setInternLastParam(const QString &Value)
{
    if (auto *cds = qobject_cast<TovkClientDataSet *>(DataSet()))
        cds->InternLastParam = Value;
}

QString TovkDatasource::InternLastParamsSQLServer() const
{
    const auto *cds = qobject_cast<TovkClientDataSet *>(DataSet());
    return cds ? cds->InternLastParamsSQLServer : QString();
}

void TovkDatasource::setInternLastParamsSQLServer(const QString &Value)
{
    if (auto *cds = qobject_cast<TovkClientDataSet *>(DataSet()))
        cds->InternLastParamsSQLServer = Value;
}

bool TovkDatasource::CursorLocationUseServer() const
{
    const auto *cds = qobject_cast<TovkClientDataSet *>(DataSet());
    return cds && cds->CursorLocationUseServer;
}

void TovkDatasource::setCursorLocationUseServer(bool Value)
{
    if (auto *cds = qobject_cast<TovkClientDataSet *>(DataSet()))
        cds->CursorLocationUseServer = Value;
}

QString TovkDatasource::lastWhere() const
{
    QString where;
    sql_clause(LastSQL(), QStringLiteral("where"), true, true, where);
    return where;
}

QString TovkDatasource::TableName() const
{
    if (!FTableName.isEmpty())
        return FTableName;
    // The parsed name is not stored in FTableName, so it follows the statement; only a name given
    // by setTableName stays fixed.
    QString table;
    if (const auto *cds = qobject_cast<TovkClientDataSet *>(DataSet()))
        sql_table_name(cds->CommandText(), 1, false, table);
    else if (!FMainSQL.trimmed().isEmpty())
        sql_table_name(FMainSQL, 1, false, table);
    return table;
}

QString TovkDatasource::ovkKeyField()
{
    const QString table = TableName();
    // Unlike the table name, the key field is kept once found, also when the table changes later.
    // Setting it to an empty text makes the next call look it up again.
    if (fovkKeyField.isEmpty() && !table.isEmpty())
        fovkKeyField = GetTableKeyColumn(table);
    if (fovkKeyField.trimmed().isEmpty())
        IntWarning(QStringLiteral("GetovkKeyField : KeyField nicht ermittelbar : TableName : '") + table + u'\'', this);
    return fovkKeyField;
}

void TovkDatasource::setDataset(TovkDatasource *dsNew)
{
    // A direct lender must be open, because only its data set and texts are taken over and nothing
    // is fetched here.
    if (dsNew->fDataMode != dm_Default && !dsNew->IsActive())
        throw Exception(
            QStringLiteral("TovkDatasource.setDataset: Umhaengen einer nicht offenen Datenmenge nicht erlaubt"));
    // Only the first borrowing remembers the own data set. When B is borrowed and then C without a
    // reset between them, resetDataset still returns to the own one, not to B.
    if (!fOldRemembered) {
        fOldDataset = DataSet();
        fOldDataMode = fDataMode;
        fOldRemembered = true;
    }
    setDataSet(dsNew->DataSet());
    setLastSQL(dsNew->LastSQL());
    // A lender in the default mode keeps its statement in the client data set itself, so there is
    // nothing more to take over.
    if (dsNew->fDataMode == dm_Default)
        return;
    fDataMode = dsNew->fDataMode;
    FMainSQL = dsNew->FMainSQL;
    FParsedSQL = dsNew->FParsedSQL;
    FParseSQL = dsNew->FParseSQL;
    // With the parsed statement and the count taken over, recordcount answers for the borrowed
    // rows.
    iRecordCount = dsNew->iRecordCount;
}

void TovkDatasource::resetDataset()
{
    // With nothing borrowed this detaches the own data set without deleting it; one made here
    // without a parent is still freed through fMadeDataSet.
    setDataSet(fOldRemembered ? fOldDataset : nullptr);
    if (!fOldRemembered)
        setLastSQL(QString());
    else
        fDataMode = fOldDataMode;
    fOldDataset = nullptr;
    // Cleared so that the next setDataset remembers the own data set anew and the destructor
    // deletes the attached one.
    fOldRemembered = false;
}
