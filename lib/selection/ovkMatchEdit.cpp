/*
 * Resolves typed text or a chosen row to a key value, writes that key to the bound field and shows
 * its display text. Keys, button and leaving the edit lead to DoMatch, which runs a modal dialog
 * through runDialogMatch or a popup grid through dropDown and CloseUp; both store through
 * SetValueAndText. In the other direction a changed field comes in through fieldValueChanged and
 * SetValue, and CheckText finds the text. The modified mark drives it all: it says that the text
 * has not been matched yet, so a finished match must clear it.
 */
#include "lib/selection/ovkMatchEdit.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/FormPosition.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/foundation/ovkContext.h"
#include "lib/selection/FilterDialogHook.h"
#include "lib/selection/MatchControl.h"
#include "lib/selection/MatchControl_p.h"
#include "lib/selection/MatchDialogHook.h"
#include "lib/source/DatasourceRoutines.h"
#include "lib/source/ValueLookup.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

#include <QAction>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace {

bool isWildcardStart(const QString &Text)
{
    return !Text.isEmpty() && QStringLiteral("#%*?").contains(Text.front());
}

bool isEnterKey(int Key)
{
    return Key == Qt::Key_Return || Key == Qt::Key_Enter;
}

int columnWidthSum(const QString &ColumnWidthList)
{
    // "200;50" gives 201 + 51 = 252, one extra pixel per column; a width that is no number counts
    // as 0 + 1.
    int sum = 0;
    for (const QString &width : ColumnWidthList.split(u';', Qt::SkipEmptyParts))
        sum += width.trimmed().toInt() + 1;
    return sum;
}

} // namespace

// The template's body is in this source, so other sources cannot instantiate it; the file edit
// calls runGuarded directly instead.
template <class Work> void TovkMatchEdit::guarded(const char *Handler, Work &&work)
{
    runGuarded(this, QStringLiteral("TovkMatchEdit.") + QLatin1StringView(Handler), std::forward<Work>(work));
}

TovkMatchEdit::TovkMatchEdit(QWidget *parent)
    : TovkButtonEdit(parent)
    , FieldBoundControl(this)
    , m_matchControl(new TMatchControl(this))
{
    m_matchControl->ControlObj = this;
    // Creates button 0, the one that buttonClicked, setOvkHideButton and subclasses address by
    // index.
    addButton(QIcon());
    OnButtonClick = [this](TovkButtonEdit *, int index) { buttonClicked(index); };
    // The field's key is shown as its display text, never as the key itself.
    m_binding.OnShow = [this](const TField *) { guarded("FieldValueChanged", [this] { fieldValueChanged(); }); };
    // The binding fetches the key, not the text on display.
    m_binding.OnFetch = [this] { return QVariant(m_value); };
}

TovkMatchEdit::~TovkMatchEdit()
{
    if (m_popup) {
        // The grid belongs to the shared dialog and must not go with the popup.
        ReleaseMatchGrid();
        delete m_popup;
    }
}

TMatchControl *TovkMatchEdit::ActMatchControl() const
{
    return m_matchControl;
}

void TovkMatchEdit::setMatchStyle(TMatchStyle Style)
{
    m_matchStyle = Style;
}

void TovkMatchEdit::setOvkHideButton(bool Hide)
{
    m_hideButton = Hide;
    if (QAction *first = button(0))
        first->setVisible(!Hide);
}

TField *TovkMatchEdit::ValueField() const
{
    // For a lookup field the value lives in the key field of the same data set, so reads, writes
    // and name tests go there. If KeyFields names no field that can be found, the lookup field
    // itself is used.
    TField *field = m_binding.Field();
    if (!field || field->FieldKind() != TFieldKind::fkLookup || !field->DataSet())
        return field;
    TField *keyField = field->DataSet()->FindField(field->KeyFields());
    return keyField ? keyField : field;
}

bool TovkMatchEdit::fieldNameIs(const QString &Name) const
{
    const TField *field = ValueField();
    return field && field->FieldName().trimmed().compare(Name, Qt::CaseInsensitive) == 0;
}

