// The import wizard's window inside the processing of one notice, on the real cluster, offscreen with scripted
// answers: for each kind of choice the package's checks find the candidates, the window is walked to "Fertigstellen",
// the staging rows it leaves are those the package reads, and the package's processing puts them into the register.
#include "plugins/vorlin/Tfrm_Vorlin.h"

#include "lib/grid/ovkDBGrid.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/source/ovkDatasource.h"
#include "plugins/vorlin/WizardRows.h"
#include "tests/plugins/vorlin/WizardUserFixture.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

using P = WizardPage;

// One notice, the candidate chosen on the duplicates page (none: no choice) and what the walk must end in.
struct WalkCase {
    const char *what;
    Notice notice;
    QString tradeNumber;
    QString candidate;
    // ID:IsBtr of the duplicate candidates the window lists, sorted.
    QString candidates;
    QList<WizardPage> visited;
    // The summary's first sentence.
    QString summary;
    // ref_id of the staged establishment | ref_id of its operator | d0101_id of the notice; departments; business
    // types, as the wizard left them for the package.
    QString staged;
    QString stagedDepartments;
    // The notice's register establishment <- its operator (neu: made by this notice); the number of register records
    // made; departments with their district; business types; trade numbers.
    QString registered;
};

class WizardWalk : public WizardUserFixture {
protected:
    static void SetUpTestSuite()
    {
        WizardUserFixture::SetUpTestSuite();
        // The user's district holds the establishments of the operator Nord Gastro KG and a kiosk whose operator the
        // register does not know; the register establishments keep their departments in FB.
        db->exec(QStringLiteral(
            "UPDATE vis_d0101 SET zb = '01055' WHERE id IN ('BTS-2', 'BTS-3');"
            "UPDATE vis_d0101 SET fb = 'H' WHERE id = 'BTS-2';"
            "UPDATE vis_d0101 SET fb = 'D' WHERE id = 'BTS-1';"
            "INSERT INTO vis_d0101 (id, code, skz, bezeichnung, strasse, hausnr, plz, ort, zb, fb) VALUES"
            " ('BTS-4', 'K4', 1, 'Kiosk am Deich', 'Deichstraße', '3', '25761', 'Büsum', '01055', 'H')"));
    }
    // What the window showed and what the wizard left in the staging tables when it closed.
    struct Walked {
        QString candidates;
        QList<WizardPage> visited;
        QString staged;
        QString stagedDepartments;
        QString stagedBusinessTypes;
        QString summary; // its first sentence
    };

    // Confirms the notice as the single path does, the real window in the wizard's place: on the first page the
    // candidate is chosen, then the window goes forward page by page, gives a new department D the district 77
    // through the districts grid and finishes.
    Outcome confirm(const WalkCase &c, Walked &w)
    {
        stage(c.notice, c.tradeNumber);
        vorlin::setWizardHook([&](TovkCustomConnection *Connection, const QString &BtsId) {
            QTimer::singleShot(0, [&] {
                for (QWidget *widget : QApplication::topLevelWidgets())
                    if (auto *form = qobject_cast<Tfrm_Vorlin *>(widget); form && form->isVisible())
                        walk(*form, c.candidate, w);
            });
            const bool finished = showVorlinWizard(Connection, BtsId);
            w.staged = value("SELECT coalesce(b.ref_id, '-') || ' | ' || coalesce(p.ref_id, '-') || ' | ' || "
                             "coalesce(uc.d0101_id, '-') v FROM ein_d_betriebsstaette b "
                             "JOIN ein_d_funktion f ON f.d_bts_id = b.id AND f.typ = vorlin.const_betreiber() "
                             "JOIN ein_d_person p ON p.id = f.d_pers_id "
                             "JOIN ein_d_usecase uc ON uc.d_bts_id = b.id AND uc.usecase NOT LIKE 'DUBLETTE%' "
                             "WHERE b.id = :ID",
                { BtsId });
            w.stagedDepartments = value("SELECT string_agg(code || ':' || a0150_sid, ',' ORDER BY code) v "
                                        "FROM ein_d_fachbereiche WHERE d_bts_id = :ID",
                { BtsId });
            w.stagedBusinessTypes
                = value("SELECT string_agg(coalesce(art, '-') || ':' || coalesce(code, '-'), ',' ORDER BY id) v "
                        "FROM ein_d_betriebsart WHERE d_bts_id = :ID",
                    { BtsId });
            return finished;
        });
        const auto row = openNotice(c.notice.ucId);
        return process(row.get(), false);
    }

