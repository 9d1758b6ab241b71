// The data source's row operations: edit state, append, post and delete, the cursor and its remembered positions,
// searching, the extremes of a column and the index.
#include "lib/source/ovkDatasource.h"

#include "lib/data/DataSetGuards.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/foundation/qzvMessages.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

// A new row counts as being edited too. The data set must not be null; post() checks that before
// it asks.
bool editing(const TDataSet *dataSet)
{
    return dataSet->State() == TDataSetState::dsEdit || dataSet->State() == TDataSetState::dsInsert;
}

QString onlyForClientDataSet(const char *operation, const QObject *dataSource)
{
    return QStringLiteral("TovkDatasource.") + QLatin1String(operation)
        + QStringLiteral(": nur fuer ClientDataset implementiert ") + ComponentPathText(dataSource);
}

} // namespace

// Returns with the row in edit state or throws. A row already being edited or inserted is left as
// it is, so the call may be repeated.
void TovkDatasource::edit(const QString &sReason)
{
    TDataSet *dataSet = DataSet();
    if (editing(dataSet))
        return;
    dataSet->Edit();
    if (dataSet->State() == TDataSetState::dsEdit)
        return;
    // An empty data set inserts when asked to edit.
    const QString kind = dataSet->State() == TDataSetState::dsInsert ? QStringLiteral("implizites append: ")
                                                                     : QStringLiteral("fehlgeschlagen: ");
    // After an implicit append the data set is still in insert state when the exception leaves;
    // the caller has to cancel it.
    throw EovkDSStateException(
        QStringLiteral("TovkDatasource.edit: ") + kind + sReason + u' ' + ComponentPathText(this));
}

// Failure is reported by exception, so the return value is true whenever there is one. bInsert
// chooses between a row at the cursor and one at the end.
bool TovkDatasource::append(bool bInsert)
{
    if (!IsActive())
        throw EovkDSStateException(QStringLiteral("TovkDatasource.append: ds nicht aktiv: ") + ComponentPathText(this));
    if (readOnly())
        throw EovkDSStateException(
            QStringLiteral("TovkDatasource.append: ds ist readonly: ") + ComponentPathText(this));
    if (bInsert)
        DataSet()->Insert();
    else
        DataSet()->Append();
    if (DataSet()->State() != TDataSetState::dsInsert)
        throw EovkDSStateException(QStringLiteral("TovkDatasource.append: fehlgeschlagen: ") + ComponentPathText(this));
    return true;
}

// Without a pending edit there is nothing to do, so callers need not check the state first.
void TovkDatasource::post()
{
    if (DataSet() && editing(DataSet()))
        DataSet()->Post();
}

void TovkDatasource::cancel()
{
    if (DataSet())
        DataSet()->Cancel();
}

void TovkDatasource::cancelUpdates()
{
    TovkClientDataSet *cds = clientDataSet();
    if (!cds)
        throw Exception(onlyForClientDataSet("cancelUpdates", this));
    cds->CancelUpdates();
}

void TovkDatasource::Delete(bool AskUser)
{
    if (!IsActive() || readOnly() || DataSet()->IsEmpty())
        return;
    if (AskUser && !AskOkCancel(QStringLiteral("Wollen Sie den Datensatz wirklich löschen ?")))
        return;
    // The row goes as it stands, a new one dropped and an edit's pending values with it: posted first, they could
    // take the row out of the view's filter and the delete hit its neighbour.
    DataSet()->Delete();
}

bool TovkDatasource::deleteAll()
{
    if (!IsActive())
        return false;
    disableControls();
    // The controls are enabled again on every way out, including an exception from a delete.
    auto enable = qScopeGuard([this] { enableControls(); });
    first();
    // A delete that leaves the row in the view would loop for ever.
    for (int count = DataSet()->RecordCount(); count > 0; count = DataSet()->RecordCount()) {
        // Three rows give the counts 3, 2, 1 and the loop ends at 0. If the count is still 3 after
        // a delete, it breaks off and the result is false.
        DataSet()->Delete();
        if (DataSet()->RecordCount() >= count)
            break;
    }
    return DataSet()->IsEmpty();
}

bool TovkDatasource::emptyDataset()
{
    if (!IsActive())
        return false;
    auto *cds = qobject_cast<TClientDataSet *>(DataSet());
    if (!cds)
        throw Exception(onlyForClientDataSet("emptyDataset", this));
    cds->EmptyDataSet();
    return true;
}

void TovkDatasource::clear()
{
    ResetDataset(DataSet(), false);
    FTableName.clear();
}

// A row being inserted counts as a record although the data set may still be empty.
bool TovkDatasource::hasRecord() const
{
    if (!IsActive())
        return false;
    const TDataSetState state = DataSet()->State();
    return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert || state == TDataSetState::dsSetKey
        || !DataSet()->IsEmpty();
}

// A missing data set counts as read-only, which lets Delete and append refuse without a check of
// their own.
bool TovkDatasource::readOnly() const
{
    return !DataSet() || !DataSet()->CanModify();
}

