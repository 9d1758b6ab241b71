/*
 * Connects a match frame to the dynamic controls of the filter dialog. Before a match the current
 * input of the dialog is worked into the selection's filter; after it the result is shown as
 * display texts, MatchOk is set and the dependent controls and the handler are informed. The match
 * control's ResultValues are the actual value, while the edit's text is what the user sees of it.
 * ListenToEvents mutes the match callbacks while a value is set from the program.
 */
#include "lib/filters/DynamicMatchEdit.h"

#include "lib/controls/PlainTip.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/filters/FilterLookupText.h"
#include "lib/filters/FilterModel.h"
#include "lib/filters/MatcheditFrame.h"
#include "lib/macros/SqlMacroExpander.h"
#include "lib/selection/MatchControl.h"
#include "lib/selection/ovkMatchEdit.h"
#include "lib/source/ValueLookup.h"

#include <QToolTip>

namespace {

bool is(const QString &name, const char *what)
{
    return name.compare(QLatin1String(what), Qt::CaseInsensitive) == 0;
}

} // namespace

TDynamicMatchEdit::TDynamicMatchEdit(QWidget *Parent, const QString &Name, const QString &Caption,
    const QString &MatchCode, TovkCustomConnection *Connection, const QString &MatchMulti, bool ForceDialog,
    bool AllSelectable, const QString &FilterDialog, QWidget *DynForm)
    : TDynamicControl(new TfMatcheditFrame(Parent), Name, DynForm)
    , FMatchMulti(MatchMulti)
{
    TfMatcheditFrame *f = frame();
    f->setObjectName(QStringLiteral("matchedit") + Name.section(u'.', -1));
    f->setFocusPolicy(Qt::NoFocus);
    f->setOvkCaptionLabel(Caption);
    f->setOvkMatchDefDDCode(MatchCode);
    f->setConnection(Connection);
    // The callbacks capture this, so the control has to live as long as the frame can still start
    // a match.
    f->OnBeforeMatch = [this](QObject *, TField *, TMatchControl *, int, bool &) { beforeMatch(); };
    f->OnAfterMatch = [this](QObject *, TField *, TMatchControl *, int Code, bool &) { afterMatch(Code); };
    QObject::connect(f, &TfMatcheditFrame::matchGivenUp, f, [this] {
        // The typed text replaces the record picked before, also where it is taken without a match.
        if (!ListenToEvents)
            return;
        MatchOk = false;
        matchControl()->SetResultValue(QString());
    });
    QObject::connect(f, &TfMatcheditFrame::editChanged, f, [this] {
        // Unless a text without match is accepted, an edit whose value is "-1" reports no change.
        if (AcceptNoMatch() || frame()->ed1->Value() != u"-1")
            changed(true, true);
    });
    TMatchControl &mc = *matchControl();
    mc.AllSelectable = AllSelectable;
    // AllSelectable is set ahead of this call, ForceDialog and FilterDialog after it. The
    // multi-selection block below then works on the field names in place at that point, so keep
    // the order.
    mc.CheckMatchDef();
    mc.ForceDialog = ForceDialog;
    if (FilterDialog.trimmed() == u".")
        mc.FilterDialog.clear();
    else if (!FilterDialog.trimmed().isEmpty())
        mc.FilterDialog = FilterDialog;
    if (!FMatchMulti.trimmed().isEmpty()) {
        mc.setMultiSelable(true);
        mc.MultiSelActive = true;
        if (mc.MultiSelFieldName.trimmed().isEmpty())
            mc.MultiSelFieldName = QStringLiteral("deleted");
        // In a multi-selection ";" separates the records, so there is room for one result field:
        // "SID;CODE" is cut to "SID". With two fields the parts of one record could not be told
        // from separate records.
        if (mc.ResultFields.contains(u';'))
            mc.ResultFields = mc.ResultFields.section(u';', 0, 0);
        mc.MultiDisplaySeparator = QStringLiteral("#");
        mc.MultiSelResultSeparator = QStringLiteral(";");
    }
}

TfMatcheditFrame *TDynamicMatchEdit::frame() const
{
    return static_cast<TfMatcheditFrame *>(FControlLink.data());
}

TMatchControl *TDynamicMatchEdit::matchControl() const
{
    return frame()->MatchControl();
}

TovkCustomConnection *TDynamicMatchEdit::Connection() const
{
    return frame()->Connection();
}

bool TDynamicMatchEdit::isMulti() const
{
    return matchControl()->MultiSelActive;
}

bool TDynamicMatchEdit::isEmpty() const
{
    return matchControl()->ResultValues.isEmpty();
}

void TDynamicMatchEdit::SetEnabled(bool Value)
{
    FEnabled = Value;
    frame()->btn1->setEnabled(Value);
    // The button follows Value alone, the edit also needs FEditEnabled. With FEditEnabled off, an
    // enabled control can still be filled through the button but not by typing.
    frame()->ed1->setEnabled(Value && FEditEnabled);
}

void TDynamicMatchEdit::setEditEnabled(bool Value)
{
    FEditEnabled = Value;
    frame()->ed1->setEnabled(Value);
}

bool TDynamicMatchEdit::AcceptNoMatch() const
{
    return matchControl()->AcceptNoMatch;
}

void TDynamicMatchEdit::setAcceptNoMatch(bool Value)
{
    matchControl()->AcceptNoMatch = Value;
}

