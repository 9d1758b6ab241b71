// The district dialog of a run of several notices, offscreen: the district passed on (none is -1), the filter of
// its selection, and the document-management choice kept whichever button closes it.
#include "plugins/vorlin/Tfrm_vorlin_ueb_bezirk.h"

#include "lib/foundation/ovkContext.h"
#include "plugins/vorlin/CatalogueMatch.h"
#include "plugins/vorlin/DistrictChoice.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/WindowKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The dialog is modal to its caller: chooseDistrict returns only once the dialog has closed. Tests
// therefore hand their clicks to answer() beforehand and check the returned choice afterwards,
// along with what they copied out of the dialog while it was up.
class DistrictDialog : public ::testing::Test {
protected:
    // The installed matcher outlives a single test, so the one found here is kept and put back in
    // TearDown. A test that needs the selection installs its own over the empty one.
    void SetUp() override { previousMatcher = installCatalogueMatcher({}); }
    void TearDown() override { installCatalogueMatcher(previousMatcher); }

    // Runs Act on the dialog once it is up, then answers the district question as the run asks it.
    DistrictChoice answer(const std::function<void(Tfrm_vorlin_ueb_bezirk &)> &Act)
    {
        // Queued before chooseDistrict is called, because that call blocks. The zero timer then
        // fires inside the dialog's event loop. Act has to end with a click or key that closes the
        // dialog, otherwise the call below does not come back.
        QTimer::singleShot(0, [Act] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                // Other top-level widgets may exist, and a closed dialog may not be deleted yet,
                // hence both the cast and the visibility check.
                if (auto *dialog = qobject_cast<Tfrm_vorlin_ueb_bezirk *>(w); dialog && dialog->isVisible())
                    Act(*dialog);
            }
        });
        // The 3 is the number of notices and turns up in the title as "die 3 Gewerbemeldungen".
        return chooseDistrict(nullptr, 3);
    }
    bool storedChoice() const
    {
        // The default false makes a choice that was never stored read as not ticked.
        return GlobalContext->GetParamBool("Formulare", "OVK_BTR_VORLIN", "DokuVerw_hinzufuegen", false);
    }

    ScopedHost host;
    CatalogueMatcher previousMatcher;
};

TEST_F(DistrictDialog, OkWithoutADistrictGoesOnWithNone)
{
    QString title;
    // The title is copied before the click, since the dialog is not available to the test once
    // answer() has returned.
    const DistrictChoice choice = answer([&](Tfrm_vorlin_ueb_bezirk &d) {
        title = d.label_titel->text();
        d.btnAhead1->click();
    });
    EXPECT_EQ(title, "Möchten Sie die 3 Gewerbemeldungen bestätigen?");
    EXPECT_TRUE(choice.accepted);
    EXPECT_EQ(choice.a0150_sid, -1);
}

TEST_F(DistrictDialog, TheChosenDistrictOfTheDepartmentHIsPassedOn)
{
    CatalogueMatchRequest asked;
    // Takes the place of the selection window: the request is kept for checking, and the returned
    // row supplies both the text for the field (BEZ) and the number for the choice (SID).
    installCatalogueMatcher([&](TovkCustomConnection *, const CatalogueMatchRequest &Request) {
        asked = Request;
        return CatalogueMatchResult { 0, { { "SID", 42 }, { "BEZ", "Bezirk Nord" } } };
    });
    QString shown;
    const DistrictChoice choice = answer([&](Tfrm_vorlin_ueb_bezirk &d) {
        // The matcher is called within this click, so the field can be read on the next line.
        d.MatchA0150Button->click();
        shown = d.MatchA0150->text();
        d.btnAhead1->click();
    });
    EXPECT_EQ(asked.Code, "A0150");
    // The placeholder ::GloMandantSID:: reaches the matcher unreplaced. A district passes the
    // filter if its departments are '%' or contain an H.
    EXPECT_EQ(asked.Filter,
        "a0150.deleted = 0 AND a0150.mandant = ::GloMandantSID:: and (a0150.FB = '%' or a0150.FB like '%H%') ");
    EXPECT_EQ(shown, "Bezirk Nord");
    EXPECT_TRUE(choice.accepted);
    EXPECT_EQ(choice.a0150_sid, 42);
}

TEST_F(DistrictDialog, CancelStillStoresTheDocumentManagementChoice)
{
    // Without this precondition the stored choice at the end would not prove that the cancelled
    // dialog wrote it.
    ASSERT_FALSE(storedChoice());
    const DistrictChoice choice = answer([](Tfrm_vorlin_ueb_bezirk &d) {
        d.chkDokuverwaltung->setChecked(true);
        d.btnCancel->click();
    });
    EXPECT_FALSE(choice.accepted);
    EXPECT_TRUE(storedChoice());
}

TEST_F(DistrictDialog, TheInstallationCanLockTheDocumentManagementChoice)
{
    host->setParam("Formulare", "OVK_BTR_VORLIN", "DokuVerw_hinzufuegen", "1");
    host->setConfig("VORLIN", "D0303_SAVE_AS_PDF", "1");
    // Both start opposite to what is expected, so the test also fails if the dialog never came up.
    bool checked = false, enabled = true;
    answer([&](Tfrm_vorlin_ueb_bezirk &d) {
        checked = d.chkDokuverwaltung->isChecked();
        enabled = d.chkDokuverwaltung->isEnabled();
        d.btnCancel->click();
    });
    EXPECT_TRUE(checked);
    EXPECT_FALSE(enabled);
}

