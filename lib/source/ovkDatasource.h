#pragma once

// The framework's data source: a client data set filled by the data requests (default mode) or a direct query that
// it hands a preprocessed statement (the other modes). Set up in this order: connection, data mode, main SQL and
// parameters, open. The filter stack, the sequence numbers, the standard fields and the record helpers build on
// this class.

#include "lib/source/DatasourceRoutines.h"
#include "lib/source/StandardFieldParams.h"
#include "lib/source/ovkDirectDataset.h"
#include "lib/source/ovkFilterItem.h"
#include "lib/source/ovkTreeModes.h"
#include "platform/core/DateTimeValue.h"
#include "platform/core/Exception.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/DbTypes.h"

#include <QList>
#include <QPointer>
#include <QScopeGuard>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QIODevice;
class TCustomIniFile;
class TovkClientDataSet;
class TovkCustomConnection;
class TField;
class TParam;
class TParams;

// A data set that cannot be put into edit or insert state.
TAVEK_EXCEPTION_CLASS(EovkDSStateException, Exception)

// One access-level filter row that a data source keeps for its users.
struct TALFilter {
    QString table_name;
    QString field_name;
    QString form_name;
    QString ctrl_name;
    QString filter;
    qint32 al = 0;
};
using TALFilterArray = QList<TALFilter>;

class TovkDatasource : public TDataSource {
    Q_OBJECT
public:
    explicit TovkDatasource(QObject *Owner = nullptr);
    ~TovkDatasource() override;

    // The connection; a client data set takes it as its remote server, its Unicode switch and, when given, the
    // provider name.
    void setConnection(TovkCustomConnection *Connection, const QString &Provider = QString());
    // The client data set's remote server, else the connection set.
    TovkCustomConnection *getConnection() const;

    TovkDataMode DataMode() const { return fDataMode; }
    // Replaces the data set (whoever made it) by a new one of the mode: a client data set in the default mode, a
    // direct query of the connection in the others, which therefore needs the connection first. The same mode
    // with a data set attached changes nothing. A borrowed data set is given back first, never freed.
    void SetDataMode(TovkDataMode Value);

    // The client data set of the default mode, nullptr otherwise.
    TovkClientDataSet *clientDataSet() const;

    // The statement of a direct mode. A new text closes the data set, forgets the count and preprocesses the
    // text (portable names, tabs, dialect sections, comments, PrepareInternSQL, macros, large objects) unless
    // bParseSQL is off; the direct query gets the result.
    QString MainSQL() const { return FMainSQL; }
    void setSQL(const QString &Value);
    QString ParsedSQL() const { return FParsedSQL; }
    bool bParseSQL() const { return FParseSQL; }
    void setbParseSQL(bool Value) { FParseSQL = Value; }

    // The statement with the system filters, the SQL filters in effect and the SQLParams values put in.
    virtual QString PrepareInternSQL(const QString &MainSQLString);
    // A statement for the connection: tabs as blanks, dialect sections, comments stripped (hints kept),
    // PrepareInternSQL, macros and large objects. The data requests send it so too.
    QString preprocessStatement(TovkCustomConnection *Connection, const QString &SQL);
    // 0 without data set or when opened; a direct mode fetches.
    int open();
    // Resets and closes the data set and forgets the statements.
    void close();
    void fetch();
    void Execute();
    bool IsActive() const;

    // -1 while closed; a forward-only mode counts by one count query and keeps the number until the statement or a
    // parameter changes.
    int recordcount();
    void RefreshRecordCount(bool bForce);
    // The rows of an already preprocessed select, counted by one forward-only count query with the bind values of
    // Params; 0 when the count cannot be read.
    static int countRows(TovkCustomConnection *Connection, const QString &SQL, const TParams *Params);
    // A pending edit is posted first.
    int changeCount();
    void detachscroll();
    void attachscroll();

    // Pass-through to the direct query.
    void setParam(int iIndex, const QVariant &vValue);
    void setParamByName(const QString &sParam, const QVariant &vValue, TFieldType fieldType = TFieldType::ftUnknown);
    TParam *FindParam(const QString &sName);
    void WriteLob(const QString &sName, QIODevice *Stream, TovkLobMode LobMode);
    void WriteLob(const QString &sName, const QString &Text, TovkLobMode LobMode);
    // "QueyRecCount" (so spelled) and "CursorLocation", names without case.
    void setDatasetOption(const QString &sOption, const QString &sValue);

