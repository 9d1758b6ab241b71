// The import wizard's pages: where forward and back lead when pages are disabled or have nothing to show, and the
// filters of its catalogue selections, into which only department letters reach.
#include "plugins/vorlin/CatalogueFilters.h"
#include "plugins/vorlin/WizardNavigation.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using P = WizardPage;

// The eight cases run through one loop, so a changed page rule shows up under its case name. Where
// a step back is taken, canGoBack is checked against the same expectation.
TEST(WizardNavigation, DisabledPagesAndADistrictsPageWithoutNewDepartmentsArePassedOverBothWays)
{
    // The enabled array follows the page order. In "no business types forward" index 1 switches
    // off tsBA, and without new departments the district page falls out as well, so one step from
    // tsBtrDub lands on tsZusammenfassung.
    struct Case {
        const char *name;
        std::array<bool, WizardPageCount> enabled;
        bool newDepartments;
        P from;
        int direction;
        std::optional<P> to;
    } const cases[] = {
        { "next page", { true, true, true, true }, true, P::tsBtrDub, 1, P::tsBA },
        { "districts needed", { true, true, true, true }, true, P::tsBA, 1, P::tsUeberwachungsbezirk },
        { "districts passed forward", { true, true, true, true }, false, P::tsBA, 1, P::tsZusammenfassung },
        { "districts passed back", { true, true, true, true }, false, P::tsZusammenfassung, -1, P::tsBA },
        { "no business types forward", { true, false, true, true }, false, P::tsBtrDub, 1, P::tsZusammenfassung },
        { "no business types back", { true, false, true, true }, true, P::tsUeberwachungsbezirk, -1, P::tsBtrDub },
        { "nothing before", { false, false, true, true }, false, P::tsZusammenfassung, -1, std::nullopt },
        { "nothing after the summary", { true, true, true, true }, true, P::tsZusammenfassung, 1, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WizardPages state { c.enabled, c.newDepartments };
        EXPECT_EQ(pageAfter(c.from, c.direction, state), c.to);
        // canGoBack has to agree with pageAfter: true exactly where a step of -1 finds a page.
        if (c.direction < 0) {
            EXPECT_EQ(canGoBack(c.from, state), c.to.has_value());
        }
    }
}

TEST(WizardNavigation, TheWizardOpensOnTheFirstPageThatHasSomethingToDecide)
{
    // The second flag overrides the first: (true, false) opens on tsBtrDub, (true, true) on tsBA.
    // With the first two off, the third alone decides between tsBA and the summary.
    EXPECT_EQ(firstPage(true, false, true), P::tsBtrDub);
    EXPECT_EQ(firstPage(true, true, true), P::tsBA);
    EXPECT_EQ(firstPage(false, false, true), P::tsBA);
    EXPECT_EQ(firstPage(false, false, false), P::tsZusammenfassung);
    EXPECT_EQ(forwardCaption(P::tsZusammenfassung), "&Fertigstellen");
    EXPECT_EQ(forwardCaption(P::tsBA), "&Weiter »");
}

TEST(CatalogueFilters, EveryDepartmentOffersTheTypesOfTheNineDepartments)
{
    // The text is compared character by character, so its double spaces count. Both "%" and an
    // empty selection must yield it.
    const QString all
        = " skz IN (1,2,3,5) AND (  fb LIKE '%A%' OR fb LIKE '%D%' OR  fb LIKE '%F%' OR fb LIKE '%H%' OR  "
          "fb LIKE '%N%' OR fb LIKE '%P%' OR  fb LIKE '%T%' OR fb LIKE '%U%' OR  fb LIKE '%W%' )";
    EXPECT_EQ(businessTypeFilter("%"), all);
    EXPECT_EQ(businessTypeFilter(""), all);
    EXPECT_EQ(businessTypeFilter("DH"), "(fb LIKE '%D%' or fb LIKE '%H%') AND skz IN (1,2,3,5)");
}

TEST(CatalogueFilters, OnlyLettersReachTheFilters)
{
    // Quotes, digits, blanks and "=" drop out, leaving D, O and R, which become three conditions.
    EXPECT_EQ(
        businessTypeFilter("D' OR '1'='1"), "(fb LIKE '%D%' or fb LIKE '%O%' or fb LIKE '%R%') AND skz IN (1,2,3,5)");
    // Input that holds characters but no letter must not fall back to the filter an empty
    // selection gets. It yields a condition on sid -9999 instead.
    EXPECT_EQ(businessTypeFilter("'--"), "sid = -9999");
    EXPECT_EQ(districtFilter(QLatin1Char('\'')), "a0150.sid = -9999");
    EXPECT_EQ(districtFilter(QLatin1Char('D')),
        "a0150.deleted = 0 AND a0150.mandant = ::GloMandantSID:: and (a0150.FB = '%' or a0150.FB like '%D%') ");
}

} // namespace
