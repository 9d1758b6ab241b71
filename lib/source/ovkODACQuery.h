#pragma once

// The direct query on our database: the Oracle access pack's query behind IovkDirectDataset, with the data modes
// of a data source and the stamps of inserted and posted records.

#include "lib/source/ovkDirectDataset.h"
#include "platform/odac/OraQuery.h"

class TovkODACQuery : public TOraQuery, public InterfacedObject<IovkDirectDataset> {
    Q_OBJECT
public:
    explicit TovkODACQuery(QObject *Owner = nullptr);

    // Stamp INS_DATE and INS_USER of inserted records and UPD_DATE and UPD_USER of posted ones.
    bool fSetInsUserAndDate = false;
    bool fSetUpdUserAndDate = false;
    // The user key written into the stamps.
    QString fUpdUser;

    void Init() override;
    void SetDataMode(TovkDataMode _DataMode) override;
    // With _bReadWrite the first table of the statement (without schema) is written, found by its key column.
    void SetSQL(const QString &_sSQL, bool _bReadWrite) override;
    void setParam(int _iIndex, const QVariant &_vValue) override;
    void setParamByName(const QString &_sParam, const QVariant &_vValue, TFieldType fieldType) override;
    TParam *FindParam(const QString &_sName) override;
    void WriteLob(const QString &_sName, const QString &_sDataStr, QIODevice *_stData, TovkLobMode _LobMode) override;
    void fetch() override;
    void Execute() override;
    void setIndex(const QString &sIndexFields) override;
    QString getIndex() override;
    // Locates the record whose index fields equal the values; values of other kinds than numbers, Booleans,
    // characters and texts are refused.
    bool findKey(const QVariantList &values) override;
    void Debug() override;

protected:
    void DoBeforePost() override;

private:
    void prepareOnce();
    void stampRecord();
};