    // Parameters of the client data set (default mode).
    void clearParams();
    void addParam(const QString &sName, TFieldType ft, bool bClear);

    // The SQL texts of the client data set; empty or false with another data set.
    QString LastSQL() const;
    void setLastSQL(const QString &Value);
    // In a direct mode the parsed SQL.
    QString InternLastSQL() const;
    QString InternLastParam() const;

    // The where-clause of LastSQL.
    QString lastWhere() const;
    // The name set, else the first table of the client data set's command text or of the main SQL.
    QString TableName() const;
    void setTableName(const QString &Value) { FTableName = Value; }
    // The key field set, else the key column of the table, kept once found.
    QString ovkKeyField();
    void setovkKeyField(const QString &Value) { fovkKeyField = Value; }

    // Binds another data source's data set (a direct one must be open) until resetDataset.
    void setDataset(TovkDatasource *dsNew);
    void resetDataset();

    // --- field access and record helpers
    // Readers of the current row's fields; an unknown name raises the data set's exception.
    QVariant asVariant(const QString &sFieldName) const;
    int asInteger(const QString &sFieldName) const;
    double asFloat(const QString &sFieldName) const;
    TDateTime asDateTime(const QString &sFieldName) const;
    // The whole days of the date-time.
    TDateTime asDate(const QString &sFieldName) const;
    // An integer text of value 1, "J" or "Y".
    bool asBool(const QString &sFieldName) const;
    // Text fields of a data set other than a client data set read their line breaks as CR LF.
    QString asString(const QString &sFieldName) const;
    QString asStringTrim(const QString &sFieldName) const;
    QString asStringUpper(const QString &sFieldName) const;
    QString asStringLower(const QString &sFieldName) const;
    // Writers: without Force an unchanged value is not written and leaves the row as it is; otherwise the row goes
    // into edit state (edit, reason "edit <field> (<writer>)") and the value is written.
    void asVariant(const QString &sFieldName, const QVariant &Value, bool Force = false);
    void asInteger(const QString &sFieldName, int Value, bool Force = false);
    // Writes 1 or 0.
    void asBool(const QString &sFieldName, bool Value, bool Force = false);
    // Writes the text without its trailing blanks.
    void asString(const QString &sFieldName, const QString &Value, bool Force = false);
    void asFloat(const QString &sFieldName, double Value, bool Force = false);
    // 0 clears the field; the row goes into edit state even when it is null already.
    void asDate(const QString &sFieldName, TDateTime Value, bool Force = false);
    void asDateTime(const QString &sFieldName, TDateTime Value, bool Force = false);
    void ClearField(const QString &sFieldName, bool Force = false);
    // Not active, null or blank; IDFieldEmpty also "-1".
    bool FieldEmpty(const QString &sFieldName) const;
    bool IDFieldEmpty(const QString &sFieldName) const;
    // The field "id" is not blank.
    bool validRecord() const;
    bool isBlobEmpty(const QString &sFieldname) const;
    // Inserted rows: the value is not null; modified rows: old and current value differ.
    bool fieldChanged(const QString &sField) const;
    // Every field of the ";"-list (all fields for an empty list) is null; false when the list names no field.
    bool datafieldsNull(const QString &sFields) const;
    bool FieldsExists(const QString &sFields) const;
    TField *FindField(const QString &FieldName) const;
    bool clearBlob(const QString &sFieldname);
    // sDest gets the text of sSource when it is blank.
    bool copyIfEmpty(const QString &sDest, const QString &sSource);
    // The own field gets the source's field (sField2, else the same name) when the values differ.
    void copyField(const QString &sField1, TovkDatasource *dsSrc, const QString &sField2);
    void copyField(const QString &sField1, TovkDatasource *dsSrc);
    void copyFields(TovkDatasource *dsSrc, const QString &AFields);
    // The field in every row where it differs; the number of rows visited, the first row current afterwards.
    int fillfield(const QString &sField, const QVariant &uVal);
    int fillfieldStr(const QString &sField, const QString &sVal);
    // Every field of the ";"-list in every row; the record number is kept.
    bool asString2Rows(const QString &sField, const QString &sValue);
    bool asInteger2Rows(const QString &sField, int iValue);
    bool asDate2Rows(const QString &sField, TDateTime dValue);
    bool asDateTime2Rows(const QString &sField, TDateTime dtValue);