QString TDynamicMatchEdit::getDisplayTexts(const QString &Separator) const
{
    const TMatchControl &mc = *matchControl();
    // Pick list values are shown as they are, without a lookup.
    if (mc.IsPickStyle())
        return mc.ResultValues;
    // With a multi-selection "12;15" means two records and both are looked up; otherwise "12;AB"
    // is one record with two fields, and the first, "12", is the key. An empty multi-selection
    // gives no values and so an empty text.
    const QStringList values = isMulti() ? mc.ResultValues.split(mc.MultiSelResultSeparator, Qt::SkipEmptyParts)
                                         : QStringList { mc.ResultValues.section(u';', 0, 0) };
    const QString skz = mc.RefSKZ > 0 ? QString::number(mc.RefSKZ) : QString();
    const QString keyField = mc.ResultFields.section(u';', 0, 0);
    const QString displayField = mc.DisplayFields.section(u';', 0, 0);
    QStringList texts;
    // This costs one lookup per value, and showResult goes through it twice for a multi-selection,
    // once for the text and once for the tip.
    for (const QString &value : values)
        texts << lookup_value(mc.Connection(), mc.RefTableName, skz, value, keyField, displayField);
    return texts.join(Separator);
}

void TDynamicMatchEdit::showResult()
{
    TovkMatchEdit *edit = frame()->ed1;
    edit->setText(getDisplayTexts(QStringLiteral(",")));
    if (isMulti()) {
        // The tip reads a text that looks like markup as markup; the names from the records are plain text.
        const QString names = getDisplayTexts(QStringLiteral("\n"));
        edit->setToolTip(plainTip(names));
    }
}

void TDynamicMatchEdit::setProperty(const QString &propname, const QVariant &value)
{
    if (is(propname, "value")) {
        const QString text = value.toString();
        TMatchControl &mc = *matchControl();
        // While muted, the matchGivenUp handler cannot clear the result that is being set here.
        // The earlier state is put back at the end instead of a plain true, so a caller that has
        // muted the events itself stays muted.
        const bool listening = ListenToEvents;
        ListenToEvents = false;
        frame()->ed1->setText(text.section(u';', 0, 0));
        // The match control keeps the whole text, the edit gets the part before the first ";": for
        // "12;AB" that is "12". MatchOk is not touched here and is set through its own property
        // "matchok".
        mc.ResultValues = text;
        mc.SetResultValue(text);
        mc.bGetTextEnabled = false;
        frame()->ed1->SetValue(text.section(u';', 0, 0));
        mc.bGetTextEnabled = true;
        // A multi-selection replaces the first key in the edit by the names of all its records.
        if (isMulti())
            showResult();
        ListenToEvents = listening;
    } else if (is(propname, "matchok")) {
        MatchOk = value.toBool();
    } else if (is(propname, "text")) {
        frame()->ed1->setText(value.toString());
    } else {
        TDynamicControl::setProperty(propname, value);
    }
}

QVariant TDynamicMatchEdit::getProperty(const QString &propname) const
{
    const TMatchControl &mc = *matchControl();
    if (is(propname, "value"))
        return mc.ResultValues;
    if (is(propname, "text"))
        return frame()->ed1->text();
    if (is(propname, "values")) {
        // "values" is the text looked up through the MatchDef for a single record; without a
        // result, without a MatchDef or with a multi-selection it is empty.
        if (mc.ResultValues.isEmpty() || FMatchD.isEmpty() || isMulti())
            return QString();
        if (mc.IsPickStyle())
            return mc.ResultValues;
        return lookupByText(mc.Connection(), FMatchD, mc.ResultValues.section(u';', 0, 0));
    }
    return TDynamicControl::getProperty(propname);
}

void TDynamicMatchEdit::beforeMatch()
{
    if (!ListenToEvents)
        return;
    TMatchControl &mc = *matchControl();
    // The present result is handed over as the initial values, also when there is no
    // MatchFilterSql; in that case mc.Filter is left as it is.
    mc.InitValues = mc.ResultValues;
    if (MatchFilterSql.isEmpty())
        return;
    // The entered values go in as data, as in the dialog's own conditions.
    TFilterParams params;
    if (FilterModel)
        FilterModel->appendCompleteSqlParams(params);
    // The filter is filled afresh from the unchanged MatchFilterSql before a match, so it follows
    // the input of that moment. Without a FilterModel there are no parameters and the placeholders
    // stay in the text.
    QString filter = fillFilterParams(MatchFilterSql, params);
    mc.Filter = strReplaceGloVar(filter, false, nullptr, false, true, false, false);
}

void TDynamicMatchEdit::afterMatch(int ResultCode)
{
    if (!ListenToEvents)
        return;
    TMatchControl &mc = *matchControl();
    TovkMatchEdit *edit = frame()->ed1;
    // Codes 0 and 1 keep the result; with another code the value, the text and the tip are emptied
    // together, so that none of them outlasts the others.
    if (ResultCode != 0 && ResultCode != 1) {
        mc.ResultValues.clear();
        mc.SetResultValue(QString());
        edit->setText(QString());
        edit->setToolTip(QString());
        MatchOk = false;
    } else {
        showResult();
        MatchOk = true;
    }
    // Both steps come after the result and MatchOk are settled, because modifiers and handler may
    // read them.
    executePropertyModifiers();
    callHandler();
}
