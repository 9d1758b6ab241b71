// The data form and its records: the refresh after a record change, the record counter, the navigation and the
// enabling of the tool bar.
#include "lib/forms/ovkStdFormDB.h"

#include "lib/controls/ovkPlainControls.h"
#include "lib/data/DataSetInfo.h"
#include "lib/grid/ovkDBGrid.h"
#include "platform/core/Exception.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"

#include <QAction>

// Keeps the detail controls, the tool bar, the navigation buttons and the record counter in step
// with the current record. doAfterScrollTimer decides how a record change is handled: it calls
// doAfterScroll at once or starts the delay timer. navigate sets bFormNavigate before it moves,
// which selects the immediate way. Where the form has a list grid, the grid makes the moves and
// supplies the counter text and the button state; otherwise the data set does.
bool TfrmovkStdFormDB::dataSourceActive() const
{
    const TDataSource *source = DataSource();
    return source && source->DataSet() && source->DataSet()->Active();
}

// The details follow a click or a navigation at once; keyboard scrolling waits until the keys rest.
void TfrmovkStdFormDB::doAfterScrollTimer()
{
    // The flags are read before they are cleared below: each describes one record change, and a
    // flag left set would make the next keyboard scroll look like a click.
    const bool byMouse = gList && (gList->bMouseDown || bGridMouseDown);
    const bool atOnce = !gList || byMouse || bFormNavigate || isNewMode();
    bFormKeyDown = bFormMouseDown = bGridMouseDown = bFormNavigate = false;
    if (gList)
        gList->bMouseDown = false;
    if (atOnce) {
        // A delay still running from earlier keyboard scrolling is dropped, as the details are
        // refreshed right here.
        timerScroll->stop();
        doAfterScroll(false);
        return;
    }
    runScrollTimer();
}

void TfrmovkStdFormDB::runScrollTimer()
{
    timerScroll->start(m_scrollDelay);
}

// Details and tool bar come before the check because they must also follow a closed data set:
// refreshToolbar then switches its actions off. In that case the result is false, and the buttons
// and the counter stay as they were.
bool TfrmovkStdFormDB::doAfterScroll(bool)
{
    refreshDetails();
    refreshToolbar();
    if (!dataSourceActive())
        return false;
    checkNavigateButtons(DataSource());
    refreshRecnoCount();
    return true;
}

// Without a grid and without an open data set, section 0 keeps its last text.
void TfrmovkStdFormDB::refreshRecnoCount()
{
    if (gList)
        setStatusMessage(0, gList->strRecnoCount());
    else if (dataSourceActive())
        setStatusMessage(0, RecordPosText(DataSource()->DataSet()));
}

void TfrmovkStdFormDB::setNavigateEnabled(bool bFirstPrior, bool bNextLast)
{
    actFirst->setEnabled(bFirstPrior);
    actPrior->setEnabled(bFirstPrior);
    actNext->setEnabled(bNextLast);
    actLast->setEnabled(bNextLast);
}

void TfrmovkStdFormDB::checkNavigateButtons(TDataSource *ds)
{
    // With a grid the position does not matter: all four buttons are on as long as it has rows and
    // bNoRecordchange is not set, even on the first or last row.
    if (gList) {
        const bool on = !bNoRecordchange && gList->Count() > 0;
        setNavigateEnabled(on, on);
        return;
    }
    const TDataSet *data = ds ? ds->DataSet() : nullptr;
    if (!data || !data->Active()) {
        setNavigateEnabled(false, false);
        return;
    }
    // Record 1 of 5 gives false and true, record 5 of 5 gives true and false, and a single record
    // switches all four buttons off.
    const int recNo = data->RecNo();
    setNavigateEnabled(recNo > 1, recNo < data->RecordCount());
}

// An invalid direction raises before any input is taken or any flag is set. The result is true
// even when there is neither a grid nor an open data set to move in.
bool TfrmovkStdFormDB::navigate(TNavDirection iNavDirection)
{
    if (iNavDirection < navFirst || iNavDirection > navLast)
        throw Exception(QStringLiteral("TfrmovkStdFormDB.Navigate (_Nav_Direction ungueltig ")
            + QString::number(int(iNavDirection)) + u')');
    // The record being left keeps what was typed into it, also in a detail grid's cell editor, which the move
    // would close without taking its text.
    takeFocusedInput();
    // Set before the move: the record change it causes refreshes the details at once.
    bFormNavigate = true;
    if (gList) {
        switch (iNavDirection) {
        case navFirst:
            gList->gotoFirst();
            break;
        case navPrior:
            gList->gotoPrev();
            break;
        case navNext:
            gList->gotoNext();
            break;
        case navLast:
            gList->gotoLast();
            break;
        }
    } else if (dataSourceActive()) {
        TDataSet *data = DataSource()->DataSet();
        switch (iNavDirection) {
        case navFirst:
            data->First();
            break;
        case navPrior:
            data->Prior();
            break;
        case navNext:
            data->Next();
            break;
        case navLast:
            data->Last();
            break;
        }
    }
    return true;
}

// "New" has its own switch because it needs no existing record, while edit, save, OK and cancel
// work on one.
void TfrmovkStdFormDB::setEditingEnabled(bool bNew, bool bRecord)
{
    actNew->setEnabled(bNew);
    for (QAction *a : { actEdit, actSave, actOK, actCancel })
        a->setEnabled(bRecord);
}

void TfrmovkStdFormDB::refreshToolbar()
{
    if (bNoRefreshToolbar)
        return;
    if (!dataSourceActive()) {
        setEditingEnabled(false, false);
        for (QAction *a : { actDuplicate, actDel, actPrint, actExport })
            a->setEnabled(false);
        return;
    }
    const bool editable = canEdit();
    // An editable but empty data set gives editable true and record false: only "New" is on, while
    // duplicate and delete are off along with the record's actions.
    const bool record = editable && !DataSource()->DataSet()->IsEmpty();
    setEditingEnabled(editable, record);
    actDuplicate->setEnabled(record && canDuplicate());
    actDel->setEnabled(record && canDel());
    actPrint->setEnabled(true);
    actExport->setEnabled(true);
    // Show mode has the last word over the rights worked out above; print and export stay on
    // because they change nothing in the record.
    if (isShowMode()) {
        setEditingEnabled(false, false);
        actDuplicate->setEnabled(false);
        actDel->setEnabled(false);
    }
}

// Only the buttons and the counter follow here; details and tool bar are left to doAfterScroll.
void TfrmovkStdFormDB::doGridChangeNode()
{
    checkNavigateButtons(DataSource());
    refreshRecnoCount();
}