    // Nothing in edit or insert state; raises EovkDSStateException when the data set cannot edit the row.
    void edit(const QString &sReason = QString());
    // Insert before the current row or append; raises EovkDSStateException when not active, read-only or failed.
    bool append(bool bInsert = false);
    void post();
    void cancel();
    // Client data set only: all changes not yet applied are discarded.
    void cancelUpdates();
    // Deletes the current row (after the user's consent with AskUser) when active, writable and not empty.
    void Delete(bool AskUser = false);
    // True when no row is left.
    bool deleteAll();
    bool emptyDataset();
    // Resets the data set and forgets the table name, without closing.
    void clear();
    bool hasRecord() const;
    bool readOnly() const;
    bool controlsDisabled() const;
    bool DataSourceBusy() const;

    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;
    int recno() const;
    void setRecno(int iRecno);
    void disableControls();
    void enableControls();
    void saveRecno();
    void resetRecno();

    // False when inactive; the data set's exceptions are shown and give false.
    bool locate(const QString &sFields, const QVariant &KeyValues, TLocateOptions Options = {});
    bool LocateField(const QString &sField, const QVariant &uVal);
    // One value or a QVariantList on the current index.
    bool findkey(const QVariant &KeyValue);
    // The ID stack: saveID pushes the field and its text, resetID locates the row of the last one pushed.
    void saveID(const QString &sIDFieldName);
    bool resetID();
    // The greatest (smallest) of iStart and the field's integer values; iStart when inactive or unfit.
    int getMax(const QString &sField, int iStart);
    int getMin(const QString &sField, int iStart);

    // The index of a client data set or a direct query, remembered by setIndex and restored by resetIndex.
    void setIndex(const QString &sIndexFields, bool bEnableReset = false);
    void resetIndex();
    void setIndexFields(TDataSet *data, const QString &s);
    // An index "stdIndex..." over the field; deleteIndex removes only such an index.
    void createIndex(const QString &sField, bool bDesc = false);
    void deleteIndex();

    // Row copies: the current row (or every row) into the destination data set, which is not posted.
    bool CopyRecord(TDataSet *dsDest, bool withAppend = true, const QString &sNoCopyFields = QString());
    bool copyRecordAll(TDataSet *dsDest);
    // Every row into another data source (posted); with DoAppendovk as stamped new rows without the system
    // columns, with bRecalcTVOwn the tree owners pointing at the new keys. True when all rows arrived.
    bool CopyAll(TovkDatasource *dsDest, bool EmptyDsDest, bool DoAppendovk, bool bRecalcTVOwn);
    bool copyRecordAllOvk(TovkDatasource *dsDest, bool EmptyDsDest);
    // The system columns that a stamped new row gets anew, which a copy into such a row therefore leaves out.
    static QString StampedColumns();
    // Work arrays of CopyAll.
    QStringList ClipCutFields;
    QVariantList ClipCutValues;
    // Key field of tree rows.
    QString sTreeKeyField = QStringLiteral("SID");

    // --- standard fields, new-row stamping and soft deletion
    TovkStandardFieldParams *ovkStandardFieldParams() { return &FStandardFieldParams; }
    const TovkStandardFieldParams *ovkStandardFieldParams() const { return &FStandardFieldParams; }
    TovkMainTableParams *ovkMainTableParams() { return &fovkMainTableParams; }
    // Appends (or inserts) a row and stamps it.
    virtual bool appendOvk(bool bInsert = false);
    // Stamps the current new row: key, SID, client, areas, creator, creation time, live state, main-table key.
    bool appendOvkFields();
    // A stamped copy of the current row.
    bool duplicateOvk();
    // Soft deletion: DELETED -2 (or -1) with the deleting user and time; a row inserted since the last apply is
    // deleted for real (true), as is a row of a table without DELETED (false).
    bool SetDeleted();
    bool SetInactive();
    // Every row once, also when flagging moves it in the order or out of the view; bNext is kept for callers.
    // Always false.
    bool SetDeletedAll(bool bNext = false);
    bool SetInactiveAll(bool bNext = false);
    bool setSystemfieldsNotVisible();
    // Active from dGueltig_von (0: today) to the open end, or inactive since yesterday.
    void setGueltig(bool bAktiv, TDateTime dGueltig_von);
    // MD5 of the row's texts, the column "checksum" standing for itself by a fixed text.
    QString getChecksum() const;
    void setChecksum();
    bool checkChecksum() const;
    bool ownRecord() const;
    bool ownMandant() const;
    // Access level of the current row, -1 for none.
    int alFbZb(const QString &sD0101_ID, const QString &sDefaultFB, bool bCheckZB, bool bCheckFB);
    int alRecord();
    bool alCanShow();
    bool alCanEdit();
    // Who made and changed the row and when, then its area texts.
    QString recordInfo();

