// The data form's editing commands: new, delete, save, cancel, duplicate and the search in the list grid.
#include "lib/forms/ovkStdFormDB.h"

#include "lib/controls/ControlFocus.h"
#include "lib/data/GloParams.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/source/ApplyUpdates.h"
#include "lib/source/DatasourceRoutines.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QScopeGuard>

#include <exception>

namespace {

const QString SaveStatus = QStringLiteral("Formulardaten speichern...");

// Reports an exception of a save step with its source; false when there was one.
template <class Work> bool reported(const QObject *Form, const QString &Source, Work &&work)
{
    try {
        work();
        return true;
    } catch (const Exception &e) {
        ShowException(e, Form, Source);
    } catch (const std::exception &e) {
        ShowException(Exception(QString::fromLocal8Bit(e.what())), Form, Source);
    }
    return false;
}

} // namespace

TovkDatasource *TfrmovkStdFormDB::ovkDataSource() const
{
    return qobject_cast<TovkDatasource *>(DataSource());
}

void TfrmovkStdFormDB::takeFocusedInput()
{
    ctrlChangeFocus(this, edDummy, false);
}

void TfrmovkStdFormDB::setDataControlsEnabled(bool bEnable)
{
    TDataSet *data = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!data)
        return;
    if (bEnable)
        data->EnableControls();
    else
        data->DisableControls();
}

// --- New and delete --------------------------------------------------------------------------------------------------

void TfrmovkStdFormDB::actNewExecute()
{
    // The record being left keeps what was typed into it.
    takeFocusedInput();
    setNewMode(true);
    // Without a new record the form is not making one: a discard would otherwise delete the record it stands on.
    auto noNewRecord = qScopeGuard([this] { setNewMode(false); });
    if (newEntry() == 0)
        noNewRecord.dismiss();
}

void TfrmovkStdFormDB::actDelExecute()
{
    if (delQuery() == 0)
        doDelete();
}

int TfrmovkStdFormDB::doDelQuery()
{
    const int result = TfrmovkStdFormDBCustom::doDelQuery();
    if (result != 0)
        return result;
    return AskYesNo(QStringLiteral("Wollen Sie den aktuellen Eintrag löschen?")) ? 0 : 99;
}

// The data controls come back and delete and new mode end also when delEntry raises.
int TfrmovkStdFormDB::doDelete()
{
    int result = TfrmovkStdFormDBCustom::doDelete();
    {
        setDeleteMode(true);
        setDataControlsEnabled(false);
        auto restore = qScopeGuard([this] {
            setDataControlsEnabled(true);
            setDeleteMode(false);
            setNewMode(false);
        });
        const TDataSet *data = DataSource() ? DataSource()->DataSet() : nullptr;
        if (data && (data->State() != TDataSetState::dsBrowse || !data->IsEmpty()))
            result = delEntry();
    }
    if (result == 0)
        doAfterScroll(false);
    return result;
}

int TfrmovkStdFormDB::doDelEntry()
{
    if (TovkDatasource *source = ovkDataSource(); source && dataSourceActive())
        source->SetDeleted();
    return 0;
}

// --- Save ------------------------------------------------------------------------------------------------------------

void TfrmovkStdFormDB::actSaveExecute()
{
    setScrollOn();
    auto scrollOff = qScopeGuard([this] { setScrollOff(); });
    HourglassScope hourglass;
    doSave(QStringLiteral("j"), false);
}

// Saves and leaves the form open.
void TfrmovkStdFormDB::actOKExecute()
{
    HourglassScope hourglass;
    doSave(QStringLiteral("j"), false);
}

int TfrmovkStdFormDB::doSave(const QString &sJN, bool)
{
    if (!dataSourceActive())
        return 0;
    SaveInProgressScope saving(this);
    statusMessage(SaveStatus);
    setScrollOn();
    int result = -1;
    reported(this, QStringLiteral("dosave()"), [&] {
        takeFocusedInput();
        takeEditsFromControls(DataSource()->DataSet());
        setDataControlsEnabled(false);
        auto enable = qScopeGuard([this] { setDataControlsEnabled(true); });
        result = saveData(sJN);
        // A failed save keeps the new entry open for another try.
        if (result == 0)
            setNewMode(false);
    });
    setScrollOff();
    statusMessage(SaveStatus + resultstr(result));
    return result;
}

// 0 saved or nothing to save, 99 the user cancelled; refused records and a refused apply are failures (-1), as is an
// exception.
int TfrmovkStdFormDB::doSaveData(const QString &sJN)
{
    if (!dataSourceActive())
        return 0;
    int result = -1;
    reported(this, QStringLiteral("saveData()"), [&] {
        TovkDatasource *source = ovkDataSource();
        if (!source || !checkChangecount()) {
            result = 0;
            return;
        }
        result = apply_updates(source->getConnection(), source, sJN, 0);
        // A refused record without a database error number leaves the code 99, which is not the user's cancel here.
        if (result < 0 || gloInt(QStringLiteral("GloReconcileNum")) > 0)
            result = -1;
    });
    return result;
}

bool TfrmovkStdFormDB::doCheckChangecount()
{
    TovkDatasource *source = ovkDataSource();
    return dataSourceActive() && !isShowMode() && source && source->changeCount() > 0;
}

// --- Cancel and duplicate --------------------------------------------------------------------------------------------

void TfrmovkStdFormDB::actCancelExecute()
{
    if (!dataSourceActive())
        return;
    TDataSet *data = DataSource()->DataSet();
    data->Cancel();
    if (auto *client = qobject_cast<TClientDataSet *>(data))
        client->CancelUpdates();
}

void TfrmovkStdFormDB::actDuplicateExecute()
{
    doDuplicate();
}

int TfrmovkStdFormDB::doDuplicate()
{
    // The copy is made of the record as it shows, with what is still in the focused control.
    takeFocusedInput();
    TovkDatasource *source = ovkDataSource();
    return source && source->duplicateOvk() ? 0 : -1;
}

// --- Search in the list grid -----------------------------------------------------------------------------------------

void TfrmovkStdFormDB::actFindExecute()
{
    gridFindField(nullptr);
}

void TfrmovkStdFormDB::actFindNextExecute()
{
    gridFindNext(nullptr);
}

void TfrmovkStdFormDB::gridFindField(TovkDBGrid *_gList)
{
    searchInGrid(_gList ? _gList : gList.data(), false);
}

void TfrmovkStdFormDB::gridFindNext(TovkDBGrid *_gList)
{
    searchInGrid(_gList ? _gList : gList.data(), true);
}

// Search next goes on with the remembered field and pattern; without one it asks as a new search.
void TfrmovkStdFormDB::searchInGrid(TovkDBGrid *grid, bool bNext)
{
    if (!grid)
        return;
    const bool repeat = bNext && !sFindValue.isEmpty();
    QString field = sFindField;
    QString pattern = sFindValue;
    if (!repeat) {
        const TField *focused = grid->focusedField();
        if (!focused)
            return;
        field = focused->FieldName();
        bool ok = false;
        pattern = QInputDialog::getText(this, QStringLiteral("Suche in Spalte '") + field + u'\'',
            QStringLiteral("Suchwort: (#* möglich):"), QLineEdit::Normal, QString(), &ok);
        if (!ok || pattern.isEmpty())
            return;
    }
    if (!FindInField(grid->DataSource(), field, pattern, QString(), false, repeat, true)) {
        ShowInfo(pattern + QStringLiteral(" wurde nicht gefunden."));
        return;
    }
    sFindField = field;
    sFindValue = pattern;
    doAfterScroll(false);
}
