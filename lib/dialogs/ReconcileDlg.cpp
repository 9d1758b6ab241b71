/*
 * Asks the user what to do with a row whose update failed and hands the answer back to the client
 * data set that reported it. The handler is registered while the program starts; for each error it
 * records the error, shows a modal form if allowed and returns the chosen action. The form first
 * copies the field values into FDataFields as display texts, and the grid is refilled from these
 * entries whenever the action or a filter changes. Typed corrections are kept in the entries as
 * well and reach the fields only through ApplyCorrections, after OK with Correct.
 */
#include "lib/dialogs/ReconcileDlg.h"
#include "lib/foundation/HasWindows.h"

#include "lib/data/GloParams.h"
#include "lib/data/ReconcileHook.h"
#include "lib/data/ovkClientDataSet.h"
#include "platform/core/Exception.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/FieldValue.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// This text is also a marker: the filters and oldColumnText compare entries with it to tell
// whether a value was assigned.
const QString UNCHANGED = QStringLiteral("<Unchanged>");
const QString CRLF = QStringLiteral("\r\n");
// Room beside a header's text (margins, sort mark) and beside a cell's text; the widest a value column gets.
const int HeaderPadding = 24;
const int CellPadding = 12;
const int MaxValueWidth = 260;

// Values of these types are shown as a placeholder instead of their content; a type not listed is
// converted to text.
bool isBinaryType(TFieldType Type)
{
    switch (Type) {
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes:
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftParadoxOle:
    case TFieldType::ftDBaseOle:
    case TFieldType::ftTypedBinary:
    case TFieldType::ftCursor:
        return true;
    default:
        return false;
    }
}

// An unassigned value is one the change did not touch.
QString displayText(const TField *Field, const QVariant &Value)
{
    // Tested before the type, so that an untouched binary field shows as unchanged and not as
    // "(Binary)".
    if (!Value.isValid())
        return UNCHANGED;
    if (isBinaryType(Field->DataType()))
        return QStringLiteral("(Binary)");
    // A value that cannot be converted shows the error's message in its cell, so one bad field
    // does not keep the dialog from opening.
    try {
        return valueText(Value, Field->DataType());
    } catch (const Exception &e) {
        return e.message();
    }
}

