#pragma once

#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/DbTypes.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/RowSource.h"

#include <QList>
#include <QString>
#include <QVariant>

// What travels between a client data set and its provider, in process: rows at open, the change records at
// apply and the errors coming back. Values are in the stored forms of FieldValue.h; a null QVariant is NULL.

enum class TUpdateKind { ukModify, ukInsert, ukDelete };

enum class TReconcileAction { raSkip, raAbort, raMerge, raCorrect, raCancel, raRefresh };

// One column: how the provider describes it and how the change records carry it.
struct TPacketField {
    QString Name;
    TFieldType DataType = TFieldType::ftUnknown;
    int Size = 0;
    TProviderFlags ProviderFlags = TProviderFlags(TProviderFlag::pfInUpdate) | TProviderFlag::pfInWhere;
    bool ReadOnly = false;
    TFieldKind FieldKind = TFieldKind::fkData;
};
using TPacketFields = QList<TPacketField>;

// The rows a provider delivers, one value per packet field; rows of its result are shared, not copied.
struct TDataPacket {
    TPacketFields Fields;
    TRowSet Rows;
};

// One pending change. OldValues: as fetched or last applied (NULL for an insert). NewValues: the written
// values; an invalid QVariant is "unassigned" (not changed), QVariant::fromValue(nullptr) is a written NULL.
struct TChangeRecord {
    TUpdateKind UpdateKind = TUpdateKind::ukModify;
    QVariantList OldValues;
    QVariantList NewValues;
};

// The changes of a client data set in log order.
struct TDeltaPacket {
    TPacketFields Fields;
    QList<TChangeRecord> Changes;
};

// A change the provider could not apply.
struct TUpdateError {
    int Index = -1; // of the change in TDeltaPacket::Changes
    QString Message; // the database's message, unchanged
    int ErrorCode = 0;
    QString Context; // the statement that failed, when there was one
    QVariantList CurValues; // the row as it is now in the database; empty (or unassigned items) when not re-read
};

struct TApplyResult {
    int ErrorCount = 0;
    // Changes from 0 to ProcessedCount - 1 were tried; later ones (after MaxErrors was exceeded) were not.
    int ProcessedCount = 0;
    QList<TUpdateError> Errors; // in delta order
};

// The error handed to a reconcile handler: the database's message, its error code and a context text.
class EReconcileError : public EDatabaseError {
public:
    EReconcileError(const QString &message, int errorCode = 0, const QString &context = QString())
        : EDatabaseError(message)
        , m_errorCode(errorCode)
        , m_context(context)
    {
    }
    QString className() const override { return QStringLiteral("EReconcileError"); }
    bool inheritsFrom(const QString &name) const override
    {
        return name == QLatin1String("EReconcileError") || EDatabaseError::inheritsFrom(name);
    }
    int ErrorCode() const { return m_errorCode; }
    QString Context() const { return m_context; }

private:
    int m_errorCode;
    QString m_context;
};
