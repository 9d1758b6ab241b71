/*
 * Holds the cells of the tree, each tying one row to one column and carrying a shown value beside
 * a key. Numbers and dates are read back from the key, texts and ticks from the value. Changes
 * reach the host only while the row has a node; SetValues is the way to load value and key
 * together, and it also passes the result on as a trace parameter. Risk points set on a cell make
 * its row add up its total again. A cell is listed with its row, its column and the editor list,
 * and whichever of them is destroyed first deletes it.
 */
#include "lib/featuretree/ovkMerkmalModel.h"

#include "lib/featuretree/MerkmalTreeHost.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/selection/MatchControl.h"
#include "lib/source/ValueLookup.h"
#include "platform/core/EditNullDate.h"
#include "platform/core/Exception.h"

#include <cmath>
#include <limits>

using namespace MerkmalTexts;

TovkMerkmalEditor::TovkMerkmalEditor(TovkMerkmalEditors *AList, TovkMerkmalItem *AItem, TovkMerkmalColumn *AColumn)
    : m_list(AList)
    , m_item(AItem)
    , m_column(AColumn)
{
    m_item->m_editors.append(this);
    m_column->m_editors.append(this);
    m_list->m_editors.append(this);
    Clear(false);
}

// The host is told while the cell is still listed everywhere. Leaving all three lists is
// essential: rows, columns and the editor list delete their last cell in a loop until their own
// list is empty.
TovkMerkmalEditor::~TovkMerkmalEditor()
{
    if (MerkmalTreeHost *h = host())
        h->editorRemoved(this);
    m_item->m_editors.removeOne(this);
    m_column->m_editors.removeOne(this);
    m_list->m_editors.removeOne(this);
}

MerkmalTreeHost *TovkMerkmalEditor::host() const
{
    return m_list->MerkmalsBaum();
}

bool TovkMerkmalEditor::isShown() const
{
    // A row has a node only once the tree has been built with it; before that, changes are just
    // stored.
    return m_item->Node() && host();
}

bool TovkMerkmalEditor::Focused() const
{
    return host() && host()->isFocused(this);
}

void TovkMerkmalEditor::setEditorType(TovkEditorType Value)
{
    m_editorType = Value;
    if (isShown())
        host()->cellChanged(this);
}

void TovkMerkmalEditor::setValue(const QVariant &AValue)
{
    m_value = AValue;
    if (isShown()) {
        host()->cellChanged(this);
        if (host()->inplaceOpenFor(this))
            host()->inplacePutValue(this, AValue);
    }
    // Any value set counts as entered. Clear() therefore raises the default flag only after
    // calling this method.
    m_isDefault = false;
}

void TovkMerkmalEditor::setKeyValue(const QVariant &AKeyValue)
{
    m_keyValue = AKeyValue;
    // Without a shown row only the key is stored and the value stays as it was; no text is derived
    // or looked up.
    if (!isShown())
        return;
    // Text, check and memo cells have no key, with or without an open editor.
    if (m_editorType == etText || m_editorType == etCheck || m_editorType == etMemo)
        m_keyValue = merkmalNull();
    else if (host()->inplaceOpenFor(this))
        host()->inplacePutKey(this, AKeyValue);
    else
        valueFromKey();
    // Needed because valueFromKey() assigns m_value directly and so does not notify the host
    // itself.
    host()->cellChanged(this);
}

namespace {
bool isEmptyDateKey(const QVariant &Key)
{
    // Both 0 and EditNullDate stand for "no date", just as in IsEmpty().
    const TDateTime date = dateTimeOf(Key);
    return isNullOrUnassigned(Key) || date == 0 || date == EditNullDate;
}
} // namespace

void TovkMerkmalEditor::valueFromKey()
{
    const QVariant &key = m_keyValue;
    switch (m_editorType) {
    case etInt:
        // Rounds half away from zero, so key 2.5 shows "3" and -2.5 shows "-3". The key keeps its
        // fraction, and a null key is passed through as the value.
        m_value = isNullOrUnassigned(key) ? key : QVariant(QString::number(std::llround(key.toDouble())));
        break;
    case etFloat:
        m_value = isNullOrUnassigned(key) ? key : QVariant(floatText(dateTimeOf(key)));
        break;
    case etDate:
        // Emptiness is decided on the new key: a date written into an empty cell shows.
        m_value = isEmptyDateKey(key) ? merkmalNull() : QVariant(dateText(dateTimeOf(key)));
        break;
    case etTime:
        m_value = isNullOrUnassigned(key) ? merkmalNull() : QVariant(timeTextSeconds(dateTimeOf(key)));
        break;
    case etMatch:
    case etPick:
        m_value = lookupMatchText(key);
        break;
    case etText:
    case etCheck:
    case etMemo:
        m_keyValue = merkmalNull();
        break;
    case etLabel:
        break;
    }
}