// Only a new value is typed over, and only for Correct: the grid's edit switch alone comes too late, as the grid
// opens the editor of the cell it moves to before it tells which cell that is.
QTableWidgetItem *cell(const QString &Text, bool Editable = false)
{
    auto *item = new QTableWidgetItem(Text);
    // Table items are editable by default, so the flag has to be taken away.
    if (!Editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

// The names label the radio buttons. A value outside the enumeration gives an empty text.
QString ReconcileActionName(TReconcileAction Action)
{
    switch (Action) {
    case TReconcileAction::raSkip:
        return QStringLiteral("Skip");
    case TReconcileAction::raAbort:
        return QStringLiteral("Abort");
    case TReconcileAction::raMerge:
        return QStringLiteral("Merge");
    case TReconcileAction::raCorrect:
        return QStringLiteral("Correct");
    case TReconcileAction::raCancel:
        return QStringLiteral("Cancel");
    case TReconcileAction::raRefresh:
        return QStringLiteral("Refresh");
    }
    return QString();
}

// Used both for the label of the update's kind and for a column title, as in "Modified Value".
QString UpdateKindName(TUpdateKind UpdateKind)
{
    switch (UpdateKind) {
    case TUpdateKind::ukModify:
        return QStringLiteral("Modified");
    case TUpdateKind::ukInsert:
        return QStringLiteral("Inserted");
    case TUpdateKind::ukDelete:
        return QStringLiteral("Deleted");
    }
    return QString();
}

TReconcileAction HandleReconcileError(TDataSet *DataSet, TUpdateKind UpdateKind, EReconcileError *Error)
{
    // Comes before the early return, so an error is recorded even when nobody is asked about it.
    RecordReconcileError(Error);
    // A console program has no window to ask in: as without GloReconcileActive.
    if (!gloBool(QStringLiteral("GloReconcileActive")) || !HasWindows())
        return TReconcileAction::raSkip;
    TfrmReconcile form(DataSet, UpdateKind, Error);
    // Cancelling or closing the dialog aborts, unlike the skip returned when no dialog is shown.
    if (form.exec() != QDialog::Accepted)
        return TReconcileAction::raAbort;
    const TReconcileAction action = form.SelectedAction();
    // The typed values live in the form, so they must be written to the fields before it goes out
    // of scope.
    if (action == TReconcileAction::raCorrect)
        form.ApplyCorrections();
    return action;
}

void installReconcileDialog()
{
    // The hook passes the error by reference and the handler takes a pointer, which may be null
    // when the form is built directly.
    setReconcileDialog([](TDataSet *DataSet, TUpdateKind UpdateKind, EReconcileError &E) {
        return HandleReconcileError(DataSet, UpdateKind, &E);
    });
}

namespace {

// Linked into a program, the dialog answers for its client data sets, as it did when it lived beside them.
[[maybe_unused]] const bool reconcileDialogInstalled = (installReconcileDialog(), true);

} // namespace

// ---- form ----------------------------------------------------------------------------------------------------

TfrmReconcile::TfrmReconcile(TDataSet *DataSet, TUpdateKind UpdateKind, EReconcileError *Error)
    : UpdateType(new QLabel(QStringLiteral("Verändert"), this))
    , UpdateData(new QTableWidget(this))
    , ActionGroup(new QGroupBox(QStringLiteral(" Aktion abstimmen"), this))
    , CancelBtn(new QPushButton(QStringLiteral("Abbrechen"), this))
    , OKBtn(new QPushButton(QStringLiteral("OK"), this))
    , ConflictsOnly(new QCheckBox(QStringLiteral("Nur Konfliktfelder"), this))
    , ChangedOnly(new QCheckBox(QStringLiteral("Nur geänderte Felder"), this))
    , IconImage(new QLabel(this))
    , ErrorMsg(new QPlainTextEdit(this))
    , FDataSet(DataSet)
    , FError(Error)
    , FUpdateKind(UpdateKind)
    , m_actions(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Fehler-Dialog"));
    buildForm();
    // Without a data set the form stays an empty frame: no entries, no columns and no actions to
    // choose.
    if (FDataSet)
        FormCreate();
}

TfrmReconcile::~TfrmReconcile() = default;

void TfrmReconcile::buildForm()
{
    resize(560, 440);
    IconImage->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    ErrorMsg->setReadOnly(true);
    ErrorMsg->setMaximumHeight(70);
    UpdateData->verticalHeader()->hide();
    // Editing starts switched off; UpdateDataSelectCell turns it on for the cells that allow it.
    UpdateData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // addAction puts its buttons into this layout, so it must exist before FormCreate runs.
    new QVBoxLayout(ActionGroup);

    auto *top = new QGridLayout;
    top->addWidget(IconImage, 0, 0, 2, 1, Qt::AlignTop);
    top->addWidget(new QLabel(QStringLiteral("Aktualisierung:"), this), 0, 1);
    top->addWidget(UpdateType, 0, 2);
    top->addWidget(new QLabel(QStringLiteral("Fehlermeldung:"), this), 1, 1, Qt::AlignTop);
    top->addWidget(ErrorMsg, 1, 2);
    auto *options = new QVBoxLayout;
    options->addWidget(ActionGroup);
    options->addWidget(ConflictsOnly);
    options->addWidget(ChangedOnly);
    options->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(UpdateData, 1);
    middle->addLayout(options);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // These signals come only from the user's clicks. Setting a button or box in code does not
    // fire them, which is why SelectAction refills the grid itself.
    connect(m_actions, &QButtonGroup::idClicked, this, &TfrmReconcile::DisplayFieldValues);
    connect(ConflictsOnly, &QCheckBox::clicked, this, &TfrmReconcile::DisplayFieldValues);
    connect(ChangedOnly, &QCheckBox::clicked, this, &TfrmReconcile::DisplayFieldValues);
    connect(UpdateData, &QTableWidget::currentCellChanged, this,
        [this](int Row, int Column) { UpdateDataSelectCell(Row, Column); });
    // Also fires when the program sets an item; m_filling tells such changes from typing.
    connect(UpdateData, &QTableWidget::cellChanged, this, &TfrmReconcile::UpdateDataSetEditText);
}

// The order matters: the entries show whether there are conflicts, that decides the columns, and
// the column indexes decide which filters are usable.
void TfrmReconcile::FormCreate()
{
    bool hasConflicts = false;
    collectEntries(hasConflicts);
    createColumns(hasConflicts);
    setWindowTitle(QStringLiteral("Update Error - ") + FDataSet->Name());
    UpdateType->setText(UpdateKindName(FUpdateKind));
    if (FError)
        ErrorMsg->setPlainText(
            FError->message() + (FError->Context().isEmpty() ? QString() : CRLF + FError->Context()));
    // Column 0 holds the field names, so an index of 0 means that the grid has no such column.
    // With conflicts, the dialog opens showing only the fields concerned.
    ConflictsOnly->setEnabled(FCurColIdx != 0);
    ConflictsOnly->setChecked(FCurColIdx != 0);
    // A deletion has no column of new values, so there is nothing for this filter to work on.
    ChangedOnly->setEnabled(FNewColIdx != 0);
    for (const TReconcileAction action :
        { TReconcileAction::raSkip, TReconcileAction::raCancel, TReconcileAction::raCorrect })
        addAction(action);
    // Refreshing and merging work with the conflicting values, so they are offered only when at
    // least one field has one.
    if (hasConflicts) {
        addAction(TReconcileAction::raRefresh);
        addAction(TReconcileAction::raMerge);
    }
    // The form is not visible yet, so this only checks the button; showEvent does the first
    // filling.
    SelectAction(TReconcileAction::raSkip);
    UpdateData->verticalHeader()->setDefaultSectionSize(
        UpdateData->fontMetrics().boundingRect(QStringLiteral("SWgjp")).height() + 7);
    // Needs both the finished entries and the column titles, as it measures their texts.
    widenGridForValues();
}

void TfrmReconcile::collectEntries(bool &HasConflicts)
{
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        TField *field = FDataSet->Fields(i);
        // Only fields of kind fkData are listed; other kinds, such as calculated or lookup fields,
        // get no entry.
        if (field->FieldKind() != TFieldKind::fkData)
            continue;
        ReconcileEntry entry;
        entry.Field = field;
        // A deleted row has no new values and an inserted one no old values. The text that does
        // not apply stays empty instead of becoming the unchanged marker.
        if (FUpdateKind != TUpdateKind::ukDelete)
            entry.NewValue = displayText(field, field->NewValue());
        if (FUpdateKind != TUpdateKind::ukInsert)
            entry.OldValue = displayText(field, field->OldValue());
        const QVariant current = field->CurValue();
        entry.CurValue = displayText(field, current);
        // One field with an assigned current value is enough to give the whole grid a conflict
        // column.
        HasConflicts = HasConflicts || current.isValid();
        FDataFields.push_back(entry);
    }
}

// The number of titles so far is the index of the next column. A modification with conflicts gets
// name 0, new 1, conflicting 2 and original 3; without conflicts the original moves to 2. A
// deletion has the original at 1, and an insertion has none.
void TfrmReconcile::createColumns(bool HasConflicts)
{
    QStringList titles { QStringLiteral("Field Name") };
    if (FUpdateKind == TUpdateKind::ukDelete) {
        FOldColIdx = int(titles.size());
        titles << QStringLiteral("Original Value");
    } else {
        FNewColIdx = int(titles.size());
        titles << UpdateKindName(FUpdateKind) + QStringLiteral(" Value");
    }
    if (HasConflicts) {
        FCurColIdx = int(titles.size());
        titles << QStringLiteral("Conflicting Value");
    }
    if (FUpdateKind == TUpdateKind::ukModify) {
        FOldColIdx = int(titles.size());
        titles << QStringLiteral("Original Value");
    }
    UpdateData->setColumnCount(int(titles.size()));
    UpdateData->setHorizontalHeaderLabels(titles);
}

void TfrmReconcile::addAction(TReconcileAction Action)
{
    auto *button = new QRadioButton(ReconcileActionName(Action), ActionGroup);
    ActionGroup->layout()->addWidget(button);
    // The action's number is the button's id, from which SelectedAction gets the action back. It
    // must not be negative, since a negative id means that no button is checked.
    m_actions->addButton(button, int(Action));
}

TReconcileAction TfrmReconcile::SelectedAction() const
{
    const int id = m_actions->checkedId();
    return id < 0 ? TReconcileAction::raSkip : TReconcileAction(id);
}

void TfrmReconcile::SelectAction(TReconcileAction Action)
{
    // An action that was not offered, such as Merge without conflicts, has no button; the
    // selection then stays as it was.
    if (QAbstractButton *button = m_actions->button(int(Action)))
        button->setChecked(true);
    DisplayFieldValues();
}

// Writes only the values the user typed, so the other fields keep their state. The entries point
// to the data set's own fields, which must still exist at this point.
void TfrmReconcile::ApplyCorrections()
{
    for (const ReconcileEntry &entry : FDataFields)
        if (entry.Edited)
            entry.Field->setNewValue(entry.EditValue);
}

void TfrmReconcile::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The form counts as visible by now, so the filling is no longer refused, and the grid's width
    // can be shared among its columns.
    DisplayFieldValues();
}