TEST_F(DistrictDialog, ReturnPressesWeiterOrTheFocusedButtonAndEscapePressesAbbrechen)
{
    // Each row gives the widget with the focus, the key and the outcome. Return in the field or on
    // the check box confirms, but on btnCancel it presses that button, so the focused button goes
    // before "Weiter".
    const struct {
        const char *focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool accepted;
    } cases[] = {
        { "MatchA0150", Qt::Key_Return, Qt::NoModifier, true },
        { "chkDokuverwaltung", Qt::Key_Enter, Qt::KeypadModifier, true },
        { "btnCancel", Qt::Key_Return, Qt::NoModifier, false },
        { "MatchA0150", Qt::Key_Escape, Qt::NoModifier, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.focus) + " " + std::to_string(c.key));
        bool focused = false, closedByKey = false;
        const DistrictChoice choice = answer([&](Tfrm_vorlin_ueb_bezirk &d) {
            // A widget gets the keyboard focus only in an active window, so the window is
            // activated first.
            activateWindow(&d);
            d.findChild<QWidget *>(QLatin1String(c.focus))->setFocus();
            QApplication::processEvents();
            // Noted before the key is sent, because the key may close the dialog and take the
            // focus with it.
            focused = QApplication::focusWidget() == d.findChild<QWidget *>(QLatin1String(c.focus));
            typeWindowKey(QApplication::focusWidget(), c.key, c.modifiers);
            QApplication::processEvents();
            closedByKey = !d.isVisible();
            // A key that did not close the dialog would leave chooseDistrict waiting. Cancel ends
            // it, and closedByKey reports the failure.
            if (!closedByKey)
                d.btnCancel->click();
        });
        EXPECT_TRUE(focused);
        EXPECT_TRUE(closedByKey);
        EXPECT_EQ(choice.accepted, c.accepted);
    }
}

// The clerk who tabs to the selection's button and presses Return opens the selection: the notices are not
// confirmed by it, and the district chosen there stays for "Weiter".
TEST_F(DistrictDialog, ReturnOnTheSelectionButtonOpensTheSelection)
{
    for (const int key : { int(Qt::Key_Return), int(Qt::Key_Enter) }) {
        SCOPED_TRACE(key);
        int asked = 0;
        installCatalogueMatcher([&](TovkCustomConnection *, const CatalogueMatchRequest &) {
            ++asked;
            // The ampersand must arrive in the field as it is; in the text of a Qt button it would
            // mark a shortcut.
            return CatalogueMatchResult { 0, { { "SID", 78 }, { "BEZ", "Bezirk Süd & Ost" } } };
        });
        bool openAfterKey = false;
        QString shown;
        const DistrictChoice choice = answer([&](Tfrm_vorlin_ueb_bezirk &d) {
            activateWindow(&d);
            d.MatchA0150->setFocus();
            QApplication::processEvents();
            // Tab has to lead from the field straight to its button, as the next check confirms.
            typeWindowKey(QApplication::focusWidget(), Qt::Key_Tab, Qt::NoModifier);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), d.MatchA0150Button);
            // Qt reports Enter on the number pad with the keypad modifier, so the key is sent the
            // same way.
            typeWindowKey(QApplication::focusWidget(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QApplication::processEvents();
            openAfterKey = d.isVisible();
            shown = d.MatchA0150->text();
            if (d.isVisible())
                d.btnAhead1->click();
        });
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(openAfterKey);
        EXPECT_EQ(shown, "Bezirk Süd & Ost");
        EXPECT_TRUE(choice.accepted);
        EXPECT_EQ(choice.a0150_sid, 78);
    }
}

TEST_F(DistrictDialog, UnattendedTheRunGoesOnWithoutADistrictAndWithoutAWindow)
{
    InstalledScriptedIO io;
    io.BatchStart();
    bool shown = false;
    // If a dialog did open, this probe would run in its event loop and see it. Otherwise it stays
    // queued until processEvents below, which must run while the captured variable still exists.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            shown = shown || (qobject_cast<Tfrm_vorlin_ueb_bezirk *>(w) && w->isVisible());
    });
    const DistrictChoice choice = chooseDistrict(nullptr, 3);
    QApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(choice.accepted);
    EXPECT_EQ(choice.a0150_sid, -1);
    io.BatchEnd();
}

// Unattended the run files the reports as the dialog would have let it: the installation's setting over the user's
// stored choice.
TEST_F(DistrictDialog, UnattendedTheInstallationDecidesTheDocumentManagementAsInTheDialog)
{
    // In the first row the stored 1 is overruled by saveDocuments 0 and ends as false. In the
    // second saveAsPdf 1 turns a stored 0 into true. In the third neither setting decides, and the
    // stored 1 stays.
    const struct {
        const char *name;
        const char *saveDocuments; // the global parameter ReportSaveDocuments
        const char *saveAsPdf; // the configuration value VORLIN/D0303_SAVE_AS_PDF
        const char *stored;
        bool filed;
    } cases[] = {
        { "reports are not kept", "0", "0", "1", false },
        { "reports are always filed", "1", "1", "0", true },
        { "the user's choice", "1", "0", "1", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The host is shared by the rows, so each one sets all three values anew.
        host->setGloParam("ReportSaveDocuments", c.saveDocuments);
        host->setConfig("VORLIN", "D0303_SAVE_AS_PDF", c.saveAsPdf);
        host->setParam("Formulare", "OVK_BTR_VORLIN", "DokuVerw_hinzufuegen", c.stored);
        InstalledScriptedIO io;
        io.BatchStart();
        EXPECT_TRUE(chooseDistrict(nullptr, 3).accepted);
        io.BatchEnd();
        // The unattended run writes the resulting choice back under the same parameter it started
        // from, which is why the stored value shows the decision.
        EXPECT_EQ(storedChoice(), c.filed);
    }
}

} // namespace