bool TovkMatchEdit::isSidField() const
{
    const TField *field = ValueField();
    // "SID" and "KUNDE_SID" both match. The answer decides whether a blank value is written as
    // "-1" and whether "0" counts as no value.
    return fieldNameIs(QStringLiteral("sid")) || (field && field->FieldName().contains(u"_sid", Qt::CaseInsensitive));
}

bool TovkMatchEdit::isIDField() const
{
    const TField *field = ValueField();
    return fieldNameIs(QStringLiteral("id")) || (field && field->FieldName().contains(u"_id", Qt::CaseInsensitive));
}

bool TovkMatchEdit::isMandantField() const
{
    return fieldNameIs(QStringLiteral("mandant"));
}

void TovkMatchEdit::CheckMatchStyle()
{
    // Applied once: after the first non-empty MatchStyleStr a later setMatchStyle call is no
    // longer overruled. While the string is empty the style stays as set and the test is repeated
    // next time.
    if (m_matchStyleDone || m_matchControl->MatchStyleStr.isEmpty())
        return;
    m_matchStyleDone = true;
    setMatchStyle(m_matchControl->MatchStyleStr == QStringLiteral("DropDown") ? mtstyl_DrownDown : mtstyl_MatchDialog);
}

// --- Keys, button and leaving ----------------------------------------------------------------------------------

bool TovkMatchEdit::event(QEvent *event)
{
    // Tab never reaches keyPressEvent: the focus chain takes it first.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab && !isReadOnly()
        && isModified())
        guarded("KeyDown", [this] { DoMatch(false); });
    // The key still travels on and moves the focus. A finished dialog match has cleared the
    // modified mark by then, so focusOutEvent does not start a second one.
    return TovkButtonEdit::event(event);
}

void TovkMatchEdit::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        event->accept();
        return;
    }
    const int key = event->key();
    if (ovkDisableEditor && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
        event->accept();
        return;
    }
    const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    // Enter matches and then goes on to the base class, while F2 and F4 are used up here. F4 needs
    // to be without modifiers, which leaves combinations such as Alt+F4 alone.
    if (isEnterKey(key) && isModified()) {
        guarded("KeyDown", [this] { DoMatch(false); });
    } else if (key == Qt::Key_F2 || (key == Qt::Key_F4 && plain && !isDropDownMatch())) {
        guarded("KeyDown", [this] { DoMatch(true); });
        event->accept();
        return;
    }
    TovkButtonEdit::keyPressEvent(event);
}

void TovkMatchEdit::keyReleaseEvent(QKeyEvent *event)
{
    TovkButtonEdit::keyReleaseEvent(event);
    // Matching while typing belongs to the drop-down style. It pauses while the popup is open,
    // with AcceptNoMatch, and for key combinations other than Shift.
    if (!isDropDownMatch() || isReadOnly() || !EditControl()->CtrlEnabled() || m_matchControl->AcceptNoMatch
        || (event->modifiers() & ~Qt::ShiftModifier) || isDroppedDown())
        return;
    const int key = event->key();
    // Codes 32 to 126 are the printable ASCII keys; cursor and function keys lie far above.
    // Backspace gets through only when it empties the text or leaves a leading wildcard.
    if ((key >= 32 && key <= 126) || text().isEmpty() || isWildcardStart(text()))
        guarded("KeyUp", [this] { DoMatch(false); });
}

void TovkMatchEdit::buttonClicked(int Index)
{
    // dropDown() tests read-only but not the enabled state, so that has to be checked before it is
    // called directly.
    if (Index != 0 || isReadOnly() || !isEnabled())
        return;
    if (isDropDownMatch())
        dropDown();
    else
        DoMatch(true);
}

void TovkMatchEdit::focusOutEvent(QFocusEvent *event)
{
    // Another window coming up (a selection of another edit, a message) does not leave the edit: the text waits until
    // the clerk leaves it, else its match would start inside that window's modal loop.
    const bool left = event->reason() != Qt::ActiveWindowFocusReason && EditControl()->isFocusChange(event);
    if (left && isModified() && !m_isMatching && !isDroppedDown() && !isDropDownMatch())
        // The match may open a modal dialog: it runs once the focus has settled, not inside the focus change.
        QTimer::singleShot(0, this, [this] { guarded("DoExit", [this] { matchOnExit(); }); });
    // Runs whether or not a match was scheduled; the modified mark stays set, and matchOnExit
    // depends on it.
    deselect();
    TovkButtonEdit::focusOutEvent(event);
}

