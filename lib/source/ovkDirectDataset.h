#pragma once

// The direct query of a data source: the data set talks to the database itself instead of going through a client
// data set and the connection's provider. The data source, the lookup cache and the transport drive it through
// IovkDirectDataset without knowing the database.

#include "lib/foundation/InterfaceBase.h"
#include "platform/dataset/DbTypes.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

class QIODevice;
class TParam;

// The kind of data set a data source uses.
enum TovkDataMode {
    dm_Default, // client data set through the provider; not a direct query
    dm_UniDir_RO, // forward-only, read-only
    dm_UniDir_RW, // forward-only, writable
    dm_BiDir_RO, // scrollable, read-only
    dm_BiDir_RW, // scrollable, writable
    dm_BiDir_RW_Local, // scrollable, changes kept locally
};

// The kind of large object WriteLob writes.
enum TovkLobMode { bm_BLOB, bm_CLOB };

// Components owned by their data source: the reference counts do not free them.
class IovkDirectDataset : public IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{645692D9-D548-4825-A079-E1F1236587F1}");
    using Parent = IInterface;

    virtual void Init() = 0;
    virtual void SetDataMode(TovkDataMode _DataMode) = 0;
    virtual void SetSQL(const QString &_sSQL, bool _bReadWrite) = 0;
    virtual void setParam(int _iIndex, const QVariant &_vValue) = 0;
    // The unknown field type leaves the parameter's type as it was.
    virtual void setParamByName(const QString &_sParam, const QVariant &_vValue, TFieldType fieldType) = 0;
    virtual TParam *FindParam(const QString &_sName) = 0;
    // The large object comes from _stData when given, else from _sDataStr.
    virtual void WriteLob(const QString &_sName, const QString &_sDataStr, QIODevice *_stData, TovkLobMode _LobMode)
        = 0;
    // Opens the query, or runs it again when it is open.
    virtual void fetch() = 0;
    virtual void Execute() = 0;
    virtual void setIndex(const QString &sIndexFields) = 0;
    virtual QString getIndex() = 0;
    virtual bool findKey(const QVariantList &values) = 0;
    virtual void Debug() = 0;
};