bool TovkDatasource::controlsDisabled() const
{
    return DataSet() && DataSet()->ControlsDisabled();
}

bool TovkDatasource::DataSourceBusy() const
{
    const auto *cds = qobject_cast<const TovkClientDataSet *>(DataSet());
    return controlsDisabled() || (cds && cds->scrollactive >= 1);
}

// This and the other cursor methods down to setRecno need an assigned data set; they do not test
// for one.
void TovkDatasource::first()
{
    DataSet()->First();
}

void TovkDatasource::next()
{
    DataSet()->Next();
}

void TovkDatasource::prior()
{
    DataSet()->Prior();
}

void TovkDatasource::last()
{
    DataSet()->Last();
}

bool TovkDatasource::eof() const
{
    return DataSet()->Eof();
}

bool TovkDatasource::bof() const
{
    return DataSet()->Bof();
}

int TovkDatasource::recno() const
{
    return DataSet()->RecNo();
}

void TovkDatasource::setRecno(int iRecno)
{
    DataSet()->setRecNo(iRecno);
}

void TovkDatasource::disableControls()
{
    if (DataSet())
        DataSet()->DisableControls();
}

void TovkDatasource::enableControls()
{
    if (DataSet())
        DataSet()->EnableControls();
}

// There is one place for the number, so a second call replaces the first. For nested use there are
// saveID and positionKept.
void TovkDatasource::saveRecno()
{
    iLastRecno = recno();
}

void TovkDatasource::resetRecno()
{
    // A number beyond the present row count, for instance after rows were deleted, leaves the
    // cursor where it is.
    if (iLastRecno > 0 && iLastRecno <= DataSet()->RecordCount())
        setRecno(iLastRecno);
}

// An error in the search is shown to the user and then counts as not found.
bool TovkDatasource::locate(const QString &sFields, const QVariant &KeyValues, TLocateOptions Options)
{
    if (!IsActive())
        return false;
    try {
        return DataSet()->Locate(sFields, KeyValues, Options);
    } catch (const Exception &E) {
        ShowException(E, this, QStringLiteral("TovkDatasource.locate (") + sFields + u')');
        return false;
    }
}

bool TovkDatasource::LocateField(const QString &sField, const QVariant &uVal)
{
    return FieldLocate(DataSet(), sField, uVal);
}

bool TovkDatasource::findkey(const QVariant &KeyValue)
{
    // A single value becomes a list of one, while a list is taken as the values of a key with
    // several fields.
    const QVariantList values
        = KeyValue.typeId() == QMetaType::QVariantList ? KeyValue.toList() : QVariantList { KeyValue };
    if (auto *cds = qobject_cast<TClientDataSet *>(DataSet()))
        return cds->FindKey(values);
    if (auto *direct = dynamic_cast<IovkDirectDataset *>(DataSet()))
        return direct->findKey(values);
    ShowError(QStringLiteral("Kein Findkey-Dataset: ") + ComponentPathText(this));
    return false;
}

// Puts the current row's value on a stack, so that pairs of saveID and resetID can be nested. The
// row is found again by value, which also works after the order has changed.
void TovkDatasource::saveID(const QString &sIDFieldName)
{
    if (sIDStackFieldNames.size() < iIDStackCount + 1 || sIDStackValues.size() < iIDStackCount + 1) {
        // The lists grow with some room to spare: the first call makes three places, the fourth
        // call six.
        sIDStackFieldNames.resize(iIDStackCount + 3);
        sIDStackValues.resize(iIDStackCount + 3);
    }
    sIDStackFieldNames[iIDStackCount] = sIDFieldName;
    sIDStackValues[iIDStackCount] = asString(sIDFieldName);
    ++iIDStackCount;
}

// Returns to the row saved last. The entry is not erased but overwritten by the next saveID. A
// call without a matching saveID warns, sets the counter back to 0 and returns false.
bool TovkDatasource::resetID()
{
    --iIDStackCount;
    if (iIDStackCount >= 0)
        return FieldLocate(DataSet(), sIDStackFieldNames.at(iIDStackCount), sIDStackValues.at(iIDStackCount));
    iIDStackCount = 0;
    IntWarning(
        QStringLiteral("TovkDatasource.resetID : inkonsistenter SaveID-Stack, StackZaehler ist negativ !!"), this);
    return false;
}

// Remembers the row and disables the controls until the returned object is destroyed. The caller
// must hold it in a variable, or the position is restored at once, and it must not outlive the
// data source.
TovkDatasource::PositionGuard TovkDatasource::positionKept()
{
    const int recNo = recno();
    disableControls();
    // The number of exceptions in flight is taken now, not at the end, so that rowLeftInEdit gets
    // the state from before the work. If it reports a row left in edit, the cursor stays on that
    // row; the controls are enabled either way.
    return qScopeGuard(std::function<void()>([this, recNo, uncaught = std::uncaught_exceptions()] {
        if (!rowLeftInEdit(DataSet(), uncaught))
            setRecno(recNo);
        enableControls();
    }));
}

