/*
 * Turns a key-values text into a select on one table, runs it and keeps one text per result field
 * under that text, so that a repeated lookup can be answered from memory. LoadKeyValue does the
 * reading and replaces what the key held before; entry only looks and never reads. Values are laid
 * out in the order FFieldList has at the time of the read, so a changed list needs a new load.
 * CheckParamNames decides whether later loads bind the key value or write it into the SQL, and has
 * to run again when the key fields change.
 */
#include "lib/cache/CacheKeyItem.h"

#include "lib/cache/CacheRead.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTokens.h"
#include "lib/source/BoundValues.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Params.h"

namespace {

QString valueKey(const QString &KeyValues)
{
    // Only the map key is folded: "ab1" and "AB1" share an entry, while the SQL gets the spelling
    // of the call that loads.
    return KeyValues.toCaseFolded();
}

bool isSidField(const QString &Field)
{
    // "PAT_SID" and "sid" match, "PRESID" does not and is bound as text.
    return Field.compare(QLatin1String("SID"), Qt::CaseInsensitive) == 0
        || Field.endsWith(QLatin1String("_SID"), Qt::CaseInsensitive);
}

} // namespace

TTableKeyItem::TTableKeyItem(
    TovkCustomConnection *Connection, const QString &ADebugInfo, const QString &TableName, const QString &KeyFields)
    : FTableName(TableName)
    , DebugInfo(ADebugInfo)
    , FDataSource(std::make_unique<TovkDatasource>())
{
    strSplit(&FKeyFieldList, KeyFields, QStringLiteral(";"), true, true);
    FDataSource->setConnection(Connection);
    FDataSource->SetDataMode(dm_Default);
    showEveryRow(*FDataSource, false);
    learnDeleted();
}

// Defined here because the header only declares TovkDatasource, which unique_ptr must see complete
// to delete.
TTableKeyItem::~TTableKeyItem() = default;

void TTableKeyItem::learnDeleted()
{
    if (m_deletedKnown)
        return;
    const std::optional<bool> deleted = tableHasDeletedColumn(FDataSource->getConnection(), FTableName);
    // No answer leaves m_deletedKnown false, so the next load asks again.
    if (!deleted)
        return;
    showEveryRow(*FDataSource, *deleted);
    m_deletedKnown = true;
}

bool TTableKeyItem::hasDeleted() const
{
    return FDataSource->ovkStandardFieldParams()->HasFieldDeleted();
}

TovkCacheResultList *TTableKeyItem::entry(const QString &KeyValues)
{
    const auto found = FValueList.find(valueKey(KeyValues));
    // The pointer survives later inserts, as map nodes do not move, but not a forget of the same
    // key.
    return found == FValueList.end() ? nullptr : &found->second;
}

void TTableKeyItem::forget(const QString &KeyValues)
{
    FValueList.erase(valueKey(KeyValues));
}

void TTableKeyItem::CheckParamNames()
{
    FDataSource->clearParams();
    if (FKeyFieldList.size() != 1)
        return;
    const QString field = FKeyFieldList.constFirst();
    if (isSidField(field))
        FDataSource->addParam(field, TFieldType::ftInteger, true);
    else
        FDataSource->addParam(QStringLiteral("ID"), TFieldType::ftWideString, true);
}

QString TTableKeyItem::statement(const QStringList &Values, QString &ParamValues) const
{
    const QString select = cacheSelect(FTableName, FKeyFieldList, hasDeleted(), FFieldList);
    TParams &params = FDataSource->clientDataSet()->Params;
    if (params.Count() == 0)
        return select + cacheKeyConditions(FKeyFieldList, Values);
    if (FKeyFieldList.size() != 1)
        throw EovkException(QStringLiteral("CacheManager.LoadKeyValue, KeyFieldList.Count inkonsistent : ")
            + FKeyFieldList.join(u';') + DebugInfo);
    // The value alone, unquoted and whole, a ";" inside it included.
    ParamValues = boundValues({ Values.constFirst() });
    // Key field "CODE" gives "CODE = :ID", "PAT_SID" gives "PAT_SID = :PAT_SID".
    return select + FKeyFieldList.constFirst() + QStringLiteral(" = :") + params[0].Name;
}

int TTableKeyItem::LoadKeyValue(const QString &KeyValues, TovkCacheNotUQErrMode Mode)
{
    try {
        return load(KeyValues, Mode);
    } catch (...) {
        // Otherwise the next lookup of these values would answer from memory as if nothing had been raised.
        forget(KeyValues);
        throw;
    }
}

int TTableKeyItem::load(const QString &KeyValues, TovkCacheNotUQErrMode Mode)
{
    QStringList values;
    if (!splitCacheKeyValues(KeyValues, FKeyFieldList, values, DebugInfo))
        return -1;
    // Must precede statement, whose select depends on hasDeleted.
    learnDeleted();
    QString paramValues;
    const QString sql = statement(values, paramValues);
    TovkCacheResultList result;
    int code = 0;
    try {
        code = readCacheRows(FDataSource.get(), sql, QStringLiteral("CacheMan - ") + FTableName, paramValues,
            hasDeleted(), [&](TDataSet *Rows, int Count) {
                result.iRecCount = Count;
                // Two rows in a mode that refuses the first store the count 2 and an empty text
                // per field, which keeps Values parallel to FFieldList.
                const bool take = Count == 1 || (Count > 1 && acceptsFirstRow(Mode));
                for (const QString &field : std::as_const(FFieldList))
                    result.Values << (take ? Rows->FieldByName(field)->AsString() : QString());
            });
    } catch (const Exception &) {
        throw EovkException(QStringLiteral("CacheManager.LoadKeyValue : SQL-Fehler ") + CRLF + DebugInfo + CRLF + sql);
    }
    if (code != 0) {
        IntWarning(QStringLiteral("CacheManager.LoadKeyValue, data_request failed : ") + QString::number(code) + CRLF
            + DebugInfo + CRLF + QStringLiteral("Sql: ") + sql);
        return -1;
    }
    const int count = result.iRecCount;
    // Stored before the report: after a warning or error message the entry stays, whereas the
    // exception below makes LoadKeyValue remove it.
    FValueList[valueKey(KeyValues)] = std::move(result);
    if (count > 1 && Mode != cnue_AcceptSilent && Mode != cnue_ErrorSilent) {
        const QString report = notUniqueReport(FTableName, FKeyFieldList, values, count);
        if (Mode == cnue_AcceptError)
            ShowError(report);
        else if (Mode == cnue_Exception)
            throw EovkException(report);
        else
            IntWarning(report);
    }
    return count;
}
