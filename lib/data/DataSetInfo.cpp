/*
 * Answers questions about a data set without changing it. The position text relies on the packet
 * rule to decide whether the count may be shown, and the data source check passes its data set on
 * to the field check. A null data set, data source or single field gives an empty text or false,
 * but the entries of a field list must not be null.
 */
#include "lib/data/DataSetInfo.h"

#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/LocalConnection.h"

namespace {

const QString kRecords = QStringLiteral(" Sätze");

} // namespace

bool recordCountIsFinal(int PacketRecords, int RecordCount, bool Eof)
{
    // Zero has to leave here, because the next line takes the remainder by the packet size.
    if (PacketRecords == 0)
        return false;
    // With packets of 50, 100 records may be followed by more until Eof is reached; 120 records
    // mean that the last packet came short, so the count is final.
    return PacketRecords < 0 || RecordCount % PacketRecords != 0 || Eof;
}

QString RecordPosText(const TDataSet *DataSet)
{
    if (!DataSet || !DataSet->Active())
        return QString();
    const int count = DataSet->RecordCount();
    const int recNo = DataSet->RecNo();
    if (recNo < 1)
        return QString::number(count) + kRecords;
    // Only a client data set fetches in packets; any other knows its count.
    const auto *client = qobject_cast<const TClientDataSet *>(DataSet);
    const bool final = !client || recordCountIsFinal(client->PacketRecords(), count, DataSet->Eof());
    return QString::number(recNo) + (final ? QLatin1Char('/') + QString::number(count) : QStringLiteral("/ ?"))
        + kRecords;
}

bool IsDateTypeField(const TField *Field)
{
    return Field && isDateTimeType(Field->DataType());
}

bool DatasetHasFields(const QString &FieldList, const TDataSet *Dataset)
{
    if (!Dataset)
        return false;
    QStringList names;
    strSplit(&names, FieldList, QStringLiteral(";"), true, true);
    for (const QString &name : std::as_const(names))
        if (IsEmptyText(name) || !Dataset->FindField(name))
            return false;
    return true;
}

bool DatasourceHasFields(const QString &FieldList, const TDataSource *Datasource)
{
    return Datasource && DatasetHasFields(FieldList, Datasource->DataSet());
}

QString FieldNamesText(const QList<TField *> &Fields)
{
    QStringList names;
    for (const TField *field : Fields)
        names << field->FieldName();
    return names.join(QLatin1Char(';'));
}
