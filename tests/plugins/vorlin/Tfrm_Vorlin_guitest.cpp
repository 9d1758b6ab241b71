// The import wizard's window on the real cluster, offscreen with scripted answers: a walk through its pages for
// each kind of choice ending in the staging rows, the pages the notice does not need passed over both ways, and
// cancelling, which asks first and keeps the check boxes.
#include "plugins/vorlin/Tfrm_Vorlin.h"

#include "lib/foundation/ovkContext.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/source/ovkDatasource.h"
#include "plugins/vorlin/CatalogueMatch.h"
#include "tests/plugins/vorlin/ProcessingFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

class WizardWindow : public ProcessingFixture {
protected:
    void SetUp() override
    {
        ProcessingFixture::SetUp();
        for (const TovkFBAccess access : { faQuery, faRead, faWrite })
            GlobalContext->SetFBByCode(flMenu, access, QStringLiteral("DH"));
        for (const TovkZBAccess access : { zaQuery, zaRead, zaWrite })
            GlobalContext->SetZBByCode(zlUser, access, QStringLiteral("01055"));
        previousMatcher = installCatalogueMatcher([](TovkCustomConnection *, const CatalogueMatchRequest &) {
            return CatalogueMatchResult { 0, { { "SID", 77 }, { "BEZ", "Bezirk Nord" } } };
        });
    }
    void TearDown() override
    {
        installCatalogueMatcher(previousMatcher);
        ProcessingFixture::TearDown();
    }

    // Stages the notice, shows the window and lets Act work on it once it is up; true when it ended with OK.
    bool walk(const QString &Id, const QString &AfterSql, const std::function<void(Tfrm_Vorlin &)> &Act)
    {
        stage(notice(Id), QStringLiteral("GEW-") + Id);
        if (!AfterSql.isEmpty())
            db->exec(AfterSql);
        QTimer::singleShot(0, [Act] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *form = qobject_cast<Tfrm_Vorlin *>(w); form && form->isVisible())
                    Act(*form);
        });
        return showVorlinWizard(conn.get(), Id);
    }
    // Goes forward and records where the window is.
    static void forward(Tfrm_Vorlin &Form, QList<WizardPage> &Visited)
    {
        Form.btnAhead1->click();
        Visited << Form.currentPage();
    }
    QString departments(const QString &Id)
    {
        return value("SELECT string_agg(code || ':' || a0150_sid, ',' ORDER BY code) v FROM ein_d_fachbereiche "
                     "WHERE d_bts_id = :ID",
            { Id });
    }

    InstalledScriptedIO io;
    CatalogueMatcher previousMatcher;
};

using P = WizardPage;

TEST_F(WizardWindow, NoDuplicateTakesTheBusinessTypeAndTheNewDepartmentWithItsDistrict)
{
    QList<WizardPage> visited;
    QString caption;
    const bool ok = walk(QStringLiteral("WW-NEW"), {}, [&](Tfrm_Vorlin &f) {
        visited << f.currentPage();
        caption = f.windowTitle();
        EXPECT_FALSE(f.btnBack->isEnabled());
        forward(f, visited);
        // The district of the new department D through the districts grid's edit action.
        ASSERT_TRUE(f.wizard().dsA0101_06->locate("fb", "D"));
        f.gridUBezirk->EditEntry();
        forward(f, visited);
        EXPECT_EQ(f.btnAhead1->text(), "&Fertigstellen");
        EXPECT_TRUE(f.memoZF->toPlainText().startsWith(
            "Der Betreiber und die Betriebsstätte aus der Gewerbemeldung werden angelegt."));
        io.answer(ovkIO_AnswerOkYes);
        f.btnAhead1->click();
    });
    EXPECT_TRUE(caption.startsWith("Gewerbeschnittstelle ")) << caption.toStdString();
    EXPECT_EQ(visited, (QList<WizardPage> { P::tsBA, P::tsUeberwachungsbezirk, P::tsZusammenfassung }));
    EXPECT_EQ(io.questions().at(0).text, "Gewerbemeldung verarbeiten?");
    ASSERT_TRUE(ok);
    EXPECT_EQ(departments("WW-NEW"), "D:77");
    EXPECT_EQ(value("SELECT art || ':' || code v FROM ein_d_betriebsart WHERE d_bts_id = 'WW-NEW'"), "TAVEK:0101");
}

