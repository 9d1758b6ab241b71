/*
 * Carries state between the dialog's controls and the filter criteria they are linked to, in both
 * directions. A change of a control runs syncFilterCriterias, which looks up the control's link
 * and picks a helper by the criterion's dynamic type; the helper reads the control's named
 * properties as variants and fills the criterion's fields. syncControls goes the other way, and
 * since its writes run the change handlers, the first direction runs again inside it. The links
 * hold plain pointers and free neither controls nor criteria.
 */
#include "lib/filters/ovkFilterConnection.h"

#include "lib/filters/DynamicMatchEdit.h"
#include "lib/filters/FilterLookupText.h"
#include "lib/filters/ovkDynamicControls.h"
#include "lib/filters/ovkFilterModel.h"
#include "lib/foundation/qzvDates.h"
#include "lib/selection/MatchControl.h"

#include <algorithm>

namespace {

const QString Value = QStringLiteral("value");

// Tells a real text from a variant of another type, which toString() might silently turn into one.
// The compare and string copies give up on anything else.
bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

// An integer state, or -1 for a text that is no number.
int caseNumber(const QVariant &value)
{
    // toInt returns 0 on failure, and 0 is a valid case, so ok has to decide: " 1 " gives 1, an
    // empty text gives -1.
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : -1;
}

TDateTime dateOf(const QVariant &value)
{
    // A double is taken as the date number itself; anything else is read as German date text.
    // Blank text gives 0, which syncControls treats as no date.
    if (value.typeId() == QMetaType::Double)
        return value.toDouble();
    const QString text = value.toString().trimmed();
    return text.isEmpty() ? 0 : ValidDateOrZero(StrToDateDE(text));
}

void syncCase(TCaseFilterCriteria &criteria, const TDynamicControl &control)
{
    criteria.setActiveCase(caseNumber(control.getProperty(Value)));
}

void syncDate(TDateFilterCriteria &criteria, const TDynamicControl &control)
{
    // Both ends are written on each change, so clearing one field resets its end to 0 instead of
    // leaving the earlier date in the filter.
    criteria.FValueDateBegin = dateOf(control.getProperty(QStringLiteral("datefrom")));
    criteria.FValueDateEnd = dateOf(control.getProperty(QStringLiteral("dateto")));
}

void syncCompare(TCompareFilterCriteria &criteria, const TDynamicControl &control)
{
    const QVariant value = control.getProperty(Value);
    const QVariant op = control.getProperty(QStringLiteral("compareoperator"));
    // Value and operator are taken only as a pair; if either is no text, the criterion stays as it
    // was.
    if (!isText(value) || !isText(op))
        return;
    criteria.FValue = value.toString();
    criteria.FOperator = op.toString();
}

// One sub-criterion per chosen record of a multi-select field.
void syncMultiMatch(TStringFilterCriteria &criteria, const TDynamicMatchEdit &edit, const QString &value)
{
    // The list is rebuilt on each change, so records that are no longer chosen drop out.
    criteria.FAdditionalSFCs.clear();
    const QString separator = edit.matchControl()->MultiSelResultSeparator;
    for (QString item : value.split(separator, Qt::SkipEmptyParts)) {
        item = item.trimmed();
        auto sub = std::make_unique<TStringFilterCriteria>(
            criteria.FFilterName, criteria.FFilterField, criteria.FFilterTable);
        // The sub-criterion filters with the edit's multi-match SQL, not with the field's own SQL;
        // group, case and LIKE settings are copied because it starts as a new object.
        sub->FSqlText = edit.MatchMulti();
        sub->FFilterGroupName = criteria.FFilterGroupName;
        sub->FCaseSensitive = criteria.FCaseSensitive;
        sub->FUseLikeStatement = criteria.FUseLikeStatement;
        sub->FValue = item;
        // With a match definition the item is only the search text and the looked-up result
        // supplies the values; without one the item is the value itself.
        sub->setValues(edit.MatchDef().isEmpty() ? item : lookupByText(edit.Connection(), edit.MatchDef(), item),
            QStringLiteral(";"));
        // release() gives up ownership, so the list must take the sub-criterion over.
        criteria.FAdditionalSFCs.addFilterCriteria(sub.release());
    }
}

void syncMatch(TStringFilterCriteria &criteria, const TDynamicMatchEdit &edit, const QString &value)
{
    // A definition without SQL for a picked record keeps its own SQL: the pick must not drop the condition.
    criteria.FUseAltSql = edit.MatchOk && !criteria.FAltSqlText.isEmpty();
    const QString text = edit.getProperty(QStringLiteral("text")).toString();
    // With multi-match SQL the sub-criteria carry the choice, and the parent's own value is
    // emptied so that it does not filter as well.
    if (!edit.MatchMulti().trimmed().isEmpty()) {
        syncMultiMatch(criteria, edit, value);
        criteria.FValue.clear();
        criteria.setValues(QString(), QStringLiteral(";"));
    } else if (edit.MatchOk) {
        // A picked record may bring several values: "12;AB" makes FValue "12", while setValues
        // gets the whole text.
        criteria.FValue = value.section(u';', 0, 0);
        criteria.setValues(value, QStringLiteral(";"));
    } else {
        // Typed without a choice: the text as entered (the model quotes it).
        criteria.FValue = text;
        criteria.setValues(text, QStringLiteral(";"));
    }
    criteria.FDisplayValue = text;
}

void syncString(TStringFilterCriteria &criteria, const TDynamicControl &control)
{
    const QVariant value = control.getProperty(Value);
    if (!isText(value))
        return;
    if (const auto *edit = dynamic_cast<const TDynamicMatchEdit *>(&control)) {
        syncMatch(criteria, *edit, value.toString());
    } else {
        criteria.FValue = value.toString();
        criteria.setValues(criteria.FValue, QStringLiteral(";"));
        const auto *plain = dynamic_cast<const TDynamicEdit *>(&control);
        // A masked input stays out of the description.
        criteria.FDisplayValue = plain && plain->isPassword() ? QString() : criteria.FValue;
    }
    // A filled "values" text overrides the value set above: "A;B" makes FValue "A" and hands both
    // parts to setValues. The display text set before stays.
    const QVariant values = control.getProperty(QStringLiteral("values"));
    if (isText(values) && !values.toString().isEmpty()) {
        criteria.FValue = values.toString().section(u';', 0, 0);
        criteria.setValues(values.toString(), QStringLiteral(";"));
    }
}

} // namespace