QString TovkMerkmalEditor::lookupMatchText(const QVariant &AKey) const
{
    if (isNullOrUnassigned(AKey) || MatchDef.trimmed().isEmpty())
        return QString();
    // A temporary control interprets MatchDef. The definition is set and checked before the table
    // and field names are read from it for the lookup.
    TMatchControl match;
    match.setConnection(host() ? host()->connection() : nullptr);
    match.setAAMatchDefDDCode(MatchDef);
    match.CheckMatchDef();
    // Joined by the lookup itself, which keeps a ";" inside a text, as the selection's edit shows it.
    return lookup_value(match.Connection(), match.RefTableName, QString(), variantText(AKey),
        match.GetFirstResultField(), match.DisplayFields, true, match.MultiDisplaySeparator);
}

void TovkMerkmalEditor::setRiskPoints(double Value)
{
    m_riskPoints = Value;
    // The row sums all its cells anew through AsRisiko(), so these points count only as far as
    // RiskType lets them.
    m_item->RefreshRiskPoints();
}

bool TovkMerkmalEditor::AsBoolean() const
{
    // Throws for other cell types, so callers working on mixed cells must test the type first, as
    // IsEmpty() and AsString() do.
    if (m_editorType != etCheck)
        throw EovkException(QStringLiteral("Editor ist kein Checkfeld."));
    return !isNullOrUnassigned(m_value) && m_value.toBool();
}

TDateTime TovkMerkmalEditor::AsDateTime() const
{
    if (m_editorType != etDate && m_editorType != etTime)
        throw EovkException(QStringLiteral("Editor ist kein Datums- oder Zeitfeld."));
    // Read from the key, not from the shown text.
    return dateTimeOf(m_keyValue);
}

double TovkMerkmalEditor::AsFloat() const
{
    if (m_editorType != etInt && m_editorType != etFloat)
        throw EovkException(QStringLiteral("Editor ist kein Float- oder Integerfeld."));
    // Returns the unrounded key: an integer cell showing "3" for key 2.5 still yields 2.5. A null
    // key yields 0.
    return isNullOrUnassigned(m_keyValue) ? 0 : dateTimeOf(m_keyValue);
}

QString TovkMerkmalEditor::AsString() const
{
    // Comes before the check-cell case, so a tick never set gives an empty string, not "0".
    if (isNullOrUnassigned(m_value))
        return QString();
    if (m_editorType == etCheck)
        return AsBoolean() ? QStringLiteral("1") : QStringLiteral("0");
    return variantText(m_value);
}

double TovkMerkmalEditor::AsRisiko() const
{
    // rtMatch counts the stored points even for an empty cell, rtFix only for a filled one, and
    // rtValue counts the number itself. An integer cell with key 7 yields 7 under rtValue; a check
    // cell with 5 points yields 5 under rtFix when ticked and 0 when not.
    switch (RiskType) {
    case rtMatch:
        return m_riskPoints;
    case rtValue:
        return (m_editorType == etInt || m_editorType == etFloat) && !IsEmpty() ? AsFloat() : 0;
    case rtFix:
        return IsEmpty() ? 0 : m_riskPoints;
    case rtNone:
        break;
    }
    return 0;
}

bool TovkMerkmalEditor::IsEmpty() const
{
    // The shown value decides first: a cell without one is empty whatever its key holds.
    if (isNullOrUnassigned(m_value))
        return true;
    switch (m_editorType) {
    case etText:
    case etPick:
    case etMemo:
        return AsString().isEmpty();
    case etCheck:
        return !AsBoolean();
    case etDate: {
        const TDateTime date = AsDateTime();
        return date == 0 || date == EditNullDate;
    }
    case etMatch:
        // A selection cleared in place leaves the empty key "-1" and no text: nothing was chosen.
        return isNullOrUnassigned(m_keyValue) || (IsEmptyID(variantText(m_keyValue)) && AsString().trimmed().isEmpty());
    default:
        // Integer, float, time and label cells are filled as soon as they have a value, so a shown
        // 0 is not empty.
        return false;
    }
}

void TovkMerkmalEditor::Clear(bool ADefault)
{
    m_value = QVariant();
    m_keyValue = QVariant();
    m_isDefault = false;
    // Points of these types follow from the input and go with it. Those of rtFix belong to the
    // cell and stay for the next input.
    if (RiskType == rtMatch || RiskType == rtValue)
        setRiskPoints(0);
    if (isShown())
        host()->cellChanged(this);
    if (!ADefault)
        return;
    setValue(DefaultValue);
    // An unticked default of a check cell does not count as a default shown.
    const bool uncheckedDefault = m_editorType == etCheck && !AsBoolean();
    m_isDefault = !uncheckedDefault;
}

