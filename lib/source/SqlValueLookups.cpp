#include "lib/source/SqlValueLookups.h"

#include "lib/foundation/qzvTextPos.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/Field.h"

#include <functional>
#include <memory>

namespace {

// Runs SQL on DataSource, or on a throw-away one of Connection, and hands the first row's data set to Read when
// rows were found.
void readFirstRow(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &SQL,
    const std::function<void(TDataSet *)> &Read)
{
    std::unique_ptr<TovkDatasource> own;
    if (!DataSource) {
        own = newThrowAwayDataSource(Connection);
        DataSource = own.get();
    }
    if (!data_request_found(DataSource, SQL, QString(), true))
        return;
    TDataSet *dataSet = DataSource->DataSet();
    dataSet->First();
    Read(dataSet);
}

// Hands the named field of the first row to Read when it is there and not null.
void readField(TovkCustomConnection *Connection, const QString &SQL, const QString &FieldName,
    const std::function<void(const TField *)> &Read)
{
    if (IsEmptyText(SQL) || IsEmptyText(FieldName))
        return;
    readFirstRow(Connection, nullptr, SQL, [&FieldName, &Read](TDataSet *DataSet) {
        const TField *field = DataSet->FindField(FieldName.trimmed());
        if (field && !field->IsNull())
            Read(field);
    });
}

} // namespace

void GetSqlValueEx(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &SQL, QVariant &Value,
    const QVariant &Default)
{
    Value = Default;
    if (IsEmptyText(SQL))
        return;
    readFirstRow(Connection, DataSource, SQL, [&Value](TDataSet *DataSet) {
        if (DataSet->FieldCount() > 0 && !DataSet->Fields(0)->IsNull())
            Value = DataSet->Fields(0)->Value();
    });
}

void GetSqlValue(TovkDatasource *DataSource, const QString &SQL, const QVariant &Default, QVariant &Value)
{
    GetSqlValueEx(DataSource ? DataSource->getConnection() : nullptr, DataSource, SQL, Value, Default);
}

void GetSqlFieldValueV(TovkCustomConnection *Connection, const QString &SQL, const QString &FieldName, QVariant &Value,
    const QVariant &Default)
{
    Value = Default;
    readField(Connection, SQL, FieldName, [&Value](const TField *Field) { Value = Field->Value(); });
}

void GetSqlFieldValue(TovkCustomConnection *Connection, const QString &SQL, const QString &FieldName, QString &Text)
{
    // The field's own text, so that dates and numbers read as the system writes them.
    Text.clear();
    readField(Connection, SQL, FieldName, [&Text](const TField *Field) { Text = Field->AsString(); });
}