    void walk(Tfrm_Vorlin &Form, const QString &Candidate, Walked &W)
    {
        VorlinWizard &wizard = Form.wizard();
        QStringList candidates;
        forEachRow(wizard.dsBtrDub.get(), [&](TovkDatasource *Row) {
            candidates << Row->asString(QStringLiteral("ID")) + u':' + Row->asString(QStringLiteral("IsBtr"));
        });
        candidates.sort();
        W.candidates = candidates.join(u',');
        W.visited << Form.currentPage();
        if (!Candidate.isEmpty()) {
            ASSERT_TRUE(wizard.dsBtrDub->locate(QStringLiteral("ID"), Candidate)) << Candidate.toStdString();
            io.answer(ovkIO_AnswerOkYes);
            Form.DBTreeBtrDub->EditEntry();
        }
        while (Form.currentPage() != P::tsZusammenfassung && W.visited.size() < 5) {
            Form.btnAhead1->click();
            W.visited << Form.currentPage();
            if (Form.currentPage() == P::tsUeberwachungsbezirk && wizard.dsA0101_06->locate(QStringLiteral("fb"), "D"))
                Form.gridUBezirk->EditEntry();
        }
        const QString summary = Form.memoZF->toPlainText();
        W.summary = summary.left(summary.indexOf(QStringLiteral(".\n")) + 1);
        io.answer(ovkIO_AnswerOkYes);
        Form.btnAhead1->click();
    }

    // The register as the package left it for the notice's establishment.
    QString registered(const QString &BtsId)
    {
        return value(
            "SELECT CASE WHEN e.imp_id = :ID THEN 'neu' ELSE e.id END || ' <- ' || "
            "       CASE WHEN o.imp_id = :ID THEN 'neu' ELSE coalesce(o.id, '-') END || '; ' || "
            "       (SELECT count(*) FROM vis_d0101 x WHERE x.imp_id = :ID) || ' neu; ' || "
            "       coalesce((SELECT string_agg(dep.fb || ':' || x.a0150_sid, ',' ORDER BY dep.fb) FROM vis_d010103 x "
            "                 JOIN vis_a0101 dep ON dep.sid = x.a0101_06_sid WHERE x.d0101_id = e.id "
            "                 AND x.deleted = 0), '-') || '; ' || "
            "       coalesce((SELECT string_agg(cat.code, ',' ORDER BY cat.code) FROM vis_d010101 x "
            "                 JOIN vis_a010108 cat ON cat.sid = x.a010108_sid WHERE x.d0101_id = e.id "
            "                 AND x.deleted = 0 AND x.aktiv = 1), '-') || '; ' || "
            "       coalesce((SELECT string_agg(x.nummer, ',' ORDER BY x.nummer) FROM vis_d010102 x "
            "                 WHERE x.d0101_id = e.id AND x.a010145_sid = 550001 AND x.deleted = 0), '-') v "
            "  FROM ein_d_betriebsstaette b JOIN vis_d0101 e ON e.id = b.ref_id "
            "  LEFT JOIN vis_d0101 o ON o.id = e.d0101_id3 WHERE b.id = :ID",
            { BtsId, BtsId, BtsId, BtsId });
    }
};

// A notice of the operator Operator at the establishment Name, both at one address.
Notice notified(const QString &Id, const QString &Operator, const QString &LegalForm, const QString &Name,
    const QString &Street, const QString &Plz, const QString &Ort)
{
    Notice n = notice(Id);
    n.operatorName = Operator;
    n.legalForm = LegalForm;
    n.name = Name;
    n.street = Street;
    n.plz = Plz;
    n.ort = Ort;
    return n;
}