// Walks through the rows for getMax and getMin. iStart takes part in the comparison: the values 3,
// 9 and 5 give a maximum of 9 from 0, but 12 from 12. It is also the result for an inactive data
// source, an unsuitable field or no rows.
int TovkDatasource::extremeOf(const QString &sField, int iStart, const char *Operation, bool Max)
{
    if (!IsActive())
        return iStart;
    const TField *field = FindField(sField);
    // The maximum asks for an integer field, the minimum accepts any numeric one; both read the
    // value as an integer.
    if (Max ? !IsIntegerField(field) : !IsNumericField(field)) {
        IntWarning(QStringLiteral("TovkDatasource.") + QLatin1String(Operation)
                + QStringLiteral(" : Feld nicht vorhanden oder kein Integer-Feld : ") + sField,
            this);
        return iStart;
    }
    int result = iStart;
    auto restore = positionKept();
    for (first(); !eof(); next())
        result = Max ? std::max(result, field->AsInteger()) : std::min(result, field->AsInteger());
    return result;
}

int TovkDatasource::getMax(const QString &sField, int iStart)
{
    return extremeOf(sField, iStart, "getMax", true);
}

int TovkDatasource::getMin(const QString &sField, int iStart)
{
    return extremeOf(sField, iStart, "getMin", false);
}

// Sets an index and notes the previous one for resetIndex. A client data set notes it in every
// case; a direct one does so only with bEnableReset.
void TovkDatasource::setIndex(const QString &sIndexFields, bool bEnableReset)
{
    if (auto *cds = qobject_cast<TClientDataSet *>(DataSet())) {
        sOldIndexName = cds->IndexName();
        sOldIndexFields = cds->IndexFieldNames();
        setIndexFields(cds, sIndexFields);
        return;
    }
    auto *direct = dynamic_cast<IovkDirectDataset *>(DataSet());
    if (!direct)
        throw Exception(onlyForClientDataSet("setIndex", this));
    if (bEnableReset) {
        // Fields still noted mean that an earlier setIndex was not followed by resetIndex. They
        // are overwritten after the warning.
        if (!sOldIndexFields.isEmpty())
            IntWarning(QStringLiteral("Potentiell falsche Anwendung von setIndex (") + sIndexFields + u')', this);
        sOldIndexFields = direct->getIndex();
    }
    direct->setIndex(sIndexFields);
}

void TovkDatasource::resetIndex()
{
    if (auto *cds = qobject_cast<TClientDataSet *>(DataSet())) {
        // A client data set is sorted either by a named index or by a list of fields. An empty
        // name therefore means that the fields were in use.
        if (sOldIndexName.isEmpty())
            setIndexFields(cds, sOldIndexFields);
        else if (cds->IndexName() != sOldIndexName)
            cds->setIndexName(sOldIndexName);
        return;
    }
    auto *direct = dynamic_cast<IovkDirectDataset *>(DataSet());
    if (!direct)
        throw Exception(onlyForClientDataSet("resetIndex", this));
    if (sOldIndexFields.isEmpty())
        IntWarning(QStringLiteral("Potentiell falsche Anwendung von resetIndex"), this);
    direct->setIndex(sOldIndexFields);
    // Clearing the fields marks the pair as complete, so the next setIndex does not warn.
    sOldIndexFields.clear();
}

void TovkDatasource::setIndexFields(TDataSet *data, const QString &s)
{
    auto *cds = qobject_cast<TClientDataSet *>(data);
    if (!cds)
        throw Exception(onlyForClientDataSet("setIndexFields", this));
    // An unchanged field list is not assigned again, which spares the data set needless work;
    // upper and lower case make no difference.
    if (cds->IndexFieldNames().compare(s, Qt::CaseInsensitive) != 0)
        cds->setIndexFieldNames(s);
}

void TovkDatasource::createIndex(const QString &sField, bool bDesc)
{
    auto *cds = qobject_cast<TovkClientDataSet *>(DataSet());
    if (!cds)
        throw Exception(onlyForClientDataSet("createIndex", this));
    // A descending index names the same field a second time, in the list of descending fields.
    // deleteIndex recognises the index by its name, so both places must agree on it.
    cds->createIndex(QStringLiteral("stdIndex"), sField, bDesc ? sField : QString());
}

void TovkDatasource::deleteIndex()
{
    if (auto *cds = qobject_cast<TovkClientDataSet *>(DataSet())) {
        const QString name = cds->IndexName();
        // Indexes with other names were not made by createIndex and are kept.
        if (!name.trimmed().isEmpty() && name.startsWith(QLatin1String("stdIndex"))) {
            // The index is taken out of use before it is deleted.
            cds->setIndexName(QString());
            cds->DeleteIndex(name);
        }
        return;
    }
    auto *direct = dynamic_cast<IovkDirectDataset *>(DataSet());
    if (!direct)
        throw Exception(onlyForClientDataSet("deleteIndex", this));
    direct->setIndex(QString());
    sOldIndexFields.clear();
}