TFilterConnection::TFilterConnection(TFilterModel *filtermodel)
    : FFilterModel(filtermodel)
{
}

// Returns the link's position in the list. Neither pointer is owned, and a repeated pair is not
// detected; the lookups then return the earliest link.
int TFilterConnection::addFilterControlLink(TFilterCriteria *filtercriteria, TDynamicControl *dynamiccontrol)
{
    if (!filtercriteria || !dynamiccontrol)
        return -1;
    FFilterControlLinks.push_back(std::make_unique<TFilterControlLink>(filtercriteria, dynamiccontrol));
    return int(FFilterControlLinks.size()) - 1;
}

TFilterControlLink *TFilterConnection::getLinkbyFilterCriteria(const TFilterCriteria *filtercriteria) const
{
    if (!filtercriteria)
        return nullptr;
    // Several radio buttons can share one criterion, so this gives the link of the control that
    // was linked first.
    const auto found = std::find_if(FFilterControlLinks.cbegin(), FFilterControlLinks.cend(),
        [filtercriteria](const auto &link) { return link->fclFilterCriteria() == filtercriteria; });
    return found == FFilterControlLinks.cend() ? nullptr : found->get();
}

TFilterControlLink *TFilterConnection::getLinkbyDynamicControl(const TDynamicControl *dynamiccontrol) const
{
    if (!dynamiccontrol)
        return nullptr;
    const auto found = std::find_if(FFilterControlLinks.cbegin(), FFilterControlLinks.cend(),
        [dynamiccontrol](const auto &link) { return link->fclDynamicCOntrol() == dynamiccontrol; });
    return found == FFilterControlLinks.cend() ? nullptr : found->get();
}

void TFilterConnection::clear()
{
    FFilterControlLinks.clear();
}

void TFilterConnection::syncFilterCriterias(TDynamicControl *Sender)
{
    const TFilterControlLink *link = getLinkbyDynamicControl(Sender);
    if (!link)
        return;
    TFilterCriteria *criteria = link->fclFilterCriteria();
    // Set before the dispatch, so the flag follows the control's visibility even when the helper
    // then leaves the value alone.
    criteria->FDescriptionActive = Sender->Visible();
    if (auto *cases = dynamic_cast<TCaseFilterCriteria *>(criteria))
        syncCase(*cases, *Sender);
    else if (auto *dates = dynamic_cast<TDateFilterCriteria *>(criteria))
        syncDate(*dates, *Sender);
    else if (auto *strings = dynamic_cast<TStringFilterCriteria *>(criteria))
        syncString(*strings, *Sender);
    else if (auto *compare = dynamic_cast<TCompareFilterCriteria *>(criteria))
        syncCompare(*compare, *Sender);
}

void TFilterConnection::syncControls()
{
    for (const auto &link : FFilterControlLinks) {
        TDynamicControl *control = link->fclDynamicCOntrol();
        TFilterCriteria *criteria = link->fclFilterCriteria();
        if (const auto *cases = dynamic_cast<const TCaseFilterCriteria *>(criteria)) {
            control->setProperty(Value, cases->FCaseSelection);
        } else if (const auto *dates = dynamic_cast<const TDateFilterCriteria *>(criteria)) {
            // Both dates are read before the first write: writing "datefrom" runs the handler, and
            // syncDate would then overwrite FValueDateEnd with whatever "dateto" still shows.
            const TDateTime begin = dates->FValueDateBegin;
            const TDateTime end = dates->FValueDateEnd;
            if (begin > 0)
                control->setProperty(QStringLiteral("datefrom"), DateToStrDE(begin));
            if (end > 0)
                control->setProperty(QStringLiteral("dateto"), DateToStrDE(end));
        } else if (const auto *strings = dynamic_cast<const TStringFilterCriteria *>(criteria)) {
            control->setProperty(Value, strings->FValue);
        } else if (const auto *compare = dynamic_cast<const TCompareFilterCriteria *>(criteria)) {
            // Each write runs the control's handler, which copies the control back: both are taken first.
            const QString value = compare->FValue;
            const QString op = compare->FOperator;
            control->setProperty(Value, value);
            control->setProperty(QStringLiteral("compareoperator"), op);
        }
    }
}
