// Sequence numbers of a data source's rows: inserting, appending, renumbering, moving and reorganising.
#include "lib/source/ovkDatasource.h"

#include "lib/data/DataSetGuards.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/core/Exception.h"
#include "platform/dataset/Field.h"

#include <QList>
#include <QPair>

#include <climits>

namespace {

// Temporary numbers at the ends of the range never collide with the final ones while the rows are ordered by
// the column being rewritten.
constexpr int highestTemporary = INT_MAX;
constexpr int lowestTemporary = -INT_MAX;

void setNumber(TDataSet *DataSet, TField *Field, int Value)
{
    DataSet->Edit();
    Field->setAsInteger(Value);
    DataSet->Post();
}

// The greatest number in the rows shown; 0 without one.
int greatestNumber(const TDataSet *DataSet, const TField *Field)
{
    int greatest = 0;
    bool found = false;
    for (int row = 0; row < DataSet->viewCount(); ++row) {
        const QVariant value = DataSet->fieldValue(row, Field);
        if (value.isNull())
            continue;
        greatest = found ? qMax(greatest, value.toInt()) : value.toInt();
        found = true;
    }
    return greatest;
}

bool hasRows(const TDataSet *DataSet)
{
    return DataSet && DataSet->Active() && !DataSet->IsEmpty();
}

} // namespace

bool TovkDatasource::isLfdnNrActive(bool /*bMessage*/, const QString & /*sMessage*/)
{
    const TovkStandardFieldParams *params = ovkStandardFieldParams();
    return params->Enabled() && params->HasFieldLfdNr() && params->LfdNrActive() && IsActive()
        && DataSet()->FindField(params->FieldNameLfdNr()) && qobject_cast<TovkClientDataSet *>(DataSet());
}

QString TovkDatasource::lfdnrColumn(const char *Operation, const QString &sLfdnr)
{
    if (!clientDataSet())
        throw Exception(QStringLiteral("TovkDatasource.") + QLatin1String(Operation)
            + QStringLiteral(": nur fuer ClientDataset implementiert ") + ComponentPathText(this));
    const QString column = sLfdnr.trimmed().isEmpty() ? ovkStandardFieldParams()->FieldNameLfdNr() : sLfdnr;
    if (column.trimmed().isEmpty())
        IntWarning(QStringLiteral("TovkDatasource.") + QLatin1String(Operation)
                + QStringLiteral(" : kein Feldname fuer die LfdNr"),
            this);
    return column.trimmed();
}

void TovkDatasource::insertLfdnr(const QString &sLfdnr)
{
    const QString column = lfdnrColumn("insertLfdnr", sLfdnr);
    if (column.isEmpty())
        return;
    TDataSet *dataSet = DataSet();
    TField *field = dataSet->FieldByName(column);
    const int a = field->AsInteger();
    ControlsDisabled controls(dataSet);
    const TBookmark current = dataSet->GetBookmark();
    OrderKept order(dataSet, column);
    // Pass 1 moves the rows from a on to the top of the range, keeping their order. Rows between a and 0 (a
    // current number of 0 or below) move along, so that pass 1 ends only below a.
    int t = highestTemporary;
    for (dataSet->Last(); !dataSet->IsEmpty();) {
        if (field->IsNull() || field->AsInteger() < a)
            break;
        setNumber(dataSet, field, t--);
        if (dataSet->MoveBy(-1) == 0)
            break;
    }
    // Pass 2 gives them a + 1, a + 2, ... in that order.
    int counter = a;
    for (; !dataSet->Eof(); dataSet->Next())
        if (!field->IsNull() && field->AsInteger() >= a)
            setNumber(dataSet, field, ++counter);
    // An empty list has no current row to go back to: the new row is its first.
    if (!dataSet->IsEmpty())
        dataSet->GotoBookmark(current);
    appendOvk(true);
    field->setAsInteger(a);
}

void TovkDatasource::appendLfdnr(const QString &sLfdnr)
{
    const QString column = lfdnrColumn("appendLfdnr", sLfdnr);
    if (column.isEmpty())
        return;
    TDataSet *dataSet = DataSet();
    TField *field = dataSet->FieldByName(column);
    // The greatest number, whatever the order in force: the last row of another order may carry any number.
    const int n = greatestNumber(dataSet, field);
    dataSet->Last();
    appendOvk(false);
    field->setAsInteger(n + 1);
}

void TovkDatasource::refreshLfdnr(const QString &sLfdnr)
{
    const QString column = lfdnrColumn("refreshLfdnr", sLfdnr);
    if (column.isEmpty())
        return;
    TDataSet *dataSet = DataSet();
    TField *field = dataSet->FieldByName(column);
    ControlsDisabled controls(dataSet);
    // Rows in their physical order stay ordered by the column afterwards.
    const bool unordered = dataSet->IndexFieldNames().isEmpty() && dataSet->IndexName().isEmpty();
    OrderKept order(dataSet, column);
    if (unordered)
        order.keep();
    int t = lowestTemporary;
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
        setNumber(dataSet, field, t++);
    int number = dataSet->RecordCount();
    for (dataSet->Last(); !dataSet->IsEmpty();) {
        setNumber(dataSet, field, number--);
        if (dataSet->MoveBy(-1) == 0)
            break;
    }
}