void TovkMatchEdit::matchOnExit()
{
    // Asks again because the state may have changed between the focus change and the timer, for
    // example through a match started elsewhere.
    if (isModified() && !m_isMatching)
        DoMatch(false);
}

// --- Matching --------------------------------------------------------------------------------------------------

void TovkMatchEdit::DoMatch(bool _bForce)
{
    // Stays -1 until a match has delivered a result. A DoAfterMatch override can thereby recognise
    // the blank-text path, as the department edit does.
    m_doMatchResult = -1;
    if (m_matchDefinition == mtDef_Inactive || !isEnabled() || isReadOnly())
        return;
    // Definition and style must be settled before DoBeforeMatch, which reads the match control,
    // and before the choice between dialog and drop-down.
    m_matchControl->CheckMatchDef();
    CheckMatchStyle();
    m_forcedMatch = _bForce;
    // Set anew for each match, since a stop requested in an earlier DoBeforeMatch would otherwise
    // block this one too.
    m_beforeMatchOk = true;
    DoBeforeMatch();
    if (!m_beforeMatchOk)
        return;
    // While a modal dialog is open the edit loses the focus with its text still modified; this
    // flag keeps that from starting a nested match.
    m_isMatching = true;
    const auto done = qScopeGuard([this] { m_isMatching = false; });
    // Emptying the text and pressing Enter clears the value when blank is allowed. F2 on the same
    // empty text is forced and opens the selection.
    if (!text().trimmed().isEmpty() || !EditControl()->CanBeBlank() || _bForce) {
        DoCalcInitValues();
        if (isDropDownMatch())
            dropDown();
        else
            runDialogMatch(_bForce || m_matchControl->ForceDialog);
        return;
    }
    clearValueToBlank();
}

void TovkMatchEdit::runDialogMatch(bool bForceDialog)
{
    const int result = m_matchControl->Match(this, ValueField(), m_matchControl->Suchbegriff, bForceDialog);
    m_doMatchResult = result;
    // 0 and 1 bring a result to store, -2 and -3 leave the typed text standing, and other codes go
    // to ResetText. The modified mark is cleared in each case, else leaving the edit would match
    // the same text again.
    if (result == 0 || result == 1) {
        DoAfterMatch();
        SetValueAndText();
    } else if (result != -2 && result != -3) {
        ResetText();
    }
    setModified(false);
    if (parentWidget())
        selectAll();
}

void TovkMatchEdit::clearValueToBlank()
{
    // The results are emptied first so that SetValueAndText finds a blank value, which
    // writeValueField turns into NULL or "-1".
    m_matchControl->ResultValues.clear();
    m_matchControl->SetResultValue(QString());
    bool Continue = true;
    if (m_matchControl->OnBeforeMatch)
        m_matchControl->OnBeforeMatch(this, ValueField(), m_matchControl, 0, Continue);
    if (!Continue)
        return;
    if (m_matchControl->OnAfterMatch)
        m_matchControl->OnAfterMatch(this, ValueField(), m_matchControl, 0, Continue);
    DoAfterMatch();
    // OnAfterMatch can keep the blank from being stored by clearing Continue; DoAfterMatch has run
    // by then regardless.
    if (Continue)
        SetValueAndText();
    setModified(false);
}

void TovkMatchEdit::DoCalcInitValues()
{
    // Edited text becomes the search term. Unedited text is the display of a stored value, so the
    // key is passed for preselection instead of searching for its own display text.
    if (isModified()) {
        m_matchControl->Suchbegriff = text();
        m_matchControl->InitValues.clear();
    } else {
        m_matchControl->Suchbegriff.clear();
        m_matchControl->InitValues = m_value;
    }
    // "0" in a SID field is treated as no selection, so nothing is preselected for it.
    if (isSidField() && m_matchControl->InitValues == u"0")
        m_matchControl->InitValues.clear();
}

