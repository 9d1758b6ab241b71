// Moving the grid's records: by their running number, by cutting or copying and pasting, and by dragging.
#include "lib/data/DataSetGuards.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/GridProxyChain.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/source/DatasourceRoutines.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSetTableModel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTableView>

namespace {

const QString CannotMove = QStringLiteral("Der Eintrag kann nicht verschoben werden.");

QString lfdNrFieldOf(const TovkDatasource &source)
{
    return source.ovkStandardFieldParams()->FieldNameLfdNr();
}

} // namespace

bool TovkDBGrid::isLfdnNrActive(bool _bMessage, const QString &_sMessage)
{
    TovkDatasource *source = ovkSource();
    if (!source || !source->IsActive() || !source->isLfdnNrActive())
        return false;
    const QString field = lfdNrFieldOf(*source);
    const int column = FindColumnByFieldName(field, false);
    QString failure;
    if (column < 0) {
        failure = QStringLiteral("Für das Feld \"") + field + QStringLiteral("\" wurde keine Tabellenspalte gefunden.");
    } else if (columnSortOrder(column) != Qt::AscendingOrder) {
        QString caption = m_view->model()->headerData(column, Qt::Horizontal).toString();
        if (caption.trimmed().isEmpty())
            caption = field;
        failure = QStringLiteral("Bitte sortieren Sie die Tabellenspalte \"") + caption
            + QStringLiteral("\" in aufsteigender Reihenfolge.");
    }
    if (failure.isEmpty())
        return true;
    if (_bMessage)
        ShowInfo(_sMessage.trimmed().isEmpty() ? failure : _sMessage + u'\n' + failure);
    return false;
}

int TovkDBGrid::moveLfdnrBy(TovkMoveLfdnrMode mlmMode)
{
    if (!isLfdnNrActive(true, CannotMove))
        return -1;
    TovkDatasource *source = ovkSource();
    TDataSet *ds = dataSet();
    const QString keyName = recordKeyField();
    TField *key = ds->FieldByName(keyName);
    TField *number = ds->FieldByName(lfdNrFieldOf(*source));
    // Positions among the records in view order.
    const int rows = m_chain->recordCount();
    const int focused = focusedPosition();
    int target = focused;
    switch (mlmMode) {
    case mlmFirst:
        target = 0;
        break;
    case mlmPrior:
        target = focused - 1;
        break;
    case mlmNext:
        target = focused + 1;
        break;
    case mlmLast:
        target = rows - 1;
        break;
    }
    {
        const ControlsDisabled frozen(ds);
        const QVariant firstKey = key->Value();
        const QVariant n1 = number->Value();
        const int targetRow = target >= 0 && target < rows ? m_chain->sourceRowAtPosition(target) : -1;
        if (targetRow >= 0) {
            ds->GotoBookmark(ds->bookmarkAt(targetRow));
            if (key->Value() != firstKey) {
                const QVariant n2 = number->Value();
                ds->Edit();
                number->setValue(n1);
                ds->Post();
                ds->Locate(keyName, firstKey, {});
                ds->Edit();
                number->setValue(n2);
                ds->Post();
            }
        }
        ds->Locate(keyName, firstKey, {});
    }
    return 0;
}

void TovkDBGrid::LfdNrUp()
{
    if (CanChangeOrder())
        moveLfdnrBy(mlmPrior);
}

void TovkDBGrid::LfdNrDown()
{
    if (CanChangeOrder())
        moveLfdnrBy(mlmNext);
}

void TovkDBGrid::LfdNrReorg()
{
    TovkDatasource *source = ovkSource();
    if (!CanChangeOrder() || !source)
        return;
    m_view->setUpdatesEnabled(false);
    source->ReorgLfdNr(0);
    m_view->setUpdatesEnabled(true);
    gotoFirst();
}

QString TovkDBGrid::recordKeyField() const
{
    const QString key = KeyField();
    TovkDatasource *source = ovkSource();
    return key.trimmed().isEmpty() && source ? source->ovkKeyField() : key;
}

// --- Cut, copy and paste -------------------------------------------------------------------------------------------

QVariant TovkDBGrid::keyOfCurrent() const
{
    TovkDatasource *source = ovkSource();
    const TField *key = source ? dataSet()->FindField(recordKeyField()) : nullptr;
    return key ? key->Value() : QVariant();
}

void TovkDBGrid::CutCurrentNode()
{
    if (!CanChangeOrder() || !hasRecord() || focusedPosition() < 0)
        return;
    forgetClip();
    m_clip.CutCopyNode = focusedPosition();
    m_clip.IsCutModus = true;
    if (isLfdnNrActive(false, QString())) {
        m_clip.CutCopyLfdNr = dataSet()->FieldByName(lfdNrFieldOf(*ovkSource()))->Value();
        m_clip.CutCopyKey = keyOfCurrent();
    }
    m_view->viewport()->update();
}