int TovkDatasource::moveLfdnrBy(TovkMoveLfdnrMode mlmMode)
{
    TDataSet *dataSet = DataSet();
    if (!hasRows(dataSet)) {
        IntWarning(QStringLiteral("moveLfdnr : keine Daten"), this);
        return -1;
    }
    const QString keyField = ovkKeyField();
    if (keyField.trimmed().isEmpty()) {
        IntWarning(QStringLiteral("moveLfdnr : KeyField ist leer"), this);
        return -2;
    }
    if (!dataSet->FindField(keyField)) {
        IntWarning(
            QStringLiteral("moveLfdnr : das KeyField '") + keyField + QStringLiteral("' ist nicht in der Feldliste"),
            this);
        return -3;
    }
    const QString column = ovkStandardFieldParams()->FieldNameLfdNr();
    if (column.trimmed().isEmpty()) {
        IntWarning(QStringLiteral("moveLfdnr : FieldNameLfdNr ist leer"), this);
        return -4;
    }
    TField *field = dataSet->FindField(column);
    if (!field) {
        IntWarning(
            QStringLiteral("moveLfdnr : das Field '") + column + QStringLiteral("' ist nicht in der Feldliste"), this);
        return -5;
    }
    ControlsDisabled controls(dataSet);
    const QString key = dataSet->FieldByName(keyField)->AsString();
    const QString n = field->AsString();
    switch (mlmMode) {
    case mlmFirst:
        dataSet->First();
        break;
    case mlmPrior:
        dataSet->Prior();
        break;
    case mlmNext:
        dataSet->Next();
        break;
    case mlmLast:
        dataSet->Last();
        break;
    }
    const QString m = field->AsString();
    dataSet->Edit();
    field->setAsString(n);
    if (!dataSet->Locate(keyField, key, {})) {
        IntWarning(QStringLiteral("moveLfdnr : Locate auf Ausgangsatz scheiterte"), this);
        return -6;
    }
    dataSet->Edit();
    field->setAsString(m);
    dataSet->Post();
    return 0;
}

int TovkDatasource::MoveFromTo(const QString &KeyField, const QVariant &SrcKey, const QVariant &DestKey, bool bMoveUp)
{
    TDataSet *dataSet = DataSet();
    TField *key = dataSet->FieldByName(KeyField);
    if (key->AsString() != DestKey.toString() && !dataSet->Locate(KeyField, DestKey, {})) {
        IntWarning(QStringLiteral("TovkDatasource.MoveFromTo : Ausgangssatz konnte nicht gefunden werden"), this);
        return -4;
    }
    // Onto its own place the row stays: the walk from it would never meet it again and shift every number up to
    // the end of the data.
    if (SrcKey.toString() == DestKey.toString())
        return 0;
    TField *number = dataSet->FieldByName(ovkStandardFieldParams()->FieldNameLfdNr());
    const QString d = number->AsString();
    // Each row from the destination on takes the number of its neighbour towards the source.
    QList<QPair<QString, QString>> shifts;
    while (true) {
        shifts.append({ key->AsString(), QString() });
        const bool moved = dataSet->MoveBy(bMoveUp ? 1 : -1) != 0;
        shifts.last().second = number->AsString();
        if (!moved || key->AsString() == SrcKey.toString())
            break;
    }
    const auto located = [&](const QVariant &Key) {
        if (dataSet->Locate(KeyField, Key, {}))
            return true;
        IntWarning(QStringLiteral("MoveFromTo : Locate auf Datensatz scheiterte"), this);
        return false;
    };
    if (!located(SrcKey))
        return -2;
    dataSet->Edit();
    number->setAsString(d);
    dataSet->Post();
    for (const auto &[rowKey, rowNumber] : shifts) {
        if (!located(rowKey))
            return -3;
        dataSet->Edit();
        number->setAsString(rowNumber);
        dataSet->Post();
    }
    dataSet->Locate(KeyField, SrcKey, {});
    return 0;
}

int TovkDatasource::ReorgLfdNr(int StartIdx)
{
    if (!isLfdnNrActive())
        return -1;
    TDataSet *dataSet = DataSet();
    TField *id = dataSet->FindField(QStringLiteral("ID"));
    if (!id) {
        ShowInfo(QStringLiteral("Reorg nicht möglich, Feld ID nicht gefunden"));
        return -2;
    }
    const QString column = ovkStandardFieldParams()->FieldNameLfdNr();
    TField *field = dataSet->FieldByName(column);
    OrderKept order(dataSet, column);
    order.keep();
    RecNoKept recNo(dataSet);
    ControlsDisabled controls(dataSet);
    dataSet->First();
    int n = 1;
    if (StartIdx > 0) {
        if (dataSet->Locate(column, StartIdx, {}))
            n = field->AsInteger();
        else
            dataSet->First();
    }
    QStringList ids;
    for (; !dataSet->Eof(); dataSet->Next())
        ids << id->AsString();
    for (const QString &rowId : ids) {
        if (!dataSet->Locate(QStringLiteral("ID"), rowId, {}))
            return -3;
        setNumber(dataSet, field, n++);
    }
    return 0;
}