void TfrmReconcile::DisplayFieldValues()
{
    if (!isVisible())
        return;
    // Setting items below fires cellChanged, which would otherwise mark every new value as edited
    // by the user.
    m_filling = true;
    const TReconcileAction action = SelectedAction();
    // Cuts the grid back to one placeholder row. The first entry that passes the filters
    // overwrites it, and if none does, it stays as the notice. After five rows, a filter that
    // leaves two takes the count from 1 to 1 and then to 2.
    UpdateData->setRowCount(1);
    UpdateData->setItem(0, 0, cell(QStringLiteral("<No Records>")));
    for (int column = 1; column < UpdateData->columnCount(); ++column)
        UpdateData->setItem(0, column, cell(QString()));
    int rows = 0;
    for (int i = 0; i < int(FDataFields.size()); ++i) {
        const ReconcileEntry &entry = FDataFields.at(i);
        // With both filters on, a field must have a conflicting value and a changed one to be
        // listed.
        if (ConflictsOnly->isChecked() && entry.CurValue == UNCHANGED)
            continue;
        if (ChangedOnly->isChecked() && entry.NewValue == UNCHANGED)
            continue;
        UpdateData->setRowCount(rows + 1);
        addRow(entry, i, action);
        ++rows;
    }
    UpdateData->setCurrentCell(0, 1);
    // Called directly because no signal comes when this cell was already the current one, yet the
    // action, and with it the right to edit, may have changed.
    UpdateDataSelectCell(0, 1);
    shareColumnWidths();
    m_filling = false;
}