void TovkDBGrid::CopyCurrentNode()
{
    if (!CanChangeOrder() || !hasRecord() || focusedPosition() < 0)
        return;
    forgetClip();
    m_clip.CutCopyNode = focusedPosition();
    m_clip.IsCutModus = false;
    // The copy takes the record's values but neither its key nor its place in the order, nor the SID and stamps
    // that the paste draws anew for it.
    TovkDatasource *source = ovkSource();
    const QString lfdName = source ? lfdNrFieldOf(*source) : QString();
    GetFieldValues(dataSet(), m_clip.ClipCutFields, m_clip.ClipCutValues,
        TovkDatasource::StampedColumns() + u';' + recordKeyField() + u';' + lfdName);
}

void TovkDBGrid::forgetClip()
{
    m_clip = GridClipState();
}

void TovkDBGrid::PasteNode()
{
    TovkDatasource *source = ovkSource();
    if (!CanChangeOrder() || m_clip.CutCopyNode < 0 || !hasRecord() || !source)
        return;
    bool done = false;
    if (OnBeforeClipPaste)
        OnBeforeClipPaste(this, done);
    if (!done) {
        if (m_clip.IsCutModus)
            pasteCut(*source);
        else
            pasteCopy(*source);
    }
    forgetClip();
    m_view->viewport()->update();
    if (OnAfterClipPaste)
        OnAfterClipPaste(this, done);
}

void TovkDBGrid::pasteCopy(TovkDatasource &source)
{
    TDataSet *ds = dataSet();
    const bool numbered = isLfdnNrActive(false, QString());
    TField *number = numbered ? ds->FieldByName(lfdNrFieldOf(source)) : nullptr;
    const QVariant focusedNumber = number ? number->Value() : QVariant();
    source.appendOvk(false);
    // Read-only, calculated and looked-up columns stay as the new record has them.
    SetFieldValues(ds, m_clip.ClipCutFields, m_clip.ClipCutValues);
    if (number && number->Value() != focusedNumber)
        number->setValue(focusedNumber);
    ds->Post();
}

void TovkDBGrid::pasteCut(TovkDatasource &source)
{
    // Onto itself it stays: the walk from the focused record would never meet it and shift every number up to the
    // end of the order.
    if (!isLfdnNrActive(false, QString()) || keyOfCurrent() == m_clip.CutCopyKey)
        return;
    moveRecordTo(source, m_clip.CutCopyKey, keyOfCurrent());
}

// The move steps through the data set's rows from the destination towards the record: in the order of the running
// numbers, not in the order the rows were read in. Which way it steps is read in that order too, from where the
// record stands now: the view may be sorted by another column first, and a walk the other way never meets it.
void TovkDBGrid::moveRecordTo(TovkDatasource &source, const QVariant &key, const QVariant &destKey)
{
    TDataSet *ds = dataSet();
    const OrderKept order(ds, lfdNrFieldOf(source));
    const TField *field = ds->FindField(recordKeyField());
    int from = -1;
    int to = -1;
    for (int row = 0; field && row < ds->viewCount(); ++row) {
        const QVariant value = ds->fieldValue(row, field);
        if (value == key)
            from = row;
        if (value == destKey)
            to = row;
    }
    source.MoveFromTo(recordKeyField(), key, destKey.toString(), to < from);
}

// --- Dragging ------------------------------------------------------------------------------------------------------

void TovkDBGrid::dragMouse(const QEvent &event)
{
    const auto *mouse = dynamic_cast<const QMouseEvent *>(&event);
    if (!mouse || mouse->button() > Qt::LeftButton || !CanChangeOrder() || StatusIntern() != 0)
        return;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        m_drag.pressPos = mouse->position().toPoint();
        m_drag.dragging = false;
        break;
    case QEvent::MouseMove:
        if (mouse->buttons().testFlag(Qt::LeftButton) && !m_drag.dragging
            && (mouse->position().toPoint() - m_drag.pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            m_drag.dragging = true;
            dragStart();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_drag.dragging) {
            m_drag.dragging = false;
            // The view moved the focus along with the mouse: the focused record is where it was dropped.
            dragEnd();
        }
        break;
    default:
        break;
    }
}

void TovkDBGrid::dragStart()
{
    const bool focused = hasRecord() && focusedPosition() >= 0;
    m_drag.DragSrcNodeID = focused && GroupColumnCount() == 0 ? keyOfCurrent() : QVariant();
    m_drag.DragSrcNodeIndex = focused ? focusedPosition() : -1;
}

void TovkDBGrid::dragEnd()
{
    const bool focused = hasRecord() && focusedPosition() >= 0;
    m_drag.DragDestNodeID = focused ? keyOfCurrent() : QVariant();
    m_drag.DragDestNodeIndex = focused ? focusedPosition() : -1;
    const GridDragState drag = std::exchange(m_drag, GridDragState());
    TovkDatasource *source = ovkSource();
    if (drag.DragSrcNodeID.isNull() || drag.DragDestNodeID.isNull() || drag.DragSrcNodeID == drag.DragDestNodeID
        || !source || !isLfdnNrActive(false, QString()))
        return;
    moveRecordTo(*source, drag.DragSrcNodeID, drag.DragDestNodeID);
}
