// The standard form's dictionary rules: which controls are desired, mandatory, disabled or hidden, and the
// description of the focused field.
#include "lib/forms/ovkStdForm.h"

#include "lib/controls/ControlFocus.h"
#include "lib/controls/ControlState.h"
#include "lib/data/GloParams.h"
#include "lib/forms/FormDictionary.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/TextDialogs.h"

namespace {

// Applies the dictionary's rules to the form's controls and shows the description of the focused
// field. s0141Init reads the rules and sorts the controls into lists, and alCheckS0141 applies
// these lists, so it has an effect only after a successful init. Both do nothing while
// GloCheckFormularDictionary is off; doManualContext does not ask for that switch.
bool dictionaryOn()
{
    return gloBool(QStringLiteral("GloCheckFormularDictionary"));
}

} // namespace

// The rules are read once unless bForce asks again. bIs0141Init is set only after a successful
// read, so a failed one is tried again at the next call.
void TfrmovkStdForm::s0141Init(bool bForce)
{
    if (!dictionaryOn() || (bIs0141Init && !bForce))
        return;
    QList<TFormDictionaryRule> rules;
    if (!readFormDictionary(getFormname(), rules))
        return;
    // A read that yields no rules leaves the lists of an earlier run in place.
    if (!rules.isEmpty())
        clearDictionaryLists();
    for (const TFormDictionaryRule &rule : rules)
        takeDictionaryRule(rule, bForce);
    bIs0141Init = true;
}

// Every control coloured by an earlier run gets its colour back, so that its kept colour stays the original one.
void TfrmovkStdForm::clearDictionaryLists()
{
    for (QWidget *control : std::as_const(alControlsAColor)) {
        if (control)
            restoreDictionaryColor(control);
    }
    alControlsAColor.clear();
    alControlsSColor.clear();
    alControlsPColor.clear();
    alControlsDisable.clear();
    alControlsInVisible.clear();
}

void TfrmovkStdForm::takeDictionaryRule(const TFormDictionaryRule &Rule, bool bForce)
{
    QWidget *control = dictionaryControl(this, Rule.CtrlName);
    if (!control)
        return;
    // Every control with a rule goes into this list, whatever its modes, because
    // clearDictionaryLists restores the colours from it. The colour is kept here, before
    // alCheckS0141 can change it.
    alControlsAColor.append(control);
    keepDictionaryColor(control);
    if (Rule.PflichtModus == 1)
        alControlsSColor.append(control);
    else if (Rule.PflichtModus == 2)
        alControlsPColor.append(control);
    // A forced run may follow one that hid the control. It is shown first, and alCheckS0141 hides
    // it again if the rule still says so.
    if (bForce)
        ctrlSetVisible(control, true);
    ctrlEnable(control, bDetailsEnabled, false);
    // -1 disables, 0 hides, and other values leave the control as it is. A rule with PflichtModus
    // 2 and VisibleModus -1 puts its control into the mandatory and the disabled list, so
    // alCheckS0141 disables it and gives it GloPflichtColor.
    if (Rule.VisibleModus == -1)
        alControlsDisable.append(control);
    else if (Rule.VisibleModus == 0)
        alControlsInVisible.append(control);
}

// This can run repeatedly: it only sets states from the lists and reads both colours afresh each
// time. The result is 0 in every case.
int TfrmovkStdForm::alCheckS0141()
{
    if (!dictionaryOn())
        return 0;
    // The lists hold QPointers, so a control destroyed since the init reads as null and is
    // skipped.
    const auto each = [](const QList<QPointer<QWidget>> &List, const auto &Apply) {
        for (QWidget *control : List) {
            if (control)
                Apply(control);
        }
    };
    each(alControlsDisable, [](QWidget *c) { ctrlEnable(c, false, false); });
    each(alControlsInVisible, [](QWidget *c) { ctrlSetVisible(c, false); });
    const TColor desired = gloInt(QStringLiteral("GloSollColor"));
    each(alControlsSColor, [desired](QWidget *c) { ctrlSetColor(c, desired, clWindowText); });
    const TColor mandatory = gloInt(QStringLiteral("GloPflichtColor"));
    each(alControlsPColor, [mandatory](QWidget *c) { ctrlSetColor(c, mandatory, clWindowText); });
    return 0;
}

void TfrmovkStdForm::doManualContext()
{
    QWidget *control = formGetActiveControl(this);
    if (!control)
        return;
    // Two cases end with a notice: the control has no dictionary name, or it has one but its
    // description is blank.
    const QString name = dictionaryNameOf(control);
    if (name.isEmpty()) {
        ShowInfo(QStringLiteral("Für das aktuelle Eingabefeld wurde keine Beschreibung erstellt."));
        return;
    }
    QString caption;
    QString description;
    readFieldDescription(gloText(QStringLiteral("GloObjFormname")), name, caption, description);
    if (IsEmptyText(description)) {
        ShowInfo(QStringLiteral("Für das aktuelle Eingabefeld wurde keine Beschreibung hinterlegt."));
        return;
    }
    ShowMemoDialog(QStringLiteral("Feldbeschreibung \"") + caption + u'"', description, true, 0, 0);
}