    // --- refresh, debugging, access-level settings and further SQL texts
    // Default mode: runs the last data request again and keeps the record number.
    void refresh();
    // Direct modes: the main SQL restricted to the row of :MAIN_ID becomes the query's refresh statement.
    void MakeRefreshSQL();
    // Direct modes: the query reads its current row again through the refresh statement.
    void refreshRecord();
    // The data source and its data set to the debug monitor.
    virtual void Debug();
    QString getALTable() const { return FALTable; }
    void setALTable(const QString &Value) { FALTable = Value; }
    QString getALFilter0() const { return FALFilter0; }
    void setALFilter0(const QString &Value) { FALFilter0 = Value; }
    void delALFilter() { FALFilter.clear(); }
    // A row read by name from the current record of ds.
    void addALFilter(TovkDatasource *ds);
    const TALFilterArray &ALFilter() const { return FALFilter; }
    void setInternLastSQL(const QString &Value);
    void setInternLastParam(const QString &Value);
    QString InternLastParamsSQLServer() const;
    void setInternLastParamsSQLServer(const QString &Value);
    bool CursorLocationUseServer() const;
    void setCursorLocationUseServer(bool Value);
    // name=value pairs put into the SQL after the filters.
    QStringList SQLParams;
    // Only stored; protocol entries of the data source's files name it.
    QString ObjektCode() const { return FObjektCode; }
    void setObjektCode(const QString &Value) { FObjektCode = Value; }

    // Nesting of BeginRaiseFilterException: while above 0, failed requests raise.
    int iRaiseFilterException = 0;

protected:
    // An SQL filter changed: the next assignment of the same main SQL preprocesses again.
    bool bSQLFilterDirty = false;

private:
    // The direct query's interface; raises for a data set without it, naming the operation.
    IovkDirectDataset *directDataset(const char *Operation, const char *Separator = ": ") const;
    void makeDirectQuery(TovkDataMode Value);
    QString preprocessed(const QString &SQL);

    // The own data set and its mode while another data source's data set is borrowed.
    TDataSet *fOldDataset = nullptr;
    TovkDataMode fOldDataMode = dm_Default;
    bool fOldRemembered = false;
    bool fOwnsDataset = false;
    // The data set it made last without an owner to free it, even after another was attached in its place.
    QPointer<TDataSet> fMadeDataSet;
    void freeMadeDataSet();
    QString FTableName;
    QString fovkKeyField;
    TovkDataMode fDataMode = dm_Default;
    QString FMainSQL;
    QString FParsedSQL;
    bool FParseSQL = true;
    QPointer<TovkCustomConnection> FConnection;
    int iRecordCount = -1;