void TovkMatchEdit::DoBeforeMatch()
{
    // The condition of the previous match must not narrow this one when the filter dialog is
    // skipped below.
    m_matchControl->sSQL_DlgFilter.clear();
    const TFilterDialogFunction showFilterDialog = filterDialogFunction();
    const QString definitions = m_matchControl->FilterDialog;
    if (!showFilterDialog || definitions.trimmed().isEmpty() || !m_matchControl->bUserFilterDlg)
        return;
    const bool blank = text().trimmed().isEmpty();
    // The filter dialog is for open searches: F2 on unedited or emptied text brings it up, while
    // "Mei" typed before F2 goes straight to the search.
    const bool wanted = isModified() ? blank && (m_forcedMatch || !EditControl()->CanBeBlank()) : m_forcedMatch;
    if (!wanted)
        return;
    // The input of the last run is kept per definition list.
    const QString &module = definitions;
    const QString chapter = QStringLiteral("Filter");
    const QString ident = QStringLiteral("LastFilterXML");
    QStringList list;
    // The stored input goes in through this list and comes back in it, so the same entry name is
    // used for reading here and for saving below.
    setNameValue(list, QStringLiteral("PROPERTY_STORE_XML"),
        GlobalContext ? GlobalContext->GetParam(module, chapter, ident, QString()) : QString());
    QString where;
    showFilterDialog(definitions, list, nullptr, nullptr, where);
    if (GlobalContext)
        GlobalContext->SetParam(module, chapter, ident, nameValueOf(list, QStringLiteral("PROPERTY_STORE_XML")));
    // "NONE" ends the match, though the input has already been saved for next time; an empty
    // condition lets the match run unfiltered.
    if (where == u"NONE")
        stopMatch();
    else
        m_matchControl->sSQL_DlgFilter = where;
}

// --- Drop-down -------------------------------------------------------------------------------------------------

void TovkMatchEdit::dropDown()
{
    if (isReadOnly() || isDroppedDown())
        return;
    m_matchControl->CheckMatchDef();
    DoCalcInitValues();
    bool bOk = false;
    bool bShowDialog = false;
    const int result = m_matchControl->PrepareMatch(
        this, ValueField(), m_matchControl->Suchbegriff, true, true, bOk, bShowDialog, m_filterSet);
    m_doMatchResult = result;
    // Nothing to choose from and nothing to take over: the typed text is given up before a popup
    // is created.
    if (result != 0) {
        ResetText();
        return;
    }
    if (bShowDialog) {
        // The grid is borrowed from the match dialog and placed in a popup of this edit, so it has
        // to be released before that popup is destroyed.
        InitMatchDialog(*m_matchControl, this, true, width());
        if (QWidget *grid = GetMatchGrid()) {
            m_popup = new QFrame(this, Qt::Popup);
            m_popup->setAttribute(Qt::WA_DeleteOnClose);
            auto *layout = new QVBoxLayout(m_popup);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(grid);
            grid->show();
            // The dialog's grid closes the drop-down with Enter, Escape and a click; a click outside closes
            // the popup, which cancels.
            m_popup->installEventFilter(this);
            // At least as wide as the edit: columns of 252 pixels under an edit of 180 give a
            // popup of 252.
            m_popup->resize(
                qMax(width(), columnWidthSum(m_matchControl->ColumnWidthList)), m_popup->sizeHint().height());
            placeDropDown(m_popup, this);
            m_popup->show();
            grid->setFocus();
            // Returns with the match filter still set, because the grid needs it while open;
            // CloseUp resets it.
            return;
        }
    } else if (bOk || m_matchControl->NoMatchAccepted) {
        // No choice is needed, so the result is stored at once and the filter is reset below.
        applyMatchResult();
    }
    selectAll();
    m_matchControl->ResetMatchFilter(m_filterSet);
}

bool TovkMatchEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (m_popup && watched == m_popup && event->type() == QEvent::Close)
        guarded("CloseUp", [this] { CloseUp(false); });
    return TovkButtonEdit::eventFilter(watched, event);
}

