// The data source's row copies: one row or every row into another data set, and every row into another data
// source as new rows, optionally stamped and with their tree owners pointing at the new keys.
#include "lib/source/ovkDatasource.h"

#include "lib/data/DataSetGuards.h"
#include "lib/foundation/qzvMessages.h"

QString TovkDatasource::StampedColumns()
{
    return QStringLiteral("ID;SID;INS_USER;INS_DATE;UPD_USER;UPD_DATE;DEL_USER;DEL_DATE;DELETED");
}

bool TovkDatasource::CopyRecord(TDataSet *dsDest, bool withAppend, const QString &sNoCopyFields)
{
    return CopyRecordFields(DataSet(), dsDest, withAppend, sNoCopyFields, false);
}

bool TovkDatasource::copyRecordAll(TDataSet *dsDest)
{
    if (DataSet()->IsEmpty())
        return true;
    const int recNo = recno();
    bool copied = true;
    // The rows there at the start: a copy into the own data set would otherwise walk on into its new rows.
    visitEveryRowOnce(DataSet(), [&] { copied = CopyRecord(dsDest, true) && copied; });
    if (recNo > 0)
        setRecno(recNo);
    return copied;
}

bool TovkDatasource::CopyAll(TovkDatasource *dsDest, bool EmptyDsDest, bool DoAppendovk, bool bRecalcTVOwn)
{
    if (!IsActive() || !dsDest->IsActive())
        return false;
    if (EmptyDsDest)
        dsDest->emptyDataset();
    const int countBefore = dsDest->DataSet()->RecordCount();
    const int sourceCount = DataSet()->RecordCount();
    ClipCutFields.clear();
    ClipCutValues.clear();
    ClipCutFields.resize(DataSet()->FieldCount());
    ClipCutValues.resize(DataSet()->FieldCount());
    if (bRecalcTVOwn && !DoAppendovk) {
        IntWarning(
            QStringLiteral("Parameter bRecalcTVOwn darf nur in Verbindung mit DoAppendovk verwendet werden"), this);
        bRecalcTVOwn = false;
    }
    if (bRecalcTVOwn && !FindField(QStringLiteral("TV_OWN"))) {
        IntWarning(QStringLiteral(
                       "Parameter bRecalcTVOwn darf nur in einer Datenmenge mit dem Feld \"TV_OWN\" verwendet werden"),
            this);
        bRecalcTVOwn = false;
    }
    QStringList oldKeys;
    QStringList newKeys;
    {
        auto restore = positionKept();
        // The rows there at the start: a copy into the own data source would otherwise walk on into its new rows.
        visitEveryRowOnce(DataSet(), [&] {
            GetFieldValues(DataSet(), ClipCutFields, ClipCutValues, DoAppendovk ? StampedColumns() : QString());
            if (DoAppendovk)
                dsDest->appendOvk(false);
            else
                dsDest->append(false);
            SetFieldValues(dsDest->DataSet(), ClipCutFields, ClipCutValues);
            if (bRecalcTVOwn) {
                oldKeys << asString(sTreeKeyField);
                newKeys << dsDest->asString(sTreeKeyField);
            }
            dsDest->post();
        });
    }
    // In an order by TV_OWN a row moves when its owner changes.
    if (bRecalcTVOwn)
        visitEveryRowOnce(dsDest->DataSet(), [&] {
            const qsizetype at = oldKeys.indexOf(dsDest->asString(QStringLiteral("TV_OWN")));
            dsDest->asString(QStringLiteral("TV_OWN"), at >= 0 ? newKeys.at(at) : QStringLiteral("-1"));
        });
    return sourceCount == dsDest->DataSet()->RecordCount() - countBefore;
}

bool TovkDatasource::copyRecordAllOvk(TovkDatasource *dsDest, bool EmptyDsDest)
{
    return CopyAll(dsDest, EmptyDsDest, true, false);
}