void TovkMerkmalEditor::SetValues(const QVariant &AValue, const QVariant &AKeyValue)
{
    QVariant value = AValue;
    QVariant key = AKeyValue;
    const bool hasKey = !isNullOrUnassigned(key);
    switch (m_editorType) {
    case etCheck:
        // Any number other than 0 ticks the cell, so 2 is stored as true; null unticks it.
        value = !isNullOrUnassigned(AValue) && AValue.toDouble() != 0;
        key = merkmalNull();
        break;
    case etInt:
        // A key overrides the text passed in: key 2.5 shows "3" whatever AValue says. Without a
        // key, AValue is shown as it is.
        if (hasKey)
            value = QString::number(std::llround(dateTimeOf(key)));
        break;
    case etFloat:
        if (hasKey)
            value = floatText(dateTimeOf(key));
        break;
    case etDate:
        if (hasKey)
            value = dateText(dateTimeOf(key));
        break;
    case etTime:
        if (hasKey)
            value = timeTextMinutes(dateTimeOf(key));
        break;
    case etLabel:
    case etText:
    case etMemo:
        key = merkmalNull();
        break;
    case etMatch:
    case etPick:
        break;
    }
    setValue(value);
    // Assigned directly, because setKeyValue() could derive the value anew and replace the text
    // just set, for instance by a lookup for a selection. The trace parameter is written last,
    // since it reads both fields.
    m_keyValue = key;
    m_isDefault = false;
    writeTraceParam();
}

void TovkMerkmalEditor::writeTraceParam() const
{
    if (TraceParam.trimmed().isEmpty() || !GlobalContext)
        return;
    switch (m_editorType) {
    case etLabel:
        return;
    case etCheck:
        return GlobalContext->SetTraceParamInt(TraceParam, AsBoolean() ? 1 : 0);
    case etInt: {
        if (isNullOrUnassigned(m_keyValue))
            return GlobalContext->SetTraceParam(TraceParam, QString());
        const qint64 number = std::llround(dateTimeOf(m_keyValue));
        // Beyond 32 bits the number goes as the text an integer parameter holds, not cut to its lower bits.
        if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
            return GlobalContext->SetTraceParam(TraceParam, QString::number(number));
        return GlobalContext->SetTraceParamInt(TraceParam, qint32(number));
    }
    case etMatch:
    case etPick:
        return GlobalContext->SetTraceParam(TraceParam, variantText(m_keyValue));
    default:
        return GlobalContext->SetTraceParam(TraceParam, AsString());
    }
}

// --- TovkMerkmalEditors -------------------------------------------------------------------------------------------

TovkMerkmalEditors::~TovkMerkmalEditors()
{
    Clear();
}

TovkMerkmalEditor *TovkMerkmalEditors::Add(TovkMerkmalItem *AItem, TovkMerkmalColumn *AColumn)
{
    TovkMerkmalEditor *existing = nullptr;
    if (Find(AItem, AColumn, existing))
        throw EovkException(QStringLiteral("Es existiert bereits ein Editor für diese Zelle."));
    // The constructor enters the cell in all three lists, so nothing is appended here; a second
    // append would leave a dangling entry after deletion.
    return new TovkMerkmalEditor(this, AItem, AColumn);
}

void TovkMerkmalEditors::Clear()
{
    while (!m_editors.isEmpty())
        delete m_editors.last();
}

void TovkMerkmalEditors::ClearValues(bool ADefaults)
{
    // Labels are skipped because their value is the text shown, not input.
    for (TovkMerkmalEditor *editor : std::as_const(m_editors))
        if (editor->EditorType() != etLabel)
            editor->Clear(ADefaults);
}

bool TovkMerkmalEditors::Find(
    const TovkMerkmalItem *AItem, const TovkMerkmalColumn *AColumn, TovkMerkmalEditor *&Editor) const
{
    Editor = nullptr;
    for (TovkMerkmalEditor *editor : m_editors)
        if (editor->Item() == AItem && editor->Column() == AColumn) {
            Editor = editor;
            return true;
        }
    return false;
}

bool TovkMerkmalEditors::FindByKeys(const QVariant &AItemKey, const QVariant &AColKey, TovkMerkmalEditor *&Editor) const
{
    Editor = nullptr;
    // Keys need not be unique here: the cell created first wins. Editor is null when nothing
    // matches.
    for (TovkMerkmalEditor *editor : m_editors)
        if (editor->Item()->Key == AItemKey && editor->Column()->Key == AColKey) {
            Editor = editor;
            return true;
        }
    return false;
}