void TfrmReconcile::addRow(const ReconcileEntry &Entry, int EntryIndex, TReconcileAction Action)
{
    // The caller has just added this row, so it is the last one.
    const int row = UpdateData->rowCount() - 1;
    UpdateData->setItem(row, 0, cell(Entry.Field->DisplayName()));
    if (FNewColIdx) {
        QTableWidgetItem *item = cell(newColumnText(Entry, Action), Action == TReconcileAction::raCorrect);
        // Filters make rows and entries differ: row 0 may show entry 3. The stored index leads an
        // edit back to its entry.
        item->setData(Qt::UserRole, EntryIndex);
        UpdateData->setItem(row, FNewColIdx, item);
    }
    if (FCurColIdx)
        UpdateData->setItem(row, FCurColIdx, cell(Entry.CurValue));
    if (FOldColIdx)
        UpdateData->setItem(row, FOldColIdx, cell(oldColumnText(Entry, Action)));
}

// Shows what the chosen action would do with the new value. A typed correction appears only under
// Correct, but it stays in the entry, so it is back when the user returns to that action.
QString TfrmReconcile::newColumnText(const ReconcileEntry &Entry, TReconcileAction Action) const
{
    switch (Action) {
    case TReconcileAction::raCorrect:
        return Entry.Edited ? Entry.EditValue : Entry.NewValue;
    case TReconcileAction::raCancel:
    case TReconcileAction::raRefresh:
        return UNCHANGED;
    default:
        return Entry.NewValue;
    }
}

