#pragma once

// The framework's data source: a client data set filled by the data requests (default mode) or a direct query that
// it hands a preprocessed statement (the other modes). Set up in this order: connection, data mode, main SQL and
// parameters, open. The filter stack, the sequence numbers, the standard fields and the record helpers build on
// this class.

#include "lib/data/ovkDirectDataset.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/DbTypes.h"

#include <QPointer>
#include <QString>

class QIODevice;
class TovkClientDataSet;
class TovkCustomConnection;
class TParam;
class TParams;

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
    // with a data set attached changes nothing.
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

    // The filters and SQL parameters of the data source put into a statement; here the statement as it is.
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

    // Nesting of BeginRaiseFilterException: while above 0, failed requests raise.
    int iRaiseFilterException = 0;

    // object code: only stored; protocol entries of the data source's files name it
    QString ObjektCode() const { return FObjektCode; }
    void setObjektCode(const QString &Value) { FObjektCode = Value; }

protected:
    // Applies the filters after opening; 0, or -1 when setting the filter failed.
    virtual int FilterSync() { return 0; }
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

    // object code
    QString FObjektCode;
};