    // filter stack
public:
    // Adds an active item unless the text is blank or an unstacked item has it already; with bDoFilterSync the
    // data-set filters are applied and the change event fires. 0, or -1 after a reported exception.
    // bKeepFilterString has no effect.
    int AddFilter(const QString &sFilterstring, bool bDoFilterSync = true, const QString &sBezeichnung = QString(),
        bool bIsSQLFilter = false, TFilterOrigin FilterOrigin = fo_programmed, const QString &sSuchText = QString(),
        const QString &sFieldName = QString(), const QStringList *slSuchFelder = nullptr,
        const QStringList *slSuchTexte = nullptr, const QString &sID = QString(), int iGroupNr = 0,
        const QString &sMenuTitle = QString(), const QString &sMenuHint = QString(), bool bKeepFilterString = false);
    // The first item with the text; -1 only for a missing text with bWarnNotFound.
    int DelFilter(const QString &sFilterstring, bool bWarnNotFound = true);
    int setFilterActive(const QString &sFilterstring, bool bActive);
    // Pushes the data-set filters one level down and puts sFilter on top; with bMasterOFF a client data set
    // loses its master source until resetFilter. False when the data set refused the filter.
    bool setFilter(const QString &sFilter, bool bMasterOFF = false, bool bKeepFilterString = false);
    // Drops the top level and brings the one below back.
    void resetFilter();
    int ClearFilter(bool bDoFilterSync = true);
    // The empty set clears every origin.
    int ClearFilterOfOrigin(TFilterOriginSet FilterTypes, bool bDoFilterSync = true);
    int ClearFilterOfType(bool IsSQLFilter, bool bDoFilterSync = true);
    int DelFilterByID(const QString &sID, bool bDoFilterSync = true);
    // The texts (labels) of the items in effect of those origins, each followed by Separator, trailing
    // separators dropped.
    QString getFilterOfOrigin(TFilterOriginSet FilterTypes, const QString &Separator) const;
    QString getFilterBezOfOrigin(TFilterOriginSet FilterTypes, const QString &Separator) const;
    // Appends text and item; the items stay owned by the data source.
    void GetFilterItems(
        TovkStringList *slFilterList, TFilterOriginSet FilterTypes, bool bStack_0, bool bActive_True) const;
    bool UserFiltered() const;
    QString getUserFilter() const;
    // The condition on DELETED for the switches ShowInactive and ShowDeleted; empty when both are on.
    QString getDeleteFilter(const QString &sAlias) const;
    // Applies the data-set filters in effect and the deleted-rows condition to the open data set; 0, or -1 when
    // the data set refused them (raised instead inside BeginRaiseFilterException).
    virtual int FilterSync();
    void BeginRaiseFilterException() { ++iRaiseFilterException; }
    void EndRaiseFilterException() { --iRaiseFilterException; }
    // Sections "Global" and "Item_<i>"; reading replaces every item.
    int readFilterFromIni(const TCustomIniFile &Ini);
    int writeFilterToIni(TCustomIniFile &Ini);
    bool writeFilterToString(QString &sFilter);
    bool readFilterFromString(const QString &sFilter);
    TovkFilterChangeEvent ovkFilterChangeEvent() const { return fovkFilterChangeEvent; }
    void setovkFilterChangeEvent(const TovkFilterChangeEvent &Value) { fovkFilterChangeEvent = Value; }

    // Data-set filters compare without case.
    bool FilterCaseInsensitive = true;

private:
    void addSystemFilters(const QString &SQL, const QString &Alias);
    void deleteFilterItems(const std::function<bool(const TovkFilterItem &)> &Drop);
    void filterChanged(const QString &Filter, TovkFilterAction Action);
    QString dataSetFilterText() const;
    void refreshFilterDeleted();

    // Master source of a client data set, kept by setFilter for resetFilter.
    QPointer<TDataSource> dsOldMasterSource;
    // The deleted-rows condition the data-set filter carries.
    QString FilterDeleted;
    TovkFilterItemList FilterList;
    TovkFilterChangeEvent fovkFilterChangeEvent;

