// The in-place editors of the feature tree: which editor a cell gets, how it is set up from the cell, and how the
// cell takes the editor's values (with trace parameters, radio groups and the results of a selection).
#include "lib/controls/ControlColors.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkCheckEdit.h"
#include "lib/controls/ovkDateEdit.h"
#include "lib/controls/ovkMaskEdit.h"
#include "lib/controls/ovkSpinEdit.h"
#include "lib/controls/ovkTimeEdit.h"
#include "lib/editors/ovkMemo.h"
#include "lib/featuretree/MerkmalEditRepository.h"
#include "lib/featuretree/MerkmalShownRows.h"
#include "lib/featuretree/ovkMerkmalMatchEdit.h"
#include "lib/featuretree/ovkMerkmalsBaum.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/selection/MatchControl.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QScopedValueRollback>

using namespace MerkmalTexts;

namespace {

// Finds the line edit that holds the text: the widget itself or the first one inside it, such as
// that of a spin box. A memo or a null widget gives null.
QLineEdit *lineEditOf(QWidget *Widget)
{
    if (auto *line = qobject_cast<QLineEdit *>(Widget))
        return line;
    return Widget ? Widget->findChild<QLineEdit *>() : nullptr;
}

// The first name of a semicolon list: "NAME; ORT" gives "NAME", an empty list an empty text.
QString firstToken(const QString &Text)
{
    return Text.section(QLatin1Char(';'), 0, 0).trimmed();
}

// Compares whole names, ignoring case and surrounding blanks, so "POINTS" is found in "ID; Points"
// but not in "ID;POINTS2".
bool hasResultField(const TMatchControl *Match, const QString &Field)
{
    for (const QString &name : Match->ResultFields.split(QLatin1Char(';')))
        if (name.trimmed().compare(Field.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// Gives the name under which the repository creates and describes the editor. setUpInplace,
// takeInplaceValue and putIntoInplace cast the widget by the same editor type, so a kind changed
// here must still yield the class they expect.
QString TovkCustomMerkmalsBaum::cellEditorKind(const TovkMerkmalEditor *AEditor) const
{
    if (!AEditor)
        return QString();
    switch (AEditor->EditorType()) {
    case etLabel:
        return QStringLiteral("Label");
    case etText:
        return QStringLiteral("Mask");
    case etCheck:
        return QStringLiteral("Check");
    case etInt:
    case etFloat:
        return QStringLiteral("Spin");
    case etDate:
        return QStringLiteral("Date");
    case etTime:
        return QStringLiteral("Time");
    case etMemo:
        return QStringLiteral("Memo");
    case etMatch:
    case etPick:
        break;
    }
    // Only match and pick cells get here. The menu is asked for merely to learn whether there is
    // one, which decides on the kind with the extra button; DoEditorButtonClick asks again when it
    // shows it.
    if (AEditor->ExtPopupMenu && OnGetPopupMenu) {
        QMenu *popup = nullptr;
        OnGetPopupMenu(const_cast<TovkCustomMerkmalsBaum *>(this), AEditor->Alias, popup);
        if (popup)
            return QStringLiteral("PopupMatch");
    }
    return QStringLiteral("Match");
}

const MerkmalEditButtons &TovkCustomMerkmalsBaum::editButtons(const TovkMerkmalEditor *AEditor) const
{
    return m_repository->buttonsOf(cellEditorKind(AEditor));
}

// Creates the widget and notes it with its cell as the one open editor. Both members must change
// together, because inplaceOpenFor relies on the pair. The values are filled in separately by
// setUpInplace.
QWidget *TovkCustomMerkmalsBaum::createInplace(QWidget *Parent, TovkMerkmalEditor *AEditor)
{
    QWidget *widget = m_repository->create(cellEditorKind(AEditor), Parent);
    if (!widget)
        return nullptr;
    m_inplace = widget;
    m_inplaceCell = AEditor;
    connect(widget, &QObject::destroyed, &m_signalContext, [this, widget] {
        // An old editor can be destroyed after a new one has been opened; the comparison keeps the
        // new pair from being wiped. If m_inplace is already null, the cell pointer still has to
        // be cleared.
        if (m_inplace == widget || !m_inplace) {
            m_inplace = nullptr;
            m_inplaceCell = nullptr;
        }
    });
    return widget;
}

void TovkCustomMerkmalsBaum::inplaceClosed(QWidget *Widget)
{
    if (m_inplace == Widget) {
        m_inplace = nullptr;
        m_inplaceCell = nullptr;
    }
}

QWidget *TovkCustomMerkmalsBaum::InplaceEditor() const
{
    return m_inplace;
}

bool TovkCustomMerkmalsBaum::inplaceOpenFor(const TovkMerkmalEditor *AEditor) const
{
    return AEditor && m_inplace && m_inplaceCell == AEditor;
}

// Lets the editor's change signals write into the cell through DoEditorValueChanged. The special
// classes are tested before the plain line edit, since a date edit is itself a QLineEdit and would
// otherwise get the wrong signal.
void TovkCustomMerkmalsBaum::connectInplace(QWidget *Widget, TovkMerkmalEditor *AEditor)
{
    const auto report = [this, AEditor] {
        runGuarded(this, QStringLiteral("TovkCustomMerkmalsBaum.EditValueChanged"),
            [&] { DoEditorValueChanged(AEditor, false); });
    };
    if (auto *check = qobject_cast<TovkCheckEdit *>(Widget))
        connect(check, &QCheckBox::toggled, &m_signalContext, report);
    else if (auto *memo = qobject_cast<TovkMemo *>(Widget))
        connect(memo, &QPlainTextEdit::textChanged, &m_signalContext, report);
    else if (qobject_cast<TovkMerkmalMatchEdit *>(Widget))
        return; // a selection reports through InplaceAfterMatch
    else if (auto *date = qobject_cast<TovkDateEdit *>(Widget)) {
        // Two signals are needed: dateChanged for a new date, textEdited for typed text that is
        // not yet a date. textEdited stays silent when the program sets the text.
        connect(date, &TovkDateEdit::dateChanged, &m_signalContext, report);
        connect(date, &QLineEdit::textEdited, &m_signalContext, report);
    } else if (QLineEdit *line = lineEditOf(Widget))
        connect(line, &QLineEdit::textChanged, &m_signalContext, report);
}

// Fills the editor from the cell, then applies the read-only state and the colour, and connects
// the signals last. A widget that does not fit the editor type would make the casts below return
// null.
void TovkCustomMerkmalsBaum::setUpInplace(QWidget *Widget, TovkMerkmalEditor *AEditor)
{
    if (!Widget || !AEditor)
        return;
    // Until the end of this method DoEditorValueChanged returns at once, so that filling the
    // editor is not taken for input and written back into the cell.
    const QScopedValueRollback settingUp(m_settingUp, true);
    switch (AEditor->EditorType()) {
    case etText: {
        auto *edit = qobject_cast<TovkMaskEdit *>(Widget);
        edit->setEditMask(AEditor->EditMask);
        edit->setText(AEditor->AsString());
        if (AEditor->MaxLength() > 0)
            edit->setMaxLength(AEditor->MaxLength());
        break;
    }
    case etCheck:
        qobject_cast<TovkCheckEdit *>(Widget)->setChecked(AEditor->AsBoolean());
        break;
    case etInt:
    case etFloat: {
        auto *spin = qobject_cast<TovkSpinEdit *>(Widget);
        TovkSpinEditProperties &properties = spin->Properties();
        properties.ValueType = AEditor->EditorType() == etInt ? vtInt : vtFloat;
        properties.AllowNull = true;
        properties.MinValue = AEditor->MinValue;
        properties.MaxValue = AEditor->MaxValue;
        // An unset key goes in as an empty variant, which AllowNull permits, so that an empty cell
        // does not look like a 0.
        spin->setValue(isNullOrUnassigned(AEditor->KeyValue()) ? QVariant() : QVariant(AEditor->AsFloat()));
        break;
    }
    case etDate: {
        auto *date = qobject_cast<TovkDateEdit *>(Widget);
        date->setDate(AEditor->IsEmpty() ? QDate() : qDateFromDateTime(AEditor->AsDateTime()));
        break;
    }
    case etTime: {
        auto *time = qobject_cast<TovkTimeEdit *>(Widget);
        // The fraction of the day is rounded to whole seconds and passed on in milliseconds: 0.75
        // gives 64800 seconds, 64800000 ms and so 18:00. The modulo turns a fraction that rounds
        // up to a full day into 00:00, as QTime has no 24:00.
        if (isNullOrUnassigned(AEditor->KeyValue()))
            time->clearTime();
        else
            time->setTime(QTime::fromMSecsSinceStartOfDay(
                int(std::llround((AEditor->AsDateTime() - std::floor(AEditor->AsDateTime())) * 86400.0) * 1000)
                % 86400000));
        break;
    }
    case etMatch:
    case etPick:
        setUpMatchEdit(Widget, AEditor);
        break;
    case etMemo:
    case etLabel:
        // Labels are handled as memos too, so the repository has to deliver a TovkMemo for the
        // kind "Label".
        qobject_cast<TovkMemo *>(Widget)->setText(AEditor->AsString());
        break;
    }
    if (AEditor->ReadOnly()) {
        if (QLineEdit *line = lineEditOf(Widget))
            line->setReadOnly(true);
        if (auto *memo = qobject_cast<QPlainTextEdit *>(Widget))
            memo->setReadOnly(true);
        if (auto *check = qobject_cast<TovkCheckEdit *>(Widget))
            check->setReadOnly(true);
        // A spin box steps by keys and wheel on its own flag, not on that of its line edit.
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(Widget))
            spin->setReadOnly(true);
    }
    setControlColor(Widget, clAqua);
    Widget->setAutoFillBackground(true);
    if (QLineEdit *line = lineEditOf(Widget))
        setControlColor(line, clAqua);
    connectInplace(Widget, AEditor);
}

// Prepares the selection: definition first, then the row condition, the key type and the fields,
// and last the value and the handlers. The later steps change Filter, ResultFields and
// DisplayFields of the control, so their order matters.
void TovkCustomMerkmalsBaum::setUpMatchEdit(QWidget *Widget, TovkMerkmalEditor *AEditor)
{
    auto *edit = qobject_cast<TovkMerkmalMatchEdit *>(Widget);
    TMatchControl *match = edit->MatchControl();
    match->SortFieldName.clear();
    match->SortModus = mtSort_None;
    match->setConnection(m_connection);
    match->setAAMatchDefDDCode(AEditor->MatchDef);
    match->CheckMatchDef();
    if (AEditor->EditorType() == etPick) {
        // The row key goes into the SQL only as a whole number.
        bool number = false;
        const qint64 key = AEditor->Item()->Key.toString().trimmed().toLongLong(&number);
        // A row key of 42 gives "A01080201_SID = 42". An empty or non-numeric key gives a
        // condition that is never true, so the selection offers nothing instead of the entries of
        // all rows.
        const QString condition
            = number ? QStringLiteral("A01080201_SID = ") + QString::number(key) : QStringLiteral("1 = 2");
        match->Filter
            = match->Filter.trimmed().isEmpty() ? condition : match->Filter + QStringLiteral(" AND ") + condition;
    }
    // A definition that delivers SID first turns the cell into one with a numeric key, which
    // takeMatchValue reads later. The test must come before a display field is put in front of the
    // result fields below.
    if (match->GetFirstResultField().compare(QLatin1String("SID"), Qt::CaseInsensitive) == 0)
        AEditor->KeyType = ktSID;
    match->AcceptNoMatch = AEditor->AcceptNoMatch;
    // For cells that accept free text the first display field moves to the front of the result
    // fields: display "NAME;ORT" and results "ID;SID" become results "NAME;ID;SID" with no display
    // fields. The original display fields are kept for InplaceAfterMatch, which needs them once an
    // entry is chosen.
    if (AEditor->AcceptNoMatch) {
        const QString display = match->DisplayFields;
        m_inplaceDisplayFields = display;
        const QString first = firstToken(display);
        if (!first.isEmpty())
            match->ResultFields = first + QLatin1Char(';') + match->ResultFields;
        match->DisplayFields.clear();
        // A free text need not have a key, so such a cell opens with its text; the other branch
        // looks the entry up by its key.
        edit->SetValue(AEditor->Value().toString());
    } else {
        edit->SetValue(variantText(AEditor->KeyValue()));
    }
    match->OnAfterMatch = [this](QObject *Sender, TField *Field, TMatchControl *Control, int Code, bool &Continue) {
        InplaceAfterMatch(Sender, Field, Control, Code, Continue);
    };
    match->OnBeforeMatch = [this](QObject *Sender, TField *Field, TMatchControl *Control, int Code, bool &Continue) {
        InplaceBeforeMatch(Sender, Field, Control, Code, Continue);
    };
}

void TovkCustomMerkmalsBaum::InplaceBeforeMatch(QObject *, TField *, TMatchControl *, int, bool &) { }

// Takes the outcome of a selection into the editor and then, through DoEditorValueChanged, into
// the cell. A result code other than 0 leaves both as they were.
void TovkCustomMerkmalsBaum::InplaceAfterMatch(
    QObject *, TField *, TMatchControl *MatchControl, int ResultCode, bool &Continue)
{
    Continue = false;
    auto *edit = qobject_cast<TovkMerkmalMatchEdit *>(m_inplace.data());
    if (ResultCode != 0 || !edit || !m_inplaceCell)
        return;
    if (m_inplaceCell->AcceptNoMatch) {
        // The key stands second because setUpMatchEdit put the display field in front: "Eiche;17"
        // gives "17".
        const QString chosen = MatchControl->ResultValues.section(QLatin1Char(';'), 1, 1);
        if (!IsEmptyID(chosen)) {
            // An entry of the catalogue: its text through the definition's display fields and its key field, not the
            // field of the typed text put in front of the result fields.
            const QString results = MatchControl->ResultFields;
            const QString display = MatchControl->DisplayFields;
            // The fields are swapped for the one lookup below and return at the end of this block,
            // even if it throws. The call after the block needs the free text form again.
            const auto restore = qScopeGuard([&] {
                MatchControl->ResultFields = results;
                MatchControl->DisplayFields = display;
            });
            // Drops the field put in front: "NAME;ID;SID" becomes "ID;SID", so that the chosen key
            // is looked up in the key field.
            MatchControl->ResultFields = results.section(QLatin1Char(';'), 1);
            MatchControl->DisplayFields = m_inplaceDisplayFields;
            edit->SetValue(chosen);
        }
        // Runs for both outcomes: after a catalogue entry the text is the one the lookup above has
        // just shown, otherwise it is what was typed.
        edit->SetValue(edit->text());
    } else {
        edit->SetValueAndText();
    }
    DoEditorValueChanged(m_inplaceCell, false);
}

// Reacts to the second button alone, which opens the menu one pixel below the editor. The handler
// is asked anew each time, so the menu can differ from the one seen when the editor was chosen.
void TovkCustomMerkmalsBaum::DoEditorButtonClick(QObject *, int AButtonIndex)
{
    if (AButtonIndex != 1 || !m_inplace || !m_inplaceCell || !OnGetPopupMenu)
        return;
    QMenu *popup = nullptr;
    OnGetPopupMenu(this, m_inplaceCell->Alias, popup);
    if (popup)
        popup->popup(m_inplace->mapToGlobal(QPoint(0, m_inplace->height() + 1)));
}

// --- Values from the in-place editor ----------------------------------------------------------------------------

void TovkCustomMerkmalsBaum::DoEditorValueChanged(TovkMerkmalEditor *AEditor, bool AInternal)
{
    // Stops echoes: m_settingUp covers the filling of the editor, m_takingValue the writing into
    // the cell, which may in turn write to the editor.
    if (!AEditor || m_settingUp || m_takingValue)
        return;
    // There is no editor to read for a cell cleared this way. Returning here also ends the
    // recursion, since clearRadioGroup is not called again for the cleared cell.
    if (AInternal) {
        // A cell cleared by its radio group.
        AEditor->Item()->RefreshRiskPoints();
        return;
    }
    // A signal of an editor that no longer belongs to this cell is dropped, otherwise the cell
    // would take the value of another one.
    if (!inplaceOpenFor(AEditor))
        return;
    {
        // The flag is held for this block alone. It must be down again before clearRadioGroup
        // runs, whose nested call would otherwise return at the first check and leave the risk
        // points of the other rows unrefreshed.
        const QScopedValueRollback taking(m_takingValue, true);
        takeInplaceValue(AEditor);
    }
    AEditor->writeTraceParam();
    // Group 0 means no group. Emptying a cell does not touch the others, so a group may end up
    // with no value at all.
    if (AEditor->RadioGroup != 0 && !AEditor->IsEmpty())
        clearRadioGroup(AEditor);
    AEditor->Item()->RefreshRiskPoints();
    m_model->cellChanged(AEditor);
}

// Writes two things into the cell: the value, which is what it shows, and the key, which is the
// typed form of it. Text, memo and check cells have no key and get Null there.
void TovkCustomMerkmalsBaum::takeInplaceValue(TovkMerkmalEditor *AEditor)
{
    QWidget *widget = m_inplace;
    switch (AEditor->EditorType()) {
    case etText:
        AEditor->setValue(qobject_cast<TovkMaskEdit *>(widget)->text());
        AEditor->storeKeyValue(merkmalNull());
        break;
    case etMemo:
        AEditor->setValue(qobject_cast<TovkMemo *>(widget)->Text());
        AEditor->storeKeyValue(merkmalNull());
        break;
    case etCheck:
        AEditor->setValue(qobject_cast<TovkCheckEdit *>(widget)->isChecked());
        AEditor->storeKeyValue(merkmalNull());
        break;
    case etInt:
    case etFloat: {
        const QString text = lineEditOf(widget)->text().trimmed();
        // A lone minus is the start of a negative number. The cell keeps its old value for now;
        // without this test it would be cleared in the middle of typing.
        if (text == QLatin1String("-"))
            break;
        double number = 0;
        if (toFloat(text, number)) {
            // The text is stored in its normal form, not as typed: "1,50" becomes "1,5". An
            // integer cell keeps its key as a whole number, a float cell as a double.
            AEditor->setValue(floatText(number));
            AEditor->storeKeyValue(
                AEditor->EditorType() == etInt ? QVariant(qint64(std::llround(number))) : QVariant(number));
        } else {
            // An empty text ends up here as well, so deleting the number empties the cell.
            AEditor->Clear(false);
        }
        break;
    }
    case etDate: {
        auto *date = qobject_cast<TovkDateEdit *>(widget);
        const QString text = date->text();
        AEditor->setValue(text);
        // The value keeps the text as typed, while the key is filled only by a valid date. A
        // half-typed date therefore shows in the cell but has a Null key.
        AEditor->storeKeyValue(text.trimmed().isEmpty() || !date->date().isValid()
                ? merkmalNull()
                : QVariant(dateTimeFromQDate(date->date())));
        break;
    }
    case etTime: {
        auto *time = qobject_cast<TovkTimeEdit *>(widget);
        // A cleared time is empty; a typed 00:00 stays filled.
        const bool blank = !time->time().isValid();
        AEditor->setValue(blank ? merkmalNull() : QVariant(time->text()));
        AEditor->storeKeyValue(blank ? merkmalNull() : QVariant(time->time().msecsSinceStartOfDay() / 86400000.0));
        break;
    }
    case etMatch:
    case etPick:
        takeMatchValue(AEditor, qobject_cast<TovkMerkmalMatchEdit *>(widget)->MatchControl());
        break;
    case etLabel:
        break;
    }
}

void TovkCustomMerkmalsBaum::takeMatchValue(TovkMerkmalEditor *AEditor, TMatchControl *Match)
{
    auto *edit = qobject_cast<TovkMerkmalMatchEdit *>(m_inplace.data());
    AEditor->setValue(edit->text().trimmed());
    // With no result the key becomes -1, as a number or as text depending on the key type, and not
    // Null. A text without an entry can thus be told from an empty key.
    if (AEditor->KeyType == ktSID) {
        bool number = false;
        const qint64 sid = Match->GetResultValue(QStringLiteral("SID")).trimmed().toLongLong(&number);
        AEditor->storeKeyValue(number ? sid : qint64(-1));
    } else {
        const QString id = Match->GetResultValue(QStringLiteral("ID"));
        AEditor->storeKeyValue(id.isEmpty() ? QStringLiteral("-1") : id);
    }
    // Starts at 0 and is written in either case, so the points of an earlier selection do not stay
    // behind when the new one brings none.
    double points = 0;
    if (AEditor->RiskType == rtMatch && hasResultField(Match, AEditor->RiskResultField))
        toFloat(Match->GetResultValue(AEditor->RiskResultField.trimmed()), points);
    AEditor->setRiskPoints(points);
}

// Empties the other cells of the same group across the whole tree, not just in this row, and
// reports each as an internal change so that its row refreshes its risk points.
void TovkCustomMerkmalsBaum::clearRadioGroup(TovkMerkmalEditor *AEditor)
{
    for (TovkMerkmalEditor *other : m_editors->all()) {
        if (other == AEditor || other->RadioGroup != AEditor->RadioGroup)
            continue;
        other->Clear(false);
        DoEditorValueChanged(other, true);
    }
}

// --- Writes of the cells into the open editor -------------------------------------------------------------------

void TovkCustomMerkmalsBaum::inplacePutValue(TovkMerkmalEditor *AEditor, const QVariant &AValue)
{
    putIntoInplace(AEditor, AValue, false);
}

void TovkCustomMerkmalsBaum::inplacePutKey(TovkMerkmalEditor *AEditor, const QVariant &AKey)
{
    putIntoInplace(AEditor, AKey, true);
}

// Carries a write to the cell over into its open editor. It does nothing while the cell is taking
// the editor's value, which would send the text back into the editor under the user's hands.
// m_settingUp is not raised here, so the setters can fire the change signals and the cell then
// reads the editor again.
void TovkCustomMerkmalsBaum::putIntoInplace(TovkMerkmalEditor *AEditor, const QVariant &AValue, bool AIsKey)
{
    if (m_takingValue || !inplaceOpenFor(AEditor))
        return;
    QWidget *widget = m_inplace;
    // An empty text counts as blank for a value but not for a key; match cells test an empty key
    // separately below.
    const bool blank = isNullOrUnassigned(AValue) || (!AIsKey && variantText(AValue).isEmpty());
    switch (AEditor->EditorType()) {
    case etText:
        qobject_cast<TovkMaskEdit *>(widget)->setText(blank ? QString() : variantText(AValue));
        break;
    case etMemo:
    case etLabel:
        qobject_cast<TovkMemo *>(widget)->setText(blank ? QString() : variantText(AValue));
        break;
    case etCheck:
        qobject_cast<TovkCheckEdit *>(widget)->setChecked(!blank && AValue.toBool());
        break;
    case etInt:
    case etFloat: {
        double number = 0;
        // For a key the comma expression first fills number and then yields !blank. dateTimeOf
        // answers 0 for Null, so blank has to decide whether that 0 is real. A value is parsed
        // from its German text instead.
        const bool known = AIsKey ? (number = dateTimeOf(AValue), !blank) : toFloat(variantText(AValue), number);
        qobject_cast<TovkSpinEdit *>(widget)->setValue(known ? QVariant(number) : QVariant());
        break;
    }
    case etDate: {
        TDateTime date = 0;
        const bool known = AIsKey ? (date = dateTimeOf(AValue), !blank) : toDate(variantText(AValue), date);
        qobject_cast<TovkDateEdit *>(widget)->setDate(known ? qDateFromDateTime(std::floor(date)) : QDate());
        break;
    }
    case etTime: {
        TDateTime time = 0;
        const bool known = AIsKey ? (time = dateTimeOf(AValue), !blank) : toTime(variantText(AValue), time);
        auto *edit = qobject_cast<TovkTimeEdit *>(widget);
        // Rounds and wraps as setUpInplace does, so a time looks the same whether it was there on
        // opening or is written later.
        if (known)
            edit->setTime(QTime::fromMSecsSinceStartOfDay(
                int(std::llround((time - std::floor(time)) * 86400.0) * 1000) % 86400000));
        else
            edit->clearTime();
        break;
    }
    case etMatch:
    case etPick: {
        auto *edit = qobject_cast<TovkMerkmalMatchEdit *>(widget);
        // A plain value changes just the shown text and starts no lookup.
        if (!AIsKey) {
            edit->setText(blank ? QString() : variantText(AValue));
            break;
        }
        if (!blank && !IsEmptyID(variantText(AValue)))
            edit->SetValue(variantText(AValue));
        else
            edit->SetValue(QString());
        // connectInplace leaves match editors unconnected, so the text found for the key has to be
        // stored in the cell here.
        AEditor->storeValue(edit->text());
        break;
    }
    }
}