TEST_F(WizardWalk, EachKindOfChoiceEndsInTheStagingRowsAndThroughTheProcessingInTheRegister)
{
    const QList<WizardPage> withCandidates { P::tsBtrDub, P::tsBA, P::tsUeberwachungsbezirk, P::tsZusammenfassung };
    const WalkCase cases[] = {
        { "no duplicate", notice("WK-NEW"), "GEW-WK-NEW", {}, {},
            { P::tsBA, P::tsUeberwachungsbezirk, P::tsZusammenfassung },
            "Der Betreiber und die Betriebsstätte aus der Gewerbemeldung werden angelegt.", "- | - | -", "D:77",
            "neu <- neu; 2 neu; D:77; 0101; GEW-WK-NEW" },
        { "an operator", notified("WK-BTR", "Nord Gastro KG", "KG", "Café Seeblick", "Am Hafen", "24103", "Kiel"),
            "GEW-WK-BTR", "BTR-2", "BTR-2:1,BTS-2:0,BTS-3:0", withCandidates,
            "Der Betreiber aus der Gewerbemeldung wird nicht übernommen. Die Betriebsstätte aus der Gewerbemeldung "
            "wird komplett angelegt und dem gewählten Betreiber \"Nord Gastro KG\" zugeordnet.",
            "- | BTR-2 | -", "D:77", "neu <- BTR-2; 1 neu; D:77; 0101; GEW-WK-BTR" },
        { "an establishment of an operator",
            notified("WK-BTS", "Nord Gastro KG", "KG", "Café Seeblick", "Am Hafen", "24103", "Kiel"), "GEW-WK-BTS",
            "BTS-2", "BTR-2:1,BTS-2:0,BTS-3:0", withCandidates,
            "Die Betriebsstätte aus der Gewerbemeldung wird nicht übernommen. Die gewählte Betriebsstätte "
            "\"Imbiss Nord\" wird verwendet.",
            "BTS-2 | BTR-2 | BTS-2", "D:77,H:-1", "BTS-2 <- BTR-2; 0 neu; D:77,H:-1; 0101; GEW-2,GEW-WK-BTS" },
        // The candidate's name is quoted as the tree shows it, with its second line.
        { "an establishment without operator",
            notified("WK-OHNE", "Deichgraf Handels GmbH", "GMBH", "Kiosk am Deich", "Deichstraße", "25761", "Büsum"),
            "GEW-WK-OHNE", "BTS-4", "BTS-4:2", withCandidates,
            "Die Betriebsstätte aus der Gewerbemeldung wird nicht übernommen. Der Betreiber aus der Gewerbemeldung "
            "wird angelegt und der gewählten Betriebsstätte \"Kiosk am Deich\nohne Betreiber\" zugeordnet.",
            "BTS-4 | - | BTS-4", "D:77,H:-1", "BTS-4 <- neu; 1 neu; D:77,H:-1; 0101; GEW-WK-OHNE" },
        { "a notice tied by its trade number",
            notified("WK-TIED", "Müller Backwaren GmbH", "GMBH", "Café Seeblick", "Strandweg", "23701", "Eutin"),
            "GEW-1", {}, {}, { P::tsBA, P::tsZusammenfassung },
            "Die Betriebsstätte und der Betreiber aus der Gewerbemeldung werden nicht übernommen. Es wird die "
            "vorhandene Betriebsstätte \"K1 Bäckerei Müller\" verwendet.",
            "BTS-1 | BTR-1 | BTS-1", "D:-1", "BTS-1 <- BTR-1; 0 neu; D:-1; 0101; GEW-1" },
    };
    for (const WalkCase &c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        Walked w;
        const Outcome o = confirm(c, w);
        EXPECT_EQ(o.code, 0) << o.text.toStdString();
        EXPECT_EQ(w.candidates, c.candidates);
        EXPECT_EQ(w.visited, c.visited);
        EXPECT_EQ(w.staged, c.staged);
        EXPECT_EQ(w.stagedDepartments, c.stagedDepartments);
        EXPECT_EQ(w.stagedBusinessTypes, "TAVEK:0101");
        EXPECT_EQ(registered(c.notice.btsId), c.registered);
        EXPECT_EQ(w.summary, c.summary);
    }
}

// The title bar's close button, which reaches the window through its platform window as the window manager's close
// does: the same question as "Abbrechen"; No keeps the window
// and what was chosen, Yes ends the processing as cancelled with nothing staged.
TEST_F(WizardWalk, TheTitleBarsCloseAsksAsCancelDoesAndYesEndsTheProcessingAsCancelled)
{
    restart();
    GlobalContext->SetParamBool("Formulare", "OVK_BTR_VORLIN", "WZG_BEZ", false);
    const Notice n = notice("WK-CLOSE");
    stage(n, "GEW-WK-CLOSE");
    bool keptAfterNo = false;
    WizardPage pageAfterNo = P::tsBtrDub;
    vorlin::setWizardHook([&](TovkCustomConnection *Connection, const QString &BtsId) {
        QTimer::singleShot(0, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *form = qobject_cast<Tfrm_Vorlin *>(widget); form && form->isVisible()) {
                    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
                    form->btnAhead1->click();
                    form->chkWZG_Bez->setChecked(true);
                    QCoreApplication::processEvents();
                    io.answer(ovkIO_AnswerNo);
                    form->windowHandle()->close();
                    QCoreApplication::processEvents();
                    keptAfterNo = form->isVisible();
                    pageAfterNo = form->currentPage();
                    io.answer(ovkIO_AnswerOkYes);
                    form->windowHandle()->close();
                    QCoreApplication::processEvents();
                }
        });
        return showVorlinWizard(Connection, BtsId);
    });
    const auto row = openNotice(n.ucId);
    const Outcome o = process(row.get(), false);
    EXPECT_TRUE(keptAfterNo);
    EXPECT_EQ(pageAfterNo, P::tsUeberwachungsbezirk);
    EXPECT_EQ(o.code, -1);
    EXPECT_EQ(o.text, "Die Verarbeitung der Gewerbemeldung wurde abgebrochen.");
    QStringList questions;
    for (const auto &q : io.questions())
        questions << q.text;
    EXPECT_EQ(questions,
        (QStringList { "Verarbeitung der Gewerbemeldung abbrechen?", "Verarbeitung der Gewerbemeldung abbrechen?" }));
    EXPECT_TRUE(GlobalContext->GetParamBool("Formulare", "OVK_BTR_VORLIN", "WZG_BEZ", false))
        << "the check boxes are kept as on cancelling";
    EXPECT_EQ(value("SELECT count(*) v FROM ein_d_fachbereiche WHERE d_bts_id = :ID", { n.btsId }), "0");
    EXPECT_EQ(value("SELECT count(*) v FROM vis_d0101 WHERE imp_id = :ID", { n.btsId }), "0");
}

} // namespace