void TovkMatchEdit::CloseUp(bool Accepted)
{
    QFrame *popup = m_popup;
    if (!popup)
        return;
    // Pointer and event filter go before close(), whose Close event would otherwise lead back in
    // here as a cancel. The grid is released before close() as well, since the popup deletes
    // itself on closing.
    m_popup = nullptr;
    popup->removeEventFilter(this);
    ReleaseMatchGrid();
    popup->close();
    // The result is taken while the match filter is still in force; resetting it comes afterwards.
    if (Accepted)
        applyMatchResult();
    else
        ResetText();
    m_matchControl->ResetMatchFilter(m_filterSet);
    setModified(false);
    setFocus();
}

void TovkMatchEdit::applyMatchResult()
{
    const int result = m_matchControl->ApplyMatchResult(this, ValueField(), m_matchControl->Suchbegriff);
    m_doMatchResult = result;
    // Any result but 0 is refused here, whereas runDialogMatch also accepts 1.
    if (result != 0)
        ResetText();
    else
        SetValueAndText();
}

// --- Value and text --------------------------------------------------------------------------------------------

void TovkMatchEdit::SetValue(const QString &Value)
{
    m_value = Value;
    m_matchControl->CheckMatchDef();
    CheckMatchStyle();
    if (m_matchControl->IsPickStyle()) {
        if (m_matchControl->PickCDSInvalid)
            m_matchControl->CheckMatchDataSet();
        // Puts the pick list on the row of the new value, as CheckText compares that row's key
        // with the value and takes the display text from it.
        if (m_matchControl->PickListDataSet)
            FieldLocate(m_matchControl->PickListDataSet, m_matchControl->GetFirstResultField(), Value);
    }
    CheckText();
}

void TovkMatchEdit::RefreshText()
{
    // Makes CheckText fetch a pick-list text through GetLookupText, whatever row the list stands
    // on.
    m_forcedTextLookup = true;
    const auto done = qScopeGuard([this] { m_forcedTextLookup = false; });
    CheckText();
}

void TovkMatchEdit::SetValueAndText()
{
    TMatchControl &mc = *m_matchControl;
    // A subclass that stored the result itself, as the department edit does in DoAfterMatch, must
    // not have its value replaced here.
    if (mc.ResultHandledByCaller)
        return;
    // A multiple choice with its own separator keeps the whole joined text; otherwise the value is
    // the first part of the extended result, the remaining parts being further result fields.
    if (mc.MultiSelActive && mc.MultiSelResultSeparator != u";")
        m_value = mc.ResultValues;
    else
        m_value = mc.ResultValuesEx().section(RESULT_SEPARATOR_EX, 0, 0);
    if (ValueField()) {
        writeValueField();
        setText(GetLookupText());
        setModified(false);
        return;
    }
    // An edit bound to a source whose field is not available keeps its text; a wholly unbound one
    // shows its new value.
    if (!DataSource() && DataField().isEmpty())
        CheckText();
}

void TovkMatchEdit::writeValueField()
{
    TField *field = ValueField();
    QVariant written;
    // A blank value becomes NULL in an ordinary field, but "-1" in SID, ID and mandant fields:
    // blank in KUNDE_SID stores "-1", blank in NAME stores NULL.
    if (!m_value.trimmed().isEmpty())
        written = m_value;
    else if (isSidField() || isIDField() || isMandantField())
        written = QStringLiteral("-1");
    // The write may report back as a field change; the flag makes fieldValueChanged ignore that
    // echo, and the guard lowers it even when the write throws.
    m_dataEdit = true;
    const auto done = qScopeGuard([this] { m_dataEdit = false; });
    if (field == m_binding.Field()) {
        m_binding.writeNow(written);
        return;
    }
    // The key field behind a lookup field is not the binding's own field.
    TDataSet *dataSet = field->DataSet();
    // A data set already in edit or insert state is left as it is, so changes pending in other
    // fields stay in the same record.
    if (dataSet->State() == TDataSetState::dsBrowse)
        dataSet->Edit();
    if (written.isNull())
        field->Clear();
    else
        field->setAsString(written.toString());
}

void TovkMatchEdit::fieldValueChanged()
{
    if (m_dataEdit)
        return;
    TField *field = ValueField();
    auto *source = qobject_cast<TovkDatasource *>(DataSource());
    if (source && source->DataSourceBusy())
        return;
    SetValue(field ? field->Text() : QString());
    // GetLookupText returns the present text for an empty value, so the previous record's text
    // would remain without this.
    if (m_value.isEmpty())
        setText(QString());
}

