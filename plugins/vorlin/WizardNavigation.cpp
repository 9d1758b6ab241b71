/*
 * Works out the wizard's first, next and previous page purely from the values handed in, so the
 * caller must bring WizardPages up to date whenever a selection changes.
 */
#include "plugins/vorlin/WizardNavigation.h"

bool PageEntered(WizardPage Page, const WizardPages &State)
{
    return Page != WizardPage::tsUeberwachungsbezirk || State.newDepartments;
}

std::optional<WizardPage> pageAfter(WizardPage Page, int Direction, const WizardPages &State)
{
    // From tsBA (1) forward without new departments, 2 is refused and 3 returned. Direction must
    // not be 0, or a refused page would be tested without end.
    for (int i = static_cast<int>(Page) + Direction; i >= 0 && i < WizardPageCount; i += Direction) {
        const auto page = static_cast<WizardPage>(i);
        if (State.enabled[static_cast<size_t>(i)] && PageEntered(page, State))
            return page;
    }
    return std::nullopt;
}

bool canGoBack(WizardPage Page, const WizardPages &State)
{
    return pageAfter(Page, -1, State).has_value();
}

QString forwardCaption(WizardPage Page)
{
    return Page == WizardPage::tsZusammenfassung ? QStringLiteral("&Fertigstellen") : QStringLiteral("&Weiter »");
}

WizardPage firstPage(bool HasCandidates, bool NamesEstablishment, bool HasBusinessTypes)
{
    if (HasCandidates && !NamesEstablishment)
        return WizardPage::tsBtrDub;
    return HasBusinessTypes ? WizardPage::tsBA : WizardPage::tsZusammenfassung;
}
