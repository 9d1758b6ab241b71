#pragma once

// The pages of the import wizard and how one moves between them, as a function of what the notice offers: a
// disabled page is never shown, and the districts page is passed over while no selected department is new.

#include <QString>

#include <array>
#include <optional>

enum class WizardPage { tsBtrDub, tsBA, tsUeberwachungsbezirk, tsZusammenfassung };
constexpr int WizardPageCount = 4;

struct WizardPages {
    // By page, in the order of the enumeration.
    std::array<bool, WizardPageCount> enabled { true, true, true, true };
    // A selected department that the establishment does not have yet, so that it needs a district.
    bool newDepartments = true;
};

// False for a page that must be passed over once entered: the districts page without new departments.
bool PageEntered(WizardPage Page, const WizardPages &State);
// The page that Direction (+1 forward, -1 back) leads to from Page, passing over disabled pages and pages that
// PageEntered refuses; nullopt when there is none.
std::optional<WizardPage> pageAfter(WizardPage Page, int Direction, const WizardPages &State);
// "Zurück" is offered when going back leads somewhere.
bool canGoBack(WizardPage Page, const WizardPages &State);
// "&Fertigstellen" on the summary, "&Weiter »" elsewhere.
QString forwardCaption(WizardPage Page);
// The page the wizard opens on: the duplicates when there are candidates and the notice names no register
// establishment, else the business types when there are any, else the summary.
WizardPage firstPage(bool HasCandidates, bool NamesEstablishment, bool HasBusinessTypes);