TEST_F(WizardWindow, AnEstablishmentOfAnOperatorIsLinkedWithItsDepartments)
{
    QList<WizardPage> visited;
    const bool ok = walk(QStringLiteral("WW-BTS"),
        "UPDATE vis_d0101 SET zb = '01055' WHERE id IN ('BTS-2', 'BTS-3');"
        "UPDATE vis_d0101 SET fb = 'H' WHERE id = 'BTS-2';"
        "INSERT INTO ein_d_usecase (d_bts_id, usecase, deleted, d0101_id) VALUES "
        "('WW-BTS', 'DUBLETTE_BTR', -1, 'BTR-2')",
        [&](Tfrm_Vorlin &f) {
            visited << f.currentPage();
            ASSERT_TRUE(f.wizard().dsBtrDub->locate("ID", "BTS-2"));
            io.answer(ovkIO_AnswerOkYes);
            f.DBTreeBtrDub->EditEntry();
            forward(f, visited);
            forward(f, visited);
            forward(f, visited);
            EXPECT_EQ(f.labelBtsDub->text(), "vorhandene Betriebsstätte");
            io.answer(ovkIO_AnswerOkYes);
            f.btnAhead1->click();
        });
    EXPECT_EQ(visited, (QList<WizardPage> { P::tsBtrDub, P::tsBA, P::tsUeberwachungsbezirk, P::tsZusammenfassung }));
    ASSERT_TRUE(ok);
    EXPECT_EQ(value("SELECT ref_id v FROM ein_d_betriebsstaette WHERE id = 'WW-BTS'"), "BTS-2");
    EXPECT_EQ(departments("WW-BTS"), "D:-1,H:-1");
}

TEST_F(WizardWindow, ANoticeTiedToARegisterEstablishmentPassesOverTheDistrictsBothWays)
{
    QList<WizardPage> visited;
    const bool ok = walk(QStringLiteral("WW-TIED"),
        "UPDATE vis_d0101 SET fb = 'D' WHERE id = 'BTS-1';"
        "UPDATE ein_d_usecase SET d0101_id = 'BTS-1' WHERE d_bts_id = 'WW-TIED'",
        [&](Tfrm_Vorlin &f) {
            visited << f.currentPage();
            forward(f, visited);
            f.btnBack->click();
            visited << f.currentPage();
            EXPECT_FALSE(f.btnBack->isEnabled());
            forward(f, visited);
            io.answer(ovkIO_AnswerOkYes);
            f.btnAhead1->click();
        });
    EXPECT_EQ(visited, (QList<WizardPage> { P::tsBA, P::tsZusammenfassung, P::tsBA, P::tsZusammenfassung }));
    ASSERT_TRUE(ok);
    EXPECT_EQ(value("SELECT ref_id v FROM ein_d_betriebsstaette WHERE id = 'WW-TIED'"), "BTS-1");
    EXPECT_EQ(departments("WW-TIED"), "D:-1");
}

TEST_F(WizardWindow, CancelAsksAndKeepsTheCheckBoxes)
{
    const bool ok = walk(QStringLiteral("WW-CANCEL"), {}, [&](Tfrm_Vorlin &f) {
        f.chkWZG_Bez->setChecked(true);
        io.answer(ovkIO_AnswerNo);
        f.btnCancel->click();
        EXPECT_TRUE(f.isVisible());
        io.answer(ovkIO_AnswerOkYes);
        f.btnCancel->click();
    });
    EXPECT_FALSE(ok);
    ASSERT_EQ(io.questions().size(), 2);
    EXPECT_EQ(io.questions().at(1).text, "Verarbeitung der Gewerbemeldung abbrechen?");
    EXPECT_TRUE(GlobalContext->GetParamBool("Formulare", "OVK_BTR_VORLIN", "WZG_BEZ", false));
    EXPECT_EQ(departments("WW-CANCEL"), "");
}

} // namespace