bool TovkMatchEdit::pickListCurrent() const
{
    // An unbound edit has no data set to wait for. A bound one keeps its text until its data set
    // is open.
    if (!isDBMatchEdit())
        return true;
    const TDataSet *dataSet = m_binding.DataSource() ? m_binding.DataSource()->DataSet() : nullptr;
    return dataSet && dataSet->Active();
}

void TovkMatchEdit::CheckText()
{
    TMatchControl &mc = *m_matchControl;
    // Without display fields or a result field there is nothing to translate, so the value itself
    // is shown.
    if (m_matchDefinition == mtDef_Inactive || mc.DisplayFields.isEmpty() || mc.GetFirstResultField().isEmpty()) {
        setText(m_value);
        return;
    }
    if (mc.IsPickStyle()) {
        if (!pickListCurrent())
            return;
        TDataSet *pick = mc.PickListDataSet;
        if (!pick)
            throw EovkException(
                QStringLiteral("TovkMatchEdit.CheckText : PickListDataSet not assigned: ") + componentPath());
        for (const QString &name : mc.DisplayFields.split(u';', Qt::SkipEmptyParts))
            if (!pick->FindField(name.trimmed()))
                throw EovkException(
                    QStringLiteral("DisplayFields existieren nicht im PickListDataSet: ") + componentPath());
        if (m_forcedTextLookup) {
            setText(GetLookupText());
            return;
        }
        const TField *key = pick->Active() ? pick->FindField(mc.GetFirstResultField()) : nullptr;
        const QString current = key ? key->Text() : QString();
        // The second comparison forgives padding in the value: "12 " matches the key "12". With
        // the list closed the current key counts as empty, so a non-empty value is reported as not
        // found.
        if (m_value != current && m_value.trimmed() != current) {
            if (m_value.isEmpty())
                setText(QString());
            else
                setText(mc.AcceptNoMatch ? m_value : QStringLiteral("value not found in PickDataSet"));
            return;
        }
        setText(mc.GetDisplayTextFromDS(pick));
        return;
    }
    // The text of a multiple choice is not looked up here, since the value may stand for several
    // rows.
    if (!mc.MultiSelActive)
        setText(GetLookupText());
}

QString TovkMatchEdit::GetLookupText()
{
    TMatchControl &mc = *m_matchControl;
    // The sources are tried in order: the text as it stands when lookups are switched off, the
    // field's own text without display fields, the open match data set, and last the reference
    // table in the database.
    if (!mc.bGetTextEnabled)
        return text();
    if (mc.DisplayFields.isEmpty()) {
        const TField *shown = m_binding.Field() ? m_binding.Field() : ValueField();
        return shown ? shown->Text() : text();
    }
    const QString keyField = mc.GetFirstResultField();
    if (TovkDatasource *source = mc.MatchDataSource(); source && source->DataSet() && source->DataSet()->Active()) {
        const QVariant found = source->DataSet()->Lookup(keyField, m_value, mc.DisplayFields);
        // Several display fields come back as a list, of which the first is shown; a single field
        // comes back as the plain value.
        return found.typeId() == QMetaType::QVariantList ? found.toList().value(0).toString() : found.toString();
    }
    TovkCustomConnection *connection = mc.Connection();
    if (!connection || mc.RefTableName.isEmpty() || keyField.isEmpty() || m_value.isEmpty())
        return text();
    // -1 stands for no RefSKZ and is passed on as an empty text.
    const QString skz = mc.RefSKZ == -1 ? QString() : QString::number(mc.RefSKZ);
    // The key value is bound by the lookup, never written into its statement.
    return lookup_value(connection, mc.RefTableName, skz, m_value, keyField, mc.DisplayFields, mc.UseCacheForLookup,
        mc.MultiDisplaySeparator);
}

QString TovkMatchEdit::componentPath() const
{
    // Names run from the outermost parent inwards, such as "Form.Panel.Edit", with unnamed objects
    // skipped, so that an exception text points to the edit concerned.
    QStringList names;
    for (const QObject *object = this; object; object = object->parent())
        if (!object->objectName().isEmpty())
            names.prepend(object->objectName());
    return names.join(u'.');
}