// For Merge and Refresh the conflicting value takes the place of the original. With original "A"
// and conflicting "B", Merge shows "B" and Skip shows "A"; a field without a conflict keeps "A" in
// both cases.
QString TfrmReconcile::oldColumnText(const ReconcileEntry &Entry, TReconcileAction Action) const
{
    const bool current = Action == TReconcileAction::raMerge || Action == TReconcileAction::raRefresh;
    return current && Entry.CurValue != UNCHANGED ? Entry.CurValue : Entry.OldValue;
}

// The columns share the grid's width equally once the form shows: the grid is made wide enough before that for
// every header and the values of the record, a long value only up to a limit and the whole only up to the screen.
void TfrmReconcile::widenGridForValues()
{
    QFont bold = UpdateData->horizontalHeader()->font();
    bold.setBold(true); // the header of the current cell's column is drawn bold
    const QFontMetrics header(bold);
    const QFontMetrics cell(UpdateData->font());
    int nameWidth = header.horizontalAdvance(UpdateData->horizontalHeaderItem(0)->text()) + HeaderPadding;
    int valueWidth = 0;
    for (int column = 1; column < UpdateData->columnCount(); ++column)
        valueWidth = qMax(valueWidth, header.horizontalAdvance(UpdateData->horizontalHeaderItem(column)->text()));
    // All entries are measured, including those a filter hides at first, so switching a filter off
    // needs no wider grid.
    for (const ReconcileEntry &entry : FDataFields) {
        nameWidth = qMax(nameWidth, cell.horizontalAdvance(entry.Field->DisplayName()) + CellPadding);
        for (const QString &value : { entry.NewValue, entry.CurValue, entry.OldValue })
            valueWidth = qMax(valueWidth, cell.horizontalAdvance(value));
    }
    // A widest text of 100 gives 124 with the padding; one of 300 would give 324 and is held at
    // 260.
    valueWidth = qMin(valueWidth + HeaderPadding, MaxValueWidth);
    UpdateData->setColumnWidth(0, nameWidth);
    const int shared = UpdateData->columnCount() - 1;
    // The extra pixel for each value column is taken off again in shareColumnWidths. A name column
    // of 100 and three value columns of 124 need 100 + 3 * 125 = 475, plus the frame on both
    // sides.
    int width = nameWidth + shared * (valueWidth + 1) + 2 * UpdateData->frameWidth();
    // At most three quarters of the usable screen width, so 1440 on a screen that offers 1920.
    if (const QScreen *screen = UpdateData->screen())
        width = qMin(width, screen->availableGeometry().width() * 3 / 4);
    UpdateData->setMinimumWidth(width);
}

void TfrmReconcile::shareColumnWidths()
{
    const int shared = UpdateData->columnCount() - 1;
    // With only the name column there is nothing to share, and the division below would be by
    // zero.
    if (shared < 1)
        return;
    // The name column keeps its width and the rest is split evenly: a viewport of 475 with a name
    // column of 100 leaves 375 for three columns, so each gets 125 - 1 = 124.
    const int width = (UpdateData->viewport()->width() - UpdateData->columnWidth(0)) / shared - 1;
    for (int column = 1; column <= shared; ++column)
        UpdateData->setColumnWidth(column, width);
}

// Only the new values are edited, and only for Correct.
void TfrmReconcile::UpdateDataSelectCell(int Row, int Column)
{
    // The test against 0 matters for a deletion, where the missing column's index would otherwise
    // match the name column.
    const bool editable = Column == FNewColIdx && FNewColIdx != 0 && SelectedAction() == TReconcileAction::raCorrect;
    UpdateData->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void TfrmReconcile::UpdateDataSetEditText(int Row, int Column)
{
    if (m_filling || Column != FNewColIdx || FNewColIdx == 0)
        return;
    const QTableWidgetItem *item = UpdateData->item(Row, Column);
    // The placeholder row's cells carry no index, so a change there belongs to no entry.
    const QVariant index = item ? item->data(Qt::UserRole) : QVariant();
    if (!index.isValid())
        return;
    // The index is a position in FDataFields, so the entries must not be reordered or removed once
    // the grid has been filled.
    ReconcileEntry &entry = FDataFields.at(index.toInt());
    entry.EditValue = item->text();
    // Stays set even if the user clears the text or types the old value again; ApplyCorrections
    // then writes that text.
    entry.Edited = true;
}
