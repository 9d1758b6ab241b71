#pragma once

// The processing fixture with the clerk who works the import wizard's window: the departments D and H and the
// district 01055 are the user's, the district selection answers "Bezirk Nord" (77), and the questions and messages
// go to a scripted user-interaction service.

#include "lib/foundation/ovkContext.h"
#include "plugins/vorlin/CatalogueMatch.h"
#include "tests/plugins/vorlin/ProcessingFixture.h"
#include "tests/support/ScriptedIO.h"

// The user works in the departments D and H of the district 01055.
inline void grantWizardUser()
{
    for (const TovkFBAccess access : { faQuery, faRead, faWrite })
        GlobalContext->SetFBByCode(flMenu, access, QStringLiteral("DH"));
    for (const TovkZBAccess access : { zaQuery, zaRead, zaWrite })
        GlobalContext->SetZBByCode(zlUser, access, QStringLiteral("01055"));
}

class WizardUserFixture : public ProcessingFixture {
protected:
    void SetUp() override
    {
        ProcessingFixture::SetUp();
        grantWizardUser();
        previousMatcher = installCatalogueMatcher([](TovkCustomConnection *, const CatalogueMatchRequest &) {
            return CatalogueMatchResult { 0, { { "SID", 77 }, { "BEZ", "Bezirk Nord" } } };
        });
    }
    void TearDown() override
    {
        installCatalogueMatcher(previousMatcher);
        ProcessingFixture::TearDown();
    }

    InstalledScriptedIO io;
    CatalogueMatcher previousMatcher;
};