    // sequence numbers and tree rows
public:
    // The switches Enabled, HasFieldLfdNr and LfdNrActive, an open client data set with the column
    // FieldNameLfdNr. The parameters have no effect.
    bool isLfdnNrActive(bool bMessage = false, const QString &sMessage = QString());
    // The column is sLfdnr, else FieldNameLfdNr; client data sets only. The new row stays unposted.
    void insertLfdnr(const QString &sLfdnr = QString());
    void appendLfdnr(const QString &sLfdnr = QString());
    // Numbers the rows 1 to n in their order by the column.
    void refreshLfdnr(const QString &sLfdnr = QString());
    // Swaps the number of the current row with the row at the target place; 0, or -1 to -6.
    int moveLfdnrBy(TovkMoveLfdnrMode mlmMode);
    // The row SrcKey takes the number of DestKey, the rows between shift by one; bMoveUp when DestKey lies
    // before SrcKey. 0, or -2 to -4.
    int MoveFromTo(const QString &KeyField, const QVariant &SrcKey, const QVariant &DestKey, bool bMoveUp);
    // Numbers the rows from the one numbered StartIdx (else from the first) on consecutively; leaves the data
    // source ordered by the column. 0, or -1 to -3.
    int ReorgLfdNr(int StartIdx);
    // A new row as child, sibling or root of the current one, posted; also into EditDS when that is another.
    void appendovkTree(TovkTreeAppendMode AppendMode, TovkCodeType CodeType = tcd_Normal);
    // The same position and code, but the row goes only into EditDS.
    void appendovkTreeEdit(TovkTreeAppendMode AppendMode, TovkCodeType CodeType = tcd_Normal);
    // The highest TV_POS below the owner on the level, plus 1.
    int FindMaxTVPos(int Level, const QVariant &TVOwn);
    // The key of the nearest ancestor whose FieldName is FieldValue, -2 for none.
    int GetTreeAncestorSID(const QString &FieldName, const QVariant &FieldValue, bool AcceptSelf);
    bool GotoTreeAncestor(const QString &FieldName, const QVariant &FieldValue, bool AcceptSelf);
    // The parent of the current row has the value.
    bool IsTreeOwner(const QString &FieldName, const QVariant &FieldValue);
    QVariant GetTreeAncestorField(const QString &FieldName, const QVariant &FieldValue, const QString &GetFieldName,
        const QVariant &DefaultFieldValue, bool AcceptSelf);
    // sField of the top owner (level 1) of the current row, found through TV_OWN and ID.
    QString GetMainOwnerField(const QString &sField);
    // By TV_IMG: selectable above 0, folder 0, entry 1, group entry 6.
    bool isSelectable() const;
    bool isFolder() const;
    bool isEntry() const;
    bool isGroupEntry() const;
    bool setFolder();
    bool setEntry();
    bool setGroupEntry();

    // The second data source that receives new tree rows; the data source itself when not set.
    QPointer<TovkDatasource> EditDS;

private:
    int InternGetTreeAncestorSID(
        const QString &FieldName, const QVariant &FieldValue, bool AcceptSelf, bool Goto, bool OwnerOnly);
    QString lfdnrColumn(const char *Operation, const QString &sLfdnr);
    // TV_IMG when the data set has it and it holds a value.
    TField *tvImgField() const;
    bool setTvImg(int Value);

    // The data source that receives a new tree row: always the data source itself.
    TovkDatasource *OwnDS = nullptr;

    // field access and record helpers
    TField *fieldByName(const QString &sFieldName) const;
    template <class Unchanged, class Write>
    void writeField(const QString &sFieldName, const char *Operation, bool Force, Unchanged unchanged, Write write);
    void writeDateTime(const QString &sFieldName, const char *Operation, TDateTime Value, bool Force);
    template <class Differs, class Write> int fillEveryRow(const QString &sField, Differs differs, Write write);
    template <class Write> bool writeInEveryRow(const QString &sFields, Write write);
    // Controls disabled and the record number kept until the guard goes.
    using PositionGuard = QScopeGuard<std::function<void()>>;
    PositionGuard positionKept();
    int extremeOf(const QString &sField, int iStart, const char *Operation, bool Max);
    QString sOldIndexFields;
    QString sOldIndexName;
    QStringList sIDStackFieldNames;
    QStringList sIDStackValues;
    int iIDStackCount = 0;
    int iLastRecno = 0;

    // standard fields, new-row stamping and soft deletion
    bool SetDelInactive(bool bDeleted);
    bool SetDelInactiveAll(bool bDeleted, bool bNext);
    QString lookupText(const QString &Table, const QString &KeyField, const QString &Key, const QString &ResultField);
    TovkStandardFieldParams FStandardFieldParams { this, [this] { FilterSync(); } };
    TovkMainTableParams fovkMainTableParams;
    // Draws new SID numbers; made on first need, a child of the data source.
    TovkClientDataSet *TempSIDcds = nullptr;

    // refresh, debugging, access-level settings, object code
    QString FALTable;
    TALFilterArray FALFilter;
    QString FALFilter0;
    QString FObjektCode;
};
